// Editing a theme's syntax colour groups (see qmThemeSyntaxEdit.h).
#include "qmThemeSyntaxEdit.h"

#include <algorithm>

#include "qmLangSyntax.h"

using korThemes::Color;
using korThemes::Language;
using korThemes::SyntaxColorGroup;

namespace {

class LoadedThemeLanguages : public qmThemeLanguages {
 public:
  long long NumLanguages() const override { return qmLangSyntax::numLanguages; }
  wxString GetLanguageName(long long index) const override { return qmLangSyntax::GetLanguageName(index); }
  long long GetTotalSyntaxColorCount(long long index) const override {
    return qmLangSyntax::GetTotalSyntaxColorCount(index);
  }
  wxString GetSyntaxColorName(long long index, long long group) const override {
    return qmLangSyntax::GetSyntaxColorName(index, group);
  }
  wxString GetDefaultColorName(long long group) const override { return qmLangSyntax::GetDefaultColorName(group); }
};

const Color kAutoBackgroundGrey(192, 192, 192);

}  // namespace

const qmThemeLanguages& qmLoadedThemeLanguages() {
  static const LoadedThemeLanguages languages;
  return languages;
}

qmThemeSyntaxEdit::qmThemeSyntaxEdit(korThemes::Theme* theme, int languageIndex, unsigned groupIndex,
                                     const qmThemeLanguages& languages)
    : theme_(theme), languageIndex_(languageIndex), groupIndex_(groupIndex), languages_(languages) {}

const SyntaxColorGroup* qmThemeSyntaxEdit::LanguageGroup() const {
  if (!theme_ || languageIndex_ < 0) return nullptr;
  const Language* language = theme_->languages.Lookup(static_cast<size_t>(languageIndex_));
  return language && language->HasGroup(groupIndex_) ? &*language->groups[groupIndex_] : nullptr;
}

const SyntaxColorGroup* qmThemeSyntaxEdit::DefaultGroup() const {
  const Language* language = theme_ ? theme_->languages.GetDefaultLanguage() : nullptr;
  return language && language->HasGroup(groupIndex_) ? &*language->groups[groupIndex_] : nullptr;
}

Color qmThemeSyntaxEdit::GetFgColor() const {
  if (const SyntaxColorGroup* g = LanguageGroup()) return g->foreground;
  if (const SyntaxColorGroup* g = DefaultGroup()) return g->foreground;
  return theme_ ? theme_->editor.plainText.foreground : Color();
}

Color qmThemeSyntaxEdit::GetBgColor() const {
  const SyntaxColorGroup* g = LanguageGroup();
  if (!g) g = DefaultGroup();
  if (g && !g->autoBackground) return g->background;
  return kAutoBackgroundGrey;
}

bool qmThemeSyntaxEdit::GetIsAutoBg() const {
  if (const SyntaxColorGroup* g = LanguageGroup()) return g->autoBackground;
  if (const SyntaxColorGroup* g = DefaultGroup()) return g->autoBackground;
  return true;
}

SyntaxColorGroup::FONT_STYLE qmThemeSyntaxEdit::GetFontStyle() const {
  if (const SyntaxColorGroup* g = LanguageGroup()) return g->fontStyle;
  if (const SyntaxColorGroup* g = DefaultGroup()) return g->fontStyle;
  return SyntaxColorGroup::Normal;
}

Language* qmThemeSyntaxEdit::GetOrInitializeLanguage() {
  const std::string name =
      languages_.IsSyntaxFileType(languageIndex_) ? languages_.GetLanguageName(languageIndex_).utf8_string() : "";
  Language* language = theme_->languages.GetOrCreateLanguage(languageIndex_, name);
  if (!language->HasGroup(groupIndex_)) {
    if (language->groups.size() < groupIndex_ + 1) language->groups.resize(groupIndex_ + 1);
    const SyntaxColorGroup* fallback = languageIndex_ >= 0 ? DefaultGroup() : nullptr;
    language->groups[groupIndex_] =
        fallback ? *fallback
                 : SyntaxColorGroup(korThemes::ColorBgFgAuto(Color(0, 0, 0), Color(0, 0, 0), true),
                                    SyntaxColorGroup::Normal);
  }
  return language;
}

SyntaxColorGroup& qmThemeSyntaxEdit::EditedGroup() { return *GetOrInitializeLanguage()->groups[groupIndex_]; }

void qmThemeSyntaxEdit::Consolidate(korThemes::Theme& theme) {
  const Language* defaults = theme.languages.GetDefaultLanguage();
  if (!defaults) return;
  for (size_t i = 0; i < theme.languages.size(); ++i) {
    Language& language = theme.languages.at(i);
    const size_t common = std::min(language.groups.size(), defaults->groups.size());
    for (size_t g = 0; g < common; ++g)
      if (language.groups[g] && defaults->groups[g] && *language.groups[g] == *defaults->groups[g])
        language.groups[g].reset();
    while (!language.groups.empty() && !language.groups.back()) language.groups.pop_back();
  }
}

template <typename Match, typename Apply>
void qmThemeSyntaxEdit::CarryToOtherLanguages(Match matches, Apply apply) {
  if (languageIndex_ != -1) return;
  for (size_t i = 0; i < theme_->languages.size(); ++i) {
    Language& language = theme_->languages.at(i);
    if (language.HasGroup(groupIndex_) && matches(*language.groups[groupIndex_])) apply(*language.groups[groupIndex_]);
  }
}

bool qmThemeSyntaxEdit::SetColour(Color korThemes::ColorBgFg::*member, const Color& colour, const Color& old) {
  if (colour == old) return false;
  EditedGroup().*member = colour;
  CarryToOtherLanguages([&](const SyntaxColorGroup& g) { return g.*member == old; },
                        [&](SyntaxColorGroup& g) { g.*member = colour; });
  Consolidate(*theme_);
  return true;
}

bool qmThemeSyntaxEdit::SetFgColor(const Color& colour) {
  return SetColour(&korThemes::ColorBgFg::foreground, colour, GetFgColor());
}

bool qmThemeSyntaxEdit::SetBgColor(const Color& colour) {
  return !GetIsAutoBg() && SetColour(&korThemes::ColorBgFg::background, colour, GetBgColor());
}

bool qmThemeSyntaxEdit::SetOwnBackground(bool own) {
  SyntaxColorGroup& group = EditedGroup();
  const bool old = group.autoBackground;
  group.autoBackground = !own;
  CarryToOtherLanguages([&](const SyntaxColorGroup& g) { return g.autoBackground == old; },
                        [&](SyntaxColorGroup& g) { g.autoBackground = !own; });
  Consolidate(*theme_);
  return true;
}

bool qmThemeSyntaxEdit::SetFontStyle(SyntaxColorGroup::FONT_STYLE style) {
  // The group a first change would make has the style shown: asked before anything is made.
  if (GetFontStyle() == style) return false;
  SyntaxColorGroup& group = EditedGroup();
  const SyntaxColorGroup::FONT_STYLE old = group.fontStyle;
  group.fontStyle = style;
  CarryToOtherLanguages([&](const SyntaxColorGroup& g) { return g.fontStyle == old; },
                        [&](SyntaxColorGroup& g) { g.fontStyle = style; });
  Consolidate(*theme_);
  return true;
}
