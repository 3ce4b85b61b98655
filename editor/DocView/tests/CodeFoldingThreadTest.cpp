// The code-folding analysis: fold lines of fixture files and of pane texts, line splitting,
// the size gate, a differential check against generated C-like files, and the worker's mailbox.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../../textctrl/tests/TextCtrlLinesFakes.h"
#include "qmCodeFoldingThread.h"
#include "qmEventTypes.h"
#include "qmFile.h"
#include "qmLangSyntax.h"
#include "qmLineSyntax.h"
#include "qmTextCtrlCore.h"

#include <wx/init.h>

using namespace textctrl_test;

namespace {

class CFTempDir {
 public:
  CFTempDir() {
    char pattern[] = "/tmp/cfthreadXXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "/tmp";
  }
  ~CFTempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string file = path + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  std::string path;
};

// A pane of the fake document: a control core with the fixed-width measurer.
struct CFPane {
  CFPane(const std::wstring& text, long long start, long long end) : ctrl({4}, kC), start(start), end(end) {
    ctrl.fileType = kC;
    ctrl.Set(text);
  }
  LinesCtrl ctrl;
  long long start, end;
  bool folding = true;
};

class CFFakeDocument : public qmCFDocumentSource {
 public:
  long long GetFileSize() override { return size; }
  wxString GetCFName() const override { return name; }
  wxString GetCFWorkingPath() const override { return path; }
  qmFileEOL GetCFEOLType() const override { return eol; }
  qmFileEncoding GetCFEncoding() const override { return qmENCODING_UTF8; }
  long long GetCFLanguage() const override { return language; }
  std::vector<qmCFPaneFacts> GetCFPanes() override {
    std::vector<qmCFPaneFacts> out;
    for (CFPane* p : panes) out.push_back({&p->ctrl, p->start, p->end, p->folding});
    if (panes.empty()) out.push_back({nullptr, -1, -1, folding});
    return out;
  }
  wxString name = "doc.c", path;
  long long size = 0;
  qmFileEOL eol = qmEOL_LF;
  bool folding = true;  // of the one pane without a control, when no panes are given
  std::vector<CFPane*> panes;
  long long language = kC;
};

// The analysis of a snapshot run directly; "failed" when it published nothing.
struct CFOutcome {
  bool done = false;
  std::vector<long long> lines;
};

CFOutcome CFAnalyse(CFFakeDocument& doc) {
  qmCodeFoldingThread worker(nullptr);
  qmCFDocumentInfo info;
  info.AssignFrom(&doc, true);
  CFOutcome out;
  out.done = worker.StartParser(info);
  worker.GetReturnValue(out.lines);
  return out;
}

CFOutcome CFAnalyseText(const CFTempDir& dir, const std::string& bytes, qmFileEOL eol = qmEOL_LF,
                        long long language = kC) {
  CFFakeDocument doc;
  doc.language = language;
  doc.path = dir.Write("fixture.c", bytes);
  doc.size = static_cast<long long>(bytes.size());
  doc.eol = eol;
  return CFAnalyse(doc);
}

// Polls until the worker published the document or the time is up.
bool CFWaitForName(qmCodeFoldingThread& worker, const wxString& name, std::vector<long long>* lines = nullptr) {
  for (int k = 0; k < 2000; ++k) {
    std::vector<long long> got;
    if (worker.GetReturnValue(got) == name) {
      if (lines) *lines = got;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

TEST(CodeFoldingAnalysis, FoldLinesOfFixtureFiles) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  CFTempDir dir;
  const std::string longTail(29990, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    qmFileEOL eol;
    std::vector<long long> lines;
  } cases[] = {
      {"closes on its own line", "{ x }\na\nb\n", qmEOL_LF, {}},
      {"closes on the next line", "{\n}\na\n", qmEOL_LF, {}},
      {"one line between", "{\na\n}\n", qmEOL_LF, {0}},
      {"two folds on one line", "{ {\na\nb\n}\n}\n", qmEOL_LF, {0}},
      {"nested", "f() {\n  if (x) {\n    a;\n  }\n}\n", qmEOL_LF, {0, 1}},
      {"never closed", "{\na\nb\n", qmEOL_LF, {}},
      {"an unclosed fold does not hide later ones", "{\nx\n{\na\n}\n", qmEOL_LF, {2}},
      {"last line without terminator", "x\n{\na\n}", qmEOL_LF, {1}},
      {"braces in strings and comments", "s = \"{\";\n// {\n/* { */\na\n}\n", qmEOL_LF, {}},
      {"CR only, split at CR", "{\ra\r}\r", qmEOL_CR, {0}},
      {"CR only read as LF is one line", "{\ra\r}\r", qmEOL_LF, {}},
      {"CR LF split at LF", "{\r\na\r\n}\r\n", qmEOL_CRLF, {0}},
      {"a long line matched by its first 20,000 characters", "{" + longTail + "\na\n}\n", qmEOL_LF, {0}},
      {"an open beyond 20,000 characters is not seen", std::string(25000, 'y') + "{\na\n}\n", qmEOL_LF, {}},
      // The comment opened after the brace is a block of its own: its end closes it, not the brace.
      {"a comment opened after the opening brace", "{ /* a\n*/\nx\n}\n", qmEOL_LF, {0}},
  };
  for (const Case& c : cases) {
    const CFOutcome got = CFAnalyseText(dir, c.bytes, c.eol);
    EXPECT_TRUE(got.done) << c.what;
    EXPECT_EQ(got.lines, c.lines) << c.what;
  }
}

// Every element of an XML file whose end tag lies two lines or more below its start tag folds,
// whatever quotes its text holds: a quote delimits an attribute value only inside a tag.
TEST(CodeFoldingAnalysis, XmlElementsFoldWhateverQuotesTheirTextHolds) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  CFTempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<long long> lines;
  } cases[] = {
      {"nested elements", "<?xml version=\"1.0\"?>\n<r>\n  <a>\n    <b>t</b>\n    <c/>\n  </a>\n</r>\n", {1, 2}},
      {"a quote in an element's text", "<r>\n  <c>say \"hi</c>\n  <d>\n    <e/>\n  </d>\n</r>\n", {0, 2}},
      {"quotes in every text", "<m t=\"a\">\n  <c>\"</c>\n  <c>a \" b</c>\n</m>\n", {0}},
      {"an end tag inside a value closes nothing", "<r a=\"x/>\">\n  <c/>\n</r>\n", {0}},
      {"a value after a quote in the text", "<r>\n  <c>\"</c><d a=\"</d>\"/>\n  <e/>\n</r>\n", {0}},
      {"a quote in a comment", "<r>\n  <!-- a \" b --><c/>\n  <d>\n  </d>\n</r>\n", {0}},
      {"a start tag over two lines", "<r\n  a=\"1\">\n  <c>\"</c>\n</r>\n", {0}},
      {"a document type with its declarations on one line",
       "<!DOCTYPE r [ <!ENTITY a \"b\"> ]>\n<r>\n  <c/>\n</r>\n", {1}},
      {"a document type with tags in its values",
       "<!DOCTYPE r [\n  <!ENTITY a \"x/>\">\n  <!ATTLIST r b CDATA \"</r>\">\n]>\n<r>\n  <c/>\n</r>\n", {4}},
  };
  for (const Case& c : cases) {
    const CFOutcome got = CFAnalyseText(dir, c.bytes, qmEOL_LF, kXml);
    EXPECT_TRUE(got.done) << c.what;
    EXPECT_EQ(got.lines, c.lines) << c.what;
  }
}

// The built-in XSL and HTML word files: every element whose end tag lies two lines or more below
// its start tag folds, as in XML. An XML declaration or processing instruction returns to XSL at
// its "?>", declarations and comments open no element, and an apostrophe in a text is text.
TEST(CodeFoldingAnalysis, XslAndHtmlElementsFoldWithTheBuiltInWordFiles) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  qmLangSyntax::LoadWordFiles(wxString(qmtest::SourceDir() + "/editor/wordfiles"));
  qmSetWordFiles(&qmLangSyntax::Store());
  long long xsl = -1, html = -1;
  for (long long l = 0; l < static_cast<long long>(qmLangSyntax::numLanguages); ++l) {
    if (qmLangSyntax::GetSyntaxLangType(l) == qmSyntax::XSL_LANG) xsl = l;
    if (qmLangSyntax::GetSyntaxLangType(l) == qmSyntax::HTML_LANG) html = l;
  }
  ASSERT_GE(xsl, 0);
  ASSERT_GE(html, 0);
  CFTempDir dir;
  const std::string sheet = "<xsl:stylesheet version=\"1.0\">\n<xsl:template match=\"/\">\n  <out/>\n</xsl:template>\n"
                            "</xsl:stylesheet>\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<long long> lines;
  } cases[] = {
      {"no declaration", sheet, {0, 1}},
      {"an XML declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + sheet, {1, 2}},
      {"a processing instruction", "<?xml-stylesheet href=\"a.css\"?>\n" + sheet, {1, 2}},
      {"a declaration after elements",
       "<a>\n  <b/>\n</a>\n<?pi x?>\n<c>\n  <d/>\n</c>\n", {0, 4}},
      {"a one-line comment", "<r>\n  <a>\n    <!-- note -->\n    <b/>\n  </a>\n</r>\n", {0, 1}},
      {"a comment over lines", "<r>\n<!--\n  a\n-->\n<b/>\n</r>\n", {0, 1}},
      {"a document type", "<!DOCTYPE xsl:stylesheet>\n" + sheet, {1, 2}},
      {"a question mark in XPath", "<r>\n  <xsl:if test=\"a?b\">\n    <c/>\n  </xsl:if>\n</r>\n", {0, 1}},
      {"an element opened after one closed",
       "<xsl:choose>\n  <a/>\n</xsl:choose><xsl:apply-templates/><xsl:choose>\n  <b/>\n</xsl:choose>\n", {0, 2}},
  };
  for (const Case& c : cases) {
    const CFOutcome got = CFAnalyseText(dir, c.bytes, qmEOL_LF, xsl);
    EXPECT_TRUE(got.done) << c.what;
    EXPECT_EQ(got.lines, c.lines) << c.what;
  }
  const Case pages[] = {
      {"an apostrophe in a text",
       "<html>\n<body>\n<p>It can't help you.</p>\n<p>Keep (don't delete)\n  files.</p>\n</body>\n</html>\n", {0, 1}},
      {"HTML after a script", "<html>\n<script>var a = 1;</script>\n<div>\n  <p>x</p>\n</div>\n</html>\n", {0, 2}},
      // A start tag of an embedded language that ends its line: its element folds like any other.
      {"a script start tag on a line of its own", "<html>\n<script>\nvar a = 1;\n</script>\n</html>\n", {0, 1}},
      {"a script with a type and a function", "<html>\n<script type=\"text/javascript\">\nfunction f() {\n"
       "  return 1;\n}\n</script>\n<p>x</p>\n</html>\n", {0, 1, 2}},
      {"a style start tag on a line of its own",
       "<html>\n<head>\n<style>\np { color: red; }\n</style>\n</head>\n</html>\n", {0, 1, 2}},
      {"two scripts", "<body>\n<script>\na();\n</script>\n<script>\nb();\n</script>\n</body>\n", {0, 1, 4}},
  };
  for (const Case& c : pages) {
    const CFOutcome got = CFAnalyseText(dir, c.bytes, qmEOL_LF, html);
    EXPECT_TRUE(got.done) << c.what;
    EXPECT_EQ(got.lines, c.lines) << c.what;
  }
  qmSetWordFiles(nullptr);
  qmLangSyntax::ResetSyntaxHighlighting();
}

