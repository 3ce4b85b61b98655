// Replace all over real documents beside sed and perl, with one undo step; where the selection
// goes afterwards; all open documents (count, find next walking the tabs, replace all); and find
// and replace of raw bytes in hex mode.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <cstdlib>

#include "../../../tests/DocumentFakes.h"
#include "../../../tests/UndoFakes.h"
#include "../CancelledReplaceFiles.h"
#include "../ViewFindFakes.h"
#include "QmTest.h"
#include "UnicodeConverter.h"
#include "qmConfig.h"

using namespace drivertest;
using namespace viewfind;

namespace {

// A document whose first undo records take a millisecond each, so that a replace all runs long
// enough for its progress (and its Cancel) to come up.
class SlowDocument : public TestDocument {
 public:
  bool MultiSaveUndo(qmUndoView* view, long long pos, int oldLen, int newLen, const char* oldText,
                     const char* newText, bool wide, qmxLCITextPositionInfo* info) override {
    if (slowRecords > 0) {
      --slowRecords;
      wxMilliSleep(1);
    }
    return TestDocument::MultiSaveUndo(view, pos, oldLen, newLen, oldText, newText, wide, info);
  }
  int slowRecords = 0;
};

// A view of a real document: replace all rewrites the document's working file and records its
// undo steps in the document's history; the undo group and the panes' notices are recorded.
class DocView : public FileView {
 public:
  DocView(const std::string& path, const std::string& bytes, int encoding, int bomSize)
      : FileView(path, bytes, encoding, bomSize) {
    file.Close();
    doc.Open(path, static_cast<qmFileEncoding>(encoding), bomSize);
  }
  qmFile* SearchFile() override { return &doc.GetWorkingFile(); }
  void NotifySizeChanged() override { doc.NotifySizeChanged(); }
  int64_t ReplaceInRange(int64_t start, int64_t end, FINDSTRUCT& fs, Abortable* abortable,
                         int64_t countBefore) override {
    return doc.Replace(&undoView, start, end, -1, 0, false, nullptr, true, fs, false, nullptr, abortable,
                       countBefore);
  }
  int64_t ReplaceInColumns(int64_t start, int64_t end, int32_t c1, int32_t c2, int64_t origin, FINDSTRUCT& fs,
                           Abortable* abortable) override {
    return doc.ReplaceEx(&undoView, start, end, -1, 0, false, -1, c1, c2, FindTabStops(), nullptr, true, fs, true,
                         nullptr, abortable, origin);
  }
  void UndoGroup(bool open) override {
    groups.push_back(open);
    doc.SaveUndo(&undoView, open ? UNDO_GROUP_BEGIN : UNDO_GROUP_END, 0, false, false, -1, -1, 0, 0);
  }
  void FileReplaced(int64_t start, int64_t end, int64_t growth) override {
    replaced.push_back({start, growth});
    doc.NotifySizeChanged();
    if (readBack) data = qmtest::ReadFile(path_);
    (void)end;
  }
  void StartOrStopMultiUndo(bool start) override { doc.StartOrStopMultiUndo(&undoView, 0, start, -1, false, 0); }
  bool MultiSaveUndo(int64_t pos, const std::string& found, const std::string& replacement,
                     qmxLCITextPositionInfo* info) override {
    return doc.MultiSaveUndo(&undoView, pos, int(found.size()), int(replacement.size()), found.data(),
                             replacement.data(), false, info);
  }
  bool InHexMode() override { return hexMode; }
  void Undo(bool undo) {
    doc.UndoRedo(&undoView, undo);
    doc.NotifySizeChanged();
    if (readBack) data = qmtest::ReadFile(path_);
  }

