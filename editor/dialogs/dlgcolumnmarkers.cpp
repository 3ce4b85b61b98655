/*
 * Edits named groups of column markers in two grids: one lists the groups, the other shows the
 * markers of the current group. m_groups holds one text per group, and its index must match the
 * row in the group grid, so rows and texts are added and removed together. DisplayMarkers unpacks
 * the current text into the marker grid, and GetMarkers packs the grid back into it after an edit.
 * Handlers that alter something end in Changed, which enables Apply. OnApply hands the texts and
 * the active index to applyHandler, while OnOk leaves them in the members and closes the dialog.
 */
#include "dlgcolumnmarkers.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <vector>

#include "qmColumnMarkerGroups.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlgcolumnmarkers, qmDialog);

dlgcolumnmarkers::dlgcolumnmarkers() { Init(); }

dlgcolumnmarkers::dlgcolumnmarkers(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                   const wxSize& size, long style) {
  Init();
  Create(parent, id, title, pos, size, style);
}

// The current group is the one whose markers are shown, the active group the one chosen with Set
// Active. Both are indexes into m_groups and may differ.
void dlgcolumnmarkers::Init() {
  m_currentGroup = m_activeGroup = 0;
  m_currentName.clear();
  m_modified = false;
  m_firstTime = true;
  DisableDefaultEnterKey();
}

