// The XML manager's memory of its tree across a re-parse (paths of names), the search of nodes by
// name, the positions of the current node in the active view's text, and the label and grid
// edits that become edit requests of the main window.
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <cstring>
#include <vector>

#include "qmDocManager.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmView.h"
#include "qmXmlManager.h"

namespace {

// Kinds whose node carries a name for the paths and the search (all but 10 and 12).
bool XmlKindNamed(int kind) { return kind >= 1 && kind <= 16 && kind != 10 && kind != 12; }
// Kinds the search visits.
bool XmlKindSearched(int kind) { return (kind >= 1 && kind <= 9) || kind == 11 || (kind >= 13 && kind <= 16); }
// Kinds that are located in the text by name and line.
bool XmlKindLocated(int kind) { return kind == 1 || (kind >= 3 && kind <= 8) || kind == 11; }

bool XmlHasName(xmlNodePtr node) { return node && node->name && *node->name && XmlKindNamed(node->type); }

bool XmlTextInAttribute(xmlNodePtr node) {
  return node && node->type == XML_TEXT_NODE && node->parent && node->parent->type == XML_ATTRIBUTE_NODE;
}

// The node after `node` in document order; attributes are not children: from an attribute the
// walk goes on with the following attributes and then the element's next sibling.
xmlNodePtr XmlNextInOrder(xmlNodePtr node) {
  if (node->type == XML_ATTRIBUTE_NODE) {
    if (node->next) return node->next;
    node = node->parent;
  } else if (node->children && node->type != XML_ENTITY_REF_NODE) {
    return node->children;
  }
  for (; node && node->type != XML_DOCUMENT_NODE; node = node->parent)
    if (node->next) return node->next;
  return nullptr;
}

// The component's name and the count after its translated ":" (0 when there is none).
void XmlSplitComponent(const wxString& component, wxString& name, long& count) {
  const wxString colon = _(":");
  const int at = component.Find(colon);
  count = 0;
  name = component;
  if (at <= 0) return;
  if (component.Mid(size_t(at) + colon.length()).ToLong(&count)) name = component.Left(size_t(at));
  else count = 0;
}

long long XmlLineOf(xmlNodePtr node) { return node ? (long long)xmlGetLineNo(node) : -1; }

qmView* XmlCurrentEditorView() {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

// A text written into an element's content: the characters that markup would take escaped.
wxString XmlEscapedText(const wxString& text) {
  wxString result(text);
  result.Replace("&", "&amp;");
  result.Replace("<", "&lt;");
  return result;
}

}  // namespace

// ---- paths ----

bool XmlManager::CheckDuplicateNodeInParent(wxTreeItemId item, wxString name, int& count) {
  for (wxTreeItemId at = item.IsOk() ? tree_->GetPrevSibling(item) : wxTreeItemId(); at.IsOk();
       at = tree_->GetPrevSibling(at)) {
    qmXmlTreeItemData* record = qmXmlRecordOf(tree_, at);
    if (record && XmlHasName(record->node) && qmXmlText(record->node->name).StartsWith(name)) ++count;
  }
  return count > 0;
}

wxString XmlManager::PathComponent(wxTreeItemId item, const wxString& name) {
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  if (!record || !XmlHasName(record->node)) return wxString();
  wxString component = name.empty() ? qmXmlText(record->node->name) : name;
  int count = 0;
  if (CheckDuplicateNodeInParent(item, component, count)) component << _(":") << count;
  return component;
}

void XmlManager::SaveLastSelectedItem(wxString name) {
  lastSelectedPath_.clear();
  const wxTreeItemId selected = tree_->GetSelection();
  if (!selected.IsOk()) return;
  wxString path;
  for (wxTreeItemId at = selected; at.IsOk() && at != tree_->GetRootItem(); at = tree_->GetItemParent(at)) {
    wxString component = PathComponent(at, at == selected ? name : wxString());
    if (component.empty()) component = tree_->GetItemText(at);
    path = path.empty() ? component : component + "/" + path;
  }
  lastSelectedPath_ = path;
}

void XmlManager::FindExpandedItem(qmXmlCache* cache, wxTreeItemId item) {
  if (!cache) return;
  // The path of `item` below the root; empty when an item on it names no node.
  wxString prefix;
  bool named = true;
  for (wxTreeItemId at = item; at.IsOk() && at != tree_->GetRootItem(); at = tree_->GetItemParent(at)) {
    const wxString component = PathComponent(at, wxString());
    if (component.empty()) named = false;
    prefix = prefix.empty() ? component : component + "/" + prefix;
  }
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree_->GetFirstChild(item, cookie); child.IsOk(); child = tree_->GetNextChild(item, cookie)) {
    // Only an expanded item has children: the others cost nothing.
    if (!tree_->IsExpanded(child)) continue;
    const wxString component = PathComponent(child, wxString());
    if (named && !component.empty()) cache->expandedPaths.Add(prefix.empty() ? component : prefix + "/" + component);
    FindExpandedItem(cache, child);
  }
}

