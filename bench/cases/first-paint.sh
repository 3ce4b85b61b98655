# The editor from its start to the first paint of a file's text, on a 1 MiB and a 1 GiB file
# (128 MiB for --size small) opened in place (no working copy), beside pango-view from its
# start to the same file's first screen drawn (the lines 800 pixels hold, 1280 pixels wide, in
# the editor's monospace face, written as a PNG). The program prints its own age at that paint
# (QM_FIRST_PAINT_EXIT) and quits; the time must not grow with the file. Runs under xvfb-run
# with its own home. Each line has a second form against a peer that opens a window (below).
# Sourced by bench/run.
fp_home="$BENCH_TMP/fp-home"
fp_run() {
  local file=$1 out=$2
  rm -rf "$fp_home"
  mkdir -p "$fp_home/config/Quillmark" "$fp_home/run"
  chmod 700 "$fp_home/run"
  # Edits go straight to the file at every size: no copy is made before the first paint.
  printf '[Settings]\nConfig\\ Version=5\nTemp\\ File\\ For\\ Edit=2\nNo\\ Temp\\ Threshold=1\n' >"$fp_home/config/Quillmark/qmx.conf"
  HOME="$fp_home" XDG_CONFIG_HOME="$fp_home/config" XDG_STATE_HOME="$fp_home/state" \
    XDG_CACHE_HOME="$fp_home/cache" XDG_DATA_HOME="$fp_home/data" XDG_RUNTIME_DIR="$fp_home/run" \
    QM_FIRST_PAINT_EXIT=1 timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
    "$BENCH_BIN/quillmark" -- "$file" >"$out" 2>/dev/null || true
}
# The peer: the first screen's lines (40 lines of 10 points fill 800 pixels) read from the file
# and drawn 960 points (1280 pixels) wide, from the program's start.
fp_peer=(sh -c 'head -n 40 "$1" | pango-view -q --font="Monospace 10" --margin=0 -w 960 -o "$2" /dev/stdin' sh)
# A second peer that opens a window, as the editor does (pango-view draws without a display):
# gxmessage, on the editor's toolkit, showing the same first screen's lines in the same face in a
# window of the screen's size, from its start until its window is on the screen (asked every
# 5 ms, so a few milliseconds late at most; its paint follows), under xvfb-run with the
# editor's home. Prints the seconds, or nothing when no window came.
fp_window_peer() {
  local file=$1
  head -n 40 "$file" >"$BENCH_TMP/fp-screen.txt"
  HOME="$fp_home" XDG_CONFIG_HOME="$fp_home/config" XDG_STATE_HOME="$fp_home/state" \
    XDG_CACHE_HOME="$fp_home/cache" XDG_DATA_HOME="$fp_home/data" XDG_RUNTIME_DIR="$fp_home/run" \
    timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
      t0=$(date +%s.%N)
      gxmessage -geometry 1280x800 -fn "Monospace 10" -file "$1" & pid=$!
      n=0
      until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        n=$((n + 1)); [ "$n" -lt 20000 ] && kill -0 "$pid" 2>/dev/null || exit 0
        sleep 0.005
      done
      t1=$(date +%s.%N)
      kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
      awk -v a="$t0" -v b="$t1" "BEGIN { printf \"%.3f\", b - a }"' sh "$BENCH_TMP/fp-screen.txt" 2>/dev/null || true
  rm -f "$BENCH_TMP/fp-screen.txt"
}
fp_case() {
  local name=$1 bytes=$2
  local file="$BENCH_TMP/$name.txt"
  bench_seq_file "$file" "$bytes"
  # One start to warm the program's own files, then the measured one.
  fp_run "$file" "$BENCH_TMP/fp-out.txt"
  fp_run "$file" "$BENCH_TMP/fp-out.txt"
  local ours
  ours=$(sed -n 's/^first-paint \([0-9.]*\)$/\1/p' "$BENCH_TMP/fp-out.txt")
  local flag=
  if [ -z "$ours" ]; then
    echo "bench $name: the editor printed no first paint" >&2
    : >>"$BENCH_TMP/errors"
    ours=0 flag=mismatch
  fi
  # The peer's first screen, drawn once to warm its files and then timed, as ours is.
  "${fp_peer[@]}" "$file" "$BENCH_TMP/fp-peer.png"
  rm -f "$BENCH_TMP/fp-peer.png"
  bench_time peer_s peer_rss "${fp_peer[@]}" "$file" "$BENCH_TMP/fp-peer.png"
  [ -s "$BENCH_TMP/fp-peer.png" ] || flag=mismatch
  bench_report "$name" "$ours" "$peer_s" 0 pango-view $flag
  if command -v gxmessage >/dev/null; then
    fp_window_peer "$file" >/dev/null  # warms its files, as for the others
    local window_s window_flag=$flag
    window_s=$(fp_window_peer "$file")
    [ -n "$window_s" ] || { window_s=0 window_flag=mismatch; echo "bench $name-window: gxmessage showed no window" >&2; }
    bench_report "$name-window" "$ours" "$window_s" 0 gxmessage $window_flag
  fi
  rm -f "$file" "$BENCH_TMP/fp-peer.png"
  fp_last=$ours
}
fp_case first-paint-1M 1048576
fp_small=$fp_last
fp_case first-paint-1G "$(bench_mb 1024)"
fp_large=$fp_last
echo "bench first-paint: 1 GiB / 1 MiB first-paint time = $(awk -v a="$fp_large" -v b="$fp_small" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "inf" }') (goal: at most 1.20)"
rm -rf "$fp_home"
