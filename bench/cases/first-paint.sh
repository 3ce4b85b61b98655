# The editor from its start to the first paint of a file's text, on a 1 MiB and a 1 GiB file
# (128 MiB for --size small) opened in place (no working copy), beside pango-view from its
# start to the same file's first screen drawn (the lines 800 pixels hold, 1280 pixels wide, in
# the editor's monospace face, written as a PNG). The program prints its own age at that paint
# (QM_FIRST_PAINT_EXIT) and quits; the time must not grow with the file. Runs under xvfb-run
# with its own home. Sourced by bench/run.
fp_home="$BENCH_TMP/fp-home"
fp_run() {
  local file=$1 out=$2
  rm -rf "$fp_home"
  mkdir -p "$fp_home/config/Quillmark" "$fp_home/run"
  chmod 700 "$fp_home/run"
  # Edits go straight to the file at every size: no copy is made before the first paint.
  printf '[Settings]\nConfig\\ Version=5\nTemp\\ File\\ For\\ Edit=2\nNo\\ Temp\\ Threshold=1\n' >"$fp_home/config/Quillmark/qmx.conf"
  HOME="$fp_home" XDG_CONFIG_HOME="$fp_home/config" XDG_STATE_HOME="$fp_home/state" \
    XDG_CACHE_HOME="$fp_home/cache" XDG_DATA_HOME="$fp_home/data" XDG_RUNTIME_DIR="$fp_home/run" \
    QM_FIRST_PAINT_EXIT=1 timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
    "$BENCH_BIN/quillmark" -- "$file" >"$out" 2>/dev/null || true
}
# The peer: the first screen's lines (40 lines of 10 points fill 800 pixels) read from the file
# and drawn 960 points (1280 pixels) wide, from the program's start.
fp_peer=(sh -c 'head -n 40 "$1" | pango-view -q --font="Monospace 10" --margin=0 -w 960 -o "$2" /dev/stdin' sh)
fp_case() {
  local name=$1 bytes=$2
  local file="$BENCH_TMP/$name.txt"
  bench_seq_file "$file" "$bytes"
  # One start to warm the program's own files, then the measured one.
  fp_run "$file" "$BENCH_TMP/fp-out.txt"
  fp_run "$file" "$BENCH_TMP/fp-out.txt"
  local ours
  ours=$(sed -n 's/^first-paint \([0-9.]*\)$/\1/p' "$BENCH_TMP/fp-out.txt")
  local flag=
  if [ -z "$ours" ]; then
    echo "bench $name: the editor printed no first paint" >&2
    : >>"$BENCH_TMP/errors"
    ours=0 flag=mismatch
  fi
  # The peer's first screen, drawn once to warm its files and then timed, as ours is.
  "${fp_peer[@]}" "$file" "$BENCH_TMP/fp-peer.png"
  rm -f "$BENCH_TMP/fp-peer.png"
  bench_time peer_s peer_rss "${fp_peer[@]}" "$file" "$BENCH_TMP/fp-peer.png"
  [ -s "$BENCH_TMP/fp-peer.png" ] || flag=mismatch
  bench_report "$name" "$ours" "$peer_s" 0 pango-view $flag
  rm -f "$file" "$BENCH_TMP/fp-peer.png"
  fp_last=$ours
}
fp_case first-paint-1M 1048576
fp_small=$fp_last
fp_case first-paint-1G "$(bench_mb 1024)"
fp_large=$fp_last
echo "bench first-paint: 1 GiB / 1 MiB first-paint time = $(awk -v a="$fp_large" -v b="$fp_small" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "inf" }') (goal: at most 1.20)"
rm -rf "$fp_home"
