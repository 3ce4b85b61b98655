# Opening a 1 GiB file (its working copy), a one-byte edit and saving it back, beside cp copying
# the file there and back; both results must be equal. Our save flushes the saved file to the disk
# before it replaces the old one (no crash may cost the user the file), so the peer that does the
# same durable work flushes the file it wrote back too (coreutils sync FILE: fsync). The indented
# line after the result says so and gives plain cp, without the flush, for reference.
seed="$BENCH_TMP/opensave-seed.txt"
awk 'BEGIN { for (i = 0; i < 4000; i++) print "line " i " of the file that is opened, edited and saved" }' >"$seed"
file="$BENCH_TMP/opensave.txt"
bench_grow "$seed" "$file" "$(bench_mb 1024)"
session="$BENCH_TMP/opensave-session"
mkdir -p "$session"
peer="$BENCH_TMP/opensave-peer.txt"
cp "$file" "$peer"
offset=$(( $(stat -c %s "$file") / 2 ))
# Freeing a gigabyte (the file a save replaces, a copy removed) keeps the disk busy after a
# command has ended, and whichever command runs next pays for it. So each side runs three times,
# the two taking turns to go first, every run after a sync, and the median of each is compared
# (bench_time's own repeats, one side after the other without a sync, are left out).
ours_runs=() peer_runs=()
run_ours() {
  sync
  bench_time --once t ours_rss "$BENCH_BIN/bench_opensave" "$file" "$session" "$offset" 88
  ours_runs+=("$t")
}
run_peer() {
  sync
  bench_time --once t peer_rss bash -c 'cp "$1" "$1.work" && cp "$1.work" "$1" && sync "$1" && rm -f "$1.work"' _ "$peer"
  peer_runs+=("$t")
}
for round in 1 2 3; do
  if [ $((round % 2)) -eq 1 ]; then run_ours; run_peer; else run_peer; run_ours; fi
done
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
ours_s=$(median "${ours_runs[@]}")
peer_s=$(median "${peer_runs[@]}")
cp "$file" "$peer.plain"
sync
bench_time --once plain_s plain_rss bash -c 'cp "$1" "$1.work" && cp "$1.work" "$1" && rm -f "$1.work"' _ "$peer.plain"
rm -f "$peer.plain"
printf 'X' | dd of="$peer" bs=1 seek="$offset" conv=notrunc status=none
flag=
cmp -s "$file" "$peer" || flag=mismatch
bench_report open-save "$ours_s" "$peer_s" "$ours_rss" cp $flag
plain_ratio=$(awk -v a="$ours_s" -v b="$plain_s" 'BEGIN{ if (b > 0) printf "%.2f", a/b; else print "inf" }')
echo "  open-save peer: cp there and back, then sync of the file written back (our save flushes it too); medians of three runs each (ours ${ours_runs[*]}; peer ${peer_runs[*]}); plain cp without the flush took ${plain_s}s (ours/plain $plain_ratio)"
rm -rf "$seed" "$file" "$peer" "$session"
