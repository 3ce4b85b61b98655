// Printing a text session: the printout (header with both paths, then the result rows drawn
// as the panes draw them, in black and white) and the small print object of the preview
// commands.
#pragma once
#include <memory>

#include <wx/cmndata.h>
#include <wx/font.h>
#include <wx/print.h>

#include "twPrintLayout.h"

class twMDIChildFrame;
class twxPrint;

class twxPrintout : public wxPrintout {
 public:
  // kind: 0 the compare result, 1 to 3 the file of that side.
  twxPrintout(twMDIChildFrame* session, int kind, const wchar_t* title);
  ~twxPrintout() override;

  void OnPreparePrinting() override;
  bool OnPrintPage(int page) override;
  bool HasPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  void OnEndPrinting() override;

  wxPrintData* GetPrintDataPtr() { return m_printData.get(); }
  void SetPrintData(const wxPrintData& data) { *m_printData = data; }
  // Copies the page setup; with null it is made again from the printout's print data.
  void SetPageSetUpData(const wxPageSetupDialogData* data);
  void SetPrintObj(twxPrint* print) { m_print = print; }
  static void SetParent(wxPreviewFrame* frame) { m_wndPreviewFrame = frame; }

  // What the last preparation found.
  int GetPageCount() const { return m_pageCount; }
  int GetRowsPerPage() const { return m_rowsPerPage; }
  const twPrintMarginsMm& GetMarginsMm() const { return m_marginsMm; }
  // Whether the session's rows are being drawn for print right now.
  bool IsPrinting() const { return m_printing != 0; }

 private:
  void SetLogicalMargin();
  void DrawHeader(wxDC& dc);
  void OnPrintTextRes(wxDC& dc, const wxRect& rect);
  int64_t RowCount() const;

  twMDIChildFrame* m_session;
  std::unique_ptr<wxPrintData> m_printData;
  std::unique_ptr<wxPageSetupDialogData> m_pageSetup;
  wxFont m_font;
  twxPrint* m_print = nullptr;
  int m_currentPage = 1;
  int m_pageCount = 0;
  int m_rowsPerPage = 0;
  float m_unitsPerMm = 1;
  twPrintMarginsMm m_marginsMm;
  float m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  int m_printing = 0;
  int m_kind = 0;
  static wxPreviewFrame* m_wndPreviewFrame;
};

class twxPrint {
 public:
  twxPrint() = default;
  explicit twxPrint(twMDIChildFrame* session) : m_session(session) {}
  ~twxPrint();
  void Init(int kind);
  // Opens the preview window; false (after saying so) when the toolkit cannot preview.
  bool PrintPreview();
  void PageSetup();

 private:
  twMDIChildFrame* m_session = nullptr;
  std::unique_ptr<wxPrintData> m_printData;
  std::unique_ptr<wxPageSetupDialogData> m_pageSetup;
  twxPrintout* m_printout = nullptr;
  int m_kind = 0;
};
