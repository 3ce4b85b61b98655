// The splitter of a document tab: holds the view's first pane, or both panes side by side or
// one above the other. A sash double-click drops the pane without the focus.
#pragma once
#include "korContainers.h"

class qmDocument;
class qmMDIFrameView;

class qmSplitterWindow : public korThemes::korSplitterWindow {
 public:
  qmSplitterWindow() = default;
  qmSplitterWindow(qmDocument* document, qmMDIFrameView* view, wxWindow* parent, wxWindowID id = wxID_ANY,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxSP_3D);
  bool Create(qmDocument* document, qmMDIFrameView* view, wxWindow* parent, wxWindowID id = wxID_ANY,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = wxSP_3D);

  // Splits with a new second pane from the view: mode 1 below the active pane, else beside it.
  void Split(int mode);
  qmMDIFrameView* GetView() const { return view_; }
  // Forgets the view (its frame is going).
  void ClearView() { view_ = nullptr; document_ = nullptr; }

 private:
  void OnDblClick(wxSplitterEvent& event);
  void OnUnsplit(wxSplitterEvent& event);

  qmDocument* document_ = nullptr;
  qmMDIFrameView* view_ = nullptr;
  wxWindow* parent_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(qmSplitterWindow);
  wxDECLARE_EVENT_TABLE();
};

// Removes the pane that is not the view's active one from a split splitter and has the view
// destroy it; nothing when the splitter is not split or has no view.
void qmRemoveInactivePane(qmSplitterWindow& splitter);
