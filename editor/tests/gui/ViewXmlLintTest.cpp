// The view's xmllint command in the main window: the options dialog filled from the settings,
// "&Parse" storing them and running xmllint with the chosen switches, paths and indentation,
// the findings in the output window, and Cancel storing and running nothing.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>

#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "Generated/commandid.h"
#include "dlgXML.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "qmOutputRouting.h"

namespace {

const char* const kWaylandProtocol = "/usr/share/wayland-protocols/staging/fractional-scale/fractional-scale-v1.xml";

class ViewXmlLintTest : public qmtest::MainWindowDocumentFixture {
 protected:
  void SetUp() override {
    qmtest::MainWindowDocumentFixture::SetUp();
    if (!qmtest::HaveProgram("xmllint")) GTEST_SKIP() << "no xmllint";
  }
  void TearDown() override {
    unsetenv("XMLLINT_INDENT");
    qmtest::MainWindowDocumentFixture::TearDown();
  }
  wxString OutputText() {
    qmOutputPage* page = frame->GetOutputPage();
    return page ? page->AllLinesText() : wxString();
  }
  // Runs the command with `answer` deciding the dialog; what the dialog showed first is kept.
  void Run(const std::function<int(dlgXML&)>& answer) {
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* options = dynamic_cast<dlgXML*>(shown);
      if (!options) return int(wxID_NONE);
      titles.push_back(options->GetTitle());
      shownBits = options->Chosen().options;
      return answer(*options);
    });
    Menu(ID_TOOLS_XMLLINT);
    qmtest::Settle(200);
    messages = answers.messages;
  }
  std::vector<wxString> titles;
  std::vector<wxString> messages;
  uint32_t shownBits = 0;
};

}  // namespace

TEST_F(ViewXmlLintTest, ParseStoresTheOptionsAndXmllintGetsTheSwitchesPathsAndIndentation) {
  if (!wxFileName::FileExists(kWaylandProtocol)) GTEST_SKIP() << "no sample file";
  const std::string source = qmtest::ReadFile(kWaylandProtocol);
  OpenDoc(source, "protocol.xml");
  qmConfig* config = qmConfig::Instance();
  // Bits without a box, and a DTD path that the user empties (xmllint would refuse the missing DTD).
  config->xmlLintOptions = 0x200 | 0x20000;
  config->xmlLintDtdDocLocation = dir + "/missing.dtd";
  config->xmlLintReformatDocLocation = "2";
  // A name a shell would have read as two words and a quote.
  const std::string output = dir + "/it's formatted.xml";
  Run([&](dlgXML& d) {
    EXPECT_EQ(d.m_dtdLocation->GetValue(), wxString::FromUTF8(dir + "/missing.dtd"));
    EXPECT_EQ(d.m_reformatLocation->GetValue(), "2");
    d.m_dtdLocation->SetValue("");
    d.Box(0x8000)->SetValue(true);                // --noblanks
    d.Box(qmXmlLintIndentBit)->SetValue(true);    // --format
    d.m_reformatLocation->SetValue("4");
    d.Box(qmXmlLintOutput)->SetValue(true);
    d.m_outputLocation->SetValue(wxString::FromUTF8(output));
    return int(wxID_OK);
  });
  ASSERT_EQ(titles, std::vector<wxString>{"XMLlint - XML tool"});
  EXPECT_EQ(shownBits, 0u);
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? wxString() : messages[0]);
  // The unused bits are gone; the texts are stored as the fields held them.
  EXPECT_EQ(config->xmlLintOptions, int(0x8000 | qmXmlLintIndentBit | qmXmlLintOutput));
  EXPECT_EQ(config->xmlLintReformatDocLocation, "4");
  EXPECT_EQ(config->xmlLintDtdDocLocation, "");
  EXPECT_EQ(config->xmlLintOutputFileLocation, wxString::FromUTF8(output));
  wxString indent;
  EXPECT_TRUE(wxGetEnv("XMLLINT_INDENT", &indent));
  EXPECT_EQ(indent, "    ");
  // xmllint wrote the file, re-indented by four blanks, and it opened in the editor.
  const std::string formatted = qmtest::ReadFile(output);
  ASSERT_FALSE(formatted.empty());
  EXPECT_NE(formatted.find("\n    <copyright>"), std::string::npos) << formatted.substr(0, 200);
  EXPECT_NE(manager->GetDocumentByPath(wxString::FromUTF8(output), 2), nullptr);
  // The document itself is never changed.
  EXPECT_EQ(qmtest::ReadFile(dir + "/protocol.xml"), source);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewXmlLintTest, FindingsGoToTheOutputWindowAndCancelRunsNothing) {
  OpenDoc("<a><b></a>\n", "broken.xml");
  qmConfig* config = qmConfig::Instance();
  config->xmlLintOptions = 0x4000;  // --nowarning
  config->xmlLintW3CXmlDocLocation = "/srv/schema.xsd";
  Run([&](dlgXML& d) {
    EXPECT_TRUE(d.Box(0x4000)->GetValue());
    EXPECT_EQ(d.m_w3cXmlLocation->GetValue(), "/srv/schema.xsd");
    return int(wxID_OK);
  });
  const wxString shown = OutputText();
  EXPECT_NE(shown.Find("Opening and ending tag mismatch"), wxNOT_FOUND) << shown;
  EXPECT_EQ(qmtest::ReadFile(dir + "/broken.xml"), "<a><b></a>\n");

  // Cancel keeps the stored options and texts, whatever was edited, and runs nothing.
  frame->GetOutputPage()->Clear();
  Run([&](dlgXML& d) {
    d.Box(0x1)->SetValue(true);
    d.Box(0x4000)->SetValue(false);
    d.m_w3cXmlLocation->SetValue("/elsewhere.xsd");
    return int(wxID_CANCEL);
  });
  EXPECT_EQ(config->xmlLintOptions, 0x4000);
  EXPECT_EQ(config->xmlLintW3CXmlDocLocation, "/srv/schema.xsd");
  EXPECT_EQ(OutputText(), "");
}

