// The Set Column Markers dialog: the named column-marker groups in one grid, the markers of the
// current group (enabled flag and column) in another; groups and markers are added, renamed or
// edited in place, deleted, and one group is made the active one.
#pragma once

#include <functional>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/icon.h>

#include "qmDialog.h"

class wxButton;
class wxGrid;
class wxGridEvent;
class wxStaticBox;

class dlgcolumnmarkers : public qmDialog {
 public:
  enum {
    ID_GROUPS_GRID = 10949,
    ID_SET_ACTIVE = 10950,
    ID_GROUP_NEW = 10000,
    ID_GROUP_MODIFY = 10001,
    ID_GROUP_DELETE = 10002,
    ID_MARKERS_GRID = 10003,
    ID_MARKER_NEW = 10005,
    ID_MARKER_MODIFY = 10006,
    ID_MARKER_DELETE = 10010,
    ID_EDIT_HINT = 5105,
  };

  dlgcolumnmarkers();
  dlgcolumnmarkers(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
  void CreateControls();

  // Fills the dialog from the group texts, `active` (clamped to the last group) the active one.
  void LoadColumnMarkerGroups(const wxArrayString& groups, int active);
  // True until a list of groups was loaded.
  bool FirstTime() const { return m_firstTime; }
  // What the dialog holds: the group texts and the active group's index.
  const wxArrayString& GetGroups() const { return m_groups; }
  int GetActiveGroup() const { return m_activeGroup; }
  bool IsModified() const { return m_modified; }

  // Apply stores the groups and the active index through this; Help opens a help topic.
  std::function<void(const wxArrayString& groups, int active)> applyHandler;
  std::function<void(const wxString& topic, wxWindow* parent)> helpHandler;

  void EnableDisableButtons();
  void SetColumnMarkersLabel();
  // The current group's text rebuilt from the markers grid under `name`, stored at the current
  // index (appended when the index is past the list's end).
  void GetMarkers(const wxString& name);
  void DisplayMarkers();
  // Removes every marker row; `addDefault`: then one new marker, its column being edited.
  void ClearMarkerGrid(bool addDefault);

  static wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  static wxIcon GetIconResource(const wxString&) { return wxNullIcon; }
  static bool ShowToolTips() { return true; }

  wxGrid* GroupsGrid() const { return m_groupsGrid; }
  wxGrid* MarkersGrid() const { return m_markersGrid; }
  wxStaticBox* MarkersBox() const { return m_markersBox; }

  // The handlers, one per control event.
  void OnGroupsLeftClick(wxGridEvent& event);
  void OnGroupsCellChanging(wxGridEvent& event);
  void OnGroupsCellChanged(wxGridEvent& event);
  void OnGroupsSelectCell(wxGridEvent& event);
  void OnMarkersCellChanged(wxGridEvent& event);
  void OnMarkersLeftClick(wxGridEvent& event);
  void OnSetActive(wxCommandEvent& event);
  void OnGroupNew(wxCommandEvent& event);
  void OnGroupModify(wxCommandEvent& event);
  void OnGroupDelete(wxCommandEvent& event);
  void OnMarkerNew(wxCommandEvent& event);
  void OnMarkerModify(wxCommandEvent& event);
  void OnMarkerDelete(wxCommandEvent& event);
  void OnCharHookEdit(wxKeyEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnApply(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);

 private:
  void Init();
  void AppendGroupRow(const wxString& name);
  void AppendMarkerRow(const wxString& enabled, const wxString& column);
  void Changed();
  // Ends an edit in either grid, the cell taking the edited text.
  void CommitEdits();

  wxArrayString m_groups;
  int m_currentGroup = 0;
  wxString m_currentName;
  int m_activeGroup = 0;
  bool m_modified = false;
  bool m_firstTime = true;

  wxGrid* m_groupsGrid = nullptr;
  wxGrid* m_markersGrid = nullptr;
  wxStaticBox* m_markersBox = nullptr;
  wxButton* m_setActive = nullptr;
  wxButton* m_groupNew = nullptr;
  wxButton* m_groupModify = nullptr;
  wxButton* m_groupDelete = nullptr;
  wxButton* m_markerNew = nullptr;
  wxButton* m_markerModify = nullptr;
  wxButton* m_markerDelete = nullptr;
  wxButton* m_apply = nullptr;

  wxDECLARE_DYNAMIC_CLASS(dlgcolumnmarkers);
};
