// The command line of the compare program: option table, record and application to a session.
#include "twxCmdLineProcessor.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "twAppHelpers.h"
#include "twConfig.h"
#include "twSessionRecord.h"

// ParseToken looks options up by these short names, so a name changed here must change there as
// well. Case matters: "B" is blank lines, "b" is spaces.
void twAddCmdLineOptions(wxCmdLineParser& parser) {
  parser.AddSwitch("h", "help", "show this help message", wxCMD_LINE_OPTION_HELP);
  parser.AddSwitch("v", "version", "show version");
  parser.AddSwitch("t", "text-mode", "invokes text compare mode");
  parser.AddSwitch("B", "ignore-blanklines", "enables \"Ignore blank lines\" option for text mode compare");
  parser.AddSwitch("b", "ignore-spaces", "enables \"Ignore spaces\" option for text mode compare");
  parser.AddSwitch("i", "ignore-case", "enables \"Ignore case\" option for text mode compare");
  parser.AddSwitch("lt", "ignore-lineterminator", "enables \"Ignore line terminators\" option for text mode compare");
  parser.AddSwitch("rio", "reset-ignore", "resets (clears) ignore options");
  parser.AddOption("cfd", "CodePageFontData", "get codepage,font and data from QMX");
  parser.AddOption("prf", "RunProfile", "Run profile with specified name");
  parser.AddSwitch("vert", "vertical-layout", "sets view of compare frames to vertical layout");
  parser.AddSwitch("horz", "horizontal-layout", "sets view of compare frames to horizontal layout");
  parser.AddParam("files to open", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
  parser.AddSwitch("esc", "quick-exit", "Closes TW using escape key");
}

wxString twCmdLineAbsolutePath(const wxString& path, const wxString& currentFolder) {
  // An empty path stays empty instead of turning into the current folder.
  if (path.empty()) return path;
  wxFileName name(path);
  if (name.IsAbsolute()) return name.GetFullPath();
  // With the folder /home/u, "a/../b.txt" becomes /home/u/b.txt. Absolute paths have returned
  // before this step, so their dots are not resolved here.
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, currentFolder);
  return name.GetFullPath();
}

// Only fills the record; the session is touched later, by ProcessParameter. Flags are set but not
// cleared and paths are appended, so those of an earlier call remain until ResetCmdLineOptions.
void twxCmdLineProcessor::ParseToken(const wxCmdLineParser& parser) {
  if (parser.Found("t")) {
    if (m_nCompareMode == 0) m_nCompareMode = 3;
    m_bNoParameters = false;
  }
  const struct {
    const char* name;
    unsigned char* flag;
  } switches[] = {{"i", &m_bIgnoreCase},         {"b", &m_bIgnoreSpaces},
                  {"B", &m_bIgnoreBlankLines},   {"lt", &m_bIgnoreLineTerminators},
                  {"vert", &m_bVerticalLayout},  {"horz", &m_bHorizontalLayout}};
  for (const auto& s : switches) {
    if (!parser.Found(s.name)) continue;
    *s.flag = 1;
    m_bNoParameters = false;
  }
  wxString value;
  if (parser.Found("cfd", &value)) {
    m_strCodePageFontData = value;
    m_bNoParameters = false;
  }
  if (parser.Found("rio")) m_bNoParameters = false;
  const wxString current = wxGetCwd();
  for (size_t i = 0; i < parser.GetParamCount(); ++i) {
    const wxString full = twCmdLineAbsolutePath(parser.GetParam(i), current);
    // Order within a kind is kept, and SetTextCompare relies on it: the first file goes to pane 1,
    // the second to pane 2.
    m_mapParams[IDFileFolderArchive(full)].push_back(full);
    m_bNoParameters = false;
  }
}

PARAMTYPE twxCmdLineProcessor::IDFileFolderArchive(const wxString& path) {
  // A path that does not exist counts as a file, which lets FillPane report it as missing.
  return wxDirExists(path) ? PARAM_OTHER : PARAM_FILE;
}

