# Decoding into wide text in the editor's segment size (400,000 bytes): a 1 GiB UTF-8 file and
# a 256 MiB Shift_JIS file, each beside iconv converting the same file to UTF-32; the numbers
# of characters must agree.
segment=400000
seed="$BENCH_TMP/decode-seed.txt"
make_seed() {  # make_seed JAPANESE-ONLY: lines of ASCII with accented, Japanese and emoji text
  awk -v jp="$1" 'BEGIN { for (i = 0; i < 4000; i++) {
    s = "line " i " plain ASCII words, then ";
    if (!jp && i % 3 == 0) s = s "caf\303\251 na\303\257ve \342\202\254 ";
    if (i % 4 == 0) s = s "\346\227\245\346\234\254\350\252\236\343\201\256\343\203\206\343\202\255\343\202\271\343\203\210 ";
    if (jp && i % 2 == 0) s = s "\343\201\262\343\202\211\343\201\214\343\201\252\346\274\242\345\255\227 ";
    if (!jp && i % 7 == 0) s = s "\360\237\230\200 ";
    print s } }' >"$seed"
}
make_seed 0

make_file() {  # make_file OUT SIZE: copies of the seed cut to SIZE bytes, then to the last whole line
  local out=$1 size=$2 tail_len
  cp "$seed" "$out"
  while [ "$(stat -c %s "$out")" -lt "$size" ]; do cat "$out" "$out" >"$out.2" && mv "$out.2" "$out"; done
  truncate -s "$size" "$out"
  if [ "$(tail -c 1 "$out" | od -An -tx1 | tr -d ' ')" != 0a ]; then
    tail_len=$(tail -c 65536 "$out" | LC_ALL=C awk 'END { print length($0) }')
    truncate -s "-$tail_len" "$out"
  fi
  bench_settle "$out"
}

run_case() {  # run_case NAME FILE OUR-ID ICONV-NAME
  local name=$1 file=$2 id=$3 iconv_name=$4
  bench_time ours_s ours_rss "$BENCH_BIN/bench_decode" "$id" "$file" "$segment" "$BENCH_TMP/count"
  bench_time peer_s peer_rss iconv -f "$iconv_name" -t UTF-32LE -o /dev/null "$file"
  local ours_n peer_n flag=
  ours_n=$(cat "$BENCH_TMP/count")
  peer_n=$(( $(iconv -f "$iconv_name" -t UTF-32LE "$file" | wc -c) / 4 ))
  [ "$ours_n" = "$peer_n" ] || flag=mismatch
  bench_report "$name" "$ours_s" "$peer_s" "$ours_rss" iconv $flag
}

utf8="$BENCH_TMP/decode-utf8.txt"
make_file "$utf8" "$(bench_mb 1024)"
run_case decode-utf8 "$utf8" 4 UTF-8
rm -f "$utf8"

# Shift_JIS made by ICU with the table's converter name, from ASCII and Japanese text that ICU
# and glibc map alike.
sjis="$BENCH_TMP/decode-sjis.txt"
make_seed 1
uconv -f UTF-8 -t ibm-943_P15A-2003 "$seed" >"$seed.sjis"
mv "$seed.sjis" "$seed"
make_file "$sjis" "$(bench_mb 256)"
run_case decode-sjis "$sjis" 25 CP932
rm -f "$sjis" "$seed" "$BENCH_TMP/count"
