// Tabs and spaces conversions through a real document and view: files of more than two chunks in
// several encodings and with CR LF ends against iconv and expand, one undo step that restores the
// bytes and the selection, the caret and the top line kept, the refusals, a column block, and a
// failed write or a cancel leaving the file as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "Abortable.h"
#include "ReIndentTestLanguages.h"
#include "ViewEditFakes.h"
#include "qmConfig.h"
#include "qmFoldStringScope.h"
#include "qmLineStarts.h"
#include "qmReIndentLines.h"
#include "qmTextTransforms.h"

using qmtest::MakeTempDir;

namespace {

bool ConvertTestShell(const std::string& command) { return std::system(command.c_str()) == 0; }

// Seeded lines of words, tabs and blanks, at most 200 characters; `lines` lines.
std::string ConvertTestText(unsigned seed, int lines, bool latin) {
  std::mt19937 rng(seed);
  std::string text;
  for (int l = 0; l < lines; ++l) {
    std::string line;
    while (line.size() < 200 && rng() % 9 != 0) {
      switch (rng() % 4) {
        case 0: line += '\t'; break;
        case 1: line.append(2 + rng() % 5, ' '); break;
        default:
          for (unsigned k = 1 + rng() % 6; k > 0; --k) {
            if (latin && rng() % 9 == 0)
              line += "\xc3\xa9";  // é
            else
              line += char('a' + rng() % 26);
          }
      }
    }
    text += line + "\n";
  }
  return text;
}

struct ConvertEncoding {
  const char* iconvName;
  qmFileEncoding encoding;
  bool crlf;
};

qmFileEncoding ConvertTest1252() { return GetEncodingIdFromCommonName(wxT("WIN-1252")); }

// An abort request raised once the conversion has passed a given share of its range.
class ConvertTestCancel : public ConversionTestCancel {
 public:
  explicit ConvertTestCancel(double at) : at(at) {}
  bool CancelNow(long long done, long long total) override {
    if (doc && !doc->IsReadOnly()) writableWhileRunning = true;
    return total > 0 && double(done) >= at * double(total);
  }
  double at;
  qmDocumentCore* doc = nullptr;
  bool writableWhileRunning = false;
};

// ASCII letters of every line raised through the frame, the whole line one changed run where it
// holds one; the conversion tells the frame or not that its lines' outputs hold no line ends of
// their own, and appends each line to the frame's list or writes it into the room the frame
// gives it.
class ConvertTestUpperLines : public qmLineConversion {
 public:
  explicit ConvertTestUpperLines(bool keepsEnds, bool intoRoom = false) : keepsEnds(keepsEnds), intoRoom(intoRoom) {}
  void ConvertLine(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                   std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    const long long at = (long long)out.size();
    out.resize(size_t(at + length));
    ConvertLineInto(line, length, window, continued, out.data() + at, at, runs);
  }
  bool WritesIntoRoom() const override { return intoRoom; }
  long long ConvertLineInto(const wchar_t* line, long long length, const qmLineWindow&, bool, wchar_t* o,
                            long long outAt, std::vector<qmTextRun>& runs) override {
    bool letter = false;
    for (long long i = 0; i < length; ++i) {
      const bool lower = line[i] >= L'a' && line[i] <= L'z';
      letter = letter || lower;
      o[i] = lower ? wchar_t(line[i] - 0x20) : line[i];
    }
    if (letter) qmAddTextRun(runs, 0, length, outAt, length);
    return length;
  }
  wxString ErrorMessage() const override { return "upper case"; }
  bool KeepsLineEnds() const override { return keepsEnds; }

 private:
  bool keepsEnds, intoRoom;
};

class ViewConvert : public ::testing::Test {
 protected:
  std::string dir = MakeTempDir("view-convert");
  EditFixture fx;

  // Writes UTF-8 text as `path` in the encoding (and with CR LF), opens it with tab stops.
  bool OpenText(const std::string& name, const std::string& utf8, const ConvertEncoding& e,
                std::vector<long long> stops = {4}) {
    return OpenTextIn(fx, name, utf8, e, std::move(stops));
  }
  bool OpenTextIn(EditFixture& f, const std::string& name, const std::string& utf8, const ConvertEncoding& e,
                  std::vector<long long> stops = {4}) {
    path = dir + "/" + name;
    qmtest::WriteFile(path + ".utf8", utf8);
    std::string cmd = "iconv -f UTF-8 -t " + std::string(e.iconvName) + " '" + path + ".utf8' > '" + path + "'";
    if (!ConvertTestShell(cmd)) return false;
    if (e.crlf && !ConvertTestShell("unix2dos -q '" + path + "'")) return false;
    if (!f.Open(path, e.encoding, 0, e.crlf ? qmEOL_CRLF : qmEOL_LF)) return false;
    qmViewTypeSettings settings;
    settings.tabStops = std::move(stops);
    f.Core().ApplyTypeSettingsOnPane(0, settings);
    return true;
  }
  // The original file through iconv, a filter and back. The filter sees ISO-8859-1, one byte
  // a character, since expand and unexpand count bytes as columns.
  std::string Reference(const ConvertEncoding& e, const std::string& filter) {
    std::string cmd = "iconv -f " + std::string(e.iconvName) + " -t ISO-8859-1 '" + path + "'";
    if (e.crlf) cmd = "tr -d '\\r' < '" + path + "' | iconv -f " + e.iconvName + " -t ISO-8859-1";
    cmd += " | " + filter + " | iconv -f ISO-8859-1 -t " + e.iconvName + " > '" + path + ".ref'";
    EXPECT_TRUE(ConvertTestShell(cmd));
    if (e.crlf) EXPECT_TRUE(ConvertTestShell("unix2dos -q '" + path + ".ref'"));
    return qmtest::ReadFile(path + ".ref");
  }
  long long UndoEnd() { return fx.doc.undoEnd; }
  static std::vector<uint32_t> MarkedLines(EditFixture& f) { return EditMarkedLines(f); }
  // The working file with the pane's edits written back.
  std::string Saved(EditFixture& f) {
    f.Host().UpdateFile();
    return qmtest::ReadFile(path);
  }
  // `text` opened as `name` in two fixtures and converted by `convert`, given the fixture and
  // false in the first, true in the second: the files, the histories and the marks agree, the
  // file changed, and in each undo gives back the file and redo the conversion.
  void ExpectFormsAgree(const std::string& name, const std::string& text, const ConvertEncoding& e,
                        const std::function<bool(EditFixture&, bool)>& convert) {
    EditFixture forms[2];
    std::string before, files[2];
    for (int form = 0; form < 2; ++form) {
      EditFixture& f = forms[form];
      ASSERT_TRUE(OpenTextIn(f, name + "-" + std::to_string(form), text, e));
      before = qmtest::ReadFile(path);
      ASSERT_TRUE(convert(f, form == 1));
      files[form] = Saved(f);
      f.doc.RestoreUndo(f.Undo());
      EXPECT_TRUE(Saved(f) == before) << "undo did not give back the file";
      f.doc.EditRedo(f.Undo());
      EXPECT_TRUE(Saved(f) == files[form]) << "redo did not give the conversion";
    }
    EXPECT_TRUE(files[0] == files[1]);
    EXPECT_TRUE(files[1] != before);
    EXPECT_TRUE(forms[0].doc.TakeHistory() == forms[1].doc.TakeHistory());
    EXPECT_EQ(MarkedLines(forms[0]), MarkedLines(forms[1]));
  }
  // Upper case of the whole file of `fx` gives `want`; undo gives back `before`, redo `want`.
  void ExpectWholeUpperCase(const std::string& before, const std::string& want) {
    qmViewCore& core = fx.Core();
    core.SetSelectPosOnPane(0, 0, fx.doc.GetFileSize(), true, false, false, true, true);
    EXPECT_TRUE(core.ConvertCase(qmCMD_UPPER_CASE));
    EXPECT_TRUE(Saved(fx) == want) << "upper case differs from the expected bytes";
    fx.doc.RestoreUndo(fx.Undo());
    EXPECT_TRUE(Saved(fx) == before) << "undo did not give back the file";
    fx.doc.EditRedo(fx.Undo());
    EXPECT_TRUE(Saved(fx) == want) << "redo did not give the conversion";
  }
  std::string path;
};

TEST_F(ViewConvert, WholeFilesOfSeveralChunksMatchExpandThroughEveryEncoding) {
  const ConvertEncoding encodings[] = {
      {"UTF-8", qmENCODING_UTF8, false},     {"UTF-16LE", qmENCODING_UTF16LE, false},
      {"UTF-16BE", qmENCODING_UTF16BE, false}, {"UTF-32LE", qmENCODING_UTF32LE, false},
      {"WINDOWS-1252", ConvertTest1252(), false}, {"UTF-8", qmENCODING_UTF8, true},
  };
  // More than two chunks of 1,024,000 characters.
  const std::string text = ConvertTestText(7, 85000, true);
  ASSERT_GT(text.size(), 2200000u);
  int k = 0;
  for (const ConvertEncoding& e : encodings) {
    SCOPED_TRACE(std::string(e.iconvName) + (e.crlf ? " CR LF" : ""));
    EditFixture f;
    ASSERT_TRUE(OpenTextIn(f, "whole" + std::to_string(k++), text, e));
    const std::string before = qmtest::ReadFile(path);
    const std::string want = Reference(e, "expand -t 4");
    qmViewCore& core = f.Core();
    // The caret before the first letter of line 20,000; the top line where it is.
    const long long line = 20000;
    const long long lineStart = core.GetOffsetOfLineOnPane(0, line);
    core.NewFilePosOnPane(0, lineStart, qmScreenTop, true, false, 0);
    core.SetSelectPosOnPane(0, lineStart, lineStart, true, false, false, true, true);
    const long long topLine = core.GetLineFromFilePosOnPane(0, core.FileFirstVisLinePosOnPane(0), false);

    EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
    const std::string after = qmtest::ReadFile(path);
    EXPECT_TRUE(after == want) << "converted file differs from expand's";
    EXPECT_EQ(core.GetFileCurPosOnPane(0, 0), core.GetOffsetOfLineOnPane(0, line));
    EXPECT_FALSE(core.IsSelectionActiveOnPane(0, 0));
    EXPECT_EQ(core.GetLineFromFilePosOnPane(0, core.FileFirstVisLinePosOnPane(0), false), topLine);

    f.doc.RestoreUndo(f.Undo());
    EXPECT_TRUE(qmtest::ReadFile(path) == before) << "undo did not restore the bytes";
    f.doc.EditRedo(f.Undo());
    EXPECT_TRUE(qmtest::ReadFile(path) == want) << "redo did not give the result";
    if (e.encoding == qmENCODING_UTF16LE) {
      // Back to tabs keeps every column: expanded again, the file is the same.
      EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_SPACES_TO_TABS_ALL), qmConversionOutcome::Converted);
      EXPECT_TRUE(qmtest::ReadFile(path) != want);
      EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
      EXPECT_TRUE(qmtest::ReadFile(path) == want) << "spaces to tabs and back changed the text";
    }
  }
}

