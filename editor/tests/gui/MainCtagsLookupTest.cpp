// Find Symbol in CTAG File through the real main window: the word at the caret looked up in a
// tag file made by ctags over copied system headers, on the look-up thread; one tag opens its
// file at the tag, several fill the Tags Found window, none or no tag file is reported. And the
// Tags Found window's buttons, which ask the main window to go to a row's tag.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listctrl.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "dlgtagsfound.h"
#include "korCommandEvent.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmView.h"

namespace {

// The LF is dropped and a final LF starts no extra line: "a\nb\n" and "a\nb" both give two lines,
// while an empty line in the middle is kept. The index in the result is the 0-based line number
// that LineStart() takes.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    size_t lf = bytes.find('\n', at);
    if (lf == std::string::npos) lf = bytes.size();
    lines.push_back(bytes.substr(at, lf - at));
    at = lf + 1;
  }
  return lines;
}

// The byte offset where 0-based line `n` starts.
int64_t LineStart(const std::string& bytes, size_t n) {
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) at = bytes.find('\n', at) + 1;
  return int64_t(at);
}

class MainCtagsLookupTest : public qmtest::MainWindowDocumentFixture {
 protected:
  std::string tagFile;

  void SetUp() override {
    MainWindowDocumentFixture::SetUp();
    wxString path;
    // The tests write their tags to the path the window itself gives, so the look-up reads what
    // they wrote.
    frame->GetDefaultTagFile(path);
    tagFile = path.utf8_string();
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  }
  // `sub` keeps copies of one header apart, so that the same macro can have a tag in two files.
  // The path returned is the one the tags name and CurrentIs() compares.
  std::string CopyHeader(const std::string& name, const std::string& sub) {
    const std::string folder = dir + "/" + sub;
    wxFileName::Mkdir(wxString::FromUTF8(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string path = folder + "/" + name;
    qmtest::WriteFile(path, qmtest::ReadFile("/usr/include/" + name));
    return path;
  }
  // The tag file in use made by ctags over `files` (absolute paths, so the tags name them so).
  void MakeTags(const std::vector<std::string>& files) {
    std::string command = "ctags -f '" + tagFile + "'";
    for (const std::string& f : files) command += " '" + f + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Types `text` into a new document and sends Find Symbol with the caret at `caret`.
  void FindSymbolIn(const std::string& text, int64_t caret) {
    OpenDoc(text, "use.c");
    // Both ends are equal, so nothing is selected and the word has to be found from the caret
    // alone.
    view->SetSelectPos(caret, caret, true);
    // The look-up runs on its own thread: its result need not be there when this returns, so
    // callers wait for it with RunLoopUntil().
    Menu(ID_FIND_TAG);
  }
  qmView* CurrentView() { return dynamic_cast<qmView*>(manager->GetCurrentView()); }
  bool CurrentIs(const std::string& path) {
    qmView* v = CurrentView();
    return v && v->GetDocument()->GetFilename() == wxString::FromUTF8(path);
  }
};

TEST_F(MainCtagsLookupTest, OneTagOpensItsFileAtTheTagsLine) {
  if (!qmtest::HaveProgram("ctags")) GTEST_SKIP() << "no ctags";
  const std::string zlib = CopyHeader("zlib.h", "inc");
  const std::string stdio = CopyHeader("stdio.h", "inc");
  const std::string bytes = qmtest::ReadFile(zlib);
  MakeTags({zlib, stdio});
  const std::string tags = qmtest::ReadFile(tagFile);
  const std::vector<std::string> lines = SplitLines(bytes);
  // The expected line is taken from the header itself, as its number can differ between zlib
  // releases. rfind() with position 0 only tests whether the line begins with the text.
  size_t expected = 0;
  while (expected < lines.size() && lines[expected].rfind("#define Z_NO_FLUSH", 0) != 0) ++expected;
  ASSERT_LT(expected, lines.size());

  qmtest::ModalAnswers answers;
  // Offset 40 is inside Z_NO_FLUSH, which takes offsets 39 to 48.
  FindSymbolIn("int f(z_streamp s) { return deflate(s, Z_NO_FLUSH); }\n", 40);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return CurrentIs(zlib); }));
  // The condition above says only that the file is current; the extra time lets the caret move and
  // any stray message come before the checks.
  qmtest::Settle(100);
  EXPECT_EQ(CurrentView()->ViewData(0).caretPos, LineStart(bytes, expected));
  EXPECT_TRUE(answers.titles.empty());
  EXPECT_FALSE(frame->GetTagsFoundDialog()->IsShown());
  EXPECT_EQ(qmtest::ReadFile(zlib), bytes) << "the header is only read";
  EXPECT_EQ(qmtest::ReadFile(tagFile), tags) << "the tag file is only read";
}

