# Line index of a 1 GiB text file (and 4 GiB with --size full when the disk has room) beside
# wc -l on the same file; the line counts must be equal.
# A text file of lines of varied length, `size` bytes, read once into the page cache.
bench_lineindex_input() {
  local in=$1 size=$2
  awk 'BEGIN { for (i = 0; i < 50000; i++) {
    n = (i * 53) % 157; s = "";
    for (k = 0; k < n; k += 9) s = s "token" (i % 89) " ";
    print s } }' >"$in"
  while [ "$(stat -c %s "$in")" -lt "$size" ]; do cat "$in" "$in" >"$in.2" && mv "$in.2" "$in"; done
  truncate -s "$size" "$in"
  bench_settle "$in"  # both tools read from the page cache
}
bench_lineindex_one() {
  local label=$1 size=$2
  local in="$BENCH_TMP/lines-$label.txt"
  bench_lineindex_input "$in" "$size"
  local ours peer
  bench_time ours_s ours_rss sh -c "\"$BENCH_BIN/bench_lineindex\" \"$in\" > \"$BENCH_TMP/li-ours\""
  bench_time peer_s peer_rss sh -c "wc -l < \"$in\" > \"$BENCH_TMP/li-peer\""
  ours=$(cat "$BENCH_TMP/li-ours"); peer=$(cat "$BENCH_TMP/li-peer")
  local flag=
  [ "$ours" = "$peer" ] || flag=mismatch
  bench_report "lineindex-$label" "$ours_s" "$peer_s" "$ours_rss" wc $flag
  rm -f "$in"
}
bench_lineindex_one 1g "$(bench_mb 1024)"
if [ "$BENCH_SIZE" = full ]; then
  free_kb=$(df -Pk "$BENCH_TMP" | awk 'NR==2 {print $4}')
  if [ "$free_kb" -gt $(( 6 * 1024 * 1024 )) ]; then
    bench_lineindex_one 4g $(( 4096 * 1048576 ))
  else
    echo "bench lineindex-4g: skipped, not enough free disk"
  fi
fi
# The same index built by the content parser thread (1 GiB; 50 MB with --size small), and the
# time from an abort until the thread is idle.
bench_content_parser() {
  local size=$(( 1024 * 1048576 ))
  [ "$BENCH_SIZE" = full ] || size=$(( 50 * 1000 * 1000 ))
  local in="$BENCH_TMP/lines-cp.txt"
  bench_lineindex_input "$in" "$size"
  bench_time ours_s ours_rss sh -c "\"$BENCH_BIN/bench_contentparser\" \"$in\" > \"$BENCH_TMP/cp-ours\""
  bench_time peer_s peer_rss sh -c "wc -l < \"$in\" > \"$BENCH_TMP/cp-peer\""
  local ours peer flag=
  ours=$(cat "$BENCH_TMP/cp-ours"); peer=$(cat "$BENCH_TMP/cp-peer")
  [ "$ours" = "$peer" ] || flag=mismatch
  bench_report content-parser "$ours_s" "$peer_s" "$ours_rss" wc $flag
  local abort_s
  abort_s=$("$BENCH_BIN/bench_contentparser" "$in" abort)
  echo "bench content-parser-abort: abort_to_idle=${abort_s}s"
  rm -f "$in"
}
bench_content_parser