bool dlgcolumnmarkers::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                              const wxSize& size, long style) {
  if (!qmDialog::Create(parent, id, title, pos, size, style)) return false;
  // The controls need the created window as their parent, and the sizer they install is what
  // SetSizeHints measures.
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void dlgcolumnmarkers::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* groupsBox = new wxStaticBox(this, wxID_ANY, _("Column groups"));
  auto* groupsSizer = new wxStaticBoxSizer(groupsBox, wxVERTICAL);
  top->Add(groupsSizer, 0, wxEXPAND | wxALL, 5);
  auto* groupsRow = new wxBoxSizer(wxHORIZONTAL);
  groupsSizer->Add(groupsRow, 1, wxEXPAND);
  m_groupsGrid = new wxGrid(groupsBox, ID_GROUPS_GRID, wxDefaultPosition, wxSize(260, 100),
                            wxHSCROLL | wxVSCROLL | wxWANTS_CHARS);
  // Starts without rows, since each group row has to be matched by an entry in m_groups.
  m_groupsGrid->CreateGrid(0, 1);
  m_groupsGrid->SetRowLabelSize(0);
  m_groupsGrid->SetColLabelSize(0);
  m_groupsGrid->SetDefaultRowSize(20);
  m_groupsGrid->SetColSize(0, 260);
  m_groupsGrid->DisableDragRowSize();
  m_groupsGrid->DisableDragColSize();
  m_groupsGrid->DisableDragColMove();
  groupsRow->Add(m_groupsGrid, 1, wxEXPAND | wxALL, 5);
  auto* groupButtons = new wxBoxSizer(wxVERTICAL);
  groupsRow->Add(groupButtons, 0, wxALL, 5);
  m_setActive = new wxButton(groupsBox, ID_SET_ACTIVE, _("Set Active"));
  m_groupNew = new wxButton(groupsBox, ID_GROUP_NEW, _("New"));
  m_groupModify = new wxButton(groupsBox, ID_GROUP_MODIFY, _("Modify"));
  m_groupDelete = new wxButton(groupsBox, ID_GROUP_DELETE, _("Delete"));
  for (wxButton* b : {m_setActive, m_groupNew, m_groupModify, m_groupDelete}) groupButtons->Add(b, 0, wxBOTTOM, 3);
  groupsSizer->Add(new wxStaticText(groupsBox, ID_EDIT_HINT, _("(Double click item to edit)")), 0, wxLEFT | wxBOTTOM, 5);

  m_markersBox = new wxStaticBox(this, wxID_ANY, _("Column markers"));
  auto* markersSizer = new wxStaticBoxSizer(m_markersBox, wxVERTICAL);
  top->Add(markersSizer, 1, wxEXPAND | wxALL, 5);
  auto* markersRow = new wxBoxSizer(wxHORIZONTAL);
  markersSizer->Add(markersRow, 1, wxEXPAND);
  m_markersGrid = new wxGrid(m_markersBox, ID_MARKERS_GRID, wxDefaultPosition, wxSize(260, 170),
                             wxVSCROLL | wxWANTS_CHARS);
  m_markersGrid->CreateGrid(0, 2);
  m_markersGrid->SetRowLabelSize(0);
  m_markersGrid->SetColLabelSize(20);
  m_markersGrid->SetDefaultRowSize(20);
  m_markersGrid->SetColLabelValue(0, _("Enabled"));
  m_markersGrid->SetColLabelValue(1, _("Column Number"));
  m_markersGrid->SetColSize(1, 210);
  m_markersGrid->DisableDragRowSize();
  m_markersGrid->DisableDragColSize();
  m_markersGrid->DisableDragColMove();
  // The flag is a check box that a click toggles.
  auto* check = new wxGridCellAttr;
  check->SetRenderer(new wxGridCellBoolRenderer);
  check->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  // Read only keeps the grid's own cell editor out of this column. OnMarkersLeftClick changes the
  // value instead.
  check->SetReadOnly();
  // The grid takes over the attribute here, so it is not released by this code.
  m_markersGrid->SetColAttr(0, check);
  markersRow->Add(m_markersGrid, 1, wxEXPAND | wxALL, 5);
  auto* markerButtons = new wxBoxSizer(wxVERTICAL);
  markersRow->Add(markerButtons, 0, wxALL, 5);
  m_markerNew = new wxButton(m_markersBox, ID_MARKER_NEW, _("New"));
  m_markerModify = new wxButton(m_markersBox, ID_MARKER_MODIFY, _("Modify"));
  m_markerDelete = new wxButton(m_markersBox, ID_MARKER_DELETE, _("Delete"));
  for (wxButton* b : {m_markerNew, m_markerModify, m_markerDelete}) markerButtons->Add(b, 0, wxBOTTOM, 3);
  markersSizer->Add(new wxStaticText(m_markersBox, ID_EDIT_HINT, _("(Double click item to edit)")), 0,
                    wxLEFT | wxBOTTOM, 5);
  // All seven buttons get the best size of Set Active as their minimum, which gives both button
  // columns the same minimum width.
  const wxSize buttonSize = m_setActive->GetBestSize();
  for (wxButton* b : {m_setActive, m_groupNew, m_groupModify, m_groupDelete, m_markerNew, m_markerModify, m_markerDelete})
    b->SetMinSize(buttonSize);

  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  m_apply = new wxButton(this, wxID_APPLY, _("&Apply"));
  buttons->AddButton(m_apply);
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  buttons->Realize();
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);

  // A fresh dialog: one group with one enabled marker (its empty text pairs with the row).
  AppendGroupRow(_("Column Group"));
  m_groups.Add(wxString());
  AppendMarkerRow("1", wxString());

  // The grid events are bound on each grid itself, so clicks and edits in one grid do not reach
  // the handlers meant for the other. The buttons are told apart by their ids on the dialog.
  m_groupsGrid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgcolumnmarkers::OnGroupsLeftClick, this);
  m_groupsGrid->Bind(wxEVT_GRID_CELL_CHANGING, &dlgcolumnmarkers::OnGroupsCellChanging, this);
  m_groupsGrid->Bind(wxEVT_GRID_CELL_CHANGED, &dlgcolumnmarkers::OnGroupsCellChanged, this);
  m_groupsGrid->Bind(wxEVT_GRID_SELECT_CELL, &dlgcolumnmarkers::OnGroupsSelectCell, this);
  m_markersGrid->Bind(wxEVT_GRID_CELL_CHANGED, &dlgcolumnmarkers::OnMarkersCellChanged, this);
  m_markersGrid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgcolumnmarkers::OnMarkersLeftClick, this);
  Bind(wxEVT_CHAR_HOOK, &dlgcolumnmarkers::OnCharHookEdit, this);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnSetActive, this, ID_SET_ACTIVE);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnGroupNew, this, ID_GROUP_NEW);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnGroupModify, this, ID_GROUP_MODIFY);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnGroupDelete, this, ID_GROUP_DELETE);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnMarkerNew, this, ID_MARKER_NEW);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnMarkerModify, this, ID_MARKER_MODIFY);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnMarkerDelete, this, ID_MARKER_DELETE);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnApply, this, wxID_APPLY);
  Bind(wxEVT_BUTTON, &dlgcolumnmarkers::OnHelp, this, wxID_HELP);
  SetColumnMarkersLabel();
  EnableDisableButtons();
}

