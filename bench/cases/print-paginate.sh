# Pagination of 100 MB of text for printing (12 MB with --size small) beside pr paginating the
# same file into 60-line pages of 100 columns. The page counts differ (pr cuts long lines, the
# printout wraps them), so only the times compare.
bench_print_paginate() {
  local size
  size=$(bench_sized 100 12)
  local in="$BENCH_TMP/print.txt" seed="$BENCH_TMP/print-seed.txt"
  awk 'BEGIN { for (i = 0; i < 40000; i++) {
    n = (i * 37) % 140; s = "";
    for (k = 0; k < n; k += 8) s = s "print" (i % 97) " ";
    print s } }' >"$seed"
  bench_grow "$seed" "$in" "$size"
  cat "$in" >/dev/null
  local ours_s ours_rss peer_s peer_rss
  bench_time --fresh "$BENCH_TMP/pp-ours" ours_s ours_rss sh -c "\"$BENCH_BIN/bench_printpaginate\" \"$in\" > \"$BENCH_TMP/pp-ours\""
  bench_time --fresh "$BENCH_TMP/pp-peer" peer_s peer_rss sh -c "pr -l 66 -W 100 \"$in\" > \"$BENCH_TMP/pp-peer\""
  bench_report print-paginate "$ours_s" "$peer_s" "$ours_rss" pr "" "$peer_rss"
  echo "bench print-paginate: pages=$(cat "$BENCH_TMP/pp-ours")"
  rm -f "$in" "$seed" "$BENCH_TMP/pp-ours" "$BENCH_TMP/pp-peer"
}
bench_print_paginate
