// Fills the theme library from theme files: overrides of the built-in themes and the user's
// custom themes, in two folders of the program's user data folder.
#pragma once
#include <wx/dir.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace korThemes {

// Collects the theme files directly inside a folder (names ending in ".qm-theme", exactly).
class korThemeTraverser : public wxDirTraverser {
 public:
  explicit korThemeTraverser(wxArrayString& files) : files_(files) {}
  wxDirTraverseResult OnFile(const wxString& path) override;
  wxDirTraverseResult OnDir(const wxString&) override { return wxDIR_IGNORE; }
  wxDirTraverseResult OnOpenError(const wxString&) override { return wxDIR_IGNORE; }

 private:
  wxArrayString& files_;
};

class ThemeLoader {
 public:
  static const char* const DEFAULT_THEME_FOLDER;  // "DefaultThemeFiles"
  static const char* const CUSTOM_THEME_FOLDER;   // "CustomThemeFiles"

  // A built-in theme whose file "<name>.qm-theme" in the folder loads replaces that theme in
  // use; its built-in definition stays. Files that are missing or empty change nothing; a
  // file that is not a theme is reported in the log (and in `problems`) and changes nothing.
  // Returns the number of themes replaced.
  static size_t LoadDefaultThemeOverrides(const wxString& directory, std::vector<std::string>* problems = nullptr);
  // Adds every theme file directly inside the folder, in ascending byte order of the paths,
  // named after the file without its extension. Files that are not themes are reported and
  // skipped. Returns the number of themes added.
  static size_t LoadCustomThemes(const wxString& directory, std::vector<std::string>* problems = nullptr);

  // The program's folders of theme files: "<user data folder of product>/DefaultThemeFiles"
  // and ".../CustomThemeFiles".
  static wxString GetDefaultThemeDir(const wxString& product);
  static wxString GetCustomThemeDir(const wxString& product);

  // A theme name that may serve as a file name stem inside a theme folder: not empty, no
  // path separator, no control character, no leading dot and no "..".
  static bool IsSafeThemeName(const std::string& name);
  // directory + "/" + name + ".qm-theme"; empty when the directory is empty or the name is
  // not safe.
  static wxString ThemeFilePath(const wxString& directory, const std::string& name);
};

}  // namespace korThemes