// Adds only the visible row. The caller has to see that m_groups has an entry at the same index.
void dlgcolumnmarkers::AppendGroupRow(const wxString& name) {
  m_groupsGrid->AppendRows(1);
  m_groupsGrid->SetCellValue(m_groupsGrid->GetNumberRows() - 1, 0, name);
}

// Changes the grid alone; the group's text follows at the next GetMarkers. The flag is "1" for
// enabled and "0" for disabled.
void dlgcolumnmarkers::AppendMarkerRow(const wxString& enabled, const wxString& column) {
  m_markersGrid->AppendRows(1);
  const int row = m_markersGrid->GetNumberRows() - 1;
  m_markersGrid->SetCellValue(row, 0, enabled);
  m_markersGrid->SetCellValue(row, 1, column);
}

void dlgcolumnmarkers::Changed() {
  // Set before the buttons are refreshed, because the state of Apply is taken from it.
  m_modified = true;
  EnableDisableButtons();
}

// Replaces all groups and shows the markers of the active one. Needs the controls made by Create,
// and leaves m_modified as it was, so loading does not count as an edit.
void dlgcolumnmarkers::LoadColumnMarkerGroups(const wxArrayString& groups, int active) {
  if (m_groupsGrid->GetNumberRows() > 0) m_groupsGrid->DeleteRows(0, m_groupsGrid->GetNumberRows());
  ClearMarkerGrid(false);
  m_groups = groups;
  const int last = int(m_groups.size()) - 1;
  // The upper limit is applied first. With three groups, 5 becomes 2; with none, last is -1 and
  // the second test brings the index back to 0.
  if (active > last) active = last;
  if (active < 0) active = 0;
  for (int i = 0; i <= last; ++i) {
    wxString name;
    std::vector<qmColumnMarkerRow> markers;
    // The result is not tested: a text that cannot be read still gets its row, otherwise all later
    // rows would be out of step with m_groups.
    qmReadColumnMarkerGroup(m_groups[size_t(i)], name, markers);
    AppendGroupRow(name);
    if (i == active) {
      for (const qmColumnMarkerRow& m : markers) AppendMarkerRow(m.enabled, m.column);
      m_currentName = name;
    }
  }
  m_activeGroup = m_currentGroup = active;
  SetColumnMarkersLabel();
  if (m_groupsGrid->GetNumberRows() > 0) m_groupsGrid->SetGridCursor(active, 0);
  m_groupsGrid->SetFocus();
  m_firstTime = false;
  EnableDisableButtons();
}

void dlgcolumnmarkers::SetColumnMarkersLabel() {
  if (m_groupsGrid->GetNumberRows() > 0 && !m_currentName.empty())
    m_markersBox->SetLabel(_("Column markers") + " " + _("- ") + m_currentName);
  else
    m_markersBox->SetLabel(_("Column markers"));
}

// Packs the rows of the marker grid, under the given name, into the text of the current group. The
// grid must be showing that group when this is called, or its markers would replace those of
// another. An index outside m_groups appends a new text.
void dlgcolumnmarkers::GetMarkers(const wxString& name) {
  std::vector<qmColumnMarkerRow> markers;
  for (int row = 0; row < m_markersGrid->GetNumberRows(); ++row)
    markers.push_back({m_markersGrid->GetCellValue(row, 0), m_markersGrid->GetCellValue(row, 1)});
  const wxString text = qmColumnMarkerGroupText(name, markers);
  if (m_currentGroup >= 0 && size_t(m_currentGroup) < m_groups.size())
    m_groups[size_t(m_currentGroup)] = text;
  else
    m_groups.Add(text);
}

