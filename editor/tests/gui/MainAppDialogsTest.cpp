// The compare launch, quick open and new-custom-file dialogs: their controls as they open, what
// they hand on and what they refuse, and each reached from its command in the main window
// through the dialogs the program gives it.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EncodingNames.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "dlgCmpFiles.h"
#include "dlgCustomNewFile.h"
#include "dlgQuickOpenFiles.h"
#include "qmCompareLaunch.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmTextCtrl.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmMainAppDialogs.h"
#include "qmView.h"

namespace {

// Works the three dialogs at two levels: the compare dialog alone under a plain frame that
// collects what it posts, and then all three from a running main window that uses the program's
// own dialogs. Controls are set directly and their events sent by hand, because setting a value in
// code does not notify the handlers. A modal dialog blocks the call that opens it, so its answer
// has to be queued before that call and is carried out from the dialog's own event loop. Settings
// live in the one qmConfig instance, so the tests set the fields they depend on before a dialog is
// made.
void AppDlgClick(wxWindow* control, wxEventType type = wxEVT_BUTTON) {
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  if (type == wxEVT_RADIOBUTTON || type == wxEVT_CHECKBOX) event.SetInt(1);
  control->GetEventHandler()->ProcessEvent(event);
}

// Searches the window's descendants depth first and compares only the start of each label, so a
// caller can give the first words of a long note. The window itself is not looked at.
bool AppDlgHasLabel(wxWindow* window, const wxString& start) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* text = dynamic_cast<wxStaticText*>(child))
      if (text->GetLabel().StartsWith(start)) return true;
    if (AppDlgHasLabel(child, start)) return true;
  }
  return false;
}

// SetValue sends no event, so the click follows by hand. The value comes first because handlers
// may read the button while they run.
void AppDlgPick(wxRadioButton* button) {
  button->SetValue(true);
  AppDlgClick(button, wxEVT_RADIOBUTTON);
}

// Waits for the modal dialog of type T to show, then lets `act` work it; looks a bounded
// number of times.
template <class T>
struct AppDlgModalAnswerer : std::enable_shared_from_this<AppDlgModalAnswerer<T>> {
  // Runs while the dialog is still modal and has to end it, or the call that opened the dialog
  // never returns.
  std::function<void(T&)> act;
  // Tells the test that the dialog really came up; otherwise a command that showed nothing could
  // pass unnoticed.
  bool seen = false;
  // The test clears this once the command is back, so a look still in the queue cannot answer a
  // later dialog.
  bool active = true;
  int looks = 0;
  void Look() {
    // The limit ends the chain of looks when no dialog comes: look 3001 returns without queuing
    // another.
    if (!active || ++looks > 3000) return;
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<T*>(w);
      // The type alone is not enough, since a dialog is in the list of top-level windows before
      // its modal loop starts and could not be ended yet.
      if (dialog && dialog->IsModal()) {
        seen = true;
        act(*dialog);
        // Leaves at once, because act may have changed the window list, and queues nothing more,
        // so one answerer answers one dialog.
        return;
      }
    }
    // The queued call holds a shared pointer, so the answerer lives until that call has run even
    // if the test has dropped its own.
    auto self = this->shared_from_this();
    wxTheApp->CallAfter([self] { self->Look(); });
  }
};

// Call this before the command that opens the dialog. The first look is only queued here and runs
// when an event loop does, normally that of the dialog. The object must come from make_shared,
// since Look uses shared_from_this.
template <class T>
std::shared_ptr<AppDlgModalAnswerer<T>> AppDlgAnswerWhenShown(std::function<void(T&)> act) {
  auto answerer = std::make_shared<AppDlgModalAnswerer<T>>();
  answerer->act = std::move(act);
  auto copy = answerer;
  wxTheApp->CallAfter([copy] { copy->Look(); });
  return answerer;
}

// What a compare dialog posted to its parent.
struct AppDlgCompareAnswer {
  int id = 0;
  // Separates an answer that carried a record from a bare event such as a cancel, which leaves
  // paths empty and options 0.
  bool record = false;
  std::vector<wxString> paths;
  uint32_t options = 0;
};

class CompareLaunchDialogTest : public ::testing::Test {
 protected:
  std::string dir;
  wxFrame* parent = nullptr;
  std::vector<AppDlgCompareAnswer> answers;

