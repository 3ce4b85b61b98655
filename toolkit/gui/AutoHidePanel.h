// The borderless frame that slides an auto-hidden pane out beside its edge bar, with the
// pane's caption, a close and a pin button.
#pragma once
#include <wx/frame.h>
#include <wx/timer.h>

namespace kor {

class AuiManager;
class AuiPaneInfo;

class AutoHidePanel : public wxFrame {
 public:
  // simple border, tab traversal, float on parent, no taskbar entry
  static constexpr long kStyle = 0x0208000A;

  AutoHidePanel(wxWindow* parent, AuiManager* mgr, const AuiPaneInfo& pane, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle,
                const wxString& name = "panel");

  wxWindow* GetPaneWindow() const { return m_paneWindow; }
  const wxRect& GetCloseRect() const { return m_closeRect; }
  const wxRect& GetPinRect() const { return m_pinRect; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnDestroy(wxWindowDestroyEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);

  AuiManager* m_mgr;
  wxWindow* m_paneWindow;
  wxString m_paneName;
  wxRect m_captionRect;
  wxRect m_closeRect;
  wxRect m_pinRect;

  wxDECLARE_CLASS(AutoHidePanel);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace kor