void dlgcolumnmarkers::DisplayMarkers() {
  if (m_currentGroup >= 0 && size_t(m_currentGroup) < m_groups.size()) {
    // The shown name comes from the group grid; the one read from the text below is not used.
    if (m_currentGroup < m_groupsGrid->GetNumberRows()) m_currentName = m_groupsGrid->GetCellValue(m_currentGroup, 0);
    wxString name;
    std::vector<qmColumnMarkerRow> markers;
    // If the text cannot be read, the marker grid keeps its rows, which is why OnGroupsLeftClick
    // empties it beforehand.
    if (qmReadColumnMarkerGroup(m_groups[size_t(m_currentGroup)], name, markers)) {
      ClearMarkerGrid(false);
      for (const qmColumnMarkerRow& m : markers) AppendMarkerRow(m.enabled, m.column);
    }
  }
  EnableDisableButtons();
}

void dlgcolumnmarkers::ClearMarkerGrid(bool addDefault) {
  if (m_markersGrid->GetNumberRows() > 0) m_markersGrid->DeleteRows(0, m_markersGrid->GetNumberRows());
  if (!addDefault) return;
  AppendMarkerRow("1", "0");
  // The grid edits the cell under its cursor, so the cursor goes to the column number before the
  // editor is opened.
  m_markersGrid->SetGridCursor(0, 1);
  m_markersGrid->EnableCellEditControl();
}

void dlgcolumnmarkers::EnableDisableButtons() {
  const bool groups = m_groupsGrid->GetNumberRows() > 0;
  const int markers = m_markersGrid->GetNumberRows();
  m_setActive->Enable(groups);
  m_groupModify->Enable(groups);
  m_groupDelete->Enable(groups);
  m_groupNew->Enable();
  // OnMarkerNew does not check the count itself. Disabling the button here is what stops further
  // markers once qmMaxColumnMarkers rows are shown.
  m_markerNew->Enable(groups && size_t(markers) < qmMaxColumnMarkers);
  m_markerModify->Enable(groups && markers > 0);
  m_markerDelete->Enable(groups && markers > 0);
  m_apply->Enable(m_modified);
}

void dlgcolumnmarkers::OnGroupsLeftClick(wxGridEvent& event) {
  // The index is moved before DisplayMarkers, which reads the group from it.
  m_currentGroup = event.GetRow();
  m_currentName = m_groupsGrid->GetCellValue(event.GetRow(), 0);
  ClearMarkerGrid(false);
  SetColumnMarkersLabel();
  if (!m_currentName.empty()) DisplayMarkers();
  EnableDisableButtons();
  m_groupsGrid->SetFocus();
  // Lets the grid go on with its own handling of the click, such as moving its cursor.
  event.Skip();
}

void dlgcolumnmarkers::OnGroupsCellChanging(wxGridEvent& event) {
  // At this moment the cell still has its old text, so this is the name before the edit.
  // OnGroupsCellChanged replaces it once the new text is in the cell.
  m_currentName = m_groupsGrid->GetCellValue(event.GetRow(), event.GetCol());
  event.Skip();
}

void dlgcolumnmarkers::OnGroupsCellChanged(wxGridEvent& event) {
  const wxString renamed = m_groupsGrid->GetCellValue(event.GetRow(), event.GetCol());
  // The group's text is written again under the new name: only its name pieces change, never a
  // column or a flag that happens to read as the old name.
  if (m_currentGroup >= 0 && size_t(m_currentGroup) < m_groups.size()) {
    wxString& text = m_groups[size_t(m_currentGroup)];
    wxString name;
    std::vector<qmColumnMarkerRow> markers;
    // A text that cannot be read stays unchanged; the new name then enters it when GetMarkers next
    // writes the group.
    if (qmReadColumnMarkerGroup(text, name, markers)) text = qmColumnMarkerGroupText(renamed, markers);
  }
  m_currentName = renamed;
  SetColumnMarkersLabel();
  Changed();
  event.Skip();
}

