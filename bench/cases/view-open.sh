# Opening files of 256 MiB and 1 GiB (4 GiB with --size full) in a pane before the line index
# exists, then jumping through each: the segments around 99 evenly spaced places shown one after
# the other, then the last. The peer is dd reading the bytes of each segment ours showed, a run a
# place, into one file, as a user looks at those places of a file with the standard tools; ours
# writes the text of every segment it showed there too, and the two files must be the same. The
# goal is a time that does not grow with the file's size.
view_open_jumps=100
bench_view_open_one() {
  local label=$1 size=$2
  local in="$BENCH_TMP/view-$label.txt"
  bench_seq_file "$in" "$size"
  # A run before the timed ones reads the segments once, so that neither side pays for reading
  # them from the disk where the file no longer fits in memory beside it.
  "$BENCH_BIN/bench_viewopen" "$in" $view_open_jumps > /dev/null 2>&1 || true
  bench_time --fresh "$BENCH_TMP/vo-ours" ours_s ours_rss sh -c "\"$BENCH_BIN/bench_viewopen\" \"$in\" $view_open_jumps > \"$BENCH_TMP/vo-ours\" 2> \"$BENCH_TMP/vo-steps\""
  local reads
  reads=$(awk -v f="$in" '$1 == "range" { printf "dd if=\"%s\" bs=%.0f count=1 skip=%.0f iflag=skip_bytes,fullblock status=none\n", f, $3 - $2, $2 }' "$BENCH_TMP/vo-steps")
  bench_time --fresh "$BENCH_TMP/vo-peer" peer_s peer_rss sh -c "{
$reads
} > \"$BENCH_TMP/vo-peer\""
  local flag=
  [ "$(grep -c '^range ' "$BENCH_TMP/vo-steps")" -eq "$view_open_jumps" ] || flag=mismatch
  cmp -s "$BENCH_TMP/vo-ours" "$BENCH_TMP/vo-peer" || flag=mismatch
  bench_report "view-open-$label" "$ours_s" "$peer_s" "$ours_rss" dd "$flag" "$peer_rss"
  echo "bench view-open-$label: $(head -n 1 "$BENCH_TMP/vo-steps")"
  rm -f "$in" "$BENCH_TMP/vo-ours" "$BENCH_TMP/vo-peer"
}
bench_view_open_one 256m "$(bench_mb 256)"
bench_view_open_one 1g "$(bench_mb 1024)"
if [ "$BENCH_SIZE" = full ]; then
  free_kb=$(df -Pk "$BENCH_TMP" | awk 'NR==2 {print $4}')
  if [ "$free_kb" -gt $(( 6 * 1024 * 1024 )) ]; then
    bench_view_open_one 4g $(( 4096 * 1048576 ))
  else
    echo "bench view-open-4g: skipped, not enough free disk"
  fi
fi