  SlowDocument doc;
  ::FakeView undoView;
  std::vector<bool> groups;
  std::vector<std::pair<int64_t, int64_t>> replaced;
  bool hexMode = false;
  bool readBack = true;  // false for a file too large to keep a copy of in memory
};

// A host with several documents and a tab walk over them.
class TabsHost : public ViewHost {
 public:
  qmFindView* CurrentView() override { return tabs.empty() ? view : tabs[current]; }
  std::vector<qmFindView*> OpenDocumentViews() override {
    if (tabs.empty()) return ViewHost::OpenDocumentViews();
    return tabs;
  }
  bool ActivateNextDocument(bool backwards) override {
    if (tabs.size() < 2) return false;
    current = (current + (backwards ? tabs.size() - 1 : 1)) % tabs.size();
    activated.push_back(current);
    return true;
  }
  void CloseFindDialog() override { ++closes; }
  std::vector<qmFindView*> tabs;
  size_t current = 0;
  std::vector<size_t> activated;
  int closes = 0;
};

class ReplaceAll : public SettingsTest {
 protected:
  ReplaceAll() : SettingsTest("replaceall") {}
  void Release() override {
    driver.reset();
    views.clear();
  }
  DocView& Open(const std::string& bytes, int encoding = 4, int bom = 0) {
    views.push_back(std::make_unique<DocView>(dir + "/doc" + std::to_string(views.size()), bytes, encoding, bom));
    host.view = views.back().get();
    host.tabs.push_back(views.back().get());
    host.current = host.tabs.size() - 1;
    driver = std::make_unique<qmFindReplace>(&parent, &host);
    return *views.back();
  }
  void Press(qmFRType type, qmFRCommand command, bool keep = false) {
    const int state = keep ? (FR_STATE_DIALOG | FR_STATE_KEEP) : FR_STATE_DIALOG;
    driver->DoFindReplaceCommand(type, command, state, false, nullptr, nullptr);
  }
  static std::pair<int64_t, int64_t> Sel(const DocView& v) {
    return {std::min(v.anchor, v.caret), std::max(v.anchor, v.caret)};
  }
  // The texts in UTF-8.
  void Replace(const char* find, const char* replace, bool regex = false, int regexType = 0) {
    config->frFindWhat = wxString::FromUTF8(find);
    config->frReplaceWith = wxString::FromUTF8(replace);
    config->frReplaceUseRegex = regex;
    config->frReplaceRegexType = regexType;
  }

  // A document for a replace all from the top, matching case, the status lines cleared.
  DocView& OpenReplacingFromTop(const std::string& bytes, const char* find, const char* replace, bool regex,
                                int regexType) {
    parent.batches.clear();
    Replace(find, replace, regex, regexType);
    config->frReplaceFromTop = true;
    config->frReplaceMatchCase = true;
    return Open(bytes);
  }

  TabsHost host;
  std::vector<std::unique_ptr<DocView>> views;
  std::unique_ptr<qmFindReplace> driver;
};

using Range = std::pair<int64_t, int64_t>;

// The expected bytes of a substitution by a program over a file.
std::string ByProgram(const std::string& command, const std::string& path) {
  const qmtest::RunResult r = qmtest::Run({"sh", "-c", "LC_ALL=C " + command + " \"$1\"", "sh", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// Where two texts part, with a little of each, for a failure's message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const size_t from = i < 20 ? 0 : i - 20;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", apart at " +
         std::to_string(i) + ": [" + a.substr(from, 60) + "] [" + b.substr(from, 60) + "]";
}

struct ProgramCase {
  const char* name;
  bool regex;
  int regexType;
  const char* find;
  const char* replace;
  const char* program;
};

const ProgramCase kProgramCases[] = {
    {"literal", false, 0, "the", "THE--", "sed -e 's/the/THE--/g'"},
    {"literal that shrinks", false, 0, "License", "L", "sed -e 's/License/L/g'"},
    {"Unix expression with tags", true, 1, "([a-z]+)ing", "<\\1>", "sed -E -e 's/([a-z]+)ing/<\\1>/g'"},
    {"Perl expression", true, 0, "(\\w+) (of|to) (\\w+)", "$3 \\U$2\\E $1", "perl -pe 's/(\\w+) (of|to) (\\w+)/$3 \\U$2\\E $1/g'"},
};

}  // namespace

// Replace all from the top over the licence text: the saved bytes equal sed or perl, the status
// line gives the count, one undo step restores the original and redo the result.
TEST_F(ReplaceAll, EqualsSedAndPerlAndIsOneUndoStep) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl) || !qmtest::HaveProgram("perl") || !qmtest::HaveProgram("sed")) GTEST_SKIP();
  const std::string original = qmtest::ReadFile(gpl);
  for (const ProgramCase& c : kProgramCases) {
    SCOPED_TRACE(c.name);
    DocView& v = OpenReplacingFromTop(original, c.find, c.replace, c.regex, c.regexType);
    const std::string expected = ByProgram(c.program, v.path_);
    ASSERT_NE(expected, original);
    v.anchor = v.caret = 5000;
    Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
    const std::string result = qmtest::ReadFile(v.path_);
    EXPECT_TRUE(result == expected) << FirstDifference(result, expected);
    const std::vector<wxString> status = StatusTexts();
    ASSERT_EQ(status.size(), 1u);
    EXPECT_TRUE(status[0].EndsWith(" items replaced"));
    long long count = 0;
    EXPECT_TRUE(status[0].BeforeFirst(' ').ToLongLong(&count) && count > 1) << status[0];
    EXPECT_EQ(v.groups, (std::vector<bool>{true, false}));
    EXPECT_TRUE(host.boxes.empty());
    v.Undo(true);
    EXPECT_TRUE(qmtest::ReadFile(v.path_) == original);
    v.Undo(false);
    EXPECT_TRUE(qmtest::ReadFile(v.path_) == result);
  }
}

