# Sourced by run.sh and test.sh: the program prints and previews only with a
# printer queue, and the tests print. This makes sure the CUPS scheduler runs and
# that the cups-pdf queue "PDF" exists; what it started, arrete_imprimante stops.

QRV_CUPSD_PID=""

cups_actif() { LC_ALL=C lpstat -r 2>/dev/null | grep -q "is running"; }

assure_imprimante() {
  local sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! cups_actif; then
    $sudo /usr/sbin/cupsd -f &
    QRV_CUPSD_PID=$!
    for _ in $(seq 50); do cups_actif && break; sleep 0.1; done
  fi
  if ! LC_ALL=C lpstat -p PDF >/dev/null 2>&1; then
    # Without it the program can neither print nor preview, and test_impressiondlg prints
    # on it. Rendered with cairo, the report's text stays text in the PDF.
    if $sudo lpadmin -p PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null; then
      $sudo lpadmin -p PDF -o pdftops-renderer-default=pdftocairo 2>/dev/null || true
    else
      echo "No printer queue PDF could be added (is the CUPS scheduler running?)" >&2
    fi
  fi
}

arrete_imprimante() {
  if [ -n "$QRV_CUPSD_PID" ]; then
    local sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo kill "$QRV_CUPSD_PID" 2>/dev/null || true
    wait "$QRV_CUPSD_PID" 2>/dev/null || true
    QRV_CUPSD_PID=""
  fi
}
