// The Preferences dialog's Key Mapping page, driven through the main window: the key texts of
// the new-key field, a key held by another command, removing keys, the defaults, the key map's
// file after OK and after Cancel, a damaged key map file, the other key maps and the listing.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "qmKey.h"
#include "qmMain.h"

namespace {

struct KeyPageParts : qmMainAppParts {
  std::unique_ptr<qmPreferencesDialog> MakePreferences(wxWindow* parent, const qmDialogPlacement& placement) override {
    return qmMakePreferencesDialog(parent, placement);
  }
};

// Answers every message box with `id` and keeps its texts.
class BoxAnswer : public wxModalDialogHook {
 public:
  explicit BoxAnswer(int answerId) : id(answerId) { Register(); }
  ~BoxAnswer() override { Unregister(); }
  int id;
  std::vector<wxString> messages, captions;

 protected:
  int Enter(wxDialog* dialog) override {
    captions.push_back(dialog->GetTitle());
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) messages.push_back(box->GetMessage());
    return id;
  }
  void Exit(wxDialog*) override {}
};

class KeyMappingPageTest : public qmtest::MainWindowFixture {
 protected:
  wxKeyTab keys;
  KeyPageParts parts;
  std::string configDir;

  void SetUp() override {
    MainWindowFixture::SetUp();
    configDir = std::string(qmConfig::Instance()->ConfigPath(true).utf8_str());
    ASSERT_TRUE(LoadKeyTable(&keys, true, QM_KEYMAP_GNOME, configDir));
    wxKeyTab::SetApplicationTable(&keys);
    ASSERT_NE(Open(), nullptr);
    frame->SetAppParts(&parts);
  }
  Configuration* OpenDialog() {
    wxCommandEvent command(wxEVT_MENU, wxID_PREFERENCES);
    frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(200);
    return dynamic_cast<Configuration*>(wxWindow::FindWindowById(10010, frame));
  }
  static void Click(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    qmtest::Settle(50);
  }
  static void Choose(Configuration* dialog, int mode) {
    wxChoice* choice = dialog->GetKeyMapChoice();
    choice->SetSelection(mode);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(mode);
    choice->GetEventHandler()->ProcessEvent(chosen);
  }
  static long Row(wxListCtrl* list, const wxString& text) {
    for (long row = 0; row < list->GetItemCount(); ++row)
      if (list->GetItemText(row) == text) return row;
    return -1;
  }
  static void Select(wxListCtrl* list, long row) {
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    qmtest::Settle(20);
  }
  static std::vector<std::string> Texts(wxListCtrl* list) {
    std::vector<std::string> out;
    for (long row = 0; row < list->GetItemCount(); ++row) out.emplace_back(list->GetItemText(row).utf8_str());
    return out;
  }
  static bool Bold(wxListCtrl* list, long row) { return list->GetItemFont(row).GetWeight() == wxFONTWEIGHT_BOLD; }
  // A key pressed (and released) in the new-key field.
  static void Key(Configuration* dialog, int code, bool control, bool alt, bool shift, bool release = true) {
    wxTextCtrl* field = dialog->GetNewKeyField();
    for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP}) {
      if (type == wxEVT_KEY_UP && !release) break;
      wxKeyEvent key(type);
      key.m_keyCode = code;
      key.SetControlDown(control);
      key.SetRawControlDown(control);
      key.SetAltDown(alt);
      key.SetShiftDown(shift);
      key.SetEventObject(field);
      field->GetEventHandler()->ProcessEvent(key);
    }
  }
  // Selects the command and assigns the key typed as Control plus `code`.
  void Assign(Configuration* dialog, const wxString& command, int code, bool control = true, bool alt = false,
              bool shift = false) {
    wxListCtrl* list = dialog->GetCommandList();
    const long row = Row(list, command);
    ASSERT_GE(row, 0) << command;
    Select(list, row);
    Key(dialog, code, control, alt, shift);
    Click(dialog->GetAssignButton());
  }
  wxString MenuLabel(int id) {
    wxMenuItem* item = frame->GetMenuBar() ? frame->GetMenuBar()->FindItem(id) : nullptr;
    return item ? item->GetItemLabel() : wxString("(none)");
  }
  int BoundTo(const char* text) {
    _wxKeyCommand probe;
    if (!qmKeyCommandFromText(text, 0, probe)) return -1;
    const _wxKeyCommand* found = keys.ShortCutByKey(&probe.first, &probe.second);
    return found ? found->id : 0;
  }
  std::string KeyMapFile(int mode) { return std::string(GetKeymapFilename(wxString::FromUTF8(configDir), mode).utf8_str()); }
};

