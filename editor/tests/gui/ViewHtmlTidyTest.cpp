// The view's HTML Tidy command in the main window: the dialog and the options dialog filled from
// the settings and read back into them, tidy run on a copy of the document, its report in the
// output window, the tidied text back into the document as one undo step or into a new
// document, and Cancel storing and changing nothing.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "EncodingLookup.h"
#include "Generated/commandid.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "dlgHtmlTidy.h"
#include "dlgTidyOpt.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmOutputRouting.h"
#include "qmView.h"

namespace {

// Not well-formed: an unclosed b, a p inside a p's inline text, no head or doctype.
const char* const kMalformed = "<html>\n<title>Tidy me</title>\n<body>\n<p>One <b>bold\n<p>Two &amp; three\n</body>\n";

constexpr uint32_t kMarkupBit = 1u << 1;
constexpr uint32_t kShowWarningsBit = 1u << 29;

class ViewHtmlTidyTest : public qmtest::MainWindowDocumentFixture {
 protected:
  void SetUp() override {
    qmtest::MainWindowDocumentFixture::SetUp();
    if (::testing::Test::IsSkipped()) return;
    if (!qmtest::HaveProgram("tidy")) GTEST_SKIP() << "no tidy";
  }
  void TearDown() override {
    if (!savedPath.empty()) setenv("PATH", savedPath.c_str(), 1);
    // The documents a run changed close without asking to be saved.
    if (manager)
      for (wxDocument* d : manager->GetDocumentsVector()) {
        // Edits still in a pane's control count as well: they go to the working file first.
        if (auto* own = dynamic_cast<qmDocument*>(d)) own->UpdateFile();
        d->Modify(false);
      }
    qmtest::MainWindowDocumentFixture::TearDown();
  }
  wxString OutputText() {
    qmOutputPage* page = frame->GetOutputPage();
    return page ? page->AllLinesText() : wxString();
  }
  std::string Text(qmDocument* d) {
    d->UpdateFile();
    return qmtest::ReadFile(d->GetWorkingFile().GetPath().utf8_string());
  }
  static void Press(wxDialog& d, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(d.FindWindow(id));
    d.GetEventHandler()->ProcessEvent(event);
  }
  // Runs the command. `main` decides the HTML Tidy dialog (pressing its buttons), `options` the
  // options dialog when it opens.
  void Run(const std::function<int(dlgHtmlTidy&)>& main,
           const std::function<int(dlgTidyOpt&)>& options = nullptr) {
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      if (auto* o = dynamic_cast<dlgTidyOpt*>(shown)) {
        titles.push_back(o->GetTitle());
        return options ? options(*o) : int(wxID_CANCEL);
      }
      auto* d = dynamic_cast<dlgHtmlTidy*>(shown);
      if (!d) ADD_FAILURE() << "unexpected dialog " << shown->GetClassInfo()->GetClassName() << " " << shown->GetTitle();
      if (!d) return int(wxID_CANCEL);
      titles.push_back(d->GetTitle());
      return main(*d);
    });
    Menu(ID_TOOLS_HTMLTIDY);
    qmtest::Settle(200);
    messages = answers.messages;
  }
  // "&Parse" pressed as the user presses it.
  static int Parse(dlgHtmlTidy& d) {
    Press(d, wxID_OK);
    return wxID_OK;
  }
  void UseOptions(uint32_t options, bool generate) {
    qmConfig* config = qmConfig::Instance();
    config->htmlTidyOptions = int(options);
    config->htmlTidyGenDoc = generate;
  }
  // The eleven settings as the configuration file stores them.
  static std::vector<wxString> StoredTidySettings() {
    qmConfig* config = qmConfig::Instance();
    config->SaveToConfig();
    std::vector<wxString> stored;
    for (const char* key : {"HtmlTidyEmptyTag", "HtmlTidyBlockLenghtTags", "HtmlTidyNewInlineTags", "HtmlTidyPreTags",
                            "HtmlTidyAltTags", "HtmlTidyWrapChar", "HtmlTidyEncoding", "HtmlTidyDocType",
                            "HtmlTidyOptions", "HtmlTidyGenDoc", "HtmlTidyConfFile"})
      stored.push_back(config->GetString("HtmlTidy", key, "(none)", false));
    return stored;
  }
  std::vector<wxString> titles;
  std::vector<wxString> messages;
  std::string savedPath;
};

}  // namespace

