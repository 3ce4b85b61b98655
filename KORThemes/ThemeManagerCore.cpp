// The theme manager's working copies, Apply, Cancel and list operations (see ThemeManagerCore.h).
#include "ThemeManagerCore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/intl.h>

#include <cerrno>
#include <cstring>

#include "Folders.h"
#include "SimpleLogger.h"
#include "ThemeFiles.h"
#include "ThemeLoader.h"
#include "korFileIO.h"
#include "korSafeFile.h"

namespace korThemes {

namespace {

// Runs the theme manager on working copies, so edits stay apart from the themes in use until
// Apply. BeginEditing, called after Init, gives each non-classic theme an editedTheme and an
// entry; the selection is an index into those entries, and originalTheme is the theme to return
// to. Apply writes the copies to files and over the themes in use, while CloseDialog drops them
// and makes originalTheme current again. Adding, importing and deleting change the disk first and
// the library second, without waiting for Apply.
enum class ThemeFileWrite { Ok, CreateFailed, WriteFailed };

wxString ThemeWriteReason(int error) { return wxString::FromUTF8(std::strerror(error)); }

// The theme text and one line end after it, through a new file renamed over the old one.
ThemeFileWrite WriteThemeText(const wxString& path, const std::string& text, wxString* failure) {
  kor::ReplacementFile file;
  if (!file.Create(path)) {
    if (failure) *failure = path + " (" + ThemeWriteReason(errno) + ")";
    return ThemeFileWrite::CreateFailed;
  }
  // Commit is part of the write: when it fails, the result is WriteFailed just as for the text or
  // the line end.
  if (!kor::WriteAll(file.fd(), text.data(), text.size()) || !kor::WriteAll(file.fd(), "\n", 1) || !file.Commit()) {
    // Saved first, because the calls made by Discard may overwrite errno.
    const int error = errno;
    file.Discard();
    if (failure) *failure = path + " (" + ThemeWriteReason(error) + ")";
    return ThemeFileWrite::WriteFailed;
  }
  return ThemeFileWrite::Ok;
}

wxString RefusedNameText(const std::string& name) {
  return wxString::Format(_("The name '%s' cannot be used as a theme file name: it must not be empty, begin with a "
                            "dot, or hold \"..\", a slash, a backslash or a control character."),
                          wxString::FromUTF8(name));
}

const wxString kThemeErrorCaption = "Error";

}  // namespace

ThemeManagerCore::ThemeManagerCore() { Init(); }

// Takes the theme that is current now as the one CloseDialog returns to, or the first theme when
// none is current. Working copies in the library are left alone; BeginEditing replaces them.
void ThemeManagerCore::Init() {
  preview = true;
  ThemeLibrary* library = ThemeLibrary::GetPtr();
  if (library) {
    originalTheme = library->GetCurrentIterator();
    if (originalTheme == library->end()) originalTheme = library->begin();
  }
  entries_.clear();
  selection_ = -1;
}

ThemeManagerPrompts& ThemeManagerCore::Prompts() {
  // Without prompts every question is answered No and every chooser cancelled.
  struct Silent : ThemeManagerPrompts {
    bool AskYesNo(const wxString&, const wxString&) override { return false; }
    void ShowMessage(const wxString&, const wxString&) override {}
    wxString AskOpenPath(const wxString&, const wxString&) override { return wxString(); }
    wxString AskSavePath(const wxString&, const wxString&) override { return wxString(); }
    bool AskNewTheme(std::string&, const Theme*&) override { return false; }
    bool AskColour(Color&) override { return false; }
    bool AskFont(Font&) override { return false; }
  };
  static Silent silent;
  return prompts_ ? *prompts_ : silent;
}

// Returns -1 for a position that is not listed, such as a classic theme, which BeginEditing leaves
// out.
int ThemeManagerCore::FindEntry(const Position& position) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i] == position) return static_cast<int>(i);
  return -1;
}

