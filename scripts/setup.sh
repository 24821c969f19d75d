#!/usr/bin/env bash
# Shared by run.sh and test.sh: install the Debian packages that are missing,
# then configure and build incrementally into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ pkg-config lld              # the toolchain (lld: the fast linker)
  qt6-base-dev qt6-svg-dev qt6-serialport-dev       # windows, printing, icons, serial port
  qt6-qpa-plugins                                   # the X11 platform plugin of the windows
  qt6-translations-l10n                             # Qt's own dialogs and buttons in French
  libhpdf-dev                                       # the PDF writer of the report
  fonts-liberation2                                 # Times New Roman and Arial metrics on screen
  libgtest-dev libgmock-dev                         # unit tests
  libbenchmark-dev                                  # bench/
  poppler-utils                                     # tests read the PDF reports
  cups printer-driver-cups-pdf                      # a printer for the tests and for machines without one
  xvfb xauth                                        # a display for screenshots and window checks
)

. scripts/paquets-debian.sh
installe_manquants "${PACKAGES[@]}"

BUILD=${QRV_BUILD_DIR:-build}
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja >&2
fi
cmake --build "$BUILD" >&2
