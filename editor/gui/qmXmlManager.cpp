#include "qmXmlManager.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/strconv.h>
#include <wx/utils.h>

#include <algorithm>
#include <list>
#include <string>

#include "ThemeColorsWx.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmRes.h"
#include "qmView.h"

namespace {

constexpr int kSearchBoxId = 20511;
constexpr int kTreeId = 20512;
constexpr int kListButtonId = 20513;
constexpr int kGridId = 20514;
constexpr int kCancelButtonId = 20516;
constexpr int kGaugeId = 20519;
constexpr int kCopyTreeItemId = 22000;
constexpr int kFirstCommand = 10004;
constexpr int kLastCommand = 10016;

constexpr int kIcons[16] = {47, 96, 83, 97, 98, 99, 80, 100, 55, 69, 60, 72, 92, 78, 48, 90};

// The 16 px picture of an id; a blank one where the pictures are not loaded.
wxBitmap PaneBitmap(int id) {
  const wxBitmap bitmap = qmBmpProvider::GetBmp16(QMBMP_ID(id), 0);
  if (bitmap.IsOk()) return bitmap;
  wxImage blank(16, 16);
  blank.SetAlpha();
  std::fill(blank.GetAlpha(), blank.GetAlpha() + 16 * 16, 0);
  return wxBitmap(blank);
}

bool KindShowsChildren(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 11: case 13: case 14: case 15: case 16:
      return true;
    default: return false;
  }
}

int HasChildrenCount(xmlNodePtr node) {
  int count = (node->children || node->type == XML_PI_NODE) ? 1 : 0;
  if (qmXmlKindHasAttributes(node->type) && node->type == XML_ELEMENT_NODE && node->properties) ++count;
  return count;
}

xmlAttrPtr AttributesOf(xmlNodePtr node) {
  return node && node->type == XML_ELEMENT_NODE ? node->properties : nullptr;
}

}  // namespace

qmXmlTreeItemData* qmXmlRecordOf(wxTreeCtrl* tree, wxTreeItemId item) {
  return item.IsOk() ? dynamic_cast<qmXmlTreeItemData*>(tree->GetItemData(item)) : nullptr;
}

const wxString& qmXmlAttributesLabel() {
  static const wxString label = _("Attributes");
  return label;
}

bool XmlManager::bXmlAutoParse = true;
bool XmlManager::stopXmlParsing = false;
qmXmlCache* XmlManager::xmlCache = nullptr;

wxIMPLEMENT_DYNAMIC_CLASS(XmlManager, korThemes::korPanel);

wxBEGIN_EVENT_TABLE(XmlManager, korThemes::korPanel)
  EVT_BUTTON(kListButtonId, XmlManager::OnShowAttribValList)
  EVT_BUTTON(kCancelButtonId, XmlManager::OnStopParsing)
  EVT_SHOW(XmlManager::OnShowWindow)
  EVT_MENU_RANGE(kFirstCommand, kLastCommand, XmlManager::OnXmlManagerCmd)
  EVT_MENU(kCopyTreeItemId, XmlManager::OnCopyTreeItem)
wxEND_EVENT_TABLE()

XmlManager::XmlManager() { Init(); }

XmlManager::XmlManager(wxWindow* parent, int id) {
  Init();
  Create(parent, id, wxDefaultPosition, wxDefaultSize, 0x200000);
  LoadSettings();
}

XmlManager::~XmlManager() {
  if (qmView::XmlSelection() == this) qmView::SetXmlSelection(nullptr);
  if (xmlCache) {
    for (const auto& entry : caches_)
      if (entry.second == xmlCache) xmlCache = nullptr;
  }
  for (auto& entry : caches_) delete entry.second;
  caches_.clear();
}

