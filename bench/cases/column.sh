# A 10-column block over every line of a generated 2,000,000-line file without tabs (1,000,000
# for --size small), each line longer than the block: copied (beside cut -c3-12) and cut out of
# the file in place (beside cut --complement -c3-12). The block's text and the saved file must
# equal cut's output. (At a million lines cut's copy came under the full-size floor.)
col_in="$BENCH_TMP/column.txt"
if [ "$BENCH_SIZE" = full ]; then col_lines=2000000; else col_lines=1000000; fi
seq 1 "$col_lines" | awk '{ printf "%07d:abcdefghijklmnopqrstuv\n", $1 }' >"$col_in"
cat "$col_in" >/dev/null

bench_time --fresh "$BENCH_TMP/column-ours.txt" ours_s ours_rss "$BENCH_BIN/bench_column" copy "$col_in" "$BENCH_TMP/column-ours.txt"
bench_time --fresh "$BENCH_TMP/column-peer.txt" peer_s peer_rss sh -c "cut -c3-12 \"$col_in\" > \"$BENCH_TMP/column-peer.txt\""
if cmp -s "$BENCH_TMP/column-ours.txt" "$BENCH_TMP/column-peer.txt"; then mm=; else mm=mismatch; fi
bench_report column-copy "$ours_s" "$peer_s" "$ours_rss" cut "$mm" "$peer_rss"

# The cut edits its file in place: every run starts from a fresh copy, made as a new file as
# the peer's output is. Copied over the last run's result, the file would be truncated and
# rewritten, and ext4 (its auto_da_alloc rule for files replaced by truncation) then starts
# writing the copy's blocks when cp closes it and makes the next journal commit wait for them:
# the flush before the cut's save is that commit, and it would wait for the copy's 31 MB.
column_cut_input() { rm -f "$BENCH_TMP/column-cut.txt"; cp "$col_in" "$BENCH_TMP/column-cut.txt"; }
bench_time --before column_cut_input ours_s ours_rss "$BENCH_BIN/bench_column" cut "$BENCH_TMP/column-cut.txt"
bench_time --fresh "$BENCH_TMP/column-peer.txt" peer_s peer_rss sh -c "cut --complement -c3-12 \"$col_in\" > \"$BENCH_TMP/column-peer.txt\""
if cmp -s "$BENCH_TMP/column-cut.txt" "$BENCH_TMP/column-peer.txt"; then mm=; else mm=mismatch; fi
bench_report column-cut "$ours_s" "$peer_s" "$ours_rss" cut "$mm" "$peer_rss"
rm -f "$col_in" "$BENCH_TMP"/column-*.txt