// The caret and the top line follow a conversion that grows the text wherever they stand: in
// the first chunk, in a later one or the last, at the first line, with all before them or all
// after them converted in whole chunks, and with the whole file selected (the top line alone).
TEST_F(ViewConvert, CaretAndTopLineFollowTheGrowthOfEveryChunkBeforeThem) {
  struct Case {
    long long caretLine, topLine;
    bool selectAll;
  };
  const Case cases[] = {{0, 0, false},         {20000, 20000, false}, {50000, 3, false}, {3, 60000, false},
                        {84000, 45000, false}, {84999, 84999, false}, {0, 70000, true},  {0, 1, true}};
  const std::string text = ConvertTestText(11, 85000, true);
  ASSERT_GT(text.size(), 2200000u);
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "caret line " << c.caretLine << " top line " << c.topLine << " all "
                                      << c.selectAll);
    EditFixture f;
    ASSERT_TRUE(OpenTextIn(f, "follow" + std::to_string(k++), text, {"UTF-8", qmENCODING_UTF8, false}));
    const std::string before = qmtest::ReadFile(path);
    const std::string want = Reference({"UTF-8", qmENCODING_UTF8, false}, "expand -t 4");
    qmViewCore& core = f.Core();
    const long long caretAt = core.GetOffsetOfLineOnPane(0, c.caretLine);
    core.NewFilePosOnPane(0, core.GetOffsetOfLineOnPane(0, c.topLine), qmScreenTop, true, false, 0);
    const long long topLine = core.GetLineFromFilePosOnPane(0, core.FileFirstVisLinePosOnPane(0), false);
    if (c.selectAll)
      core.SetSelectPosOnPane(0, 0, f.doc.GetFileSize(), true, false, false, true, true);
    else
      core.SetSelectPosOnPane(0, caretAt, caretAt, true, false, false, true, true);

    EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
    EXPECT_TRUE(qmtest::ReadFile(path) == want) << "converted file differs from expand's";
    EXPECT_EQ(core.GetLineFromFilePosOnPane(0, core.FileFirstVisLinePosOnPane(0), false), topLine);
    EXPECT_EQ(core.FileFirstVisLinePosOnPane(0), core.GetOffsetOfLineOnPane(0, topLine));
    if (c.selectAll) {
      EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), 0);
      EXPECT_EQ(core.GetFileSelEndPosOnPane(0, 0), (long long)want.size());
    } else {
      EXPECT_EQ(core.GetFileCurPosOnPane(0, 0), core.GetOffsetOfLineOnPane(0, c.caretLine));
    }
    f.doc.RestoreUndo(f.Undo());
    EXPECT_TRUE(qmtest::ReadFile(path) == before) << "undo did not restore the bytes";
  }
}

// A conversion reads its chunks in pieces of 128 KiB and a line that a piece does not hold whole
// again in a chunk of the full size. Short lines with tabs, which pieces end inside of, lines
// just shorter and longer than a piece and up to five pieces long, a CR or a two-byte character
// as a piece's last byte: in every encoding the file is expand's for the lines tabs to spaces
// converts (up to qmTABS_MAX_LINE characters; longer ones stay as they are), then upper case
// gives its letters, and both steps undo and redo byte for byte.
std::string PiecesTestExpand(const std::string& line) {
  std::string out;
  long long column = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      out.append(size_t(4 - column % 4), ' ');
      column += 4 - column % 4;
      continue;
    }
    out += line[i];
    if ((uint8_t(line[i]) & 0xC0) != 0x80) ++column;  // a character's first byte
  }
  return out;
}

std::string PiecesTestUpper(std::string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = char(text[i] - 'a' + 'A');
    if (text.compare(i, 2, "\xc3\xa9") == 0) text[i + 1] = '\x89';  // é to É
  }
  return text;
}

TEST_F(ViewConvert, LinesAroundTheReadPiecesConvertAsInWholeChunks) {
  constexpr long long kPiece = 128 << 10;
  std::mt19937 rng(23);
  std::string text, tabsWant;
  for (int l = 0; l < 2400; ++l) {
    // Mostly short lines; now and then one about a piece long or longer.
    const long long longLengths[] = {kPiece - 8 + (long long)(rng() % 16), kPiece + (long long)(rng() % 500000),
                                     2 * kPiece - 8 + (long long)(rng() % 16), qmTABS_MAX_LINE - 1 + (long long)(rng() % 3)};
    const long long length = l % 100 == 99 ? longLengths[(l / 100) % 4] : (long long)(rng() % 300);
    std::string line;
    long long characters = 0;
    for (; characters < length; ++characters) {
      switch (rng() % 5) {
        case 0: line += '\t'; break;
        case 1: line += "\xc3\xa9"; break;  // é
        case 2: line += ' '; break;
        default: line += char('a' + rng() % 26);
      }
    }
    text += line + "\n";
    tabsWant += (characters <= qmTABS_MAX_LINE ? PiecesTestExpand(line) : line) + "\n";
  }
  const ConvertEncoding encodings[] = {{"UTF-8", qmENCODING_UTF8, false},
                                       {"UTF-8", qmENCODING_UTF8, true},
                                       {"UTF-16LE", qmENCODING_UTF16LE, false},
                                       {"WINDOWS-1252", ConvertTest1252(), true}};
  int k = 0;
  for (const ConvertEncoding& e : encodings) {
    SCOPED_TRACE(std::string(e.iconvName) + (e.crlf ? " CR LF" : ""));
    const std::string name = "pieces" + std::to_string(k++);
    // The UTF-8 text in the encoding, as OpenTextIn writes it.
    auto encoded = [&](const std::string& suffix, const std::string& utf8) {
      const std::string at = dir + "/" + name + suffix;
      qmtest::WriteFile(at + ".utf8", utf8);
      EXPECT_TRUE(ConvertTestShell("iconv -f UTF-8 -t " + std::string(e.iconvName) + " '" + at + ".utf8' > '" + at + "'"));
      if (e.crlf) EXPECT_TRUE(ConvertTestShell("unix2dos -q '" + at + "'"));
      return qmtest::ReadFile(at);
    };
    const std::string upperWant = encoded("-upper", PiecesTestUpper(tabsWant));
    const std::string tabsWantFile = encoded("-tabs", tabsWant);
    EditFixture g;
    ASSERT_TRUE(OpenTextIn(g, name, text, e));
    const std::string before = qmtest::ReadFile(path);
    qmViewCore& core = g.Core();
    EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
    EXPECT_TRUE(qmtest::ReadFile(path) == tabsWantFile) << "tabs to spaces differs from expand's";
    core.SetSelectPosOnPane(0, 0, g.doc.GetFileSize(), true, false, false, true, true);
    EXPECT_TRUE(core.ConvertCase(qmCMD_UPPER_CASE));
    EXPECT_TRUE(qmtest::ReadFile(path) == upperWant) << "upper case differs";
    g.doc.RestoreUndo(g.Undo());
    EXPECT_TRUE(qmtest::ReadFile(path) == tabsWantFile) << "undo of upper case did not restore the bytes";
    g.doc.RestoreUndo(g.Undo());
    EXPECT_TRUE(qmtest::ReadFile(path) == before) << "undo of tabs to spaces did not restore the bytes";
    g.doc.EditRedo(g.Undo());
    g.doc.EditRedo(g.Undo());
    EXPECT_TRUE(qmtest::ReadFile(path) == upperWant) << "redo did not give the result";
  }
}

