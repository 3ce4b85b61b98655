// The Preferences dialog's per-file-type sub-page and its list dialog, and the syntax
// highlighting sub-page: each control showing and editing its field of the selected type, the
// list edited in its own dialog, fonts, Apply reaching an open document of a copied system
// header, Cancel and untouched types leaving the stored texts as they were, and the word-file
// folder, languages and switches of the highlighting page.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/filedlg.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "BuiltinWordFiles.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "FontAnswers.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "ModifyFileTypes.h"
#include "PreferencesDialogHost.h"
#include "QmTest.h"
#include "configuration.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmFontPrompts.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmView.h"

namespace {

using qmtest::FieldAfter;
using qmtest::FindByLabel;

// A user's change of a control: its value, then the event the toolkit sends for it.
void FtTick(wxCheckBox* box, bool on) {
  box->SetValue(on);
  wxCommandEvent change(wxEVT_CHECKBOX, box->GetId());
  change.SetEventObject(box);
  change.SetInt(on ? 1 : 0);
  box->GetEventHandler()->ProcessEvent(change);
}
void FtChoose(wxRadioButton* button) {
  button->SetValue(true);
  wxCommandEvent change(wxEVT_RADIOBUTTON, button->GetId());
  change.SetEventObject(button);
  change.SetInt(1);
  button->GetEventHandler()->ProcessEvent(change);
}
void FtChoose(wxChoice* choice, int item) {
  choice->SetSelection(item);
  wxCommandEvent change(wxEVT_CHOICE, choice->GetId());
  change.SetEventObject(choice);
  change.SetInt(item);
  choice->GetEventHandler()->ProcessEvent(change);
}
void FtClick(wxWindow* root, const wxString& label) {
  auto* button = FindByLabel<wxButton>(root, label);
  ASSERT_NE(button, nullptr) << label;
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// The control of kind T built right after `window`.
template <typename T>
T* FtNext(wxWindow* window) {
  if (!window) return nullptr;
  const wxWindowList& siblings = window->GetParent()->GetChildren();
  for (auto it = siblings.begin(); it != siblings.end(); ++it)
    if (*it == window && ++it != siblings.end()) return dynamic_cast<T*>(*it);
  return nullptr;
}
// A user's click on a button.
void FtPressButton(wxButton* button) {
  ASSERT_NE(button, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// The sample label of a font row, built right after the row's label.
wxStaticText* FtSampleAfter(wxWindow* dialog, const wxString& label) {
  return FtNext<wxStaticText>(FindByLabel<wxStaticText>(dialog, label));
}

qmFileType FtCType() {
  qmFileType t;
  t.extensions = "c cpp h";
  t.autoCompleteFile = "/srv/words/c.txt";
  t.useSpaces = true;
  t.tabStops = "3,6";
  t.indentSpaces = 3;
  t.wordWrap = false;
  t.wrapMethod = 1;
  t.wrapColumn = 72;
  t.fontFace = "DejaVu Sans Mono";
  t.pointSize = 11;
  t.hexFont.ok = true;
  t.hexFont.faceName = "DejaVu Sans Mono";
  t.hexFont.pointSize = 9;
  return t;
}
qmFileType FtDefaultType() {
  qmFileType t;
  t.extensions = "Default";
  return t;
}

qmFileType FtRecord(const Configuration* dialog, const wxString& name) {
  qmFileType t;
  EXPECT_TRUE(dialog->GetFileTypes().Get(t, name)) << name;
  return t;
}

class PreferencesFileTypesTest : public qmtest::PreferencesDialogFixture {
 protected:
  void TearDown() override {
    qmFontPrompts::Set(nullptr);
    PreferencesDialogFixture::TearDown();
  }
};

// Each type-bound control: its label, what it shows of the first type, the user's edit (a
// text field's new text; null for a check box, which is ticked over) and the field it sets.
struct FtControlCase {
  const char* label;
  const char* shown;
  const char* typed;
  std::function<void(qmFileType&)> edited;
};

TEST_F(PreferencesFileTypesTest, EachControlShowsAndSetsItsFieldOfTheSelectedTypeOnly) {
  qmtest::UseFileTypes({FtCType(), FtDefaultType()});
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxChoice* choice = dialog->GetFileTypeChoice();
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->GetCount(), 2u);
  EXPECT_EQ(choice->GetString(0), "c cpp h");
  EXPECT_EQ(choice->GetString(1), "Default");
  // The first stored type is shown, though it is not "Default".
  EXPECT_EQ(choice->GetSelection(), 0);
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());

  const FtControlCase cases[] = {
      {"Auto Complete File:", "/srv/words/c.txt", "/srv/words/other.txt",
       [](qmFileType& t) { t.autoCompleteFile = "/srv/words/other.txt"; }},
      {"Tab Stop Value:", "3,6", "4,8x", [](qmFileType& t) { t.tabStops = "4,8x"; }},
      {"Indent Spaces:", "3", "12abc", [](qmFileType& t) { t.indentSpaces = 12; }},
      {"Wrap column #:", "72", " 100", [](qmFileType& t) { t.wrapColumn = 100; }},
      {"Use spaces in place of Tabs", "1", nullptr, [](qmFileType& t) { t.useSpaces = false; }},
      {"Default word wrap on for each file", "0", nullptr, [](qmFileType& t) { t.wordWrap = true; }},
  };
  qmFileType expected = FtCType();
  for (const FtControlCase& c : cases) {
    if (c.typed) {
      wxTextCtrl* field = FieldAfter(dialog, c.label);
      ASSERT_NE(field, nullptr) << c.label;
      EXPECT_EQ(field->GetValue(), c.shown) << c.label;
      field->SetValue(c.typed);
    } else {
      auto* box = FindByLabel<wxCheckBox>(dialog, c.label);
      ASSERT_NE(box, nullptr) << c.label;
      EXPECT_EQ(box->GetValue(), wxString(c.shown) == "1") << c.label;
      FtTick(box, !box->GetValue());
    }
    EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled()) << c.label;
    // This field of the selected type changed, nothing else of it, and the other type not at all.
    c.edited(expected);
    EXPECT_EQ(FtRecord(dialog, "c cpp h").ToString(), expected.ToString()) << c.label;
    EXPECT_EQ(FtRecord(dialog, "Default").ToString(), FtDefaultType().ToString()) << c.label;
  }

  // Another type is shown, then this one again: the indent comes back as its bare number and
  // the tab stops as typed.
  FtChoose(choice, 1);
  EXPECT_EQ(FieldAfter(dialog, "Tab Stop Value:")->GetValue(), "2");
  EXPECT_EQ(FieldAfter(dialog, "Indent Spaces:")->GetValue(), "2");
  FtChoose(choice, 0);
  EXPECT_EQ(FieldAfter(dialog, "Tab Stop Value:")->GetValue(), "4,8x");
  EXPECT_EQ(FieldAfter(dialog, "Indent Spaces:")->GetValue(), "12");
  // An indent or wrap column without digits keeps the number the type had.
  FieldAfter(dialog, "Indent Spaces:")->SetValue("abc");
  FieldAfter(dialog, "Wrap column #:")->SetValue("");
  EXPECT_EQ(FtRecord(dialog, "c cpp h").ToString(), expected.ToString());
}

TEST_F(PreferencesFileTypesTest, SelectingATypeShowsItWithoutEnablingApplyAndTheWrapMethodDrivesTheColumnField) {
  qmtest::UseFileTypes({FtCType(), FtDefaultType()});
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxChoice* choice = dialog->GetFileTypeChoice();
  auto* edge = FindByLabel<wxRadioButton>(dialog, "Wrap at window edge");
  auto* after = FindByLabel<wxRadioButton>(dialog, "Wrap after column #");
  wxTextCtrl* column = FieldAfter(dialog, "Wrap column #:");
  ASSERT_TRUE(edge && after && column);
  EXPECT_TRUE(after->GetValue());
  EXPECT_TRUE(column->IsEnabled());
  // A type with a hex font of its own shows it; a type without shows its text font there.
  EXPECT_EQ(FtSampleAfter(dialog, "Text Font:")->GetLabel(), "DejaVu Sans Mono 11");
  EXPECT_EQ(FtSampleAfter(dialog, "Hex Mode Font:")->GetLabel(), "DejaVu Sans Mono 9");
  EXPECT_EQ(FtSampleAfter(dialog, "Column Mode Font:")->GetLabel(), "DejaVu Sans Mono 11");
  EXPECT_EQ(FtSampleAfter(dialog, "Column Mode Font:")->GetFont().GetPointSize(), 11);

  FtChoose(choice, 1);
  EXPECT_TRUE(edge->GetValue());
  EXPECT_FALSE(column->IsEnabled());
  EXPECT_EQ(column->GetValue(), "80");
  EXPECT_EQ(FtSampleAfter(dialog, "Hex Mode Font:")->GetLabel(), "Menlo 13");
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());
  // Showing a type leaves both records as they were.
  EXPECT_EQ(FtRecord(dialog, "c cpp h").ToString(), FtCType().ToString());
  EXPECT_EQ(FtRecord(dialog, "Default").ToString(), FtDefaultType().ToString());