TEST_F(KeyMappingPageTest, ThePageListsTheCatalogueWithTheKeysOfTheTable) {
  Configuration* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetKeyMapChoice()->GetSelection(), QM_KEYMAP_GNOME);
  EXPECT_EQ(dialog->GetKeyMapChoice()->GetString(0), "GNOME Keys");
  EXPECT_EQ(dialog->GetKeyDelayField()->GetValue(), "500");
  wxListCtrl* list = dialog->GetCommandList();
  const std::vector<std::string> names = Texts(list);
  ASSERT_GT(names.size(), 100u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  EXPECT_TRUE(Bold(list, Row(list, "Save")));
  EXPECT_FALSE(Bold(list, Row(list, "Word Count")));
  // The first command is shown; then the chosen one, with its keys and description.
  EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
  Select(list, Row(list, "Save"));
  EXPECT_EQ(Texts(dialog->GetExistingKeys()), std::vector<std::string>{"Ctrl + S"});
  EXPECT_EQ(dialog->GetDescriptionField()->GetValue(), "Save the active document");
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());
}

TEST_F(KeyMappingPageTest, KeysPressedInTheFieldBecomeKeyTexts) {
  Configuration* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  const struct {
    int code;
    bool control, alt, shift;
    const char* text;
    bool assign;
    const char* assignment;
  } cases[] = {
      {'S', true, false, false, "Ctrl + S", true, "Save"},
      {WXK_F5, false, false, false, "F5", true, "Capitalize"},
      {WXK_F11, false, false, false, "F11", true, "Find Symbol"},
      {WXK_F5, false, true, true, "Alt + Shift + F5", true, "To Upper Case"},
      {WXK_F9, true, true, true, "Ctrl + Alt + Shift + F9", true, ""},
      {WXK_SHIFT, false, false, true, "", false, ""},
      {WXK_CONTROL, true, false, false, "", false, ""},
      {WXK_BACK, false, false, false, "", false, ""},
      {WXK_BACK, true, false, false, "Ctrl + BACKSPACE", true, "Delete Word Left"},
      {WXK_DELETE, false, false, false, "", false, ""},
      {WXK_TAB, false, false, false, "TAB", true, ""},
  };
  for (const auto& c : cases) {
    dialog->GetNewKeyField()->ChangeValue("before");
    dialog->GetCurrentAssignmentField()->ChangeValue("");
    Key(dialog, c.code, c.control, c.alt, c.shift);
    EXPECT_EQ(dialog->GetNewKeyField()->GetValue(), c.text) << c.code;
    EXPECT_EQ(dialog->GetAssignButton()->IsEnabled(), c.assign) << c.code;
    EXPECT_EQ(dialog->GetCurrentAssignmentField()->GetValue(), c.assignment) << c.code;
  }
  // Ticked, the TAB-key check box lets Tab move the focus: the field keeps its text.
  dialog->GetTabKeyCheck()->SetValue(true);
  wxCommandEvent ticked(wxEVT_CHECKBOX, ID_CFG_KEY_TAB);
  ticked.SetEventObject(dialog->GetTabKeyCheck());
  ticked.SetInt(1);
  dialog->GetTabKeyCheck()->GetEventHandler()->ProcessEvent(ticked);
  EXPECT_EQ(dialog->GetNewKeyField()->GetWindowStyleFlag() & wxWANTS_CHARS, 0);
  dialog->GetNewKeyField()->ChangeValue("F5");
  Key(dialog, WXK_TAB, false, false, false);
  EXPECT_EQ(dialog->GetNewKeyField()->GetValue(), "F5");
  // A modifier held shows its word until the key comes; the Clear key changes nothing.
  Key(dialog, WXK_CONTROL, true, false, false, false);
  EXPECT_EQ(dialog->GetNewKeyField()->GetValue(), "Ctrl + ");
  Key(dialog, 305, false, false, false);
  EXPECT_EQ(dialog->GetNewKeyField()->GetValue(), "Ctrl + ");
}

