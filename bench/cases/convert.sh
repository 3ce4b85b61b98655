# Re-encoding a whole 1 GiB working file, UTF-8 -> UTF-16LE and back to UTF-8, each beside iconv
# doing the same; the output files must be equal. Ours ends with the converted file on the disk
# (it then takes the working file's place), so iconv's output is flushed to the disk too before
# its time ends: otherwise it stays in the page cache and only our side waits for the disk.
seed="$BENCH_TMP/convert-seed.txt"
awk 'BEGIN { for (i = 0; i < 4000; i++) {
  s = "line " i " plain ASCII words, then ";
  if (i % 3 == 0) s = s "caf\303\251 na\303\257ve \342\202\254 ";
  if (i % 4 == 0) s = s "\346\227\245\346\234\254\350\252\236 ";
  if (i % 7 == 0) s = s "\360\237\230\200 ";
  print s } }' >"$seed"
utf8="$BENCH_TMP/convert-utf8.txt"
bench_grow "$seed" "$utf8" "$(bench_mb 1024)"
# Cut back to the last whole line so that no character is split.
tail_len=$(tail -c 65536 "$utf8" | head -c -1 | LC_ALL=C awk 'END { print length($0) + 1 }')
truncate -s "-$tail_len" "$utf8"
ours="$BENCH_TMP/convert-ours.txt"
peer="$BENCH_TMP/convert-peer.txt"

# The working copy is on disk before each run: its own write-back would otherwise share the
# disk with the converted file's flush. Every run converts a fresh copy of the input.
convert_input() {
  cp "$convert_from" "$ours"
  bench_settle "$ours"
}

run_case() {  # run_case NAME INPUT FROM-ID TO-ID FROM-NAME TO-NAME
  local convert_from=$2
  bench_time --before convert_input ours_s ours_rss "$BENCH_BIN/bench_convert" "$3" "$4" "$ours"
  bench_time --fresh "$peer" peer_s peer_rss sh -c 'iconv -f "$1" -t "$2" -o "$3" "$4" && sync "$3"' sh "$5" "$6" "$peer" "$2"
  local flag=
  cmp -s "$ours" "$peer" || flag=mismatch
  bench_report "$1" "$ours_s" "$peer_s" "$ours_rss" iconv $flag
}

run_case convert-utf8-utf16 "$utf8" 4 5 UTF-8 UTF-16LE
utf16="$BENCH_TMP/convert-utf16.txt"
mv "$ours" "$utf16"
run_case convert-utf16-utf8 "$utf16" 5 4 UTF-16LE UTF-8
rm -f "$seed" "$utf8" "$utf16" "$ours" "$peer"
