// The file choosers of the project commands.
#include "qmProjectPrompts.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

namespace {
// Not owned; null selects the built-in choosers.
qmProjectPrompts* projectPrompts = nullptr;
}

bool qmProjectPrompts::ChooseFiles(wxArrayString& paths) {
  wxFileDialog chooser(nullptr, _("Choose Files"), wxEmptyString, wxEmptyString, "*",
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
  // On Cancel `paths` is left untouched.
  if (chooser.ShowModal() != wxID_OK) return false;
  chooser.GetPaths(paths);
  return true;
}

wxString qmProjectPrompts::ChooseNewProject(const wxString& startDir) {
  return wxFileSelector(_("Create a Project"), startDir, wxEmptyString, wxEmptyString, "*.prj",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, nullptr);
}

qmProjectPrompts& qmProjectPrompts::Current() {
  // Created on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static qmProjectPrompts shown;
  return projectPrompts ? *projectPrompts : shown;
}

// The caller keeps ownership and must reset this before destroying the object.
void qmProjectPrompts::Set(qmProjectPrompts* prompts) { projectPrompts = prompts; }