void XmlManager::Init() {
  searchContainer_ = nullptr;
  searchBox_ = nullptr;
  listButton_ = nullptr;
  tree_ = nullptr;
  grid_ = nullptr;
  splitter_ = nullptr;
  cancelButton_ = nullptr;
  gauge_ = nullptr;
  imageList_ = nullptr;
  currentNode_ = nullptr;
  editedNode_ = nullptr;
  pendingDocument_ = nullptr;
  pendingFlag_ = false;
  suspended_ = false;
  buttonSize_ = wxSize(24, 24);
  lastSelectedPath_.clear();
  acceleratorGuard_ = 0;
  InitAccelerators();
}

void XmlManager::InitAccelerators() {
  if (acceleratorGuard_ != 0) return;
  wxAcceleratorEntry entry(wxACCEL_CTRL, 'C', kCopyTreeItemId);
  SetAcceleratorTable(wxAcceleratorTable(1, &entry));
}

bool XmlManager::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  if (!korThemes::korPanel::Create(parent, id, pos, size, style)) return false;
  ApplyTheme();
  // Children are made as an item opens: the toolkit's tree reports the opening of an item
  // that has no children yet only before it opens.
  Bind(wxEVT_TREE_ITEM_EXPANDING, &XmlManager::OnTreeExpanded, this, kTreeId);
  Bind(wxEVT_TREE_ITEM_COLLAPSED, &XmlManager::OnTreeCollapsed, this, kTreeId);
  Bind(wxEVT_TREE_SEL_CHANGED, &XmlManager::OnTreeSelChanged, this, kTreeId);
  Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &XmlManager::OnTreeRightClick, this, kTreeId);
  Bind(qmEVT_XMLMANAGER, [this](kor::korCommandEvent& e) {
    auto* record = dynamic_cast<XMLMANAGER_ACTION_EVENT*>(e.GetClientObject());
    if (!record) return;
    qmDocManager* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
    wxDocument* doc = manager ? manager->GetDocumentByPath(record->path, 2) : nullptr;
    if (!doc && manager) doc = manager->GetDocumentByPath(record->path, 1);
    if (auto* editorDoc = dynamic_cast<qmDocument*>(doc)) OnSetOrUpdate(record->action, editorDoc);
  });
  BuildOnFirstShow(this);
  return true;
}

korThemes::korTreeCtrl* XmlManager::GetTree() {
  BuildControls();
  return tree_;
}

korThemes::korGrid* XmlManager::GetGrid() {
  BuildControls();
  return grid_;
}

