// The printed pages: pagination, the body's layout from paint records, header and footer.
#include "qmPrintLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <wx/intl.h>

#include "ByteCount.h"
#include "GlobalMessages.h"
#include "SimpleLogger.h"
#include "qmConfig.h"

namespace {

int32_t PrintRead32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The messages of a print that stops early.
const char* const kPrintNoMemory = "Unable to allocate memory for print";
const char* const kPrintReadFailed = "Unable to read the file for print; the pages printed end there.";

// Pixel positions below this are whole numbers that sums of whole cells keep exact.
constexpr double kWholeLimit = 1099511627776.0;  // 2^40

// The first of text[from .. to) that is not a blank, or `to`.
int PrintFirstNotBlank(const wchar_t* text, int from, int to) {
  while (from < to && text[from] == L' ') ++from;
  return from;
}

// The break points that the character-by-character layout leaves after laying out text[from ..
// to) on one line from x, each character `cell` wide. The preferred one: after the last blank;
// `preferred` where the run has none.
int PrintBlankBreak(const wchar_t* text, int from, int to, int preferred) {
  for (int j = to - 1; j >= std::max(from, 1); --j)
    if (text[j - 1] == L' ') return j;
  return preferred;
}

// A comma, period, semicolon or (with `hyphens`) hyphen: a line may break after it.
inline bool PrintMarkEndsBreak(wchar_t p, bool hyphens) {
  return p == L',' || p == L'.' || p == L';' || (p == L'-' && hyphens);
}

// The secondary one: after the last comma, period, semicolon or (with `hyphens`) hyphen that no
// blank follows, or after an arrow "->" that fits whole; `secondary` where the run has none.
int PrintMarkBreak(const wchar_t* text, int from, int to, double x, double cell, double gtWidth, double right,
                   bool hyphens, int secondary) {
  for (int j = to - 1; j >= std::max(from, 1); --j) {
    const wchar_t c = text[j], p = text[j - 1];
    if (p == L' ') continue;
    if (c == L'>' && p == L'-' && x + (j - from) * cell + cell + gtWidth <= right) return j + 1;
    if (PrintMarkEndsBreak(p, hyphens)) return j;
  }
  return secondary;
}

bool PrintIsBlankOrTab(const wxString& s) {
  for (wxUniChar c : s)
    if (c != ' ' && c != '\t') return false;
  return true;
}

}  // namespace

qmPrintSettings qmPrintSettings::FromConfig(const qmConfig& c) {
  qmPrintSettings s;
  s.wrapText = c.printWrapText;
  s.autoIndentWrapped = s.wrapText && c.autoIndentWrappedLines;
  s.breakHyphens = c.reformatBreakHyphens;
  s.pageBreakChar = c.printPageBreakChar;
  s.headerOn = !c.printDisableHeader;
  s.headerSeparator = !c.printDisableSeparatorHeader;
  s.footerOn = !c.printDisableFooter;
  s.footerSeparator = !c.printDisableSeparatorFooter;
  s.lineNumbers = c.printLineNumbers;
  s.styled = c.printSyntaxHighlight;
  s.headerFormat = c.printDefaultHeader ? wxGetTranslation(IDS_PRT_HEADER_FORMAT) : c.printHeaderText;
  s.footerFormat = c.printDefaultFooter ? wxGetTranslation(IDS_PRT_FOOTER_FORMAT) : c.printFooterText;
  s.firstLineInHeader = !c.printDefaultHeader && c.printHeaderText.Contains("&fl");
  s.leftMargin = c.printPageLeftMargin;
  s.rightMargin = c.printPageRightMargin;
  s.topMargin = c.printPageTopMargin;
  s.bottomMargin = c.printPageBottomMargin;
  s.scaleInch = c.printPageScaleInch;
  return s;
}

wxString qmPrintLayout::FormatDate(time_t t) {
  char buffer[128] = {0};
  struct tm parts;
  if (!localtime_r(&t, &parts) || !strftime(buffer, sizeof buffer, "%x", &parts)) return wxString();
  return wxString(buffer, wxConvLibc);
}

wxString qmPrintLayout::FormatTime(time_t t) {
  char buffer[128] = {0};
  struct tm parts;
  if (!localtime_r(&t, &parts) || !strftime(buffer, sizeof buffer, "%X", &parts)) return wxString();
  return wxString(buffer, wxConvLibc);
}

// ---- set-up ----

