// The "XML Manager" pane: the active XML document as a tree of nodes with a grid of the selected
// element's attributes, parsed from the document's working file and kept per document.
#pragma once
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <map>

#include "korBitmapButton.h"
#include "korButton.h"
#include "korComboBox.h"
#include "korContainers.h"
#include "korGrid.h"
#include "korTreeCtrl.h"
#include "qmDeferredControls.h"
#include "qmXmlCache.h"

class qmDocument;
class XmlManager;
class wxImageList;

// The record of a tree item: the node it shows.
class qmXmlTreeItemData : public wxTreeItemData {
 public:
  wxTreeItemId parentItem;
  xmlNodePtr node = nullptr;  // null for the "Attributes" group item
  wxString label;
  bool hasChildren = false;
  bool elementWithChildren = false;
};

bool UpdateXml(XmlManager& pane, qmXmlCache* cache);

class XmlManager : public korThemes::korPanel, public qmXmlGauge, public qmDeferredControls {
 public:
  XmlManager();
  XmlManager(wxWindow* parent, int id);
  ~XmlManager() override;
  void Init();
  // Makes the pane; its search box, tree, grid and gauge are made when it is first shown or
  // has a document to show.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  void LoadSettings();
  void SetSettings();
  void InitAccelerators();

  // Whether a document counts as XML (its extension, else its language).
  static bool ParseExt(const wxString& path);
  bool ParseExt(qmDocument* doc, bool fromFileState);
  qmXmlCache* IsCacheFor(qmDocument* doc);
  void OnDocClose(qmDocument* doc);
  void OnSetOrUpdate(int action, qmDocument* doc);
  void SetOrUpdate(qmDocument* doc, bool flag);
  void ForceSetOrUpdate(qmDocument* doc, bool flag);
  void CacheUpdate(bool suspend);
  void ShowProgress(bool show);

  // The tree (Part of the display): items are made when their parent expands.
  bool OnColOrEx(wxTreeItemId item, bool expand);
  wxTreeItemId InsertItemInTree(wxTreeItemId parent, wxString label, int icon, unsigned elementWithChildren,
                                void* node, int hasChildren, wxTreeItemId previous);
  void OnLstAttr(wxTreeItemId item);
  wxTreeItemId FindItemByData(void* node, wxTreeItemId start, bool recursive);
  void ShowErrorList(const wxString& message);

  // Made first when they are not made yet.
  korThemes::korTreeCtrl* GetTree();
  korThemes::korGrid* GetGrid();
  xmlNodePtr GetCurrentNode() const { return currentNode_; }
  void SetCurrentNode(xmlNodePtr node) { currentNode_ = node; }
  size_t CacheCount() const { return caches_.size(); }

  // qmXmlGauge: the parse's progress.
  bool IsGaugeShown() const override { return gauge_ && gauge_->IsShown(); }
  void SetRange(int range) override;
  void SetValue(int value) override;

  static bool bXmlAutoParse;
  static bool stopXmlParsing;
  static qmXmlCache* xmlCache;

 protected:
  void MakeControls() override;

 private:
  void CallSetOrUpdate(wxCommandEvent& event);
  void OnShowWindow(wxShowEvent& event);
  void OnShowAttribValList(wxCommandEvent& event);
  void OnStopParsing(wxCommandEvent& event);
  void OnXmlManagerCmd(wxCommandEvent& event);
  void OnCopyTreeItem(wxCommandEvent& event);
  void OnTreeExpanded(wxTreeEvent& event);
  void OnTreeCollapsed(wxTreeEvent& event);
  void OnTreeSelChanged(wxTreeEvent& event);
  void OnTreeItemDblClick(wxMouseEvent& event);
  void OnTreeRightClick(wxTreeEvent& event);
  void OnTreeKeyDown(wxKeyEvent& event);
  void PostCommand(int id, const wxString& text);
  void ClearTreeAndGrid();
  bool Selectable(wxTreeItemId item, bool checkAttributes) const;

  wxSize buttonSize_;
  qmDocument* pendingDocument_ = nullptr;
  bool pendingFlag_ = false;
  bool suspended_ = false;
  int acceleratorGuard_ = 0;
  korThemes::korComboBoxOutlineContainer* searchContainer_ = nullptr;
  wxComboBox* searchBox_ = nullptr;
  korThemes::korBitmapButton* listButton_ = nullptr;
  korThemes::korTreeCtrl* tree_ = nullptr;
  wxBoxSizer* outerSizer_ = nullptr;
  wxBoxSizer* topSizer_ = nullptr;
  korThemes::korGrid* grid_ = nullptr;
  korThemes::korSplitterWindow* splitter_ = nullptr;
  std::map<qmDocument*, qmXmlCache*> caches_;
  wxString lastSelectedPath_;
  xmlNodePtr currentNode_ = nullptr;
  korThemes::korButton* cancelButton_ = nullptr;
  wxGauge* gauge_ = nullptr;
  wxString savedText_;
  xmlNodePtr editedNode_ = nullptr;
  wxImageList* imageList_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(XmlManager);
  wxDECLARE_EVENT_TABLE();
};