TEST_F(KeyMappingPageTest, AKeyOfAnotherCommandAsksAndMovesOnYes) {
  Configuration* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  wxListCtrl* list = dialog->GetCommandList();
  {
    BoxAnswer no(wxID_NO);
    Assign(dialog, "Word Count", 'S');
    ASSERT_EQ(no.messages.size(), 1u);
    EXPECT_EQ(no.messages[0], "Do you want to add this and delete the existing assignment?");
    EXPECT_EQ(no.captions[0], "Key assignment already exists");
    EXPECT_EQ(dialog->GetCurrentAssignmentField()->GetValue(), "Save");
    EXPECT_TRUE(Texts(dialog->GetExistingKeys()).empty());
  }
  {
    BoxAnswer yes(wxID_YES);
    Assign(dialog, "Word Count", 'S');
    EXPECT_EQ(yes.messages.size(), 1u);
    EXPECT_EQ(Texts(dialog->GetExistingKeys()), std::vector<std::string>{"Ctrl + S"});
    EXPECT_TRUE(Bold(list, Row(list, "Word Count")));
    EXPECT_FALSE(Bold(list, Row(list, "Save")));
    EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
    // The same key again does nothing; a free key is added without a question.
    Key(dialog, 'S', true, false, false);
    Click(dialog->GetAssignButton());
    Key(dialog, WXK_F9, true, true, true);
    Click(dialog->GetAssignButton());
    EXPECT_EQ(yes.messages.size(), 1u);
    EXPECT_EQ(Texts(dialog->GetExistingKeys()), (std::vector<std::string>{"Ctrl + Alt + Shift + F9", "Ctrl + S"}));
  }
  Select(list, Row(list, "Save"));
  EXPECT_TRUE(Texts(dialog->GetExistingKeys()).empty());
  // Nothing reached the editor's keys before OK.
  EXPECT_EQ(BoundTo("Ctrl+S"), ID_FILE_SAVE);
}

TEST_F(KeyMappingPageTest, RemoveAndDefaults) {
  Configuration* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  wxListCtrl* list = dialog->GetCommandList();
  wxListCtrl* existing = dialog->GetExistingKeys();
  Assign(dialog, "Save", WXK_F9, false);
  EXPECT_EQ(Texts(existing), (std::vector<std::string>{"Ctrl + S", "F9"}));
  // Removing the first of two keys selects the new first row.
  Select(existing, 0);
  EXPECT_TRUE(dialog->GetRemoveKeyButton()->IsEnabled());
  Click(dialog->GetRemoveKeyButton());
  EXPECT_EQ(Texts(existing), std::vector<std::string>{"F9"});
  EXPECT_EQ(existing->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
  Click(dialog->GetRemoveKeyButton());
  EXPECT_TRUE(Texts(existing).empty());
  EXPECT_FALSE(dialog->GetRemoveKeyButton()->IsEnabled());
  EXPECT_FALSE(Bold(list, Row(list, "Save")));

  Click(dialog->FindWindow(ID_CFG_KEY_DEFAULTS));
  const long save = Row(list, "Save");
  EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), save);
  EXPECT_EQ(Texts(existing), std::vector<std::string>{"Ctrl + S"});
  EXPECT_TRUE(Bold(list, save));
}

