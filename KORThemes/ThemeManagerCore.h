// The theme manager without windows: working copies of every listed theme, live preview of the
// selected one, Apply and Cancel, and the list operations (new, import, delete, export, revert).
// The window is a thin layer over it; the program is reached through the hooks below and the
// user through a prompts object, which tests answer.
#pragma once
#include <wx/string.h>

#include <string>
#include <vector>

#include "Color.h"
#include "Font.h"
#include "ThemeLibrary.h"

namespace korThemes {

// The questions, messages and choosers of the theme manager.
class ThemeManagerPrompts {
 public:
  virtual ~ThemeManagerPrompts() = default;
  // Yes and No, No the default; true for Yes.
  virtual bool AskYesNo(const wxString& message, const wxString& caption) = 0;
  // A message with an OK button.
  virtual void ShowMessage(const wxString& message, const wxString& caption) = 0;
  // An existing file to open, or a file to save (replacing one is asked first); empty when
  // cancelled. `wildcard` is a file-dialog wildcard.
  virtual wxString AskOpenPath(const wxString& message, const wxString& wildcard) = 0;
  virtual wxString AskSavePath(const wxString& message, const wxString& wildcard) = 0;
  // The new-theme dialog: true with a name (UTF-8) and the working copy to copy from.
  virtual bool AskNewTheme(std::string& name, const Theme*& copyFrom) = 0;
  // The system colour and font dialogs: true when the value was changed.
  virtual bool AskColour(Color& colour) = 0;
  virtual bool AskFont(Font& font) = 0;
};

// Rectangle of a window in screen pixels.
struct ThemeWindowRect {
  int x = -1, y = -1, width = -1, height = -1;
};

class ThemeManagerCore {
 public:
  using Position = ThemeLibrary::iterator;

  // Which of the delete, revert and export buttons are enabled.
  struct ButtonStates {
    bool canDelete = false;
    bool canRevert = false;
    bool canExport = false;
  };

  ThemeManagerCore();
  virtual ~ThemeManagerCore() = default;
  ThemeManagerCore(const ThemeManagerCore&) = delete;
  ThemeManagerCore& operator=(const ThemeManagerCore&) = delete;

  // Preview on; the theme current now (or the first) is the one ending the edit returns to.
  void Init();
  void SetPrompts(ThemeManagerPrompts* prompts) { prompts_ = prompts; }
  // The prompts in use (silent ones, answering No and cancelling, when none were set).
  ThemeManagerPrompts& GetPrompts() { return Prompts(); }

  // What the program provides.
  virtual void ApplyNewTheme() = 0;       // apply the library's current theme everywhere
  virtual void AddThemesToMenuBar() = 0;  // rebuild the program's menu of themes
  virtual wxString GetDefaultThemeDir() = 0;
  virtual wxString GetCustomThemeDir() = 0;
  virtual void cfgSetSelectedTheme(const wxString& name) = 0;

  // What the window shows; nothing without a window.
  virtual void ThemeData2Ctrls() {}
  virtual void ThemeListChanged() {}  // the entries or the selection changed
  virtual void SaveButtonStateChanged(bool enabled) {}
  virtual void ButtonStatesChanged(const ButtonStates& states) {}

  // Gives every listed (non-classic) theme a working copy, selects the current one, turns the
  // library's preview on and shows the selection.
  void BeginEditing();

  // The theme list: entries in library order, each a library position.
  size_t GetEntryCount() const { return entries_.size(); }
  Position GetEntry(size_t index) const { return entries_[index]; }
  int GetSelection() const { return selection_; }
  Position GetSelectedThemeIterator() const;
  Position GetOriginalTheme() const { return originalTheme; }
  bool IsPreview() const { return preview; }

  bool ChangesDetected() const;
  ButtonStates GetButtonStates() const;
  void HandleSaveButtonState() { SaveButtonStateChanged(ChangesDetected()); }
  void HandleButtonEnableStates() { ButtonStatesChanged(GetButtonStates()); }

  // The user's actions.
  void SelectTheme(int index);
  void ThemeDataChanged();
  void SetActiveLineColoring(bool enabled);
  void TogglePreview();
  // Writes every working copy and makes the stored themes equal to them; false (reported
  // once) when a file could not be written.
  bool Apply();
  // Ends the edit; false when the user keeps the edits. `force` asks nothing.
  bool CloseDialog(bool force);
  void AddNewTheme();
  void ImportTheme();
  void ImportThemeFile(const wxString& path);
  void DeleteTheme();
  void ExportTheme();
  void ExportThemeTo(const wxString& path);
  void RevertToDefaults();

  // Writes the item's working copy to its theme file; false with the reason when that fails.
  bool SaveEditedTheme(const Position& item, wxString* failure = nullptr);

  // The theme name an imported file gets (UTF-8): the file name, cut at ".qm-theme".
  static std::string ImportName(const std::string& path);
  // "Themes|*.qm-theme", the word translated.
  static wxString GetExtensionString();
  // Where a stored rectangle puts the window: false when it is unusable or mostly off the
  // screen; x or y of -1 centres it over the parent.
  static bool PlaceStoredRect(ThemeWindowRect& rect, const ThemeWindowRect& parent, int screenWidth,
                              int screenHeight);

 protected:
  ThemeManagerPrompts& Prompts();
  ThemeLibrary& Library() const { return *ThemeLibrary::Get(); }
  int FindEntry(const Position& position) const;
  // Writes a theme as the file "<name>.qm-theme" of a folder made when missing; an empty folder
  // writes nothing. False with the reason when the name cannot be a file name or writing fails.
  bool WriteThemeToFolder(const wxString& directory, const std::string& name, const Theme& theme,
                          wxString* failure);
  // Adds a theme written to the custom folder to the library and the list, selected.
  void AddWrittenTheme(const std::string& name, const Theme& theme, bool makeCurrent);
  bool NameInLibrary(const std::string& name) const;

  Position originalTheme;
  bool preview = true;
  std::vector<Position> entries_;
  int selection_ = -1;

 private:
  ThemeManagerPrompts* prompts_ = nullptr;
};

}  // namespace korThemes
