// The clipboard history pane and its entry renderer (see CBHistory.h).
#include "CBHistory.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/intl.h>

#include <algorithm>

#include "Theme.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korContainers.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmGrid.h"

namespace {

constexpr int kDeleteCommandId = 30064;  // ID_DELETE, whose image the clear button shows

// A colour of the current theme's window entries; `fallback` without a theme or entry.
wxColour ThemeColour(const char* id, const wxColour& fallback) {
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  korThemes::Theme* theme = library ? library->GetCurrent() : nullptr;
  korThemes::ControlIdColor* entry = theme ? theme->windowLayout.FindColor(id) : nullptr;
  return entry ? korThemes::wxCol(entry->GetColor()) : fallback;
}

wxColour ThemeGradientStart(const char* id, const wxColour& fallback) {
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  korThemes::Theme* theme = library ? library->GetCurrent() : nullptr;
  korThemes::ControlIdGradient* entry = theme ? theme->windowLayout.FindGradient(id) : nullptr;
  return entry ? korThemes::wxCol(entry->GetGradient().start) : fallback;
}

// The entry's one line shortened to the width with "..." as the pane's tabs do. Only a prefix of
// a long entry is measured: once a prefix is wider than the width, the rest cannot change the
// result.
wxString ChopLine(wxDC& dc, const wxString& text, int width, wxString (*shown)(const wxString&)) {
  const size_t enough = size_t(std::max(width, 0)) * 2 + 16;
  if (text.length() > enough) {
    const wxString head = shown(text.Left(enough));
    if (dc.GetTextExtent(head).x > width) return korThemes::ChopText(dc, head, width);
  }
  return korThemes::ChopText(dc, shown(text), width);
}

wxString AsIs(const wxString& text) { return text; }

}  // namespace

wxString qmClipHistoryLine(const wxString& text) {
  wxString line;
  line.reserve(text.length());
  for (wxUniChar c : text) {
    if (c == '\n')
      line += "\\n";
    else if (c == '\r')
      line += "\\r";
    else
      line += c;
  }
  return line;
}

wxString qmClipHistoryHeading(const wxString& fileName, long long size, bool showFile, bool showSize) {
  wxString heading;
  if (showFile) heading = _("File: ") + fileName;
  if (showSize) {
    if (!heading.empty()) heading += " ";
    heading += wxString::Format(_("Size: %ld"), long(size));
  }
  return heading;
}

wxIMPLEMENT_DYNAMIC_CLASS(CBHistory, korThemes::korPanel);

wxBEGIN_EVENT_TABLE(CBHistory, korThemes::korPanel)
  EVT_MENU(CBHistory::ID_SORT, CBHistory::OnSortClicked)
  EVT_MENU(wxID_ANY, CBHistory::OnDefaultCommand)
wxEND_EVENT_TABLE()

CBHistory::CBHistory(wxWindow* parent, wxWindowID id) { Create(parent, id, wxDefaultPosition, wxDefaultSize, 0); }

bool CBHistory::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style) {
  if (!korThemes::korPanel::Create(0, parent, id, position, size, style)) return false;
  BuildOnFirstShow(this);
  return true;
}

