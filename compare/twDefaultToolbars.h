// The three built-in toolbars: names, fixed identifiers, hidden state and entries by command
// id name ("Separator" for a separator). The default toolbar text and the toolbar manager's
// default toolbars are both built from this table.
#pragma once

struct twDefaultToolbar {
  const char* name;
  const char* guid;
  bool hidden;
  const char* const* entries;
  int count;
};

extern const char* const kSeparatorName;  // "Separator"
// Main, Merge and Display, in that order.
const twDefaultToolbar* GetDefaultToolbars();
constexpr int kDefaultToolbarCount = 3;