  FtChoose(after);
  EXPECT_TRUE(column->IsEnabled());
  EXPECT_EQ(FtRecord(dialog, "Default").wrapMethod, 1);
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  FtChoose(edge);
  EXPECT_FALSE(column->IsEnabled());
  EXPECT_EQ(FtRecord(dialog, "Default").wrapMethod, 0);
  EXPECT_EQ(FtRecord(dialog, "c cpp h").wrapMethod, 1);
}

TEST_F(PreferencesFileTypesTest, FontButtonsStoreTheChosenFontInTheSelectedTypeAndACancelChangesNothing) {
  qmtest::UseFileTypes({FtCType(), FtDefaultType()});
  qmtest::FontAnswers answers;
  qmFontPrompts::Set(&answers);
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);

  answers.cancel = true;
  FtClick(dialog, "Change Text Font");
  ASSERT_EQ(answers.initial.size(), 1u);
  EXPECT_EQ(answers.initial[0].GetPointSize(), 11);
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());
  EXPECT_EQ(FtRecord(dialog, "c cpp h").ToString(), FtCType().ToString());

  answers.cancel = false;
  answers.answer = wxFont(wxFontInfo(15).Family(wxFONTFAMILY_TELETYPE).Italic().Bold().FaceName("Liberation Mono"));
  ASSERT_TRUE(answers.answer.IsOk());
  FtClick(dialog, "Change Text Font");
  qmFileType c = FtRecord(dialog, "c cpp h");
  EXPECT_EQ(c.pointSize, 15);
  EXPECT_EQ(c.weight, qmFontDescription::kWeightBold);
  EXPECT_EQ(c.fontFace, answers.answer.GetFaceName());
  EXPECT_EQ(c.hexFont, FtCType().hexFont);  // the other fonts stay
  EXPECT_FALSE(c.columnFont.ok);
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  wxStaticText* sample = FtSampleAfter(dialog, "Text Font:");
  EXPECT_EQ(sample->GetLabel(), wxString::Format("%s 15", answers.answer.GetFaceName()));
  EXPECT_EQ(sample->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);  // drawn as chosen until shown again
  // Only face, family, size and weight were kept: shown again, the sample is upright.
  FtChoose(dialog->GetFileTypeChoice(), 1);
  FtChoose(dialog->GetFileTypeChoice(), 0);
  EXPECT_EQ(FtSampleAfter(dialog, "Text Font:")->GetFont().GetStyle(), wxFONTSTYLE_NORMAL);

  // The column font starts from the text font when the type has none, and is kept whole.
  FtClick(dialog, "Change Column Font");
  ASSERT_EQ(answers.initial.size(), 3u);
  EXPECT_EQ(answers.initial[2].GetPointSize(), 15);
  c = FtRecord(dialog, "c cpp h");
  ASSERT_TRUE(c.columnFont.ok);
  EXPECT_EQ(c.columnFont.style, qmFontDescription::kStyleItalic);
  EXPECT_EQ(c.columnFont.pointSize, 15);
  // The hex font starts from the type's own.
  FtClick(dialog, "Change Hex Font");
  EXPECT_EQ(answers.initial[3].GetPointSize(), 9);
  EXPECT_EQ(FtRecord(dialog, "c cpp h").hexFont.pointSize, 15);
  EXPECT_EQ(FtRecord(dialog, "Default").ToString(), FtDefaultType().ToString());
}