void ThemeManagerCore::BeginEditing() {
  ThemeLibrary& library = Library();
  entries_.clear();
  for (auto it = library.begin(); it != library.end(); ++it) {
    ThemeLibraryItem* item = *it;
    if (item->classic) continue;
    entries_.push_back(it);
    // A copy left from an earlier run is freed first. Calling BeginEditing again therefore leaks
    // nothing, but it discards edits that were not applied.
    delete item->editedTheme;
    // GetTheme parses a built-in theme that has not been read yet, so this loop is where the
    // remaining ones are loaded.
    item->editedTheme = new Theme(*item->GetTheme());
  }
  selection_ = FindEntry(originalTheme);
  if (selection_ < 0 && !entries_.empty()) {
    // A classic originalTheme has no entry, so the first entry is selected instead. originalTheme
    // itself is not changed, and CloseDialog still goes back to it.
    selection_ = 0;
    library.SetCurrentIterator(entries_[0]);
  }
  ThemeListChanged();
  library.preview = preview;
  ApplyNewTheme();
  ThemeData2Ctrls();
  HandleSaveButtonState();
}

// Falls back in steps: the selected entry, then originalTheme, then the first theme. Callers must
// still test for end(), since begin() equals end() in an empty library.
ThemeManagerCore::Position ThemeManagerCore::GetSelectedThemeIterator() const {
  if (selection_ >= 0 && static_cast<size_t>(selection_) < entries_.size()) return entries_[selection_];
  if (originalTheme == Library().end()) return Library().begin();
  return originalTheme;
}

// A different selection counts as a change even when no theme was edited, because Apply would
// store it as the chosen theme.
bool ThemeManagerCore::ChangesDetected() const {
  for (const ThemeLibraryItem* item : Library().themes_)
    if (item->editedTheme && *item->GetTheme() != *item->editedTheme) return true;
  return GetSelectedThemeIterator() != originalTheme;
}

ThemeManagerCore::ButtonStates ThemeManagerCore::GetButtonStates() const {
  ButtonStates states;
  const Position selected = GetSelectedThemeIterator();
  if (selected == Library().end()) return states;
  const ThemeLibraryItem* item = *selected;
  states.canDelete = !item->IsBuiltIn();
  // Compared with the built-in definition, not with the theme in use. Revert is therefore also
  // offered when the difference comes from an override file or an earlier Apply.
  states.canRevert = item->IsBuiltIn() && item->editedTheme && *item->editedTheme != *item->GetBuiltIn();
  states.canExport = true;
  return states;
}

// An index out of range keeps the old selection but still runs the updates below. With preview
// off, the library's current theme does not follow the selection.
void ThemeManagerCore::SelectTheme(int index) {
  if (index >= 0 && static_cast<size_t>(index) < entries_.size()) selection_ = index;
  const Position selected = GetSelectedThemeIterator();
  if (preview && selected != Library().end()) {
    Library().SetCurrentIterator(selected);
    ApplyNewTheme();
  }
  ThemeData2Ctrls();
  HandleSaveButtonState();
}

void ThemeManagerCore::ThemeDataChanged() {
  ApplyNewTheme();
  HandleButtonEnableStates();
  HandleSaveButtonState();
}

// Changes the working copy only, so the theme in use keeps its setting until Apply. A theme
// without a working copy is skipped.
void ThemeManagerCore::SetActiveLineColoring(bool enabled) {
  const Position selected = GetSelectedThemeIterator();
  if (selected == Library().end() || !(*selected)->editedTheme) return;
  (*selected)->editedTheme->editor.activeLineEnabled = enabled;
  HandleSaveButtonState();
  ThemeDataChanged();
}

// Turning preview off makes originalTheme current again but keeps the selection and the edits, so
// turning it on brings both back.
void ThemeManagerCore::TogglePreview() {
  preview = !preview;
  Library().preview = preview;
  if (preview) {
    const Position selected = GetSelectedThemeIterator();
    if (selected != Library().end()) Library().SetCurrentIterator(selected);
  } else {
    Library().SetCurrentIterator(originalTheme);
  }
  ApplyNewTheme();
}

// An empty directory returns true with nothing written, so callers go on as if the theme were
// stored. Otherwise the folder is made on demand before the first file goes into it.
bool ThemeManagerCore::WriteThemeToFolder(const wxString& directory, const std::string& name, const Theme& theme,
                                          wxString* failure) {
  if (directory.empty()) return true;  // the program keeps no theme files
  const wxString path = ThemeLoader::ThemeFilePath(directory, name);
  if (path.empty()) {
    if (failure) *failure = RefusedNameText(name);
    return false;
  }
  if (!wxFileName::DirExists(directory) && !platform::MakePrivateDirs(directory)) {
    if (failure) *failure = directory + " (" + _("the folder cannot be made") + ")";
    return false;
  }
  return WriteThemeText(path, theme.Dump(), failure) == ThemeFileWrite::Ok;
}

