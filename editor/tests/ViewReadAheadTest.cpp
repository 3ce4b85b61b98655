// Page Down through a file before its line index exists, with the next segment read ahead on a
// worker while the pane shows the current one: the pages, segments and texts are those of a
// pane that reads every segment itself, on text of every kind, and a segment read ahead is
// never shown once the file changed after it was read (written through the document's file,
// rewritten through another descriptor with its size and modification time kept, replaced by
// another file), nor when the read asked for is another (a jump elsewhere).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../textctrl/tests/TextCtrlLinesFakes.h"
#include "DocumentFakes.h"
#include "qmFile.h"
#include "qmSegmentReadAhead.h"
#include "qmTextCtrlCore.h"
#include "qmViewCore.h"
#include "qmViewTextCtrlAdapter.h"

namespace {

// Sets how long a file must stand unchanged before it is read ahead, for one test.
struct SettleFor {
  long long saved = qmSegmentReadAhead::settleNs;
  explicit SettleFor(long long ns) { qmSegmentReadAhead::settleNs = ns; }
  ~SettleFor() { qmSegmentReadAhead::settleNs = saved; }
};

// Longer than the steps of the clock file times are taken from, and the settling time the tests
// set.
constexpr long long kTestSettleNs = 30000000;
void LetSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(45)); }

// The characters a fresh reader of the descriptor `fd` gets for the bytes [from, to).
std::wstring FileText(int fd, long long from, long long to, qmFileEncoding enc = qmENCODING_UTF8) {
  qmFile f;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (!f.OpenInFolder(AT_FDCWD, self.c_str(), wxString())) return L"<cannot open>";
  f.SetEncoding(enc);
  qmWideRoom room;
  long long start = from, end = 0;
  size_t produced = 0;
  bool ascii = false;
  if (to <= from) return std::wstring();
  if (!f.ReadUtf8Into(room, to - from, start, end, produced, ascii)) return L"<cannot read>";
  return std::wstring(room.data(), produced);
}

struct ReadAheadPane {
  TestDocument doc;
  qmViewHost host;
  qmViewCore core{&doc, host};
  textctrl_test::LinesCtrl ctrl;
  qmViewTextCtrlAdapter pane{&ctrl};
  std::string path;

  ReadAheadPane(const std::string& content, qmFileEOL eol, long long rows = 20, long long segment = 20000) {
    path = qmtest::MakeTempDir("readahead") + "/f.txt";
    qmtest::WriteFile(path, content);
    LetSettle();
    ctrl.Show(rows);
    EXPECT_TRUE(doc.OpenWorkingFile(wxString::FromUTF8(path), qmENCODING_UTF8, 0, eol, false, false));
    core.AddPane(&pane, 0);
    core.SetLineTypeOnPane(0, int(eol));
    qmViewData& d = core.Data(0);
    d.segBaseSize = d.segReadSize = segment;
    EXPECT_TRUE(core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0));
  }
  qmViewData& Data() { return core.Data(0); }
  std::wstring Shown() { return std::wstring(ctrl.lineData.text.data(), size_t(pane.GetTextLength())); }
  std::wstring InFile() { return FileText(doc.GetWorkingFile().fd(), Data().fileStartPos, Data().fileEndPos); }
};

// One walk: where each page starts, and each new segment's bounds and text.
struct Walk {
  std::vector<long long> firstVisible;
  std::vector<long long> starts, ends;
  std::vector<std::wstring> texts;
  std::vector<long long> widest;  // the control's widest line after each segment
  uint64_t taken = 0;
};

// Pages down to the end; `between(page)` runs after each page. Every segment shown must be what
// the file holds at its place then.
Walk PageDownToEnd(ReadAheadPane& p, const std::function<void(int)>& between = nullptr) {
  Walk w;
  long long start = p.Data().fileStartPos;
  for (int page = 0; page < 400000; ++page) {
    const long long before = p.core.FileFirstVisLinePosOnPane(0);
    p.core.ScrollVertOnPane(0, qmScrollPageDown, 0);
    const long long now = p.core.FileFirstVisLinePosOnPane(0);
    w.firstVisible.push_back(now);
    if (p.Data().fileStartPos != start) {
      start = p.Data().fileStartPos;
      w.starts.push_back(start);
      w.ends.push_back(p.Data().fileEndPos);
      w.texts.push_back(p.Shown());
      w.widest.push_back(p.ctrl.maxLineLength);
      EXPECT_TRUE(p.Shown() == p.InFile()) << "segment at " << start << ", page " << page;
    }
    if (now == before) break;
    if (between) between(page);
  }
  w.taken = p.core.ReadAheadsTaken();
  return w;
}

