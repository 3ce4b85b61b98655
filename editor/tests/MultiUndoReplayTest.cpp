// Playing back in-file replace-all steps over a real working file: undo and redo are byte for
// byte the original and the result, change marks follow, and a replay that cannot rewrite the
// file leaves the file and the history as they were.
#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "UndoFakes.h"
#include "UnicodeConverter.h"

namespace {

// Drives undo and redo of recorded replace-all runs on a real temporary file and compares the
// bytes on disk, the caret, the change marks and the modified state. A list of replacements is the
// shared input: it is recorded in the document and also applied to a string to make the rewritten
// file. Positions refer to the text before the run, so the list has to be built from that text and
// stay in ascending order. A test opens the content, does the run, then calls UndoRedo with true
// for undo or false for redo.
struct Replacement {
  long long pos;  // in the file before the run
  std::string oldText, newText;
};

// Every non-overlapping occurrence of `find` in `text`.
std::vector<Replacement> FindAll(const std::string& text, const std::string& find,
                                 const std::string& replace, size_t step = 1) {
  std::vector<Replacement> out;
  // The search text must not be empty, or the search would find the same place forever. A match
  // off the step grid is dropped, yet the search still resumes after its whole length.
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size()))
    if (at % step == 0) out.push_back({(long long)at, find, replace});
  return out;
}

// Copies the gap before each replacement, then the new text, and skips the old text. Replacements
// must be ascending and must not overlap, because the gap length is unsigned and would wrap. For
// "one two one" with "one" to "1" the pieces are "1", " two " and "1".
std::string Apply(const std::string& text, const std::vector<Replacement>& reps) {
  std::string out;
  size_t done = 0;
  for (const auto& r : reps) {
    out.append(text, done, size_t(r.pos) - done);
    out += r.newText;
    done = size_t(r.pos) + r.oldText.size();
  }
  out.append(text, done, std::string::npos);
  return out;
}

// Change marks of lines 1 .. count.
std::vector<LCI_STATE> Marks(qmDocumentCore& doc, unsigned count) {
  LCIVisibleRange range;
  doc.LCIFillVisibleRange(1, count, range);
  std::vector<LCI_STATE> out;
  for (unsigned line = 1; line <= count; ++line) out.push_back(range.GetLCI(line));
  return out;
}

// Member order matters: path is built from dir, and doc, declared after view, is destroyed before
// it.
struct ReplayFixture {
  std::string dir = qmtest::MakeTempDir("replay");
  std::string path = dir + "/work.txt";
  FakeView view;
  TestDocument doc;

  void Open(const std::string& content, qmFileEncoding enc = qmENCODING_UTF8) {
    qmtest::WriteFile(path, content);
    ASSERT_TRUE(doc.Open(path, enc));
  }
  // Replace-all as the file layer does it: the file is rewritten and every replacement recorded.
  // With marks, each replacement passes where it lies (texts without terminators).
  void Run(const std::vector<Replacement>& reps, bool marks = false, bool wide = false) {
    // Read before anything is recorded: the line flags below and the rewritten file both need the
    // text that the positions refer to.
    const std::string before = qmtest::ReadFile(path);
    doc.StartOrStopMultiUndo(&view, 0, true, -1, false, 0);
    for (const auto& r : reps) {
      qmxLCITextPositionInfo info;
      if (marks) {
        const long long end = r.pos + (long long)r.oldText.size();
        // Counts the newlines before the end of the old text, giving a line number from 0. In
        // "keep\nabc one\n" the "abc" at 5 ends at 8 with one newline before it, so the line is 1.
        info.line = std::count(before.begin(), before.begin() + end, '\n');
        info.pos.startsAtLineStart = r.pos == 0 || before[size_t(r.pos - 1)] == '\n';
        info.pos.endsAtFileEnd = end >= (long long)before.size();
        // The size check comes first because a replacement ending at the end of the file has no
        // following byte to look at.
        info.pos.endsAtLineEnd = end < (long long)before.size() && before[size_t(end)] == '\n';
      }
      if (wide) {
        std::wstring o = ::ToUnicode(r.oldText, qmENCODING_UTF16LE);
        std::wstring n = ::ToUnicode(r.newText, qmENCODING_UTF16LE);
        // Lengths are the byte sizes of the wide strings in memory, with 4 bytes per wchar_t,
        // while the position stays a byte offset in the file. "café" is passed as 16 bytes though
        // it takes 8 in the UTF-16 file.
        ASSERT_TRUE(doc.MultiSaveUndo(&view, r.pos, int(o.size() * 4), int(n.size() * 4),
                                      reinterpret_cast<const char*>(o.data()),
                                      reinterpret_cast<const char*>(n.data()), true,
                                      marks ? &info : nullptr));
      } else {
        ASSERT_TRUE(doc.MultiSaveUndo(&view, r.pos, int(r.oldText.size()), int(r.newText.size()),
                                      r.oldText.data(), r.newText.data(), false,
                                      marks ? &info : nullptr));
      }
    }
    qmtest::WriteFile(path, Apply(before, reps));  // same file, rewritten in place
    // Closes the group opened above. An empty list has no first position, so 0 is passed.
    doc.StartOrStopMultiUndo(&view, reps.empty() ? 0 : reps[0].pos, false, -1, false, 0);
  }
};

