# The input of the trim and word-count benchmarks (sourced by their cases): words with blanks and
# tabs between them and runs of trailing blanks, 1 GiB (small: 50 MB), into the file named $1.
bench_trim_input() {
  local seed="$BENCH_TMP/trim-seed.txt"
  awk 'BEGIN { srand(11); for (i = 0; i < 20000; i++) {
    s = ""; n = int(rand() * 10);
    for (k = 0; k < n; k++) s = s "word" int(rand() * 1000) (rand() < 0.2 ? "\t" : " ");
    r = rand();
    if (r < 0.3) s = s "   "; else if (r < 0.4) s = s " \t "; else if (r < 0.45) s = s "                        ";
    print s } }' >"$seed"
  bench_grow "$seed" "$1" "$(bench_sized 1024 50)"
  rm -f "$seed"
}
