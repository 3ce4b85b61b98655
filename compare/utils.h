// Path, archive-name and unique-name helpers shared by the compare program's sessions,
// application object and main window. The separator is always "/".
#pragma once
#include <wx/string.h>

// One "/" added (add) or removed (!add) at the end (!atStart) or the start (atStart): added
// only where there is none, removed only where there is one. Empty text stays empty.
wxString AddRemoveSlashes(wxString path, int add, int atStart);
wxString AddRemoveBackSlashes(wxString path, bool add, bool atStart);
// Removes the folder; with recursive, first its sub-folders (by this function) and its files.
// A link inside the tree is deleted as a link and never followed. True when the folder itself
// was removed.
bool wxRemoveDirectory(const wxString& path, bool recursive);
// Sets extension to the archive extension of the path's file name ("tar.gz", "gz", "tar.bz2",
// "bz2", "tar", "tgz", "zip", "rar", "jar"); leaves it unchanged otherwise.
void GetArchiveExtension(const wxString& path, wxString& extension);
bool IsArchive(unsigned long kind);
bool IsZipArchive(unsigned long kind);
bool IsRarArchive(unsigned long kind);
bool IsJarArchive(unsigned long kind);
bool IsTarArchive(unsigned long kind);
bool IsTarGZArchive(unsigned long kind);
bool IsTarBZArchive(unsigned long kind);
// The last component of the path (name and extension).
wxString CreateProgresDlgArchiveCaption(const wxString& path);
// The path itself when nothing of the kind exists there, else the first free "base (n).ext".
bool GetUniqueNameByNum(const wxString& path, wxString& result, bool isFile);
