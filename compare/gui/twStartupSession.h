// The first session of a start: the recorded command line applied to the main window's active
// session tab, and its compare started when files were given.
#pragma once
#include "twxCmdLineProcessor.h"

class TwinlensXFrame;
class twMDIChildFrame;

// A session tab as the command line sees it.
class twSessionCmdLineTarget : public twCmdLineTarget {
 public:
  explicit twSessionCmdLineTarget(twMDIChildFrame& tab) : m_tab(tab) {}
  twSessionRecord& Record() override;
  void SelectTextMode() override;
  void SetPathBoxText(int pane, const wxString& text) override;
  void ShowFileError(const wxString& path) override;
  void ChangeLayout(bool vertical) override;
  void UpdateTabCaption() override;

 private:
  twMDIChildFrame& m_tab;
};

// With parameters: every session tab but the first is closed, the command line is applied to
// the active session and, when it named files, the session's load and compare starts (it runs
// on the session's workers and reports by events). Returns the session whose compare started,
// or null.
twMDIChildFrame* twApplyStartupCommandLine(TwinlensXFrame& frame, twxCmdLineProcessor& processor);

// The active text session's first path box gets the keyboard focus.
void twFocusFirstPathBox(TwinlensXFrame& frame);
