# One line typed a character at a time: a macro of 60,000 typed characters (small: 10,000)
# played by the macro run dialog into the empty first line of a file from the main window,
# beside ed appending the same characters to the line one command each ("1s/$/v/", ..., written
# before, untimed) on a copy; ours must equal ed's output. The program times the playback
# itself (the file's opening left out) and reports its own peak RSS. Needs a display; without
# one it runs under xvfb-run.
count=$( [ "$BENCH_SIZE" = full ] && echo 60000 || echo 10000 )
in="$BENCH_TMP/typeline-in.txt"
printf '\n' >"$in"
ours="$BENCH_TMP/typeline-ours.txt"
home="$BENCH_TMP/typeline-home"
rm -rf "$home"
bench_editor_run type-line "$home" ours_s ours_rss "$BENCH_BIN/bench_typeline" "$in" "$ours" "$count"
peer="$BENCH_TMP/typeline-peer.txt"
script="$BENCH_TMP/typeline-peer.ed"
awk -v n="$count" 'BEGIN { t = "value = x + 1; "; for (i = 0; i < n; i++) printf "1s/$/%s/\n", substr(t, i % length(t) + 1, 1); print "w"; print "q" }' >"$script"
bench_time --before bench_peer_from_in peer_s peer_rss sh -c "ed -s '$peer' < '$script'"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
echo "bench type-line: $count characters in ${ours_s}s" >&2
bench_report type-line "${ours_s:-0}" "$peer_s" "${ours_rss:-0}" ed "$flag" "$peer_rss"
rm -rf "$in" "$ours" "$peer" "$script" "$home"
