# Full rebuilds of the display lines of concatenated headers wrapped at column 80 (C colouring
# state on every line), a 10-million-character segment at a time over 40 million characters
# (one segment of 2 million by default) in the control a pane keeps from segment to segment,
# beside fold -s -w 80 over the same file; then the same with a fresh control for every
# segment, as each newly opened file takes (display-lines-fresh).
src="$BENCH_TMP/display-lines.h"
find /usr/include -name '*.h' -size -200k -print0 | sort -z | xargs -0 cat >"$src.seed" 2>/dev/null || true
chars=40000000
[ "$BENCH_SIZE" = full ] || chars=2000000
bench_grow "$src.seed" "$src" "$chars"
cat "$src" >/dev/null
for model in pane fresh; do
  flags=()
  name=display-lines
  if [ "$model" = fresh ]; then flags=(--fresh); name=display-lines-fresh; fi
  bench_time ours_s ours_rss "$BENCH_BIN/bench_displaylines" "$BENCH_TMP/wordfiles" "$src" --segment 10000000 "${flags[@]}"
  bench_time peer_s peer_rss sh -c 'fold -s -w 80 "$1" | wc -l' sh "$src"
  bench_report "$name" "$ours_s" "$peer_s" "$ours_rss" "fold -s -w 80"
done
rm -f "$src" "$src.seed"
