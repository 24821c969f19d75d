#!/usr/bin/env bash
# Install what is missing, build, and run every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
. scripts/imprimante.sh
assure_imprimante
trap arrete_imprimante EXIT
# The real print test must print here, not skip.
export QRV_IMPRIMANTE_REQUISE=1
BUILD=${QRV_BUILD_DIR:-build}
# Five at a time on two cores: four of the tests mostly wait on a
# pseudo-terminal in real time, and they start first.
ctest --test-dir "$BUILD" --output-on-failure -j5