  void SetUp() override {
    // Set before Init, so that the settings are sought in a new empty folder and neither the
    // user's own nor those of an earlier test come in.
    setenv("XDG_CONFIG_HOME", qmtest::MakeTempDir("config").c_str(), 1);
    qmConfig::Init("", "");
    dir = qmtest::MakeTempDir("cmpdlg");
    parent = new wxFrame(nullptr, wxID_ANY, "parent", wxDefaultPosition, wxSize(300, 200));
    parent->Bind(qmEVT_COMPAREFILEFOLDER_ACTION, [this](kor::korCommandEvent& event) {
      AppDlgCompareAnswer a;
      a.id = event.GetId();
      // Null when the event has no record, which is how a cancel arrives.
      if (auto* r = qmEventRecord<COMPAREFILEFOLDER_ACTION_EVENT>(event)) {
        a.record = true;
        // The texts are copied out because the answers are read after the event is over. All three
        // rows are taken, even the empty ones.
        a.paths.assign(r->paths, r->paths + 3);
        a.options = r->options;
      }
      answers.push_back(a);
    });
  }
  void TearDown() override {
    parent->Destroy();
    qmtest::Settle(50);
  }
  std::string File(const std::string& name, const std::string& bytes = "text\n") {
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, bytes);
    return path;
  }
  // A dialog as the main window makes it: paths and mode set, the settings loaded, shown.
  dlgCmpFiles* Make(int kind, bool files, const wxString& first = wxString(), const wxString& second = wxString()) {
    // The caller has to destroy the dialog: OK and Cancel only hide it here, which lets the tests
    // look at its controls afterwards.
    auto* dialog = new dlgCmpFiles(parent, kind);
    dialog->m_firstPath = first;
    dialog->m_secondPath = second;
    dialog->m_fileMode = files;
    dialog->LoadSaveSetting();
    dialog->Show();
    qmtest::Settle(50);
    return dialog;
  }
};

TEST_F(CompareLaunchDialogTest, ComparePostsTheCheckedPathsOrRefusesThem) {
  const std::string a = File("a.h"), b = File("b.h"), c = File("c.h");
  ASSERT_EQ(mkdir((dir + "/left").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir + "/right").c_str(), 0755), 0);
  // The path "gone.h" is never created, so each case that uses it has a missing file or folder.
  const std::string left = dir + "/left", right = dir + "/right", gone = dir + "/gone.h";
  struct Case {
    const char* name;
    bool files;
    bool threeWay;
    std::vector<std::string> typed;
    const char* message;  // the refusal, followed by the path it names; null: posted
    int named;            // the typed path the refusal names
  };
  // In "three-way checks the third" the rows are a, b and gone, and named is 2, so the refusal
  // must read "Third file does not exist " followed by the path of gone.h. With the same rows
  // two-way, the compare is posted.
  const Case cases[] = {
      {"two files", true, false, {a, b, ""}, nullptr, 0},
      {"the same file twice", true, false, {a, a, ""}, nullptr, 0},
      {"an empty first path", true, false, {"", b, ""}, "First file does not exist ", 0},
      {"a missing first file", true, false, {gone, b, ""}, "First file does not exist ", 0},
      {"a missing second file", true, false, {a, gone, ""}, "Second file does not exist ", 1},
      {"a folder is no file", true, false, {left, b, ""}, "First file does not exist ", 0},
      {"two-way leaves the third unchecked", true, false, {a, b, gone}, nullptr, 0},
      {"three-way checks the third", true, true, {a, b, gone}, "Third file does not exist ", 2},
      {"three files", true, true, {a, b, c}, nullptr, 0},
      {"a remote first file", true, false, {"sftp://host/a.h", b, ""}, nullptr, 0},
      {"two folders", false, false, {left, right, ""}, nullptr, 0},
      {"a file is no folder", false, false, {left, a, ""}, "Second directory does not exist ", 1},
      {"a missing first folder", false, false, {gone, right, ""}, "First directory does not exist ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    // Back to 0 for each case, because a posted compare saves its options and would hide a refusal
    // that saved them too.
    qmConfig::Instance()->compareFileCompareOption = 0;
    qmConfig::Instance()->compareFileOneHistory.clear();
    dlgCmpFiles* dialog = Make(0, c.files);
    // With a saved word of 0 the dialog opens as two-way, so only the three-way cases need a
    // click.
    if (c.threeWay) AppDlgPick(dialog->m_threeWay);
    // Writes all three rows, including a disabled third one, over whatever the histories had put
    // there.
    for (int row = 0; row < 3; ++row) dialog->m_paths[row]->ChangeValue(wxString::FromUTF8(c.typed[row]));
    // Has to exist before the click: a refusal opens a message box, which would otherwise wait for
    // a user.
    qmtest::ModalAnswers boxes;
    AppDlgClick(dialog->FindWindow(wxID_OK));
    qmtest::Settle(30);
    if (c.message) {
      // Exactly one box: the check stops at the first bad path.
      ASSERT_EQ(boxes.messages.size(), 1u);
      // For the empty first path the message ends right after its trailing space.
      EXPECT_EQ(boxes.messages[0], c.message + wxString::FromUTF8(c.typed[c.named]));
      EXPECT_EQ(boxes.titles[0], "Quillmark");
      EXPECT_TRUE(answers.empty());
      // A refusal leaves the dialog open, so the path can be corrected.
      EXPECT_TRUE(dialog->IsShown());
      EXPECT_EQ(qmConfig::Instance()->compareFileCompareOption, 0) << "nothing recorded";
    } else {
      EXPECT_TRUE(boxes.messages.empty());
      ASSERT_EQ(answers.size(), 1u);
      EXPECT_EQ(answers[0].id, 10003);
      ASSERT_TRUE(answers[0].record);
      // The third path is passed on as typed even in a two-way compare, so the receiver has to go
      // by the options to know whether it counts.
      for (int row = 0; row < 3; ++row) EXPECT_EQ(answers[0].paths[row], wxString::FromUTF8(c.typed[row]));
      // Two files give qmCMP_FILES, qmCMP_TWOWAY and qmCMP_TEXT together. The same word is saved
      // as the setting for the next start.
      const uint32_t mode = (c.files ? qmCMP_FILES : qmCMP_FOLDERS) | (c.threeWay ? qmCMP_THREEWAY : qmCMP_TWOWAY);
      EXPECT_EQ(answers[0].options, mode | qmCMP_TEXT);
      EXPECT_EQ(uint32_t(qmConfig::Instance()->compareFileCompareOption), answers[0].options);
      EXPECT_FALSE(dialog->IsShown());
      // A remote file is not remembered.
      if (c.typed[0].find("://") != std::string::npos) {
        EXPECT_EQ(qmConfig::Instance()->compareFileOneHistory, "");
      }
    }
    dialog->Destroy();
  }
}