void qmPrintLayout::Init(const qmPrintSettings& settings, const qmPrintPaper& paper, uint32_t textFg,
                         uint32_t textBg, bool styled) {
  m_settings = settings;
  m_paper = paper;
  m_textFg = m_currentFg = textFg;
  m_textBg = m_currentBg = textBg;
  const double factor = settings.scaleInch ? 25.4 : 1.0;
  m_leftMM = std::max(settings.leftMargin / 1000.0 * factor, 5.0);
  m_topMM = std::max(settings.topMargin / 1000.0 * factor, 15.0);
  m_rightMM = std::min(paper.widthMM - settings.rightMargin / 1000.0 * factor, paper.widthMM - 5);
  m_bottomMM = std::min(paper.heightMM - settings.bottomMargin / 1000.0 * factor, paper.heightMM - 10);
  m_styled = styled;
  m_startPos = m_source.StartPos();
  m_endPos = m_source.FileSize();
  m_hasPage = m_endPos > 0;
  m_readPos = m_startPos;
  m_failed = false;
  m_pagesDone = 0;
  InitPrintDC();
}

void qmPrintLayout::SetFont(int font) {
  if (m_canvas.SelectFont(font)) m_currentFont = font;
}

void qmPrintLayout::InitPrintDC() {
  m_canvas.SelectFont(qmPrintCanvas::kNormal);
  m_currentFont = qmPrintCanvas::kNormal;
  m_canvas.SetTextForeground(m_textFg);
  m_canvas.SetTextBackground(m_textBg);
  m_currentFg = m_textFg;
  m_currentBg = m_textBg;
  const wchar_t iW[2] = {L'i', L'W'};
  m_monospace = m_canvas.TextWidth(iW, 1) == m_canvas.TextWidth(iW + 1, 1);
  const std::wstring blanks(20, L' '), gts(20, L'>');
  m_spaceWidth = m_canvas.TextWidth(blanks.c_str(), 20) / 20;
  m_gtWidth = m_canvas.TextWidth(gts.c_str(), 20) / 20;
  m_lineHeight = m_canvas.CharHeight();
  m_avgCharWidth = m_monospace ? m_spaceWidth : m_canvas.AverageCharWidth();
  // Line numbers: seven average widths of their font and two pixels.
  m_lineNumberWidth = 0;
  m_lineNumberDrop = 0;
  if (m_settings.lineNumbers) {
    if (!m_canvas.SelectFont(qmPrintCanvas::kLineNumber)) m_canvas.SelectFont(qmPrintCanvas::kNormal);
    m_lineNumberWidth = static_cast<int>(7 * m_canvas.AverageCharWidth() + 2);
    // The smaller numbers stand on the line's baseline, not at its top.
    m_lineNumberDrop = std::max(0.0, m_lineHeight - m_canvas.CharHeight());
    m_canvas.SelectFont(qmPrintCanvas::kNormal);
  }
  AdjustPageMargins();
  m_printData.clear();
  FreshState();
  m_source.InitPaintStruct(m_paintText, m_textFg, m_textBg);
}

void qmPrintLayout::AdjustPageMargins() {
  m_left = std::floor(m_leftMM * m_paper.pixelsPerMM);
  m_top = std::floor(m_topMM * m_paper.pixelsPerMM);
  m_right = std::ceil(m_rightMM * m_paper.pixelsPerMM);
  m_bottom = std::ceil(m_bottomMM * m_paper.pixelsPerMM);
  CalcHeaderFooterOffsets();
  m_bottom -= 0.25 * m_lineHeight + m_footerOffset + m_lineHeight;
  m_top += m_headerOffset;
}

void qmPrintLayout::FreshState() {
  m_state = PageState();
  m_state.x = m_state.runX = TextStart();
  m_state.y = m_top;
}

double qmPrintLayout::TextStart() const {
  return m_left + m_lineNumberWidth + (m_state.atLineStart ? 0 : m_state.wrapIndent);
}

// ---- reading ----

bool qmPrintLayout::ReadPiece() {
  if (m_failed || m_readPos >= m_endPos) return false;
  const long long remaining = m_endPos - m_readPos;
  long long start = m_readPos, end = m_readPos;
  bool failed = false;
  if (!m_source.GetPrintText(std::min(remaining, kPieceBytes), start, end, m_paintText, failed) ||
      m_paintText.count <= 0) {
    if (failed || end <= m_readPos) {
      // A piece that cannot be read ends the print here, said out loud: the pages would
      // otherwise end early without a word.
      m_failed = true;
      SimpleLogger(__FILE__, __LINE__, true)("print: the file could not be read at %lld", m_readPos);
      m_source.ShowError(wxGetTranslation(kPrintReadFailed));
      return false;
    }
    m_readPos = end;
    return true;
  }
  const int add = m_paintText.count;
  try {
    if (static_cast<long long>(m_state.dataEnd) + add > 0x7FFFFFF0LL) throw std::bad_alloc();
    if (m_printData.size() < static_cast<size_t>(m_state.dataEnd + add + kMLHeader))
      m_printData.resize(static_cast<size_t>(m_state.dataEnd + add + kMLHeader));
  } catch (const std::exception& e) {
    m_failed = true;
    SimpleLogger(__FILE__, __LINE__, true)("print: %s", e.what());
    m_source.ShowError(wxGetTranslation(kPrintNoMemory));
    return false;
  }
  std::memcpy(m_printData.data() + m_state.dataEnd, m_paintText.data.data(), static_cast<size_t>(add));
  m_state.dataEnd += add;
  // The terminator behind the last record.
  std::memset(m_printData.data() + m_state.dataEnd, 0, kMLHeader);
  m_printData[m_state.dataEnd + 4] = mlEnd;
  m_readPos = end;
  return true;
}

