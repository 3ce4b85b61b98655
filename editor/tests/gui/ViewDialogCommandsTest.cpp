// Word Count, Convert to Hard Returns and Rename File of a real view on screen, sent as the menu
// sends them (the command id to the view) and answered in their own dialogs: the word count shows
// the figures of the file and the selection; Convert to Hard Returns starts from the file type's
// wrap choice and breaks the saved file at the chosen column; Rename gives the file its new name
// on disk and keeps the document's unsaved edits, and a name that is taken, a folder typed with
// the name or a file gone from its folder leave the file and the document as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "commandid.h"
#include "dlgViewDocument.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "ModalAnswers.h"

namespace {

class ViewDialogCommandsTest : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::ViewTestFrameLink frames{false, wxSize(640, 420)};
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  wxArrayString savedTypes;
  int savedTempMode = 0;
  bool savedLogging = true;
  std::string dir, path;

  void SetUp() override {
    // As in the program: the toolkit's log is off, so what the user is told comes in a box.
    savedLogging = wxLog::EnableLogging(false);
    savedTypes = qmConfig::Instance()->fileTypes;
    savedTempMode = qmConfig::Instance()->tempFileForEdit;
    UseType(0, 80);
  }
  void TearDown() override {
    if (view) qmtest::CloseViewInFrame(doc, view);
    qmConfig::Instance()->fileTypes = savedTypes;
    qmConfig::Instance()->tempFileForEdit = savedTempMode;
    wxLog::EnableLogging(savedLogging);
  }
  static void UseType(long long wrapMethod, long long wrapColumn) {
    qmFileType t;
    t.extensions = "Default";
    t.tabStops = "8";
    t.fontFace = "DejaVu Sans Mono";
    t.pointSize = 12;
    t.wrapMethod = int(wrapMethod);
    t.wrapColumn = int(wrapColumn);
    qmtest::UseFileTypes({t});
  }
  void Open(const std::string& bytes, const std::string& name = "text.txt") {
    dir = qmtest::MakeTempDir("dlgcmd");
    path = dir + "/" + name;
    qmtest::WriteFile(path, bytes);
    doc = new qmDocument;
    qmtest::OpenViewInSplitter(path, frames, wxSize(600, 380), doc, view, pane);
  }
  void Select(long long from, long long to) { view->Core().SetSelectPosOnPane(0, from, to, true, false, false, true, true); }
  bool Command(int id) { return qmtest::SendViewCommand(view, id); }
};

// The figures as the dialog shows them: per row (words, lines, characters without white space,
// characters with it) the file's and the selection's.
using Figures = std::array<std::array<long long, 2>, 4>;

