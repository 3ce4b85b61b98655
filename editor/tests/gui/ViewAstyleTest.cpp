// The view's Artistic Style command in the main window: the options dialog filled from the
// settings, "&Reformat" checking the indentation limits and storing the choices, astyle run on a
// copy of the document, the result put back as one undo step, and the failures that leave the
// document as it was.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ArtisticStyle.h"
#include "Generated/commandid.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmOutputRouting.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

class ViewAstyleTest : public qmtest::MainWindowDocumentFixture {
 protected:
  void SetUp() override {
    qmtest::MainWindowDocumentFixture::SetUp();
    if (!qmtest::HaveProgram("astyle")) GTEST_SKIP() << "no astyle";
  }
  void TearDown() override {
    if (!savedPath.empty()) wxSetEnv("PATH", savedPath);
    qmtest::MainWindowDocumentFixture::TearDown();
  }
  wxString OutputText() {
    qmOutputPage* page = frame->GetOutputPage();
    return page ? page->AllLinesText() : wxString();
  }
  // Runs the command; `set` sees the dialog as it was loaded and changes it, then `ok` presses
  // "&Reformat" (through its handler, as a click does) or Cancel.
  void Run(const std::function<void(ArtisticStyle&)>& set, bool ok = true) {
    before = TempFiles();
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* options = dynamic_cast<ArtisticStyle*>(shown);
      if (!options) return int(wxID_NONE);
      titles.push_back(options->GetTitle());
      set(*options);
      options->CallAfter([options, ok] {
        wxCommandEvent click(wxEVT_BUTTON, ok ? wxID_OK : wxID_CANCEL);
        click.SetEventObject(options);
        options->GetEventHandler()->ProcessEvent(click);
      });
      return int(wxID_NONE);
    });
    Menu(ID_TOOLS_ASTYLE);
    qmtest::Settle(200);
    messages = answers.messages;
  }
  // Runs astyle with `args` on a copy of `bytes`, as a user would by hand; the formatted bytes.
  std::string ByHand(const std::string& bytes, const std::vector<std::string>& args, const std::string& name) {
    const std::string path = dir + "/hand-" + name;
    qmtest::WriteFile(path, bytes);
    std::string command = "astyle -q";
    for (const std::string& a : args) command += " " + a;
    command += " '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return qmtest::ReadFile(path);
  }
  // The files of this run's temporary folder.
  std::vector<wxString> TempFiles() {
    wxArrayString all;
    wxDir::GetAllFiles(qmConfig::Instance()->TempPath(true), &all, wxEmptyString, wxDIR_FILES);
    all.Sort();
    return std::vector<wxString>(all.begin(), all.end());
  }
  void Undo() {
    wxCommandEvent undo(wxEVT_MENU, ID_EDIT_UNDO);
    view->OnUndo(undo);
    qmtest::Settle(100);
  }
  std::vector<wxString> titles;
  std::vector<wxString> messages;
  std::vector<wxString> before;  // the temporary folder's files before the last run
  wxString savedPath;
};

}  // namespace

TEST_F(ViewAstyleTest, DefaultsShowZeroLimitsStoreTheEmptyChoicesAndAstyleRefusingLeavesTheDocument) {
  const std::string source = "int main(){return 0;}\n";
  OpenDoc(source, "tiny.c");
  Run([&](ArtisticStyle& d) {
    for (wxCheckBox* box : d.m_indentBoxes) EXPECT_FALSE(box->GetValue());
    EXPECT_EQ(d.m_maxIndent->GetValue(), "0");
    EXPECT_EQ(d.m_minIndent->GetValue(), "0");
    for (wxComboBox* combo : {d.m_brackets, d.m_breakBlocksCombo, d.m_padding}) EXPECT_EQ(combo->GetSelection(), -1);
    EXPECT_EQ(d.m_style->GetSelection(), 0);
    EXPECT_EQ(d.m_mode->GetSelection(), 0);
    for (wxCheckBox* box : {d.m_breakBlocks, d.m_breakElseIf, d.m_keepOneLineStatements, d.m_keepOneLineBlocks})
      EXPECT_FALSE(box->GetValue());
  });
  ASSERT_EQ(titles, std::vector<wxString>{"Artistic Style"});
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? wxString() : messages[0]);
  qmConfig* config = qmConfig::Instance();
  EXPECT_EQ(config->astyleIndentationOption, 0);
  EXPECT_EQ(config->astyleMaxIndent, 0);
  EXPECT_EQ(config->astyleMinIndent, 0);
  EXPECT_EQ(config->astyleStyleValue, 0);
  EXPECT_EQ(config->astyleModeValue, 0);
  EXPECT_EQ(wxJoin(config->astyleFormattingOptions, ','), "-1,0,-1,0,-1,0,0");
  // The command carries only the two limits; astyle takes no maximum below 40, formats nothing,
  // and says why; the document keeps its text and is not marked changed.
  const wxString shown = OutputText();
  EXPECT_NE(shown.Find("Astyle Formatting ..."), wxNOT_FOUND) << shown;
  EXPECT_NE(shown.Find(" -m0 -M0 '"), wxNOT_FOUND) << shown;
  EXPECT_NE(shown.Find("Invalid command line options"), wxNOT_FOUND) << shown;
  EXPECT_NE(shown.Find("the document is unchanged"), wxNOT_FOUND) << shown;
  EXPECT_EQ(shown.Find("File has been formatted"), wxNOT_FOUND) << shown;
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(qmtest::ReadFile(dir + "/tiny.c"), source);
  EXPECT_EQ(TempFiles(), before);
}