TEST_F(CompareLaunchDialogTest, CancelAndTheCloseBoxPostACancelAndRecordNothing) {
  const std::string a = File("a.h"), b = File("b.h");
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    answers.clear();
    dlgCmpFiles* dialog = Make(0, true, wxString::FromUTF8(a), wxString::FromUTF8(b));
    // Changes a choice first, so that a cancel which saved the controls would leave something
    // other than 0 behind.
    AppDlgPick(dialog->m_threeWay);
    if (closeBox)
      dialog->Close();
    else
      AppDlgClick(dialog->FindWindow(wxID_CANCEL));
    qmtest::Settle(30);
    // One answer and no more: hiding the dialog must not post a second cancel.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, 10004);
    EXPECT_FALSE(answers[0].record);
    EXPECT_FALSE(dialog->IsShown());
    // Both passes share the settings, so the second also relies on the first having written
    // nothing.
    EXPECT_EQ(qmConfig::Instance()->compareFileCompareOption, 0);
    EXPECT_EQ(qmConfig::Instance()->compareFileOneHistory, "");
    dialog->Destroy();
  }
}

TEST_F(CompareLaunchDialogTest, TheSavedWordAndTheRequestSetTheControls) {
  struct Case {
    const char* name;
    int kind;
    bool files;
    uint32_t word;
    // One letter for each radio button that is on. "F2T" means file, two-way and text; a group
    // with two buttons on, or none, changes the length and fails the comparison.
    const char* selected;  // F file / D folder, 2/3, T/B/S
    bool folderEnabled, threeWayEnabled, binaryEnabled;
  };
  // In the folder request the saved word holds only the three-way bit: the folder comes from the
  // request, three-way from the word, and text is chosen because no content bit is set, giving
  // "D3T". Where two content bits are set, smart binary gives way.
  const Case cases[] = {
      {"a first start", 0, true, 0, "F2T", true, true, true},
      {"text wins over smart binary", 0, true, qmCMP_TEXT | qmCMP_SMARTBINARY, "F2T", true, true, true},
      {"binary wins over smart binary", 0, true, qmCMP_BINARY | qmCMP_SMARTBINARY, "F2B", true, true, true},
      {"the request's files win over a saved folder word", 0, true, qmCMP_FILES | qmCMP_FOLDERS, "F2T", true, true,
       true},
      {"a folder request", 0, false, qmCMP_THREEWAY, "D3T", true, true, false},
      {"the companion program keeps a saved three-way binary choice", 2, true, qmCMP_THREEWAY | qmCMP_BINARY, "F3B",
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setting is a signed 32-bit field while the flags are unsigned, hence the cast.
    qmConfig::Instance()->compareFileCompareOption = int32_t(c.word);
    dlgCmpFiles* dialog = Make(c.kind, c.files);
    // Reads the buttons in the fixed order file, folder, ways, contents, so the text can be
    // compared with the table directly.
    const std::string selected = std::string(dialog->m_file->GetValue() ? "F" : "") +
                                 (dialog->m_folder->GetValue() ? "D" : "") + (dialog->m_twoWay->GetValue() ? "2" : "") +
                                 (dialog->m_threeWay->GetValue() ? "3" : "") + (dialog->m_text->GetValue() ? "T" : "") +
                                 (dialog->m_binary->GetValue() ? "B" : "") + (dialog->m_smartBinary->GetValue() ? "S" : "");
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(dialog->m_folder->IsEnabled(), c.folderEnabled);
    // For kind 2 the three-way button is disabled yet still on, so a disabled control does not
    // mean that its saved choice was dropped.
    EXPECT_EQ(dialog->m_threeWay->IsEnabled(), c.threeWayEnabled);
    EXPECT_EQ(dialog->m_binary->IsEnabled(), c.binaryEnabled);
    EXPECT_EQ(dialog->m_pathsBox->GetLabel(), c.files ? "File compare" : "Folder compare");
    EXPECT_EQ(dialog->m_pathLabels[0]->GetLabel(), c.files ? " First file to compare:" : " First folder to compare:");
    EXPECT_EQ(dialog->m_recursive->IsEnabled(), !c.files);
    EXPECT_TRUE(dialog->m_paths[0]->IsEnabled());
    // The note about the companion program shows with it only.
    const bool note = AppDlgHasLabel(dialog, "Note: You are using Twinlens Lite.");
    EXPECT_EQ(note, c.kind == 2);
    dialog->Destroy();
  }
}

TEST_F(CompareLaunchDialogTest, RowsFollowTheModeTheWayAndTheTemporaryFileBox) {
  dlgCmpFiles* dialog = Make(0, true);
  // One character for each control that can be used: the second path, the third path and the third
  // browse button, with a dash for a disabled one. So "2--" is the two-way state and "23b" the
  // three-way state.
  auto rows = [dialog] {
    return std::string(dialog->m_paths[1]->IsEnabled() ? "2" : "-") + (dialog->m_paths[2]->IsEnabled() ? "3" : "-") +
           (dialog->m_browse[2]->IsEnabled() ? "b" : "-");
  };
  EXPECT_EQ(rows(), "2--");
  AppDlgPick(dialog->m_threeWay);
  EXPECT_EQ(rows(), "23b");
  AppDlgPick(dialog->m_binary);
  // Binary closes the third row although three-way was picked before. Going back to text opens it
  // again without another click on three-way.
  EXPECT_EQ(rows(), "2--");
  EXPECT_FALSE(dialog->m_ignoreCase->IsEnabled());
  AppDlgPick(dialog->m_text);
  EXPECT_EQ(rows(), "23b");
  EXPECT_TRUE(dialog->m_ignoreCase->IsEnabled());
  dialog->m_temporaryFile->SetValue(true);
  AppDlgClick(dialog->m_temporaryFile, wxEVT_CHECKBOX);
  // The temporary file box closes the second row as well as the third, and clearing it brings back
  // the state from before.
  EXPECT_EQ(rows(), "---");
  dialog->m_temporaryFile->SetValue(false);
  AppDlgClick(dialog->m_temporaryFile, wxEVT_CHECKBOX);
  EXPECT_EQ(rows(), "23b");
  AppDlgPick(dialog->m_folder);
  EXPECT_EQ(dialog->m_pathsBox->GetLabel(), "Folder compare");
  EXPECT_EQ(dialog->m_pathLabels[2]->GetLabel(), " Third folder to compare:");
  // Folder mode swaps the two groups: the content choice is disabled and the recursive box
  // enabled.
  EXPECT_FALSE(dialog->m_text->IsEnabled());
  EXPECT_TRUE(dialog->m_recursive->IsEnabled());
  dialog->Destroy();
}

TEST_F(CompareLaunchDialogTest, HistoriesKeepSixPathsNewestFirst) {
  struct SplitCase {
    const char* text;
    std::vector<wxString> entries;
  };
  // A separator at the end adds no entry, while empty entries at the start or in the middle are
  // kept: "a|" gives one entry, "a||b" gives three.
  const SplitCase splits[] = {{"", {}}, {"a", {"a"}}, {"a|", {"a"}}, {"a||b", {"a", "", "b"}}, {"|a", {"", "a"}}};
  for (const SplitCase& s : splits) {
    const wxArrayString got = qmSplitCompareHistory(s.text);
    EXPECT_EQ(std::vector<wxString>(got.begin(), got.end()), s.entries) << s.text;
  }
  // These four files exist because the dialog refuses to compare a missing one. The /x/ paths are
  // only history entries and need no file.
  const std::string p1 = File("1.h"), p4 = File("4.h"), fresh = File("new.h"), b = File("b.h");
  const wxString w1 = wxString::FromUTF8(p1), w4 = wxString::FromUTF8(p4);
  const wxString six = w1 + "|/x/2.h|/x/3.h|" + w4 + "|/x/5.h|/x/6.h";
  struct Case {
    const char* name;
    wxString path;
    wxString want;
  };
  // With entries 1 to 6, picking 4 gives 4, 1, 2, 3, 5: the last entry goes even though the path
  // was already listed, which leaves five. A new path gives new, 1, 2, 3, 4, 5, again six.
  const Case cases[] = {
      {"a path in the list moves to the front", w4, w4 + "|" + w1 + "|/x/2.h|/x/3.h|/x/5.h"},
      {"a new path pushes the sixth out", wxString::FromUTF8(fresh), wxString::FromUTF8(fresh) + "|" + w1 +
                                                                         "|/x/2.h|/x/3.h|" + w4 + "|/x/5.h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, since every accepted compare rewrites the history.
    qmConfig::Instance()->compareFileOneHistory = six;
    dlgCmpFiles* dialog = Make(0, true);
    // The list offers the history, its newest entry shown.
    EXPECT_EQ(dialog->m_paths[0]->GetCount(), 6u);
    EXPECT_EQ(dialog->m_paths[0]->GetValue(), w1);
    dialog->m_paths[0]->ChangeValue(c.path);
    // The second row needs an existing file too; otherwise the compare is refused and neither
    // history changes.
    dialog->m_paths[1]->ChangeValue(wxString::FromUTF8(b));
    AppDlgClick(dialog->FindWindow(wxID_OK));
    EXPECT_EQ(qmConfig::Instance()->compareFileOneHistory, c.want);
    // Still a single entry after the second case, where b.h is already in the list: a repeated
    // path is not stored twice.
    EXPECT_EQ(qmConfig::Instance()->compareFileTwoHistory, wxString::FromUTF8(b));
    dialog->Destroy();
  }
  // The request's path leads its row.
  qmConfig::Instance()->compareFileOneHistory = w1;
  dlgCmpFiles* dialog = Make(0, true, wxString::FromUTF8(b));
  EXPECT_EQ(dialog->m_paths[0]->GetValue(), wxString::FromUTF8(b));
  // The requested path and the one remembered path make two entries.
  EXPECT_EQ(dialog->m_paths[0]->GetCount(), 2u);
  dialog->Destroy();
}

TEST_F(CompareLaunchDialogTest, ACancelledBrowseKeepsTheRowText) {
  dlgCmpFiles* dialog = Make(0, true);
  dialog->m_paths[1]->ChangeValue("typed.h");
  std::vector<wxString> asked;
  // Answers each chooser with Cancel as it would open and notes its message, which shows which
  // kind of chooser the dialog asked for.
  qmtest::ModalAnswers choosers([&asked](wxDialog* chooser) {
    if (auto* files = dynamic_cast<wxFileDialog*>(chooser)) asked.push_back(files->GetMessage());
    if (auto* folders = dynamic_cast<wxDirDialog*>(chooser)) asked.push_back(folders->GetMessage());
    return int(wxID_CANCEL);
  });
  AppDlgClick(dialog->m_browse[1]);
  EXPECT_EQ(asked, std::vector<wxString>{"Open file"});
  EXPECT_EQ(dialog->m_paths[1]->GetValue(), "typed.h");
  AppDlgPick(dialog->m_folder);
  dialog->m_paths[0]->ChangeValue("/some/folder");
  AppDlgClick(dialog->m_browse[0]);
  // The extra parentheses keep the macro from taking the comma inside the braces as a separator
  // between its arguments.
  EXPECT_EQ(asked, (std::vector<wxString>{"Open file", "Select directory"}));
  EXPECT_EQ(dialog->m_paths[0]->GetValue(), "/some/folder");
  dialog->Destroy();
}

// The main window as the program makes it, with the program's dialogs.
class AppDialogsWindowTest : public ::testing::Test {
 protected:
  std::string dir;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  std::vector<std::vector<wxString>> started;

  void SetUp() override {
    dir = qmtest::MakeTempDir("appdlg");
    frame = qmtest::StartMainWindow(manager, [this](qmMain& main) {
      main.SetAppParts(&qmApplicationDialogs());
      // Records the command line and starts nothing, so the compare program need not exist.
      // Element 0 is the program itself.
      main.SetProgramStarter([this](const std::vector<wxString>& argv) {
        started.push_back(argv);
        return 1L;
      });
    });
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override { qmtest::EndMainWindow(manager, frame); }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
  }
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, bytes);
    return path;
  }
  // Untitled documents are left out, and the names are sorted so that the order of opening does
  // not matter. Expected lists must therefore be in sorted order as well.
  std::vector<wxString> OpenNames() {
    std::vector<wxString> names;
    for (wxDocument* doc : manager->GetDocumentsVector())
      if (!doc->GetFilename().empty()) names.push_back(doc->GetFilename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AppDialogsWindowTest, CompareCommandOpensTheDialogAndItsCompareStartsTheProgram) {
  const std::string first = File("first.h", "int a;\n"), second = File("second.h", "int b;\n");
  qmConfig::Instance()->compareTWxProLocation = "/opt/cmp/twx";
  // The second file is opened first, which leaves first.h current. The dialog is expected to offer
  // the current file in row one and the other open file in row two.
  ASSERT_NE(qmtest::OpenThroughWindow(*frame, *manager, second), nullptr);
  ASSERT_NE(qmtest::OpenThroughWindow(*frame, *manager, first), nullptr);
  Command(ID_FILE_COMPAREFILES);
  qmtest::Settle(100);
  dlgCmpFiles* dialog = nullptr;
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<dlgCmpFiles*>(w)) dialog = d;
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(frame->GetCompareDialog(), nullptr);
  EXPECT_TRUE(dialog->IsShown());
  // Not modal, so the command returns while the dialog is up and the test can work it without a
  // queued answerer.
  EXPECT_FALSE(dialog->IsModal());
  qmtest::Settle(100);
  EXPECT_EQ(dialog->GetId(), 10105);
  EXPECT_EQ(dialog->GetTitle(), "Compare Files/Folders");
  EXPECT_EQ(dialog->m_paths[0]->GetValue(), wxString::FromUTF8(first));
  EXPECT_EQ(dialog->m_paths[1]->GetValue(), wxString::FromUTF8(second));
  dialog->m_ignoreCase->SetValue(true);
  // A weak reference turns null when the window is destroyed, so the test can watch for the
  // deletion without touching a dead pointer.
  wxWeakRef<dlgCmpFiles> held(dialog);
  AppDlgClick(dialog->FindWindow(wxID_OK));
  // The answer is handled and the dialog deleted through the event loop, so the test runs it until
  // the reference clears; the next check reports a wait that ran out.
  qmtest::RunLoopUntil([&] { return !held; });
  EXPECT_FALSE(held) << "the window lets the dialog go once it has its answer";
  EXPECT_EQ(frame->GetCompareDialog(), nullptr);
  ASSERT_EQ(started.size(), 1u);
  // Program first, then the switches, then the paths in row order. The empty third row of a
  // two-way compare adds no argument.
  EXPECT_EQ(started[0], (std::vector<wxString>{"/opt/cmp/twx", "-t", "-i", wxString::FromUTF8(first),
                                               wxString::FromUTF8(second)}));
}

TEST_F(AppDialogsWindowTest, QuickOpenOpensWhatTheDialogNames) {
  // A tree: two headers at the top and in a subfolder, a text file, a hidden folder.
  ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir + "/.hidden").c_str(), 0755), 0);
  File("top.h", "int top;\n");
  File("sub/inner.h", "int inner;\n");
  File("sub/notes.txt", "notes\n");
  // This header matches the wildcard but is absent from the expected names even with subfolders
  // on: hidden folders are not searched.
  File(".hidden/secret.h", "int secret;\n");
  const wxString folder = wxString::FromUTF8(dir + "/");
  struct Case {
    const char* name;
    const char* typed;
    bool subfolders;
    bool close;  // Close instead of Open
    std::vector<std::string> opened;
    bool subfolderSetting;  // afterwards
  };
  // Names are relative to the test folder. In the Close case the box is ticked before closing and
  // the setting must still be false afterwards, while Open with the box ticked saves it as true.
  const Case cases[] = {
      {"a wildcard in the folder", "*.h", false, false, {"top.h"}, false},
      {"a wildcard in every subfolder", "*.h", true, false, {"sub/inner.h", "top.h"}, true},
      {"a relative path", "sub/notes.txt", false, false, {"sub/notes.txt"}, false},
      {"Close opens nothing and keeps the setting", "*.h", true, true, {}, false},
      {"a pattern that matches nothing", "*.none", false, false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with no documents, so that the list of open names holds only what this case
    // opened.
    manager->CloseDocuments(true);
    qmtest::Settle(50);
    qmConfig::Instance()->checkOpenSubDir = false;
    // With 0 the dialog starts in the folder of the last quick open path set next; last.h itself
    // does not exist.
    qmConfig::Instance()->directoryUsage = 0;
    frame->SetQuickOpenLastPath(folder + "last.h");
    qmtest::ModalAnswers notices;
    wxString shownPath;
    // Both start as the opposite of what is expected, so the checks fail unless the dialog was
    // actually read.
    bool pathReadOnly = false, boxTicked = true;
    // Captures locals by reference. That works because the command blocks until the dialog has
    // ended, and the answerer is switched off before these locals go.
    auto answerer = AppDlgAnswerWhenShown<dlgQuickOpenFiles>([&](dlgQuickOpenFiles& d) {
      shownPath = d.m_path->GetValue();
      pathReadOnly = !d.m_path->IsEditable();
      boxTicked = d.m_subfolders->GetValue();
      d.m_fileName->ChangeValue(c.typed);
      d.m_subfolders->SetValue(c.subfolders);
      // Id 10935 is the Open button. The cast gives both branches of the choice the same pointer
      // type.
      AppDlgClick(c.close ? static_cast<wxWindow*>(d.m_close) : d.FindWindow(10935));
    });
    Command(ID_FILE_QUICKOPEN);
    answerer->active = false;
    ASSERT_TRUE(answerer->seen);
    EXPECT_EQ(shownPath, folder);
    EXPECT_TRUE(pathReadOnly);
    EXPECT_FALSE(boxTicked);
    qmtest::Settle(300);
    std::vector<wxString> want;
    for (const std::string& name : c.opened) want.push_back(wxString::FromUTF8(dir + "/" + name));
    EXPECT_EQ(OpenNames(), want);
    EXPECT_EQ(qmConfig::Instance()->checkOpenSubDir, c.subfolderSetting);
    // A pattern without a match is passed over without any message box.
    EXPECT_TRUE(notices.messages.empty());
  }
}

