#!/usr/bin/env bash
# Builds the Debian package of Quorvel 2: a Release build in build-paquet/
# (no tests, no benchmarks), then cpack. Installs first the Debian packages
# it needs and lacks. Prints the path of the .deb on standard output.
#   scripts/paquet.sh            then   scripts/verifie-paquet.sh
# QRV_PAQUET_DIR chooses another build folder; QRV_JOBS the parallel jobs (2).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ pkg-config                  # the toolchain
  qt6-base-dev qt6-svg-dev qt6-serialport-dev       # Qt
  libhpdf-dev                                       # the PDF writer of the report
  dpkg-dev file                                     # dpkg-shlibdeps finds the package's dependencies
)

. scripts/paquets-debian.sh
installe_manquants "${PACKAGES[@]}"

BUILD=${QRV_PAQUET_DIR:-build-paquet}
JOBS=${QRV_JOBS:-2}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQRV_TESTS=OFF -DQRV_BENCH=OFF -DQRV_SANITIZE=OFF -DQRV_FUZZ=OFF >&2
cmake --build "$BUILD" -j "$JOBS" >&2

# Only the package of this version is left in the folder, so that the path
# printed is the one just built.
rm -f "$BUILD"/quorvel2_*.deb
(cd "$BUILD" && cpack -G DEB >&2)
deb=$(ls "$BUILD"/quorvel2_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  echo "Échec : cpack n'a produit aucun paquet .deb dans $BUILD" >&2
  exit 1
fi
echo "Paquet construit : $(realpath "$deb")" >&2
realpath "$deb"
