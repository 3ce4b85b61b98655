// The toolbar customisation dialog and its restore dialog (see ToolbarCfg.h).
#include "ToolbarCfg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "CommandData.h"
#include "commandid.h"
#include "qmAuiManager.h"
#include "qmBitmapButton.h"
#include "qmCommandList.h"
#include "qmConfig.h"
#include "qmDefaultToolbars.h"
#include "qmMain.h"

class ToolbarCfg::Working : public wxClientData {
 public:
  explicit Working(std::unique_ptr<ToolBarAttr> attr) : copy(std::move(attr)) {}
  std::unique_ptr<ToolBarAttr> copy;
};

wxIMPLEMENT_DYNAMIC_CLASS(ToolbarCfg, qmDialog);

wxBEGIN_EVENT_TABLE(ToolbarCfg, qmDialog)
  EVT_CHOICE(qmID_TOOLBARCFG_TOOLBARS, ToolbarCfg::OnToolbarSelect)
  EVT_BUTTON(qmID_TOOLBARCFG_ADD_TOOLBAR, ToolbarCfg::OnAddNewToolbar)
  EVT_CHOICE(qmID_TOOLBARCFG_CATEGORY, ToolbarCfg::OnCategorySelect)
  EVT_LIST_COL_BEGIN_DRAG(qmID_TOOLBARCFG_COMMANDS, ToolbarCfg::OnListColBeginDrag)
  EVT_LIST_COL_END_DRAG(qmID_TOOLBARCFG_COMMANDS, ToolbarCfg::OnListColEndDrag)
  EVT_TEXT(qmID_TOOLBARCFG_FIND, ToolbarCfg::OnFilterCmdList)
  EVT_BUTTON(wxID_OK, ToolbarCfg::OnOK)
  EVT_BUTTON(wxID_CANCEL, ToolbarCfg::OnCancel)
  EVT_BUTTON(qmID_TOOLBARCFG_DEFAULTS, ToolbarCfg::OnRestoreDefaults)
  EVT_BUTTON(qmID_TOOLBARCFG_UP, ToolbarCfg::OnMoveItemUp)
  EVT_BUTTON(qmID_TOOLBARCFG_ADD, ToolbarCfg::OnAddCommands)
  EVT_BUTTON(qmID_TOOLBARCFG_REMOVE, ToolbarCfg::OnRemoveItems)
  EVT_BUTTON(qmID_TOOLBARCFG_DOWN, ToolbarCfg::OnMoveItemDown)
  EVT_BUTTON(qmID_TOOLBARCFG_DELETE, ToolbarCfg::OnDelSingleTB)
wxEND_EVENT_TABLE()

wxIMPLEMENT_DYNAMIC_CLASS(RestoreDefTB, qmDialog);

wxBEGIN_EVENT_TABLE(RestoreDefTB, qmDialog)
  EVT_BUTTON(wxID_OK, RestoreDefTB::OnOK)
  EVT_BUTTON(wxID_CANCEL, RestoreDefTB::OnCancel)
wxEND_EVENT_TABLE()

namespace {

// The categories of the command list; the first lists every command.
const char* const kToolbarCfgCategories[] = {"All Commands", "FILE",   "EDIT",      "SEARCH", "INSERT",
                                             "PROJECT",      "VIEW",   "FORMAT",    "COLUMN", "MACRO",
                                             "SCRIPTING",    "TOOLS",  "HELP"};

// The main window whose toolbars the dialog edits: `parent` or the window it belongs to, else
// the application's top window.
qmMain* ToolbarCfgMainWindow(wxWindow* parent) {
  for (wxWindow* w = parent; w; w = w->GetParent())
    if (auto* main = dynamic_cast<qmMain*>(w)) return main;
  return wxTheApp ? dynamic_cast<qmMain*>(wxTheApp->GetTopWindow()) : nullptr;
}

}  // namespace

int wxCALLBACK wxSortListFunction(wxIntPtr item1, wxIntPtr item2, wxIntPtr) {
  const auto* a = reinterpret_cast<const CommandData*>(item1);
  const auto* b = reinterpret_cast<const CommandData*>(item2);
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  return a->GetCmdName().compare(b->GetCmdName());
}

// ---- making the dialog ----

ToolbarCfg::ToolbarCfg(wxWindow* parent, wxString name, int id, const wxString& caption, const wxPoint& position,
                       const wxSize& size, long style) {
  Create(parent, id, caption, position, size, style);
  toolbarName = name;
  PrepareToolbarMap();
  PrepareCommandList();
}

