# Helpers for bench/cases/*.sh (sourced by bench/run).
#   bench_time VAR_SECONDS VAR_RSS_MB command...   runs a command, stores wall seconds and peak RSS;
#                                                  returns the command's status. Its output goes
#                                                  to a file in the benchmark's folder, never to
#                                                  /dev/null (grep stops at its first match there)
#   bench_report NAME OURS PEER RSS TOOL [mismatch] [PEER_RSS]
#                                                  prints the one-line result form (with the
#                                                  peer's peak RSS when given)
#   bench_mb N                                     N MiB in bytes, scaled down for --size small
#   bench_grow SEED FILE SIZE                      FILE made of copies of SEED, cut to SIZE bytes
#   bench_settle FILE                              FILE written out to disk and read twice

bench_time() {
  local __sec=$1 __rss=$2
  shift 2
  local tf
  tf=$(mktemp "$BENCH_TMP/time-XXXXXX")
  local of
  of=$(mktemp "$BENCH_TMP/out-XXXXXX")
  local rc=0
  /usr/bin/time -f '%e %M' -o "$tf" "$@" >"$of" || rc=$?
  local e m
  # A failed command's status line comes before the figures.
  read -r e m < <(tail -n 1 "$tf")
  rm -f "$tf" "$of"
  printf -v "$__sec" '%s' "$e"
  printf -v "$__rss" '%s' "$(( (m + 1023) / 1024 ))"
  return $rc
}

bench_report() {
  local name=$1 ours=$2 peer=$3 rss=$4 tool=$5 mismatch=${6:-} peer_rss=${7:-}
  local ratio
  if [ -n "$mismatch" ]; then
    ratio=mismatch
  elif [ "$BENCH_SIZE" = full ] && awk -v b="$peer" 'BEGIN { exit !(b < 0.05) }'; then
    # No standard tool does a full-size job in that time: the benchmark measured nothing.
    ratio=error
    echo "bench $name: error: $tool took ${peer}s on a full-size input; the benchmark does not measure its work" >&2
    : >>"$BENCH_TMP/errors"
  else
    ratio=$(awk -v a="$ours" -v b="$peer" 'BEGIN{ if (b > 0) printf "%.2f", a/b; else print "inf" }')
  fi
  printf 'bench %s: ours=%ss peer=%ss ratio=%s peak_rss=%sMB%s peer_tool=%s\n' \
    "$name" "$ours" "$peer" "$ratio" "$rss" "${peer_rss:+ peer_peak_rss=${peer_rss}MB}" "$tool"
}

bench_mb() {
  local full=$1
  if [ "$BENCH_SIZE" = full ]; then echo $(( full * 1048576 )); else
    local s=$(( full / 8 )); [ $s -lt 16 ] && s=16; echo $(( s * 1048576 )); fi
}

# A file of exactly `size` bytes of numbered lines (seq 1 3000000, doubled, cut), read once so
# that it is in the page cache.
bench_seq_file() {
  local file=$1 size=$2
  seq 1 3000000 >"$file"
  while [ "$(stat -c %s "$file")" -lt "$size" ]; do cat "$file" "$file" >"$file.2" && mv "$file.2" "$file"; done
  truncate -s "$size" "$file"
  bench_settle "$file"
}

# A file just written is flushed to disk and read twice before anything is timed on it: neither
# side then pays for the kernel writing it back or reading back pages dropped under memory
# pressure, which otherwise fell on whichever run came first (a second or more on 1 GiB). The
# second read moves the file's pages to the kernel's list of pages in use, which the next reader
# of a file read once does (262,000 page moves on 1 GiB, 0.05-0.1 s of system time), and that
# reader was always ours.
bench_settle() {
  sync "$1" 2>/dev/null || sync
  cat "$1" >/dev/null
  cat "$1" >/dev/null
}

# Bytes for a benchmark input given in MB at full and at small size.
bench_sized() {
  if [ "$BENCH_SIZE" = full ]; then echo $(( $1 * 1048576 )); else echo $(( $2 * 1048576 )); fi
}

bench_grow() {
  local seed=$1 file=$2 size=$3
  cp "$seed" "$file"
  while [ "$(stat -c %s "$file")" -lt "$size" ]; do cat "$file" "$file" >"$file.2" && mv "$file.2" "$file"; done
  truncate -s "$size" "$file"
  echo >>"$file"
  bench_settle "$file"
}

# The function-list benchmarks' word file: one C-like language whose functions the function
# string and the function group both find (written as benchc.qmw into the folder given).
bench_c_words() {
  cat >"$1/benchc.qmw" <<'WORDS'
/L1"BenchC" C_LANG File Extensions = c h
/Function String = "%int ^([a-z_0-9]+^)("
/TGBegin "Function"
/TGFindStr = "%int ^([a-z_0-9]+^)("
/TGFindBStart = "{"
/TGFindBEnd = "}"
/TGEnd
WORDS
}

# A C file of one-line-bodied functions of about SIZE bytes, on standard output.
bench_c_functions() {
  awk -v size="$1" 'BEGIN { n = 0; total = 0; while (total < size) {
    s = sprintf("int f%d(int a) {\n  return a + %d;\n}\n", n, n); printf "%s", s; total += length(s); n++ } }'
}
