# Page Down from the top to the end of a 1 GiB file (4 GiB with --size full) in a pane before
# the line index exists, headless, beside cat copying the same file to a file of the benchmark's
# folder, as ours writes the text it passed through there. That text is checked against the file.
bench_view_scroll_one() {
  local label=$1 size=$2
  local in="$BENCH_TMP/scroll-$label.txt"
  bench_seq_file "$in" "$size"
  bench_time ours_s ours_rss sh -c "\"$BENCH_BIN/bench_viewscroll\" \"$in\" > \"$BENCH_TMP/vs-ours\" 2> \"$BENCH_TMP/vs-steps\""
  bench_time peer_s peer_rss sh -c "cat \"$in\" > \"$BENCH_TMP/vs-peer\""
  bench_report "view-scroll-$label" "$ours_s" "$peer_s" "$ours_rss" cat
  if cmp -s "$in" "$BENCH_TMP/vs-ours"; then same=yes; else same=NO; fi
  echo "bench view-scroll-$label: $(cat "$BENCH_TMP/vs-steps") text_matches_file=$same"
  rm -f "$in" "$BENCH_TMP/vs-ours" "$BENCH_TMP/vs-peer"
}
if [ "$BENCH_SIZE" = full ]; then
  free_kb=$(df -Pk "$BENCH_TMP" | awk 'NR==2 {print $4}')
  if [ "$free_kb" -gt $(( 14 * 1024 * 1024 )) ]; then
    bench_view_scroll_one 4g $(( 4096 * 1048576 ))
  else
    echo "bench view-scroll-4g: skipped, not enough free disk"
  fi
else
  bench_view_scroll_one 1g $(( 1024 * 1048576 ))
fi
