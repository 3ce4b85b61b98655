// Hosts of the Preferences dialog's tests: a main window whose parts count the dialogs made,
// opening the dialog through the window's command, pressing its buttons, and finding its
// controls by their labels.
#pragma once
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "configuration.h"
#include "qmMain.h"

namespace qmtest {

struct PrefsParts : qmMainAppParts {
  int made = 0;
  std::unique_ptr<qmPreferencesDialog> MakePreferences(wxWindow* parent, const qmDialogPlacement& placement) override {
    ++made;
    return qmMakePreferencesDialog(parent, placement);
  }
};

// The first control of kind T below `window` whose label is `label`.
template <typename T>
T* FindByLabel(wxWindow* window, const wxString& label) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* control = dynamic_cast<T*>(child))
      if (control->GetLabel() == label) return control;
    if (T* found = FindByLabel<T>(child, label)) return found;
  }
  return nullptr;
}

// The text field built right after its label.
inline wxTextCtrl* FieldAfter(wxWindow* dialog, const wxString& label) {
  wxStaticText* text = FindByLabel<wxStaticText>(dialog, label);
  if (!text) return nullptr;
  const wxWindowList& siblings = text->GetParent()->GetChildren();
  for (auto it = siblings.begin(); it != siblings.end(); ++it)
    if (*it == text && ++it != siblings.end()) return dynamic_cast<wxTextCtrl*>(*it);
  return nullptr;
}

// A main window on screen from set-up; Open gives its Preferences dialog, Press clicks one of
// the dialog's buttons by id (0 for "OK").
class PreferencesFixture : public ::testing::Test {
 protected:
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  PrefsParts parts;

  void SetUp() override {
    frame = StartMainWindow(manager, [this](qmMain& main) { main.SetAppParts(&parts); });
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override { EndMainWindow(manager, frame); }

  Configuration* Open() {
    wxCommandEvent command(wxEVT_MENU, wxID_PREFERENCES);
    frame->GetEventHandler()->ProcessEvent(command);
    Settle(200);
    wxWindow* found = wxWindow::FindWindowById(10010, frame);
    return dynamic_cast<Configuration*>(found);
  }
  void Press(Configuration* dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(id == 0 ? dialog->GetOkButton() : dialog->FindWindow(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    Settle(200);
  }
};

}  // namespace qmtest
