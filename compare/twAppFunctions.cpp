#include "twAppFunctions.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "korHelpers.h"
#include "twConfig.h"

namespace {

struct LanguageRow {
  const char* code;
  const char* query;
  const char* name;
  const char* shortCode;
};

// Rows "ptb" and "ch" are never chosen by a two-letter system code; kept for the texts.
const LanguageRow kLanguages[] = {
    {"de", "?ln=de", "german", "de"},      {"es", "?ln=es", "spanish", "es"},
    {"fr", "?ln=fr", "french", "fr"},      {"it", "?ln=it", "italian", "it"},
    {"ja", "?ln=jp", "japanese", "jp"},    {"ko", "?ln=ko", "korean", "ko"},
    {"zh", "?ln=ch", "chinese", "ch"},     {"ptb", "?ln=ptb", "portuguese", "ptb"},
    {"ch", "?ln=cht", "chinese", "cht"},
};
const LanguageRow kEnglish = {"", "?ln=en", "english", "en"};

bool IsExecutableFile(const wxString& path) {
  return !path.empty() && wxFileExists(path) && wxFileName::IsFileExecutable(path);
}

}  // namespace

void GetAppLanguageString(int kind, wxString& out) {
  wxString code;
  const int language = wxLocale::GetSystemLanguage();
  if (const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language))
    code = info->CanonicalName.Left(2);
  const LanguageRow* row = &kEnglish;
  for (const LanguageRow& r : kLanguages) {
    if (code == r.code) {
      row = &r;
      break;
    }
  }
  out = kind == 1 ? row->query : kind == 2 ? row->name : row->shortCode;
}

bool IsQuillmarkAvaliable(wxString& path) {
  const wxString own = kor::GetAppPath(true);
  if (!own.empty() && IsExecutableFile(own + "quillmark")) {
    path = own + "quillmark";
    return true;
  }
  wxPathList list;
  list.AddEnvList("PATH");
  for (const wxString& dir : list) {
    const wxString candidate = wxFileName(dir, "quillmark").GetFullPath();
    if (IsExecutableFile(candidate)) {
      path = candidate;
      return true;
    }
  }
  path.clear();
  return false;
}

wxString twRelatedPagePath(const wxString& shareFolder, const wxString& languageFolder, const wxString& page) {
  wxString folder = shareFolder;
  if (!languageFolder.empty())
    folder = languageFolder.EndsWith("/") ? languageFolder.Left(languageFolder.length() - 1) : languageFolder;
  return folder + "/" + page;
}

bool IsTwinlensAvaliable(wxString& path) {
  const wxString own = wxStandardPaths::Get().GetExecutablePath();
  if (IsExecutableFile(own)) {
    path = own;
    return true;
  }
  path.clear();
  return false;
}

bool IsQMStudioAvaliable(wxString&) { return false; }
bool IsWardstoneAvaliable(wxString&) { return false; }

void kor_itot_S(int value, wxString& out, int radix) {
  out.clear();
  if (radix == 16)
    out.Printf("%x", static_cast<unsigned int>(value));
  else
    out.Printf("%d", value);
}

void kor_itot_s(int value, wchar_t* buffer, int size, int radix) {
  if (!buffer || size <= 0) return;
  wxString text;
  kor_itot_S(value, text, radix);
  const int n = std::min<int>(static_cast<int>(text.length()), size - 1);
  for (int i = 0; i < n; ++i) buffer[i] = static_cast<wchar_t>(text[i].GetValue());
  buffer[n] = L'\0';
}

