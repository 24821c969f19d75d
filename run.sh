#!/usr/bin/env bash
# Install what is missing, build, and start the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
. scripts/imprimante.sh
assure_imprimante
trap arrete_imprimante EXIT
BUILD=${QRV_BUILD_DIR:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the program runs on a virtual one (xvfb-run)." >&2
  xvfb-run -a "$BUILD/bin/quorvel2" "$@"
else
  "$BUILD/bin/quorvel2" "$@"
fi