// The list dialog on its own: the list box follows the working list after every button.
class ModifyFileTypesTest : public qmtest::PreferencesDialogFixture {
 protected:
  std::unique_ptr<ModifyFileTypes> dialog;
  void SetUp() override {
    PreferencesDialogFixture::SetUp();
    dialog = std::make_unique<ModifyFileTypes>(frame, wxID_ANY, "Modify FileTypes");
  }
  void TearDown() override {
    dialog.reset();
    PreferencesDialogFixture::TearDown();
  }
  void Use(const std::vector<qmFileType>& types) {
    dialog->m_provider = qmFileTypeProvider();
    for (const qmFileType& t : types) dialog->m_provider.Add(t);
    dialog->FillList();
  }
  void Select(int row) {
    dialog->m_list->SetSelection(row);
    wxCommandEvent pick(wxEVT_LISTBOX, dialog->m_list->GetId());
    pick.SetEventObject(dialog->m_list);
    pick.SetInt(row);
    dialog->m_list->GetEventHandler()->ProcessEvent(pick);
  }
  std::vector<wxString> Listed() const {
    std::vector<wxString> rows;
    for (unsigned int i = 0; i < dialog->m_list->GetCount(); ++i) rows.push_back(dialog->m_list->GetString(i));
    const wxArrayString names = dialog->m_provider.GetExtensionsArray();
    EXPECT_EQ(rows, std::vector<wxString>(names.begin(), names.end()));
    return rows;
  }
};

