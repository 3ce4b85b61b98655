/*
 * Routes the paint, mouse and key events of a child window over the text control to handlers
 * chosen by the overlay's type, which call back into the control and its view. Gutter clicks are
 * first moved into the control's coordinates. A press inside the document map's frame starts a
 * drag that captures the mouse, and each move then sets the control's scroll position from the
 * state saved at the press. EndDrag finishes a drag, except when the capture has been lost, where
 * the state is cleared without releasing the mouse.
 */
#include "qmTextCtrlOverlay.h"

#include <wx/dcclient.h>
#include <wx/menu.h>

#include <memory>

#include "qmConfig.h"
#include "qmTextCtrl.h"

qmTextCtrlOverlay::qmTextCtrlOverlay(qmTextCtrl& ctrl, ScreenPart& sp, TYPE type, const wxRect& r)
    : wxWindow(&ctrl, wxID_ANY, r.GetPosition(), wxSize(std::max(r.width, 1), std::max(r.height, 1)),
               wxBORDER_NONE | wxWANTS_CHARS, "panel"),
      ctrl_(ctrl),
      screenPart_(sp),
      type_(type) {
  // The toolkit then does not erase the background before a paint, which would flicker; drawing is
  // left to OnPaint.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The gutter, ruler and map show the arrow, not the I-beam of the text under them.
  SetCursor(*wxSTANDARD_CURSOR);
  Bind(wxEVT_PAINT, &qmTextCtrlOverlay::OnPaint, this);
  Bind(wxEVT_LEFT_DCLICK, &qmTextCtrlOverlay::OnLeftDoubleClick, this);
  Bind(wxEVT_LEFT_DOWN, &qmTextCtrlOverlay::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &qmTextCtrlOverlay::OnLeftUp, this);
  Bind(wxEVT_RIGHT_DOWN, &qmTextCtrlOverlay::OnRightDown, this);
  Bind(wxEVT_RIGHT_UP, &qmTextCtrlOverlay::OnRightUp, this);
  Bind(wxEVT_MOTION, &qmTextCtrlOverlay::OnMouseMove, this);
  Bind(wxEVT_KEY_DOWN, &qmTextCtrlOverlay::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &qmTextCtrlOverlay::OnKeyUp, this);
  Bind(wxEVT_CHAR, &qmTextCtrlOverlay::OnChar, this);
  Bind(wxEVT_KILL_FOCUS, &qmTextCtrlOverlay::OnKillFocus, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &qmTextCtrlOverlay::OnMouseCaptureLost, this);
}

// The toolkit must not be left with a destroyed window as the holder of the mouse capture.
qmTextCtrlOverlay::~qmTextCtrlOverlay() {
  if (HasCapture()) ReleaseMouse();
}

void qmTextCtrlOverlay::OnPaint(wxPaintEvent&) {
  // Made before the early return below, because a paint handler has to create one even when it
  // draws nothing.
  wxPaintDC dc(this);
  switch (type_) {
    case DocMap:
      if (!ctrl_.docMapShown) return;
      ctrl_.PaintDocMapText(dc);
      ctrl_.DoPaintDocMapLocation(dc, *this, false);
      break;
    case Gutter:
      ctrl_.DoPaintGutter(dc, *this);
      if (screenPart_.isDocMap) ctrl_.DoPaintDocMapLocation(dc, *this, true);
      break;
    case Ruler:
      ctrl_.DoPaintRuler(dc, *this);
      break;
  }
}

bool qmTextCtrlOverlay::InFoldingColumn(const wxPoint& p) const {
  if (type_ != Gutter || screenPart_.isDocMap || ctrl_.hexMode || !screenPart_.showFolding) return false;
  // Both bounds are exclusive. With a gutter of 60 and a folding width of 14, x from 47 to 61
  // counts, which reaches slightly past the gutter's edge.
  return screenPart_.gutterWidth - screenPart_.foldingWidth < p.x && p.x < screenPart_.gutterWidth + 2;
}

