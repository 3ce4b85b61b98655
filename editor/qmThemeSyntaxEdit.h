// Editing one colour group of one language inside a theme, as the syntax page of the theme
// manager does: the values a row shows (with the Default language and the editor's text colours
// behind a language's own groups), the language made on the first change, edits under
// "All Languages" carried to the languages that matched, and the pruning that keeps a theme's
// language data minimal. No windows: the page's rows sit on top of this.
#pragma once
#include <wx/string.h>

#include "Theme.h"

// The language look-ups of the syntax page; the loaded word files answer them in the program.
class qmThemeLanguages {
 public:
  virtual ~qmThemeLanguages() = default;
  virtual long long NumLanguages() const = 0;
  bool IsSyntaxFileType(long long index) const { return index >= 0 && index < NumLanguages(); }
  // Empty for an index out of range.
  virtual wxString GetLanguageName(long long index) const = 0;
  // 25 for -1 (all languages), 0 for an index out of range, else the language's groups plus 5.
  virtual long long GetTotalSyntaxColorCount(long long index) const = 0;
  // The word file's own name of a colour group, possibly empty.
  virtual wxString GetSyntaxColorName(long long index, long long group) const = 0;
  // "Normal Text" ... "Numbers" for 0 to 4, "Word List n" above.
  virtual wxString GetDefaultColorName(long long group) const = 0;
};

// The language table of the loaded word files.
const qmThemeLanguages& qmLoadedThemeLanguages();

class qmThemeSyntaxEdit {
 public:
  // `languageIndex` -1 edits the Default language ("All Languages").
  qmThemeSyntaxEdit(korThemes::Theme* theme, int languageIndex, unsigned groupIndex, const qmThemeLanguages& languages);

  korThemes::Color GetFgColor() const;
  korThemes::Color GetBgColor() const;  // light grey while the background is automatic
  bool GetIsAutoBg() const;
  korThemes::SyntaxColorGroup::FONT_STYLE GetFontStyle() const;

  // The edited language, made when missing, with its own group at the row's index.
  korThemes::Language* GetOrInitializeLanguage();
  // Unsets every language's groups that equal the Default language's and drops unset groups at
  // the end of each list.
  static void Consolidate(korThemes::Theme& theme);

  // The edits. Each is true when it changed the theme (then it is consolidated).
  bool SetFgColor(const korThemes::Color& colour);
  bool SetBgColor(const korThemes::Color& colour);  // nothing while the background is automatic
  bool SetOwnBackground(bool own);
  bool SetFontStyle(korThemes::SyntaxColorGroup::FONT_STYLE style);

  int GetLanguageIndex() const { return languageIndex_; }
  unsigned GetGroupIndex() const { return groupIndex_; }

 private:
  const korThemes::SyntaxColorGroup* LanguageGroup() const;
  const korThemes::SyntaxColorGroup* DefaultGroup() const;
  korThemes::SyntaxColorGroup& EditedGroup();
  // Sets one colour of the edited group, and under "All Languages" of the groups that had `old`.
  bool SetColour(korThemes::Color korThemes::ColorBgFg::*member, const korThemes::Color& colour,
                 const korThemes::Color& old);
  // Under "All Languages": every other language whose group matches `matches` gets `apply`.
  template <typename Match, typename Apply>
  void CarryToOtherLanguages(Match matches, Apply apply);

  korThemes::Theme* theme_;
  int languageIndex_;
  unsigned groupIndex_;
  const qmThemeLanguages& languages_;
};