TEST_F(ModifyFileTypesTest, AddReplaceAndDeleteEditTheWorkingListAndRefuseWhatCannotBeAType) {
  EXPECT_EQ(dialog->m_list->GetCount(), 0u);
  qmFileType base = FtCType();
  base.extensions = "Default";
  base.hexFont = qmFontDescription();
  Use({FtCType(), base});

  // Add: trimmed at both ends, inner blanks and dots kept; a copy of "Default" whose unset fonts
  // are its text font one point larger.
  dialog->m_extensions->SetValue("  .py  pyw ");
  FtClick(dialog.get(), "Add");
  EXPECT_EQ(Listed(), (std::vector<wxString>{"c cpp h", "Default", ".py  pyw"}));
  EXPECT_EQ(dialog->m_list->GetSelection(), wxNOT_FOUND);
  qmFileType added;
  ASSERT_TRUE(dialog->m_provider.Get(added, ".py  pyw"));
  EXPECT_EQ(added.tabStops, "3,6");
  EXPECT_EQ(added.fontFace, "DejaVu Sans Mono");
  ASSERT_TRUE(added.hexFont.ok && added.columnFont.ok);
  EXPECT_EQ(added.hexFont.pointSize, 12);
  EXPECT_EQ(added.columnFont.faceName, "DejaVu Sans Mono");
  EXPECT_EQ(added.columnFont.style, qmFontDescription::kStyleNormal);

  // Refused: empty, another letter case of an entry, a ":" (the stored form's separator).
  for (const char* refused : {"   ", "C CPP H", "DEFAULT", "a:b"}) {
    dialog->m_extensions->SetValue(refused);
    FtClick(dialog.get(), "Add");
    EXPECT_EQ(Listed().size(), 3u) << refused;
  }

  // Replace needs a selection and a new name; a case change alone is refused.
  dialog->m_extensions->SetValue("txt");
  FtClick(dialog.get(), "Replace");
  EXPECT_EQ(Listed(), (std::vector<wxString>{"c cpp h", "Default", ".py  pyw"}));
  Select(0);
  EXPECT_EQ(dialog->m_extensions->GetValue(), "c cpp h");
  FtClick(dialog.get(), "Replace");  // the text as selected
  dialog->m_extensions->SetValue("C cpp h");
  FtClick(dialog.get(), "Replace");
  dialog->m_extensions->SetValue("x:y");
  FtClick(dialog.get(), "Replace");
  EXPECT_EQ(Listed(), (std::vector<wxString>{"c cpp h", "Default", ".py  pyw"}));
  dialog->m_extensions->SetValue(" c h ");
  FtClick(dialog.get(), "Replace");
  EXPECT_EQ(Listed(), (std::vector<wxString>{"c h", "Default", ".py  pyw"}));
  qmFileType replaced;
  ASSERT_TRUE(dialog->m_provider.Get(replaced, "c h"));
  qmFileType fresh;
  fresh.extensions = "c h";
  EXPECT_EQ(replaced.ToString(), fresh.ToString());  // nothing of the old type is carried over

  // Delete needs a selection; "Default" can go, and Add then starts from a new record.
  FtClick(dialog.get(), "Delete");
  EXPECT_EQ(Listed().size(), 3u);
  Select(1);
  FtClick(dialog.get(), "Delete");
  EXPECT_EQ(Listed(), (std::vector<wxString>{"c h", ".py  pyw"}));
  dialog->m_extensions->SetValue("md");
  FtClick(dialog.get(), "Add");
  ASSERT_TRUE(dialog->m_provider.Get(added, "md"));
  EXPECT_EQ(added.tabStops, "2");
  EXPECT_EQ(added.hexFont.faceName, "Menlo");
  EXPECT_EQ(added.hexFont.pointSize, 14);
}

