// A brace's partner anywhere in the file: the pane's control finds the brace at the caret and
// scans one line at a time; the file is read in chunks where the segment does not reach.
#pragma once

#include "qmLineConversion.h"

class qmTextCtrlCore;
class qmViewCore;

class qmViewBraces {
 public:
  // Lines longer than this are passed over.
  static constexpr long long kLineMax = 20000;

  explicit qmViewBraces(qmViewCore& core) : core(core) {}

  // The control core of a pane; null without one.
  static qmTextCtrlCore* ControlOf(qmViewCore& core, unsigned pane);

  // The file position just after the partner of the brace at `position` (a file position; the
  // brace's open and close strings), searching forward from an open or backward from a close;
  // -1 when there is none, the read failed or the search was cancelled.
  long long MatchBraceClose(long long position, const wchar_t* open, const wchar_t* close, bool backward,
                            const qmConversionControl& control = {});
  // Selects from the brace at the caret through its partner (the caret at the far end: after a
  // close, at the start of an open). False when there is no brace or no partner.
  bool MatchBrace(const qmConversionControl& control = {});
  // Moves the caret to the start of the partner (with select: selects as MatchBrace does).
  bool GoToBrace(bool select, const qmConversionControl& control = {});
  // Whether the last search was cancelled or failed to read.
  bool Cancelled() const { return cancelled; }
  bool Failed() const { return failed; }

 private:
  bool Run(bool goTo, bool select, const qmConversionControl& control);
  long long Backward(long long position, const wchar_t* open, const wchar_t* close,
                     const qmConversionControl& control);

  qmViewCore& core;
  bool cancelled = false, failed = false;
};
