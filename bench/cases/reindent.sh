# Re-indent of a C-like file (1 GiB; small: 50 MB) through the view's conversion frame, beside
# sed removing the leading blanks of every line (the floor of a sequential rewrite). The result
# with its leading blanks removed must equal sed's output.
# Ours changes its file in place (the converted text replaces it); the peer does the same to its
# own copy of the input, made before every run as ours is, writing beside it and renaming over it
# (see bench_peer_from_in), and that copy is what ours is compared with.
seed="$BENCH_TMP/reindent-seed.c"
awk 'BEGIN { srand(11); d = 0; for (i = 0; i < 40000; i++) {
  lead = substr("                ", 1, int(rand() * 9)); r = rand();
  if (r < 0.15) { print lead "if (value" i " > " int(rand() * 100) ") {"; d++ }
  else if (r < 0.3 && d > 0) { print lead "}"; d-- }
  else if (r < 0.35) print ""
  else if (r < 0.4) print lead "/* note { " i " */"
  else print lead "result = compute(" i ", \"{\", " int(rand() * 1000) ");" }
  for (; d > 0; d--) print "}" }' >"$seed"
in="$BENCH_TMP/reindent-in.c"
bench_grow "$seed" "$in" "$(bench_sized 1024 50)"
ours="$BENCH_TMP/reindent-ours.c"
bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_reindent" c "$ours"
peer="$BENCH_TMP/reindent-peer.c"
bench_time --before bench_peer_from_in --fresh "$peer.new" peer_s peer_rss sh -c "sed 's/^[ \t]*//' '$peer' > '$peer.new' && mv '$peer.new' '$peer'"
flag=
sed 's/^[ \t]*//' "$ours" | cmp -s - "$peer" || flag=mismatch
bench_report reindent "$ours_s" "$peer_s" "$ours_rss" sed $flag
rm -f "$in" "$ours" "$peer" "$seed"