TEST_F(ViewHtmlTidyTest, WriteBackReplacesTheTextAsOneUndoStepAndTheReportIsShown) {
  OpenDoc(kMalformed, "my page.html");
  const std::string path = dir + "/my page.html";
  view->SetSelectPos(12, 12, false, false, false, false, false);
  const long long caret = view->GetCurPos(0);
  UseOptions(kMarkupBit | kShowWarningsBit | qmHtmlTidyWriteBack, true);
  Run(Parse);
  ASSERT_EQ(titles, std::vector<wxString>{"HTML Tidy"});
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? wxString() : messages[0]);
  // The report went to the output window after the start line.
  const wxString shown = OutputText();
  EXPECT_NE(shown.Find("HTML Tidy Parsing ..."), wxNOT_FOUND) << shown;
  EXPECT_NE(shown.Find("Warning:"), wxNOT_FOUND) << shown;
  EXPECT_NE(shown.Find("<b>"), wxNOT_FOUND) << shown;
  // The tidied markup, with the document's LF terminators, the caret at the start.
  const std::string tidied = Text(doc);
  EXPECT_NE(tidied.find("<!DOCTYPE html>"), std::string::npos) << tidied;
  EXPECT_NE(tidied.find("</html>"), std::string::npos) << tidied;
  EXPECT_NE(tidied.find("<head>\n"), std::string::npos) << tidied;
  EXPECT_EQ(tidied.find('\r'), std::string::npos);
  EXPECT_EQ(view->GetCurPos(0), 0);
  EXPECT_TRUE(doc->IsModified());
  // The user's file is untouched until saved.
  EXPECT_EQ(qmtest::ReadFile(path), kMalformed);
  // One undo brings back the former bytes and caret.
  doc->UndoRedo(view, true);
  qmtest::Settle(50);
  EXPECT_EQ(Text(doc), kMalformed);
  EXPECT_EQ(view->GetCurPos(0), caret);
  doc->UndoRedo(view, false);
  EXPECT_EQ(Text(doc), tidied);
  // The report and the input copy stay in the temporary folder, named as the run made them.
  wxArrayString temp;
  wxDir::GetAllFiles(qmConfig::Instance()->TempPath(false), &temp, "", wxDIR_FILES);
  int reports = 0, copies = 0;
  for (const wxString& f : temp) {
    const wxString name = wxFileName(f).GetFullName();
    reports += name.StartsWith("QMxTidyError") ? 1 : 0;
    copies += name.StartsWith("my page") && f != doc->GetWorkingFile().GetPath() ? 1 : 0;
  }
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(copies, 1);
}

TEST_F(ViewHtmlTidyTest, ARealPageWithCharactersOnBlockBoundariesComesBackWhole) {
  const char* const sample = "/usr/share/doc/base-passwd/users-and-groups.html";
  if (!wxFileName::FileExists(sample)) GTEST_SKIP() << "no sample file";
  std::string page = qmtest::ReadFile(sample);
  // A long run of 2-, 3- and 4-byte characters, so that some are cut by the 4,096-byte blocks.
  std::string run;
  for (int i = 0; i < 1500; ++i) run += i % 3 == 0 ? "\xC3\xA9" : i % 3 == 1 ? "\xE2\x82\xAC" : "\xF0\x9F\x98\x80";
  const size_t body = page.find("<BODY");
  ASSERT_NE(body, std::string::npos);
  page.insert(page.find('>', body) + 1, "<P>" + run + "</P>");
  // CRLF terminators: tidy is told to write them, and they come back as the document's.
  std::string crlf;
  for (char c : page) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  OpenDoc(crlf, "users.html");
  ASSERT_EQ(doc->GetEOLType(), qmEOL_CRLF);
  UseOptions(kMarkupBit | qmHtmlTidyWriteBack, true);
  qmConfig::Instance()->htmlTidyWrapChar = "0";
  Run(Parse);
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? wxString() : messages[0]);
  const std::string tidied = Text(doc);
  EXPECT_GT(tidied.size(), 3 * 4096u);
  EXPECT_NE(tidied.find(run), std::string::npos);
  EXPECT_NE(tidied.find("Users and Groups in the Debian System"), std::string::npos);
  // Every line ends in CR LF.
  size_t lfs = 0, crlfs = 0;
  for (size_t i = 0; i < tidied.size(); ++i)
    if (tidied[i] == '\n') ++lfs, crlfs += i > 0 && tidied[i - 1] == '\r' ? 1 : 0;
  EXPECT_GT(lfs, 100u);
  EXPECT_EQ(crlfs, lfs);
  doc->UndoRedo(view, true);
  EXPECT_EQ(Text(doc), crlf);
}

