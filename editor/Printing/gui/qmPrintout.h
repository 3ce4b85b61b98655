// The printout of one view's document: the toolkit's printout around the page layout, measuring
// and drawing on the printer's device context in screen pixels (the user scale is the printer's
// resolution over the screen's).
#pragma once
#include <memory>

#include <wx/font.h>
#include <wx/print.h>

#include "qmPrintLayout.h"

class qmView;
class qmViewPrintSource;
class qmPrintDCCanvas;

class qmPrintout : public wxPrintout {
 public:
  explicit qmPrintout(const wchar_t* title);
  ~qmPrintout() override;

  void SetViewPtr(qmView* view) { m_view = view; }

  bool OnBeginDocument(int startPage, int endPage) override;
  void OnPreparePrinting() override;
  bool HasPage(int page) override;
  bool OnPrintPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override;

  // The layout of the run, once printing was prepared (null before).
  qmPrintLayout* Layout() { return m_layout.get(); }
  // The fonts the run prints with (valid after OnPreparePrinting).
  const wxFont& PrintFont() const { return m_printFont; }
  const wxFont& HeaderFont() const { return m_headerFont; }

  // A font from a native font description; an invalid font when the description gives none
  // (empty, unreadable, or without a size).
  static wxFont FontFromDescription(const wxString& description);

 private:
  // Fonts, scale, paper and settings of the run, and the layout's start.
  bool Init(wxDC& dc);

  qmView* m_view = nullptr;
  std::unique_ptr<qmViewPrintSource> m_source;
  std::unique_ptr<qmPrintDCCanvas> m_canvas;
  std::unique_ptr<qmPrintLayout> m_layout;
  wxFont m_printFont, m_headerFont;
  uint32_t m_textFg = 0, m_textBg = 0xFFFFFF;
  int m_totalPages = 9999;
};
