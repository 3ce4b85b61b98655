// Line-terminator conversions by replace-all directly in the working file: equal to unix2dos and
// dos2unix (also in UTF-16LE), mixed terminators, one undo step for the whole conversion, the
// sort helpers of CR files, and a failure that is reported.
#include <gtest/gtest.h>

#include <climits>

#include "DocumentFakes.h"
#include "qmFindTypes.h"
#include "UndoFakes.h"
#include "UnicodeConverter.h"

namespace {

// Runs the tool with the path as its last argument; the tool rewrites that file in place, and the
// bytes it leaves are returned. A non-zero exit marks the test as failed but does not stop it, so
// the caller still gets whatever the file then holds.
std::string Tool(const std::vector<std::string>& argv, const std::string& path) {
  std::vector<std::string> args = argv;
  args.push_back(path);
  qmtest::RunResult r = qmtest::Run(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return qmtest::ReadFile(path);
}

std::string GermanLines(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i)
    s += "Zeile " + std::to_string(i) + " gr\u00fc\u00dfe \u20ac " + std::string(size_t(i % 5), 'x') + "\n";
  return s;
}

TEST(DocumentTerminators, EqualUnix2dosAndDos2unix) {
  ASSERT_TRUE(qmtest::HaveProgram("unix2dos") && qmtest::HaveProgram("dos2unix"));
  const std::string dir = qmtest::MakeTempDir("eol");
  const std::string lf = GermanLines(200);
  // The two bytes of the byte-order mark are put in front by hand; they are what the bom value 2
  // of the UTF-16LE case tells Open about.
  const std::string lf16 = "\xFF\xFE" + ::FromUnicode(::ToUnicode(lf, qmENCODING_UTF8), qmENCODING_UTF16LE);
  struct Case {
    const char* name;
    std::string content;
    qmFileEncoding enc;
    int bom;
    std::vector<std::string> toDos, toUnix;
  };
  // The -u options keep the files in UTF-16. dos2unix drops a byte-order mark unless -b is given,
  // and then the way back would no longer equal the original content.
  const Case cases[] = {
      {"UTF-8", lf, qmENCODING_UTF8, 0, {"unix2dos", "-q"}, {"dos2unix", "-q"}},
      {"UTF-16LE", lf16, qmENCODING_UTF16LE, 2, {"unix2dos", "-q", "-u"}, {"dos2unix", "-q", "-b", "-u"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string peer = dir + "/peer.txt", path = dir + "/work.txt";
    qmtest::WriteFile(peer, c.content);
    const std::string dos = Tool(c.toDos, peer);
    ASSERT_TRUE(dos != c.content);
    // Works on the peer as unix2dos left it. Both checks on the tools are assertions, because a
    // tool that changed nothing or lost bytes would make the comparisons below worthless.
    const std::string unix = Tool(c.toUnix, peer);
    ASSERT_TRUE(unix == c.content);

    qmtest::WriteFile(path, c.content);
    TestDocument doc;
    FakeView view;
    ASSERT_TRUE(doc.Open(path, c.enc, c.bom, qmEOL_LF));
    EXPECT_TRUE(doc.ConvertLineTerminators(&view, qmEOL_CRLF, true));
    EXPECT_TRUE(qmtest::ReadFile(path) == dos);
    EXPECT_EQ(doc.GetEOLType(), qmEOL_CRLF);
    // Starts from the CR LF file the first conversion wrote, in the same document, so the type
    // that conversion recorded has to be right as well.
    EXPECT_TRUE(doc.ConvertLineTerminators(&view, qmEOL_LF, false));
    EXPECT_TRUE(qmtest::ReadFile(path) == unix);
    EXPECT_EQ(doc.GetEOLType(), qmEOL_LF);
  }
}

TEST(DocumentTerminators, MixedTerminatorsAndOneUndoStep) {
  // Six terminators: CR LF, CR, LF, CR LF, CR, CR. A CR LF counts as one and each lone CR as one,
  // so "four" is followed by three terminators in every expected text. "five" has none and must
  // not gain one.
  const std::string mixed = "one\r\ntwo\rthree\nfour\r\n\r\rfive";
  struct Case {
    qmFileEOL eol;
    std::string expected;
  };
  const Case cases[] = {
      {qmEOL_LF, "one\ntwo\nthree\nfour\n\n\nfive"},
      {qmEOL_CRLF, "one\r\ntwo\r\nthree\r\nfour\r\n\r\n\r\nfive"},
      {qmEOL_CR, "one\rtwo\rthree\rfour\r\r\rfive"},
  };
  const std::string dir = qmtest::MakeTempDir("mixed");
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.eol));
    const std::string path = dir + "/work.txt";
    qmtest::WriteFile(path, mixed);
    TestDocument doc;
    FakeView view;
    ASSERT_TRUE(doc.Open(path, qmENCODING_UTF8, 0, qmEOL_CRLF));
    EXPECT_TRUE(doc.ConvertLineTerminators(&view, c.eol, true));
    EXPECT_EQ(qmtest::ReadFile(path), c.expected);
    EXPECT_EQ(doc.GetEOLType(), c.eol);
    EXPECT_TRUE(doc.IsModified());
    // One call has to bring back all six original terminators, each of its own kind, and leave the
    // undo position at 0. The recorded type has to go back together with the bytes.
    doc.UndoRedo(&view, true);  // the whole conversion is one step
    EXPECT_EQ(qmtest::ReadFile(path), mixed);
    EXPECT_EQ(doc.undoPos, 0);
    EXPECT_EQ(doc.GetEOLType(), qmEOL_CRLF) << "the type of the file's first terminator";
    doc.UndoRedo(&view, false);
    EXPECT_EQ(qmtest::ReadFile(path), c.expected);
    EXPECT_EQ(doc.undoPos, doc.undoEnd);
    EXPECT_TRUE(doc.messages.empty());
  }
}