const std::vector<wxString>& twxCmdLineProcessor::Paths(PARAMTYPE kind) const {
  // The shared empty list lets callers take a reference for a kind that was not given. A reference
  // to a filled list points into m_mapParams and must not outlive ResetCmdLineOptions.
  static const std::vector<wxString> none;
  auto it = m_mapParams.find(kind);
  return it == m_mapParams.end() ? none : it->second;
}

// The compare mode goes first because ProcessOtherParameters reads the mode from the session's
// record, not from the command line.
void twxCmdLineProcessor::ProcessParameter() {
  ProcessCompareMode();
  ProcessIgnoreOption();
  ProcessOtherParameters();
  CodePageFontData();
}

void twxCmdLineProcessor::ProcessCompareMode() {
  // Files without the text switch still mean text mode; folders alone leave the mode unset.
  if (m_nCompareMode <= 0 && !Paths(PARAM_FILE).empty()) m_nCompareMode = 3;
  if (m_nCompareMode == 3) SetTextCompare();
}

void twxCmdLineProcessor::ProcessIgnoreOption() {
  if (m_pSession) ApplyIgnoreOptions(m_pSession->Record().m_IgnoreOptions);
}

// Options are only switched on; one that was not given keeps the session's value. The spaces
// switch covers tabs as well.
void twxCmdLineProcessor::ApplyIgnoreOptions(stTMSIgnoreOptions& o) const {
  if (m_bIgnoreCase) o.m_bCase = 1;
  if (m_bIgnoreSpaces) o.m_bSpaces = o.m_bTabs = 1;
  if (m_bIgnoreBlankLines) o.m_bBlankLines = 1;
  if (m_bIgnoreLineTerminators) o.m_bLineTerminators = 1;
}

void twxCmdLineProcessor::ProcessOtherParameters() {
  if (!m_pSession) return;
  const int mode = m_pSession->Record().m_nCompareMode;
  // Layout switches apply to three-way text sessions too, although the command line itself only
  // selects mode 3.
  if (mode != 3 && mode != 4) return;
  // Both given: the horizontal layout comes last and stays.
  if (m_bVerticalLayout) m_pSession->ChangeLayout(true);
  if (m_bHorizontalLayout) m_pSession->ChangeLayout(false);
}

void twxCmdLineProcessor::CodePageFontData() {
  if (!m_pSession) return;
  int first = 0, second = 0, third = 0;
  if (!twAppHelpers::ExtractCodeFontData(m_strCodePageFontData, nullptr, first, second, third)) return;
  twSessionRecord& r = m_pSession->Record();
  // A field of -1 leaves the session's encoding alone, but the command-line copies below take it
  // as it is. "1252|abc|" sets m_nEncoding1 to 1252, keeps m_nEncoding2 and stores -1 in
  // m_nCmdEncoding2.
  if (first >= 0) r.m_nEncoding1 = static_cast<int16_t>(first);
  if (second >= 0) r.m_nEncoding2 = static_cast<int16_t>(second);
  r.m_nCmdEncoding1 = first;
  r.m_nCmdEncoding2 = second;
}

void twxCmdLineProcessor::SetTextCompare() {
  if (!m_pSession) return;
  m_pSession->SelectTextMode();
  // The list is copied, so the pointers given to FillPane do not depend on m_mapParams staying
  // unchanged during the session calls.
  const std::vector<wxString> files = Paths(PARAM_FILE);
  FillPane(1, files.size() > 0 ? &files[0] : nullptr, true);
  // A missing second file is passed as null, which empties the pane. Files after the second are
  // not used.
  FillPane(2, files.size() > 1 ? &files[1] : nullptr, true);
  m_pSession->UpdateTabCaption();
}

