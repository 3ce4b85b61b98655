// The view's xmllint command: the options dialog, a copy of the document for the program, the
// run with its output and errors captured, and the findings in the output window.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "dlgXML.h"
#include "korChildProcess.h"
#include "qmConfig.h"
#include "qmCtagsRun.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmToolRun.h"
#include "qmView.h"
#include "qmXmlLintRun.h"

wxString qmToolInputCopy(qmDocument& doc) {
  doc.UpdateFile();
  wxFFile copy;
  const wxString prefix = qmConfig::Instance()->TempPath(true) + wxFileName(doc.GetFilename()).GetName();
  const wxString path = wxFileName::CreateTempFileName(prefix, &copy);
  if (path.empty() || !copy.IsOpened()) return wxString();
  wxFFile working(doc.GetWorkingFile().GetPath(), "rb");
  if (working.IsOpened()) {
    char block[4096];
    size_t got = 0;
    while ((got = working.Read(block, sizeof block)) > 0)
      if (copy.Write(block, got) != got) break;
  }
  copy.Close();
  return path;
}

wxString qmToolCaptureFile(const char* name, wxFFile& file) {
  return wxFileName::CreateTempFileName(qmConfig::Instance()->TempPath(true) + name, &file);
}

std::vector<wxString> qmToolCapturedLines(const wxString& path) {
  std::ifstream in(path.fn_str(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  wxString decoded = wxString::FromUTF8(text.data(), text.size());
  if (decoded.empty() && !text.empty()) decoded = wxString(text.data(), wxConvISO8859_1, text.size());
  std::vector<wxString> lines;
  for (wxString line : wxSplit(decoded, '\n', '\0')) {
    if (line.EndsWith("\r")) line.RemoveLast();
    lines.push_back(line);
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool qmView::RunToolCommand(const char* handler, wxCommandEvent&) {
  if (std::strcmp(handler, "OnToolsXmlLint") != 0) return false;
  OnXmlLint();
  return true;
}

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

  const wxString input = qmToolInputCopy(*doc);
  if (input.empty()) {
    StatusMessage(_("Error in file execution XmlLint."));
    return;
  }
  // The program's own name: a translation of it would name another program.
  const wxString program = qmFirstAnsweringProgram(qmShippedProgramCandidates("xmllint"), "--version");
  if (program.empty()) {
    StatusMessage(_("Unable to find XmlLint application."));
    return;
  }
  // The two variables stay set for the rest of the run, for every program started later.
  if (choice.options & qmXmlLintIndentBit) wxSetEnv("XMLLINT_INDENT", qmXmlLintIndent(choice.indent));
  if ((choice.options & qmXmlLintCatalogs) && !choice.catalog.empty() && wxFileName::FileExists(choice.catalog))
    wxSetEnv("SGML_CATALOG_FILES", choice.catalog);

  std::vector<std::string> argv{std::string(program.fn_str())};
  for (const wxString& argument : qmXmlLintArguments(choice, input)) argv.push_back(std::string(argument.fn_str()));
  wxFFile out, err;
  const wxString outPath = qmToolCaptureFile("QMxXmlLintOut", out);
  const wxString errPath = qmToolCaptureFile("QMxXmlLintErr", err);
  kor::ChildOptions capture;
  capture.stdoutFd = out.IsOpened() ? fileno(out.fp()) : -1;
  capture.stderrFd = err.IsOpened() ? fileno(err.fp()) : -1;
  capture.quiet = true;
  const pid_t pid = kor::SpawnChild(argv, capture);
  // Any exit code is an answer: xmllint ends with a code of its own for every kind of finding.
  if (pid >= 0) kor::WaitForChild(pid);
  out.Close();
  err.Close();
  const std::vector<wxString> outLines = qmToolCapturedLines(outPath);
  const std::vector<wxString> errLines = qmToolCapturedLines(errPath);
  if (!outPath.empty()) wxRemoveFile(outPath);
  if (!errPath.empty()) wxRemoveFile(errPath);
  if (pid < 0) {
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