// Megabytes of the large replace-all run: QM_REPLACE_ALL_MB, a few by default (enough for many
// input buffers and the file's reserve to grow several times).
namespace {

long long ReplaceAllLargeMegabytes() {
  const char* v = std::getenv("QM_REPLACE_ALL_MB");
  const long long mb = v ? std::atoll(v) : 0;
  return mb > 0 ? mb : 2;
}

bool ReplaceAllSameBytes(const std::string& a, const std::string& b) {
  return qmtest::Run({"cmp", "-s", a, b}).exitCode == 0;
}

double ReplaceAllSecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// The same over a large file made of the licence text (QM_REPLACE_ALL_MB megabytes): the
// bytes equal sed or perl (cmp), one undo gives the original and redo the result.
TEST_F(ReplaceAll, LargeFileEqualsSedAndPerl) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl) || !qmtest::HaveProgram("perl") || !qmtest::HaveProgram("sed") ||
      !qmtest::HaveProgram("cmp"))
    GTEST_SKIP();
  const long long megabytes = ReplaceAllLargeMegabytes();
  std::string original;
  {
    const std::string licence = qmtest::ReadFile(gpl);
    original.reserve(size_t(megabytes << 20) + licence.size());
    while ((long long)original.size() < (megabytes << 20)) original += licence;
  }
  const std::string originalPath = dir + "/large-original";
  qmtest::WriteFile(originalPath, original);
  for (const ProgramCase& c : kProgramCases) {
    SCOPED_TRACE(c.name);
    DocView& v = OpenReplacingFromTop(original, c.find, c.replace, c.regex, c.regexType);
    const std::string expectedPath = dir + "/large-expected";
    const auto toolStart = std::chrono::steady_clock::now();
    ASSERT_EQ(qmtest::Run({"sh", "-c", std::string("LC_ALL=C ") + c.program + " \"$1\" > \"$2\"", "sh",
                           originalPath, expectedPath})
                  .exitCode,
              0);
    const double toolSeconds = ReplaceAllSecondsSince(toolStart);
    v.anchor = v.caret = 5000;
    const auto start = std::chrono::steady_clock::now();
    Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
    const double seconds = ReplaceAllSecondsSince(start);
    EXPECT_TRUE(ReplaceAllSameBytes(v.path_, expectedPath));
    const std::vector<wxString> status = StatusTexts();
    ASSERT_EQ(status.size(), 1u);
    EXPECT_TRUE(status[0].EndsWith(" items replaced")) << status[0];
    EXPECT_EQ(v.groups, (std::vector<bool>{true, false}));
    const auto undoStart = std::chrono::steady_clock::now();
    v.Undo(true);
    const double undoSeconds = ReplaceAllSecondsSince(undoStart);
    EXPECT_TRUE(ReplaceAllSameBytes(v.path_, originalPath));
    v.Undo(false);
    EXPECT_TRUE(ReplaceAllSameBytes(v.path_, expectedPath));
    std::printf("%s, %lld MB: %s in %.2f s (tool %.2f s), undo %.2f s\n", c.name, megabytes,
                status[0].utf8_str().data(), seconds, toolSeconds, undoSeconds);
    std::fflush(stdout);
    // One large document at a time.
    driver.reset();
    host.tabs.clear();
    host.view = nullptr;
    views.clear();
    std::remove(expectedPath.c_str());
  }
  std::remove(originalPath.c_str());
}