TEST(CodeFoldingAnalysis, PaneTextWinsOverTheFile) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  CFTempDir dir;
  CFFakeDocument doc;
  const std::string bytes = "a\nb\nc\nd\ne\nf\n";
  doc.path = dir.Write("panes.c", bytes);
  doc.size = static_cast<long long>(bytes.size());
  // The pane holds the first six bytes ("a\nb\nc\n") edited into a block.
  CFPane pane(L"{\nb\n}\n", 0, 6);
  doc.panes = {&pane};
  EXPECT_EQ(CFAnalyse(doc).lines, std::vector<long long>({0}));
  // Without the pane texts the file counts.
  qmCodeFoldingThread worker(nullptr);
  qmCFDocumentInfo info;
  info.AssignFrom(&doc, false);
  EXPECT_TRUE(info.panes.empty());
  ASSERT_TRUE(worker.StartParser(info));
  std::vector<long long> lines;
  worker.GetReturnValue(lines);
  EXPECT_TRUE(lines.empty());
}

TEST(CodeFoldingAnalysis, FailuresPublishNothing) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  CFTempDir dir;
  {
    CFFakeDocument doc;
    doc.path = dir.path + "/missing.c";
    doc.size = 10;
    EXPECT_FALSE(CFAnalyse(doc).done) << "missing file";
  }
  {
    // The file no longer has the snapshot's size.
    CFFakeDocument doc;
    doc.path = dir.Write("changed.c", "{\na\n}\n");
    doc.size = 9;
    EXPECT_FALSE(CFAnalyse(doc).done) << "changed file";
  }
  {
    // A file ending inside a character: the last read makes no progress and must not loop.
    CFFakeDocument doc;
    const std::string bytes = "{\na\n}\n\xE2\x82";
    doc.path = dir.Write("cut.c", bytes);
    doc.size = static_cast<long long>(bytes.size());
    qmCodeFoldingThread worker(nullptr);
    qmCFDocumentInfo info;
    info.AssignFrom(&doc, false);
    auto run = std::async(std::launch::async, [&] { return worker.StartParser(info); });
    ASSERT_EQ(run.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "loops on a cut character";
    (void)run.get();
  }
}

