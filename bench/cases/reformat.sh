# Reformat of prose paragraphs (50 MB, and 10 MB to show the growth is linear; small: 8 and
# 2 MB) held whole in memory and replaced in one step, beside fmt -w 80. fmt fills by another
# rule, so only the times compare.
seed="$BENCH_TMP/reformat-seed.txt"
awk 'BEGIN { srand(5); for (p = 0; p < 4000; p++) {
  n = 2 + int(rand() * 8);
  for (l = 0; l < n; l++) {
    s = ""; w = 3 + int(rand() * 12);
    for (k = 0; k < w; k++) s = s (k ? " " : "") substr("loremipsumdolorsitametconsectetur", 1 + int(rand() * 20), 2 + int(rand() * 8));
    print s
  }
  print "" } }' >"$seed"
for mb in 50 10; do
  in="$BENCH_TMP/reformat-in.txt"
  bench_grow "$seed" "$in" "$(bench_sized $mb $((mb / 5 * 1)))"
  ours="$BENCH_TMP/reformat-ours.txt"
  bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_textconvert" reformat "$ours"
  bench_time --fresh "$BENCH_TMP/reformat-peer.txt" peer_s peer_rss sh -c "fmt -w 80 '$in' > '$BENCH_TMP/reformat-peer.txt'"
  name=reformat
  [ "$mb" = 10 ] && name=reformat-10mb
  bench_report $name "$ours_s" "$peer_s" "$ours_rss" fmt
  rm -f "$in" "$ours" "$BENCH_TMP/reformat-peer.txt"
done
rm -f "$seed"
