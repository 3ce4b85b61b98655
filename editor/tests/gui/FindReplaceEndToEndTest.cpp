// Find and replace from the dialog through the real main window on real files, each result set
// beside the one the standard tools give: Count All in every expression dialect against grep,
// Replace All against sed with the document saved and its undo, Find in Files over a folder
// tree and over the open documents read back through the output window's copy-all and the X
// clipboard, a long search followed on the message line and stopped, and Replace in Files on a
// copied tree against sed -i on another copy. With QM_SCREENSHOT_DIR set, each step is
// photographed there.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "XclipHelpers.h"
#include "commandid.h"
#include "dlgFindandReplace.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmListBox.h"
#include "qmTextCtrlWithUndo.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

const char* const kFrE2EGpl = "/usr/share/common-licenses/GPL-3";

void FrE2EShot(const std::string& name) {
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) {
    qmtest::Settle(150);
    qmtest::Shell(std::string("import -window root '") + dir + "/find-e2e-" + name + ".png'");
  }
}

// Counts the lines a shell pipeline prints (the pipeline ends in `wc -l`).
long FrE2ECount(const std::string& script) { return std::atol(qmtest::Shell(script).out.c_str()); }

// The "(path, line)" pairs of grep -n style lines "path:line:text" or "path(line): text".
std::set<std::string> FrE2EPlaces(const std::string& text, bool grepStyle) {
  static const std::regex grepLine(R"(^([^:]+):([0-9]+):)");
  static const std::regex outputLine(R"(^(/[^(]*)\(([0-9]+)\))");
  std::set<std::string> places;
  std::istringstream in(text);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::regex_search(line, m, grepStyle ? grepLine : outputLine)) places.insert(m[1].str() + "|" + m[2].str());
  }
  return places;
}

// Answers every message box with `button` and keeps their texts.
class FrE2EBoxes : public wxModalDialogHook {
 public:
  explicit FrE2EBoxes(int button) : button_(button) { Register(); }
  ~FrE2EBoxes() override { Unregister(); }
  std::vector<wxString> texts;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    texts.push_back(box ? box->GetMessage() : dialog->GetTitle());
    return button_;
  }
  void Exit(wxDialog*) override {}

 private:
  int button_;
};

class FindReplaceEndToEnd : public qmtest::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("fr-e2e");
    ASSERT_NE(Open(), nullptr);
  }
  void TearDown() override {
    dlgFindandReplace::DeleteInstance();
    qmtest::Settle(100);
    if (manager)
      for (wxDocument* d : manager->GetDocumentsVector()) d->Modify(false);
    MainWindowFixture::TearDown();
  }
  // The dialog as the main window's command opens it on its page.
  dlgFindandReplace* Dialog(int command) {
    wxCommandEvent event(wxEVT_MENU, command);
    frame->GetEventHandler()->ProcessEvent(event);
    dlgFindandReplace* dialog = dlgFindandReplace::Existing();
    if (dialog) qmtest::RunLoopUntil([dialog] { return dialog->IsShownOnScreen(); }, std::chrono::seconds(3));
    qmtest::Settle(150);
    return dialog;
  }
  static void Press(dlgFindandReplace* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    dialog->GetEventHandler()->ProcessEvent(click);
  }
  static void Select(wxChoice* choice, const wxString& text) {
    const int index = choice->FindString(text);
    ASSERT_NE(index, wxNOT_FOUND) << text;
    choice->SetSelection(index);
    wxCommandEvent changed(wxEVT_CHOICE, choice->GetId());
    changed.SetEventObject(choice);
    changed.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(changed);
  }
  static void Check(wxCheckBox* box, bool on) {
    box->SetValue(on);
    wxCommandEvent changed(wxEVT_CHECKBOX, box->GetId());
    changed.SetEventObject(box);
    changed.SetInt(on);
    box->GetEventHandler()->ProcessEvent(changed);
  }
  // Fills an in-files page (Find in Files, or Replace in Files with `replace`) for a plain,
  // case-true search of `what` in the files of `types` in `folder` and its subfolders.
  static void InFiles(dlgFindandReplace* dialog, bool replace, const wxString& what, const wxString& types,
                      const wxString& folder) {
    dialog->findWhat[replace ? 3 : 1]->SetValue(what);
    Select(replace ? dialog->rifWhere : dialog->fifWhere, "Files listed");
    (replace ? dialog->rifFileType : dialog->fifFileType)->SetValue(types);
    (replace ? dialog->rifDirectory : dialog->fifDirectory)->SetValue(folder);
    Check(replace ? dialog->rifRecursive : dialog->fifRecursive, true);
    Check(replace ? dialog->rifMatchCase : dialog->fifMatchCase, true);
    Check(replace ? dialog->rifUseRegex : dialog->fifUseRegex, false);
  }
  // Waits until an in-files run gave its button the label back.
  static bool WaitLabel(wxButton* button, const wxString& label, std::chrono::milliseconds limit) {
    return qmtest::RunLoopUntil([&] { return button->GetLabel() == label; }, limit);
  }
  qmView* ViewOf(qmDocument* doc) { return doc ? dynamic_cast<qmView*>(doc->GetFirstView()) : nullptr; }
  qmListBox* Output() { return dynamic_cast<qmListBox*>(frame->GetOutputPage()); }
  // The output window's lines as its copy-all puts them on the X clipboard.
  std::string CopyAllThroughX() {
    if (Output()) Output()->FlushRows();
    wxCommandEvent copy(wxEVT_MENU, 10001);  // the output window's "Copy All"
    frame->OnDefaultCommand(copy);
    return Xclip({"-selection", "clipboard", "-o"}).out;
  }

  std::string dir;
};

}  // namespace