wxTreeItemId XmlManager::FindChildByComponent(wxTreeItemId parent, const wxString& component) {
  wxString name;
  long count = 0;
  XmlSplitComponent(component, name, count);
  long before = 0;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree_->GetFirstChild(parent, cookie); child.IsOk();
       child = tree_->GetNextChild(parent, cookie)) {
    qmXmlTreeItemData* record = qmXmlRecordOf(tree_, child);
    if (!record || !XmlHasName(record->node)) {
      if (tree_->GetItemText(child) == component) return child;
      continue;
    }
    const wxString own = qmXmlText(record->node->name);
    if (own == name && before == count) return child;
    if (own.StartsWith(name)) ++before;
  }
  return wxTreeItemId();
}

void XmlManager::SaveRestoreState(qmXmlCache* cache, bool save, int) {
  BuildControls();
  if (!cache) return;
  if (save) {
    cache->expandedPaths.clear();
    if (tree_->GetRootItem().IsOk()) FindExpandedItem(cache, tree_->GetRootItem());
    return;
  }
  // Each path is followed from the root through the children of the names and counts it
  // gives, so that a node of the same name elsewhere (a declaration of the document type, a
  // deeper element) never takes the place of the one that was open or selected.
  const auto follow = [this](const wxString& path, bool expand) {
    wxTreeItemId at = tree_->GetRootItem();
    wxStringTokenizer components(path, "/");
    while (at.IsOk() && components.HasMoreTokens()) {
      const wxTreeItemId child = FindChildByComponent(at, components.GetNextToken());
      if (!child.IsOk()) break;
      const bool last = !components.HasMoreTokens();
      if ((expand || !last) && !tree_->IsExpanded(child)) {
        tree_->Expand(child);
        if (tree_->GetChildrenCount(child, false) == 0) OnColOrEx(child, true);
      }
      at = child;
    }
    return at;
  };
  const wxArrayString paths = cache->expandedPaths;
  for (const wxString& path : paths)
    if (path.Find('/') != wxNOT_FOUND) follow(path, true);
  if (lastSelectedPath_.empty()) {
    tree_->UnselectAll();
    return;
  }
  if (lastSelectedPath_.Find('/') != wxNOT_FOUND) {
    const wxTreeItemId item = follow(lastSelectedPath_, false);
    if (item.IsOk() && item != tree_->GetRootItem()) tree_->SelectItem(item);
  }
  lastSelectedPath_.clear();
}

// ---- the search by name ----

void XmlManager::OnComboTextEnter(wxCommandEvent&) { FindStringInXmlTree(wxString(), true); }

void XmlManager::FindStringInXmlTree(wxString text, bool expand) {
  BuildControls();
  if (text.empty() && searchBox_) {
    text = searchBox_->GetValue();
    if (!text.empty()) {
      for (unsigned i = 0; i < searchBox_->GetCount(); ++i)
        if (searchBox_->GetString(i).CmpNoCase(text) == 0) {
          searchBox_->Delete(i);
          break;
        }
      searchBox_->Insert(text, 0);
      searchBox_->SetValue(text);
    }
  }
  if (text.empty() || !xmlCache || !xmlCache->parsed || !xmlCache->parsed->children) return;
  xmlNodePtr first = xmlCache->parsed->children;
  xmlNodePtr start = nullptr;
  if (qmXmlTreeItemData* record = qmXmlRecordOf(tree_, tree_->GetSelection()); record && record->node)
    start = XmlNextInOrder(record->node);
  if (!start) start = first;
  const wxCharBuffer bytes = text.mb_str();
  if (!bytes.data() || !*bytes.data()) return;
  xmlNodePtr match = nullptr;
  for (xmlNodePtr node = start;;) {
    if (XmlKindSearched(node->type) && node->name && std::strstr(reinterpret_cast<const char*>(node->name), bytes.data())) {
      match = node;
      break;
    }
    node = XmlNextInOrder(node);
    if (!node) node = first;
    if (node == start) break;
  }
  if (!match) return;
  std::vector<xmlNodePtr> path;
  for (xmlNodePtr node = match; node && node->type != XML_DOCUMENT_NODE && XmlKindSearched(node->type) && node->name;
       node = node->parent)
    path.insert(path.begin(), node);
  wxTreeItemId current = tree_->GetRootItem();
  for (xmlNodePtr node : path) {
    const wxTreeItemId item = FindItemByData(node, current, false);
    if (!item.IsOk()) break;
    tree_->SelectItem(item);
    if (expand) {
      tree_->Expand(item);
      if (tree_->GetChildrenCount(item, false) == 0) OnColOrEx(item, true);
    }
    current = item;
  }
}

