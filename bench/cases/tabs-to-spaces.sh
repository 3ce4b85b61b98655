# Tabs to spaces of a whole file with tabs (1 GiB; small: 50 MB) through the view's conversion
# frame, beside expand with the same stops; the converted file must equal expand's output.
# Ours changes its file in place (the converted text replaces it); the peer does the same to its
# own copy of the input, made before every run as ours is, writing beside it and renaming over it
# (see bench_peer_from_in), and that copy is what ours is compared with.
seed="$BENCH_TMP/tabs-seed.txt"
awk 'BEGIN { srand(7); for (i = 0; i < 20000; i++) {
  s = ""; n = int(rand() * 12);
  for (k = 0; k < n; k++) {
    r = rand();
    if (r < 0.3) s = s "\t"; else if (r < 0.4) s = s "  "; else s = s "word" int(rand() * 1000);
  }
  print s } }' >"$seed"
in="$BENCH_TMP/tabs-in.txt"
bench_grow "$seed" "$in" "$(bench_sized 1024 50)"
ours="$BENCH_TMP/tabs-ours.txt"
bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_textconvert" tabs 2,4,8 "$ours"
peer="$BENCH_TMP/tabs-peer.txt"
bench_time --before bench_peer_from_in --fresh "$peer.new" peer_s peer_rss sh -c "expand -t 2,6,14,+8 '$peer' > '$peer.new' && mv '$peer.new' '$peer'"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
bench_report tabs-to-spaces "$ours_s" "$peer_s" "$ours_rss" expand $flag
rm -f "$in" "$ours" "$peer" "$seed"
