#!/usr/bin/env bash
# Long fuzzing of the targets of fuzz/, and the sanitizer build of the tree.
#
#   fuzz/run.sh [seconds] [target...]    targets: dossier etalon json reglages
#                                        mesures lectures description (default: all)
#     Builds the targets with clang 14 (libFuzzer, ASan, UBSan) in build-fuzz/
#     through CMake (QRV_FUZZ=ON) and fuzzes each for the given number of
#     seconds (default 600) on a working copy of its seed corpus,
#     fuzz/corpus-work/<target>. A crash is left in fuzz/out/ as crash-*:
#     make it a seed of fuzz/corpus/<target> once the reader is fixed.
#
#   fuzz/run.sh --sanitize [ctest option...]
#     Builds the whole tree with ASan and UBSan in build-san/ (QRV_SANITIZE=ON,
#     with $CXX, g++ by default) and runs every test.
#
# The packages of scripts/setup.sh come first; this installs what a clang
# build needs on top of them, when missing. QRV_JOBS (default 2) sets the
# build's parallel jobs; QRV_FUZZ_BUILD_DIR and QRV_SAN_BUILD_DIR the folders.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${QRV_JOBS:-2}

# clang itself, its sanitizer and libFuzzer runtimes, and llvm-symbolizer for
# the stack traces of a fault.
CLANG_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

. scripts/paquets-debian.sh

if [ "${1:-}" = --sanitize ]; then
  shift
  CXX=${CXX:-g++}
  case $CXX in *clang*) installe_manquants "${CLANG_PACKAGES[@]}" ;; esac
  BUILD=${QRV_SAN_BUILD_DIR:-build-san}
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DQRV_SANITIZE=ON >&2
  cmake --build "$BUILD" -j"$JOBS" >&2
  exec ctest --test-dir "$BUILD" --output-on-failure "$@"
fi

# Every target of fuzz/CMakeLists.txt, each with its seeds in fuzz/corpus/<target>.
ALL_TARGETS=(dossier etalon json reglages mesures lectures description)
SECONDS_EACH=600
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then SECONDS_EACH=$1; shift; fi
TARGETS=("$@"); [ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL_TARGETS[@]}")
for t in "${TARGETS[@]}"; do
  [[ " ${ALL_TARGETS[*]} " == *" $t "* ]] && [ -d "fuzz/corpus/$t" ] ||
    { echo "unknown target $t (targets: ${ALL_TARGETS[*]})" >&2; exit 2; }
done

installe_manquants "${CLANG_PACKAGES[@]}"
BUILD=${QRV_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DQRV_FUZZ=ON -DQRV_TESTS=OFF -DQRV_BENCH=OFF >&2
cmake --build "$BUILD" -j"$JOBS" --target "${TARGETS[@]/#/fuzz_}" >&2
symboliseur=$(command -v llvm-symbolizer-14 || true)
[ -z "$symboliseur" ] || export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$symboliseur}

# The limits are those of the corpus tests (fuzz/CMakeLists.txt).
mkdir -p fuzz/out
failed=()
for t in "${TARGETS[@]}"; do
  work="fuzz/corpus-work/$t"
  mkdir -p "$work"
  cp -n "fuzz/corpus/$t"/* "$work"/
  echo "== fuzz_$t for ${SECONDS_EACH} s on $work" >&2
  "$BUILD/bin/fuzz_$t" -max_total_time="$SECONDS_EACH" -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=5 \
    -print_final_stats=1 -artifact_prefix=fuzz/out/ "$work" || failed+=("$t")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Faults found by: ${failed[*]} (inputs in fuzz/out/)" >&2
  exit 1
fi
