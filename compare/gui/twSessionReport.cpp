// A session tab's difference summary, name list and result report.
#include <csignal>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "CTextModes.h"
#include "MainTextWrapper.h"
#include "TwinlensXFrame.h"
#include "korSafeFile.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twResultReport.h"
#include "twStatusTable.h"
#include "twSessionDetails.h"
#include "twxResult.h"

namespace {

twSummaryInput SummaryInput(const twMDIChildFrame& tab, const twSessionDetails& d, bool withNames, int errorCode) {
  twSummaryInput in;
  in.withNames = withNames;
  in.compareMode = d.m_nCompareMode;
  in.path1 = d.m_bPath1Given != 0;
  in.path2 = d.m_bPath2Given != 0;
  in.path3 = d.m_bPath3Given != 0;
  in.name1 = tab.SelectFileName(1);
  in.name2 = tab.SelectFileName(2);
  in.name3 = tab.SelectFileName(3);
  in.showMode = d.m_nShowMode;
  in.blocks = d.m_nDiffBlocks;
  in.diffLines1 = d.m_nDiffLines1Total;
  in.diffLines2 = d.m_nDiffLines2Total;
  in.interrupted = d.m_bInterrupted != 0;
  in.cannotOpen = d.m_bCannotOpen != 0;
  in.errorCode = errorCode;
  if (const CTextModes* c = CTextModes::Of(&tab)) {
    in.hasController = true;
    in.complete = c->AllIsHere(1) != 0;
    in.bothTexts = c->m_pFile1 && c->m_pFile2;
    const CMainTextWrapper* w = c->m_pWrapper.get();
    in.modelInited = w && w->GetInited();
    in.lines1 = c->m_nLines1;
    in.lines2 = c->m_nLines2;
    in.matchCount = w ? w->GetMatchCount(0) : 0;
    const twBlockCounts counts = twCountBlocks(c->m_pResult12.get());
    in.ignoredLines1 = counts.ignoredA;
    in.ignoredLines2 = counts.ignoredB;
  }
  return in;
}

// Hands the report's pieces to the application's report writer, gathered into blocks.
class FileSink : public twReportSink {
 public:
  FileSink(twAppHelpers& app, wxFile& file) : m_buffer(app, file) {}
  bool Text(const wxString& text) override { return m_buffer.Text(text); }
  bool Utf8(const char* bytes, size_t length) override { return m_buffer.Utf8(bytes, length); }
  bool LineEnd() override { return m_buffer.LineEnd(); }
  // Writes what is still held; false when any piece failed.
  bool Finish() { return m_buffer.Flush(); }

 private:
  twResFileBuffer m_buffer;
};

}  // namespace

wxString twMDIChildFrame::GetDiffInfoString(bool withNames, int errorCode) const {
  const twSessionDetails* d = GetSessionDetails();
  return d ? twDiffInfoString(SummaryInput(*this, *d, withNames, errorCode)) : wxString();
}

wxString twMDIChildFrame::ShowDiffInfo() const {
  const twSessionDetails* d = GetSessionDetails();
  return d ? twDiffNameList(SummaryInput(*this, *d, false, 0)) : wxString();
}

void twMDIChildFrame::RefreshOutputWindow() {
  if (GetSessionDetails() && GetMainWindow()) GetMainWindow()->WriteToOutput(ShowDiffInfo());
}

void twMDIChildFrame::SaveResult(unsigned reportType) {
  if (!GetSessionDetails() || (GetRun() && GetRun()->IsRunning())) return;
  if (m_strReportFolder.empty()) m_strReportFolder = wxGetCwd();
  wxString path;
  if (!m_strPresetReportPath.empty()) {
    path = m_strPresetReportPath;
    m_strPresetReportPath.clear();
    m_strReportFolder.clear();
  } else {
    // The toolkit takes no empty filter pair at the end.
    wxString wildcard = _("Text files (*.txt)|*.txt|All files (*.*)|*.*||");
    while (wildcard.EndsWith("|")) wildcard.RemoveLast();
    wxFileDialog dialog(nullptr, _("Save As"), m_strReportFolder, _("Result"), wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    m_strReportFolder = dialog.GetDirectory();
    path = dialog.GetPath();
  }
  const int mode = GetSessionDetails()->m_nCompareMode;
  if (mode == 3 || mode == 4) {
    if (CTextModes* c = CTextModes::Of(this))
      if (twxResult* result = c->GetResult()) result->Reset();
  }
  if (!path.empty()) SaveResToFile(path, reportType);
}

bool twMDIChildFrame::SaveResToFile(const wxString& path, unsigned reportType) {
  twSessionDetails* d = GetSessionDetails();
  CTextModes* c = CTextModes::Of(this);
  // Without the program's application object the report takes the default byte form.
  twAppHelpers defaults;
  twAppHelpers* app = twAppHelpers::Current();
  if (!app) app = &defaults;
  if (!d || (d->m_nCompareMode == 3 && !c)) return false;
  kor::ReplacementFile out;
  if (!out.Create(path)) {
    twShowMessage(_("Cannot open temp file"), _("TwinlensX Lite"));
    return false;
  }
  // A report beyond the process's file size limit fails its write instead of ending the program.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  // A failed write is reported once, by the message below; the toolkit's own log box would
  // come up later with a second, technical one.
  wxLogNull quietToolkitLog;
  wxFile file(out.fd());
  FileSink sink(*app, file);
  twReportInput in;
  in.session = d;
  in.model = c ? c->m_pWrapper.get() : nullptr;
  in.hasController = c != nullptr;
  in.complete = c && c->AllIsHere(1);
  in.disableHeaderSeparator = twConfig::Instance()->printDisableHeaderSparator_;
  in.summary = GetDiffInfoString(false, 0);
  // The rows come from the result the panes show: the header names its files.
  if (const twShownResult* shown = GetRun() && in.complete ? GetRun()->GetShownResult() : nullptr) {
    in.shownFiles = true;
    for (int side = 0; side < 2; ++side) {
      in.shownGiven[side] = shown->given[side];
      in.shownPaths[side] = shown->paths[side];
    }
  }
  twWriteReport(sink, in, reportType);
  const bool finished = sink.Finish();
  file.Detach();
  const bool written = finished && out.Commit();
  std::signal(SIGXFSZ, oldHandler);
  if (!written) {
    out.Discard();
    twShowMessage(_("Cannot close temp file"), _("Message"));
  }
  return written;
}