void qmPrintLayout::Compact() {
  if (m_state.dataOffset >= m_state.dataEnd) {
    m_state.dataOffset = m_state.dataEnd = 0;
    return;
  }
  // The rest moves to the front only once it is no longer than what was laid out before it:
  // moving it after every page would copy a piece over and over for its many pages.
  if (m_state.dataOffset == 0 || m_state.dataOffset < m_state.dataEnd - m_state.dataOffset) return;
  std::memmove(m_printData.data(), m_printData.data() + m_state.dataOffset,
               static_cast<size_t>(m_state.dataEnd - m_state.dataOffset) + kMLHeader);
  m_state.dataEnd -= m_state.dataOffset;
  m_state.dataOffset = 0;
}

const wchar_t* qmPrintLayout::GetLineText(int& offset, int end, int& count) {
  count = 0;
  while (offset < end) {
    const uint8_t* r = m_printData.data() + offset;
    const int32_t size = PrintRead32(r);
    const uint8_t kind = r[4];
    if (kind == mlColor && size >= 20) {
      if (m_styled) {
        if (r[8]) {
          m_currentFg = static_cast<uint32_t>(PrintRead32(r + 12));
          m_canvas.SetTextForeground(m_currentFg);
        }
        if (r[9]) {
          m_currentBg = static_cast<uint32_t>(PrintRead32(r + 16));
          m_canvas.SetTextBackground(m_currentBg);
        }
      }
    } else if (kind == mlFont && size >= 12) {
      if (m_styled) {
        const int32_t style = PrintRead32(r + 8);
        if (style >= 0 && style <= 3) SetFont(style);
      }
    } else if (kind == mlText && size >= 24) {
      const int32_t n = PrintRead32(r + 12);
      if (n < 0 || 20 + 4LL * n > size) {
        offset = end;
        return nullptr;
      }
      offset += size;
      count = n;
      static_assert(sizeof(wchar_t) == 4, "text records hold 32-bit characters");
      return reinterpret_cast<const wchar_t*>(r + 20);
    } else if (kind == mlStop || kind >= mlEnd || size <= 0) {
      offset = end;
      return nullptr;
    }
    offset += size;
  }
  return nullptr;
}

// ---- the body ----

double qmPrintLayout::CharWidth(wchar_t c) {
  if (c == L' ') return m_spaceWidth;
  if (m_monospace) return m_avgCharWidth;
  if (c == L'>') return m_gtWidth;
  return m_canvas.TextWidth(&c, 1);
}

void qmPrintLayout::DrawRun(const wchar_t* text, int count, bool measureOnly) {
  PageState& s = m_state;
  if (s.hidden) return;
  if (!s.lineStarted) {
    s.lineStarted = true;
    if (m_lineNumberWidth && s.atLineStart && !measureOnly) {
      const wxString number = wxString::Format("%6d", s.lineNumber);
      if (!m_canvas.SelectFont(qmPrintCanvas::kLineNumber)) m_canvas.SelectFont(qmPrintCanvas::kNormal);
      m_canvas.SetTextForeground(m_lineNumberColour);
      const std::wstring w = number.ToStdWstring();
      m_canvas.DrawText(w.c_str(), w.size(), static_cast<int>(m_left), static_cast<int>(s.y + m_lineNumberDrop));
      m_canvas.SetTextForeground(m_currentFg);
      m_canvas.SelectFont(m_currentFont);
    }
  }
  if (count <= 0) return;
  if (!measureOnly) m_canvas.DrawText(text, static_cast<size_t>(count), static_cast<int>(s.runX), static_cast<int>(s.y));
  s.runX += m_canvas.TextWidth(text, static_cast<size_t>(count));
  s.x = s.runX;
  s.lineHasText = true;
}

bool qmPrintLayout::TextRecordFollows(int offset) const {
  while (offset < m_state.dataEnd) {
    const uint8_t* r = m_printData.data() + offset;
    const int32_t size = PrintRead32(r);
    const uint8_t kind = r[4];
    if (kind == mlText) return true;
    if (kind == mlStop || kind >= mlEnd || size <= 0) return false;
    offset += size;
  }
  return false;
}

