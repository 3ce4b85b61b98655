# Our notebook with 1,000 tabs in rows beside the toolkit's notebook (one scrolling row):
# adding the pages, then renaming one of them 400 times, each until painted. Needs a display; without
# one it runs under xvfb-run.
pages=1000
if [ -n "${DISPLAY:-}" ]; then
  out=$("$BENCH_BIN/bench_notebook" "$pages")
else
  out=$(xvfb-run -a -s "-screen 0 1600x1200x24" "$BENCH_BIN/bench_notebook" "$pages")
fi
read -r add_ours add_peer ren_ours ren_peer rss <<<"$out"
bench_report notebook_add_1000 "$add_ours" "$add_peer" "$rss" wxAuiNotebook
bench_report notebook_rename_400 "$ren_ours" "$ren_peer" "$rss" wxAuiNotebook
