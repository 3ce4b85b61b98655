#include "twxPrint.h"

#include <algorithm>

#include <wx/datetime.h>
#include <wx/dc.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include "CListCtrlText3Ex.h"
#include "CTextModes.h"
#include "Compare.h"
#include "ThemeColorsWx.h"
#include "MainTextWrapper.h"
#include "PrintCancel.h"
#include "TWUniDraw.h"
#include "ThemeColorsWx.h"
#include "twMDIChildFrame.h"
#include "twSessionPaneHost.h"
#include "twTextSessionLayout.h"
#include "twTextViewParts.h"
#include "twxResult.h"

wxPreviewFrame* twxPrintout::m_wndPreviewFrame = nullptr;

twxPrintout::twxPrintout(twMDIChildFrame* session, int kind, const wchar_t* title)
    : wxPrintout(title ? wxString(title) : wxString()),
      m_session(session),
      m_printData(new wxPrintData),
      m_pageSetup(new wxPageSetupDialogData(*m_printData)),
      m_font(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxString()),
      m_kind(kind) {
  m_pageSetup->SetMarginTopLeft(wxPoint(0, 0));
  m_pageSetup->SetMarginBottomRight(wxPoint(0, 0));
}

twxPrintout::~twxPrintout() { CloseAbortDialog(); }

void twxPrintout::SetPageSetUpData(const wxPageSetupDialogData* data) {
  if (data)
    *m_pageSetup = *data;
  else
    *m_pageSetup = wxPageSetupDialogData(*m_printData);
}

void twxPrintout::SetLogicalMargin() {
  wxDC* dc = GetDC();
  if (!dc) return;
  int paperW = 0, paperH = 0;
  GetPageSizeMM(&paperW, &paperH);
  // Logical units are screen pixels: the rows are drawn at the size the panes show them.
  dc->SetFont(m_font);
  int printerX = 0, printerY = 0, screenX = 0, screenY = 0;
  GetPPIPrinter(&printerX, &printerY);
  GetPPIScreen(&screenX, &screenY);
  if (printerX <= 0 || screenX <= 0) return;
  const double s = double(printerX) / double(screenX);
  int dcW = 0, dcH = 0, pageW = 0, pageH = 0;
  dc->GetSize(&dcW, &dcH);
  GetPageSizePixels(&pageW, &pageH);
  const double scale = pageW > 0 ? double(dcW) / double(pageW) * s : s;
  dc->SetUserScale(scale, scale);
  m_unitsPerMm = static_cast<float>(double(printerX) / (s * 25.4));
  const wxPoint topLeft = m_pageSetup->GetMarginTopLeft();
  const wxPoint bottomRight = m_pageSetup->GetMarginBottomRight();
  m_marginsMm = twPrintMargins(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, paperW, paperH);
  m_left = static_cast<float>(m_marginsMm.left) * m_unitsPerMm;
  m_top = static_cast<float>(m_marginsMm.top) * m_unitsPerMm;
  m_right = static_cast<float>(m_marginsMm.right) * m_unitsPerMm;
  m_bottom = static_cast<float>(m_marginsMm.bottom) * m_unitsPerMm;
}

int64_t twxPrintout::RowCount() const {
  CTextModes* c = m_session ? CTextModes::Of(m_session) : nullptr;
  twSessionDetails* d = m_session ? m_session->GetSessionDetails() : nullptr;
  const int mode = m_session ? m_session->GetCompareMode() : 0;
  if (!c || !d || (mode != 3 && mode != 4)) return 0;
  twTextSessionLayout* layout = c->GetLayout();
  const auto listCount = [layout](int role) -> int64_t {
    auto* list = layout ? dynamic_cast<CListCtrlText3Ex*>(layout->GetList(role)) : nullptr;
    return list ? list->GetItemCount() : 0;
  };
  switch (m_kind) {
    case 1: return listCount(kTwPaneLeft);
    case 2: return listCount(kTwPaneRight);
    case 3: return mode == 4 ? listCount(kTwPaneThird) : 0;
    default: break;
  }
  CMainTextWrapper* model = c->m_pWrapper.get();
  if (!model || !model->GetInited() || !d->m_bPath1Given || !d->m_bPath2Given) return 0;
  return twPrintResultRowCount(m_session->GetShowMode(), model->GetDiffCount(0), model->GetDiffCount(1),
                               model->GetMatchCount(0), model->GetMatchCount(1),
                               c->m_pResult12 ? c->m_pResult12->GetCounter() : 0, c->m_pResult12 != nullptr);
}

void twxPrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  if (!m_session || !m_session->GetSessionDetails() || !dc) return;
  SetLogicalMargin();
  const int64_t rows = RowCount();
  m_pageCount = 0;
  if (rows <= 0) return;
  m_printing = 1;
  // The text rectangle below the header, and the height of a row.
  wxCoord w = 0, h = 0;
  dc->GetTextExtent("A", &w, &h);
  const wxRect page = GetLogicalPageRect();
  const int top = page.y + 70, bottom = page.y + page.height - 1;
  m_rowsPerPage = twPrintRowsPerPage(top, bottom, h);
  m_pageCount = twPrintPageCount(rows, m_rowsPerPage);
}