TEST(CodeFoldingAnalysis, CommandTraceNames) {
  EXPECT_EQ(qmCodeFoldingThread::CommandName(0, "x"), "Nothing");
  EXPECT_EQ(qmCodeFoldingThread::CommandName(1, "x"), "Exit");
  EXPECT_EQ(qmCodeFoldingThread::CommandName(2, "x"), "Aborting parser");
  EXPECT_EQ(qmCodeFoldingThread::CommandName(3, "x"), "Aborting parser (with wait)");
  EXPECT_EQ(qmCodeFoldingThread::CommandName(4, "a.c"), "Restart parser: a.c");
  EXPECT_EQ(qmCodeFoldingThread::CommandName(9, "x"), "UNKNOWN");
}

namespace {

// A seeded C-like file: nested blocks to depth 40, braces inside strings and comments, and the
// lines that open a block closing two or more lines further down.
struct CFGenerated {
  std::string text;
  std::vector<long long> folds;
};

CFGenerated CFGenerate(unsigned seed, size_t bytes) {
  std::mt19937 rng(seed);
  CFGenerated out;
  struct Open {
    long long line;
  };
  std::vector<Open> stack;
  long long line = 0;
  std::vector<bool> fold;
  const char* fillers[] = {"  a = b + c;", "  s = \"{ not a block }\";", "  c = '{';", "  x(); // } {",
                           "  /* { } */ y();", "  z = \"}\";", "  /* { */", ""};
  auto emit = [&](const std::string& s) {
    out.text += s;
    out.text += '\n';
    fold.push_back(false);
    ++line;
  };
  while (out.text.size() < bytes || !stack.empty()) {
    const int roll = static_cast<int>(rng() % 10);
    // Closing more often than opening keeps blocks short, as in real code; runs still nest deep.
    if (out.text.size() < bytes && stack.size() < 40 && (roll < 3 || (stack.size() < 2 && roll < 6))) {
      stack.push_back({line});
      emit(roll == 0 ? "f() {" : roll == 1 ? "if (x == \"}\") { /* } */" : "{ // {");
    } else if (!stack.empty() && (roll < 7 || out.text.size() >= bytes)) {
      const Open o = stack.back();
      stack.pop_back();
      if (line >= o.line + 2) fold[static_cast<size_t>(o.line)] = true;
      emit(rng() % 2 ? "}" : "} // }");
    } else if (roll == 9) {
      // A block opened and closed on one line.
      emit("  { q(); }");
    } else {
      emit(fillers[rng() % (sizeof fillers / sizeof *fillers)]);
    }
  }
  for (size_t k = 0; k < fold.size(); ++k)
    if (fold[k]) out.folds.push_back(static_cast<long long>(k));
  return out;
}

}  // namespace