// A theme without a working copy counts as saved. The folder depends on the kind of theme:
// built-in ones go to the default theme folder and all others to the custom one. The reason for a
// failure is logged here and also passed to the caller.
bool ThemeManagerCore::SaveEditedTheme(const Position& item, wxString* failure) {
  if (item == Library().end() || !(*item)->editedTheme) return true;
  const ThemeLibraryItem* entry = *item;
  const wxString directory = entry->IsBuiltIn() ? GetDefaultThemeDir() : GetCustomThemeDir();
  wxString reason;
  if (WriteThemeToFolder(directory, entry->name_, *entry->editedTheme, &reason)) return true;
  SimpleLogger(__FILE__, __LINE__, true) << "Theme '" << entry->name_ << "' not saved: " << reason.utf8_string()
                                         << std::endl;
  if (failure) *failure = reason;
  return false;
}

// Writes each theme that has a working copy, changed or not. A failed write neither stops the loop
// nor keeps the edits out of memory, so false means that some files are behind the themes in use.
bool ThemeManagerCore::Apply() {
  ThemeLibrary& library = Library();
  wxString failures;
  for (auto it = library.begin(); it != library.end(); ++it) {
    wxString failure;
    if (!SaveEditedTheme(it, &failure)) failures += "\n" + failure;
    ThemeLibraryItem* item = *it;
    // Assigns into the existing object instead of calling SetTheme, so pointers from GetTheme stay
    // valid. The working copy is kept, and editing can go on after Apply.
    if (item->editedTheme) *item->GetTheme() = *item->editedTheme;
  }
  const Position selected = GetSelectedThemeIterator();
  if (selected != library.end()) {
    cfgSetSelectedTheme(wxString::FromUTF8((*selected)->name_));
    // From now on CloseDialog returns to this theme and not to the one that was current before.
    originalTheme = selected;
    library.SetCurrentIterator(selected);
  }
  ApplyNewTheme();
  HandleSaveButtonState();
  if (failures.empty()) return true;
  // One report for every file that could not be written; the themes in memory are applied.
  Prompts().ShowMessage(_("The themes are applied, but these theme files could not be written:") + "\n" + failures,
                        kThemeErrorCaption);
  return false;
}

// False means that the user chose to keep editing, and nothing has been changed. Only edited theme
// data leads to the question; a changed selection alone is dropped without asking.
bool ThemeManagerCore::CloseDialog(bool force) {
  ThemeLibrary& library = Library();
  if (!force) {
    for (const ThemeLibraryItem* item : library.themes_) {
      if (item->editedTheme && *item->GetTheme() != *item->editedTheme) {
        if (!Prompts().AskYesNo(_("Are you sure you want to discard your changes to the themes?"),
                                _("Discard Changes")))
          return false;
        // One question covers all the themes, so the first difference ends the search.
        break;
      }
    }
  }
  // Preview goes off before the copies are deleted, so GetCurrent no longer returns one of the
  // objects freed below.
  library.preview = false;
  library.SetCurrentIterator(originalTheme);
  for (ThemeLibraryItem* item : library.themes_) {
    delete item->editedTheme;
    item->editedTheme = nullptr;
  }
  ApplyNewTheme();
  return true;
}

bool ThemeManagerCore::NameInLibrary(const std::string& name) const {
  for (const ThemeLibraryItem* item : Library().themes_)
    if (item->name_ == name) return true;
  return false;
}

// Makes two separate copies, one in use and one for editing, so later edits leave the first alone.
// The new entry is the last one, hence the index size - 1. originalTheme is not changed: after
// CloseDialog the added theme stays in the library, but the earlier one is current again.
void ThemeManagerCore::AddWrittenTheme(const std::string& name, const Theme& theme, bool makeCurrent) {
  const Position added = Library().Add(name, makeCurrent, new Theme(theme));
  (*added)->editedTheme = new Theme(theme);
  entries_.push_back(added);
  selection_ = static_cast<int>(entries_.size()) - 1;
  ThemeListChanged();
  ThemeData2Ctrls();
  ApplyNewTheme();
  AddThemesToMenuBar();
}

