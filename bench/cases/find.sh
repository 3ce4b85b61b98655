# Find in a 1 GiB file: a literal and a simple Unix expression (also with the case ignored), each
# counted per line by the file scanner beside grep -F -c and grep -E -c on the same file; the counts
# must agree.
file="$BENCH_TMP/find.txt"
awk 'BEGIN { srand(7); for (i = 0; i < 20000; i++) {
  s = "row " i " value " int(rand() * 100000);
  if (i % 17 == 0) s = s " needle";
  if (i % 5 == 0) s = s " key=" int(rand() * 1000);
  print s } }' >"$file.seed"
bench_grow "$file.seed" "$file" "$(bench_mb 1024)"

run_find() {  # run_find NAME MODE PATTERN GREP-FLAG
  local name=$1 mode=$2 pattern=$3 flag=$4
  bench_time ours_s ours_rss "$BENCH_BIN/bench_find" "$mode" "$pattern" "$file" "$BENCH_TMP/count"
  bench_time peer_s peer_rss grep "$flag" -c -- "$pattern" "$file"
  local ours_n peer_n mismatch=
  ours_n=$(cat "$BENCH_TMP/count")
  peer_n=$(LC_ALL=C grep "$flag" -c -- "$pattern" "$file")
  [ "$ours_n" = "$peer_n" ] || mismatch=mismatch
  bench_report "$name" "$ours_s" "$peer_s" "$ours_rss" "grep $flag -c" $mismatch
}

# The listing form a user sees: the found lines beside grep -n, byte for byte.
run_find_listing() {  # run_find_listing NAME MODE PATTERN GREP-FLAG
  local name=$1 mode=$2 pattern=$3 flag=$4
  bench_time --fresh "$BENCH_TMP/ours.n" ours_s ours_rss "$BENCH_BIN/bench_find" "$mode" "$pattern" "$file" "$BENCH_TMP/count" "$BENCH_TMP/ours.n"
  bench_time --fresh "$BENCH_TMP/peer.n" peer_s peer_rss sh -c 'LC_ALL=C grep "$1" -n -- "$2" "$3" >"$4"' sh "$flag" "$pattern" "$file" "$BENCH_TMP/peer.n"
  local mismatch=
  cmp -s "$BENCH_TMP/ours.n" "$BENCH_TMP/peer.n" || mismatch=mismatch
  bench_report "$name" "$ours_s" "$peer_s" "$ours_rss" "grep $flag -n" $mismatch
  rm -f "$BENCH_TMP/ours.n" "$BENCH_TMP/peer.n"
}

run_find find-literal plain needle -F
run_find find-regex unix 'key=[0-9]+' -E
run_find_listing find-literal-listing plain needle -F
run_find_listing find-regex-listing unix 'key=[0-9]+' -E
run_find find-regex-nocase unix-nocase '[0-9]+ Key=[0-9]+' -iE
run_find_listing find-regex-nocase-listing unix-nocase '[0-9]+ Key=[0-9]+' -iE
rm -f "$file" "$file.seed" "$BENCH_TMP/count"
