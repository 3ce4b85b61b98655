// Repairing the display lines after an edit: random edits on real sources leave the table a
// fresh rebuild would make; the cases the editing operations rely on; a reader thread that
// looks lines up while edits run; and the syntax state at line starts against Python's own
// tokenizer.
#include <gtest/gtest.h>

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "QmTest.h"
#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

// The display modes the edits run under: wrap off, at column 40, at the window edge.
struct WrapMode {
  const char* name;
  bool wrap;
  long long column;
};
const WrapMode kWrapModes[] = {{"no wrap", false, 0}, {"column 40", true, 40}, {"window edge", true, 0}};

void Configure(LinesCtrl& c, long long lang, const WrapMode& mode) {
  c.fileType = c.segFileType = lang;
  if (mode.wrap) c.Wrap(mode.column);
}

// Edits as the editing operations make them: typing, Enter, Backspace (also joining two
// lines) and the strings that open or close comments and strings.
struct Editor {
  std::mt19937 rng;
  std::vector<std::wstring> openers;

  long long Pick(long long n) { return n <= 0 ? 0 : std::uniform_int_distribution<long long>(0, n - 1)(rng); }

  // One edit of ctrl's text: from, to and the inserted text.
  void Next(const qmTextCtrlCore& c, long long& from, long long& to, std::wstring& text) {
    const long long length = c.textLength;
    const long long p = Pick(length + 1);
    from = to = p;
    text.clear();
    switch (Pick(6)) {
      case 0:
      case 1:
        text = std::wstring(1, L"abcxyz _(){};,-.\t"[Pick(17)]);
        break;
      case 2:
        text = L"\n";
        break;
      case 3: {  // Backspace at the start of a file line joins it to the one before
        const long long k = 1 + Pick(c.lineCount - 1);
        const LB& r = c.lineData.lines[static_cast<size_t>(k)];
        if (k < c.lineCount && !r.continuation && r.terminatorBefore > 0) {
          from = r.start - r.terminatorBefore;
          to = r.start;
        } else if (p > 0) {
          from = p - 1;
        }
        break;
      }
      case 4:
        if (p > 0) from = p - 1;
        break;
      default:
        text = openers[static_cast<size_t>(Pick(static_cast<long long>(openers.size())))];
        break;
    }
  }
};

// Runs random edits on a text; returns the failures found (at most one per run).
int EditAndCompare(const std::wstring& original, long long lang, const WrapMode& mode, unsigned seed, int edits,
                   const std::vector<std::wstring>& openers, const std::string& label) {
  LinesCtrl ctrl({8});
  Configure(ctrl, lang, mode);
  ctrl.SetText(original.c_str(), static_cast<long long>(original.size()));
  std::wstring model = original;
  Editor ed{std::mt19937(seed), openers};
  for (int e = 0; e < edits; ++e) {
    long long from, to;
    std::wstring text;
    ed.Next(ctrl, from, to, text);
    ctrl.ReplaceText(text.c_str(), static_cast<long long>(text.size()), from, to);
    model.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), text);
    LinesCtrl fresh({8});
    Configure(fresh, lang, mode);
    fresh.SetText(model.c_str(), static_cast<long long>(model.size()));
    const std::string difference = TableDifference(ctrl, fresh);
    if (!difference.empty()) {
      ADD_FAILURE() << label << " (" << mode.name << "), edit " << e << " at " << from << ".." << to << " inserting "
                    << wxString(text).ToStdString(wxConvUTF8).size() << " characters: " << difference;
      return 1;
    }
  }
  return 0;
}

std::wstring ReadText(const std::string& path) {
  const std::string bytes = qmtest::ReadFile(path);
  return wxString::FromUTF8(bytes.data(), bytes.size()).ToStdWstring();
}

