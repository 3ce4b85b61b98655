// The places pane of the side notebook's "Places" page: the File View tree above the places
// list in a themed splitter; the list shows only while "PlacesSplit" is on.
#pragma once
#include "korContainers.h"

class qmDirCtrl;
class placeListCtrl;

class qmPlacesPanel : public korThemes::korPanel {
 public:
  qmPlacesPanel();
  // `deferred`: the tree and the list are made at the first idle time after the pane, so that
  // a start paints its window and its text before the file system is read for the tree.
  qmPlacesPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                bool deferred = false);
  // Makes the tree and the list now when they are not made yet.
  void Build();

  void Split();
  void UnSplit();
  qmDirCtrl* GetDirCtrl() const { return dirCtrl; }
  placeListCtrl* GetPlacesListCtrl() const { return placesList; }
  korThemes::korSplitterWindow* GetSplitter() const { return splitter; }
  // Shows the folder in the tree and, while split, in the list.
  void SetPath(const wxString& path);

 private:
  void OnFirstIdle(wxIdleEvent& event);
  korThemes::korSplitterWindow* splitter = nullptr;
  qmDirCtrl* dirCtrl = nullptr;
  korThemes::korPanel* listPanel = nullptr;
  placeListCtrl* placesList = nullptr;
  // The folder asked for before the tree was made.
  wxString pendingPath;
  bool pathPending = false;

  wxDECLARE_DYNAMIC_CLASS(qmPlacesPanel);
};
