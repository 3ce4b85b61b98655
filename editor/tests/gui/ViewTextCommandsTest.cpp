// The view's text and document commands sent by id through the view's own binding, as the menu
// sends them, over a real file in a frame: line comments go on and off the selected lines (or
// the caret's line) of a C file, trim and return to wrap change the file as the text
// commands do and undo gives it back byte for byte; they leave a read-only document alone; the
// read-only command switches the document both ways; revert to saved drops the unsaved edit and
// its undo; the alignment commands keep their alignment for later reformatting.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "BuiltinWordFiles.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmWordFileStore.h"
#include "qmReformat.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// A macro being recorded: the ids of the commands recorded without parameters.
class RecordingFrameLink : public qmtest::ViewTestFrameLink {
 public:
  RecordingFrameLink() : ViewTestFrameLink(false, wxSize(600, 400)) {}
  bool IsRecording() const override { return true; }
  void AddGenFunc(int id) override { recorded.push_back(id); }
  std::vector<int> recorded;
};

class ViewTextCommands : public ::testing::Test {
 protected:
  docfake::Links links;
  RecordingFrameLink frames;
  std::string path;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;

  // Opens the text; `language` (a name of the language table) is the document's.
  void Open(const std::string& text, const wxString& language = wxString()) {
    qmtest::CloseViewInFrame(doc, view);
    path = qmtest::MakeTempDir("viewtextcmds") + "/text.txt";
    qmtest::WriteFile(path, text);
    if (!language.empty()) qmtest::LoadBuiltinWordFiles("textcmdwords");
    ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(560, 340), doc, view, pane, [&](qmDocument& d) {
      if (!language.empty()) d.SetSyntaxFileType(qmLangSyntax::LangToFileType(language));
    }));
  }
  void TearDown() override { qmtest::CloseViewInFrame(doc, view); }
  // Sends a menu command to the view; true when the view used it.
  bool Command(int id) { return qmtest::SendViewCommand(view, id); }
  // The file's bytes after a save.
  std::string Saved() {
    EXPECT_TRUE(doc->Save());
    return qmtest::ReadFile(path);
  }
};

TEST_F(ViewTextCommands, EditingCommandsChangeTheFileAndUndoGivesItBack) {
  const struct {
    const char* name;
    int id;
    std::string in, want;
  } cases[] = {
      {"trim: blanks and tabs at line ends", ID_TRIM_SPACES, "int a;  \n\tint b;\t \n}\n", "int a;\n\tint b;\n}\n"},
      {"trim: CR LF lines and no final terminator", ID_TRIM_SPACES, "a \r\nb\t\r\n c  ", "a\r\nb\r\n c"},
      {"trim: nothing to trim", ID_TRIM_SPACES, "a\nb\n", "a\nb\n"},
      {"return to wrap: lines of a paragraph joined", ID_RETURN_TO_WRAP, "one\ntwo\n\nthree\nfour\n",
       "one two\n\nthree four\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open(c.in));
    ASSERT_TRUE(Command(c.id));
    EXPECT_EQ(Saved(), c.want);
    if (c.want != c.in) {
      ASSERT_TRUE(Command(ID_EDIT_UNDO));
      EXPECT_EQ(Saved(), c.in);
    }
  }
}

TEST_F(ViewTextCommands, LineCommentsGoOnAndOffTheSelectedLines) {
  const struct {
    const char* name;
    int id;
    std::string in;
    long long anchor, caret;  // the selection (equal: the caret alone)
    std::string want;
    long long wantAnchor, wantCaret;
  } cases[] = {
      {"add: a selection ending at a line start leaves that line", ID_ADD_COMMENT, "int a;\nint b;\nint c;\n", 0, 14,
       "//int a;\n//int b;\nint c;\n", 0, 18},
      {"add: a selection made upwards stays upwards", ID_ADD_COMMENT, "int a;\nint b;\nint c;\n", 16, 9,
       "int a;\n//int b;\n//int c;\n", 20, 9},
      {"add: the caret's line, the caret on its character", ID_ADD_COMMENT, "int a;\nint b;\nint c;\n", 9, 9,
       "int a;\n//int b;\nint c;\n", 11, 11},
      {"add: CR LF lines and a last line without terminator", ID_ADD_COMMENT, "a\r\n\r\nb", 0, 6,
       "//a\r\n//\r\n//b", 0, 12},
      {"remove: only the lines starting with the comment", ID_REMOVE_COMMENT, "//a\n b\n// c\n//", 0, 12,
       "a\n b\n c\n//", 0, 8},
      {"remove: the caret's line, the caret to its start", ID_REMOVE_COMMENT, "x\n//int b;\n", 6, 6, "x\nint b;\n", 2,
       2},
      {"remove: nothing to remove", ID_REMOVE_COMMENT, "a\n/b\n", 0, 5, "a\n/b\n", 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open(c.in, wxT("C/C++")));
    view->SetSelectPos(int64_t(c.anchor), int64_t(c.caret), false);
    ASSERT_TRUE(Command(c.id));
    EXPECT_EQ(view->ViewData(0).selAnchor, c.wantAnchor);
    EXPECT_EQ(view->ViewData(0).caretPos, c.wantCaret);
    EXPECT_EQ(doc->IsModified(), c.want != c.in);
    EXPECT_EQ(Saved(), c.want);
    if (c.want != c.in) {
      ASSERT_TRUE(Command(ID_EDIT_UNDO));
      EXPECT_EQ(Saved(), c.in);
    }
  }
  // A document without a language has no line comment: nothing changes.
  ASSERT_NO_FATAL_FAILURE(Open("a\n"));
  ASSERT_TRUE(Command(ID_ADD_COMMENT));
  EXPECT_FALSE(doc->IsModified());
}

// The resident peak of the process since the last reset, and the reset (false where the system
// does not offer it).
long long VtcPeakRssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
  return -1;
}
long long VtcRssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  return -1;
}
bool VtcResetPeakRss() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.close();
  return bool(out);
}

