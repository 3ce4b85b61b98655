// One row of the theme manager's "Syntax" page: a colour group of one language (or of all
// languages) with its foreground, its own-background switch and colour, and its font style.
// Edits go into the manager's working copy through qmThemeSyntaxEdit and are announced to the
// manager window with THEME_CHANGED.
#pragma once
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/window.h>

#include "qmThemeSyntaxEdit.h"

// The font style of a row: its name and a small arrow; a click opens the menu of styles.
class wxFontChoice : public wxWindow {
 public:
  wxFontChoice(wxWindow* parent, korThemes::SyntaxColorGroup::FONT_STYLE style, bool hidden);
  // "Normal" for Normal and Bold, the translated "Italic" and "Underline" for the others.
  static wxString StyleText(korThemes::SyntaxColorGroup::FONT_STYLE style);
  wxString GetShownText() const { return hidden ? wxString() : StyleText(style); }

  bool hidden;
  korThemes::SyntaxColorGroup::FONT_STYLE style;

 private:
  void OnPaint(wxPaintEvent& event);
  wxDECLARE_EVENT_TABLE();
};

class ManageThemeLanguageSyntaxItem : public wxWindow {
 public:
  enum { ID_FONT_NORMAL = 6000, ID_FONT_ITALIC = 6002, ID_FONT_UNDERLINE = 6003 };

  ManageThemeLanguageSyntaxItem(wxWindow* parent, wxWindow* frame, const wxString& label, korThemes::Theme* theme,
                                int languageIndex, unsigned groupIndex,
                                const qmThemeLanguages& languages = qmLoadedThemeLanguages());

  korThemes::Color GetFgColor() const { return edit.GetFgColor(); }
  korThemes::Color GetBgColor() const { return edit.GetBgColor(); }
  bool GetIsAutoBg() const { return edit.GetIsAutoBg(); }
  korThemes::SyntaxColorGroup::FONT_STYLE GetFontStyle() const { return edit.GetFontStyle(); }
  korThemes::Language* GetOrInitializeLanguage() { return edit.GetOrInitializeLanguage(); }
  void Consolidate() {
    if (theme) qmThemeSyntaxEdit::Consolidate(*theme);
  }

  void OnFgColorClicked(wxMouseEvent& event);
  void OnBgColorClicked(wxMouseEvent& event);
  void OnCheckIsAuto(wxCommandEvent& event);
  void OnFontStyleClicked(wxMouseEvent& event);
  void OnSelectFontNormal(wxCommandEvent&) { OnSelectFont(korThemes::SyntaxColorGroup::Normal); }
  void OnSelectFontItalic(wxCommandEvent&) { OnSelectFont(korThemes::SyntaxColorGroup::Italic); }
  void OnSelectFontUnderline(wxCommandEvent&) { OnSelectFont(korThemes::SyntaxColorGroup::Underline); }
  void OnSelectFont(korThemes::SyntaxColorGroup::FONT_STYLE style);

  wxPanel* GetFgSwatch() const { return fgSwatch; }
  wxPanel* GetBgSwatch() const { return bgSwatch; }
  wxCheckBox* GetOwnBackgroundCheckBox() const { return ownBackgroundCheckBox; }
  wxFontChoice* GetFontChoice() const { return fontChoice; }
  wxString GetLabelText() const { return label_; }

  static bool alternator;  // the shade of the next row: (242, 242, 242) when set

 private:
  wxPanel* MakeSwatch(const korThemes::Color& colour, bool hand);
  void ShowBackground();

  wxWindow* frame;
  korThemes::Theme* theme;
  qmThemeSyntaxEdit edit;
  wxString label_;
  wxPanel* fgSwatch = nullptr;
  wxPanel* bgSwatch = nullptr;
  wxCheckBox* ownBackgroundCheckBox = nullptr;
  wxFontChoice* fontChoice = nullptr;
};
