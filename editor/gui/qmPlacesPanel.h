// The places pane of the side notebook's "Places" page: the File View tree above the places
// list in a themed splitter; the list shows only while "PlacesSplit" is on.
#pragma once
#include "korContainers.h"

class qmDirCtrl;
class placeListCtrl;

class qmPlacesPanel : public korThemes::korPanel {
 public:
  qmPlacesPanel();
  qmPlacesPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

  void Split();
  void UnSplit();
  qmDirCtrl* GetDirCtrl() const { return dirCtrl; }
  placeListCtrl* GetPlacesListCtrl() const { return placesList; }
  korThemes::korSplitterWindow* GetSplitter() const { return splitter; }
  // Shows the folder in the tree and, while split, in the list.
  void SetPath(const wxString& path);

 private:
  korThemes::korSplitterWindow* splitter = nullptr;
  qmDirCtrl* dirCtrl = nullptr;
  korThemes::korPanel* listPanel = nullptr;
  placeListCtrl* placesList = nullptr;

  wxDECLARE_DYNAMIC_CLASS(qmPlacesPanel);
};