TEST_F(ViewDialogCommandsTest, WordCountShowsTheFileAndTheSelection) {
  struct Case {
    const char* name;
    std::string bytes;
    long long selFrom, selTo;  // file positions
    Figures want;
  };
  const Case cases[] = {
      {"no selection counts zeros for it", "two  words\tand three\n", 0, 0, {{{4, 0}, {1, 0}, {16, 0}, {21, 0}}}},
      {"a selected word", "alpha beta gamma\n", 6, 10, {{{3, 1}, {1, 1}, {14, 4}, {17, 4}}}},
      {"the byte-order mark is no character", "\xEF\xBB\xBF" "ab cd\n", 3, 3, {{{2, 0}, {1, 0}, {4, 0}, {6, 0}}}},
      {"a CR LF line end is one line and two characters", "a b\r\nc\r\n", 0, 5,
       {{{3, 2}, {2, 1}, {3, 2}, {8, 5}}}},
      {"a last line without its terminator counts", "one\ntwo", 0, 0, {{{2, 0}, {2, 0}, {6, 0}, {7, 0}}}},
      {"a last line ending in a space counts once", "one\ntwo ", 4, 8, {{{2, 1}, {2, 1}, {6, 3}, {8, 4}}}},
      {"two-byte letters count once each", "\xC3\xA4\xC3\xA4 \xC3\xB6\n", 0, 0, {{{2, 0}, {1, 0}, {3, 0}, {5, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.bytes);
    Select(c.selFrom, c.selTo);
    qmtest::ModalAnswers answers(nullptr, wxID_CANCEL);
    Figures shown{};
    bool filled = true;
    answers.answer = [&](wxDialog* dialog) {
      auto* count = dynamic_cast<dlgWrdCnt*>(dialog);
      if (!count) return wxID_CANCEL;
      for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
          filled = filled && count->values[row][column]->GetLabel().ToLongLong(&shown[row][column]);
      return wxID_OK;
    };
    EXPECT_TRUE(Command(ID_WORDCOUNT));
    EXPECT_EQ(answers.titles, std::vector<wxString>{"Word Count"});
    EXPECT_TRUE(filled);
    EXPECT_EQ(shown, c.want);
    EXPECT_FALSE(doc->IsModified());
    qmtest::CloseViewInFrame(doc, view);
  }
}

TEST_F(ViewDialogCommandsTest, ConvertToHardReturnsBreaksTheSavedFileWhereTheDialogSays) {
  const std::string longLine = [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "word" + std::to_string(i) + " ";
    return s + "\n";
  }();
  // The window boundary's breaks, as the window choice makes them on this pane.
  std::string atWindow;
  struct Case {
    const char* name;
    std::string text;
    long long wrapMethod, wrapColumn;  // the file type's
    bool presetColumnChoice;
    const char* presetField;
    int choice;  // 0: Cancel, 1: the window boundary, 2: the column in `field`
    const char* field;
    const std::string* want;  // null: `wantText`
    std::string wantText;
  };
  const Case cases[] = {
      {"two words at column 10, the space becomes the line end", "abcdefgh abcdefgh\n", 1, 10, true, "10", 2, "10",
       nullptr, "abcdefgh\nabcdefgh\n"},
      {"a long word breaks after its ninth letter", "abcdefghijklmnopqrstuvw\n", 0, 80, false, "80", 2, "10", nullptr,
       "abcdefghi\njklmnopqr\nstuvw\n"},
      {"spaces after the column stay but the last", "abcdefghi   rest\n", 1, 72, true, "72", 2, "10", nullptr,
       "abcdefghi  \nrest\n"},
      {"the window boundary", longLine, 0, 80, false, "80", 1, "", &atWindow, ""},
      {"a negative column is the window boundary", longLine, 1, 72, true, "72", 2, "-5", &atWindow, ""},
      {"an empty column is the window boundary", longLine, 1, 72, true, "72", 2, "", &atWindow, ""},
      {"Cancel changes nothing", "abcdefgh abcdefgh\n", 1, 10, true, "10", 0, "", nullptr, "abcdefgh abcdefgh\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseType(c.wrapMethod, c.wrapColumn);
    Open(c.text);
    qmtest::ModalAnswers answers(nullptr, wxID_CANCEL);
    bool presetColumn = false;
    wxString presetField;
    answers.answer = [&](wxDialog* dialog) {
      auto* convert = dynamic_cast<dlgConvertToReturn*>(dialog);
      if (!convert) return wxID_CANCEL;
      presetColumn = convert->columnChoice->GetValue() && !convert->windowChoice->GetValue();
      presetField = convert->columnField->GetValue();
      if (c.choice == 0) return wxID_CANCEL;
      convert->windowChoice->SetValue(c.choice == 1);
      convert->columnChoice->SetValue(c.choice == 2);
      convert->columnField->SetValue(c.field);
      return wxID_APPLY;
    };
    EXPECT_TRUE(Command(ID_WRAP_TO_RETURN));
    EXPECT_EQ(answers.titles, std::vector<wxString>{"Convert to Hard Returns"});
    EXPECT_EQ(presetColumn, c.presetColumnChoice);
    EXPECT_EQ(presetField, c.presetField);
    if (doc->IsModified()) {
      ASSERT_TRUE(doc->Save());
    }
    const std::string saved = qmtest::ReadFile(path);
    if (c.want == &atWindow && atWindow.empty()) {
      // The first window case: the line is broken, at spaces only, and nothing else changes.
      EXPECT_GT(std::count(saved.begin(), saved.end(), '\n'), 2);
      std::string joined = saved;
      std::replace(joined.begin(), joined.end(), '\n', ' ');
      EXPECT_EQ(joined.substr(0, joined.size() - 1), c.text.substr(0, c.text.size() - 1));
      atWindow = saved;
    } else {
      EXPECT_EQ(saved, c.want ? *c.want : c.wantText);
    }
    qmtest::CloseViewInFrame(doc, view);
  }
}

// The column the dialog gives for what was chosen and typed.
TEST_F(ViewDialogCommandsTest, ConvertToHardReturnsReadsTheColumnField) {
  struct Case {
    bool columnChoice;
    const char* field;
    long long want;
  };
  const Case cases[] = {
      {true, "72", 72}, {true, "12ab", 12}, {true, "", 0},   {true, "-5", 0},
      {true, "x9", 0},  {false, "72", 0},   {true, " 40", 40},
  };
  dlgConvertToReturn dialog(nullptr, 10032, "Convert to Hard Returns");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + (c.columnChoice ? ", column" : ", window"));
    dialog.windowChoice->SetValue(!c.columnChoice);
    dialog.columnChoice->SetValue(c.columnChoice);
    dialog.columnField->SetValue(c.field);
    EXPECT_EQ(dialog.Column(), c.want);
  }
}

TEST_F(ViewDialogCommandsTest, ConvertToHardReturnsAsksNothingOnAReadOnlyDocument) {
  Open("abcdefgh abcdefgh\n");
  doc->SetReadOnly(true, false);
  qmtest::ModalAnswers answers(nullptr, wxID_CANCEL);
  answers.answer = [](wxDialog*) { return wxID_APPLY; };
  EXPECT_TRUE(Command(ID_WRAP_TO_RETURN));
  EXPECT_TRUE(answers.titles.empty());
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewDialogCommandsTest, RenameGivesTheFileItsNewNameOrLeavesItAsItWas) {
  const std::string bytes = "first line\nsecond line\n";
  struct Case {
    const char* name;
    const char* typed;
    std::function<void()> before;  // after the file opened
    bool renamed;
    bool conflict;  // the dialog refused OK with the conflict message
    bool told;      // a message said why nothing was renamed
  };
  const auto takeOther = [this] { qmtest::WriteFile(dir + "/other.txt", "other\n"); };
  const auto folderOfTheName = [this] { ASSERT_EQ(::mkdir((dir + "/renamed.txt").c_str(), 0755), 0); };
  const auto moveFolder = [this] { ASSERT_EQ(::rename(dir.c_str(), (dir + "-moved").c_str()), 0); };
  const Case cases[] = {
      {"a new name", "renamed.txt", nullptr, true, false, false},
      {"the name unchanged is taken by the file itself", "text.txt", nullptr, false, true, false},
      {"the name of another file", "other.txt", takeOther, false, true, false},
      {"a folder typed with the name", "sub/renamed.txt", nullptr, false, false, true},
      {"the name of a folder", "renamed.txt", folderOfTheName, false, false, true},
      {"the file gone with its folder", "renamed.txt", moveFolder, false, false, true},
  };
  // Working on a copy of the file and on the file itself.
  for (int tempMode : {0, 2}) {
    qmConfig::Instance()->tempFileForEdit = tempMode;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (tempMode == 0 ? ", on a copy" : ", in place"));
      Open(bytes);
      const wxString oldPath = wxString::FromUTF8(path);
      // An unsaved edit: "First" for "first".
      Select(0, 1);
      ASSERT_TRUE(view->ReplaceSelection("F"));
      ASSERT_TRUE(doc->IsModified());
      if (c.before) c.before();
      const size_t recent = qmConfig::Instance()->filesRecentFileList.size();
      qmtest::ModalAnswers answers(nullptr, wxID_CANCEL);
      wxString shownName, shownDir;
      bool refused = false;
      answers.answer = [&](wxDialog* dialog) {
        auto* rename = dynamic_cast<dlgRenameFile*>(dialog);
        if (!rename) return wxID_CANCEL;
        shownName = rename->m_currentNameLabel->GetLabel();
        shownDir = rename->m_renameDirectory;
        rename->m_newNameCtrl->SetValue(c.typed);
        // OK pressed: the dialog's own check runs; a conflict keeps it open, and then the user
        // cancels.
        const size_t before = answers.messages.size();
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(rename->FindWindow(wxID_OK));
        rename->ProcessWindowEvent(click);
        refused = answers.messages.size() > before;
        return refused ? wxID_CANCEL : wxID_OK;
      };
      EXPECT_TRUE(Command(ID_FILE_RENAME));
      ASSERT_FALSE(answers.titles.empty());
      EXPECT_EQ(answers.titles.front(), "Rename File");
      EXPECT_EQ(shownName, "text.txt");
      EXPECT_EQ(shownDir, wxString::FromUTF8(dir));
      EXPECT_EQ(refused, c.conflict);
      if (c.conflict) {
        ASSERT_FALSE(answers.messages.empty());
        EXPECT_EQ(answers.messages[0], wxString("File already exists: ") + c.typed + "\n\nPlease try another name.");
        EXPECT_EQ(answers.titles.back(), "File Rename Conflict");
      }
      // The conflict message, then the one that says why the rename failed.
      EXPECT_EQ(answers.messages.size(), size_t(c.conflict) + size_t(c.told));
      if (c.told && !answers.messages.empty()) {
        EXPECT_EQ(answers.titles.back(), "Rename File");
      }
      const std::string newPath = dir + "/renamed.txt";
      EXPECT_TRUE(doc->IsModified());
      if (c.renamed) {
        EXPECT_FALSE(wxFileName::FileExists(oldPath));
        EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(newPath));
        EXPECT_EQ(qmConfig::Instance()->filesRecentFileList.size(), recent + 1);
        if (qmConfig::Instance()->filesRecentFileList.size() > recent) {
          EXPECT_EQ(qmConfig::Instance()->filesRecentFileList.Last(), wxString::FromUTF8(newPath));
        }
        // The unsaved edit goes into the file under its new name.
        ASSERT_TRUE(doc->Save());
        EXPECT_EQ(qmtest::ReadFile(newPath), "First line\nsecond line\n");
      } else {
        EXPECT_EQ(doc->GetFilename(), oldPath);
        EXPECT_EQ(qmConfig::Instance()->filesRecentFileList.size(), recent);
        EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(newPath)));
        const std::string folder = c.before && std::string(c.name).find("gone") != std::string::npos ? dir + "-moved" : dir;
        if (tempMode == 0) {
          EXPECT_EQ(qmtest::ReadFile(folder + "/text.txt"), bytes);
        }
        if (c.typed == std::string("other.txt")) {
          EXPECT_EQ(qmtest::ReadFile(dir + "/other.txt"), "other\n");
        }
      }
      qmtest::CloseViewInFrame(doc, view);
    }
  }
}

