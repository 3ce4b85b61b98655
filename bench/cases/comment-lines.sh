# Every line of a C file (257 MB; small: 50 MB) given the language's line comment from the main
# window (Select All, Comment Add), beside sed putting "//" before every line of a copy; ours
# must equal sed's output. The program times the command itself (the file's opening left out)
# and reports its own peak RSS, which the history of the one undo step (the old text and the
# new) keeps to a small multiple of the file. Needs a display; without one it runs under
# xvfb-run.
seed="$BENCH_TMP/comment-seed.c"
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "int value_%d = %d; /* entry %d of the generated table */\n", i, i * 7, i }' >"$seed"
in="$BENCH_TMP/comment-in.c"
bench_grow "$seed" "$in" "$(bench_sized 257 50)"
ours="$BENCH_TMP/comment-ours.c"
home="$BENCH_TMP/comment-home"
bench_editor_run comment-lines "$home" ours_s ours_rss "$BENCH_BIN/bench_commentlines" "$in" "$ours"
peer="$BENCH_TMP/comment-peer.c"
bench_time --before bench_peer_from_in --fresh "$peer.new" peer_s peer_rss sh -c "sed 's|^|//|' '$peer' > '$peer.new' && mv '$peer.new' '$peer'"
flag=
cmp -s "$ours" "$peer" || flag=mismatch
bench_report comment-lines "${ours_s:-0}" "$peer_s" "${ours_rss:-0}" sed "$flag" "$peer_rss"
rm -rf "$in" "$ours" "$peer" "$seed" "$home"
