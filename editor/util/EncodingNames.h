// Encoding display names for combo boxes, and the encodings menu as a model: one group per
// region with one item per encoding, each item carrying the encoding id in its command id. The
// window side (CreateEncodingsMenu) turns the model into toolkit menus.
#pragma once

#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "EncodingLookup.h"

// The English group titles in menu order, ended by a null entry; translated when shown.
extern const wchar_t* const qmEncodingGroupTitles[7];

// Appends "(" common name ")" [" - " translated description] for ids 4 to 166, in table order.
void GetAvailableEncodingNames(wxArrayString& names);
void GetAvailableEncodingNames(std::vector<wxString>& names);
// The id whose common name is the text between the first character and the first ")"; the
// description part is ignored, so a name shown in another language maps to the same id.
qmFileEncoding GetEncodingIdFromFullName(const wxString& name);

// Menu label of an encoding: common name [" - " translated description].
wxString GetEncodingMenuLabel(qmFileEncoding encoding);

struct qmEncodingMenuItem {
  int commandId;  // base id + encoding id
  wxString label;
};
struct qmEncodingMenuGroup {
  wxString title;  // translated group title
  std::vector<qmEncodingMenuItem> items;
};
// The groups that have rows, in the order of the titles. Without `labels` the items carry their
// command ids alone (each label is GetEncodingMenuLabel of the item's encoding).
std::vector<qmEncodingMenuGroup> GetEncodingsMenuGroups(int baseId, bool labels = true);
