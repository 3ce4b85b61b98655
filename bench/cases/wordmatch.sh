# Keyword classification of every word of a generated 50 MB source file under each of the 18
# built-in languages, beside grep counting the lines that hold one of those keywords.
words="$BENCH_TMP/wordfiles"
"$BENCH_BIN/bench_wordmatch" "$words" --keywords >"$BENCH_TMP/keywords.txt"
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
cat "$src" >/dev/null
bench_time ours_s ours_rss "$BENCH_BIN/bench_wordmatch" "$words" "$src"
bench_time peer_s peer_rss grep -c -w -F -f "$BENCH_TMP/keywords.txt" "$src" || true
bench_report wordmatch "$ours_s" "$peer_s" "$ours_rss" grep
rm -f "$src" "$seed"
