# Glyph lines beside pango-view rendering the same lines as markup: 10,000 lines of 200
# characters (20 colour runs, a bold and an underline run each) in screens of 100 lines, each
# screen written as a PNG by both; the redraw of a cached 100-line screen (goal: under 16 ms);
# and one line of 1 MB (256 KB with --size small: pango-view takes time by the square of the
# line's length). Runs under its own X display.
if [ -z "${QM_GLYPHS_IN_XVFB:-}" ]; then
  QM_GLYPHS_IN_XVFB=1 xvfb-run -a -s "-screen 0 1600x1200x24" \
    bash -c 'set -euo pipefail; source "$1"; source "$2"' _ "$here/lib.sh" "$here/cases/glyphs.sh"
else
  gl_dir="$BENCH_TMP/glyphs"
  mkdir -p "$gl_dir"
  gl_lines=10000
  if [ "$BENCH_SIZE" = full ]; then gl_long=1048576 gl_long_name=1mb; else gl_long=262144 gl_long_name=256kb; fi
  gl_font="DejaVu Sans Mono 10"
  "$BENCH_BIN/bench_glyphs" markup "$gl_dir" "$gl_lines" 100

  # Shaping and drawing every line, one PNG per screen.
  bench_time ours ours_rss "$BENCH_BIN/bench_glyphs" draw "$gl_dir" "$gl_lines" 100
  bench_time peer peer_rss sh -c 'for f in "$0"/chunk-*.txt; do
      pango-view -q --markup --font="$1" --margin=0 -o "${f%.txt}-peer.png" "$f" || exit 1; done' "$gl_dir" "$gl_font"
  gl_flag=
  gl_screens=$(ls "$gl_dir"/chunk-*.txt | wc -l)
  [ "$(ls "$gl_dir"/ours-*.png | wc -l)" = "$gl_screens" ] || gl_flag=mismatch
  [ "$(file -b "$gl_dir/ours-0.png" | cut -d, -f2)" = "$(file -b "$gl_dir/chunk-0-peer.png" | cut -d, -f2)" ] || gl_flag=mismatch
  bench_report "glyphs-$gl_lines-lines" "$ours" "$peer" "$ours_rss" pango-view $gl_flag
  rm -f "$gl_dir"/*.png

  # A cached screen redrawn: seconds per redraw, beside pango-view drawing that screen once.
  # The program's own figures (seconds per redraw, seconds of the long line) are taken from
  # every run, and their median is compared.
  gl_figures=()
  gl_collect() { gl_figures+=("$(cat "$gl_figure")"); }
  gl_figure="$gl_dir/redraw.txt"
  bench_time --after gl_collect gl_total ours_rss sh -c '"$0" redraw "$1" 100 200 > "$1/redraw.txt"' "$BENCH_BIN/bench_glyphs" "$gl_dir"
  ours=$(bench_median "${gl_figures[@]}")
  bench_time peer peer_rss pango-view -q --markup --font="$gl_font" --margin=0 -o "$gl_dir/screen-peer.png" "$gl_dir/screen.txt"
  bench_report glyphs-redraw-100-lines "$ours" "$peer" "$ours_rss" pango-view
  awk -v s="$ours" 'BEGIN { printf "  redraw goal under 0.016s: %s\n", (s < 0.016 ? "met" : "missed") }'

  # One long line: shaped whole, drawn where it shows on a 1600 px row (pango-view ellipsizes it
  # to the same width).
  gl_figures=()
  gl_figure="$gl_dir/long-time.txt"
  bench_time --after gl_collect _s ours_rss sh -c '"$0" long "$1" "$2" > "$1/long-time.txt"' "$BENCH_BIN/bench_glyphs" "$gl_dir" "$gl_long"
  ours=$(bench_median "${gl_figures[@]}")
  bench_time peer peer_rss pango-view -q --markup --font="$gl_font" --margin=0 -w 1200 --ellipsize=end \
    -o "$gl_dir/long-peer.png" "$gl_dir/long.txt"
  bench_report "glyphs-$gl_long_name-line" "$ours" "$peer" "$ours_rss" pango-view
  rm -rf "$gl_dir"
fi