void XmlManager::MakeControls() {
  const int margin = korThemes::GetDefaultMargin();
  const int comboHeight = korThemes::GetComboBoxHeight();
  searchContainer_ = new korThemes::korComboBoxOutlineContainer(0, this, kSearchBoxId, wxString(), wxDefaultPosition,
                                                                wxSize(-1, comboHeight), 0, nullptr,
                                                                wxTE_PROCESS_ENTER);
  searchBox_ = searchContainer_->GetComboBox();
  buttonSize_ = wxSize(comboHeight, comboHeight);
  gauge_ = new wxGauge(this, kGaugeId, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
  cancelButton_ = new korThemes::korButton(this, kCancelButtonId, _("Cancel"));
  listButton_ = new korThemes::korBitmapButton(this, kListButtonId, PaneBitmap(42),
                                               wxDefaultPosition, buttonSize_);
  listButton_->SetMinSize(buttonSize_);
  listButton_->SetMaxSize(buttonSize_);
  splitter_ = new korThemes::korSplitterWindow(this, wxID_ANY, wxDefaultPosition, GetClientSize(),
                                               wxSP_3D | wxBORDER_NONE);
  splitter_->SetMinimumPaneSize(200);
  tree_ = new korThemes::korTreeCtrl(0, splitter_, kTreeId, wxDefaultPosition, wxDefaultSize,
                                     wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT |
                                         wxBORDER_NONE);
  grid_ = new korThemes::korGrid(0, splitter_, kGridId, wxDefaultPosition, wxDefaultSize,
                                 wxHSCROLL | wxVSCROLL | wxBORDER_NONE);
  splitter_->SplitHorizontally(tree_, grid_);

  topSizer_ = new wxBoxSizer(wxHORIZONTAL);
  topSizer_->Add(gauge_, 1, wxALL | wxALIGN_CENTER_VERTICAL, margin);
  topSizer_->Add(cancelButton_, 0, wxALL | wxALIGN_CENTER_VERTICAL, margin);
  topSizer_->Add(searchContainer_, 1, wxTOP | wxBOTTOM | wxLEFT | wxALIGN_CENTER_VERTICAL, margin);
  topSizer_->Add(listButton_, 0, wxALL | wxALIGN_CENTER_VERTICAL, margin);
  outerSizer_ = new wxBoxSizer(wxVERTICAL);
  outerSizer_->Add(topSizer_, 0, wxEXPAND);
  outerSizer_->Add(splitter_, 1, wxEXPAND | wxLEFT | wxRIGHT, margin);
  SetSizer(outerSizer_);

  grid_->CreateGrid(10, 2, wxGrid::wxGridSelectCells);
  grid_->GetTable()->SetAttrProvider(new korThemes::korGridCellArtProvider);
  grid_->SetColLabelValue(0, _("Attributes"));
  grid_->SetColLabelValue(1, _("Value"));
  grid_->EnableEditing(true);
  grid_->SetRowLabelSize(0);
  grid_->EnableDragColMove(false);
  grid_->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);

  imageList_ = new wxImageList(16, 16, true, 16);
  for (int id : kIcons) imageList_->Add(PaneBitmap(id));
  tree_->AssignImageList(imageList_);

  tree_->Bind(wxEVT_LEFT_DCLICK, &XmlManager::OnTreeItemDblClick, this);
  tree_->Bind(wxEVT_KEY_DOWN, &XmlManager::OnTreeKeyDown, this);
  Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &XmlManager::OnTreeBeginLabelEdit, this, kTreeId);
  Bind(wxEVT_TREE_END_LABEL_EDIT, &XmlManager::OnTreeEndLabelEdit, this, kTreeId);
  grid_->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &XmlManager::OnListBeginLabelEdit, this);
  grid_->Bind(wxEVT_GRID_CELL_CHANGED, &XmlManager::OnListEndLabelEdit, this);
  searchBox_->Bind(wxEVT_TEXT_ENTER, &XmlManager::OnComboTextEnter, this);
  qmView::SetXmlSelection(this);

  gauge_->Hide();
  cancelButton_->Hide();
  Layout();
  LoadSettings();
}

void XmlManager::LoadSettings() {
  const qmConfig* config = qmConfig::Instance();
  if (!config || !grid_) return;
  const wxArrayString& widths = config->xmlManagerColumnsWidth;
  if (widths.size() != 2) return;
  long first = 0, second = 0;
  if (widths[0].ToLong(&first)) grid_->SetColSize(0, int(first));
  if (widths[1].ToLong(&second)) grid_->SetColSize(1, int(second));
}

void XmlManager::SetSettings() {
  qmConfig* config = qmConfig::Instance();
  if (!config || !grid_) return;
  wxArrayString widths;
  widths.Add(wxString::Format("%d", grid_->GetColSize(0)));
  widths.Add(wxString::Format("%d", grid_->GetColSize(1)));
  config->xmlManagerColumnsWidth = widths;
}

void XmlManager::SetRange(int range) {
  if (gauge_) gauge_->SetRange(range);
}

void XmlManager::SetValue(int value) {
  if (!gauge_) return;
  gauge_->SetValue(value);
  gauge_->Update();
}

bool XmlManager::ParseExt(const wxString& path) { return qmXmlParseExtPath(path); }

bool XmlManager::ParseExt(qmDocument* doc, bool fromFileState) {
  if (!doc) return false;
  if (ParseExt(doc->GetFilename())) return true;
  (void)fromFileState;
  wxString name;
  qmDocManager* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
  qmView* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  qmDocument* current = view ? dynamic_cast<qmDocument*>(view->GetDocument()) : nullptr;
  if (current) name = current->GetSyntaxLangName();
  return qmXmlIsXmlLanguage(name);
}

qmXmlCache* XmlManager::IsCacheFor(qmDocument* doc) {
  const auto it = caches_.find(doc);
  return it == caches_.end() ? nullptr : it->second;
}