TEST(CodeFoldingAnalysis, GeneratedFilesGiveTheGeneratorsFolds) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  CFTempDir dir;
  const struct {
    unsigned seed;
    size_t bytes;
  } runs[] = {{1, 1024}, {2, 4096}, {3, 65536}, {4, 1 << 20}, {5, 2u << 20}};
  for (const auto& run : runs) {
    const CFGenerated g = CFGenerate(run.seed, run.bytes);
    const CFOutcome got = CFAnalyseText(dir, g.text);
    ASSERT_TRUE(got.done) << "seed " << run.seed;
    EXPECT_EQ(got.lines, g.folds) << "seed " << run.seed << ", " << run.bytes << " bytes";
  }
  // With comment folding, as the built-in C word file has it, the one-line comments inside
  // blocks change nothing.
  words.store.langs[kC].openCommentFolds = {L"/*"};
  words.store.langs[kC].closeCommentFolds = {L"*/"};
  const CFGenerated g = CFGenerate(6, 65536);
  const CFOutcome got = CFAnalyseText(dir, g.text);
  ASSERT_TRUE(got.done);
  EXPECT_EQ(got.lines, g.folds) << "with comment folds";
}

TEST(CodeFoldingWorker, SizeGateAndFoldingPanes) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  CFTempDir dir;
  qmCodeFoldingThread worker(nullptr);
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  struct Case {
    const char* name;
    long long size;
    bool folding;
    bool analysed;
  } cases[] = {
      {"empty.c", 0, true, false},
      {"unfolded.c", 100, false, false},
      {"exact.c", 51200000, true, true},
      {"over.c", 51200001, true, false},
  };
  for (const Case& c : cases) {
    // A block at the start, the rest of the size a hole of zeros.
    const std::string sparse = dir.Write("sparse.c", "{\na\n}\n");
    ASSERT_EQ(truncate(sparse.c_str(), c.size), 0);
    CFFakeDocument doc;
    doc.name = c.name;
    doc.path = sparse;
    doc.size = c.size;
    doc.folding = c.folding;
    worker.SendRestartParser(&doc, false);
    if (c.analysed) {
      std::vector<long long> lines;
      EXPECT_TRUE(CFWaitForName(worker, c.name, &lines)) << c.name;
      EXPECT_EQ(lines, std::vector<long long>{0}) << c.name;
    } else {
      worker.SendAbortParserAndWait();  // the worker took every earlier command
      std::vector<long long> lines;
      EXPECT_NE(worker.GetReturnValue(lines), c.name) << c.name;
    }
  }
  worker.SendRestartParser(nullptr, true);
  worker.SendExit();
  worker.Wait();
}

