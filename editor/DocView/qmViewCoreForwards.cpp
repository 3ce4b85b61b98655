// The forwarding layer of the view: the members of qmViewForwards.inc, and the few forwards with
// logic of their own (column markers, the modified flags).
#include "qmViewCore.h"

// Strips the parentheses that let a list with commas travel as one macro argument.
#define QM_VIEW_UNPAREN(...) __VA_ARGS__
// Each entry becomes a member that returns its fallback when the pane has no control. The params
// text follows "unsigned pane" directly, so a list that isn't empty must bring its own leading
// comma: (, bool on). The call may use c.
#define QM_VIEW_FORWARD(type, name, fallback, params, args, call)        \
  type qmViewCore::name##OnPane(unsigned pane QM_VIEW_UNPAREN params) { \
    qmViewPaneCtrl* c = Ctrl(pane);                                      \
    if (!c) return fallback;                                             \
    return QM_VIEW_UNPAREN call;                                         \
  }
#include "qmViewForwards.inc"
#undef QM_VIEW_FORWARD
#undef QM_VIEW_UNPAREN

bool qmViewCore::SetColumnMarkersOnPane(unsigned pane, long long index, const std::vector<wxString>& groups) {
  qmViewPaneCtrl* c = Ctrl(pane);
  if (!c) return false;
  long long columns[12];
  bool enabled[12];
  qmParseColumnMarkers(index, groups, columns, enabled);
  c->SetColumnMarkers(columns, enabled);
  return true;
}

bool qmViewCore::ShowColumnMarkersOnPane(unsigned pane, bool on) {
  qmViewPaneCtrl* c = Ctrl(pane);
  if (!c) return false;
  c->ShowColumnMarkers(on);
  // Hiding the markers also ends their no-scroll state; showing them again does not bring it back.
  if (!on) c->SetNoScrollColumnMarkers(false);
  return true;
}

bool qmViewCore::IsModifiedEC(bool both) const {
  bool modified = IsModifiedECOnPane(activePane);
  // The other pane counts only in split mode: 1 beside 0, and 0 beside 1.
  if (both && splitMode) modified = modified || IsModifiedECOnPane(activePane == 0 ? 1 : 0);
  return modified;
}