// Where the selection goes: without "from the top" the text before it stays; from the top a
// selected match moves by the replacements before it; in a selection the grown selection stays
// selected and highlighted; a UTF-16 document moves it by two bytes a code unit.
TEST_F(ReplaceAll, SelectionFollowsTheReplacements) {
  struct Case {
    const char* name;
    std::string text;
    int encoding;
    int bom;
    int where;
    bool fromTop;
    Range selection;
    std::string result;  // empty: the text with every "ab" replaced
    Range after;
  } cases[] = {
      {"from the selection on", "ab ab ab ab ab\n", 4, 0, 0, false, {6, 8}, "ab ab xyzw xyzw xyzw\n", {6, 10}},
      {"from the top, selected match", "ab ab ab ab ab\n", 4, 0, 0, true, {9, 11}, "", {15, 19}},
      {"from the top, caret", "ab ab ab ab ab\n", 4, 0, 0, true, {7, 7}, "", {13, 13}},
      {"in a selection", "ab ab ab ab ab\n", 4, 0, 1, false, {3, 8}, "ab xyzw xyzw ab ab\n", {3, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replace("ab", "xyzw");
    config->frReplaceFromTop = c.fromTop;
    config->frReplaceWhere = c.where;
    DocView& v = Open(c.text, c.encoding, c.bom);
    v.anchor = c.selection.first;
    v.caret = c.selection.second;
    Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
    std::string expected = c.result;
    if (expected.empty()) expected = "xyzw xyzw xyzw xyzw xyzw\n";
    EXPECT_EQ(qmtest::ReadFile(v.path_), expected);
    EXPECT_EQ(Sel(v), c.after);
    if (c.where == 1) EXPECT_EQ(v.highlight, c.after);
  }
}

TEST_F(ReplaceAll, Utf16SelectionMovesByCodeUnits) {
  auto utf16 = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char ch : ascii) out += std::string{ch, '\0'};
    return out;
  };
  Replace("ab", "xyzw");
  config->frReplaceFromTop = true;
  DocView& v = Open(utf16("ab ab ab ab\n"), qmENCODING_UTF16LE, 2);
  // The third "ab" selected: two replacements before it, each four bytes longer.
  v.anchor = 2 + 12;
  v.caret = 2 + 16;
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  EXPECT_EQ(qmtest::ReadFile(v.path_), utf16("xyzw xyzw xyzw xyzw\n"));
  EXPECT_EQ(Sel(v), Range(2 + 20, 2 + 28));
}

// A text with the selection marked, "[" to "]", or the caret, "|", in UTF-8: its bytes in an
// encoding (the marks taken out) and the marked byte range.
struct MarkedText {
  std::string bytes;
  Range marked;
  int bom;
};

MarkedText Marked(const std::string& utf8, qmFileEncoding encoding, bool bom) {
  const size_t caret = utf8.find('|');
  const size_t open = caret != std::string::npos ? caret : utf8.find('[');
  const size_t close = caret != std::string::npos ? caret : utf8.find(']');
  auto encode = [&](const std::string& part) {
    return FromUnicode(wxString::FromUTF8(part.data(), part.size()).ToStdWstring(), encoding);
  };
  const std::string mark = bom && encoding == qmENCODING_UTF16LE ? "\xFF\xFE" : bom ? "\xEF\xBB\xBF" : "";
  const std::string head = mark + encode(utf8.substr(0, open));
  const std::string inside = caret != std::string::npos ? "" : encode(utf8.substr(open + 1, close - open - 1));
  const std::string tail = encode(utf8.substr(close + 1));
  return {head + inside + tail, {int64_t(head.size()), int64_t(head.size() + inside.size())}, int(mark.size())};
}

