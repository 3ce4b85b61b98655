# Opening files of 256 MiB and 1 GiB (4 GiB with --size full) in a pane before the line index
# exists: the middle and then the last segment shown, beside tail -c 1440000 (the largest
# segment) on the same file. The goal is a time that does not grow with the file's size.
bench_view_open_one() {
  local label=$1 size=$2
  local in="$BENCH_TMP/view-$label.txt"
  bench_seq_file "$in" "$size"
  bench_time ours_s ours_rss sh -c "\"$BENCH_BIN/bench_viewopen\" \"$in\" > \"$BENCH_TMP/vo-ours\" 2> \"$BENCH_TMP/vo-steps\""
  bench_time peer_s peer_rss sh -c "tail -c 1440000 \"$in\" > \"$BENCH_TMP/vo-peer\""
  # tail seeks to the end and reads one segment's worth, so it takes hardly any time on any
  # size: the full-size check for a peer that did no work does not apply to it.
  BENCH_SIZE=small bench_report "view-open-$label" "$ours_s" "$peer_s" "$ours_rss" tail
  echo "bench view-open-$label: steps $(cat "$BENCH_TMP/vo-steps")"
  rm -f "$in"
}
bench_view_open_one 256m "$(bench_mb 256)"
bench_view_open_one 1g "$(bench_mb 1024)"
if [ "$BENCH_SIZE" = full ]; then
  free_kb=$(df -Pk "$BENCH_TMP" | awk 'NR==2 {print $4}')
  if [ "$free_kb" -gt $(( 6 * 1024 * 1024 )) ]; then
    bench_view_open_one 4g $(( 4096 * 1048576 ))
  else
    echo "bench view-open-4g: skipped, not enough free disk"
  fi
fi