void CBHistory::MakeControls() {
  grid = new qmGrid(this, qmGrid::kHistoryGridId, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE);
  grid->fixedSizes_ = true;
  grid->CreateGrid(1, 1, wxGrid::wxGridSelectCells);
  grid->GetTable()->SetAttrProvider(new korThemes::korGridCellArtProvider);
  grid->SetRowLabelSize(0);
  grid->SetColLabelSize(0);
  grid->SetDefaultColSize(180, true);
  grid->SetDefaultRowSize(150, true);
  grid->EnableGridLines(false);
  grid->EnableEditing(false);
  grid->SetCellValue(0, 0, _("Clipboard history is empty!"));
  grid->SetCellRenderer(0, 0, new CBHistCellRenderer);
  grid->Bind(wxEVT_SIZE, &CBHistory::OnSize, this, qmGrid::kHistoryGridId);

  toolBar = new korThemes::korAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  const int normal = ILIS_NORMAL;
  qmConfig& config = *qmConfig::Instance();
  toolBar->AddTool(ID_SHOW_FILE, wxEmptyString, qmBmpProvider::GetBmp16(QMBMP_CLIP_COPY, normal), wxNullBitmap,
                   wxITEM_CHECK, _("Show source file"), wxEmptyString, nullptr);
  toolBar->AddTool(ID_SHOW_SIZE, wxEmptyString, qmBmpProvider::GetBmp16(QMBMP_CLIP_CLEAR, normal), wxNullBitmap,
                   wxITEM_CHECK, _("Show number of characters"), wxEmptyString, nullptr);
  toolBar->AddTool(ID_SHOW_TOOLTIPS, wxEmptyString, qmBmpProvider::GetBmp16(QMBMP_CLIP_PASTE, normal), wxNullBitmap,
                   wxITEM_CHECK, _("Show tooltips"), wxEmptyString, nullptr);
  toolBar->AddTool(ID_SORT, wxEmptyString,
                   qmBmpProvider::GetBmp16(config.clipHistorySortOrder == 0 ? QMBMP_SORT_ASCENDING : QMBMP_SORT_DESCENDING,
                                           normal),
                   wxNullBitmap, wxITEM_CHECK, _("Sort Ascending/Descending"), wxEmptyString, nullptr);
  toolBar->AddTool(ID_CLEAR, wxEmptyString, qmBmpProvider::GetBmp16(kDeleteCommandId, normal), wxNullBitmap,
                   wxITEM_NORMAL, _("Clear clipboard history"), wxEmptyString, nullptr);
  toolBar->ToggleTool(ID_SHOW_FILE, config.clipHistoryShowFile != 0);
  toolBar->ToggleTool(ID_SHOW_SIZE, config.clipHistoryShowSize != 0);
  toolBar->ToggleTool(ID_SHOW_TOOLTIPS, config.clipHistoryShowTooltips != 0);
  toolBar->ToggleTool(ID_SORT, config.clipHistorySortOrder != 0);
  toolBar->Realize();
  toolBar->Bind(wxEVT_MENU, &CBHistory::OnSortClicked, this, ID_SORT);

  sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(toolBar, 0, wxEXPAND, 0);
  sizer->Add(grid, 1, wxEXPAND | wxLEFT | wxBOTTOM, korThemes::GetDefaultMargin());
  SetSizer(sizer);
  Layout();
  grid->ApplyTheme();
  ApplyTheme();
}

void CBHistory::ControlsThemed() {
  // The colours the main window gave the pane since the last theme pass, as it gives them to the
  // controls it finds.
  if (!coloursAfterTheme) return;
  if (cellBackground.IsOk()) grid->SetDefaultCellBackgroundColour(cellBackground);
  if (cellText.IsOk()) {
    grid->SetDefaultCellTextColour(cellText);
    for (wxWindow* child : GetChildren()) child->SetForegroundColour(cellText);
  }
}

void CBHistory::AppendClipHist(const wxString& fileName, size_t size, const wxString& text) {
  GetGrid()->AppendClipHist(fileName, int64_t(size), text);
  grid->ForceRefresh();
}

void CBHistory::SetBGColor(const wxColour& colour) {
  cellBackground = colour;
  coloursAfterTheme = true;
  if (grid) grid->SetDefaultCellBackgroundColour(colour);
}

void CBHistory::SetFGColor(const wxColour& colour) {
  cellText = colour;
  coloursAfterTheme = true;
  if (grid) grid->SetDefaultCellTextColour(colour);
}

void CBHistory::ApplyTheme() {
  korThemes::korPanel::ApplyTheme();
  if (!grid) {
    coloursAfterTheme = false;
    return;
  }
  wxClientDC dc(this);
  dc.SetFont(korThemes::GetWxFont(grid->GetProperty().font));
  grid->SetDefaultRowSize(dc.GetTextExtent("Py").y * 5 / 2, true);
}

void CBHistory::OnSize(wxSizeEvent& event) {
  grid->SetDefaultColSize(std::max(0, event.GetSize().x - 20), true);
}

void CBHistory::RedrawRows() {
  if (grid->IsClipboardEmpty()) return;
  const int n = grid->GetNumberRows();
  grid->RebuildRows(n);
  grid->AttachRenderers(0, n - 1);
}

void CBHistory::OnDefaultCommand(wxCommandEvent& event) {
  qmConfig& config = *qmConfig::Instance();
  switch (event.GetId()) {
    case ID_SHOW_FILE:
      config.clipHistoryShowFile = config.clipHistoryShowFile ? 0 : 1;
      RedrawRows();
      break;
    case ID_SHOW_SIZE:
      config.clipHistoryShowSize = config.clipHistoryShowSize ? 0 : 1;
      RedrawRows();
      break;
    case ID_SHOW_TOOLTIPS:
      config.clipHistoryShowTooltips = config.clipHistoryShowTooltips ? 0 : 1;
      break;
    case ID_CLEAR:
      grid->ClearHistory();
      break;
    case ID_SHOW_PRIMARY:
      config.clipHistoryShowPrimarySelection = config.clipHistoryShowPrimarySelection ? 0 : 1;
      break;
    default:
      break;
  }
}

