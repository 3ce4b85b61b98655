// The view's Artistic Style command: the options dialog, a copy of the document for astyle, the
// run, and the reformatted text put back as one undo step.
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ArtisticStyle.h"
#include "korChildProcess.h"
#include "qmAstyleRun.h"
#include "qmClipboardData.h"
#include "qmConfig.h"
#include "qmCtagsRun.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmToolRun.h"
#include "qmView.h"

namespace {

// Ends the copy in the document's line terminator when it holds a byte and does not yet.
void AstyleEndCopyInTerminator(const wxString& path, qmFileEOL eol) {
  wxFFile copy(path, "r+b");
  if (!copy.IsOpened() || copy.Length() < 1 || !copy.Seek(-1, wxFromEnd)) return;
  char last = 0;
  if (copy.Read(&last, 1) != 1) return;
  const std::string tail = qmAstyleMissingTerminator(last, eol);
  if (!tail.empty() && copy.SeekEnd()) copy.Write(tail.data(), tail.size());
}

void AstyleRemoveIfThere(const wxString& path) {
  if (wxFileName::FileExists(path)) wxRemoveFile(path);
}

}  // namespace

bool qmView::RunAstyleCommand(const char* handler, wxCommandEvent& event) {
  if (std::strcmp(handler, "OnToolsAstyle") != 0) return false;
  OnToolsAstyle(event);
  return true;
}

void qmView::OnToolsAstyle(wxCommandEvent&) { OnAStyler(); }

void qmView::OnAStyler() {
  qmDocument* doc = GetQMDocument();
  if (!doc || GetFileSize() <= 0) return;
  qmConfig* config = qmConfig::Instance();
  qmMain* main = qmWin();
  ArtisticStyle dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, SYMBOL_ARTISTICSTYLE_IDNAME,
                       _("Artistic Style"));
  dialog.m_options = static_cast<uint32_t>(config->astyleIndentationOption);
  dialog.m_optionList = config->astyleFormattingOptions;
  dialog.LoadIndentFormattingSetting();
  dialog.m_maxIndent->SetValue(wxString::Format("%d", config->astyleMaxIndent));
  dialog.m_minIndent->SetValue(wxString::Format("%d", config->astyleMinIndent));
  if (config->astyleModeValue >= 0 && unsigned(config->astyleModeValue) < dialog.m_mode->GetCount())
    dialog.m_mode->SetSelection(config->astyleModeValue);
  if (config->astyleStyleValue >= 0 && unsigned(config->astyleStyleValue) < dialog.m_style->GetCount())
    dialog.m_style->SetSelection(config->astyleStyleValue);
  if (dialog.ShowModal() != wxID_OK) return;
  const qmAstyleChoice choice = dialog.Chosen();
  config->astyleIndentationOption = static_cast<int>(dialog.m_options);
  config->astyleFormattingOptions = dialog.m_optionList;
  config->astyleMaxIndent = qmAstyleReadInt(choice.maxIndent);
  config->astyleMinIndent = qmAstyleReadInt(choice.minIndent);
  config->astyleStyleValue = choice.style;
  config->astyleModeValue = choice.mode;

  // The copy writes the pending edits into the working file first.
  const wxString input = qmToolInputCopy(*doc);
  if (input.empty()) {
    StatusMessage(_("Error in AStyle file executing"));
    return;
  }
  AstyleEndCopyInTerminator(input, doc->GetEOLType());
  // The program's own name: a translation of it would name another program.
  const wxString program = qmFirstAnsweringProgram(qmShippedProgramCandidates("astyle"), "-V");
  if (program.empty()) {
    StatusMessage(_("Unable to find AStyle application."));
    return;
  }
  const auto output = [main](const wxString& text) {
    if (main) main->WriteToOutput(text);
  };
  output(_("Astyle Formatting ..."));
  const std::vector<wxString> arguments = qmAstyleArguments(choice, input);
  // The command as the user would type it, for the record; the run itself takes the vector.
  wxString shown = "'" + program + "'";
  for (size_t i = 0; i < arguments.size(); ++i)
    shown += i + 1 == arguments.size() ? " '" + arguments[i] + "'" : " " + arguments[i];
  output(shown);

  std::vector<std::string> argv{std::string(program.fn_str())};
  for (const wxString& argument : arguments) argv.push_back(std::string(argument.fn_str()));
  wxFFile err;
  const wxString errPath = qmToolCaptureFile("QMxAstyleErr", err);
  kor::ChildOptions capture;
  capture.stderrFd = err.IsOpened() ? fileno(err.fp()) : -1;
  capture.quiet = true;
  const pid_t pid = kor::SpawnChild(argv, capture);
  const int code = pid >= 0 ? kor::WaitForChild(pid) : -1;
  err.Close();
  const std::vector<wxString> errLines = qmToolCapturedLines(errPath);
  if (!errPath.empty()) wxRemoveFile(errPath);
  if (pid < 0) {
    StatusMessage(_("Error in AStyle file executing"));
    return;
  }
  // astyle formats nothing when it refuses an option or fails: its copy then holds the text as
  // it was, and putting that back would only mark the document changed. Its reasons are shown.
  if (code != 0) {
    for (const wxString& line : errLines) output(line);
    output(wxString::Format(_("Artistic Style ended with exit code %d; the document is unchanged."), code));
  } else if (wxFileName::FileExists(input)) {
    if (FillFromAstyleResult(input))
      output(_("File has been formatted ") + doc->GetFilename());
    else
      output(_("The formatted text could not be put into the document; the document is unchanged."));
  }
  AstyleRemoveIfThere(input);
  AstyleRemoveIfThere(input + ".orig");
}