TEST(CodeFoldingWorker, RestartDuringAnAnalysisPublishesOnlyTheLaterDocument) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  CFTempDir dir;
  wxEvtHandler mainWindow;
  int events = 0;
  mainWindow.Bind(qmEVT_CF_ANALYSIS_DONE, [&events](kor::korCommandEvent&) { ++events; });
  qmCodeFoldingThread worker(&mainWindow);
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  CFFakeDocument first, later;
  first.name = "first.c";
  first.path = dir.Write("first.c", "{\na\n}\n");
  first.size = 6;
  CFPane pane(L"{\na\n}\n", 0, 6);
  first.panes = {&pane};
  later.name = "later.c";
  later.path = dir.Write("later.c", "x\n{\na\nb\n}\n");
  later.size = 10;
  {
    // The first analysis stops at the pane, which needs the text lock held here.
    std::lock_guard<qmRecursiveLock> paint(qmLineTextData::criticalSection);
    worker.SendRestartParser(&first, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    worker.SendRestartParser(&later, true);
  }
  std::vector<long long> lines;
  ASSERT_TRUE(CFWaitForName(worker, "later.c", &lines));
  EXPECT_EQ(lines, std::vector<long long>({1}));
  worker.SendAbortParserAndWait();
  mainWindow.ProcessPendingEvents();
  EXPECT_EQ(events, 1);
  worker.SendExit();
  worker.Wait();
  // After exit: requests do nothing and waits return at once.
  worker.SendRestartParser(&first, true);
  worker.SendAbortParser();
  worker.SendAbortParserAndWait();
  worker.SendTextControlDeletionNotificationAndWait(&pane.ctrl);
  EXPECT_EQ(worker.GetReturnValue(lines), "later.c");
}