TEST_F(FindReplaceEndToEnd, CountAllInEveryDialectEqualsGrep) {
  if (!wxFileExists(kFrE2EGpl) || !qmtest::HaveProgram("grep")) GTEST_SKIP();
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "GPL-3", qmtest::ReadFile(kFrE2EGpl));
  ASSERT_NE(doc, nullptr);
  const std::string path = dir + "/GPL-3";
  struct CountCase {
    const char* engine;  // "" for plain text
    const char* what;
    bool matchCase;
    const char* grep;  // the grep that finds the same matches
  };
  const std::vector<CountCase> cases = {
      {"", "GNU", true, "grep -o GNU"},
      {"", "GNU", false, "grep -oi GNU"},
      {"", "gnu", false, "grep -oi GNU"},
      {"Unix", "G[N]U", true, "grep -oE 'G[N]U'"},
      {"Unix", "^ *GNU", true, "grep -oE '^ *GNU'"},
      {"Perl", "GN(?=U)U", true, "grep -oP 'GN(?=U)U'"},
      {"Perl", "\\bGNU\\b", true, "grep -oP '\\bGNU\\b'"},
      {"Quillmark", "l?c", true, "grep -o 'l.c'"},
      {"Quillmark", "%GNU", true, "grep -o '^GNU'"},
      {"Quillmark", "the+", true, "grep -oE 'the+'"},
  };
  dlgFindandReplace* dialog = Dialog(wxID_FIND);
  ASSERT_NE(dialog, nullptr);
  for (const CountCase& c : cases) {
    SCOPED_TRACE(std::string(c.engine) + " " + c.what);
    const long expected = FrE2ECount("LC_ALL=C " + std::string(c.grep) + " '" + path + "' | wc -l");
    ASSERT_GT(expected, 0);
    dialog->findWhat[0]->SetValue(c.what);
    Check(dialog->findMatchCase, c.matchCase);
    Check(dialog->findUseRegex, *c.engine != 0);
    if (*c.engine) Select(dialog->findRegex, c.engine);
    Press(dialog, dlgFindandReplace::ID_FIND_COUNTALL);
    qmtest::Settle(100);
    const wxString said = dialog->messageLine->GetLabel();
    EXPECT_EQ(std::atol(said.utf8_string().c_str()), expected) << said;
    EXPECT_TRUE(said.Contains("occurrences found")) << said;
  }
  FrE2EShot("count-all");
}

