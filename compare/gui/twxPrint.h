// Printing a text session: the printout (header with both paths, then the result rows drawn
// as the panes draw them, in black and white) and the small print object of the preview
// commands.
#pragma once
#include <memory>

#include <wx/cmndata.h>
#include <wx/font.h>
#include <wx/print.h>
#include <wx/utils.h>

#include "twPrintLayout.h"

class twMDIChildFrame;
class twxPrint;
namespace platform {
class PrintOperationWatch;
}

class twxPrintout : public wxPrintout {
 public:
  // kind: 0 the compare result, 1 to 3 the file of that side.
  twxPrintout(twMDIChildFrame* session, int kind, const wchar_t* title);
  ~twxPrintout() override;

  void OnPreparePrinting() override;
  void OnBeginPrinting() override;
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
  // The path that the page header names for side 1, 2 or 3: the file whose rows the panes show
  // (a path typed since, not yet compared, is not theirs).
  wxString HeaderPath(int side) const;

  // A print to the printer shows the toolkit's abort dialog over `parent` from the first page to
  // the end (the page being printed, Cancel); the other windows wait meanwhile. Cancel ends the
  // print at the next page. A preview shows none.
  void ShowAbortDialogOver(wxWindow* parent) { m_abortParent = parent; }
  wxPrintAbortDialog* GetAbortDialog() const { return m_abortDialog; }
  // Whether the user cancelled this print from its abort dialog.
  bool WasAborted() const { return m_aborted; }

 private:
  void SetLogicalMargin();
  void CloseAbortDialog();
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
  wxWindow* m_abortParent = nullptr;
  wxPrintAbortDialog* m_abortDialog = nullptr;
  std::unique_ptr<wxWindowDisabler> m_abortDisabler;
  std::unique_ptr<platform::PrintOperationWatch> m_printOperation;
  bool m_aborted = false;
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
