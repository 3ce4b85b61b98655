// The parts of a compare session tab and of the main window that later work fills in, each
// behind a small interface whose base does nothing: the text compare controller (files of the
// panes, active frame, output summary, path history), the layout of the frames, the compare
// run, and the main window's toolbars. The program and tests install
// their own makers with twSetSessionParts and twSetMainWindowParts.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <wx/string.h>

class twMDIChildFrame;
class TwinlensXFrame;
class wxMenuBar;

// The text compare controller of a session.
class twTextController {
 public:
  virtual ~twTextController() = default;
  // Closes the file of side 1, 2 or 3; 16 (Cancel) when the user keeps it, else 0.
  virtual int CloseFile(int side) { return 0; }
  // Closes every side at once, the session's text given up as a whole (see CTextModes).
  virtual void CloseFiles(int keepPaths, int noCompare, int ignored, int noRestore, bool ignored2) {}
  virtual void SetActivePair(int pair) {}
  // Marks slot 0..3 of the result model so that the next compare reads its file again.
  virtual void MarkSlotForReload(int slot) {}
  // The frame (1, 2, 3) the user works in.
  virtual int GetActiveFrame() const { return activeFrame_; }
  virtual void SetActiveFrame(int frame) { activeFrame_ = frame; }
  // Every pane and control of the session exists.
  virtual bool AllIsHere() const { return false; }
  // The summary of the last result for the output window (empty: none).
  virtual wxString OutputSummary() const { return wxString(); }
  // The first set-up of the session's controls once its frames exist (the update-frame step).
  virtual void OnInitialUpdate(bool focusCombo) {}
  // Gives the keyboard focus to the path combo of frame 1, 2 or 3.
  virtual void SetComboFocus(int frame) {}

 private:
  int activeFrame_ = 1;
};

// Builds and arranges the frames, panes and toolbars of a text session.
class twSessionLayout {
 public:
  virtual ~twSessionLayout() = default;
  virtual void CreateTextCompareFrm(int mode) {}
  virtual void ViewVertical(bool vertical) {}
  // Gives the whole session to the frame of side 1, 2 or 3.
  virtual void MaximizeFrame(int pane) {}
  // Closes the file shown in the compare frame of side 1, 2 or 3.
  virtual void CloseFrameFile(int frame) {}
};

// The compare run of a session.
// The files and counts of the result the panes show.
struct twShownResult {
  bool shown = false;
  bool given[2] = {false, false};
  wxString paths[2];
  int blocks = 0;
  int64_t diffLines1 = 0, diffLines2 = 0;
};

class twSessionRun {
 public:
  virtual ~twSessionRun() = default;
  // Starts a load and compare; false when nothing was started.
  virtual bool Compare() { return false; }
  // Stops a running compare and waits until its threads have ended.
  virtual void StopAndJoin() {}
  // Whether a compare job runs.
  virtual bool IsRunning() const { return false; }
  // Whether a running job's worker is still making the result model (it hands it over first).
  virtual bool IsBuildingResult() const { return false; }
  // The result the panes show; null when they show none.
  virtual const twShownResult* GetShownResult() const { return nullptr; }
  // Whether `serial` numbers the compare job that runs now: the job's events and progress texts
  // carry its serial, and those of a job that has ended say nothing any more.
  virtual bool IsOfTheRun(long serial) const { return false; }
};

struct twSessionParts {
  std::function<std::unique_ptr<twTextController>(twMDIChildFrame&)> controller;
  std::function<std::unique_ptr<twSessionLayout>(twMDIChildFrame&)> layout;
  std::function<std::unique_ptr<twSessionRun>(twMDIChildFrame&)> run;
};
// Installs the makers and returns the ones they replace (unset makers give the bases).
twSessionParts twSetSessionParts(twSessionParts parts);
std::unique_ptr<twTextController> twMakeTextController(twMDIChildFrame& tab);
std::unique_ptr<twSessionLayout> twMakeSessionLayout(twMDIChildFrame& tab);
std::unique_ptr<twSessionRun> twMakeSessionRun(twMDIChildFrame& tab);

// The main window's toolbars and the remote engine's folder.
class twMainWindowParts {
 public:
  virtual ~twMainWindowParts() = default;
  virtual void InitToolbars(TwinlensXFrame& frame) {}
  // The remote-file engine's temporary folder (empty: none).
  virtual wxString RemoteTempPath() { return wxString(); }
};
// Installs the parts (owned from then on) and returns the ones they replace.
std::unique_ptr<twMainWindowParts> twSetMainWindowParts(std::unique_ptr<twMainWindowParts> parts);
twMainWindowParts& twGetMainWindowParts();