void qmPrintLayout::DrawCarry(bool measureOnly) {
  PageState& s = m_state;
  if (s.carry.empty()) return;
  std::vector<wchar_t> run;
  run.swap(s.carry);
  const int font = m_currentFont;
  const uint32_t fg = m_currentFg, bg = m_currentBg;
  const bool restyle = font != s.carryFont || fg != s.carryFg || bg != s.carryBg;
  if (restyle) {
    SetFont(s.carryFont);
    m_canvas.SetTextForeground(m_currentFg = s.carryFg);
    m_canvas.SetTextBackground(m_currentBg = s.carryBg);
  }
  DrawRun(run.data(), static_cast<int>(run.size()), measureOnly);
  if (restyle) {
    SetFont(font);
    m_canvas.SetTextForeground(m_currentFg = fg);
    m_canvas.SetTextBackground(m_currentBg = bg);
  }
}

void qmPrintLayout::LineAdvance(bool lineEnd) {
  PageState& s = m_state;
  const bool leftHidden = s.hidden;
  if (lineEnd) {
    s.wrapIndent = 0;
    s.skipRest = false;
    s.inLeadingBlanks = false;
    s.leadingPossible = true;
    ++s.lineNumber;
    s.atLineStart = true;
    s.hidden = m_source.LinesHidden(s.lineNumber - 1, s.lineNumber - 1);
  } else {
    s.atLineStart = false;
  }
  if (!leftHidden) s.y += m_lineHeight;
  s.lineStarted = false;
  s.lineHasText = false;
  s.x = s.runX = TextStart();
}

