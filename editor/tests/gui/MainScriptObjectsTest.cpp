// Scripts driving the real main window through the objects they see: they edit copied system
// files and save them (only the edited bytes change), act on a background document without
// bringing it forward, and search and replace through the window's find driver.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "jsutil.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmListBox.h"
#include "qmView.h"

namespace {

class ScriptObjectsEngineEnvironment : public ::testing::Environment {
  void TearDown() override { jsEngine::ShutDown(); }
};
const ::testing::Environment* const scriptObjectsEngineEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScriptObjectsEngineEnvironment);

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The byte offset where line `line` (from 1) starts.
size_t LineStart(const std::string& text, int line) {
  size_t at = 0;
  for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
  return at;
}

class MainScriptObjectsTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("scriptobjects");
    ASSERT_NE(Open(), nullptr);
  }
  // What a test left unsaved is dropped: nothing asks at the end.
  void TearDown() override {
    if (manager)
      for (wxDocument* doc : manager->GetDocumentsVector()) {
        for (wxView* view : doc->GetViewsVector())
          if (auto* editorView = dynamic_cast<qmView*>(view))
            for (unsigned pane : editorView->Core().GetPaneIds()) editorView->SetModifyECOnPane(pane, false);
        doc->Modify(false);
      }
    MainWindowFixture::TearDown();
  }
  std::vector<std::string> OutputLines() {
    std::vector<std::string> lines;
    auto* page = dynamic_cast<qmListBox*>(frame->GetOutputPage());
    if (!page) return lines;
    for (size_t i = 0; i < page->GetCount(); ++i) lines.push_back(page->GetString(i).utf8_string());
    return lines;
  }
  // Runs the script text from a file of its own (not an open document) and gives the lines
  // after the header, the last of them the outcome.
  std::vector<std::string> Run(const std::string& script) {
    const std::string path = dir + "/run.js";
    qmtest::WriteFile(path, script);
    wxArrayString paths;
    paths.Add(wxString::FromUTF8(path));
    frame->RunScripts(paths);
    qmtest::Settle(100);
    std::vector<std::string> lines = OutputLines();
    if (lines.size() >= 2) lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
  }
  qmDocument* OpenCopy(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
};

// A script that moves, writes and deletes in copied system headers and saves them changes the
// bytes it edited and no other: line ends, UTF-8 and invalid bytes stay as they were.
TEST_F(MainScriptObjectsTest, AnEditedAndSavedFileChangesOnlyWhereTheScriptEdited) {
  const std::string original = qmtest::ReadFile("/usr/include/stdio.h");
  ASSERT_GT(original.size(), 1000u);
  struct Variant {
    const char* name;
    std::string bytes;
    std::string eol;
  };
  const Variant variants[] = {
      {"stdio-lf.h", original, "\n"},
      {"stdio-crlf.h", Replaced(original, "\n", "\r\n"), "\r\n"},
      {"stdio-bytes.h", Replaced(original, "#define", "#d\xC3\xA9\xFF\xFEfine"), "\n"},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    qmDocument* doc = OpenCopy(v.name, v.bytes);
    ASSERT_NE(doc, nullptr);
    const std::vector<std::string> out = Run(
        "var d = Quillmark.activeDocument;\n"
        "var r = [d.gotoLine(3, 1), d.currentLineNum, d.currentColumnNum];\n"
        "d.write('/*js*/');\n"
        "d.gotoLine(5, 1);\n"
        "d.deleteLine();\n"
        "r.push(Quillmark.save());\n"
        "Quillmark.outputWindow.write(r.join());\n");
    EXPECT_EQ(out, (std::vector<std::string>{"true,3,1,true", "Script Succeeded."}));
    // Line 3 gains the text at its start; the old line 5 is gone with its line end.
    std::string expected = v.bytes;
    const size_t fifth = LineStart(expected, 5), sixth = LineStart(expected, 6);
    expected.erase(fifth, sixth - fifth);
    expected.insert(LineStart(expected, 3), "/*js*/");
    EXPECT_EQ(qmtest::ReadFile(dir + "/" + v.name), expected);
    EXPECT_FALSE(doc->IsModified());
  }
}