// Replace all from the top keeps the selection on the characters the user selected, whatever
// lies before, inside, after or across it, longer or shorter replacements, expressions whose
// replacements differ in length, characters of several bytes; a caret stays where it was
// among the characters. A selection that takes in part of a match takes in its replacement.
TEST_F(ReplaceAll, FromTheTopTheSelectionStaysOnItsCharacters) {
  struct Case {
    const char* name;
    const char* find;
    const char* replace;
    int regexType;  // -1 no expression
    bool fromTop;
    qmFileEncoding encoding;
    bool bom;
    std::string before, after;
  } cases[] = {
      {"matches after it only", "ab", "xyzw", -1, true, qmENCODING_UTF8, false,
       "one [two] three\nab ab ab\nab\n", "one [two] three\nxyzw xyzw xyzw\nxyzw\n"},
      {"matches before it", "ab", "xyzw", -1, true, qmENCODING_UTF8, false, "ab ab [two] ab\n",
       "xyzw xyzw [two] xyzw\n"},
      {"a match inside it", "ab", "xyzw", -1, true, qmENCODING_UTF8, false, "ab [x ab y] ab\n",
       "xyzw [x xyzw y] xyzw\n"},
      {"it is a match", "ab", "xyzw", -1, true, qmENCODING_UTF8, false, "ab [ab] ab\n", "xyzw [xyzw] xyzw\n"},
      {"a match across its start", "ab", "xyzw", -1, true, qmENCODING_UTF8, false, "ab a[b two] ab\n",
       "xyzw [xyzw two] xyzw\n"},
      {"a match across its end", "ab", "xyzw", -1, true, qmENCODING_UTF8, false, "ab [two a]b ab\n",
       "xyzw [two xyzw] xyzw\n"},
      {"shorter, matches around it", "License", "L", -1, true, qmENCODING_UTF8, false,
       "License [to] License\n", "L [to] L\n"},
      {"shorter, matches across both ends", "License", "L", -1, true, qmENCODING_UTF8, false,
       "Lic[ense to Lic]ense\n", "[L to L]\n"},
      {"caret after a match, matches after it", "ab", "xyzw", -1, true, qmENCODING_UTF8, false,
       "ab |two ab ab\n", "xyzw |two xyzw xyzw\n"},
      {"caret before every match", "ab", "xyzw", -1, true, qmENCODING_UTF8, false, "|two ab ab\n",
       "|two xyzw xyzw\n"},
      {"caret inside a shorter match", "License", "L", -1, true, qmENCODING_UTF8, false,
       "License Lic|ense License\n", "L |L L\n"},
      {"several bytes a character", "\xC3\xA9", "e", -1, true, qmENCODING_UTF8, false,
       "\xE2\x82\xAC\xC3\xA9 [n\xC3\xA9\xE2\x82\xAC] \xC3\xA9\xE2\x82\xAC\n",
       "\xE2\x82\xAC" "e [ne\xE2\x82\xAC] e\xE2\x82\xAC\n"},
      {"with a byte-order mark", "ab", "\xE2\x82\xAC\xE2\x82\xAC", -1, true, qmENCODING_UTF8, true,
       "ab [two] ab\n", "\xE2\x82\xAC\xE2\x82\xAC [two] \xE2\x82\xAC\xE2\x82\xAC\n"},
      {"UTF-16, matches after it", "ab", "xyzw", -1, true, qmENCODING_UTF16LE, true, "ab [two] ab ab\n",
       "xyzw [two] xyzw xyzw\n"},
      {"UTF-16, a character beyond the basic plane", "\xF0\x9F\x98\x80", "x", -1, true, qmENCODING_UTF16LE,
       true, "\xF0\x9F\x98\x80 [\xC3\xA9\xF0\x9F\x98\x80] \xF0\x9F\x98\x80\n", "x [\xC3\xA9x] x\n"},
      {"expression, replacements of other lengths", "([a-z]+)ing", "<\\1>", 1, true, qmENCODING_UTF8, false,
       "sing [ring] bringing\nthing\n", "<s> [<r>] <bring>\n<th>\n"},
      {"expression, caret", "([a-z]+)ing", "<\\1>", 1, true, qmENCODING_UTF8, false,
       "sing |x bringing thing\n", "<s> |x <bring> <th>\n"},
      {"from the selection on, a match across its end", "ab", "xyzw", -1, false, qmENCODING_UTF8, false,
       "ab [ab a]b ab\n", "ab [xyzw xyzw] xyzw\n"},
      {"from the selection on, an expression", "([a-z]+)ing", "<\\1>", 1, false, qmENCODING_UTF8, false,
       "sing [ring x] bringing\n", "sing [<r> x] <bring>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replace(c.find, c.replace, c.regexType >= 0, std::max(c.regexType, 0));
    config->frReplaceFromTop = c.fromTop;
    config->frReplaceMatchCase = true;
    config->frReplaceWhere = 0;
    const MarkedText in = Marked(c.before, c.encoding, c.bom), out = Marked(c.after, c.encoding, c.bom);
    DocView& v = Open(in.bytes, c.encoding, in.bom);
    v.anchor = in.marked.first;
    v.caret = in.marked.second;
    Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
    EXPECT_EQ(qmtest::ReadFile(v.path_), out.bytes);
    EXPECT_EQ(Sel(v), out.marked);
  }
}

// No match: the not-found box unless quiet (hex replace all is), no status line, and the undo
// group still opened and closed (it stays empty); an invalid Perl expression is reported as
// such, not as a search string not found.
TEST_F(ReplaceAll, NothingReplaced) {
  Replace("zebra", "x");
  DocView& v = Open("no such word here\n");
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Search string 'zebra' not found!");
  EXPECT_EQ(host.boxes[0].caption, "Quillmark");
  EXPECT_EQ(v.groups, (std::vector<bool>{true, false}));
  EXPECT_TRUE(StatusTexts().empty());
  EXPECT_FALSE(driver->lastResult_);
  v.Undo(true);
  EXPECT_EQ(qmtest::ReadFile(v.path_), "no such word here\n");

  host.boxes.clear();
  EXPECT_EQ(driver->OnReplaceAll("zebra", "x", driver->Request(), true), 0);
  EXPECT_TRUE(host.boxes.empty());

  Replace("(unclosed", "x", true, 0);
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text.Find("not found"), wxNOT_FOUND) << host.boxes[0].text;
  EXPECT_EQ(qmtest::ReadFile(v.path_), "no such word here\n");
}