TEST_F(MainCtagsLookupTest, ATagKnownByItsPatternOpensAtTheMatchingLine) {
  const std::string zlib = CopyHeader("zlib.h", "inc");
  const std::string bytes = qmtest::ReadFile(zlib);
  const std::vector<std::string> lines = SplitLines(bytes);
  size_t expected = 0;
  while (expected < lines.size() && lines[expected].rfind("#define ZLIB_VERSION ", 0) != 0) ++expected;
  ASSERT_LT(expected, lines.size());
  // A hand-made tag line: its pattern is the line's text with a slash and a backslash escaped.
  wxString pattern = wxString::FromUTF8(lines[expected]);
  // Backslashes go first. In the other order the backslash put before a slash would be doubled as
  // well: a/b must become a\/b, not a\\/b.
  pattern.Replace("\\", "\\\\");
  pattern.Replace("/", "\\/");
  // The fields are name, file and search pattern, parted by tabs; `^` and `$` tie the pattern to a
  // whole line, and the kind follows `;"`. No line number is given, so the line can only be found
  // by its text.
  qmtest::WriteFile(tagFile, "!_TAG_FILE_FORMAT\t2\t/extended format/\nZLIB_VERSION\t" + zlib + "\t/^" +
                                 pattern.utf8_string() + "$/;\"\td\n");
  FindSymbolIn("ZLIB_VERSION\n", 3);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return CurrentIs(zlib); }));
  qmtest::Settle(100);
  EXPECT_EQ(CurrentView()->ViewData(0).caretPos, LineStart(bytes, expected));
}

TEST_F(MainCtagsLookupTest, NoTagAndNoTagFileAreReported) {
  // The first case holds a shorter name and a longer one, "mai" and "mainloop", so a match on part
  // of the word would be caught. The second shows that a last line counts only when an LF ends it.
  struct Case {
    const char* name;
    const char* tagBytes;  // null: no tag file
    const char* message;
  } cases[] = {
      {"no tag names the word", "other\tx.c\t1\nmai\tx.c\t2\nmainloop\tx.c\t3\n", "Could not find TAG"},
      {"only a last line without LF names it", "main\tx.c\t1", "Could not find TAG"},
      {"no tag file", nullptr, "CTAG File does not exist,check CTAG Options"},
  };
  OpenDoc("int main(void) { return 0; }\n", "use.c");
  for (const Case& c : cases) {
    if (c.tagBytes)
      qmtest::WriteFile(tagFile, c.tagBytes);
    else
      wxRemoveFile(wxString::FromUTF8(tagFile));
    // Made anew for each case, so that the messages counted below are those of this case alone.
    qmtest::ModalAnswers answers;
    // Offset 5 is inside "main", which starts at 4.
    view->SetSelectPos(5, 5, true);
    Menu(ID_FIND_TAG);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !answers.messages.empty(); })) << c.name;
    qmtest::Settle(100);
    ASSERT_EQ(answers.messages.size(), 1u) << c.name;
    EXPECT_EQ(answers.messages[0], c.message) << c.name;
    EXPECT_EQ(answers.titles[0], "Quillmark") << c.name;
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u) << c.name << ": nothing opens";
  }
}