TEST(CodeFoldingWorker, DeletionWaitsOnlyForListedControls) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  CFTempDir dir;
  qmCodeFoldingThread worker(nullptr);
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  CFFakeDocument doc;
  doc.path = dir.Write("listed.c", "{\na\n}\n");
  doc.size = 6;
  CFPane listed(L"{\na\n}\n", 0, 6), unlisted(L"x\n", 0, 2);
  doc.panes = {&listed};
  // While the worker is held at the listed pane, an unlisted control goes without waiting.
  std::unique_lock<qmRecursiveLock> paint(qmLineTextData::criticalSection);
  worker.SendRestartParser(&doc, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  worker.SendTextControlDeletionNotificationAndWait(&unlisted.ctrl);
  paint.unlock();
  auto listedWait =
      std::async(std::launch::async, [&] { worker.SendTextControlDeletionNotificationAndWait(&listed.ctrl); });
  EXPECT_EQ(listedWait.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  worker.SendExit();
  worker.Wait();
}

namespace {
int cfAssertsSeen = 0;
void CFCountAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++cfAssertsSeen; }
}  // namespace

TEST(CodeFoldingWorker, DeletionWaitUnderAForeignTextLockIsReported) {
#if wxDEBUG_LEVEL
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  qmCodeFoldingThread worker(nullptr);
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  LinesCtrl ctrl({4}, kC);
  const wxAssertHandler_t previous = wxSetAssertHandler(CFCountAssert);
  cfAssertsSeen = 0;
  {
    std::lock_guard<qmRecursiveLock> paint(qmLineTextData::criticalSection);
    std::async(std::launch::async, [&] { worker.SendTextControlDeletionNotificationAndWait(&ctrl); }).get();
  }
  EXPECT_EQ(cfAssertsSeen, 1);
  worker.SendTextControlDeletionNotificationAndWait(&ctrl);
  EXPECT_EQ(cfAssertsSeen, 1) << "a free lock is not reported";
  wxSetAssertHandler(previous);
  worker.SendExit();
  worker.Wait();
#endif
}

namespace {

// The fold lines found the plain way: every line that opens a block has its own search, from the
// line's start state, read on through the following lines until the block closes.
std::vector<long long> CFFoldsBlockByBlock(const std::string& path, qmFileEOL eol) {
  CFFakeDocument doc;
  doc.path = path;
  doc.eol = eol;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  doc.size = static_cast<long long>(in.tellg());
  qmCFDocumentInfo info;
  info.AssignFrom(&doc, true);
  qmFile file;
  file.SetEncoding(qmENCODING_UTF8);
  if (!file.Open(info.path.wc_str(), wxFile::read)) return {-1};
  qmFileLineReader reader(info, nullptr);
  const std::vector<long long> tabStops{2};
  LS ls;
  ls.language = static_cast<int>(info.language);
  std::vector<long long> folds;
  for (long long line = 0; !reader.Eof(); ++line) {
    auto text = reader.ReadNextLine(file);
    if (!text.first) return {-1};
    long long pos = 0;
    const LS lineStart = ls;  // the search for the block's end reads its opening line from here
    if (text.second <= 0 ||
        !qmTextCtrlCore::FindOpenIndentInLine(text.first, text.second, pos, ls, info.language, false, tabStops))
      continue;
    qmFileLineReader ahead = reader;
    LS state = lineStart;
    long long depth = 1, scan = pos + 1;
    wchar_t* at = text.first;
    long long length = text.second;
    for (;;) {
      qmTextCtrlCore::MatchOpenCloseIndentInLine(at, length, depth, scan, nullptr, nullptr, false, state, false,
                                                 info.language, false, tabStops);
      if (depth <= 0) {
        if (ahead.GetLine() >= reader.GetLine() + 2) folds.push_back(line);
        break;
      }
      if (ahead.Eof()) break;
      auto next = ahead.ReadNextLine(file);
      if (!next.first) break;
      at = next.first;
      length = next.second;
      scan = 0;
    }
  }
  return folds;
}

}  // namespace

