# A replace-all of 200,000 words in a 100 MB file that marks every replaced range, then its undo
# (each step moves the marks after it), then 20,000 line ends rubbed out one after another with
# the line index following (20,000 words in 10 MB and 2,000 joins without --size full), beside
# sed making the same replacement. After the undo the file must hold its original bytes, else
# mismatch.
file="$BENCH_TMP/mark-edits.txt"
src="$BENCH_TMP/mark-edits-src.txt"
size=$(( 100 * 1000 * 1000 )); words=200000; joins=20000
[ "$BENCH_SIZE" = full ] || { size=$(( 10 * 1000 * 1000 )); words=20000; joins=2000; }
# Lines of 50 bytes; every (lines / words)-th one holds the word.
awk -v lines=$(( size / 50 )) -v words=$words 'BEGIN { every = int(lines / words);
  for (i = 0; i < lines; i++) printf "%s %040d\n", (i % every == 0) ? "needle" : "hay123", i }' >"$src"
me_input() { cp "$src" "$file"; sync; }
bench_time --before me_input ours_s ours_rss sh -c "\"$BENCH_BIN/bench_markedits\" \"$file\" needle pins-and-needles $joins 2> \"$BENCH_TMP/me-steps\" > \"$BENCH_TMP/me-out\""
bench_time --fresh "$BENCH_TMP/me-peer" --before sync peer_s peer_rss sh -c "sed 's/needle/pins-and-needles/g' \"$src\" > \"$BENCH_TMP/me-peer\""
flag=
cmp -s "$file" "$src" || flag=mismatch
bench_report mark-edits "$ours_s" "$peer_s" "$ours_rss" sed $flag
echo "bench mark-edits: $(cat "$BENCH_TMP/me-steps")"
rm -f "$file" "$src" "$BENCH_TMP/me-peer" "$BENCH_TMP/me-steps" "$BENCH_TMP/me-out"