// SetGridCursor raises this event too, even halfway through a handler such as OnGroupNew, where
// the new row has no text yet. It therefore refreshes the label and leaves the current group
// alone.
void dlgcolumnmarkers::OnGroupsSelectCell(wxGridEvent& event) {
  SetColumnMarkersLabel();
  event.Skip();
}

void dlgcolumnmarkers::OnMarkersCellChanged(wxGridEvent& event) {
  if (m_currentGroup >= 0 && m_currentGroup < m_groupsGrid->GetNumberRows()) {
    // The name is taken afresh from the grid, so a marker edit that follows a rename is stored
    // under the new name.
    m_currentName = m_groupsGrid->GetCellValue(m_currentGroup, 0);
    GetMarkers(m_currentName);
    Changed();
  }
  event.Skip();
}

void dlgcolumnmarkers::OnMarkersLeftClick(wxGridEvent& event) {
  // Clicks on the column number go on to the grid. A click on the flag ends here, so the grid does
  // not process it as well.
  if (event.GetCol() != 0) {
    event.Skip();
    return;
  }
  const int row = event.GetRow();
  m_markersGrid->SetCellValue(row, 0, m_markersGrid->GetCellValue(row, 0) == "1" ? "0" : "1");
  // SetCellValue raises no changed event, so the toggled flag has to be stored and reported here.
  GetMarkers(m_currentName);
  SetColumnMarkersLabel();
  Changed();
}

void dlgcolumnmarkers::OnSetActive(wxCommandEvent& event) {
  // Only the index is noted; applyHandler receives it on Apply.
  m_activeGroup = m_currentGroup;
  Changed();
  event.Skip();
}

void dlgcolumnmarkers::OnGroupNew(wxCommandEvent& event) {
  AppendGroupRow(_("Column Group"));
  const int row = m_groupsGrid->GetNumberRows() - 1;
  m_groupsGrid->SetGridCursor(row, 0);
  m_currentName = _("Column Group");
  // The text stays empty until the group is written, by GetMarkers for instance, and OnOk removes
  // texts that are still empty. With two groups before, the new text gets index 2, the same as the
  // new row.
  m_groups.Add(wxString());
  m_currentGroup = int(m_groups.size()) - 1;
  m_groupsGrid->SetFocus();
  m_groupsGrid->EnableCellEditControl();
  ClearMarkerGrid(true);
  SetColumnMarkersLabel();
  Changed();
  event.Skip();
}

void dlgcolumnmarkers::OnGroupModify(wxCommandEvent& event) {
  if (m_groupsGrid->GetNumberRows() > 0) {
    // The cursor row is -1 when the grid has no current cell; the first row is edited then.
    m_groupsGrid->SetGridCursor(std::max(m_groupsGrid->GetGridCursorRow(), 0), 0);
    m_groupsGrid->EnableCellEditControl();
  }
  event.Skip();
}

// Deletes the group under the grid cursor and makes a neighbour current: the one below, or the one
// above if the last row goes.
void dlgcolumnmarkers::OnGroupDelete(wxCommandEvent& event) {
  const int n = m_groupsGrid->GetNumberRows();
  if (n > 0) {
    const int b = std::max(std::min(m_groupsGrid->GetGridCursorRow(), n - 1), 0);
    const int neighbour = b == 0 ? 1 : b == n - 1 ? b - 1 : b + 1;
    // The neighbour is shown while the old numbering still holds, since DisplayMarkers looks it up
    // by index in both the grid and m_groups. With a single group there is no neighbour to show.
    if (n > 1) {
      m_currentGroup = neighbour;
      DisplayMarkers();
    }
    m_groupsGrid->DeleteRows(b, 1);
    if (size_t(b) < m_groups.size()) m_groups.RemoveAt(size_t(b));
    if (m_groupsGrid->GetNumberRows() == 0) {
      m_currentName = _("Column Group");
      ClearMarkerGrid(false);
      SetColumnMarkersLabel();
      m_activeGroup = 0;
      m_currentGroup = 0;
    } else {
      // The same neighbour in the new numbering. Of three groups, deleting row 1 shows old row 2,
      // which is now row 1; deleting row 2 shows row 1, which keeps its number.
      const int row = b == n - 1 ? b - 1 : b;
      m_groupsGrid->SetGridCursor(row, 0);
      m_currentGroup = row;
      SetColumnMarkersLabel();
    }
    m_groupsGrid->SetFocus();
    Changed();
  }
  event.Skip();
}