TEST(DocumentTerminators, BigFileEqualsUnix2dos) {
  // The tests below write to copies of this file, so it can serve as the reference for the undo.
  // Each of its 120,000 line feeds gains a CR, which makes the converted copy 120,000 bytes
  // longer.
  const std::string big = qmtest::CachedFile("eol-lf-v1.txt", [](const std::string& tmp) {
    qmtest::WriteFile(tmp, GermanLines(120000));
  });
  const std::string dir = qmtest::MakeTempDir("eolbig");
  const std::string peer = dir + "/peer.txt", path = dir + "/work.txt";
  qmtest::WriteFile(peer, qmtest::ReadFile(big));
  const std::string dos = Tool({"unix2dos", "-q"}, peer);
  qmtest::WriteFile(path, qmtest::ReadFile(big));
  TestDocument doc;
  FakeView view;
  ASSERT_TRUE(doc.Open(path));
  EXPECT_TRUE(doc.ConvertLineTerminators(&view, qmEOL_CRLF, true));
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of text.
  EXPECT_TRUE(qmtest::ReadFile(path) == dos);
  doc.UndoRedo(&view, true);
  EXPECT_TRUE(qmtest::ReadFile(path) == qmtest::ReadFile(big));
  doc.UndoRedo(&view, false);
  EXPECT_TRUE(qmtest::ReadFile(path) == dos);
}

