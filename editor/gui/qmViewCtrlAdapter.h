// The view core's pane control over the editor's text control window: the core adapter, with
// repaints and the vertical scroll bar going to the window.
#pragma once

#include <wx/weakref.h>

#include "qmTextCtrl.h"
#include "qmViewTextCtrlAdapter.h"

class qmView;

class qmViewCtrlAdapter : public qmViewTextCtrlAdapter {
 public:
  explicit qmViewCtrlAdapter(qmTextCtrl* ctrl) : qmViewTextCtrlAdapter(ctrl), w(ctrl) {}
  qmTextCtrl* Control() const { return w; }

  void SetVScrollBar(long long position, long long thumb, long long range) override {
    qmViewTextCtrlAdapter::SetVScrollBar(position, thumb, range);
    w->SetVScrollNumbers(static_cast<int>(position), static_cast<int>(thumb), static_cast<int>(range));
  }
  // Clipboard bytes are decoded and encoded with the pane's encoding too.
  void SetEncoding(qmFileEncoding e) override {
    qmViewTextCtrlAdapter::SetEncoding(e);
    w->fileEncoding = e;
  }

 protected:
  void Repaint() override { w->RefreshWindows(); }
  void SetControlText(const wchar_t* text, long long length) override { w->SetText(text, length); }
  void SetControlTextInRoom(long long length, bool ascii) override { w->SetTextInRoom(length, ascii); }

 private:
  qmTextCtrl* w;
};

// What the pane's control asks of its view: the view's own handlers, for the pane's control.
// The control's overlays (gutter, ruler, map) pass on their keys and clicks through it.
class qmViewPaneLink : public qmTextCtrlView {
 public:
  qmViewPaneLink(qmView& view, qmTextCtrl* ctrl) : view_(view), ctrl_(ctrl) {}
  // A control that outlives the view asks it no more.
  ~qmViewPaneLink() override {
    if (ctrl_ && ctrl_->view == this) ctrl_->view = nullptr;
  }

  bool AddCaret(long long pos, long long line, bool keyboard) override;
  void ReleaseAllCarets() override;
  void OnLeftDownGutter(const wxPoint& point) override;
  void OnRButtonDown(wxMouseEvent& event) override;
  void OnRButtonUp(wxMouseEvent& event) override;
  void OnDocMapCommand(int id) override;
  void OnKeyDown(wxKeyEvent& event) override { ToControl(event); }
  void OnKeyUp(wxKeyEvent& event) override { ToControl(event); }
  void OnChar(wxKeyEvent& event) override { ToControl(event); }
  // Spell as you type marks the lines about to be shown that no check has looked at yet.
  void TextAboutToPaint() override;

 private:
  // The event goes to the control as if it had come to it: first the view's handler, then the
  // control's own when the view passes it on.
  void ToControl(wxEvent& event);

  qmView& view_;
  wxWeakRef<qmTextCtrl> ctrl_;
};
