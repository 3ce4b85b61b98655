# Find in files over the system's headers (one tree at small size, ten at full) beside grep -rn:
# a literal beside grep -F and an expression beside grep -E. The (path, line) pairs of the found
# lines must agree. The trees are hard-linked copies without their symbolic links, so that both
# sides walk the same files once.
src=/usr/include
if [ ! -d "$src" ]; then echo "bench fif: $src is missing" >&2; exit 1; fi
tree="$BENCH_TMP/fif"
mkdir -p "$tree"
cp -al "$src" "$tree/inc0" 2>/dev/null || { rm -rf "$tree/inc0"; cp -r "$src" "$tree/inc0"; }
find "$tree/inc0" -type l -delete
copies=1
[ "$BENCH_SIZE" = full ] && copies=10
for ((i = 1; i < copies; i++)); do cp -al "$tree/inc0" "$tree/inc$i"; done
export HOME="$BENCH_TMP/fif-home" XDG_CONFIG_HOME="$BENCH_TMP/fif-home/.config" XDG_DATA_HOME="$BENCH_TMP/fif-home/.local/share"
mkdir -p "$HOME"
# Every file read once, so that neither side pays for the first reading.
LC_ALL=C grep -rc zzzz "$tree" >/dev/null 2>&1 || true

fif_case() {
  local name=$1 kind=$2 text=$3 grepflag=$4
  bench_time --fresh "$BENCH_TMP/fif-ours" ours_s ours_rss "$BENCH_BIN/bench_fif" "$kind" "$text" "$tree" "$BENCH_TMP/fif-ours"
  bench_time peer_s peer_rss env LC_ALL=C grep -rna "$grepflag" -- "$text" "$tree"
  LC_ALL=C grep -rna "$grepflag" -- "$text" "$tree" | cut -d: -f1,2 | LC_ALL=C sort -u >"$BENCH_TMP/fif-peer.sorted"
  LC_ALL=C sort -u "$BENCH_TMP/fif-ours" >"$BENCH_TMP/fif-ours.sorted"
  local flag=
  cmp -s "$BENCH_TMP/fif-ours.sorted" "$BENCH_TMP/fif-peer.sorted" || flag=mismatch
  bench_report "$name" "$ours_s" "$peer_s" "$ours_rss" "grep -rn $grepflag" "$flag" "$peer_rss"
  rm -f "$BENCH_TMP/fif-ours" "$BENCH_TMP/fif-ours.sorted" "$BENCH_TMP/fif-peer.sorted"
}

fif_case fif-literal literal uint32_t -F
fif_case fif-regex regex '^#define [A-Z_]+ +0x[0-9a-fA-F]+' -E
rm -rf "$tree" "$HOME"
