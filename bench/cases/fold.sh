# The code-folding analysis of a generated C file (1 GiB with --size full, 50 MB by default)
# run directly, beside ctags parsing the same file (comments, strings and the block of every
# function) into a tags file. `wc -l` is printed as the floor of reading the file line by line;
# it only counts line feeds, so it is no peer for the job. The fold count must equal the
# generator's. Then the time from an abort to the worker waiting again, and the analysis of a
# file of exactly 51,200,000 bytes (the largest the worker takes on its own).
fold_generate() {  # FILE SIZE: whole functions until SIZE bytes; prints the fold count
  awk -v size="$2" 'BEGIN { n = 0; total = 0; while (total < size) {
    s = sprintf("int f%d(int a) {\n  /* a { in a comment */\n  if (a > %d) {\n    s = \"}\";\n    for (i = 0; i < a; i++) {\n      a += i; { t(); }\n    }\n  }\n  return a;\n}\n", n, n)
    printf "%s", s; total += length(s); n++ } print 3 * n > "/dev/stderr" }' >"$1" 2>"$1.folds"
  cat "$1.folds"
}

bench_fold() {
  local dir="$BENCH_TMP/fold" in
  mkdir -p "$dir/words"
  in="$dir/gen.c"
  local want
  want=$(fold_generate "$in" "$(bench_sized 1024 50)")
  cat "$in" >/dev/null
  bench_time ours_s ours_rss sh -c "\"$BENCH_BIN/bench_foldanalysis\" \"$in\" \"$dir/words\" > \"$dir/ours\" 2> \"$dir/ours.err\""
  local flag=
  [ "$(cat "$dir/ours")" = "$want" ] || { flag=mismatch; echo "fold: ours $(cat "$dir/ours") folds, generator $want" >&2; }
  bench_time --fresh "$dir/tags" peer_s peer_rss ctags -f "$dir/tags" --languages=C "$in"
  bench_report fold "$ours_s" "$peer_s" "$ours_rss" ctags "$flag" "$peer_rss"
  local floor_s floor_rss
  bench_time floor_s floor_rss sh -c "wc -l \"$in\" > \"$dir/wc\""
  echo "  read floor (wc -l): ${floor_s}s"
  sed 's/^/  /' "$dir/ours.err"

  # The program prints its own figure, one run's.
  bench_time --once _s _rss sh -c "\"$BENCH_BIN/bench_foldanalysis\" \"$in\" \"$dir/words\" abort > \"$dir/abort\" 2> \"$dir/abort.err\""
  echo "  abort to waiting: $(sed 's/^abort=//' "$dir/abort.err")"

  local gate="$dir/gate.c"
  fold_generate "$gate" 51200000 >/dev/null
  truncate -s 51200000 "$gate"
  bench_time gate_s gate_rss sh -c "\"$BENCH_BIN/bench_foldanalysis\" \"$gate\" \"$dir/words\" > \"$dir/gate\" 2> \"$dir/gate.err\""
  echo "  51,200,000 bytes: ${gate_s}s peak_rss=${gate_rss}MB ($(cat "$dir/gate.err"))"
  [ -n "${BENCH_KEEP:-}" ] || rm -rf "$dir"
}

bench_fold
