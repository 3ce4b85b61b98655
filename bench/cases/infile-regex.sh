# Count All of a Unix expression directly in one file: the system's headers put together (grown
# to 1 GiB at full size), counted by the file scanner beside grep -E -c on the same file. The
# expression's repetition runs over identifiers and gives characters back before its end. A line
# may hold more than one match, so the counts are compared with grep -E -o's.
src=/usr/include
if [ ! -d "$src" ]; then echo "bench infile-regex: $src is missing" >&2; exit 1; fi
file="$BENCH_TMP/infile-regex.txt"
find "$src" -type f -name '*.h' -print0 | LC_ALL=C sort -z | xargs -0 cat >"$file.seed"
bench_grow "$file.seed" "$file" "$(bench_mb 1024)"
pattern='[A-Z][A-Z0-9_]+_H'
bench_time ours_s ours_rss "$BENCH_BIN/bench_infile" count-unix "$pattern" "$file" "$BENCH_TMP/count"
bench_time peer_s peer_rss env LC_ALL=C grep -E -c -- "$pattern" "$file"
flag=
[ "$(cat "$BENCH_TMP/count")" = "$(LC_ALL=C grep -E -o -- "$pattern" "$file" | wc -l)" ] || flag=mismatch
bench_report infile-regex-count "$ours_s" "$peer_s" "$ours_rss" "grep -E -c" $flag
rm -f "$file" "$file.seed" "$BENCH_TMP/count"
