// The services that start-up and the event filter reach outside the application object: the
// network engine, the picture provider, scripts, macros, printing, projects and the files of the
// last session. Each does nothing until the code that owns the service fills it in; tests
// replace the whole set with a recording fake.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

class qmMain;

class qmStartupServices {
 public:
  virtual ~qmStartupServices() = default;

  // The remote-file engine, with the session's temporary folder (its downloads go there).
  virtual void InitNetwork(const wxString& tempPath);
  // The program's pictures for menus, toolbars and panes.
  virtual void InitBmpProvider();
  // Command-line work at the main window.
  virtual void RunScripts(qmMain& frame, const wxArrayString& scripts) {}
  virtual void RunMacro(qmMain& frame, const wxString& file, int playCount, const wxString& name,
                        bool fromCommandLine) {}
  virtual void PrintAll(qmMain& frame) {}
  // Asks for a remote file named on the command line (a download or the remote tree's look-up),
  // as the favourites and the recent remote files do, to open at the 0-based line and column
  // given with it once it arrives; true when it was asked for.
  virtual bool OpenRemoteFile(qmMain& frame, const wxString& text, long long line, long long column);
  // Opens the file as the project when it is one; true when it did.
  virtual bool OpenIfProject(qmMain& frame, const wxString& path);
  // Reopens the project of the last run; true when it restored the project's open files.
  virtual bool LoadProject(qmMain& frame);
  // Reopens the files and pane layout of the last run.
  virtual void RestoreOpenFilesAndPerspective(qmMain& frame, const wxArrayString& files,
                                              const wxString& perspective,
                                              const wxString& currentFile, int viewIndex);
  // Plays the macros marked to run at start-up.
  virtual void AutoLoadPlayMacro(qmMain& frame);
  // The macro recorder and the file-open/save macros see every menu command first.
  virtual void CheckIfMacroRecord(qmMain& frame, int id) {}
  virtual void MacroOSLoad(qmMain& frame, int id) {}
  // Ends the process through the main window's ordinary close (a running macro, unsaved
  // documents and connections are asked about as on a user's quit).
  virtual void CloseAndQuit(qmMain& frame);
};

// The services start-up uses: the built-in set unless one was installed (not owned; null puts
// the built-in set back).
qmStartupServices& qmGetStartupServices();
void qmSetStartupServices(qmStartupServices* services);