std::string Lines(int count, const std::string& pattern) {
  std::string s;
  for (int i = 0; i < count; ++i) s += pattern.substr(0, size_t(i) % pattern.size() + 1) + " line " + std::to_string(i) + "\n";
  return s;
}

TEST(MultiUndoReplay, UndoAndRedoAreByteEqual) {
  struct Case {
    const char* name;
    std::string content, find, replace;
  };
  const std::string words = "alpha beta alpha\ngamma alpha\n";
  const Case cases[] = {
      {"grow", words, "alpha", "ALPHA-LONGER"},
      {"shrink", words, "alpha", "a"},
      {"delete", words, "beta ", ""},
      {"adjacent", "aaaaaaaa\naaa", "a", "bb"},
      {"at both ends", "xyz middle xyz", "xyz", "Q"},
      {"many lines", Lines(5000, "abcdefghij"), "line", "LINE!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayFixture f;
    f.Open(c.content);
    std::vector<Replacement> reps = FindAll(c.content, c.find, c.replace);
    ASSERT_FALSE(reps.empty());
    f.Run(reps);
    const std::string result = qmtest::ReadFile(f.path);
    f.doc.UndoRedo(&f.view, true);
    EXPECT_EQ(qmtest::ReadFile(f.path), c.content);
    // Run gives no caret position, so the first replacement decides. In the "delete" case "beta "
    // is restored at 6 and the caret lands at 11.
    EXPECT_EQ(f.view.carets[0].caret, reps[0].pos + (long long)c.find.size())
        << "the caret goes after the first restored text";
    f.doc.UndoRedo(&f.view, false);
    EXPECT_EQ(qmtest::ReadFile(f.path), result);
    f.doc.UndoRedo(&f.view, true);
    EXPECT_EQ(qmtest::ReadFile(f.path), c.content) << "a second undo after redo";
    EXPECT_TRUE(f.doc.messages.empty());
    ASSERT_FALSE(f.doc.notices.empty());
    // The last notice comes from an undo, so the delta is original minus result. In "grow" three
    // replacements add 7 bytes each, and undo reports -21.
    EXPECT_EQ(f.doc.notices.back().sizeDelta, (long long)c.content.size() - (long long)result.size());
    // The working file is usable afterwards: the document reads the restored bytes.
    EXPECT_EQ(f.doc.GetWorkingFile().NonCachedLength(), (long long)c.content.size());
  }
}

TEST(MultiUndoReplay, WideTextsInAUtf16File) {
  ReplayFixture f;
  const std::string text = "caf\u00e9 au lait\ncaf\u00e9 cr\u00e8me\n";
  const std::string utf16 = ::FromUnicode(::ToUnicode(text, qmENCODING_UTF8), qmENCODING_UTF16LE);
  f.Open(utf16, qmENCODING_UTF16LE);
  const std::string find = ::FromUnicode(L"caf\u00e9", qmENCODING_UTF16LE);
  const std::string repl = ::FromUnicode(L"\u2615 coffee", qmENCODING_UTF16LE);
  // Step 2 keeps only matches that begin on a UTF-16 code unit; the two lie at bytes 0 and 26.
  std::vector<Replacement> reps = FindAll(utf16, find, repl, 2);
  ASSERT_EQ(reps.size(), 2u);
  f.Run(reps, false, true);
  const std::string result = qmtest::ReadFile(f.path);
  f.doc.UndoRedo(&f.view, true);
  EXPECT_EQ(qmtest::ReadFile(f.path), utf16);
  f.doc.UndoRedo(&f.view, false);
  EXPECT_EQ(qmtest::ReadFile(f.path), result);
  EXPECT_EQ(result, Apply(utf16, reps));
}

TEST(MultiUndoReplay, BigFileAcrossChunkBoundaries) {
  // About 3 MB of lines of varying length: replacements straddle every 1,024,000-byte boundary
  // somewhere, and the file grows by 2 bytes per line.
  const std::string path = qmtest::CachedFile("replay-lines-v1.txt", [](const std::string& tmp) {
    qmtest::WriteFile(tmp, Lines(120000, "0123456789abcdefghijklmn"));
  });
  std::string original = qmtest::ReadFile(path);
  // Plants a match from 3 bytes before each boundary to 3 bytes after it. Six bytes replace six,
  // so the size and the later boundaries stay put. Only the string in memory changes, not the
  // cached file.
  for (size_t b = 1024000; b + 8 < original.size(); b += 1024000) original.replace(b - 3, 6, " line ");
  ReplayFixture f;
  f.Open(original);
  std::vector<Replacement> reps = FindAll(original, " line ", " ~line~ ");
  int straddling = 0;
  for (const auto& r : reps)
    for (long long b = 1024000; b < (long long)original.size(); b += 1024000)
      straddling += r.pos < b && b < r.pos + 6;
  EXPECT_GE(straddling, 2) << "a replacement lies across every chunk boundary";
  f.Run(reps);
  const std::string result = qmtest::ReadFile(f.path);
  f.doc.UndoRedo(&f.view, true);
  // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both multi-megabyte
  // strings.
  EXPECT_TRUE(qmtest::ReadFile(f.path) == original);
  f.doc.UndoRedo(&f.view, false);
  EXPECT_TRUE(qmtest::ReadFile(f.path) == result);
}

TEST(MultiUndoReplay, ChangeMarksFollowUndoAndRedo) {
  ReplayFixture f;
  const std::string content = "keep\nabc one\nkeep\nabc two abc\nkeep\n";
  f.Open(content);
  const std::vector<LCI_STATE> before = Marks(f.doc, 5);
  // The texts contain no newline, so the file keeps its five lines and the mark vectors can be
  // compared index by index.
  f.Run(FindAll(content, "abc", "abcd"), true);
  const std::vector<LCI_STATE> after = Marks(f.doc, 5);
  EXPECT_NE(after, before);
  EXPECT_EQ(after[0], LCI_UNCHANGED);
  EXPECT_NE(after[1], LCI_UNCHANGED);
  EXPECT_NE(after[3], LCI_UNCHANGED);
  f.doc.UndoRedo(&f.view, true);
  EXPECT_EQ(Marks(f.doc, 5), before);
  f.doc.UndoRedo(&f.view, false);
  EXPECT_EQ(Marks(f.doc, 5), after);
}

TEST(MultiUndoReplay, FailedReplayKeepsTheFileAndTheRecord) {
  {
    SCOPED_TRACE("the new file cannot be written (a file size limit standing in for a full disk)");
    ReplayFixture f;
    const std::string content = Lines(20000, "abcdefghij");  // about 500 KB
    f.Open(content);
    f.Run(FindAll(content, "line", "l"));
    const std::string result = qmtest::ReadFile(f.path);
    const long long undoPos = f.doc.undoPos;
    {
      // Both the original and the shortened file are larger than this limit, so undo cannot write
      // its output. The inner block ends the limit before the later undo, which has to write the
      // full file.
      FileSizeLimit limit(100000);
      ASSERT_TRUE(limit.ok());
      f.doc.UndoRedo(&f.view, true);
    }
    EXPECT_TRUE(qmtest::ReadFile(f.path) == result) << "the file is untouched";
    EXPECT_EQ(f.doc.undoPos, undoPos) << "the record stays to be undone";
    ASSERT_EQ(f.doc.messages.size(), 1u);
    EXPECT_EQ(f.doc.messages[0], qmDocumentCore::kReplayFailedMessage);
    // The -A option also lists dot files, so a hidden temporary file would show up here.
    EXPECT_EQ(qmtest::Shell("ls -A '" + f.dir + "'").out, "work.txt\n") << "no file left behind";
    f.doc.UndoRedo(&f.view, true);
    EXPECT_TRUE(qmtest::ReadFile(f.path) == content) << "the kept record still undoes the run";
  }
  {
    SCOPED_TRACE("the file no longer holds the recorded text");
    ReplayFixture f;
    f.Open("one two one\n");
    f.Run(FindAll("one two one\n", "one", "111"));
    // The length is unchanged and the first "111" still matches; only the second differs. The
    // replay therefore has to compare the text itself, and a mismatch late in the list must not
    // leave the first replacement undone on disk.
    qmtest::WriteFile(f.path, "111 two 1X1\n");
    f.doc.UndoRedo(&f.view, true);
    EXPECT_EQ(qmtest::ReadFile(f.path), "111 two 1X1\n");
    EXPECT_EQ(f.doc.messages.size(), 1u);
    EXPECT_EQ(f.doc.undoPos, f.doc.undoEnd);
  }
}

}  // namespace