long long qmTextCtrlOverlay::GetBookMarkLineForClick(const wxPoint& p) const {
  if (type_ != Gutter || screenPart_.isDocMap || !screenPart_.showBookmarks) return -1;
  const long long folding = screenPart_.showFolding ? screenPart_.foldingWidth : 0;
  // Only the part left of the folding column counts: with the same 60 and 14, x from 0 to 45.
  if (p.x < 0 || p.x >= std::max<long long>(screenPart_.gutterWidth - folding, 0)) return -1;
  qmLineTextAccessConst access(ctrl_.lineData);
  // A control with fewer than two lines, or with no line height yet, uses row 0, which also avoids
  // a division by zero.
  long long row = ctrl_.lineCount >= 2 && screenPart_.lineHeight > 0 ? p.y / screenPart_.lineHeight : 0;
  // A click below the last row counts as one on it: y 95 with a line height of 20 is row 4, which
  // becomes 3 when four rows are visible.
  row = std::min(std::max<long long>(row, 0), std::max<long long>(screenPart_.visibleRows - 1, 0));
  const long long first = screenPart_.firstVisibleLine;
  const long long line = first + ctrl_.IncrementalNumVisibleLines(first, row, nullptr);
  if (line < 0 || line >= ctrl_.lineCount) return -1;
  const LB& lb = ctrl_.lineData.lines[static_cast<size_t>(line)];
  return lb.bookmark ? lb.lineNumber : -1;
}

// ---- Routing ---------------------------------------------------------------------------------

void qmTextCtrlOverlay::OnLeftDown(wxMouseEvent& event) {
  // Set before the routing, because a map click that starts no drag clears it again through
  // EndDrag.
  mouseDown_ = true;
  if (type_ == Gutter)
    OnLeftDownGutter(event);
  else if (type_ == DocMap)
    OnLeftDownDocMap(event);
}

void qmTextCtrlOverlay::OnLeftDoubleClick(wxMouseEvent& event) {
  // A second click in the gutter selects the line again, never a word.
  if (type_ == Gutter) OnLeftDownGutter(event);
}

void qmTextCtrlOverlay::OnRightDown(wxMouseEvent& event) {
  if (type_ == Gutter) OnRightDownGutter(event);
}

void qmTextCtrlOverlay::OnMouseMove(wxMouseEvent& event) {
  if (type_ == Gutter)
    OnMouseMoveGutter(event);
  else if (type_ == DocMap)
    OnMouseMoveDocMap(event);
}

void qmTextCtrlOverlay::OnRightUp(wxMouseEvent& event) {
  EndDrag();
  if (type_ == Gutter)
    OnRightUpGutter(event);
  else if (type_ == DocMap)
    OnRightUpDocMap(event);
}

void qmTextCtrlOverlay::OnKeyDown(wxKeyEvent& event) {
  // The focus moves to the control so that later keys go there directly; this key has already
  // arrived here and is passed to the view by hand. OnKeyUp and OnChar do the same.
  ctrl_.SetFocus();
  if (ctrl_.view) ctrl_.view->OnKeyDown(event);
}

void qmTextCtrlOverlay::OnKeyUp(wxKeyEvent& event) {
  ctrl_.SetFocus();
  if (ctrl_.view) ctrl_.view->OnKeyUp(event);
}

void qmTextCtrlOverlay::OnChar(wxKeyEvent& event) {
  ctrl_.SetFocus();
  if (ctrl_.view) ctrl_.view->OnChar(event);
}

void qmTextCtrlOverlay::OnLeftUp(wxMouseEvent&) { EndDrag(); }
void qmTextCtrlOverlay::OnKillFocus(wxFocusEvent& event) {
  EndDrag();
  // Lets the toolkit do its own focus handling as well.
  event.Skip();
}
void qmTextCtrlOverlay::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {
  // The capture is already gone here, so EndDrag is not used and the mouse is not released.
  drag_.reset();
  mouseDown_ = false;
}

// May be called with no drag running: the mouse is released only if this window holds it.
void qmTextCtrlOverlay::EndDrag() {
  drag_.reset();
  mouseDown_ = false;
  if (HasCapture()) ReleaseMouse();
}

// ---- Gutter ----------------------------------------------------------------------------------

void qmTextCtrlOverlay::OnLeftDownGutter(wxMouseEvent& event) {
  qmTextCtrl& c = ctrl_;
  const wxPoint p = event.GetPosition();
  // The gutter's y counts from the top of the text area, the control's from its own top: y 10 with
  // a text area top of 20 becomes 30.
  const wxPoint inCtrl(p.x, p.y + static_cast<int>(c.editor.textAreaTop));
  if (InFoldingColumn(p)) {
    if (c.view) c.view->OnLeftDownGutter(inCtrl);
    return;
  }
  // Exactly the command key adds a caret; any other combination leaves only the primary one.
  const bool addCaret = event.GetModifiers() == wxMOD_CONTROL;
  // With a view attached, caret changes go through it; the control changes its own carets only
  // when it has none.
  if (c.view) {
    if (addCaret)
      c.view->AddCaret(-1, -1, false);
    else
      c.view->ReleaseAllCarets();
  } else if (addCaret) {
    c.AddCaret();
  } else {
    c.RemoveCaret(-1);
  }
  // The selecting flag follows the shift key for this click only. It is put back after the lines
  // are painted, so the control's earlier state survives the click.
  const bool shift = c.shiftSelecting;
  c.shiftSelecting = event.ShiftDown();
  c.ProcessMouseClick(qmPoint{inCtrl.x, inCtrl.y}, true, !qmConfig::Instance()->noDragDrop);
  c.StartMouseTimer();
  c.PaintLines(true, false);
  c.shiftSelecting = shift;
  c.SetFocus();
}

