#!/usr/bin/env bash
# Checks the Debian package built by scripts/paquet.sh as it will be used,
# without installing it on the machine:
#   - its control fields (the printer recommended, not depended on) and the
#     dependencies apt would resolve for it;
#   - unpacked into a scratch root (dpkg -x): the expected files;
#   - the desktop entry passes desktop-file-validate;
#   - the MIME type builds with update-mime-database in a scratch data folder,
#     where xdg-mime gives the dossier type for a dossier (by its name and by
#     its content alone) and the program's entry as its default application;
#   - the installed qrv finds the base folder: the report of a dossier with the
#     default logo holds LOGODEF.BMP;
#   - the installed quorvel2 starts in debug mode under Xvfb, shows its caption
#     with the package's version, and opens LOGODEF.BMP from its data folder;
#   - without any printer queue it starts all the same: one warning, then its
#     main window.
# Usage: scripts/verifie-paquet.sh [PAQUET.deb]   (default: build-paquet/quorvel2_*.deb)
# QRV_ECRAN=capture.png keeps a screenshot of the started program (imagemagick's import).
# Exits non-zero with a message at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCES=$PWD

TYPE=application/x-quorvel2-dossier

echec() { echo "ÉCHEC : $*" >&2; exit 1; }
ok() { echo "ok : $*"; }

# --- What the checks need ---------------------------------------------------
PACKAGES=(
  dpkg-dev                                   # dpkg-deb
  desktop-file-utils                         # desktop-file-validate, update-desktop-database
  shared-mime-info                           # update-mime-database
  xdg-utils libfile-mimeinfo-perl            # xdg-mime, and the MIME lookup it uses outside a desktop
  xvfb xauth xdotool                         # a display and its windows
  poppler-utils                              # pdfimages
  strace                                     # which files the program opens
  cups cups-client printer-driver-cups-pdf   # a printer queue for the start with a printer
)
. scripts/paquets-debian.sh
installe_manquants "${PACKAGES[@]}"

DEB=${1:-$(ls -t build-paquet/quorvel2_*.deb 2>/dev/null | head -n 1 || true)}
[ -n "$DEB" ] && [ -f "$DEB" ] || echec "aucun paquet .deb (lancer d'abord scripts/paquet.sh, ou donner son chemin)"
DEB=$(realpath "$DEB")
echo "Paquet : $DEB"

SCRATCH=$(mktemp -d /tmp/verifie-paquet.XXXXXX)
nettoie() {
  arrete_imprimante 2>/dev/null || true
  rm -rf "$SCRATCH"
}
trap nettoie EXIT
# shellcheck source=imprimante.sh
source "$SOURCES/scripts/imprimante.sh"

# --- Control fields and dependencies -------------------------------------------
[ "$(dpkg-deb -f "$DEB" Package)" = quorvel2 ] || echec "le paquet ne s'appelle pas quorvel2"
VERSION=$(dpkg-deb -f "$DEB" Version)
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for d in fonts-liberation2 qt6-qpa-plugins qt6-translations-l10n libqt6widgets6 libqt6printsupport6 \
         libqt6svg6 libqt6serialport6 libhpdf; do
  grep -q "$d" <<<"$DEPENDS" || echec "dépendance absente du paquet : $d (Depends: $DEPENDS)"