void ThemeManagerCore::AddNewTheme() {
  std::string name;
  const Theme* copyFrom = nullptr;
  if (!Prompts().AskNewTheme(name, copyFrom) || !copyFrom || name.empty()) return;
  if (NameInLibrary(name)) {
    Prompts().ShowMessage("A theme with this name already exists.", "Save Theme Changes");
    return;
  }
  // The file comes first: a theme that cannot be stored is not added.
  const Theme copy(*copyFrom);
  wxString failure;
  if (!WriteThemeToFolder(GetCustomThemeDir(), name, copy, &failure)) {
    Prompts().ShowMessage(_("The theme was not added:") + "\n\n" + failure, kThemeErrorCaption);
    return;
  }
  // With preview off, the new theme is selected in the manager without becoming the library's
  // current theme.
  AddWrittenTheme(name, copy, preview);
}

// Keeps what follows the last slash or backslash and cuts at the first ".qm-theme":
// "/tmp/Ocean.qm-theme" gives "Ocean". A file name without that extension is kept whole.
std::string ThemeManagerCore::ImportName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t extension = name.find(std::string(".") + FILE_EXTENSION);
  if (extension != std::string::npos) name.erase(extension);
  return name;
}

wxString ThemeManagerCore::GetExtensionString() { return _("Themes") + "|*." + FILE_EXTENSION; }

void ThemeManagerCore::ImportTheme() {
  const wxString path = Prompts().AskOpenPath(_("Import Theme"), GetExtensionString());
  if (!path.empty()) ImportThemeFile(path);
}

// All checks come before the first change: readable text, a free name, a usable file name and a
// successful parse. Then the file is written, and the library is changed last. The stored file is
// a new dump of the parsed theme, not a copy of the imported bytes.
void ThemeManagerCore::ImportThemeFile(const wxString& path) {
  const std::string content = LoadDefFromFile(path);
  if (content.empty()) {
    Prompts().ShowMessage(_("Error loading the file."), kThemeErrorCaption);
    return;
  }
  const std::string name = ImportName(path.utf8_string());
  if (name.empty() || NameInLibrary(name)) {
    Prompts().ShowMessage("A theme with this name already exists.", "Save Theme Changes");
    return;
  }
  if (!ThemeLoader::IsSafeThemeName(name)) {
    Prompts().ShowMessage(RefusedNameText(name), kThemeErrorCaption);
    return;
  }
  // The file is read into a theme of its own: the library changes only when it is a theme.
  Theme theme(false);
  std::vector<std::string> errors;
  if (!theme.Load(content, &errors)) {
    SimpleLogger(__FILE__, __LINE__, true) << "Theme import of " << path.utf8_string() << " refused: "
                                           << (errors.empty() ? std::string("not a theme") : errors.front())
                                           << std::endl;
    Prompts().ShowMessage(_("Error processing the file."), kThemeErrorCaption);
    return;
  }
  wxString failure;
  if (!WriteThemeToFolder(GetCustomThemeDir(), name, theme, &failure)) {
    Prompts().ShowMessage(_("The theme was not imported:") + "\n\n" + failure, kThemeErrorCaption);
    return;
  }
  AddWrittenTheme(name, theme, preview);
}

// Refuses built-in themes and the last remaining theme. The file is removed before the library
// entry, so a failure there leaves the library as it was; a file that is already gone (ENOENT)
// counts as removed.
void ThemeManagerCore::DeleteTheme() {
  ThemeLibrary& library = Library();
  const Position selected = GetSelectedThemeIterator();
  if (selected == library.end() || (*selected)->IsBuiltIn() || library.size() < 2) return;
  const std::string name = (*selected)->name_;
  const wxString question = _("Do you wish to delete ") + "'" + wxString::FromUTF8(name) + "'?\n\n" +
                            _("This action is permanent.");
  if (!Prompts().AskYesNo(question, _("Delete Theme"))) return;
  const wxString directory = GetCustomThemeDir();
  if (!directory.empty()) {
    const wxString path = ThemeLoader::ThemeFilePath(directory, name);
    if (path.empty()) {
      Prompts().ShowMessage(RefusedNameText(name), kThemeErrorCaption);
      return;
    }
    // A file that stays would bring the theme back at the next start.
    if (::unlink(kor::PathBytes(path).c_str()) != 0 && errno != ENOENT) {
      Prompts().ShowMessage(_("The theme file could not be removed:") + "\n\n" + path + " (" + ThemeWriteReason(errno) +
                                ")",
                            kThemeErrorCaption);
      return;
    }
  }
  // This comparison and the index are taken before Delete, which frees the item and invalidates
  // `selected`. The other entries stay usable, because erasing from a std::list affects only the
  // erased element.
  const bool wasOriginal = selected == originalTheme;
  const int index = FindEntry(selected);
  const Position current = library.Delete(selected);
  // originalTheme must not stay on the erased element, since CloseDialog and the selection
  // fallback use it later.
  if (wasOriginal) originalTheme = current;
  if (index >= 0) entries_.erase(entries_.begin() + index);
  // The selection moves to the library's current theme. It becomes -1 when that theme has no
  // entry, and the updates below are then skipped.
  selection_ = FindEntry(current);
  ThemeListChanged();
  if (selection_ >= 0) {
    ThemeData2Ctrls();
    ApplyNewTheme();
    AddThemesToMenuBar();
  }
}

