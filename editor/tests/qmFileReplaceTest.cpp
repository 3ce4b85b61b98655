// Replace-all directly in the file: byte equality with sed on a large generated file in both
// ways of writing, every buffer end on a small fixture, UTF-16, preserve case, the undo
// collection, cancelling, and injected read, write and resize failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <climits>
#include <filesystem>

#include <wx/defs.h>

#include "Abortable.h"
#include "DocumentFakes.h"
#include "InFileTestSupport.h"
#include "UndoFakes.h"
#include "UnicodeConverter.h"
#include "Undoable.h"
#include "qmReplaceTargets.h"
#include "qmUndoView.h"
#include "qmxLCITextPositionInfo.h"

using namespace infile;

namespace {

struct Method {
  explicit Method(qmFile::ReplaceMethod m) : saved(qmFile::replaceMethod) { qmFile::replaceMethod = m; }
  ~Method() { qmFile::replaceMethod = saved; }
  qmFile::ReplaceMethod saved;
};

long long RunReplaceAll(qmFile& f, FINDSTRUCT& fs, long long start = 0, long long end = LLONG_MAX,
                     Undoable* undo = nullptr, qmUndoView* view = nullptr, Abortable* abortable = nullptr,
                     long long* lastEnd = nullptr, long long maxCount = -1) {
  bool touched = false;
  return f.Replace(view, start, end, maxCount, 0, false, lastEnd, true, fs, undo, true, &touched, abortable, 0, -1);
}

std::string Copy(const std::string& from, const std::string& dir, const std::string& name) {
  const std::string to = dir + "/" + name;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

// In-memory reference of a literal replace-all (non-overlapping, left to right).
std::string ReplaceText(std::string text, const std::string& find, const std::string& repl) {
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = text.find(find, pos)) != std::string::npos; pos = hit + find.size())
    out += text.substr(pos, hit - pos) + repl;
  return out + text.substr(pos);
}

struct SedCase {
  Kind kind;
  const wchar_t* find;
  const wchar_t* replace;
  const char* sed;  // sed -E expression
};
const SedCase kSedCases[] = {
    {kPlain, L"needle", L"haystack-needle-x", "s/needle/haystack-needle-x/g"},
    {kPlain, L"needle", L"n", "s/needle/n/g"},
    {kRegex, L"key=([0-9]+)", L"K\\1=\\1", "s/key=([0-9]+)/K\\1=\\1/g"},
    {kRegex, L"ne+dle", L"", "s/ne+dle//g"},
    {kPlain, L"\n", L"\r\n", "s/$/\\r/"},
};

void CheckAgainstSed(qmFile::ReplaceMethod method) {
  Method m(method);
  const std::string big = BigText(64);
  const std::string dir = qmtest::MakeTempDir();
  for (const SedCase& c : kSedCases) {
    const std::string ours = Copy(big, dir, "ours.txt");
    const std::string theirs = dir + "/sed.txt";
    ASSERT_EQ(qmtest::Shell(std::string("sed -E '") + c.sed + "' '" + big + "' > '" + theirs + "'").exitCode, 0);
    qmFile f;
    ASSERT_TRUE(OpenFile(f, ours, qmENCODING_UTF8));
    FINDSTRUCT fs;
    SetRequest(fs, c.kind, c.find, kCase, c.replace);
    const long long n = RunReplaceAll(f, fs);
    EXPECT_GT(n, 100000) << c.sed;
    EXPECT_EQ(f.Length(), (long long)std::filesystem::file_size(theirs)) << c.sed;
    f.Close();
    EXPECT_EQ(qmtest::Run({"cmp", "-s", ours, theirs}).exitCode, 0) << c.sed;
  }
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

}  // namespace

TEST(InFileReplace, EqualsSedThroughCopy) { CheckAgainstSed(qmFile::ReplaceMethod::ThroughCopy); }
TEST(InFileReplace, EqualsSedInPlace) { CheckAgainstSed(qmFile::ReplaceMethod::InPlace); }

