// Reformat of paragraphs: a first pass normalises line ends, NULs and leading white space; a
// second pass joins the lines of each paragraph and wraps them again.
#include "qmReformat.h"

#include <algorithm>

#include "qmColumns.h"
#include "qmTextTransforms.h"
#include "qmViewColRules.h"
#include "qmViewCore.h"

namespace {

constexpr wchar_t kReformatCR = L'\r';
constexpr wchar_t kReformatLF = L'\n';
constexpr long long kReformatMaxIndent = 100;

bool ReformatBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

class ReformatWorker {
 public:
  ReformatWorker(const PARAGRAPHSETTINGS& s, const qmReformatRules& r, std::vector<wchar_t>& out)
      : settings(s), rules(r), out(out), stops(qmConversionTabStops(r.tabStops)) {
    if (r.eolType == 0) eol = {kReformatCR, kReformatLF};
    else if (r.eolType == 2) eol = {kReformatCR};
    else eol = {kReformatLF};
    right = std::max<long long>(1, s.rightMargin);
  }

  // First pass: line ends, NULs, leading white space.
  void Normalise(const wchar_t* text, long long count, std::vector<wchar_t>& norm) {
    bool paragraphFirst = true, paragraphSecond = false;
    long long i = 0;
    while (i < count) {
      const long long j = i + qmColLineLength(text + i, count - i);
      long long end = 0;
      if (j < count) {
        if (text[j] == kReformatLF)
          end = 1;
        else if (j + 1 < count && text[j + 1] == kReformatLF)
          end = 2;
        else if (j + 2 < count && text[j + 1] == kReformatCR && text[j + 2] == kReformatLF)
          end = 3;
        else
          end = 1;
      }
      bool blankLine = true;
      for (long long k = i; k < j; ++k)
        if (text[k] != 0 && !ReformatBlank(text[k])) blankLine = false;
      const bool keepLead =
          blankLine || (!settings.specifyMargin && (paragraphFirst || (settings.hangingIndent && paragraphSecond)));
      bool leading = !keepLead;
      for (long long k = i; k < j; ++k) {
        const wchar_t c = text[k];
        if (c == 0) continue;
        if (leading && ReformatBlank(c)) continue;
        leading = false;
        norm.push_back(c);
      }
      if (end) norm.insert(norm.end(), eol.begin(), eol.end());
      if (blankLine) {
        paragraphFirst = true;
        paragraphSecond = false;
      } else {
        paragraphSecond = paragraphFirst;
        paragraphFirst = false;
      }
      i = j + end;
    }
  }

  // Second pass over the normalised text.
  void Wrap(const std::vector<wchar_t>& norm) {
    struct Line {
      long long start, length;
      bool terminated;
    };
    std::vector<Line> lines;
    const long long n = (long long)norm.size(), eolLength = (long long)eol.size();
    for (long long i = 0; i < n;) {
      long long j = i;
      while (j < n && !(norm[size_t(j)] == eol[0] && j + eolLength <= n &&
                        std::equal(eol.begin(), eol.end(), norm.begin() + j)))
        ++j;
      lines.push_back({i, j - i, j < n});
      i = j < n ? j + eolLength : n;
    }
    auto blank = [&](const Line& l) {
      for (long long k = 0; k < l.length; ++k)
        if (!ReformatBlank(norm[size_t(l.start + k)])) return false;
      return true;
    };
    for (size_t k = 0; k < lines.size();) {
      if (blank(lines[k])) {
        // Blank lines stay as they are.
        out.insert(out.end(), norm.begin() + lines[k].start, norm.begin() + lines[k].start + lines[k].length);
        if (lines[k].terminated) out.insert(out.end(), eol.begin(), eol.end());
        ++k;
        continue;
      }
      size_t m = k;
      while (m < lines.size() && !blank(lines[m])) ++m;
      std::vector<std::pair<const wchar_t*, long long>> paragraph;
      for (size_t t = k; t < m; ++t) paragraph.push_back({norm.data() + lines[t].start, lines[t].length});
      Paragraph(paragraph, lines[m - 1].terminated);
      k = m;
    }
  }

