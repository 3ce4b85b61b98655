# Encrypting a 1 GiB file into the .qmnc format and decrypting it again, each beside openssl
# doing the cipher and sha256sum the two digests of the input and the output. Our ciphertext
# must equal openssl's and our trailer must carry sha256sum's digests; the decrypted file must
# equal the original.
file="$BENCH_TMP/encrypt.txt"
awk 'BEGIN { srand(17); for (i = 0; i < 20000; i++) print "entry " i " amount " int(rand() * 1000000) " status open" }' >"$file.seed"
if [ "$BENCH_SIZE" = full ]; then size=$((1024 * 1048576)); else size=$((64 * 1048576)); fi
bench_grow "$file.seed" "$file" "$size"
pass="bench pass phrase"
printf '%s\n' "$pass" >"$BENCH_TMP/encrypt.pass"
# The key of a pass phrase under 32 characters: its bytes, then the start of their SHA-256.
key=$(printf %s "$pass" | xxd -p)$(printf %s "$pass" | sha256sum | cut -c1-$((64 - 2 * ${#pass})))
iv=C0FFEE12D00DBA55A7E5B9C3D1F0E2A4
peer="$BENCH_TMP/encrypt-peer"
upper() { tr a-f A-F; }

bench_time ours_s ours_rss "$BENCH_BIN/qmcrypt" encrypt "$file" <"$BENCH_TMP/encrypt.pass"
bench_time peer_s peer_rss sh -c 'sha256sum "$1" >"$3.sums" && openssl enc -aes-256-ctr -K "$4" -iv "$5" -nosalt -in "$1" -out "$2" && sha256sum "$2" >>"$3.sums"' \
  sh "$file" "$peer.ct" "$peer" "$key" "$iv"
flag=
head -c -408 "$file.qmnc" | cmp -s - "$peer.ct" || flag=mismatch
[ "$(tail -c 392 "$file.qmnc" | head -c 128)" = "$(cut -c1-64 "$peer.sums" | upper | tr -d '\n')" ] || flag=mismatch
bench_report encrypt "$ours_s" "$peer_s" "$ours_rss" openssl $flag

# Decryption writes beside the encrypted file under the stored name, so it runs in a folder
# of its own.
mkdir "$BENCH_TMP/encrypt-dec"
mv "$file.qmnc" "$BENCH_TMP/encrypt-dec/"
bench_time ours_s ours_rss "$BENCH_BIN/qmcrypt" decrypt "$BENCH_TMP/encrypt-dec/encrypt.txt.qmnc" <"$BENCH_TMP/encrypt.pass"
bench_time peer_s peer_rss sh -c 'sha256sum "$1" >"$3.sums" && openssl enc -d -aes-256-ctr -K "$4" -iv "$5" -nosalt -in "$1" -out "$2" && sha256sum "$2" >>"$3.sums"' \
  sh "$peer.ct" "$peer.pt" "$peer" "$key" "$iv"
flag=
cmp -s "$BENCH_TMP/encrypt-dec/encrypt.txt" "$file" || flag=mismatch
cmp -s "$peer.pt" "$file" || flag=mismatch
bench_report decrypt "$ours_s" "$peer_s" "$ours_rss" openssl $flag
rm -rf "$file" "$file.seed" "$peer".* "$BENCH_TMP/encrypt-dec" "$BENCH_TMP/encrypt.pass"