std::vector<std::string> Glob(const std::string& pattern) {
  std::vector<std::string> out;
  glob_t g;
  if (glob(pattern.c_str(), 0, nullptr, &g) == 0)
    for (size_t i = 0; i < g.gl_pathc; ++i) out.push_back(g.gl_pathv[i]);
  globfree(&g);
  return out;
}

// Up to `count` files of the pattern between 2 and 40 KB, spread over the sorted list.
std::vector<std::string> SomeFiles(const std::string& pattern, size_t count) {
  std::vector<std::string> fit;
  for (const std::string& p : Glob(pattern)) {
    struct stat st;
    if (stat(p.c_str(), &st) == 0 && st.st_size >= 2000 && st.st_size <= 40000) fit.push_back(p);
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < count && !fit.empty(); ++i) out.push_back(fit[i * fit.size() / count]);
  return out;
}

}  // namespace

TEST(DisplayLineRepair, RandomEditsOnHeadersEqualARebuild) {
  ScopedWordFiles fake;
  const std::vector<std::string> files = SomeFiles("/usr/include/*.h", 6);
  ASSERT_GE(files.size(), 3u);
  int failures = 0;
  unsigned seed = 1;
  for (const std::string& path : files)
    for (const WrapMode& mode : kWrapModes)
      failures += EditAndCompare(ReadText(path), kC, mode, seed++, 60, {L"/*", L"*/", L"\"", L"'", L"//"}, path);
  EXPECT_EQ(failures, 0);
}

TEST(DisplayLineRepair, AControlKeptFromSegmentToSegmentBuildsTheTableOfAFreshOne) {
  // A pane keeps its control as it moves through a file: a segment shorter or longer than the
  // one before, and one that starts inside a comment, leave no record, state or fold mark of
  // the segment before in the table.
  ScopedWordFiles fake;
  const std::vector<std::string> files = SomeFiles("/usr/include/*.h", 6);
  ASSERT_GE(files.size(), 3u);
  std::vector<std::wstring> segments;
  for (const std::string& path : files) segments.push_back(ReadText(path));
  segments.push_back(L"/* opened here\n and never closed\n");
  segments.push_back(segments[0].substr(0, segments[0].size() / 3));
  segments.push_back(L"");
  segments.push_back(segments[1] + segments[2]);
  for (const WrapMode& mode : kWrapModes) {
    SCOPED_TRACE(mode.name);
    LinesCtrl kept({8});
    Configure(kept, kC, mode);
    for (size_t k = 0; k < segments.size(); ++k) {
      const std::wstring& text = segments[k];
      kept.SetText(text.c_str(), static_cast<long long>(text.size()));
      LinesCtrl fresh({8});
      Configure(fresh, kC, mode);
      fresh.SetText(text.c_str(), static_cast<long long>(text.size()));
      EXPECT_EQ(TableDifference(kept, fresh), "") << "segment " << k;
      for (long long r = 0; r < fresh.lineCount; ++r)
        ASSERT_EQ(kept.lineData.lines[size_t(r)].foldable, fresh.lineData.lines[size_t(r)].foldable) << r;
    }
  }
}

TEST(DisplayLineRepair, RandomEditsOnPythonEqualARebuild) {
  ScopedWordFiles fake;
  const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  const qmtest::RunResult where =
      qmtest::Run({python, "-c", "import sysconfig; print(sysconfig.get_paths()['stdlib'])"});
  ASSERT_EQ(where.exitCode, 0) << where.err;
  const std::string stdlib = where.out.substr(0, where.out.find('\n'));
  const std::vector<std::string> files = SomeFiles(stdlib + "/*.py", 6);
  ASSERT_GE(files.size(), 3u);
  int failures = 0;
  unsigned seed = 100;
  for (const std::string& path : files)
    for (const WrapMode& mode : kWrapModes)
      failures += EditAndCompare(ReadText(path), kPython, mode, seed++, 60,
                                 {L"\"\"\"", L"'''", L"\"", L"'", L"#", L"\\"}, path);
  EXPECT_EQ(failures, 0);
}