void XmlManager::ClearTreeAndGrid() {
  // The nodes go with their items: no command may reach a node of a parse no longer shown.
  currentNode_ = nullptr;
  editedNode_ = nullptr;
  if (!tree_) return;
  tree_->DeleteAllItems();
  if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
}

void XmlManager::OnDocClose(qmDocument* doc) {
  if (!doc) return;
  if (pendingDocument_ == doc) pendingDocument_ = nullptr;
  currentNode_ = nullptr;
  qmXmlCache* cache = IsCacheFor(doc);
  if (!cache) return;
  caches_.erase(doc);
  if (cache == xmlCache) {
    xmlCache = nullptr;
    if (tree_ && tree_->GetCount() > 0) ClearTreeAndGrid();
  }
  if (grid_ && grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
  delete cache;
}

void XmlManager::OnSetOrUpdate(int action, qmDocument* doc) {
  wxBusyCursor busy;
  switch (action) {
    case 0: OnDocClose(doc); break;
    case 1:
      if (!doc) break;
      if (!IsShown() || suspended_) {
        pendingDocument_ = doc;
        pendingFlag_ = true;
      } else {
        pendingDocument_ = nullptr;
        ForceSetOrUpdate(doc, true);
      }
      break;
    case 2: ForceSetOrUpdate(doc, true); break;
    case 3:
      if (IsCacheFor(doc)) xmlCache = nullptr;
      if (!ControlsBuilt()) break;
      gauge_->Hide();
      cancelButton_->Hide();
      if (tree_->GetRootItem().IsOk()) ClearTreeAndGrid();
      break;
    case 4:
      if (!ControlsBuilt()) break;
      tree_->Refresh();
      grid_->ForceRefresh();
      break;
    default: break;
  }
}

void XmlManager::SetOrUpdate(qmDocument* doc, bool flag) {
  if (!doc) return;
  if (IsShown() && !suspended_) {
    pendingDocument_ = nullptr;
    ForceSetOrUpdate(doc, flag);
  } else {
    pendingDocument_ = doc;
    pendingFlag_ = flag;
  }
}

void XmlManager::CacheUpdate(bool suspend) {
  if (suspended_ == suspend) return;
  suspended_ = suspend;
  if (!suspend && pendingDocument_) {
    qmDocument* doc = pendingDocument_;
    pendingDocument_ = nullptr;
    ForceSetOrUpdate(doc, pendingFlag_);
  }
}

void XmlManager::OnShowWindow(wxShowEvent& event) {
  if (!suspended_ && pendingDocument_) {
    qmDocument* doc = pendingDocument_;
    pendingDocument_ = nullptr;
    ForceSetOrUpdate(doc, pendingFlag_);
  }
  // A hidden tree cannot take the focus: the keys would go nowhere.
  if (tree_ && event.IsShown()) tree_->SetFocus();
  event.Skip();
}

void XmlManager::ShowProgress(bool show) {
  BuildControls();
  gauge_->Show(show);
  cancelButton_->Show(show);
  searchContainer_->Show(!show);
  topSizer_->Layout();
  Layout();
}

namespace {
struct DocAuto {
  qmDocument* doc;
  bool flag;
};
std::vector<DocAuto>& RequestQueue() {
  static std::vector<DocAuto> queue;
  return queue;
}
bool parseRunning = false;
}  // namespace

void XmlManager::ForceSetOrUpdate(qmDocument* doc, bool flag) {
  BuildControls();
  qmDocManager* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
  if (!manager || !dynamic_cast<qmView*>(manager->GetCurrentView())) return;
  std::vector<DocAuto>& queue = RequestQueue();
  const bool queued = std::any_of(queue.begin(), queue.end(), [doc](const DocAuto& e) { return e.doc == doc; });
  queue.push_back({doc, queued ? true : flag});
  if (parseRunning) return;
  parseRunning = true;
  while (!queue.empty()) {
    const DocAuto entry = queue.front();
    bool leave = false;
    if (entry.doc) {
      const wxString workingFile = entry.doc->GetCFWorkingPath();
      const long long time = qmXmlFileTime(workingFile);
      qmXmlCache* cache = IsCacheFor(entry.doc);
      wxString message;
      bool stopped = false;
      if (cache && cache->time == time) {
        UpdateXml(*this, cache);
      } else if (cache) {
        stopXmlParsing = false;
        ShowProgress(true);
        // The old parse's nodes go with it: the tree must not keep pointing at them.
        // The expanded items are remembered by their names: the new parse has new nodes.
        if (cache == xmlCache) {
          SaveRestoreState(cache, true, 0);
          xmlCache = nullptr;
          ClearTreeAndGrid();
        }
        cache->expandedNodes.clear();
        if (qmXmlReloadCache(*cache, workingFile, message, stopped, this, &stopXmlParsing)) {
          cache->time = time;
          if (!entry.flag) cache->requestFlag = false;
          UpdateXml(*this, cache);
          SaveRestoreState(cache, false, 0);
        } else if (stopped) {
          leave = true;
        } else {
          caches_.erase(entry.doc);
          delete cache;
          ShowErrorList(message);
        }
      } else {
        stopXmlParsing = false;
        ShowProgress(true);
        cache = new qmXmlCache;
        cache->time = time;
        cache->document = entry.doc;
        if (xmlCache) {
          xmlCache = nullptr;
          ClearTreeAndGrid();
        }
        if (qmXmlReloadCache(*cache, workingFile, message, stopped, this, &stopXmlParsing)) {
          caches_[entry.doc] = cache;
          cache->requestFlag = entry.flag;
          UpdateXml(*this, cache);
        } else {
          delete cache;
          if (stopped)
            leave = true;
          else
            ShowErrorList(message);
        }
      }
    }
    if (leave) break;
    queue.erase(queue.begin());
  }
  queue.clear();
  ShowProgress(false);
  parseRunning = false;
}

void XmlManager::ShowErrorList(const wxString& message) {
  BuildControls();
  ClearTreeAndGrid();
  const wxTreeItemId root = tree_->AddRoot("Error");
  for (const qmXmlErrorLine& line : qmXmlErrorLines(message)) tree_->AppendItem(root, line.label, line.icon);
  xmlCache = nullptr;
}

bool UpdateXml(XmlManager& pane, qmXmlCache* cache) {
  wxTreeCtrl* tree = pane.GetTree();
  wxGrid* grid = pane.GetGrid();
  pane.SetCurrentNode(nullptr);
  tree->DeleteAllItems();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  const wxTreeItemId root = tree->AddRoot("Root");
  if (!cache || !cache->parsed || !cache->parsed->children) return false;
  XmlManager::xmlCache = cache;
  for (xmlNodePtr node = cache->parsed->children; node; node = node->next) {
    auto* record = new qmXmlTreeItemData;
    record->parentItem = root;
    record->node = node;
    record->hasChildren = (KindShowsChildren(node->type) && node->children) || node->type == XML_PI_NODE;
    record->elementWithChildren = node->type == XML_ELEMENT_NODE && node->children;
    record->label = qmXmlNodeLabel(node, true);
    const wxTreeItemId last = tree->GetLastChild(root);
    const wxTreeItemId item = last.IsOk() ? tree->InsertItem(root, last, record->label, qmXmlNodeIcon(node->type), -1, record)
                                          : tree->AppendItem(root, record->label, qmXmlNodeIcon(node->type), -1, record);
    if (record->hasChildren) tree->SetItemHasChildren(item, true);
    tree->Expand(item);
  }
  const std::vector<xmlNodePtr> expanded = cache->expandedNodes;
  for (xmlNodePtr node : expanded) {
    const wxTreeItemId item = pane.FindItemByData(node, root, true);
    if (item.IsOk()) tree->Expand(item);
  }
  return true;
}

void XmlManager::OnTreeExpanded(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  if (!record || !xmlCache || !xmlCache->parsed) return;
  std::vector<xmlNodePtr>& list = xmlCache->expandedNodes;
  if (std::find(list.begin(), list.end(), record->node) == list.end()) list.push_back(record->node);
  OnColOrEx(item, true);
}

void XmlManager::OnTreeCollapsed(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  if (!record || !xmlCache || !xmlCache->parsed) return;
  std::vector<xmlNodePtr>& list = xmlCache->expandedNodes;
  const auto it = std::find(list.begin(), list.end(), record->node);
  if (it != list.end()) list.erase(it);
  OnColOrEx(item, false);
}

bool XmlManager::OnColOrEx(wxTreeItemId item, bool expand) {
  BuildControls();
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  if (!item.IsOk() || !record || !xmlCache || !record->node || !xmlCache->parsed) return false;
  xmlNodePtr node = record->node;
  tree_->DeleteChildren(item);
  if (expand) {
    if (xmlAttrPtr attributes = AttributesOf(node)) {
      auto* groupRecord = new qmXmlTreeItemData;
      groupRecord->parentItem = item;
      groupRecord->label = qmXmlAttributesLabel();
      groupRecord->hasChildren = true;
      const wxTreeItemId group = tree_->AppendItem(item, qmXmlAttributesLabel(), 12, -1, groupRecord);
      tree_->SetItemHasChildren(group, true);
      for (xmlAttrPtr a = attributes; a; a = a->next)
        InsertItemInTree(group, qmXmlText(a->name), 4, 0, a, a->children ? 1 : 0, tree_->GetLastChild(group));
      tree_->Expand(group);
    }
    if (KindShowsChildren(node->type)) {
      for (xmlNodePtr child = node->children; child; child = child->next) {
        const wxString text = xmlGetNodeText(xmlCache, child);
        if (text.empty()) continue;
        InsertItemInTree(item, qmXmlNodeLabel(child, false), qmXmlNodeIcon(child->type), 0, child,
                         HasChildrenCount(child), tree_->GetLastChild(item));
      }
    }
    if (node->type == XML_PI_NODE)
      InsertItemInTree(item, qmXmlText(node->content), 6, 0, node, 0, tree_->GetLastChild(item));
  }
  tree_->SelectItem(item);
  return true;
}

wxTreeItemId XmlManager::InsertItemInTree(wxTreeItemId parent, wxString label, int icon, unsigned elementWithChildren,
                                          void* node, int hasChildren, wxTreeItemId previous) {
  auto* record = new qmXmlTreeItemData;
  record->parentItem = parent;
  record->node = static_cast<xmlNodePtr>(node);
  record->label = label;
  record->hasChildren = hasChildren != 0;
  record->elementWithChildren = elementWithChildren != 0;
  const wxTreeItemId item = previous.IsOk() ? tree_->InsertItem(parent, previous, label, icon, -1, record)
                                            : tree_->AppendItem(parent, label, icon, -1, record);
  if (hasChildren != 0) tree_->SetItemHasChildren(item, true);
  return item;
}

void XmlManager::OnTreeSelChanged(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  if (!record) return;
  currentNode_ = record->node;
  OnLstAttr(item);
  long style = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_NONE;
  const bool editable = !(currentNode_ && currentNode_->type == XML_PI_NODE) && tree_->GetItemText(item) != qmXmlAttributesLabel();
  if (editable) style |= wxTR_EDIT_LABELS;
  tree_->SetWindowStyleFlag(style);
}

void XmlManager::OnLstAttr(wxTreeItemId item) {
  BuildControls();
  if (!item.IsOk()) return;
  grid_->ClearGrid();
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  if (!record || !record->node) return;
  xmlAttrPtr attributes = AttributesOf(record->node);
  if (!attributes) return;
  if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
  for (xmlAttrPtr a = attributes; a; a = a->next) {
    grid_->AppendRows(1);
    const int row = grid_->GetNumberRows() - 1;
    grid_->SetCellValue(row, 0, qmXmlText(a->name));
    if (a->children) {
      const wxString text = xmlGetNodeText(xmlCache, a->children);
      if (!text.empty()) grid_->SetCellValue(row, 1, text);
    }
  }
}

wxTreeItemId XmlManager::FindItemByData(void* node, wxTreeItemId start, bool recursive) {
  BuildControls();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree_->GetFirstChild(start, cookie); child.IsOk(); child = tree_->GetNextChild(start, cookie)) {
    qmXmlTreeItemData* record = qmXmlRecordOf(tree_, child);
    if (record && record->node == node) return child;
    if (recursive) {
      const wxTreeItemId found = FindItemByData(node, child, true);
      if (found.IsOk()) return found;
    }
  }
  return wxTreeItemId();
}