// Tiny buffers put every buffer end inside matches, replacements and reserves: the result is the
// same as from one large buffer, for growing and shrinking texts, in both ways of writing.
TEST(InFileReplace, EveryBufferEnd) {
  const std::string text =
      "needle needleneedle _needle needle_ NEEDLE\nneedle\r\nxx needle\tkey=12345 key= "
      "\xC3\xA9needle \xE3\xA9\x80 caf\xC3\xA9 CAF\xC3\xA9 key=9\nneedle";
  struct Case {
    Kind kind;
    const wchar_t* find;
    const wchar_t* replace;
    int opts;
  } cases[] = {
      {kPlain, L"needle", L"a much longer replacement", kCase},
      {kPlain, L"needle", L"", 0},
      {kPlain, L"needle", L"pin", kWord},
      {kRegex, L"key=([0-9]+)", L"<\\1\\1\\1>", kCase},
      {kRegex, L"^needle", L"N", kCase},
      {kPlain, L"caf\u00e9", L"tea", 0},
      {kPlain, L"\n", L"\r\n", kCase},
  };
  const std::string dir = qmtest::MakeTempDir();
  const std::string original = dir + "/original.txt";
  qmtest::WriteFile(original, text);
  for (const Case& c : cases) {
    std::string expected;
    long long expectedCount = 0;
    {
      BlockSize b(1 << 20);
      const std::string path = Copy(original, dir, "big.txt");
      qmFile f;
      ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
      FINDSTRUCT fs;
      SetRequest(fs, c.kind, c.find, c.opts, c.replace);
      expectedCount = RunReplaceAll(f, fs);
      f.Close();
      expected = qmtest::ReadFile(path);
    }
    EXPECT_GT(expectedCount, 0) << wxString(c.find);
    for (auto method : {qmFile::ReplaceMethod::InPlace, qmFile::ReplaceMethod::ThroughCopy}) {
      Method m(method);
      for (long long block = 1; block <= 13; ++block) {
        BlockSize b(block);
        const std::string path = Copy(original, dir, "small.txt");
        qmFile f;
        ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
        FINDSTRUCT fs;
        SetRequest(fs, c.kind, c.find, c.opts, c.replace);
        EXPECT_EQ(RunReplaceAll(f, fs), expectedCount) << wxString(c.find) << " block " << block;
        f.Close();
        ASSERT_EQ(qmtest::ReadFile(path), expected) << wxString(c.find) << " block " << block;
      }
    }
  }
  // The reference of the plain cases.
  EXPECT_EQ(ReplaceText(text, "\n", "\r\n").size(), text.size() + 3);
}

// UTF-16LE through the wide replace-all: CR LF to LF and back over several megabytes equal the
// same replacement made in memory; the file shrinks by two bytes per line.
TEST(InFileReplace, Utf16LineTerminators) {
  std::wstring text, lf;
  for (int i = 0; i < 120000; ++i) {
    const std::wstring line = L"line " + std::to_wstring(i) + (i % 3 ? L" \u00e9\u4e0a\U0001F600" : L" plain");
    text += line + L"\r\n";
    lf += line + L"\n";
  }
  auto bytes = [](const std::wstring& t) { return L"\ufeff" + t; };
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/u16.txt";
  qmtest::WriteFile(path, FromUnicode(bytes(text), qmENCODING_UTF16LE));
  const long long before = (long long)std::filesystem::file_size(path);
  BlockSize b(65537);
  for (auto method : {qmFile::ReplaceMethod::InPlace, qmFile::ReplaceMethod::ThroughCopy}) {
    Method m(method);
    qmtest::WriteFile(path, FromUnicode(bytes(text), qmENCODING_UTF16LE));
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF16LE));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"\r\n", kCase, L"\n", qmENCODING_UTF16LE);
    EXPECT_EQ(RunReplaceAll(f, fs), 120000);
    EXPECT_TRUE(fs.HasFlag(qmFindBit::Unicode));
    EXPECT_EQ(f.Length(), before - 2 * 120000);
    EXPECT_EQ(qmtest::ReadFile(path), FromUnicode(bytes(lf), qmENCODING_UTF16LE));
    SetRequest(fs, kPlain, L"\n", kCase, L"\r\n", qmENCODING_UTF16LE);
    EXPECT_EQ(RunReplaceAll(f, fs), 120000);
    f.Close();
    EXPECT_EQ(qmtest::ReadFile(path), FromUnicode(bytes(text), qmENCODING_UTF16LE));
  }
}

