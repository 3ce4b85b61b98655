// Reformat of paragraphs: one pass over the lines normalises line ends, NULs and leading white
// space, and joins and wraps the lines of each paragraph again as soon as it ends.
#include "qmReformat.h"

#include <algorithm>
#include <cwchar>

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

  // One pass over the lines of the text: line ends, NULs and leading white space are normalised
  // into the paragraph's own buffer, and each paragraph is joined and wrapped as soon as a blank
  // line or the end of the text closes it, so the text is never held a second time.
  void Run(const wchar_t* text, long long count) {
    // Without a NUL in the text a paragraph's lines are taken where they stand, not copied.
    direct = count <= 0 || std::wmemchr(text, 0, size_t(count)) == nullptr;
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
      for (long long k = i; k < j && blankLine; ++k)
        if (text[k] != 0 && !ReformatBlank(text[k])) blankLine = false;
      if (blankLine) {
        // Blank lines stay as they are, without their NULs.
        CloseParagraph();
        for (long long k = i; k < j; ++k)
          if (text[k] != 0) out.push_back(text[k]);
        if (end) out.insert(out.end(), eol.begin(), eol.end());
        paragraphFirst = true;
        paragraphSecond = false;
      } else {
        const bool keepLead = !settings.specifyMargin && (paragraphFirst || (settings.hangingIndent && paragraphSecond));
        long long k = i;
        if (!keepLead)
          while (k < j && (text[k] == 0 || ReformatBlank(text[k]))) ++k;
        if (direct) {
          paragraph.push_back({text + k, j - k});
        } else {
          const long long from = (long long)paraText.size();
          // NULs are rare: the stretches between them go over whole.
          while (k < j) {
            const wchar_t* nul = std::wmemchr(text + k, 0, size_t(j - k));
            const long long stretch = nul ? (long long)(nul - text) : j;
            paraText.insert(paraText.end(), text + k, text + stretch);
            k = stretch;
            while (k < j && text[k] == 0) ++k;
          }
          paraLines.push_back({from, (long long)paraText.size() - from});
        }
        paraTerminated = end != 0;
        paragraphSecond = paragraphFirst;
        paragraphFirst = false;
      }
      i = j + end;
    }
    CloseParagraph();
  }

 private:
  // Wraps the paragraph gathered so far, if any.
  void CloseParagraph() {
    if (!direct) {
      if (paraLines.empty()) return;
      paragraph.clear();
      for (const auto& l : paraLines) paragraph.push_back({paraText.data() + l.first, l.second});
    }
    if (paragraph.empty()) return;
    Paragraph(paragraph, paraTerminated);
    paragraph.clear();
    paraLines.clear();
    paraText.clear();
  }

  long long Columns(const wchar_t* text, long long count, long long column = 0) const {
    // Every character but a tab is one column: from tab to tab.
    if (!paraTabs) return column + count;
    for (long long i = 0; i < count;) {
      const wchar_t* tab = std::wmemchr(text + i, L'\t', size_t(count - i));
      const long long stop = tab ? (long long)(tab - text) : count;
      column += stop - i;
      i = stop;
      if (tab) {
        column += qmTabCells(column, stops);
        ++i;
      }
    }
    return column;
  }
  long long Columns(const std::vector<wchar_t>& text) const { return Columns(text.data(), (long long)text.size()); }
  // Whether a line may end after the hyphen at `q`: only where it joins the parts of a word. A
  // run of hyphens ("--") stays whole, with the break after its last one, and a hyphen that
  // begins a word ("-f", " -- ") is no break at all; `stop` is where the line's indentation ends.
  static bool HyphenBreaks(const std::vector<wchar_t>& line, long long q, long long stop) {
    if (q + 1 < (long long)line.size() && line[size_t(q + 1)] == L'-') return false;
    long long first = q;
    while (first > stop && line[size_t(first - 1)] == L'-') --first;
    return first > stop && !ReformatBlank(line[size_t(first - 1)]);
  }
  static long long LeadLength(const wchar_t* text, long long count) {
    long long k = 0;
    while (k < count && ReformatBlank(text[k])) ++k;
    return k;
  }

  // Pads or fills a line and appends it; `overflow`: ended by the margin, not by the paragraph.
  void Emit(std::vector<wchar_t>& line, long long indent, bool overflow) {
    // A left-aligned line goes over as it is: its width is not needed.
    const int alignment = settings.alignment;
    if (alignment == qmREFORMAT_CENTRE || alignment == qmREFORMAT_RIGHT || (alignment == qmREFORMAT_FILL && overflow)) {
      const long long pad = std::max(0LL, right - Columns(line));
      if (alignment == qmREFORMAT_CENTRE)
        line.insert(line.begin(), size_t(pad / 2), L' ');
      else if (alignment == qmREFORMAT_RIGHT)
        line.insert(line.begin(), size_t(pad), L' ');
      else
        qmReformatFill(line, indent, pad);
    }
    out.insert(out.end(), line.begin(), line.end());
  }

  void Paragraph(const std::vector<std::pair<const wchar_t*, long long>>& lines, bool terminated) {
    // The indentation of the lines after the first, and what the first line starts with.
    paraTabs = true;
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
    joined.clear();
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
    // Every line of a paragraph without a tab is as wide as it is long.
    const auto hasTab = [](const std::vector<wchar_t>& v) {
      return !v.empty() && std::wmemchr(v.data(), L'\t', v.size()) != nullptr;
    };
    paraTabs = hasTab(joined) || hasTab(first) || hasTab(rest);

    std::vector<wchar_t> line = first;
    long long stop = firstStop;                                   // the indentation of this line
    long long keepAtLeast = settings.specifyMargin ? firstStop : 0;  // a line holds more than this
    long long column = Columns(line);
    bool emitted = false;
    const long long total = (long long)joined.size();
    for (long long p = 0; p < total;) {
      // Characters other than tabs that keep the line within the margin, and spaces beyond it,
      // go over as one stretch; a tab or the character that overflows takes the step below.
      long long q = p;
      if (column < right) {
        const long long room = std::min(total - p, right - column);
        const wchar_t* tab = paraTabs ? std::wmemchr(joined.data() + p, L'\t', size_t(room)) : nullptr;
        q = tab ? (long long)(tab - joined.data()) : p + room;
        column += q - p;
      }
      if (column >= right)
        for (; q < total && joined[size_t(q)] == L' '; ++q) ++column;
      line.insert(line.end(), joined.begin() + p, joined.begin() + q);
      p = q;
      if (p >= total) break;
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
        if (b == L'-' && rules.breakHyphens && Columns(line.data(), q) < right && HyphenBreaks(line, q, stop)) {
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
  // The paragraph being gathered: its normalised lines (start and length in paraText, or in
  // the text itself when it holds no NUL) and whether its last line is terminated; the joined
  // text of the paragraph being wrapped.
  bool direct = false;
  // Whether the paragraph being wrapped holds a tab (until known: true).
  bool paraTabs = true;
  std::vector<wchar_t> paraText;
  std::vector<std::pair<long long, long long>> paraLines;
  bool paraTerminated = false;
  std::vector<std::pair<const wchar_t*, long long>> paragraph;
  std::vector<wchar_t> joined;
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

long long qmReformatRoom(long long count) {
  const long long n = std::max(0LL, count);
  return n + n / 8 + 16;
}

void qmReformatText(const wchar_t* text, long long count, const PARAGRAPHSETTINGS& settings,
                    const qmReformatRules& rules, std::vector<wchar_t>& out) {
  out.clear();
  out.reserve(size_t(qmReformatRoom(count)));
  ReformatWorker worker(settings, rules, out);
  worker.Run(text, count);
}