TEST_F(ViewAstyleTest, StoredChoicesLoadAndCancelStoresAndChangesNothing) {
  const std::string source = "int f(){ if(a) b(); }\n";
  OpenDoc(source, "cancel.c");
  qmConfig* config = qmConfig::Instance();
  config->astyleIndentationOption = 0x1 | 0x4 | 0x200;
  config->astyleFormattingOptions = wxSplit("2,1,0,1,3,0,1", ',');
  config->astyleMaxIndent = 40;
  config->astyleMinIndent = 2;
  config->astyleStyleValue = 3;
  config->astyleModeValue = 1;
  Run(
      [&](ArtisticStyle& d) {
        for (int bit = 0; bit < qmAstyleIndentCount; ++bit)
          EXPECT_EQ(d.m_indentBoxes[bit]->GetValue(), bit == 0 || bit == 2 || bit == 9) << bit;
        EXPECT_EQ(d.m_maxIndent->GetValue(), "40");
        EXPECT_EQ(d.m_minIndent->GetValue(), "2");
        EXPECT_EQ(d.m_brackets->GetSelection(), 2);
        EXPECT_TRUE(d.m_breakBlocks->GetValue());
        EXPECT_EQ(d.m_breakBlocksCombo->GetValue(), "all");
        EXPECT_TRUE(d.m_breakElseIf->GetValue());
        EXPECT_EQ(d.m_padding->GetSelection(), 3);
        EXPECT_FALSE(d.m_keepOneLineStatements->GetValue());
        EXPECT_TRUE(d.m_keepOneLineBlocks->GetValue());
        EXPECT_EQ(d.m_style->GetSelection(), 3);
        EXPECT_EQ(d.m_mode->GetSelection(), 1);
        // Edits that Cancel throws away.
        d.m_indentBoxes[1]->SetValue(true);
        d.m_maxIndent->SetValue("50");
        d.m_style->SetSelection(1);
      },
      false);
  EXPECT_EQ(config->astyleIndentationOption, 0x1 | 0x4 | 0x200);
  EXPECT_EQ(wxJoin(config->astyleFormattingOptions, ','), "2,1,0,1,3,0,1");
  EXPECT_EQ(config->astyleMaxIndent, 40);
  EXPECT_EQ(config->astyleStyleValue, 3);
  EXPECT_EQ(OutputText(), "");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(qmtest::ReadFile(dir + "/cancel.c"), source);
  EXPECT_EQ(TempFiles(), before);
}

TEST_F(ViewAstyleTest, ReformatChecksTheIndentationLimits) {
  ArtisticStyle dialog(frame);
  const struct {
    const char *max, *min;
    const char* message;  // empty: accepted
  } cases[] = {
      {"121", "0", "Valid maximum indent value should be between 0 to 120."},
      {"-1", "0", "Valid maximum indent value should be between 0 to 120."},
      {"50", "4", "Valid minimum indent value should be between 0 to 3."},
      {"2", "3", "Minimum indent can not be greater then maximum indent."},
      {"", "2", "Minimum indent can not be greater then maximum indent."},
      {"120", "3", ""},
  };
  std::vector<wxString> shown;
  int ended = -1;
  qmtest::ModalAnswers answers;
  dialog.CallAfter([&] {
    for (const auto& c : cases) {
      const size_t before = answers.messages.size();
      dialog.m_maxIndent->SetValue(c.max);
      dialog.m_minIndent->SetValue(c.min);
      wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
      click.SetEventObject(&dialog);
      dialog.GetEventHandler()->ProcessEvent(click);
      shown.push_back(answers.messages.size() > before ? answers.messages.back() : wxString());
      // A refused limit leaves the dialog open with the user's input.
      if (*c.message) EXPECT_EQ(dialog.m_maxIndent->GetValue(), c.max);
      if (!*c.message) break;
    }
  });
  ended = dialog.ShowModal();
  ASSERT_EQ(shown.size(), std::size(cases));
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cases[i].message) << cases[i].max << "/" << cases[i].min;
  EXPECT_EQ(ended, wxID_OK);
  // Only the accepted press saved the controls.
  EXPECT_EQ(wxJoin(dialog.m_optionList, ','), "-1,0,-1,0,-1,0,0");
}

