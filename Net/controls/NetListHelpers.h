// Remote list and tree helpers: names typed into a remote file dialog turned into file items,
// rows found by name, selections cleared and collected. List rows carry a pointer to their
// FileItem as item data and the item's name in the first column.
#pragma once

#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include "NetRecords.h"

namespace kor {

// Appends one item per name of the typed text (several names each in double quotes, or one
// name); a name that matches a row of the list takes that row's item type.
void ParseFTPFileList(ServerType serverType, const wxString& accountId, const wxString& currentDirectory,
                      const wxString& text, wxListCtrl* list, FileItemList& items);

// The first row whose first column is exactly `name`, or -1.
long FindItemByName(wxListCtrl* list, const wxString& name);
// The first direct child of `parent` labelled exactly `name`, or an invalid item.
wxTreeItemId FindItemByName(const wxTreeItemId& parent, wxTreeCtrl* tree, const wxString& name);

void ClearSelections(wxListCtrl* list);
// Appends a copy of the item of every selected row that carries one.
void GetSelectedFileItems(wxListCtrl* list, FileItemList& items);

}  // namespace kor
