// Window-free pieces of the editor's main window (see qmMainLayout.h).
#include "qmMainLayout.h"

#include <algorithm>

// Holds the built-in pane layout and turns saved settings into usable values: toolbar placements,
// the colour table, the account store address and the main window's rectangle. Each function works
// from its arguments and the constants here and keeps no state between calls. Colour text goes
// through ScanNumbers, which parses it, and Overlay, which spreads the numbers over the table;
// qmDecodeColors runs Overlay twice, first with the defaults and then with the stored text.
// qmEncodeColors walks the same pair order, so its text reads back to the same table.
const wchar_t* const qmDefaultPerspective =
    L"layout2|"
    L"name=mdiclient;caption=;state=256;dir=5;layer=0;row=0;pos=0;prop=100000;bestw=100;besth=-1;autow=-1;autoh=100;minw=100;minh=100;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    L"name=Bookmark Viwer;caption=Bookmark Viewer;state=18876414;dir=3;layer=1;row=0;pos=0;prop=100000;bestw=585;besth=185;autow=300;autoh=250;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=400;floath=300|"
    L"name=Output Window;caption=Output Window;state=2361340;dir=3;layer=0;row=0;pos=0;prop=100000;bestw=880;besth=250;autow=300;autoh=250;minw=1;minh=1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    L"name=Clipboard History;caption=Clipboard History;state=2099198;dir=2;layer=0;row=4;pos=0;prop=100000;bestw=189;besth=400;autow=300;autoh=250;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=2277;floaty=560;floatw=276;floath=493|"
    L"name=Tag List;caption=TagList;state=2099198;dir=2;layer=1;row=0;pos=0;prop=100000;bestw=268;besth=400;autow=300;autoh=250;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=1662;floaty=133;floatw=276;floath=493|"
    L"name=XML Manager;caption=XML Manager;state=18876414;dir=2;layer=2;row=0;pos=0;prop=100000;bestw=150;besth=150;autow=300;autoh=250;minw=150;minh=150;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    L"name=Script List;caption=Script List;state=2099198;dir=2;layer=0;row=1;pos=0;prop=100000;bestw=153;besth=400;autow=300;autoh=250;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=2274;floaty=130;floatw=400;floath=300|"
    L"name=Tool Process List;caption=Process List;state=2099198;dir=2;layer=1;row=0;pos=1;prop=100000;bestw=268;besth=400;autow=300;autoh=250;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=400;floath=300|"
    L"name=ASCII Table;caption=ASCII Table;state=2099198;dir=2;layer=1;row=0;pos=0;prop=100000;bestw=268;besth=400;autow=300;autoh=250;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=400;floath=300|"
    L"name=Macro List;caption=Macro List;state=2099198;dir=2;layer=0;row=2;pos=0;prop=100000;bestw=153;besth=400;autow=300;autoh=250;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=2392;floaty=470;floatw=400;floath=300|"
    L"name=Template List;caption=Template List;state=2099198;dir=2;layer=0;row=3;pos=0;prop=100000;bestw=153;besth=400;autow=300;autoh=250;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=2396;floaty=472;floatw=400;floath=300|"
    L"name=Function List;caption=Function List;state=2361340;dir=2;layer=0;row=0;pos=0;prop=100000;bestw=250;besth=400;autow=300;autoh=250;minw=1;minh=1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=400;floath=300|"
    L"name=Workspace Manager;caption=File View;state=2099196;dir=4;layer=0;row=0;pos=0;prop=100000;bestw=215;besth=400;autow=300;autoh=250;minw=1;minh=1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    L"name=AUI Right Auto Hide Panel;caption=;state=537002812;dir=2;layer=9;row=0;pos=0;prop=100000;bestw=18;besth=516;autow=-1;autoh=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    L"name=AUI Bottom Auto Hide Panel;caption=;state=537002812;dir=3;layer=9;row=0;pos=0;prop=100000;bestw=919;besth=19;autow=-1;autoh=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    L"name=HTML;caption=HTML;state=2236670;dir=1;layer=9;row=1;pos=0;prop=100000;bestw=921;besth=42;autow=-1;autoh=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=95;floaty=392;floatw=921;floath=58|"
    L"name=Scripting;caption=Scripting;state=2236670;dir=1;layer=9;row=3;pos=1;prop=100000;bestw=135;besth=42;autow=-1;autoh=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=132;floaty=479;floatw=135;floath=58|"
    L"name=Macros;caption=Macros;state=2236670;dir=1;layer=9;row=3;pos=0;prop=100000;bestw=482;besth=42;autow=-1;autoh=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=53;floaty=474;floatw=482;floath=58|"
    L"name=Web;caption=Web;state=2236670;dir=1;layer=9;row=2;pos=0;prop=100000;bestw=495;besth=42;autow=-1;autoh=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=69;floaty=160;floatw=495;floath=58|"
    L"name=Tools;caption=Tools;state=2236670;dir=1;layer=9;row=2;pos=1;prop=100000;bestw=295;besth=42;autow=-1;autoh=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=99;floaty=427;floatw=295;floath=58|"
    L"name=Main;caption=;state=139536;dir=1;layer=10;row=0;pos=0;prop=100000;bestw=921;besth=55;autow=-1;autoh=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    L"dock_size(5,0,0)=100|"
    L"dock_size(4,0,0)=217|"
    L"dock_size(2,9,0)=18|"
    L"dock_size(3,9,0)=19|"
    L"dock_size(1,10,1)=42|"
    L"dock_size(1,10,3)=42|"
    L"dock_size(1,10,2)=42|"
    L"dock_size(1,10,0)=55|";