// Alternation in a document of each of two system files, counted by the dialog's Count All
// beside grep -o: Perl's bar splits the whole expression, the Unix bar outside a group joins only
// the node on each side of it and inside a group the group's halves, the escaped Unix bar and the
// editor's own bar are the bar itself, and the editor's own alternatives are ^{A^}^{B^}.
TEST_F(FindReplaceEndToEnd, AlternationInEveryDialectCountsAsGrep) {
  const char* const files[] = {"/usr/include/zdict.h", "/usr/share/mime/packages/freedesktop.org.xml"};
  if (!wxFileExists(files[0]) || !wxFileExists(files[1]) || !qmtest::HaveProgram("grep")) GTEST_SKIP();
  struct AltCase {
    const char* engine;
    const char* what;
    const char* grep;  // the grep -E expression that finds the same matches
  };
  const std::vector<AltCase> cases = {
      {"Perl", "splitPoint|xml:lang=\"ja\"", "splitPoint|xml:lang=\"ja\""},
      {"Perl", "splitPoint\\|xml:lang=\"ja\"", "splitPoint\\|xml:lang=\"ja\""},
      {"Unix", "(splitPoint|xml:lang=\"ja\")", "splitPoint|xml:lang=\"ja\""},
      {"Unix", "splitPoint|xml:lang=\"ja\"", "splitPoin[tx]ml:lang=\"ja\""},
      {"Unix", "splitPoint\\|xml:lang=\"ja\"", "splitPoint\\|xml:lang=\"ja\""},
      {"Unix", "xml:lan|xg=\"ja\"", "xml:la[nx]g=\"ja\""},
      {"Unix", "xml:lang=\"(ja|ko)\"", "xml:lang=\"(ja|ko)\""},
      {"Unix", "(ZDICT_[a-z]+|splitPoint)", "ZDICT_[a-z]+|splitPoint"},
      {"Unix", "(splitPoint|[a-z]+_t)", "splitPoint|[a-z]+_t"},
      {"Quillmark", "^{splitPoint^}^{xml:lang=\"ja\"^}", "splitPoint|xml:lang=\"ja\""},
      {"Quillmark", "splitPoint|xml:lang=\"ja\"", "splitPoint\\|xml:lang=\"ja\""},
      {"Quillmark", "^{ZDICT_[a-z]+^}^{splitPoint^}", "ZDICT_[a-z]+|splitPoint"},
  };
  for (const char* file : files) {
    const std::string name = wxFileName(file).GetFullName().utf8_string();
    qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, name, qmtest::ReadFile(file));
    ASSERT_NE(doc, nullptr) << file;
    ASSERT_NE(ViewOf(doc), nullptr);
    ViewOf(doc)->ActivateFrame();
    const std::string path = dir + "/" + name;
    dlgFindandReplace* dialog = Dialog(wxID_FIND);
    ASSERT_NE(dialog, nullptr);
    long total = 0;
    for (const AltCase& c : cases) {
      SCOPED_TRACE(name + " " + c.engine + " " + c.what);
      const long expected =
          FrE2ECount(std::string("LC_ALL=C grep -oE '") + c.grep + "' '" + path + "' | wc -l");
      total += expected;
      dialog->findWhat[0]->SetValue(c.what);
      Check(dialog->findMatchCase, true);
      Check(dialog->findUseRegex, true);
      Select(dialog->findRegex, c.engine);
      Press(dialog, dlgFindandReplace::ID_FIND_COUNTALL);
      qmtest::Settle(100);
      const wxString said = dialog->messageLine->GetLabel();
      EXPECT_EQ(std::atol(said.utf8_string().c_str()), expected) << said;
      EXPECT_TRUE(said.Contains("occurrences found")) << said;
    }
    EXPECT_GT(total, 0) << file;
    FrE2EShot("alternation-" + name);
  }
}