// ---- node positions ----

wxString XmlManager::QualifiedName(xmlNodePtr node) {
  wxString name = xmlGetNodeText(xmlCache, node);
  if (node && XmlKindLocated(node->type) && node->ns && node->ns->prefix)
    name = qmXmlText(node->ns->prefix) + ":" + name;
  return name;
}

bool XmlManager::GetNodeInformation(wxTreeItemId item, wxString& name, long long& line, wxString& content) {
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  if (!record || !record->node || !XmlKindLocated(record->node->type)) return false;
  name = qmXmlText(record->node->name);
  line = XmlLineOf(record->node);
  xmlChar* text = xmlNodeGetContent(record->node);
  content = qmXmlText(text);
  xmlFree(text);
  return true;
}

bool XmlManager::EarlierTagsOnLine(long long line, const wxString& tag, int& count) {
  if (!tree_->GetSelection().IsOk()) return false;
  // The node being located: the selected item's, or the element that owns it.
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, tree_->GetSelection());
  xmlNodePtr node = currentNode_ ? currentNode_ : record ? record->node : nullptr;
  count = node ? qmXmlEarlierTagsOnLine(node, line, tag) : 0;
  return true;
}

bool XmlManager::UpdateSelectedNodeType() {
  BuildControls();
  const wxTreeItemId selected = tree_->GetSelection();
  if (!currentNode_ || !selected.IsOk()) return false;
  if (currentNode_->type == XML_ATTRIBUTE_NODE || XmlTextInAttribute(currentNode_)) {
    wxTreeItemId at = selected;
    while (at.IsOk() && at != tree_->GetRootItem() && tree_->GetItemText(at) != qmXmlAttributesLabel())
      at = tree_->GetItemParent(at);
    if (!at.IsOk() || at == tree_->GetRootItem()) return false;
    qmXmlTreeItemData* owner = qmXmlRecordOf(tree_, tree_->GetItemParent(at));
    if (!owner || !owner->node) return false;
    currentNode_ = owner->node;
  } else if (currentNode_->type == XML_TEXT_NODE && currentNode_->parent) {
    currentNode_ = currentNode_->parent;
  }
  return true;
}

void XmlManager::GetNodeType(int& kind) {
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, tree_->GetSelection());
  if (!record || !record->node) return;
  currentNode_ = record->node;
  switch (currentNode_->type) {
    case XML_ELEMENT_NODE: kind = 0; break;
    case XML_TEXT_NODE: kind = XmlTextInAttribute(currentNode_) ? 2 : 1; break;
    case XML_ATTRIBUTE_NODE: kind = 2; break;
    case XML_COMMENT_NODE: kind = 3; break;
    default: break;
  }
}

bool XmlManager::LocateElement(long long& labelPos, long long& start, long long& end) {
  qmView* view = XmlCurrentEditorView();
  if (!view || !currentNode_) return false;
  return view->FindStartEndPosOfNode(labelPos, QualifiedName(currentNode_), XmlLineOf(currentNode_), start, end,
                                     nullptr, wxString(), false);
}

