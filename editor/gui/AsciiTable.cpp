// The ASCII table pane.
#include "AsciiTable.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/docview.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "Theme.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "qmAsciiTable.h"
#include "qmConfig.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

constexpr int kInsertCharId = 1;
constexpr int kHeadingId = 5105;
// The left edges of the five cells, from the row's left edge.
constexpr int kCellLeft[5] = {10, 40, 80, 120, 180};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(AsciiCtrl, wxHtmlListBox);

AsciiCtrl::AsciiCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : korThemes::korHtmlListBox(0, parent, id, pos, size, style) {}

// Every row has the same height. It is 10 until AsciiTable::ApplyTheme measures the font and calls
// SetRowHeight.
wxCoord AsciiCtrl::OnMeasureItem(size_t) const { return m_rowHeight; }

wxString AsciiCtrl::OnGetItem(size_t n) const { return n < m_rows.size() ? m_rows[n] : wxString(); }

void AsciiCtrl::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  if (n >= m_rows.size()) return;
  const std::array<wxString, 5> cells = qmAsciiTableCells(m_rows[n], int(n));
  // GetThemeProperty is called through a const_cast because this override is const; the property
  // is only read here.
  auto* property = static_cast<korThemes::ThemePropertyHtmlListBox*>(
      const_cast<AsciiCtrl*>(this)->GetThemeProperty());
  dc.SetFont(GetFont());
  dc.SetTextForeground(korThemes::wxCol(property->text));
  for (size_t i = 0; i < cells.size(); ++i) {
    const int height = dc.GetTextExtent(cells[i]).y;
    // Centres each cell on the row by its own text height: for y 30, row height 21 and text height
    // 16 the top is (60 + 21 - 1) / 2 - 8 = 32.
    const int top = (2 * rect.y + rect.height - 1) / 2 - height / 2;
    dc.DrawText(cells[i], rect.x + kCellLeft[i], top);
  }
}

wxIMPLEMENT_DYNAMIC_CLASS(AsciiTable, korThemes::korPanel);

wxBEGIN_EVENT_TABLE(AsciiTable, korThemes::korPanel)
  EVT_BUTTON(kInsertCharId, AsciiTable::OnInsertChar)
wxEND_EVENT_TABLE()

AsciiTable::AsciiTable(wxWindow* parent, wxWindowID id) {
  Init();
  Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
}

void AsciiTable::Init() {
  m_list = nullptr;
  m_heading = nullptr;
  m_insert = nullptr;
  m_controlLetters.clear();
  for (int code = 64; code < 96; ++code) m_controlLetters += wxUniChar(unsigned(code));
  m_names.clear();
  for (int code = 0; code <= 32; ++code) m_names.Add(qmAsciiTableRow(code).Mid(code == 38 ? 12 : 11, 3).Trim());
}

bool AsciiTable::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  if (!korThemes::korPanel::Create(0, parent, id, pos, size, style)) return false;
  // The controls are left to MakeControls, so m_list, m_heading and m_insert stay null until the
  // first show or until one of the getters asks for them.
  BuildOnFirstShow(this);
  return true;
}

AsciiCtrl* AsciiTable::GetList() {
  BuildControls();
  return m_list;
}

wxStaticText* AsciiTable::GetHeading() {
  BuildControls();
  return m_heading;
}

wxButton* AsciiTable::GetInsertButton() {
  BuildControls();
  return m_insert;
}

void AsciiTable::MakeControls() {
  auto* box = new wxBoxSizer(wxVERTICAL);
  m_heading = new korThemes::korStaticText(0, this, kHeadingId, _("Char Dec Hex #  Name  Ctrl Char"));
  box->Add(m_heading, 0, wxEXPAND | wxALL, 5);
  m_list = new AsciiCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxBORDER_NONE);
  box->Add(m_list, 1, wxEXPAND | wxALL, 5);
  // Bound to the list itself, because mouse events, unlike button events, do not travel up to the
  // parent window.
  m_list->Bind(wxEVT_LEFT_DCLICK, &AsciiTable::OnListDblClick, this);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_insert = new korThemes::korButton(0, this, kInsertCharId, _("Insert Char"));
  row->Add(m_insert, 0, wxALL, 5);
  box->Add(row, 0, wxEXPAND, 0);
  // Needs m_list, so it follows the list's creation; the selection after it needs the rows.
  FillTable();
  m_list->SetSelection(0);
  m_list->SetMinClientSize(wxSize(1, 10));
  SetSizer(box);
  // The rows take their height from the theme's font at once.
  ApplyTheme();
  Layout();
}

void AsciiTable::FillTable() {
  m_rows = qmAsciiTableRows();
  if (!m_list) return;
  // Rows go in before the count, so that the list does not announce an item it has no text for.
  m_list->SetRows(m_rows);
  m_list->SetItemCount(m_rows.size());
}

void AsciiTable::InsertChars() {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  if (!view || !m_list) return;
  const int code = m_list->GetSelection();
  // The row number is the character code. With nothing selected the selection is -1, which this
  // test also turns away.
  if (code <= 0 || code > 255) return;  // NUL is never inserted
  // Raised for the insertion and lowered after it, so the two assignments must stay on either side
  // of InsertChars.
  qmConfig::Instance()->allowLowAscii = true;
  const wchar_t character = qmAsciiTableInsertChar(code);
  view->Core().InsertChars(&character, 1);
  if (qmTextCtrl* ctrl = view->GetTextCtrl()) ctrl->SetFocus();
  qmConfig::Instance()->allowLowAscii = false;
}

void AsciiTable::ApplyTheme() {
  ApplyThemeLocal();
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  korThemes::Theme* theme = library ? library->GetCurrent() : nullptr;
  // Without a theme the list keeps its own font, or the panel's when the list is not made yet.
  const wxFont font =
      theme ? korThemes::GetWxFont(theme->windowLayout.dockableWindowFont) : (m_list ? m_list->GetFont() : GetFont());
  if (m_heading && theme) m_heading->SetFont(font);
  if (m_list) {
    wxClientDC dc(this);
    dc.SetFont(font);
    // "Py" has a capital and a descender, so its height covers a full line; 5 pixels are added as
    // spacing. A text height of 16 gives rows of 21.
    m_list->SetRowHeight(dc.GetTextExtent("Py").y + 5);
    m_list->RefreshAll();
  }
}

void AsciiTable::OnInsertChar(wxCommandEvent&) { InsertChars(); }

void AsciiTable::OnListDblClick(wxMouseEvent&) { InsertChars(); }
