// The open documents pane: its layout, the filter field and its drop-down list, Enter on a name,
// the tree's tooltips, and the main window's panel that keeps one tree item per view.
#include "qmOpenDocCtrl.h"

#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>

#include "korComboBox.h"
#include "ThemeColorsWx.h"
#include "qmDocument.h"
#include "qmDropTarget.h"
#include "qmToolTip.h"
#include "qmTreeCtrl.h"
#include "qmView.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmOpenDocCtrl, korThemes::korPanel);

wxBEGIN_EVENT_TABLE(qmOpenDocCtrl, korThemes::korPanel)
  EVT_WINDOW_DESTROY(qmOpenDocCtrl::OnWindowDestroy)
  EVT_SIZE(qmOpenDocCtrl::OnSize)
wxEND_EVENT_TABLE()

qmOpenDocCtrl::qmOpenDocCtrl() { Init(); }

qmOpenDocCtrl::qmOpenDocCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  Init();
  Create(parent, id, pos, size, style);
}

qmOpenDocCtrl::~qmOpenDocCtrl() = default;

void qmOpenDocCtrl::Init() {
  tree_ = nullptr;
  container_ = nullptr;
  combo_ = nullptr;
  list_ = nullptr;
  filter_.clear();
}

bool qmOpenDocCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  if (!korThemes::korPanel::Create(0, parent, id, pos, size, style)) return false;
  Init();
  toolTip_ = std::make_unique<qmToolTipGeneric>();
  tree_ = new qmTreeCtrl(0, this, id, wxDefaultPosition, wxDefaultSize,
                         wxBORDER_NONE | wxTR_FULL_ROW_HIGHLIGHT | wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxTR_NO_LINES);
  tree_->Bind(wxEVT_MOTION, &qmOpenDocCtrl::OnTreeCtrlMouseMotion, this);
  tree_->Bind(wxEVT_LEAVE_WINDOW, &qmOpenDocCtrl::OnTreeCtrlMouseLeaveWindow, this);
  BuildOnFirstShow(this);
  return true;
}

void qmOpenDocCtrl::MakeControls() {
  const wxWindowID id = GetId();
  // Hidden at once, the list never shows before the field asks for it.
  list_ = new wxListBox(this, id + 2);
  list_->Hide();
  container_ = new korThemes::korComboBoxOutlineContainer(0, this, id + 1, wxString(), wxDefaultPosition,
                                                          wxSize(-1, korThemes::GetComboBoxHeight()), 0, nullptr,
                                                          wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  combo_ = container_->GetComboBox();
  combo_->Bind(wxEVT_TEXT, &qmOpenDocCtrl::OnComboBoxUpdate, this);
  combo_->Bind(wxEVT_TEXT_ENTER, &qmOpenDocCtrl::OnEnterText, this);
  list_->Bind(wxEVT_KEY_DOWN, &qmOpenDocCtrl::OnCharText, this);
}

void qmOpenDocCtrl::ControlsThemed() { PlaceControls(); }

void qmOpenDocCtrl::OnSize(wxSizeEvent& event) {
  event.Skip();
  PlaceControls();
}

void qmOpenDocCtrl::PlaceControls() {
  if (!tree_ || !list_ || !container_ || !combo_) return;
  const wxSize client = GetClientSize();
  const int m = korThemes::GetDefaultMargin(), h = korThemes::GetComboBoxHeight();
  const int width = std::max(client.x - 2 * m, 0);
  container_->SetSize(m, m, width, h);
  const int height = std::max(client.y - (h + 3 * m), 0);
  tree_->SetSize(m, h + 2 * m, width, height);
  list_->SetSize(m, h + 2 * m, width, height);
}

void qmOpenDocCtrl::OnComboBoxUpdate(wxCommandEvent& event) {
  if (event.GetEventType() != wxEVT_TEXT) return;
  if (combo_ && combo_->GetSelection() != wxNOT_FOUND) {
    UpdatedComboBox(filter_);
    combo_->SetFocus();
  } else {
    UpdatedComboBox(wxString());
  }
}

void qmOpenDocCtrl::UpdatedComboBox(wxString filter) {
  if (!combo_ || !tree_ || !list_) return;
  if (filter.empty()) filter = combo_->GetValue().Lower();
  if (filter.empty()) return;
  // Deleting entries must not change the typed text.
  const wxString typed = combo_->GetValue();
  const long insertion = combo_->GetInsertionPoint();
  for (int i = static_cast<int>(combo_->GetCount()) - 1; i >= 0; --i) combo_->Delete(i);
  const wxTreeItemId root = tree_->GetRootItem();
  if (root.IsOk()) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree_->GetFirstChild(root, cookie); child.IsOk(); child = tree_->GetNextChild(root, cookie))
      if (tree_->GetItemText(child).Lower().Contains(filter)) combo_->Append(tree_->GetItemText(child));
    filter_ = filter;
  }
  if (combo_->GetValue() != typed) {
    combo_->ChangeValue(typed);
    combo_->SetInsertionPoint(insertion);
  }
}

