# Compare engine beside diff: two pairs of files (100,000 lines, the compare program's limit, and
# 25 MB), each with about 1% and 30% of the lines changed. Sourced by bench/run.

cmp_make_base() {  # file lines
  awk -v n="$2" 'BEGIN {
    srand(7)
    split("} {  return 0; # end break; else", common, " ")
    for (i = 1; i <= n; i++) {
      r = rand()
      if (r < 0.04) print ""
      else if (r < 0.10) print "    " common[int(rand() * 6) + 1]
      else printf "line %d value %d %s %x\n", i, int(rand() * 100000), (rand() < 0.5 ? "alpha" : "beta"), int(rand() * 4096)
    }
  }' > "$1"
}

cmp_make_edit() {  # base out fraction seed
  awk -v p="$3" -v seed="$4" 'BEGIN { srand(seed) }
  {
    r = rand()
    if (r < p / 3) next
    else if (r < 2 * p / 3) print $0 " edited"
    else if (r < p) { print "inserted " NR " " int(rand() * 1000); print }
    else print
  }' "$1" > "$2"
}

# Counts of diff's normal output: blocks, lines of the first and of the second file.
cmp_diff_counts() {
  { diff "$1" "$2" || [ $? -eq 1 ]; } | awk '/^[0-9]/ { b++ } /^< / { l1++ } /^> / { l2++ }
    END { printf "blocks=%d changed1=%d changed2=%d\n", b, l1, l2 }'
}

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

cmp_lines_file="$BENCH_TMP/lines.txt"
if [ "$BENCH_SIZE" = full ]; then cmp_lines=100000; else cmp_lines=20000; fi
cmp_make_base "$cmp_lines_file" "$cmp_lines"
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
done
