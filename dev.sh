#!/usr/bin/env bash
# Developer entry point.
#   ./dev.sh run [ARGS]        install packages, build, start Quillmark (needs a display)
#   ./dev.sh run-compare [ARGS] the same for TwinlensLite
#   ./dev.sh test [CTEST ARGS] install packages, build, run every test (GUI tests under xvfb-run)
#   ./dev.sh build             install packages and build only
#   ./dev.sh sanitize [CTEST ARGS] every test in build-asan/ (address and undefined-behaviour sanitizers)
#   ./dev.sh tsan [CTEST ARGS]  the tests labelled "threads" in build-tsan/ (thread sanitizer)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
ROOT=$(pwd)
BUILD=${QM_BUILD_DIR:-$ROOT/build}
JOBS=${QM_JOBS:-$(nproc)}

configure_and_build() {
  bash scripts/install-deps.sh
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  # Wall and CPU time of the build (the CPU time of the compilers comes from the children
  # times of a subshell) and the size of the precompiled headers, for every log.
  local TIMEFORMAT="dev.sh: build took %0Rs wall, CPU %0Us user + %0Ss system"
  time (cmake --build "$BUILD" -j "$JOBS" "$@")
  local pch
  pch=$(find "$BUILD" -name '*.gch' -printf '%s\n' | awk '{s += $1; n++} END {printf "%d MB in %d files", s / 1e6, n}')
  echo "dev.sh: precompiled headers: $pch"
}

# Builds a sanitizer tree in $1 with the sanitizers $2 and runs its tests with the remaining
# arguments; reports from the toolkit's and system libraries' own code are suppressed by the
# files in scripts/sanitizers/, never a frame of ours.
sanitizer_run() {
  local dir=$ROOT/$1 sanitizers=$2
  shift 2
  bash scripts/install-deps.sh
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_SANITIZE="$sanitizers"
  fi
  local t0=$(date +%s)
  cmake --build "$dir" -j "$JOBS"
  echo "dev.sh: sanitizer build took $(( $(date +%s) - t0 ))s"
  local supp=$ROOT/scripts/sanitizers
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp"
  t0=$(date +%s)
  rc=0
  (cd "$dir" && ctest --output-on-failure -j "$JOBS" --timeout 3000 "$@") || rc=$?
  echo "dev.sh: sanitizer tests took $(( $(date +%s) - t0 ))s"
  return $rc
}

cmd=${1:-}
shift || true
case "$cmd" in
  build) configure_and_build ;;
  run)
    configure_and_build
    exec "$BUILD/bin/quillmark" "$@" ;;
  run-compare)
    configure_and_build
    exec "$BUILD/bin/twinlenslite" "$@" ;;
  test)
    configure_and_build
    t0=$(date +%s)
    rc=0
    # A test that fails is run once more before it counts: the GUI tests drive a real pointer
    # and window manager under Xvfb, where a busy machine can delay an event past a wait.
    (cd "$BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 1500 --repeat until-pass:2 "$@") || rc=$?
    echo "dev.sh: tests took $(( $(date +%s) - t0 ))s"
    exit $rc ;;
  sanitize)
    sanitizer_run build-asan address,undefined "$@" ;;
  tsan)
    sanitizer_run build-tsan thread -L threads "$@" ;;
  *)
    echo "usage: ./dev.sh run|run-compare|test|build|sanitize|tsan" >&2
    exit 2 ;;
esac