void qmOpenDocCtrl::OnEnterText(wxCommandEvent&) {
  if (!tree_ || !list_ || !combo_) return;
  const wxString text = combo_->GetValue();
  if (text.empty()) return;
  const wxTreeItemId root = tree_->GetRootItem();
  if (!root.IsOk()) return;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree_->GetFirstChild(root, cookie); child.IsOk(); child = tree_->GetNextChild(root, cookie))
    if (tree_->GetItemText(child) == text) {
      tree_->SetFocus();
      SelectOpenFile(text, child);
      return;
    }
}

void qmOpenDocCtrl::SetFocus() {
  BuildControls();
  if (combo_ && wxTheApp && wxTheApp->IsMainLoopRunning()) combo_->SetFocus();
}

void qmOpenDocCtrl::SetDropTarget(wxDropTarget* target) {
  korThemes::korPanel::SetDropTarget(target);
  if (tree_) tree_->SetDropTarget(new qmDropTarget(qmWin(), nullptr));
}

void qmOpenDocCtrl::SelectOpenFile(const wxString&, const wxTreeItemId& item) {
  if (!tree_ || !item.IsOk()) return;
  tree_->UnselectAll();
  tree_->SelectItem(item);
  tree_->ActivateOpenDoc(item);
}

void qmOpenDocCtrl::ShowTree(bool showTree) {
  BuildControls();
  if (!tree_ || !list_) return;
  wxWindow* shown = showTree ? static_cast<wxWindow*>(tree_) : list_;
  wxWindow* hidden = showTree ? static_cast<wxWindow*>(list_) : tree_;
  const bool hadFocus = wxWindow::FindFocus() == hidden;
  hidden->Hide();
  shown->Show();
  if (hadFocus) shown->SetFocus();
}

void qmOpenDocCtrl::OnCharText(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_TAB) {
    if (list_ && list_->IsShown())
      list_->SetFocus();
    else if (tree_)
      tree_->SetFocus();
  } else if (key == WXK_UP && list_) {
    if (list_->GetSelection() > 0) list_->SetSelection(list_->GetSelection() - 1);
  } else if (key == WXK_DOWN && list_) {
    if (list_->GetSelection() + 1 < static_cast<int>(list_->GetCount())) list_->SetSelection(list_->GetSelection() + 1);
  } else if (key == WXK_F4 && tree_) {
    tree_->SetFocus();
  } else {
    event.Skip();
  }
}

void qmOpenDocCtrl::HideToolTip() {
  if (toolTip_) toolTip_->OnPrePopup();
}

void qmOpenDocCtrl::OnTreeCtrlMouseMotion(wxMouseEvent& event) {
  event.Skip();
  if (!tree_ || !toolTip_) return;
  int flags = 0;
  const wxTreeItemId item = tree_->HitTest(event.GetPosition(), flags);
  qmToolTipText tip;
  qmTopen* record = tree_->GetOpenRecord(item);
  if (record && record->m_doc && !(flags & wxTREE_HITTEST_ONITEMBUTTON) && !event.LeftIsDown()) {
    tip.lines.push_back(record->m_doc->GetFilename());
    const int image = tree_->GetItemImage(item);
    if (wxImageList* images = tree_->GetImageList(); images && image >= 0 && image < images->GetImageCount())
      tip.image = images->GetBitmap(image);
  }
  toolTip_->OnMouseMotionEvent(tree_, event, tip, 0);
}

