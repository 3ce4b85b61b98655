// The child windows a text control lays over its client area: the ruler above the text, the
// gutters of the editing area and of the document map, and the document map's text. Each
// paints through its control and turns clicks and drags into the control's and its view's
// actions.
#pragma once
#include <wx/window.h>

#include <optional>

class qmTextCtrl;
class ScreenPart;

class qmTextCtrlOverlay : public wxWindow {
 public:
  enum TYPE { Ruler = 0, Gutter = 1, DocMap = 2 };

  // A child of sp's control at r (a width or height below 1 becomes 1).
  qmTextCtrlOverlay(qmTextCtrl& ctrl, ScreenPart& sp, TYPE type, const wxRect& r);
  ~qmTextCtrlOverlay() override;

  TYPE Type() const { return type_; }
  ScreenPart& Part() const { return screenPart_; }
  qmTextCtrl& Ctrl() const { return ctrl_; }

  // Whether a point of this overlay lies in the folding column of the editing area's gutter.
  bool InFoldingColumn(const wxPoint& p) const;
  // The file line of the bookmarked display line under p in the editing area's gutter, or -1.
  long long GetBookMarkLineForClick(const wxPoint& p) const;
  // Whether the document-map frame is being dragged.
  bool Dragging() const { return drag_.has_value(); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDoubleClick(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

  void OnLeftDownGutter(wxMouseEvent& event);
  void OnRightDownGutter(wxMouseEvent& event);
  void OnRightUpGutter(wxMouseEvent& event);
  void OnMouseMoveGutter(wxMouseEvent& event);
  void OnLeftDownDocMap(wxMouseEvent& event);
  void OnMouseMoveDocMap(wxMouseEvent& event);
  void OnRightUpDocMap(wxMouseEvent& event);
  // Empties the drag state, clears mouse down and releases the mouse this overlay holds.
  void EndDrag();

  struct DocMapClickPos {
    wxPoint start;
    wxRect frame;
    long long scrollPosition = 0;
  };
  std::optional<DocMapClickPos> drag_;
  bool mouseDown_ = false;
  qmTextCtrl& ctrl_;
  ScreenPart& screenPart_;
  TYPE type_;
};
