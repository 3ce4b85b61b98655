// The bar along one edge of a managed window that lists the auto-hidden panes of that edge as
// tabs; resting the pointer on a tab or clicking it slides the pane out.
#pragma once
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/datetime.h>
#include <wx/panel.h>
#include <wx/timer.h>

namespace kor {

class AuiManager;

class AutoHideBar : public wxPanel {
 public:
  AutoHideBar(wxWindow* parent, AuiManager* mgr, int dock, wxWindowID id = wxID_ANY,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
              const wxString& name = "panel");
  ~AutoHideBar() override;

  static constexpr int kHoverMillis = 750;

  // Replaces the tab list and sets the bar's thickness from the tallest caption.
  void SetPaneNames(const wxArrayString& names);
  const wxArrayString& GetPaneNames() const { return m_paneNames; }
  // Restarts the repeating 750 ms timer.
  void ResetTimer();
  // Keeps the slid-out pane `name` of this bar out, wherever the pointer is, until the pointer
  // has been on its panel or its tab; from then on it closes as any other once the pointer has
  // left both. A pane that is not slid out at the next tick is kept no longer.
  void KeepShown(const wxString& name);
  const wxString& GetKeptName() const { return m_keptName; }
  // Holds the slid-out pane `name` of this bar out, wherever the pointer is and whether or not
  // it has been on the pane, until ReleaseShown: a pane written to batch after batch stays out
  // once instead of closing and coming back with each batch. One pane is held at a time.
  void HoldShown(const wxString& name);
  // Ends the hold; a held pane that is out is then kept as by KeepShown.
  void ReleaseShown();
  const wxString& GetHeldName() const { return m_heldName; }
  bool IsTimerRunning() const { return m_timer && m_timer->IsRunning(); }
  int GetDock() const { return m_dock; }
  // Tab rectangles of the last paint, in the bar's client coordinates.
  const std::vector<wxRect>& GetTabRects() const { return m_tabRects; }

 private:
  // Caption sizes of the tabs and the tallest height, measured with the bar's font.
  std::vector<wxSize> MeasureCaptions(wxDC& dc, int* tallest) const;
  wxRect TabScreenRect(size_t i) const;

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnDestroy(wxWindowDestroyEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  wxArrayString m_paneNames;
  AuiManager* m_mgr;
  wxDateTime m_hoverTime;
  wxString m_hoverName;
  wxString m_keptName;  // the pane kept out until the pointer comes to it; empty none
  wxString m_heldName;  // the pane held out until ReleaseShown; empty none
  wxTimer* m_timer;
  std::vector<wxRect> m_tabRects;
  int m_dock;

  wxDECLARE_CLASS(AutoHideBar);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace kor
