// Themed containers (see korContainers.h).
#include "korContainers.h"

#include <wx/aui/dockart.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>

#include "KORLineGlyphs.h"
#include "ThemeColorsWx.h"
#include "ThemeHooks.h"
#include "ThemeLibrary.h"
#include "korTabArt.h"
#include "korToolBarArt.h"

namespace korThemes {

// --- MDI parent frame ---

wxIMPLEMENT_DYNAMIC_CLASS(korAuiMDIParentFrame, wxFrame);

korAuiMDIParentFrame::korAuiMDIParentFrame() : ThemableControl(0), property_(0) {}

void korAuiMDIParentFrame::ApplyThemeLocal() {
  if (!GetHandle()) return;
  if (GetNotebook()) GetNotebook()->SetBackgroundColour(wxCol(property_.documentBackground));
  SetBackgroundColour(wxCol(property_.frameBackground));
  Update();
}

bool korAuiMDIParentFrame::Destroy() {
  NotifyDestroy();
  return kor::AuiMDIParentFrame::Destroy();
}

// --- notebook ---

namespace {

ThemePropertyStaticLine& NotebookReader() {
  static ThemePropertyStaticLine reader(0);
  return reader;
}

ThemePropertyStaticLine& ToolBarReader() {
  static ThemePropertyStaticLine reader(0);
  return reader;
}

}  // namespace

korAuiNotebook::korAuiNotebook() : ThemableControl(0) {}

korAuiNotebook::korAuiNotebook(int themeControlId, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : ThemableControl(0) {
  Create(themeControlId, parent, id, pos, size, style);
}

bool korAuiNotebook::Create(int themeControlId, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                            const wxSize& size, long style) {
  if (!Create(parent, id, pos, size, style)) return false;
  PostCreate(themeControlId);
  return true;
}

bool korAuiNotebook::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  if (!kor::AuiNotebook::Create(parent, id, pos, size, style)) return false;
  if (m_mgr.GetArtProvider()) m_mgr.GetArtProvider()->SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
  return true;
}

void korAuiNotebook::PostCreate(int themeControlId) { SetArtProvider(new korTabArt(themeControlId)); }

ThemeProperty* korAuiNotebook::GetThemeProperty() { return &NotebookReader(); }

// --- toolbar ---

korAuiToolBar::korAuiToolBar() : ThemableControl(0) {}

korAuiToolBar::korAuiToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : KeptDefaultAttributes(parent, id, pos, size, style), ThemableControl(0) {
  SetArtProvider(new korToolBarArt);
}

ThemeProperty* korAuiToolBar::GetThemeProperty() { return &ToolBarReader(); }

// --- panel ---

wxIMPLEMENT_DYNAMIC_CLASS(korPanel, wxPanel);

wxBEGIN_EVENT_TABLE(korPanel, wxPanel)
  EVT_WINDOW_DESTROY(korPanel::OnWindowDestroy)
wxEND_EVENT_TABLE()

korPanel::korPanel() : ThemableControl(0), property_(0) {}

korPanel::korPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : korPanel(0, parent, id, pos, size, style) {}

korPanel::korPanel(int themeControlId, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style)
    : wxPanel(parent, id, pos, size, style, "panel"), ThemableControl(themeControlId), property_(themeControlId) {
  ApplyThemeLocal();
}

bool korPanel::Create(int themeControlId, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style) {
  SetThemeContext(themeControlId);
  property_.Load(themeControlId);
  const bool ok = wxPanel::Create(parent, id, pos, size, style, "panel");
  ApplyThemeLocal();
  return ok;
}

bool korPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                      const wxString& name) {
  SetThemeContext(0);
  const bool ok = wxPanel::Create(parent, id, pos, size, style, name);
  ApplyThemeLocal();
  return ok;
}

void korPanel::ApplyThemeLocal() {
  if (!GetHandle()) return;
  SetBackgroundColour(wxCol(property_.background));
  Refresh(false, nullptr);
}

void korPanel::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

// --- splitter ---

wxIMPLEMENT_DYNAMIC_CLASS(korSplitterWindow, wxSplitterWindow);

wxBEGIN_EVENT_TABLE(korSplitterWindow, wxSplitterWindow)
  EVT_WINDOW_DESTROY(korSplitterWindow::OnWindowDestroy)
  EVT_PAINT(korSplitterWindow::OnPaint)
wxEND_EVENT_TABLE()

korSplitterWindow::korSplitterWindow() : ThemableControl(0), property_(0) {}

korSplitterWindow::korSplitterWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : korSplitterWindow(0, parent, id, pos, size, style) {}

