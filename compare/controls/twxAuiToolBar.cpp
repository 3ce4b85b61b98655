// The compare tab's go-button and path toolbar.
#include "twxAuiToolBar.h"

#include <wx/combobox.h>

namespace {
std::function<twGoButtonTabAccess*()>& ActiveTabSource() {
  static std::function<twGoButtonTabAccess*()> source;
  return source;
}

bool IsFocused(wxWindow* window) { return window && wxWindow::FindFocus() == window; }

// Drops the Go tool's hover and pressed marks; the tool stays enabled.
void ClearGoMarks(wxAuiToolBar* bar) {
  if (wxAuiToolBarItem* go = bar->FindTool(kTwGoToolId))
    go->SetState(go->GetState() & ~(wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_PRESSED));
  bar->Refresh(true);
}

void FocusFirstPathBox(twGoButtonTabAccess* tab) {
  wxComboBox* box = tab->GetFirstPathBox();
  if (!box) return;
  const wxString path = tab->GetFirstPathText();
  if (!path.empty()) box->ChangeValue(path);
  box->SetFocus();
}
}  // namespace

wxBEGIN_EVENT_TABLE(twxAuiToolBar, korThemes::korAuiToolBar)
  EVT_KEY_DOWN(twxAuiToolBar::OnKeyDownTB)
  EVT_KEY_UP(twxAuiToolBar::OnKeyUpTB)
wxEND_EVENT_TABLE()

twxAuiToolBar::twxAuiToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : korThemes::korAuiToolBar(parent, id, pos, size, style) {
  // Ahead of the toolkit's own size handler, which lays the tools out and repaints at once.
  Bind(wxEVT_SIZE, &twxAuiToolBar::OnSizeKeepingLayout, this);
}

// A session lays its grids out again for every size event it gets, and each lays out the
// path bars at the sizes they already have; the toolkit then repaints the bar at once (a round
// trip to the display each time). A bar whose size, minimum and laid-out tools are as its last
// layout left them, and which holds all its tools, has nothing to move or repaint.
void twxAuiToolBar::OnSizeKeepingLayout(wxSizeEvent& event) {
  const wxSize client = GetClientSize();
  const bool holdsAll = client.x >= client.y ? m_absoluteMinSize.x <= client.x : m_absoluteMinSize.y <= client.y;
  if (holdsAll && client == m_laidOutSize && m_absoluteMinSize == m_laidOutMinimum && m_sizer &&
      m_sizer->GetPosition() == wxPoint(0, 0) && m_sizer->GetSize() == client)
    return;
  m_laidOutSize = client;
  m_laidOutMinimum = m_absoluteMinSize;
  event.Skip();
}

namespace {
// Scopes of DeferredRepaints alive (main thread only).
int g_nDeferredRepaints = 0;
}  // namespace

twxAuiToolBar::DeferredRepaints::DeferredRepaints() { ++g_nDeferredRepaints; }
twxAuiToolBar::DeferredRepaints::~DeferredRepaints() { --g_nDeferredRepaints; }

// What waits for a repaint stays marked: the next paint of the window draws it.
void twxAuiToolBar::Update() {
  if (g_nDeferredRepaints > 0) return;
  korThemes::korAuiToolBar::Update();
}

twxAuiToolBar::~twxAuiToolBar() { m_comboBox = nullptr; }

void twxAuiToolBar::ForwardKey(wxKeyEvent& event) {
  if (IsFocused(m_comboBox)) {
    m_comboBox->GetEventHandler()->AddPendingEvent(event);
    return;
  }
  event.Skip();
}

void twxAuiToolBar::SetActiveTabSource(std::function<twGoButtonTabAccess*()> source) {
  ActiveTabSource() = std::move(source);
}

void twxAuiToolBar::TabOrderGoButton() { TabOrderGoButton(ActiveTabSource() ? ActiveTabSource()() : nullptr); }

void twxAuiToolBar::TabOrderGoButton(twGoButtonTabAccess* tab) {
  if (!tab) return;
  const int mode = tab->GetCompareMode();
  if (mode != 3 && mode != 4) return;
  twxAuiToolBar* first = tab->GetGoButtonBar(1);
  twxAuiToolBar* second = tab->GetGoButtonBar(2);
  if (IsFocused(first)) {
    ClearGoMarks(first);
    if (mode == 4) {
      if (second) {
        second->SetFocus();
        if (wxAuiToolBarItem* go = second->FindTool(kTwGoToolId)) second->SetHoverItemFocus(go);
      }
    } else {
      FocusFirstPathBox(tab);
    }
  } else if (IsFocused(second)) {
    ClearGoMarks(second);
    FocusFirstPathBox(tab);
  }
}