std::string Numbered(long long lines, const std::string& eol, const std::string& filler) {
  std::string s;
  for (long long i = 1; i <= lines; ++i) s += std::to_string(i) + filler + eol;
  return s;
}

// Files past the size up to which a pane counts the lines before its segment: the line index
// is not built on the way, as in a large file.
constexpr size_t kLargeFile = size_t(9) << 19;

std::string Large(const std::string& unit) {
  std::string s;
  while (s.size() < kLargeFile) s += unit;
  return s;
}

// Files of CR LF ends whose segments, read from the character before, start after characters
// of every kind: the LF of a pair, a byte of a character cut by a row's end, a zero, a byte that
// does not decode, a lone CR or LF.
struct CrLfFiles {
  std::string encoded, cutLines, mixed;
  CrLfFiles() {
    encoded = Large(Numbered(12000, "\r\n", std::string(" \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 \xC3x ") + char(0) + "\xFF"));
    std::string unit;
    for (int i = 0; i < 3; ++i) unit += Numbered(200, "\r\n", "") + std::string(size_t(4500 + 7 * i), 'a') + "\r\n";
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 4100 + 3 * i; ++k) unit += "\xC3\xA9";
      unit += "\r\n";
    }
    cutLines = Large(unit);
    mixed = Large(Numbered(3000, "\r\n", " a") + Numbered(50, "\r", " b") + Numbered(50, "\n", " c") + "\r\r\n\n\r\n");
  }
};

}  // namespace