TEST_F(ViewConvert, SelectionIsOneUndoStepThatRestoresTextAndSelection) {
  ASSERT_TRUE(OpenText("sel", "a\tb\n\tc\td\nxy\tz\n", {"UTF-8", qmENCODING_UTF8, false}));
  qmViewCore& core = fx.Core();
  // From inside line 0 (after "a") to inside line 2 (before the tab).
  core.SetSelectPosOnPane(0, 1, 10, true, false, false, true, true);
  EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
  EXPECT_EQ(qmtest::ReadFile(path), "a   b\n    c   d\nxy\tz\n");
  EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), 1);
  EXPECT_EQ(core.GetFileSelEndPosOnPane(0, 0), 17);
  fx.doc.RestoreUndo(fx.Undo());
  EXPECT_EQ(qmtest::ReadFile(path), "a\tb\n\tc\td\nxy\tz\n");
  EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), 1);
  EXPECT_EQ(core.GetFileSelEndPosOnPane(0, 0), 10);
  fx.doc.EditRedo(fx.Undo());
  EXPECT_EQ(qmtest::ReadFile(path), "a   b\n    c   d\nxy\tz\n");
  EXPECT_EQ(core.GetFileSelEndPosOnPane(0, 0), 17);
}

// Lines whose changes share one undo entry are marked changed like lines recorded alone; a line
// left as it was between them stays unmarked.
TEST_F(ViewConvert, ChangeMarksCoverExactlyTheChangedLines) {
  const std::string longPlain(90, 'p');
  ASSERT_TRUE(OpenText("marks", "a\tb\nplain\n\tc\n\td\nx\n" + longPlain + "\n\te\tf\n\tg\n",
                       {"UTF-8", qmENCODING_UTF8, false}));
  auto marked = [&]() { return MarkedLines(fx); };
  const std::vector<uint32_t> before = marked();
  EXPECT_EQ(fx.Core().ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
  EXPECT_EQ(qmtest::ReadFile(path), "a   b\nplain\n    c\n    d\nx\n" + longPlain + "\n    e   f\n    g\n");
  EXPECT_EQ(marked(), (std::vector<uint32_t>{1, 3, 4, 7, 8}));
  fx.doc.RestoreUndo(fx.Undo());
  EXPECT_EQ(qmtest::ReadFile(path), "a\tb\nplain\n\tc\n\td\nx\n" + longPlain + "\n\te\tf\n\tg\n");
  EXPECT_EQ(marked(), before);
  fx.doc.EditRedo(fx.Undo());
  EXPECT_EQ(marked(), (std::vector<uint32_t>{1, 3, 4, 7, 8}));
}

// Tabs to spaces marks its runs of changed lines each at once: over a table of files (changes on
// the first and the last line, empty lines between changed ones, every line changed, a last line
// without its end, a file of one such line, and many lines of several read pieces) the file, the
// history and the exact change marks after the command, its undo and its redo equal those of
// the same command marking each line alone, and undo gives back every byte.
TEST_F(ViewConvert, TabsToSpacesMarksRunsOfLinesAsEachLineAlone) {
  std::mt19937 rng(5);
  std::string many;
  while (many.size() < 400000) {
    const unsigned words = rng() % 9;
    for (unsigned w = 0; w < words; ++w) many += rng() % 3 == 0 ? "\t" : "w" + std::to_string(rng() % 100);
    many += '\n';
  }
  struct Case {
    const char* name;
    std::string text;
  } const cases[] = {
      {"changes on the first and the last line", "\ta\nb\n\tc\nd\ne\n\tf\tg\n"},
      {"empty lines between changed lines", "\t1\n\n\t2\n\n\n\t3\n\n"},
      {"every line changed", "\ta\n\tb\n\t\tc\n\td\n"},
      {"a last line without its end", "x\ty\nplain\n\n\tlast"},
      {"only the last line, without its end", "a\nb\n\nc\t"},
      {"a file of one line without its end", "\t"},
      {"many lines", many},
      {"many lines, the last without its end", many + "\tend"},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditFixture forms[2];  // [0] by runs, [1] line by line
    std::vector<LCIChunk> marks[2][3];  // after the command, its undo, its redo
    std::string files[2];
    for (int form = 0; form < 2; ++form) {
      EditFixture& f = forms[form];
      ASSERT_TRUE(OpenTextIn(f, "runmarks" + std::to_string(k) + "-" + std::to_string(form), c.text,
                             {"UTF-8", qmENCODING_UTF8, false}));
      const std::string before = qmtest::ReadFile(path);
      auto chunks = [&] { return std::vector<LCIChunk>(f.doc.LCIChunks().begin(), f.doc.LCIChunks().end()); };
      LCIDocument::markRunsAtOnce = form == 0;
      EXPECT_EQ(f.Core().ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
      files[form] = Saved(f);
      marks[form][0] = chunks();
      f.doc.RestoreUndo(f.Undo());
      EXPECT_TRUE(Saved(f) == before) << "undo did not give back the file";
      marks[form][1] = chunks();
      f.doc.EditRedo(f.Undo());
      EXPECT_TRUE(Saved(f) == files[form]) << "redo did not give the conversion";
      marks[form][2] = chunks();
      LCIDocument::markRunsAtOnce = true;
      EXPECT_FALSE(marks[form][0].empty());
    }
    ++k;
    EXPECT_TRUE(files[0] == files[1]);
    EXPECT_TRUE(forms[0].doc.TakeHistory() == forms[1].doc.TakeHistory());
    for (int when = 0; when < 3; ++when) EXPECT_TRUE(marks[0][when] == marks[1][when]) << "marks " << when;
    EXPECT_TRUE(marks[0][2] == marks[0][0]) << "redo gave other marks";
  }
}

// In UTF-16 and UTF-32 a character may hold the byte of LF (U+010A is 0A 01 in UTF-16LE and
// 00 00 01 0A in UTF-32BE): every conversion marks the lines it changed by their line ends alone,
// not by such bytes, whether the frame counts the returns of the lines it joins (upper case, tabs
// to spaces, re-indent) or the history counts those of the entry's texts (the same upper case
// told nothing of its line ends, the breaks of XML lines, wrap). The marks are those of the same
// file in UTF-8.
TEST_F(ViewConvert, ChangeMarksCountLineEndsNotBytesInWideEncodings) {
  const ConvertEncoding encodings[] = {{"UTF-8", qmENCODING_UTF8, false},
                                       {"UTF-16LE", qmENCODING_UTF16LE, false},
                                       {"UTF-32BE", qmENCODING_UTF32BE, false}};
  const std::string tabbed = "a\xc4\x8a\tx\nb\xc4\x8a\ty\nc\tz\n12\nd\te\n";
  auto upper = [](bool keepsEnds) {
    return [keepsEnds](EditFixture& f) {
      ConvertTestUpperLines conversion(keepsEnds);
      return f.Core().ConvertLinesOnPane(0, conversion) == qmConversionOutcome::Converted;
    };
  };
  struct Row {
    const char* name;
    std::string text;
    std::function<bool(EditFixture&)> run;
    std::vector<uint32_t> marks;  // the lines marked (none given: as in UTF-8)
  } const rows[] = {
      {"upper case, joined lines", tabbed, upper(true), {1, 2, 3, 5}},
      {"upper case, counted lines", tabbed, upper(false), {1, 2, 3, 5}},
      {"tabs to spaces", tabbed,
       [](EditFixture& f) { return f.Core().ConvertTabsSpaces(qmCMD_TABS_TO_SPACES) == qmConversionOutcome::Converted; },
       {1, 2, 3, 5}},
      {"re-indent", "{\n\xc4\x8a;\n\xc4\x8a\xc4\x8a;\n}\n\xc4\x8a;\n{\n\xc4\x8a;\n}\n",
       [](EditFixture& f) {
         const long long lang = ReIndentTestLanguage("C/C++");
         f.Host().highlighted = lang >= 0;
         f.Host().syntaxType = lang;
         return f.Core().ReIndentFile(false);
       },
       {2, 3, 7}},
      {"XML lines", "<a><b>\xc4\x8a</b><c n=\"\xc4\x8a\"/><d/></a>\n<e/>\n<f><g>\xc4\x8a</g><h/></f>\n",
       [](EditFixture& f) {
         // Highlighted: the broken lines are re-indented too.
         const long long lang = ReIndentTestLanguage("XML");
         f.Host().highlighted = lang >= 0;
         f.Host().syntaxType = lang;
         return f.Core().XmlFileConverterToLineTerminators();
       },
       // The first and third lines broken into five and four; each entry on the lines of the
       // file as the entries before it left it.
       {1, 2, 3, 4, 5, 7, 8, 9, 10}},
      {"wrap",
       "\xc4\x8a\xc4\x8a\xc4\x8a\xc4\x8a \xc4\x8a\xc4\x8a\xc4\x8a\xc4\x8a \xc4\x8a\xc4\x8a\xc4\x8a\xc4\x8a "
       "\xc4\x8a\xc4\x8a\xc4\x8a\xc4\x8a \xc4\x8a\xc4\x8a\xc4\x8a\xc4\x8a\nshort\n"
       "\xc4\x8a\xc4\x8a\xc4\x8a \xc4\x8a\xc4\x8a\xc4\x8a \xc4\x8a\xc4\x8a\xc4\x8a "
       "\xc4\x8a\xc4\x8a\xc4\x8a \xc4\x8a\xc4\x8a\xc4\x8a\n",
       [](EditFixture& f) {
         // Without a control of its own the pane keeps "Max Columns" characters.
         const long long kept = qmConfig::Instance()->maxColumns;
         qmConfig::Instance()->maxColumns = 10;
         const bool converted = f.Core().WrapToReturn(10) == qmConversionOutcome::Converted;
         qmConfig::Instance()->maxColumns = kept;
         return converted;
       },
       // The first line wrapped into three, the third into two.
       {1, 2, 3, 5, 6}},
  };
  int k = 0;
  for (const Row& row : rows) {
    std::vector<uint32_t> inUtf8;
    for (const ConvertEncoding& e : encodings) {
      SCOPED_TRACE(std::string(e.iconvName) + " " + row.name);
      EditFixture f;
      ASSERT_TRUE(OpenTextIn(f, "wide-marks" + std::to_string(k++), row.text, e));
      ASSERT_TRUE(row.run(f));
      const std::vector<uint32_t> marks = MarkedLines(f);
      if (e.encoding == qmENCODING_UTF8) inUtf8 = marks;
      EXPECT_FALSE(marks.empty());
      EXPECT_EQ(marks, inUtf8);
      if (!row.marks.empty()) {
        EXPECT_EQ(marks, row.marks);
      }
    }
  }
}

TEST_F(ViewConvert, ColumnBlockConvertsOnlyItsColumns) {
  ASSERT_TRUE(OpenText("col", "\tab\tcd\tef\tg\n\tab\tcd\n\t\t\t\tx\n", {"UTF-8", qmENCODING_UTF8, false}));
  qmViewCore& core = fx.Core();
  qmViewData& d = core.Data(0);
  d.columnMode = true;
  d.columnStart = 4;
  d.columnEnd = 12;
  // From column 4 of the first line to column 12 of the last (its fourth tab).
  core.SetSelectPosOnPane(0, 1, 23, true, false, false, true, true);
  EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
  EXPECT_EQ(qmtest::ReadFile(path), "\tab  cd  ef\tg\n\tab  cd\n\t        \tx\n");
  fx.doc.RestoreUndo(fx.Undo());
  EXPECT_EQ(qmtest::ReadFile(path), "\tab\tcd\tef\tg\n\tab\tcd\n\t\t\t\tx\n");
}

TEST_F(ViewConvert, NothingToChangeAndRefusalsLeaveNoUndoStep) {
  ASSERT_TRUE(OpenText("none", "plain\ntext\n", {"UTF-8", qmENCODING_UTF8, false}));
  qmViewCore& core = fx.Core();
  const long long undoBefore = UndoEnd();
  EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Unchanged);
  EXPECT_EQ(UndoEnd(), undoBefore);
  EXPECT_FALSE(fx.doc.IsModified());

  EditFixture other;
  qmtest::WriteFile(dir + "/ro", "a\tb\n");
  ASSERT_TRUE(other.Open(dir + "/ro", qmENCODING_UTF8, 0, qmEOL_LF));
  other.doc.SetDiskFileName(wxString::FromUTF8(dir + "/ro"));
  other.doc.SetReadOnly(true, false);
  ASSERT_TRUE(other.doc.IsReadOnly());
  EXPECT_EQ(other.Core().ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Refused);
  other.doc.SetReadOnly(false, false);
  other.Core().Data(0).hexMode = true;
  EXPECT_EQ(other.Core().ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Refused);
  EXPECT_EQ(qmtest::ReadFile(dir + "/ro"), "a\tb\n");
  EXPECT_TRUE(other.Host().errors.empty());
}

// A write that fails part way, and a cancel half way through, each leave the file as it was,
// with no undo step; the failure shows the conversion's message.
TEST_F(ViewConvert, FailedWriteAndCancelLeaveTheFileAsItWas) {
  const std::string text = ConvertTestText(11, 30000, false);
  ASSERT_TRUE(OpenText("fail", text, {"UTF-8", qmENCODING_UTF8, false}));
  const std::string before = qmtest::ReadFile(path);
  const std::string want = Reference({"UTF-8", qmENCODING_UTF8, false}, "expand -t 4");
  const long long undoBefore = UndoEnd();
  qmViewCore& core = fx.Core();
  {
    FileSizeLimit limit(rlim_t(before.size() + 1000));
    ASSERT_TRUE(limit.ok());
    EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Failed);
  }
  EXPECT_TRUE(qmtest::ReadFile(path) == before);
  EXPECT_EQ(UndoEnd(), undoBefore);
  ASSERT_EQ(fx.Host().errors.size(), 1u);
  EXPECT_EQ(fx.Host().errors[0], "Error converting spaces/tabs");

  ConvertTestCancel cancel(0.5);
  cancel.doc = &fx.doc;
  qmConversionControl control;
  control.abortable = &cancel;
  control.progress = &cancel;
  EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES, control), qmConversionOutcome::Cancelled);
  EXPECT_GE(cancel.reports, 1);
  EXPECT_FALSE(cancel.writableWhileRunning) << "the document could be edited during the conversion";
  EXPECT_FALSE(fx.doc.IsReadOnly());
  EXPECT_TRUE(qmtest::ReadFile(path) == before);
  EXPECT_EQ(UndoEnd(), undoBefore);
  // Then it runs to the end.
  EXPECT_EQ(core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
  EXPECT_TRUE(qmtest::ReadFile(path) == want);
}

}  // namespace