bool qmView::FillFromAstyleResult(const wxString& path) {
  qmDocument* doc = GetQMDocument();
  if (!doc || doc->IsReadOnly() || IsHexMode()) return false;
  wxFFile file(path, "rb");
  if (!file.IsOpened()) return false;
  std::string bytes;
  char block[4096];
  size_t got = 0;
  while ((got = file.Read(block, sizeof block)) > 0) bytes.append(block, got);
  if (file.Error()) return false;
  // The whole file is decoded at once, so no character is cut where a block ends. A byte-order
  // mark the document has stays where it is, before the text.
  const size_t bom = size_t(doc->GetBOMSize());
  std::string working(bom, '\0');
  if (bom > 0) {
    wxFFile original(doc->GetWorkingFile().GetPath(), "rb");
    if (!original.IsOpened() || original.Read(&working[0], bom) != bom) return false;
  }
  const size_t skip = bom > 0 && bytes.compare(0, bom, working) == 0 ? bom : 0;
  std::wstring text;
  if (!qmClipboardDecodeBytes(bytes.data() + skip, (long long)(bytes.size() - skip), doc->GetEncoding(), text))
    return false;

  const unsigned pane = m_core.ActivePane();
  const long long caret = m_core.Data(pane).caretPos;
  UndoGroup(true);
  doc->SaveUndo(this, UNDO_SELECTION, caret, false, true, caret, caret, 0, 0);
  bool ok = m_core.ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, 0, m_core.GetFileSizeOnPane(pane), false,
                                       0, false);
  if (ok && !text.empty())
    ok = m_core.ReplaceSelectOnPane(pane, text.data(), (long long)text.size(), false, true, false, m_core.BOMSize(),
                                    m_core.BOMSize(), false, 0, false);
  m_core.SetSelectPosOnPane(pane, 0, 0, true, false, false, true, true);
  m_core.NewFilePosOnPane(pane, 0, qmScreenRowIfOff, false, false, 0);
  doc->SaveUndo(this, UNDO_SELECTION, 0, false, true, 0, 0, 0, 0);
  UndoGroup(false);
  return ok;
}
