# Page Down from the top to the end of a 1 GiB file (4 GiB with --size full) in a pane before
# the line index exists, headless, beside cat copying the same file to a file of the benchmark's
# folder, as ours writes the text it passed through there. That text is checked against the file.
# The pane is the text control's core a window shows; view-scroll-*-fake is the same walk with
# the tests' stand-in control, which keeps only the line starts of each segment.
bench_view_scroll_one() {
  local label=$1 size=$2
  local in="$BENCH_TMP/scroll-$label.txt"
  bench_seq_file "$in" "$size"
  local model flag name
  for model in pane fake; do
    flag=
    name=view-scroll-$label
    if [ "$model" = fake ]; then flag=--fake; name=view-scroll-$label-fake; fi
    # Each side writes the text it passed through (4 GiB at full size); the other starts after a
    # sync, so that neither runs while the kernel still writes back the last one's output (cat,
    # which always ran second, took 7.4 s straight after ours and 5.2 s after a sync).
    bench_time --fresh "$BENCH_TMP/vs-ours" --before sync ours_s ours_rss sh -c "\"$BENCH_BIN/bench_viewscroll\" \"$in\" $flag > \"$BENCH_TMP/vs-ours\" 2> \"$BENCH_TMP/vs-steps\""
    bench_time --fresh "$BENCH_TMP/vs-peer" --before sync peer_s peer_rss sh -c "cat \"$in\" > \"$BENCH_TMP/vs-peer\""
    mismatch=
    if cmp -s "$in" "$BENCH_TMP/vs-ours"; then same=yes; else same=NO; mismatch=1; fi
    bench_report "$name" "$ours_s" "$peer_s" "$ours_rss" cat "$mismatch"
    echo "bench $name: $(cat "$BENCH_TMP/vs-steps") text_matches_file=$same"
    rm -f "$BENCH_TMP/vs-ours" "$BENCH_TMP/vs-peer"
  done
  rm -f "$in"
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
