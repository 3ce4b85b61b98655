# 1,000,000 output lines posted by a worker in batches of 100 into the output window's page, and
# copy-all of the page, beside grep -n writing the same numbered lines from the same file. The
# copy must equal grep's output (line ends aside) and hold as many lines as wc -l counts.
file="$BENCH_TMP/output.txt"
awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf "row %d of the output window, value %d\n", i, (i * 7919) % 100003 }' >"$file"
out=$("$BENCH_BIN/bench_outputlines" "$file" "$BENCH_TMP/copy.txt")
read -r lines_s copy_s count rss <<<"$out"
bench_time peer_s peer_rss sh -c 'LC_ALL=C grep -n "" "$1" >"$2"' sh "$file" "$BENCH_TMP/grep.txt"
mismatch=
[ "$count" = "$(wc -l <"$BENCH_TMP/grep.txt")" ] || mismatch=mismatch
tr -d '\r' <"$BENCH_TMP/copy.txt" | cmp -s - "$BENCH_TMP/grep.txt" || mismatch=mismatch
bench_report output-lines "$lines_s" "$peer_s" "$rss" grep "$mismatch" "$peer_rss"
bench_report output-copy-all "$copy_s" "$peer_s" "$rss" grep "$mismatch" "$peer_rss"
rm -f "$file" "$BENCH_TMP/copy.txt" "$BENCH_TMP/grep.txt"
