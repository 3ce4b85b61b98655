#include "jsinclude.h"

#include <string>
#include <vector>

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "newfind.h"
#include "qmFile.h"

namespace {

// Optional blanks, "//", blanks, "include", blanks, then the name: word characters, blanks,
// "/", "." and ":" ("//-//" is a range from "/" to "/", so "-" ends the name); then every line
// break that follows.
const wchar_t kIncludeLine[] = L"^[\\t ]*//[\\t ]+include[\\t ]+([\\w \\t//-//.//:]+)[\\r\\n]*";

// The identity of a file for finding cycles: its absolute, normalised path.
wxString FileKey(const wxString& path) {
  wxFileName name(path);
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
  return name.GetFullPath();
}

bool ReadScript(const wxString& path, wxString& text) {
  wxLogNull quiet;  // a missing file is no message
  int bom = 0;
  {
    qmFile probe;
    if (!probe.Open(path.wc_str(), wxFile::read, 0666)) return false;
    bom = probe.DetectUnicodeEncodingTypeByBOM();
    probe.Close();
  }
  wxFFile file(path, "r");
  if (!file.IsOpened()) return false;
  wxMBConvUTF16LE utf16le;
  wxMBConvUTF16BE utf16be;
  wxMBConvUTF32BE utf32be;
  wxConvAuto automatic;
  const wxMBConv* conv = &automatic;
  if (bom == 5)
    conv = &utf16le;
  else if (bom == 6)
    conv = &utf16be;
  else if (bom == 8)
    conv = &utf32be;
  const bool read = file.ReadAll(&text, *conv);
  file.Close();
  return read;
}

void Write(wxFFile& out, const std::wstring& text, size_t from, size_t to) {
  if (to > from) out.Write(wxString(text.data() + from, to - from), wxConvUTF8);
}

void Expand(const wxString& path, wxFFile& out, std::vector<wxString>& open, jsIncludeProblems* problems) {
  wxString read;
  if (!ReadScript(path, read)) {
    if (problems) problems->missing.Add(path);
    return;
  }
  const std::wstring text = read.ToStdWstring();
  // Include lines are looked for before the first NUL; the text after it is written as it is.
  const std::wstring searched = text.substr(0, text.find(L'\0'));

  CNewFind<wchar_t> finder;
  if (!finder.setFindStr(kIncludeLine) || !finder.findAll(searched)) {
    Write(out, text, 0, text.size());
    return;
  }
  open.push_back(FileKey(path));
  CNewFind<wchar_t>::results_type match;
  size_t at = 0;
  for (bool more = finder.getFirstMatch(match); more; more = finder.getNextMatch(match)) {
    const size_t start = size_t(match[0].first - searched.cbegin());
    Write(out, text, at, start);
    const wxString name(match.str(1));
    bool cycle = false;
    const wxString key = FileKey(name);
    for (const wxString& o : open) cycle = cycle || o == key;
    if (cycle) {
      if (problems) problems->cycles.Add(name);
    } else {
      Expand(name, out, open, problems);
    }
    at = size_t(match[0].second - searched.cbegin());
  }
  Write(out, text, at, text.size());
  open.pop_back();
}

}  // namespace

void ScanAndAddIncludeFiles(const wxString& path, wxFFile& out, jsIncludeProblems* problems) {
  std::vector<wxString> open;
  Expand(path, out, open, problems);
}
