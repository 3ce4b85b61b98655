// The clipboard history pane: a toolbar of display switches over the history grid, and the
// renderer that draws each entry as a framed card with a close square, a bold heading with the
// source file and size, and the text on one line. The pane's controls are made when it is first
// shown or asked for (a start leaves the pane hidden).
#pragma once
#include <wx/generic/gridctrl.h>
#include <wx/sizer.h>

#include "korContainers.h"
#include "qmDeferredControls.h"
#include "qmMain.h"

class qmGrid;

class CBHistory : public korThemes::korPanel, public qmClipboardHistoryPane, public qmDeferredControls {
 public:
  // The toolbar's commands.
  enum {
    ID_SHOW_FILE = 20000,
    ID_SHOW_SIZE = 20001,
    ID_SHOW_TOOLTIPS = 20002,
    ID_SORT = 20003,
    ID_CLEAR = 20004,
    ID_SHOW_PRIMARY = 20005
  };

  CBHistory() = default;
  CBHistory(wxWindow* parent, wxWindowID id);
  ~CBHistory() override = default;

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);
  void AppendClipHist(const wxString& fileName, size_t size, const wxString& text) override;
  void SetBGColor(const wxColour& colour);
  void SetFGColor(const wxColour& colour);
  void ApplyTheme() override;

  // The controls, made now when they are not made yet.
  qmGrid* GetGrid() {
    BuildControls();
    return grid;
  }
  korThemes::korAuiToolBar* GetToolBar() {
    BuildControls();
    return toolBar;
  }

  void OnDefaultCommand(wxCommandEvent& event);
  void OnSortClicked(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);

 private:
  void MakeControls() override;
  void ControlsThemed() override;
  // Rebuilds the grid's rows so that each is drawn again with the new settings.
  void RedrawRows();

  // The entry colours given before the controls were made (invalid: none), and whether they
  // came after the last theme pass, which would have replaced them in controls that were there.
  wxColour cellBackground;
  wxColour cellText;
  bool coloursAfterTheme = false;

  qmGrid* grid = nullptr;
  korThemes::korAuiToolBar* toolBar = nullptr;
  wxBoxSizer* sizer = nullptr;

  wxDECLARE_DYNAMIC_CLASS(CBHistory);
  wxDECLARE_EVENT_TABLE();
};

class CBHistCellRenderer : public wxGridCellStringRenderer {
 public:
  void Draw(wxGrid& grid, wxGridCellAttr& attributes, wxDC& context, const wxRect& rectangle, int row, int column,
            bool selected) override;
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attributes, wxDC& context, int row, int column) override;
  wxGridCellRenderer* Clone() const override { return new CBHistCellRenderer; }
};

// The entry's text as drawn on its one line: each line feed as "\n", each carriage return as "\r".
wxString qmClipHistoryLine(const wxString& text);
// The entry's heading from the file name and size, by the "Show File" and "Show Size" switches.
wxString qmClipHistoryHeading(const wxString& fileName, long long size, bool showFile, bool showSize);
