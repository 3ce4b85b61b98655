# The result report of a two-file compare (load, compare, aligned rows, report of all rows) on
# files at the compare program's limits, 26,000,000 bytes in 100,000 lines, with 1 % of the lines
# changed (5,200,000 bytes in 20,000 lines for --size small), beside diff writing to a file:
# its normal output, and the listing that shows what the report shows, every line of both files
# once with its mark (unified output with the whole file as context). Block counts must agree.
# Sourced by bench/run.
. "$(dirname "${BASH_SOURCE[0]}")/../compare_lib.sh"

crep_base="$BENCH_TMP/crep-base.txt"
crep_edit="$BENCH_TMP/crep-edit.txt"
if [ "$BENCH_SIZE" = full ]; then crep_lines=100000; crep_bytes=26000000; else
  crep_lines=20000; crep_bytes=5200000; fi
cmp_make_padded_base "$crep_base" "$crep_lines" "$crep_bytes"
cmp_make_edit "$crep_base" "$crep_edit" 0.01 41
# The edit may add lines; keep both files within the limits.
head -n "$crep_lines" "$crep_edit" | head -c "$crep_bytes" >"$crep_edit.cut" && mv "$crep_edit.cut" "$crep_edit"
mine=$("$BENCH_BIN/bench_report" "$crep_base" "$crep_edit" "$BENCH_TMP/crep-report.txt" || true)
theirs=$(cmp_diff_counts "$crep_base" "$crep_edit")
flag=
[ "$mine" = "$theirs" ] || flag=mismatch
crep_context=$(( 2 * crep_lines ))
# Every timed run writes a new file: truncating the 27 MB report of the check run above (or of
# the run before) would be timed as ours, and the same holds for diff's output.
bench_time --fresh "$BENCH_TMP/crep-report.txt" ours_s ours_rss "$BENCH_BIN/bench_report" "$crep_base" "$crep_edit" "$BENCH_TMP/crep-report.txt"
bench_time --fresh "$BENCH_TMP/crep-diff.txt" peer_s peer_rss sh -c 'diff "$0" "$1" >"$2"; [ $? -le 1 ]' "$crep_base" "$crep_edit" "$BENCH_TMP/crep-diff.txt"
bench_report compare-report "$ours_s" "$peer_s" "$ours_rss" diff "$flag" "$peer_rss"
bench_time --fresh "$BENCH_TMP/crep-diff.txt" whole_s whole_rss sh -c 'diff -U "$2" "$0" "$1" >"$3"; [ $? -le 1 ]' "$crep_base" "$crep_edit" "$crep_context" "$BENCH_TMP/crep-diff.txt"
bench_report compare-report-whole "$ours_s" "$whole_s" "$ours_rss" "diff -U" "$flag" "$whole_rss"
[ -z "$flag" ] || echo "  ours: $mine / diff: $theirs"
rm -f "$crep_base" "$crep_edit" "$BENCH_TMP/crep-report.txt" "$BENCH_TMP/crep-diff.txt"