 private:
  long long Columns(const wchar_t* text, long long count, long long column = 0) const {
    for (long long i = 0; i < count; ++i) column += text[i] == L'\t' ? qmTabCells(column, stops) : 1;
    return column;
  }
  long long Columns(const std::vector<wchar_t>& text) const { return Columns(text.data(), (long long)text.size()); }
  static long long LeadLength(const wchar_t* text, long long count) {
    long long k = 0;
    while (k < count && ReformatBlank(text[k])) ++k;
    return k;
  }

  // Pads or fills a line and appends it; `overflow`: ended by the margin, not by the paragraph.
  void Emit(std::vector<wchar_t>& line, long long indent, bool overflow) {
    const long long pad = std::max(0LL, right - Columns(line));
    if (settings.alignment == qmREFORMAT_CENTRE)
      line.insert(line.begin(), size_t(pad / 2), L' ');
    else if (settings.alignment == qmREFORMAT_RIGHT)
      line.insert(line.begin(), size_t(pad), L' ');
    else if (settings.alignment == qmREFORMAT_FILL && overflow)
      qmReformatFill(line, indent, pad);
    out.insert(out.end(), line.begin(), line.end());
  }

  void Paragraph(const std::vector<std::pair<const wchar_t*, long long>>& lines, bool terminated) {
    // The indentation of the lines after the first, and what the first line starts with.
    std::vector<wchar_t> first, rest;
    long long firstStop = 0;  // where a break search on the first line stops
    if (!settings.specifyMargin) {
      const auto& source = settings.hangingIndent && lines.size() >= 2 ? lines[1] : lines[0];
      const long long lead = std::min(LeadLength(source.first, source.second), kReformatMaxIndent);
      rest.assign(source.first, source.first + lead);
      if (Columns(rest) >= right) rest.clear();
      firstStop = LeadLength(lines[0].first, lines[0].second);
    } else {
      const long long limit = right - 1;
      const long long left = std::clamp<long long>(std::min<long long>(settings.leftMargin, kReformatMaxIndent), 0, limit);
      const long long hang =
          std::clamp<long long>(std::min<long long>(settings.hangingIndentColumns, kReformatMaxIndent), 0, limit);
      first.assign(size_t(left), L' ');
      rest.assign(size_t(settings.hangingIndent && settings.alignment == qmREFORMAT_LEFT ? hang : left), L' ');
      firstStop = left;
    }
    // The joined text: a line end inside the paragraph becomes one space unless the line ends
    // in white space; in hanging mode the second line's own indentation is not copied.
    std::vector<wchar_t> joined;
    for (size_t t = 0; t < lines.size(); ++t) {
      const wchar_t* text = lines[t].first;
      long long count = lines[t].second;
      if (t > 0) {
        if (!joined.empty() && !ReformatBlank(joined.back())) joined.push_back(L' ');
        if (!settings.specifyMargin && settings.hangingIndent && t == 1) {
          const long long lead = LeadLength(text, count);
          text += lead;
          count -= lead;
        }
      }
      joined.insert(joined.end(), text, text + count);
    }

    std::vector<wchar_t> line = first;
    long long stop = firstStop;                                   // the indentation of this line
    long long keepAtLeast = settings.specifyMargin ? firstStop : 0;  // a line holds more than this
    long long column = Columns(line);
    bool emitted = false;
    const long long total = (long long)joined.size();
    for (long long p = 0; p < total;) {
      const wchar_t c = joined[size_t(p)];
      line.push_back(c);
      column = c == L'\t' ? column + qmTabCells(column, stops) : column + 1;
      ++p;
      if (column <= right || ReformatBlank(c)) continue;
      // Overflow: the nearest break opportunity, taken when what remains is wider than the
      // indentation plus one column.
      const long long size = (long long)line.size();
      const long long indentWidth = Columns(line.data(), stop);
      long long keep = -1, carry = 0;
      for (long long q = size - 1; q >= stop && q >= 0; --q) {
        const wchar_t b = line[size_t(q)];
        if (ReformatBlank(b)) {
          long long end = q;
          while (end > stop && ReformatBlank(line[size_t(end - 1)])) --end;
          if (Columns(line.data(), end) > indentWidth + 1) {
            keep = end;
            carry = size - (q + 1);
          }
          break;
        }
        if (b == L'-' && rules.breakHyphens && Columns(line.data(), q) < right) {
          if (Columns(line.data(), q + 1) > indentWidth + 1) {
            keep = q + 1;
            carry = size - (q + 1);
          }
          break;
        }
      }
      if (keep < 0) {
        // A word longer than the room: the line ends before the character that overflowed,
        // but it always takes one character beyond its indentation.
        keep = size - 1;
        carry = 1;
        if (keep <= keepAtLeast) {
          keep = size;
          carry = 0;
        }
      }
      line.resize(size_t(keep));
      Emit(line, stop, true);
      out.insert(out.end(), eol.begin(), eol.end());
      emitted = true;
      p -= carry;
      line = rest;
      stop = keepAtLeast = (long long)rest.size();
      column = Columns(line);
    }
    // The paragraph's last line: trailing white space removed, never into the indentation.
    long long end = (long long)line.size();
    while (end > stop && ReformatBlank(line[size_t(end - 1)])) --end;
    line.resize(size_t(end));
    if (emitted && end <= (long long)rest.size() && stop == (long long)rest.size()) {
      // Nothing came after the last break: no line of indentation alone.
      if (!terminated) out.resize(out.size() - eol.size());
    } else {
      Emit(line, stop, false);
      if (terminated) out.insert(out.end(), eol.begin(), eol.end());
    }
  }