// Preserve case, the range, lastEnd, maxCount and the cases that do nothing.
TEST(InFileReplace, CaseRangeAndResults) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/p.txt";
  qmtest::WriteFile(path, "Cat CAT cat cAt dog cat");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  qmFile f;
  ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
  FINDSTRUCT fs;
  SetRequest(fs, kPlain, L"cat", kPreserve, L"tiger");
  long long lastEnd = -1;
  EXPECT_EQ(RunReplaceAll(f, fs, 0, 15, nullptr, nullptr, nullptr, &lastEnd), 4);
  EXPECT_EQ(qmtest::ReadFile(path), "tiger TIGER tiger tiger dog cat");
  EXPECT_EQ(lastEnd, 23);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // the copy renamed over the file keeps its mode
  // Nothing to do: start at end, an empty search, a read-only file.
  EXPECT_EQ(RunReplaceAll(f, fs, 5, 5), 0);
  SetRequest(fs, kPlain, L"", 0, L"x");
  EXPECT_EQ(RunReplaceAll(f, fs), 0);
  SetRequest(fs, kPlain, L"dog", 0, L"wolf");
  EXPECT_EQ(RunReplaceAll(f, fs, 0, LLONG_MAX, nullptr, nullptr, nullptr, nullptr, 2), -1);  // only one
  EXPECT_EQ(qmtest::ReadFile(path), "tiger TIGER tiger tiger wolf cat");
  // A run without a match writes nothing: the same file, no copy left.
  {
    Method m(qmFile::ReplaceMethod::ThroughCopy);
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    SetRequest(fs, kPlain, L"lion", 0, L"x");
    EXPECT_EQ(RunReplaceAll(f, fs), 0);
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  }
  f.Close();
  qmFile r;
  ASSERT_TRUE(OpenFile(r, path, qmENCODING_UTF8, wxFile::read));
  SetRequest(fs, kPlain, L"cat", 0, L"x");
  EXPECT_EQ(RunReplaceAll(r, fs), -1);
  EXPECT_EQ(qmtest::ReadFile(path), "tiger TIGER tiger tiger wolf cat");
}

namespace {

// Records the multi-replace calls of a run.
class RecordingUndo : public Undoable {
 public:
  void SaveUndo(qmUndoView*, UNDO_CMD, long long, bool, bool, long long, long long, unsigned, int) override {}
  void SaveUndo(qmUndoView*, UNDO_CMD, long long, const wchar_t*, long long, qmxLCITextPositionInfo*, bool, bool,
                long long, long long, unsigned, int) override {}
  void SaveUndo(qmUndoView*, UNDO_CMD, long long, const char*, long long, qmxLCITextPositionInfo*, bool, bool,
                long long, long long, unsigned, int) override {}
  void StopUndoChain(qmUndoView*) override {}
  long long RestoreUndo(qmUndoView*) override { return 0; }
  long long EditRedo(qmUndoView*) override { return 0; }
  void ClearUndo(bool) override {}
  void UndoFileSave() override {}

  void StartOrStopMultiUndo(qmUndoView*, long long rangeStart, bool start, long long, bool, unsigned flags) override {
    calls.push_back(std::string(start ? "start " : "stop ") + std::to_string(rangeStart) + " " + std::to_string(flags));
  }
  bool MultiSaveUndo(qmUndoView*, long long pos, int oldLen, int newLen, const char* oldText, const char* newText,
                     bool wide, qmxLCITextPositionInfo* info) override {
    Entry e{pos, std::string(oldText, size_t(oldLen)), std::string(newText, size_t(newLen)), wide, info ? info->line : -1,
            info && info->pos.startsAtLineStart};
    entries.push_back(e);
    return --accept != 0;
  }
  void FlushMultiUndo(bool clearHistory) override { calls.push_back(clearHistory ? "flush clear" : "flush"); }

  struct Entry {
    long long pos;
    std::string oldText, newText;
    bool wide;
    long long line;
    bool atLineStart;
  };
  std::vector<Entry> entries;
  std::vector<std::string> calls;
  int accept = -1;  // refuse the n-th entry
};

class TargetView : public FakeView, public qmReplaceTargets {
 public:
  long long GetLineFromFilePos(long long) override { return 10; }
  void MultiSaveTarget(long long start, long long end) override { targets.emplace_back(start, end); }
  std::vector<std::pair<long long, long long>> targets;
};

std::string W(const std::wstring& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(wchar_t));
}

}  // namespace