TEST(ViewReadAhead, PageDownShowsWhatAPaneReadingEverySegmentShows) {
  std::string invalid;
  for (int i = 0; i < 600; ++i) invalid += std::string("ok ") + char(0xC3) + "x " + char(0) + char(0xFF) + "\n";
  std::string longLines;
  for (int i = 0; i < 4; ++i) longLines += std::string(size_t(7000 + i), char('a' + i)) + "\n" + Numbered(300, "\n", "");
  const CrLfFiles crlf;
  struct Case {
    const char* name;
    std::string content;
    qmFileEOL eol;
  } cases[] = {
      {"ASCII lines", Large(Numbered(40000, "\n", "")), qmEOL_LF},
      {"UTF-8 of two, three and four bytes",
       Large(Numbered(15000, "\n", " \xC3\xA9t\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80")), qmEOL_LF},
      {"CR LF ends", Large(Numbered(30000, "\r\n", " x")), qmEOL_CRLF},
      {"CR LF ends, UTF-8, invalid UTF-8 and zeros", crlf.encoded, qmEOL_CRLF},
      {"CR LF ends, lines cut into rows", crlf.cutLines, qmEOL_CRLF},
      {"CR LF ends among lone CRs and LFs", crlf.mixed, qmEOL_CRLF},
      {"CR ends", Large(Numbered(30000, "\r", " x")), qmEOL_CR},
      {"invalid UTF-8 and zeros", Large(invalid), qmEOL_LF},
      {"lines longer than a segment", Large(longLines), qmEOL_LF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk plain, ahead;
    {
      SettleFor never(LLONG_MAX);
      ReadAheadPane p(c.content, c.eol);
      plain = PageDownToEnd(p);
      EXPECT_EQ(plain.taken, 0u);
    }
    {
      SettleFor soon(kTestSettleNs);
      ReadAheadPane p(c.content, c.eol);
      ahead = PageDownToEnd(p);
      EXPECT_EQ(p.Data().fileEndPos, static_cast<long long>(c.content.size()));
    }
    EXPECT_GT(plain.starts.size(), 10u);
    // Most segments come from a read ahead.
    EXPECT_GT(ahead.taken * 2, plain.starts.size());
    EXPECT_EQ(ahead.firstVisible, plain.firstVisible);
    EXPECT_EQ(ahead.starts, plain.starts);
    EXPECT_EQ(ahead.ends, plain.ends);
    EXPECT_TRUE(ahead.texts == plain.texts);
  }
}

// A line longer than a segment is cut into rows of the maximum line length; a page of them may
// hold more than the segment does. Page Down still goes on to the file's end, each page starting
// where the one before ended or before, and every segment shown is what the file holds there.
TEST(ViewReadAhead, PageDownReachesTheEndPastLinesLongerThanASegment) {
  const long long savedColumns = qmTextCtrlCore::cfgMaxColumns;
  auto repeated = [](const std::string& unit, size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += unit;
    return s;
  };
  // `before` bytes of short lines, the long line, and short lines up to a large file.
  auto withLine = [](size_t before, const std::string& line, const std::string& eol) {
    std::string s = Numbered(static_cast<long long>(before / 4), eol, "");
    s.resize(std::min(s.size(), before));
    while (!s.empty() && s.back() != '\n' && s.back() != '\r') s.pop_back();
    s += line + eol;
    for (long long i = 1; s.size() < kLargeFile; ++i) s += std::to_string(i) + eol;
    return s;
  };
  // Characters of 1, 2 and 3 bytes.
  const std::string mixed = repeated("a\xC3\xA9\xE4\xB8\xAD", 170000), twiceMixed = mixed + mixed;
  struct Case {
    const char* name;
    std::string content;
    qmFileEOL eol;
    long long rows, columns, segment;
  } cases[] = {
      {"a line just under a segment", withLine(50000, std::string(19990, 'x'), "\n"), qmEOL_LF, 20, 4097, 20000},
      {"a line just over a segment read", withLine(0, std::string(25000, 'x'), "\n"), qmEOL_LF, 20, 4097, 20000},
      {"a line of twice a segment", withLine(10000, std::string(40000, 'x'), "\n"), qmEOL_LF, 20, 4097, 20000},
      {"a line of twice a segment, CR LF ends", withLine(10000, std::string(40000, 'x'), "\r\n"), qmEOL_CRLF, 20,
       4097, 20000},
      {"a long line far in, CR LF ends", withLine(1000000, std::string(60000, 'x'), "\r\n"), qmEOL_CRLF, 20, 4097,
       20000},
      {"a long line of 2-byte characters", withLine(50000, repeated("\xC3\xA9", 30000), "\n"), qmEOL_LF, 20, 4097,
       20000},
      {"a long line of 3-byte characters, CR LF ends", withLine(50000, repeated("\xE4\xB8\xAD", 30000), "\r\n"),
       qmEOL_CRLF, 20, 4097, 20000},
      // The editor's own segment size: read in bytes, a segment of 3-byte characters holds
      // fewer rows than a page of 40 with the longest line left as it is.
      {"a line of 3-byte characters longer than a real segment",
       withLine(300000, repeated("\xE4\xB8\xAD", 300000), "\n"), qmEOL_LF, 40, 4097, 410000},
      // The same with the longest line the settings allow.
      {"a line of mixed characters longer than a real segment", withLine(300000, mixed, "\n"), qmEOL_LF, 40, 20001,
       410000},
      {"a longer one with CR LF ends and rows of 10,000", withLine(300000, twiceMixed, "\r\n"), qmEOL_CRLF, 60, 10001,
       410000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmTextCtrlCore::cfgMaxColumns = c.columns;
    std::vector<long long> firsts[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
      SettleFor settle(ahead ? kTestSettleNs : LLONG_MAX);
      ReadAheadPane p(c.content, c.eol, c.rows, c.segment);
      // The file position just past the last row on screen.
      auto endOfScreen = [&p] {
        const long long last = p.ctrl.editor.lastVisibleLine;
        const long long index =
            last + 1 < p.ctrl.lineCount ? p.ctrl.lineData.lines[size_t(last + 1)].start : p.ctrl.textLength;
        return p.core.Char2FilePosOnPane(0, index);
      };
      long long screenEnd = endOfScreen();
      for (int page = 0; page < 400000; ++page) {
        const long long before = p.core.FileFirstVisLinePosOnPane(0);
        const long long start = p.Data().fileStartPos;
        p.core.ScrollVertOnPane(0, qmScrollPageDown, 0);
        const long long now = p.core.FileFirstVisLinePosOnPane(0);
        if (p.Data().fileStartPos != start) EXPECT_TRUE(p.Shown() == p.InFile()) << "segment at " << p.Data().fileStartPos;
        ASSERT_LE(now, screenEnd) << "page " << page << " skips the file from " << screenEnd;
        screenEnd = endOfScreen();
        firsts[ahead].push_back(now);
        if (now == before) break;
      }
      EXPECT_EQ(p.Data().fileEndPos, static_cast<long long>(c.content.size()));
      EXPECT_EQ(screenEnd, static_cast<long long>(c.content.size()));
    }
    EXPECT_EQ(firsts[1], firsts[0]);
  }
  qmTextCtrlCore::cfgMaxColumns = savedColumns;
}

TEST(ViewReadAhead, AChangeOfTheFileAfterTheReadAheadIsShownAsTheFileNowIs) {
  SettleFor soon(kTestSettleNs);
  const std::string content = Large(Numbered(40000, "\n", " line"));
  // Each change writes over the bytes the next segment will hold (its place is known from the
  // segment shown: reads move on by less than a segment) and leaves the file's size as it was.
  auto nextSegment = [](ReadAheadPane& p) { return p.Data().fileEndPos + 200; };
  struct Case {
    const char* name;
    std::function<void(ReadAheadPane&)> change;
  } cases[] = {
      {"written through the document's file",
       [&](ReadAheadPane& p) {
         qmFile& f = p.doc.GetWorkingFile();
         const std::vector<char> bytes(100, 'W');
         ASSERT_TRUE(f.WriteBufToFile(bytes, 100, nextSegment(p), nextSegment(p) + 100, nullptr));
       }},
      {"rewritten through another descriptor, size and modification time kept",
       [&](ReadAheadPane& p) {
         struct stat before;
         ASSERT_EQ(::stat(p.path.c_str(), &before), 0);
         const int fd = ::open(p.path.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         const std::string bytes(100, 'R');
         ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(nextSegment(p))), ssize_t(bytes.size()));
         const struct timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(::futimens(fd, times), 0);
         ::close(fd);
         struct stat after;
         ASSERT_EQ(::stat(p.path.c_str(), &after), 0);
         ASSERT_EQ(after.st_size, before.st_size);
         ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
       }},
      {"a jump elsewhere", [&](ReadAheadPane& p) {
         ASSERT_TRUE(p.core.NewFilePosOnPane(0, p.Data().fileEndPos + 300000, qmScreenTop, false, false, 0));
       }},
      {"replaced by another file of the same size",
       [&](ReadAheadPane& p) {
         std::string other(content.size(), 'N');
         qmtest::WriteFile(p.path + ".new", other);
         ASSERT_EQ(::rename((p.path + ".new").c_str(), p.path.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadAheadPane p(content, qmEOL_LF);
    int changes = 0;
    uint64_t takenBefore = 0;
    bool justChanged = false;
    long long start = p.Data().fileStartPos;
    // A change right after a segment read, when the next is being read ahead; the read after it
    // must not take it. A few segments later the file is settled again and reads ahead resume.
    PageDownToEnd(p, [&](int) {
      if (p.Data().fileStartPos == start) return;
      start = p.Data().fileStartPos;
      if (justChanged) EXPECT_EQ(p.core.ReadAheadsTaken(), takenBefore) << "a read ahead taken after change " << changes;
      justChanged = false;
      if (changes >= 3) return;
      ++changes;
      LetSettle();
      // The next segment is read ahead (the file settled), then the file changes.
      p.core.ReadAheadOnPane(0);
      LetSettle();
      c.change(p);
      EXPECT_TRUE(p.Shown() == p.InFile()) << "after change " << changes;
      takenBefore = p.core.ReadAheadsTaken();
      justChanged = true;
    });
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(p.Data().fileEndPos, static_cast<long long>(content.size()));
  }
}

namespace {

// Turns on the check of every display-line table a control takes from a read ahead against its
// own build of the same text, for one test.
struct CheckPreparedLines {
  long long checked = qmTextCtrlCore::preparedLinesChecked.load();
  long long differing = qmTextCtrlCore::preparedLinesDiffering.load();
  CheckPreparedLines() { qmTextCtrlCore::checkPreparedLines = true; }
  ~CheckPreparedLines() { qmTextCtrlCore::checkPreparedLines = false; }
  long long Checked() const { return qmTextCtrlCore::preparedLinesChecked.load() - checked; }
  long long Differing() const { return qmTextCtrlCore::preparedLinesDiffering.load() - differing; }
};

// The display lines of the control's text as they stand, to be compared with a rebuild.
struct Layout {
  long long lineCount = 0;
  std::vector<std::vector<long long>> records;
  explicit Layout(const qmTextCtrlCore& c) : lineCount(c.lineCount) {
    for (long long k = 0; k <= c.lineCount; ++k) {
      const LB& r = c.lineData.lines[size_t(k)];
      const LS& ls = c.lineData.Syntax(r);
      records.push_back({r.start, r.lineNumber, r.terminatorBefore, r.continuation ? 1 : 0, r.hidden ? 1 : 0,
                         r.nextVisible, r.prevVisible, r.hiddenBefore, r.wrapIndent, ls.language, ls.blockComment});
    }
  }
  bool operator==(const Layout& o) const { return lineCount == o.lineCount && records == o.records; }
};

// Pages down until the pane reads a new segment.
void PageDownToNextSegment(ReadAheadPane& p) {
  const long long start = p.Data().fileStartPos;
  for (int i = 0; i < 10000 && p.Data().fileStartPos == start; ++i) p.core.ScrollVertOnPane(0, qmScrollPageDown, 0);
}

}  // namespace

TEST(ViewReadAhead, DisplayLinesBuiltWithTheReadAreThoseTheControlBuilds) {
  std::string invalid;
  for (int i = 0; i < 600; ++i) invalid += std::string("ok ") + char(0xC3) + "x " + char(0) + char(0xFF) + "\n";
  std::string longLines;
  for (int i = 0; i < 4; ++i) longLines += std::string(size_t(7000 + i), char('a' + i)) + "\n" + Numbered(300, "\n", "");
  std::string tabsAndPages;
  for (int i = 0; i < 500; ++i) tabsAndPages += "a\tb\t\tc " + std::to_string(i) + "\n\f\n" + std::string(size_t(i % 90), 'x') + "\f\n";
  const CrLfFiles crlf;
  struct Case {
    const char* name;
    std::string content;
    qmFileEOL eol;
    bool pageBreaks;
  } cases[] = {
      {"ASCII lines", Large(Numbered(40000, "\n", "")), qmEOL_LF, false},
      {"UTF-8 of two, three and four bytes",
       Large(Numbered(15000, "\n", " \xC3\xA9t\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80")), qmEOL_LF, false},
      {"CR LF ends", Large(Numbered(30000, "\r\n", " x")), qmEOL_CRLF, false},
      {"CR LF ends, UTF-8, invalid UTF-8 and zeros", crlf.encoded, qmEOL_CRLF, false},
      {"CR LF ends, lines cut into rows", crlf.cutLines, qmEOL_CRLF, false},
      {"CR LF ends among lone CRs and LFs", crlf.mixed, qmEOL_CRLF, false},
      {"CR ends", Large(Numbered(30000, "\r", " x")), qmEOL_CR, false},
      {"invalid UTF-8 and zeros", Large(invalid), qmEOL_LF, false},
      {"lines longer than a segment", Large(longLines), qmEOL_LF, false},
      {"tabs and page breaks shown", Large(tabsAndPages), qmEOL_LF, true},
      {"one long line before short ones", std::string(3000, 'L') + "\n" + Large(Numbered(40000, "\n", "")), qmEOL_LF,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk plain, ahead;
    {
      SettleFor never(LLONG_MAX);
      ReadAheadPane p(c.content, c.eol);
      p.ctrl.fixedPitch = true;
      p.ctrl.showPageBreaks = c.pageBreaks;
      plain = PageDownToEnd(p);
    }
    CheckPreparedLines check;
    {
      SettleFor soon(kTestSettleNs);
      ReadAheadPane p(c.content, c.eol);
      p.ctrl.fixedPitch = true;
      p.ctrl.showPageBreaks = c.pageBreaks;
      ahead = PageDownToEnd(p);
    }
    // The segments past the first 4 MiB take the lines built with their read.
    EXPECT_GT(check.Checked(), 3);
    EXPECT_EQ(check.Differing(), 0);
    EXPECT_EQ(ahead.firstVisible, plain.firstVisible);
    EXPECT_EQ(ahead.starts, plain.starts);
    EXPECT_TRUE(ahead.texts == plain.texts);
    EXPECT_EQ(ahead.widest, plain.widest);
  }
}

TEST(ViewReadAhead, DisplayLinesBuiltAheadAreLeftWhenTheControlOrTheFileChanged) {
  SettleFor soon(kTestSettleNs);
  std::string unit;
  for (int i = 0; i < 300; ++i) unit += "a\tb " + std::to_string(i) + "\f" + std::string(size_t(i % 70), 'y') + "\n";
  const std::string content = Large(unit);
  const long long saved = qmTextCtrlCore::cfgMaxColumns;
  struct Case {
    const char* name;
    std::function<void(ReadAheadPane&)> change;
    bool taken;
  } cases[] = {
      {"nothing changed", [](ReadAheadPane&) {}, true},
      {"page breaks shown", [](ReadAheadPane& p) { p.ctrl.showPageBreaks = true; }, false},
      {"other tab stops", [](ReadAheadPane& p) { p.ctrl.tabStops = {8}; }, false},
      {"proportional font", [](ReadAheadPane& p) { p.ctrl.fixedPitch = false; }, false},
      {"fewer columns a line", [](ReadAheadPane&) { qmTextCtrlCore::cfgMaxColumns = 40; }, false},
      {"folding marks left on the records without a hook to set them",
       [](ReadAheadPane& p) {
         // Line numbers known: the hook marks the records, and then goes.
         p.ctrl.hooks_.haveDocument = true;
         p.ctrl.hooks_.foldable = {p.ctrl.lineData.lines[1].lineNumber, p.ctrl.lineData.lines[3].lineNumber};
         p.ctrl.SetSegLineNumKnown(false);
         p.ctrl.SetSegLineNumKnown(true);
         p.ctrl.hooks_.haveDocument = false;
       },
       false},
      {"the file written", [](ReadAheadPane& p) {
         qmFile& f = p.doc.GetWorkingFile();
         const std::vector<char> bytes(100, 'W');
         ASSERT_TRUE(f.WriteBufToFile(bytes, 100, p.Data().fileEndPos + 200, p.Data().fileEndPos + 300, nullptr));
       },
       false},
      {"the file rewritten by another program, size and modification time kept",
       [](ReadAheadPane& p) {
         struct stat before;
         ASSERT_EQ(::stat(p.path.c_str(), &before), 0);
         const int fd = ::open(p.path.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         const std::string bytes(100, '\n');
         ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(p.Data().fileEndPos + 200)), ssize_t(bytes.size()));
         const struct timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(::futimens(fd, times), 0);
         ::close(fd);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadAheadPane p(content, qmEOL_LF);
    p.ctrl.fixedPitch = true;
    // Past the part of the file whose segments count their line numbers.
    while (p.Data().fileStartPos <= qmViewCore::kLineCountAhead + 100000) PageDownToNextSegment(p);
    LetSettle();
    p.core.ReadAheadOnPane(0);
    LetSettle();
    c.change(p);
    PageDownToNextSegment(p);
    EXPECT_EQ(p.ctrl.TookPreparedLines(), c.taken);
    EXPECT_TRUE(p.Shown() == p.InFile());
    // What the control holds is what it builds for its text now.
    const Layout shown(p.ctrl);
    p.ctrl.SetLineBreaks();
    EXPECT_TRUE(Layout(p.ctrl) == shown);
    qmTextCtrlCore::cfgMaxColumns = saved;
  }
}
