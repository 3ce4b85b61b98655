// The printout's reading of a view's document: text pieces or hex dump pieces, as paint records.
#include "qmViewPrintSource.h"

#include <algorithm>
#include <new>
#include <vector>

#include "SimpleLogger.h"
#include "qmHexDump.h"
#include "qmTextCtrlCore.h"
#include "qmViewCore.h"
#include "qmWordFileStore.h"

namespace {

korThemes::Color PrintSourceColour(uint32_t word) {
  return korThemes::Color(static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>((word >> 8) & 0xFF),
                          static_cast<unsigned char>((word >> 16) & 0xFF));
}

}  // namespace

qmViewPrintSource::qmViewPrintSource(qmViewCore& view, const qmTextCtrlCore& ctrl, bool hex, long long syntaxType,
                                     bool highlighted)
    : m_view(view), m_ctrl(ctrl), m_hex(hex), m_syntaxType(syntaxType), m_highlighted(highlighted) {}

long long qmViewPrintSource::StartPos() { return m_hex ? 0 : m_view.BOMSize(); }

long long qmViewPrintSource::FileSize() {
  qmDocumentCore* doc = m_view.Document();
  return doc ? std::max(doc->GetFileSize(), 0LL) : 0;
}

void qmViewPrintSource::InitPaintStruct(PaintText& paint, uint32_t fg, uint32_t bg) {
  paint = PaintText();
  paint.printing = 1;
  paint.count = 0;
  const long long language = m_hex ? -1 : m_syntaxType;
  paint.syntaxType = static_cast<int32_t>(language);
  paint.ls = LS();
  paint.ls.language = static_cast<int>(language);
  paint.ls.stack[0] = static_cast<int>(language);
  paint.ResetLine(PrintSourceColour(fg), PrintSourceColour(bg));
  m_openLineEnd = -1;
  m_openColumn = 0;
  m_openLine = qmTextCtrlCore::PrintOpenLine();
  if (m_highlighted && qmWordFiles().IsSyntaxFileType(language)) qmWordFiles().PreLoadCommentStruct(language, paint.cs);
}

bool qmViewPrintSource::GetPrintText(long long maxBytes, long long& start, long long& end, PaintText& paint,
                                     bool& failed) {
  failed = false;
  qmDocumentCore* doc = m_view.Document();
  if (!doc) {
    failed = true;
    return false;
  }
  // A piece that starts where the one before ended inside a line goes on with that line's
  // column, line comment and string, its start scanned again with it where that was held; a
  // line end in the text restarts them.
  const bool goesOn = !m_hex && start == m_openLineEnd;
  const int32_t column = goesOn ? m_openColumn : 0;
  m_openLineEnd = -1;
  std::vector<wchar_t> text;
  if (m_hex) {
    const long long perLine = std::max(m_view.hexBytesPerLine, 1LL);
    if (start < 0) start = 0;
    const long long size = FileSize();
    long long n = std::min(maxBytes, size - start);
    // Whole dump lines, so that every piece starts at a multiple of the line length.
    if (start + n < size) n = std::max(n / perLine * perLine, perLine);
    std::vector<uint8_t> bytes;
    try {
      bytes.resize(static_cast<size_t>(std::max(n, 0LL)));
    } catch (const std::exception& e) {
      SimpleLogger(__FILE__, __LINE__, true)("print: %s", e.what());
      end = start;
      failed = true;
      return false;
    }
    if (n <= 0 || doc->SeekToFile(start, wxFromStart) != start) {
      end = start;
      failed = n > 0;
      return false;
    }
    const ssize_t got = doc->ReadRaw(bytes.data(), static_cast<size_t>(n));
    if (got <= 0) {
      end = start;
      failed = true;
      return false;
    }
    end = start + got;
    if (m_view.ConvertToHexDisplayOnPane(0, bytes.data(), got, start, text, true) <= 0) return false;
    // The dump's closing zero is not printed.
    while (!text.empty() && text.back() == 0) text.pop_back();
  } else {
    long long s = start;
    if (!doc->ReadToUnicode(text, maxBytes, s, end, true)) {
      end = start;
      failed = true;
      return false;
    }
    start = s;
  }
  if (text.empty()) {
    if (goesOn) {
      m_openLineEnd = end;
      m_openColumn = column;
    }
    return false;
  }
  if (!m_hex && m_highlighted && text.back() != L'\r' && text.back() != L'\n' &&
      qmWordFiles().IsSyntaxFileType(m_ctrl.fileType))
    ReadRestOfLine(*doc, end);
  if (!m_ctrl.TextToML(paint, text.data(), static_cast<long long>(text.size()), m_ctrl.editor, column, goesOn,
                       m_hex ? nullptr : &m_openLine))
    return false;
  if (!m_hex && text.back() != L'\r' && text.back() != L'\n') {
    m_openLineEnd = end;
    m_openColumn = paint.column;
  }
  return true;
}

void qmViewPrintSource::ReadRestOfLine(qmDocumentCore& doc, long long from) {
  // In growing reads: most lines end within a few hundred bytes. Of a longer line, the held
  // length at most.
  std::vector<wchar_t>& ahead = m_openLine.ahead;
  ahead.clear();
  std::vector<wchar_t> part;
  long long at = from;
  const long long size = FileSize();
  constexpr size_t kMost = qmTextCtrlCore::PrintOpenLine::kMaxHeldLine;
  for (long long bytes = 256; at < size && ahead.size() < kMost; bytes *= 2) {
    long long s = at, e = at;
    if (!doc.ReadToUnicode(part, std::min<long long>(bytes, 1 << 16), s, e, true) || e <= at || part.empty()) break;
    at = e;
    const auto lineEnd = std::find_if(part.begin(), part.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; });
    ahead.insert(ahead.end(), part.begin(), lineEnd);
    if (lineEnd != part.end()) break;
  }
  if (ahead.size() > kMost) ahead.resize(kMost);
}

bool qmViewPrintSource::LinesHidden(long long first, long long last) {
  qmDocumentCore* doc = m_view.Document();
  return !m_hex && doc && doc->LinesHidden(first, last);
}
