# The editor sorting the current document (1 GiB of random lines; small: 50 MB) with the
# system's sort from the main window, beside sort alone on the same bytes with the same order:
# the sort window's default order is the dictionary order, so the editor runs `sort -d`, which
# takes about three times the CPU of a plain `sort`; the peer runs the same command. The
# document's text afterwards must equal sort's output. Needs a display; without one it runs
# under xvfb-run.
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
# The program times the run itself (the file's opening left out) and reports its own peak RSS.
"${run[@]}" >"$out" 2>"$BENCH_TMP/sort-ours.err" || echo "bench sort-file: $(cat "$BENCH_TMP/sort-ours.err")" >&2
# The editor logs to standard output as well; its own figures are the last line.
read -r ours_s ours_rss < <(tail -n 1 "$out") || true
# Ours is one run of the editor, timed by itself; so sort runs once too.
bench_time --once peer_s peer_rss sh -c "sort -d '$in' > '$BENCH_TMP/sort-peer.txt'"
flag=
cmp -s "$ours" "$BENCH_TMP/sort-peer.txt" || flag=mismatch
bench_report sort-file "${ours_s:-0}" "$peer_s" "${ours_rss:-0}" "sort -d" "$flag" "$peer_rss"
rm -f "$in" "$ours" "$out" "$BENCH_TMP/sort-ours.err" "$BENCH_TMP/sort-peer.txt" "$BENCH_TMP/sort-seed.txt"