void CBHistory::OnSortClicked(wxCommandEvent&) {
  qmConfig& config = *qmConfig::Instance();
  config.clipHistorySortOrder = config.clipHistorySortOrder ? 0 : 1;
  toolBar->SetToolBitmap(ID_SORT, qmBmpProvider::GetBmp16(
                                      config.clipHistorySortOrder == 0 ? QMBMP_SORT_ASCENDING : QMBMP_SORT_DESCENDING,
                                      ILIS_NORMAL));
  toolBar->Refresh();
  if (grid->IsClipboardEmpty()) return;
  const int n = grid->GetNumberRows();
  grid->RebuildRows(n);
  grid->ReverseCBOrder();
  grid->AttachRenderers(0, n - 1);
}

wxSize CBHistCellRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attributes, wxDC& context, int row, int column) {
  return wxSize(wxGridCellStringRenderer::GetBestSize(grid, attributes, context, row, column).x, 120);
}

void CBHistCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attributes, wxDC& context, const wxRect& rectangle,
                              int row, int, bool selected) {
  auto& history = static_cast<qmGrid&>(grid);
  const int margin = korThemes::GetDefaultMargin();
  const wxSize square = qmGrid::closeButtonSize;
  const wxColour text = ThemeColour("ID_DOCKABLE_WINDOW_TEXT", grid.GetDefaultCellTextColour());
  const wxColour border = ThemeColour("ID_BUTTON_BORDER", *wxLIGHT_GREY);
  attributes.SetFont(korThemes::GetWxFont(history.GetProperty().font));
  attributes.SetTextColour(text);
  SetTextColoursAndFont(grid, attributes, context, selected);
  if (history.IsClipboardEmpty()) {
    context.DrawText(_("Clipboard history is empty!"), rectangle.x + margin, rectangle.y + margin);
    grid.SetCellHighlightPenWidth(0);
    grid.SetCellHighlightROPenWidth(0);
    return;
  }
  grid.SetCellHighlightColour(border);
  grid.SetCellHighlightPenWidth(1);
  grid.SetCellHighlightROPenWidth(1);
  const wxRect frame = wxRect(rectangle).Deflate(1);
  context.SetPen(wxPen(border, 1, wxPENSTYLE_SOLID));
  context.SetBrush(*wxTRANSPARENT_BRUSH);
  context.DrawRectangle(frame);

  const int x = frame.width - square.x;
  const int y = frame.y + 1;
  const wxRect box(x, y, square.x, square.y);
  const wxColour fill = ThemeGradientStart("ID_BUTTON_BACKGROUND_GRADIENT", *wxWHITE);
  context.GradientFillLinear(box, fill, fill, wxSOUTH);
  context.DrawLine(x, y, x, y + square.y - 1);
  context.DrawLine(x, y + square.y - 1, x + square.x - 1, y + square.y - 1);
  const wxRect cross(box.x + box.width / 3, box.y + box.height / 3, box.width - 2 * (box.width / 3),
                     box.height - 2 * (box.height / 3));
  context.SetPen(wxPen(ThemeColour("ID_BUTTON_TEXT", *wxBLACK), 1, wxPENSTYLE_SOLID));
  context.DrawLine(cross.GetLeft(), cross.GetTop(), cross.GetRight(), cross.GetBottom());
  context.DrawLine(cross.GetRight(), cross.GetTop(), cross.GetLeft(), cross.GetBottom());

  const qmConfig& config = *qmConfig::Instance();
  wxFont font = context.GetFont();
  const wxFont normalFont = font;
  font.MakeBold();
  context.SetFont(font);
  const int headingWidth = frame.width - 2 * margin - square.x;
  const wxString heading =
      ChopLine(context,
               qmClipHistoryHeading(history.GetFileName(row), history.GetTextSize(row), config.clipHistoryShowFile != 0,
                                    config.clipHistoryShowSize != 0),
               headingWidth, AsIs);
  const wxSize headingSize = context.GetTextExtent(heading);
  if (headingSize.x <= headingWidth)
    context.DrawText(heading, frame.x + margin, frame.y + margin);
  context.SetFont(normalFont);
  const int lineWidth = frame.width - 2 * margin;
  const wxString line = ChopLine(context, history.GetCellText(row), lineWidth, qmClipHistoryLine);
  if (context.GetTextExtent(line).x <= lineWidth)
    context.DrawText(line, frame.x + margin, frame.y + headingSize.y + 2 * margin);
}