bool XmlManager::GetNodeStartEndInfo(long long& labelPos, long long& start, long long& end, bool wholeNode,
                                     bool attributeValue, wxString text, bool textIsAttribute) {
  BuildControls();
  qmView* view = XmlCurrentEditorView();
  if (!view) return false;
  const wxTreeItemId selected = tree_->GetSelection();
  if (selected.IsOk() && tree_->GetItemText(selected) == qmXmlAttributesLabel()) {
    qmXmlTreeItemData* owner = qmXmlRecordOf(tree_, tree_->GetItemParent(selected));
    if (!owner) return false;
    currentNode_ = owner->node;
  }
  if (!currentNode_) return false;
  // An attribute is its name where it stands as a name in the element's start tag (not inside
  // another name or a value); a value is looked for after its attribute's name.
  const auto attribute = [&](const wxString& what, const wxString& owner, long long& from, long long& to) {
    long long elementStart = 0, elementEnd = 0, unused = -1;
    if (!LocateElement(unused, elementStart, elementEnd)) return false;
    const wxString tag = "<" + QualifiedName(currentNode_);
    const wxString name = owner.empty() ? what : owner;
    const long long nameStart = view->FindAttributeName(elementStart, tag, name);
    if (nameStart < 0) return false;
    const std::wstring chars = name.ToStdWstring();
    const long long nameEnd = view->String2FilePos(nameStart, (long long)chars.size(), chars.c_str());
    if (owner.empty()) {
      from = nameStart;
      to = nameEnd;
      return true;
    }
    return view->FindNodeAttribStartEndPosition(what, nameEnd, elementEnd, from, to);
  };
  if (wholeNode) {
    UpdateSelectedNodeType();
    if (!XmlKindLocated(currentNode_->type)) return false;
    return view->FindStartEndPosOfNode(labelPos, QualifiedName(currentNode_), XmlLineOf(currentNode_), start, end,
                                       currentNode_, text, textIsAttribute);
  }
  if (attributeValue) {
    UpdateSelectedNodeType();
    return attribute(savedText_, savedAttribute_, start, end);
  }
  xmlNodePtr node = currentNode_;
  switch (node->type) {
    case XML_ELEMENT_NODE:
      UpdateSelectedNodeType();
      return LocateElement(labelPos, start, end);
    case XML_ATTRIBUTE_NODE: {
      const wxString name = qmXmlText(node->name);
      if (!UpdateSelectedNodeType()) return false;
      return attribute(name, wxString(), start, end);
    }
    case XML_TEXT_NODE: {
      if (XmlTextInAttribute(node)) {
        const wxString value = xmlGetNodeText(xmlCache, node);
        const wxString owner = qmXmlText(node->parent->name);
        if (!UpdateSelectedNodeType()) return false;
        return attribute(value, owner, start, end);
      }
      // Only the element's first text is found in the text: a text after a child element
      // cannot be told from it, and is left alone.
      for (xmlNodePtr before = node->prev; before; before = before->prev)
        if (before->type != XML_TEXT_NODE || !xmlIsBlankNode(before)) return false;
      UpdateSelectedNodeType();
      long long elementStart = 0, elementEnd = 0, unused = -1;
      if (!LocateElement(unused, elementStart, elementEnd)) return false;
      return view->FindNodeTextStartEndPosition(QualifiedName(currentNode_), elementStart, elementEnd, start, end);
    }
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
      return view->FindStartEndPosOfNode(labelPos, xmlGetNodeText(xmlCache, node), XmlLineOf(node), start, end, node,
                                         wxString(), false);
    default:
      return false;
  }
}

bool XmlManager::GetNodeMoveUpDownPos(bool down, long long& start, long long& end, long long& siblingStart,
                                      long long& siblingEnd, wxString text) {
  BuildControls();
  bool attributeFlag = false;
  const wxTreeItemId selected = tree_->GetSelection();
  if (text.empty() && selected.IsOk()) {
    text = tree_->GetItemText(selected);
    if (qmXmlTreeItemData* record = qmXmlRecordOf(tree_, selected)) currentNode_ = record->node;
    attributeFlag = currentNode_ && (currentNode_->type == XML_ATTRIBUTE_NODE || XmlTextInAttribute(currentNode_));
  }
  long long labelPos = -1;
  if (!GetNodeStartEndInfo(labelPos, start, end, true, false, text, attributeFlag)) return false;
  if (!selected.IsOk()) return false;
  const wxTreeItemId sibling = down ? tree_->GetNextSibling(selected) : tree_->GetPrevSibling(selected);
  if (!sibling.IsOk()) return false;
  tree_->SelectItem(sibling);
  text = tree_->GetItemText(sibling);
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, sibling);
  currentNode_ = record ? record->node : nullptr;
  if (currentNode_ && (currentNode_->type == XML_ATTRIBUTE_NODE || XmlTextInAttribute(currentNode_)))
    attributeFlag = true;
  return GetNodeStartEndInfo(labelPos, siblingStart, siblingEnd, true, false, text, attributeFlag);
}