// One undo group per run: each replacement at its position in the file as it was before the run
// (so that playback can map it), with bytes for 8-bit files and wide texts for UTF-16.
TEST(InFileReplace, UndoCollection) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/u.txt";
  qmtest::WriteFile(path, "ab\nxab\nab");
  {
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"ab", kCase, L"ABC");
    RecordingUndo undo;
    TargetView view;
    EXPECT_EQ(RunReplaceAll(f, fs, 0, LLONG_MAX, &undo, &view), 3);
    // Targets in the rewritten file; lines counted on from the view's line of the start.
    EXPECT_EQ(view.targets, (std::vector<std::pair<long long, long long>>{{0, 3}, {5, 8}, {9, 12}}));
    EXPECT_EQ(undo.entries[0].line, 10);
    EXPECT_EQ(undo.entries[1].line, 11);
    EXPECT_EQ(undo.entries[2].line, 12);
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"start 0 0", "stop 0 0"}));
    ASSERT_EQ(undo.entries.size(), 3u);
    const long long positions[] = {0, 4, 7};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(undo.entries[i].pos, positions[i]);
      EXPECT_EQ(undo.entries[i].oldText, "ab");
      EXPECT_EQ(undo.entries[i].newText, "ABC");
      EXPECT_FALSE(undo.entries[i].wide);
    }
    EXPECT_TRUE(undo.entries[0].atLineStart);
    EXPECT_FALSE(undo.entries[1].atLineStart);
    EXPECT_TRUE(undo.entries[2].atLineStart);
    // A refused entry ends the recording, the run goes on.
    SetRequest(fs, kPlain, L"ABC", kCase, L"d");
    RecordingUndo refusing;
    refusing.accept = 1;
    EXPECT_EQ(RunReplaceAll(f, fs, 0, LLONG_MAX, &refusing), 3);
    EXPECT_EQ(refusing.entries.size(), 1u);
    f.Close();
    EXPECT_EQ(qmtest::ReadFile(path), "d\nxd\nd");
  }
  {
    qmtest::WriteFile(path, FromUnicode(L"\u00e9t\u00e9 \u00e9", qmENCODING_UTF16LE));
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF16LE));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"\u00e9", kCase, L"e\u0301", qmENCODING_UTF16LE);
    RecordingUndo undo;
    EXPECT_EQ(RunReplaceAll(f, fs, 0, LLONG_MAX, &undo), 3);
    ASSERT_EQ(undo.entries.size(), 3u);
    EXPECT_EQ(undo.entries[2].pos, 8);
    EXPECT_TRUE(undo.entries[2].wide);
    EXPECT_EQ(undo.entries[2].oldText, W(L"\u00e9"));
    EXPECT_EQ(undo.entries[2].newText, W(L"e\u0301"));
  }
}

// The line each replacement is recorded on (the view's line of the start, then the line breaks
// up to the match's end, a CR LF pair one) and whether it starts a line, over LF, CR LF, CR and
// mixed terminators, with every read end between a CR and its LF: the same as a walk over the
// text one byte at a time.
TEST(InFileReplace, UndoLinesOverEveryTerminator) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/lines.txt";
  struct Case {
    const char* text;
    const wchar_t* find;
    const wchar_t* replace;
  } cases[] = {
      {"ab\nab\n\nxab\nab", L"ab", L"ABC"},
      {"ab\r\nab\r\n\r\nxab\r\nab", L"ab", L"Q"},
      {"ab\rab\r\rxab\rab", L"ab", L"Q"},
      {"\r\nab\r\r\n\n\rab\n\r\r\nabab\r", L"ab", L"xyz"},
      {"a\r\nb\rc\nd\r\n\r\ne\n", L"\r\n", L"\n"},
      {"a\nb\nc\r\n\rd", L"\n", L"\r\n"},
      {"x\r", L"\r", L"\n"},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    const std::string find = wxString(c.find).ToStdString(), repl = wxString(c.replace).ToStdString();
    // The reference: matches left to right, breaks counted a byte at a time up to each end.
    std::vector<long long> lines;
    std::vector<bool> starts;
    std::string out;
    size_t from = 0;
    for (size_t hit; (hit = text.find(find, from)) != std::string::npos; from = hit + find.size()) {
      out += text.substr(from, hit - from);
      long long line = 10;
      for (size_t k = 0; k < hit + find.size(); ++k)
        line += text[k] == '\r' || (text[k] == '\n' && !(k > 0 && text[k - 1] == '\r'));
      lines.push_back(line);
      starts.push_back(out.empty() || out.back() == '\n' || out.back() == '\r');
      out += repl;
    }
    ASSERT_FALSE(lines.empty()) << text;
    for (long long block : {1LL, 2LL, 3LL, 4LL, 5LL, 7LL, 1LL << 20}) {
      BlockSize b(block);
      qmtest::WriteFile(path, text);
      qmFile f;
      ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
      FINDSTRUCT fs;
      SetRequest(fs, kPlain, c.find, kCase, c.replace);
      RecordingUndo undo;
      TargetView view;
      EXPECT_EQ(RunReplaceAll(f, fs, 0, LLONG_MAX, &undo, &view), (long long)lines.size());
      f.Close();
      ASSERT_EQ(undo.entries.size(), lines.size()) << text << " block " << block;
      for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(undo.entries[i].line, lines[i]) << text << " match " << i << " block " << block;
        EXPECT_EQ(undo.entries[i].atLineStart, starts[i]) << text << " match " << i << " block " << block;
      }
    }
  }
}