namespace {

std::string CaseTestUpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

TEST_F(ViewConvert, CaseWithoutSelectionTakesTheWordOrTheCharacter) {
  ASSERT_TRUE(OpenText("case", "hello world\nsecond line\n", {"UTF-8", qmENCODING_UTF8, false}));
  qmViewCore& core = fx.Core();
  core.SetSelectPosOnPane(0, 8, 8, true, false, false, true, true);  // inside "world"
  EXPECT_TRUE(core.ConvertCase(qmCMD_CAPITALIZE));
  EXPECT_EQ(Saved(fx), "hello World\nsecond line\n");
  core.SetSelectPosOnPane(0, 12, 12, true, false, false, true, true);
  EXPECT_TRUE(core.ConvertCase(qmCMD_UPPER_CASE));
  EXPECT_EQ(Saved(fx), "hello World\nSecond line\n");
  EXPECT_EQ(core.GetFileCurPosOnPane(0, 0), 12);
  EXPECT_FALSE(core.IsSelectionActiveOnPane(0, 0));
  // Already upper case: still an undo step.
  const long long undoBefore = UndoEnd();
  EXPECT_TRUE(core.ConvertCase(qmCMD_UPPER_CASE));
  EXPECT_GT(UndoEnd(), undoBefore);
  fx.doc.RestoreUndo(fx.Undo());
  fx.doc.RestoreUndo(fx.Undo());
  EXPECT_EQ(Saved(fx), "hello World\nsecond line\n");
}

TEST_F(ViewConvert, CaseOfASelectionIsOneUndoStepWithItsSelection) {
  ASSERT_TRUE(OpenText("casesel", "abc def\nghi\n", {"UTF-8", qmENCODING_UTF8, false}));
  qmViewCore& core = fx.Core();
  core.SetSelectPosOnPane(0, 2, 10, true, false, false, true, true);
  EXPECT_TRUE(core.ConvertCase(qmCMD_INVERT_CASE));
  EXPECT_EQ(Saved(fx), "abC DEF\nGHi\n");
  EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), 2);
  EXPECT_EQ(core.GetFileSelEndPosOnPane(0, 0), 10);
  core.SetSelectPosOnPane(0, 0, 0, true, false, false, true, true);
  fx.doc.RestoreUndo(fx.Undo());
  EXPECT_EQ(Saved(fx), "abc def\nghi\n");
  EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), 2);
  EXPECT_EQ(core.GetFileSelEndPosOnPane(0, 0), 10);
}

// A view that records no undo (a headless one) keeps no collection of the run open after it, and
// so not the room the collection took.
TEST_F(ViewConvert, CaseOfASelectionWithoutAnUndoViewKeepsNoCollection) {
  // Long enough for the streaming conversion.
  std::string text;
  for (int i = 0; i < 6000; ++i) text += "abc Def\n";
  ASSERT_TRUE(OpenText("casenoundo", text, {"UTF-8", qmENCODING_UTF8, false}));
  fx.views[0]->undo.reset();
  qmViewCore& core = fx.Core();
  const long long from = 2, to = (long long)text.size() - 2;
  core.SetSelectPosOnPane(0, from, to, true, false, false, true, true);
  EXPECT_TRUE(core.ConvertCase(qmCMD_INVERT_CASE));
  std::string inverted = text;
  for (long long i = from; i < to; ++i) {
    char& c = inverted[size_t(i)];
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    else if (c >= 'A' && c <= 'Z') c = char(c + 32);
  }
  EXPECT_TRUE(Saved(fx) == inverted);
  EXPECT_EQ(fx.doc.multiReplaceLen, 0) << "the run's collection is still open";
  EXPECT_LT(fx.doc.UndoMemoryUsage(), size_t(1) << 20);
}