TEST_F(FindReplaceEndToEnd, ReplaceAllThroughTheDialogEqualsSedAndUndoGivesTheOriginal) {
  if (!wxFileExists(kFrE2EGpl) || !qmtest::HaveProgram("sed")) GTEST_SKIP();
  const std::string original = qmtest::ReadFile(kFrE2EGpl);
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "GPL-3", original);
  ASSERT_NE(doc, nullptr);
  const std::string path = dir + "/GPL-3";
  const std::string expected = qmtest::Run({"sed", "s|GNU|GNU/X|g", path}).out;
  const long count = FrE2ECount("grep -o GNU '" + path + "' | wc -l");
  ASSERT_NE(expected, original);

  dlgFindandReplace* dialog = Dialog(wxID_REPLACE);
  ASSERT_NE(dialog, nullptr);
  Check(dialog->replaceMatchCase, true);
  Check(dialog->replaceUseRegex, false);
  Check(dialog->replaceFromTop, true);
  dialog->replaceWith[0]->ChangeValue("old");
  // Typed through the X server: the find text, Tab to the selected replace text, the new one,
  // and Alt+A for "Replace &All".
  qmtest::FocusOn(dialog->findWhat[2]);
  qmtest::Run({"xdotool", "type", "--delay", "30", "GNU"});
  qmtest::Run({"xdotool", "key", "Tab"});
  qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == dialog->replaceWith[0]; }, std::chrono::seconds(2));
  qmtest::Run({"xdotool", "type", "--delay", "30", "GNU/X"});
  qmtest::Settle(200);
  ASSERT_EQ(dialog->findWhat[2]->GetValue(), "GNU");
  ASSERT_EQ(dialog->replaceWith[0]->GetValue(), "GNU/X");
  qmtest::Run({"xdotool", "key", "alt+a"});
  qmtest::RunLoopUntil([&] { return doc->IsModified(); }, std::chrono::seconds(5));
  qmtest::Settle(200);
  FrE2EShot("replace-all");
  EXPECT_EQ(dialog->messageLine->GetLabel(), wxString::Format("%ld items replaced", count));
  ASSERT_TRUE(doc->IsModified());
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::Run({"cmp", "-", path}, expected).exitCode, 0);

  // One Undo from the main window's menu, the editor pane focused, takes the whole replace back.
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  view->ActivateFrame();
  view->GetTextCtrl()->SetFocus();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == view->GetTextCtrl(); },
                                   std::chrono::seconds(3)));
  {
    // The menu's id as the application's filter hands it on.
    qmtest::NativeIdFilter filter;
    wxCommandEvent undo(wxEVT_MENU, ID_EDIT_UNDO);
    frame->GetEventHandler()->ProcessEvent(undo);
  }
  qmtest::Settle(200);
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::Run({"cmp", kFrE2EGpl, path}).exitCode, 0);
}

TEST_F(FindReplaceEndToEnd, FindInFilesLinesCopiedOutEqualGrep) {
  const std::string include = "/usr/include";
  if (!wxDirExists(include) || !qmtest::HaveProgram("xclip")) GTEST_SKIP();
  // grep -R: the search follows links to folders, as the walk does (each folder once).
  const std::set<std::string> expected = FrE2EPlaces(
      qmtest::Run({"grep", "-Rn", "--include=*.h", "EXIT_FAILURE", include}).out, true);
  ASSERT_FALSE(expected.empty());

  dlgFindandReplace* dialog = Dialog(ID_FIND_IN_FILES);
  ASSERT_NE(dialog, nullptr);
  const wxString label = dialog->fifFind->GetLabel();
  InFiles(dialog, false, "EXIT_FAILURE", "*.h", include);
  Press(dialog, dlgFindandReplace::ID_FIF_FIND);
  ASSERT_TRUE(WaitLabel(dialog->fifFind, label, std::chrono::seconds(60)));
  qmtest::Settle(200);
  FrE2EShot("fif-include");
  EXPECT_EQ(FrE2EPlaces(CopyAllThroughX(), false), expected);
}

