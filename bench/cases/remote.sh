# Remote transfers over the loopback servers of the session tests: a file from /dev/urandom
# (64 MiB, 1 GiB with --size full) downloaded and uploaded over FTP beside curl, opened through
# the network manager as the editor opens a remote file beside curl, and over SFTP
# beside sftp and scp, and a 10,000-entry folder listed without and with size and time queries
# beside curl doing the same; a tree of 2,000 folders of 10 files (200 with --size small) fetched
# by the batch download beside lftp's mirror. Every transferred file is checked with cmp, the
# trees with diff -r.
if [ "$(id -u)" -ne 0 ]; then
  echo "bench remote: skipped: needs root (the loopback servers log in a local user)"
  return 0
fi
servers="$BENCH_TMP/servers"
bash "$root/Net/tests/servers/netservers.sh" start "$servers" >/dev/null
trap 'bash "$root/Net/tests/servers/netservers.sh" stop "$servers"' EXIT
if [ -f "$servers/skip" ]; then
  echo "bench remote: skipped: $(cat "$servers/skip")"
  return 0
fi
# shellcheck disable=SC1091
. "$servers/servers.env"
if [ "$BENCH_SIZE" = full ]; then mib=1024; else mib=64; fi
remote_dir="$SERVED/bench"
mkdir -p "$remote_dir"
head -c $(( mib * 1048576 )) /dev/urandom >"$remote_dir/data.bin"
chown -R "$USER:" "$remote_dir"
# The new file goes to the disk before the first timed run, which would otherwise share the
# disk with its write-back while the peer after it does not.
sync "$remote_dir/data.bin"
src="$remote_dir/data.bin"
netrc="$BENCH_TMP/netrc"
(umask 077; printf 'machine 127.0.0.1 login %s password %s\n' "$USER" "$PASSWORD" >"$netrc")
known="$BENCH_TMP/known_hosts"
printf '[127.0.0.1]:%s %s\n' "$SFTP_PORT" "$(cut -d' ' -f1,2 "$HOST_KEY")" >"$known"
ssh_opts=(-o "UserKnownHostsFile=$known" -o StrictHostKeyChecking=yes -o BatchMode=yes -i "$CLIENT_KEY")
export QM_BENCH_PASSWORD="$PASSWORD" QM_BENCH_KEY="$CLIENT_KEY"
QM_BENCH_HOSTKEY=$(ssh-keygen -l -E sha256 -f "$HOST_KEY" | awk '{print $2}')
export QM_BENCH_HOSTKEY
ours="$BENCH_BIN/bench_remote"
check() { cmp -s "$1" "$2" || echo mismatch; }
# Each transfer starts with the disk settled: the gigabyte the run before it wrote (ours or the
# peer's) would otherwise be written back while this one runs, which charged whichever came
# second.
settle() { sync; }
# Every transfer writes its target afresh (a repeated run would otherwise replace the last run's).
fresh_get() { rm -f "$BENCH_TMP/get-ours.bin" "$BENCH_TMP/get-peer.bin"; sync; }
fresh_put() { rm -f "$remote_dir/put-ours.bin" "$remote_dir/put-peer.bin"; sync; }

# FTP download and upload beside curl.
bench_time --before fresh_get o_s o_rss "$ours" get ftp "$FTP_PORT" "$USER" "$src" "$BENCH_TMP/get-ours.bin"
bench_time --fresh "$BENCH_TMP/get-peer.bin" --before settle p_s p_rss curl -s --netrc-file "$netrc" -o "$BENCH_TMP/get-peer.bin" "ftp://127.0.0.1:$FTP_PORT/$src"
flag=$(check "$src" "$BENCH_TMP/get-ours.bin")$(check "$src" "$BENCH_TMP/get-peer.bin")
bench_report remote-ftp-get "$o_s" "$p_s" "$o_rss" curl $flag
rm -f "$BENCH_TMP/get-peer.bin"
bench_time --before fresh_put o_s o_rss "$ours" put ftp "$FTP_PORT" "$USER" "$remote_dir/put-ours.bin" "$BENCH_TMP/get-ours.bin"
bench_time --fresh "$remote_dir/put-peer.bin" --before settle p_s p_rss curl -s --netrc-file "$netrc" -T "$BENCH_TMP/get-ours.bin" "ftp://127.0.0.1:$FTP_PORT/$remote_dir/put-peer.bin"
flag=$(check "$src" "$remote_dir/put-ours.bin")$(check "$src" "$remote_dir/put-peer.bin")
bench_report remote-ftp-put "$o_s" "$p_s" "$o_rss" curl $flag
rm -f "$remote_dir/put-ours.bin" "$remote_dir/put-peer.bin" "$BENCH_TMP/get-ours.bin"

