// The first session of a start: the recorded command line applied to the main window's active
// session tab, and its compare started when files were given.
#pragma once
#include <chrono>
#include <memory>

#include "stTMSIgnoreOptions.h"
#include "twxCmdLineProcessor.h"

class TwinlensXFrame;
class twMDIChildFrame;
class twSidePreload;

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

// The ignore options the first session compares with: those of the settings, with the
// command line's ignore switches set.
stTMSIgnoreOptions twStartIgnoreOptions(const twxCmdLineProcessor& processor);
// The first two files of the command line read and compared on workers ahead of the first
// session's run, with twStartIgnoreOptions; null without two files or without workers.
std::unique_ptr<twSidePreload> twStartPreload(const twxCmdLineProcessor& processor);

// A start's first run whose files were read and compared ahead only moves them into the session,
// which takes its worker a few milliseconds: the window waits for that run to end (at most
// `maxWait`), handling its events meanwhile, so that the window's first paint shows the result
// in the panes and the status bar instead of empty panes that a second paint fills. A run that
// takes longer, or fails, goes on after the window is shown, as any run does.
void twAwaitStartResult(twMDIChildFrame& tab, std::chrono::milliseconds maxWait);

// The active text session's first path box gets the keyboard focus.
void twFocusFirstPathBox(TwinlensXFrame& frame);
