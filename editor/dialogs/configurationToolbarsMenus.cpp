// The Preferences dialog's "Toolbars / Menus" sub-pages: the buttons that open the toolbar and
// menu customisation dialogs, and the sub-pages "HTML Toolbar", "Management" and
// "Miscellaneous", which are not shown (the recent-file and history settings of
// "Miscellaneous" are loaded and written back all the same).
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "MenubarCfg.h"
#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "qmMain.h"

namespace {

// A control created disabled (and hidden when `hidden`).
template <typename Control>
Control* ToolbarsMenusInert(Control* control, bool hidden = false) {
  // Returning the control with its own type lets a creation be wrapped directly in an assignment
  // or a sizer's Add, without a cast.
  control->Disable();
  // Sizers give no room to a hidden window, so a hidden control leaves no gap in a box layout,
  // while its pointer stays usable for loading values.
  if (hidden) control->Hide();
  return control;
}

}  // namespace

// Adds the sub-pages to the book and binds the button handlers. It has to run before
// LoadTMMiscSettings, which uses the control pointers set here without checking them.
void Configuration::CreateToolbarsMenusPages(wxNotebook* book) {
  wxPanel* page = AddSubPage(book, _("Toolbars/Menus"));
  auto* grid = new wxFlexGridSizer(2, 3, 0, 0);
  for (int column = 0; column < 3; ++column) grid->AddGrowableCol(column);
  page->GetSizer()->Add(grid, 0, wxEXPAND | wxALL, 5);
  grid->Add(new wxButton(page, ID_CFG_CUSTOMIZE_TOOLBAR, _("Customize Toolbars")), 0, wxALIGN_CENTER | wxALL, 5);
  grid->Add(new wxButton(page, ID_CFG_CUSTOMIZE_MENUBAR, _("Customize Menus")), 0, wxALIGN_CENTER | wxALL, 5);
  // Created hidden, so users see two buttons in the row, although the grid has three growable
  // columns.
  grid->Add(ToolbarsMenusInert(new wxButton(page, ID_CFG_CUSTOMIZE_POPUPMENU, _("Customize Popup Menu")), true), 0,
            wxALIGN_CENTER | wxALL, 5);

  // Never shown, and without controls of their own here.
  AddSubPage(book, _("HTML Toolbar"), true);
  AddSubPage(book, _("Management"), true);

  // The sub-page is hidden, but its controls are still created, because loading puts the stored
  // settings into them.
  wxPanel* misc = AddSubPage(book, _("Miscellaneous"), true);
  wxSizer* column = misc->GetSizer();
  // This box is hidden itself as well as standing on a hidden sub-page; the other controls here
  // are only disabled.
  mainProjectMenu_ = ToolbarsMenusInert(new wxCheckBox(misc, wxID_ANY, _("Project menu on main menu")), true);
  mainProjectMenu_->SetValue(true);
  column->Add(mainProjectMenu_, 0, wxALIGN_LEFT | wxALL, 5);
  fileListOnFileMenu_ = ToolbarsMenusInert(new wxCheckBox(misc, wxID_ANY, _("Recent files list on file menu")));
  column->Add(fileListOnFileMenu_, 0, wxALIGN_LEFT | wxALL, 5);
  auto* countRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(countRow, 0, wxALIGN_LEFT | wxALL, 0);
  countRow->Add(ToolbarsMenusInert(new wxStaticText(misc, wxID_STATIC, _("Number of recent files on File Menu:"))), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The "4" is just a starting text: LoadTMMiscSettings replaces it with the configured number.
  numRecentFiles_ = ToolbarsMenusInert(
      new wxTextCtrl(misc, wxID_ANY, "4", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT));
  countRow->Add(numRecentFiles_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  clearHistoriesOnExit_ = ToolbarsMenusInert(
      new wxCheckBox(misc, wxID_ANY, _("Clear recent document/project and search/replace histories on exit")));
  column->Add(clearHistoriesOnExit_, 0, wxALIGN_LEFT | wxALL, 5);
  auto* clearRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(clearRow, 0, wxALIGN_LEFT | wxALL, 0);
  clearRow->Add(ToolbarsMenusInert(new wxButton(misc, ID_CFG_CLEAR_HISTORIES, _("Clear History"))), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
  clearRow->Add(ToolbarsMenusInert(new wxStaticText(
                    misc, wxID_STATIC, _("Remove recent document/project and search/replace histories"))),
                0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // Bound on the dialog, which receives the buttons' command events as they travel up from the
  // sub-pages; the ids keep the four handlers apart.
  Bind(wxEVT_BUTTON, &Configuration::OnCustomizeToolbar, this, ID_CFG_CUSTOMIZE_TOOLBAR);
  Bind(wxEVT_BUTTON, &Configuration::OnCustomizeMenubar, this, ID_CFG_CUSTOMIZE_MENUBAR);
  Bind(wxEVT_BUTTON, &Configuration::OnCustomizePopupMenu, this, ID_CFG_CUSTOMIZE_POPUPMENU);
  Bind(wxEVT_BUTTON, &Configuration::OnClearHistories, this, ID_CFG_CLEAR_HISTORIES);
}

// Overwrites the values the controls were created with, such as the ticked project menu box.
// Disabled and hidden controls accept values from code like any others.
void Configuration::LoadTMMiscSettings() {
  mainProjectMenu_->SetValue(config_->mainProjectMenu);
  fileListOnFileMenu_->SetValue(config_->fileListonFileMenu);
  // ChangeValue sets the text without sending a text event, which SetValue would do. A setting of
  // 10 appears as "10".
  numRecentFiles_->ChangeValue(wxString::Format("%d", config_->numRecentFiles));
  clearHistoriesOnExit_->SetValue(config_->clearHistoriesOnExit);
}

// Without a main window there is nothing to customise and the click only raises this dialog. The
// dialog passes itself to the main window's CustomizeToolbar.
void Configuration::OnCustomizeToolbar(wxCommandEvent&) {
  if (qmMain* main = qmWin()) main->CustomizeToolbar(this);
  Raise();
}

// Runs the menu dialog modally on top of this one, so the handler does not go on until the user
// closes it.
void Configuration::OnCustomizeMenubar(wxCommandEvent&) {
  MenubarCfg* dialog = MenubarCfg::GetInstance(this, qmID_MENUBAR_CONFIG, _("Menu Configuration - "),
                                               wxDefaultPosition, wxSize(400, 300),
                                               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                                   wxTAB_TRAVERSAL);
  // GetInstance can return null; then nothing is shown and there is nothing to destroy.
  if (dialog) {
    dialog->ShowModal();
    // Must follow ShowModal, since the dialog is in use until that call returns. Destroying the
    // shared instance here means that it does not outlive this click.
    MenubarCfg::DestroyInstance();
  }
  // Brings the preferences dialog back to the front, whether or not the menu dialog was shown.
  Raise();
}

// The popup menu has its own command in the main window; this button is never shown.
void Configuration::OnCustomizePopupMenu(wxCommandEvent&) {}

// The button stands on a sub-page that is not shown.
void Configuration::OnClearHistories(wxCommandEvent&) {}