// ---- in-place editing ----

void XmlManager::OnTreeBeginLabelEdit(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  if (!record || !record->node) return;
  savedText_ = tree_->GetItemText(item);
  wxString text = xmlGetNodeText(xmlCache, record->node);
  text.Replace("\n", wxString(wxUniChar(0x2610)));
  tree_->SetItemText(item, text);
  editedNode_ = record->node;
}

void XmlManager::OnTreeEndLabelEdit(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk() || !editedNode_) return;
  qmXmlTreeItemData* record = qmXmlRecordOf(tree_, item);
  wxTextCtrl* field = tree_->GetEditControl();
  if (!record || (!field && event.IsEditCancelled())) {
    event.Skip();
    return;
  }
  xmlNodePtr node = editedNode_;
  editedNode_ = nullptr;
  currentNode_ = node;
  const wxString typed = field ? field->GetValue() : event.GetLabel();
  wxString newText = typed;
  wxString oldText = xmlGetNodeText(xmlCache, node);
  wxString shownOld = oldText;
  shownOld.Replace("\n", wxString(wxUniChar(0x2610)));
  if (newText == shownOld) {
    // Unchanged: the label as it was, with its attribute value.
    event.Veto();
    tree_->SetItemText(item, savedText_);
    return;
  }
  if (XmlKindLocated(node->type) && node->ns && node->ns->prefix) {
    const wxString prefix = qmXmlText(node->ns->prefix) + ":";
    newText = prefix + newText;
    oldText = prefix + oldText;
  }
  int kind = 0;
  switch (node->type) {
    case XML_ATTRIBUTE_NODE: kind = 2; break;
    case XML_TEXT_NODE: kind = XmlTextInAttribute(node) ? 2 : 1; break;
    case XML_COMMENT_NODE: kind = 3; break;
    default: kind = 0; break;
  }
  if (kind == 1) newText = XmlEscapedText(newText);
  SaveLastSelectedItem(typed);
  long long labelPos = -1, start = 0, end = 0;
  if (!GetNodeStartEndInfo(labelPos, start, end, false, false, wxString(), false)) return;
  auto* request = new XML_EDIT_LABEL_EVENT;
  request->start = start;
  request->end = end;
  request->oldText = oldText;
  request->newText = newText;
  request->attribute = true;
  request->number = kind;
  qmQueueRecordEvent(GetParent() ? GetParent()->GetEventHandler() : nullptr, qmEVT_XMLMANAGER_EDITLABEL, -1, request);
}

void XmlManager::OnListBeginLabelEdit(wxGridEvent& event) {
  savedText_.clear();
  savedAttribute_.clear();
  if (grid_->GetTable() && event.GetRow() >= 0 && event.GetRow() < grid_->GetNumberRows()) {
    savedText_ = grid_->GetCellValue(event.GetRow(), event.GetCol());
    if (event.GetCol() == 1) savedAttribute_ = grid_->GetCellValue(event.GetRow(), 0);
  }
  event.Skip();
}

void XmlManager::OnListEndLabelEdit(wxGridEvent& event) {
  const int row = event.GetRow(), col = event.GetCol();
  if (row < 0 || row >= grid_->GetNumberRows()) return;
  // The value the cell held before this edit, whichever way the cell was reached.
  savedText_ = event.GetString();
  savedAttribute_ = col == 1 ? grid_->GetCellValue(row, 0) : wxString();
  const wxString value = grid_->GetCellValue(row, col);
  if (value == savedText_) return;
  SaveLastSelectedItem(wxString());
  long long labelPos = -1, start = 0, end = 0;
  if (!GetNodeStartEndInfo(labelPos, start, end, false, true, wxString(), false)) return;
  auto* request = new XML_EDIT_LABEL_EVENT;
  request->start = start;
  request->end = end;
  request->oldText = savedText_;
  request->newText = value;
  request->attribute = false;
  request->number = 2;
  qmQueueRecordEvent(GetParent() ? GetParent()->GetEventHandler() : nullptr, qmEVT_XMLMANAGER_EDITLABEL, -1, request);
}
