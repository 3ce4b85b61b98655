// The line-start edit of the indent and comment commands through a real document and view: a
// table of texts, selections and edits, each on its own small text and with a block of lines
// longer than a chunk among the selected lines (or before the caret's line), in UTF-8, UTF-16LE
// with its byte-order mark and Windows-1252: the file, the selection or caret and the top line
// afterwards, one undo step that gives back every byte and a redo that gives the edit again; a
// copy of a system header grown past a chunk against sed; a line longer than a chunk; the
// refusals; a failed write and a cancel leaving the file as it was, with the command's message.
#include <gtest/gtest.h>


#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Abortable.h"
#include "Generated/EncodingLookup.h"
#include "ViewEditFakes.h"
#include "qmLineStarts.h"

namespace {

using qmtest::MakeTempDir;

enum class LsEncoding { Utf8, Utf16le, Cp1252 };

const char* LsEncodingName(LsEncoding e) {
  return e == LsEncoding::Utf8 ? "UTF-8" : e == LsEncoding::Utf16le ? "UTF-16LE" : "Windows-1252";
}

// Text as characters below U+0100, one a byte (the tables write é as \xe9), in the file's
// encoding; UTF-16LE with its byte-order mark.
std::string LsEncode(const std::string& latin, LsEncoding e) {
  std::string out;
  if (e == LsEncoding::Utf16le) out = "\xFF\xFE";
  for (char ch : latin) {
    const unsigned char c = (unsigned char)ch;
    if (e == LsEncoding::Cp1252) {
      out += ch;
    } else if (e == LsEncoding::Utf16le) {
      out += ch, out += '\0';
    } else if (c < 0x80) {
      out += ch;
    } else {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The file position of character `at` of the text.
long long LsPos(const std::string& latin, long long at, LsEncoding e) {
  if (e == LsEncoding::Utf16le) return 2 + 2 * at;
  return (long long)LsEncode(latin.substr(0, size_t(at)), e).size();
}

qmFileEncoding LsFileEncoding(LsEncoding e) {
  return e == LsEncoding::Utf8      ? qmENCODING_UTF8
         : e == LsEncoding::Utf16le ? qmENCODING_UTF16LE
                                    : GetEncodingIdFromCommonName(wxT("WIN-1252"));
}

// The end of the line terminator at text[at] (LF, CR LF, CR CR LF or a CR alone), `at` where
// there is none.
size_t LsTerminatorEnd(const std::string& text, size_t at) {
  if (at >= text.size()) return at;
  if (text[at] == '\n') return at + 1;
  if (text[at] != '\r') return at;
  if (text.compare(at, 2, "\r\n") == 0) return at + 2;
  if (text.compare(at, 3, "\r\r\n") == 0) return at + 3;
  return at + 1;
}

// The place after the first `count` line terminators of the text.
size_t LsAfterTerminators(const std::string& text, long long count) {
  size_t i = 0;
  for (; count > 0 && i < text.size(); ++i) {
    const size_t end = LsTerminatorEnd(text, i);
    if (end > i) i = end - 1, --count;
  }
  return i;
}

enum class LsKind { Add, Remove, Indents };

struct LsCase {
  const char* name;
  LsKind kind;
  const wchar_t* text;  // added or removed
  long long count;      // indents: the columns
  std::string in;
  long long anchor, caret;  // characters; equal: the caret alone
  std::string want;
  long long wantAnchor, wantCaret;
};

qmLineStartEdit LsEdit(const LsCase& c) {
  qmLineStartEdit e;
  if (c.kind == LsKind::Add) e.add = c.text, e.addLength = (long long)std::wcslen(c.text);
  if (c.kind == LsKind::Remove) e.remove = c.text, e.removeLength = (long long)std::wcslen(c.text);
  if (c.kind == LsKind::Indents) e.indentColumns = c.count;
  e.tabWidth = 8;
  return e;
}

const LsCase kLsCases[] = {
    {"add: a selection ending at a line start leaves that line", LsKind::Add, L"//", 0, "int a;\nint b;\nint c;\n", 0,
     14, "//int a;\n//int b;\nint c;\n", 0, 18},
    {"add: a selection made upwards stays upwards", LsKind::Add, L"//", 0, "int a;\nint b;\nint c;\n", 16, 9,
     "int a;\n//int b;\n//int c;\n", 20, 9},
    {"add: the caret's line, the caret on its character", LsKind::Add, L"//", 0, "int a;\nint b;\nint c;\n", 9, 9,
     "int a;\n//int b;\nint c;\n", 11, 11},
    {"add: CR LF lines, an empty one, a last line without terminator", LsKind::Add, L"//", 0, "a\r\n\r\nb", 0, 6,
     "//a\r\n//\r\n//b", 0, 12},
    {"add: a lone CR and CR CR LF", LsKind::Add, L"#", 0, "a\rb\r\r\nc\n", 0, 8, "#a\r#b\r\r\n#c\n", 0, 11},
    {"add: a selection ending inside its last line", LsKind::Add, L"//", 0, "ab\ncd\nef\n", 1, 4,
     "//ab\n//cd\nef\n", 1, 8},
    {"add: Latin-1 letters", LsKind::Add, L"--", 0, "\xe9t\xe9\nx\n", 0, 6, "--\xe9t\xe9\n--x\n", 0, 10},
    {"add: a text beyond ASCII", LsKind::Add, L"\u00a7 ", 0, "a\nb\n", 0, 4, "\xa7 a\n\xa7 b\n", 0, 8},
    {"add: the caret on an empty line", LsKind::Add, L"//", 0, "a\n\nb", 2, 2, "a\n//\nb", 4, 4},
    {"add: the caret on the empty line after the last terminator", LsKind::Add, L"//", 0, "a\n", 2, 2, "a\n", 2, 2},
    {"remove: only the lines starting with the text", LsKind::Remove, L"//", 0, "//a\n b\n// c\n//", 0, 12,
     "a\n b\n c\n//", 0, 8},
    {"remove: the caret's line, the caret to its start", LsKind::Remove, L"//", 0, "x\n//int b;\n", 6, 6,
     "x\nint b;\n", 2, 2},
    {"remove: nothing to remove", LsKind::Remove, L"//", 0, "a\n/b\n", 0, 5, "a\n/b\n", 0, 5},
    {"remove: the selection from its first line's start", LsKind::Remove, L"//", 0, "//ab\n//c\n", 3, 8,
     "ab\nc\n", 0, 4},
    {"remove: a selection ending inside the text taken goes to where it was", LsKind::Remove, L"//", 0,
     "//a\n//b\n", 0, 5, "a\nb\n", 0, 2},
    {"indents 4: six spaces, two spaces, a tab", LsKind::Indents, nullptr, 4, "      a\n  b\n\tc\n", 0, 15,
     "  a\nb\nc\n", 0, 8},
    {"indents all: blanks, tabs, vertical tab and form feed, CR LF", LsKind::Indents, nullptr, 32767,
     "\t \t a\r\n \v\f b\r\n  \r\n", 0, 18, "a\r\nb\r\n\r\n", 0, 8},
    {"indents: the caret's line, the caret to its start", LsKind::Indents, nullptr, 8, "x\n\t\ty\n", 4, 4,
     "x\n\ty\n", 2, 2},
    {"add spaces: lone CR lines and an empty one", LsKind::Add, L"   ", 0, "a\r\rb", 0, 4, "   a\r   \r   b", 0, 13},
};

// The lines of a block longer than a chunk (75,000 lines of at least 17 characters), each ended by `terminator`: as they are, and as the
// case's edit leaves them (`edited`).
std::string LsBlock(const LsCase& c, const std::string& terminator, bool edited) {
  std::string start;  // what each line starts with
  if (c.kind == LsKind::Add && edited) start.assign(c.text, c.text + std::wcslen(c.text));
  if (c.kind == LsKind::Remove && !edited) start.assign(c.text, c.text + std::wcslen(c.text));
  if (c.kind == LsKind::Indents && !edited) start = "\t";
  std::string block;
  for (int k = 0; k < 75000; ++k) block += start + "filler line " + std::to_string(k) + terminator;
  return block;
}

struct LsRun {
  std::string in, want;
  long long anchor, caret, wantAnchor, wantCaret;
  long long topLine;  // the line at the top before and after
};

// The case as it stands, or with the block among its selected lines (after the terminator of the
// first one), or where one line is edited before the text (left as it is).
LsRun LsMake(const LsCase& c, bool large) {
  LsRun r{c.in, c.want, c.anchor, c.caret, c.wantAnchor, c.wantCaret, 0};
  if (!large) return r;
  const size_t from = size_t(std::min(c.anchor, c.caret)), to = size_t(std::max(c.anchor, c.caret));
  const size_t term = std::min(c.in.find_first_of("\r\n", from), c.in.size());
  const size_t end = LsTerminatorEnd(c.in, term);
  const bool inside = end > term && end < to;
  std::string terminator = inside ? c.in.substr(term, end - term) : "\n";
  if (!inside && c.in.find('\n') == std::string::npos && c.in.find('\r') != std::string::npos) terminator = "\r";
  const std::string block = LsBlock(c, terminator, false), editedBlock = LsBlock(c, terminator, inside);
  // After as many terminators in the edited text.
  long long terminators = 0;
  for (size_t i = 0; inside && i < end; ++i) {
    const size_t e = LsTerminatorEnd(c.in, i);
    if (e > i) i = e - 1, ++terminators;
  }
  const size_t at = inside ? end : 0, wantAt = inside ? LsAfterTerminators(c.want, terminators) : 0;
  r.in.insert(at, block);
  r.want.insert(wantAt, editedBlock);
  auto shift = [](long long p, size_t place, size_t by) { return p >= (long long)place ? p + (long long)by : p; };
  r.anchor = shift(c.anchor, at, block.size());
  r.caret = shift(c.caret, at, block.size());
  r.wantAnchor = shift(c.wantAnchor, wantAt, editedBlock.size());
  r.wantCaret = shift(c.wantCaret, wantAt, editedBlock.size());
  r.topLine = 1000;  // a line of the block
  return r;
}

class ViewLineStarts : public ::testing::Test {
 protected:
  std::string dir = MakeTempDir("view-linestarts");
  std::string path;

  // The text's lines end at CRs where it holds no LF.
  bool Open(EditFixture& f, const std::string& name, const std::string& latin, LsEncoding e) {
    path = dir + "/" + name;
    qmtest::WriteFile(path, LsEncode(latin, e));
    const bool cr = latin.find('\n') == std::string::npos && latin.find('\r') != std::string::npos;
    return f.Open(path, LsFileEncoding(e), e == LsEncoding::Utf16le ? 2 : 0, cr ? qmEOL_CR : qmEOL_LF);
  }
  std::string Saved(EditFixture& f) {
    f.Host().UpdateFile();
    return qmtest::ReadFile(path);
  }
};

TEST_F(ViewLineStarts, EditsTheSelectedLinesOfSmallAndLargeTextsInEveryEncoding) {
  int k = 0;
  for (const LsEncoding e : {LsEncoding::Utf8, LsEncoding::Utf16le, LsEncoding::Cp1252}) {
    for (const bool large : {false, true}) {
      for (const LsCase& c : kLsCases) {
        SCOPED_TRACE(::testing::Message() << LsEncodingName(e) << (large ? " large: " : " small: ") << c.name);
        const LsRun r = LsMake(c, large);
        const std::string in = LsEncode(r.in, e), want = LsEncode(r.want, e);
        EditFixture f;
        ASSERT_TRUE(Open(f, "t" + std::to_string(k++), r.in, e));
        qmViewCore& core = f.Core();
        if (r.topLine > 0) core.NewFilePosOnPane(0, core.GetOffsetOfLineOnPane(0, r.topLine), qmScreenTop, true, false, 0);
        const long long topLine = core.GetLineFromFilePosOnPane(0, core.FileFirstVisLinePosOnPane(0), false);
        const long long anchor = LsPos(r.in, r.anchor, e), caret = LsPos(r.in, r.caret, e);
        core.SetSelectPosOnPane(0, std::min(anchor, caret), std::max(anchor, caret), caret >= anchor, false, false,
                                true, true);
        const qmLineStartEdit edit = LsEdit(c);
        const qmConversionOutcome outcome = core.EditLineStarts(edit);
        EXPECT_EQ(outcome, r.want == r.in ? qmConversionOutcome::Unchanged : qmConversionOutcome::Converted);
        const std::string saved = Saved(f);
        EXPECT_EQ(saved.size(), want.size());
        const size_t differ = size_t(std::mismatch(saved.begin(), saved.end(), want.begin(), want.end()).first - saved.begin());
        ASSERT_TRUE(saved == want) << "first difference at " << differ << ": "
                                   << testing::PrintToString(saved.substr(differ >= 20 ? differ - 20 : 0, 60)) << " for "
                                   << testing::PrintToString(want.substr(differ >= 20 ? differ - 20 : 0, 60));
        EXPECT_EQ(core.Data(0).selAnchor, LsPos(r.want, r.wantAnchor, e));
        EXPECT_EQ(core.GetFileCurPosOnPane(0, 0), LsPos(r.want, r.wantCaret, e));
        EXPECT_EQ(core.GetLineFromFilePosOnPane(0, core.FileFirstVisLinePosOnPane(0), false), topLine);
        EXPECT_EQ(core.FileFirstVisLinePosOnPane(0), core.GetOffsetOfLineOnPane(0, topLine)) << "the top line's start";
        EXPECT_TRUE(f.Host().errors.empty());
        if (r.want == r.in) continue;
        f.doc.RestoreUndo(f.Undo());
        EXPECT_TRUE(Saved(f) == in) << "undo did not give back the file";
        EXPECT_EQ(core.Data(0).selAnchor, anchor) << "undo";
        EXPECT_EQ(core.GetFileCurPosOnPane(0, 0), caret) << "undo";
        f.doc.EditRedo(f.Undo());
        EXPECT_TRUE(Saved(f) == want) << "redo did not give the edit";
        if (anchor != caret) {
          EXPECT_EQ(core.Data(0).selAnchor, LsPos(r.want, r.wantAnchor, e)) << "redo";
          EXPECT_EQ(core.GetFileCurPosOnPane(0, 0), LsPos(r.want, r.wantCaret, e)) << "redo";
        }
      }
    }
  }
}

// A copy of the system's zlib.h grown past a chunk, in UTF-8 and in ISO-8859-1 (the encoding a
// file of plain ASCII opens in): every line commented, then uncommented, indented and stripped
// of its indents, each time the bytes sed gives for the same lines; undo gives back the file
// before the edit and redo the edit, byte for byte.
TEST_F(ViewLineStarts, AGrownSystemHeaderMatchesSedAndUndoesByteForByte) {
  const std::string header = qmtest::ReadFile("/usr/include/zlib.h");
  if (header.empty()) GTEST_SKIP() << "no /usr/include/zlib.h";
  std::string grown;
  while (grown.size() < 2500000) grown += header;
  const std::wstring four(4, L' ');
  struct Step {
    const char* name;
    qmLineStartEdit edit;
    const char* sed;
  };
  Step steps[4];
  steps[0] = {"comment", {}, "s|^|//|"};
  steps[0].edit.add = L"//", steps[0].edit.addLength = 2;
  steps[1] = {"uncomment", {}, "s|^//||"};
  steps[1].edit.remove = L"//", steps[1].edit.removeLength = 2;
  steps[2] = {"indent", {}, "s|^|    |"};
  steps[2].edit.add = four.c_str(), steps[2].edit.addLength = 4;
  steps[3] = {"all indents off", {}, "s|^[[:space:]]*||"};
  steps[3].edit.indentColumns = 32767;
  for (const qmFileEncoding encoding : {qmENCODING_UTF8, GetEncodingIdFromCommonName(wxT("ISO-8859-1"))}) {
    SCOPED_TRACE(int(encoding));
    EditFixture f;
    path = dir + "/zlib-" + std::to_string(int(encoding)) + ".h";
    qmtest::WriteFile(path, grown);
    ASSERT_TRUE(f.Open(path, encoding, 0, qmEOL_LF));
    qmViewCore& core = f.Core();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      const std::string before = Saved(f);
      qmtest::WriteFile(path + ".in", before);
      ASSERT_EQ(std::system(("sed '" + std::string(step.sed) + "' '" + path + ".in' > '" + path + ".sed'").c_str()), 0);
      const std::string want = qmtest::ReadFile(path + ".sed");
      core.SetSelectPosOnPane(0, 0, f.doc.GetFileSize(), true, false, false, true, true);
      ASSERT_EQ(core.EditLineStarts(step.edit), qmConversionOutcome::Converted);
      ASSERT_TRUE(Saved(f) == want) << "differs from sed";
      f.doc.RestoreUndo(f.Undo());
      ASSERT_TRUE(Saved(f) == before) << "undo";
      f.doc.EditRedo(f.Undo());
      ASSERT_TRUE(Saved(f) == want) << "redo";
    }
  }
}

// A line longer than a chunk gets its edit at its start only, its later parts copied as they
// are, in UTF-8 and UTF-16LE; undo gives it back.
TEST_F(ViewLineStarts, ALineLongerThanAChunkIsEditedAtItsStartOnly) {
  const std::string longLine = " \t" + std::string(1500000, 'x') + std::string(3, ' ') + std::string(600000, 'y');
  const std::string in = "a\n" + longLine + "\n\tb\n";
  qmLineStartEdit add, indents;
  add.add = L"//", add.addLength = 2;
  indents.indentColumns = 9;
  const struct {
    const char* name;
    qmLineStartEdit edit;
    std::string want;
  } cases[] = {
      {"comment", add, "//a\n//" + longLine + "\n//\tb\n"},
      {"indents", indents, "a\n" + longLine.substr(2) + "\nb\n"},
  };
  int k = 0;
  for (const LsEncoding e : {LsEncoding::Utf8, LsEncoding::Utf16le}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << LsEncodingName(e) << ": " << c.name);
      EditFixture f;
      ASSERT_TRUE(Open(f, "long" + std::to_string(k++), in, e));
      f.Core().SetSelectPosOnPane(0, LsPos(in, 0, e), LsPos(in, (long long)in.size(), e), true, false, false, true,
                                  true);
      ASSERT_EQ(f.Core().EditLineStarts(c.edit), qmConversionOutcome::Converted);
      EXPECT_TRUE(Saved(f) == LsEncode(c.want, e));
      f.doc.RestoreUndo(f.Undo());
      EXPECT_TRUE(Saved(f) == LsEncode(in, e)) << "undo";
    }
  }
}

// An abort request raised at the first report of progress.
using LsCancel = ConversionTestCancel;

// A write that fails and a cancel leave the file as it was, with no undo step; the failure
// shows the edit's own message. A read-only document, hex mode and an edit of nothing are
// refused.
TEST_F(ViewLineStarts, FailuresCancelAndRefusalsLeaveTheFileAsItWas) {
  std::string text;
  for (int i = 0; text.size() < 3000000; ++i) text += "\t//line " + std::to_string(i) + "\n";
  qmLineStartEdit add, remove, indents, nothing;
  add.add = L"//", add.addLength = 2;
  remove.remove = L"\t//", remove.removeLength = 3;
  indents.indentColumns = 4;
  const struct {
    const char* name;
    qmLineStartEdit edit;
    const char* message;
  } cases[] = {
      {"add", add, "Error adding indents to file"},
      {"remove", remove, "Error removing characters from file"},
      {"indents", indents, "Error removing indents from file"},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditFixture f;
    ASSERT_TRUE(Open(f, "fail" + std::to_string(k++), text, LsEncoding::Utf8));
    qmViewCore& core = f.Core();
    core.SetSelectPosOnPane(0, 0, f.doc.GetFileSize(), true, false, false, true, true);
    const long long undoBefore = f.doc.undoEnd;
    {
      FileSizeLimit limit(rlim_t(text.size() / 2));
      ASSERT_TRUE(limit.ok());
      EXPECT_EQ(core.EditLineStarts(c.edit), qmConversionOutcome::Failed);
    }
    EXPECT_TRUE(Saved(f) == text);
    EXPECT_EQ(f.doc.undoEnd, undoBefore);
    ASSERT_EQ(f.Host().errors.size(), 1u);
    EXPECT_EQ(f.Host().errors[0], c.message);
    LsCancel cancel;
    qmConversionControl control;
    control.abortable = &cancel;
    control.progress = &cancel;
    EXPECT_EQ(core.EditLineStarts(c.edit, control), qmConversionOutcome::Cancelled);
    EXPECT_TRUE(Saved(f) == text);
    EXPECT_EQ(f.doc.undoEnd, undoBefore);
    EXPECT_FALSE(f.doc.IsModified());
    f.doc.ForceReadOnly(true);
    EXPECT_EQ(core.EditLineStarts(c.edit), qmConversionOutcome::Refused);
    f.doc.ForceReadOnly(false);
    core.Data(0).hexMode = true;
    EXPECT_EQ(core.EditLineStarts(c.edit), qmConversionOutcome::Refused);
    core.Data(0).hexMode = false;
    EXPECT_EQ(core.EditLineStarts(nothing), qmConversionOutcome::Refused);
    EXPECT_TRUE(Saved(f) == text);
    EXPECT_EQ(f.Host().errors.size(), 1u);
  }
}

}  // namespace
