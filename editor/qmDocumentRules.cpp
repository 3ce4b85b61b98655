// The window-free rules of opening a document.
#include "qmDocumentRules.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include <wx/filename.h>
#include <wx/intl.h>

#include "ByteCount.h"
#include "UnicodeConverter.h"

const wchar_t* const kTempFileQuestion = L"Open file without temporary file?\n(Edits will be permanent.)";
const wchar_t* const kTempFileQuestionCaption = L"Temporary File Prompt";

int qmEffectiveTempThreshold(int noTempThreshold) { return noTempThreshold == 0 ? 50000 : noTempThreshold; }

bool qmLargeFilePromptDue(const qmTempFileSettings& s, unsigned long long size, bool noTempFilesUntilExit) {
  if (noTempFilesUntilExit || s.tempFileForEdit != 0 || !s.dialogTempOnOff) return false;
  const int t = qmEffectiveTempThreshold(s.noTempThreshold);
  return t < 0 || qmSizeInKiB(size) >= (unsigned long long)t;
}

qmWorkingCopy qmDecideWorkingCopy(const qmTempFileSettings& s, unsigned long long size,
                                  bool noTempFilesUntilExit) {
  const unsigned long long k = qmSizeInKiB(size);
  const int t = s.noTempThreshold;
  const int tEff = qmEffectiveTempThreshold(t);
  if (noTempFilesUntilExit && (tEff < 0 || k >= (unsigned long long)tEff)) return qmWorkingCopy::InPlace;
  if (s.tempFileForEdit == 0) return qmWorkingCopy::Copy;
  if (t > 0 && k < (unsigned long long)t) return qmWorkingCopy::Copy;
  if (s.tempFileForEdit == 1) return qmWorkingCopy::Ask;
  return qmWorkingCopy::InPlace;
}

namespace {

qmFileEOL TerminatorVerdict(long long crlf, long long lf, long long cr, qmFileEOL fallback) {
  if (crlf + lf + cr == 0) return fallback;
  if (crlf >= lf + cr) return qmEOL_CRLF;
  return lf < cr ? qmEOL_CR : qmEOL_LF;
}

// Whether the terminators of `encoding` can be counted on its bytes: UTF-8, whose CR and LF
// bytes are those characters and never part of another (a byte that does not continue a
// character ends the bad sequence before it), and code pages of one byte a character in which
// the decode of every byte gives one character, CR and LF only for 0x0D and 0x0A. Any other
// encoding (EBCDIC's LF is 0x25; ids without a converter fail to decode) is decoded.
bool TerminatorsAreBytes(qmFileEncoding encoding) {
  if (encoding == qmENCODING_UTF8) return true;
  if (encoding <= qmENCODING_AUTODETECT || encoding > qmENCODING_LAST || GetMaxCharSize(encoding) != 1) return false;
  static std::atomic<signed char> known[qmENCODING_LAST + 1] = {};  // 0 not yet asked, 1 yes, -1 no
  std::atomic<signed char>& k = known[encoding];
  signed char v = k.load(std::memory_order_relaxed);
  if (v == 0) {
    std::vector<char> all(256);
    for (int b = 0; b < 256; ++b) all[size_t(b)] = static_cast<char>(b);
    std::vector<wchar_t> out;
    long long consumed = 0, produced = 0;
    bool ok = ToUnicode(encoding, all, out, consumed, produced, nullptr) && consumed == 256 && out.size() == 256;
    for (int b = 0; ok && b < 256; ++b) {
      const bool terminator = out[size_t(b)] == L'\n' || out[size_t(b)] == L'\r';
      if (terminator != (b == 0x0A || b == 0x0D) || (terminator && out[size_t(b)] != wchar_t(b))) ok = false;
    }
    v = ok ? 1 : -1;
    k.store(v, std::memory_order_relaxed);
  }
  return v > 0;
}

}  // namespace

qmFileEOL qmLineTerminatorsOfText(const wchar_t* text, size_t count, qmFileEOL fallback) {
  long long crlf = 0, lf = 0, cr = 0;
  wchar_t prev = 0;
  for (size_t i = 0; i + 1 < count; ++i) {
    const wchar_t c = text[i];
    if (c == L'\n') {
      if (prev == L'\r') ++crlf; else ++lf;
    } else if (prev == L'\r') {
      ++cr;
    }
    prev = c;
  }
  return TerminatorVerdict(crlf, lf, cr, fallback);
}

qmFileEOL qmLineTerminatorsOfBlock(qmFileEncoding encoding, const char* bytes, size_t count, qmFileEOL fallback) {
  if (TerminatorsAreBytes(encoding)) {
    // The decoded text would be these characters and the padding's zeros: a CR at the end of
    // the block is followed by a zero, so it counts as a CR alone.
    long long crlf = 0, lf = 0, cr = 0;
    const char* const end = bytes + count;
    for (const char* p = bytes; p != end;) {
      const void* hit = std::memchr(p, '\r', size_t(end - p));
      const char* q = hit ? static_cast<const char*>(hit) : end;
      lf += static_cast<long long>(CountByte(reinterpret_cast<const unsigned char*>(p), size_t(q - p), '\n'));
      if (q == end) break;
      if (q + 1 != end && q[1] == '\n') {
        ++crlf;
        p = q + 2;
      } else {
        ++cr;
        p = q + 1;
      }
    }
    return TerminatorVerdict(crlf, lf, cr, fallback);
  }
  std::vector<char> in(bytes, bytes + count);
  in.insert(in.end(), 4, '\0');
  std::vector<wchar_t> out;
  long long consumed = 0, produced = 0;
  if (!ToUnicode(encoding, in, out, consumed, produced, nullptr)) return fallback;
  return qmLineTerminatorsOfText(out.data(), out.size(), fallback);
}

wxString qmTitleNameOnly(const wxString& title, bool remote) {
  if (title.empty()) return title;
  const size_t slash = title.rfind('/'), bar = remote ? title.rfind('|') : wxString::npos;
  size_t cut = wxString::npos;
  if (slash != wxString::npos) cut = slash;
  if (bar != wxString::npos && (cut == wxString::npos || bar > cut)) cut = bar;
  return cut == wxString::npos ? title : title.Mid(cut + 1);
}

wxString qmDocumentExtension(const wxString& fileName) {
  const wxString ext = wxFileName(fileName).GetExt();
  return ext.empty() ? wxString("Default") : ext;
}

wxString qmLargeFileSizeText(unsigned long long size) {
  return wxFileName::GetHumanReadableSize(wxULongLong(size), _("Not available"), 1, wxSIZE_CONV_TRADITIONAL);
}

wxString qmTempThresholdText(int noTempThreshold) {
  const int t = noTempThreshold < 1 ? 50000 : noTempThreshold;
  return t >= 1000 ? wxString::Format("%d MB", t / 1000) : wxString::Format("%d KB", t);
}
