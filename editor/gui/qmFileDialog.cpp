// The editor's file dialog and its save options panel.
#include "qmFileDialog.h"

#include <gtk/gtk.h>

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "EncodingLookup.h"
#include "EncodingsMenu.h"
#include "FileUtilities.h"
#include "qmConfig.h"

namespace {

// PopUpMenuOf tells the two fields apart by their ids, and the check box handler is bound by id,
// so these must stay distinct within the panel.
constexpr int kEncodingFieldId = 10002;
constexpr int kLineTerminatorFieldId = 10005;
constexpr int kShowHiddenId = 10004;
constexpr int kWriteBOMId = 10006;

// One entry in a field: `text`, shown.
void ShowFirst(wxComboBox* field, const wxString& text) {
  // A read-only combo box shows only what is in its list, so the text has to be inserted before it
  // can be selected.
  field->Insert(text, 0);
  field->SetSelection(0);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qmFileDialogBase, wxFileDialog);
wxIMPLEMENT_ABSTRACT_CLASS(qmFileDialog, qmFileDialogBase);

qmFileDialog::qmFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                           const wxString& defaultFile, const wxString& wildcard, long style, const wxPoint& pos,
                           const wxSize& size, const wxString& name, const qmFileOptions* options)
    : qmFileDialogBase(parent, message, defaultDir, defaultFile, wildcard, style, pos, size, name, options) {
  // The creator is a plain function and gets no dialog pointer, which is why the panel looks for
  // its dialog through Owner. It is set in the constructor because the toolkit needs it before the
  // dialog is shown.
  if (style & wxFD_SAVE) SetExtraControlCreator(&qmFileDialog::CreateSaveControls);
}

wxWindow* qmFileDialog::CreateSaveControls(wxWindow* parent) { return new ExtraSavePanel(parent); }

wxWindow* qmFileDialog::MakeOptionsPanel() {
  // The toolkit calls the creator set in the constructor and keeps the panel it returns. An open
  // dialog sets no creator here.
  CreateExtraControl();
  return GetExtraControl();
}

// Encoding and line terminator enter the options as soon as they are chosen from their menus, but
// the BOM box is read only here, after the chooser has closed. That happens for a cancelled dialog
// too, so callers must look at the result before using the options.
int qmFileDialog::ShowModal() {
  const int result = qmFileDialogBase::ShowModal();
  // The panel stays a child of the dialog after the chooser has closed.
  if (GetWindowStyle() & wxFD_SAVE) UpdateSaveSettings(nullptr);
  return result;
}

// Called by the panel at the end of its constructor. `controls` must point to a
// qmSavePanelControls; it is copied because the panel's record is a local variable. The file
// options must already hold the document's encoding and line terminator, as the default entries
// are made from them.
void qmFileDialog::InitSaveControls(void* controls) {
  m_save = *static_cast<qmSavePanelControls*>(controls);
  const qmConfig* config = qmConfig::Instance();
  m_showHidden = config && config->openSaveShowHiddenFiles;

  const qmFileEncoding encoding = m_fileOptions.encoding;
  const wxString encodingDefault = GetCommonEncodingName(encoding) + " - " + _("Default");
  m_encodingsMenu = std::make_unique<wxMenu>();
  CreateEncodingsMenu(m_encodingsMenu.get(), kEncodingBaseId);
  // A command id is the base plus the encoding's value, which ChooseEncoding subtracts again. The
  // default entry at the top follows the same rule, so it needs no handler of its own.
  m_encodingsMenu->Insert(0, kEncodingBaseId + int(encoding), encodingDefault, wxEmptyString);

  const qmFileEOL eol = static_cast<qmFileEOL>(m_fileOptions.lineTerminator);
  const wxString eolDefault = GetEOLDescription(eol) + " - " + _("Default");
  m_lineTerminatorMenu = std::make_unique<wxMenu>();
  // For a document with LF endings this entry and the Unix one below carry the same id, and
  // choosing either sets LF.
  m_lineTerminatorMenu->Append(kLineTerminatorBaseId + int(eol), eolDefault);
  m_lineTerminatorMenu->Append(kLineTerminatorBaseId + qmEOL_CRLF, _("Windows (CRLF)"));
  m_lineTerminatorMenu->Append(kLineTerminatorBaseId + qmEOL_LF, _("Unix (LF)"));
  m_lineTerminatorMenu->Append(kLineTerminatorBaseId + qmEOL_CR, _("Classic Mac (CR)"));

  m_save.showHidden->SetValue(m_showHidden);
  ShowFirst(m_save.encoding, encodingDefault);
  ShowFirst(m_save.lineTerminator, eolDefault);
  m_save.writeBOM->SetValue(false);
  // Setting a check box from code sends no click event, so the chooser is told of the initial
  // state directly.
  SetShowHiddenFiles(m_showHidden);
}

