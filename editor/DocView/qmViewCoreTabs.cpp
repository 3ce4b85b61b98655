// Tabs to spaces and spaces to tabs through the conversion frame.
#include "qmViewCore.h"

namespace {

class TabsSpacesConversion : public qmLineConversion {
 public:
  TabsSpacesConversion(int command, const std::vector<long long>& widths)
      : command(command), stops(qmConversionTabStops(widths)), widest(qmWidestTabStop(stops)) {}
  void ConvertLine(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                   std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    // A line longer than a chunk is longer than the limit: its parts are copied.
    if (continued) {
      out.insert(out.end(), line, line + length);
      return;
    }
    qmConvertTabsSpacesLine(command, line, length, window, stops, widest, out, runs);
  }
  // Tabs to spaces writes each line into the frame's room for it.
  bool WritesIntoRoom() const override { return command == qmCMD_TABS_TO_SPACES; }
  long long LineRoom(const wchar_t* line, long long length, bool continued) const override {
    return continued ? length : qmTabsToSpacesRoom(line, length, widest);
  }
  long long ConvertLineInto(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                            wchar_t* o, long long outAt, std::vector<qmTextRun>& runs) override {
    if (continued) return qmLineConversion::ConvertLineInto(line, length, window, continued, o, outAt, runs);
    return qmTabsToSpacesLineInto(line, length, window, stops, o, outAt, runs);
  }
  // Tabs to spaces of a line of ASCII takes its bytes.
  bool ConvertsAsciiLines() const override { return command == qmCMD_TABS_TO_SPACES; }
  bool AsciiLinesKeepLength() const override { return false; }
  long long AsciiLineRoom(long long length) const override { return qmTabsToSpacesAsciiRoom(length, widest); }
  long long ConvertAsciiLine(const char* line, long long length, long long readable, char* o,
                             qmTextRun& span) override {
    return qmTabsToSpacesAsciiBytes(line, length, readable, stops, o, span);
  }
  long long AsciiLinesRoom(long long count) const override { return qmTabsToSpacesAsciiLinesRoom(count, widest); }
  long long ConvertAsciiLinesSpans(const char* bytes, long long count, long long readable, char* o,
                                   std::vector<qmLineSpan>& spans, long long& lineEnds) override {
    return qmTabsToSpacesAsciiLines(bytes, count, readable, stops, o, spans, lineEnds);
  }
  wxString ErrorMessage() const override { return "Error converting spaces/tabs"; }
  bool ReadsFromLineStart() const override { return true; }
  bool KeepsLineEnds() const override { return true; }

 private:
  int command;
  std::vector<long long> stops;
  long long widest;  // the most cells a tab takes
};

}  // namespace

qmConversionOutcome qmViewCore::ConvertTabsSpaces(int command, const qmConversionControl& control) {
  if (command != qmCMD_TABS_TO_SPACES && command != qmCMD_SPACES_TO_TABS && command != qmCMD_SPACES_TO_TABS_ALL)
    return qmConversionOutcome::Refused;
  TabsSpacesConversion conversion(command, typeSettings.tabStops);
  return ConvertLinesOnPane(activePane, conversion, control);
}
