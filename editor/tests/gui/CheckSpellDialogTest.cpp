// The spelling dialog: what it shows when it opens (the word, the suggestions with the first
// one chosen and in "Change To:", the focus there), a suggestion chosen or a text typed going
// back as the replacement, and the answer of each button.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

#include "DialogProbe.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "dlgCheckSpell.h"

namespace {

class CheckSpellDialog : public ::testing::Test {
 protected:
  dlgCheckSpell* dialog = nullptr;

  void TearDown() override {
    if (dialog) dialog->Destroy();
    dialog = nullptr;
    qmtest::Settle(50);
  }
  void Make(const wxString& word, const wxArrayString& suggestions) {
    if (dialog) dialog->Destroy();
    dialog = new dlgCheckSpell(nullptr, 10361, "Check Spelling");
    dialog->m_word = word;
    dialog->m_suggestions = suggestions;
    dialog->Show();
    dialog->InitDialog();
    qmtest::Settle(100);
  }
  void Press(int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
  }
};

TEST_F(CheckSpellDialog, OpensWithTheWordAndTheFirstSuggestion) {
  wxArrayString guesses;
  guesses.Add("software");
  guesses.Add("soft ware");
  Make("sofware", guesses);
  EXPECT_EQ(dialog->GetName(), "dlgCheckSpell");
  EXPECT_EQ(dialog->mispelledWord_->GetValue(), "sofware");
  EXPECT_EQ(dialog->mispelledWord_->GetName(), "mispelledWord");
  ASSERT_EQ(dialog->changeSug_->GetCount(), 2u);
  EXPECT_EQ(dialog->changeSug_->GetSelection(), 0);
  EXPECT_EQ(dialog->GetChangeTo(), "software");
  EXPECT_EQ(wxWindow::FindFocus(), dialog->changeTo_);
  EXPECT_EQ(dialog->m_action, dlgCheckSpell::kCancel);
  // Choosing the second suggestion puts it into "Change To:"; typing there wins over it.
  dialog->changeSug_->SetSelection(1);
  wxCommandEvent chosen(wxEVT_LISTBOX, dlgCheckSpell::ID_SUGGESTIONS);
  chosen.SetEventObject(dialog->changeSug_);
  chosen.SetInt(1);
  dialog->changeSug_->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(dialog->GetChangeTo(), "soft ware");
  dialog->changeTo_->SetValue("typed");
  dialog->mispelledWord_->SetValue("edited word");
  Press(dlgCheckSpell::ID_CHANGE);
  EXPECT_EQ(dialog->m_action, dlgCheckSpell::kChange);
  EXPECT_EQ(dialog->GetChangeTo(), "typed");
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
}

TEST_F(CheckSpellDialog, WithoutSuggestionsNothingIsChosen) {
  Make("Zqxwv", wxArrayString());
  EXPECT_EQ(dialog->changeSug_->GetCount(), 0u);
  EXPECT_EQ(dialog->changeSug_->GetSelection(), wxNOT_FOUND);
  EXPECT_TRUE(dialog->GetChangeTo().empty());
  Press(dlgCheckSpell::ID_CHANGE);
  EXPECT_EQ(dialog->m_action, dlgCheckSpell::kChange);
  EXPECT_TRUE(dialog->GetChangeTo().empty());
}

TEST_F(CheckSpellDialog, EachButtonGivesItsAnswer) {
  struct Case {
    int id;
    int action;
    int code;
  };
  const Case cases[] = {
      {dlgCheckSpell::ID_SKIP, 2, wxID_OK},      {dlgCheckSpell::ID_CHANGE, 0, wxID_OK},
      {dlgCheckSpell::ID_CHANGEALL, 1, wxID_OK}, {dlgCheckSpell::ID_IGNOREALL, 3, wxID_OK},
      {dlgCheckSpell::ID_LEARN, 4, wxID_OK},     {wxID_CANCEL, 6, wxID_CANCEL},
  };
  const char* labels[] = {"&Skip", "C&hange", "Change &All", "&Ignore All", "&Learn", "Cancel"};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(labels[k]);
    wxArrayString guesses;
    guesses.Add("word");
    Make("wrod", guesses);
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(c.id));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), labels[k++]);
    EXPECT_FALSE(button->GetToolTipText().empty());
    Press(c.id);
    EXPECT_EQ(dialog->m_action, c.action);
    EXPECT_EQ(dialog->GetReturnCode(), c.code);
  }
  // A double click on a suggestion is Change with that suggestion.
  wxArrayString guesses;
  guesses.Add("word");
  guesses.Add("Ward");
  Make("wrod", guesses);
  dialog->changeSug_->SetSelection(1);
  wxCommandEvent chosen(wxEVT_LISTBOX, dlgCheckSpell::ID_SUGGESTIONS);
  chosen.SetInt(1);
  dialog->changeSug_->GetEventHandler()->ProcessEvent(chosen);
  wxCommandEvent twice(wxEVT_LISTBOX_DCLICK, dlgCheckSpell::ID_SUGGESTIONS);
  twice.SetInt(1);
  dialog->changeSug_->GetEventHandler()->ProcessEvent(twice);
  EXPECT_EQ(dialog->m_action, dlgCheckSpell::kChange);
  EXPECT_EQ(dialog->GetChangeTo(), "Ward");
}

// Return and Escape typed (through the X server) into the dialog shown in its modal loop, as
// the spell check shows it: Return in either text field presses "C&hange", Escape is Cancel.
TEST(CheckSpellDialogKeys, ReturnChangesAndEscapeCancels) {
  struct Case {
    const char* what;
    int key;
    std::function<wxWindow*(dlgCheckSpell*)> field;
    int action;
    int code;
  };
  const Case cases[] = {
      {"Return in \"changeTo\"", WXK_RETURN, [](dlgCheckSpell* d) { return d->changeTo_; }, dlgCheckSpell::kChange,
       wxID_OK},
      {"Return in \"mispelledWord\"", WXK_RETURN, [](dlgCheckSpell* d) { return d->mispelledWord_; },
       dlgCheckSpell::kChange, wxID_OK},
      {"Escape", WXK_ESCAPE, [](dlgCheckSpell* d) { return d->changeTo_; }, dlgCheckSpell::kCancel, wxID_CANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* dialog = new dlgCheckSpell(nullptr, 10361, "Check Spelling");
    dialog->m_word = "wrod";
    dialog->m_suggestions.Add("word");
    bool typed = false;
    qmtest::WhenShown<dlgCheckSpell>([&](dlgCheckSpell* shown) {
      qmtest::TakeKeyboard(shown, c.field(shown));
      typed = wxWindow::FindFocus() == c.field(shown);
      // The key arrives in the modal loop, which it ends.
      wxUIActionSimulator().Char(c.key);
    });
    // A key that did not end it must not leave the test waiting.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
      if (dialog->IsModal()) dialog->EndModal(wxID_NONE);
    });
    guard.StartOnce(8000);
    const int code = dialog->ShowModal();
    guard.Stop();
    EXPECT_TRUE(typed) << "the field had the focus";
    EXPECT_EQ(dialog->m_action, c.action);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(dialog->GetChangeTo(), "word") << "the suggestion, unchanged";
    dialog->Destroy();
    qmtest::Settle(50);
  }
}

}  // namespace
