// A recording find driver for the file scanner tests: the output lines it is sent, in a short
// form ("H<variant>" headers, "S<variant>:<count>" summaries, "<line>:<text>" found lines).
#pragma once

#include <vector>

#include <wx/string.h>

#include "qmFindScan.h"
#include "qmLegacyREFind.h"

namespace scantest {

struct Sent {
  wxString file, text;
  int64_t line;
  int column;
  int64_t offset;
  uint32_t type;
};

class RecordingHost : public qmFileScanHost {
 public:
  bool CheckAbort() override { return ++blocks > abortAfterBlocks; }
  std::vector<wxString> ExtOut(qmExtOutKind kind, int variant, const wxString&, const wxString&,
                               const wxString& line, int64_t number, int64_t count) override {
    if (kind == qmOUT_HEADER) return {wxString::Format("H%d", variant)};
    if (kind == qmOUT_SUMMARY) return {wxString::Format("S%d:%lld", variant, (long long)count)};
    return {wxString::Format("%lld:", (long long)number) + line};
  }
  void SendLine(const wxString& file, const wxString& text, int64_t line, int column, int64_t offset,
                uint32_t type) override {
    sent.push_back({file, text, line, column, offset, type});
  }
  bool WantsLineTexts() const override { return lineTexts; }
  bool FunctionListSwitch() const override { return functionList; }
  std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() override { return results; }

  std::vector<wxString> Texts() const {
    std::vector<wxString> out;
    for (const Sent& s : sent) out.push_back(s.text);
    return out;
  }
  int blocks = 0;
  int abortAfterBlocks = 1 << 30;
  bool functionList = false;
  bool lineTexts = true;
  std::vector<Sent> sent;
  std::vector<FUNCTION_GROUP_RESULT> results;
};

// A request for `find`, case-sensitive unless the caller clears the bit; `dialect` 1 Unix,
// 2 legacy (compiled for 8-bit or wide text).
inline FINDSTRUCT Request(const wchar_t* find, uint64_t flags, int dialect = 0, bool wide = false) {
  FINDSTRUCT r;
  r.SetFindString(find);
  r.flags = flags | qmFindFlag(qmFindBit::MatchCase);
  if (dialect) {
    r.flags |= qmFindFlag(qmFindBit::Regex);
    r.regexType = dialect;
    r.AllocateExpressions();
    if (wide) {
      EvaluateExpression(find, true, true, r.findExp, 2000, dialect == 1, '^');
    } else {
      const std::string mb = r.GetMBFindString();
      EvaluateExpression(mb.c_str(), true, false, r.findExp, 2000, dialect == 1, '^');
    }
  }
  return r;
}

}  // namespace scantest
