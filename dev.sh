#!/usr/bin/env bash
# Developer entry point.
#   ./dev.sh run [ARGS]        install packages, build, start Quillmark (needs a display)
#   ./dev.sh run-compare [ARGS] the same for TwinlensLite
#   ./dev.sh test [CTEST ARGS] install packages, build, run every test (GUI tests under xvfb-run)
#   ./dev.sh build             install packages and build only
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
  *)
    echo "usage: ./dev.sh run|run-compare|test|build" >&2
    exit 2 ;;
esac
