# 1,000,000 output lines posted by a worker in batches of 100 into the output window's page, and
# copy-all of the page, beside grep -n writing the same numbered lines from the same file. The
# copy must equal grep's output (line ends aside) and hold as many lines as wc -l counts.
file="$BENCH_TMP/output.txt"
awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf "row %d of the output window, value %d\n", i, (i * 7919) % 100003 }' >"$file"
# The program times its two steps itself and prints its own peak RSS; its runs go by the rule of
# bench_time as the peer's do, and the medians of its figures (the largest peak) are compared.
ol_lines=() ol_copy=() rss=0
ol_collect() {
  local l c n r
  read -r l c n r <"$BENCH_TMP/output-ours.txt"
  ol_lines+=("$l") ol_copy+=("$c") count=$n
  [ "$r" -le "$rss" ] || rss=$r
}
bench_time --fresh "$BENCH_TMP/copy.txt" --after ol_collect _s _rss sh -c '"$0" "$1" "$2" >"$3"' \
  "$BENCH_BIN/bench_outputlines" "$file" "$BENCH_TMP/copy.txt" "$BENCH_TMP/output-ours.txt"
lines_s=$(bench_median "${ol_lines[@]}")
copy_s=$(bench_median "${ol_copy[@]}")
bench_time --fresh "$BENCH_TMP/grep.txt" peer_s peer_rss sh -c 'LC_ALL=C grep -n "" "$1" >"$2"' sh "$file" "$BENCH_TMP/grep.txt"
mismatch=
[ "$count" = "$(wc -l <"$BENCH_TMP/grep.txt")" ] || mismatch=mismatch
tr -d '\r' <"$BENCH_TMP/copy.txt" | cmp -s - "$BENCH_TMP/grep.txt" || mismatch=mismatch
bench_report output-lines "$lines_s" "$peer_s" "$rss" grep "$mismatch" "$peer_rss"
bench_report output-copy-all "$copy_s" "$peer_s" "$rss" grep "$mismatch" "$peer_rss"
rm -f "$file" "$BENCH_TMP/copy.txt" "$BENCH_TMP/grep.txt" "$BENCH_TMP/output-ours.txt"
