// An editor view as a document tab's child frame sees it: the frame's requests (make or drop a
// pane, focus, split, document map) go to the view, and the tab owns the bridge.
#pragma once
#include <memory>

#include "qmMDIChildFrame.h"
#include "qmMDIFrameView.h"

class qmView;

class qmViewFrameAdapter : public qmMDIFrameView {
 public:
  explicit qmViewFrameAdapter(qmView& view) : view_(view) {}

  wxView* GetWxView() override;
  qmTextCtrl* GetActivePane() override;
  qmTextCtrl* GetPane(int index) override;
  bool IsSplit() const override;
  bool IsHexMode() const override;
  void ActivateNextPane() override;
  void HandleSetFocus(bool fromKeyboard) override;
  void HandleKillFocus(bool fromKeyboard) override;
  qmTextCtrl* CreateTextCtrl(wxWindow* parent, qmDocument* document, const wxSize& size, int splitMode) override;
  void DestroyTextCtrl(qmTextCtrl* ctrl) override;
  bool OnSplitWindow() override;
  void OnSplitRestore(const FILESTATE& state, const std::vector<BOOKMARK>& bookmarks) override;
  void ShowDocMap(bool show) override;
  void RefreshAll() override;
  bool FocusBrowserPage() override;

 private:
  qmView& view_;
};

// The document tab of an editor view: it keeps the view's bridge for as long as the tab lives.
class qmViewChildFrame : public qmMDIChildFrame {
 public:
  // Without `addTab` the frame is made hidden, of `size`, and takes over a tab later (SwapTabs).
  qmViewChildFrame(qmDocument* document, qmView* view, qmMDIParentFrame* parent, const wxString& title,
                   bool addTab = true, const wxSize& size = wxDefaultSize);

 private:
  std::unique_ptr<qmViewFrameAdapter> adapter_;
};
