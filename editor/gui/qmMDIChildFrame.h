// A document tab: the page of the main window's notebook that shows one view of one document.
// Its splitter holds the view's one or two panes; the frame offers every event to its view
// first, hands the keyboard focus to the active pane, closes through the view, and splits,
// unsplits and restores the panes.
#pragma once
#include <wx/sizer.h>

#include <vector>

#include "AuiMDIChildFrame.h"
#include "ValueTextForms.h"

class qmDocument;
class qmMDIFrameView;
class qmMDIParentFrame;
class qmSplitterWindow;

class qmMDIChildFrame : public kor::AuiMDIChildFrame {
 public:
  qmMDIChildFrame() = default;
  qmMDIChildFrame(qmDocument* document, qmMDIFrameView* view, qmMDIParentFrame* parent, wxWindowID id,
                  const wxString& title, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  bool addTab = true);
  bool Create(qmDocument* document, qmMDIFrameView* view, qmMDIParentFrame* parent, wxWindowID id,
              const wxString& title, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              bool addTab = true);

  bool Destroy() override;
  void Activate() override;
  // Selects the tab and puts the focus into pane 0 or 1.
  void ActivatePane(int paneIndex);
  // The view's other pane takes the focus.
  void NextPane();

  // The split commands: mode 1 horizontal, 2 vertical. The mode the splitter already shows
  // returns to one pane; the other mode re-splits with a new second pane.
  void OnSplitWindow(int mode);
  // Splits when not split; otherwise drops the pane without the focus.
  void DoSplitWindow(int mode);
  // A saved state with a split: splits the same way and restores the second pane.
  void OnSplitRestore(const FILESTATE& state, const std::vector<BOOKMARK>& bookmarks);

  // The notice bar above the panes. A second notice while one is shown is ignored; a button
  // press queues one notice event (id `id`, the button's id as its value) on `handler`.
  void ShowNotification(const wxString& text1, const wxString& text2, const wxString& text3, const wxString& text4,
                        int buttons, int icon, int id, wxEvtHandler* handler);
  void ShowNotification(const wxString& text2, const wxString& text4, int buttons, int icon, int id,
                        wxEvtHandler* handler) {
    ShowNotification(wxString(), text2, wxString(), text4, buttons, icon, id, handler);
  }
  void HideNotification();
  class qmMDIChildNotification* GetNotification() const { return notification_; }

  qmDocument* GetDocument() const { return document_; }
  qmMDIFrameView* GetView() const { return view_; }
  qmSplitterWindow* GetSplitter() const { return splitter_; }

 protected:
  bool TryBefore(wxEvent& event) override;

 private:
  // Removes the pane that is not active (the toolkit unsplit) and lets the view destroy it.
  void RemoveInactivePane();
  // The new active pane takes the focus as from the keyboard.
  void FocusActivePane();

  void OnActivate(wxActivateEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnPassOn(wxEvent& event) { event.Skip(); }
  void OnNotificationButton(wxCommandEvent& event);

  qmDocument* document_ = nullptr;
  qmMDIFrameView* view_ = nullptr;
  qmSplitterWindow* splitter_ = nullptr;
  wxBoxSizer* sizer_ = nullptr;
  class qmMDIChildNotification* notification_ = nullptr;
  int notificationId_ = 0;
  wxEvtHandler* notificationHandler_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(qmMDIChildFrame);
  wxDECLARE_EVENT_TABLE();
};
