# The editor sorting the current document (1 GiB of random lines; small: 50 MB) with the
# system's sort from the main window, beside sort alone on the same bytes with the same order:
# the sort window's default order is the dictionary order, so the editor runs `sort -d`, which
# takes about three times the CPU of a plain `sort`; the peer runs the same command. The
# document's text afterwards must equal sort's output. Needs a display; without one it runs
# under xvfb-run.
# Sort sizes its buffer by the memory free when it starts (an eighth of the memory at the
# least): a sort that starts just after another's end has that one's buffer free, one that
# starts after a gigabyte was written has that much less. The editor sorts its working copy, which
# it writes at the file's opening just before; so the peer sorts a copy of the input written just
# before its run too (untimed), and each side runs twice in the order ours, sort, sort, ours:
# every run then starts after a sort's end and a copy's write, and the line gives each side's mean.
in="$BENCH_TMP/sort-in.txt"
awk 'BEGIN { srand(5); for (i = 0; i < 200000; i++) printf "%08d %s line %d\n", int(rand() * 1e8), substr("abcdefghijklmnopqrstuvwxyz", 1 + int(rand() * 20)), i }' >"$BENCH_TMP/sort-seed.txt"
bench_grow "$BENCH_TMP/sort-seed.txt" "$in" "$(bench_sized 1024 50)"
ours="$BENCH_TMP/sort-ours.txt"
home="$BENCH_TMP/sort-home"
mkdir -p "$home"
run=(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
     XDG_STATE_HOME="$home/state" TMPDIR="$BENCH_TMP" "$BENCH_BIN/bench_sortfile" "$in" "$ours")
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
out="$BENCH_TMP/sort-ours.out"
peer_out="$BENCH_TMP/sort-peer.txt"
peer_in="$BENCH_TMP/sort-peer-in.txt"
ours_runs=() ours_rss=0 peer_runs=() peer_rss=0 flag=
sort_ours() {
  rm -f "$ours"
  # The program times the run itself (the file's opening left out) and reports its own peak RSS.
  "${run[@]}" >"$out" 2>"$BENCH_TMP/sort-ours.err" || echo "bench sort-file: $(cat "$BENCH_TMP/sort-ours.err")" >&2
  # The editor logs to standard output as well; its own figures are the last line.
  local s=0 rss=0
  read -r s rss < <(tail -n 1 "$out") || true
  ours_runs+=("${s:-0}")
  [ "${rss:-0}" -le "$ours_rss" ] || ours_rss=$rss
  [ -s "$peer_out" ] && ! cmp -s "$ours" "$peer_out" && flag=mismatch
  rm -f "$out" "$BENCH_TMP/sort-ours.err"
}
sort_peer() {
  local s rss
  rm -f "$peer_out" "$peer_in"
  cp "$in" "$peer_in"
  bench_time --once s rss sh -c "sort -d '$peer_in' > '$peer_out'"
  peer_runs+=("$s")
  [ "$rss" -le "$peer_rss" ] || peer_rss=$rss
  cmp -s "$ours" "$peer_out" || flag=mismatch
}
sort_ours
sort_peer
sort_peer
sort_ours
ours_s=$(bench_median "${ours_runs[@]}" | LC_ALL=C awk '{ printf "%.3f", $1 }')
peer_s=$(bench_median "${peer_runs[@]}" | LC_ALL=C awk '{ printf "%.3f", $1 }')
echo "bench sort-file: runs in order: ours ${ours_runs[0]}s, sort -d ${peer_runs[0]}s, sort -d ${peer_runs[1]}s, ours ${ours_runs[1]}s" >&2
bench_report sort-file "$ours_s" "$peer_s" "$ours_rss" "sort -d" "$flag" "$peer_rss"
rm -f "$in" "$ours" "$peer_out" "$peer_in" "$BENCH_TMP/sort-seed.txt"
