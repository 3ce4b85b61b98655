# The function list worker beside ctags: one generated C file, a project of generated C files,
# and the project again from the worker's cache. The function names must agree with ctags's.
dir="$BENCH_TMP/funclist"
mkdir -p "$dir/words" "$dir/project"
# Function groups for the project's small files; the large file takes the function string.
bench_c_words "$dir/words"

funclist_names() {  # ctags -x output -> file:name, sorted, once each
  awk '{ n = split($4, p, "/"); print p[n] ":" $1 }' | LC_ALL=C sort -u
}

# One large file.
big="$dir/big.c"
size=$(bench_sized 50 6)
bench_c_functions "$size" >"$big"
echo "$big" >"$dir/big.list"
# The worker's search is timed by the program itself (OUT.times); when the runs are repeated,
# the median of their figures is taken.
funclist_times=()
funclist_collect() { funclist_times+=("$(cat "$funclist_out.times")"); }
funclist_out="$dir/big.ours"
bench_time --after funclist_collect _s ours_rss "$BENCH_BIN/bench_funclist" "$dir/words" "$dir/big.list" "$dir/big.ours"
ours_s=$(bench_median "${funclist_times[@]}")
bench_time --fresh "$dir/big.ctags" peer_s peer_rss sh -c "ctags -x --kinds-c=f --language-force=C '$big' > '$dir/big.ctags'"
funclist_names <"$dir/big.ctags" >"$dir/big.peer"
LC_ALL=C sort -u "$dir/big.ours" -o "$dir/big.ours"
flag=
cmp -s "$dir/big.ours" "$dir/big.peer" || flag=mismatch
bench_report funclist-file "$ours_s" "$peer_s" "$ours_rss" ctags "$flag" "$peer_rss"

# A project of small files, then the same again from the cache.
if [ "$BENCH_SIZE" = full ]; then count=10000; else count=1000; fi
awk -v dir="$dir/project" -v count="$count" 'BEGIN { for (i = 0; i < count; i++) {
  f = sprintf("%s/m%05d.c", dir, i);
  for (k = 0; k < 8; k++) printf "int m%d_%d(int a) {\n  if (a) { return %d; }\n  return a;\n}\n", i, k, k > f;
  close(f) } }'
ls "$dir/project"/*.c >"$dir/project.list"
funclist_times=()
funclist_out="$dir/project.ours"
bench_time --after funclist_collect _s ours_rss "$BENCH_BIN/bench_funclist" "$dir/words" "$dir/project.list" "$dir/project.ours" warm
cold=$(bench_median $(printf '%s\n' "${funclist_times[@]}" | cut -d' ' -f1))
warm=$(bench_median $(printf '%s\n' "${funclist_times[@]}" | cut -d' ' -f2))
bench_time --fresh "$dir/project.ctags" peer_s peer_rss sh -c "ls '$dir/project'/*.c | xargs ctags -x --kinds-c=f --language-force=C > '$dir/project.ctags'"
funclist_names <"$dir/project.ctags" >"$dir/project.peer"
LC_ALL=C sort -u "$dir/project.ours" -o "$dir/project.ours"
LC_ALL=C sort -u "$dir/project.ours.warm" -o "$dir/project.ours.warm"
flag=
cmp -s "$dir/project.ours" "$dir/project.peer" || flag=mismatch
bench_report funclist-project "$cold" "$peer_s" "$ours_rss" ctags "$flag" "$peer_rss"
flag=
cmp -s "$dir/project.ours.warm" "$dir/project.peer" || flag=mismatch
bench_report funclist-warm "$warm" "$peer_s" "$ours_rss" ctags "$flag" "$peer_rss"
[ -n "${BENCH_KEEP:-}" ] || rm -rf "$dir"
