# Inputs of the compare benchmarks: a base file of code-like lines, an edited copy, and the
# block and line counts of diff. Sourced by bench/cases/compare.sh and session-compare.sh.

cmp_make_base() {  # file lines
  awk -v n="$2" 'BEGIN {
    srand(7)
    split("} {  return 0; # end break; else", common, " ")
    for (i = 1; i <= n; i++) {
      r = rand()
      if (r < 0.04) print ""
      else if (r < 0.10) print "    " common[int(rand() * 6) + 1]
      else printf "line %d value %d %s %x\n", i, int(rand() * 100000), (rand() < 0.5 ? "alpha" : "beta"), int(rand() * 4096)
    }
  }' > "$1"
}

cmp_make_edit() {  # base out fraction seed
  awk -v p="$3" -v seed="$4" 'BEGIN { srand(seed) }
  {
    r = rand()
    if (r < p / 3) next
    else if (r < 2 * p / 3) print $0 " edited"
    else if (r < p) { print "inserted " NR " " int(rand() * 1000); print }
    else print
  }' "$1" > "$2"
}

# Counts of diff's normal output: blocks, lines of the first and of the second file.
cmp_diff_counts() {
  { diff "$1" "$2" || [ $? -eq 1 ]; } | awk '/^[0-9]/ { b++ } /^< / { l1++ } /^> / { l2++ }
    END { printf "blocks=%d changed1=%d changed2=%d\n", b, l1, l2 }'
}

cmp_make_padded_base() {  # file lines bytes: lines of about bytes/lines bytes, the base with a padded tail
  cmp_make_base "$1.tmp" "$2"
  awk -v w=$(( $3 / $2 - 2 )) '{ s = $0; while (length(s) < w) s = s " pad"; print substr(s, 1, w) }' "$1.tmp" >"$1"
  rm -f "$1.tmp"
}
