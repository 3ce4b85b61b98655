# XML on one line (200 MB; small: 25 MB) broken into one element per line and re-indented
# through the view's conversion frame, beside xmllint --format. The result with its line ends
# and leading blanks removed must equal the input. Ours changes its file in place (the converted
# text replaces it); xmllint does the same to its own copy of the input, made before every run as
# ours is, writing beside it and renaming over it (see bench_peer_from_in).
items="$BENCH_TMP/xml-items"
awk 'BEGIN { srand(5); for (i = 0; i < 20000; i++) {
  r = rand();
  if (r < 0.4) printf "<entry id=\"%d\"><name>item %d</name><value>%d</value></entry>", i, i, int(rand() * 100000)
  else if (r < 0.6) printf "<group n=\"%d\"><flag/><flag on=\"1\"/></group>", i
  else if (r < 0.7) printf "<!-- comment %d -->", i
  else printf "<p>Some <b>bold</b> text %d.</p>", i } }' >"$items"
size=$(bench_sized 200 25)
while [ "$(stat -c %s "$items")" -lt "$size" ]; do cat "$items" "$items" >"$items.2" && mv "$items.2" "$items"; done
in="$BENCH_TMP/xml-in.xml"
{ printf '<?xml version="1.0"?><root>'; cat "$items"; printf '</root>\n'; } >"$in"
rm -f "$items"
ours="$BENCH_TMP/xml-ours.xml"
bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_reindent" xml "$ours"
peer="$BENCH_TMP/xml-peer.xml"
bench_time --before bench_peer_from_in --fresh "$peer.new" peer_s peer_rss sh -c "xmllint --format '$peer' > '$peer.new' && mv '$peer.new' '$peer'"
flag=
cmp -s <(sed 's/^[ \t]*//' "$ours" | tr -d '\n') <(tr -d '\n' <"$in") || flag=mismatch
bench_report xml-lines "$ours_s" "$peer_s" "$ours_rss" xmllint $flag
rm -f "$in" "$ours" "$peer"