done
ok "paquet quorvel2 $VERSION, Depends: $DEPENDS"
# The PDF printer comes as apt brings recommended packages: by default, and
# the program starts without it.
RECOMMENDS=$(dpkg-deb -f "$DEB" Recommends)
noms() { tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/[[:space:]]//g'; }
for r in cups printer-driver-cups-pdf; do
  noms <<<"$RECOMMENDS" | grep -qx "$r" || echec "recommandation absente du paquet : $r (Recommends: $RECOMMENDS)"
  ! noms <<<"$DEPENDS" | grep -qx "$r" || echec "$r est une dépendance du paquet, le programme démarre sans imprimante"
done
ok "Recommends: $RECOMMENDS"
# Every dependency exists in the archive and can be satisfied together.
# (The package lists are refreshed once when they do not know them.)
simule() { apt-get install -s -qq "$DEB" >"$SCRATCH/apt-s.log" 2>&1; }
simule || { $([ "$(id -u)" -ne 0 ] && echo sudo) apt-get update -qq && simule; } ||
  { cat "$SCRATCH/apt-s.log" >&2; echec "apt ne peut pas satisfaire les dépendances du paquet"; }
ok "dépendances résolues par apt (simulation)"
# The unpacked program runs on this machine's libraries: what the package
# would pull in is installed first.
mapfile -t NOMS < <(tr ',' '\n' <<<"$DEPENDS" | sed 's/|.*//; s/(.*)//; s/[[:space:]]//g' | grep -v '^$')
installe_manquants "${NOMS[@]}"

# --- Unpacked into a scratch root --------------------------------------------
RACINE=$SCRATCH/racine
dpkg -x "$DEB" "$RACINE"
for f in usr/bin/quorvel2 usr/bin/qrv usr/bin/quorvel-console-sim; do
  [ -f "$RACINE/$f" ] && [ -x "$RACINE/$f" ] || echec "exécutable absent : /$f"
done
for f in usr/share/quorvel2/LOGODEF.BMP usr/share/quorvel2/PHOTPERD.JPG \
         usr/share/applications/quorvel2.desktop usr/share/icons/hicolor/scalable/apps/quorvel2.svg \
         usr/share/mime/packages/quorvel2.xml usr/share/doc/quorvel2/brancher-la-console.txt; do
  [ -s "$RACINE/$f" ] || echec "fichier absent ou vide : /$f"
done
cmp -s "$RACINE/usr/share/quorvel2/LOGODEF.BMP" "$SOURCES/assets/LOGODEF.BMP" || echec "LOGODEF.BMP installé diffère de assets/"
[ -z "$(find "$RACINE/usr/bin" -mindepth 1 -not -name quorvel2 -not -name qrv -not -name quorvel-console-sim)" ] ||
  echec "fichiers inattendus dans /usr/bin : $(ls "$RACINE/usr/bin")"
ok "fichiers installés : $(cd "$RACINE" && find . -type f | sort | tr '\n' ' ')"

# --- Desktop entry -----------------------------------------------------------
ENTREE=$RACINE/usr/share/applications/quorvel2.desktop
desktop-file-validate "$ENTREE" >"$SCRATCH/validate.log" 2>&1 || { cat "$SCRATCH/validate.log" >&2; echec "desktop-file-validate"; }
if grep -Eiq 'error|warning' "$SCRATCH/validate.log"; then cat "$SCRATCH/validate.log" >&2; echec "desktop-file-validate signale des défauts"; fi
grep -qx 'Exec=quorvel2 %f' "$ENTREE" || echec "l'entrée ne lance pas quorvel2 avec le fichier (%f)"
grep -q "^MimeType=.*$TYPE;" "$ENTREE" || echec "l'entrée n'est pas associée au type $TYPE"
ok "desktop-file-validate quorvel2.desktop"

# --- MIME type in a scratch data folder ------------------------------------
DONNEES=$SCRATCH/donnees
mkdir -p "$DONNEES/mime/packages" "$DONNEES/applications" "$SCRATCH/config" "$SCRATCH/vide"
# The freedesktop.org types too, so that no other type claims the dossiers.
cp /usr/share/mime/packages/freedesktop.org.xml "$RACINE/usr/share/mime/packages/quorvel2.xml" "$DONNEES/mime/packages/"
XDG_DATA_DIRS=$DONNEES update-mime-database "$DONNEES/mime" >"$SCRATCH/mime.log" 2>&1 || { cat "$SCRATCH/mime.log" >&2; echec "update-mime-database"; }
[ ! -s "$SCRATCH/mime.log" ] || { cat "$SCRATCH/mime.log" >&2; echec "update-mime-database signale des défauts"; }
cp "$ENTREE" "$DONNEES/applications/"
update-desktop-database "$DONNEES/applications"

# xdg-mime outside any desktop, looking only at the scratch folders.
xdg() {
  env -i PATH="$PATH" HOME="$SCRATCH/vide" XDG_DATA_DIRS="$DONNEES" XDG_DATA_HOME="$SCRATCH/vide" \
    XDG_CONFIG_HOME="$SCRATCH/config" XDG_CONFIG_DIRS="$SCRATCH/config" xdg-mime "$@"
}
# The sample dossier of the package's own build, else one of the fuzzing corpus.
DOSSIER=$(dirname "$DEB")/examples/EXEMPLE.QRV
[ -f "$DOSSIER" ] || DOSSIER=$SOURCES/fuzz/corpus/dossier/v53255.QRV
# By name, whatever the case of the extension; by content alone (no
# extension), for the first and last versions read, and not for the version
# after them.
cp "$DOSSIER" "$SCRATCH/chantier.qrv"
cp "$DOSSIER" "$SCRATCH/Chantier.Qrv"
cp "$DOSSIER" "$SCRATCH/sans-extension"
cp "$SOURCES/fuzz/corpus/dossier/v53249.QRV" "$SCRATCH/ancien"
{ printf '\x08\xd0\x00\x00'; tail -c +5 "$DOSSIER"; } >"$SCRATCH/trop-recent"
printf 'texte ordinaire\n' >"$SCRATCH/texte.QRV.txt"
for cas in "$DOSSIER:$TYPE" "$SCRATCH/chantier.qrv:$TYPE" "$SCRATCH/Chantier.Qrv:$TYPE" \
           "$SCRATCH/sans-extension:$TYPE" "$SCRATCH/ancien:$TYPE" \
           "$SCRATCH/trop-recent:application/octet-stream" "$SCRATCH/texte.QRV.txt:text/plain"; do
  fichier=${cas%:*} attendu=${cas##*:}
  trouve=$(xdg query filetype "$fichier" || true)
  [ "$trouve" = "$attendu" ] || echec "xdg-mime query filetype $(basename "$fichier") donne « $trouve », attendu $attendu"
  ok "xdg-mime query filetype $(basename "$fichier") : $trouve"
done
defaut=$(xdg query default "$TYPE" || true)
[ "$defaut" = quorvel2.desktop ] || echec "xdg-mime query default $TYPE donne « $defaut », attendu quorvel2.desktop"
ok "xdg-mime query default $TYPE : $defaut"

# --- The installed programs find their base folder ---------------------------
# Own settings and home, so that nothing of this machine's user is read or changed.
export HOME=$SCRATCH/maison XDG_CONFIG_HOME=$SCRATCH/maison/.config QUORVEL_NO_VIEWER=1
mkdir -p "$XDG_CONFIG_HOME"
unset XDG_STATE_HOME XDG_DATA_HOME

# qrv: the cover of a dossier with the default logo draws LOGODEF.BMP.
"$RACINE/usr/bin/qrv" report "$DOSSIER" -o "$SCRATCH/couverture.pdf" --pages 1-1 >"$SCRATCH/qrv.log" 2>&1 ||
  { cat "$SCRATCH/qrv.log" >&2; echec "qrv report du dossier $(basename "$DOSSIER") depuis l'arbre installé"; }
read -r LARGEUR HAUTEUR < <(od -An -t d4 -j 18 -N 8 "$RACINE/usr/share/quorvel2/LOGODEF.BMP")
HAUTEUR=${HAUTEUR#-}  # negative in a top-down bitmap
pdfimages -list "$SCRATCH/couverture.pdf" >"$SCRATCH/images.txt"
awk -v w="$LARGEUR" -v h="$HAUTEUR" 'NR > 2 && $1 == 1 && $4 == w && $5 == h { t = 1 } END { exit !t }' "$SCRATCH/images.txt" ||
  { cat "$SCRATCH/images.txt" >&2; echec "la page de garde ne contient pas LOGODEF.BMP (${LARGEUR} x ${HAUTEUR})"; }
ok "qrv report : la page de garde contient LOGODEF.BMP (${LARGEUR} x ${HAUTEUR}) de /usr/share/quorvel2"

# quorvel2 debug under Xvfb: its caption, and LOGODEF.BMP opened from the
# data folder (the cover page shows the new dossier's logo at start-up).
IFS=.- read -r MAJ MIN COR _ <<<"$VERSION"
TITRE="Quorvel 2 v$MAJ.$MIN$COR - "
assure_imprimante
cat >"$SCRATCH/lance.sh" <<EOS
set -u
strace -f -qq -e trace=openat -o "$SCRATCH/openat.log" \
  sh -c 'echo \$\$ > "$SCRATCH/quorvel2.pid"; exec "$RACINE/usr/bin/quorvel2" debug' >"$SCRATCH/quorvel2.log" 2>&1 &
trace=\$!
for _ in \$(seq 300); do
  xdotool search --onlyvisible --name "^$TITRE" >/dev/null 2>&1 && break
  kill -0 \$trace 2>/dev/null || break
  sleep 0.1
done
# Whatever start-up shows over the main window has its moment to appear.
sleep 2
for w in \$(xdotool search --onlyvisible --name . 2>/dev/null); do xdotool getwindowname "\$w"; done >"$SCRATCH/fenetres.txt"
if command -v import >/dev/null; then import -window root "$SCRATCH/ecran.png" 2>/dev/null || true; fi
pid=\$(cat "$SCRATCH/quorvel2.pid" 2>/dev/null || true)
if [ -n "\$pid" ]; then kill "\$pid" 2>/dev/null || true; fi
wait \$trace 2>/dev/null || true
EOS
xvfb-run -a -s "-screen 0 1366x768x24" bash "$SCRATCH/lance.sh"
arrete_imprimante
if [ -n "${QRV_ECRAN:-}" ]; then cp "$SCRATCH/ecran.png" "$QRV_ECRAN" 2>/dev/null || true; fi
CAPTION=$(grep -m 1 "^$TITRE" "$SCRATCH/fenetres.txt" || true)
if [ -z "$CAPTION" ]; then
  cat "$SCRATCH/quorvel2.log" >&2
  grep -qx 'Quorvel 2' "$SCRATCH/fenetres.txt" &&
    echec "une boîte de message bloque le démarrage avant la fenêtre principale (capture d'écran : QRV_ECRAN=fichier.png)"
  echec "la fenêtre principale « ${TITRE}... » n'est pas apparue (fenêtres : $(tr '\n' ';' <"$SCRATCH/fenetres.txt"))"
fi
ok "quorvel2 debug : fenêtre « $CAPTION »"
LOGO=$RACINE/usr/share/quorvel2/LOGODEF.BMP
grep -F "\"$LOGO\"" "$SCRATCH/openat.log" | grep -vq '= -1' ||
  { grep -F LOGODEF "$SCRATCH/openat.log" >&2 || true; echec "quorvel2 n'a pas ouvert $LOGO"; }
if grep -F LOGODEF.BMP "$SCRATCH/openat.log" | grep -q '= -1'; then
  grep -F LOGODEF.BMP "$SCRATCH/openat.log" >&2
  echec "quorvel2 a cherché LOGODEF.BMP ailleurs sans le trouver"
fi
# A message box carries the program's bare name as its title.
if grep -qx 'Quorvel 2' "$SCRATCH/fenetres.txt"; then
  cat "$SCRATCH/fenetres.txt" >&2
  echec "une boîte de message est apparue au démarrage (capture d'écran : QRV_ECRAN=fichier.png)"
fi
ok "quorvel2 debug : LOGODEF.BMP ouvert depuis /usr/share/quorvel2, aucune boîte de message"

# quorvel2 debug without any printer queue (its CUPS server does not answer):
# the warning box, answered with Enter, then the main window.
cat >"$SCRATCH/sans-imprimante.sh" <<EOS
set -u
CUPS_SERVER="$SCRATCH/aucun-cups.sock" "$RACINE/usr/bin/quorvel2" debug >"$SCRATCH/sans-imprimante.log" 2>&1 &
programme=\$!
attend() {
  for _ in \$(seq 300); do
    xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -n 1 | grep . && return
    kill -0 \$programme 2>/dev/null || return
    sleep 0.1
  done
}
boite=\$(attend '^Quorvel 2\$')
if [ -n "\$boite" ]; then
  echo avertissement >>"$SCRATCH/sans-imprimante.txt"
  xdotool windowfocus "\$boite"
  sleep 0.5
  xdotool key Return
fi
[ -z "\$(attend "^$TITRE")" ] || echo fenetre >>"$SCRATCH/sans-imprimante.txt"
kill \$programme 2>/dev/null || true
wait \$programme 2>/dev/null || true
EOS
xvfb-run -a -s "-screen 0 1366x768x24" bash "$SCRATCH/sans-imprimante.sh"
grep -qx avertissement "$SCRATCH/sans-imprimante.txt" 2>/dev/null ||
  { cat "$SCRATCH/sans-imprimante.log" >&2; echec "sans imprimante, quorvel2 n'a pas averti au démarrage"; }
grep -qx fenetre "$SCRATCH/sans-imprimante.txt" ||
  { cat "$SCRATCH/sans-imprimante.log" >&2; echec "sans imprimante, la fenêtre principale n'est pas apparue après l'avertissement"; }
ok "quorvel2 debug sans imprimante : un avertissement, puis la fenêtre principale"

echo "Paquet vérifié : $DEB"