TEST_F(KeyMappingPageTest, OkWritesTheKeyMapAndTheMenuFollows) {
  EXPECT_EQ(MenuLabel(ID_FILE_SAVE), "&Save\tCtrl+S");
  ASSERT_FALSE(wxFileName::FileExists(KeyMapFile(QM_KEYMAP_GNOME)));
  // Two scripts' hot keys: a free one, and the key that Save is given below.
  qmConfig* config = qmConfig::Instance();
  config->scriptHotKey = wxArrayString();
  config->scriptChord = wxArrayString();
  config->scriptUID = wxArrayString();
  for (const char* key : {"Alt + F7", "F9"}) config->scriptHotKey.Add(key), config->scriptChord.Add("");
  config->scriptUID.Add("31500");
  config->scriptUID.Add("31501");
  Configuration* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Assign(dialog, "Save", WXK_F9, false);
  Select(dialog->GetExistingKeys(), Row(dialog->GetExistingKeys(), "Ctrl + S"));
  Click(dialog->GetRemoveKeyButton());
  dialog->GetKeyDelayField()->SetValue("750");
  Click(dialog->GetOkButton());
  qmtest::Settle(200);

  EXPECT_EQ(MenuLabel(ID_FILE_SAVE), "&Save\tF9");
  EXPECT_EQ(BoundTo("F9"), ID_FILE_SAVE);
  EXPECT_EQ(BoundTo("Ctrl+S"), 0);
  EXPECT_EQ(BoundTo("Alt+F7"), 31500);
  // A command the page does not list keeps its key.
  EXPECT_EQ(BoundTo("Ctrl+Shift+N"), ID_FILE_NEW_CUSTOM);
  EXPECT_EQ(MenuLabel(ID_FILE_NEW_CUSTOM), "New C&ustom...\tCtrl+Shift+N");
  EXPECT_EQ(keys.GetDelay(), 750);
  EXPECT_EQ(qmConfig::Instance()->multiKeyMapDelay, 750);
  EXPECT_EQ(qmConfig::Instance()->keyMapMode, QM_KEYMAP_GNOME);
  // The file holds what the table holds.
  wxKeyTab back;
  ASSERT_TRUE(LoadKeyTable(&back, false, QM_KEYMAP_GNOME, configDir));
  EXPECT_EQ(back.GetCount(), keys.GetCount());
  _wxKeyCommand f9;
  ASSERT_TRUE(qmKeyCommandFromText("F9", 0, f9));
  ASSERT_NE(back.ShortCutByKey(&f9.first, &f9.second), nullptr);
  EXPECT_EQ(back.ShortCutByKey(&f9.first, &f9.second)->id, ID_FILE_SAVE);
}

TEST_F(KeyMappingPageTest, CancelWritesNothingAndBringsBackTheAppliedKeyMap) {
  // A key map file of the user's, with Save on F9.
  wxKeyTab mine;
  ASSERT_TRUE(LoadKeyTable(&mine, true, QM_KEYMAP_GNOME, configDir));
  _wxKeyCommand f9;
  ASSERT_TRUE(qmKeyCommandFromText("F9", ID_FILE_SAVE, f9));
  mine.AddKeyCommand(f9, true);
  ASSERT_TRUE(SaveKeyTable(&mine, QM_KEYMAP_GNOME, configDir));
  const std::string before = qmtest::ReadFile(KeyMapFile(QM_KEYMAP_GNOME));
  ASSERT_TRUE(LoadKeyTable(&keys, false, QM_KEYMAP_GNOME, configDir));
  frame->InitAcceleratorTable();
  frame->CreateMenuBar();

  Configuration* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Assign(dialog, "Word Count", WXK_F8, false);
  // Another key map rebinds the editor at once...
  Choose(dialog, QM_KEYMAP_EMACS);
  EXPECT_EQ(BoundTo("Ctrl+X,Ctrl+S"), ID_FILE_SAVE);
  EXPECT_EQ(BoundTo("F9"), 0);
  // ...choosing it again changes nothing...
  const size_t rows = dialog->GetCommandList()->GetItemCount();
  Choose(dialog, QM_KEYMAP_EMACS);
  EXPECT_EQ(static_cast<size_t>(dialog->GetCommandList()->GetItemCount()), rows);
  Click(dialog->FindWindow(wxID_CANCEL));
  qmtest::Settle(200);

  // ...and Cancel brings back the key map last applied, leaving its file as it was.
  EXPECT_EQ(qmtest::ReadFile(KeyMapFile(QM_KEYMAP_GNOME)), before);
  EXPECT_FALSE(wxFileName::FileExists(KeyMapFile(QM_KEYMAP_EMACS)));
  EXPECT_EQ(BoundTo("F9"), ID_FILE_SAVE);
  EXPECT_EQ(BoundTo("Ctrl+X,Ctrl+S"), 0);
  EXPECT_EQ(BoundTo("F8"), 0);
  EXPECT_EQ(qmConfig::Instance()->keyMapMode, QM_KEYMAP_GNOME);
}

