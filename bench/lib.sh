# Helpers for bench/cases/*.sh (sourced by bench/run).
#   bench_time [OPTION...] VAR_SECONDS VAR_RSS_MB command...
#                                                  runs a command, stores its wall seconds and
#                                                  peak RSS; returns the status of its first failed
#                                                  run, else 0, and shows that run's messages (else
#                                                  the last run's). Its output goes to a file in the
#                                                  benchmark's folder, never to /dev/null (grep
#                                                  stops at its first match there)
#   bench_report NAME OURS PEER RSS TOOL [mismatch] [PEER_RSS]
#                                                  prints the one-line result form (with the
#                                                  peer's peak RSS when given)
#   bench_median VALUE...                          the middle one of the values
#   bench_ours_from_in                             $ours copied afresh from $in (for --before)
#   bench_peer_from_in                             $peer copied afresh from $in (for --before)
#   bench_mb N                                     N MiB in bytes, scaled down for --size small
#   bench_grow SEED FILE SIZE                      FILE made of copies of SEED, cut to SIZE bytes
#   bench_settle FILE                              FILE written out to disk and read twice
#
# Short jobs are timed more than once. A single run of a job of a tenth of a second said little
# on a shared machine: the same program took 0.08 s in one run and 0.22 s in the next. So a
# command whose first run takes under BENCH_REPEAT_UNDER seconds (2) runs again until it has
# run BENCH_RUNS times (5); the seconds stored are the median of the runs and the peak RSS the
# largest of them. Ours and the peer go by the same rule. Wall time is taken from bash's
# microsecond clock around the run (the 10 ms steps of time's %e were a tenth of a short
# job); the peak RSS comes from /usr/bin/time.
# Every run must do the same job on the same input, so the options of bench_time say what is
# put back in between:
#   --fresh PATH   PATH removed before every run (an output the command writes), so that each
#                  run writes it afresh as the first did and no run pays for truncating the last
#                  one's; may be given more than once
#   --before FUNC  FUNC called before every run, untimed (an input the command edits in place
#                  copied back, a disk flush the case wants before each run)
#   --after FUNC   FUNC called after every run, untimed (a figure the program reports itself
#                  collected from each run)
#   --once         the command runs once whatever its time (say why where it is used)
# What a case checks after bench_time is then the result of one job: the last run's.
BENCH_REPEAT_UNDER=${BENCH_REPEAT_UNDER:-2}
BENCH_RUNS=${BENCH_RUNS:-5}

bench_time() {
  local __once= __before= __after= __fresh=()
  while [ $# -gt 0 ]; do
    case "$1" in
      --once) __once=1; shift ;;
      --before) __before=$2; shift 2 ;;
      --after) __after=$2; shift 2 ;;
      --fresh) __fresh+=("$2"); shift 2 ;;
      *) break ;;
    esac
  done
  local __sec=$1 __rss=$2
  shift 2
  local __tf __of __ef __kept
  __tf=$(mktemp "$BENCH_TMP/time-XXXXXX")
  __of=$(mktemp "$BENCH_TMP/out-XXXXXX")
  __ef=$(mktemp "$BENCH_TMP/err-XXXXXX")
  __kept=$(mktemp "$BENCH_TMP/err-XXXXXX")
  local __rc=0 __run=0 __status __t0 __t1 __m __peak=0 __us __runs=()
  local __limit=$(( BENCH_REPEAT_UNDER * 1000000 ))
  while :; do
    __run=$(( __run + 1 ))
    if [ ${#__fresh[@]} -gt 0 ]; then rm -f -- "${__fresh[@]}"; fi
    rm -f "$__of"
    if [ -n "$__before" ]; then "$__before"; fi
    __status=0
    __t0=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$__tf" "$@" >"$__of" 2>"$__ef" || __status=$?
    __t1=$EPOCHREALTIME
    # The messages shown are one run's: the first failed one's, else the last one's.
    if [ "$__rc" -eq 0 ]; then
      __rc=$__status
      mv -f "$__ef" "$__kept"
    fi
    # A failed command's status line comes before the figure.
    read -r __m < <(tail -n 1 "$__tf") || __m=0
    case "$__m" in '' | *[!0-9]*) __m=0 ;; esac
    [ "$__m" -le "$__peak" ] || __peak=$__m
    # The clock's six decimals (whatever the locale's decimal sign) as whole microseconds.
    __us=$(( 10#${__t1//[!0-9]/} - 10#${__t0//[!0-9]/} ))
    __runs+=("$__us")
    if [ -n "$__after" ]; then "$__after"; fi
    if [ -n "$__once" ] || [ "$__run" -ge "$BENCH_RUNS" ] || [ "${__runs[0]}" -ge "$__limit" ]; then break; fi
  done
  cat "$__kept" >&2
  rm -f "$__tf" "$__of" "$__ef" "$__kept"
  printf -v "$__sec" '%s' "$(bench_median "${__runs[@]}" | LC_ALL=C awk '{ printf "%.3f", $1 / 1e6 }')"
  printf -v "$__rss" '%s' "$(( (__peak + 1023) / 1024 ))"
  return $__rc
}

# Runs one of the editor's benchmark programs (a real main window; under xvfb-run when there is no
# display) with HOME and the XDG folders under `home`. The program times its own work and writes
# its seconds and peak RSS as the last line of its output (the editor logs there as well): they go
# to the variables named. Usage: bench_editor_run NAME HOME SECONDS_VAR RSS_VAR PROGRAM ARGS...
bench_editor_run() {
  local name=$1 home=$2 s_var=$3 rss_var=$4
  shift 4
  mkdir -p "$home"
  local run=(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
             XDG_STATE_HOME="$home/state" TMPDIR="$BENCH_TMP" "$@")
  [ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
  local out="$BENCH_TMP/$name-ours.out" err="$BENCH_TMP/$name-ours.err"
  "${run[@]}" >"$out" 2>"$err" || echo "bench $name: $(cat "$err")" >&2
  local s=0 rss=0
  read -r s rss < <(tail -n 1 "$out") || true
  printf -v "$s_var" '%s' "${s:-0}"
  printf -v "$rss_var" '%s' "${rss:-0}"
  rm -f "$out" "$err"
}

# For --before of a command that edits its file in place: $ours made a fresh copy of $in (the
# conversion benchmarks' names for the two).
bench_ours_from_in() {
  cp "$in" "$ours"
}

# The same for a peer doing that job: ours converts a file in place, so the peer rewrites its own
# copy as a user would with a tool that writes a new file, `tool <"$peer" >"$peer.new" && mv
# "$peer.new" "$peer"` (the name given --fresh), and the rename frees the replaced file as ours
# must free the one it replaced. Writing a new file beside the input and replacing nothing left
# the peer a part of the job undone.
bench_peer_from_in() {
  cp "$in" "$peer"
}

# The middle value (the mean of the two middle ones for an even count), as given when there is
# one value.
bench_median() {
  printf '%s\n' "$@" | LC_ALL=C sort -g | LC_ALL=C awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.6f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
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