TEST_F(ModifyFileTypesTest, AddStopsAfterTwoHundredAndFiftySevenTypes) {
  std::vector<qmFileType> many;
  for (int i = 0; i < 256; ++i) {
    qmFileType t;
    t.extensions = wxString::Format("e%d", i);
    many.push_back(t);
  }
  Use(many);
  dialog->m_extensions->SetValue("one");
  FtClick(dialog.get(), "Add");
  EXPECT_EQ(dialog->m_list->GetCount(), 257u);
  dialog->m_extensions->SetValue("two");
  FtClick(dialog.get(), "Add");
  EXPECT_EQ(dialog->m_list->GetCount(), 257u);
}

TEST_F(PreferencesFileTypesTest, ChangeListRefillsTheChoiceKeepingTheSelectionByNameAndCancelKeepsAll) {
  qmFileType second = FtCType();
  second.extensions = "txt";
  qmtest::UseFileTypes({FtDefaultType(), FtCType(), second});
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxChoice* choice = dialog->GetFileTypeChoice();
  FtChoose(choice, 1);

  // Cancel: nothing changes, Apply stays off.
  std::vector<wxString> shownInDialog;
  {
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* list = dynamic_cast<ModifyFileTypes*>(shown);
      EXPECT_NE(list, nullptr);
      if (!list) return int(wxID_CANCEL);
      EXPECT_EQ(list->GetTitle(), "Modify FileTypes");
      for (unsigned int i = 0; i < list->m_list->GetCount(); ++i) shownInDialog.push_back(list->m_list->GetString(i));
      list->m_extensions->SetValue("md");
      FtClick(list, "Add");
      return int(wxID_CANCEL);
    });
    FtClick(dialog, "Change List...");
  }
  EXPECT_EQ(shownInDialog, (std::vector<wxString>{"Default", "c cpp h", "txt"}));
  EXPECT_EQ(dialog->GetFileTypes().GetCount(), 3u);
  EXPECT_EQ(choice->GetCount(), 3u);
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());

  // OK: the types before the selected one change, the selection follows its name.
  {
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* list = static_cast<ModifyFileTypes*>(shown);
      list->m_list->SetSelection(0);
      FtClick(list, "Delete");
      list->m_extensions->SetValue("md");
      FtClick(list, "Add");
      return int(wxID_OK);
    });
    FtClick(dialog, "Change List...");
  }
  ASSERT_EQ(choice->GetCount(), 3u);
  EXPECT_EQ(choice->GetString(0), "c cpp h");
  EXPECT_EQ(choice->GetString(2), "md");
  EXPECT_EQ(choice->GetStringSelection(), "c cpp h");
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  EXPECT_EQ(dialog->GetFileTypes().GetExtensionsArray(), choice->GetStrings());

  // The selected type deleted: nothing is selected, and edits of the controls go nowhere.
  {
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* list = static_cast<ModifyFileTypes*>(shown);
      list->m_list->SetSelection(0);
      FtClick(list, "Delete");
      return int(wxID_OK);
    });
    FtClick(dialog, "Change List...");
  }
  EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
  const wxArrayString before = [&] {
    wxArrayString texts;
    dialog->GetFileTypes().GetArrayString(texts);
    return texts;
  }();
  FieldAfter(dialog, "Tab Stop Value:")->SetValue("9");
  FtTick(FindByLabel<wxCheckBox>(dialog, "Use spaces in place of Tabs"), false);
  qmtest::FontAnswers fonts;
  qmFontPrompts::Set(&fonts);
  FtClick(dialog, "Change Text Font");
  EXPECT_TRUE(fonts.initial.empty());
  wxArrayString after;
  dialog->GetFileTypes().GetArrayString(after);
  EXPECT_EQ(after, before);

  Press(dialog, wxID_APPLY);
  const wxArrayString names = qmFileTypeProvider(qmConfig::Instance()->fileTypes).GetExtensionsArray();
  EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), (std::vector<wxString>{"txt", "md"}));
}

// "Browse..." asks for an existing file. A cancelled chooser, or one that ends with OK but names
// no file, changes nothing.
TEST_F(PreferencesFileTypesTest, BrowseAsksForAnExistingFileAndAChooserWithoutOneChangesNothing) {
  qmtest::UseFileTypes({FtCType(), FtDefaultType()});
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxTextCtrl* field = FieldAfter(dialog, "Auto Complete File:");
  ASSERT_NE(field, nullptr);
  for (int answer : {int(wxID_CANCEL), int(wxID_OK)}) {
    int asked = 0;
    {
      qmtest::ModalAnswers answers([&](wxDialog* shown) {
        auto* chooser = dynamic_cast<wxFileDialog*>(shown);
        EXPECT_NE(chooser, nullptr);
        if (!chooser) return int(wxID_CANCEL);
        ++asked;
        EXPECT_EQ(chooser->GetMessage(), "Choose Files");
        EXPECT_EQ(chooser->GetWildcard(), "*.*");
        EXPECT_TRUE(chooser->HasFlag(wxFD_FILE_MUST_EXIST));
        return answer;
      });
      FtClick(dialog, "Browse...");
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(field->GetValue(), "/srv/words/c.txt");
    EXPECT_EQ(FtRecord(dialog, "c cpp h").ToString(), FtCType().ToString());
    EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());
  }
}