TEST_F(MainCtagsLookupTest, SeveralTagsFillTheTagsFoundWindow) {
  if (!qmtest::HaveProgram("ctags")) GTEST_SKIP() << "no ctags";
  const std::string first = CopyHeader("zlib.h", "a");
  const std::string second = CopyHeader("zlib.h", "b");
  MakeTags({first, second});
  const std::vector<std::string> tagLines = SplitLines(qmtest::ReadFile(tagFile));
  std::vector<std::string> expectedRows;
  // A row is the tag's 1-based line in the tag file and the line itself: a tag at index 41 gives
  // "(42):Z_NO_FLUSH" and the rest. The tab in the text searched for keeps out longer names.
  for (size_t i = 0; i < tagLines.size(); ++i)
    if (tagLines[i].rfind("Z_NO_FLUSH\t", 0) == 0) expectedRows.push_back("(" + std::to_string(i + 1) + "):" + tagLines[i]);
  ASSERT_EQ(expectedRows.size(), 2u);

  // Offset 13 is inside Z_NO_FLUSH, which takes offsets 11 to 20.
  FindSymbolIn("deflate(s, Z_NO_FLUSH);\n", 13);
  auto* tags = dynamic_cast<TagsFound*>(frame->GetTagsFoundDialog());
  ASSERT_NE(tags, nullptr);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return tags->IsShown(); }));
  qmtest::Settle(100);
  ASSERT_EQ(tags->GetListCtrl()->GetItemCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(tags->GetListCtrl()->GetItemText(i).utf8_string(), expectedRows[size_t(i)]);
  EXPECT_EQ(manager->GetDocumentsVector().size(), 1u) << "a list opens no file";
  EXPECT_TRUE(CurrentIs(dir + "/use.c"));

  // Going to the second row opens the second copy at the macro's line.
  const std::string bytes = qmtest::ReadFile(second);
  const std::vector<std::string> lines = SplitLines(bytes);
  size_t expected = 0;
  while (expected < lines.size() && lines[expected].rfind("#define Z_NO_FLUSH", 0) != 0) ++expected;
  // ctags sorts its tags, and the two lines first differ in the folder, `a` or `b`, so row 1 is
  // the second copy.
  tags->GetListCtrl()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxCommandEvent go(wxEVT_BUTTON, TagsFound::ID_BUTTON_GOTO);
  tags->GetEventHandler()->ProcessEvent(go);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return CurrentIs(second); }));
  qmtest::Settle(100);
  EXPECT_EQ(CurrentView()->ViewData(0).caretPos, LineStart(bytes, expected));
}

// What the window asks of the main window, caught before it gets there.
class TagRequests : public wxEvtHandler {
 public:
  // `line` is 0-based, or -1 when only the pattern can find the place; `pattern` stays empty for a
  // request that carries an OPENFILE_EVENT.
  struct Request {
    wxEventType type;
    wxString file;
    int64_t line;
    wxString pattern;
  };
  std::vector<Request> seen;
  // Pushed onto the main window, this sees its events first. The two open requests are recorded
  // and end here, so no file opens; every other event goes on, or the window would stop working.
  bool ProcessEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == qmEVT_OPENFILE || type == qmEVT_CTAGOPENFILE) {
      auto& command = static_cast<kor::korCommandEvent&>(event);
      if (auto* open = dynamic_cast<OPENFILE_EVENT*>(command.GetClientObject()))
        seen.push_back({type, open->path, open->line, wxString()});
      if (auto* tag = dynamic_cast<CTAG_OPENFILE_EVENT*>(command.GetClientObject()))
        seen.push_back({type, tag->file, tag->line, tag->pattern});
      return true;
    }
    return wxEvtHandler::ProcessEvent(event);
  }
};

class TagsFoundWindowTest : public qmtest::MainWindowDocumentFixture {
 protected:
  TagsFound* tags = nullptr;
  TagRequests requests;

  void SetUp() override {
    MainWindowDocumentFixture::SetUp();
    tags = dynamic_cast<TagsFound*>(frame->GetTagsFoundDialog());
    ASSERT_NE(tags, nullptr);
    frame->PushEventHandler(&requests);
  }
  void TearDown() override {
    // The handler is a member of the fixture, so it must leave the window's chain before the base
    // class tears down and `requests` goes.
    if (frame) frame->RemoveEventHandler(&requests);
    MainWindowDocumentFixture::TearDown();
  }
  // A batch of rows as the look-up posts it: file, 1-based line (0 unknown), the pattern.
  void Hand(const std::vector<std::tuple<std::string, int64_t, std::string>>& rows) {
    auto* batch = new qmOutputBatch;
    batch->flags = qmOUT_TAGS_FOUND;
    int n = 0;
    for (const auto& [file, line, pattern] : rows) {
      OUTWINSTRUCT record;
      ++n;
      record.text = wxString::Format("(%d):row %d", n, n);
      record.file = wxString::FromUTF8(file);
      // The line goes in 1-based and comes out of the window 0-based: 30 is asked for as 29, and 0
      // (unknown) as -1.
      record.line = line;
      record.flags = 0x100A;
      record.extra = wxString::FromUTF8(pattern);
      batch->lines.push_back(std::move(record));
    }
    // The event is only queued here; the settling lets the window take it before the caller looks
    // at the list. Empty `rows` still send a batch, which clears the list.
    qmQueueRecordEvent(frame, qmEVT_OUTPUT, -1, batch);
    qmtest::Settle(100);
  }
  void Press(int id) {
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(tags);
    tags->GetEventHandler()->ProcessEvent(press);
  }
  long Selected() { return tags->GetListCtrl()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }
};

