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
bench_editor_run macro-play "$home" ours_s ours_rss "$BENCH_BIN/bench_macroplay" "$in" "$ours"
peer="$BENCH_TMP/macro-peer.c"
script="$BENCH_TMP/macro-peer.ed"
awk -v n="$lines" 'BEGIN { for (i = 1; i <= n; i++) printf "%ds/^/\\/\\/ /\n", i; print "w"; print "q" }' >"$script"
bench_time --before bench_peer_from_in peer_s peer_rss sh -c "ed -s '$peer' < '$script'"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
echo "bench macro-play: $lines lines in ${ours_s}s" >&2
bench_report macro-play "${ours_s:-0}" "$peer_s" "${ours_rss:-0}" ed "$flag" "$peer_rss"
rm -rf "$in" "$ours" "$peer" "$script" "$home"
