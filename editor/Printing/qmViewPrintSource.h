// What a printout reads of a view's document: the text from the end of the byte-order mark (or,
// in hex mode, the whole file as a dump) piece by piece, turned into paint records by the
// pane's text control, and the folded lines of the document.
#pragma once
#include <functional>

#include "qmPrintLayout.h"
#include "qmTextCtrlCore.h"

class qmViewCore;
class qmDocumentCore;

class qmViewPrintSource : public qmPrintSource {
 public:
  // `ctrl` writes the records (the pane's control); hex: print the dump of the file.
  qmViewPrintSource(qmViewCore& view, const qmTextCtrlCore& ctrl, bool hex, long long syntaxType,
                    bool highlighted);

  long long StartPos() override;
  long long FileSize() override;
  void InitPaintStruct(PaintText& paint, uint32_t fg, uint32_t bg) override;
  bool GetPrintText(long long maxBytes, long long& start, long long& end, PaintText& paint, bool& failed) override;
  bool LinesHidden(long long first, long long last) override;
  wxString HeaderPath() override { return headerPath; }
  wxString HeaderName() override { return headerName; }
  time_t HeaderTime() override { return headerTime; }
  void ShowError(const wxString& message) override {
    if (showError) showError(message);
  }

  // Set by the printout before printing starts.
  wxString headerPath, headerName;
  time_t headerTime = 0;
  std::function<void(const wxString&)> showError;

 private:
  qmViewCore& m_view;
  const qmTextCtrlCore& m_ctrl;
  bool m_hex;
  long long m_syntaxType;
  bool m_highlighted;
  // Where the last piece ended when it ended inside a line (-1: at a line end), and the display
  // column it reached there.
  long long m_openLineEnd = -1;
  int32_t m_openColumn = 0;
  // That line's text from its start, for the highlighter to see it whole.
  qmTextCtrlCore::PrintOpenLine m_openLine;
  // The rest of the line a piece ends in, from `from` to its line end, into m_openLine.ahead.
  void ReadRestOfLine(qmDocumentCore& doc, long long from);
};
