// One tool: an external command the user runs from the editor, from the user tools or from
// the open project. Plain values; whoever creates a record deletes it.
#pragma once
#include <wx/string.h>

class ToolData {
 public:
  ToolData() = default;
  ToolData(const ToolData&) = default;
  ToolData& operator=(const ToolData&) = default;

  wxString GetToolName() const { return toolName; }
  wxString GetCmdLine() const { return cmdLine; }
  wxString GetWrkDirectory() const { return wrkDirectory; }
  wxString GetToolbarBMPPath() const { return toolbarBMPPath; }
  wxString GetTerminal() const { return terminal; }
  wxString GetTerminalCmd() const { return terminalCmd; }
  int GetSaveFiles() const { return saveFiles; }
  int GetCapture() const { return capture; }
  int GetReplaceSelText() const { return replaceSelText; }
  bool GetCaptureOP() const { return captureOP; }
  bool GetShowConsole() const { return showConsole; }

  void SetToolName(wxString value) { toolName = value; }
  void SetCmdLine(wxString value) { cmdLine = value; }
  void SetWrkDirectory(wxString value) { wrkDirectory = value; }
  void SetToolbarBMPPath(wxString value) { toolbarBMPPath = value; }
  void SetTerminal(wxString value) { terminal = value; }
  void SetTerminalCmd(wxString value) { terminalCmd = value; }
  void SetSaveFiles(int value) { saveFiles = value; }
  void SetCapture(int value) { capture = value; }
  void SetReplaceSelText(int value) { replaceSelText = value; }
  void SetCaptureOP(bool value) { captureOP = value; }
  void SetShowConsole(bool value) { showConsole = value; }

 private:
  wxString toolName;        // menu item text and toolbar label
  wxString cmdLine;         // placeholders expanded by the main window
  wxString wrkDirectory;    // "%P"/"%p" the document's folder, "%rp"/"%RP" the project's
  wxString toolbarBMPPath;  // image of the toolbar button
  int saveFiles = 0;        // 0 save the active file, 1 all files, 2 none
  int capture = 0;          // 0 append, 1 replace all, 2 new document, 3 output window, 4 selection
  bool captureOP = true;    // deliver the output at all
  bool showConsole = false;
  int replaceSelText = 0;   // with capture 4: 0 the output, 1 the clipboard
  wxString terminal;
  wxString terminalCmd;
};