TEST_F(ViewHtmlTidyTest, GenerateWithoutWriteBackOpensANewDocumentAndWithoutGenerateNone) {
  OpenDoc(kMalformed, "page.html");
  UseOptions(kMarkupBit, true);
  Run(Parse);
  qmDocument* made = nullptr;
  for (wxDocument* d : manager->GetDocumentsVector())
    if (d != doc && d->GetTitle() == "HTML Tidy Output") made = dynamic_cast<qmDocument*>(d);
  ASSERT_NE(made, nullptr);
  const std::string tidied = Text(made);
  EXPECT_NE(tidied.find("<!DOCTYPE html>"), std::string::npos) << tidied;
  EXPECT_NE(tidied.find("Two &amp; three"), std::string::npos) << tidied;
  auto* madeView = dynamic_cast<qmView*>(made->GetFirstView());
  ASSERT_NE(madeView, nullptr);
  EXPECT_EQ(madeView->GetCurPos(0), 0);
  // The document the command ran on is as it was.
  EXPECT_EQ(Text(doc), kMalformed);
  EXPECT_FALSE(doc->IsModified());

  // Generate off: the report only, no new document, the text as it was.
  const size_t documents = manager->GetDocumentsVector().size();
  frame->GetOutputPage()->Clear();
  view->ActivateFrame();
  qmtest::Settle(100);
  ASSERT_EQ(frame->ToolCurrentView(), view);
  UseOptions(kMarkupBit | kShowWarningsBit | qmHtmlTidyWriteBack, false);
  Run(Parse);
  EXPECT_NE(OutputText().Find("Warning:"), wxNOT_FOUND) << OutputText();
  EXPECT_EQ(manager->GetDocumentsVector().size(), documents);
  EXPECT_EQ(Text(doc), kMalformed);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewHtmlTidyTest, AConfigurationFileWithBlanksAndQuotesInItsNameIsUsedAlone) {
  OpenDoc(kMalformed, "page.html");
  const std::string conf = dir + "/it's my tidy.conf";
  qmtest::WriteFile(conf, "indent: yes\nindent-spaces: 7\ntidy-mark: no\n");
  // The options would switch the markup off; with a configuration file none of them is passed.
  UseOptions(qmHtmlTidyWriteBack, true);
  qmConfig::Instance()->htmlTidyConfFile = wxString::FromUTF8(conf);
  Run([&](dlgHtmlTidy& d) {
    EXPECT_EQ(d.m_path->GetValue(), wxString::FromUTF8(conf));
    EXPECT_TRUE(d.m_generate->GetValue());
    return Parse(d);
  });
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? wxString() : messages[0]);
  const std::string tidied = Text(doc);
  EXPECT_NE(tidied.find("\n       <head>\n              <title>\n"), std::string::npos) << tidied;
}