void XmlManager::OnShowAttribValList(wxCommandEvent&) {
  if (grid_->IsShown()) {
    grid_->Hide();
    listButton_->SetBitmap(PaneBitmap(41));
    splitter_->Unsplit(grid_);
  } else {
    splitter_->SplitHorizontally(tree_, grid_);
    listButton_->SetBitmap(PaneBitmap(42));
    grid_->Show();
  }
  listButton_->SetSize(buttonSize_);
  listButton_->SetMinSize(buttonSize_);
  listButton_->SetMaxSize(buttonSize_);
  topSizer_->Layout();
}

void XmlManager::OnStopParsing(wxCommandEvent&) { stopXmlParsing = true; }

void XmlManager::PostCommand(int id, const wxString& text) {
  wxCommandEvent event(qmEVT_XMLMANAGER_COMMAND, id);
  event.SetString(text);
  if (GetParent()) GetParent()->GetEventHandler()->AddPendingEvent(event);
}

void XmlManager::OnXmlManagerCmd(wxCommandEvent& event) { PostCommand(event.GetId(), wxString()); }

void XmlManager::OnCopyTreeItem(wxCommandEvent&) {
  if (!tree_) return;
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, tree_->GetSelection());
  if (!record) return;
  currentNode_ = record->node;
  PostCommand(10006, wxString());
}