TEST(DisplayLineRepair, EditsTheOperationsRelyOn) {
  ScopedWordFiles fake;
  {
    // Typing in the middle of a line: only the later records move; one row is marked.
    LinesCtrl ctrl;
    ctrl.SetText(L"abc\ndef\nghi", 11);
    ctrl.editor.rows.resize(3);
    for (size_t r = 0; r < 3; ++r) ctrl.editor.rows[r] = mlLine{static_cast<long long>(r), 0};
    ctrl.ReplaceText(L"X", 1, 5, 5);
    EXPECT_EQ(ctrl.lineCount, 3);
    EXPECT_EQ(ctrl.lineData.lines[1].start, 4);
    EXPECT_EQ(ctrl.lineData.lines[2].start, 9);
    EXPECT_EQ(ctrl.editor.rows[0].offset, 0);
    EXPECT_EQ(ctrl.editor.rows[1].offset, -1);
    EXPECT_EQ(ctrl.editor.rows[2].offset, 0);
  }
  {
    // Enter in the middle of a line opens one record at the split point; later lines count on.
    LinesCtrl ctrl;
    ctrl.SetText(L"abc\ndef\nghi", 11);
    ctrl.ReplaceText(L"\n", 1, 5, 5);
    EXPECT_EQ(ctrl.lineCount, 4);
    EXPECT_EQ(ctrl.lineData.lines[2].start, 6);
    EXPECT_EQ(ctrl.lineData.lines[3].start, 9);
    EXPECT_EQ(ctrl.lineData.lines[3].lineNumber, 3);
  }
  {
    // Enter at the start of a piece cut at "Max Columns": the piece becomes a file line.
    LinesCtrl ctrl;
    const std::wstring text(5000, L'x');
    ctrl.SetText(text.c_str(), 5000);
    ctrl.ReplaceText(L"\n", 1, 4096, 4096);
    EXPECT_EQ(ctrl.lineCount, 2);
    EXPECT_FALSE(ctrl.lineData.lines[1].continuation);
    EXPECT_EQ(ctrl.lineData.lines[1].start, 4097);
    EXPECT_EQ(ctrl.lineData.lines[1].lineNumber, 1);
  }
  {
    // Bookmarks: Enter at a line start moves the line's bookmark down with its text; joining
    // with Backspace at a line start keeps the removed line's bookmark on the joined line.
    LinesCtrl ctrl;
    ctrl.SetText(L"abc\ndef\nghi", 11);
    ctrl.lineData.lines[1].bookmark = true;
    ctrl.ReplaceText(L"\n", 1, 4, 4);
    EXPECT_FALSE(ctrl.lineData.lines[1].bookmark);
    EXPECT_TRUE(ctrl.lineData.lines[2].bookmark);
    ctrl.ReplaceText(L"", 0, 4, 5);  // the empty line goes; the bookmark stays with "def"
    EXPECT_TRUE(ctrl.lineData.lines[1].bookmark);
    ctrl.ReplaceText(L"", 0, 3, 4);  // "def" joins "abc"
    EXPECT_EQ(ctrl.lineCount, 2);
    EXPECT_TRUE(ctrl.lineData.lines[0].bookmark);
    EXPECT_FALSE(ctrl.lineData.lines[1].bookmark);
  }
  {
    // Under word wrap a word pushed onto a new display line adds one record and reports it;
    // deleting it again removes the record.
    LinesCtrl ctrl;
    ctrl.Wrap(10);
    ctrl.SetText(L"abcd efg\nx", 10);
    EXPECT_EQ(ctrl.lineCount, 2);
    std::wstring t = L"abcd efghi\nx";
    ctrl.lineData.text.assign(t.begin(), t.end());
    ctrl.lineData.text.resize(100, 0);
    ctrl.textLength = 12;
    EXPECT_TRUE(ctrl.UpdateLineNumbers(8, 2, 0, false, 0));
    EXPECT_EQ(ctrl.lineCount, 3);
    EXPECT_TRUE(ctrl.lineData.lines[1].continuation);
    ctrl.ReplaceText(L"", 0, 8, 10);
    EXPECT_EQ(ctrl.lineCount, 2);
  }
  {
    // A block-comment opener at the start of a file that does not nest comments puts every
    // following line into the comment.
    LinesCtrl ctrl({4}, kC);
    ctrl.segFileType = kC;
    ctrl.SetText(L"a\nb\nc\nd", 7);
    ctrl.ReplaceText(L"/*", 2, 0, 0);
    for (long long k = 1; k < ctrl.lineCount; ++k) EXPECT_EQ(ctrl.lineData.Syntax(k).blockComment, 1) << k;
  }
  {
    // Spell targets: one holding the edit goes, later ones move.
    LinesCtrl ctrl;
    ctrl.SetText(L"0123456789012345678901234567890", 31);
    ctrl.spellTargets = {{10, 15}, {20, 25}, {2, 4}};
    ctrl.ReplaceText(L"ab", 2, 12, 12);
    ASSERT_EQ(ctrl.spellTargets.size(), 2u);
    EXPECT_EQ(ctrl.spellTargets[0].start, 22);
    EXPECT_EQ(ctrl.spellTargets[0].end, 27);
    EXPECT_EQ(ctrl.spellTargets[1].start, 2);
    EXPECT_TRUE(ctrl.repaintAll);
  }
  {
    // The text spell as you type has checked: an edit takes what it touched, and a character on
    // either side, out of it; the rest moves with the text. A deleted range takes the
    // misspellings it touched along, the later ones move.
    using Ranges = std::vector<std::pair<long long, long long>>;
    LinesCtrl ctrl;
    ctrl.SetText(L"alpha beta\ngamma delta\nepsilon\n", 31);
    ctrl.MarkSpellChecked(0, 20);
    ctrl.MarkSpellChecked(18, 31);
    EXPECT_EQ(ctrl.SpellChecked(), (Ranges{{0, 31}})) << "merged";
    ctrl.ReplaceText(L"xy", 2, 12, 12);
    EXPECT_EQ(ctrl.SpellUnchecked(0, 33), (Ranges{{11, 15}}));
    ctrl.SetText(L"alpha beta\ngamma delta\nepsilon\n", 31);
    EXPECT_TRUE(ctrl.SpellChecked().empty()) << "new text";
    ctrl.MarkSpellChecked(0, 31);
    ctrl.spellTargets = {{6, 10}, {17, 22}, {23, 30}};
    ctrl.ReplaceText(L"", 0, 5, 17);
    EXPECT_EQ(ctrl.SpellUnchecked(0, 19), (Ranges{{4, 6}}));
    ASSERT_EQ(ctrl.spellTargets.size(), 1u);
    EXPECT_EQ(ctrl.spellTargets[0].start, 11);
    EXPECT_EQ(ctrl.spellTargets[0].end, 18);
  }
  {
    // Positions that follow the text: the brace highlight.
    LinesCtrl ctrl;
    ctrl.SetText(L"(abc)", 5);
    ctrl.braceMatch[0] = 0;
    ctrl.braceMatch[1] = 4;
    ctrl.ReplaceText(L"xy", 2, 2, 2);
    EXPECT_EQ(ctrl.braceMatch[0], 0);
    EXPECT_EQ(ctrl.braceMatch[1], 6);
  }
}

