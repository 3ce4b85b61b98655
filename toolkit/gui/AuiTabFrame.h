// A tab frame of our docking notebook: a pane of the notebook's docking manager that places
// one tab strip and the pages of that strip inside the rectangle the manager gives it. It has
// no window of its own on screen; the strip and the pages are children of the notebook.
#pragma once
#include <wx/window.h>

namespace kor {

class AuiTabCtrl;

class AuiTabFrame : public wxWindow {
 public:
  AuiTabFrame() = default;

  void SetTabCtrlHeight(int h) { m_tabCtrlHeight = h; }
  int GetTabCtrlHeight() const { return m_tabCtrlHeight; }
  // Places the strip by its flags (top, bottom or none) and sizes every page below or above it.
  void DoSizing();
  // Gives one page of the strip its place below or above the strip as it stands.
  void PlacePage(wxWindow* page);

  bool Show(bool = true) override { return false; }  // never shown itself

  wxRect m_rect{0, 0, 200, 200};  // the frame's rectangle in the notebook
  wxRect m_tabRect;               // the strip's rectangle in the notebook
  AuiTabCtrl* m_tabs = nullptr;
  int m_tabCtrlHeight = 20;

 protected:
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
  void DoGetClientSize(int* w, int* h) const override;
  void DoGetSize(int* w, int* h) const override;
  void DoGetPosition(int* x, int* y) const override;
};

}  // namespace kor
