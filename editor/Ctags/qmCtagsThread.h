// The look-up of one symbol in a ctags tag file, on a short-lived worker: one tag opens its file
// at the tag, several go to the tags-found window as one output batch, none is reported. Every
// result reaches the window as a queued event; the thread deletes itself when done.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

#include "korRegisteredThread.h"
#include "qmCtagsTags.h"

// Where a tag's pattern is looked for: the tagged file, by its folder and name, and the text.
struct qmCtagsFindRequest {
  wxString directory;  // the tagged file's folder, with its volume
  wxString filter;     // the tagged file's full name
  qmCtagsAddress tag;  // the pattern to find and how it is anchored
};

class qmCtagsThread : public kor::korRegisteredThread {
 public:
  static constexpr int kThreadId = 3;
  // Output line flags of a listed tag, and the batch's flag word (the tags-found window).
  static constexpr uint32_t kTagRecordFlags = 0x100A;

  // Creates the system thread (detached, not yet running) for the symbol, which ends with a
  // tab, reporting to `window`. The caller runs it.
  qmCtagsThread(const wxString& tagFile, wxEvtHandler* window, const wxString& symbol);

  // Run on the window's thread, queued before the event that opens a tag found by its pattern
  // (the window records where its view stood).
  void SetBeforeOpen(std::function<void()> run) { beforeOpen_ = std::move(run); }
  // The pattern search (default: qmCtagsPatternSearch::Default()); not owned.
  void SetPatternSearch(qmCtagsPatternSearch* search) { search_ = search; }

  // The look-up, on the calling thread (the worker's body).
  void Search();
  bool readLineData(std::vector<wxString>& lines, std::vector<wxString>& numbers);
  // Splits one tag line and delivers its file and 0-based line (-1 when not found); in single
  // mode (listMode false) it opens the tag. `line` keeps the tag's address as left by the
  // parsing (the cleaned pattern for a pattern).
  bool ParseTagLine(wxString& line, int flag, wxString& file, long long& lineNo, qmCtagsFindRequest& request,
                    bool listMode);
  bool ParseTagLines(std::vector<wxString>& lines, int flag, qmCtagsFindRequest& request,
                     const std::vector<wxString>& numbers);
  // Posts qmEVT_CTAGS with the result code (0 no tag, 2 the tag file not opened).
  void SendMessage(int code);

 protected:
  ExitCode Entry() override;

 private:
  long long FindPattern(qmCtagsFindRequest& request);
  void PostOpen(const wxString& file, long long line);

  wxString symbol_;
  wxEvtHandler* window_;
  wxString tagFile_;
  std::function<void()> beforeOpen_;
  qmCtagsPatternSearch* search_ = nullptr;
};