TEST(DisplayLineRepair, ReaderThreadAlwaysFindsThePosition) {
  ScopedWordFiles fake;
  LinesCtrl ctrl({4}, kC);
  ctrl.segFileType = kC;
  ctrl.Wrap(30);
  std::wstring text;
  for (int i = 0; i < 400; ++i) text += L"int value" + std::to_wstring(i) + L" = compute(a, b, c) + other; /* note */\n";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  std::atomic<bool> stop{false};
  std::atomic<long long> lookups{0}, misses{0};
  std::thread reader([&] {
    std::mt19937 rng(7);
    while (!stop) {
      qmLineTextAccessConst access(ctrl.lineData);
      const long long length = ctrl.textLength;
      const long long pos = std::uniform_int_distribution<long long>(0, std::max<long long>(length - 1, 0))(rng);
      const long long k = ctrl.LineNumber(pos);
      const auto& R = ctrl.lineData.lines;
      if (!(R[static_cast<size_t>(k)].start <= pos && pos < R[static_cast<size_t>(k) + 1].start)) ++misses;
      ++lookups;
    }
  });
  Editor ed{std::mt19937(3), {L"/*", L"*/"}};
  for (int e = 0; e < 3000; ++e) {
    long long from, to;
    std::wstring ins;
    ed.Next(ctrl, from, to, ins);
    ctrl.ReplaceText(ins.c_str(), static_cast<long long>(ins.size()), from, to);
  }
  while (lookups < 1000) std::this_thread::yield();
  stop = true;
  reader.join();
  EXPECT_EQ(misses.load(), 0) << "of " << lookups.load();
}