void twxPrintout::OnBeginPrinting() {
  wxPrintout::OnBeginPrinting();
  if (!m_abortParent || m_abortDialog) return;
  // The toolkit's abort dialog: its Cancel raises the printers' shared abort flag and closes it.
  m_aborted = false;
  wxPrinterBase::sm_abortIt = false;
  m_abortDialog = new wxPrintAbortDialog(m_abortParent, GetTitle());
  wxPrinterBase::sm_abortWindow = m_abortDialog;
  m_abortDialog->Show();
  // Nothing else takes input meanwhile: a tab closed during the print would take its rows away.
  m_abortDisabler.reset(new wxWindowDisabler(m_abortDialog));
  m_printOperation.reset(new platform::PrintOperationWatch);
}

void twxPrintout::CloseAbortDialog() {
  m_abortDisabler.reset();
  m_printOperation.reset();
  // After a Cancel the dialog has already closed itself.
  if (m_abortDialog && wxPrinterBase::sm_abortWindow == m_abortDialog) {
    m_abortDialog->Destroy();
    wxPrinterBase::sm_abortWindow = nullptr;
  }
  m_abortDialog = nullptr;
}

bool twxPrintout::HasPage(int page) { return page <= m_pageCount; }

void twxPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = 1;
  *maxPage = m_pageCount;
  *pageFrom = 1;
  *pageTo = 32000;
}

bool twxPrintout::OnPrintPage(int page) {
  if (m_aborted) return false;
  if (m_abortDialog) {
    if (wxPrinterBase::sm_abortIt || wxPrinterBase::sm_abortWindow != m_abortDialog) {
      // Cancelled: no further page is drawn, and the print ends.
      m_aborted = true;
      if (m_printOperation) m_printOperation->Cancel();
      CloseAbortDialog();
      return false;
    }
    m_abortDialog->SetProgress(page, std::max(page, m_pageCount), 1, 1);
  }
  wxDC* dc = GetDC();
  if (!dc) return false;
  m_currentPage = page;
  SetLogicalMargin();
  dc->SetFont(m_font);
  if (m_session && m_session->GetSessionDetails()) {
    dc->SetPen(*wxTRANSPARENT_PEN);
    const int ch = dc->GetCharHeight();
    CTextModes* c = CTextModes::Of(m_session);
    twSessionPaneHost* host = c ? c->GetPaneHost() : nullptr;
    // The panes' own line drawing, in the black-and-white palette and with the printed row's
    // item as its line.
    korThemes::Compare::BW = true;
    if (host) host->Display().printing = true;
    if (m_kind == 0)
      OnPrintTextRes(*dc, wxRect(wxPoint(int(m_left), int(m_top) + ch + 20), wxPoint(int(m_right), int(m_bottom))));
    if (host) host->Display().printing = false;
    korThemes::Compare::BW = false;
  }
  DrawHeader(*dc);
  return true;
}

void twxPrintout::OnEndPrinting() {
  // The screen gets its colours back, also after a cancelled print.
  m_printing = 0;
  if (CTextModes* c = m_session ? CTextModes::Of(m_session) : nullptr)
    if (twSessionPaneHost* host = c->GetPaneHost()) host->Display().printing = false;
  korThemes::Compare::BW = false;
  CloseAbortDialog();
  wxPrintout::OnEndPrinting();
}

