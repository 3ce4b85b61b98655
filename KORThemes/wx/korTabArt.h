// The themed tab art of our notebooks: flat theme-coloured tabs on a gradient strip, an accent
// outline on inactive tabs, round close marks and triangle buttons measured from the font.
// With the classic theme current every call does what the default tab art does.
#pragma once
#include <wx/event.h>

#include "AuiTabArt.h"
#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korTabArt : public kor::AuiDefaultTabArt, public ThemableControl {
 public:
  explicit korTabArt(int themeControlId = 0);

  kor::AuiTabArt* Clone() override;
  void SetFlags(unsigned int flags) override;
  void SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, int rowHeight) override;
  void SetNormalFont(const wxFont& font) override;
  void SetSelectedFont(const wxFont& font) override;
  void SetMeasuringFont(const wxFont& font) override;
  void SetColour(const wxColour& colour) override;
  void SetActiveColour(const wxColour& colour) override;
  void DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
               int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent,
               int* forcedWidth) override;
  void DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& inRect, int bitmapId, int buttonState,
                  int orientation, wxRect* outRect) override;
  wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap,
                    bool active, int closeButtonState, int* xExtent) override;
  int ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& items, int activeIdx) override;
  int GetIndentSize() override;
  int GetBorderWidth(wxWindow* wnd) override;
  int GetAdditionalBorderSpace(wxWindow* wnd) override;
  int GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                         const wxSize& requiredBmpSize) override;

  void ApplyTheme() override {}
  ThemeProperty* GetThemeProperty() override { return &property_; }

  // A caption measured with "*" appended (unless it ends with one), so that a tab keeps its
  // width when its document gains the modified mark; an empty caption as "XYj".
  wxSize GetTextSize(wxDC& dc, const wxString& text, const wxFont* font) const;
  int GetCloseButtonSize(wxDC& dc) const;
  int GetLeftRightButtonSize(wxDC& dc) const;
  int GetWindowListButtonSize(wxDC& dc) const;
  int GetButtonPositionLeft(const wxRect& rect, int orientation, int size) const;
  // y is the vertical centre; each returns the button's rectangle.
  wxRect DrawCloseButton(wxDC& dc, int x, int y, int size, bool pressed, bool hover);
  wxRect DrawButtonLeftRight(bool left, wxDC& dc, int x, int y, int size, bool pressed, bool hover,
                             bool disabled);
  wxRect DrawButtonLeft(wxDC& dc, int x, int y, int size, bool pressed, bool hover, bool disabled) {
    return DrawButtonLeftRight(true, dc, x, y, size, pressed, hover, disabled);
  }
  wxRect DrawButtonRight(wxDC& dc, int x, int y, int size, bool pressed, bool hover, bool disabled) {
    return DrawButtonLeftRight(false, dc, x, y, size, pressed, hover, disabled);
  }
  wxRect DrawButtonWindowList(wxDC& dc, int x, int y, int size, bool pressed, bool hover, bool disabled);

  int GetThemedFixedTabWidth() const { return themedFixedWidth_; }
  static const wxString modifiedStr;

 private:
  static bool Classic();
  // The hover or pressed background of a strip button, then its pen and fill.
  void PrepareStripButton(wxDC& dc, int x, int y, int size, int height, bool pressed, bool hover, bool disabled);
  ThemePropertyTabArt property_;
  int themedFixedWidth_ = 100;
  int tabCtrlHeight_ = -1;
  int rowHeight_ = -1;
  unsigned int flags_ = 0;
  wxFont normalFont_;
  wxFont selectedFont_;
  wxFont measuringFont_;
};

// Records the command of a popup menu instead of letting it run: the window list's menu.
class wxAuiCommandCapture : public wxEvtHandler {
 public:
  wxAuiCommandCapture() = default;
  bool ProcessEvent(wxEvent& evt) override;
  int GetCommandId() const { return lastId_; }

 private:
  int lastId_ = 0;
};

}  // namespace korThemes
