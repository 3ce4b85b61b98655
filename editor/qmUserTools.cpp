#include "qmUserTools.h"

#include "qmConfig.h"
#include "wxSection.h"

namespace {

wxString UserToolEntry(const wxArrayString& list, size_t i) { return i < list.size() ? list[i] : wxString(); }
int UserToolNumber(const wxArrayString& list, size_t i) {
  return static_cast<int>(wxSection::TextToInt(UserToolEntry(list, i)));
}
wxString UserToolStored(const wxString& text) { return text.empty() ? wxString(" ") : text; }

}  // namespace

std::vector<ToolData> qmReadUserTools(const qmConfig& c) {
  std::vector<ToolData> tools;
  for (size_t i = 0; i < c.toolName.size(); ++i) {
    ToolData t;
    t.SetToolName(c.toolName[i]);
    t.SetCmdLine(UserToolEntry(c.toolCmd, i));
    t.SetWrkDirectory(UserToolEntry(c.toolDir, i));
    t.SetToolbarBMPPath(UserToolEntry(c.toolBMPPath, i));
    t.SetSaveFiles(UserToolNumber(c.toolSaveFiles, i));
    t.SetCapture(UserToolNumber(c.toolCapture, i));
    t.SetCaptureOP(UserToolNumber(c.toolCaptureOP, i) == 1);
    t.SetReplaceSelText(UserToolNumber(c.toolReplace, i));
    t.SetShowConsole(UserToolNumber(c.toolShowConsole, i) == 1);
    t.SetTerminal(UserToolEntry(c.toolTerminal, i));
    t.SetTerminalCmd(UserToolEntry(c.toolTerminalCmd, i));
    tools.push_back(t);
  }
  return tools;
}

void qmWriteUserTools(qmConfig& c, const std::vector<ToolData>& tools) {
  wxArrayString* lists[] = {&c.toolName,    &c.toolCmd,     &c.toolDir,         &c.toolBMPPath,
                            &c.toolSaveFiles, &c.toolCapture, &c.toolCaptureOP, &c.toolReplace,
                            &c.toolShowConsole, &c.toolTerminal, &c.toolTerminalCmd};
  for (wxArrayString* list : lists) list->clear();
  for (const ToolData& t : tools) {
    c.toolName.push_back(UserToolStored(t.GetToolName()));
    c.toolCmd.push_back(UserToolStored(t.GetCmdLine()));
    c.toolDir.push_back(UserToolStored(t.GetWrkDirectory()));
    c.toolBMPPath.push_back(UserToolStored(t.GetToolbarBMPPath()));
    c.toolSaveFiles.push_back(wxString::Format("%d", t.GetSaveFiles()));
    c.toolCapture.push_back(wxString::Format("%d", t.GetCapture()));
    c.toolCaptureOP.push_back(wxString::Format("%d", t.GetCaptureOP() ? 1 : 0));
    c.toolReplace.push_back(wxString::Format("%d", t.GetReplaceSelText()));
    c.toolShowConsole.push_back(wxString::Format("%d", t.GetShowConsole() ? 1 : 0));
    c.toolTerminal.push_back(UserToolStored(t.GetTerminal()));
    c.toolTerminalCmd.push_back(UserToolStored(t.GetTerminalCmd()));
  }
}