ToolbarCfg::~ToolbarCfg() {
  DeleteCmdList();
  DeleteToolBars();
  DeleteDefaultTBMap();
  commandMap.reset();
}

bool ToolbarCfg::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& position,
                        const wxSize& size, long style) {
  main = ToolbarCfgMainWindow(parent);
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, position, size, style, "dialog")) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  const qmConfig* config = qmConfig::Instance();
  wxString configName = config ? config->lastToolbarConfig : wxString();
  if (configName.empty()) configName = _("Default");
  SetTitle(_("Toolbar Customization -") + _("[") + configName + _("]"));
  return true;
}

void ToolbarCfg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = new wxFlexGridSizer(1, 3, 0, 0);
  grid->AddGrowableRow(0);
  grid->AddGrowableCol(0);
  grid->AddGrowableCol(2);
  top->Add(grid, 1, wxGROW | wxALL, 5);

  // The toolbars and the chosen one's tools.
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(new wxStaticText(this, qmID_TOOLBARCFG_LABEL, _(" Toolbar:")), 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  auto* toolbarRow = new wxBoxSizer(wxHORIZONTAL);
  toolbarBox = new wxChoice(this, qmID_TOOLBARCFG_TOOLBARS);
  toolbarRow->Add(toolbarBox, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  deleteButton = qmCommandPictureButton(this, qmID_TOOLBARCFG_DELETE, ID_DELETE);
  toolbarRow->Add(deleteButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  left->Add(toolbarRow, 0, wxGROW);
  itemsList = new wxListCtrl(this, qmID_TOOLBARCFG_ITEMS, wxDefaultPosition, wxSize(240, 380), wxLC_REPORT);
  qmShowCommandImages(itemsList);
  itemsList->InsertColumn(0, _("Toolbar Items"), wxLIST_FORMAT_LEFT, 240);
  itemsList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &ToolbarCfg::OnToolbarItemDblClick, this);
  left->Add(itemsList, 1, wxGROW | wxALL, 5);
  left->Add(new wxStaticText(this, qmID_TOOLBARCFG_LABEL, _("   New Toolbar:")), 0, wxALIGN_LEFT | wxLEFT | wxRIGHT, 5);
  auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
  nameField = new wxTextCtrl(this, qmID_TOOLBARCFG_NAME, wxString(), wxDefaultPosition, wxSize(150, -1));
  nameRow->Add(nameField, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  nameRow->Add(new wxButton(this, qmID_TOOLBARCFG_ADD_TOOLBAR, _("Add")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  left->Add(nameRow, 0, wxGROW);
  grid->Add(left, 1, wxGROW);

  // The buttons between the lists.
  auto* middle = new wxBoxSizer(wxVERTICAL);
  middle->AddStretchSpacer();
  const int ids[] = {qmID_TOOLBARCFG_UP, qmID_TOOLBARCFG_ADD, qmID_TOOLBARCFG_REMOVE, qmID_TOOLBARCFG_DOWN};
  const int commands[] = {ID_UP, ID_BACK, ID_FORWARD, ID_DOWN};
  for (int i = 0; i < 4; ++i)
    middle->Add(qmCommandPictureButton(this, ids[i], commands[i]), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
  middle->AddStretchSpacer();
  grid->Add(middle, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

  // The commands to take tools from.
  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* categoryRow = new wxBoxSizer(wxHORIZONTAL);
  categoryRow->Add(new wxStaticText(this, qmID_TOOLBARCFG_LABEL, _("Command Group:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
  wxArrayString categories;
  for (const char* text : kToolbarCfgCategories) categories.Add(wxGetTranslation(text));
  categoryBox = new wxChoice(this, qmID_TOOLBARCFG_CATEGORY, wxDefaultPosition, wxDefaultSize, categories);
  categoryBox->SetSelection(0);
  categoryRow->Add(categoryBox, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  right->Add(categoryRow, 0, wxGROW);
  cmdList = new wxListCtrl(this, qmID_TOOLBARCFG_COMMANDS, wxDefaultPosition, wxSize(250, 350),
                           wxLC_REPORT | wxLC_NO_SORT_HEADER);
  qmShowCommandImages(cmdList);
  cmdList->InsertColumn(0, _("Commands"), wxLIST_FORMAT_LEFT, 180);
  cmdList->InsertColumn(1, _("Group"), wxLIST_FORMAT_LEFT, 100);
  right->Add(cmdList, 1, wxGROW | wxALL, 5);
  auto* findRow = new wxBoxSizer(wxHORIZONTAL);
  findRow->Add(new wxStaticText(this, qmID_TOOLBARCFG_LABEL, _("Find Command: ")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  findField = new wxTextCtrl(this, qmID_TOOLBARCFG_FIND, wxString(), wxDefaultPosition, wxSize(140, -1));
  findRow->Add(findField, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  right->Add(findRow, 0, wxGROW);
  grid->Add(right, 1, wxGROW);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(qmOkCancelButtons(this), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  buttons->Add(new wxButton(this, qmID_TOOLBARCFG_DEFAULTS, _("Defaults")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

// ---- the working copies ----

ToolBarAttr* ToolbarCfg::WorkingCopy(int entry) const {
  if (!toolbarBox || entry < 0 || entry >= static_cast<int>(toolbarBox->GetCount())) return nullptr;
  auto* working = dynamic_cast<Working*>(toolbarBox->GetClientObject(static_cast<unsigned>(entry)));
  return working ? working->copy.get() : nullptr;
}

ToolBarAttr* ToolbarCfg::SelectedToolbar() const { return toolbarBox ? WorkingCopy(toolbarBox->GetSelection()) : nullptr; }

void ToolbarCfg::AppendToolbar(const wxString& name, std::unique_ptr<ToolBarAttr> copy) {
  toolbarBox->Append(name, new Working(std::move(copy)));
}

void ToolbarCfg::PrepareToolbarMap() {
  if (!toolbarBox) return;
  DeleteToolBars();
  if (main) {
    toolbarNames = main->GetToolBarNames();
    const std::vector<ToolBarAttr*> records = main->GetToolBarAttr(toolbarNames);
    for (size_t i = 0; i < toolbarNames.size(); ++i) {
      auto copy = std::make_unique<ToolBarAttr>();
      if (i < records.size() && records[i]) {
        copy->SetTB(records[i]->GetTB());
        copy->SetUserTB(records[i]->GetUserTB());
      }
      int position = 0;
      for (const ToolStruct* tool : main->GetToolBarItems(toolbarNames[i]))
        if (tool) copy->SetTool(position++, *tool);
      AppendToolbar(toolbarNames[i], std::move(copy));
    }
  }
  const wxString shown = toolbarName.empty() ? wxString("Main") : toolbarName;
  int entry = toolbarBox->GetCount() > 0 ? 0 : wxNOT_FOUND;
  for (unsigned i = 0; i < toolbarBox->GetCount(); ++i) {
    if (toolbarBox->GetString(i).CmpNoCase(shown) == 0) {
      entry = static_cast<int>(i);
      break;
    }
  }
  toolbarBox->SetSelection(entry);
  UpdateToolsList(entry);
}

void ToolbarCfg::DeleteToolBars() {
  // The box owns the entries' working copies and releases them with the entries.
  if (toolbarBox) toolbarBox->Clear();
}

void ToolbarCfg::ShiftUp(ToolBarAttr* toolbar, int position) {
  if (!toolbar) return;
  ToolBarAttr::Tools& tools = toolbar->GetTools();
  const int count = static_cast<int>(tools.size());
  if (position < 0 || position >= count) return;
  for (int i = position; i + 1 < count; ++i) tools[i] = std::move(tools[i + 1]);
  tools.erase(count - 1);
}

void ToolbarCfg::ShiftDown(ToolBarAttr* toolbar, ToolStruct* item, int position) {
  std::unique_ptr<ToolStruct> owned(item);
  if (!toolbar || !owned) return;
  ToolBarAttr::Tools& tools = toolbar->GetTools();
  const int count = static_cast<int>(tools.size());
  if (position < 0 || position > count) return;
  for (int i = count; i > position; --i) tools[i] = std::move(tools[i - 1]);
  tools[position] = std::move(owned);
}

// ---- the two lists ----

std::vector<long> ToolbarCfg::SelectedRows(wxListCtrl* list) {
  std::vector<long> rows;
  if (!list) return rows;
  for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
       row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    rows.push_back(row);
  return rows;
}

void ToolbarCfg::SelectRows(wxListCtrl* list, const std::vector<long>& rows, bool scroll) {
  for (long row : rows) {
    if (row < 0 || row >= list->GetItemCount()) continue;
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    if (scroll) list->EnsureVisible(row);
  }
}

void ToolbarCfg::UpdateToolsList(int entry) {
  if (!itemsList) return;
  itemsList->DeleteAllItems();
  ToolBarAttr* toolbar = WorkingCopy(entry);
  if (!toolbar) return;
  for (const auto& slot : toolbar->GetTools())
    itemsList->InsertItem(slot.first, slot.second->label, qmCommandRowImage(slot.second->idName));
}

void ToolbarCfg::DeleteCmdList() { qmDeleteCommandRows(cmdList); }

void ToolbarCfg::PrepareCommandList(bool typing) {
  if (!cmdList || !categoryBox || !findField || !itemsList) return;
  qmCommandListFilter filter;
  // Combo boxes are offered by the category, not while the find text is typed.
  filter.kinds = typing ? std::vector<wxString>{"Button", "Check"} : std::vector<wxString>{"Button", "Check", "Combo"};
  filter.category = categoryBox->GetStringSelection();
  filter.allCommands = wxGetTranslation("All Commands");
  filter.find = findField->GetValue();
  filter.taken = qmCommandListTaken(itemsList);
  qmFillCommandList(cmdList, filter);
  if (!typing) cmdList->SortItems(wxSortListFunction, 0);
}

// ---- handlers ----

void ToolbarCfg::OnToolbarSelect(wxCommandEvent&) {
  UpdateToolsList(toolbarBox->GetSelection());
  PrepareCommandList();
}

void ToolbarCfg::OnCategorySelect(wxCommandEvent&) { PrepareCommandList(); }

void ToolbarCfg::OnFilterCmdList(wxCommandEvent&) { PrepareCommandList(true); }

void ToolbarCfg::OnListColBeginDrag(wxListEvent& event) { event.Skip(); }

void ToolbarCfg::OnListColEndDrag(wxListEvent& event) {
  const int columns = cmdList->GetColumnWidth(0) + cmdList->GetColumnWidth(1);
  const wxSize list = cmdList->GetSize();
  const wxSize dialog = GetSize();
  SetSize(dialog.x + columns - list.x, dialog.y);
  cmdList->SetSize(columns, list.y);
  cmdList->Refresh();
  event.Skip();
}

void ToolbarCfg::OnToolbarItemDblClick(wxListEvent& event) { event.Skip(); }

void ToolbarCfg::OnAddCommands(wxCommandEvent&) {
  ToolBarAttr* toolbar = SelectedToolbar();
  if (!toolbar) return;
  const std::vector<long> itemRows = SelectedRows(itemsList);
  int anchor = itemRows.empty() ? static_cast<int>(toolbar->GetTools().size()) - 1 : static_cast<int>(itemRows[0]);
  const std::vector<long> commandRows = SelectedRows(cmdList);
  const int first = anchor + 1;
  for (long row : commandRows) {
    const auto* data = reinterpret_cast<const CommandData*>(cmdList->GetItemData(row));
    if (!data) continue;
    auto* tool = new ToolStruct;
    tool->label = data->GetCmdName();
    tool->idName = data->GetCmdId();
    tool->description = data->GetDesc();
    tool->type = ToolStruct::FromLongStr(data->GetCmdType());
    ShiftDown(toolbar, tool, ++anchor);
  }
  UpdateToolsList(toolbarBox->GetSelection());
  PrepareCommandList();
  std::vector<long> added;
  for (int position = first; position <= anchor; ++position) added.push_back(position);
  SelectRows(itemsList, added, true);
  const long count = cmdList->GetItemCount();
  long select = 0;
  if (commandRows.size() < 2) {
    select = commandRows.empty() ? 0 : commandRows[0];
    if (select >= count) select = count - 1;
  }
  SelectRows(cmdList, {select}, true);
}

void ToolbarCfg::OnRemoveItems(wxCommandEvent&) {
  ToolBarAttr* toolbar = SelectedToolbar();
  if (!toolbar) return;
  std::vector<long> rows = SelectedRows(itemsList);
  // From the last one up, so that the rows still to go keep their positions.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) ShiftUp(toolbar, static_cast<int>(*row));
  UpdateToolsList(toolbarBox->GetSelection());
  PrepareCommandList();
}

void ToolbarCfg::OnMoveItemUp(wxCommandEvent&) {
  ToolBarAttr* toolbar = SelectedToolbar();
  if (!toolbar) return;
  std::vector<long> rows = SelectedRows(itemsList);
  if (std::find(rows.begin(), rows.end(), 0L) != rows.end()) return;
  ToolBarAttr::Tools& tools = toolbar->GetTools();
  for (long& row : rows) {
    std::swap(tools[static_cast<int>(row)], tools[static_cast<int>(row) - 1]);
    --row;
  }
  UpdateToolsList(toolbarBox->GetSelection());
  SelectRows(itemsList, rows, false);
}

void ToolbarCfg::OnMoveItemDown(wxCommandEvent&) {
  ToolBarAttr* toolbar = SelectedToolbar();
  if (!toolbar) return;
  std::vector<long> rows = SelectedRows(itemsList);
  const long last = itemsList->GetItemCount() - 1;
  if (std::find(rows.begin(), rows.end(), last) != rows.end()) return;
  ToolBarAttr::Tools& tools = toolbar->GetTools();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    std::swap(tools[static_cast<int>(*row)], tools[static_cast<int>(*row) + 1]);
    ++*row;
  }
  UpdateToolsList(toolbarBox->GetSelection());
  SelectRows(itemsList, rows, false);
}

void ToolbarCfg::OnAddNewToolbar(wxCommandEvent&) {
  wxString name = nameField->GetValue();
  name.Trim(true).Trim(false);
  name.MakeUpper();
  for (unsigned i = 0; i < toolbarBox->GetCount(); ++i) {
    if (toolbarBox->GetString(i).CmpNoCase(name) == 0) {
      wxMessageBox(_("Toolbar ") + name + _(" already exists"), _("Toolbar Exists!"), wxOK | wxICON_EXCLAMATION, this);
      return;
    }
  }
  if (name.empty()) return;
  auto copy = std::make_unique<ToolBarAttr>();
  copy->SetUserTB(true);
  AppendToolbar(name, std::move(copy));
  toolbarBox->SetSelection(static_cast<int>(toolbarBox->GetCount()) - 1);
  itemsList->DeleteAllItems();
  PrepareCommandList();
}

void ToolbarCfg::OnDelSingleTB(wxCommandEvent&) {
  const int entry = toolbarBox->GetSelection();
  if (entry == wxNOT_FOUND) return;
  wxMessageDialog ask(this, _("Are you sure you want to delete ") + toolbarBox->GetString(entry) + _(" ?"),
                      _("Confirm Delete"), wxYES_NO | wxICON_QUESTION);
  if (ask.ShowModal() != wxID_YES) return;
  toolbarBox->Delete(static_cast<unsigned>(entry));
  itemsList->DeleteAllItems();
  if (toolbarBox->GetCount() == 0) return;
  toolbarBox->SetSelection(0);
  UpdateToolsList(0);
  PrepareCommandList();
}

void ToolbarCfg::OnRestoreDefaults(wxCommandEvent&) {
  SetTBRestoreFlags(false, false);
  {
    RestoreDefTB ask(this, this, qmID_RESTOREDEFTB, _("Restore Default Toolbars"), wxDefaultPosition,
                     wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    if (ask.ShowModal() != wxID_OK) return;
  }
  LoadDefaultToolBar(qmDefaultToolbarText);
  if (removeUser) {
    for (int entry = static_cast<int>(toolbarBox->GetCount()) - 1; entry >= 0; --entry)
      if (ToolBarAttr* copy = WorkingCopy(entry); copy && copy->GetUserTB()) toolbarBox->Delete(static_cast<unsigned>(entry));
  }
  if (restoreDefaults && defaultToolBars) {
    for (const auto& entry : *defaultToolBars) {
      if (!entry.second) continue;
      ToolBarAttr* target = nullptr;
      for (unsigned i = 0; i < toolbarBox->GetCount() && !target; ++i)
        if (toolbarBox->GetString(i).CmpNoCase(entry.first) == 0) target = WorkingCopy(static_cast<int>(i));
      if (target) {
        target->GetTools().clear();
      } else {
        auto copy = std::make_unique<ToolBarAttr>();
        copy->SetTB(entry.second->GetTB());
        copy->SetUserTB(entry.second->GetUserTB());
        target = copy.get();
        AppendToolbar(entry.first, std::move(copy));
      }
      for (const auto& slot : entry.second->GetTools()) target->AddTool(*slot.second);
    }
  }
  itemsList->DeleteAllItems();
  if (toolbarBox->GetCount() > 0) {
    toolbarBox->SetSelection(0);
    UpdateToolsList(0);
  }
  PrepareCommandList();
  DeleteDefaultTBMap();
  commandMap.reset();
}

void ToolbarCfg::OnOK(wxCommandEvent&) {
  toolbarNames = toolbarBox->GetStrings();
  std::vector<ToolBarAttr*> records;
  for (unsigned i = 0; i < toolbarBox->GetCount(); ++i) records.push_back(WorkingCopy(static_cast<int>(i)));
  if (main) {
    // The toolbars added here have no window until the rebuild below makes one, and a new
    // window starts hidden: one the user has made and given tools is shown then. Every toolbar
    // that had a window keeps its state.
    std::vector<wxString> added;
    for (size_t i = 0; i < records.size() && i < toolbarNames.size(); ++i)
      if (records[i] && records[i]->GetUserTB() && !records[i]->GetTB() && !records[i]->GetTools().empty())
        added.push_back(toolbarNames[i]);
    main->SetToolBarNames(toolbarNames, records);
    for (size_t i = 0; i < toolbarNames.size(); ++i) {
      std::vector<ToolStruct*> tools;
      if (records[i])
        for (auto& slot : records[i]->GetTools()) tools.push_back(slot.second.get());
      main->SetToolBarItems(toolbarNames[i], tools);
    }
    main->HandleToolbarIconSize();
    if (!added.empty()) {
      auto& aui = main->GetAuiManager();
      for (const wxString& name : added) {
        wxAuiPaneInfo& pane = aui.GetPane(name);
        if (pane.IsOk() && pane.window) pane.Show();
      }
      aui.Update();
    }
    if (!main->FlushToolbarCfg()) main->ReportUnwrittenToolbarFile();
    main->CreateMenuBar();
  }
  SetReturnCode(0);
  EndDialog(0);
}

void ToolbarCfg::OnCancel(wxCommandEvent&) {
  SetReturnCode(1);
  EndDialog(1);
}

// ---- the built-in toolbars ----

void ToolbarCfg::LoadDefaultToolBar(const wchar_t* text) {
  commandMap = std::make_unique<ToolbarCommandMap>(qmToolbarCommands());
  if (!text || !*text) return;
  ToolBarMap read;
  qmReadToolbarText(wxString(text), *commandMap, read);
  defaultToolBars = std::make_unique<ToolBarMap>();
  for (auto& entry : read) {
    if (!entry.second) continue;
    // The dialog's separators carry no command and the word as it stands.
    for (auto& slot : entry.second->GetTools()) {
      if (slot.second->type != ToolStruct::Separator) continue;
      slot.second->idName.clear();
      slot.second->label = "Separator";
      slot.second->description.clear();
    }
    (*defaultToolBars)[entry.first.Upper()] = std::move(entry.second);
  }
}

bool ToolbarCfg::ReadToolLine(const wchar_t* line, wxString& name, wchar_t& type, bool& closing, wxString& cmdId) {
  return wxReadToolLine(line, name, type, closing, cmdId);
}

void ToolbarCfg::DeleteDefaultTBMap() { defaultToolBars.reset(); }

// ---- the restore dialog ----

RestoreDefTB::RestoreDefTB(wxWindow* parent, ToolbarCfg* cfg, int id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
    : toolbarCfg(cfg) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, pos, size, style);
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* question = new wxStaticText(this, wxID_STATIC, _("Are you sure you want to restore default toolbar configuration?"));
  question->Wrap(300);
  top->Add(question, 0, wxALL, 10);
  restoreDefaultsBox = new wxCheckBox(this, wxID_ANY, _("Restore default toolbars"));
  top->Add(restoreDefaultsBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
  removeUserBox = new wxCheckBox(this, wxID_ANY, _("Remove user toolbars"));
  top->Add(removeUserBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
  top->Add(qmOkCancelButtons(this), 0, wxALIGN_RIGHT | wxALL, 5);
  Fit();
  Centre(wxBOTH);
}

void RestoreDefTB::OnOK(wxCommandEvent&) {
  if (toolbarCfg) toolbarCfg->SetTBRestoreFlags(removeUserBox->GetValue(), restoreDefaultsBox->GetValue());
  SetReturnCode(wxID_OK);
  EndDialog(wxID_OK);
}

void RestoreDefTB::OnCancel(wxCommandEvent&) {
  if (toolbarCfg) toolbarCfg->SetTBRestoreFlags(false, false);
  SetReturnCode(wxID_CANCEL);
  EndDialog(wxID_CANCEL);
}

// ---- the main window's maker ----

void qmShowToolbarCfg(wxWindow* parent, const wxString& toolbarName, int id, const wxString& caption,
                      const wxPoint& position, const wxSize& size, long style) {
  auto* dialog = new ToolbarCfg(parent, toolbarName, id, caption, position, size, style);
  dialog->ShowModal();
  dialog->Destroy();
}
