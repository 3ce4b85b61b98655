// The file choosers the project commands and the project settings dialog show: the files to
// add and the name of a new project file. The default shows the toolkit's dialogs; tests set
// their own.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

class qmProjectPrompts {
 public:
  virtual ~qmProjectPrompts() = default;
  // "Choose Files": existing files, several at once; false on Cancel.
  virtual bool ChooseFiles(wxArrayString& paths);
  // "Create a Project" in `startDir` (filter "*.prj", overwrite prompt); empty on Cancel.
  virtual wxString ChooseNewProject(const wxString& startDir);

  static qmProjectPrompts& Current();
  // Null puts the dialogs back.
  static void Set(qmProjectPrompts* prompts);
};
