// The window half of the view's bookmarks and Go To: the marks in the panes' gutters, the
// dialogs (through qmViewNavigationDialogs until the dialogs themselves exist), the message box,
// the macro recorder and the main window's position history; and the GUID text helpers.
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "qmConfig.h"
#include "qmConversionProgressDialog.h"
#include "qmViewBraces.h"
#include "qmViewFolding.h"
#include "qmDocument.h"
#include "qmGuidText.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewNavigationDialogs.h"

namespace {

qmViewNavigationDialogs navigationDialogsNone;
qmViewNavigationDialogs* navigationDialogs = &navigationDialogsNone;

class qmViewGuiBookmarkHost : public qmConfigBookmarkHost {
 public:
  explicit qmViewGuiBookmarkHost(qmView& view) : view(view) {}
  bool AskBookmarkName(wxString& name, bool editing) override {
    return navigationDialogs->EditBookmarkName(view, name, editing);
  }
  bool EditBookmarkList(std::vector<BOOKMARK>& list) override { return navigationDialogs->EditBookmarkList(view, list); }
  void ShowBookmarkList() override { navigationDialogs->ShowBookmarkList(view); }
  bool MarkLine(unsigned pane, long long line, bool on) override {
    qmTextCtrl* ctrl = view.GetTextCtrl(pane);
    return ctrl && ctrl->SetBookmark(line, on);
  }
  void ClearMarks(unsigned pane, bool repaint) override {
    if (qmTextCtrl* ctrl = view.GetTextCtrl(pane)) ctrl->ClearAllBookmarks(repaint);
  }
  void RepaintGutter(unsigned pane) override {
    if (qmTextCtrl* ctrl = view.GetTextCtrl(pane)) ctrl->Refresh();
  }

 private:
  qmView& view;
};

class qmViewGuiGoToHost : public qmGoToHost {
 public:
  explicit qmViewGuiGoToHost(qmView& view) : view(view) {}
  bool GoToDialog(qmGoToRequest& request) override {
    if (!navigationDialogs->GoTo(view, request)) return false;
    // Shift alone held when the dialog was confirmed selects.
    const wxMouseState keys = wxGetMouseState();
    request.shiftHeld = request.shiftHeld ||
                        (keys.ShiftDown() && !keys.ControlDown() && !keys.AltDown() && !keys.MetaDown() &&
                         !keys.RawControlDown());
    return true;
  }
  bool HexGoToDialog(wxString& text) override { return navigationDialogs->HexGoTo(view, text); }
  void ShowError(const wxString& message) override { view.ShowError(message); }
  void Record(int id, long long a, long long b, long long c, long long d) override { view.AddFunc(id, a, b, c, d, nullptr); }
  bool GotoHistory(long long position, int direction) override {
    return qmView::FrameLink().GotoHistory(&view, position, direction);
  }
  void EndIncrementalSearch() override { view.KillIncrementalSearch(); }
  wchar_t PageBreakChar() const override;

 private:
  qmView& view;
};

}  // namespace

wchar_t qmViewGuiGoToHost::PageBreakChar() const { return wchar_t(qmConfig::Instance()->printPageBreakChar); }

void qmViewNavigationDialogs::Install(qmViewNavigationDialogs* dialogs) {
  navigationDialogs = dialogs ? dialogs : &navigationDialogsNone;
}

void qmView::InitNavigation() {
  m_bookmarkHost = std::make_unique<qmViewGuiBookmarkHost>(*this);
  m_bookmarks = std::make_unique<qmViewBookmarks>(m_core, *m_bookmarkHost);
  m_goToHost = std::make_unique<qmViewGuiGoToHost>(*this);
  m_goTo = std::make_unique<qmViewGoTo>(m_core, *m_bookmarks, *m_goToHost);
}

bool qmView::GoTo(long long value, long long column, int mode, bool select, bool noDialog) {
  return m_goTo->GoTo(value, column, mode, select, noDialog);
}
bool qmView::OnBack() { return m_goTo->OnBack(); }
bool qmView::OnForward() { return m_goTo->OnForward(); }
bool qmView::AtEndOfFile() { return m_goTo->AtEndOfFile(); }


wxArrayString qmView::GuidTokenizer(const wxString& text) { return ::GuidTokenizer(text); }
wxArrayString qmView::GuidDivide(const std::wstring& text) { return ::GuidDivide(text); }