TEST_F(KeyMappingPageTest, ADamagedKeyMapFileIsReportedAndTheDefaultsLoad) {
  // A key map file cut short in the middle of a record.
  wxKeyTab kde;
  ASSERT_TRUE(LoadKeyTable(&kde, true, QM_KEYMAP_KDE, configDir));
  ASSERT_TRUE(SaveKeyTable(&kde, QM_KEYMAP_KDE, configDir));
  const std::string damaged = qmtest::ReadFile(KeyMapFile(QM_KEYMAP_KDE)).substr(0, 50 * QM_KEY_RECORD_SIZE + 7);
  qmtest::WriteFile(KeyMapFile(QM_KEYMAP_KDE), damaged);
  Configuration* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  qmtest::ModalAnswers answers;
  Choose(dialog, QM_KEYMAP_KDE);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_NE(answers.messages[0].Find("is damaged or cannot be read"), wxNOT_FOUND) << answers.messages[0];
  EXPECT_NE(answers.messages[0].Find("Quillmark_KDE.qmk"), wxNOT_FOUND);
  // The KDE defaults: Delete to Start of Line is Ctrl+U there.
  EXPECT_EQ(BoundTo("Ctrl+U"), ID_DELETE_TO_STARTOFLINE);
  wxListCtrl* list = dialog->GetCommandList();
  Select(list, Row(list, "Save"));
  EXPECT_EQ(Texts(dialog->GetExistingKeys()), std::vector<std::string>{"Ctrl + S"});
  EXPECT_EQ(qmtest::ReadFile(KeyMapFile(QM_KEYMAP_KDE)), damaged);
}

TEST_F(KeyMappingPageTest, TheListingShowsThePage) {
  Configuration* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Assign(dialog, "Save", WXK_F9, false);
  wxListCtrl* list = dialog->GetCommandList();
  Select(list, Row(list, "Word Count"));
  Click(dialog->FindWindow(ID_CFG_KEY_IN_EDITOR));
  qmtest::Settle(300);
  const std::string path = configDir + "QMX.shorcuts.txt";
  const std::string text = qmtest::ReadFile(path);
  const std::string rule = std::string(30, '-') + "+" + std::string(33, '-') + "+" + std::string(47, '-') + "\n";
  EXPECT_EQ(text.rfind("Shortcut" + std::string(11, '\t') + "Command" + std::string(14, '\t') + "Description\n" + rule, 0), 0u);
  EXPECT_EQ(text.substr(text.size() - rule.size()), rule);
  const std::string save = std::string("Ctrl + S") + std::string(22, ' ') + "Save" + std::string(31, ' ') +
                           "Save the active document" + std::string(76, ' ') + "\nF9\n";
  EXPECT_NE(text.find("\n" + save), std::string::npos);
  EXPECT_NE(text.find("\n" + std::string(30, ' ') + "Word Count "), std::string::npos);
  // The selection stays, and the listing is opened.
  EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), Row(list, "Word Count"));
  EXPECT_NE(manager->GetDocumentByPath(wxString::FromUTF8(path), 2), nullptr);
}

}  // namespace