void qmPrintLayout::PrintDataToDC(bool measureOnly) {
  PageState& s = m_state;
  s.hidden = m_source.LinesHidden(s.lineNumber - 1, s.lineNumber - 1);
  while (s.dataOffset < s.dataEnd && !PageFull()) {
    const int recordStart = s.dataOffset;
    int count = 0;
    const wchar_t* text = GetLineText(s.dataOffset, s.dataEnd, count);
    if (!text) continue;
    // A run carried over the end of the last piece goes on with this record when the style
    // stays; a new style draws it first, as at any change of style.
    int carryLen = 0;
    bool carryMeasured = false;
    if (!s.carry.empty()) {
      if (s.carryFont == m_currentFont && s.carryFg == m_currentFg && s.carryBg == m_currentBg) {
        m_joined.assign(s.carry.begin(), s.carry.end());
        m_joined.insert(m_joined.end(), text, text + count);
        carryLen = static_cast<int>(s.carry.size());
        carryMeasured = s.carryMeasured;
        s.carry.clear();
        text = m_joined.data();
        count = static_cast<int>(m_joined.size());
      } else {
        DrawCarry(measureOnly);
      }
    }
    // Where the record's text begins: a run that starts there and meets text drawn before it
    // on the line moves whole to the next line.
    const int recordBegin = carryLen && !s.carryBeganRecord ? -1 : 0;
    int i = (carryMeasured ? carryLen : 0) + s.resumeIndex;
    s.resumeIndex = 0;
    int runStart = carryLen ? 0 : i;
    // What every character of the record looks up, read once: nothing below changes it.
    const int pageBreakChar = m_settings.pageBreakChar;
    const bool wrapText = m_settings.wrapText, autoIndent = m_settings.autoIndentWrapped;
    const bool breakHyphens = m_settings.breakHyphens, monospace = m_monospace;
    const double right = m_right, spaceWidth = m_spaceWidth, cellWidth = m_avgCharWidth, gtWidth = m_gtWidth;
    // Every character one cell of a whole number of pixels, up to a whole-pixel right edge:
    // positions along the line are then whole numbers, exact however they are summed.
    const bool wholeCells = spaceWidth == cellWidth && cellWidth >= 1 && cellWidth == std::floor(cellWidth) &&
                            cellWidth < kWholeLimit && right == std::floor(right) && std::fabs(right) < kWholeLimit;
    int preferred = carryMeasured ? s.carryPreferred : -1, secondary = carryMeasured ? s.carrySecondary : -1;
    // A run laid out whole whose secondary break point is looked up only where a cut needs it:
    // characters [markFrom, markTo) from x = markX (none while markFrom < 0).
    int markFrom = -1, markTo = 0;
    double markX = 0;
    const auto takeMarks = [&]() {
      if (markFrom < 0) return;
      secondary = PrintMarkBreak(text, markFrom, markTo, markX, cellWidth, gtWidth, right, breakHyphens, secondary);
      markFrom = -1;
    };
    // Stops the page inside this record: the next page resumes at character `next`.
    // Keeps text[from, to) as the run carried to the next record, in the current style.
    const auto keepCarry = [&](int from, int to, bool measured) {
      s.carry.assign(text + from, text + to);
      s.carryMeasured = measured;
      s.carryBeganRecord = from == recordBegin;
      s.carryFont = m_currentFont;
      s.carryFg = m_currentFg;
      s.carryBg = m_currentBg;
    };
    const auto stopAt = [&](int next) {
      if (next < count) {
        s.dataOffset = recordStart;
        // Part of a carried run that is left comes first again on the next page.
        if (next < carryLen) keepCarry(next, carryLen, false);
        s.resumeIndex = std::max(next - carryLen, 0);
      }
    };
    bool stopped = false;
    for (; i < count; ++i) {
      if (monospace && !s.hidden && !s.skipRest && !(autoIndent && s.leadingPossible)) {
        // The characters that only move on along the line, laid out as below but without the
        // tests none of them needs; the first that ends the line, breaks the page or does not
        // fit is left to the loop below.
        const int from = i;
        double x = s.x;
        if (wholeCells && x == std::floor(x) && std::fabs(x) < kWholeLimit) {
          // Whole pixels a cell from a whole-pixel start: the characters that fit are counted
          // at once, the run ends at the first line end or page break among them, and the break
          // points the loop below would leave are looked up from the run's end back, where a
          // character that does not fit needs them.
          const double room = right >= x ? right - x : 0;
          const int limit = static_cast<int>(std::min<double>(count, from + std::floor(room / cellWidth)));
          i = static_cast<int>(FirstOfWide(text, from, limit, L'\r', L'\n', static_cast<wchar_t>(pageBreakChar)));
          if (s.leadingPossible && i > from && PrintFirstNotBlank(text, from, i) < i) s.leadingPossible = false;
          if (wrapText && i > from && i < count && text[i] != L'\r' && text[i] != L'\n') {
            preferred = PrintBlankBreak(text, from, i, preferred);
            takeMarks();
            markFrom = from;
            markTo = i;
            markX = x;
          }
          x += (i - from) * cellWidth;
        } else {
          for (; i < count; ++i) {
            const wchar_t c = text[i];
            if (c == L'\r' || c == L'\n' || static_cast<int>(c) == pageBreakChar) break;
            const double w = c == L' ' ? spaceWidth : cellWidth;
            if (!(x + w <= right)) break;
            if (c != L' ') s.leadingPossible = false;
            if (wrapText && i > 0) {
              const wchar_t p = text[i - 1];
              if (p == L' ') {
                preferred = i;
              } else if (c == L'>' && p == L'-' && x + w + gtWidth <= right) {
                secondary = i + 1;
                markFrom = -1;
              } else if (PrintMarkEndsBreak(p, breakHyphens)) {
                secondary = i;
                markFrom = -1;
              }
            }
            x += w;
          }
        }
        s.x = x;
        if (i > from) s.crPending = false;
        if (i >= count) break;
      }
      const wchar_t c = text[i];
      if (c == L'\r' || c == L'\n') {
        if (c == L'\n' && i == 0 && s.crPending) {
          // The LF of a CR LF pair split between two records (two pieces of the file).
          s.crPending = false;
          runStart = i + 1;
          continue;
        }
        DrawRun(text + runStart, i - runStart, measureOnly);
        if (c == L'\r' && i + 1 < count && text[i + 1] == L'\n') ++i;
        s.crPending = c == L'\r' && i + 1 == count;
        LineAdvance(true);
        runStart = i + 1;
        preferred = secondary = markFrom = -1;
        if (PageFull()) {
          stopAt(i + 1);
          stopped = true;
          break;
        }
        continue;
      }
      s.crPending = false;
      if (static_cast<int>(c) == pageBreakChar && !s.hidden) {
        DrawRun(text + runStart, i - runStart, measureOnly);
        // The rest goes on at the top of the next page as a continuation of the line.
        s.atLineStart = false;
        s.lineStarted = false;
        s.lineHasText = false;
        s.leadingPossible = false;
        s.inLeadingBlanks = false;
        s.x = s.runX = TextStart();
        s.y = m_bottom + m_lineHeight;
        stopAt(i + 1);
        stopped = true;
        break;
      }
      if (s.hidden || s.skipRest) {
        runStart = i + 1;
        continue;
      }
      const double w = c == L' ' ? spaceWidth : monospace ? cellWidth : CharWidth(c);
      if (autoIndent && s.leadingPossible) {
        if (c == L' ') {
          s.inLeadingBlanks = true;
        } else {
          s.leadingPossible = false;
          if (s.inLeadingBlanks) {
            // The leading blanks become a run of their own; their width indents the
            // continuation lines.
            s.inLeadingBlanks = false;
            DrawRun(text + runStart, i - runStart, measureOnly);
            runStart = i;
            s.wrapIndent = static_cast<int>(s.runX - (m_left + m_lineNumberWidth));
          }
        }
      } else if (c != L' ') {
        s.leadingPossible = false;
      }
      const wchar_t p = i > 0 ? text[i - 1] : 0;
      const bool fits = s.x + w <= right;
      if (wrapText && fits && i > 0) {
        if (p == L' ') {
          preferred = i;
        } else if (c == L'>' && p == L'-' && s.x + w + gtWidth <= right) {
          secondary = i + 1;  // "->" stays whole
          markFrom = -1;
        } else if (PrintMarkEndsBreak(p, breakHyphens)) {
          secondary = i;
          markFrom = -1;
        }
      }
      if (!fits && !(s.x <= TextStart() && !s.lineHasText)) {
        int cut;
        if (!(preferred > runStart && preferred <= i)) takeMarks();
        if (preferred > runStart && preferred <= i) cut = preferred;
        else if (secondary > runStart && secondary <= i) cut = secondary;
        else if (runStart == recordBegin && s.lineHasText) cut = runStart;
        else cut = i;
        const bool dropBlank = cut == i && c == L' ';
        DrawRun(text + runStart, cut - runStart, measureOnly);
        if (!wrapText) {
          s.skipRest = true;
          runStart = i + 1;
          continue;
        }
        LineAdvance(false);
        preferred = secondary = markFrom = -1;
        runStart = dropBlank ? i + 1 : cut;
        if (PageFull()) {
          stopAt(runStart);
          stopped = true;
          break;
        }
        // Lay the characters behind the cut out again on the new line.
        i = runStart - 1;
        continue;
      }
      s.x += w;
    }
    // (Nothing after the file's last line end: no empty line is numbered behind it.)
    if (!stopped && count > runStart) {
      if (!s.hidden && m_readPos < m_endPos && !m_failed && !TextRecordFollows(s.dataOffset)) {
        // The piece ends inside the line: the run waits for the rest of the line, with the
        // break points it holds (a fixed pitch leaves them to be looked up).
        takeMarks();
        if (wrapText && monospace) {
          preferred = PrintBlankBreak(text, runStart, count, preferred);
          secondary =
              PrintMarkBreak(text, runStart, count, s.runX, cellWidth, gtWidth, right, breakHyphens, secondary);
        }
        keepCarry(runStart, count, true);
        s.carryPreferred = preferred > runStart ? preferred - runStart : -1;
        s.carrySecondary = secondary > runStart ? secondary - runStart : -1;
      } else {
        DrawRun(text + runStart, count - runStart, measureOnly);
      }
    }
  }
}

