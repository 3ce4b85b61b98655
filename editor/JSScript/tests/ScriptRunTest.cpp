// Script runs on the script thread against an executor that answers the output-window requests.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/thread.h>

#include "ScriptRunFake.h"
#include "jsutil.h"

namespace {

// Ends the engine once the last test has run, as the program does at exit.
class EngineEnvironment : public ::testing::Environment {
  void TearDown() override { jsEngine::ShutDown(); }
};
const ::testing::Environment* const engineEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

using jstest::FakeExecutor;
using jstest::RunFile;
using jstest::RunOutcome;
using jstest::RunSource;
using jstest::WriteScript;

TEST(ScriptRun, WritesToTheOutputWindowFromItsThread) {
  const RunOutcome run = RunSource("var a = 'from';\nQuillmark.outputWindow.write(a + ' the script');\n");
  EXPECT_FALSE(run.err.error);
  EXPECT_EQ(run.lines, std::vector<wxString>{"from the script"});
  EXPECT_TRUE(run.answeredOnMain);
}

// A failure is reported with the line the engine gives; what ran before it has run.
TEST(ScriptRun, FailuresReportTheirLine) {
  struct Case {
    const char* name;
    const char* source;
    uint32_t line;
    const char* lineText;  // the source line the engine gives, or empty
    std::vector<wxString> written;
  };
  const Case cases[] = {
      {"syntax error: nothing runs", "Quillmark.outputWindow.write('1');\n\n\n// four\nvar c = ;\n", 5, "var c = ;", {}},
      {"undefined variable", "Quillmark.outputWindow.write('1');\n\nundefinedName + 1;\nQuillmark.outputWindow.write('4');\n",
       3, "", {"1"}},
      {"thrown exception", "Quillmark.outputWindow.write('1');\nthrow new Error('stop');\n", 2, "", {"1"}},
      {"thrown value", "\n\n\n\nthrow 42;\n", 5, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunOutcome run = RunSource(c.source);
    EXPECT_TRUE(run.err.error);
    EXPECT_FALSE(run.err.abort);
    EXPECT_EQ(run.err.lineNo, c.line);
    EXPECT_EQ(run.err.lineBuf, wxString::FromUTF8(c.lineText));
    EXPECT_EQ(run.lines, c.written);
  }
}

TEST(ScriptRun, SucceedsForAnEmptyOrMissingFile) {
  const std::string dir = qmtest::MakeTempDir("js");
  EXPECT_FALSE(RunFile(WriteScript(dir, "empty.js", "")).err.error);
  EXPECT_FALSE(RunFile(dir + "/absent.js").err.error);
}

// The abort stops a loop that allocates nothing, and no script code can catch it; the flag is
// clear again for the next run.
TEST(ScriptRun, AbortStopsAnEndlessLoop) {
  const char* sources[] = {
      "Quillmark.outputWindow.write('started');\nwhile (true) {}\n",
      "Quillmark.outputWindow.write('started');\ntry { for (;;) {} } catch (e) {}\n"
      "Quillmark.outputWindow.write('caught');\n",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    bool asked = false;
    const RunOutcome run = RunFile(WriteScript(qmtest::MakeTempDir("js"), "loop.js", source), [&](FakeExecutor& e) {
      if (!asked && !e.lines.empty()) {
        asked = true;
        jsThread::Abort();
      }
    });
    EXPECT_TRUE(run.err.error);
    EXPECT_TRUE(run.err.abort);
    EXPECT_EQ(run.lines, std::vector<wxString>{"started"});
    EXPECT_FALSE(jsThread::abort_.load());
  }
  const RunOutcome next = RunSource("Quillmark.outputWindow.write('next');\n");
  EXPECT_FALSE(next.err.error);
  EXPECT_EQ(next.lines, std::vector<wxString>{"next"});
}

// Endless recursion is the script's own error, not the editor's end.
TEST(ScriptRun, EndlessRecursionFails) {
  const RunOutcome run = RunSource(
      "Quillmark.outputWindow.write('deep');\nfunction f(n) { return f(n + 1) + 1; }\nf(0);\n");
  EXPECT_TRUE(run.err.error);
  EXPECT_FALSE(run.err.abort);
  EXPECT_EQ(run.err.lineNo, 2u);
  EXPECT_EQ(run.lines, std::vector<wxString>{"deep"});
  const RunOutcome caught = RunSource(
      "function f(n) { return f(n + 1) + 1; }\ntry { f(0); } catch (e) { Quillmark.outputWindow.write(e.name); }\n");
  EXPECT_FALSE(caught.err.error);
  EXPECT_EQ(caught.lines, std::vector<wxString>{"InternalError"});
}

TEST(ScriptRun, RunsDoNotShareGlobals) {
  EXPECT_FALSE(RunSource("var shared = 1;\nthis.other = 2;\nObject.prototype.leak = 3;\n").err.error);
  const RunOutcome run = RunSource(
      "Quillmark.outputWindow.write(typeof shared + ' ' + typeof other + ' ' + typeof ({}).leak);\n");
  EXPECT_EQ(run.lines, std::vector<wxString>{"undefined undefined undefined"});
}

TEST(ScriptRun, TheApplicationObjectCanNeitherBeDeletedNorReplaced) {
  const RunOutcome run = RunSource(
      "Quillmark = 1;\nvar gone = delete Quillmark;\nQuillmark.outputWindow.write(typeof Quillmark + ' ' + gone);\n");
  EXPECT_FALSE(run.err.error);
  EXPECT_EQ(run.lines, std::vector<wxString>{"object false"});
}

// Texts cross between the editor and the engine whole: non-ASCII, above U+FFFF, cut at a NUL.
TEST(ScriptRun, TextsCrossWhole) {
  const RunOutcome run = RunSource(
      "// Grüße in a comment\nQuillmark.outputWindow.write('Grüße ✓ \xF0\x9F\x98\x80');\n"
      "Quillmark.outputWindow.write('ab\\0cd');\nQuillmark.outputWindow.write('\\uD800');\n");
  EXPECT_FALSE(run.err.error);
  ASSERT_EQ(run.lines.size(), 2u);  // the unpaired surrogate gives the empty text: nothing posted
  EXPECT_EQ(run.lines[0], wxString::FromUTF8("Grüße ✓ \xF0\x9F\x98\x80"));
  EXPECT_EQ(run.lines[1], "ab");
}

// The output window's methods check their arguments and post nothing on a wrong one.
TEST(ScriptRun, OutputWindowChecksArguments) {
  const RunOutcome run = RunSource(
      "var o = Quillmark.outputWindow;\n"
      "var r = [o.write(5), o.write(), o.write('a', 'b'), o.write(''), o.showWindow(1), o.showWindow('x'),\n"
      "         o.showOutput];\n"
      "o.showOutput = false;\n"
      "r.push(o.write('hidden'));\n"
      "o.visible = true;\n"
      "o.showOutput = true;\n"
      "o.write(r.join(','));\n");
  EXPECT_FALSE(run.err.error);
  EXPECT_EQ(run.lines, std::vector<wxString>{"false,false,false,true,false,false,true,false"});
  const std::vector<int> posted = {jsRequest::GetShowOutputInOPWin, jsRequest::ShowOutputInOutputWin,
                                   jsRequest::WritetoOutputWin, jsRequest::ShowOutputInOutputWin,
                                   jsRequest::WritetoOutputWin};
  EXPECT_EQ(run.requests, posted);
}

TEST(ScriptRun, AMethodOnAnotherObjectIsAnEngineError) {
  const RunOutcome run = RunSource("var w = Quillmark.outputWindow.write;\n\nw.call({}, 'x');\n");
  EXPECT_TRUE(run.err.error);
  EXPECT_EQ(run.err.lineNo, 3u);
  EXPECT_TRUE(run.lines.empty());
}

}  // namespace
