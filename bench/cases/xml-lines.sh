# XML on one line (200 MB; small: 25 MB) broken into one element per line and re-indented
# through the view's conversion frame, beside xmllint --format. The result with its line ends
# and leading blanks removed must equal the input.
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
bench_time --fresh "$BENCH_TMP/xml-peer.xml" peer_s peer_rss sh -c "xmllint --format '$in' > '$BENCH_TMP/xml-peer.xml'"
flag=
cmp -s <(sed 's/^[ \t]*//' "$ours" | tr -d '\n') <(tr -d '\n' <"$in") || flag=mismatch
bench_report xml-lines "$ours_s" "$peer_s" "$ours_rss" xmllint $flag
rm -f "$in" "$ours" "$BENCH_TMP/xml-peer.xml"
