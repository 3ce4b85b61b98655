// The dock art our docking manager draws with: the toolkit's default art plus replaceable
// caption-button images with a hover state, the custom caption button 201, the chrome of an
// auto-hide panel and the colour hooks a themed art answers for the auto-hide edge bars.
#pragma once
#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/bmpbndl.h>

namespace kor {

// Caption button ids and button states of the docking manager.
enum {
  AUI_BUTTON_CLOSE = wxAUI_BUTTON_CLOSE,              // 101
  AUI_BUTTON_MAXIMIZE_RESTORE = wxAUI_BUTTON_MAXIMIZE_RESTORE,  // 102
  AUI_BUTTON_PIN = wxAUI_BUTTON_PIN,                  // 104
  AUI_BUTTON_CUSTOM1 = wxAUI_BUTTON_CUSTOM1,          // 201
};

class AuiDockArt : public wxAuiDefaultDockArt {
 public:
  AuiDockArt();
  wxAuiDockArt* Clone() override;

  // Replaces the image of the close (101), pin (104) or custom (201) button: state 0 the
  // active image, 1 the inactive one, any other the hover image. The button size metric grows
  // to fit the image and never shrinks; other button ids change only the metric.
  virtual void SetBitmap(int button, const wxBitmap& bitmap, int state);

  void SetColour(int id, const wxColour& colour) override;
  void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                   wxAuiPaneInfo& pane) override;
  void DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                      wxAuiPaneInfo& pane) override;

  virtual void DrawAutoHideArea(wxDC& dc, wxWindow* window, const wxRect& rect) {}
  virtual void DrawAutoHideHotSpot(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) {}
  // The caption, borders and close and pin buttons of an auto-hide panel inside `rect`.
  virtual void DrawAutoHidePane(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane);

  // With false the edge bars use their own grey colours and ignore the four getters.
  virtual bool IsThemed() const { return false; }
  virtual wxColour GetThemeColorAutoHideBarBackground1() const { return *wxGREEN; }
  virtual wxColour GetThemeColorAutoHideBarBackground2() const { return *wxBLUE; }
  virtual wxColour GetThemeColorAutoHideBarTabBorder() const { return *wxRED; }
  virtual wxColour GetThemeColorAutoHideBarTabText() const { return *wxWHITE; }

  // The image DrawPaneButton shows for a button id and state on a pane (tests and themed arts).
  const wxBitmapBundle& ButtonBitmap(int button, int buttonState, const wxAuiPaneInfo& pane) const;

  // The built-in image of the custom button: a white triangle pointing up, 10 x 8.
  static wxBitmap CustomButtonImage();

 protected:
  // Caption text width: the caption width less 5 and one button size per close, pin,
  // maximize and custom button the pane carries.
  int CaptionTextWidth(const wxRect& rect, const wxAuiPaneInfo& pane) const;

 private:
  void InitExtraBitmaps();

  wxBitmapBundle m_hoverCloseBitmap;
  wxBitmapBundle m_hoverPinBitmap;
  wxBitmapBundle m_hoverMaximizeBitmap;
  wxBitmapBundle m_hoverRestoreBitmap;
  wxBitmapBundle m_inactiveCustomBitmap;
  wxBitmapBundle m_activeCustomBitmap;
  wxBitmapBundle m_hoverCustomBitmap;
  bool m_hoverCloseSet = false;  // hover images given by SetBitmap survive colour changes
  bool m_hoverPinSet = false;
};

}  // namespace kor