// "Close after replace" hides the find dialog after a replace all that replaced something.
TEST_F(ReplaceAll, CloseAfterReplaceAll) {
  Replace("a", "b");
  config->frReplaceCloseAfter = true;
  host.dialogShown = true;
  Open("a a a\n");
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  EXPECT_EQ(host.closes, 1);
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  EXPECT_EQ(host.closes, 1);  // nothing left to replace
}

// ---- all open documents ----

// Count and replace all over three documents, one of them locked: the summary lines and every
// unlocked document replaced from its top.
TEST_F(ReplaceAll, CountAndReplaceInAllOpenDocuments) {
  config->frFindWhere = 2;
  config->frReplaceWhere = 2;
  Replace("cat", "dog");
  DocView& a = Open("cat x cat\n");
  DocView& b = Open("no match\n");
  DocView& c = Open("x cat\n");
  a.anchor = a.caret = 9;  // after the last match: replaced anyway
  Press(FR_FIND, FR_CMD_COUNT_ALL);
  ASSERT_EQ(StatusTexts().size(), 1u);
  EXPECT_EQ(StatusTexts()[0], "3 occurrences found  in 2 files");

  parent.batches.clear();
  c.locked = true;
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  ASSERT_EQ(StatusTexts().size(), 1u);
  EXPECT_EQ(StatusTexts()[0], "2 items replaced in 1 files");
  EXPECT_EQ(qmtest::ReadFile(a.path_), "dog x dog\n");
  EXPECT_EQ(qmtest::ReadFile(b.path_), "no match\n");
  EXPECT_EQ(qmtest::ReadFile(c.path_), "x cat\n");
  EXPECT_TRUE(host.boxes.empty());
}