void qmOpenDocCtrl::OnTreeCtrlMouseLeaveWindow(wxMouseEvent& event) {
  event.Skip();
  if (toolTip_) toolTip_->OnMouseLeaveWindow(event);
}

void qmOpenDocCtrl::OnWindowDestroy(wxWindowDestroyEvent& event) {
  event.Skip();
  if (event.GetWindow() != this) return;
  if (toolTip_) toolTip_->OnDestroyEvent(event);
  tree_ = nullptr;
  combo_ = nullptr;
}

// ---- the main window's panel ----

qmOpenDocTreePanel::qmOpenDocTreePanel(qmTreeCtrl& tree) : tree_(&tree) {}

wxTreeItemId qmOpenDocTreePanel::Find(wxView* view) const {
  if (!tree_) return wxTreeItemId();
  const wxTreeItemId root = tree_->GetRootItem();
  if (!root.IsOk() || !view) return wxTreeItemId();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree_->GetFirstChild(root, cookie); child.IsOk(); child = tree_->GetNextChild(root, cookie))
    if (qmTopen* record = tree_->GetOpenRecord(child); record && record->m_view == view) return child;
  return wxTreeItemId();
}

void qmOpenDocTreePanel::AppendView(wxView* view, const wxString& label) {
  auto* editorView = dynamic_cast<qmView*>(view);
  if (!tree_ || !editorView || Find(view).IsOk()) return;
  if (!tree_->GetRootItem().IsOk()) tree_->AddRoot(_("Open Docs"));
  auto* record = new qmTopen(dynamic_cast<qmDocument*>(view->GetDocument()), editorView);
  const wxTreeItemId item = tree_->AppendItem(tree_->GetRootItem(), label, 2, -1, record);
  tree_->UnselectAll();
  tree_->SelectItem(item);
}

bool qmOpenDocTreePanel::RemoveView(wxView* view) {
  const wxTreeItemId item = Find(view);
  if (!item.IsOk()) return false;
  tree_->Delete(item);
  return true;
}

void qmOpenDocTreePanel::SelectView(wxView* view) {
  const wxTreeItemId item = Find(view);
  if (!item.IsOk()) return;
  tree_->UnselectAll();
  tree_->SelectItem(item);
}

std::vector<wxView*> qmOpenDocTreePanel::Views() {
  std::vector<wxView*> views;
  if (!tree_) return views;
  const wxTreeItemId root = tree_->GetRootItem();
  if (!root.IsOk()) return views;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree_->GetFirstChild(root, cookie); child.IsOk(); child = tree_->GetNextChild(root, cookie))
    if (qmTopen* record = tree_->GetOpenRecord(child); record && record->m_view) views.push_back(record->m_view);
  return views;
}

void qmOpenDocTreePanel::Relabel(wxView* view, const wxString& label) {
  const wxTreeItemId item = Find(view);
  if (item.IsOk() && tree_->GetItemText(item) != label) tree_->SetItemText(item, label);
}

void qmOpenDocTreePanel::RelabelAll(const std::function<wxString(wxView*)>& labelOf) {
  if (!tree_) return;
  const wxTreeItemId root = tree_->GetRootItem();
  if (!root.IsOk()) return;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree_->GetFirstChild(root, cookie); child.IsOk(); child = tree_->GetNextChild(root, cookie)) {
    qmTopen* record = tree_->GetOpenRecord(child);
    if (!record || !record->m_view) continue;
    const wxString label = labelOf(record->m_view);
    if (tree_->GetItemText(child) != label) tree_->SetItemText(child, label);
  }
}

void qmOpenDocTreePanel::Sort() {
  if (tree_ && tree_->GetRootItem().IsOk()) tree_->SortChildren(tree_->GetRootItem());
}
