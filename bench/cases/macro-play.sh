# A quick-record macro (Home, "// " typed a character at a time, Down) played by the macro run
# dialog to the end of a C file of 100,000 lines (small: 20,000) from the main window, beside
# ed carrying out the same edit a command for each line ("1s/^/\/\/ /", "2s/^/...", written
# before, untimed) on a copy; ours must equal ed's output. (sed makes the whole file's edit in a
# few milliseconds: it does not measure a step for each line.) The program
# times the playback itself (the file's opening left out) and reports its own peak RSS. Needs a
# display; without one it runs under xvfb-run.
lines=$( [ "$BENCH_SIZE" = full ] && echo 100000 || echo 20000 )
in="$BENCH_TMP/macro-in.c"
awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++) printf "int value_%d = %d; /* entry %d of the generated table */\n", i, i * 7, i }' >"$in"
ours="$BENCH_TMP/macro-ours.c"
home="$BENCH_TMP/macro-home"
rm -rf "$home"
mkdir -p "$home"
run=(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
     XDG_STATE_HOME="$home/state" TMPDIR="$BENCH_TMP" "$BENCH_BIN/bench_macroplay" "$in" "$ours")
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
out="$BENCH_TMP/macro-ours.out"
"${run[@]}" >"$out" 2>"$BENCH_TMP/macro-ours.err" || echo "bench macro-play: $(cat "$BENCH_TMP/macro-ours.err")" >&2
# The editor logs to standard output as well; its own figures are the last line.
ours_s=0 ours_rss=0
read -r ours_s ours_rss < <(tail -n 1 "$out") || true
peer="$BENCH_TMP/macro-peer.c"
script="$BENCH_TMP/macro-peer.ed"
awk -v n="$lines" 'BEGIN { for (i = 1; i <= n; i++) printf "%ds/^/\\/\\/ /\n", i; print "w"; print "q" }' >"$script"
bench_time --before bench_peer_from_in peer_s peer_rss sh -c "ed -s '$peer' < '$script'"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
echo "bench macro-play: $lines lines in ${ours_s}s" >&2
bench_report macro-play "${ours_s:-0}" "$peer_s" "${ours_rss:-0}" ed "$flag" "$peer_rss"
rm -rf "$in" "$ours" "$peer" "$script" "$out" "$BENCH_TMP/macro-ours.err" "$home"