TEST_F(ViewConvert, CaseColumnBlockChangesOnlyItsColumns) {
  ASSERT_TRUE(OpenText("casecol", "abcdef\nghijkl\nmnopqr\n", {"UTF-8", qmENCODING_UTF8, false}));
  qmViewCore& core = fx.Core();
  qmViewData& d = core.Data(0);
  d.columnMode = true;
  d.columnStart = 2;
  d.columnEnd = 4;
  core.SetSelectPosOnPane(0, 2, 18, true, false, false, true, true);
  EXPECT_TRUE(core.ConvertCase(qmCMD_UPPER_CASE));
  EXPECT_EQ(Saved(fx), "abCDef\nghIJkl\nmnOPqr\n");
  fx.doc.RestoreUndo(fx.Undo());
  EXPECT_EQ(Saved(fx), "abcdef\nghijkl\nmnopqr\n");
}

// 40,000 characters take the small path, 40,001 the large one (1,000 and 1,001 for
// capitalise); both give the same text.
TEST_F(ViewConvert, CaseSmallAndLargePathsAgree) {
  for (int command : {qmCMD_UPPER_CASE, qmCMD_CAPITALIZE}) {
    const long long limit = command == qmCMD_CAPITALIZE ? 1000 : 40000;
    for (long long n : {limit, limit + 1}) {
      SCOPED_TRACE(std::to_string(command) + " " + std::to_string(n));
      std::string text;
      while ((long long)text.size() < n) text += "one tWo's x-ray\n";
      text.resize(size_t(n));
      EditFixture f;
      ASSERT_TRUE(OpenTextIn(f, "bound" + std::to_string(command) + "-" + std::to_string(n), text + "tail",
                             {"UTF-8", qmENCODING_UTF8, false}));
      f.Core().SetSelectPosOnPane(0, 0, n, true, false, false, true, true);
      const long long undoBefore = f.doc.undoEnd;
      EXPECT_TRUE(f.Core().ConvertCase(command));
      std::string want = text;
      if (command == qmCMD_UPPER_CASE) {
        want = CaseTestUpperAscii(text);
      } else {
        for (size_t i = 0; i < want.size(); ++i) {
          const bool wordStart = i == 0 || !std::isalpha((unsigned char)text[i - 1]) && text[i - 1] != '\'';
          if (std::isalpha((unsigned char)want[i]))
            want[i] = wordStart ? char(std::toupper((unsigned char)want[i])) : char(std::tolower((unsigned char)want[i]));
        }
      }
      EXPECT_TRUE(Saved(f) == want + "tail");
      EXPECT_GT(f.doc.undoEnd, undoBefore);
      EXPECT_EQ(f.Core().GetFileSelEndPosOnPane(0, 0), n);
    }
  }
}

// A pane whose display lines wrap every `width` characters, so that the top display line can
// start inside a line and inside a word.
class CaseTestWrappedCtrl : public EditPaneCtrl {
 public:
  long long width = 8;
  bool SetText(const wchar_t* t, long long n) override {
    EditPaneCtrl::SetText(t, n);
    std::vector<long long> wrapped;
    for (size_t k = 0; k < starts.size(); ++k) {
      const long long end = k + 1 < starts.size() ? starts[k + 1] : n;
      for (long long at = starts[k]; at == starts[k] || at < end - 1; at += width) wrapped.push_back(at);
    }
    starts = wrapped;
    FindRows();
    return true;
  }
};

// The top display line of a large case conversion: kept where it starts between words or at
// one, moved to the start of the word it starts inside, as the changed runs give it, in a line
// of ASCII words and in one with other letters.
TEST_F(ViewConvert, CaseKeepsATopDisplayLineThatStartsInsideALine) {
  // Display lines of 8: 0 "abcdefg ", 8 "hijklmn ", 16 "opqrstuv", 24 "w xyz".
  const std::string line = "abcdefg hijklmn opqrstuvw xyz\n", other = "abcdefg hij\xc3\xa9lmn opqrstuvw xyz\n";
  struct Case {
    const std::string* line;
    long long top, want;
  } cases[] = {{&line, 8, 8}, {&line, 16, 16}, {&line, 24, 16}, {&line, 0, 0},
               {&other, 8, 8}, {&other, 17, 17}, {&other, 25, 17}};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(k) + ": top " + std::to_string(c.top));
    std::string text;
    for (int i = 0; i < 3000; ++i) text += i == 1500 ? *c.line : line;
    EditFixture f;
    ASSERT_TRUE(OpenTextIn(f, "wrapped" + std::to_string(k++), text, {"UTF-8", qmENCODING_UTF8, false}));
    qmViewCore& core = f.Core();
    CaseTestWrappedCtrl wrapped;
    ASSERT_EQ(core.AddPane(&wrapped, 1), 1);
    core.SetActivePane(1);
    const long long lineAt = 1500LL * (long long)line.size();
    core.SetSelectPosOnPane(1, 0, (long long)text.size(), true, false, false, true, true);
    core.NewFilePosOnPane(1, lineAt + c.top, qmScreenTop, true, false, 0);
    ASSERT_EQ(core.FileFirstVisLinePosOnPane(1), lineAt + c.top);
    EXPECT_TRUE(core.ConvertCase(qmCMD_UPPER_CASE));
    std::string want = CaseTestUpperAscii(text);
    if (c.line == &other) want.replace(size_t(lineAt + 11), 2, "\xc3\x89");
    EXPECT_TRUE(Saved(f) == want);
    EXPECT_EQ(core.FileFirstVisLinePosOnPane(1), lineAt + c.want);
  }
}

TEST_F(ViewConvert, UpperCaseOfWholeFilesMatchesTr) {
  const ConvertEncoding encodings[] = {{"UTF-8", qmENCODING_UTF8, false},
                                       {"UTF-16LE", qmENCODING_UTF16LE, false},
                                       {"UTF-32BE", qmENCODING_UTF32BE, false}};
  const std::string text = ConvertTestText(5, 26000, false);
  int k = 0;
  for (const ConvertEncoding& e : encodings) {
    SCOPED_TRACE(e.iconvName);
    EditFixture f;
    ASSERT_TRUE(OpenTextIn(f, "upper" + std::to_string(k++), text, e));
    const std::string want = Reference(e, "tr a-z A-Z");
    qmViewCore& core = f.Core();
    core.SetSelectPosOnPane(0, 0, f.doc.GetFileSize(), true, false, false, true, true);
    EXPECT_TRUE(core.ConvertCase(qmCMD_UPPER_CASE));
    EXPECT_TRUE(qmtest::ReadFile(path) == want) << "differs from tr";
  }
}

}  // namespace

