# Line-terminator conversion LF -> CR LF of a 256 MiB text file, beside unix2dos on the same
# file; both outputs must be equal.
size=$(bench_mb 256)
in="$BENCH_TMP/eol-lf.txt"
# Lines of varied length with some non-ASCII text, doubled up to the size.
awk 'BEGIN { for (i = 0; i < 20000; i++) {
  n = (i * 37) % 131; s = "";
  for (k = 0; k < n; k += 10) s = s "word" (i % 97) " ";
  if (i % 11 == 0) s = s "caf\303\251 \342\202\254";
  print s } }' >"$in"
while [ "$(stat -c %s "$in")" -lt "$size" ]; do cat "$in" "$in" >"$in.2" && mv "$in.2" "$in"; done
truncate -s "$size" "$in"
printf '\n' >>"$in"

bench_time --fresh "$BENCH_TMP/eol-ours.txt" ours_s ours_rss "$BENCH_BIN/bench_eol" dos "$in" "$BENCH_TMP/eol-ours.txt"
bench_time --fresh "$BENCH_TMP/eol-peer.txt" peer_s peer_rss unix2dos -q -n "$in" "$BENCH_TMP/eol-peer.txt"
flag=
cmp -s "$BENCH_TMP/eol-ours.txt" "$BENCH_TMP/eol-peer.txt" || flag=mismatch
bench_report eol "$ours_s" "$peer_s" "$ours_rss" unix2dos $flag
rm -f "$in" "$BENCH_TMP/eol-ours.txt" "$BENCH_TMP/eol-peer.txt"
