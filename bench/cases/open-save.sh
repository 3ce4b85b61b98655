# Opening a 1 GiB file (its working copy), a one-byte edit and saving it back, beside cp copying
# the file there and back; both results must be equal.
seed="$BENCH_TMP/opensave-seed.txt"
awk 'BEGIN { for (i = 0; i < 4000; i++) print "line " i " of the file that is opened, edited and saved" }' >"$seed"
file="$BENCH_TMP/opensave.txt"
bench_grow "$seed" "$file" "$(bench_mb 1024)"
session="$BENCH_TMP/opensave-session"
mkdir -p "$session"
peer="$BENCH_TMP/opensave-peer.txt"
cp "$file" "$peer"
offset=$(( $(stat -c %s "$file") / 2 ))
bench_time ours_s ours_rss "$BENCH_BIN/bench_opensave" "$file" "$session" "$offset" 88
bench_time peer_s peer_rss bash -c 'cp "$1" "$1.work" && cp "$1.work" "$1" && rm -f "$1.work"' _ "$peer"
printf 'X' | dd of="$peer" bs=1 seek="$offset" conv=notrunc status=none
flag=
cmp -s "$file" "$peer" || flag=mismatch
bench_report open-save "$ours_s" "$peer_s" "$ours_rss" cp $flag
rm -rf "$seed" "$file" "$peer" "$session"