void dlgcolumnmarkers::OnMarkerNew(wxCommandEvent& event) {
  // The new row is in the grid only. Editing its column number raises the changed event, through
  // which the whole grid is stored.
  AppendMarkerRow("1", "0");
  m_markersGrid->SetGridCursor(m_markersGrid->GetNumberRows() - 1, 1);
  m_markersGrid->EnableCellEditControl();
  Changed();
  event.Skip();
}

void dlgcolumnmarkers::OnMarkerModify(wxCommandEvent& event) {
  if (m_markersGrid->GetNumberRows() > 0) {
    m_markersGrid->SetGridCursor(std::max(m_markersGrid->GetGridCursorRow(), 0), 1);
    m_markersGrid->EnableCellEditControl();
  }
  event.Skip();
}

void dlgcolumnmarkers::OnMarkerDelete(wxCommandEvent& event) {
  const int n = m_markersGrid->GetNumberRows();
  if (n > 0) {
    // Limits the cursor row to 0 up to n - 1, so a missing cursor (-1) means the first marker.
    const int r = std::max(std::min(m_markersGrid->GetGridCursorRow(), n - 1), 0);
    m_markersGrid->DeleteRows(r, 1);
    // Must follow DeleteRows, because the text is rebuilt from the rows still in the grid.
    GetMarkers(m_currentName);
    if (m_markersGrid->GetNumberRows() > 0)
      m_markersGrid->SetGridCursor(r == n - 1 && r > 0 ? r - 1 : r, 1);
    m_markersGrid->SetFocus();
    Changed();
  }
  event.Skip();
}

void dlgcolumnmarkers::OnCharHookEdit(wxKeyEvent& event) {
  // Enter presses no button of this dialog; in a cell being edited it ends the edit.
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
    for (wxGrid* grid : {m_groupsGrid, m_markersGrid})
      if (grid->IsCellEditControlShown()) {
        // Closing the editor saves its text and raises the changed event, so the edit reaches
        // m_groups. The focus then returns to the grid, and the key is not passed on.
        grid->DisableCellEditControl();
        grid->SetFocus();
        return;
      }
  }
  event.Skip();
}

// Closes open cell editors so that their changed handlers run before the caller looks at m_groups
// or m_modified. The group grid comes first, so a pending rename is in place when a marker edit is
// stored.
void dlgcolumnmarkers::CommitEdits() {
  for (wxGrid* grid : {m_groupsGrid, m_markersGrid})
    if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
}

void dlgcolumnmarkers::OnOk(wxCommandEvent&) {
  // A cell still being edited counts as edited.
  CommitEdits();
  // Runs from the end so that a removal does not shift entries still to be visited: with three
  // texts, i is 2, 1, 0. The test before the decrement keeps the unsigned index from wrapping.
  for (size_t i = m_groups.size(); i-- > 0;)
    if (m_groups[i].empty()) m_groups.RemoveAt(i);
  EndDialog(wxID_OK);
}

void dlgcolumnmarkers::OnApply(wxCommandEvent& event) {
  // Has to precede the test of m_modified, which an edit still open in a cell sets only when it is
  // committed.
  CommitEdits();
  if (m_modified) {
    // Empty texts are passed along here, as the dialog stays open and its rows must keep matching
    // m_groups. Without a handler the changes just count as applied.
    if (applyHandler) applyHandler(m_groups, m_activeGroup);
    m_modified = false;
    EnableDisableButtons();
  }
  event.Skip();
}

void dlgcolumnmarkers::OnHelp(wxCommandEvent& event) {
  // Without a handler the button does nothing here beyond passing the event on.
  if (helpHandler) helpHandler(_("Set Column Markers Command"), this);
  event.Skip();
}