TEST_F(ViewHtmlTidyTest, MissingTidyIsSaidClearlyAndNothingChanges) {
  OpenDoc(kMalformed, "page.html");
  UseOptions(kMarkupBit | qmHtmlTidyWriteBack, true);
  // Neither the shared data folder nor any folder on PATH holds the program.
  ASSERT_FALSE(wxFileName::FileExists(qmConfig::Instance()->SharePath(true) + "tidy"));
  savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", qmtest::MakeTempDir("emptypath").c_str(), 1);
  Run(Parse);
  EXPECT_EQ(messages, std::vector<wxString>{"Unable to find Html Tidy application."});
  EXPECT_EQ(OutputText().Find("HTML Tidy Parsing"), wxNOT_FOUND);
  EXPECT_EQ(Text(doc), kMalformed);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewHtmlTidyTest, TheDialogsShowTheSettingsAndParseStoresWhatTheyHold) {
  OpenDoc(kMalformed, "page.html");
  qmConfig* config = qmConfig::Instance();
  config->htmlTidyWrapChar = "72";
  config->htmlTidyEncoding = 2;
  config->htmlTidyDocType = 3;
  config->htmlTidyAltTags = "an image";
  config->htmlTidyEmptyTag = "e1";
  config->htmlTidyBlockLenghtTags = "b1 b2";
  config->htmlTidyNewInlineTags = "i1";
  config->htmlTidyPreTags = "p1";
  config->htmlTidyOptions = int((1u << 0) | (1u << 11) | (1u << 18));
  config->htmlTidyGenDoc = false;
  Run(
      [&](dlgHtmlTidy& d) {
        EXPECT_FALSE(d.m_generate->GetValue());
        EXPECT_EQ(d.m_path->GetValue(), "");
        // The flags follow the stored word before any options dialog.
        EXPECT_EQ(d.FlagBits(), (1u << 0) | (1u << 11) | (1u << 18));
        Press(d, dlgHtmlTidy::ID_BUTTON_OPTION);
        EXPECT_EQ(d.m_optionsDialog, nullptr);
        d.m_path->SetValue("");
        d.m_generate->SetValue(true);
        return Parse(d);
      },
      [&](dlgTidyOpt& o) {
        EXPECT_EQ(o.m_wrap->GetValue(), "72");
        EXPECT_EQ(o.m_altText->GetValue(), "an image");
        EXPECT_EQ(o.m_encoding->GetSelection(), 2);
        EXPECT_EQ(o.m_docType->GetSelection(), 3);
        EXPECT_EQ(o.m_emptyTags->GetValue(), "e1");
        EXPECT_EQ(o.m_blockTags->GetValue(), "b1 b2");
        EXPECT_EQ(o.m_inlineTags->GetValue(), "i1");
        EXPECT_EQ(o.m_preTags->GetValue(), "p1");
        for (uint32_t bit = 0; bit < 30; ++bit)
          EXPECT_EQ(o.Box(bit)->GetValue(), bit == 0 || bit == 11 || bit == 18) << bit;
        // Edited as the user edits them.
        o.Box(11)->SetValue(false);
        o.Box(1)->SetValue(true);
        o.m_wrap->SetValue("66");
        o.m_altText->SetValue("");
        o.m_encoding->SetSelection(0);
        o.m_docType->SetSelection(4);
        o.m_emptyTags->SetValue("");
        o.m_blockTags->SetValue("nav");
        o.m_inlineTags->SetValue("i2");
        o.m_preTags->SetValue("code2");
        Press(o, wxID_OK);
        return int(wxID_OK);
      });
  EXPECT_EQ(titles, (std::vector<wxString>{"HTML Tidy", "HTML Tidy - Options"}));
  EXPECT_EQ(config->htmlTidyOptions, int((1u << 0) | (1u << 1) | (1u << 18)));
  EXPECT_EQ(config->htmlTidyWrapChar, "66");
  EXPECT_EQ(config->htmlTidyAltTags, "");
  EXPECT_EQ(config->htmlTidyEncoding, 0);
  EXPECT_EQ(config->htmlTidyDocType, 4);
  EXPECT_EQ(config->htmlTidyEmptyTag, "");
  EXPECT_EQ(config->htmlTidyBlockLenghtTags, "nav");
  EXPECT_EQ(config->htmlTidyNewInlineTags, "i2");
  EXPECT_EQ(config->htmlTidyPreTags, "code2");
  EXPECT_TRUE(config->htmlTidyGenDoc);
  EXPECT_EQ(config->htmlTidyConfFile, "");
}