namespace {

// The line breaks of a text, a CR LF pair one.
long long TextBreaks(const std::string& text) {
  long long breaks = 0;
  for (size_t k = 0; k < text.size(); ++k)
    breaks += text[k] == '\r' || (text[k] == '\n' && !(k > 0 && text[k - 1] == '\r'));
  return breaks;
}

}  // namespace

// The change of the line count a run reports equals the file's count after less its count
// before: line breaks added and removed, CR LF pairs split or joined at a replacement's edges
// (also by adjacent replacements, at a range's start and at a read end), and none; the same in
// UTF-16. With the targets' line known, the line of the last replacement's end comes too.
TEST(InFileReplace, LineDeltaOfTheRun) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/delta.txt";
  struct Case {
    const char* text;
    const wchar_t* find;
    const wchar_t* replace;
    long long start;
  } cases[] = {
      {"a\nb\nc\n", L"\n", L"", 0},          // breaks removed
      {"abcb", L"b", L"\n\r\n", 0},          // breaks added
      {"abc", L"b", L"x", 0},                // none
      {"x\r\nab", L"\n", L"", 0},            // the CR before the match keeps its break
      {"x\r\nab", L"\r", L"", 0},            // the LF after the match keeps its break
      {"xa\nb", L"a", L"\r", 0},             // a new CR joins the LF after it
      {"x\rab", L"a", L"\n", 0},             // a new LF joins the CR before it
      {"x\ra\nb", L"a", L"", 0},             // the removal joins a CR and an LF
      {"x\r\nb", L"\r", L"\r\r", 0},         // the pair's CR doubled
      {"aa\n", L"a", L"\r", 0},              // adjacent replacements, the last joins the LF
      {"a\r\na\r\n", L"\r\na", L"\n", 0},    // terminators converted over several matches
      {"x\r\nab", L"\n", L"y", 2},           // the range starts after a CR
      {"x\r\r\nab", L"\r", L"\n", 0},        // a CR of a pair replaced, another alone
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    const std::string find = wxString(c.find).ToStdString();
    size_t lastEnd = std::string::npos;
    for (size_t from = size_t(c.start), hit; (hit = text.find(find, from)) != std::string::npos;
         from = hit + find.size())
      lastEnd = hit + find.size();
    ASSERT_NE(lastEnd, std::string::npos) << text;
    const long long endLine = 10 + TextBreaks(text.substr(0, lastEnd)) -
                              (c.start > 0 ? TextBreaks(text.substr(0, size_t(c.start))) : 0);
    for (long long block : {1LL, 2LL, 3LL, 5LL, 1LL << 20}) {
      BlockSize b(block);
      qmtest::WriteFile(path, text);
      qmFile f;
      ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
      FINDSTRUCT fs;
      SetRequest(fs, kPlain, c.find, kCase, c.replace);
      RecordingUndo undo;
      TargetView view;
      ASSERT_GT(RunReplaceAll(f, fs, c.start, LLONG_MAX, &undo, &view), 0) << text;
      f.Close();
      const std::string after = qmtest::ReadFile(path);
      EXPECT_EQ(fs.replacedLineDelta, TextBreaks(after) - TextBreaks(text)) << text << " block " << block;
      EXPECT_EQ(fs.lastReplacedLine, endLine) << text << " block " << block;
    }
    if (c.start > 0) continue;
    // UTF-16: the same change, a character at a time.
    const std::wstring wide = wxString::FromUTF8(text).ToStdWstring();
    for (long long block : {2LL, 6LL, 1LL << 20}) {
      BlockSize b(block);
      qmtest::WriteFile(path, FromUnicode(L"\ufeff" + wide, qmENCODING_UTF16LE));
      qmFile f;
      ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF16LE));
      FINDSTRUCT fs;
      SetRequest(fs, kPlain, c.find, kCase, c.replace, qmENCODING_UTF16LE);
      ASSERT_GT(RunReplaceAll(f, fs), 0) << text;
      f.Close();
      std::string after;
      for (wchar_t ch : ::ToUnicode(qmtest::ReadFile(path), qmENCODING_UTF16LE)) after += char(ch);
      EXPECT_EQ(fs.replacedLineDelta, TextBreaks(after) - TextBreaks(text)) << text << " UTF-16 block " << block;
    }
  }
}