TEST(DisplayLineRepair, PythonLinesStartInStringsAsTheTokenizerSays) {
  ScopedWordFiles fake;
  const qmtest::RunResult run = RunTokenizeClasses("--string-lines");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream in(run.out);
  std::string path, numbers;
  int files = 0, failures = 0;
  while (std::getline(in, path) && std::getline(in, numbers)) {
    std::set<long long> inside;
    std::istringstream list(numbers);
    for (long long n; list >> n;) inside.insert(n);
    const std::wstring text = ReadText(path);
    LinesCtrl ctrl({8}, kPython);
    ctrl.segFileType = kPython;
    ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
    ++files;
    for (long long k = 0; k < ctrl.lineCount; ++k) {
      const LB& r = ctrl.lineData.lines[static_cast<size_t>(k)];
      if (r.continuation) continue;
      const bool got = (ctrl.lineData.Syntax(r).flags & qmSyntax::kStringBits) != 0;
      if (got != (inside.count(r.lineNumber) > 0)) {
        ++failures;
        ADD_FAILURE() << path << ": line " << r.lineNumber + 1 << (got ? " starts" : " does not start")
                      << " inside a string here";
        break;
      }
    }
  }
  EXPECT_GE(files, 100);
  EXPECT_EQ(failures, 0) << "of " << files << " files";
}

namespace {

// A text of random lines built from the pieces that matter to line breaking and syntax.
std::wstring SyntheticText(std::mt19937& rng, int lines, const std::wstring& eol, bool pages) {
  static const wchar_t* const pieces[] = {L"word", L" ", L"  ", L"\t", L"/*", L"*/", L"\"", L"'", L"//", L"-",
                                          L",", L"<", L"<script>", L"</script>", L"<!--", L"-->", L"\"\"\"",
                                          L"#", L"x-y", L"longerword", L"\\"};
  std::wstring text;
  for (int i = 0; i < lines; ++i) {
    const int count = std::uniform_int_distribution<int>(0, i % 17 == 0 ? 120 : 14)(rng);
    if (i % 5 == 0) text += L"    ";
    for (int k = 0; k < count; ++k) text += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(rng)];
    if (pages && i % 7 == 3) text += L"\f";
    text += eol;
  }
  return text;
}

}  // namespace