// Every line of a file of 32 MB, many chunks long, commented at once: the file is as the
// lines with the comment before each, undo gives the original back byte for byte, the
// document's contents are parsed once after the command rather than after every chunk, and
// the command's own memory stays within a small multiple of the file (the history holds the
// old and the new text; its stores grown chunk by chunk held two copies of themselves at
// each doubling).
TEST_F(ViewTextCommands, CommentingEveryLineOfALargeFile) {
  std::string text, want;
  for (long long i = 0; text.size() < (32u << 20); ++i) {
    const std::string line = "int value_" + std::to_string(i) + " = " + std::to_string(i * 7) + "; /* entry */\n";
    text += line;
    want += "//" + line;
  }
  ASSERT_NO_FATAL_FAILURE(Open(text, wxT("C/C++")));
  view->Core().SelectAll();
  links.host.calls.clear();
  const bool measured = VtcResetPeakRss();
  const long long before = VtcRssKb();
  ASSERT_TRUE(Command(ID_ADD_COMMENT));
  const long long grown = VtcPeakRssKb() - before;
  EXPECT_EQ(std::count(links.host.calls.begin(), links.host.calls.end(), "parse"), 1);
  if (measured && before > 0) {
    EXPECT_LT(grown, 4 * (long long)(text.size() >> 10)) << "KB above the resident size before the command";
  }
  EXPECT_EQ(Saved(), want);
  // Undone and redone chunk by chunk, with one parse each.
  links.host.calls.clear();
  const bool measuredUndo = VtcResetPeakRss();
  const long long beforeUndo = VtcRssKb();
  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  const long long grownUndo = VtcPeakRssKb() - beforeUndo;
  EXPECT_EQ(std::count(links.host.calls.begin(), links.host.calls.end(), "parse"), 1);
  if (measuredUndo && beforeUndo > 0) {
    EXPECT_LT(grownUndo, 4 * (long long)(text.size() >> 10)) << "KB above the resident size before the undo";
  }
  EXPECT_EQ(Saved(), text);
  links.host.calls.clear();
  ASSERT_TRUE(Command(ID_EDIT_REDO));
  EXPECT_EQ(std::count(links.host.calls.begin(), links.host.calls.end(), "parse"), 1);
  EXPECT_EQ(Saved(), want);
}

TEST_F(ViewTextCommands, ReadOnlySwitchesBothWaysAndEditsWaitForIt) {
  const std::string text = "a  \nb \n";
  ASSERT_NO_FATAL_FAILURE(Open(text));
  ASSERT_FALSE(doc->IsReadOnly());
  ASSERT_TRUE(Command(ID_READONLY));
  EXPECT_TRUE(doc->IsReadOnly());
  for (int id : {static_cast<int>(ID_TRIM_SPACES), static_cast<int>(ID_RETURN_TO_WRAP)}) {
    EXPECT_TRUE(Command(id)) << id;
    EXPECT_FALSE(doc->IsModified()) << id;
  }
  EXPECT_TRUE(frames.recorded.empty()) << "a refused command records nothing";
  ASSERT_TRUE(Command(ID_READONLY));
  EXPECT_FALSE(doc->IsReadOnly());
  ASSERT_TRUE(Command(ID_TRIM_SPACES));
  EXPECT_EQ(frames.recorded, std::vector<int>{ID_TRIM_SPACES});
  EXPECT_EQ(Saved(), "a\nb\n");
}

TEST_F(ViewTextCommands, RevertToSavedDropsTheEditAndItsUndo) {
  const std::string text = "first  \nsecond\n";
  ASSERT_NO_FATAL_FAILURE(Open(text));
  ASSERT_TRUE(Command(ID_TRIM_SPACES));
  ASSERT_TRUE(doc->IsModified());
  // Asked before the changes go: no keeps them.
  links.host.answer = wxNO;
  ASSERT_TRUE(Command(wxID_REVERT));
  EXPECT_TRUE(doc->IsModified());
  links.host.answer = wxYES;
  ASSERT_TRUE(Command(wxID_REVERT));
  EXPECT_FALSE(doc->IsModified());
  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_FALSE(doc->IsModified()) << "nothing is left to undo";
  EXPECT_EQ(Saved(), text);
}

TEST_F(ViewTextCommands, AlignmentCommandsKeepTheirAlignment) {
  qmConfig* config = qmConfig::Instance();
  const long long old = config->reformatAlignmentValue;
  ASSERT_NO_FATAL_FAILURE(Open("one two\nthree\n"));
  const struct {
    int id;
    long long alignment;
  } cases[] = {{ID_EDIT_REFORMAT_FILL, qmREFORMAT_FILL},
               {ID_EDIT_REFORMAT_RIGHT, qmREFORMAT_RIGHT},
               {ID_EDIT_REFORMAT_CENTER, qmREFORMAT_CENTRE},
               {ID_EDIT_REFORMAT_LEFT, qmREFORMAT_LEFT}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Command(c.id)) << c.id;
    EXPECT_EQ(config->reformatAlignmentValue, c.alignment) << c.id;
  }
  config->reformatAlignmentValue = old;
}

}  // namespace
