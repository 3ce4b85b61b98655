// The small themed toolbar beside a compare tab's path boxes. While the bar's path box has the
// focus, keys reaching the bar go on to the box; and Tab moves on from a focused go-button bar
// to the tab's next control.
#pragma once
#include <functional>

#include <wx/string.h>

#include "korContainers.h"

class wxComboBox;

// The Go tool that starts a compare.
constexpr int kTwGoToolId = 11305;
// The window id the makers give the bar.
constexpr int kTwGoBarId = 10005;

// What the go-button focus order needs of a compare tab.
class twGoButtonTabAccess {
 public:
  virtual ~twGoButtonTabAccess() = default;
  // 3 text compare of two files, 4 of three files; other values for other modes.
  virtual int GetCompareMode() const = 0;
  // The first (1) or second (2) go-button bar; null when the tab has none.
  virtual class twxAuiToolBar* GetGoButtonBar(int which) const = 0;
  // The first compare frame's path box and its full path text.
  virtual wxComboBox* GetFirstPathBox() const = 0;
  virtual wxString GetFirstPathText() const = 0;
};

class twxAuiToolBar : public korThemes::korAuiToolBar {
 public:
  twxAuiToolBar(wxWindow* parent, wxWindowID id = kTwGoBarId, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxAUI_TB_DEFAULT_STYLE);
  ~twxAuiToolBar() override;

  void SetWndCmbbx(wxWindow* window) { m_comboBox = window; }
  void SetHoverItemFocus(wxAuiToolBarItem* item) { SetHoverItem(item); }

  void OnSizeKeepingLayout(wxSizeEvent& event);
  // The toolkit's size handler repaints a bar at once, and with it every part of the window that
  // waits for a repaint. While a DeferredRepaints lives, that repaint waits for the window's
  // next paint, which draws the whole layout once it is done.
  void Update() override;
  class DeferredRepaints {
   public:
    DeferredRepaints();
    ~DeferredRepaints();
    DeferredRepaints(const DeferredRepaints&) = delete;
    DeferredRepaints& operator=(const DeferredRepaints&) = delete;
  };
  void OnKeyDownTB(wxKeyEvent& event) { ForwardKey(event); }
  void OnKeyUpTB(wxKeyEvent& event) { ForwardKey(event); }

  // Moves the focus on from a focused go-button bar of the active tab.
  static void TabOrderGoButton();
  static void TabOrderGoButton(twGoButtonTabAccess* tab);
  // Where the active tab comes from (the main window installs it).
  static void SetActiveTabSource(std::function<twGoButtonTabAccess*()> source);

 private:
  void ForwardKey(wxKeyEvent& event);

  wxWindow* m_comboBox = nullptr;
  // The client size and minimum of the last layout the size handler made.
  wxSize m_laidOutSize;
  wxSize m_laidOutMinimum;

  wxDECLARE_EVENT_TABLE();
};