TEST(DocumentTerminators, SortHelpersOfCRFiles) {
  const std::string dir = qmtest::MakeTempDir("sort");
  const std::string path = dir + "/work.txt";
  // The sort helpers take no view argument, so the document supplies one of its own, in which the
  // test can place a selection.
  struct SelectingDocument : TestDocument {
    FakeView view;
    qmUndoView* FirstView() override { return &view; }
  };
  {
    SCOPED_TRACE("a CR file gets line feeds and loses them again");
    qmtest::WriteFile(path, "b\ra\rc");
    SelectingDocument doc;
    ASSERT_TRUE(doc.Open(path, qmENCODING_UTF8, 0, qmEOL_CR));
    doc.AddLineFeedToCRFile();
    EXPECT_EQ(qmtest::ReadFile(path), "b\r\na\r\nc");
    // With no undo record to go back to, only this second call can restore the bytes: the file
    // grows from 5 to 7 bytes and returns to 5.
    doc.RemoveLineFeedFromCRFile();
    EXPECT_EQ(qmtest::ReadFile(path), "b\ra\rc");
    EXPECT_EQ(doc.undoEnd, 0) << "no undo record";
  }
  {
    SCOPED_TRACE("other files and active selections are left alone");
    qmtest::WriteFile(path, "b\r\na\nc\r");
    SelectingDocument doc;
    // The file holds CRs, but it is opened as an LF document, and both helpers must leave it
    // alone.
    ASSERT_TRUE(doc.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
    doc.AddLineFeedToCRFile();
    doc.RemoveLineFeedFromCRFile();
    EXPECT_EQ(qmtest::ReadFile(path), "b\r\na\nc\r");
    SelectingDocument cr;
    ASSERT_TRUE(cr.Open(path, qmENCODING_UTF8, 0, qmEOL_CR));
    // Start and end differ, so there is an active selection; this time the type is CR and the
    // selection alone must hold the helpers back.
    cr.view.carets[0] = {0, 2};
    cr.AddLineFeedToCRFile();
    cr.RemoveLineFeedFromCRFile();
    EXPECT_EQ(qmtest::ReadFile(path), "b\r\na\nc\r");
  }
}

TEST(DocumentTerminators, ReplaceAllUndoAndRedoEqualSed) {
  ASSERT_TRUE(qmtest::HaveProgram("sed"));
  struct Case {
    const char* name;
    std::string content;
    const wchar_t* find;
    const wchar_t* replace;
    const char* sed;
    qmFileEncoding enc;
  };
  const std::string text = GermanLines(30000);  // about 900 KB
  // Every line has exactly one match. "Zeile" to "Line number" adds 6 bytes a line, 180,000 in
  // all; removing "grüße " with its space takes 8 bytes a line, 240,000 in all. Later matches thus
  // shift further and further from their old offsets.
  const Case cases[] = {
      {"grow", text, L"Zeile", L"Line number", "s/Zeile/Line number/g", qmENCODING_UTF8},
      {"shrink", text, L"gr\u00fc\u00dfe ", L"", "s/gr\u00fc\u00dfe //g", qmENCODING_UTF8},
  };
  const std::string dir = qmtest::MakeTempDir("replaceall");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string peer = dir + "/peer.txt", path = dir + "/work.txt";
    qmtest::WriteFile(peer, c.content);
    qmtest::RunResult r = qmtest::Run({"sed", "-i", c.sed, peer});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string expected = qmtest::ReadFile(peer);
    ASSERT_NE(expected, c.content);
    qmtest::WriteFile(path, c.content);
    TestDocument doc;
    FakeView view;
    ASSERT_TRUE(doc.Open(path, c.enc));
    FINDSTRUCT fs;
    fs.SetEncoding(c.enc);
    // sed's s command respects case, so the search has to do the same.
    fs.flags = qmFindFlag(qmFindBit::MatchCase);
    fs.SetFindString(c.find);
    fs.SetReplaceString(c.replace);
    bool touched = false;
    // Replace is called on the working file itself, over a range whose upper bound lies beyond any
    // file. The document is passed along, and its UndoRedo must afterwards be able to reverse and
    // repeat the whole pass.
    EXPECT_GT(doc.GetWorkingFile().Replace(&view, 0, LLONG_MAX, -1, 0, false, nullptr, true, fs,
                                           &doc, false, &touched, nullptr, 0, -1),
              0);
    EXPECT_TRUE(qmtest::ReadFile(path) == expected);
    doc.UndoRedo(&view, true);
    EXPECT_TRUE(qmtest::ReadFile(path) == c.content);
    doc.UndoRedo(&view, false);
    EXPECT_TRUE(qmtest::ReadFile(path) == expected);
    EXPECT_TRUE(doc.messages.empty());
  }
}