namespace {

class CancellingAbort : public Abortable {
 public:
  bool CanAbort() override { return true; }
  void Abort() override {}
  bool CheckAbort() override { return ++polls >= cancelAt; }
  int MessageBox(const wxString& message, const wxString& caption, int) override {
    prompts.push_back(message);
    EXPECT_EQ(caption, "Quillmark");
    if (noAnswers > 0) {
      --noAnswers;
      return wxNO;
    }
    return wxYES;
  }
  bool CanCancelAbort() override { return true; }
  void CancelAbort() override { ++withdrawn; }
  int polls = 0, cancelAt = 3, withdrawn = 0, noAnswers = 0;
  std::vector<wxString> prompts;
};

}  // namespace

// Cancelling: No goes on, Yes stops with the replacements so far written and the file whole;
// the question names the operation that runs.
TEST(InFileReplace, Cancelling) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/c.txt";
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  BlockSize b(64);
  for (auto method : {qmFile::ReplaceMethod::InPlace, qmFile::ReplaceMethod::ThroughCopy}) {
    Method m(method);
    qmtest::WriteFile(path, text);
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"line", kCase, L"row");
    fs.flags |= qmFindFlag(qmFindBit::PollAbort) | qmFindFlag(qmFindBit::AfterAbort);
    CancellingAbort no;
    no.noAnswers = 1000;
    no.cancelAt = 0;
    EXPECT_EQ(RunReplaceAll(f, fs, 0, LLONG_MAX, nullptr, nullptr, &no), 100);
    EXPECT_GT(no.withdrawn, 3);
    ASSERT_FALSE(no.prompts.empty());
    EXPECT_TRUE(no.prompts[0].Contains("replace all")) << no.prompts[0];
    EXPECT_TRUE(no.prompts[0].EndsWith(f.GetPath()));
    EXPECT_EQ(qmtest::ReadFile(path), ReplaceText(text, "line", "row"));

    SetRequest(fs, kPlain, L"\n", kCase, L"\r\n");
    fs.flags |= qmFindFlag(qmFindBit::PollAbort) | qmFindFlag(qmFindBit::AfterAbort);
    CancellingAbort yes;
    const long long n = RunReplaceAll(f, fs, 0, LLONG_MAX, nullptr, nullptr, &yes);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 100);
    ASSERT_EQ(yes.prompts.size(), 1u);
    EXPECT_TRUE(yes.prompts[0].Contains("conversion to DOS")) << yes.prompts[0];
    f.Close();
    // The first n lines converted, the rest as it was, no gap.
    const std::string rowText = ReplaceText(text, "line", "row");
    size_t cut = 0;
    for (long long i = 0; i < n; ++i) cut = rowText.find('\n', cut) + 1;
    EXPECT_EQ(qmtest::ReadFile(path), ReplaceText(rowText.substr(0, cut), "\n", "\r\n") + rowText.substr(cut));
  }
}

namespace {

// A file whose n-th write, read or resize fails.
class FailingFile : public qmFile {
 public:
  size_t Write(const void* b, size_t n) override {
    if (++writes == failWrite) return n / 2;
    return qmFile::Write(b, n);
  }
  ssize_t Read(void* b, size_t n) override {
    if (++reads == failRead) return -1;
    return qmFile::Read(b, n);
  }
  bool MakeFit(long long pos, long long end, long long newLen, bool large, bool* touched) override {
    if (++fits == failFit) return false;
    return qmFile::MakeFit(pos, end, newLen, large, touched);
  }
  int writes = 0, reads = 0, fits = 0, failWrite = -1, failRead = -1, failFit = -1;
};

}  // namespace