korSplitterWindow::korSplitterWindow(int themeControlId, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style)
    : wxSplitterWindow(parent, id, pos, size, style, "splitter"),
      ThemableControl(themeControlId),
      property_(themeControlId) {}

bool korSplitterWindow::Create(int themeControlId, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style) {
  SetThemeContext(themeControlId);
  property_.Load(themeControlId);
  const bool ok = wxSplitterWindow::Create(parent, id, pos, size, style, "splitter");
  ApplyTheme();
  return ok;
}

void korSplitterWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(wxCol(property_.background)));
  dc.Clear();
  DrawSash(dc);
}

void korSplitterWindow::DrawSash(wxDC& dc) {
  if (!IsSplit()) return;
  dc.SetPen(wxPen(wxCol(property_.sash), 1));
  const int w = wxRendererNative::Get().GetSplitterParams(this).widthSash;
  const int p = GetSashPosition() + w / 4;
  const wxSize client = GetClientSize();
  if (GetSplitMode() == wxSPLIT_VERTICAL)
    dc.DrawLine(p, 0, p, client.y);
  else
    dc.DrawLine(0, p, client.x, p);
}

void korSplitterWindow::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

// --- status bar ---

wxIMPLEMENT_DYNAMIC_CLASS(korStatusBar, wxStatusBar);

wxBEGIN_EVENT_TABLE(korStatusBar, wxStatusBar)
  EVT_PAINT(korStatusBar::OnPaint)
  EVT_WINDOW_DESTROY(korStatusBar::OnWindowDestroy)
wxEND_EVENT_TABLE()

korStatusBar::korStatusBar() : ThemableControl(0), property_(0) { SetBackgroundStyle(wxBG_STYLE_PAINT); }

korStatusBar::korStatusBar(int themeControlId, wxWindow* parent, wxWindowID id, long style)
    : ThemableControl(themeControlId), property_(themeControlId) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxStatusBar::Create(parent, id, style, "statusBar");
}

void korStatusBar::OnPaint(wxPaintEvent& event) {
  if (ThemeLibrary::IsCurrentClassicTheme()) {
    wxStatusBar::OnPaint(event);
    return;
  }
  wxPaintDC dc(this);
  dc.GradientFillLinear(wxRect(GetClientAreaOrigin(), GetClientSize()), wxCol(property_.gradient.start),
                        wxCol(property_.gradient.finish), wxNORTH);
  dc.SetPen(wxPen(wxCol(property_.separator), 1));
  dc.SetTextForeground(wxCol(property_.text));
  dc.SetTextBackground(wxColour(0, 0, 0, 0));
  // The paint DC starts with the bar's own font: asking the bar for it again at every paint
  // costs a look-up of the style's defaults for nothing.
  for (int i = 0; i < GetFieldsCount(); ++i) {
    wxRect r;
    if (!GetFieldRect(i, r) || r.width <= 0) continue;
    dc.SetClippingRegion(r);
    // Measured once: the drawing takes the same extent instead of laying the text out again.
    const wxString text = GetStatusText(i);
    const wxSize extent = dc.GetTextExtent(text);
    kor::DoDrawText(dc, text, r.x + 5, (2 * r.y + r.height - 1) / 2 - extent.y / 2, extent);
    dc.DestroyClippingRegion();
    if (i > 0) dc.DrawLine(r.x, r.y, r.x, r.y + r.height);
  }
}

void korStatusBar::SetStatusWidths(int n, const int widths[]) {
  if (widths && !m_bSameWidthForAllPanes && n == GetFieldsCount()) {
    int i = 0;
    while (i < n && GetStatusWidth(i) == widths[i]) ++i;
    if (i == n) return;
  }
  wxStatusBar::SetStatusWidths(n, widths);
}

void korStatusBar::DoUpdateStatusText(int number) {
  // A field that the fixed widths of the others leave without room (a long file size on a
  // narrow window leaves none to the message) has a rectangle of negative width, its borders
  // taken off nothing: there is nothing of it to draw, and the windowing system refuses such a
  // rectangle for the redraw.
  wxRect r;
  if (!GetFieldRect(number, r) || r.IsEmpty()) return;
  // The toolkit's own redraw paints the field at once, after a round trip to the display
  // server. While the bar is frozen (a writer setting several fields together) or its drawing
  // is left to the next paint, the field is only marked: the bar is drawn once, with the rest.
  if (leaveToPaint_ || IsFrozen()) {
    Refresh(true, &r);
    return;
  }
  ++drawnAtOnce_;
  wxStatusBar::DoUpdateStatusText(number);
}

void korStatusBar::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
