#include "dlgTemplates.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmDocManager.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

constexpr int kTemplateLimit = 100;
constexpr int kInsertTemplateListId = 10151;
constexpr int kInsertTemplateModifyId = 10148;

void AddTemplateColumns(wxListCtrl* list) {
  list->InsertColumn(0, _("ID"), wxLIST_FORMAT_LEFT);
  list->InsertColumn(1, _("Template Name"), wxLIST_FORMAT_LEFT);
  list->SetColumnWidth(1, 300);
}

long FirstSelectedRow(const wxListCtrl* list) { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

}  // namespace

qmMain* qmTemplateDialogMain(wxWindow* window) {
  for (wxWindow* w = window; w; w = w->GetParent())
    if (auto* main = dynamic_cast<qmMain*>(w)) return main;
  return wxTheApp ? dynamic_cast<qmMain*>(wxTheApp->GetTopWindow()) : nullptr;
}

// ---- TemplateCfg ----

wxIMPLEMENT_DYNAMIC_CLASS(TemplateCfg, qmDialog);

wxBEGIN_EVENT_TABLE(TemplateCfg, qmDialog)
  EVT_INIT_DIALOG(TemplateCfg::OnInitDialog)
  EVT_BUTTON(wxID_OK, TemplateCfg::OnTemplateOK)
  EVT_BUTTON(wxID_CANCEL, TemplateCfg::OnTemplateCancel)
  EVT_BUTTON(wxID_HELP, TemplateCfg::OnHelpClick)
  EVT_CHAR_HOOK(TemplateCfg::OnCharHook)
wxEND_EVENT_TABLE()

TemplateCfg::TemplateCfg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style) {
  Init();
  Create(parent, id, title, pos, size, style);
}

void TemplateCfg::Init() {
  m_name = m_text = nullptr;
  m_list = nullptr;
  m_add = m_copy = m_delete = nullptr;
  working.clear();
  deleted.clear();
  lastShown = -1;
}