TEST(DisplayLineRepair, RandomEditsUnderEveryLayoutOption) {
  ScopedWordFiles fake;
  const long long savedMax = qmTextCtrlCore::cfgMaxColumns;
  const struct {
    const char* name;
    long long lang;
    WrapMode mode;
    bool crlf, pages;
    long long maxColumns;
    long long segLine;
  } cases[] = {
      {"C, CR LF", kC, {"no wrap", false, 0}, true, false, 4097, 0},
      {"C, short Max Columns", kC, {"no wrap", false, 0}, false, false, 41, 0},
      {"C, page breaks, column 30", kC, {"column 30", true, 30}, false, true, 4097, 0},
      {"C, page breaks, no wrap", kC, {"no wrap", false, 0}, false, true, 41, 0},
      {"HTML with scripts, window edge", kHtml, {"window edge", true, 0}, false, false, 4097, 0},
      {"HTML, CR LF, column 25", kHtml, {"column 25", true, 25}, true, false, 4097, 0},
      {"Python below the file start", kPython, {"column 25", true, 25}, false, false, 4097, 12},
      {"Python, short Max Columns, column 50", kPython, {"column 50", true, 50}, false, true, 61, 3},
  };
  int failures = 0;
  unsigned seed = 500;
  for (const auto& c : cases) {
    qmTextCtrlCore::cfgMaxColumns = c.maxColumns;
    std::mt19937 rng(seed++);
    const std::wstring eol = c.crlf ? L"\r\n" : L"\n";
    const std::wstring original = SyntheticText(rng, 150, eol, c.pages);
    auto setUp = [&](LinesCtrl& ctrl) {
      Configure(ctrl, c.lang, c.mode);
      ctrl.eolLength = c.crlf ? 2 : 1;
      ctrl.showPageBreaks = c.pages;
      ctrl.segLineNumber = c.segLine;
    };
    LinesCtrl ctrl({4});
    setUp(ctrl);
    ctrl.SetText(original.c_str(), static_cast<long long>(original.size()));
    if (c.lang == kHtml) {
      // The scripts switch languages inside lines.
      long long switching = 0;
      for (long long k = 0; k < ctrl.lineCount; ++k) switching += ctrl.lineData.Syntax(static_cast<size_t>(k)).hasSwitches;
      EXPECT_GT(switching, 0) << c.name;
    }
    std::wstring model = original;
    Editor ed{std::mt19937(seed), {L"/*", L"*/", L"\"", L"<script>", L"</script>", L"\f", L"x\ny", eol + L"  ab" + eol}};
    for (int e = 0; e < 150; ++e) {
      long long from, to;
      std::wstring text;
      ed.Next(ctrl, from, to, text);
      if (text == L"\n") text = eol;
      if (e % 11 == 5) to = std::min(ctrl.textLength, from + ed.Pick(60));  // a range over lines
      ctrl.ReplaceText(text.c_str(), static_cast<long long>(text.size()), from, to);
      model.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), text);
      LinesCtrl fresh({4});
      setUp(fresh);
      fresh.SetText(model.c_str(), static_cast<long long>(model.size()));
      const std::string difference = TableDifference(ctrl, fresh);
      if (!difference.empty()) {
        ++failures;
        ADD_FAILURE() << c.name << ", edit " << e << " at " << from << ".." << to << ": " << difference;
        break;
      }
    }
  }
  qmTextCtrlCore::cfgMaxColumns = savedMax;
  EXPECT_EQ(failures, 0);
}

TEST(DisplayLineRepair, ReplaceWithTextOfTheSameBuffer) {
  // Duplicating a line of the control's own text while the buffer has to grow.
  ScopedWordFiles fake;
  LinesCtrl ctrl;
  std::wstring text(1000, L'a');
  text += L"\nbcd";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  ctrl.ReAlloc(ctrl.textLength + 2);
  ASSERT_TRUE(ctrl.ReplaceText(ctrl.lineData.text.data(), 1001, 0, 0));
  EXPECT_EQ(std::wstring(ctrl.lineData.text.data(), 8), L"aaaaaaaa");
  EXPECT_EQ(std::wstring(ctrl.lineData.text.data() + 1000, 2), L"\na");
  EXPECT_EQ(ctrl.textLength, 2005);
  EXPECT_EQ(ctrl.lineCount, 3);
}