TEST_F(AppDialogsWindowTest, NewCustomFileHandsBackTheChosenEncodingAndTerminator) {
  wxString utf16;
  {
    wxArrayString names;
    GetAvailableEncodingNames(names);
    // Finds the entry by its encoding id, so the test does not depend on the wording of the list.
    for (const wxString& name : names)
      if (GetEncodingIdFromFullName(name) == qmENCODING_UTF16LE) utf16 = name;
  }
  ASSERT_FALSE(utf16.empty());
  struct Case {
    const char* name;
    int defaultEncoding;
    // Only tested for null: any text selects the UTF-16LE entry found above, and the text itself
    // is never looked up.
    const char* encodingEntry;  // chosen; null keeps the preselection
    int eolEntry;               // chosen; -1 keeps it
    bool cancel;
    wxString preselected;  // the encoding entry shown at the start
    qmFileEncoding encoding;
    qmFileEOL eol;
  };
  // Entries of the terminator list are 0 for CR LF, 1 for LF and 2 for CR. A default encoding of 4
  // preselects the UTF-8 entry; 1 is not in the list, so the field stays empty and OK hands back
  // encoding 0.
  const Case cases[] = {
      {"the defaults", 4, nullptr, -1, false, "(UTF-8)", qmENCODING_UTF8, qmEOL_LF},
      {"UTF-16LE with CR LF", 4, "utf16", 0, false, "(UTF-8)", qmENCODING_UTF16LE, qmEOL_CRLF},
      {"classic Mac", 4, nullptr, 2, false, "(UTF-8)", qmENCODING_UTF8, qmEOL_CR},
      {"an unlisted default leaves no entry", 1, nullptr, -1, false, "", qmFileEncoding(0), qmEOL_LF},
      {"Cancel makes nothing", 4, "utf16", 0, true, "(UTF-8)", qmENCODING_UTF8, qmEOL_LF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmConfig::Instance()->defaultFileEncoding = qmFileEncoding(c.defaultEncoding);
    qmConfig::Instance()->defaultEOL = 1;
    wxString shownEncoding, shownEol, title;
    auto answerer = AppDlgAnswerWhenShown<dlgCustomNewFile>([&](dlgCustomNewFile& d) {
      title = d.GetTitle();
      shownEncoding = d.m_encodingList->GetValue();
      shownEol = d.m_eolList->GetValue();
      if (c.encodingEntry) d.m_encodingList->SetStringSelection(utf16);
      if (c.eolEntry >= 0) d.m_eolList->SetSelection(c.eolEntry);
      AppDlgClick(d.FindWindow(c.cancel ? wxID_CANCEL : wxID_OK));
    });
    // Differs from the UTF-8 and UTF-16LE that the cases expect, so an encoding the dialog did not
    // hand back is noticed.
    qmFileEncoding encoding = qmENCODING_AUTODETECT;
    qmFileEOL eol = qmEOL_LF;
    // Asks the dialogs directly and not through the menu command, so that the returned encoding
    // and terminator can be seen.
    const bool ok = qmApplicationDialogs().AskNewCustomFile(
        frame, qmCommandDialogPlacement(10121, "Create New File"), encoding, eol);
    answerer->active = false;
    ASSERT_TRUE(answerer->seen);
    EXPECT_EQ(title, "Create New File");
    EXPECT_TRUE(shownEncoding.StartsWith(c.preselected)) << shownEncoding;
    // Every text starts with an empty one, so the check above proves nothing for the unlisted
    // default and the field is compared exactly here.
    if (c.preselected.empty()) {
      EXPECT_EQ(shownEncoding, "");
    }
    EXPECT_EQ(shownEol, "Unix (LF)");
    EXPECT_EQ(ok, !c.cancel);
    // After a cancel the outputs are not compared, so the encoding and terminator in the Cancel
    // row are not used.
    if (ok) {
      EXPECT_EQ(encoding, c.encoding);
      EXPECT_EQ(eol, c.eol);
    }
  }
}

TEST_F(AppDialogsWindowTest, NewCustomFileCommandMakesAUtf16CrLfDocument) {
  wxString utf16;
  wxArrayString names;
  GetAvailableEncodingNames(names);
  for (const wxString& name : names)
    if (GetEncodingIdFromFullName(name) == qmENCODING_UTF16LE) utf16 = name;
  auto answerer = AppDlgAnswerWhenShown<dlgCustomNewFile>([&](dlgCustomNewFile& d) {
    d.m_encodingList->SetStringSelection(utf16);
    d.m_eolList->SetSelection(0);
    AppDlgClick(d.FindWindow(wxID_OK));
  });
  Command(ID_FILE_NEW_CUSTOM);
  answerer->active = false;
  qmtest::Settle(200);
  // Needed before the access by index below, and shows that the command made exactly one document.
  ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
  auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentsVector()[0]);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetEncoding(), qmENCODING_UTF16LE);
  EXPECT_EQ(doc->GetEOLType(), qmEOL_CRLF);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->ReplaceSelection("ab"));
  // Return comes in as a key-down event and a letter as a character event, so the test builds one
  // of each and calls the matching pane handler directly.
  wxKeyEvent enter(wxEVT_KEY_DOWN);
  enter.m_keyCode = WXK_RETURN;
  enter.SetEventObject(view->GetActivePane());
  view->OnKeyDownPane(enter);
  wxKeyEvent typed(wxEVT_CHAR);
  typed.m_uniChar = L'c';
  typed.m_keyCode = 'c';
  typed.SetEventObject(view->GetActivePane());
  view->OnCharPane(typed);
  const std::string path = dir + "/new.txt";
  // Gives the new document a path, so that Save has a file to write to.
  doc->NameNewDocument(wxString::FromUTF8(path));
  // The text is a, b, CR, LF, c: five characters of two bytes each, so the file must hold 10
  // bytes. The expected string gives its length because it would otherwise end at the first zero
  // byte.
  ASSERT_TRUE(doc->Save());
  // Written as chosen: UTF-16LE without a mark (a plain save adds none), the typed line break as CR LF.
  EXPECT_EQ(qmtest::ReadFile(path), std::string("a\0b\0\r\0\n\0c\0", 10));
}

}  // namespace
