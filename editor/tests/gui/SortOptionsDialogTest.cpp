// The sort options dialog shown under the X server: what default settings show, the greyed
// merge box, the two exclusive boxes clicked with xdotool, the numeric key fields, and what
// Cancel and OK store.
#include <gtest/gtest.h>

#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "QmTest.h"
#include "dlgAdvancedGNUSortOptions.h"
#include "qmConfig.h"

namespace {

// Puts the sort options dialog on the real display and checks both what it shows and what it
// stores. Mouse clicks and typed keys come from xdotool, a separate process, so the event loop has
// to run for a while after each one before a result can be checked. Settings go in through
// workingSettings before the dialog is shown and are read back from there after OK. The pane
// states travel through the shared qmConfig, so tests that depend on them set them before creating
// the dialog.
void SortDialogSettle(int ms = 150) {
  // The condition is never true, so this runs the event loop for the whole time given.
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms));
}

// Shows the dialog modelessly with its settings transferred, as ShowModal would.
void ShowDialog(dlgAdvancedGNUSortOptions& dialog) {
  dialog.Show();
  dialog.InitDialog();
  qmtest::RunLoopUntil([&] { return dialog.IsShownOnScreen(); });
  // The window can count as shown before it has reached its final place. Click works with screen
  // coordinates, so it needs the position to have settled.
  SortDialogSettle(300);
}

// Clicks the middle of a window through the X server.
void Click(wxWindow* window) {
  const wxRect r = window->GetScreenRect();
  // The point is 8 pixels in from the left edge and half way down. On a check box that stays near
  // the box itself, however wide the label makes the control.
  const wxPoint p(r.x + 8, r.y + r.height / 2);
  qmtest::Run({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"});
  SortDialogSettle(200);
}

// Looks exactly two levels below the pane, in child order, and returns null when there is no text
// field there.
wxTextCtrl* FirstKeyField(dlgAdvancedGNUSortOptions& dialog) {
  for (wxWindow* child : dialog.keysPane->GetPane()->GetChildren())
    for (wxWindow* inner : child->GetChildren())
      if (auto* text = dynamic_cast<wxTextCtrl*>(inner))
        return text;
  return nullptr;
}

void ExpectKeyControls(dlgAdvancedGNUSortOptions& dialog, bool enabled) {
  int count = 0;
  for (wxWindow* child : dialog.keysPane->GetPane()->GetChildren())
    for (wxWindow* inner : child->GetChildren()) {
      // IsThisEnabled reads the control's own flag and ignores its parents, so greying only the
      // pane would not pass.
      EXPECT_EQ(inner->IsThisEnabled(), enabled) << inner->GetClassInfo()->GetClassName();
      ++count;
    }
  // Guards against a loop that found nothing to check: at least 29 controls must have been
  // visited.
  EXPECT_GT(count, 4 * 7);
}

}  // namespace

TEST(SortOptionsDialog, DefaultsShownAndScreenshot) {
  qmConfig* config = qmConfig::Instance();
  config->sortKeysCollapsed = config->sortOptionsCollapsed = true;
  dlgAdvancedGNUSortOptions dialog(nullptr);
  ShowDialog(dialog);
  EXPECT_EQ(dialog.scopeChoice->GetStringSelection(), "Current Document");
  wxChoice* order = nullptr;
  // The order list is recognised by its six entries among the direct children of the dialog.
  // Another list of six there would be taken instead if it came later.
  for (wxWindow* child : dialog.GetChildren())
    if (auto* choice = dynamic_cast<wxChoice*>(child); choice && choice->GetCount() == 6)
      order = choice;
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetStringSelection(), "Dictionary");
  EXPECT_TRUE(dialog.entireLineCheck->GetValue());
  ExpectKeyControls(dialog, false);
  EXPECT_EQ(dialog.localeChoice->GetStringSelection(), "C");
  EXPECT_FALSE(dialog.localeChoice->IsThisEnabled());
  EXPECT_FALSE(dialog.delimiterText->IsThisEnabled());
  EXPECT_TRUE(dialog.keysPane->IsCollapsed());
  EXPECT_TRUE(dialog.optionsPane->IsCollapsed());
  EXPECT_FALSE(dialog.mergeCheck->IsThisEnabled());
  EXPECT_TRUE(dialog.outputNewFileCheck->IsThisEnabled());
  EXPECT_EQ(dialog.GetTitle(), "Advanced Sort Options");

  // QM_SORT_DIALOG_SHOT names a screenshot of the dialog as shown, and with "-open.png"
  // appended one with both panes open.
  const char* shot = std::getenv("QM_SORT_DIALOG_SHOT");
  if (shot)
    qmtest::Run({"import", "-window", "root", shot});
  dialog.optionsPane->Expand();
  dialog.keysPane->Expand();
  // The open panes need more room, so the window is fitted to its contents again and then centred
  // at its new size.
  dialog.GetSizer()->SetSizeHints(&dialog);
  dialog.Centre(wxBOTH);
  SortDialogSettle(400);
  if (shot)
    qmtest::Run({"import", "-window", "root", std::string(shot) + "-open.png"});
}

