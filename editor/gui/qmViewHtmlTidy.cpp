// The view's HTML Tidy command: the dialog filled from the settings, a copy of the document for
// the program, the run, its report in the output window, and the tidied text back into this
// document or into a new one.
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>

#include "TemplateFile.h"
#include "dlgHtmlTidy.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmHtmlTidyRun.h"
#include "qmMain.h"
#include "qmToolRun.h"
#include "qmView.h"
#include "qmXmlFile.h"

void qmView::OnHtmlTidy() {
  qmDocument* doc = GetQMDocument();
  if (!doc || GetFileSize() < 1) return;
  qmConfig* config = qmConfig::Instance();
  dlgHtmlTidy dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, _("HTML Tidy"), wxDefaultPosition,
                     wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  // The report file exists from here on, also when the dialog is cancelled.
  const wxString report = qmToolTempFile("QMxTidyError");
  dialog.m_wrapText = config->htmlTidyWrapChar;
  dialog.m_encodingIndex = config->htmlTidyEncoding;
  dialog.m_docTypeIndex = config->htmlTidyDocType;
  dialog.m_altText = config->htmlTidyAltTags;
  dialog.m_emptyTags = config->htmlTidyEmptyTag;
  dialog.m_blockTags = config->htmlTidyBlockLenghtTags;
  dialog.m_inlineTags = config->htmlTidyNewInlineTags;
  dialog.m_preTags = config->htmlTidyPreTags;
  dialog.m_options = config->htmlTidyOptions;
  dialog.m_generateDocument = config->htmlTidyGenDoc;
  dialog.m_configFile = config->htmlTidyConfFile;
  if (config->htmlTidyGenDoc) dialog.m_generate->SetValue(true);
  if (!config->htmlTidyConfFile.empty()) dialog.m_path->SetValue(config->htmlTidyConfFile);
  dialog.InitConfigSetting();
  if (dialog.ShowModal() != wxID_OK) return;

  config->htmlTidyWrapChar = dialog.m_wrapText;
  config->htmlTidyEncoding = dialog.m_encodingIndex;
  config->htmlTidyDocType = dialog.m_docTypeIndex;
  config->htmlTidyAltTags = dialog.m_altText;
  config->htmlTidyEmptyTag = dialog.m_emptyTags;
  config->htmlTidyBlockLenghtTags = dialog.m_blockTags;
  config->htmlTidyNewInlineTags = dialog.m_inlineTags;
  config->htmlTidyPreTags = dialog.m_preTags;
  config->htmlTidyOptions = dialog.m_options;
  config->htmlTidyGenDoc = dialog.m_generateDocument;
  config->htmlTidyConfFile = dialog.m_configFile;

  // HTML Tidy reads and writes UTF-8: a document of another encoding gives it its text in UTF-8,
  // so that no character is replaced on the way there and back.
  const wxString input = ToolInputCopy(true);
  // The program's own name: a translation of it would name another program.
  const wxString program = qmToolProgram("tidy", "-v");
  if (program.empty()) {
    StatusMessage(_("Unable to find Html Tidy application."));
    return;
  }
  if (input.empty() || report.empty()) {
    StatusMessage(_("Error in file execution Html Tidy."));
    return;
  }
  qmMain* main = qmWin();
  if (main) main->WriteToOutput(_("HTML Tidy Parsing ..."));

  qmHtmlTidyChoice choice;
  choice.flags = dialog.FlagBits();
  choice.wrap = config->htmlTidyWrapChar;
  choice.altText = config->htmlTidyAltTags;
  choice.docType = config->htmlTidyDocType;
  choice.emptyTags = config->htmlTidyEmptyTag;
  choice.inlineTags = config->htmlTidyNewInlineTags;
  choice.blockTags = config->htmlTidyBlockLenghtTags;
  choice.preTags = config->htmlTidyPreTags;
  choice.configFile = config->htmlTidyConfFile;
  qmHtmlTidyTarget target;
  target.eol = doc->GetEOLType();
  target.tabSize = m_core.TypeSettings().indentSpaces;
  target.indentSpaces = GetIndentWidth();
  target.reportPath = report;
  target.inputPath = input;
  std::vector<wxString> argv{program};
  for (const wxString& argument : qmHtmlTidyArguments(choice, target)) argv.push_back(argument);
  // The program writes its report into the report file and the tidied markup back into the
  // input copy; what it prints is not used. Any exit code is an answer: tidy has its own for
  // warnings and errors.
  if (qmRunTool(argv) == -1) {
    StatusMessage(_("Error in file execution Html Tidy."));
    return;
  }
  std::string bytes;
  if (!qmReadFileBytes(report, bytes)) bytes.clear();
  if (main) main->WriteToOutput(qmDecodeTemplateBytes(bytes));

  if (!config->htmlTidyGenDoc) return;
  if (choice.flags & qmHtmlTidyWriteBack) {
    FillFromFile(input, wxConvUTF8);
    return;
  }
  if (!wxFileName::FileExists(input)) return;
  auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
  if (!manager) return;
  auto* made = dynamic_cast<qmDocument*>(
      manager->CreateDocument("HTML Tidy Output", qmDocManager::kNew | qmDocManager::kNewNamed));
  auto* view = made ? dynamic_cast<qmView*>(made->GetFirstView()) : nullptr;
  if (view) view->FillFromFile(input, wxConvUTF8);
}