  const PARAGRAPHSETTINGS& settings;
  const qmReformatRules& rules;
  std::vector<wchar_t>& out;
  std::vector<long long> stops;
  std::vector<wchar_t> eol;
  long long right = 80;
};

}  // namespace

void qmReformatFill(std::vector<wchar_t>& line, long long indent, long long extra) {
  if (extra <= 0) return;
  // The words after the indentation: where each begins.
  std::vector<size_t> starts;
  for (size_t i = size_t(std::max(0LL, indent)); i < line.size(); ++i)
    if (!ReformatBlank(line[i]) && (i == size_t(std::max(0LL, indent)) || ReformatBlank(line[i - 1])))
      starts.push_back(i);
  if (starts.size() < 2) return;
  const long long gaps = (long long)starts.size() - 1;
  const long long base = extra / gaps;
  long long rest = extra % gaps, step = 0, skip = 0;
  if (rest > 0) {
    step = gaps / rest;
    if (step == 1) {
      skip = gaps / (gaps - rest);
      if (skip == 1) skip = 0;
    }
  }
  std::vector<long long> add(size_t(gaps), base);
  for (long long g = 1; g <= gaps; ++g) {
    if (rest > 0 && g % step == 0 && (skip == 0 || g % skip != 0)) {
      ++add[size_t(g - 1)];
      --rest;
    }
  }
  // The skip rule can leave spaces over (7 over 11 gaps places 6): they go to the gaps from the
  // left that took none, so the line still reaches the margin.
  for (long long g = 1; g <= gaps && rest > 0; ++g) {
    if (add[size_t(g - 1)] == base) {
      ++add[size_t(g - 1)];
      --rest;
    }
  }
  // Inserted from the right, so that the earlier word starts stay where they are.
  for (long long g = gaps; g >= 1; --g) line.insert(line.begin() + long(starts[size_t(g)]), size_t(add[size_t(g - 1)]), L' ');
}

void qmReformatText(const wchar_t* text, long long count, const PARAGRAPHSETTINGS& settings,
                    const qmReformatRules& rules, std::vector<wchar_t>& out) {
  out.clear();
  std::vector<wchar_t> norm;
  norm.reserve(size_t(std::max(0LL, count)) + 16);
  ReformatWorker worker(settings, rules, out);
  worker.Normalise(text, count, norm);
  out.reserve(norm.size() + norm.size() / 8 + 16);
  worker.Wrap(norm);
}
