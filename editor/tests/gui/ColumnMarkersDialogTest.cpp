// The Set Column Markers dialog through the main window's command: groups and markers made,
// edited, renamed and deleted in its grids, OK storing them (without groups left empty), Apply
// storing at once, Cancel storing nothing, and a first use turning the markers on.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <functional>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "dlgcolumnmarkers.h"
#include "qmConfig.h"
#include "qmMain.h"

namespace {

class ColumnMarkersDialogTest : public qmtest::MainWindowDocumentFixture {
 protected:
  // Runs Set Column Markers; `steps` acts on the dialog, whose answer is its return value.
  void Run(const std::function<int(dlgcolumnmarkers&)>& steps) {
    qmtest::ModalAnswers answers([&](wxDialog* dialog) -> int {
      auto* d = dynamic_cast<dlgcolumnmarkers*>(dialog);
      if (!d) return wxID_CANCEL;
      seen = true;
      title = d->GetTitle();
      return steps(*d);
    });
    Menu(ID_COLUMN_MARKERS_SET);
  }
  static void Press(dlgcolumnmarkers& d, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(d.FindWindow(id));
    d.GetEventHandler()->ProcessEvent(event);
  }
  static bool Enabled(dlgcolumnmarkers& d, int id) { return d.FindWindow(id) && d.FindWindow(id)->IsEnabled(); }
  // A cell edited in place, as the grid reports it.
  static void Edit(wxGrid* grid, int row, int col, const wxString& value) {
    grid->DisableCellEditControl();
    wxGridEvent changing(grid->GetId(), wxEVT_GRID_CELL_CHANGING, grid, row, col);
    changing.SetString(value);
    grid->GetEventHandler()->ProcessEvent(changing);
    grid->SetCellValue(row, col, value);
    wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, col);
    grid->GetEventHandler()->ProcessEvent(changed);
  }
  static void Click(wxGrid* grid, int row, int col) {
    grid->DisableCellEditControl();
    wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, col);
    grid->GetEventHandler()->ProcessEvent(click);
  }
  static wxArrayString Groups(std::initializer_list<const char*> texts) {
    wxArrayString out;
    for (const char* t : texts) out.Add(t);
    return out;
  }
  bool seen = false;
  wxString title;
};

}  // namespace

