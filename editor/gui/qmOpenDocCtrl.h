// The open documents pane of the side notebook's "Open" page: a filter field over a tree with
// one item per open editor view. The field's drop-down list narrows to the documents whose
// names hold the typed text; Enter on a name brings its document forward. The tree is made with
// the pane; the field and its list when the page is first shown (or a caller asks for them).
#pragma once
#include <functional>
#include <memory>

#include <wx/treebase.h>
#include <wx/weakref.h>

#include "korContainers.h"
#include "qmDeferredControls.h"
#include "qmMain.h"

class qmTreeCtrl;
class qmToolTipGeneric;
class wxListBox;
class wxDropTarget;
namespace korThemes {
class korComboBox;
class korComboBoxOutlineContainer;
}  // namespace korThemes

class qmOpenDocCtrl : public korThemes::korPanel, public qmDeferredControls {
 public:
  qmOpenDocCtrl();
  qmOpenDocCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
  ~qmOpenDocCtrl() override;
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);
  void Init();

  // Refills the drop-down list with the items holding `filter` (empty: the field's text).
  void UpdatedComboBox(wxString filter);
  void SetFocus() override;
  // The pane takes `target`; its tree gets a drop target of the same main window.
  void SetDropTarget(wxDropTarget* target) override;
  void SelectOpenFile(const wxString& name, const wxTreeItemId& item);
  void ShowTree(bool showTree);
  void OnCharText(wxKeyEvent& event);
  void HideToolTip();

  qmTreeCtrl* GetTree() const { return tree_; }
  // The field and its list, made now when they are not made yet.
  korThemes::korComboBox* GetComboBox() {
    BuildControls();
    return combo_;
  }
  wxListBox* GetListBox() {
    BuildControls();
    return list_;
  }

  void OnComboBoxUpdate(wxCommandEvent& event);
  void OnEnterText(wxCommandEvent& event);

 private:
  void MakeControls() override;
  void ControlsThemed() override;
  void PlaceControls();
  void OnSize(wxSizeEvent& event);
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  void OnTreeCtrlMouseMotion(wxMouseEvent& event);
  void OnTreeCtrlMouseLeaveWindow(wxMouseEvent& event);

  qmTreeCtrl* tree_ = nullptr;
  korThemes::korComboBoxOutlineContainer* container_ = nullptr;
  korThemes::korComboBox* combo_ = nullptr;
  wxListBox* list_ = nullptr;
  wxString filter_;
  std::unique_ptr<qmToolTipGeneric> toolTip_;

  wxDECLARE_DYNAMIC_CLASS(qmOpenDocCtrl);
  wxDECLARE_EVENT_TABLE();
};

// The main window's open-documents panel over the pane's tree.
class qmOpenDocTreePanel : public qmOpenDocPanel {
 public:
  // The panel does nothing once the tree has gone.
  explicit qmOpenDocTreePanel(qmTreeCtrl& tree);
  bool HasView(wxView* view) override { return Find(view).IsOk(); }
  void AppendView(wxView* view, const wxString& label) override;
  bool RemoveView(wxView* view) override;
  void SelectView(wxView* view) override;
  std::vector<wxView*> Views() override;
  void Relabel(wxView* view, const wxString& label) override;
  // One pass over the items, however many there are.
  void RelabelAll(const std::function<wxString(wxView*)>& labelOf) override;
  void Sort() override;

 private:
  wxTreeItemId Find(wxView* view) const;
  wxWeakRef<qmTreeCtrl> tree_;
};
