# The offset tables of four 14,400,000-character segments (headers with accented, CJK and
# astral characters mixed in), each encoded to UTF-8 in the control and tables a pane keeps from
# segment to segment, beside iconv encoding the same text (one segment of 2,000,000 by default);
# then the same with a fresh control and tables for every segment (segment-offsets-fresh).
src="$BENCH_TMP/segment-offsets"
{
  find /usr/include -name '*.h' -size -200k -print0 | sort -z | xargs -0 cat 2>/dev/null | head -c 2000000
  printf 'caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 na\xc3\xafve\n%.0s' $(seq 1 2000)
} >"$src.seed" || true
chars=$(( 4 * 14400000 ))
[ "$BENCH_SIZE" = full ] || chars=2000000
iconv -f UTF-8 -t UTF-32LE -c "$src.seed" >"$src.unit"
cp "$src.unit" "$src.u32"
while [ "$(stat -c %s "$src.u32")" -lt $(( chars * 4 )) ]; do cat "$src.u32" "$src.u32" >"$src.2" && mv "$src.2" "$src.u32"; done
truncate -s $(( chars * 4 )) "$src.u32"
# Written out to the disk and read once, as every input: its write-back would otherwise fall on
# the first timed run.
bench_settle "$src.u32"
for model in pane fresh; do
  flags=()
  name=segment-offsets
  if [ "$model" = fresh ]; then flags=(--fresh); name=segment-offsets-fresh; fi
  bench_time ours_s ours_rss "$BENCH_BIN/bench_segmentoffsets" "$src.u32" "${flags[@]}"
  bench_time peer_s peer_rss iconv -f UTF-32LE -t UTF-8 "$src.u32"
  mismatch=
  "$BENCH_BIN/bench_segmentoffsets" "$src.u32" "${flags[@]}" 2>/dev/null | cmp -s - <(iconv -f UTF-32LE -t UTF-8 "$src.u32") || mismatch=1
  bench_report "$name" "$ours_s" "$peer_s" "$ours_rss" "iconv -f UTF-32LE -t UTF-8" "$mismatch" "$peer_rss"
done
rm -f "$src.seed" "$src.unit" "$src.u32"
