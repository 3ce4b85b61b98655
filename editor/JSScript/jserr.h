// The outcome of one script run: whether it failed, and the line the engine last reported.
#pragma once
#include <cstdint>

#include <wx/string.h>

class JSErr {
 public:
  virtual ~JSErr() = default;

  void SetError(bool failed) { error = failed; }
  void SetLineNo(uint32_t line) { lineNo = line; }
  void SetLineBuf(const wxString& text) { lineBuf = text; }
  void SetAbort(bool stopped) { abort = stopped; }

  bool error = false;
  uint32_t lineNo = 0;
  wxString lineBuf;
  bool abort = false;
};
