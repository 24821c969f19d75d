#!/usr/bin/env bash
# Install what is missing, build, and start the program connected to a
# simulated console (set QUORVEL_PORT to a device, or QRV_SANS_SIMULATEUR=1,
# to use a real one).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
. scripts/imprimante.sh
BUILD=${QRV_BUILD_DIR:-build}
SIM_PID=""
fin() {
  [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null && wait "$SIM_PID" 2>/dev/null
  arrete_imprimante
}
trap fin EXIT
assure_imprimante

if [ -z "${QUORVEL_PORT:-}" ] && [ "${QRV_SANS_SIMULATEUR:-0}" != 1 ]; then
  lien="${XDG_RUNTIME_DIR:-/tmp}/quorvel-console-$(id -u)"
  "$BUILD/bin/quorvel-console-sim" --type BP/NG --version 01.04 --pression 100 --fuite 2 \
    --lien "$lien" </dev/null 2>"$BUILD/console-sim.log" &
  SIM_PID=$!
  for _ in $(seq 50); do [ -e "$lien" ] && break; sleep 0.1; done
  export QUORVEL_PORT="$lien"
  echo "Simulated console on $lien (its log: $BUILD/console-sim.log)" >&2
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the program runs on a virtual one (xvfb-run)." >&2
  xvfb-run -a "$BUILD/bin/quorvel2" "$@"
else
  "$BUILD/bin/quorvel2" "$@"
fi
