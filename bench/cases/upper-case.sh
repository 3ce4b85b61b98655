# Upper case of a whole file selected with Select All, through the view's conversion frame:
# ASCII text (1 GiB; small: 50 MB) beside tr a-z A-Z, whose output ours must equal; and a
# Cyrillic and Greek file (a seed doubled whole until it passes 100 MB, so 163 MB; small: 20 MB)
# beside iconv -f UTF-8 -t UTF-8, the floor of reading and writing it once. tr cannot change the
# case of these letters, so ours is checked, untimed, against sed's \U in a UTF-8 locale.
# Ours changes its file in place: the converted text replaces the file, whose old blocks go back
# to the file system. So each peer does the same to its own copy of the input, made before every
# run as ours is: it writes the new text beside the copy and renames it over the copy
# (`tr a-z A-Z < f > f.new && mv f.new f`), which frees the replaced copy; the copy it leaves is
# what ours is compared with. A peer writing a new file and replacing nothing did less.
seed="$BENCH_TMP/upper-seed.txt"
awk 'BEGIN { for (i = 0; i < 20000; i++) {
  s = "line " i " of plain words, " (i % 7 == 0 ? "MIXED Case " : "") "and some more text";
  print s } }' >"$seed"
in="$BENCH_TMP/upper-in.txt"
bench_grow "$seed" "$in" "$(bench_sized 1024 50)"
ours="$BENCH_TMP/upper-ours.txt"
bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_textconvert" upper "$ours"
peer="$BENCH_TMP/upper-peer.txt"
bench_time --before bench_peer_from_in --fresh "$peer.new" peer_s peer_rss sh -c "tr a-z A-Z < '$peer' > '$peer.new' && mv '$peer.new' '$peer'"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
bench_report upper-case "$ours_s" "$peer_s" "$ours_rss" tr $flag
rm -f "$in" "$ours" "$peer" "$seed"

seed="$BENCH_TMP/cyr-seed.txt"
awk 'BEGIN { for (i = 0; i < 5000; i++)
  print "\320\277\321\200\320\270\320\262\320\265\321\202 \320\274\320\270\321\200 " i " \316\261\316\262\316\263" }' >"$seed"
in="$BENCH_TMP/cyr-in.txt"
size=$(bench_sized 100 20)
# Doubled whole, never cut, so that no character is split.
cp "$seed" "$in"
while [ "$(stat -c %s "$in")" -lt "$size" ]; do cat "$in" "$in" >"$in.2" && mv "$in.2" "$in"; done
ours="$BENCH_TMP/cyr-ours.txt"
bench_time --before bench_ours_from_in ours_s ours_rss "$BENCH_BIN/bench_textconvert" upper "$ours"
peer="$BENCH_TMP/cyr-peer.txt"
bench_time --before bench_peer_from_in --fresh "$peer.new" peer_s peer_rss sh -c "iconv -f UTF-8 -t UTF-8 -o '$peer.new' '$peer' && mv '$peer.new' '$peer'"
flag=
LC_ALL=C.UTF-8 sed 's/.*/\U&/' "$in" >"$BENCH_TMP/cyr-upper.txt"
cmp -s "$ours" "$BENCH_TMP/cyr-upper.txt" || flag=mismatch
bench_report upper-case-cyrillic "$ours_s" "$peer_s" "$ours_rss" iconv $flag
rm -f "$in" "$ours" "$peer" "$BENCH_TMP/cyr-upper.txt" "$seed"