void qmFileDialog::UpdateSaveSettings(void*) {
  // Without a panel there is no box to read, and the option keeps its value.
  if (m_save.writeBOM) m_fileOptions.writeBOM = m_save.writeBOM->GetValue();
}

void qmFileDialog::SetShowHiddenFiles(bool show) {
  // The native widget may not exist yet or may be of another kind; the setting is then skipped, as
  // the GTK call accepts only a file chooser.
  if (GtkWidget* chooser = GetHandle(); chooser && GTK_IS_FILE_CHOOSER(chooser))
    gtk_file_chooser_set_show_hidden(GTK_FILE_CHOOSER(chooser), show);
}

void qmFileDialog::ChooseEncoding(int commandId) {
  // The id must come from the encodings menu: base + 3 gives the encoding whose value is 3.
  const auto encoding = static_cast<qmFileEncoding>(commandId - kEncodingBaseId);
  m_fileOptions.encoding = encoding;
  wxString text = GetCommonEncodingName(encoding);
  const wxString description = GetEncodingDescription(encoding);
  // An encoding without a description shows its name alone, with no dangling dash.
  if (!description.empty()) text += " - " + description;
  if (m_save.encoding) ShowFirst(m_save.encoding, text);
}

void qmFileDialog::ChooseLineTerminator(int commandId) {
  const auto eol = static_cast<qmFileEOL>(commandId - kLineTerminatorBaseId);
  // The option is stored even when there is no field to show it in. The field then loses the word
  // for the default, also if the default entry was the one chosen.
  m_fileOptions.lineTerminator = int(eol);
  if (m_save.lineTerminator) ShowFirst(m_save.lineTerminator, GetEOLDescription(eol));
}