void twxPrintout::OnPrintTextRes(wxDC& dc, const wxRect& rect) {
  CTextModes* c = CTextModes::Of(m_session);
  twSessionDetails* d = m_session->GetSessionDetails();
  if (!c || !d || m_session->GetCompareMode() != 3 || !d->m_bPath1Given || !d->m_bPath2Given) return;
  CMainTextWrapper* model = c->m_pWrapper.get();
  twSessionPaneHost* host = c->GetPaneHost();
  twTextSessionLayout* layout = c->GetLayout();
  if (!model || !model->GetInited() || !host || !layout) return;
  auto* left = dynamic_cast<CListCtrlText3Ex*>(layout->GetList(kTwPaneLeft));
  auto* right = dynamic_cast<CListCtrlText3Ex*>(layout->GetList(kTwPaneRight));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  wxCoord tw = 0, th = 0;
  dc.GetTextExtent("\t", &tw, &th);
  const int rowHeight = th + 5;
  const int64_t lines = std::max<int64_t>(model->GetAllCount(0), model->GetAllCount(1));
  const int64_t count0 = model->GetAllCount(0);
  const auto types = [model, count0](int64_t n, int& a, int& b) {
    if (n > count0) {
      a = b = 0;
      return;
    }
    a = model->GetDiff(0, n, 0);
    b = model->GetDiff(1, n, 0);
  };
  const std::vector<twPrintRow> rows = twPrintPageRows(lines, types, m_session->GetShowMode(), m_currentPage, m_rowsPerPage);
  const int savedPair = c->m_nViewMode;
  c->m_nViewMode = 1;
  int y = rect.y;
  const wxColour matchText = korThemes::wxCol(korThemes::GetCompare(twCurrentCompareTheme()).textMatchPair.foreground);
  for (const twPrintRow& row : rows) {
    if (row.kind == twPrintRow::Separator) {
      dc.DrawText("==========", rect.x, y);
      y += rowHeight;
      continue;
    }
    // A changed pair prints the left line, then the right one; a one-sided line its side.
    CListCtrlText3Ex* list = left;
    if (row.kind == twPrintRow::RightOnly || (row.kind == twPrintRow::Changed && row.second)) list = right;
    if (row.kind == twPrintRow::Fillers) list = nullptr;
    if (list) {
      twxtagDRAWITEMSTRUCT request;
      request.itemID = static_cast<int32_t>(row.line - 1);
      request.hDC = &dc;
      request.rcItem.left = rect.x;
      request.rcItem.top = y;
      request.rcItem.right = rect.x + rect.width;
      request.rcItem.bottom = y + rowHeight;
      CTWUniDraw(host).drawitem_Frame(1, &request, list);
      dc.SetTextForeground(matchText);
    }
    y += rowHeight;
  }
  c->m_nViewMode = savedPair;
}

wxString twxPrintout::HeaderPath(int side) const {
  twSessionDetails* d = m_session ? m_session->GetSessionDetails() : nullptr;
  if (!d || side < 1 || side > 3) return wxString();
  const twSessionRun* run = m_session->GetRun();
  if (const twShownResult* shown = side < 3 && run ? run->GetShownResult() : nullptr) return shown->paths[side - 1];
  return side == 1 ? d->m_szFileName1 : side == 2 ? d->m_szFileName2 : d->m_szFileName3;
}

void twxPrintout::DrawHeader(wxDC& dc) {
  twSessionDetails* d = m_session ? m_session->GetSessionDetails() : nullptr;
  if (!d) return;
  dc.SetPen(*wxBLACK_PEN);
  const int ch = dc.GetCharHeight();
  const wxDateTime now = wxDateTime::Now();
  const wxString stamp = twPrintHeaderDate(now.GetYear(), now.GetMonth() + 1, now.GetDay()) + " " + now.FormatTime();
  int y = static_cast<int>(m_top - ch);
  const int mode = m_session->GetCompareMode();
  if (mode == 3 || mode == 4) {
    dc.DrawText("[ 1 ] " + HeaderPath(1) + " " + stamp, int(m_left), y);
    y += ch;
    dc.DrawText("[ 2 ] " + HeaderPath(2) + " " + stamp, int(m_left), y);
    y += ch;
    if (mode == 4) {
      dc.DrawText("[ 3 ] " + HeaderPath(3) + " " + stamp, int(m_left), y);
      y += ch;
    }
  }
  dc.DrawLine(int(m_left), y + 2, int(m_right), y + 2);
}

// ---- the print object ----

twxPrint::~twxPrint() { delete m_printout; }

void twxPrint::Init(int kind) {
  m_kind = kind;
  delete m_printout;
  m_printout = new twxPrintout(m_session, kind, L"Printing");
  m_printout->SetPrintObj(this);
}

bool twxPrint::PrintPreview() {
  wxPrintData data;
  wxPrintDialogData dialogData(data);
  auto* preview = new wxPrintPreview(new twxPrintout(m_session, m_kind, L"Printing"),
                                     new twxPrintout(m_session, m_kind, L"Printing"), &dialogData);
  if (!preview->IsOk()) {
    delete preview;
    wxMessageBox(_("There was a problem previewing.\nPerhaps your current printer is not set correctly?"),
                 _("Previewing"), wxOK);
    return false;
  }
  auto* frame = new wxPreviewFrame(preview, nullptr, _("TwinlensX - Print Preview"), wxPoint(100, 100),
                                   wxSize(1600, 650));
  frame->Centre(wxBOTH);
  frame->Initialize();
  frame->Show();
  twxPrintout::SetParent(frame);
  return true;
}

void twxPrint::PageSetup() {
  if (!m_printData) m_printData.reset(new wxPrintData);
  if (!m_pageSetup) m_pageSetup.reset(new wxPageSetupDialogData);
  m_pageSetup->SetPrintData(*m_printData);
  wxPageSetupDialog dialog(nullptr, m_pageSetup.get());
  dialog.ShowModal();
  *m_printData = dialog.GetPageSetupDialogData().GetPrintData();
  *m_pageSetup = dialog.GetPageSetupDialogData();
}
