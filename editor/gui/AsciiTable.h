// The ASCII table pane: the 256 character codes with their decimal and hexadecimal values, the
// names and caret notation of the control characters, and a button that inserts the chosen
// character at the caret of the active editor view.
#pragma once
#include <wx/arrstr.h>

#include "korButton.h"
#include "korContainers.h"
#include "korGrid.h"
#include "korStaticText.h"
#include "qmDeferredControls.h"

// The list of the table: draws each row's five cells in columns.
class AsciiCtrl : public korThemes::korHtmlListBox {
 public:
  AsciiCtrl() = default;
  AsciiCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = 0);
  ~AsciiCtrl() override = default;

  void SetRows(const wxArrayString& rows) { m_rows = rows; }
  const wxArrayString& GetRows() const { return m_rows; }
  void SetRowHeight(int height) { m_rowHeight = height; }
  int GetRowHeight() const { return m_rowHeight; }

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;
  wxString OnGetItem(size_t n) const override;

 private:
  wxArrayString m_rows;
  int m_rowHeight = 10;

  wxDECLARE_DYNAMIC_CLASS(AsciiCtrl);
};

class AsciiTable : public korThemes::korPanel, public qmDeferredControls {
 public:
  AsciiTable() { Init(); }
  AsciiTable(wxWindow* parent, wxWindowID id);
  ~AsciiTable() override = default;

  void Init();
  // Makes the pane; its heading, list and button are made when it is first shown.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE);
  void FillTable();
  // Inserts the character of the selected row into the active editor view.
  void InsertChars();
  void ApplyTheme() override;

  // The controls, made first when they are not made yet.
  AsciiCtrl* GetList();
  wxStaticText* GetHeading();
  wxButton* GetInsertButton();

 private:
  void MakeControls() override;
  void OnInsertChar(wxCommandEvent& event);
  void OnListDblClick(wxMouseEvent& event);

  wxString m_controlLetters;
  wxArrayString m_names;
  wxArrayString m_rows;
  AsciiCtrl* m_list = nullptr;
  korThemes::korStaticText* m_heading = nullptr;
  korThemes::korButton* m_insert = nullptr;

  wxDECLARE_DYNAMIC_CLASS(AsciiTable);
  wxDECLARE_EVENT_TABLE();
};