namespace {

// Cyrillic and Greek text of more than two chunks, upper-cased by the view and by the table
// generator's own mapping of the same table.
TEST_F(ViewConvert, UpperCaseOfCyrillicAndGreekMatchesTheTableScript) {
  std::string text;
  std::mt19937 rng(3);
  const char* words[] = {"привет", "мир", "Ёлка", "щука", "αλφα", "βήτα", "Ωμέγα", "σοφός", "ΐ", "straße", "ÿes"};
  while (text.size() < 3200000) {
    text += words[rng() % 11];
    text += rng() % 8 == 0 ? "\n" : " ";
  }
  text += "\n";
  ASSERT_TRUE(OpenText("cyr", text, {"UTF-8", qmENCODING_UTF8, false}));
  ASSERT_TRUE(ConvertTestShell("python3 '" QM_SOURCE_DIR "/scripts/make_case_table.py' --apply upper '" + path +
                               "' '" + path + ".ref'"));
  const std::string want = qmtest::ReadFile(path + ".ref");
  qmViewCore& core = fx.Core();
  core.SetSelectPosOnPane(0, 0, fx.doc.GetFileSize(), true, false, false, true, true);
  EXPECT_TRUE(core.ConvertCase(qmCMD_UPPER_CASE));
  EXPECT_TRUE(qmtest::ReadFile(path) == want) << "differs from the table script's upper case";
}

// Letters of two, three and four bytes in UTF-8 (Cyrillic, Greek, full-width Latin, Deseret)
// beside other characters and 0, over more than a chunk: the upper case equals the table
// script's, undo gives back every byte and redo the converted bytes.
TEST_F(ViewConvert, UpperCaseOfLettersOfEveryLengthMatchesTheScriptAndUndoesByteForByte) {
  std::string text;
  std::mt19937 rng(5);
  const std::string words[] = {"привет", "\xef\xbd\x81\xef\xbd\x82", "\xf0\x90\x90\xa8\xf0\x90\x90\xa9", "Ωμέγα",
                               "x\xe2\x82\xacy", "tab\t", "\xef\xbd\x81\xe2\x82\xac\xf0\x90\x90\xa8", "ascii"};
  while (text.size() < 4500000) {
    text += words[rng() % 8];
    text += rng() % 8 == 0 ? "\n" : " ";
  }
  // One line holding 0, whose stretch goes through the converter.
  text += std::string("\nz\0\xd0\xbf\n", 6) + text.substr(0, text.find('\n', 100000) + 1);
  ASSERT_TRUE(OpenText("every-length", text, {"UTF-8", qmENCODING_UTF8, false}));
  const std::string before = qmtest::ReadFile(path);
  ASSERT_TRUE(ConvertTestShell("python3 '" QM_SOURCE_DIR "/scripts/make_case_table.py' --apply upper '" + path +
                               "' '" + path + ".ref'"));
  const std::string want = qmtest::ReadFile(path + ".ref");
  ASSERT_TRUE(want != before);
  ExpectWholeUpperCase(before, want);
}

// Bytes that are no UTF-8 (a stray continuation byte, 0xFF, a lead byte cut short, an encoded
// surrogate) and 0 between letters, on lines that pieces and chunks end anywhere inside of: the
// letters change, every other byte stays, and undo and redo give back each byte.
TEST_F(ViewConvert, UpperCaseKeepsUndecodableBytesAndZerosAcrossPiecesAndChunks) {
  static const char kLine[] = "при\xffвет \x80мир\xc3 ёж\xed\xa0\x80 z\0щ\tab";
  static const char kUpper[] = "ПРИ\xffВЕТ \x80МИР\xc3 ЁЖ\xed\xa0\x80 Z\0Щ\tAB";
  const std::string line(kLine, sizeof kLine - 1), upper(kUpper, sizeof kUpper - 1);
  std::string text, want;
  // Lines of one to seven copies, so that the ends of the reads fall at every byte of a copy.
  for (int l = 0; l < 40000; ++l) {
    for (int k = 0; k <= l % 7; ++k) {
      text += line;
      want += upper;
    }
    text += "\n";
    want += "\n";
  }
  ASSERT_GT(text.size(), 2200000u);
  qmtest::WriteFile(dir + "/undecodable", text);
  path = dir + "/undecodable";
  ASSERT_TRUE(fx.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
  ExpectWholeUpperCase(text, want);
}

}  // namespace

namespace {

// The re-indent's step as ReIndentFile makes it (tabs, stops of 4), told nothing of its line
// ends: its entries count the returns in their texts.
class ConvertTestReIndentCounted : public qmLineConversion {
 public:
  explicit ConvertTestReIndentCounted(long long lang)
      : lang(lang),
        stops(qmConversionTabStops({4})),
        indenter(qmReIndentWidth(false, 4, {4}), false,
                 [this](const wchar_t* text, long long length, bool& indent, bool& unindent) {
                   qmCheckIndentsReformat(text, length, indent, unindent, ls, this->lang, stops);
                 }) {
    ls.language = int(lang);
  }
  void ConvertLine(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                   std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    (void)window;
    if (continued) {
      out.insert(out.end(), line, line + length);
      return;
    }
    indenter.Line(line, length, out, runs);
  }
  wxString ErrorMessage() const override { return "re-indent"; }
  bool ReadsFromLineStart() const override { return true; }
  bool UsesColumnBlock() const override { return false; }

 private:
  long long lang;
  LS ls;
  std::vector<long long> stops;
  qmReIndenter indenter;
};

// Lines joined into one undo entry take their change marks' return counts from the line loop
// when the conversion keeps line ends: the history and the marks after the conversion, undo and
// redo equal those of the same conversion whose entries count the returns in their texts. The
// files mix every terminator form (a lone CR in an LF file, CR CR LF, a lone LF in a CR file),
// hold lines without letters (upper case) or without a change (re-indent) between joined ones,
// and span more than one read piece. The re-indent is ReIndentFile itself against its step told
// nothing of its line ends.
TEST_F(ViewConvert, ReturnsOfJoinedLinesCountedByTheLoopEqualTheCountedTexts) {
  struct Case {
    const char* name;
    qmFileEOL eol;
    const char* ends[4];
  } const cases[] = {
      {"lf", qmEOL_LF, {"\n", "\r", "\r\n", "\n"}},
      {"crlf", qmEOL_CRLF, {"\r\n", "\r\r\n", "\n", "\r\n"}},
      {"cr", qmEOL_CR, {"\r", "\r\r\n", "\n", "\r"}},
  };
  auto marked = [](EditFixture& f) { return MarkedLines(f); };
  const long long cLang = ReIndentTestLanguage("C/C++");
  ASSERT_GE(cLang, 0);
  struct Step {
    const char* name;
    std::vector<const char*> words;
    std::function<bool(EditFixture&, bool)> run;  // given whether the frame counts from the loop
  } const steps[] = {
      {"upper case",
       {"ab", "Word", "x y", "12", "", "- -", "mixed Case words"},
       [](EditFixture& f, bool known) {
         ConvertTestUpperLines conversion(known);
         return f.Core().ConvertLinesOnPane(0, conversion) == qmConversionOutcome::Converted;
       }},
      {"re-indent",
       {"{", "}", "  x;", "\tf(\"{\");", "", "/* { */ y;", "\t  }  // {", "q = '}';"},
       [cLang](EditFixture& f, bool known) {
         f.Host().highlighted = true;
         f.Host().syntaxType = cLang;
         qmViewTypeSettings settings;
         settings.tabStops = {4};
         settings.useSpaces = false;
         settings.indentSpaces = 4;
         f.Core().ApplyTypeSettingsOnPane(0, settings);
         if (known) return f.Core().ReIndentFile(false);
         ConvertTestReIndentCounted conversion(cLang);
         qmFoldStringScope foldStrings;
         return f.Core().ConvertLinesOnPane(0, conversion) == qmConversionOutcome::Converted;
       }},
  };
  for (const Step& step : steps) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(step.name) + ", " + c.name);
      std::mt19937 rng(11);
      std::string text;
      while (text.size() < 400000)
        text += std::string(step.words[rng() % step.words.size()]) + c.ends[rng() % 4];
      EditFixture counted, known;
      int k = 0;
      std::string files[2];
      for (EditFixture* f : {&counted, &known}) {
        std::string& file = files[k];
        file = dir + "/returns-" + c.name + std::to_string(k++);
        qmtest::WriteFile(file, text);
        ASSERT_TRUE(f->Open(file, qmENCODING_UTF8, 0, c.eol));
        ASSERT_TRUE(step.run(*f, f == &known));
      }
      for (int i = 0; i < 2; ++i) (i == 0 ? counted : known).Host().UpdateFile();
      EXPECT_TRUE(qmtest::ReadFile(files[0]) == qmtest::ReadFile(files[1])) << "the files differ";
      EXPECT_FALSE(qmtest::ReadFile(files[0]) == text);
      EXPECT_TRUE(counted.doc.TakeHistory() == known.doc.TakeHistory());
      EXPECT_EQ(marked(counted), marked(known));
      for (EditFixture* f : {&counted, &known}) f->doc.RestoreUndo(f->Undo());
      known.Host().UpdateFile();
      EXPECT_TRUE(qmtest::ReadFile(files[1]) == text) << "undo did not give the file back";
      EXPECT_EQ(marked(counted), marked(known));
      for (EditFixture* f : {&counted, &known}) f->doc.EditRedo(f->Undo());
      EXPECT_EQ(marked(counted), marked(known));
      EXPECT_TRUE(counted.doc.TakeHistory() == known.doc.TakeHistory());
    }
  }
}

// A conversion of a character for a character writes each line into its room in the frame's
// output, which is kept from chunk to chunk: over short lines and lines of about a read piece,
// of several pieces and of more than a chunk (so that later chunks are shorter than earlier
// ones and a line is cut into parts), in UTF-8 and in UTF-16, the file, the history and the
// marks equal those of the same conversion appending its lines, and undo gives back every byte.
TEST_F(ViewConvert, LinesWrittenIntoTheirRoomEqualLinesAppended) {
  constexpr long long kPiece = 128 << 10;
  std::mt19937 rng(29);
  std::string text;
  const long long longLengths[] = {kPiece - 3, kPiece + 70000, 3 * kPiece + 11, 5 << 20};
  for (int l = 0; l < 900; ++l) {
    const long long length = l % 150 == 149 ? longLengths[(l / 150) % 4] : (long long)(rng() % 200);
    for (long long c = 0; c < length; ++c) text += rng() % 6 == 0 ? ' ' : char('a' + rng() % 26);
    text += rng() % 5 == 0 ? "\r\n" : "\n";
  }
  const ConvertEncoding encodings[] = {{"UTF-8", qmENCODING_UTF8, false}, {"UTF-16LE", qmENCODING_UTF16LE, false}};
  int k = 0;
  for (const ConvertEncoding& e : encodings) {
    SCOPED_TRACE(e.iconvName);
    ExpectFormsAgree("room" + std::to_string(k++), text, e, [](EditFixture& f, bool intoRoom) {
      ConvertTestUpperLines conversion(true, intoRoom);
      return f.Core().ConvertLinesOnPane(0, conversion) == qmConversionOutcome::Converted;
    });
  }
}

}  // namespace

