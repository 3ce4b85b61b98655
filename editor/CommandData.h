// One entry of the command lists of the menu, context-menu and toolbar customisation dialogs.
#pragma once
#include <wx/string.h>

class CommandData {
 public:
  CommandData() = default;
  CommandData(wxString id, wxString name, wxString toolbarKind, wxString menuKind, wxString description)
      : cmdId(std::move(id)),
        cmdName(std::move(name)),
        cmdType(std::move(toolbarKind)),
        menuStyle(std::move(menuKind)),
        desc(std::move(description)) {}

  // The catalogue's identifier text ("ID_SEPARATOR" for the separator entry).
  wxString GetCmdId() const { return cmdId; }
  wxString GetCmdName() const { return cmdName; }
  // The toolbar kind: "Sep" for the separator, else the catalogue's kind ("Button", "Check").
  wxString GetCmdType() const { return cmdType; }
  wxString GetMenuStyle() const { return menuStyle; }
  wxString GetDesc() const { return desc; }

 private:
  wxString cmdId;
  wxString cmdName;
  wxString cmdType;
  wxString menuStyle;
  wxString desc;
};
