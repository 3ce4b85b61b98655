// The view core's pane control over the editor's text control window: the core adapter, with
// repaints and the vertical scroll bar going to the window.
#pragma once

#include "qmTextCtrl.h"
#include "qmViewTextCtrlAdapter.h"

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