namespace {

TEST(MultiUndoReplay, CaretAfterPlayback) {
  // "aa" -> "XXXX" at 0, 6 and 12; the record's position is in the file before the run.
  const std::string content = "aa bb aa bb aa";
  struct Case {
    long long recordPos;
    long long afterUndo, afterRedo;
  };
  // Undo returns to the recorded position itself. Redo adds 2 for each replacement before it: 4
  // becomes 6. Position 7 lies in the text at 6, which moves to 8 and ends at 12; 13 lies in the
  // text at 12, which moves to 16 and ends at 20.
  const Case cases[] = {
      {-1, 2, 4},   // none: after the first replaced text
      {0, 0, 0},    // at the first replacement
      {4, 4, 6},    // between replacements: moved by the growth before it
      {7, 7, 12},   // inside a replaced text: after its replacement
      {13, 13, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recordPos);
    ReplayFixture f;
    f.Open(content);
    std::vector<Replacement> reps = FindAll(content, "aa", "XXXX");
    // Recorded by hand because Run passes -1 as the position, while this test hands its own to the
    // closing call.
    f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
    for (const auto& r : reps)
      ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, r.pos, 2, 4, r.oldText.data(), r.newText.data(),
                                      false, nullptr));
    qmtest::WriteFile(f.path, Apply(content, reps));
    f.doc.StartOrStopMultiUndo(&f.view, 0, false, c.recordPos, false, 0);
    f.doc.UndoRedo(&f.view, true);
    EXPECT_EQ(f.view.carets[0].caret, c.afterUndo);
    f.doc.UndoRedo(&f.view, false);
    EXPECT_EQ(f.view.carets[0].caret, c.afterRedo);
  }
}

TEST(MultiUndoReplay, ModifiedStateFollowsTheSavePoint) {
  ReplayFixture f;
  f.Open("one two one\n");
  f.Run(FindAll("one two one\n", "one", "1"));
  EXPECT_TRUE(f.doc.IsModified());
  // Stands in for a save without writing a file: the save point is set at the current undo
  // position and the modified flag is cleared.
  f.doc.UndoFileSave();  // saved after the run
  f.doc.Modify(false);
  f.doc.UndoRedo(&f.view, true);
  // Undo brings back the text as first opened, but that is no longer the saved state, so the
  // document counts as modified.
  EXPECT_TRUE(f.doc.IsModified());
  f.doc.UndoRedo(&f.view, false);
  EXPECT_FALSE(f.doc.IsModified()) << "back at the save point";
}

}  // namespace