TEST_F(ViewHtmlTidyTest, AZeroOptionWordChecksTheTwoWrapDefaultsOnlyInTheOptionsDialog) {
  dlgHtmlTidy d(frame, wxID_ANY, "HTML Tidy");
  d.m_options = 0;
  d.InitConfigSetting();
  EXPECT_EQ(d.FlagBits(), 0u);
  int answer = wxID_CANCEL;
  int shown = 0;
  qmtest::ModalAnswers answers([&](wxDialog* dialog) {
    auto* o = dynamic_cast<dlgTidyOpt*>(dialog);
    if (!o) return int(wxID_NONE);
    ++shown;
    for (uint32_t bit = 0; bit < 30; ++bit) EXPECT_EQ(o->Box(bit)->GetValue(), bit == 5 || bit == 6) << bit;
    EXPECT_EQ(o->m_docType->GetStringSelection(), "auto");
    EXPECT_EQ(o->m_encoding->GetSelection(), 0);
    if (answer == wxID_OK) Press(*o, wxID_OK);
    return answer;
  });
  // Cancelled: every member keeps its value.
  Press(d, dlgHtmlTidy::ID_BUTTON_OPTION);
  EXPECT_EQ(d.m_options, 0);
  EXPECT_EQ(d.FlagBits(), 0u);
  // Confirmed unchanged: the two boxes become the word and the flags.
  answer = wxID_OK;
  Press(d, dlgHtmlTidy::ID_BUTTON_OPTION);
  EXPECT_EQ(d.m_options, 96);
  EXPECT_EQ(d.FlagBits(), 96u);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(answers.titles, (std::vector<wxString>{"HTML Tidy - Options", "HTML Tidy - Options"}));

  // A fresh options dialog: every box off, every field empty, no encoding, "auto" selected.
  dlgTidyOpt fresh(frame, wxID_ANY, "HTML Tidy - Options");
  for (wxCheckBox* box : fresh.m_boxes) EXPECT_FALSE(box->GetValue());
  EXPECT_EQ(fresh.m_encoding->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(fresh.m_docType->GetSelection(), 0);
  EXPECT_EQ(fresh.m_wrap->GetValue(), "");
  for (int i = 0; i < qmHtmlTidySwitchCount; ++i)
    EXPECT_EQ(fresh.m_boxes[i]->GetLabel(), qmHtmlTidySwitches[dlgTidyOpt::boxBits[i]].label) << i;
}

TEST_F(ViewHtmlTidyTest, CancelLeavesTheSettingsByteIdenticalAndRunsNothing) {
  OpenDoc(kMalformed, "page.html");
  qmConfig* config = qmConfig::Instance();
  config->htmlTidyWrapChar = "80";
  config->htmlTidyOptions = int(kMarkupBit | qmHtmlTidyWriteBack);
  config->htmlTidyGenDoc = true;
  config->htmlTidyConfFile = "/etc/none.conf";
  const std::vector<wxString> before = StoredTidySettings();
  ASSERT_EQ(before.size(), 11u);
  ASSERT_NE(before[5], "(none)");
  Run(
      [&](dlgHtmlTidy& d) {
        Press(d, dlgHtmlTidy::ID_BUTTON_OPTION);
        d.m_path->SetValue("/elsewhere.conf");
        d.m_generate->SetValue(false);
        Press(d, wxID_CANCEL);
        return int(wxID_CANCEL);
      },
      [&](dlgTidyOpt& o) {
        o.Box(3)->SetValue(true);
        o.m_wrap->SetValue("10");
        o.m_docType->SetSelection(2);
        Press(o, wxID_OK);
        return int(wxID_OK);
      });
  EXPECT_EQ(titles, (std::vector<wxString>{"HTML Tidy", "HTML Tidy - Options"}));
  EXPECT_EQ(StoredTidySettings(), before);
  EXPECT_EQ(OutputText(), "");
  EXPECT_EQ(Text(doc), kMalformed);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewHtmlTidyTest, AnEmptyDocumentShowsNoDialog) {
  OpenDoc("", "empty.html");
  Run(Parse);
  EXPECT_TRUE(titles.empty());
  EXPECT_EQ(OutputText(), "");
}

TEST_F(ViewHtmlTidyTest, ADocumentInLatin1KeepsItsCharactersThroughAWriteBack) {
  const std::string latin1 = "<title>Caf\xE9</title>\n<p>cr\xE8me br\xFBl\xE9\x65 \xA9 2024\n";
  OpenDoc(latin1, "menu.html");
  ASSERT_NE(doc->GetEncoding(), qmENCODING_UTF8);
  const qmFileEncoding encoding = doc->GetEncoding();
  UseOptions(kMarkupBit | qmHtmlTidyWriteBack, true);
  Run(Parse);
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? wxString() : messages[0]);
  const std::string tidied = Text(doc);
  EXPECT_NE(tidied.find("<title>Caf\xE9</title>"), std::string::npos) << tidied;
  EXPECT_NE(tidied.find("cr\xE8me br\xFBl\xE9\x65 \xA9 2024"), std::string::npos) << tidied;
  EXPECT_EQ(doc->GetEncoding(), encoding);
  doc->UndoRedo(view, true);
  EXPECT_EQ(Text(doc), latin1);
}
