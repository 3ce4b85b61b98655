/*
 * Feeds the language table from the configured word-file folder or a project's folder, and repeats
 * the first load when a document saved in the configured folder may have changed it.
 */
#include "qmWordFileFolders.h"

#include <wx/filename.h>

#include "qmLangSyntax.h"
#include "qmStartupSettings.h"

void qmLoadStandardWordFiles(const qmConfig& config) { qmLangSyntax::LoadWordFiles(qmGetWordFileDir(config)); }

void qmLoadProjectWordFiles(const wxString& projectDir) { qmLangSyntax::LoadWordFiles(projectDir); }

bool qmWordFileDocumentSaved(const qmConfig& config, const wxString& savedPath) {
  // DirName takes the whole string as a folder; otherwise its last part could be taken for a file
  // name.
  wxFileName folder = wxFileName::DirName(qmGetWordFileDir(config));
  wxFileName saved(savedPath);
  folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  saved.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  // Both sides are absolute and free of dots by now, so relative spellings compare equal. A
  // document in a subfolder does not match.
  if (folder.GetPath() != saved.GetPath()) return false;
  qmLoadStandardWordFiles(config);
  return true;
}
