# The "Function List" pane in the editor's main window: Refresh to a filled tree for one C file
# of 50 MB (small: 6 MB) beside ctags listing the same file, and the time an Enter key takes in
# a document of 20,000 listed functions with the pane shown, beside the same with it hidden.
# Needs a display; without one it runs under xvfb-run with its own home. Sourced by bench/run.
fp_dir="$BENCH_TMP/funclist-pane"
mkdir -p "$fp_dir/words" "$fp_dir/home"
bench_c_words "$fp_dir/words"
big="$fp_dir/big.c"
bench_c_functions "$(bench_sized 50 6)" >"$big"
many="$fp_dir/many.c"
awk 'BEGIN { for (n = 0; n < 20000; n++) printf "int g%d(int a) {\n  return a;\n}\n", n }' >"$many"
home="$fp_dir/home"
run=(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
     XDG_STATE_HOME="$home/state" TMPDIR="$BENCH_TMP" "$BENCH_BIN/bench_funclistpane" "$fp_dir/words" "$big" "$many")
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
out="$fp_dir/ours.out"
# The peak printed beside ctags's is the pane program's own: the editor holding the 50 MB
# document and its list (the later small list and the Enter rounds stay under it).
/usr/bin/time -f '%M' -o "$fp_dir/ours.time" "${run[@]}" >"$out" 2>"$fp_dir/ours.err" ||
  echo "bench funclist-pane: $(tail -n 3 "$fp_dir/ours.err")" >&2
ours_kb=$(tail -n 1 "$fp_dir/ours.time" 2>/dev/null)
case "$ours_kb" in '' | *[!0-9]*) ours_kb=0 ;; esac
# The editor logs to standard output as well: the figures are the lines named below.
read -r _ refresh_s refresh_n < <(grep '^refresh ' "$out") || true
read -r _ shown_ms _ shown_n < <(grep '^enter-shown ' "$out") || true
read -r _ hidden_ms _ _ < <(grep '^enter-hidden ' "$out") || true
# The pane program's figures are of its one run, so ctags runs once too.
bench_time --once peer_s peer_rss sh -c "ctags -x --kinds-c=f --language-force=C '$big' > '$fp_dir/big.ctags'"
# The tree holds the word file's one group node and an entry for each function ctags lists.
peer_n=$(wc -l <"$fp_dir/big.ctags")
flag=
[ "${refresh_n:-0}" -eq $((peer_n + 1)) ] || flag=mismatch
bench_report funclist-pane-refresh "${refresh_s:-0}" "$peer_s" "$(( (ours_kb + 1023) / 1024 ))" ctags "$flag" "$peer_rss"
flag=
[ "${shown_n:-0}" -ge 20000 ] || flag=mismatch
# Both are milliseconds of one key: the hidden pane is the reference, not a full-size job.
BENCH_SIZE=small bench_report funclist-pane-enter-ms "${shown_ms:-0}" "${hidden_ms:-0}" 0 "hidden pane" $flag
[ -n "${BENCH_KEEP:-}" ] || rm -rf "$fp_dir"
