# The copy form of the hex dump of a 256 MiB file of random bytes (1 GiB with --size full),
# beside xxd of the same file; the cells of both dumps must be equal.
if [ "$BENCH_SIZE" = full ]; then size=$(( 1024 * 1048576 )); else size=$(( 256 * 1048576 )); fi
in="$BENCH_TMP/hex-in.bin"
head -c "$size" /dev/urandom >"$in"
bench_time --fresh "$BENCH_TMP/hex-ours.txt" ours_s ours_rss "$BENCH_BIN/bench_hexdump" "$in" "$BENCH_TMP/hex-ours.txt"
bench_time --fresh "$BENCH_TMP/hex-peer.txt" peer_s peer_rss sh -c "xxd -c 16 \"$in\" > \"$BENCH_TMP/hex-peer.txt\""
flag=
if ! cmp -s <(LC_ALL=C cut -c12-58 "$BENCH_TMP/hex-ours.txt" | tr -d ' ') \
            <(xxd -p -c 16 "$in" | tr a-f A-F); then
  flag=mismatch
fi
bench_report hex-dump "$ours_s" "$peer_s" "$ours_rss" xxd $flag
rm -f "$in" "$BENCH_TMP/hex-ours.txt" "$BENCH_TMP/hex-peer.txt"