// The analysis reads each line once for all the blocks open across it; its folds must be those
// of a search per block, also where a string both opens and closes, comments and strings span
// lines, blocks stay open and lines are empty.
TEST(CodeFoldingAnalysis, OnePassGivesTheFoldsOfASearchPerBlock) {
  wxInitializer toolkit;  // the worker is a toolkit thread
  ScopedWordFiles words;
  CFTempDir dir;
  const struct {
    const char* what;
    std::string bytes;
    qmFileEOL eol;
  } texts[] = {
      {"nested to the end of the file", "a {\n b {\n  c {\n   x;\n  }\n }\n}\n", qmEOL_LF},
      {"several blocks close on one line", "{\n{\n{\nx\n}}}\ny\n", qmEOL_LF},
      {"close and open on one line", "if (a) {\n  x;\n} else {\n  y;\n}\n", qmEOL_LF},
      {"two opens on one line, closes apart", "{ {\na\n}\nb\n}\nc\n", qmEOL_LF},
      {"blocks never closed", "{\n{\na\n}\nb\n{\n", qmEOL_LF},
      {"empty lines inside", "{\n\n\n{\n\n}\n\n}\n", qmEOL_LF},
      {"block comment across lines with braces", "{\n/* {\n } } }\n*/\nx\n}\n{\na\n}\n", qmEOL_LF},
      {"comment opening on an opening line", "{ /* {\n}\n*/ }\nx\n}\n", qmEOL_LF},
      {"string and line comment braces", "{\ns = \"}\";\n// }\nc = '}';\nx\n}\n", qmEOL_LF},
      {"continued line comment", "{\n// a \\\n}\nx\n}\n", qmEOL_LF},
      {"CR LF", "{\r\n{\r\na\r\n}\r\n}\r\n", qmEOL_CRLF},
      {"no final line end", "{\n{\na\n}\n}", qmEOL_LF},
      {"empty file", "", qmEOL_LF},
      {"an opening before a string that opens and closes", "{\n{\nx\n{ else\ny\n}\n}\n", qmEOL_LF},
      {"a comment opened after an opening", "{ /* a\n*/\nx\n}\n{ /* b */ /* c\n}\n*/\n}\n", qmEOL_LF},
  };
  const struct {
    const char* what;
    std::vector<std::wstring> open, close, commentOpen, commentClose;
  } setups[] = {
      {"braces", {L"{"}, {L"}"}, {}, {}},
      {"braces and comment folds", {L"{"}, {L"}"}, {L"/*"}, {L"*/"}},
      {"a string that opens and closes", {L"{", L"else"}, {L"}", L"else"}, {}, {}},
      {"a string that opens and closes, listed first", {L"else", L"{"}, {L"}", L"else"}, {}, {}},
      {"a brace that opens and closes", {L"{", L"}"}, {L"}"}, {}, {}},
  };
  for (const auto& setup : setups) {
    words.store.langs[kC].openFolds = setup.open;
    words.store.langs[kC].closeFolds = setup.close;
    words.store.langs[kC].openCommentFolds = setup.commentOpen;
    words.store.langs[kC].closeCommentFolds = setup.commentClose;
    for (const auto& t : texts) {
      const std::string path = dir.Write("one-pass.c", t.bytes);
      const CFOutcome got = CFAnalyseText(dir, t.bytes, t.eol);
      ASSERT_TRUE(got.done) << setup.what << ": " << t.what;
      EXPECT_EQ(got.lines, CFFoldsBlockByBlock(path, t.eol)) << setup.what << ": " << t.what;
    }
    for (unsigned seed = 11; seed < 13; ++seed) {
      const CFGenerated g = CFGenerate(seed, 16384);
      const std::string path = dir.Write("one-pass.c", g.text);
      const CFOutcome got = CFAnalyseText(dir, g.text);
      ASSERT_TRUE(got.done) << setup.what << ": seed " << seed;
      EXPECT_EQ(got.lines, CFFoldsBlockByBlock(path, qmEOL_LF)) << setup.what << ": seed " << seed;
    }
  }
}