// The named document is the one acted on, also in a background tab, and its tab stays where it
// is; the rows marked for the current document act on the active one.
TEST_F(MainScriptObjectsTest, ANamedBackgroundDocumentIsEditedWithoutComingForward) {
  const std::string licence = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  ASSERT_FALSE(licence.empty());
  qmDocument* first = OpenCopy("Notes.txt", licence);
  qmDocument* second = OpenCopy("second.txt", "one\ntwo\nthree\n");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(manager->GetCurrentDocument(), second);
  qmtest::ModalAnswers answers;
  const std::vector<std::string> out = Run(
      "var q = Quillmark, a = q.document[0], b = q.document[1];\n"
      "var r = [q.document.length, a.isName('Notes'), a.isName('notes'), a.isExt('txt'), a.isExt('.txt')];\n"
      "a.write('[edited]');\n"
      "a.deleteLine();\n"
      "r.push(b.currentLineNum, a.fileSize == " + std::to_string(licence.size() + 8) + ");\n"
      "r.push(q.document[0].path == q.activeDocument.path);\n"
      "q.outputWindow.write(r.join());\n");
  EXPECT_EQ(out, (std::vector<std::string>{"2,true,false,true,false,1,true,false", "Script Succeeded."}));
  EXPECT_EQ(manager->GetCurrentDocument(), second);
  EXPECT_TRUE(answers.messages.empty());
  // The write went to the background document; the delete (a current-document row) to the active one.
  auto* firstView = dynamic_cast<qmView*>(first->GetFirstView());
  ASSERT_NE(firstView, nullptr);
  std::vector<wchar_t> text;
  firstView->GetText(text, 0, 8);
  EXPECT_EQ(std::wstring(text.begin(), text.end()), L"[edited]");
  ASSERT_TRUE(second->IsModified());
  second->Save();
  EXPECT_EQ(qmtest::ReadFile(dir + "/second.txt"), "two\nthree\n");
}

// Find and replace go through the window's own driver; a replace-all saved changes exactly the
// matches.
TEST_F(MainScriptObjectsTest, FindAndReplaceAllThroughTheWindowsDriver) {
  const std::string original = qmtest::ReadFile("/usr/include/stdio.h");
  qmDocument* doc = OpenCopy("stdio.h", original);
  ASSERT_NE(doc, nullptr);
  // The driver says so when a search finds nothing, as it does for the dialog's searches.
  qmtest::ModalAnswers answers;
  const std::vector<std::string> out = Run(
      "var d = Quillmark.activeDocument, f = d.findReplace, r = [];\n"
      "f.matchCase = true;\n"
      "r.push(f.find('no such text anywhere'), d.isFound());\n"
      "r.push(f.find('FILE'), d.isFound(), d.selection);\n"
      "f.replaceAll = true;\n"
      "r.push(f.replace('FILE', 'F1LE'), Quillmark.save());\n"
      "Quillmark.outputWindow.write(r.join());\n");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], "true,false,true,true,FILE,true,true");
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_NE(answers.messages[0].Find("not found"), wxNOT_FOUND);
  EXPECT_EQ(qmtest::ReadFile(dir + "/stdio.h"), Replaced(original, "FILE", "F1LE"));
}

