// The themed dock art: pane captions, caption buttons, sashes, grippers and the managed
// window's background in the current theme's colours, and the auto-hide bar colours the
// docking manager asks for. Under the classic theme it draws as the default dock art.
#pragma once
#include <wx/font.h>

#include "AuiDockArt.h"
#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korDockArt : public kor::AuiDockArt, public ThemableControl {
 public:
  korDockArt();

  wxAuiDockArt* Clone() override;

  int GetMetric(int id) override;
  void SetFont(int id, const wxFont& font) override;
  wxFont GetFont(int id) override;

  void DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;
  void DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;
  void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                   wxAuiPaneInfo& pane) override;
  void DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
  void DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
  void DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                      wxAuiPaneInfo& pane) override;

  bool IsThemed() const override { return true; }
  wxColour GetThemeColorAutoHideBarBackground1() const override;
  wxColour GetThemeColorAutoHideBarBackground2() const override;
  wxColour GetThemeColorAutoHideBarTabBorder() const override;
  wxColour GetThemeColorAutoHideBarTabText() const override;

  // The colours are read at the next paint.
  void ApplyTheme() override {}
  ThemeProperty* GetThemeProperty() override { return &property_; }

  // The middle third of a caption button, where its glyph goes.
  static wxRect GlyphBox(const wxRect& button);

 private:
  // A thin glyph drawn at twice its size on black and scaled down, black made transparent.
  void DrawSmoothGlyph(wxDC& dc, wxRect box, const wxColour& colour, bool cross);

  ThemePropertyDockArt property_;
  wxFont captionFont;
};

}  // namespace korThemes