bool XmlManager::Selectable(wxTreeItemId item, bool checkAttributes) const {
  if (!qmXmlRecordOf(tree_, item)) return false;
  return !checkAttributes || tree_->GetItemText(item) != qmXmlAttributesLabel();
}

void XmlManager::OnTreeRightClick(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  if (record && xmlCache) currentNode_ = record->node;
  const bool plain = Selectable(item, true);
  const wxTreeItemId previous = item.IsOk() ? tree_->GetPrevSibling(item) : wxTreeItemId();
  const wxTreeItemId next = item.IsOk() ? tree_->GetNextSibling(item) : wxTreeItemId();
  wxMenu menu;
  auto add = [&menu](int id, const char* text, bool enabled) {
    wxMenuItem* entry = new wxMenuItem(&menu, id, wxGetTranslation(text));
    qmResImgLists::SetMIBFromCmd(entry, id);
    menu.Append(entry);
    entry->Enable(enabled);
  };
  add(10004, "&Up", plain && previous.IsOk() && tree_->GetItemText(previous) != qmXmlAttributesLabel());
  add(10005, "&Down", plain && next.IsOk());
  menu.AppendSeparator();
  add(10006, "&Copy", plain);
  add(10007, "&Select", plain);
  menu.AppendSeparator();
  add(10008, "Format document", record != nullptr);
  add(10009, "Parse document", true);
  menu.AppendSeparator();
  add(10010, "Cu&t", plain);
  add(10011, "Replace with clipboard", plain);
  menu.AppendSeparator();
  add(10012, "Paste before", plain);
  add(10013, "Paste after", plain);
  add(10014, "Duplicate", plain);
  PopupMenu(&menu);
}