namespace {

// The place at `part` of `text` (the file's `size` bytes), odd so that it lies inside a line and
// moved past the bytes beyond ASCII there, so that it never cuts a character.
long long ConvertTestPlaceInside(const std::string& text, long long size, double part) {
  size_t at = size_t(part * double(size)) | 1;
  while (at < text.size() && (unsigned char)text[at] >= 0x80) ++at;
  return (long long)at;
}

// Upper and lower case take chunks of lines of ASCII, or of one- and two-byte UTF-8, as bytes:
// over lines with and without letters, empty lines, lines of one and several read pieces and of
// more than a chunk, and chunks that go the way of characters (a CR LF line, a letter beyond
// ASCII, a 0, a character of three bytes, a letter whose other case is of one byte, the pane's
// top line inside them), for the whole file and for a selection that starts and ends inside
// lines, the file, the history and the marks equal those of the same command taking every chunk
// as characters, and undo and redo give back every byte.
TEST_F(ViewConvert, CaseOfAsciiAndTwoByteLinesAsBytesEqualsCaseOfTheirCharacters) {
  std::mt19937 rng(41);
  std::string plain;
  for (int l = 0; plain.size() < 3000000; ++l) {
    const long long length = l % 997 == 996 ? (long long)(rng() % 400000) : (long long)(rng() % 160);
    const bool digits = l % 9 == 4;
    for (long long c = 0; c < length; ++c) {
      const unsigned r = rng() % 8;
      plain += r == 0 ? ' ' : digits ? char('0' + rng() % 10) : char((r < 4 ? 'a' : 'A') + rng() % 26);
    }
    // Tails without letters about as long as the gap over which the entries of lines join.
    if (l % 3 == 0) plain += std::string(rng() % 48, l % 2 ? ' ' : '7');
    plain += '\n';
  }
  // The same lines with a third of their letters of two bytes (Cyrillic, Greek, Latin-1).
  std::string twoByte;
  const char* letters[] = {"\xd0\xbf", "\xd0\x96", "\xcf\x89", "\xce\xa3", "\xc3\xa9", "\xd0\x81", "\xcf\x82"};
  for (char c : plain) twoByte += std::isalpha((unsigned char)c) && rng() % 3 == 0 ? letters[rng() % 7] : std::string(1, c);
  auto mix = [](std::string text, const std::vector<std::string>& others) {
    for (size_t at = 150000, k = 0; at < text.size(); at += 410000, ++k) {
      while ((text[at] & 0xC0) == 0x80) ++at;
      text.insert(at, others[k % others.size()]);
    }
    text.insert(text.size() / 2, std::string(5 << 20, 'w') + "\n");
    return text;
  };
  const std::string mixed = mix(plain, {"ab\r\ncd", "x\xc3\xa9y", std::string("q\0r", 3)});
  // Chunks of two-byte letters that go the way of characters: a letter whose other case takes
  // one byte (dotless i, capital I with dot), one of three bytes, a CR, a 0.
  const std::string twoByteMixed =
      mix(twoByte, {"\xc4\xb1\xc4\xb0", "\xe2\x82\xac", "ab\r\ncd", std::string("\xd0\xbf\0r", 4)});
  struct Case {
    const char* name;
    const std::string* text;
    int command;
    double from, to, top;  // the selection and the pane's top line, as parts of the file
    bool lastLineEnd;
  } const cases[] = {
      {"upper case of plain lines", &plain, qmCMD_UPPER_CASE, 0, 1, 0, false},
      {"lower case of mixed lines", &mixed, qmCMD_LOWER_CASE, 0, 1, 0, true},
      {"upper case of a selection inside lines", &mixed, qmCMD_UPPER_CASE, 0.21, 0.83, 0.5, true},
      {"upper case of two-byte lines", &twoByte, qmCMD_UPPER_CASE, 0, 1, 0, false},
      {"lower case of mixed two-byte lines", &twoByteMixed, qmCMD_LOWER_CASE, 0, 1, 0, true},
      {"upper case of a selection inside two-byte lines", &twoByteMixed, qmCMD_UPPER_CASE, 0.21, 0.83, 0.5, true},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = *c.text;
    if (!c.lastLineEnd) text.pop_back();
    ExpectFormsAgree("ascii-bytes" + std::to_string(k++), text, {"UTF-8", qmENCODING_UTF8, false},
                     [&](EditFixture& f, bool asBytes) {
                       qmViewCore& core = f.Core();
                       core.asciiLineBytes = asBytes;
                       const long long size = f.doc.GetFileSize();
                       if (c.top > 0) {
                         const size_t top = text.find('\n', size_t(c.top * double(size))) + 1;
                         core.NewFilePosOnPane(0, (long long)top, qmScreenTop, true, false, 0);
                       }
                       // Ends inside lines, never inside a character.
                       auto place = [&](double part) { return ConvertTestPlaceInside(text, size, part); };
                       core.SetSelectPosOnPane(0, place(c.from), place(c.to), true, false, false, true, true);
                       return core.ConvertCase(c.command);
                     });
  }
}

// Upper and lower case convert a chunk of lines of ASCII as one run and walk its marks for the
// lines' spans: over lines whose letters end and start at every distance around the gap over
// which the entries of lines join, lines without letters, empty lines, letters and line ends on
// each side of a 64-byte word, lines of words whose blocks join as a whole and the lines that
// break such a block, lines cut by the ends of read pieces, and chunks that go another
// way (a CR LF line, a letter beyond ASCII, a 0), with and without a last line end, for the whole
// file and a selection inside lines, the file, the history and the marks equal those of the same
// command taking each line alone, and undo and redo give back every byte.
TEST_F(ViewConvert, CaseOfAsciiLinesAsOneRunEqualsCaseLineByLine) {
  std::mt19937 rng(7);
  std::string plain;
  for (int l = 0; plain.size() < 1200000; ++l) {
    const int kind = l % 11;
    if (kind == 3) {
      plain += '\n';  // an empty line
      continue;
    }
    // Letters at the start and end, a tail without letters of 30 to 50 bytes now and then (the
    // gap to the next line's first letter then lies on either side of the join's limit).
    const long long length = kind == 7 ? (long long)(rng() % 200) : (long long)(rng() % 70);
    for (long long c = 0; c < length; ++c) {
      const unsigned r = rng() % 6;
      plain += r == 0 ? ' ' : kind == 5 ? char('0' + rng() % 10) : char((r < 3 ? 'a' : 'A') + rng() % 26);
    }
    if (kind % 2 == 0) plain += std::string(30 + rng() % 21, kind == 4 ? '.' : ' ');
    plain += '\n';
  }
  // Lines of words, where each line holds a letter and the lines of a 64-byte block join as a
  // whole, now and then one that does not: an empty line, a line of digits, one or several lines
  // of a letter or two (many line ends in a block), a letter at a block's first or last byte,
  // and blanks of about the length over which the entries of a kept file's lines join, inside a
  // line and over a line end.
  std::string words;
  for (int l = 0; words.size() < 1200000; ++l) {
    const int kind = int(rng() % 23);
    if (kind == 0) {
      words += '\n';
    } else if (kind == 1) {
      words += "2024 07 31\n";
    } else if (kind == 2) {
      for (int k = 0; k < 20; ++k) words += k % 3 ? "x\n" : "Yz\n";
    } else if (kind == 3) {
      words += std::string(4090 + rng() % 12, ' ') + "q\n";
    } else if (kind == 4) {
      words += "q" + std::string(4090 + rng() % 12, ' ') + "\n";
    } else if (kind == 5) {
      words += std::string(63 - words.size() % 64, ' ') + "a\n";
    } else {
      words += "line " + std::to_string(l) + " of plain words, " + (kind % 7 == 0 ? "MIXED Case " : "") + "and more\n";
    }
  }
  std::string mixed = plain;
  const char* others[] = {"ab\r\ncd", "x\xc3\xa9y", "q\0r"};
  for (size_t at = 200000, k = 0; at < mixed.size(); at += 300000, ++k)
    mixed.insert(at, std::string(others[k % 3], k % 3 == 2 ? 3 : std::strlen(others[k % 3])));
  struct Case {
    const char* name;
    const std::string* text;
    int command;
    double from, to;
    bool lastLineEnd;
  } const cases[] = {
      {"upper case of plain lines", &plain, qmCMD_UPPER_CASE, 0, 1, true},
      {"upper case of plain lines, no last line end", &plain, qmCMD_UPPER_CASE, 0, 1, false},
      {"lower case of mixed lines", &mixed, qmCMD_LOWER_CASE, 0, 1, true},
      {"upper case of mixed lines, no last line end", &mixed, qmCMD_UPPER_CASE, 0, 1, false},
      {"lower case of a selection inside mixed lines", &mixed, qmCMD_LOWER_CASE, 0.13, 0.91, true},
      {"upper case of lines of words", &words, qmCMD_UPPER_CASE, 0, 1, true},
      {"lower case of a selection inside lines of words", &words, qmCMD_LOWER_CASE, 0.07, 0.97, true},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = *c.text;
    if (!c.lastLineEnd) text.back() = 'z';
    ExpectFormsAgree("ascii-runs" + std::to_string(k++), text, {"UTF-8", qmENCODING_UTF8, false},
                     [&](EditFixture& f, bool asRun) {
                       qmViewCore& core = f.Core();
                       core.asciiLineRuns = asRun;
                       const long long size = f.doc.GetFileSize();
                       auto place = [&](double part) { return ConvertTestPlaceInside(text, size, part); };
                       core.SetSelectPosOnPane(0, place(c.from), place(c.to), true, false, false, true, true);
                       return core.ConvertCase(c.command);
                     });
  }
}

// Tabs to spaces converts a chunk of lines of ASCII as one run that lists the spans of the lines
// that changed: over lines whose tabs end and start at every distance around the gaps over which
// the entries of lines join, lines without a tab, empty lines, lines of the limit past which a
// line is copied and one byte longer, lines cut by the ends of read pieces, and chunks that go
// another way (a CR LF line, a letter beyond ASCII), with and without a last line end, for the
// whole file and a selection inside lines, the file, the history and the marks equal those of
// the same command taking each line alone, and undo and redo give back every byte.
TEST_F(ViewConvert, TabsToSpacesOfAsciiLinesAsOneRunEqualsLineByLine) {
  std::mt19937 rng(11);
  std::string plain;
  for (int l = 0; plain.size() < 1200000; ++l) {
    const int kind = l % 13;
    if (kind == 3) {
      plain += '\n';  // an empty line
      continue;
    }
    if (kind == 9 && l % 5 == 0) {
      // Lines of the limit and one byte past it, tabs at both ends.
      const size_t length = qmTABS_MAX_LINE + l % 2;
      plain += '\t' + std::string(length - 2, 'w') + "\t\n";
      continue;
    }
    // Tabs at the start and end now and then, a tail without tabs of 30 to 50 bytes or of
    // about 4 KiB around the joins' limits.
    const long long length = (long long)(rng() % 60);
    for (long long c = 0; c < length; ++c) {
      const unsigned r = rng() % 7;
      plain += r == 0 ? '\t' : r == 1 ? ' ' : kind == 5 ? char('0' + rng() % 10) : char('a' + rng() % 26);
    }
    if (kind % 2 == 0) plain += std::string(30 + rng() % 21, kind == 4 ? '.' : 'x');
    if (kind == 11) plain += std::string(4070 + rng() % 50, 'y') + (l % 2 ? "\t" : "");
    plain += '\n';
  }
  std::string mixed = plain;
  const char* others[] = {"\tab\r\ncd\t", "x\xc3\xa9\ty"};
  for (size_t at = 200000, k = 0; at < mixed.size(); at += 300000, ++k) mixed.insert(at, others[k % 2]);
  struct Case {
    const char* name;
    const std::string* text;
    std::vector<long long> stops;
    double from, to;
    bool lastLineEnd;
  } const cases[] = {
      {"plain lines, stops of 2, 4, 8", &plain, {2, 4, 8}, 0, 1, true},
      {"plain lines, stops of 3, no last line end", &plain, {3}, 0, 1, false},
      {"mixed lines, stops of 4", &mixed, {4}, 0, 1, true},
      {"a selection inside mixed lines, stops of 5, 2", &mixed, {5, 2}, 0.13, 0.91, true},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = *c.text;
    if (!c.lastLineEnd) text.back() = '\t';
    ExpectFormsAgree("tabs-runs" + std::to_string(k++), text, {"UTF-8", qmENCODING_UTF8, false},
                     [&](EditFixture& f, bool asRun) {
                       qmViewCore& core = f.Core();
                       core.asciiLineRuns = asRun;
                       qmViewTypeSettings settings;
                       settings.tabStops = c.stops;
                       core.ApplyTypeSettingsOnPane(0, settings);
                       const long long size = f.doc.GetFileSize();
                       auto place = [&](double part) { return ConvertTestPlaceInside(text, size, part); };
                       core.SetSelectPosOnPane(0, place(c.from), place(c.to), true, false, false, true, true);
                       return core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES) == qmConversionOutcome::Converted;
                     });
  }
}