TEST_F(FindReplaceEndToEnd, AllOpenFilesGiveTheirLinesUnderTheirOwnPaths) {
  if (!qmtest::HaveProgram("xclip")) GTEST_SKIP();
  const std::vector<std::pair<std::string, std::string>> documents = {
      {"first.txt", "a needle\nhay\nneedle and needle\n"},
      {"second.c", "int hay;\n"},
      {"third.h", "hay\r\nhay\r\n// needle\r\n"},
  };
  for (const auto& [name, bytes] : documents) ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, name, bytes), nullptr);
  // An edit not yet saved is searched as well: the fourth line of the first document.
  auto* first = dynamic_cast<qmDocument*>(manager->GetDocumentsVector().front());
  ASSERT_NE(first, nullptr);
  qmView* view = ViewOf(first);
  ASSERT_NE(view, nullptr);
  view->SelectFound(31, 31);
  ASSERT_TRUE(view->ReplaceSelection("needle at the end\n"));
  qmtest::Settle(100);
  ASSERT_TRUE(first->IsModified());

  dlgFindandReplace* dialog = Dialog(ID_FIND_IN_FILES);
  ASSERT_NE(dialog, nullptr);
  const wxString label = dialog->fifFind->GetLabel();
  dialog->findWhat[1]->SetValue("needle");
  Check(dialog->fifMatchCase, true);
  Check(dialog->fifUseRegex, false);
  Select(dialog->fifWhere, "All open files");
  Press(dialog, dlgFindandReplace::ID_FIF_FIND);
  ASSERT_TRUE(WaitLabel(dialog->fifFind, label, std::chrono::seconds(20)));
  qmtest::Settle(200);
  FrE2EShot("fif-open-files");
  const std::set<std::string> expected = {dir + "/first.txt|1", dir + "/first.txt|3", dir + "/first.txt|4",
                                          dir + "/third.h|3"};
  EXPECT_EQ(FrE2EPlaces(CopyAllThroughX(), false), expected);
  // The document on disk is left as it was.
  EXPECT_EQ(qmtest::ReadFile(dir + "/first.txt"), documents[0].second);
}

TEST_F(FindReplaceEndToEnd, ALongSearchNamesItsFilesAndStopsWithinASecond) {
  if (!wxDirExists("/usr/share")) GTEST_SKIP();
  dlgFindandReplace* dialog = Dialog(ID_FIND_IN_FILES);
  ASSERT_NE(dialog, nullptr);
  const wxString label = dialog->fifFind->GetLabel();
  InFiles(dialog, false, "e", "*", "/usr");
  Press(dialog, dlgFindandReplace::ID_FIF_FIND);
  EXPECT_EQ(dialog->fifFind->GetLabel(), "Stop");
  // The message line names the files as the search passes them, one blank after "Searching".
  std::set<wxString> named;
  qmtest::RunLoopUntil(
      [&] {
        const wxString said = dialog->messageLine->GetLabel();
        if (said.StartsWith("Searching /usr/")) named.insert(said);
        return named.size() >= 3;
      },
      std::chrono::seconds(10));
  EXPECT_GE(named.size(), 3u);
  FrE2EShot("fif-running");
  ASSERT_EQ(dialog->fifFind->GetLabel(), "Stop");
  const auto stopped = std::chrono::steady_clock::now();
  Press(dialog, dlgFindandReplace::ID_FIF_FIND);
  ASSERT_TRUE(WaitLabel(dialog->fifFind, label, std::chrono::seconds(5)));
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(1));
  qmtest::Settle(200);
  FrE2EShot("fif-stopped");
  ASSERT_NE(Output(), nullptr);
  Output()->FlushRows();
  ASSERT_GT(Output()->GetCount(), 0u);
  EXPECT_EQ(Output()->GetString(Output()->GetCount() - 1), "Search canceled.");
}

