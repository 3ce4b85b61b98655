# Encode Base64 of a whole file selected with Select All (text of 1 GiB; small: 50 MB) beside
# base64 -w 0, and Decode Base64 of that text wrapped at 76 columns, as base64 writes it, beside
# base64 -d; ours must equal the peer's output. The selection is far larger than the pane's
# segment, so ours goes through the working file in chunks into a new file, with its undo step
# recorded. Ours changes its file in place, so each peer rewrites its own copy of the input and
# renames the new file over it.
seed="$BENCH_TMP/b64-seed.txt"
awk 'BEGIN { for (i = 0; i < 20000; i++) print "line " i " of plain words, " (i % 7 == 0 ? "MIXED Case " : "") "and some more text" }' >"$seed"
in="$BENCH_TMP/b64-in.txt"
bench_grow "$seed" "$in" "$(bench_sized 1024 50)"
ours="$BENCH_TMP/b64-ours.txt"
bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_textconvert" base64 "$ours"
peer="$BENCH_TMP/b64-peer.txt"
bench_time --before bench_peer_from_in --fresh "$peer.new" peer_s peer_rss sh -c "base64 -w 0 < '$peer' > '$peer.new' && mv '$peer.new' '$peer'"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
bench_report base64-encode "$ours_s" "$peer_s" "$ours_rss" base64 $flag
rm -f "$ours" "$peer"

plain="$in"
in="$BENCH_TMP/b64-wrapped.txt"
base64 -w 76 "$plain" >"$in"
ours="$BENCH_TMP/b64-ours.txt"
bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_textconvert" base64-decode "$ours"
peer="$BENCH_TMP/b64-peer.txt"
bench_time --before bench_peer_from_in --fresh "$peer.new" peer_s peer_rss sh -c "base64 -d < '$peer' > '$peer.new' && mv '$peer.new' '$peer'"
flag=
cmp -s "$ours" "$plain" || flag=mismatch
cmp -s "$peer" "$plain" || flag=mismatch
bench_report base64-decode "$ours_s" "$peer_s" "$ours_rss" "base64 -d" $flag
rm -f "$in" "$plain" "$ours" "$peer" "$seed"