// Find next walks the tabs: the only match in the third document activates the second (its
// selection given back) and then the third; previous walks backwards from the ends; no match
// visits each once, searches the first from its other end and shows the box; a hex-mode view is
// skipped.
TEST_F(ReplaceAll, FindNextWalksTheOpenDocuments) {
  config->frFindWhere = 2;
  config->frFindWhat = "needle";
  DocView& a = Open("hay hay\n");
  DocView& b = Open("more hay\n");
  DocView& c = Open("x needle y\n");
  host.current = 0;
  b.anchor = 1;
  b.caret = 3;
  a.anchor = a.caret = 2;
  Press(FR_FIND, FR_CMD_FIND_NEXT);
  EXPECT_TRUE(driver->lastResult_);
  EXPECT_EQ(host.activated, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(Sel(b), Range(1, 3));
  EXPECT_EQ(Sel(c), Range(2, 8));
  EXPECT_TRUE(host.boxes.empty());

  // Backwards from the first: the third, searched from its end.
  host.activated.clear();
  host.current = 0;
  c.anchor = c.caret = 0;
  Press(FR_FIND, FR_CMD_FIND_PREVIOUS);
  EXPECT_TRUE(driver->lastResult_);
  EXPECT_EQ(host.activated, (std::vector<size_t>{2}));
  EXPECT_EQ(Sel(c), Range(2, 8));

  // In hex mode the third is passed over: nothing found, every document visited once and the
  // first one searched again from its top.
  host.activated.clear();
  host.current = 0;
  c.hexMode = true;
  Press(FR_FIND, FR_CMD_FIND_NEXT);
  EXPECT_FALSE(driver->lastResult_);
  EXPECT_EQ(host.activated, (std::vector<size_t>{1, 2, 0}));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Search string 'needle' not found!");
  EXPECT_EQ(Sel(a), Range(2, 2));
  EXPECT_EQ(host.current, 0u);
}

TEST_F(ReplaceAll, FindNextFindsAMatchBeforeTheCaretOfTheFirstDocument) {
  config->frFindWhere = 2;
  config->frFindWhat = "needle";
  DocView& a = Open("needle hay\n");
  Open("hay\n");
  host.current = 0;
  a.anchor = a.caret = 8;
  Press(FR_FIND, FR_CMD_FIND_NEXT);
  EXPECT_TRUE(driver->lastResult_);
  EXPECT_EQ(host.current, 0u);
  EXPECT_EQ(Sel(a), Range(0, 6));
  EXPECT_TRUE(host.boxes.empty());
}

// ---- hex ----

// Hex find: the bytes of a byte-order mark at 0; digits with blanks stand for bytes; the
// question before the wrap pass has Yes and No, and No keeps the selection.
TEST_F(ReplaceAll, HexFind) {
  config->frHexFindWhat = "EF BB BF";
  DocView& v = Open("\xEF\xBB\xBFtext AB\n", qmENCODING_UTF8, 3);
  v.anchor = v.caret = 0;
  Press(FR_HEX_FIND, FR_CMD_FIND_NEXT);
  EXPECT_TRUE(driver->lastResult_);
  EXPECT_EQ(Sel(v), Range(0, 3));

  config->frHexFindWhat = "41 42";
  config->frHexFindAscii = false;
  Press(FR_HEX_FIND, FR_CMD_FIND_NEXT);
  EXPECT_EQ(Sel(v), Range(8, 10));

  config->frAllowRewind = false;
  v.anchor = v.caret = 10;
  host.answers = {wxNO};
  Press(FR_HEX_FIND, FR_CMD_FIND_NEXT);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Continue search from other end of file?");
  EXPECT_TRUE(host.boxes[0].style & wxYES_NO);
  EXPECT_EQ(Sel(v), Range(10, 10));
  host.answers = {wxYES};
  Press(FR_HEX_FIND, FR_CMD_FIND_NEXT);
  EXPECT_EQ(Sel(v), Range(8, 10));

  // Previous from the end of the file: the nearest match before the caret.
  config->frHexFindWhat = "74";
  v.anchor = v.caret = 11;
  Press(FR_HEX_FIND, FR_CMD_FIND_PREVIOUS);
  EXPECT_TRUE(driver->lastResult_);
  EXPECT_EQ(Sel(v), Range(6, 7));
}

// Hex replace one: an exact match is replaced and the next one selected; any other selection
// only selects the next match; an odd start searches from the byte below it.
TEST_F(ReplaceAll, HexReplaceOne) {
  config->frHexFindWhat = "4142";
  config->frHexReplaceWith = "5A5A5A";
  DocView& v = Open("ABxxABxxAB");
  v.anchor = 4;
  v.caret = 6;
  Press(FR_HEX_REPLACE, FR_CMD_REPLACE);
  EXPECT_EQ(qmtest::ReadFile(v.path_), "ABxxZZZxxAB");
  EXPECT_EQ(Sel(v), Range(9, 11));

  v.anchor = v.caret = 2;
  Press(FR_HEX_REPLACE, FR_CMD_REPLACE);
  EXPECT_EQ(qmtest::ReadFile(v.path_), "ABxxZZZxxAB");
  EXPECT_EQ(Sel(v), Range(9, 11));

  // Selection (1, 1): searched from 0, where a match starts, which is not the selection.
  v.anchor = v.caret = 1;
  Press(FR_HEX_REPLACE, FR_CMD_REPLACE);
  EXPECT_EQ(Sel(v), Range(0, 2));
  EXPECT_EQ(qmtest::ReadFile(v.path_), "ABxxZZZxxAB");
}

// Hex replace all is silent and equals perl's byte replacement over a binary file; one undo
// step gives the original back.
TEST_F(ReplaceAll, HexReplaceAllEqualsPerl) {
  if (!qmtest::HaveProgram("perl")) GTEST_SKIP();
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += i % 97 == 5 ? std::string("\x00\xFF", 2) : std::string(1, char((i * 7919) >> 3));
  config->frHexFindWhat = "00 FF";
  config->frHexReplaceWith = "0D0A0D";
  DocView& v = Open(bytes, qmENCODING_UTF8);
  const std::string expected = ByProgram("perl -0777 -pe 's/\\x00\\xFF/\\x0D\\x0A\\x0D/g'", v.path_);
  ASSERT_TRUE(expected != bytes);
  Press(FR_HEX_REPLACE, FR_CMD_REPLACE_ALL);
  EXPECT_TRUE(qmtest::ReadFile(v.path_) == expected) << FirstDifference(qmtest::ReadFile(v.path_), expected);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(StatusTexts().empty());
  v.Undo(true);
  EXPECT_TRUE(qmtest::ReadFile(v.path_) == bytes);

  config->frHexFindWhat = "DEADBEEF01";
  Press(FR_HEX_REPLACE, FR_CMD_REPLACE_ALL);
  EXPECT_TRUE(host.boxes.empty());
}

// Cancel in the progress of a long replace all keeps the replacements made so far, all in the
// one undo step, and asks nothing more: the file holds the first lines replaced and the rest
// as it was, and one undo gives the original back. A small file whose undo records are slowed
// down by default; QM_REPLACE_ALL_CANCEL_MB makes a file of that many megabytes instead.
TEST_F(ReplaceAll, CancelKeepsWhatWasReplacedInOneUndoStep) {
  if (!qmtest::HaveProgram("perl") || !qmtest::HaveProgram("cmp")) GTEST_SKIP();
  const char* env = std::getenv("QM_REPLACE_ALL_CANCEL_MB");
  const long long megabytes = env ? std::atoll(env) : 0;
  const long long savedBlock = qmFile::scanBlockSize;
  if (megabytes <= 0) qmFile::scanBlockSize = 4096;
  Replace("key", "KEY-");
  config->frReplaceFromTop = true;
  config->frReplaceMatchCase = true;
  DocView& v = Open(std::string());
  const std::string originalPath = dir + "/cancel-original";
  const long long lines = cancelledreplace::WriteKeyLines(originalPath, megabytes, 40000);
  ASSERT_EQ(qmtest::Run({"cp", originalPath, v.path_}).exitCode, 0);
  ASSERT_TRUE(v.doc.Open(v.path_));
  v.readBack = false;
  if (megabytes <= 0) v.doc.slowRecords = 900;
  host.cancelOnProgress = true;
  const auto start = std::chrono::steady_clock::now();
  Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
  const double seconds = ReplaceAllSecondsSince(start);
  qmFile::scanBlockSize = savedBlock;
  EXPECT_GE(host.progressUpdates, 1);
  EXPECT_TRUE(host.boxes.empty());
  const long long replaced = v.doc.GetFileSize() - (long long)std::filesystem::file_size(originalPath);
  EXPECT_GT(replaced, 0);
  EXPECT_LT(replaced, lines);
  // The first lines replaced, the rest untouched.
  EXPECT_TRUE(cancelledreplace::FirstLinesReplaced(originalPath, v.path_, replaced, dir + "/cancel-expected"));
  EXPECT_EQ(v.groups, (std::vector<bool>{true, false}));
  v.Undo(true);
  EXPECT_TRUE(ReplaceAllSameBytes(v.path_, originalPath));
  std::printf("cancelled after %.2f s: %lld of %lld lines replaced\n", seconds, replaced, lines);
  std::fflush(stdout);
  std::remove(originalPath.c_str());
}

// A search in columns replaces the matches in its columns from the caret on; the caret stays
// where it was, not moved by the replacements after it.
TEST_F(ReplaceAll, InColumnsTheCaretFollowsOnlyWhatLiesBeforeIt) {
  struct Case {
    const char* name;
    const char* columnTo;
    std::string before, after;
  } cases[] = {
      {"matches below the caret", "20", "one |two\nab ab\nab\n", "one |two\nxyzw xyzw\nxyzw\n"},
      {"matches after the caret on its line", "20", "ab ab\nab |x ab\nab\n", "ab ab\nab |x xyzw\nxyzw\n"},
      {"a match outside the columns", "5", "one |two\nabcdefab\n", "one |two\nxyzwcdefab\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replace("ab", "xyzw");
    config->frReplaceFromTop = false;
    config->frReplaceMatchCase = true;
    config->frReplaceWhere = 0;
    config->frReplaceColumnSearch = true;
    config->frReplaceColumnFrom = "1";
    config->frReplaceColumnTo = c.columnTo;
    const MarkedText in = Marked(c.before, qmENCODING_UTF8, false), out = Marked(c.after, qmENCODING_UTF8, false);
    DocView& v = Open(in.bytes);
    v.anchor = in.marked.first;
    v.caret = in.marked.second;
    Press(FR_REPLACE, FR_CMD_REPLACE_ALL);
    EXPECT_EQ(qmtest::ReadFile(v.path_), out.bytes);
    EXPECT_EQ(Sel(v), out.marked);
  }
  config->frReplaceColumnSearch = false;
}
