#!/usr/bin/env bash
# Loopback FTP, FTPS and SFTP servers for the remote-session tests.
#
#   netservers.sh start RUNDIR   starts every server on 127.0.0.1 and writes RUNDIR/servers.env
#   netservers.sh stop RUNDIR    stops the servers this script started and removes their files
#
# All servers listen on 127.0.0.1 at free high ports chosen for this run:
#   vsftpd: plain FTP; explicit FTPS; implicit FTPS; explicit FTPS whose certificate names
#           another host. The CA and the certificates are made here by openssl.
#   sshd:   SFTP only (internal-sftp), password and public-key logins, its own host key.
#   pyftpdlib: a server with quirks (FEAT answered 500, SIZE 502, a canned LIST, throttled data).
# Root is needed: the servers log in the local user "qmnettest" (created when missing), whose
# password is set afresh when no other run is using it and locked again when the last run
# ends (runs of several build trees may overlap; /run/qmnettest counts them). Without root, start writes
# RUNDIR/skip with the reason and succeeds, so the tests can say why they skip.
# The systems' own services of these packages are never used or touched.
set -euo pipefail

cmd=${1:-}
run=${2:-}
if [[ -z "$cmd" || -z "$run" ]]; then
  echo "usage: $0 start|stop RUNDIR" >&2
  exit 2