TEST_F(TagsFoundWindowTest, PreviousAndNextStepThroughTheRows) {
  Hand({{"/x/a.c", 10, ""}, {"/x/b.c", 20, ""}, {"/x/c.c", 30, ""}});
  ASSERT_TRUE(tags->IsShown());
  ASSERT_EQ(tags->GetListCtrl()->GetItemCount(), 3);
  EXPECT_EQ(tags->GetListCtrl()->GetItemText(0), "(1):row 1");

  Press(TagsFound::ID_BUTTON_NEXT);
  Press(TagsFound::ID_BUTTON_PREV);
  EXPECT_TRUE(requests.seen.empty()) << "no selection: nothing";

  tags->GetListCtrl()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Press(TagsFound::ID_BUTTON_NEXT);
  EXPECT_EQ(Selected(), 2);
  ASSERT_EQ(requests.seen.size(), 1u);
  EXPECT_EQ(requests.seen[0].type, qmEVT_OPENFILE);
  EXPECT_EQ(requests.seen[0].file, "/x/c.c");
  EXPECT_EQ(requests.seen[0].line, 29);
  Press(TagsFound::ID_BUTTON_NEXT);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(requests.seen.size(), 1u) << "the last row has no next";

  tags->GetListCtrl()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Press(TagsFound::ID_BUTTON_PREV);
  EXPECT_EQ(requests.seen.size(), 1u) << "the first row has no previous";
  Press(TagsFound::ID_BUTTON_GOTO);
  ASSERT_EQ(requests.seen.size(), 2u);
  EXPECT_EQ(requests.seen[1].file, "/x/a.c");
  EXPECT_EQ(requests.seen[1].line, 9);

  // Resizing keeps the selected row.
  tags->SetSize(tags->GetSize() + wxSize(120, 40));
  qmtest::Settle(100);
  EXPECT_EQ(Selected(), 0);

  // A second list replaces the rows; an empty one clears them and leaves the window shown.
  Hand({{"/y/d.c", 4, ""}, {"/y/e.c", 5, ""}});
  EXPECT_EQ(tags->GetListCtrl()->GetItemCount(), 2);
  EXPECT_EQ(tags->Rows()[0]->path, "/y/d.c");
  // Closed first, so that the empty list below is seen to clear the rows without bringing the
  // window back.
  Press(wxID_CLOSE);
  EXPECT_FALSE(tags->IsShown()) << "Close hides";
  Hand({});
  EXPECT_EQ(tags->GetListCtrl()->GetItemCount(), 0);
  EXPECT_FALSE(tags->IsShown()) << "an empty list does not show the window";
}

TEST_F(TagsFoundWindowTest, ARowWithoutItsLineSearchesThePattern) {
  const std::string path = dir + "/zlib.h";
  qmtest::WriteFile(path, qmtest::ReadFile("/usr/include/zlib.h"));
  Hand({{path, 0, "#define ZLIB_VERSION \""}, {path, 3, ""}});
  tags->GetListCtrl()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Press(TagsFound::ID_BUTTON_GOTO);
  ASSERT_EQ(requests.seen.size(), 1u);
  EXPECT_EQ(requests.seen[0].type, qmEVT_CTAGOPENFILE);
  EXPECT_EQ(requests.seen[0].line, -1);
  EXPECT_EQ(requests.seen[0].pattern, "#define ZLIB_VERSION \"");

  // Through to the main window: the file opens at the pattern.
  frame->RemoveEventHandler(&requests);
  Press(TagsFound::ID_BUTTON_GOTO);
  // The request is delivered before Press() returns, as the checks right after earlier presses
  // also need, so the handler can go back at once; TearDown() then finds it there to remove.
  frame->PushEventHandler(&requests);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] {
    auto* v = dynamic_cast<qmView*>(manager->GetCurrentView());
    return v && v->GetDocument()->GetFilename() == wxString::FromUTF8(path);
  }));
  qmtest::Settle(100);
  const std::string bytes = qmtest::ReadFile(path);
  EXPECT_EQ(dynamic_cast<qmView*>(manager->GetCurrentView())->ViewData(0).caretPos,
            int64_t(bytes.find("#define ZLIB_VERSION \"")));
}

}  // namespace
