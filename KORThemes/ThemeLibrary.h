// The process-wide list of themes a program knows, with one of them current, and the names of
// the editor's languages by which themes index their syntax colours.
#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Theme.h"

namespace korThemes {

class ThemeLibraryItem {
 public:
  ThemeLibraryItem(const std::string& name, bool classic);
  ThemeLibraryItem(const std::string& name, Theme* theme, bool classic);  // takes the theme
  // A built-in theme from the text of its definition, read when the theme is first asked for.
  ThemeLibraryItem(const std::string& name, std::string builtInDefinition);
  ~ThemeLibraryItem();
  ThemeLibraryItem(const ThemeLibraryItem&) = delete;
  ThemeLibraryItem& operator=(const ThemeLibraryItem&) = delete;

  bool IsBuiltIn() const { return builtInTheme_ != nullptr; }
  Theme* GetTheme() const;            // never null: the theme in use
  const Theme* GetBuiltIn() const;    // the built-in definition, or null for other themes
  void SetTheme(Theme* theme);    // takes the theme, which replaces the one in use

  std::string name_;                // UTF-8; display name and file name stem
  Theme* editedTheme = nullptr;     // owned working copy of the theme manager, or null
  bool classic = false;

 private:
  void ReadBuiltIn() const;

  Theme* theme_ = nullptr;                // owned, never null
  std::unique_ptr<Theme> builtInTheme_;   // built-in themes only
  // A built-in theme's definition until it is first read; the theme in use is a copy of it
  // until replaced. Read once, from whichever thread asks first.
  mutable std::string builtInDefinition_;
  bool themeIsBuiltInCopy_ = false;
  mutable std::once_flag builtInRead_;
};

class ThemeLibrary {
 public:
  using iterator = std::list<ThemeLibraryItem*>::iterator;

  static const char* const CHARCOAL;
  static const char* const ESPRESSO;
  static const char* const GLITCH;
  static const char* const MIDNIGHT;
  static const char* const MODERN_LIGHT;
  static const char* const ORE;
  static const char* const SLATE;
  static const char* const STERLING;
  static const char* const TITANIUM;
  static const char* const TWILIGHT;
  static const char* const CLASSIC;

  // Sets the program's theme mode and creates the library when there is none.
  static void Init(Theme::MODE mode);
  static ThemeLibrary* Get();  // asserts that Init ran
  static ThemeLibrary* GetPtr() { return singleton; }
  static void Done();
  // True without a library; false without a current theme; else the current theme's flag.
  static bool IsCurrentClassicTheme();

  // The built-in themes in their fixed order (Twilight only in the editor mode); the one named
  // `currentName` becomes current.
  void LoadDefaultThemes(const char* currentName);
  void LoadSlateOnly();
  void LoadFixed(const unsigned char* data, size_t length, const std::string& name, bool makeCurrent);

  iterator Add(const std::string& name, bool makeCurrent);
  iterator Add(const std::string& name, bool makeCurrent, Theme* theme);  // takes the theme
  iterator Delete(const iterator& position);  // needs at least two themes

  iterator GetCurrentIterator() const { return current; }
  void SetCurrentIterator(const iterator& position) { current = position; }
  Theme* GetCurrent() const;
  // Makes the first theme of that name current; false when it already is or none matches.
  bool SetCurrent(const char* name);

  iterator begin() { return themes_.begin(); }
  iterator end() { return themes_.end(); }
  size_t size() const { return themes_.size(); }

  std::list<ThemeLibraryItem*> themes_;
  iterator current;
  bool preview = false;
  std::vector<std::string> languageNames;  // UTF-8; entry i names the editor's language i

 private:
  ThemeLibrary();
  ~ThemeLibrary();
  ThemeLibrary(const ThemeLibrary&) = delete;
  ThemeLibrary& operator=(const ThemeLibrary&) = delete;

  static ThemeLibrary* singleton;
};

}  // namespace korThemes