# The editor's remote open: the network manager downloads into its private folder, beside curl.
open_out="$BENCH_TMP/open-ours.txt"
# The copy of the run before is removed with its folder, as after the last run below.
fresh_open() {
  local copy
  copy=$(cat "$open_out" 2>/dev/null || true)
  [ -z "$copy" ] || rm -rf "$(dirname "$copy")"
  rm -f "$open_out"
  sync
}
bench_time --before fresh_open o_s o_rss "$ours" open ftp "$FTP_PORT" "$USER" "$src" "$open_out"
bench_time --fresh "$BENCH_TMP/get-peer.bin" --before settle p_s p_rss curl -s --netrc-file "$netrc" -o "$BENCH_TMP/get-peer.bin" "ftp://127.0.0.1:$FTP_PORT/$src"
copy=$(cat "$open_out" 2>/dev/null || true)
flag=$(check "$src" "$copy")$(check "$src" "$BENCH_TMP/get-peer.bin")
if [ "$BENCH_SIZE" = full ]; then open_name=remote-open-1g; else open_name=remote-open-64m; fi
bench_report "$open_name" "$o_s" "$p_s" "$o_rss" curl $flag
[ -n "$copy" ] && rm -rf "$(dirname "$copy")"
rm -f "$BENCH_TMP/get-peer.bin" "$open_out"

# SFTP download and upload beside sftp, then beside scp. Each side takes the first algorithms
# its library offers that the server accepts: ours (libssh2 1.10 behind libcurl) aes128-ctr
# with hmac-sha2-256, the peers chacha20-poly1305. libssh2 1.10 hands its cipher one 16-byte
# block a call (67 million calls a gigabyte, about a third of our side's processor time), where
# OpenSSH ciphers each packet whole; libcurl lets no account choose libssh2's algorithms, and
# the others that both ends accept (aes192-ctr, aes256-ctr, hmac-sha2-512, hmac-sha1) are no
# cheaper or not as safe.
for peer in sftp scp; do
  bench_time --before fresh_get o_s o_rss "$ours" get sftp "$SFTP_PORT" "$USER" "$src" "$BENCH_TMP/get-ours.bin"
  if [ "$peer" = sftp ]; then
    printf 'get "%s" "%s"\n' "$src" "$BENCH_TMP/get-peer.bin" >"$BENCH_TMP/batch"
    bench_time --fresh "$BENCH_TMP/get-peer.bin" --before settle p_s p_rss sftp -q -b "$BENCH_TMP/batch" -P "$SFTP_PORT" "${ssh_opts[@]}" "$USER@127.0.0.1"
  else
    bench_time --fresh "$BENCH_TMP/get-peer.bin" --before settle p_s p_rss scp -q -P "$SFTP_PORT" "${ssh_opts[@]}" "$USER@127.0.0.1:$src" "$BENCH_TMP/get-peer.bin"
  fi
  flag=$(check "$src" "$BENCH_TMP/get-ours.bin")$(check "$src" "$BENCH_TMP/get-peer.bin")
  bench_report remote-sftp-get "$o_s" "$p_s" "$o_rss" "$peer" $flag
  rm -f "$BENCH_TMP/get-peer.bin"
  bench_time --before fresh_put o_s o_rss "$ours" put sftp "$SFTP_PORT" "$USER" "$remote_dir/put-ours.bin" "$BENCH_TMP/get-ours.bin"
  if [ "$peer" = sftp ]; then
    printf 'put "%s" "%s"\n' "$BENCH_TMP/get-ours.bin" "$remote_dir/put-peer.bin" >"$BENCH_TMP/batch"
    bench_time --fresh "$remote_dir/put-peer.bin" --before settle p_s p_rss sftp -q -b "$BENCH_TMP/batch" -P "$SFTP_PORT" "${ssh_opts[@]}" "$USER@127.0.0.1"
  else
    bench_time --fresh "$remote_dir/put-peer.bin" --before settle p_s p_rss scp -q -P "$SFTP_PORT" "${ssh_opts[@]}" "$BENCH_TMP/get-ours.bin" "$USER@127.0.0.1:$remote_dir/put-peer.bin"
  fi
  flag=$(check "$src" "$remote_dir/put-ours.bin")$(check "$src" "$remote_dir/put-peer.bin")
  bench_report remote-sftp-put "$o_s" "$p_s" "$o_rss" "$peer" $flag
  rm -f "$remote_dir/put-ours.bin" "$remote_dir/put-peer.bin" "$BENCH_TMP/get-ours.bin"
done
rm -f "$src"