TEST_F(ColumnMarkersDialogTest, AFirstUseStoresTheNewGroupAndTurnsTheMarkersOn) {
  qmConfig* c = qmConfig::Instance();
  c->columnMarkerGroups.clear();
  c->showColumnMarkers = false;
  Run([&](dlgcolumnmarkers& d) {
    EXPECT_TRUE(d.FirstTime());
    wxGrid* groups = d.GroupsGrid();
    wxGrid* markers = d.MarkersGrid();
    EXPECT_EQ(groups->GetNumberRows(), 1);
    EXPECT_EQ(groups->GetCellValue(0, 0), "Column Group");
    EXPECT_EQ(markers->GetNumberRows(), 1);
    EXPECT_EQ(markers->GetCellValue(0, 0), "1");
    EXPECT_EQ(markers->GetColLabelValue(1), "Column Number");
    EXPECT_FALSE(Enabled(d, wxID_APPLY));
    Edit(markers, 0, 1, "10");
    Press(d, dlgcolumnmarkers::ID_MARKER_NEW);
    EXPECT_EQ(markers->GetNumberRows(), 2);
    Edit(markers, 1, 1, "20");
    Click(markers, 1, 0);  // the flag of the second marker goes off
    EXPECT_EQ(markers->GetCellValue(1, 0), "0");
    EXPECT_TRUE(Enabled(d, wxID_APPLY));
    Press(d, wxID_OK);
    return wxID_OK;
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(title, "Set Column Markers");
  EXPECT_EQ(c->columnMarkerGroups, Groups({"Column Group:10:1:Column Group:20:0:"}));
  EXPECT_EQ(c->activeColumnMarkerGroup, 0);
  EXPECT_TRUE(c->showColumnMarkers);
}

TEST_F(ColumnMarkersDialogTest, LoadedGroupsAreEditedRenamedAndDeleted) {
  qmConfig* c = qmConfig::Instance();
  c->columnMarkerGroups = Groups({"A:10:1:A:20:0:", "1:10:1:", "C:5:1:"});
  c->activeColumnMarkerGroup = 7;  // beyond the list: the last group
  c->showColumnMarkers = false;
  Run([&](dlgcolumnmarkers& d) {
    EXPECT_FALSE(d.FirstTime());
    wxGrid* groups = d.GroupsGrid();
    wxGrid* markers = d.MarkersGrid();
    EXPECT_EQ(groups->GetNumberRows(), 3);
    EXPECT_EQ(d.GetActiveGroup(), 2);
    EXPECT_EQ(markers->GetNumberRows(), 1);
    EXPECT_EQ(d.MarkersBox()->GetLabel(), "Column markers - C");
    // Group A: its two markers.
    Click(groups, 0, 0);
    EXPECT_EQ(markers->GetNumberRows(), 2);
    EXPECT_EQ(markers->GetCellValue(1, 1), "20");
    EXPECT_EQ(markers->GetCellValue(1, 0), "0");
    EXPECT_EQ(d.MarkersBox()->GetLabel(), "Column markers - A");
    // Renamed B: only the names change.
    Edit(groups, 0, 0, "B");
    EXPECT_EQ(d.GetGroups()[0], "B:10:1:B:20:0:");
    // A group named 1 renamed: its column 10 and its flag 1 stay.
    Click(groups, 1, 0);
    Edit(groups, 1, 0, "X");
    EXPECT_EQ(d.GetGroups()[1], "X:10:1:");
    Press(d, dlgcolumnmarkers::ID_SET_ACTIVE);
    EXPECT_EQ(d.GetActiveGroup(), 1);
    // Twelve markers at most (in group C, deleted below).
    Click(groups, 2, 0);
    for (int i = 0; i < 11; ++i) {
      EXPECT_TRUE(Enabled(d, dlgcolumnmarkers::ID_MARKER_NEW)) << i;
      Press(d, dlgcolumnmarkers::ID_MARKER_NEW);
    }
    EXPECT_EQ(markers->GetNumberRows(), 12);
    EXPECT_FALSE(Enabled(d, dlgcolumnmarkers::ID_MARKER_NEW));
    Press(d, dlgcolumnmarkers::ID_MARKER_DELETE);
    EXPECT_TRUE(Enabled(d, dlgcolumnmarkers::ID_MARKER_NEW));
    // The last group deleted: the cursor goes to the one before it.
    groups->SetGridCursor(2, 0);
    Press(d, dlgcolumnmarkers::ID_GROUP_DELETE);
    EXPECT_EQ(groups->GetNumberRows(), 2);
    EXPECT_EQ(groups->GetGridCursorRow(), 1);
    // A new group left without markers is dropped by OK.
    Press(d, dlgcolumnmarkers::ID_GROUP_NEW);
    EXPECT_EQ(groups->GetNumberRows(), 3);
    EXPECT_EQ(d.GetGroups().size(), 3u);
    EXPECT_EQ(d.GetGroups()[2], "");
    Press(d, wxID_OK);
    return wxID_OK;
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(c->columnMarkerGroups, Groups({"B:10:1:B:20:0:", "X:10:1:"}));
  EXPECT_EQ(c->activeColumnMarkerGroup, 1);
  EXPECT_FALSE(c->showColumnMarkers);  // not a first use
}

TEST_F(ColumnMarkersDialogTest, ApplyStoresAtOnceAndCancelStoresNothingMore) {
  qmConfig* c = qmConfig::Instance();
  c->columnMarkerGroups = Groups({"A:10:1:"});
  c->activeColumnMarkerGroup = 0;
  Run([&](dlgcolumnmarkers& d) {
    Press(d, dlgcolumnmarkers::ID_GROUP_NEW);
    Press(d, wxID_APPLY);
    // Apply keeps the new, still empty group.
    EXPECT_EQ(c->columnMarkerGroups, Groups({"A:10:1:", ""}));
    EXPECT_FALSE(Enabled(d, wxID_APPLY));
    // Every group deleted: an empty list, the plain label, the first group active.
    d.GroupsGrid()->SetGridCursor(0, 0);
    Press(d, dlgcolumnmarkers::ID_GROUP_DELETE);
    Press(d, dlgcolumnmarkers::ID_GROUP_DELETE);
    EXPECT_EQ(d.GroupsGrid()->GetNumberRows(), 0);
    EXPECT_TRUE(d.GetGroups().empty());
    EXPECT_EQ(d.MarkersBox()->GetLabel(), "Column markers");
    EXPECT_EQ(d.GetActiveGroup(), 0);
    EXPECT_FALSE(Enabled(d, dlgcolumnmarkers::ID_GROUP_DELETE));
    EXPECT_TRUE(Enabled(d, dlgcolumnmarkers::ID_GROUP_NEW));
    return wxID_CANCEL;
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(c->columnMarkerGroups, Groups({"A:10:1:", ""}));
}

TEST_F(ColumnMarkersDialogTest, EnterEndsACellEditAndOkTakesAnEditNotEnded) {
  qmConfig* c = qmConfig::Instance();
  c->columnMarkerGroups = Groups({"A:10:1:"});
  c->activeColumnMarkerGroup = 0;
  Run([&](dlgcolumnmarkers& d) {
    d.Show();
    qmtest::Settle(100);
    wxGrid* markers = d.MarkersGrid();
    const auto editTo = [&](int row, const wxString& text) {
      markers->DisableCellEditControl();
      qmtest::Settle(50);  // a new row is laid out
      markers->SetGridCursor(row, 1);
      markers->MakeCellVisible(row, 1);
      markers->EnableCellEditControl();
      qmtest::Settle(50);
      EXPECT_TRUE(markers->IsCellEditControlShown());
      wxGridCellEditor* editor = markers->GetCellEditor(row, 1);  // a reference of our own
      if (auto* field = dynamic_cast<wxTextCtrl*>(editor->GetControl())) field->SetValue(text);
      editor->DecRef();
    };
    // Enter in the cell: the edit ends, the dialog stays.
    editTo(0, "12");
    wxKeyEvent enter(wxEVT_CHAR_HOOK);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(markers);
    d.GetEventHandler()->ProcessEvent(enter);
    EXPECT_FALSE(markers->IsCellEditControlShown());
    EXPECT_TRUE(d.IsShown());
    EXPECT_EQ(d.GetGroups()[0], "A:12:1:");
    // OK while a second marker's column is still being edited.
    Press(d, dlgcolumnmarkers::ID_MARKER_NEW);
    editTo(1, "40");
    Press(d, wxID_OK);
    return wxID_OK;
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(c->columnMarkerGroups, Groups({"A:12:1:A:40:1:"}));
}
