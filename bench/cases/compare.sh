# Compare engine beside diff: two pairs of files (100,000 lines filled to 26,000,000 bytes, the
# compare program's limits, so that diff's time is measurable; and 25 MB of short lines), each
# with about 1% and 30% of the lines changed. Sourced by bench/run.

. "$(dirname "${BASH_SOURCE[0]}")/../compare_lib.sh"

cmp_run() {  # name a b
  local name=$1 a=$2 b=$3 ours ours_rss peer peer_rss mismatch=""
  local mine theirs
  mine=$("$BENCH_BIN/twdiff" "$a" "$b" | tail -n 1 || true)
  theirs=$(cmp_diff_counts "$a" "$b")
  [ "$mine" = "$theirs" ] || mismatch=1
  bench_time ours ours_rss sh -c '"$0" "$1" "$2"; [ $? -le 1 ]' "$BENCH_BIN/twdiff" "$a" "$b"
  bench_time peer peer_rss sh -c 'diff "$0" "$1"; [ $? -le 1 ]' "$a" "$b"
  bench_report "$name" "$ours" "$peer" "$ours_rss" diff "$mismatch" "$peer_rss"
  [ -z "$mismatch" ] || echo "  twdiff: $mine / diff: $theirs"
}

# The listing a user reads: twdiff --normal beside diff's normal output, checked byte for byte.
cmp_run_listing() {  # name a b
  local name=$1 a=$2 b=$3 ours ours_rss peer peer_rss mismatch=""
  { "$BENCH_BIN/twdiff" --normal "$a" "$b" || [ $? -eq 1 ]; } >"$BENCH_TMP/listing-ours.txt"
  { diff "$a" "$b" || [ $? -eq 1 ]; } >"$BENCH_TMP/listing-diff.txt"
  cmp -s "$BENCH_TMP/listing-ours.txt" "$BENCH_TMP/listing-diff.txt" || mismatch=1
  rm -f "$BENCH_TMP/listing-ours.txt" "$BENCH_TMP/listing-diff.txt"
  bench_time ours ours_rss sh -c '"$0" --normal "$1" "$2"; [ $? -le 1 ]' "$BENCH_BIN/twdiff" "$a" "$b"
  bench_time peer peer_rss sh -c 'diff "$0" "$1"; [ $? -le 1 ]' "$a" "$b"
  bench_report "$name" "$ours" "$peer" "$ours_rss" diff "$mismatch" "$peer_rss"
}

cmp_lines_file="$BENCH_TMP/lines.txt"
if [ "$BENCH_SIZE" = full ]; then cmp_lines=100000; cmp_line_bytes=26000000; else
  cmp_lines=20000; cmp_line_bytes=5200000; fi
cmp_make_padded_base "$cmp_lines_file" "$cmp_lines" "$cmp_line_bytes"
cmp_mb_file="$BENCH_TMP/mb.txt"
cmp_bytes=$(bench_mb 25)
cmp_make_base "$cmp_mb_file.tmp" $(( cmp_bytes / 30 ))
head -c "$cmp_bytes" "$cmp_mb_file.tmp" > "$cmp_mb_file"
printf '\n' >> "$cmp_mb_file"
rm -f "$cmp_mb_file.tmp"

for pct in 1 30; do
  frac=$(awk -v p="$pct" 'BEGIN { print p / 100 }')
  cmp_make_edit "$cmp_lines_file" "$BENCH_TMP/lines-$pct.txt" "$frac" $((pct + 11))
  cmp_run "compare-${cmp_lines}lines-${pct}pct" "$cmp_lines_file" "$BENCH_TMP/lines-$pct.txt"
  cmp_make_edit "$cmp_mb_file" "$BENCH_TMP/mb-$pct.txt" "$frac" $((pct + 23))
  cmp_run "compare-$((cmp_bytes / 1048576))MB-${pct}pct" "$cmp_mb_file" "$BENCH_TMP/mb-$pct.txt"
  cmp_run_listing "compare-$((cmp_bytes / 1048576))MB-${pct}pct-listing" "$cmp_mb_file" "$BENCH_TMP/mb-$pct.txt"
done