// Injected failures: through a copy the file stays exactly as it was, in place it stays whole
// (no reserve left in it, nothing lost: a second run completes it); both report the failure.
TEST(InFileReplace, InjectedFailures) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/f.txt";
  const std::string text = MakeText(3 << 20, 5);
  const std::string complete = ReplaceText(text, "needle", "a-longer-needle");
  BlockSize b(200000);
  struct Case {
    qmFile::ReplaceMethod method;
    int failWrite, failRead, failFit;
  } cases[] = {
      {qmFile::ReplaceMethod::ThroughCopy, -1, 4, -1},
      {qmFile::ReplaceMethod::InPlace, 5, -1, -1},
      {qmFile::ReplaceMethod::InPlace, -1, 4, -1},
      {qmFile::ReplaceMethod::InPlace, -1, -1, 2},
  };
  for (const Case& c : cases) {
    Method m(c.method);
    qmtest::WriteFile(path, text);
    FailingFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
    f.failWrite = c.failWrite;
    f.failRead = c.failRead;
    f.failFit = c.failFit;
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"needle", kCase, L"a-longer-needle");
    fs.replaceBufferUnits = 1;
    RecordingUndo undo;
    EXPECT_EQ(RunReplaceAll(f, fs, 0, LLONG_MAX, &undo), -1) << c.failWrite << c.failRead << c.failFit;
    ASSERT_FALSE(undo.calls.empty());
    EXPECT_EQ(undo.calls.back(), c.method == qmFile::ReplaceMethod::InPlace ? "flush clear" : "flush");
    const std::string after = qmtest::ReadFile(path);
    if (c.method == qmFile::ReplaceMethod::ThroughCopy) {
      EXPECT_EQ(after, text);
    } else {
      EXPECT_EQ(after.find('\0'), std::string::npos);
      // The replaced part, then the rest of the original.
      const size_t done = after.rfind("a-longer-needle");
      ASSERT_NE(done, std::string::npos);
      EXPECT_EQ(after.substr(0, done), complete.substr(0, done));
      EXPECT_EQ(after.substr(done + 15), text.substr(text.size() - (after.size() - done - 15)));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  }
}

// A real write failure of the copy (the file-size limit standing in for a full disk) in the
// middle of a run that grows the file: the file stays the original and the run fails.
TEST(InFileReplace, FileSizeLimitLeavesOriginal) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/l.txt";
  const std::string text = MakeText(2 << 20, 3);
  qmtest::WriteFile(path, text);
  Method m(qmFile::ReplaceMethod::ThroughCopy);
  qmFile f;
  ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
  FINDSTRUCT fs;
  SetRequest(fs, kPlain, L"\n", kCase, L"\r\n");
  long long n = 0;
  {
    FileSizeLimit limit(text.size() + 4096);
    ASSERT_TRUE(limit.ok());
    n = RunReplaceAll(f, fs);
  }
  EXPECT_EQ(n, -1);
  f.Close();
  EXPECT_EQ(qmtest::ReadFile(path), text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

// The document's undo history over a real run: undo gives back the original byte for byte and
// redo the result, for growing, shrinking and expression replacements in both ways of writing,
// with tiny buffers so that replacements straddle them.
TEST(InFileReplace, UndoThenRedoAreByteEqual) {
  const std::string text = MakeText(300000, 9);
  struct Case {
    Kind kind;
    const wchar_t* find;
    const wchar_t* replace;
  } cases[] = {
      {kPlain, L"needle", L"a-much-longer-needle"},
      {kPlain, L"needle", L"n"},
      {kRegex, L"key=([0-9]+)", L"\\1"},
      {kPlain, L"\n", L"\r\n"},
  };
  BlockSize b(4099);
  for (auto method : {qmFile::ReplaceMethod::InPlace, qmFile::ReplaceMethod::ThroughCopy}) {
    Method m(method);
    for (const Case& c : cases) {
      const std::string dir = qmtest::MakeTempDir();
      const std::string path = dir + "/work.txt";
      qmtest::WriteFile(path, text);
      TestDocument doc;
      FakeView view;
      ASSERT_TRUE(doc.Open(path));
      FINDSTRUCT fs;
      SetRequest(fs, c.kind, c.find, kCase, c.replace);
      bool touched = false;
      const long long n = doc.GetWorkingFile().ReplaceEx(&view, 0, LLONG_MAX, -1, 0, false, -1, -1, -1, {}, nullptr,
                                                         true, fs, &doc, false, &touched, nullptr, -1, 0, -1);
      ASSERT_GT(n, 100) << wxString(c.find);
      EXPECT_TRUE(touched);
      const std::string result = qmtest::ReadFile(path);
      EXPECT_NE(result, text);
      doc.UndoRedo(&view, true);
      EXPECT_TRUE(qmtest::ReadFile(path) == text) << wxString(c.find) << " undo";
      doc.UndoRedo(&view, false);
      EXPECT_TRUE(qmtest::ReadFile(path) == result) << wxString(c.find) << " redo";
      EXPECT_TRUE(doc.messages.empty());
    }
  }
}

// A range inside the file and a column window: only the matches inside are replaced, the text
// before and after stays, in both ways of writing.
TEST(InFileReplace, RangesAndColumns) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/r.txt";
  struct Case {
    std::string text;
    long long start, end;
    long startCol, endCol;
    std::string expected;
  } cases[] = {
      {"cat cat cat cat", 4, 11, -1, -1, "cat dog dog cat"},
      {"cat cat cat cat", 5, LLONG_MAX, -1, -1, "cat cat dog dog"},
      {"  abc abc\n\tabc\n     abc\nabc", 0, LLONG_MAX, 5, 10, "  abc dog\n\tabc\n     dog\nabc"},
  };
  for (auto method : {qmFile::ReplaceMethod::InPlace, qmFile::ReplaceMethod::ThroughCopy}) {
    Method m(method);
    for (const Case& c : cases) {
      qmtest::WriteFile(path, c.text);
      qmFile f;
      ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
      FINDSTRUCT fs;
      SetRequest(fs, kPlain, c.text[0] == 'c' ? L"cat" : L"abc", kCase, L"dog");
      bool touched = false;
      EXPECT_EQ(f.ReplaceEx(nullptr, c.start, c.end, -1, 0, false, -1, c.startCol, c.endCol, {}, nullptr, true, fs,
                            nullptr, false, &touched, nullptr, -1, 0, -1),
                2);
      f.Close();
      EXPECT_EQ(qmtest::ReadFile(path), c.expected);
    }
  }
}