TEST_F(FindReplaceEndToEnd, ReplaceInFilesEqualsSedInPlaceOnACopy) {
  if (!wxDirExists("/usr/share/common-licenses") || !qmtest::HaveProgram("sed") || !qmtest::HaveProgram("diff"))
    GTEST_SKIP();
  // A tree of real texts with a subfolder, line ends of both kinds, a last line without its
  // break and a file without a match; two copies of it.
  const std::string tree = dir + "/tree";
  ASSERT_EQ(qmtest::Shell("mkdir -p '" + tree + "/sub' && cp /usr/share/common-licenses/GPL-3 "
                          "/usr/share/common-licenses/LGPL-3 '" + tree + "/' && cp /usr/share/common-licenses/GPL-2 '" +
                          tree + "/sub/' && sed 's/$/\\r/' /usr/share/common-licenses/GPL-2 > '" + tree +
                          "/sub/crlf.txt' && printf 'GNU at the end without a break GNU' > '" + tree +
                          "/sub/last.txt' && printf 'nothing here\\n' > '" + tree + "/none.txt'")
                .exitCode,
            0);
  const std::string ours = dir + "/ours", theirs = dir + "/theirs";
  ASSERT_EQ(qmtest::Shell("cp -r '" + tree + "' '" + ours + "' && cp -r '" + tree + "' '" + theirs + "'").exitCode, 0);
  ASSERT_EQ(qmtest::Shell("find '" + theirs + "' -type f -exec sed -i 's|GNU|GNU/X|g' {} +").exitCode, 0);
  const long count = FrE2ECount("cat $(find '" + tree + "' -type f) | grep -o GNU | wc -l");

  dlgFindandReplace* dialog = Dialog(ID_REPLACE_IN_FILES);
  ASSERT_NE(dialog, nullptr);
  const wxString label = dialog->rifReplaceAll->GetLabel();
  InFiles(dialog, true, "GNU", "*", ours);
  dialog->replaceWith[1]->SetValue("GNU/X");
  {
    FrE2EBoxes boxes(wxID_YES);
    Press(dialog, dlgFindandReplace::ID_RIF_REPLACE_ALL);
    ASSERT_TRUE(WaitLabel(dialog->rifReplaceAll, label, std::chrono::seconds(30)));
    qmtest::Settle(200);
    FrE2EShot("rif-done");
    ASSERT_EQ(boxes.texts.size(), 1u);  // the question, and nothing after it
  }
  // The changed files listed with their counts, then the total.
  ASSERT_NE(Output(), nullptr);
  Output()->FlushRows();
  std::set<std::string> listed;
  for (size_t i = 0; i < Output()->GetCount(); ++i) listed.insert(Output()->GetString(i).utf8_string());
  std::set<std::string> expected = {std::to_string(count) + " items replaced in 5 files"};
  for (const char* name : {"GPL-3", "LGPL-3", "sub/GPL-2", "sub/crlf.txt", "sub/last.txt"})
    expected.insert(ours + "/" + name + ", " +
                    std::to_string(FrE2ECount("grep -o GNU '" + tree + "/" + name + "' | wc -l")));
  EXPECT_EQ(listed, expected);
  const qmtest::RunResult diff = qmtest::Run({"diff", "-r", ours, theirs});
  EXPECT_EQ(diff.exitCode, 0) << diff.out.substr(0, 2000);
}

