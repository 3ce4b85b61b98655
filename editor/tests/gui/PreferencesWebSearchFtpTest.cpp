// The Preferences dialog's "Web Search", "FTP" and "Scripting" pages: each control showing its
// setting, Apply storing the edits and Cancel none, the "Default" buttons, a template applied
// reaching the next web search, and the accounts file chosen with "Browse".
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "ModalAnswers.h"
#include "PreferencesDialogHost.h"
#include "QmTest.h"
#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmView.h"
#include "Generated/commandid.h"

using qmtest::FieldAfter;
using qmtest::FindByLabel;

namespace {

// The rows of the web-search page: label, web-search command and what the built-in template
// ends with after its host.
struct WebRow {
  const char* label;
  int command;
  const char* pathAndQuery;
};
const WebRow webRows[Configuration::kWebSearchRows] = {
    {"Google:", ID_WEBSEARCH_GOOGLE, "/search?q=$K"},
    {"Yahoo:", ID_WEBSEARCH_YAHOO, "/search?p=$K"},
    {"Wikipedia:", ID_WEBSEARCH_WIKIPEDIA, "/wiki/$K"},
    {"Dictionary:", ID_WEBSEARCH_DICTIONARY, "/browse/$K"},
    {"Whois:", ID_WEBSEARCH_WHOIS, "/whois_new.cgi?d=$K"},
    {"Thesaurus:", ID_WEBSEARCH_THESAURUS, "/browse/$K"},
    {"NetSolutions:", ID_WEBSEARCH_NETSOLUTIONS, "/whois/results.jsp?domain=$K"},
    {"PHP.net:", ID_WEBSEARCH_PHPNET, "/manual-lookup.php?pattern=$K&lang=en"},
    {"CPlusPlus:", ID_WEBSEARCH_CPLUSPLUS, "/query/search.cgi?q=$K"},
    {"MSDNOnline:", ID_WEBSEARCH_MSDNONLINE,
     "/search/Default.aspx?query=$K&brand=msdn&locale=en-us&refinement=00&lang=en-us"},
    {"Apple Developer:", ID_WEBSEARCH_APPLE, "/search/index.php?q=$K"},
    {"Bing:", ID_WEBSEARCH_BING, "/search?q=$K"},
};

wxArrayString Templates(size_t count, const char* pattern = "https://s%zu.example/?q=$K") {
  wxArrayString list;
  for (size_t i = 0; i < count; ++i) list.Add(wxString::Format(pattern, i));
  return list;
}

// The "Default" button at the right of a field.
wxButton* DefaultButtonOf(wxTextCtrl* field) {
  const wxWindowList& siblings = field->GetParent()->GetChildren();
  for (auto it = siblings.begin(); it != siblings.end(); ++it)
    if (*it == field && ++it != siblings.end()) return dynamic_cast<wxButton*>(*it);
  return nullptr;
}

// The four check boxes of "FTP" and "Scripting" and their settings.
struct FtpCheck {
  const char* label;
  bool qmConfig::*setting;
  bool fresh;  // the setting in a new configuration
};
const FtpCheck ftpChecks[] = {
    {"Store remote accounts and settings in user selected file", &qmConfig::ftpExternalAccounts, false},
    {"Share remote accounts", &qmConfig::shareFTPAccounts, false},
    {"Display remote file operations log in output window", &qmConfig::showFTPLog, false},
    {"Show status information in output window", &qmConfig::scriptShowStatus, true},
};

}  // namespace

class PreferencesWebSearchTest : public qmtest::PreferencesDialogFixture {};

