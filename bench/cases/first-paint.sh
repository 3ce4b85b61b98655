# The editor from its start to the first paint of a file's text, on a 1 MiB and a 1 GiB file
# (128 MiB for --size small) opened in place (no working copy), beside two peers that show the
# same file's first screen in a window (below). The program prints the seconds from its launch
# to that paint (QM_FIRST_PAINT_EXIT) and quits; the time must not grow with the file. It is
# launched as the peers are: the clock read just before the exec (QM_FIRST_PAINT_START, in
# nanoseconds; the kernel's own record of a process's start has hundredths of a second only).
# Runs under xvfb-run with its own home. Sourced by bench/run.
#
# The starts of the lines above switch the welcome page off. A default start shows it, in front
# of the named file (the page's tab is made and brought forward last), so the file's text is not
# painted until its tab comes forward: the line first-paint-welcome-1M is such a start in which
# the user clicks the file's tab as soon as the window is on the screen, timed from the launch
# to the first paint of the file's text as the other lines are. The click is repeated every
# 50 ms until the text is painted: the window is on the screen before the start-up is over, and
# a click handled before the page's tab came forward is undone by it.
fp_home="$BENCH_TMP/fp-home"
# fp_run FILE OUT [welcome]
fp_run() {
  local file=$1 out=$2 welcome=${3:-}
  rm -rf "$fp_home"
  mkdir -p "$fp_home/config/Quillmark" "$fp_home/run"
  chmod 700 "$fp_home/run"
  # Edits go straight to the file at every size: no copy is made before the first paint.
  {
    printf '[Settings]\nConfig\\ Version=5\n'
    [ -n "$welcome" ] || printf 'Do\\ Not\\ Show\\ The\\ Welcome\\ Page=1\n'
    printf 'Temp\\ File\\ For\\ Edit=2\nNo\\ Temp\\ Threshold=1\n'
  } >"$fp_home/config/Quillmark/qmx.conf"
  if [ -z "$welcome" ]; then
    HOME="$fp_home" XDG_CONFIG_HOME="$fp_home/config" XDG_STATE_HOME="$fp_home/state" \
      XDG_CACHE_HOME="$fp_home/cache" XDG_DATA_HOME="$fp_home/data" XDG_RUNTIME_DIR="$fp_home/run" \
      QM_FIRST_PAINT_EXIT=1 timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
      sh -c 'QM_FIRST_PAINT_START=$(date +%s%N) exec "$@"' sh "$BENCH_BIN/quillmark" -- "$file" >"$out" 2>/dev/null || true
    return
  fi
  # The window takes its default place and size in a fresh home (920 x 640 at the top left, no
  # window manager): the file's tab, the first of the document tabs, begins right of the file
  # panel at the height of the tab row.
  HOME="$fp_home" XDG_CONFIG_HOME="$fp_home/config" XDG_STATE_HOME="$fp_home/state" \
    XDG_CACHE_HOME="$fp_home/cache" XDG_DATA_HOME="$fp_home/data" XDG_RUNTIME_DIR="$fp_home/run" \
    QM_FIRST_PAINT_EXIT=1 timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
    sh -c '
      QM_FIRST_PAINT_START=$(date +%s%N) "$@" & pid=$!
      until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || exit 0
        sleep 0.005
      done
      # One xdotool clicks at its own pace: a start of xdotool for each click takes about
      # 100 ms (its click returns only after a pause of its own), which made the clicks come
      # every 150 ms instead of every 50 ms.
      xdotool mousemove 250 93 click --repeat 2400 --delay 50 1 >/dev/null 2>&1 & clicker=$!
      wait "$pid"
      kill "$clicker" 2>/dev/null' sh "$BENCH_BIN/quillmark" -- "$file" >"$out" 2>/dev/null || true
}
# The editor's first-paint time of one start, or nothing when it printed none.
fp_first_paint() {
  fp_run "$1" "$BENCH_TMP/fp-out.txt" "${2:-}"
  sed -n 's/^first-paint \([0-9.]*\)$/\1/p' "$BENCH_TMP/fp-out.txt"
}
# A peer showing the first screen's lines (40 lines of 10 points fill 800 pixels) in the
# editor's monospace face in a window on the display, as the editor does, from its start until
# its window is on the screen (asked every 5 ms, so a few milliseconds late at most; its paint
# follows), under xvfb-run with the editor's home. `find` is how its window is found: `pid`
# (the window names its process) or a pattern of the window's title. The peer's command line
# ends with the file. Prints the seconds, or nothing when no window came.
#   pango-view: the text library's own viewer (Pango, cairo and Xlib, no toolkit), 960 points
#     (1280 pixels) wide, in its window (drawn into a PNG without a display it would not do
#     the job: no display connection, no window);
#   gxmessage: on the editor's toolkit, in a window of the screen's size.
fp_window_peer() {
  local file=$1 find=$2
  shift 2
  head -n 40 "$file" >"$BENCH_TMP/fp-screen.txt"
  HOME="$fp_home" XDG_CONFIG_HOME="$fp_home/config" XDG_STATE_HOME="$fp_home/state" \
    XDG_CACHE_HOME="$fp_home/cache" XDG_DATA_HOME="$fp_home/data" XDG_RUNTIME_DIR="$fp_home/run" \
    timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
      screen=$1 find=$2
      shift 2
      t0=$(date +%s.%N)
      "$@" "$screen" & pid=$!
      if [ "$find" = pid ]; then set -- --pid "$pid"; else set -- --name "$find"; fi
      n=0
      until xdotool search --onlyvisible "$@" >/dev/null 2>&1; do
        n=$((n + 1)); [ "$n" -lt 20000 ] && kill -0 "$pid" 2>/dev/null || exit 0
        sleep 0.005
      done
      t1=$(date +%s.%N)
      kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
      awk -v a="$t0" -v b="$t1" "BEGIN { printf \"%.3f\", b - a }"' sh "$BENCH_TMP/fp-screen.txt" "$find" "$@" \
    2>/dev/null || true
  rm -f "$BENCH_TMP/fp-screen.txt"
}
# A start that showed nothing is made again, twice at most: a display server that another
# xvfb-run took at the same moment leaves the program without a display ("cannot open display"),
# which says nothing of the program. The start timed is always a whole one.
fp_retry() {
  local out= try
  for try in 1 2 3; do
    out=$("$@")
    [ -n "$out" ] && break
  done
  printf '%s' "$out"
}
# The median of BENCH_RUNS (5) starts, each made as fp_retry makes it, as the harness times
# every short job of either side: single starts of a fifth of a second said little on a shared
# machine (the same start, whose work does not depend on the file, took 0.15 s on the 1 MiB
# file and 0.22 s on the 1 GiB one in one round). Nothing when a start showed nothing.
fp_median() {
  local runs=() out i
  for ((i = 0; i < BENCH_RUNS; i++)); do
    out=$(fp_retry "$@")
    [ -n "$out" ] || return 0
    runs+=("$out")
  done
  bench_median "${runs[@]}" | LC_ALL=C awk '{ printf "%.3f", $1 }'
}
# One peer's line: started once to warm its files, as the editor is, then timed (fp_median).
fp_peer_line() {
  local name=$1 ours=$2 flag=$3 file=$4 tool=$5
  shift 5
  fp_window_peer "$file" "$@" >/dev/null
  local peer_s
  peer_s=$(fp_median fp_window_peer "$file" "$@")
  [ -n "$peer_s" ] || { peer_s=0 flag=mismatch; echo "bench $name: $tool showed no window" >&2; }
  # Neither side's job grows with the file: the editor shows its first screen and the peer the
  # same 40 lines, at every size. A start of either under the full-size floor is no sign of a
  # benchmark that measured nothing (a peer that did not do its job showed no window, above), so
  # that check does not apply here, as for the other short jobs of a fixed size.
  BENCH_SIZE=small bench_report "$name" "$ours" "$peer_s" 0 "$tool" $flag
}
# fp_case NAME BYTES [welcome]
fp_case() {
  local name=$1 bytes=$2 welcome=${3:-}
  local file="$BENCH_TMP/$name.txt"
  bench_seq_file "$file" "$bytes"
  # One start to warm the program's own files, then the measured ones (fp_median).
  fp_run "$file" "$BENCH_TMP/fp-out.txt" "$welcome"
  local ours
  ours=$(fp_median fp_first_paint "$file" "$welcome")
  local flag=
  if [ -z "$ours" ]; then
    echo "bench $name: the editor printed no first paint" >&2
    : >>"$BENCH_TMP/errors"
    ours=0 flag=mismatch
  fi
  fp_peer_line "$name" "$ours" "$flag" "$file" pango-view '^PangoCairo' \
    pango-view --font="Monospace 10" --margin=0 -w 960
  if command -v gxmessage >/dev/null; then
    fp_peer_line "$name-window" "$ours" "$flag" "$file" gxmessage pid gxmessage -geometry 1280x800 -fn "Monospace 10" -file
  fi
  rm -f "$file"
  fp_last=$ours
}
fp_case first-paint-1M 1048576
fp_small=$fp_last
fp_case first-paint-1G "$(bench_mb 1024)"
fp_large=$fp_last
fp_case first-paint-welcome-1M 1048576 welcome
echo "bench first-paint: 1 GiB / 1 MiB first-paint time = $(awk -v a="$fp_large" -v b="$fp_small" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "inf" }') (goal: at most 1.20)"
rm -rf "$fp_home"