// A copy of a real header is open: the tab stops and word wrap of its type change in its view
// on Apply.
TEST_F(PreferencesFileTypesTest, ApplyReachesTheOpenViewOfACopiedHeader) {
  const std::string dir = qmtest::MakeTempDir("ftview");
  const std::string path = dir + "/stdio.h";
  const std::string original = qmtest::ReadFile("/usr/include/stdio.h");
  ASSERT_FALSE(original.empty());
  qmtest::WriteFile(path, original);
  qmFileType c = FtCType();
  c.tabStops = "2";
  c.wordWrap = false;
  qmtest::UseFileTypes({FtDefaultType(), c});
  qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, path);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetTabStops(), (std::vector<long long>{2}));
  EXPECT_FALSE(view->IsWordWrapOnPane(0));

  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  FtChoose(dialog->GetFileTypeChoice(), 1);
  FieldAfter(dialog, "Tab Stop Value:")->SetValue("8");
  FtTick(FindByLabel<wxCheckBox>(dialog, "Default word wrap on for each file"), true);
  Press(dialog, wxID_APPLY);
  qmtest::Settle(300);
  EXPECT_EQ(view->GetTabStops(), (std::vector<long long>{8}));
  EXPECT_TRUE(view->IsWordWrapOnPane(0));
  Press(dialog, wxID_CANCEL);
  EXPECT_EQ(qmtest::ReadFile(path), original);
}

const wxString kFtDamaged = "c cpp h::x:3,6:abc:0:Menlo:huge:90:76:0:72:0:0:not-a-font:0;x";
const wxString kFtOdd = "txt::0:02:4:0:Menlo:13:90:76:7:80:1:0::";

// "Default", a damaged entry and an unusual one become the configuration's file types.
void FtUseStoredTexts() {
  qmtest::UseFileTypes({FtDefaultType()});
  qmConfig::Instance()->fileTypes.push_back(kFtDamaged);
  qmConfig::Instance()->fileTypes.push_back(kFtOdd);
}

// Edits of every kind on the page, then Cancel: the settings file the program writes at its end
// is the one it wrote before the dialog was opened.
TEST_F(PreferencesFileTypesTest, CancelAfterEditsOfEveryKindLeavesTheSettingsFileByteIdentical) {
  FtUseStoredTexts();
  qmtest::EndMainWindow(manager, frame);
  qmConfig::Instance()->SaveToConfig();
  const std::string file = qmConfig::ConfigFile().utf8_string();
  qmConfig::Cleanup();
  const std::string before = qmtest::ReadFile(file);
  ASSERT_FALSE(before.empty());

  // A window over the file just written, as the next start of the program.
  qmConfig::Init("", "");
  manager = new qmDocManager;
  frame = qmCreateMainWindow(manager, true);
  ASSERT_NE(frame, nullptr);
  wxTheApp->SetTopWindow(frame);
  frame->SetAppParts(&parts);
  qmtest::ShowOnScreen(frame, 300);
  ASSERT_EQ(qmConfig::Instance()->fileTypes.size(), 3u);
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  FtChoose(dialog->GetFileTypeChoice(), 2);
  FieldAfter(dialog, "Tab Stop Value:")->SetValue("5");
  FieldAfter(dialog, "Indent Spaces:")->SetValue("7");
  FtTick(FindByLabel<wxCheckBox>(dialog, "Use spaces in place of Tabs"), true);
  FtChoose(FindByLabel<wxRadioButton>(dialog, "Wrap at window edge"));
  qmtest::FontAnswers fonts;
  fonts.answer = wxFont(wxFontInfo(17).FaceName("DejaVu Sans Mono"));
  qmFontPrompts::Set(&fonts);
  FtClick(dialog, "Change Hex Font");
  FtClick(dialog, "Change Text Font");
  {
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* list = static_cast<ModifyFileTypes*>(shown);
      list->m_extensions->SetValue("md");
      FtClick(list, "Add");
      return int(wxID_OK);
    });
    FtClick(dialog, "Change List...");
  }
  FtChoose(FtNext<wxChoice>(FindByLabel<wxStaticText>(dialog, "Highlight new file as:")), 0);
  FieldAfter(dialog, "Full path to folder containing wordfiles:")->SetValue("/srv/elsewhere");
  FtTick(FindByLabel<wxCheckBox>(dialog, "Brace match in comments"), true);
  Press(dialog, wxID_CANCEL);
  EXPECT_EQ(frame->GetPreferencesDialog(), nullptr);
  qmtest::EndMainWindow(manager, frame);
  qmConfig::Instance()->SaveToConfig();
  qmConfig::Cleanup();
  EXPECT_EQ(qmtest::ReadFile(file), before);
  qmConfig::Init("", "");
}

