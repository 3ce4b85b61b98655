# Collapse-all of a generated C-like file of nested blocks, 200 MiB with --size full (a
# quarter of that by default), headless, beside ctags parsing the same file (comments, strings
# and the block of every function) into a tags file. grep counting the lines with an open
# brace is printed as the floor of reading the file; it parses nothing, so it is no peer for
# the job. The number of ranges recorded is printed with the block count of the generator and
# must equal it.
bench_fold_collapse() {
  local in="$BENCH_TMP/fold.c" seed="$BENCH_TMP/fold-seed.c"
  {
    echo "int f() {"
    for i in 1 2 3; do
      echo "  {"
      echo "    // a stray } in a comment"
      for j in 1 2 3; do
        echo "    {"
        echo "      x = f($j);"
        echo "      y = g($i);"
        echo "    }"
      done
      echo "  }"
    done
    echo "}"
  } >"$seed"
  bench_grow "$seed" "$in" "$1"
  # Whole functions only: the file ends at a function's end.
  local blocks_per_seed=13 seed_size copies
  seed_size=$(stat -c %s "$seed")
  copies=$(( $(stat -c %s "$in") / seed_size ))
  truncate -s $(( copies * seed_size )) "$in"
  cat "$in" >/dev/null
  bench_time ours_s ours_rss sh -c "\"$BENCH_BIN/bench_foldcollapse\" \"$in\" \"$BENCH_TMP/fold-words\" > \"$BENCH_TMP/fc-ours\" 2> \"$BENCH_TMP/fc-steps\""
  bench_time --fresh "$BENCH_TMP/fc-tags" peer_s peer_rss ctags -f "$BENCH_TMP/fc-tags" --languages=C "$in"
  local flag=
  [ "$(cat "$BENCH_TMP/fc-ours")" = "$(( copies * blocks_per_seed ))" ] || flag=mismatch
  bench_report "fold-collapse" "$ours_s" "$peer_s" "$ours_rss" ctags "$flag" "$peer_rss"
  local floor_s floor_rss
  bench_time floor_s floor_rss sh -c "grep -c '{' \"$in\" > \"$BENCH_TMP/fc-peer\""
  echo "  read floor (grep -c '{'): ${floor_s}s"
  echo "bench fold-collapse: $(cat "$BENCH_TMP/fc-steps") ranges=$(cat "$BENCH_TMP/fc-ours") expected=$(( copies * blocks_per_seed ))"
  rm -f "$in" "$seed" "$BENCH_TMP/fc-tags"
}
bench_fold_collapse "$(bench_mb 200)"
