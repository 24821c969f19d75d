#!/usr/bin/env bash
# Start-up time of the program: N launches (default 15) of bench_demarrage,
# each timed from just before the process starts to its main window shown,
# without the splash's wait. Prints every run, then the minimum and the
# median. Needs a display (xvfb-run is used without one) and a printer
# (without one the start waits on a warning box: scripts/imprimante.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${QRV_BUILD_DIR:-build}
N=${1:-15}
EXE="$BUILD/bin/bench_demarrage"
[ -x "$EXE" ] || cmake --build "$BUILD" --target bench_demarrage >&2
if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec xvfb-run -a -s "-screen 0 1366x768x24" "$0" "$@"
fi
. scripts/imprimante.sh
assure_imprimante
trap arrete_imprimante EXIT
export HOME=${QRV_HOME_BENCH:-$(mktemp -d)}
"$EXE" "$(date +%s%N)" >/dev/null  # caches warmed once, not counted
for _ in $(seq "$N"); do "$EXE" "$(date +%s%N)"; done | tee /dev/stderr |
  awk '{ print $2 }' | sort -n |
  awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
        printf "start-up over %d runs: minimum %.1f ms, median %.1f ms\n", NR, v[1], m }'