TEST_F(ViewAstyleTest, ReformatRunsAstyleOnACopyGivesItsBytesAndOneUndoBringsTheFileBack) {
  const std::string source = qmtest::ReadFile("/usr/include/zlib.h");
  ASSERT_GT(source.size(), 4096u);
  OpenDoc(source, "zlib.h");
  Run([&](ArtisticStyle& d) {
    d.m_maxIndent->SetValue("");
    d.m_minIndent->SetValue("");
    d.m_brackets->SetSelection(1);  // break
  });
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? wxString() : messages[0]);
  const std::string expected = ByHand(source, {"--style=allman", "-s4"}, "zlib.h");
  ASSERT_NE(expected, source);
  const wxString shown = OutputText();
  EXPECT_NE(shown.Find("File has been formatted " + doc->GetFilename()), wxNOT_FOUND) << shown;
  EXPECT_NE(shown.Find(" --style=allman '"), wxNOT_FOUND) << shown;
  EXPECT_EQ(qmConfig::Instance()->astyleMaxIndent, 0);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(view->GetCurPos(0), 0);
  // Neither the copy nor astyle's backup of it is left behind.
  EXPECT_EQ(TempFiles(), before);
  // Nothing reached the user's file until it is saved; then it holds astyle's bytes.
  EXPECT_EQ(qmtest::ReadFile(dir + "/zlib.h"), source);
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::ReadFile(dir + "/zlib.h"), expected);
  Undo();
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::ReadFile(dir + "/zlib.h"), source);
}

TEST_F(ViewAstyleTest, ACrlfDocumentWithoutAFinalTerminatorComesBackWithOneAndItsCharacters) {
  const std::string source = "int f(){ return 1; }\r\n// \xc3\xa9t\xc3\xa9 \xe2\x82\xac\r\nint g(){if(x) return 2;}";
  OpenDoc(source, "crlf.c");
  ASSERT_EQ(doc->GetEOLType(), qmEOL_CRLF);
  Run([&](ArtisticStyle& d) {
    d.m_maxIndent->SetValue("40");
    d.m_minIndent->SetValue("1");
    d.m_breakBlocks->SetValue(true);
  });
  const std::string expected = ByHand(source + "\r\n", {"-m1", "-M40", "-f"}, "crlf.c");
  ASSERT_TRUE(doc->Save());
  const std::string saved = qmtest::ReadFile(dir + "/crlf.c");
  EXPECT_EQ(saved, expected);
  EXPECT_NE(saved.find("\xc3\xa9t\xc3\xa9 \xe2\x82\xac"), std::string::npos);
  EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
}

TEST_F(ViewAstyleTest, WithoutAstyleTheDocumentStaysAndTheUserIsTold) {
  const std::string source = "int main(){return 0;}\n";
  OpenDoc(source, "missing.c");
  ASSERT_TRUE(wxGetEnv("PATH", &savedPath));
  wxSetEnv("PATH", wxString::FromUTF8(qmtest::MakeTempDir("nopath")));
  Run([&](ArtisticStyle& d) { d.m_maxIndent->SetValue("40"); });
  EXPECT_EQ(messages, std::vector<wxString>{"Unable to find AStyle application."});
  EXPECT_EQ(OutputText().Find("Astyle Formatting"), wxNOT_FOUND);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(qmtest::ReadFile(dir + "/missing.c"), source);
  // The settings were stored when the dialog ended with Reformat.
  EXPECT_EQ(qmConfig::Instance()->astyleMaxIndent, 40);
}
namespace {

// A tool's report slides the auto-hidden output window out; the focus stays in the text, so the
// Undo that follows a whole-document fill reaches it (it went to the output list and did nothing).
TEST_F(ViewAstyleTest, AReportWrittenAroundAFillLeavesTheFocusSoUndoBringsTheTextBack) {
  const std::string source = qmtest::ReadFile("/usr/include/zlib.h");
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before ? "written before the fill" : "written after the fill");
    OpenDoc(source, "zlib.h");
    const std::string result = dir + "/result.h";
    qmtest::WriteFile(result, ByHand(source, {"--style=allman", "-s4"}, "zlib.h"));
    if (before) frame->WriteToOutput("report");
    ASSERT_TRUE(view->FillFromFile(wxString::FromUTF8(result), wxConvUTF8));
    if (!before) frame->WriteToOutput("report");
    qmtest::Settle(200);
    EXPECT_EQ(wxWindow::FindFocus(), view->GetTextCtrl());
    Undo();
    ASSERT_TRUE(doc->Save());
    EXPECT_TRUE(qmtest::ReadFile(dir + "/zlib.h") == source);
  }
}

}  // namespace
