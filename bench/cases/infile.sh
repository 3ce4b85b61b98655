# Search and replace-all directly in one 1 GiB file: counting a literal beside grep -F -c,
# replacing it with a longer one beside sed, and LF -> CR LF by replace-all beside unix2dos.
# Counts and output files must agree.
file="$BENCH_TMP/infile.txt"
awk 'BEGIN { srand(11); for (i = 0; i < 20000; i++) {
  s = "row " i " value " int(rand() * 100000);
  if (i % 13 == 0) s = s " needle";
  if (i % 7 == 0) s = s " caf\303\251";
  print s } }' >"$file.seed"
bench_grow "$file.seed" "$file" "$(bench_mb 1024)"
ours="$BENCH_TMP/infile-ours.txt"
peer="$BENCH_TMP/infile-peer.txt"

# Counting (at most one match a line, so grep's line count is the match count).
bench_time ours_s ours_rss "$BENCH_BIN/bench_infile" count needle "$file" "$BENCH_TMP/count"
bench_time peer_s peer_rss grep -F -c needle "$file"
flag=
[ "$(cat "$BENCH_TMP/count")" = "$(LC_ALL=C grep -F -c needle "$file")" ] || flag=mismatch
bench_report infile-count "$ours_s" "$peer_s" "$ours_rss" "grep -F -c" $flag

# A literal replaced with a longer one, in a copy that is on disk before each run (its own
# write-back would otherwise share the disk with the rewritten file's flush); every run
# replaces in a fresh copy.
infile_input() {
  cp "$file" "$ours"
  bench_settle "$ours"
}
bench_time --before infile_input ours_s ours_rss "$BENCH_BIN/bench_infile" replace needle haystack-needle "$ours" "$BENCH_TMP/count"
bench_time --fresh "$peer" peer_s peer_rss sh -c "sed 's/needle/haystack-needle/g' '$file' > '$peer'"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
bench_report infile-replace "$ours_s" "$peer_s" "$ours_rss" sed $flag

# LF -> CR LF.
bench_time --before infile_input ours_s ours_rss "$BENCH_BIN/bench_infile" replace $'\n' $'\r\n' "$ours" "$BENCH_TMP/count"
bench_time --fresh "$peer" peer_s peer_rss unix2dos -q -n "$file" "$peer"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
bench_report infile-unix2dos "$ours_s" "$peer_s" "$ours_rss" unix2dos $flag
rm -f "$file" "$file.seed" "$ours" "$peer" "$BENCH_TMP/count"
