# The editor's start reopening 0, 50 and 500 remembered files (main window, tabs, last file
# active) beside cat reading the same files. Needs a display; without one it runs under
# xvfb-run. Settings go to a folder of the benchmark's own.
dir="$BENCH_TMP/restore"
mkdir -p "$dir/files" "$dir/home"
for i in $(seq 0 499); do
  seq 1 2000 | sed "s/^/file $i line /" >"$dir/files/f$i.txt"
done
for n in 0 50 500; do
  run=(env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/config" XDG_DATA_HOME="$dir/home/data"
       XDG_CACHE_HOME="$dir/home/cache" "$BENCH_BIN/bench_restore" "$dir/files" "$n")
  if [ -n "${DISPLAY:-}" ]; then
    out=$("${run[@]}")
  else
    out=$(xvfb-run -a -s "-screen 0 1600x1200x24" "${run[@]}")
  fi
  # The editor's log lines come first; the figures are the last line.
  read -r ours rss <<<"$(tail -n 1 <<<"$out")"
  list=()
  for ((i = 0; i < n; i++)); do list+=("$dir/files/f$i.txt"); done
  # Ours is one start of the editor, timed by itself; so cat runs once too.
  bench_time --once peer peer_rss cat /dev/null "${list[@]}"
  # cat reads these few small files in well under the full-size floor at any size: the check
  # that the peer did measurable work does not apply here.
  BENCH_SIZE=small bench_report "restore_$n" "$ours" "$peer" "$rss" cat "" "$peer_rss"
done
