// Loading theme files into the theme library (see ThemeLoader.h).
#include "ThemeLoader.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <memory>

#include "Folders.h"
#include "SimpleLogger.h"
#include "ThemeFiles.h"
#include "ThemeLibrary.h"

namespace korThemes {

// Finds theme files on disk and brings them into the theme library. Overrides are looked up by
// name, one file for each built-in theme, while custom themes are found by traversing a folder and
// appended as new entries. Both ways read through ReadThemeFile, which returns a parsed theme or
// null, so a bad file costs its own entry and not the whole run. The library must exist first, or
// nothing is loaded, and the built-in themes must already be in it for overrides to apply.
const char* const ThemeLoader::DEFAULT_THEME_FOLDER = "DefaultThemeFiles";
const char* const ThemeLoader::CUSTOM_THEME_FOLDER = "CustomThemeFiles";

namespace {

wxString WithSeparator(const wxString& directory) {
  if (directory.EndsWith("/") || directory.EndsWith("\\")) return directory;
  return directory + "/";
}

// Reads one theme file; a text that does not load is reported once, in the log and to the
// caller's list.
std::unique_ptr<Theme> ReadThemeFile(const wxString& path, std::vector<std::string>* problems) {
  const std::string text = LoadDefFromFile(path);
  // Missing, unreadable and empty files end here without a report; only text that fails to parse
  // is reported.
  if (text.empty()) return nullptr;
  auto theme = std::make_unique<Theme>(false);
  std::vector<std::string> errors;
  if (theme->Load(text, &errors)) return theme;
  const std::string message = "Theme file " + std::string(path.utf8_str()) + " is not a theme and was skipped: " +
                              (errors.empty() ? std::string("unreadable") : errors.front());
  SimpleLogger(__FILE__, __LINE__, true) << message << std::endl;
  if (problems) problems->push_back(message);
  return nullptr;
}

}  // namespace

wxDirTraverseResult korThemeTraverser::OnFile(const wxString& path) {
  if (path.EndsWith(wxString(".") + FILE_EXTENSION)) files_.Add(path);
  return wxDIR_CONTINUE;
}

size_t ThemeLoader::LoadDefaultThemeOverrides(const wxString& directory, std::vector<std::string>* problems) {
  ThemeLibrary* library = ThemeLibrary::GetPtr();
  if (directory.empty() || !library) return 0;
  const wxString folder = WithSeparator(directory);
  wxLogNull quiet;  // missing files are the normal case: no toolkit messages
  size_t replaced = 0;
  for (ThemeLibraryItem* item : library->themes_) {
    if (!item->IsBuiltIn()) continue;
    const wxString path = ThemeFilePath(folder, item->name_);
    if (path.empty()) continue;
    std::unique_ptr<Theme> theme = ReadThemeFile(path, problems);
    if (!theme) continue;
    // The item takes ownership and deletes the theme it held. A built-in definition that has not
    // been parsed yet stays unparsed until something asks for it.
    item->SetTheme(theme.release());
    ++replaced;
  }
  return replaced;
}

size_t ThemeLoader::LoadCustomThemes(const wxString& directory, std::vector<std::string>* problems) {
  ThemeLibrary* library = ThemeLibrary::GetPtr();
  if (directory.empty() || !library) return 0;
  const wxString folder = WithSeparator(directory);
  if (!wxDir::Exists(folder)) return 0;
  wxArrayString files;
  {
    wxDir dir;
    wxLogNull quiet;
    if (!dir.Open(folder)) return 0;
    korThemeTraverser traverser(files);
    dir.Traverse(traverser, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
  }
  std::vector<std::string> paths;
  for (const wxString& f : files) paths.emplace_back(f.utf8_str());
  // A directory lists its files in no fixed order, so the sort makes the theme list repeatable.
  // Bytes are compared: "Zebra" (0x5A) comes before "apple" (0x61).
  std::sort(paths.begin(), paths.end());
  const std::string suffix = std::string(".") + FILE_EXTENSION;
  size_t added = 0;
  for (const std::string& p : paths) {
    const wxFileName fileName(wxString::FromUTF8(p));
    const std::string fullName(fileName.GetFullName().utf8_str());
    std::unique_ptr<Theme> theme = ReadThemeFile(folder + fileName.GetFullName(), problems);
    if (!theme) continue;
    // "Ocean.qm-theme" has 14 bytes and the suffix 9, which leaves "Ocean". The subtraction cannot
    // wrap, because the traverser collects only paths that end in the suffix.
    library->Add(fullName.substr(0, fullName.size() - suffix.size()), false, theme.release());
    ++added;
  }
  return added;
}

wxString ThemeLoader::GetDefaultThemeDir(const wxString& product) {
  return platform::UserDataDir(product) + "/" + DEFAULT_THEME_FOLDER;
}

wxString ThemeLoader::GetCustomThemeDir(const wxString& product) {
  return platform::UserDataDir(product) + "/" + CUSTOM_THEME_FOLDER;
}

// Keeps a name from leading out of the theme folder. The test for ".." is broad, so "a..b" is
// refused too. Bytes are read as unsigned, so UTF-8 bytes from 0x80 up are not mistaken for
// control characters.
bool ThemeLoader::IsSafeThemeName(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

wxString ThemeLoader::ThemeFilePath(const wxString& directory, const std::string& name) {
  if (directory.empty() || !IsSafeThemeName(name)) return wxString();
  return WithSeparator(directory) + wxString::FromUTF8(name) + "." + FILE_EXTENSION;
}

}  // namespace korThemes
