// The file type list dialog.
#include "ModifyFileTypes.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "FontDescription.h"
#include "wxTrimBoth.h"

wxIMPLEMENT_DYNAMIC_CLASS(ModifyFileTypes, qmDialog);

namespace {

enum {
  ID_MFT_ADD = 11900,
  ID_MFT_LIST,
  ID_MFT_REPLACE,
  ID_MFT_DELETE,
};

// More types than this and Add does nothing.
constexpr unsigned int kMftMostTypesBeforeAdd = 256;

// A font made from the type's text font, one point larger: for a type that has none of its own.
qmFontDescription MftFontAfterText(const qmFileType& type) {
  qmFontDescription font = type.TextFont();
  font.pointSize += 1;
  return font;
}

}  // namespace

wxBEGIN_EVENT_TABLE(ModifyFileTypes, qmDialog)
  EVT_BUTTON(ID_MFT_ADD, ModifyFileTypes::OnAdd)
  EVT_LISTBOX(ID_MFT_LIST, ModifyFileTypes::OnSelect)
  EVT_BUTTON(ID_MFT_REPLACE, ModifyFileTypes::OnReplace)
  EVT_BUTTON(ID_MFT_DELETE, ModifyFileTypes::OnDelete)
wxEND_EVENT_TABLE()

ModifyFileTypes::ModifyFileTypes(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style) {
  Init();
  Create(parent, id, title, pos, size, style);
}

void ModifyFileTypes::Init() {
  m_extensions = nullptr;
  m_list = nullptr;
}

bool ModifyFileTypes::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void ModifyFileTypes::CreateControls() {
  auto* top = new wxFlexGridSizer(4, 1, 0, 0);
  SetSizer(top);

  auto* labelRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(labelRow, 0, wxALL, 2);
  labelRow->Add(new wxStaticText(this, wxID_STATIC, _("File Extensions (separated with a space):")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* fieldRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(fieldRow, 0, wxALL, 2);
  m_extensions = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(172, -1));
  fieldRow->Add(m_extensions, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  fieldRow->Add(new wxButton(this, ID_MFT_ADD, _("Add")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* listRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(listRow, 0, wxALL, 2);
  m_list = new wxListBox(this, ID_MFT_LIST, wxDefaultPosition, wxSize(170, 100), 0, nullptr, wxLB_SINGLE);
  listRow->Add(m_list, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* listButtons = new wxBoxSizer(wxVERTICAL);
  listRow->Add(listButtons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  listButtons->Add(new wxButton(this, ID_MFT_REPLACE, _("Replace")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  listButtons->Add(new wxButton(this, ID_MFT_DELETE, _("Delete")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  top->Add(qmOkCancelButtons(this), 0, wxEXPAND | wxALL, 5);

  FillList();
}

void ModifyFileTypes::FillList() {
  m_list->Clear();
  const wxArrayString lists = m_provider.GetExtensionsArray();
  if (!lists.empty()) m_list->Append(lists);
}

wxString ModifyFileTypes::EnteredExtensions() const {
  wxString text = m_extensions->GetValue();
  wxTrimBoth(text);
  // The stored form separates a type's fields with ":"; a list holding one would come back as
  // another type with its settings shifted.
  if (text.Find(':') != wxNOT_FOUND) return wxString();
  return text;
}

void ModifyFileTypes::OnAdd(wxCommandEvent&) {
  const wxString text = EnteredExtensions();
  if (text.empty() || m_list->FindString(text, false) != wxNOT_FOUND ||
      m_list->GetCount() > kMftMostTypesBeforeAdd)
    return;
  qmFileType record;
  m_provider.Get(record, "Default");
  record.extensions = text;
  if (!record.hexFont.ok) record.hexFont = MftFontAfterText(record);
  if (!record.columnFont.ok) record.columnFont = MftFontAfterText(record);
  m_provider.Add(record);
  FillList();
}

void ModifyFileTypes::OnSelect(wxCommandEvent&) {
  const int selected = m_list->GetSelection();
  if (selected != wxNOT_FOUND) m_extensions->SetValue(m_list->GetString(static_cast<unsigned int>(selected)));
}

void ModifyFileTypes::OnReplace(wxCommandEvent&) {
  const int selected = m_list->GetSelection();
  const wxString text = EnteredExtensions();
  if (selected == wxNOT_FOUND || text.empty() || m_list->FindString(text, false) != wxNOT_FOUND) return;
  qmFileType record;
  record.extensions = text;
  m_provider.Replace(record, m_list->GetString(static_cast<unsigned int>(selected)));
  FillList();
}

void ModifyFileTypes::OnDelete(wxCommandEvent&) {
  const int selected = m_list->GetSelection();
  if (selected == wxNOT_FOUND) return;
  m_provider.Remove(m_list->GetString(static_cast<unsigned int>(selected)));
  FillList();
}