// ---- passes ----

void qmPrintLayout::Paginate() {
  m_totalPages = 1;
  if (m_endPos <= 0) return;
  bool first = true;
  for (;;) {
    while (m_state.dataOffset >= m_state.dataEnd && m_readPos < m_endPos && !m_failed) {
      Compact();
      if (!ReadPiece()) break;
    }
    if (m_state.dataOffset >= m_state.dataEnd) {
      DrawCarry(true);
      break;
    }
    if (first && m_settings.firstLineInHeader) {
      GetLineTextForHeader();
      m_state.y = m_top;
      m_state.x = m_state.runX = TextStart();
    }
    first = false;
    PrintDataToDC(true);
    Compact();
    if (m_state.dataEnd == 0 && (m_readPos >= m_endPos || m_failed)) break;
    if (PageFull()) {
      ++m_totalPages;
      m_state.y = m_top;
    }
  }
}

bool qmPrintLayout::Draw() {
  if (m_currentPage == 1 || m_currentPage != m_pagesDone + 1) {
    InitPrintDC();
    m_readPos = m_startPos;
    m_pagesDone = 0;
    m_failed = false;
  } else {
    m_canvas.SelectFont(m_currentFont);
    m_canvas.SetTextForeground(m_currentFg);
    m_canvas.SetTextBackground(m_currentBg);
  }
  if (m_readPos >= m_endPos && m_state.dataEnd == 0) return false;
  for (;;) {
    while (m_state.dataOffset >= m_state.dataEnd && m_readPos < m_endPos && !m_failed) {
      Compact();
      if (!ReadPiece()) break;
    }
    m_canvas.SelectFont(m_currentFont);
    if (m_state.dataOffset >= m_state.dataEnd) {
      DrawCarry(m_currentPage != m_pagesDone + 1);
      m_hasPage = false;
      m_pagesDone = 0;
      return true;
    }
    PrintDataToDC(m_currentPage != m_pagesDone + 1);
    Compact();
    m_hasPage = !m_failed && (m_state.dataEnd > 0 || m_readPos < m_endPos);
    if (!m_hasPage) {
      m_pagesDone = 0;
      return true;
    }
    if (PageFull()) {
      ++m_pagesDone;
      m_state.y = m_top;
      if (m_pagesDone == m_currentPage) return true;
    }
  }
}

bool qmPrintLayout::PrintPage(int page) {
  m_currentPage = page;
  // A page that is not the next one starts the layout again from the top of the text.
  if (page == 1 || page != m_pagesDone + 1) m_hasPage = m_endPos > 0;
  if (!m_hasPage) return false;
  Draw();
  DrawHeader(page, m_totalPages);
  DrawFooter(page, m_totalPages);
  return true;
}

// ---- header and footer ----