// Tabs to spaces takes chunks of lines of ASCII as bytes: over lines of tabs, blanks and words,
// lines without a tab, lines longer than the limit past which a line is copied, and chunks that
// go the way of characters (a letter beyond ASCII, a CR LF line), with stops of one width and of
// several, for the whole file and for a selection that starts and ends inside lines, the file,
// the history and the marks equal those of the same command taking every chunk as characters,
// and undo and redo give back every byte.
TEST_F(ViewConvert, TabsToSpacesOfAsciiLinesAsBytesEqualsTheirCharacters) {
  std::string plain = ConvertTestText(43, 24000, false);
  for (size_t at = 100000; at < plain.size(); at += 700000) {
    at = plain.find('\n', at) + 1;
    plain.insert(at, std::string(4090, 'x') + "\t\t" + std::string(9, 'y') + "\tz\n");
  }
  std::string mixed = plain;
  const char* others[] = {"a\xc3\xa9\t", "ab\r\n\tcd"};
  for (size_t at = 150000, k = 0; at < mixed.size(); at += 410000, ++k) mixed.insert(at, others[k % 2]);
  struct Case {
    const char* name;
    const std::string* text;
    std::vector<long long> stops;
    double from, to;
  } const cases[] = {
      {"plain lines, stops of 4", &plain, {4}, 0, 1},
      {"mixed lines, stops of 2, 4, 8", &mixed, {2, 4, 8}, 0, 1},
      {"a selection inside mixed lines", &mixed, {3, 5}, 0.21, 0.83},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFormsAgree("tabs-bytes" + std::to_string(k++), *c.text, {"UTF-8", qmENCODING_UTF8, false},
                     [&](EditFixture& f, bool asBytes) {
                       qmViewCore& core = f.Core();
                       core.asciiLineBytes = asBytes;
                       qmViewTypeSettings settings;
                       settings.tabStops = c.stops;
                       core.ApplyTypeSettingsOnPane(0, settings);
                       const long long size = f.doc.GetFileSize();
                       auto place = [&](double part) { return ConvertTestPlaceInside(*c.text, size, part); };
                       core.SetSelectPosOnPane(0, place(c.from), place(c.to), true, false, false, true, true);
                       return core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES) == qmConversionOutcome::Converted;
                     });
  }
}


// The line-start edits (a comment added, a text too long for a run of lines at once, a comment
// taken, leading blanks taken) take chunks of lines of ASCII as bytes, a run of lines at once:
// over lines with and without the text, empty lines, lines longer than a read piece and than a
// chunk, chunks that go the way of characters (a letter beyond ASCII, a CR LF line), in UTF-8
// and in Windows-1252, for the whole file and for a selection from inside a line to inside
// another, the file, the history and the marks equal those of the same edit taking every chunk
// as characters, or line by line, and undo and redo give back every byte.
TEST_F(ViewConvert, LineStartEditsOfAsciiLinesAsBytesEqualTheirCharacters) {
  std::mt19937 rng(59);
  std::string text;
  for (int l = 0; text.size() < 2400000; ++l) {
    const int kind = l % 11;
    if (kind == 4) {
      text += '\n';
      continue;
    }
    if (kind == 7) text += "//";
    if (kind == 2 || kind == 8) text += std::string(1 + rng() % 6, kind == 2 ? ' ' : '\t');
    const long long length = l % 2003 == 1000 ? 300000 : (long long)(rng() % 70);
    for (long long c = 0; c < length; ++c) text += rng() % 6 == 0 ? ' ' : char('a' + rng() % 26);
    text += '\n';
  }
  text.insert(text.find('\n', text.size() / 3) + 1, "    " + std::string(1100000, 'L') + "\n");
  const char* others[] = {"\t\xc3\xa9t\xc3\xa9\n", "//ab\r\ncd\n"};
  for (size_t at = 170000, k = 0; at < text.size(); at += 450000, ++k)
    text.insert(text.find('\n', at) + 1, others[k % 2]);
  const std::wstring wide40(40, L' ');
  struct Edit {
    const char* name;
    const wchar_t* add;
    const wchar_t* remove;
    long long indents;
  } const edits[] = {
      {"add a comment", L"//", nullptr, 0},
      {"add 40 spaces", wide40.c_str(), nullptr, 0},
      {"remove a comment", nullptr, L"//", 0},
      {"remove 4 columns of indents", nullptr, nullptr, 4},
  };
  const ConvertEncoding encodings[] = {{"UTF-8", qmENCODING_UTF8, false}, {"WINDOWS-1252", ConvertTest1252(), false}};
  int k = 0;
  for (const ConvertEncoding& e : encodings) {
    for (const Edit& edit : edits) {
      for (const bool whole : {true, false}) {
        for (const bool runs : {false, true}) {
          SCOPED_TRACE(::testing::Message() << e.iconvName << ": " << edit.name << (whole ? ", whole file" : ", a selection")
                                            << (runs ? ", runs of lines against line by line" : ", bytes against characters"));
          ExpectFormsAgree("linestarts" + std::to_string(k++), text, e, [&](EditFixture& f, bool fast) {
            qmViewCore& core = f.Core();
            (runs ? core.asciiLineRuns : core.asciiLineBytes) = fast;
            const long long size = f.doc.GetFileSize();
            auto place = [&](double part) { return ConvertTestPlaceInside(text, size, part); };
            core.SetSelectPosOnPane(0, whole ? 0 : place(0.17), whole ? size : place(0.88), true, false, false, true,
                                    true);
            qmLineStartEdit lineEdit;
            if (edit.add) lineEdit.add = edit.add, lineEdit.addLength = (long long)std::wcslen(edit.add);
            if (edit.remove) lineEdit.remove = edit.remove, lineEdit.removeLength = (long long)std::wcslen(edit.remove);
            lineEdit.indentColumns = edit.indents;
            return core.EditLineStarts(lineEdit) == qmConversionOutcome::Converted;
          });
        }
      }
    }
  }
}

}  // namespace
