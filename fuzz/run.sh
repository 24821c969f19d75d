#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, ASan and UBSan, and runs
# each for the given number of seconds (default 600) on a working copy of its
# seed corpus. A crash is left in fuzz/out/ as crash-*: make it a test fixture.
#   fuzz/run.sh [seconds] [target...]     targets: dossier etalon
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}; shift || true
TARGETS=("$@"); [ ${#TARGETS[@]} -gt 0 ] || TARGETS=(dossier etalon)
CXX=${CXX_FUZZ:-clang++-14}
FLAGS=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Isrc/model -Isrc/config -Isrc/console)
mkdir -p fuzz/out
for t in "${TARGETS[@]}"; do
  case $t in
    dossier) SRC=(fuzz/fuzz_dossier.cpp src/model/*.cpp) ;;
    etalon)  SRC=(fuzz/fuzz_etalon.cpp src/console/*.cpp src/model/texte.cpp) ;;
    *) echo "unknown target $t" >&2; exit 2 ;;
  esac
  "$CXX" "${FLAGS[@]}" "${SRC[@]}" -o "fuzz/out/fuzz_$t"
  work="fuzz/corpus-work/$t"; mkdir -p "$work"
  (cd fuzz/out && ./"fuzz_$t" -max_total_time="$SECONDS_EACH" -rss_limit_mb=512 -malloc_limit_mb=256 \
     -timeout=5 -print_final_stats=1 "../../$work" "../corpus/$t")
done
