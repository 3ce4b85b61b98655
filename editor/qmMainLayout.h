// Window-free pieces of the editor's main window: the names and the built-in default layout of
// its docked panes, the repair of toolbar placements saved by earlier versions, the stored form
// of the main window's colour table, the address of the remote-account store and the placement
// of the window's rectangle on the displays.
#pragma once
#include <array>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "PaneLayoutText.h"

// Pane names: the keys of the saved layouts (the bookmark pane's key is spelt as stored).
#define IDS_BOOKMARK_LIST_ID L"Bookmark Viwer"
#define IDS_OUTPUT_WINDOW_ID L"Output Window"
#define IDS_CLIPBOARD_HISTORY_ID L"Clipboard History"
#define IDS_TAG_LIST_ID L"Tag List"
#define IDS_XML_MANAGER_ID L"XML Manager"
#define IDS_SCRIPT_LIST_ID L"Script List"
#define IDS_PROCESS_LIST_ID L"Tool Process List"
#define IDS_ASCII_TABLE_ID L"ASCII Table"
#define IDS_MACRO_LIST_ID L"Macro List"
#define IDS_TEMPLATE_LIST_ID L"Template List"
#define IDS_FUNCTION_LIST_ID L"Function List"
#define IDS_WORKSPACE_MANAGER_ID L"Workspace Manager"

// The layout of a first start: the file view left, the document area, the main toolbar, the
// output window and the function list on their edge bars, every other pane hidden.
extern const wchar_t* const qmDefaultPerspective;

// The hidden bit of a pane's state word.
constexpr unsigned int qmPaneHidden = 1u << 1;

// Earlier versions saved the optional toolbars hidden in dock layer 10 on any side. A hidden
// "HTML", "Web", "Tools", "Macros" or "Scripting" pane in layer 10 that is not docked at the
// top moves to its own top row of layer 9; every other pane is left alone. Returns how many
// panes moved.
int qmRepairToolbarPlacements(std::vector<kor::PaneLayoutFields>& panes);

// ---- colour table ----
// 17 colours (0x00BBGGRR) at 0..16 and their set-flags at 17..33.
constexpr int qmColorSlotCount = 17;
using qmColorTable = std::array<unsigned int, 2 * qmColorSlotCount>;
// Slots with a reader: the text and background colours of the clipboard history and the
// bookmark list.
constexpr int qmColorSlotPaneText = 12;
constexpr int qmColorSlotPaneBackground = 13;

// The stored text: 17 pairs "flag,colour" in pair order, 34 unsigned decimals without blanks.
// Reading starts from the default text's values and overlays every pair that parses, up to the
// first number that does not; the flags of the missing pairs are cleared. Returns how many
// numbers were read.
int qmDecodeColors(const wxString& text, qmColorTable& table);
wxString qmEncodeColors(const qmColorTable& table);

// ---- remote-account store ----
// "shared+file://<common>FTP Accounts/netaccounts" when shared, else "file://" and the external
// file when that is on and named, else "<config>netaccounts". Both folders end in a separator.
wxString qmAccountStoreAddress(bool share, bool external, const wxString& externalFile,
                               const wxString& commonConfigDir, const wxString& configDir);

// ---- placement ----
struct qmDisplayArea {
  wxRect geometry;    // the whole display
  wxRect clientArea;  // without panels and docks
};

struct qmPlacement {
  wxRect rect;
  bool stateReset = false;  // the stored rectangle was too small and the default replaced it
  bool moved = false;       // its corner lay on no display: moved to the primary work area
};

// The main window's rectangle on `displays` (the first is the primary one). A stored
// rectangle narrower than 300 or lower than 200 becomes (-1, -1, 800, 600). The rectangle is
// kept inside the work area of the display holding its top-left corner; with no such display
// it goes to the top-left corner of the primary display's work area. A rectangle larger than
// the work area is cut to it. An empty list leaves the rectangle as it is.
qmPlacement qmPlaceMainWindow(const wxRect& stored, const std::vector<qmDisplayArea>& displays);