TEST_F(PreferencesWebSearchTest, RowsShowTheListInCommandOrderAndApplyStoresTheTrimmedEdits) {
  qmConfig* config = qmConfig::Instance();
  config->webSearchUrls = Templates(12);
  config->webSearchUrls[5] = "\t https://padded.example/?q=$K  ";
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  std::vector<wxTextCtrl*> fields;
  for (size_t i = 0; i < std::size(webRows); ++i) {
    wxTextCtrl* field = FieldAfter(dialog, webRows[i].label);
    ASSERT_NE(field, nullptr) << webRows[i].label;
    EXPECT_EQ(field->GetValue(), config->webSearchUrls[i]) << webRows[i].label;
    wxButton* button = DefaultButtonOf(field);
    ASSERT_NE(button, nullptr) << webRows[i].label;
    EXPECT_EQ(button->GetLabel(), "Default");
    // The labels line up at 80 pixels but for the three long ones.
    auto* label = FindByLabel<wxStaticText>(dialog, webRows[i].label);
    const bool natural = i == 6 || i == 9 || i == 10;
    if (!natural) EXPECT_EQ(label->GetMinSize().GetWidth(), 80) << webRows[i].label;
    if (natural) EXPECT_EQ(label->GetMinSize().GetWidth(), -1) << webRows[i].label;
    fields.push_back(field);
  }
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());

  fields[0]->SetValue("  https://typed.example/?k=$K \n");
  fields[7]->SetValue("");
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  Press(dialog, wxID_APPLY);
  wxArrayString expected = Templates(12);
  expected[0] = "https://typed.example/?k=$K";
  expected[5] = "https://padded.example/?q=$K";
  expected[7] = "";
  EXPECT_EQ(config->webSearchUrls, expected);
  // The field keeps what was typed; row 7 still belongs to the PHP manual's command.
  EXPECT_EQ(fields[0]->GetValue(), "  https://typed.example/?k=$K \n");
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());

  // An applied template is the one the next search opens, with the selection escaped.
  std::vector<wxString> opened;
  frame->SetAddressOpener([&](const wxString& address) {
    opened.push_back(address);
    return true;
  });
  fields[2]->SetValue("https://wiki.example/w/$K");
  Press(dialog, 0);
  const std::string dir = qmtest::MakeTempDir("websearch");
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "words.txt", "C++ & co\n");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  view->SetSelectPos(0, 8, false);
  wxCommandEvent search(wxEVT_MENU, ID_WEBSEARCH_WIKIPEDIA);
  frame->GetEventHandler()->ProcessEvent(search);
  qmtest::Settle(100);
  EXPECT_EQ(opened, std::vector<wxString>{"https://wiki.example/w/C%2B%2B+%26+co"});
}

TEST_F(PreferencesWebSearchTest, DefaultButtonsPutTheBuiltInTemplateOfTheirRowBack) {
  qmConfig* config = qmConfig::Instance();
  const wxArrayString defaults = qmConfig::DefaultWebSearchUrls();
  ASSERT_EQ(defaults.size(), 12u);
  // Each built-in template belongs to its row's service: the path and query of that service
  // after a host of its own.
  for (size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_TRUE(defaults[i].EndsWith(webRows[i].pathAndQuery)) << defaults[i];
    EXPECT_TRUE(defaults[i].StartsWith("http")) << defaults[i];
  }
  config->webSearchUrls = Templates(12);
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  for (size_t i = 0; i < std::size(webRows); ++i) {
    wxTextCtrl* field = FieldAfter(dialog, webRows[i].label);
    ASSERT_NE(field, nullptr);
    field->SetValue("edited");
    Press(dialog, DefaultButtonOf(field)->GetId());
    EXPECT_EQ(field->GetValue(), defaults[i]) << webRows[i].label;
  }
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  // Cancel drops what the buttons did.
  Press(dialog, wxID_CANCEL);
  EXPECT_EQ(config->webSearchUrls, Templates(12));

  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxTextCtrl* php = FieldAfter(dialog, "PHP.net:");
  php->SetValue(" https://elsewhere.example/$K ");
  Press(dialog, DefaultButtonOf(php)->GetId());
  Press(dialog, wxID_APPLY);
  wxArrayString expected = Templates(12);
  expected[7] = defaults[7];
  EXPECT_EQ(config->webSearchUrls, expected);
}