fi
run=$(realpath -m -- "$run")
user=qmnettest
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The test user's password is shared by the runs that overlap.
shared=/run/qmnettest
run_tag() { printf '%s' "$run" | md5sum | cut -d' ' -f1; }
# Forgets runs whose folder is gone.
prune_runs() {
  local entry
  for entry in "$shared"/runs/*; do
    [[ -f "$entry" ]] || continue
    [[ -d "$(cat "$entry")" ]] || rm -f "$entry"
  done
}

# Whether a process is still running (a zombie awaiting its reaper is not).
running() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || true)
  [[ -n "$state" && "$state" != Z ]]
}

stop_servers() {
  local pidfile pid pids=()
  for pidfile in "$run"/*.pid; do
    [[ -f "$pidfile" ]] || continue
    pid=$(cat "$pidfile" 2>/dev/null || true)
    if [[ "$pid" =~ ^[0-9]+$ ]] && running "$pid"; then
      kill "$pid" 2>/dev/null || true
      pids+=("$pid")
    fi
    rm -f "$pidfile"
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
    running "$pid" && kill -9 "$pid" 2>/dev/null || true
  done
  if [[ -f "$run/served-folder" ]]; then
    local served
    served=$(cat "$run/served-folder")
    # Only a folder this script made below the test user's home is removed.
    if [[ "$served" == /home/$user/qmnet-run.* && -d "$served" ]]; then rm -rf -- "$served"; fi
  fi
  if [[ -f "$run/keys-folder" ]]; then
    local keys
    keys=$(cat "$run/keys-folder")
    if [[ "$keys" == /tmp/qmnet-keys.* && -d "$keys" ]]; then rm -rf -- "$keys"; fi
  fi
  if [[ $EUID -eq 0 ]] && getent passwd "$user" >/dev/null; then
    (
      flock 9
      rm -f "$shared/runs/$(run_tag)"
      prune_runs
      if [[ -z "$(ls -A "$shared/runs" 2>/dev/null)" ]]; then
        usermod -L "$user" || true
        rm -f "$shared/password"
      fi
    ) 9>"$shared/lock"
  fi
}

free_port() {
  /usr/bin/python3 -c 'import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

wait_port() {
  local port=$1 name=$2
  for _ in $(seq 100); do
    if /usr/bin/python3 -c "import socket,sys
s = socket.socket(); s.settimeout(0.2)
sys.exit(0 if s.connect_ex(('127.0.0.1', $port)) == 0 else 1)" 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  echo "netservers: $name did not start on port $port; its log:" >&2
  cat "$run/$name.log" >&2 || true
  return 1
}

case "$cmd" in
stop)
  [[ -d "$run" ]] || exit 0
  stop_servers
  rm -rf -- "$run"
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start|stop RUNDIR" >&2
  exit 2
  ;;
esac

[[ -d "$run" ]] && stop_servers
rm -rf -- "$run"
mkdir -p "$run"
chmod 0700 "$run"

missing=""
for p in /usr/sbin/vsftpd /usr/sbin/sshd /usr/bin/ssh-keygen /usr/bin/openssl; do
  [[ -x "$p" ]] || missing="$missing $p"
done
/usr/bin/python3 -c 'import pyftpdlib' 2>/dev/null || missing="$missing python3-pyftpdlib"
if [[ $EUID -ne 0 ]]; then
  echo "the loopback test servers need root (they log in a local user)" >"$run/skip"
  echo "netservers: not root; the remote-session tests will skip" >&2
  exit 0
fi
if [[ -n "$missing" ]]; then
  echo "missing for the loopback test servers:$missing" >"$run/skip"
  echo "netservers: missing$missing; the remote-session tests will skip" >&2
  exit 0
fi

# The test user and its password for this run.
if ! getent passwd "$user" >/dev/null; then
  useradd --create-home --shell /bin/sh "$user"
fi
home=$(getent passwd "$user" | cut -d: -f6)
mkdir -p "$home"
chown "$user:" "$home"
mkdir -p "$shared/runs"
chmod 0700 "$shared"
# Under the lock (fd 9): a fresh password unless another run is using the current one.
join_runs() {
  flock 9
  prune_runs
  if [[ -z "$(ls -A "$shared/runs")" || ! -s "$shared/password" ]]; then
    (umask 077; openssl rand -hex 12 >"$shared/password")
    echo "$user:$(cat "$shared/password")" | chpasswd
    usermod -U "$user" 2>/dev/null || true
  fi
  echo "$run" >"$shared/runs/$(run_tag)"
  cat "$shared/password"
}
password=$(join_runs 9>"$shared/lock")
served=$(mktemp -d "$home/qmnet-run.XXXXXXXX")
chown "$user:" "$served"
chmod 0755 "$served"
echo "$served" >"$run/served-folder"

# CA, server certificate (127.0.0.1 and localhost) and one that names another host.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=qmnet test CA" \
  -keyout "$run/ca.key" -out "$run/ca.pem" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>"$run/openssl.log"
make_cert() {
  local name=$1 san=$2
  openssl req -newkey rsa:2048 -nodes -subj "/CN=$3" -keyout "$run/$name.key" -out "$run/$name.csr" \
    2>>"$run/openssl.log"
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" >"$run/$name.ext"
  openssl x509 -req -in "$run/$name.csr" -CA "$run/ca.pem" -CAkey "$run/ca.key" -CAcreateserial \
    -days 2 -extfile "$run/$name.ext" -out "$run/$name.pem" 2>>"$run/openssl.log"
}
make_cert server "IP:127.0.0.1,DNS:localhost" localhost
make_cert othername "DNS:other.invalid" other.invalid

# vsftpd, four times, with their own empty folder to confine their unprivileged parts in.
mkdir -m 0755 "$run/empty"
vsftpd_conf() {
  local name=$1 port=$2 tls=$3
  {
    echo "listen=YES"
    echo "listen_ipv6=NO"
    echo "listen_address=127.0.0.1"
    echo "listen_port=$port"
    echo "background=NO"
    echo "anonymous_enable=NO"
    echo "local_enable=YES"
    echo "write_enable=YES"
    echo "local_umask=022"
    echo "local_root=$served"
    echo "pam_service_name=vsftpd"
    echo "seccomp_sandbox=NO"
    echo "secure_chroot_dir=$run/empty"
    echo "pasv_enable=YES"
    echo "pasv_address=127.0.0.1"
    echo "port_enable=YES"
    echo "connect_from_port_20=NO"
    echo "xferlog_enable=NO"
    echo "vsftpd_log_file=$run/$name.xfer.log"
    echo "utf8_filesystem=YES"
    if [[ "$tls" != none ]]; then
      echo "ssl_enable=YES"
      echo "rsa_cert_file=$run/$4.pem"
      echo "rsa_private_key_file=$run/$4.key"
      echo "force_local_logins_ssl=YES"
      echo "force_local_data_ssl=NO"
      echo "allow_anon_ssl=NO"
      echo "require_ssl_reuse=NO"
      echo "ssl_tlsv1=NO"
      echo "ssl_sslv2=NO"
      echo "ssl_sslv3=NO"
      echo "ssl_ciphers=HIGH"
      if [[ "$tls" == implicit ]]; then echo "implicit_ssl=YES"; fi
    fi
  } >"$run/$name.conf"
}
start_vsftpd() {
  local name=$1
  /usr/sbin/vsftpd "$run/$name.conf" >"$run/$name.log" 2>&1 &
  echo $! >"$run/$name.pid"
}
ftp_port=$(free_port)
vsftpd_conf ftp "$ftp_port" none
start_vsftpd ftp
ftpes_port=$(free_port)
vsftpd_conf ftpes "$ftpes_port" explicit server
start_vsftpd ftpes
ftps_port=$(free_port)
vsftpd_conf ftps "$ftps_port" implicit server
start_vsftpd ftps
wrongname_port=$(free_port)
vsftpd_conf wrongname "$wrongname_port" explicit othername
start_vsftpd wrongname

# sshd with its own host key; client keys without and with a pass phrase.
ssh-keygen -q -t ed25519 -N '' -C qmnet-host -f "$run/ssh_host_ed25519_key"
ssh-keygen -q -t ed25519 -N '' -C qmnet-client -f "$run/client_key"
passphrase=$(openssl rand -hex 10)
ssh-keygen -q -t ed25519 -N "$passphrase" -C qmnet-client-pp -f "$run/client_key_pp"
# sshd reads the authorized keys as the test user, who cannot enter the run folder.
keys=$(mktemp -d /tmp/qmnet-keys.XXXXXXXX)
chmod 0755 "$keys"
echo "$keys" >"$run/keys-folder"
cat "$run/client_key.pub" "$run/client_key_pp.pub" >"$keys/authorized_keys"
chmod 0644 "$keys/authorized_keys"
mkdir -p /run/sshd
chmod 0755 /run/sshd
sftp_port=$(free_port)
cat >"$run/sshd_config" <<EOF
Port $sftp_port
ListenAddress 127.0.0.1
HostKey $run/ssh_host_ed25519_key
PidFile $run/sshd.ownpid
AuthorizedKeysFile $keys/authorized_keys
StrictModes no
UsePAM no
PasswordAuthentication yes
KbdInteractiveAuthentication no
PubkeyAuthentication yes
PermitRootLogin no
MaxStartups 100
MaxSessions 100
AllowUsers $user
X11Forwarding no
AllowTcpForwarding no
PermitTTY no
Subsystem sftp internal-sftp
ForceCommand internal-sftp -d $served
EOF
/usr/sbin/sshd -D -e -f "$run/sshd_config" >"$run/sshd.log" 2>&1 &
echo $! >"$run/sshd.pid"

# The server with quirks.
quirks_port=$(free_port)
/usr/bin/python3 "$here/quirks_ftpd.py" 127.0.0.1 "$quirks_port" "$user" "$password" "$served" \
  >"$run/quirks.log" 2>&1 &
echo $! >"$run/quirks.pid"

wait_port "$ftp_port" ftp
wait_port "$ftpes_port" ftpes
wait_port "$ftps_port" ftps
wait_port "$wrongname_port" wrongname
wait_port "$sftp_port" sshd
wait_port "$quirks_port" quirks

umask 077
cat >"$run/servers.env" <<EOF
USER=$user
PASSWORD=$password
FTP_PORT=$ftp_port
FTPES_PORT=$ftpes_port
FTPS_IMPLICIT_PORT=$ftps_port
FTPES_OTHER_NAME_PORT=$wrongname_port
SFTP_PORT=$sftp_port
QUIRKS_PORT=$quirks_port
CA_FILE=$run/ca.pem
SERVED=$served
HOST_KEY=$run/ssh_host_ed25519_key.pub
CLIENT_KEY=$run/client_key
CLIENT_KEY_PUB=$run/client_key.pub
CLIENT_KEY_PP=$run/client_key_pp
CLIENT_KEY_PP_PUB=$run/client_key_pp.pub
PASSPHRASE=$passphrase
EOF
echo "netservers: started in $run"
