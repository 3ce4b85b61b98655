// One tab strip of our docking notebook: a window around a tab container that paints the
// tabs, turns mouse and keyboard input into notebook events and starts tab drags.
#pragma once
#include <wx/aui/auibook.h>
#include <wx/control.h>

#include <functional>

#include "AuiTabContainer.h"
#include "DefaultAttributesCache.h"

// Sent by a tab strip when a tab drag ends without a drop (the pointer capture was lost).
wxDECLARE_EVENT(korEVT_AUINOTEBOOK_CANCEL_DRAG, wxAuiNotebookEvent);
// A tab was double-clicked. From a tab strip the selection is the tab's index in that strip
// (-1 for a strip button); from the notebook it is the page's index in the notebook.
wxDECLARE_EVENT(korEVT_AUINOTEBOOK_TAB_DCLICK, wxAuiNotebookEvent);

namespace kor {

// Every DC made on the strip asks its font and colours: its default attributes are kept, and
// follow the desktop's style as a plain control's do.
class AuiTabCtrl : public KeptDefaultAttributes<wxControl>, public AuiTabContainer {
 public:
  AuiTabCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);
  ~AuiTabCtrl() override;

  bool IsDragging() const { return m_isDragging; }
  void SetRect(const wxRect& rect) { AuiTabContainer::SetRect(rect, this); }
  // The height this strip needs (all its rows in multi-row mode); sets the row height.
  int CalculateTabCtrlHeight(wxSize requestedBitmapSize);
  // Called when a multi-row strip changes width, so that its owner can re-flow the rows.
  void SetWidthChangeHandler(std::function<void()> handler) { m_onWidthChange = std::move(handler); }
  // A new caption for the tab at idx; repaints only the rows whose tabs moved or changed.
  // Returns false when a multi-row strip keeps its rows and row height (its height stays).
  bool SetCaptionAndRefresh(size_t idx, const wxString& caption);
  // Paints the strip now on a client DC (tests and callers that must not wait for a paint).
  void PaintNow();
  // The tab or button under a point of the strip as it is laid out now, also before its first
  // paint and between a change of its layout and the repaint that follows.
  bool TabHitTest(int x, int y, wxWindow** hit);
  bool ButtonHitTest(int x, int y, wxAuiTabContainerButton** hit);
  // Works out the click areas of a strip whose layout changed since it was last drawn, by
  // drawing it off the screen.
  void UpdateTabAreas();
  // Frozen, or in a frozen notebook: the strip is neither laid out nor painted until the thaw.
  bool InFrozenNotebook() const { return IsFrozen() || (GetParent() && GetParent()->IsFrozen()); }
  // The part of the strip, in its own coordinates, that the windows it sits in leave in view
  // (empty when none is).
  wxRect ShownPart() const;

 protected:
  wxBorder GetDefaultBorder() const override { return wxBORDER_NONE; }

  void OnPaint(wxPaintEvent& evt);
  void OnEraseBackground(wxEraseEvent& evt);
  void OnSize(wxSizeEvent& evt);
  void OnLeftDown(wxMouseEvent& evt);
  void OnLeftDClick(wxMouseEvent& evt);
  void OnLeftUp(wxMouseEvent& evt);
  void OnMiddleDown(wxMouseEvent& evt);
  void OnMiddleUp(wxMouseEvent& evt);
  void OnRightDown(wxMouseEvent& evt);
  void OnRightUp(wxMouseEvent& evt);
  void OnMotion(wxMouseEvent& evt);
  void OnLeaveWindow(wxMouseEvent& evt);
  void OnButton(wxAuiNotebookEvent& evt);
  void OnSetFocus(wxFocusEvent& evt);
  void OnKillFocus(wxFocusEvent& evt);
  void OnChar(wxKeyEvent& evt);
  void OnCaptureLost(wxMouseCaptureLostEvent& evt);
  void OnSysColourChanged(wxSysColourChangedEvent& evt);

  // Sends a notebook event from this strip through its own handler (and so to the notebook).
  bool SendTabEvent(wxEventType type, int selection, int extra = 0);
  // Sends the event for the tab under the mouse, if there is one.
  void SendForTabAt(const wxMouseEvent& evt, wxEventType type);
  void SetHoverTab(wxWindow* wnd);

  wxPoint m_clickPt = wxDefaultPosition;
  wxWindow* m_clickTab = nullptr;
  bool m_isDragging = false;
  wxAuiTabContainerButton* m_hoverButton = nullptr;
  wxAuiTabContainerButton* m_pressedButton = nullptr;
  int m_lastWidth = -1;
  std::function<void()> m_onWidthChange;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace kor
