# Perl expressions over a 1 GiB file: a search counting the matching lines beside grep -P -c,
# and a replace all with group references in place beside perl -pe writing a new file; the
# counts and the replaced bytes must agree.
file="$BENCH_TMP/perlfind.txt"
awk 'BEGIN { srand(11); for (i = 0; i < 20000; i++) {
  s = "entry " i " value " int(rand() * 100000);
  if (i % 7 == 0) s = s " user" int(rand() * 500) "@host" int(rand() * 90) ".example";
  if (i % 3 == 0) s = s " size=" int(rand() * 10000);
  print s } }' >"$file.seed"
bench_grow "$file.seed" "$file" "$(bench_mb 1024)"

pattern='user\d+@host(\d+)\.ex(?=ample)'
bench_time ours_s ours_rss "$BENCH_BIN/bench_perlfind" count "$pattern" "$file" "$BENCH_TMP/count"
bench_time peer_s peer_rss env LC_ALL=C grep -P -c -- "$pattern" "$file"
mismatch=
[ "$(cat "$BENCH_TMP/count")" = "$(LC_ALL=C grep -P -c -- "$pattern" "$file")" ] || mismatch=mismatch
bench_report perlfind-search "$ours_s" "$peer_s" "$ours_rss" "grep -P -c" $mismatch

# The replace edits its file in place: every run starts from a fresh copy.
perlfind_input() { cp "$file" "$file.ours"; }
bench_time --before perlfind_input ours_s ours_rss "$BENCH_BIN/bench_perlfind" replace '(\w+)@host(\d+)' '$2#\U$1\E' "$file.ours"
bench_time --fresh "$file.perl" peer_s peer_rss sh -c 'LC_ALL=C perl -pe "s/(\\w+)\@host(\\d+)/\$2#\\U\$1\\E/g" "$1" >"$1.perl"' sh "$file"
mismatch=
cmp -s "$file.ours" "$file.perl" || mismatch=mismatch
bench_report perlfind-replace "$ours_s" "$peer_s" "$ours_rss" "perl -pe" $mismatch
rm -f "$file" "$file.seed" "$file.ours" "$file.perl" "$BENCH_TMP/count"