TEST_F(PreferencesWebSearchTest, ShortAndLongListsKeepEveryEntryWithItsCommand) {
  qmConfig* config = qmConfig::Instance();
  // Longer than the page: the entries beyond it pass through Apply untouched.
  config->webSearchUrls = Templates(14);
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  FieldAfter(dialog, "Bing:")->SetValue("https://b.example/$K");
  Press(dialog, wxID_APPLY);
  wxArrayString expected = Templates(14);
  expected[11] = "https://b.example/$K";
  EXPECT_EQ(config->webSearchUrls, expected);
  Press(dialog, wxID_CANCEL);

  // Shorter than the page: the missing rows come up empty, an untouched list keeps its length
  // and a template typed beyond its end lands on its own row.
  config->webSearchUrls = Templates(5);
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  for (size_t i = 5; i < std::size(webRows); ++i) EXPECT_EQ(FieldAfter(dialog, webRows[i].label)->GetValue(), "");
  FieldAfter(dialog, "Google:")->SetValue("https://g.example/$K");
  Press(dialog, wxID_APPLY);
  expected = Templates(5);
  expected[0] = "https://g.example/$K";
  EXPECT_EQ(config->webSearchUrls, expected);
  FieldAfter(dialog, "CPlusPlus:")->SetValue(" https://cpp.example/$K");
  Press(dialog, wxID_APPLY);
  for (int i = 5; i < 8; ++i) expected.Add(wxString());
  expected.Add("https://cpp.example/$K");
  EXPECT_EQ(config->webSearchUrls, expected);
  EXPECT_EQ(config->webSearchUrls.size(), 9u);
}

class PreferencesFtpScriptingTest : public qmtest::PreferencesDialogFixture {
 protected:
  wxTextCtrl* Accounts(Configuration* dialog) {
    wxButton* browse = dynamic_cast<wxButton*>(dialog->FindWindow(ID_CFG_FTP_BROWSE));
    if (!browse) return nullptr;
    const wxWindowList& siblings = browse->GetParent()->GetChildren();
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (*it == browse && it != siblings.begin()) return dynamic_cast<wxTextCtrl*>(*--it);
    return nullptr;
  }
};