TEST(DocumentTerminators, FailureIsReported) {
  const std::string dir = qmtest::MakeTempDir("eolfail");
  const std::string path = dir + "/work.txt";
  const std::string lf = GermanLines(20000);
  qmtest::WriteFile(path, lf);
  TestDocument doc;
  FakeView view;
  ASSERT_TRUE(doc.Open(path));
  {
    // The conversion needs 20,000 more bytes but only 100 are allowed, so it cannot complete. The
    // block ends the limit's lifetime before the file is checked.
    FileSizeLimit limit(rlim_t(lf.size() + 100));
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(doc.ConvertLineTerminators(&view, qmEOL_CRLF, true));
  }
  EXPECT_TRUE(qmtest::ReadFile(path) == lf) << "the failed pass left the file as it was";
}

// The undo history's terminator tests on bytes: the document's own (on the bytes as they are)
// against the history's default, which widens each byte to a character first.
class TerminatorBytesProbe : public qmDocumentCore {
 public:
  long long Count(const char* t, long long n) const { return CountReturns(t, n); }
  bool IsEOL(const char* t, size_t n) const { return IsEOLText(t, n); }
  bool EndsWithEOL(const char* t, size_t n) const { return EndsWithEOLText(t, n); }
  // The qualified name bypasses virtual dispatch, so the history's default runs on the same
  // object, under the same terminator type, as the document's own version above.
  long long WidenedCount(const char* t, long long n) const { return qmDocumentUndo::CountReturns(t, n); }
  bool WidenedIsEOL(const char* t, size_t n) const { return qmDocumentUndo::IsEOLText(t, n); }
  bool WidenedEndsWithEOL(const char* t, size_t n) const { return qmDocumentUndo::EndsWithEOLText(t, n); }
};

TEST(DocumentTerminators, ByteTestsOfTheUndoHistoryEqualTheWidenedTests) {
  std::string many;
  // A thousand rounds of CR LF, LF and lone CR, 8 bytes each. The text ends on a lone CR, so many
  // + "\r\n" ends in CR CR LF.
  for (int i = 0; i < 3000; ++i) many += i % 3 == 0 ? "ab\r\n" : i % 3 == 1 ? "\xd0\xbf\n" : "\r";
  // 0x8D and 0x8A are CR and LF with the high bit set and must not pass for them. The zero byte
  // needs the counted constructor, since a "\0" literal would give an empty string.
  const std::string texts[] = {"",         "\n",         "\r",          "\r\n",     "\n\r",         "x\r\n",
                               "\r\r\n",    "ab\r\ncd\r\n", "a\rb\rc",     "x\n\n\n",  "\xff\xfe\x0a", "\x8d\x8a",
                               "\xd0\xbf\r", "\x0d\x0a\xe2", std::string(1, '\0'), many, many + "\r\n"};
  // The three terminator types of a document, and the type that takes any of them.
  for (int type : {0, 1, 2, 3}) {
    TerminatorBytesProbe doc;
    doc.GetLineIndex().SetEOLType(type);
    for (const std::string& t : texts) {
      SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(t.size()) + " bytes");
      const char* p = t.data();
      EXPECT_EQ(doc.Count(p, (long long)t.size()), doc.WidenedCount(p, (long long)t.size()));
      EXPECT_EQ(doc.IsEOL(p, t.size()), doc.WidenedIsEOL(p, t.size()));
      EXPECT_EQ(doc.EndsWithEOL(p, t.size()), doc.WidenedEndsWithEOL(p, t.size()));
    }
    // The lengths are not zero, so a version that looked only at the length would read through the
    // null pointer.
    EXPECT_EQ(doc.Count(nullptr, 4), doc.WidenedCount(nullptr, 4));
    EXPECT_EQ(doc.IsEOL(nullptr, 1), doc.WidenedIsEOL(nullptr, 1));
    EXPECT_EQ(doc.EndsWithEOL(nullptr, 1), doc.WidenedEndsWithEOL(nullptr, 1));
  }
}

}  // namespace