bool qmPrintLayout::FormatHeaderFooter() {
  const time_t t = m_source.HeaderTime();
  const wxString date = FormatDate(t), time = FormatTime(t);
  const wxString path = m_source.HeaderPath(), name = m_source.HeaderName();
  const auto expand = [&](const wxString& format, HeaderDesc& d, bool header) {
    d = HeaderDesc();
    wxString s = format;
    s.Replace("%x", date);
    s.Replace("%X", time);
    s.Replace("&n", "%nameonly%~");
    if (header) s.Replace("&fl", "%firstlineoffile%~");
    s.Replace("&f", "%fullpath%~");
    d.hasPageNumber = s.Replace("&p", "%curpage%~") > 0;
    d.hasPageCount = s.Replace("&t", "%totpage%~") > 0;
    d.leftPos = s.Find("&l");
    s.Replace("&l", "%algnlft%~");
    d.centrePos = s.Find("&c");
    s.Replace("&c", "%algnctr%~");
    d.rightPos = s.Find("&r");
    s.Replace("&r", "%algnrgt%~");
    if (header) s.Replace("%firstlineoffile%~", m_firstLine);
    s.Replace("%nameonly%~", name);
    s.Replace("%fullpath%~", path);
    d.text = s;
  };
  expand(m_settings.headerFormat, m_header, true);
  expand(m_settings.footerFormat, m_footer, false);
  return true;
}

double qmPrintLayout::HeaderCharWidth(wchar_t c) {
  if (m_headerMonospace) return m_headerAvgWidth;
  if (c == L' ') return m_headerSpaceWidth;
  return m_canvas.TextWidth(&c, 1);
}

bool qmPrintLayout::AddAlignJustify(wxArrayString& lines, wxString& line, double& width) {
  const double avail = m_right - m_left;
  double x = m_left;
  const std::wstring w = line.ToStdWstring();
  size_t i = 0;
  for (; i < w.size(); ++i) {
    x += HeaderCharWidth(w[i]);
    if (x > m_right) break;
  }
  if (i < w.size() && i > 0) {
    lines.Add(wxString(w.substr(0, i)));
    if (lines.size() >= 2) {
      width = avail + 1;
    } else if (w.size() >= 2 * i) {
      lines.Add(wxString(w.substr(i, i)));
      width = avail + 1;
    } else {
      line = wxString(w.substr(i));
    }
  }
  if (width < avail) width = HeaderTextWidth(line);
  return true;
}

// The width of a header text as the line breaking measures it, character by character, so that
// a part placed at the right edge does not break off its last character.
double qmPrintLayout::HeaderTextWidth(const wxString& text) {
  double width = 0;
  for (wxUniChar c : text) width += HeaderCharWidth(static_cast<wchar_t>(c.GetValue()));
  return width;
}

int qmPrintLayout::LayoutHeaderFooter(wxArrayString& lines, HeaderDesc& desc, int page, int pages) {
  const double avail = m_right - m_left;
  wxString text = desc.text;
  if (desc.hasPageNumber) text.Replace("%curpage%~", wxString::Format("%d", page));
  if (desc.hasPageCount) text.Replace("%totpage%~", wxString::Format("%d", pages));
  const wxString L = "%algnlft%~", C = "%algnctr%~", R = "%algnrgt%~";
  text.Replace(L, "");
  wxString left, centre, right;
  const int c = text.Find(C), r = text.Find(R);
  if (c < 0) {
    if (r >= 0) {
      left = text.Left(r);
      right = text.Mid(r + R.length());
    } else {
      left = text;
    }
  } else if (r < 0 || r > c) {
    left = text.Left(c);
    if (r < 0) {
      centre = text.Mid(c + C.length());
    } else {
      centre = text.Mid(c + C.length(), r - c - C.length());
      right = text.Mid(r + R.length());
    }
  } else {
    text.Replace(C, "");
    const int r2 = text.Find(R);
    left = text.Left(r2);
    right = text.Mid(r2 + R.length());
  }
  if (PrintIsBlankOrTab(left)) left.clear();
  if (PrintIsBlankOrTab(centre)) centre.clear();
  if (PrintIsBlankOrTab(right)) right.clear();
  if (left.empty() && centre.empty() && right.empty()) return 0;
  wxString line;
  double width = 0;
  if (!left.empty()) {
    line = left;
    AddAlignJustify(lines, line, width);
  }
  const auto aligned = [&](const wxString& part, bool atCentre) {
    if (part.empty() || width >= avail) return;
    const double partWidth = HeaderTextWidth(part);
    const int target = atCentre ? static_cast<int>(avail / 2 - static_cast<int>(partWidth / 2))
                                : static_cast<int>(avail - partWidth);
    if (target > width + m_headerAvgWidth) {
      const int blanks = static_cast<int>((target - width) / m_headerSpaceWidth);
      line += wxString(' ', static_cast<size_t>(std::max(blanks, 0)));
    } else if (!line.empty() && line.Last() != ' ' && line.Last() != '\t') {
      line += ' ';
    }
    line += part;
    AddAlignJustify(lines, line, width);
  };
  aligned(centre, true);
  aligned(right, false);
  // A line that reaches the right edge exactly (a right-aligned part) is kept too.
  if (width <= avail && lines.size() < 2) lines.Add(line);
  return 1;
}

