# The editor from its start to the first paint of a file's text, on a 1 MiB and a 1 GiB file
# (128 MiB for --size small) opened in place (no working copy), beside cat reading the same
# file. The program prints its own age at that paint (QM_FIRST_PAINT_EXIT) and quits; the time
# must not grow with the file. Runs under xvfb-run with its own home. Sourced by bench/run.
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
  bench_time peer_s peer_rss cat "$file"
  # cat reads 1 MiB in milliseconds at every size: its line is the small reference, not a
  # full-size job.
  if [ "$name" = first-paint-1M ]; then
    BENCH_SIZE=small bench_report "$name" "$ours" "$peer_s" 0 cat $flag
  else
    bench_report "$name" "$ours" "$peer_s" 0 cat $flag
  fi
  rm -f "$file"
  fp_last=$ours
}
fp_case first-paint-1M 1048576
fp_small=$fp_last
fp_case first-paint-1G "$(bench_mb 1024)"
fp_large=$fp_last
echo "bench first-paint: 1 GiB / 1 MiB first-paint time = $(awk -v a="$fp_large" -v b="$fp_small" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "inf" }') (goal: at most 1.20)"
rm -rf "$fp_home"