// A damaged entry shows the defaults of what it lacks. It goes back unchanged while nobody edits
// it, as do the other types; edited, it is written in full.
TEST_F(PreferencesFileTypesTest, ApplyKeepsTheTextOfEveryTypeNobodyEdited) {
  FtUseStoredTexts();
  qmConfig* config = qmConfig::Instance();
  const wxArrayString stored = config->fileTypes;
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxChoice* choice = dialog->GetFileTypeChoice();
  FtChoose(choice, 1);
  EXPECT_EQ(FieldAfter(dialog, "Indent Spaces:")->GetValue(), "2");
  EXPECT_EQ(FieldAfter(dialog, "Tab Stop Value:")->GetValue(), "3,6");
  EXPECT_FALSE(FindByLabel<wxCheckBox>(dialog, "Use spaces in place of Tabs")->GetValue());
  EXPECT_EQ(FtSampleAfter(dialog, "Text Font:")->GetLabel(), "Menlo 13");
  EXPECT_EQ(FtSampleAfter(dialog, "Hex Mode Font:")->GetLabel(), "Menlo 13");
  FtChoose(choice, 2);

  // A change on another page only, then an edit of "Default".
  FtTick(FindByLabel<wxCheckBox>(dialog, "Grouped undo"), !config->groupedUndo);
  Press(dialog, wxID_APPLY);
  EXPECT_EQ(config->fileTypes, stored);
  FtChoose(choice, 0);
  FieldAfter(dialog, "Tab Stop Value:")->SetValue("4");
  Press(dialog, wxID_APPLY);
  ASSERT_EQ(config->fileTypes.size(), 3u);
  qmFileType changed = FtDefaultType();
  changed.tabStops = "4";
  EXPECT_EQ(config->fileTypes[0], changed.ToString());
  EXPECT_EQ(config->fileTypes[1], kFtDamaged);
  EXPECT_EQ(config->fileTypes[2], kFtOdd);
  // The damaged type edited is written in full, with what it showed.
  FtChoose(choice, 1);
  FieldAfter(dialog, "Tab Stop Value:")->SetValue("3");
  Press(dialog, 0);
  ASSERT_EQ(config->fileTypes.size(), 3u);
  EXPECT_EQ(config->fileTypes[0], changed.ToString());
  EXPECT_EQ(config->fileTypes[1], "c cpp h::0:3:2:0:Menlo:13:90:76:0:72:0:0::");
  EXPECT_EQ(config->fileTypes[2], kFtOdd);
}

// The syntax highlighting page, with the program's own word files loaded.
class PreferencesSyntaxTest : public qmtest::PreferencesDialogFixture {
 protected:
  void SetUp() override {
    qmtest::LoadBuiltinWordFiles("prefwords");
    PreferencesDialogFixture::SetUp();
  }
  // The later tests of the program start without word files, as they found them.
  void TearDown() override {
    PreferencesDialogFixture::TearDown();
    qmLangSyntax::LoadWordFiles("");
  }
  wxChoice* ChoiceAfter(Configuration* dialog, const wxString& label) {
    return FtNext<wxChoice>(FindByLabel<wxStaticText>(dialog, label));
  }
};

