// The dialog that lists the open project's files under a filter field and opens the chosen ones.
#pragma once
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/intl.h>

#include "qmDialog.h"

class wxButton;
class wxGrid;
class wxGridEvent;
class wxTextCtrl;

class OpenFilesProj : public qmDialog {
 public:
  enum { ID_LABEL = 10675, ID_FILTER = 10672, ID_OPEN = 10673, ID_GRID = 10674 };

  OpenFilesProj() = default;
  OpenFilesProj(wxWindow* parent, int id = 10671, const wxString& caption = _("Open File(s) in Project"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  // Row `row` shows the file at `fullPath`: its name, the path and its modification time.
  void FillRow(int row, const wxString& fullPath);
  void DeselectAll();
  void OnFilterFiles(wxCommandEvent& event);
  // A left click at (row, col) with the modifiers held.
  void CellClick(int row, int col, bool shift, bool control);
  void CellDoubleClick(int row);
  void OpenFiles(wxCommandEvent& event);
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxTextCtrl* filter = nullptr;
  wxButton* openButton = nullptr;
  wxGrid* grid = nullptr;
  int anchorRow = 0;
  int anchorCol = 0;
  wxArrayString files;

 private:
  void OnLCellClick(wxGridEvent& event);
  void OnLDblClick(wxGridEvent& event);

  wxDECLARE_DYNAMIC_CLASS(OpenFilesProj);
  wxDECLARE_EVENT_TABLE();
};
