// The window half of the control's modes: a new font for both drawing areas, and the document
// map shown or hidden beside the editing area.
#include "qmTextCtrl.h"

bool qmTextCtrl::SetFont(const wxFont& font) {
  if (!font.IsOk() || !GetHandle()) return false;
  qmCtrl::SetFont(font);
  // Measures both areas again, which also decides whether the font is fixed-width.
  SetTextFont(font, lineSpacing_);
  CreateCaret();
  if (hasFocus) PlaceCarets();
  return true;
}

void qmTextCtrl::ShowDocMap(bool show) {
  if (show == docMapShown) return;
  docMapShown = show;
  // Lays both areas out for the client size (the map's lines per page, the ruler's width
  // beside it) and places the first visible line again.
  LayoutRows();
  repaintAll = true;
  MarkAllLines();
  qmTextCtrlCore::UpdateVisibleLines(editor.firstVisibleLine, true);
  wxWindow::Refresh(false);
}
