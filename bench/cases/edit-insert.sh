# Inserting 10 MB of text into the middle of a 1 GiB file (sizes scaled down without --size
# full) through the view's edit pipeline and writing it back in place, beside head -c, cat and
# tail -c building the same file from a copy of the original. The results must be equal, else
# mismatch.
file="$BENCH_TMP/edit-insert.txt"
src="$BENCH_TMP/edit-insert-src.txt"
block="$BENCH_TMP/edit-insert-block.txt"
peer="$BENCH_TMP/edit-insert-peer.txt"
bench_seq_file "$file" "$(bench_mb 1024)"
cp "$file" "$src"
awk -v n="$(( $(bench_mb 10) / 64 ))" 'BEGIN { for (i = 0; i < n; i++) printf "%063d\n", i }' >"$block"
offset=$(( $(stat -c %s "$file") / 2 ))
# The insert edits the file in place: every run starts from a fresh copy of the original. Each
# run of either side starts on a settled disk.
ei_input() { cp "$src" "$file"; sync; }
bench_time --before ei_input ours_s ours_rss sh -c "\"$BENCH_BIN/bench_editinsert\" \"$file\" $offset \"$block\" 2> \"$BENCH_TMP/ei-steps\""
bench_time --fresh "$peer" --before sync peer_s peer_rss sh -c "head -c $offset \"$src\" > \"$peer\" && cat \"$block\" >> \"$peer\" && tail -c +$(( offset + 1 )) \"$src\" >> \"$peer\""
flag=
cmp -s "$file" "$peer" || flag=mismatch
bench_report edit-insert "$ours_s" "$peer_s" "$ours_rss" cat $flag
echo "bench edit-insert: $(cat "$BENCH_TMP/ei-steps") inserted=$(stat -c %s "$block") bytes at $offset"
rm -f "$file" "$src" "$block" "$peer"
