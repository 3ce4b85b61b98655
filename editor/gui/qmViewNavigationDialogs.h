// The dialogs the view's bookmarks and Go To open: the bookmark name dialog, the edit-bookmarks
// dialog, the bookmark list pane, the Go To dialog and the hex go-to dialog. The dialogs install
// their implementation; without one every dialog counts as cancelled.
#pragma once

#include <vector>

#include <wx/string.h>

#include "ValueTextForms.h"
#include "qmViewGoTo.h"

class qmView;

class qmViewNavigationDialogs {
 public:
  virtual ~qmViewNavigationDialogs() = default;
  static void Install(qmViewNavigationDialogs* dialogs);

  virtual bool EditBookmarkName(qmView& view, wxString& name, bool editing) { (void)view, (void)name, (void)editing; return false; }
  virtual bool EditBookmarkList(qmView& view, std::vector<BOOKMARK>& list) { (void)view, (void)list; return false; }
  virtual void ShowBookmarkList(qmView& view) { (void)view; }
  virtual bool GoTo(qmView& view, qmGoToRequest& request) { (void)view, (void)request; return false; }
  virtual bool HexGoTo(qmView& view, wxString& text) { (void)view, (void)text; return false; }
};
