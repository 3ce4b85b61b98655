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
#include "qmXmlNodeText.h"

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
// The record of a tree item (null for none), and the translated label of the attributes group.
qmXmlTreeItemData* qmXmlRecordOf(wxTreeCtrl* tree, wxTreeItemId item);
const wxString& qmXmlAttributesLabel();

class XmlManager : public korThemes::korPanel, public qmXmlGauge, public qmXmlSelectedItem, public qmDeferredControls {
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

  // ---- memory of the tree's state across a re-parse, and the search by name ----
  // Remembers the selected item's path; a non-empty name stands for the item's own name.
  void SaveLastSelectedItem(wxString name);
  bool CheckDuplicateNodeInParent(wxTreeItemId item, wxString name, int& count);
  void FindExpandedItem(qmXmlCache* cache, wxTreeItemId item);
  void SaveRestoreState(qmXmlCache* cache, bool save, int);
  // Selects the next node after the selected one whose name holds the text (empty: the search
  // box's text), wrapping at the end of the document.
  void FindStringInXmlTree(wxString text, bool expand);
  const wxString& LastSelectedPath() const { return lastSelectedPath_; }
  wxComboBox* GetSearchBox() const { return searchBox_; }

  // ---- node positions in the active view's text and in-place editing ----
  bool UpdateSelectedNodeType();
  void GetNodeType(int& kind);
  // Rewrites the document indented, through its first view as one undo step. False, with the
  // reason in `message` (empty when the parser gave none), leaves the document as it was.
  bool FormatXml(qmDocument* doc, wxString& message);
  bool GetNodeStartEndInfo(long long& labelPos, long long& start, long long& end, bool wholeNode, bool attributeValue,
                           wxString text, bool textIsAttribute);
  bool GetNodeMoveUpDownPos(bool down, long long& start, long long& end, long long& siblingStart,
                            long long& siblingEnd, wxString text);
  bool GetNodeInformation(wxTreeItemId item, wxString& name, long long& line, wxString& content);
  // qmXmlSelectedItem: which of the tags on a line the selected item is.
  bool EarlierTagsOnLine(long long line, const wxString& tag, int& count) override;
  void OnTreeBeginLabelEdit(wxTreeEvent& event);
  void OnTreeEndLabelEdit(wxTreeEvent& event);
  void OnListBeginLabelEdit(wxGridEvent& event);
  void OnListEndLabelEdit(wxGridEvent& event);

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
  void OnComboTextEnter(wxCommandEvent& event);
  // The item's component of a path; empty for an item that names no node.
  wxString PathComponent(wxTreeItemId item, const wxString& name);
  // The child of `parent` that a path component names; none when no child has it.
  wxTreeItemId FindChildByComponent(wxTreeItemId parent, const wxString& component);
  wxString QualifiedName(xmlNodePtr node);
  // Locates the current node's element (no node, no text).
  bool LocateElement(long long& labelPos, long long& start, long long& end);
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
  // The attribute whose value cell is being edited (empty for a name cell).
  wxString savedAttribute_;
  xmlNodePtr editedNode_ = nullptr;
  wxImageList* imageList_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(XmlManager);
  wxDECLARE_EVENT_TABLE();
};
