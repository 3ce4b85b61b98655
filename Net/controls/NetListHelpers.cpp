// Remote list and tree helpers.
#include "NetListHelpers.h"

#include "NetPath.h"

namespace kor {

namespace {

// For the server types not named here, a typed name that is not a full path is never split: it
// stays whole as the item's name, in the current directory.
bool TakesRelativePaths(ServerType serverType) {
  return serverType == ServerTypeAuto || serverType == ServerTypeAIX || serverType == ServerTypeUNIX ||
         serverType == ServerTypeVShell;
}

// One item for a typed name. Quoted names count as relative when they begin with "."; the
// unquoted remainder only when it begins with "./" or "../".
FileItem MakeItem(ServerType serverType, const wxString& accountId, const wxString& currentDirectory,
                  const wxString& typed, bool quoted, wxListCtrl* list) {
  FileItem item;
  item.accountId = accountId;
  item.name = typed;
  item.remoteDir = currentDirectory;
  if (IsFullFTPPath(serverType, typed)) {
    SplitFTPPath(typed, serverType, item.remoteDir, item.name, item.reservedFlagA);
  } else if (TakesRelativePaths(serverType)) {
    const bool relative = (quoted ? typed.StartsWith(".") : (typed.StartsWith("./") || typed.StartsWith("../"))) ||
                          typed.Find("/../") != wxNOT_FOUND;
    // With "/home/u" as current directory, an unquoted "../a.txt" goes through ParseRelativePath
    // before the split, while "docs/a.txt" is just joined to "/home/u/docs/a.txt" and split. A
    // bare "a.txt" takes neither branch and keeps the values set at the top.
    if (relative) {
      SplitFTPPath(ParseRelativePath(currentDirectory, typed), serverType, item.remoteDir, item.name,
                   item.reservedFlagA);
    } else if (typed.Find('/') != wxNOT_FOUND) {
      SplitFTPPath(currentDirectory + "/" + typed, serverType, item.remoteDir, item.name, item.reservedFlagA);
    }
  }
  item.type = FileItemTypeFile;
  // Searched only after the split, so a typed path is matched by its name part. A null list or no
  // match leaves the plain file type.
  const long row = FindItemByName(list, item.name);
  if (row >= 0) {
    const FileItem* listed = reinterpret_cast<const FileItem*>(list->GetItemData(row));
    if (listed) item.type = listed->type;
  }
  return item;
}

}  // namespace

// Walks the quotes in pairs. For "a" "b" the first pair spans 0 to 2, pairsEnd becomes 3 and the
// next opening quote is found at 4. Empty pairs add nothing, and text between two pairs is
// skipped.
void ParseFTPFileList(ServerType serverType, const wxString& accountId, const wxString& currentDirectory,
                      const wxString& text, wxListCtrl* list, FileItemList& items) {
  auto remainder = [&](const wxString& rest) {
    if (!rest.empty()) items.push_back(MakeItem(serverType, accountId, currentDirectory, rest, false, list));
  };
  size_t open = text.find('"');
  if (open == wxString::npos) {
    remainder(text);
    return;
  }
  size_t pairsEnd = 0;  // just past the closing quote of the last complete pair
  for (;;) {
    const size_t close = text.find('"', open + 1);
    if (close == wxString::npos) {
      remainder(text.Mid(pairsEnd));
      return;
    }
    const wxString quoted = text.Mid(open + 1, close - open - 1);
    if (!quoted.empty()) items.push_back(MakeItem(serverType, accountId, currentDirectory, quoted, true, list));
    pairsEnd = close + 1;
    if (pairsEnd == text.length()) return;
    open = text.find('"', pairsEnd);
    if (open == wxString::npos) {
      remainder(text.Mid(pairsEnd));
      return;
    }
  }
}

long FindItemByName(wxListCtrl* list, const wxString& name) {
  if (!list || name.empty()) return -1;
  const long count = list->GetItemCount();
  long start = -1;
  while (start < count) {
    // The list's own search ignores case; the name must match exactly.
    const long candidate = list->FindItem(start, name);
    // A candidate before start would mean going backwards; stopping there keeps start rising, so
    // the loop ends.
    if (candidate < 0 || candidate < start) return -1;
    if (list->GetItemText(candidate) == name) return candidate;
    start = candidate + 1;
  }
  return -1;
}

// Looks at one level only; grandchildren are not searched. The cookie carries the position between
// the two toolkit calls.
wxTreeItemId FindItemByName(const wxTreeItemId& parent, wxTreeCtrl* tree, const wxString& name) {
  if (!tree || !parent.IsOk()) return wxTreeItemId();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
       child = tree->GetNextChild(parent, cookie)) {
    if (tree->GetItemText(child) == name) return child;
  }
  return wxTreeItemId();
}

void ClearSelections(wxListCtrl* list) {
  long row = -1;
  // Each search goes on after the row just cleared, so changing its state does not disturb the
  // walk; -1 starts it at the first row. The list must not be null.
  while ((row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1) {
    list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
  }
}

void GetSelectedFileItems(wxListCtrl* list, FileItemList& items) {
  long row = -1;
  while ((row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1) {
    const FileItem* item = reinterpret_cast<const FileItem*>(list->GetItemData(row));
    // Copies stay usable after the rows are gone. Items already in the output are kept.
    if (item) items.push_back(*item);
  }
}

}  // namespace kor
