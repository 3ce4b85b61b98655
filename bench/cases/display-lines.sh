# Full rebuilds of the display lines of concatenated headers wrapped at column 80 (C colouring
# state on every line), a fresh 10-million-character segment at a time over 40 million
# characters (one segment of 2 million by default), beside fold -s -w 80 over the same file.
src="$BENCH_TMP/display-lines.h"
find /usr/include -name '*.h' -size -200k -print0 | sort -z | xargs -0 cat >"$src.seed" 2>/dev/null || true
chars=40000000
[ "$BENCH_SIZE" = full ] || chars=2000000
bench_grow "$src.seed" "$src" "$chars"
cat "$src" >/dev/null
bench_time ours_s ours_rss "$BENCH_BIN/bench_displaylines" "$BENCH_TMP/wordfiles" "$src" --segment 10000000
bench_time peer_s peer_rss sh -c 'fold -s -w 80 "$1" | wc -l' sh "$src"
bench_report display-lines "$ours_s" "$peer_s" "$ours_rss" "fold -s -w 80"
rm -f "$src" "$src.seed"