// ---- braces: the whole-file search shows its progress with Cancel after half a second ----

void qmView::OnMatchBrace(wxCommandEvent& event) {
  AddFunc(event.GetId(), 0, 0, 0, 0, nullptr);
  qmRunWithProgress(GetChildFrame(), _("Match Brace"), _("Looking for the matching brace..."),
                    [&](const qmConversionControl& c) { qmViewBraces(m_core).MatchBrace(c); });
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
}

void qmView::OnGoToBrace(wxCommandEvent& event) {
  AddFunc(event.GetId(), 0, 0, 0, 0, nullptr);
  qmRunWithProgress(GetChildFrame(), _("Go to Brace"), _("Looking for the matching brace..."),
                    [&](const qmConversionControl& c) { qmViewBraces(m_core).GoToBrace(false, c); });
}

void qmView::OnGoToBraceSelect(wxCommandEvent& event) {
  AddFunc(event.GetId(), 0, 0, 0, 0, nullptr);
  qmRunWithProgress(GetChildFrame(), _("Go to Brace"), _("Looking for the matching brace..."),
                    [&](const qmConversionControl& c) { qmViewBraces(m_core).GoToBrace(true, c); });
}

// ---- folding ----

bool qmView::HideorShowLinesOnPane(unsigned pane, long long first, long long last, bool hide) {
  qmTextCtrl* ctrl = GetTextCtrl(pane);
  if (!ctrl) return false;
  // The lines come by number: the segment needs its true ones, unless all of it is shown again.
  const bool whole = !hide && first <= m_core.Data(pane).firstLineNumber && last >= ctrl->LastLineNumber();
  if ((!whole && !m_core.SettleSegmentLinesOnPane(pane)) || ctrl->LastLineNumber() < first || last < m_core.Data(pane).firstLineNumber) return false;
  return ctrl->HideorShowLines(first, last, hide);
}

void qmView::UpdateHiddenCountOnPane(unsigned pane, bool scroll) {
  qmTextCtrl* ctrl = GetTextCtrl(pane);
  if (!ctrl) return;
  ctrl->UpdateHiddenCount(true);
  if (scroll) m_core.SetScrollPositionsOnPane(pane);
}

void qmView::UpdateHiddenLinesOnPane(unsigned pane) {
  qmTextCtrl* ctrl = GetTextCtrl(pane);
  qmDocument* doc = GetQMDocument();
  if (!ctrl || !doc) return;
  const qmConfig* config = qmConfig::Instance();
  const bool highlighted = IsSyntaxHighlighted();
  if (highlighted ? !config->showHideFoldLines : !config->showHideAllFiles) return;
  const bool hidden = !m_core.Data(pane).hexMode && !doc->hiddenLines.Ranges().empty();
  if (hidden && !m_core.SettleSegmentLinesOnPane(pane)) return;
  const long long first = m_core.Data(pane).firstLineNumber, last = ctrl->LastLineNumber();
  ctrl->HideorShowLines(first, last, false);
  if (hidden)
    for (const auto& r : doc->hiddenLines.Ranges())
      if (r.second >= first && r.first <= last) ctrl->HideorShowLines(r.first, r.second, true);
  UpdateHiddenCountOnPane(pane, true);
}

bool qmView::CollapseAll() {
  bool done = false;
  std::vector<std::pair<unsigned, long long>> firstVisible;
  for (unsigned pane : m_core.GetPaneIds()) firstVisible.emplace_back(pane, m_core.FileFirstVisLinePosOnPane(pane));
  qmRunWithProgress(GetChildFrame(), _("Collapse All"), _("Collapsing the file..."), [&](const qmConversionControl& c) {
    done = qmViewFolding(m_core).CollapseAll(qmConfig::Instance()->showHideLastLine, c);
  });
  // The panes read their segments again (the sizing follows the folds) and show the folds.
  for (const auto& [pane, position] : firstVisible) {
    m_core.NewFilePosOnPane(pane, position, qmScreenTop, true, false, 0);
    UpdateHiddenLinesOnPane(pane);
  }
  return done;
}

bool qmView::ExpandAll() {
  const bool done = qmViewFolding(m_core).ExpandAll();
  for (unsigned pane : m_core.GetPaneIds()) UpdateHiddenLinesOnPane(pane);
  return done;
}