TEST(SortOptionsDialog, MergeGreyedAndExclusiveBoxesClicked) {
  dlgAdvancedGNUSortOptions dialog(nullptr);
  dialog.workingSettings.mergeResults = true;
  ShowDialog(dialog);
  // Greyed for the current document but kept.
  EXPECT_FALSE(dialog.mergeCheck->IsThisEnabled());
  EXPECT_TRUE(dialog.mergeCheck->GetValue());
  // SetSelection raises no event, so the one a user's choice would send is made by hand; it is
  // what enables the merge box.
  dialog.scopeChoice->SetSelection(1);
  wxCommandEvent selected(wxEVT_CHOICE, dialog.scopeChoice->GetId());
  selected.SetEventObject(dialog.scopeChoice);
  selected.SetInt(1);
  dialog.scopeChoice->GetEventHandler()->ProcessEvent(selected);
  EXPECT_TRUE(dialog.mergeCheck->IsThisEnabled());
  EXPECT_TRUE(dialog.mergeCheck->GetValue());

  // Each row gives both boxes after one click, starting from merge on and output off. Ticking one
  // clears the other, while clicking a ticked box clears it and leaves both off, so neither has to
  // be on.
  const struct {
    wxCheckBox* box;
    bool merge, output;
  } clicks[] = {
      {dialog.outputNewFileCheck, false, true}, {dialog.mergeCheck, true, false},
      {dialog.mergeCheck, false, false},        {dialog.mergeCheck, true, false},
      {dialog.outputNewFileCheck, false, true}, {dialog.outputNewFileCheck, false, false},
  };
  int step = 0;
  for (const auto& c : clicks) {
    Click(c.box);
    EXPECT_EQ(dialog.mergeCheck->GetValue(), c.merge) << "click " << step;
    EXPECT_EQ(dialog.outputNewFileCheck->GetValue(), c.output) << "click " << step;
    ++step;
  }
}

TEST(SortOptionsDialog, KeyFieldsTakeNumbersOnly) {
  dlgAdvancedGNUSortOptions dialog(nullptr);
  // Must be set before the dialog is shown, since the key controls are enabled from it.
  dialog.workingSettings.useEntireLine = false;
  ShowDialog(dialog);
  // The field has to be visible on the screen before it can be clicked.
  dialog.keysPane->Expand();
  dialog.GetSizer()->SetSizeHints(&dialog);
  SortDialogSettle(300);
  ExpectKeyControls(dialog, true);
  wxTextCtrl* field = FirstKeyField(dialog);
  ASSERT_NE(field, nullptr);
  Click(field);
  field->SetFocus();
  SortDialogSettle();
  qmtest::Run({"xdotool", "type", "--delay", "30", "1xqe"});
  SortDialogSettle(300);
  // Of the four keys sent, "x" and "q" are dropped while "1" and "e" are taken, so the filter
  // works on single characters and lets the "e" through.
  EXPECT_EQ(field->GetValue(), "1e");
  // Checking "Use Entire Line as Key" greys every key control again.
  Click(dialog.entireLineCheck);
  EXPECT_TRUE(dialog.entireLineCheck->GetValue());
  ExpectKeyControls(dialog, false);
}

TEST(SortOptionsDialog, CancelStoresNothingOkStoresPaneStates) {
  qmConfig* config = qmConfig::Instance();
  for (const int button : {wxID_CANCEL, wxID_OK}) {
    // Reset for each button, so that the pane state stored by one pass cannot carry over to the
    // next.
    config->sortKeysCollapsed = config->sortOptionsCollapsed = true;
    dlgAdvancedGNUSortOptions dialog(nullptr);
    dialog.workingSettings.scope = 1;
    const qmGNUSortData before = dialog.workingSettings;
    // Queued before ShowModal and run by its loop. The inner call waits for a later turn, so the
    // button is pressed only after the changes to the pane and the box have been made. Both hold a
    // reference to the dialog, which stays valid because ShowModal has not returned yet.
    dialog.CallAfter([&dialog, button] {
      dialog.optionsPane->Expand();
      dialog.mergeCheck->SetValue(true);
      dialog.CallAfter([&dialog, button] {
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(dialog.FindWindow(button));
        dialog.FindWindow(button)->GetEventHandler()->ProcessEvent(click);
      });
    });
    const int result = dialog.ShowModal();
    EXPECT_EQ(result, button);
    if (button == wxID_CANCEL) {
      // The merge box was ticked on screen in this pass too, so equality shows that only OK copies
      // the controls into the settings.
      EXPECT_EQ(dialog.workingSettings, before);
      EXPECT_TRUE(config->sortOptionsCollapsed);
    } else {
      EXPECT_TRUE(dialog.workingSettings.mergeResults);
      EXPECT_EQ(dialog.workingSettings.scope, 1);
      EXPECT_FALSE(config->sortOptionsCollapsed);
    }
    // This pane was not touched, so its state stays collapsed whichever button ended the dialog.
    EXPECT_TRUE(config->sortKeysCollapsed);
  }
}
