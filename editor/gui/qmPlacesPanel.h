// The places pane of the side notebook's "Places" page: the File View tree above the places
// list in a themed splitter; the list shows only while "PlacesSplit" is on, and is made when the
// pane first splits or the list is asked for.
#pragma once
#include "korContainers.h"
#include "qmDeferredControls.h"

class qmDirCtrl;
class placeListCtrl;

class qmPlacesPanel : public korThemes::korPanel, public qmDeferredControls {
 public:
  qmPlacesPanel();
  // `deferred`: the tree (and the list, while split) are made when the pane is first shown or
  // painted, or when one of them is asked for: a start reads the file system for the tree only
  // when its page shows.
  qmPlacesPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                bool deferred = false);
  // Makes the tree (and the list, while split) now when they are not made yet.
  void Build();

  void Split();
  void UnSplit();
  // The tree and the list are made now when they are not made yet.
  qmDirCtrl* GetDirCtrl();
  placeListCtrl* GetPlacesListCtrl();
  // Whether the list is made (it is made when the pane first splits or it is asked for).
  bool PlacesListMade() const { return placesList != nullptr; }
  korThemes::korSplitterWindow* GetSplitter();
  // Shows the folder in the tree and, while split, in the list.
  void SetPath(const wxString& path);

 private:
  void MakeControls() override;
  placeListCtrl* MakePlacesList();
  // Made by the creating constructor and not built yet: the accessors build it.
  bool buildPending = false;
  korThemes::korSplitterWindow* splitter = nullptr;
  qmDirCtrl* dirCtrl = nullptr;
  korThemes::korPanel* listPanel = nullptr;
  placeListCtrl* placesList = nullptr;
  // The folder asked for before the tree was made.
  wxString pendingPath;
  bool pathPending = false;

  wxDECLARE_DYNAMIC_CLASS(qmPlacesPanel);
};
