# A compared side read through the session's conversion beside iconv: 50 MB of windows-1252
# (without its five undefined bytes) and of UTF-16LE, each turned into UTF-8; the outputs must
# be equal. Sourced by bench/run.
sc_seed="$BENCH_TMP/sc-seed.txt"
awk 'BEGIN { for (i = 0; i < 3000; i++) {
  s = "line " i "\tplain words, then ";
  if (i % 3 == 0) s = s "caf\303\251 na\303\257ve \342\202\254 \342\200\224 \303\205ngstr\303\266m ";
  if (i % 5 == 0) s = s "\342\200\234quoted\342\200\235 \302\247 \302\275 ";
  print s } }' >"$sc_seed"
sc_utf8="$BENCH_TMP/sc-utf8.txt"
bench_grow "$sc_seed" "$sc_utf8" "$(bench_mb 50)"
# Cut back to the last whole line so that no character is split.
sc_tail=$(tail -c 65536 "$sc_utf8" | head -c -1 | LC_ALL=C awk 'END { print length($0) + 1 }')
truncate -s "-$sc_tail" "$sc_utf8"

sc_case() {  # NAME ICONV-NAME CODE
  local input="$BENCH_TMP/sc-$1.in" ours="$BENCH_TMP/sc-$1.ours" peer="$BENCH_TMP/sc-$1.peer"
  iconv -f UTF-8 -t "$2" -o "$input" "$sc_utf8"
  bench_time --fresh "$ours" ours_s ours_rss "$BENCH_BIN/bench_session" convert "$3" "$input" "$ours"
  bench_time --fresh "$peer" peer_s peer_rss iconv -f "$2" -t UTF-8 -o "$peer" "$input"
  local flag=
  cmp -s "$ours" "$peer" || flag=mismatch
  bench_report "session-convert-$1" "$ours_s" "$peer_s" "$ours_rss" iconv "$flag" "$peer_rss"
  rm -f "$input" "$ours" "$peer"
}
sc_case cp1252 CP1252 0
sc_case utf16le UTF-16LE 1
rm -f "$sc_seed" "$sc_utf8"
