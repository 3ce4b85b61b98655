# The result report of a two-file compare (load, compare, aligned rows, report of all rows)
# beside diff writing its normal output to a file, on 100,000-line files with 1 % of the lines
# changed (20,000 for --size small). Block counts must agree. Sourced by bench/run.
. "$(dirname "${BASH_SOURCE[0]}")/../compare_lib.sh"

crep_base="$BENCH_TMP/crep-base.txt"
crep_edit="$BENCH_TMP/crep-edit.txt"
if [ "$BENCH_SIZE" = full ]; then crep_lines=100000; else crep_lines=20000; fi
cmp_make_base "$crep_base" "$crep_lines"
cmp_make_edit "$crep_base" "$crep_edit" 0.01 41
mine=$("$BENCH_BIN/bench_report" "$crep_base" "$crep_edit" "$BENCH_TMP/crep-report.txt" || true)
theirs=$(cmp_diff_counts "$crep_base" "$crep_edit")
flag=
[ "$mine" = "$theirs" ] || flag=mismatch
bench_time ours_s ours_rss "$BENCH_BIN/bench_report" "$crep_base" "$crep_edit" "$BENCH_TMP/crep-report.txt"
bench_time peer_s peer_rss sh -c 'diff "$0" "$1" >"$2"; [ $? -le 1 ]' "$crep_base" "$crep_edit" "$BENCH_TMP/crep-diff.txt"
bench_report compare-report "$ours_s" "$peer_s" "$ours_rss" diff "$flag" "$peer_rss"
[ -z "$flag" ] || echo "  ours: $mine / diff: $theirs"
rm -f "$crep_base" "$crep_edit" "$BENCH_TMP/crep-report.txt" "$BENCH_TMP/crep-diff.txt"