namespace {

// The place at the top that a moved toolbar gets. Rows and positions match those of the same panes
// in qmDefaultPerspective, so the two must be changed together.
struct ToolbarHome {
  const wchar_t* name;
  int row;
  int pos;
};
const ToolbarHome kToolbarHomes[] = {
    {L"HTML", 1, 0}, {L"Web", 2, 0}, {L"Tools", 2, 1}, {L"Macros", 3, 0}, {L"Scripting", 3, 1}};
// wxAUI's number for the top dock, the dir=1 of the toolbars in the default layout.
constexpr int kDockTop = 1;
constexpr int kOldToolbarLayer = 10;
constexpr int kToolbarLayer = 9;

// The slot each stored pair holds.
constexpr int kPairSlot[qmColorSlotCount] = {1, 2, 0, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Seventeen pairs, flag first, with every flag 0. Through kPairSlot the first pair gives slot 1
// the colour 16777215 and the third gives slot 0 the colour 0.
const wchar_t* const kDefaultColors =
    L"0,16777215,0,16776960,0,0,0,16777215,0,12937777,0,15461613,0,0,0,16711680,0,16640196,0,0,0,"
    L"14474460,0,16119285,0,0,0,16777215,0,13882323,0,0,0,16777062";

// Reads up to 34 unsigned decimals separated by commas; stops at the first that does not parse.
int ScanNumbers(const wxString& text, unsigned int (&numbers)[2 * qmColorSlotCount]) {
  int count = 0;
  size_t i = 0;
  while (count < 2 * qmColorSlotCount && i < text.length()) {
    // A comma must precede every number but the first, so "5,,7" yields one number and a text that
    // begins with a comma yields none.
    if (count > 0) {
      if (text[i] != ',') break;
      ++i;
    }
    unsigned long long value = 0;
    size_t digits = 0;
    // The limit is tested before each further digit, so the 64-bit value cannot overflow however
    // long the digit run is. "4294967296" leaves the loop one above the limit and is rejected
    // below, not cut to 32 bits.
    while (i < text.length() && text[i] >= '0' && text[i] <= '9' && value <= 0xFFFFFFFFull) {
      value = value * 10 + (text[i] - '0');
      ++i, ++digits;
    }
    if (digits == 0 || value > 0xFFFFFFFFull) break;
    numbers[count++] = static_cast<unsigned int>(value);
  }
  return count;
}

// Writes the pairs of the text over the table, each flag 17 places above its colour. A pair the
// text lacks loses its flag but keeps the colour already in the table, which is why the defaults
// have to be laid down first.
int Overlay(const wxString& text, qmColorTable& table) {
  unsigned int numbers[2 * qmColorSlotCount];
  const int count = ScanNumbers(text, numbers);
  for (int pair = 0; pair < qmColorSlotCount; ++pair) {
    const int slot = kPairSlot[pair];
    // Both halves of a pair must have been read; entries of numbers from count on are
    // uninitialised. With three numbers, pair 0 is taken and pair 1 counts as missing, though the
    // returned count is still 3.
    if (2 * pair + 1 < count) {
      table[slot + qmColorSlotCount] = numbers[2 * pair];
      table[slot] = numbers[2 * pair + 1];
    } else {
      table[slot + qmColorSlotCount] = 0;
    }
  }
  return count;
}

}  // namespace

int qmRepairToolbarPlacements(std::vector<kor::PaneLayoutFields>& panes) {
  int moved = 0;
  for (const ToolbarHome& home : kToolbarHomes)
    for (kor::PaneLayoutFields& pane : panes) {
      if (pane.name != home.name) continue;
      // The hidden bit is left set, so a repaired toolbar stays hidden and only its place changes.
      // Since the layer becomes 9, a second run over the same panes moves nothing.
      if ((pane.state & qmPaneHidden) && pane.layer == kOldToolbarLayer && pane.dir != kDockTop) {
        pane.dir = kDockTop;
        pane.layer = kToolbarLayer;
        pane.row = home.row;
        pane.pos = home.pos;
        ++moved;
      }
    }
  return moved;
}

// For "1,255" slot 1 gets the colour 255 and its flag, at index 18, becomes 1; the other slots
// keep their default colours with flags 0, and 2 is returned. An empty text gives the plain
// defaults and 0.
int qmDecodeColors(const wxString& text, qmColorTable& table) {
  table.fill(0);
  Overlay(kDefaultColors, table);
  return Overlay(text, table);
}

// Writes all 17 pairs, whether their flags are set or not, in kPairSlot order: the first two
// numbers are table[18] and table[1].
wxString qmEncodeColors(const qmColorTable& table) {
  wxString text;
  for (int pair = 0; pair < qmColorSlotCount; ++pair) {
    const int slot = kPairSlot[pair];
    if (pair > 0) text << ',';
    text << table[slot + qmColorSlotCount] << ',' << table[slot];
  }
  return text;
}

wxString qmAccountStoreAddress(bool share, bool external, const wxString& externalFile,
                               const wxString& commonConfigDir, const wxString& configDir) {
  if (share) return "shared+file://" + commonConfigDir + "FTP Accounts/netaccounts";
  if (external && !externalFile.empty()) return "file://" + externalFile;
  return "file://" + configDir + "netaccounts";
}

// First makes the size usable, then finds the display under the top-left corner, and last fits
// size and position to that display's work area.
qmPlacement qmPlaceMainWindow(const wxRect& stored, const std::vector<qmDisplayArea>& displays) {
  qmPlacement placed;
  placed.rect = stored;
  // The corner (-1, -1) lies outside a primary display that starts at (0, 0), so unless another
  // display covers that point the default also takes the path without a holder, and both
  // stateReset and moved are set.
  if (stored.width < 300 || stored.height < 200) {
    placed.rect = wxRect(-1, -1, 800, 600);
    placed.stateReset = true;
  }
  // Has to come before displays.front() below, which needs at least one display.
  if (displays.empty()) return placed;
  wxRect& r = placed.rect;
  const qmDisplayArea* holder = nullptr;
  for (const qmDisplayArea& display : displays)
    if (r.x >= display.geometry.x && r.y >= display.geometry.y &&
        r.x < display.geometry.x + display.geometry.width && r.y < display.geometry.y + display.geometry.height) {
      holder = &display;
      break;
    }
  const wxRect area = holder ? holder->clientArea : displays.front().clientArea;
  // The size is cut before the position is worked out, because the clamping below subtracts it; a
  // window wider than the work area would otherwise still stick out on the right.
  r.width = std::min(r.width, area.width);
  r.height = std::min(r.height, area.height);
  if (!holder) {
    r.SetPosition(area.GetPosition());
    placed.moved = true;
  } else {
    // GetRight is the last column inside the area, hence the + 1. In a work area at (0, 30) of
    // 1920 by 1050, a window of 800 by 600 stored at (1800, 500) goes to x = 1920 - 800 = 1120 and
    // y = 1080 - 600 = 480. Such a shift does not set moved.
    r.x = std::max(area.x, std::min(r.x, area.GetRight() + 1 - r.width));
    r.y = std::max(area.y, std::min(r.y, area.GetBottom() + 1 - r.height));
  }
  return placed;
}
