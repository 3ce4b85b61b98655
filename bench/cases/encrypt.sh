# Encrypting a 1 GiB file into the .qmnc format and decrypting it again, each beside openssl
# doing the cipher and sha256sum the digests of the input and the output. Our ciphertext must
# equal openssl's (compared by sha256sum), our trailer must carry the same digests, and both
# decrypted files must equal the original. The steps are ordered so that no more than two
# files of the full size exist at a time.
file="$BENCH_TMP/encrypt.txt"
awk 'BEGIN { srand(17); for (i = 0; i < 20000; i++) print "entry " i " amount " int(rand() * 1000000) " status open" }' >"$file.seed"
if [ "$BENCH_SIZE" = full ]; then size=$((1024 * 1048576)); else size=$((64 * 1048576)); fi
bench_grow "$file.seed" "$file" "$size"
rm -f "$file.seed"
pass="bench pass phrase"
printf '%s\n' "$pass" >"$BENCH_TMP/encrypt.pass"
# The key of a pass phrase under 32 characters: its bytes, then the start of their SHA-256.
key=$(printf %s "$pass" | xxd -p)$(printf %s "$pass" | sha256sum | cut -c1-$((64 - 2 * ${#pass})))
iv=C0FFEE12D00DBA55A7E5B9C3D1F0E2A4
peer="$BENCH_TMP/encrypt-peer"
digest() { sha256sum | cut -c1-64 | tr a-f A-F; }
line() { sed -n "$1p" "$2" | cut -c1-64 | tr a-f A-F; }

# qmcrypt replaces no existing output, and reads the pass phrase from its input: each run
# starts without the encrypted file and opens the pass phrase anew.
bench_time --fresh "$file.qmnc" ours_s ours_rss sh -c '"$0" encrypt "$1" <"$2"' "$BENCH_BIN/qmcrypt" "$file" "$BENCH_TMP/encrypt.pass"
tail -c 408 "$file.qmnc" >"$BENCH_TMP/encrypt.trailer"
ours_ct=$(head -c -408 "$file.qmnc" | digest)
rm -f "$file.qmnc"
bench_time --fresh "$peer.ct" peer_s peer_rss sh -c 'sha256sum "$1" >"$3.sums" && openssl enc -aes-256-ctr -K "$4" -iv "$5" -nosalt -in "$1" -out "$2" && sha256sum "$2" >>"$3.sums"' \
  sh "$file" "$peer.ct" "$peer" "$key" "$iv"
plain=$(line 1 "$peer.sums")
flag=
[ "$ours_ct" = "$(line 2 "$peer.sums")" ] || flag=mismatch
[ "$(tail -c 392 "$BENCH_TMP/encrypt.trailer" | head -c 128)" = "$plain$ours_ct" ] || flag=mismatch
bench_report encrypt "$ours_s" "$peer_s" "$ours_rss" openssl $flag

rm -f "$file"
bench_time --fresh "$peer.pt" peer_s peer_rss sh -c 'sha256sum "$1" >"$3.sums" && openssl enc -d -aes-256-ctr -K "$4" -iv "$5" -nosalt -in "$1" -out "$2" && sha256sum "$2" >>"$3.sums"' \
  sh "$peer.ct" "$peer.pt" "$peer" "$key" "$iv"
flag=
[ "$(line 2 "$peer.sums")" = "$plain" ] || flag=mismatch
rm -f "$peer.pt"
# Decryption writes beside the encrypted file under the stored name, so it runs in a folder of
# its own, on openssl's ciphertext with our trailer.
dec="$BENCH_TMP/encrypt-dec"
mkdir "$dec"
cat "$peer.ct" "$BENCH_TMP/encrypt.trailer" >"$dec/encrypt.txt.qmnc"
rm -f "$peer.ct"
bench_time --fresh "$dec/encrypt.txt" ours_s ours_rss sh -c '"$0" decrypt "$1" <"$2"' "$BENCH_BIN/qmcrypt" "$dec/encrypt.txt.qmnc" "$BENCH_TMP/encrypt.pass" ||
  flag=mismatch
[ -z "$flag" ] && [ "$(digest <"$dec/encrypt.txt")" = "$plain" ] || flag=mismatch
bench_report decrypt "$ours_s" "$peer_s" "$ours_rss" openssl $flag
rm -rf "$dec" "$peer".* "$BENCH_TMP/encrypt.pass" "$BENCH_TMP/encrypt.trailer"