void ThemeManagerCore::ExportTheme() {
  const Position selected = GetSelectedThemeIterator();
  // Tested before the prompt, so no path is asked for when there is nothing to export.
  if (selected == Library().end() || !(*selected)->editedTheme) return;
  const wxString path = Prompts().AskSavePath(_("Export Theme"), GetExtensionString());
  if (!path.empty()) ExportThemeTo(path);
}

// Writes the working copy, so edits that were not applied are included. The library and the
// selection stay as they are.
void ThemeManagerCore::ExportThemeTo(const wxString& path) {
  const Position selected = GetSelectedThemeIterator();
  if (selected == Library().end() || !(*selected)->editedTheme) return;
  wxString failure;
  switch (WriteThemeText(path, (*selected)->editedTheme->Dump(), &failure)) {
    case ThemeFileWrite::Ok: return;
    case ThemeFileWrite::CreateFailed:
      Prompts().ShowMessage(_("Error creating the file.") + "\n\n" + failure, kThemeErrorCaption);
      return;
    case ThemeFileWrite::WriteFailed:
      Prompts().ShowMessage(_("Error writing to the file.") + "\n\n" + failure, kThemeErrorCaption);
      return;
  }
}

// Resets the working copy only. The theme in use and its file change with the next Apply, and
// CloseDialog can still drop the revert.
void ThemeManagerCore::RevertToDefaults() {
  const Position selected = GetSelectedThemeIterator();
  if (selected == Library().end() || !(*selected)->IsBuiltIn()) return;
  ThemeLibraryItem* item = *selected;
  delete item->editedTheme;
  item->editedTheme = new Theme(*item->GetBuiltIn());
  ThemeData2Ctrls();
  ApplyNewTheme();
  HandleSaveButtonState();
}

// Tells whether a stored window rectangle can be used on this screen, centring it on the parent
// when it has no position. The rectangle may already have been moved when the result is false.
bool ThemeManagerCore::PlaceStoredRect(ThemeWindowRect& r, const ThemeWindowRect& parent, int screenWidth,
                                       int screenHeight) {
  if (r.width < 10 || r.height < 10) return false;
  // A -1 in either coordinate centres both. With a parent at x 100, 800 wide, and a window 300
  // wide, 999 / 2 = 499 minus 150 gives x = 349.
  if (r.x == -1 || r.y == -1) {
    r.x = (2 * parent.x + parent.width - 1) / 2 - r.width / 2;
    r.y = (2 * parent.y + parent.height - 1) / 2 - r.height / 2;
  }
  const int right = r.x + r.width - 1;
  const int bottom = r.y + r.height - 1;
  // About a third of the width must remain visible. At width 300, x = -199 gives right = 100 and
  // passes, while x = -200 gives 99 and fails.
  if (r.x < 0 && right < r.width / 3) return false;
  // On a screen 1920 wide, a window 300 wide may start at x = 1820 at most.
  if (right > screenWidth && r.x > screenWidth - r.width / 3) return false;
  // Because a smaller y is refused outright, the height check below has to deal with the lower
  // edge only.
  if (r.y < 24) return false;
  if (bottom > screenHeight && r.y > screenHeight - r.height / 3) return false;
  return true;
}

}  // namespace korThemes