// A remembered session of real files reopened as at a start, every tab but the last never
// shown: Find in Files over all open files gives each match under its file and line as grep
// does, Replace All over all open files changes each as sed does (CR LF kept), each saves its
// bytes and closes, and the files on disk stay as saved. Below their language's threshold the
// files get no line index in the background; one of 420 KB does.
TEST_F(FindReplaceEndToEnd, RestoredTabsNeverShownAreFoundReplacedSavedAndClosed) {
  const std::vector<std::string> sources = {"/usr/include/stdio.h", "/usr/include/errno.h", kFrE2EGpl,
                                            "/usr/share/common-licenses/LGPL-2.1"};
  for (const std::string& source : sources)
    if (!wxFileExists(source)) GTEST_SKIP() << source;
  if (!qmtest::HaveProgram("sed") || !qmtest::HaveProgram("grep")) GTEST_SKIP();
  const std::string session = dir + "/session", expected = dir + "/expected";
  std::string copy = "mkdir -p '" + session + "' && cp " + sources[0] + " " + sources[1] + " " + sources[2] + " " +
                     sources[3] + " '" + session + "/' && sed 's/$/\\r/' " + kFrE2EGpl + " > '" + session +
                     "/crlf.txt' && for i in $(seq 12); do cat " + kFrE2EGpl + "; done > '" + session + "/large.txt'";
  ASSERT_EQ(qmtest::Shell(copy).exitCode, 0);
  ASSERT_EQ(qmtest::Shell("cp -r '" + session + "' '" + expected + "' && sed -i 's|the|THE|g' '" + expected +
                          "'/*").exitCode,
            0);
  wxArrayString files;
  for (const char* name : {"stdio.h", "errno.h", "GPL-3", "LGPL-2.1", "crlf.txt", "large.txt"})
    files.Add(wxString::FromUTF8(session + "/" + name));
  manager->CloseDocuments(true);
  frame->RestoreOpenFilesAndPerspective(files, wxString(), files.Last(), 0);
  qmtest::Settle(300);
  ASSERT_EQ(manager->GetDocumentsVector().size(), files.size());
  std::vector<qmDocument*> docs;
  for (const wxString& path : files) {
    auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentByPath(path, 3));
    ASSERT_NE(doc, nullptr) << path;
    docs.push_back(doc);
  }
  for (size_t i = 0; i + 1 < docs.size(); ++i)
    EXPECT_FALSE(ViewOf(docs[i])->GetTextCtrl()->IsShownOnScreen()) << files[i];

  dlgFindandReplace* dialog = Dialog(ID_FIND_IN_FILES);
  ASSERT_NE(dialog, nullptr);
  const wxString label = dialog->fifFind->GetLabel();
  dialog->findWhat[1]->SetValue("the");
  Check(dialog->fifMatchCase, true);
  Check(dialog->fifUseRegex, false);
  Select(dialog->fifWhere, "All open files");
  Press(dialog, dlgFindandReplace::ID_FIF_FIND);
  ASSERT_TRUE(WaitLabel(dialog->fifFind, label, std::chrono::seconds(30)));
  qmtest::Settle(200);
  ASSERT_NE(Output(), nullptr);
  Output()->FlushRows();
  std::string rows;
  for (size_t i = 0; i < Output()->GetCount(); ++i) rows += Output()->GetString(i).utf8_string() + "\n";
  std::string withPaths;
  for (const wxString& path : files)
    withPaths += qmtest::Run({"grep", "-n", "-F", "-H", "the", path.utf8_string()}).out;
  const std::set<std::string> places = FrE2EPlaces(rows, false);
  EXPECT_EQ(places, FrE2EPlaces(withPaths, true));
  EXPECT_GT(places.size(), 100u);

  // Replace All over all open files, from the top of each.
  dialog = Dialog(wxID_REPLACE);
  ASSERT_NE(dialog, nullptr);
  dialog->findWhat[2]->SetValue("the");
  dialog->replaceWith[0]->SetValue("THE");
  Check(dialog->replaceMatchCase, true);
  Check(dialog->replaceUseRegex, false);
  Check(dialog->replaceFromTop, true);
  Select(dialog->replaceWhere, "All open files");
  {
    FrE2EBoxes boxes(wxID_YES);
    Press(dialog, dlgFindandReplace::ID_REPLACE_ALL);
    qmtest::RunLoopUntil(
        [&] {
          for (qmDocument* doc : docs)
            if (!doc->IsModified()) return false;
          return true;
        },
        std::chrono::seconds(20));
    qmtest::Settle(200);
  }
  const long count = FrE2ECount("cat '" + session + "'/* | grep -o the | wc -l");
  EXPECT_EQ(dialog->messageLine->GetLabel(), wxString::Format("%ld items replaced in %zu files", count, files.size()));
  dlgFindandReplace::DeleteInstance();
  qmtest::Settle(100);
  for (size_t i = 0; i < docs.size(); ++i) {
    SCOPED_TRACE(files[i].utf8_string());
    EXPECT_TRUE(docs[i]->IsModified());
    EXPECT_TRUE(docs[i]->Save());
    EXPECT_FALSE(docs[i]->IsModified());
  }
  manager->CloseDocuments(true);
  qmtest::Settle(200);
  EXPECT_TRUE(manager->GetDocumentsVector().empty());
  const qmtest::RunResult diff = qmtest::Run({"diff", "-r", session, expected});
  EXPECT_EQ(diff.exitCode, 0) << diff.out.substr(0, 2000);
}