void qmPrintLayout::CalcHeaderFooterOffsets() {
  m_headerOffset = m_footerOffset = 0;
  if (m_settings.headerOn || m_settings.footerOn) {
    if (!m_canvas.SelectFont(qmPrintCanvas::kHeader)) m_canvas.SelectFont(qmPrintCanvas::kNormal);
    FormatHeaderFooter();
    const wchar_t iW[2] = {L'i', L'W'};
    m_headerMonospace = m_canvas.TextWidth(iW, 1) == m_canvas.TextWidth(iW + 1, 1);
    const std::wstring blanks(20, L' ');
    m_headerSpaceWidth = m_canvas.TextWidth(blanks.c_str(), 20) / 20;
    m_headerLineHeight = m_canvas.CharHeight();
    m_headerAvgWidth = m_headerMonospace ? m_headerSpaceWidth : m_canvas.AverageCharWidth();
    if (m_settings.headerOn) {
      wxArrayString lines;
      LayoutHeaderFooter(lines, m_header, 99, 99);
      m_headerOffset = lines.size() * 1.25 * m_headerLineHeight;
      if (m_settings.headerSeparator) m_headerOffset += 0.75 * m_headerLineHeight;
    }
    if (m_settings.footerOn) {
      wxArrayString lines;
      LayoutHeaderFooter(lines, m_footer, 99, 99);
      m_footerOffset = lines.size() * 1.25 * m_headerLineHeight;
      if (m_settings.footerSeparator) m_footerOffset += m_headerLineHeight;
    }
    m_canvas.SelectFont(m_currentFont);
  }
}

void qmPrintLayout::GetLineTextForHeader() {
  m_firstLine.clear();
  int offset = 0;
  bool done = false;
  while (!done && offset < m_state.dataEnd) {
    int count = 0;
    const wchar_t* text = GetLineText(offset, m_state.dataEnd, count);
    if (!text) break;
    for (int i = 0; i < count; ++i) {
      if (text[i] == L'\r' || text[i] == L'\n') {
        done = true;
        break;
      }
      m_firstLine += wxUniChar(static_cast<wxUint32>(text[i]));
    }
  }
  // The colours and font the records chose belong to the layout, which starts again.
  m_canvas.SelectFont(qmPrintCanvas::kNormal);
  m_currentFont = qmPrintCanvas::kNormal;
  m_canvas.SetTextForeground(m_currentFg = m_textFg);
  m_canvas.SetTextBackground(m_currentBg = m_textBg);
  AdjustPageMargins();
}

wxArrayString qmPrintLayout::HeaderFooterLines(HeaderDesc& desc, int page, int pages) {
  if (!m_canvas.SelectFont(qmPrintCanvas::kHeader)) m_canvas.SelectFont(qmPrintCanvas::kNormal);
  m_canvas.SetTextForeground(m_textFg);
  m_canvas.SetTextBackground(m_textBg);
  wxArrayString lines;
  LayoutHeaderFooter(lines, desc, page, pages);
  return lines;
}

void qmPrintLayout::DrawHeader(int page, int pages) {
  if (!m_settings.headerOn) return;
  const wxArrayString lines = HeaderFooterLines(m_header, page, pages);
  double y = static_cast<int>(m_top - m_headerOffset);
  for (const wxString& line : lines) {
    const std::wstring w = line.ToStdWstring();
    m_canvas.DrawText(w.c_str(), w.size(), static_cast<int>(m_left), static_cast<int>(y));
    y = static_cast<int>(y + 1.25 * m_headerLineHeight);
  }
  if (m_settings.headerSeparator)
    m_canvas.DrawLine(static_cast<int>(m_left), static_cast<int>(y), static_cast<int>(m_right), static_cast<int>(y));
  m_canvas.SelectFont(m_currentFont);
  m_canvas.SetTextForeground(m_currentFg);
}

void qmPrintLayout::DrawFooter(int page, int pages) {
  if (!m_settings.footerOn) return;
  const wxArrayString lines = HeaderFooterLines(m_footer, page, pages);
  const double r = m_bottom + 1.25 * m_lineHeight + 1.25 * m_headerLineHeight;
  double y = static_cast<int>(r);
  if (m_settings.footerSeparator) {
    m_canvas.DrawLine(static_cast<int>(m_left), static_cast<int>(r), static_cast<int>(m_right), static_cast<int>(r));
    y = static_cast<int>(static_cast<int>(r) + 0.25 * m_headerLineHeight);
  }
  for (const wxString& line : lines) {
    const std::wstring w = line.ToStdWstring();
    m_canvas.DrawText(w.c_str(), w.size(), static_cast<int>(m_left), static_cast<int>(y));
    y = static_cast<int>(y + 1.25 * m_headerLineHeight);
  }
  m_canvas.SelectFont(m_currentFont);
  m_canvas.SetTextForeground(m_currentFg);
}
