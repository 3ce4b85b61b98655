# A project's directory folder over a generated tree (100,000 files; 10,000 with --size small)
# expanded with the filter "*.c;*.h", beside find with the same -iname parts; the sets of
# paths must be equal.
bench_project_expand() {
  local files=10000
  [ "$BENCH_SIZE" = full ] && files=100000
  local dirs=$(( files / 100 ))
  local prj="$BENCH_TMP/project"
  mkdir -p "$prj/tree" "$BENCH_TMP/config"
  (cd "$prj/tree" && for d in $(seq 1 "$dirs"); do
     mkdir -p "g$(( d % 10 ))/d$d" && (cd "g$(( d % 10 ))/d$d" && for f in $(seq 1 25); do
       : > "f$f.c"; : > "F$f.H"; : > "f$f.txt"; : > "g$f.cpp"; done)
   done)
  cat >"$prj/p.prj" <<XML
<?xml version="1.0" encoding="ASCII"?>
<PRJ>
  <Project_ID><Signature>QM Proj: v.1</Signature></Project_ID>
  <Group_Filter><OF Name="tree/">*.c;*.h</OF></Group_Filter>
</PRJ>
XML
  find "$prj/tree" >/dev/null  # both walk a warm directory cache
  local ours_s ours_rss peer_s peer_rss
  bench_time --fresh "$BENCH_TMP/pe-ours" ours_s ours_rss sh -c "XDG_CONFIG_HOME=\"$BENCH_TMP/config\" \"$BENCH_BIN/bench_projectexpand\" \"$prj/p.prj\" tree/ \"$BENCH_TMP/pe-ours\""
  bench_time --fresh "$BENCH_TMP/pe-peer" peer_s peer_rss sh -c "find \"$prj/tree\" -type f \\( -iname '*.c' -o -iname '*.h' \\) > \"$BENCH_TMP/pe-peer\""
  local flag=
  if ! cmp -s <(sort "$BENCH_TMP/pe-ours") <(sort "$BENCH_TMP/pe-peer"); then flag=mismatch; fi
  [ "$(wc -l < "$BENCH_TMP/pe-ours")" -eq $(( dirs * 50 )) ] || flag=mismatch
  bench_report project-expand "$ours_s" "$peer_s" "$ours_rss" find "$flag" "$peer_rss"
  rm -rf "$prj"
}
bench_project_expand
