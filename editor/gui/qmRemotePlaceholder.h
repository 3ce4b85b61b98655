// The tab that stands for a remote file of the last session while it is fetched again: its view
// makes a tab frame in the main window that shows "--" until it is first activated and the
// file's remote path from then on; the tab is titled with the file's name. When the file arrives
// its editor tab takes this tab's place (the main window's document link does the swap).
#pragma once
#include <wx/docview.h>

#include "korAuiMDIChildFrame.h"

class qmMDIParentFrame;
class qmRemotePlaceholderMDIChildFrame;
namespace korThemes {
class korStaticText;
}

class qmRemotePlaceholderView : public wxView {
 public:
  qmRemotePlaceholderView() = default;
  ~qmRemotePlaceholderView() override;
  // Makes the tab in the main window and takes it as the view's frame.
  bool OnCreate(wxDocument* doc, long flags) override;
  // The page shows the frame's label; nothing is drawn.
  void OnDraw(wxDC* dc) override;
  // Closing with the window destroys the tab.
  bool OnClose(bool deleteWindow) override;
  // The tab's title: the remote file's name, with ":" and the view's number when the document
  // has more views than one.
  void UpdateFrameTitle();

  qmRemotePlaceholderMDIChildFrame* GetPlaceholderFrame() const { return frame_; }
  // The tab is gone (it destroyed itself).
  void ForgetFrame() { frame_ = nullptr; }

 private:
  qmRemotePlaceholderMDIChildFrame* frame_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(qmRemotePlaceholderView);
};

// The tab has the theme's background and text colours, as the other tabs of the main window.
class qmRemotePlaceholderMDIChildFrame : public korThemes::korAuiMDIChildFrame {
 public:
  qmRemotePlaceholderMDIChildFrame(qmMDIParentFrame* parent, qmRemotePlaceholderView* view);
  // Lays the page out and enters the tab among the recently active ones.
  bool Create(qmMDIParentFrame* parent);
  bool Destroy() override;

  qmRemotePlaceholderView* GetView() const { return view_; }
  korThemes::korStaticText* GetPathLabel() const { return label_; }
  // The view was deleted without closing the tab.
  void ForgetView() { view_ = nullptr; }

 protected:
  void OnActivate(wxActivateEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

 private:
  qmRemotePlaceholderView* view_ = nullptr;
  korThemes::korStaticText* label_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};
