// The window-free rules of opening a document.
#include "qmDocumentRules.h"

#include <wx/filename.h>
#include <wx/intl.h>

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
  if (crlf + lf + cr == 0) return fallback;
  if (crlf >= lf + cr) return qmEOL_CRLF;
  return lf < cr ? qmEOL_CR : qmEOL_LF;
}

qmFileEOL qmLineTerminatorsOfBlock(qmFileEncoding encoding, const char* bytes, size_t count, qmFileEOL fallback) {
  std::vector<char> in(bytes, bytes + count);
  in.insert(in.end(), 4, '\0');
  std::vector<wchar_t> out;
  long long consumed = 0, produced = 0;
  if (!ToUnicode(encoding, in, out, consumed, produced, nullptr)) return fallback;
  return qmLineTerminatorsOfText(out.data(), out.size(), fallback);
}

wxString qmTitleNameOnly(const wxString& title) {
  if (title.empty()) return title;
  const size_t slash = title.rfind('/'), bar = title.rfind('|');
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
