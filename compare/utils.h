// Path, archive-name and unique-name helpers shared by the compare program's sessions,
// application object and main window. The separator is always "/".
#pragma once
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "korRemoveDirectory.h"

// One "/" added (add) or removed (!add) at the end (!atStart) or the start (atStart): added
// only where there is none, removed only where there is one. Empty text stays empty.
wxString AddRemoveSlashes(wxString path, int add, int atStart);
wxString AddRemoveBackSlashes(wxString path, bool add, bool atStart);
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

// ---- The user directory and its XML files ----
// HOME, or empty.
wxString GetHomeDirectory();
// The per-user data folder of the compare program (it also holds twx.conf); no trailing "/".
wxString GetTwxUserDirectoryPath();
bool IsExistsTwxUserDirectory();
// True when the user directory exists and holds neither files nor folders (hidden ones count).
bool twxUserDirectoryIsEmpty();
// Creates the hidden ".kor" in HOME when missing (its outcome is not reported) and the user
// directory, both private; true when the user directory was created.
bool CreateTwxUserDirectory();
wxString GetCommandsXmlPath();
wxString GetMenuConfigXmlPath();
// Writes one of the program's default files (commands.xml, MenuConfig.xml), which a start
// writes again whenever it finds the file missing, short or outdated. A file holding these bytes
// already is left as it is. Where nothing but these bytes is at stake (no file yet) the file
// takes its place without waiting for the disk (kor::WriteFileReplacingUnflushed): a crash can
// only leave it short, which the next start mends. A file holding anything else is replaced
// durably. True on success.
bool WriteDefaultFile(const wxString& path, const std::string& bytes);
wxString GetToolConfigXmlPath();

// ---- Default menu and toolbar texts ----
// The built-in texts, line by line, each closed by the end marker (never written).
extern const char* const kEndOfMenuToolXmlFile;  // "END_OF_MENU_TOOL_XML_FILE"
const wxArrayString& GetMenuBarCfgXmlLines();
// The root version the default menu text carries ("9.0.0.28").
extern const char* const kMenuConfigDefaultVersion;
// The default menu text as the bytes WriteMenuConfigXml writes.
std::string MenuConfigXmlDefaultBytes();
const wxArrayString& GetToolBarCfgXmlLines();
// The writers put a default text on disk as UTF-8 lines through a replacement file; they
// report nothing. Those with a result return the path they wrote.
void WriteMenuConfigXml();
void WriteToolConfigXml();
wxString WriteMenuConfigXmTempl();
wxString WriteToolConfigXmTempl();
wxString WriteMenuConfigXmlForMenuBar();
wxString WriteToolConfigXmlForToolBar();
// True when MenuConfig.xml holds a top-level menu labelled "Merge" (a line scan).
bool IsMergeMenuExixtsInMenuCfgXml();
// The same scan over the text of a file.
bool IsMergeMenuInMenuCfgText(const std::string& utf8);
