// Themed containers: the tabbed MDI parent frame, our docking notebook, the docking toolbar,
// the plain panel, the splitter and the status bar, each the toolkit (or our toolkit) class of
// its role plus the themable-control mix-in.
#pragma once
#include <wx/aui/auibar.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include "AuiMDIParentFrame.h"
#include "AuiNotebook.h"
#include "DefaultAttributesCache.h"
#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

// Every paint of the frame's docking area asks its default attributes of its paint DC: kept.
class korAuiMDIParentFrame : public kor::KeptDefaultAttributes<kor::AuiMDIParentFrame>, public ThemableControl {
 public:
  korAuiMDIParentFrame();
  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  // The client notebook takes the document area colour, the frame the pane colour.
  void ApplyThemeLocal();
  bool Destroy() override;

 private:
  ThemePropertyAuiMDIParentFrame property_;
  wxDECLARE_DYNAMIC_CLASS(korAuiMDIParentFrame);
};

class korAuiNotebook : public kor::AuiNotebook, public ThemableControl {
 public:
  korAuiNotebook();
  // Creates the notebook with the themed tab art of the theme control id (1 output tabs,
  // 2 group tabs, else document tabs).
  korAuiNotebook(int themeControlId, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);
  bool Create(int themeControlId, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);
  // Without tab art of its own.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);
  void PostCreate(int themeControlId);
  void ApplyTheme() override {}
  ThemeProperty* GetThemeProperty() override;
};

// Every layout of the tools asks the toolbar's default attributes of a client DC: kept.
class korAuiToolBar : public kor::KeptDefaultAttributes<wxAuiToolBar>, public ThemableControl {
 public:
  korAuiToolBar();
  korAuiToolBar(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxAUI_TB_DEFAULT_STYLE);
  void ApplyTheme() override {}
  ThemeProperty* GetThemeProperty() override;
};

class korPanel : public wxPanel, public ThemableControl {
 public:
  korPanel();
  korPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  korPanel(int themeControlId, wxWindow* parent, wxWindowID id = wxID_ANY,
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
           long style = wxTAB_TRAVERSAL);
  bool Create(int themeControlId, wxWindow* parent, wxWindowID id = wxID_ANY,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxTAB_TRAVERSAL);
  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
              const wxString& name = wxPanelNameStr);
  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();
  const ThemePropertyPanel& GetPanelTheme() const { return property_; }

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyPanel property_;
  wxDECLARE_DYNAMIC_CLASS(korPanel);
  wxDECLARE_EVENT_TABLE();
};

class korSplitterWindow : public wxSplitterWindow, public ThemableControl {
 public:
  korSplitterWindow();
  korSplitterWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxSP_3D);
  korSplitterWindow(int themeControlId, wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxSP_3D);
  bool Create(int themeControlId, wxWindow* parent, wxWindowID id = wxID_ANY,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxSP_3D);
  void ApplyTheme() override { Refresh(false, nullptr); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  // One line a quarter of the sash width into the sash area.
  void DrawSash(wxDC& dc) override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertySplitterWindow property_;
  wxDECLARE_DYNAMIC_CLASS(korSplitterWindow);
  wxDECLARE_EVENT_TABLE();
};

// Every client DC made on the bar (each measure of the field texts) and the bar's font ask its
// default attributes: kept.
class korStatusBar : public kor::KeptDefaultAttributes<wxStatusBar>, public ThemableControl {
 public:
  korStatusBar();
  korStatusBar(int themeControlId, wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxSTB_DEFAULT_STYLE);
  void ApplyTheme() override { Refresh(false, nullptr); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  // Widths the bar has already leave it as it is: the programs set them again with every text
  // they show (the compare's progress, the editor's caret position), and each set would have all
  // of the bar drawn again.
  void SetStatusWidths(int n, const int widths[]) override;
  // A new text is drawn at once (a text shown before a lengthy operation is seen before it), or,
  // while that is left to the next paint, its field is only marked for it: the writes of an idle
  // pass, whose paint follows the pass, draw the bar once rather than once for each field.
  void LeaveDrawingToPaint(bool leave) { leaveToPaint_ = leave; }
  bool LeavesDrawingToPaint() const { return leaveToPaint_; }
  // Draws the fields marked for drawing now (a writer that held the bar while it set them).
  void DrawNow() {
    ++drawnAtOnce_;
    Update();
  }
  // How many times new texts were drawn at once (a field alone, or the marked fields together).
  unsigned DrawnAtOnce() const { return drawnAtOnce_; }

 protected:
  // A new text draws its field again, unless the field has no room on the bar; a frozen bar
  // has the field drawn with the rest when it is thawed and next painted.
  void DoUpdateStatusText(int number) override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyStatusBar property_;
  bool leaveToPaint_ = false;
  unsigned drawnAtOnce_ = 0;
  wxDECLARE_DYNAMIC_CLASS(korStatusBar);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