// A script's mistakes are its own: a closed document gives false, a bad call fails the script
// with its line, and the window goes on.
TEST_F(MainScriptObjectsTest, AScriptsErrorsStayTheScripts) {
  qmDocument* doc = OpenCopy("gone.txt", "text\n");
  ASSERT_NE(doc, nullptr);
  // The document manager says that the file it was given cannot be opened.
  qmtest::ModalAnswers answers;
  const std::vector<std::string> out = Run(
      "var d = Quillmark.document[0];\n"
      "var r = [Quillmark.closeFile(d.path, 2), d.copy(), d.isName('gone'), d.currentLineNum];\n"
      "r.push(Quillmark.open('" + dir + "/absent/none.txt'), Quillmark.document.length);\n"
      "Quillmark.outputWindow.write(r.join());\n"
      "d.findReplace.find.call(Quillmark, 'x');\n"
      "Quillmark.outputWindow.write('not reached');\n");
  EXPECT_EQ(out, (std::vector<std::string>{"true,false,false,0,false,1", "An error occurred on line : 5",
                                          "Script failed."}));
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_NE(answers.messages[0].Find("none.txt"), wxNOT_FOUND);
}

// Opening by the clipboard's text and saving under a name made of the selection.
TEST_F(MainScriptObjectsTest, TheClipboardAndSelectionMarkersNameFiles) {
  const std::string target = dir + "/from-clipboard.txt";
  qmtest::WriteFile(target, "abc\n");
  const std::vector<std::string> out = Run(
      "var q = Quillmark;\n"
      "q.clipboardContent = '" + target + "';\n"
      "var r = [q.clipboardContent, q.open('^c'), q.activeDocument.path];\n"
      "q.activeDocument.selectWord();\n"
      "r.push(q.activeDocument.selection, q.saveAs('" + dir + "/^s.txt'));\n"
      "q.outputWindow.write(r.join());\n");
  EXPECT_EQ(out, (std::vector<std::string>{target + ",true," + target + ",abc,true", "Script Succeeded."}));
  EXPECT_EQ(qmtest::ReadFile(dir + "/abc.txt"), "abc\n");
}

// The questions about the caret: the character, its column and line, and the selection mode
// that the moves to the top of the file follow.
TEST_F(MainScriptObjectsTest, TheCaretQuestionsAnswerAtTheCaret) {
  ASSERT_NE(OpenCopy("abc.txt", "Abc 65\nsecond line\n"), nullptr);
  const std::vector<std::string> out = Run(
      "var d = Quillmark.activeDocument, r = [];\n"
      "d.gotoLine(1, 1);\n"
      "r.push(d.currentLineNum, d.currentColumnNum, d.isColNum(1), d.isColNumGt(1));\n"
      "r.push(d.isChar('xyzA'), d.isChar('65'), d.isChar('A'), d.isChar('B'), d.isChar(''), d.isCharGt('@'));\n"
      "d.gotoLine(2, 4);\n"
      "r.push(d.currentLineNum, d.currentColumnNum, d.isColNumGt(1), d.currentChar, d.currentPos);\n"
      "d.startSelect(); d.top(); r.push(d.selection.length);\n"
      "d.endSelect(); d.gotoLine(2, 4); d.top(); r.push(d.selection.length, d.isSel());\n"
      "Quillmark.outputWindow.write(r.join());\n");
  EXPECT_EQ(out, (std::vector<std::string>{"1,1,true,false,true,true,true,false,false,true,2,4,true,o,10,10,0,0",
                                          "Script Succeeded."}));
}

// A find in files runs on the driver's thread; the script goes on only once it has ended, so
// the search's closing line comes before what the script writes next.
TEST_F(MainScriptObjectsTest, AFindInFilesWakesTheScriptWhenItHasEnded) {
  const std::string tree = dir + "/tree";
  qmtest::WriteFile(tree + "/one.h", qmtest::ReadFile("/usr/include/stdio.h"));
  Run("var i = Quillmark.frInFiles;\n"
      "i.directoryStart = '" + tree + "'; i.searchInFilesTypes = '*.h'; i.useOutputWindow = true;\n"
      "var r = i.find('__BEGIN_DECLS');\n"
      "Quillmark.outputWindow.write('after ' + r);\n");
  const std::vector<std::string> lines = OutputLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.back(), "Script Succeeded.");
  EXPECT_EQ(lines[lines.size() - 2], "after true");
  EXPECT_EQ(lines[lines.size() - 3].rfind("Search complete", 0), 0u) << lines[lines.size() - 3];
}

}  // namespace
