# Trim trailing spaces and tabs of a whole file (1 GiB; small: 50 MB) through the view's
# conversion frame, beside sed; the trimmed file must equal sed's output.
# Ours changes its file in place (the converted text replaces it); the peer does the same to its
# own copy of the input, made before every run as ours is, writing beside it and renaming over it
# (see bench_peer_from_in), and that copy is what ours is compared with.
source "$here/trim-input.sh"
in="$BENCH_TMP/trim-in.txt"
bench_trim_input "$in"
ours="$BENCH_TMP/trim-ours.txt"
bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_textconvert" trim "$ours"
peer="$BENCH_TMP/trim-peer.txt"
bench_time --before bench_peer_from_in --fresh "$peer.new" peer_s peer_rss sh -c "LC_ALL=C sed 's/[ \t]*\$//' '$peer' > '$peer.new' && mv '$peer.new' '$peer'"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
bench_report trim "$ours_s" "$peer_s" "$ours_rss" sed $flag
rm -f "$in" "$ours" "$peer"
