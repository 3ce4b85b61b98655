// Column mode's window side for the editor view: the text controls' column selection, the text
// and column fonts of the panes, painting, messages, the clipboard and the settings.
#pragma once

#include "qmViewCol.h"

class qmView;

class qmViewColWindow : public qmViewColHost {
 public:
  explicit qmViewColWindow(qmView& view) : view(view) {}

  bool CtrlSetColumnMode(unsigned pane, bool on) override;
  bool CtrlSetColSel(unsigned pane, long long start, long long end) override;
  bool CtrlGetColumnSelection(unsigned pane, long long& start, long long& end) override;
  void SetPaneFont(unsigned pane, bool column) override;
  bool IsProportionalFontOnPane(unsigned pane) override;
  void FreezePane(unsigned pane) override;
  void ThawPane(unsigned pane) override;
  void StatusMessage(const wxString& text) override;
  bool SetClipboardData(const wchar_t* text, long long length, bool append) override;
  bool SetClipboardUtf8(const char* text, long long length, bool append) override;
  bool SetClipboardUtf8Block(qmPlainTable<char>&& block) override;
  long long ColumnOverstrike() const override;
  bool MultiCaretSetting() const override;
  long long MaxColumns() const override;
  bool InsertModeOnPane(unsigned pane) const override;
  qmUndoView* ColumnUndoView() override;
  void BusyCursor(bool on) override;
  void RecordColumnModeCommand() override;
  void ReleaseExtraCarets(unsigned pane) override;
  void FocusPane(unsigned pane) override;

 private:
  qmView& view;
  int busy = 0;
};