TEST_F(PreferencesSyntaxTest, PageShowsTheFolderLanguagesAndSwitchesAndApplyWritesThem) {
  ASSERT_GT(qmLangSyntax::numLanguages, 2u);
  qmConfig* config = qmConfig::Instance();
  config->languageFileDir = "";
  config->newFileSyntax = "No Such Language";
  const struct {
    const char* label;
    bool qmConfig::*setting;
  } switches[] = {
      {"Enable syntax coloring", &qmConfig::syntaxHighlighting},
      {"Enable auto brace matching", &qmConfig::autoBraceMatching},
      {"Auto-correct keywords", &qmConfig::correctSyntax},
      {"Brace match in comments", &qmConfig::braceMatchInComments},
  };
  for (size_t i = 0; i < std::size(switches); ++i) config->*switches[i].setting = i % 2 == 0;
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxTextCtrl* folder = FieldAfter(dialog, "Full path to folder containing wordfiles:");
  wxChoice* languages = ChoiceAfter(dialog, "Language Selection:");
  wxChoice* newFiles = ChoiceAfter(dialog, "Highlight new file as:");
  ASSERT_TRUE(folder && languages && newFiles);
  EXPECT_EQ(folder->GetValue(), config->ConfigPath(true) + "wordfiles");
  ASSERT_EQ(languages->GetCount(), qmLangSyntax::numLanguages);
  ASSERT_EQ(newFiles->GetCount(), qmLangSyntax::numLanguages + 1);
  for (unsigned int i = 0; i < qmLangSyntax::numLanguages; ++i) {
    EXPECT_EQ(languages->GetString(i), qmLangSyntax::GetLanguageName(i));
    EXPECT_EQ(newFiles->GetString(i + 1), qmLangSyntax::GetLanguageName(i));
  }
  EXPECT_EQ(languages->GetSelection(), 0);  // no document open
  EXPECT_EQ(newFiles->GetSelection(), 0);
  EXPECT_EQ(newFiles->GetString(0), "No Highlighting");
  for (const auto& s : switches) {
    auto* box = FindByLabel<wxCheckBox>(dialog, s.label);
    ASSERT_NE(box, nullptr) << s.label;
    EXPECT_EQ(box->GetValue(), config->*s.setting) << s.label;
    FtTick(box, !box->GetValue());
  }
  // Choosing a language for "Open" is no change of a setting.
  dialog->GetApplyButton()->Disable();
  FtChoose(languages, 2);
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());

  FtChoose(newFiles, 3);
  Press(dialog, wxID_APPLY);
  for (size_t i = 0; i < std::size(switches); ++i)
    EXPECT_EQ(config->*switches[i].setting, i % 2 != 0) << switches[i].label;
  EXPECT_EQ(config->newFileSyntax, qmLangSyntax::GetLanguageName(2));
  EXPECT_EQ(config->languageFileDir, config->ConfigPath(true) + "wordfiles");

  FtChoose(newFiles, 0);
  folder->SetValue("");
  Press(dialog, wxID_APPLY);
  EXPECT_EQ(config->newFileSyntax, "");
  EXPECT_EQ(config->languageFileDir, "");
}

TEST_F(PreferencesSyntaxTest, LanguageOfTheActiveDocumentIsShownAndOpenOpensItsWordFile) {
  const std::string dir = qmtest::MakeTempDir("synview");
  const std::string path = dir + "/stdio.h";
  qmtest::WriteFile(path, qmtest::ReadFile("/usr/include/stdio.h"));
  qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, path);
  ASSERT_NE(doc, nullptr);
  doc->SetSyntaxFileType(2);
  qmConfig::Instance()->newFileSyntax = qmLangSyntax::GetLanguageName(1);
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxChoice* languages = ChoiceAfter(dialog, "Language Selection:");
  ASSERT_NE(languages, nullptr);
  EXPECT_EQ(languages->GetSelection(), 2);
  EXPECT_EQ(ChoiceAfter(dialog, "Highlight new file as:")->GetSelection(), 2);

  // Browse cancelled: the field stays.
  wxTextCtrl* folder = FieldAfter(dialog, "Full path to folder containing wordfiles:");
  const wxString shown = folder->GetValue();
  std::vector<wxString> asked;
  {
    qmtest::ModalAnswers answers([&](wxDialog* chooser) {
      if (auto* folders = dynamic_cast<wxDirDialog*>(chooser)) asked.push_back(folders->GetMessage());
      return int(wxID_CANCEL);
    });
    FtPressButton(FtNext<wxButton>(folder));
  }
  EXPECT_EQ(asked, std::vector<wxString>{"Choose a Directory..."});
  EXPECT_EQ(folder->GetValue(), shown);

  const wxString wordFile = qmLangSyntax::GetLangFileName(2);
  ASSERT_TRUE(wxFileName::FileExists(wordFile));
  const size_t open = manager->GetDocumentsVector().size();
  FtPressButton(FtNext<wxButton>(languages));
  qmtest::Settle(300);
  EXPECT_NE(manager->GetDocumentByPath(wordFile, 2), nullptr);
  EXPECT_EQ(manager->GetDocumentsVector().size(), open + 1);
  EXPECT_NE(frame->GetPreferencesDialog(), nullptr);
  Press(dialog, wxID_CANCEL);
}

}  // namespace
