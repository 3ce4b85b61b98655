#!/usr/bin/env bash
# Captures real FTP directory listings for the listing parser tests: LIST from vsftpd and
# pyftpdlib, MLSD from pyftpdlib (vsftpd has no MLSD), over a folder made here, with the
# `find` facts of each entry beside them. Both servers listen on 127.0.0.1 only.
# Needs: vsftpd python3-pyftpdlib curl (apt-get install them first). Run as root from anywhere;
# it writes into the folder that holds this script.
set -euo pipefail
out=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
root=$work/root
mkdir -p "$root/subdir"
printf 'two words\n' > "$root/name with blanks.txt"
printf 'dash\n' > "$root/-starts-with-dash.txt"
printf 'utf8\n' > "$root/$(printf 'na\xc3\xafve-\xe6\x97\xa5\xe6\x9c\xac.txt')"
printf 'target\n' > "$root/target.txt"
ln -s target.txt "$root/link"
printf 'hidden\n' > "$root/.hidden"
truncate -s 5G "$root/big.bin"
chmod 755 "$root" "$root/subdir"
chmod 644 "$root"/*.txt "$root/.hidden" "$root/big.bin"

mkdir -p /var/run/vsftpd/empty
cat > "$work/vsftpd.conf" <<CONF
listen=YES
listen_address=127.0.0.1
listen_port=2121
background=NO
anonymous_enable=YES
anon_root=$root
no_anon_password=YES
local_enable=NO
write_enable=NO
force_dot_files=YES
seccomp_sandbox=NO
pasv_enable=YES
pasv_address=127.0.0.1
pasv_min_port=30000
pasv_max_port=30100
secure_chroot_dir=/var/run/vsftpd/empty
CONF
/usr/sbin/vsftpd "$work/vsftpd.conf" &
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p 2122 -d "$root" > "$work/pyftpdlib.log" 2>&1 &
sleep 2

curl -s ftp://127.0.0.1:2121/ > "$out/vsftpd-list.txt"
curl -s ftp://127.0.0.1:2122/ > "$out/pyftpdlib-list.txt"
curl -s -X MLSD ftp://127.0.0.1:2122/ > "$out/pyftpdlib-mlsd.txt"
# Name, size, kind (f, d, l) and modification time (seconds since the epoch) of each entry.
(cd "$root" && find . -mindepth 1 -maxdepth 1 -printf '%P\t%s\t%y\t%T@\n' | sort) > "$out/entries.tsv"
# The same with links followed, as MLSD reports them.
(cd "$root" && find -L . -mindepth 1 -maxdepth 1 -printf '%P\t%s\t%y\t%T@\n' | sort) > "$out/entries-followed.tsv"
# The month the listings were taken in: dates given without a year are read against it.
date -u +'%Y %m' > "$out/captured.txt"
wc -l "$out"/*.txt "$out/entries.tsv"