ExtraSavePanel::ExtraSavePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // Zero rows lets the grid grow as items are added: they fill it left to right, two to a row.
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  top->Add(grid, 0, wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Encoding:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL,
            5);
  // The field starts without choices; its text comes from ShowFirst and its choices from the popup
  // menu.
  m_encoding = new wxComboBox(this, kEncodingFieldId, wxEmptyString, wxDefaultPosition, wxSize(400, -1), 0, nullptr,
                              wxCB_READONLY);
  grid->Add(m_encoding, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Line Terminator:")), 0,
            wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_lineTerminator = new wxComboBox(this, kLineTerminatorFieldId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                    nullptr, wxCB_READONLY);
  grid->Add(m_lineTerminator, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // An empty left cell keeps the check box in the right column, under the fields. Without it the
  // box would land in the label column and shift everything after it.
  grid->AddSpacer(0);
  m_showHidden = new wxCheckBox(this, kShowHiddenId, _("Show hidden files"));
  grid->Add(m_showHidden, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->AddSpacer(0);
  m_writeBOM = new wxCheckBox(this, kWriteBOMId, _("Write BOM (Unicode Only)"));
  grid->Add(m_writeBOM, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  SetSizer(top);
  top->Fit(this);

  Bind(wxEVT_CHECKBOX, &ExtraSavePanel::OnShowHiddenClick, this, kShowHiddenId);
  // Events of a menu popped up by the panel arrive at the panel, so one handler serves the whole
  // id range and reads the choice from the id.
  Bind(wxEVT_MENU, &ExtraSavePanel::OnEncoding, this, qmFileDialog::kEncodingBaseId, qmFileDialog::kEncodingLastId);
  // The range ends at CR, so CR must stay the highest of the three line terminator values; an
  // entry with a higher id would do nothing.
  Bind(wxEVT_MENU, &ExtraSavePanel::OnLineTerminator, this, qmFileDialog::kLineTerminatorBaseId,
       qmFileDialog::kLineTerminatorBaseId + qmEOL_CR);
  // Mouse events do not travel up to the parent window, so they are bound on the fields
  // themselves.
  m_encoding->Bind(wxEVT_LEFT_DOWN, &ExtraSavePanel::OnLeftDown, this);
  m_lineTerminator->Bind(wxEVT_LEFT_DOWN, &ExtraSavePanel::OnLeftDown, this);
  // The fields are not lists: opening one's list opens its menu instead.
  m_encoding->Bind(wxEVT_COMBOBOX_DROPDOWN, &ExtraSavePanel::OnDropDown, this);
  m_lineTerminator->Bind(wxEVT_COMBOBOX_DROPDOWN, &ExtraSavePanel::OnDropDown, this);

  // This comes last because the dialog fills the controls at once, so all four must exist. A panel
  // outside such a dialog stays empty, and its handlers do nothing.
  if (qmFileDialog* dialog = Owner()) {
    qmSavePanelControls controls = {m_encoding, m_lineTerminator, m_showHidden, m_writeBOM};
    dialog->InitSaveControls(&controls);
  }
}

qmFileDialog* ExtraSavePanel::Owner() const {
  // The toolkit may put windows of its own between the dialog and the panel, so the whole parent
  // chain is searched.
  for (wxWindow* w = GetParent(); w; w = w->GetParent())
    if (auto* dialog = dynamic_cast<qmFileDialog*>(w)) return dialog;
  return nullptr;
}

void ExtraSavePanel::OnShowHiddenClick(wxCommandEvent& event) {
  if (qmFileDialog* dialog = Owner()) dialog->SetShowHiddenFiles(event.IsChecked());
}

void ExtraSavePanel::OnEncoding(wxCommandEvent& event) {
  if (qmFileDialog* dialog = Owner()) dialog->ChooseEncoding(event.GetId());
}

void ExtraSavePanel::OnLineTerminator(wxCommandEvent& event) {
  if (qmFileDialog* dialog = Owner()) dialog->ChooseLineTerminator(event.GetId());
}

void ExtraSavePanel::PopUpMenuOf(int fieldId) {
  qmFileDialog* dialog = Owner();
  if (!dialog) return;
  // An id other than the encoding field's selects the line terminator menu. The dialog owns both
  // menus, and popping one up does not pass it on, so the same menu serves every opening.
  wxMenu* menu = fieldId == kEncodingFieldId ? dialog->GetEncodingsMenu() : dialog->GetLineTerminatorMenu();
  if (menu) PopupMenu(menu);
}

void ExtraSavePanel::OnLeftDown(wxMouseEvent& event) {
  // Consumed: the field's own list never opens.
  PopUpMenuOf(event.GetId());
}

void ExtraSavePanel::OnDropDown(wxCommandEvent& event) {
  const int id = event.GetId();
  // The list is closed first and the menu opened only after this handler has returned, so that the
  // two popups do not overlap. The id is copied because the event no longer exists by then.
  if (auto* field = dynamic_cast<wxComboBox*>(event.GetEventObject())) field->Dismiss();
  CallAfter([this, id] { PopUpMenuOf(id); });
}
