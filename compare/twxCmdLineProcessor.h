// The compare program's command line: the option table handed to the toolkit's parser, the
// record of what the parser found, and how that record is applied to the first session.
//
//   wxCmdLineParser parser(argc, argv);
//   twAddCmdLineOptions(parser);
//   if (parser.Parse() == 0) processor.ParseToken(parser);
//   ...
//   processor.m_pSession = &target;   // the first session, once the main window exists
//   processor.ProcessParameter();
#pragma once
#include <map>
#include <vector>

#include <wx/string.h>

class wxCmdLineParser;
struct stTMSIgnoreOptions;
struct twSessionRecord;

// What a path on the command line names.
enum PARAMTYPE { PARAM_FILE = 1, PARAM_FOLDER = 2, PARAM_OTHER = 3 };

// Fills the parser with the program's switches, options and the file parameter. The texts stay
// English: no catalogue is loaded when the command line is parsed.
void twAddCmdLineOptions(wxCmdLineParser& parser);

// The first session as the command line sees it: its record, and the few window steps that
// applying the command line needs.
class twCmdLineTarget {
 public:
  virtual ~twCmdLineTarget() = default;
  virtual twSessionRecord& Record() = 0;
  // Text compare is chosen: the main window's text-mode state and the first path box's focus.
  virtual void SelectTextMode() = 0;
  // The text of the path box of pane 1 or 2.
  virtual void SetPathBoxText(int pane, const wxString& text) = 0;
  // The file of a first or second path cannot be opened.
  virtual void ShowFileError(const wxString& path) = 0;
  // The frames side by side (vertical) or one above the other.
  virtual void ChangeLayout(bool vertical) = 0;
  virtual void UpdateTabCaption() = 0;
};

class twxCmdLineProcessor {
 public:
  twxCmdLineProcessor() = default;

  // Records the switches, the "cfd" value and the paths (made absolute and classified).
  void ParseToken(const wxCmdLineParser& parser);
  // The kind of one absolute path: PARAM_OTHER for a folder, else PARAM_FILE.
  PARAMTYPE IDFileFolderArchive(const wxString& path);
  // Applies mode, ignore options, layout and code pages to m_pSession, in this order.
  void ProcessParameter();
  void ProcessCompareMode();
  void ProcessIgnoreOption();
  // The ignore switches of the command line set in `options`.
  void ApplyIgnoreOptions(stTMSIgnoreOptions& options) const;
  void ProcessOtherParameters();
  void CodePageFontData();
  // Text compare: fills panes 1 and 2 from the first two file paths.
  void SetTextCompare();

  void ResetCmdLineOptions();
  void SwitchlessCompare();
  // Whether the path ends with one of the text file extensions of the settings (or the built-in
  // ones when that list is empty).
  bool CheckExtention(const wxString& path) const;

  // The paths of one kind, in command-line order.
  const std::vector<wxString>& Paths(PARAMTYPE kind) const;

  unsigned char m_bIgnoreCase = 0;
  unsigned char m_bIgnoreSpaces = 0;
  unsigned char m_bIgnoreBlankLines = 0;
  unsigned char m_bIgnoreLineTerminators = 0;
  unsigned char m_bVerticalLayout = 0;
  unsigned char m_bHorizontalLayout = 0;
  wxString m_strCodePageFontData;
  bool m_bNoParameters = true;
  std::map<PARAMTYPE, std::vector<wxString>> m_mapParams;
  int m_nCompareMode = 0;
  twCmdLineTarget* m_pSession = nullptr;

 private:
  void FillPane(int pane, const wxString* path, bool reportMissing);
};

// The absolute form of a command-line path: a relative one is taken against the current folder
// and its "." and ".." are resolved. Nothing else is expanded: the shell has done that already,
// and a file may be called "a$b" or "~x".
wxString twCmdLineAbsolutePath(const wxString& path, const wxString& currentFolder);
