# A compare run of the session (conversion jobs, engine, result set-up, handover to a tab
# without windows) from Go to THREAD_COMPLETED beside diff on the same pair, on the pairs of
# bench compare cut to the program's limits: 26,000,000 bytes in 100,000 lines, with 1 % and
# 30 % of the lines changed. Block and line counts must agree. Sourced by bench/run.
. "$(dirname "${BASH_SOURCE[0]}")/../compare_lib.sh"

scmp_base="$BENCH_TMP/scmp-base.txt"
if [ "$BENCH_SIZE" = full ]; then scmp_lines=100000; scmp_bytes=26000000; else
  scmp_lines=20000; scmp_bytes=5200000; fi
# Lines of about 260 bytes.
cmp_make_padded_base "$scmp_base" "$scmp_lines" "$scmp_bytes"

for pct in 1 30; do
  frac=$(awk -v p="$pct" 'BEGIN { print p / 100 }')
  edited="$BENCH_TMP/scmp-$pct.txt"
  cmp_make_edit "$scmp_base" "$edited" "$frac" $((pct + 31))
  # The edit may add lines; keep both files within the limits.
  head -n "$scmp_lines" "$edited" | head -c "$scmp_bytes" >"$edited.cut" && mv "$edited.cut" "$edited"
  mine=$("$BENCH_BIN/bench_session" compare "$scmp_base" "$edited" || true)
  theirs=$(cmp_diff_counts "$scmp_base" "$edited")
  flag=
  [ "$mine" = "$theirs" ] || flag=mismatch
  bench_time ours_s ours_rss "$BENCH_BIN/bench_session" compare "$scmp_base" "$edited"
  bench_time peer_s peer_rss sh -c 'diff "$0" "$1"; [ $? -le 1 ]' "$scmp_base" "$edited"
  bench_report "session-compare-${pct}pc" "$ours_s" "$peer_s" "$ours_rss" diff "$flag" "$peer_rss"
  [ -z "$flag" ] || echo "  ours: $mine / diff: $theirs"
  rm -f "$edited"
done
rm -f "$scmp_base"