// The buffer growth of replace-all keeps what the buffer holds and grows in steps of 999,999
// units until the text fits.
TEST(InFileReplace, BufferGrowth) {
  std::vector<char> bytes(10, 'x');
  char* data = nullptr;
  EXPECT_FALSE(qmFile::CheckAndIncreaseBuffer(bytes, &data, 4, 6, 10));
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(qmFile::CheckAndIncreaseBuffer(bytes, &data, 4, 7, 10));
  EXPECT_EQ(bytes.size(), 10u + 999999u);
  EXPECT_EQ(data, bytes.data());
  EXPECT_EQ(bytes[9], 'x');
  EXPECT_EQ(bytes[10], 0);
  std::vector<wchar_t> wide(3, L'w');
  EXPECT_TRUE(qmFile::CheckAndIncreaseBuffer(wide, nullptr, 0, 2500000, 3));
  EXPECT_EQ(wide.size(), 3u + 3u * 999999u);
  EXPECT_EQ(wide[2], L'w');
}

// Through a copy, replace-all keeps the file's other hard links (the copy's bytes are written
// back over the file) and its extended attributes; the file object reads the new bytes.
TEST(InFileReplace, ThroughCopyKeepsLinksAndAttributes) {
  Method m(qmFile::ReplaceMethod::ThroughCopy);
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/a.txt", linked = dir + "/b.txt", tagged = dir + "/c.txt";
  qmtest::WriteFile(path, "one needle two needle\n");
  ASSERT_EQ(::link(path.c_str(), linked.c_str()), 0);
  qmtest::WriteFile(tagged, "needle\n");
  const bool attributes = ::setxattr(tagged.c_str(), "user.qm.tag", "kept", 4, 0) == 0;
  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  {
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"needle", kCase, L"pin");
    EXPECT_EQ(RunReplaceAll(f, fs), 2);
    std::vector<char> bytes;
    long long start = 0, end = 0;
    ASSERT_TRUE(f.ReadToRaw(bytes, 100, start, end));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one pin two pin\n");
  }
  EXPECT_EQ(qmtest::ReadFile(linked), "one pin two pin\n");
  struct stat after;
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  {
    qmFile f;
    ASSERT_TRUE(OpenFile(f, tagged, qmENCODING_UTF8));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"needle", kCase, L"pin");
    EXPECT_EQ(RunReplaceAll(f, fs), 1);
  }
  EXPECT_EQ(qmtest::ReadFile(tagged), "pin\n");
  if (attributes) {
    char value[16] = {};
    EXPECT_EQ(::getxattr(tagged.c_str(), "user.qm.tag", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 3);
}
