// The pane layout text and the perspective text of the docking manager, as plain text
// transforms on a window-free record, and the packing of gripper-less panes in fixed rows.
// The docking manager copies between these records and its pane records.
#pragma once
#include <vector>

#include <wx/string.h>

namespace kor {

// The twenty fields a pane layout text carries, in the order they are written.
struct PaneLayoutFields {
  wxString name;
  wxString caption;
  unsigned int state = 0;
  int dir = 4;  // left
  int layer = 0;
  int row = 0;
  int pos = 0;
  int prop = 0;
  int bestw = -1, besth = -1;
  int autow = -1, autoh = -1;
  int minw = -1, minh = -1;
  int maxw = -1, maxh = -1;
  int floatx = -1, floaty = -1;
  int floatw = -1, floath = -1;
};

// State bits the docking manager adds to the toolkit's pane state word.
enum : unsigned int {
  optionAutoHide = 1u << 18,     // the pane is a tab on an edge bar and takes no dock room
  optionAutoHideBar = 1u << 29,  // the pane is one of the manager's own edge bars
};

// Copies the text up to its first NUL and puts a backslash before each ";" and "|".
wxString EscapeDelimiters(const wxString& text);

// "name=...;caption=...;state=...;...;floath=..." with every field, "autow" and "autoh"
// after "besth".
wxString SavePaneLayoutText(const PaneLayoutFields& pane);

// Reads a pane layout text into `pane` in place: fields without a key in the text keep their
// values, unknown keys are skipped, an empty key ends the reading.
void LoadPaneLayoutText(wxString text, PaneLayoutFields& pane);

struct DockSizeEntry {
  int dir = 0;
  int layer = 0;
  int row = 0;
  int size = 0;
};

// A perspective split into its pane layout texts (still escaped, ready for
// LoadPaneLayoutText) and its dock sizes.
struct PerspectiveParts {
  std::vector<wxString> panes;
  std::vector<DockSizeEntry> docks;
};

// "layout2|" then each pane text and "|", then "dock_size(dir,layer,row)=size|" per dock.
wxString JoinPerspective(const std::vector<wxString>& paneTexts, const std::vector<DockSizeEntry>& docks);

// False, leaving `parts` empty, when the first entry is not "layout2". Reading stops at the
// first empty entry.
bool SplitPerspective(const wxString& layout, PerspectiveParts& parts);

// One pane of a fixed (toolbar) dock row, in dock position order.
struct RowPane {
  int pos = 0;          // dock position in pixels from the start of the row
  int size = 0;         // length along the row
  bool gripper = false;
};

// Packs gripper-less panes from the start of the row: each takes the previous pane's position
// plus its size (the first takes 0); panes with a gripper keep their own position.
void PackFixedRow(std::vector<RowPane>& row);

}  // namespace kor
