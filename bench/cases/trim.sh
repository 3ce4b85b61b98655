# Trim trailing spaces and tabs of a whole file (1 GiB; small: 50 MB) through the view's
# conversion frame, beside sed; the trimmed file must equal sed's output.
source "$here/trim-input.sh"
in="$BENCH_TMP/trim-in.txt"
bench_trim_input "$in"
ours="$BENCH_TMP/trim-ours.txt"
bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_textconvert" trim "$ours"
bench_time --fresh "$BENCH_TMP/trim-peer.txt" peer_s peer_rss sh -c "LC_ALL=C sed 's/[ \t]*\$//' '$in' > '$BENCH_TMP/trim-peer.txt'"
flag=
cmp -s "$ours" "$BENCH_TMP/trim-peer.txt" || flag=mismatch
bench_report trim "$ours_s" "$peer_s" "$ours_rss" sed $flag
rm -f "$in" "$ours" "$BENCH_TMP/trim-peer.txt"