// Needs a session: m_pSession is used without a test, which SetTextCompare has already made.
void twxCmdLineProcessor::FillPane(int pane, const wxString* path, bool reportMissing) {
  twSessionRecord& r = m_pSession->Record();
  int& given = pane == 1 ? r.m_bPath1Given : r.m_bPath2Given;
  wxDateTime& when = pane == 1 ? r.m_dtFile1 : r.m_dtFile2;
  const unsigned char side = static_cast<unsigned char>(pane);
  if (path && wxFileName::FileExists(*path)) {
    r.CopyStringToFileName(side, *path);
    const wxString& stored = pane == 1 ? r.m_szFileName1 : r.m_szFileName2;
    // The stored name is read back, so the side counts as given only when the record really took a
    // name.
    if (!stored.empty()) given = 1;
    m_pSession->SetPathBoxText(pane, *path);
    when = wxFileName(*path).GetModificationTime();  // invalid when it cannot be read
    return;
  }
  twConfig* config = twConfig::Instance();
  // A null path clears the pane silently; the message is for a path that was given but names no
  // existing file.
  if (path && reportMissing && config->showMessageIfFileDoesNotExist_) m_pSession->ShowFileError(*path);
  r.CopyStringToFileName(side, wxString());
  given = 0;
  m_pSession->SetPathBoxText(pane, wxString());
}

void twxCmdLineProcessor::ResetCmdLineOptions() {
  m_nCompareMode = 0;
  m_bIgnoreCase = m_bIgnoreSpaces = m_bIgnoreBlankLines = m_bIgnoreLineTerminators = 0;
  m_bVerticalLayout = m_bHorizontalLayout = 0;
  m_bNoParameters = true;
  m_mapParams.clear();
}

void twxCmdLineProcessor::SwitchlessCompare() {
  // This replaces a mode that is already set, whereas ProcessCompareMode fills in only an unset
  // one. The session is not switched here.
  if (!Paths(PARAM_FILE).empty()) m_nCompareMode = 3;
}

bool twxCmdLineProcessor::CheckExtention(const wxString& path) const {
  // A copy, so that the built-in list can be added without changing the configuration.
  wxArrayString entries = twConfig::Instance()->textFileExtensions_;
  if (entries.empty()) {
    for (const char* e : {"*.c|C src file", "*.doc|WORD File", "*.docx|WORD File", "*.rtf|Rich text format",
                          "*.txt|Text File", "*.htm|hyper text markup format",
                          "*.html|hyper text markup language format", "*.xml|extended markup language format",
                          "*.h|C++ header file", "*.cpp|C++ source file", "*.pas|Pascal src file",
                          "*.pdf|Adobe Pdf file"})
      entries.Add(e);
  }
  for (const wxString& entry : entries) {
    const int star = entry.Find('*');
    const int bar = entry.Find('|', true);
    if (star == wxNOT_FOUND || bar == wxNOT_FOUND || bar <= star) continue;
    // In "*.c|C src file" the star is at 0 and the last bar at 3, which gives ".c". The dot is
    // part of the ending, so a file named "abc" does not match.
    const wxString extension = entry.Mid(star + 1, bar - star - 1);
    // An entry such as "*|All" has an empty ending, which would match every path, so it is passed
    // over.
    if (!extension.empty() && path.EndsWith(extension)) return true;
  }
  return false;
}

namespace {

// One field of the code-page text: "NULL" and "" are 0, a decimal number its value, anything
// else -1 (no code page).
int FieldValue(const wxString& field) {
  if (field.empty() || field == "NULL") return 0;
  const std::string text = field.ToStdString();
  // strtol sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole field must be a number: "12x" gives -1. The int bounds matter where long is wider
  // than int.
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return -1;
  return static_cast<int>(value);
}

}  // namespace

int twAppHelpers::ExtractCodeFontData(const wxString& text, void* /*fontRecord*/, int& first, int& second,
                                      int& third) {
  if (text.empty()) return 0;
  // Without skipping a leading bar, the first field would be read as empty and all others would
  // shift by one. "|1252|NULL|" gives first 1252 and second 0, and leaves third as the caller set
  // it.
  size_t pos = text[0] == '|' ? 1 : 0;
  int* out[3] = {&first, &second, &third};
  for (int index = 0;; ++index) {
    const size_t bar = text.find('|', pos);
    if (bar == wxString::npos) break;  // a field counts only when a '|' follows it
    // Fields after the third are stepped over without being stored.
    if (index < 3) *out[index] = FieldValue(text.substr(pos, bar - pos));
    pos = bar + 1;
  }
  return 1;
}