TEST(DisplayLineRepair, KeepsHiddenLinesAndNeedsNoRebuild) {
  // A 5,000-character line of a coloured file is repaired in place like any other: the hidden
  // lines and bookmarks away from the edit stay, and the view is not asked to apply them again.
  ScopedWordFiles fake;
  LinesCtrl ctrl({4}, kC);
  std::wstring text = L"int a; /* x */\n" + std::wstring(5000, L'y') + L"\n";
  for (int i = 0; i < 20; ++i) text += L"line" + std::to_wstring(i) + L"\n";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  ASSERT_EQ(ctrl.lineCount, 24);  // the long line takes two display lines
  ctrl.Hide(10, 12);
  ctrl.lineData.lines[15].bookmark = true;
  const int rebuilds = ctrl.hooks_.hiddenLines;
  ctrl.ReplaceText(L"/*", 2, 2000, 2000);
  EXPECT_EQ(ctrl.hooks_.hiddenLines, rebuilds);
  for (long long k = 0; k < ctrl.lineCount; ++k) EXPECT_EQ(ctrl.lineData.lines[k].hidden, k >= 10 && k <= 12) << k;
  EXPECT_TRUE(ctrl.lineData.lines[15].bookmark);
  EXPECT_EQ(ctrl.lineData.lines[ctrl.lineCount].hiddenBefore, 3);
  EXPECT_EQ(ctrl.lineData.lines[9].nextVisible, 4);
  // The opened comment runs to the end of the segment.
  EXPECT_EQ(ctrl.lineData.Syntax(3).blockComment, 1);
  EXPECT_EQ(ctrl.lineData.Syntax(ctrl.lineCount - 1).blockComment, 1);
  LinesCtrl fresh({4}, kC);
  std::wstring edited = text;
  edited.insert(2000, L"/*");
  fresh.SetText(edited.c_str(), static_cast<long long>(edited.size()));
  EXPECT_EQ(TableDifference(ctrl, fresh), "");
}

TEST(DisplayLineRepair, StatesLeftByEditsAreDroppedAndTheTableStaysARebuild) {
  // Typing before a script and deleting as much inside it moves where the script starts but
  // not where it ends: every edit gives the line's start state switches no state had before
  // and leaves the old one unused. The table of states is trimmed to the records' own now and
  // then, and the display lines stay those a rebuild makes.
  ScopedWordFiles fake;
  std::wstring text = L"<p> <script>var " + std::wstring(3000, L'x') + L";</script> end\n";
  for (int i = 0; i < 5; ++i) text += L"<p>line " + std::to_wstring(i) + L"\n";
  LinesCtrl ctrl({4}, kHtml);
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  ASSERT_TRUE(ctrl.lineData.Syntax(0).hasSwitches);
  const size_t first = ctrl.lineData.states.size();
  size_t most = 0;
  bool trimmed = false;
  for (int e = 0; e < 5000; ++e) {
    long long at = 3;
    if (e % 2) at = static_cast<long long>(text.find(L"var ")) + 10;
    const wchar_t c = L'a';
    if (e % 2) {
      ctrl.ReplaceText(nullptr, 0, at, at + 1);
      text.erase(static_cast<size_t>(at), 1);
    } else {
      ctrl.ReplaceText(&c, 1, at, at);
      text.insert(static_cast<size_t>(at), 1, c);
    }
    const size_t now = ctrl.lineData.states.size();
    trimmed = trimmed || now < most;
    most = std::max(most, now);
  }
  EXPECT_GT(most, first + 4096);
  EXPECT_TRUE(trimmed);
  EXPECT_LE(most, ctrl.lineData.lines.size() + 4096);
  LinesCtrl fresh({4}, kHtml);
  fresh.SetText(text.c_str(), static_cast<long long>(text.size()));
  EXPECT_EQ(TableDifference(ctrl, fresh), "");
}
