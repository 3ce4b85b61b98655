# Keyword classification of every word of a generated 50 MB source file under each of the 18
# built-in languages, beside the fastest standard tools doing the same work: one pass a language,
# tr splitting the words and grep -x -F keeping those in the language's keyword list (-i where the
# language ignores case), each written out. (grep -o -w -F -f does the same far slower.) The
# numbers of keyword hits must agree.
words="$BENCH_TMP/wordfiles"
lists="$BENCH_TMP/keyword-lists"
"$BENCH_BIN/bench_wordmatch" "$words" --keywords "$lists"
cat "$lists"/*.txt | sort -u >"$BENCH_TMP/keywords.txt"
seed="$BENCH_TMP/wordmatch-seed.txt"
awk 'NR == FNR { k[n++] = $0; next }
     END { for (i = 0; i < 20000; i++) {
       s = "";
       for (j = 0; j < 8; j++) {
         r = (i * 31 + j * 17) % 5;
         if (r < 2) s = s k[(i * 7 + j * 13) % n] " ";
         else if (r == 2) s = s (i * j) " ";
         else s = s "ident_" (i % 977) "x" j " ";
       }
       print s "{ /* c */ }" } }' "$BENCH_TMP/keywords.txt" /dev/null >"$seed"
src="$BENCH_TMP/wordmatch.src"
bench_grow "$seed" "$src" "$(bench_mb 50)"
bench_time ours_s ours_rss "$BENCH_BIN/bench_wordmatch" "$words" "$src" "$BENCH_TMP/count"
bench_time --fresh "$BENCH_TMP/peer-matches" peer_s peer_rss sh -c 'export LC_ALL=C; for l in "$1"/*.txt; do
    if [ -e "${l%.txt}.nocase" ]; then i=-i; else i=; fi
    tr -cs "[:alnum:]_" "\n" <"$2" | grep -x -F $i -f "$l"
  done >"$3"' sh "$lists" "$src" "$BENCH_TMP/peer-matches" || true
mismatch=
[ "$(cat "$BENCH_TMP/count")" = "$(wc -l <"$BENCH_TMP/peer-matches")" ] || mismatch=mismatch
bench_report wordmatch "$ours_s" "$peer_s" "$ours_rss" "tr|grep -x -F per language" $mismatch
[ -z "$mismatch" ] || echo "  bench_wordmatch: $(cat "$BENCH_TMP/count") hits / grep: $(wc -l <"$BENCH_TMP/peer-matches")"
rm -rf "$src" "$seed" "$lists" "$BENCH_TMP/peer-matches" "$BENCH_TMP/count"