void CopyWordSelectionData(stWordSelection& d, const stWordSelection& s) {
  d.bActive = s.bActive;
  d.nState2 = s.nState2;
  d.nSelStart = s.nSelStart;
  d.nSelEnd = s.nSelEnd;
  d.nSelStartLine = s.nSelStartLine;
  d.nSelEndLine = s.nSelEndLine;
  d.nAnchor = s.nAnchor;
  d.nAnchorLine = s.nAnchorLine;
  d.nCaret = s.nCaret;
  d.nCaretX = s.nCaretX;
  d.nCaretLine = s.nCaretLine;
  d.nBlinkLine = s.nBlinkLine;
  d.bFlag13 = s.bFlag13;
  d.bFlag14 = s.bFlag14;
  d.bDragging = s.bDragging;
  d.bDragEnded = s.bDragEnded;
  d.nState17 = s.nState17;
  d.nState18 = s.nState18;
  d.nTextLength = s.nTextLength;
  d.nState20 = s.nState20;
  d.nState21 = s.nState21;
  d.nPane = s.nPane;
  d.bFlag24 = s.bFlag24;
  d.nState25 = s.nState25;
  d.nState26 = s.nState26;
  d.nScrollX = s.nScrollX;
  d.nState28 = s.nState28;
  d.dAvgCharWidth = s.dAvgCharWidth;
  d.nState31 = s.nState31;
  d.nState32 = s.nState32;
  d.nState36 = s.nState36;
  d.nState38 = s.nState38;
  d.nState39 = s.nState39;
  d.nState42 = s.nState42;
}

namespace {
template <typename T>
void CopyField(T& d, const T& s, bool& changed) {
  if (!(d == s)) {
    d = s;
    changed = true;
  }
}
}  // namespace

bool CopyIgnoreOptions(stTMSIgnoreOptions& d, const stTMSIgnoreOptions& s) {
  bool changed = false;
  CopyField(d.m_nFirstLines, s.m_nFirstLines, changed);
  CopyField(d.m_nLastLines, s.m_nLastLines, changed);
  CopyField(d.m_strStartingWith, s.m_strStartingWith, changed);
  CopyField(d.m_strEndingWith, s.m_strEndingWith, changed);
  CopyField(d.m_strContaining, s.m_strContaining, changed);
  CopyField(d.m_bBlankLines, s.m_bBlankLines, changed);
  CopyField(d.m_bSpaces, s.m_bSpaces, changed);
  CopyField(d.m_bCase, s.m_bCase, changed);
  CopyField(d.m_bTabs, s.m_bTabs, changed);
  CopyField(d.m_bLineTerminators, s.m_bLineTerminators, changed);
  CopyField(d.m_strFrom, s.m_strFrom, changed);
  CopyField(d.m_strTo, s.m_strTo, changed);
  return changed;
}

void ResetIgnoreOptions(stTMSIgnoreOptions* options) {
  if (options) *options = stTMSIgnoreOptions();
}

void ReadIgnoreOptions(stTMSIgnoreOptions* options, bool fromSettings) {
  if (!options || !fromSettings) return;
  const twConfig& c = *twConfig::Instance();
  options->m_nFirstLines = c.ignoreFirstSpecifiedNumbersOfLines_;
  options->m_nLastLines = c.ignoreLastSpecifiedNumbersOfLines_;
  options->m_strStartingWith = c.ignoreLinesStartingWithAParticularTextOrCharacter_;
  options->m_strEndingWith = c.ignoreLinesWhichEndWithASpecifiedString_;
  options->m_strContaining = c.ignoreLinesWhichContainAString_;
  options->m_bBlankLines = Bool2Int(c.ignoreBlankLinesWhileComparing_);
  options->m_bSpaces = Bool2Int(c.ignoreWhiteSpacesWhileComparing_);
  options->m_bCase = Bool2Int(c.ignoreCaseWhileComparingText_);
  options->m_bTabs = Bool2Int(c.ignoreWhiteSpacesWhileComparing_);
  options->m_bLineTerminators = Bool2Int(c.ignoreLineTerminatorInTextCompare_);
  options->m_strFrom = c.ignoreLinesStartingFromAParticularTextWord_;
  options->m_strTo = c.ignoreLinesToAParticularTextWord_;
}
