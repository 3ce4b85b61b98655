# The word count of a whole file (the trim benchmark's input) read in chunks through the view,
# beside wc -lmw under C.UTF-8; lines, words and characters must be equal.
source "$here/trim-input.sh"
in="$BENCH_TMP/wc-in.txt"
bench_trim_input "$in"
bench_time ours_s ours_rss sh -c "'$BENCH_BIN/bench_textconvert' wordcount '$in' > '$BENCH_TMP/wc-ours.txt'"
bench_time peer_s peer_rss sh -c "LC_ALL=C.UTF-8 wc -lmw < '$in' > '$BENCH_TMP/wc-peer.txt'"
flag=
read -r ol ow oc <"$BENCH_TMP/wc-ours.txt"
read -r pl pw pc <"$BENCH_TMP/wc-peer.txt"
[ "$ol $ow $oc" = "$pl $pw $pc" ] || flag=mismatch
bench_report word-count "$ours_s" "$peer_s" "$ours_rss" wc $flag
rm -f "$in" "$BENCH_TMP/wc-ours.txt" "$BENCH_TMP/wc-peer.txt"
