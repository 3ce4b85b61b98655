// The view's Artistic Style command: the options dialog, a copy of the document for astyle, the
// run, and the reformatted text put back as one undo step.
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ArtisticStyle.h"
#include "qmAstyleRun.h"
#include "EncodingLookup.h"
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
  const wxString input = ToolInputCopy(false);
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

  std::vector<wxString> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<wxString> errLines;
  const int code = qmRunTool(argv, nullptr, &errLines);
  if (code == -1) {
    StatusMessage(_("Error in AStyle file executing"));
    return;
  }
  // astyle formats nothing when it refuses an option or fails: its copy then holds the text as
  // it was, and putting that back would only mark the document changed. Its reasons are shown.
  if (code != 0) {
    for (const wxString& line : errLines) output(line);
    output(wxString::Format(_("Artistic Style ended with exit code %d; the document is unchanged."), code));
  } else if (wxFileName::FileExists(input)) {
    std::unique_ptr<wxCSConv> other;
    if (doc->GetEncoding() != qmENCODING_UTF8) other = std::make_unique<wxCSConv>(GetCommonEncodingName(doc->GetEncoding()));
    const wxMBConv& conv = other && other->IsOk() ? static_cast<const wxMBConv&>(*other) : wxConvUTF8;
    if (FillFromFile(input, conv))
      output(_("File has been formatted ") + doc->GetFilename());
    else
      output(_("The formatted text could not be put into the document; the document is unchanged."));
  }
  AstyleRemoveIfThere(input);
  AstyleRemoveIfThere(input + ".orig");
}
