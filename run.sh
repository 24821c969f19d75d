#!/usr/bin/env bash
# Install what is missing, build, and show the sample dossier.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
BUILD=${QRV_BUILD_DIR:-build}
exec "$BUILD/bin/qrv" dump "$BUILD/examples/EXEMPLE.QRV"