void qmTextCtrlOverlay::OnRightDownGutter(wxMouseEvent& event) {
  if (InFoldingColumn(event.GetPosition()) || !ctrl_.view) return;
  // The view works in the control's coordinates. A copy is shifted, so the event itself keeps its
  // position.
  wxMouseEvent moved(event);
  moved.SetPosition(event.GetPosition() + wxPoint(0, static_cast<int>(ctrl_.editor.textAreaTop)));
  ctrl_.view->OnRButtonDown(moved);
}

void qmTextCtrlOverlay::OnRightUpGutter(wxMouseEvent& event) {
  if (InFoldingColumn(event.GetPosition()) || !ctrl_.view) return;
  wxMouseEvent moved(event);
  moved.SetPosition(event.GetPosition() + wxPoint(0, static_cast<int>(ctrl_.editor.textAreaTop)));
  ctrl_.view->OnRButtonUp(moved);
}

void qmTextCtrlOverlay::OnMouseMoveGutter(wxMouseEvent& event) {
  if (screenPart_.isDocMap || ctrl_.hexMode || !screenPart_.showFolding) return;
  SetCursor(InFoldingColumn(event.GetPosition()) ? wxCursor(wxCURSOR_HAND) : *wxSTANDARD_CURSOR);
}

// ---- Document map ----------------------------------------------------------------------------

void qmTextCtrlOverlay::OnLeftDownDocMap(wxMouseEvent& event) {
  qmTextCtrl& c = ctrl_;
  const wxPoint p = event.GetPosition();
  const wxRect frame = c.GetDocMapLocation(*this);
  if (frame.Contains(p)) {
    // The frame and scroll position are kept as they were at the press. Each move is worked out
    // from them and not from the previous move, so rounding errors do not add up.
    drag_ = DocMapClickPos{p, frame, c.ScrollPosition()};
    if (!HasCapture()) CaptureMouse();
    return;
  }
  if (!frame.IsEmpty() && p.x >= frame.x && p.x <= frame.GetRight() && c.view) {
    // The point is beside neither edge and not inside the frame, so it lies above it or below it.
    c.ScrollVert(p.y < frame.y ? qmScrollPageUp : qmScrollPageDown, 0);
    c.RefreshWindows();
    if (qmConfig::Instance()->documentMapRepositionCaretOnClick) {
      const ScreenPart& e = c.editor;
      // Clicks at the left edge, halfway down the text area: a top of 20 and a height of 401 give
      // y 220. This brings the caret onto the page just scrolled to.
      c.ProcessMouseClick(qmPoint{e.textAreaLeft, e.textAreaTop + (e.textAreaHeight - 1) / 2}, false, false);
    }
    c.SetFocus();
  }
  EndDrag();
  // The click ends where the control took the mouse to place the caret.
  if (c.mouseCaptured) c.CheckAndReleaseMouse();
}

void qmTextCtrlOverlay::OnMouseMoveDocMap(wxMouseEvent& event) {
  if (!drag_ || !mouseDown_ || !screenPart_.isDocMap) {
    EndDrag();
    return;
  }
  // The distance the frame can travel. When it fills the map there is nothing to scroll, and the
  // return also keeps zero out of the division below.
  const long long free = screenPart_.textAreaHeight - drag_->frame.height;
  if (free <= 0) return;
  const long long range = ctrl_.ScrollRange();
  // Scales pixels to scroll units: a map 600 high with a frame of 100 leaves 500, so with a range
  // of 2000 a move of 50 adds 200. Multiplying before dividing keeps the precision.
  const long long position = drag_->scrollPosition + (event.GetPosition().y - drag_->start.y) * range / free;
  ctrl_.SetScrollPosition(std::max<long long>(0, std::min(position, range)));
}

void qmTextCtrlOverlay::OnRightUpDocMap(wxMouseEvent& event) {
  const qmConfig* cfg = qmConfig::Instance();
  std::unique_ptr<wxMenu> menu(qmTextCtrl::CreateDocMapMenu(
      ScreenPart::GetValidatedDocMapFontSize(screenPart_.docMapFontSize), cfg->documentMapRepositionCaretOnClick,
      screenPart_.showActiveLine, screenPart_.showBookmarks, screenPart_.showFolding));
  PopupMenu(menu.get(), event.GetPosition());
}
