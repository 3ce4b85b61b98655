// The clipboard history options dialog (see ClipHistOpt.h).
#include "ClipHistOpt.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "qmConfig.h"

wxIMPLEMENT_DYNAMIC_CLASS(ClipHistOpt, qmDialog);

wxBEGIN_EVENT_TABLE(ClipHistOpt, qmDialog)
  EVT_BUTTON(wxID_OK, ClipHistOpt::OnOK)
  EVT_BUTTON(wxID_CANCEL, ClipHistOpt::OnCancel)
wxEND_EVENT_TABLE()

ClipHistOpt::ClipHistOpt(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                         const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, position, size, style);
}

void ClipHistOpt::Init() {
  showFileCheck = showSizeCheck = showTooltipsCheck = nullptr;
  ascendingRadio = descendingRadio = nullptr;
}

bool ClipHistOpt::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                         const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, position, size, style);
  CreateControls();
  Centre(wxBOTH);
  return true;
}

void ClipHistOpt::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 1, 0, 0);
  grid->AddGrowableCol(0);
  top->Add(grid, 0, wxEXPAND | wxALL, 5);

  auto* display = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Display")), wxVERTICAL);
  showFileCheck = new wxCheckBox(this, ID_SHOW_FILE, _("Show source file"));
  showSizeCheck = new wxCheckBox(this, ID_SHOW_SIZE, _("Show number of characters"));
  showTooltipsCheck = new wxCheckBox(this, ID_SHOW_TOOLTIPS, _("Show Tooltips"));
  for (wxCheckBox* check : {showFileCheck, showSizeCheck, showTooltipsCheck}) {
    check->SetValue(false);
    display->Add(check, 0, wxALL, 5);
  }
  grid->Add(display, 1, wxEXPAND | wxALL, 5);

  auto* order = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Static")), wxVERTICAL);
  ascendingRadio =
      new wxRadioButton(this, ID_ASCENDING, _("Ascending (Newest to Oldest)"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  descendingRadio = new wxRadioButton(this, ID_DESCENDING, _("Descending (Oldest to Newest)"));
  order->Add(ascendingRadio, 0, wxALL, 5);
  order->Add(descendingRadio, 0, wxALL, 5);
  grid->Add(order, 1, wxEXPAND | wxALL, 5);

  top->Add(qmOkCancelButtons(this), 0, wxEXPAND | wxALL, 5);
  SetSizer(top);

  const qmConfig& config = *qmConfig::Instance();
  showFileCheck->SetValue(config.clipHistoryShowFile == 1);
  showSizeCheck->SetValue(config.clipHistoryShowSize == 1);
  showTooltipsCheck->SetValue(config.clipHistoryShowTooltips == 1);
  if (config.clipHistorySortOrder == 0)
    ascendingRadio->SetValue(true);
  else
    descendingRadio->SetValue(true);
}

void ClipHistOpt::OnOK(wxCommandEvent&) {
  qmConfig& config = *qmConfig::Instance();
  config.clipHistoryShowFile = showFileCheck->GetValue() ? 1 : 0;
  config.clipHistoryShowSize = showSizeCheck->GetValue() ? 1 : 0;
  config.clipHistoryShowTooltips = showTooltipsCheck->GetValue() ? 1 : 0;
  if (ascendingRadio->GetValue())
    config.clipHistorySortOrder = 0;
  else if (descendingRadio->GetValue())
    config.clipHistorySortOrder = 1;
  EndModal(wxID_OK);
}

void ClipHistOpt::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