TEST_F(PreferencesFtpScriptingTest, ControlsShowTheirSettingsAndApplyOrCancelDecides) {
  qmConfig* config = qmConfig::Instance();
  // A new configuration ticks only the script status.
  for (const FtpCheck& c : ftpChecks) EXPECT_EQ(config->*c.setting, c.fresh) << c.label;
  EXPECT_EQ(config->ftpAccountsFile, "");
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  for (const FtpCheck& c : ftpChecks) EXPECT_EQ(FindByLabel<wxCheckBox>(dialog, c.label)->GetValue(), c.fresh) << c.label;
  Press(dialog, wxID_CANCEL);

  for (const FtpCheck& c : ftpChecks) config->*c.setting = !c.fresh;
  config->ftpAccountsFile = "/srv/accounts/net";
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxTextCtrl* file = Accounts(dialog);
  ASSERT_NE(file, nullptr);
  auto* browse = dynamic_cast<wxButton*>(dialog->FindWindow(ID_CFG_FTP_BROWSE));
  EXPECT_EQ(browse->GetLabel(), "Browse");
  EXPECT_EQ(file->GetValue(), "/srv/accounts/net");
  EXPECT_EQ(FindByLabel<wxCheckBox>(dialog, "Share remote accounts")->GetToolTipText(),
            "Allows all KOR products to use a common set of remote accounts.");
  for (const FtpCheck& c : ftpChecks) {
    auto* box = FindByLabel<wxCheckBox>(dialog, c.label);
    ASSERT_NE(box, nullptr) << c.label;
    EXPECT_EQ(box->GetValue(), !c.fresh) << c.label;
    EXPECT_TRUE(box->IsEnabled()) << c.label;
  }
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());

  // Ticking the store box through a click enables Apply and leaves the file row enabled.
  auto* store = FindByLabel<wxCheckBox>(dialog, ftpChecks[0].label);
  store->SetValue(false);
  wxCommandEvent click(wxEVT_CHECKBOX, store->GetId());
  click.SetEventObject(store);
  click.SetInt(0);
  store->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  EXPECT_TRUE(file->IsEnabled());
  EXPECT_TRUE(browse->IsEnabled());

  // Cancel keeps every setting.
  for (const FtpCheck& c : ftpChecks) FindByLabel<wxCheckBox>(dialog, c.label)->SetValue(c.fresh);
  file->SetValue("  /elsewhere");
  Press(dialog, wxID_CANCEL);
  for (const FtpCheck& c : ftpChecks) EXPECT_EQ(config->*c.setting, !c.fresh) << c.label;
  EXPECT_EQ(config->ftpAccountsFile, "/srv/accounts/net");

  // Apply stores each box and the path as typed, its leading blank too; then an empty path.
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  for (const FtpCheck& c : ftpChecks) FindByLabel<wxCheckBox>(dialog, c.label)->SetValue(c.fresh);
  Accounts(dialog)->SetValue(" /srv/other accounts");
  Press(dialog, wxID_APPLY);
  for (const FtpCheck& c : ftpChecks) EXPECT_EQ(config->*c.setting, c.fresh) << c.label;
  EXPECT_EQ(config->ftpAccountsFile, " /srv/other accounts");
  Accounts(dialog)->SetValue("");
  Press(dialog, 0);
  EXPECT_EQ(config->ftpAccountsFile, "");
}

TEST_F(PreferencesFtpScriptingTest, BrowseAsksForAnExistingFileInTheConfigurationFolder) {
  qmConfig* config = qmConfig::Instance();
  config->ftpAccountsFile = "/srv/kept";
  const std::string dir = qmtest::MakeTempDir("accounts");
  // A file name without a dot, as the accounts store's own.
  const std::string chosen = dir + "/netaccounts";
  qmtest::WriteFile(chosen, "[accounts]\n");
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  struct Asked {
    wxString message, directory, wildcard;
    long style;
  };
  std::vector<Asked> asked;
  std::string answerPath;
  qmtest::ModalAnswers answers([&](wxDialog* shown) {
    auto* files = dynamic_cast<wxFileDialog*>(shown);
    if (!files) return int(wxID_NONE);
    asked.push_back({files->GetMessage(), files->GetDirectory(), files->GetWildcard(), files->GetWindowStyle()});
    if (answerPath.empty()) return int(wxID_CANCEL);
    files->SetPath(wxString::FromUTF8(answerPath));
    return int(wxID_OK);
  });
  wxTextCtrl* file = Accounts(dialog);
  ASSERT_NE(file, nullptr);
  Press(dialog, ID_CFG_FTP_BROWSE);
  EXPECT_EQ(file->GetValue(), "/srv/kept");
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());
  answerPath = chosen;
  Press(dialog, ID_CFG_FTP_BROWSE);
  EXPECT_EQ(file->GetValue(), wxString::FromUTF8(chosen));
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].message, "Choose Files");
  EXPECT_EQ(asked[0].directory, config->ConfigPath(false));
  EXPECT_EQ(asked[0].wildcard, "FTP Accounts File|*");
  EXPECT_TRUE(asked[0].style & wxFD_OPEN);
  EXPECT_TRUE(asked[0].style & wxFD_FILE_MUST_EXIST);
  // Until Apply the setting is what it was; Cancel keeps it so.
  EXPECT_EQ(config->ftpAccountsFile, "/srv/kept");
  Press(dialog, wxID_CANCEL);
  EXPECT_EQ(config->ftpAccountsFile, "/srv/kept");
}
