#!/bin/sh
# Runs a test program as an ordinary user. As root (root may write any file, so tests of
# unwritable files mean nothing) it runs the program as "nobody" from a copy in a folder of its
# own under /tmp: the build tree may lie below a home folder that nobody cannot enter. Pictures
# the tests save come back to the shots folder given.
#   run-unprivileged.sh [--xvfb XVFB_RUN] SHOTS_DIR PROGRAM [ARGS...]
# With --xvfb the program runs on a display of its own (1600x1200, 24 bits).
set -eu
xvfb=
if [ "$1" = --xvfb ]; then
  xvfb=$2
  shift 2
fi
shots=$1
prog=$2
shift 2
mkdir -p "$shots"
if [ "$(id -u)" != 0 ]; then
  export QM_SHOT_DIR="$shots"
  if [ -n "$xvfb" ]; then exec "$xvfb" -a -s "-screen 0 1600x1200x24" "$prog" "$@"; fi
  exec "$prog" "$@"
fi
dir=$(mktemp -d /tmp/qm-unprivileged.XXXXXX)
trap 'rm -rf "$dir"' EXIT INT TERM
chmod 755 "$dir"
cp "$prog" "$dir/program"
chmod 755 "$dir/program"
mkdir "$dir/shots" "$dir/tmp"
chmod 1777 "$dir/shots" "$dir/tmp"
export QM_SHOT_DIR="$dir/shots"
# The program's home and temporary files go into the folder too, which goes at the end however
# the program ended.
export TMPDIR="$dir/tmp"
cd "$dir"
rc=0
if [ -n "$xvfb" ]; then
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$xvfb" -a -s "-screen 0 1600x1200x24" "$dir/program" "$@" || rc=$?
else
  setpriv --reuid=nobody --regid=nogroup --clear-groups "$dir/program" "$@" || rc=$?
fi
cp -r "$dir/shots/." "$shots/" 2>/dev/null || true
exit $rc
