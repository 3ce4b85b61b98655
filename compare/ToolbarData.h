// The toolbar configuration in memory: toolbars as named, identified lists of entries, each
// entry one command or a separator.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include <wx/string.h>

#include "CommandObject.h"

class CToolbarItem {
 public:
  CToolbarItem() = default;
  // Derives text, command id, image index and the flags from the command record (set it
  // first). Only sets the flags, so it is called on a fresh item.
  void Initialize();

  wxString m_strText;          // label without its first "&"; "Separator" for a separator
  int32_t m_nCommandId = 0;
  int64_t m_nImageIndex = 0;   // position in the command image lists (raw number with no image)
  bool m_bNoImage = false;
  bool m_bSeparator = false;
  CommandObject m_Command;

  // A separator entry as the file reader makes it.
  static CToolbarItem Separator();
};

class CToolbar;
typedef std::map<int, CToolbar> CToolbarMap;

class CToolbar {
 public:
  CToolbar();  // visible, no name, no entries, a fresh GUID

  bool MoveItemUp(unsigned int index);
  bool MoveItemDown(unsigned int index);
  bool MoveItemUp(wxString text);
  bool MoveItemDown(wxString text);
  bool AddItem(CToolbarItem item, unsigned int position);
  bool RemoveItem(unsigned int position);
  // Position of the first entry with the item's command id, or -1.
  int FindItem(CToolbarItem item) const;
  // The first toolbar (ascending key) with exactly this name, or map.end().
  static CToolbarMap::iterator FindTBDataItem(CToolbarMap& map, const wxString& name);

  bool m_bHidden = false;
  wxString m_strName;
  std::vector<CToolbarItem> m_Items;
  wxString m_strGUID;
};

// Inserts a toolbar under the key equal to the number of toolbars in the map.
void AddToolbarToMap(CToolbarMap& map, const CToolbar& toolbar);
