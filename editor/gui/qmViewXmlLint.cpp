// The view's xmllint command: the options dialog, a copy of the document for the program, the
// run with its output and errors captured, and the findings in the output window.
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "dlgXML.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmToolRun.h"
#include "qmView.h"
#include "qmXmlLintRun.h"

void qmView::OnXmlLint() {
  qmDocument* doc = GetQMDocument();
  if (!doc || GetFileSize() < 1) return;
  qmConfig* config = qmConfig::Instance();
  qmMain* main = qmWin();
  dlgXML dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, 10461, _("XMLlint - XML tool"));
  dialog.m_options = static_cast<uint32_t>(config->xmlLintOptions);
  dialog.LoadXmlLintOptions();
  dialog.m_catalogLocation->SetValue(config->xmlLintCatalogDocLocation);
  dialog.m_dtdLocation->SetValue(config->xmlLintDtdDocLocation);
  dialog.m_reformatLocation->SetValue(config->xmlLintReformatDocLocation);
  dialog.m_outputLocation->SetValue(config->xmlLintOutputFileLocation);
  dialog.m_relaxNgLocation->SetValue(config->xmlLintRelaxNgLocation);
  dialog.m_w3cXmlLocation->SetValue(config->xmlLintW3CXmlDocLocation);
  if (dialog.ShowModal() != wxID_OK) return;
  dialog.SaveHtmlLintOptions();
  config->xmlLintOptions = static_cast<int>(dialog.m_options);
  const qmXmlLintChoice choice = dialog.Chosen();
  config->xmlLintCatalogDocLocation = choice.catalog;
  config->xmlLintDtdDocLocation = choice.dtd;
  config->xmlLintReformatDocLocation = choice.indent;
  config->xmlLintOutputFileLocation = choice.output;
  config->xmlLintRelaxNgLocation = choice.relaxNg;
  config->xmlLintW3CXmlDocLocation = choice.schema;

  const wxString input = ToolInputCopy();
  if (input.empty()) {
    StatusMessage(_("Error in file execution XmlLint."));
    return;
  }
  // The program's own name: a translation of it would name another program.
  const wxString program = qmToolProgram("xmllint", "--version");
  if (program.empty()) {
    StatusMessage(_("Unable to find XmlLint application."));
    return;
  }
  // The two variables stay set for the rest of the run, for every program started later.
  if (choice.options & qmXmlLintIndentBit) wxSetEnv("XMLLINT_INDENT", qmXmlLintIndent(choice.indent));
  if ((choice.options & qmXmlLintCatalogs) && !choice.catalog.empty() && wxFileName::FileExists(choice.catalog))
    wxSetEnv("SGML_CATALOG_FILES", choice.catalog);

  std::vector<wxString> argv{program};
  for (const wxString& argument : qmXmlLintArguments(choice, input)) argv.push_back(argument);
  std::vector<wxString> outLines, errLines;
  // Any exit code is an answer: xmllint ends with a code of its own for every kind of finding.
  if (qmRunTool(argv, &outLines, &errLines) == -1) {
    StatusMessage(_("Error in file execution XmlLint."));
    return;
  }
  const bool toFile = (choice.options & qmXmlLintOutput) && !choice.output.empty();
  if (!main) return;
  if (!toFile)
    for (const wxString& line : outLines) main->WriteToOutput(line);
  for (const wxString& line : errLines) main->WriteToOutput(line);
  if (toFile && wxFileName::FileExists(choice.output)) main->OpenFileInEditor(choice.output);
}