// A DTD named in its field validates the document whether or not "Use following DTD for
// validation:" is checked; an empty field validates against none, checked or not.
TEST_F(ViewXmlLintTest, TheDtdFieldAloneDecidesTheValidation) {
  OpenDoc("<list><item/><other/></list>\n", "list.xml");
  const std::string dtd = dir + "/list's.dtd";
  qmtest::WriteFile(dtd, "<!ELEMENT list (item*)>\n<!ELEMENT item EMPTY>\n");
  qmConfig* config = qmConfig::Instance();
  const struct {
    const char* name;
    bool box;
    bool path;
    bool validated;
  } cases[] = {
      {"box off, path given", false, true, true},
      {"box on, path given", true, true, true},
      {"box on, no path", true, false, false},
      {"box off, no path", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame->GetOutputPage()->Clear();
    config->xmlLintOptions = 0;
    config->xmlLintDtdDocLocation = c.path ? wxString::FromUTF8(dtd) : wxString();
    Run([&](dlgXML& d) {
      d.Box(qmXmlLintDtd)->SetValue(c.box);
      return int(wxID_OK);
    });
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? wxString() : messages[0]);
    EXPECT_EQ(config->xmlLintOptions, c.box ? int(qmXmlLintDtd) : 0);
    const wxString shown = OutputText();
    // xmllint names the element the DTD does not declare, and says the document fails it.
    EXPECT_EQ(shown.Find("No declaration for element other") != wxNOT_FOUND, c.validated) << shown;
    EXPECT_EQ(shown.Find("does not validate against") != wxNOT_FOUND, c.validated) << shown;
  }
  EXPECT_EQ(qmtest::ReadFile(dir + "/list.xml"), "<list><item/><other/></list>\n");
}

TEST_F(ViewXmlLintTest, LoadingChecksTheStoredBoxesAndNeverClearsOne) {
  dlgXML dialog(frame, 10461, "XMLlint - XML tool");
  dialog.Box(0x2)->SetValue(true);
  dialog.m_options = 0x1 | 0x200 | 0x20000 | qmXmlLintSchema;
  dialog.LoadXmlLintOptions();
  int checked = 0;
  for (wxCheckBox* box : dialog.m_boxes) checked += box->GetValue() ? 1 : 0;
  EXPECT_EQ(checked, 3);
  EXPECT_TRUE(dialog.Box(0x1)->GetValue() && dialog.Box(0x2)->GetValue() && dialog.Box(qmXmlLintSchema)->GetValue());
  dialog.SaveHtmlLintOptions();
  EXPECT_EQ(dialog.m_options, 0x1u | 0x2u | qmXmlLintSchema);
  EXPECT_EQ(dialog.Box(0x200), nullptr);
  // Every box carries its option's text, and every text field stays enabled.
  for (const qmXmlLintSwitch& row : qmXmlLintSwitches) EXPECT_EQ(dialog.Box(row.bit)->GetLabel(), row.label);
  EXPECT_TRUE(dialog.m_outputLocation->IsEnabled() && dialog.m_dtdLocation->IsEnabled());
}