# A folder of 10,000 entries, listed beside curl listing the same folder: its folder listing
# (LIST, the form whose sizes, times and types ours reads) and, with size and time queries, the
# same listing followed by the same SIZE and MDTM query of each entry on the one connection.
# Names-only listings (--list-only) answer neither, so they are no peer for these jobs.
many="$SERVED/many"
mkdir -p "$many"
(cd "$many" && seq -f 'entry-%05g.txt' 1 10000 | xargs touch)
chown -R "$USER:" "$many"
details_cfg="$BENCH_TMP/list-details.cfg"
{
  printf 'url = "ftp://127.0.0.1:%s/%s/"\n' "$FTP_PORT" "$many"
  seq -f 'entry-%05g.txt' 1 10000 | awk '{ printf "quote = \"-SIZE %s\"\nquote = \"-MDTM %s\"\n", $0, $0 }'
} >"$details_cfg"
for details in list list-details; do
  bench_time o_s o_rss "$ours" "$details" ftp "$FTP_PORT" "$USER" "$many" >"$BENCH_TMP/list-count"
  rm -f "$BENCH_TMP/list-replies"
  if [ "$details" = list ]; then
    bench_time --fresh "$BENCH_TMP/list-peer" p_s p_rss curl -s --netrc-file "$netrc" -o "$BENCH_TMP/list-peer" "ftp://127.0.0.1:$FTP_PORT/$many/"
  else
    bench_time --fresh "$BENCH_TMP/list-peer" --fresh "$BENCH_TMP/list-replies" p_s p_rss curl -s --netrc-file "$netrc" -K "$details_cfg" -D "$BENCH_TMP/list-replies" \
      -o "$BENCH_TMP/list-peer"
  fi
  flag=
  "$ours" "$details" ftp "$FTP_PORT" "$USER" "$many" >"$BENCH_TMP/list-count"
  entries=$(wc -l <"$BENCH_TMP/list-peer")
  [ "$(cat "$BENCH_TMP/list-count")" = "$entries" ] || flag=mismatch
  if [ "$details" = list-details ] && [ "$(grep -c '^213 ' "$BENCH_TMP/list-replies")" != $((2 * entries)) ]; then
    flag=mismatch
  fi
  name=remote-list-10k
  [ "$details" = list-details ] && name=remote-list-10k-details
  bench_report "$name" "$o_s" "$p_s" "$o_rss" curl $flag
done
rm -f "$details_cfg" "$BENCH_TMP/list-replies" "$BENCH_TMP/list-peer" "$BENCH_TMP/list-count"
rm -rf "$many"

# A tree of folders of 10 small files each, fetched whole beside lftp's mirror.
if [ "$BENCH_SIZE" = full ]; then folders=2000; else folders=200; fi
tree="$SERVED/batch/tree"
mkdir -p "$tree"
/usr/bin/python3 - "$tree" "$folders" <<'PY'
import os, sys
top, count = sys.argv[1], int(sys.argv[2])
groups = max(1, count // 100)
made = 0
for g in range(groups):
    group = os.path.join(top, "group %02d" % g)
    os.makedirs(group, exist_ok=True)
    made += 1
    folders = [group]
    while made < count * (g + 1) // groups:
        folders.append(os.path.join(group, "folder %04d" % made))
        os.makedirs(folders[-1], exist_ok=True)
        made += 1
    for folder in folders:
        for f in range(10):
            with open(os.path.join(folder, "file %d.txt" % f), "wb") as out:
                out.write(os.urandom(512 + (f * 397) % 3500))
PY
chown -R "$USER:" "$SERVED/batch"
mkdir -p "$BENCH_TMP/batch-ours" "$BENCH_TMP/batch-peer"
# Each run fetches into an empty folder: lftp's mirror fetches only what is missing.
fresh_batch_ours() { rm -rf "$BENCH_TMP/batch-ours/tree"; }
fresh_batch_peer() { rm -rf "$BENCH_TMP/batch-peer/tree"; }
bench_time --before fresh_batch_ours o_s o_rss "$ours" batch-get ftp "$FTP_PORT" "$USER" "$tree" "$BENCH_TMP/batch-ours"
export LFTP_PASSWORD="$PASSWORD"
bench_time --before fresh_batch_peer p_s p_rss lftp --env-password -u "$USER" -p "$FTP_PORT" \
  -e "set ftp:ssl-allow no; set cmd:interactive no; mirror \"$tree\" \"$BENCH_TMP/batch-peer/tree\"; quit" 127.0.0.1
flag=
diff -r "$tree" "$BENCH_TMP/batch-ours/tree" >/dev/null 2>&1 || flag=mismatch
diff -r "$tree" "$BENCH_TMP/batch-peer/tree" >/dev/null 2>&1 || flag=mismatch
bench_report remote-batch-get "$o_s" "$p_s" "$o_rss" lftp $flag
rm -rf "$SERVED/batch" "$BENCH_TMP/batch-ours" "$BENCH_TMP/batch-peer"