void XmlManager::OnTreeItemDblClick(wxMouseEvent&) {
  const wxTreeItemId item = tree_->GetSelection();
  if (!item.IsOk()) return;
  if (qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item)) {
    currentNode_ = record->node;
    PostCommand(wxGetKeyState(WXK_SHIFT) ? 10015 : 10016, tree_->GetItemText(item));
    return;
  }
  long line = 0, column = 0;
  if (!qmXmlErrorPosition(tree_->GetItemText(item), line, column)) return;
  qmDocManager* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
  qmView* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  if (auto* main = dynamic_cast<qmMain*>(GetParent()); main && view) main->ActivateGoToLineCol(view, line, column);
}

void XmlManager::OnTreeKeyDown(wxKeyEvent& event) {
  const wxTreeItemId selected = tree_->GetSelection();
  switch (event.GetKeyCode()) {
    case WXK_DOWN: {
      if (!selected.IsOk()) break;
      wxTreeItemId next;
      wxTreeItemIdValue cookie;
      if (tree_->IsExpanded(selected)) next = tree_->GetFirstChild(selected, cookie);
      for (wxTreeItemId at = selected; !next.IsOk() && at.IsOk() && at != tree_->GetRootItem();
           at = tree_->GetItemParent(at))
        next = tree_->GetNextSibling(at);
      if (next.IsOk()) tree_->SelectItem(next);
      break;
    }
    case WXK_UP: {
      if (!selected.IsOk()) break;
      wxTreeItemIdValue cookie;
      if (selected == tree_->GetFirstChild(tree_->GetRootItem(), cookie)) break;
      const wxTreeItemId previous = tree_->GetPrevVisible(selected);
      if (previous.IsOk() && previous != tree_->GetRootItem()) tree_->SelectItem(previous);
      break;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      if (qmXmlTreeItemData* record = qmXmlRecordOf(tree_, selected)) {
        currentNode_ = record->node;
        PostCommand(10016, wxString());
      }
      break;
    default: break;
  }
}

bool XmlManager::FormatXml(qmDocument* doc, wxString& message) {
  message.clear();
  if (!doc) return false;
  const std::list<qmDocumentView*> views = doc->GetQMViews();
  auto* view = views.empty() ? nullptr : dynamic_cast<qmView*>(views.front());
  if (!view) return false;
  if (doc->IsReadOnly()) {
    message = _("The document is read-only: it is not formatted.");
    return false;
  }
  // The parser reads the working file: the edits the panes still hold go into it first, or the
  // rewrite would drop them.
  if (!view->UpdateFile()) return false;
  std::string formatted;
  wxString encoding;
  {
    wxBusyCursor busy;
    stopXmlParsing = false;
    if (!qmXmlFormatFile(doc->GetCFWorkingPath(), formatted, encoding, message, this, &stopXmlParsing)) return false;
  }
  // The dump is in the document's declared encoding; the view writes the text in the
  // document's own encoding, behind its byte-order mark.
  wxString text;
  if (encoding.CmpNoCase("UTF-8") == 0) {
    text = wxString::FromUTF8(formatted.data(), formatted.size());
  } else {
    wxCSConv conversion(encoding);
    if (conversion.IsOk()) text = wxString(formatted.data(), conversion, formatted.size());
  }
  if (text.empty()) {
    message = wxString::Format(_("The formatted document could not be read back as %s: it is not formatted."), encoding);
    return false;
  }
  if (text[0] == wxUniChar(0xFEFF)) text.erase(0, 1);
  switch (doc->GetEOLType()) {
    case qmEOL_CRLF: text.Replace("\n", "\r\n"); break;
    case qmEOL_CR: text.Replace("\n", "\r"); break;
    default: break;
  }
  const std::wstring wide = text.ToStdWstring();
  qmViewCore& core = view->Core();
  const unsigned pane = core.ActivePane();
  const long long start = core.BOMSize(), end = core.GetFileSizeOnPane(pane);
  wxBusyCursor busy;
  // One replacement of the whole text: one undo step gives the document back as it was.
  if (!core.ReplaceSelectOnPane(pane, wide.c_str(), (long long)wide.size(), false, false, false, start, end, false, 0,
                                false)) {
    message = _("The document could not be rewritten.");
    return false;
  }
  view->SetSelectPos(start, start, true, false, true, true, false);
  view->NewFilePos(start, qmScreenTop, false, false, 0);
  return true;
}