bool TemplateCfg::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, title, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void TemplateCfg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 1, wxEXPAND | wxALL, 5);

  auto* box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);
  row->Add(box, 1, wxEXPAND | wxALL, 5);
  auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
  nameRow->Add(new wxStaticText(this, wxID_STATIC, _("Template Name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_name = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(250, -1));
  nameRow->Add(m_name, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  box->Add(nameRow, 0, wxEXPAND, 0);
  m_text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 120), wxTE_MULTILINE);
  box->Add(m_text, 1, wxEXPAND | wxALL, 5);
  box->Add(new wxStaticText(this, wxID_STATIC, _("Template:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 150), wxLC_REPORT | wxLC_SINGLE_SEL);
  box->Add(m_list, 1, wxEXPAND | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  row->Add(buttons, 0, wxALL, 5);
  m_add = new wxButton(this, wxID_ANY, _("Add"));
  m_copy = new wxButton(this, wxID_ANY, _("Copy"));
  m_delete = new wxButton(this, wxID_ANY, _("Delete"));
  for (wxButton* b : {m_add, m_copy, m_delete}) buttons->Add(b, 0, wxEXPAND | wxALL, 5);

  auto* okRow = new wxStdDialogButtonSizer();
  auto* ok = new wxButton(this, wxID_OK, _("&OK"));
  ok->SetDefault();
  okRow->AddButton(ok);
  okRow->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  okRow->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  okRow->Realize();
  top->Add(okRow, 0, wxEXPAND | wxALL, 5);
  SetSizer(top);

  m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &TemplateCfg::OnTemplateSelected, this);
  m_list->Bind(wxEVT_LIST_COL_BEGIN_DRAG, &TemplateCfg::OnColBeginDrag, this);
  m_add->Bind(wxEVT_BUTTON, &TemplateCfg::OnInsertTemplate, this);
  m_copy->Bind(wxEVT_BUTTON, &TemplateCfg::OnCopyTemplate, this);
  m_delete->Bind(wxEVT_BUTTON, &TemplateCfg::OnDeleteTemplate, this);
}

TemplateCfg::Working* TemplateCfg::RowEntry(long row) const {
  if (row < 0 || row >= m_list->GetItemCount()) return nullptr;
  return reinterpret_cast<Working*>(m_list->GetItemData(row));
}

int TemplateCfg::SelectedRow() const { return static_cast<int>(FirstSelectedRow(m_list)); }

void TemplateCfg::AppendRow(Working* entry) {
  const long n = m_list->GetItemCount();
  const long row = m_list->InsertItem(n, wxString::Format("%ld", n));
  m_list->SetItem(row, 1, entry->data.GetName());
  m_list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(entry));
}

void TemplateCfg::EnableEditing(bool on) {
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_name, m_text, m_copy, m_delete, m_list}) w->Enable(on);
}

void TemplateCfg::OnInitDialog(wxInitDialogEvent&) {
  qmMain* main = qmTemplateDialogMain(this);
  working.clear();
  if (main)
    for (TemplateData* record : main->GetTemplateData()) {
      if (!record) continue;
      auto entry = std::make_unique<Working>();
      entry->data = *record;
      entry->source = record;
      working.push_back(std::move(entry));
    }
  AddTemplateColumns(m_list);
  for (auto& entry : working) AppendRow(entry.get());
  if (!working.empty()) {
    const long first = firstSelection >= 0 && firstSelection < m_list->GetItemCount() ? firstSelection : 0;
    SelectRow(first);
  }
  EnableEditing(!working.empty());
  m_add->Enable(true);
}

void TemplateCfg::DisplaySelection() {
  const long row = FirstSelectedRow(m_list);
  if (row < 0) return;
  m_name->ChangeValue(wxString());
  m_text->ChangeValue(wxString());
  if (m_list->GetItemCount() == 0) return;
  if (Working* entry = RowEntry(row)) {
    m_name->ChangeValue(entry->data.GetName());
    m_text->ChangeValue(entry->data.GetData());
  }
}

void TemplateCfg::SaveLastSelection() {
  if (lastShown < 0 || m_list->GetItemCount() == 0) return;
  Working* entry = RowEntry(lastShown);
  if (!entry) return;
  entry->data.SetData(m_text->GetValue());
  entry->data.SetName(m_name->GetValue());
  m_list->SetItem(lastShown, 1, m_name->GetValue());
}

void TemplateCfg::HandleSelection() {
  const long row = FirstSelectedRow(m_list);
  if (row < 0) return;
  if (row != lastShown) SaveLastSelection();
  DisplaySelection();
  lastShown = static_cast<int>(row);
}

void TemplateCfg::SelectRow(long row) {
  selecting = true;
  m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  selecting = false;
  HandleSelection();
}

void TemplateCfg::OnTemplateSelected(wxListEvent&) {
  if (!selecting) HandleSelection();
}

void TemplateCfg::OnColBeginDrag(wxListEvent& event) { event.Veto(); }

void TemplateCfg::Renumber() {
  for (long k = 0; k < m_list->GetItemCount(); ++k) {
    if (Working* entry = RowEntry(k)) entry->data.SetId(static_cast<int>(k));
    m_list->SetItem(k, 0, wxString::Format("%ld", k));
  }
}

void TemplateCfg::OnInsertTemplate(wxCommandEvent&) {
  SaveLastSelection();
  lastShown = SelectedRow();
  const long n = m_list->GetItemCount();
  const wxString name = _("Template") + " " + wxString::Format(" %ld", n + 1);
  EnableEditing(true);
  auto entry = std::make_unique<Working>();
  entry->data.SetName(name);
  AppendWorking(std::move(entry));
}

void TemplateCfg::AppendWorking(std::unique_ptr<Working> entry) {
  const long n = m_list->GetItemCount();
  entry->data.SetId(static_cast<int>(n));
  Working* added = entry.get();
  working.push_back(std::move(entry));
  AppendRow(added);
  SelectRow(n);
  m_list->EnsureVisible(n);
  DisplaySelection();
  if (m_list->GetItemCount() > kTemplateLimit) m_add->Disable(), m_copy->Disable();
}

void TemplateCfg::OnCopyTemplate(wxCommandEvent&) {
  const long selected = SelectedRow();
  if (Working* source = selected >= 0 ? RowEntry(selected) : nullptr) {
    auto entry = std::make_unique<Working>();
    entry->data = source->data;
    entry->data.SetName(_("Copy of ") + source->data.GetName());
    AppendWorking(std::move(entry));
  } else if (m_list->GetItemCount() > kTemplateLimit) {
    m_add->Disable(), m_copy->Disable();
  }
}

void TemplateCfg::OnDeleteTemplate(wxCommandEvent&) {
  const long row = SelectedRow();
  if (row >= 0) {
    if (Working* entry = RowEntry(row)) deleted.push_back(entry);
    m_list->DeleteItem(row);
    lastShown = -1;
    const long count = m_list->GetItemCount();
    if (count > 0) {
      SelectRow(row < count ? row : count - 1);
      Renumber();
    }
  }
  if (m_list->GetItemCount() == 0) EnableEditing(false);
}

void TemplateCfg::OnTemplateOK(wxCommandEvent&) {
  SaveLastSelection();
  // The rows in their order become the main window's list: edited records keep their identity,
  // new ones leave the dialog's keeping for the list's.
  std::vector<TemplateData*> list;
  for (long k = 0; k < m_list->GetItemCount(); ++k) {
    Working* entry = RowEntry(k);
    if (!entry) continue;
    if (entry->source) {
      *entry->source = entry->data;
      list.push_back(entry->source);
    } else {
      list.push_back(new TemplateData(entry->data));
    }
  }
  // The records of deleted rows are not freed: the template store may still list them until
  // the caller hands it the new list.
  deleted.clear();
  if (qmMain* main = qmTemplateDialogMain(this)) {
    main->SetTemplateData(list);
    main->InitTemplateList();
  }
  EndModal(wxID_OK);
}

void TemplateCfg::OnTemplateCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }

void TemplateCfg::OnHelpClick(wxCommandEvent& event) {
  if (qmMain* main = qmTemplateDialogMain(this)) main->DisplayHelpTopicModal("Display/Modify templates command", this);
  event.Skip();
}

void TemplateCfg::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
    if (event.HasAnyModifiers()) {
      event.Skip();
      return;
    }
    if (FindFocus() == m_text) {
      m_text->WriteText("\n");
      return;
    }
    if (auto* button = dynamic_cast<wxButton*>(GetDefaultItem())) {
      wxCommandEvent press(wxEVT_BUTTON, button->GetId());
      press.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(press);
    }
    return;
  }
  event.Skip();
}

// ---- InsertTemplate ----

wxIMPLEMENT_DYNAMIC_CLASS(InsertTemplate, qmDialog);

wxBEGIN_EVENT_TABLE(InsertTemplate, qmDialog)
  EVT_INIT_DIALOG(InsertTemplate::OnInitDialog)
  EVT_LIST_ITEM_ACTIVATED(kInsertTemplateListId, InsertTemplate::OnItemActivated)
  EVT_LIST_COL_BEGIN_DRAG(kInsertTemplateListId, InsertTemplate::OnColBeginDrag)
  EVT_BUTTON(kInsertTemplateModifyId, InsertTemplate::OnTemplateModify)
  EVT_BUTTON(wxID_OK, InsertTemplate::OnOK)
  EVT_BUTTON(wxID_CANCEL, InsertTemplate::OnCancel)
wxEND_EVENT_TABLE()

InsertTemplate::InsertTemplate(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style) {
  Init();
  Create(parent, id, title, pos, size, style);
}

void InsertTemplate::Init() {
  m_list = nullptr;
  m_modify = nullptr;
  templates.clear();
}

bool InsertTemplate::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                            const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, title, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void InsertTemplate::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(1, 2, 0, 0);
  grid->AddGrowableCol(0);
  grid->AddGrowableRow(0);
  m_list = new wxListCtrl(this, kInsertTemplateListId, wxDefaultPosition, wxSize(360, 200),
                          wxLC_REPORT | wxLC_SINGLE_SEL);
  grid->Add(m_list, 1, wxEXPAND | wxALL, 5);
  m_modify = new wxButton(this, kInsertTemplateModifyId, _("Modify"));
  grid->Add(m_modify, 0, wxALIGN_TOP | wxALL, 5);
  top->Add(grid, 1, wxEXPAND | wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxEXPAND | wxALL, 5);
  SetSizer(top);
}

void InsertTemplate::PopulateTemplateList() {
  for (size_t i = 0; i < templates.size(); ++i) {
    const long row = m_list->InsertItem(static_cast<long>(i), wxString::Format("%zu", i));
    m_list->SetItem(row, 1, templates[i] ? templates[i]->GetName() : wxString());
    m_list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(templates[i]));
  }
}

void InsertTemplate::OnInitDialog(wxInitDialogEvent&) {
  qmMain* main = qmTemplateDialogMain(this);
  templates = main ? main->GetTemplateData() : std::vector<TemplateData*>();
  AddTemplateColumns(m_list);
  PopulateTemplateList();
  if (m_list->GetItemCount() > 0)
    m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  else
    m_modify->Disable();
}

void InsertTemplate::Insert() {
  qmMain* main = qmTemplateDialogMain(this);
  qmDocManager* manager = main ? main->GetDocManager() : nullptr;
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  if (!view) return;
  const long row = FirstSelectedRow(m_list);
  auto* record = row >= 0 ? reinterpret_cast<TemplateData*>(m_list->GetItemData(row)) : nullptr;
  if (!record) return;
  main->InsertTemplateText(view, record->GetData());
  main->AddFuncInsertTemplate(static_cast<int>(row));
}

void InsertTemplate::OnItemActivated(wxListEvent&) {
  Insert();
  EndModal(wxID_OK);
}

void InsertTemplate::OnColBeginDrag(wxListEvent& event) { event.Veto(); }

void InsertTemplate::OnTemplateModify(wxCommandEvent&) {
  qmMain* main = qmTemplateDialogMain(this);
  if (!main) return;
  const int selected = static_cast<int>(FirstSelectedRow(m_list));
  if (!main->EditTemplates(this, selected)) return;
  templates = main->GetTemplateData();
  m_list->DeleteAllItems();
  PopulateTemplateList();
}

void InsertTemplate::OnOK(wxCommandEvent&) {
  Insert();
  EndModal(wxID_OK);
}

void InsertTemplate::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
