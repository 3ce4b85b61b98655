# The compare program from its start to its window on the screen with the result of its first
# compare run, beside diff, on the 1 % pair of bench session-compare: 26,000,000 bytes in 100,000
# lines (a fifth for --size small). The end is the later of two lines in the program's log, the
# run's and the window's first drawing: a start that compared ahead ends its run before the
# window is shown, and the first paint shows the result (a run that ends later shows it at the
# paint that follows its line). The blocks must agree with diff's. Runs under xvfb-run with its
# own home, timed from xvfb-run's start (app-compare) and from the program's own start
# (app-compare-program). Sourced by bench/run.
. "$(dirname "${BASH_SOURCE[0]}")/../compare_lib.sh"

acmp_base="$BENCH_TMP/acmp-base.txt"
acmp_edit="$BENCH_TMP/acmp-1.txt"
if [ "$BENCH_SIZE" = full ]; then acmp_lines=100000; acmp_bytes=26000000; else
  acmp_lines=20000; acmp_bytes=5200000; fi
cmp_make_padded_base "$acmp_base" "$acmp_lines" "$acmp_bytes"
cmp_make_edit "$acmp_base" "$acmp_edit" 0.01 32
head -n "$acmp_lines" "$acmp_edit" | head -c "$acmp_bytes" >"$acmp_edit.cut" && mv "$acmp_edit.cut" "$acmp_edit"

acmp_home="$BENCH_TMP/acmp-home"
mkdir -p "$acmp_home"
acmp_log="$acmp_home/state/TwinlensX Lite/Logs/application.log"
# The program writes its own process id first, so that it alone is ended afterwards, and the
# time it starts at, once the display server is up.
cat >"$BENCH_TMP/acmp-start.sh" <<'SH'
#!/bin/sh
echo $$ >"$ACMP_PID"
date +%s.%N >"$ACMP_PID.start"
exec "$@"
SH
chmod +x "$BENCH_TMP/acmp-start.sh"
t0=$(date +%s.%N)
HOME="$acmp_home" XDG_CONFIG_HOME="$acmp_home/config" XDG_STATE_HOME="$acmp_home/state" \
  XDG_CACHE_HOME="$acmp_home/cache" XDG_DATA_HOME="$acmp_home/data" ACMP_PID="$BENCH_TMP/acmp.pid" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$BENCH_TMP/acmp-start.sh" "$BENCH_BIN/twinlenslite" \
  "$acmp_base" "$acmp_edit" >"$BENCH_TMP/acmp-out.txt" 2>&1 &
acmp_job=$!
acmp_line=
acmp_drawn=
# The log is looked at every 10 ms (up to 300 s): a coarser look would add up to its own step
# to the program's time, which diff's measured time has no share of. The peak is read once the
# result is on the screen: the window's first paint comes after the run's line and adds its own
# pages.
for _ in $(seq 1 30000); do
  [ -n "$acmp_line" ] || acmp_line=$(grep -a -m1 "compare run finished" "$acmp_log" 2>/dev/null || true)
  [ -n "$acmp_drawn" ] || acmp_drawn=$(grep -a -m1 "main window first drawn" "$acmp_log" 2>/dev/null || true)
  [ -n "$acmp_line" ] && [ -n "$acmp_drawn" ] && break
  kill -0 "$acmp_job" 2>/dev/null || break
  sleep 0.01
done
t1=$(date +%s.%N)
ours_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
t_exec=$(cat "$BENCH_TMP/acmp.pid.start" 2>/dev/null || echo "$t0")
prog_s=$(awk -v a="$t_exec" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
ours_rss=0
if [ -s "$BENCH_TMP/acmp.pid" ]; then
  acmp_pid=$(cat "$BENCH_TMP/acmp.pid")
  ours_rss=$(awk '/VmHWM/ { printf "%d", $2 / 1024 }' "/proc/$acmp_pid/status" 2>/dev/null || echo 0)
  kill "$acmp_pid" 2>/dev/null || true
fi
wait "$acmp_job" 2>/dev/null || true
[ -n "$acmp_line" ] || { echo "bench app-compare: no completed run in the log" >&2; touch "$BENCH_TMP/errors"; }
[ -n "$acmp_drawn" ] || { echo "bench app-compare: no drawn window in the log" >&2; touch "$BENCH_TMP/errors"; }
mine=$(echo "$acmp_line" | sed -n 's/.*blocks \([0-9]*\).*/\1/p')
theirs=$(cmp_diff_counts "$acmp_base" "$acmp_edit" | sed -n 's/blocks=\([0-9]*\).*/\1/p')
flag=
[ "$mine" = "$theirs" ] || flag=mismatch
# Ours is one start of the program, timed above; so diff runs once too.
bench_time --once peer_s peer_rss sh -c 'diff "$0" "$1" >"$2"; [ $? -le 1 ]' "$acmp_base" "$acmp_edit" \
  "$BENCH_TMP/acmp-diff.txt"
bench_report app-compare "$ours_s" "$peer_s" "$ours_rss" diff "$flag" "$peer_rss"
# The same run timed from the program's own start: the display server's start is left out,
# as a user's display is up already.
bench_report app-compare-program "$prog_s" "$peer_s" "$ours_rss" diff "$flag" "$peer_rss"
[ -z "$flag" ] || echo "  ours: $mine blocks / diff: $theirs blocks"
rm -rf "$acmp_base" "$acmp_edit" "$acmp_home" "$BENCH_TMP/acmp-diff.txt" "$BENCH_TMP/acmp.pid.start"