// Called directly, as the project tree does, the rename refuses what the dialog lets through.
TEST_F(ViewDialogCommandsTest, RenameDocumentRefusesAnEmptyOrTakenNameAndANewDocument) {
  Open("text\n");
  qmtest::WriteFile(dir + "/taken.txt", "taken\n");
  qmtest::ModalAnswers answers(nullptr, wxID_CANCEL);
  EXPECT_FALSE(view->RenameDocument(doc, ""));
  EXPECT_FALSE(view->RenameDocument(doc, "text.txt"));
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_FALSE(view->RenameDocument(doc, "taken.txt"));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_NE(answers.messages[0].find("already exists"), wxString::npos) << answers.messages[0];
  EXPECT_EQ(qmtest::ReadFile(dir + "/taken.txt"), "taken\n");
  EXPECT_EQ(qmtest::ReadFile(path), "text\n");
  EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(path));

  // An untitled document names no file: nothing in the working folder is touched.
  const std::string cwd = qmtest::MakeTempDir("dlgcmd-cwd");
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
  qmDocument untitled;
  ASSERT_TRUE(untitled.OnNewDocument());
  const std::string name(untitled.GetFilename().utf8_str());
  qmtest::WriteFile(cwd + "/" + name, "someone else's\n");
  EXPECT_FALSE(view->RenameDocument(&untitled, "stolen.txt"));
  EXPECT_EQ(answers.messages.size(), 2u);
  EXPECT_EQ(qmtest::ReadFile(cwd + "/" + name), "someone else's\n");
  EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(cwd + "/stolen.txt")));
  EXPECT_EQ(untitled.GetFilename(), wxString::FromUTF8(name));
  ASSERT_EQ(::chdir(previous), 0);
}

}  // namespace
