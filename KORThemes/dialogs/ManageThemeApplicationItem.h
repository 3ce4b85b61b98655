// The rows of the theme manager's pages: a label and colour swatches, or a font description
// with a change and a reset button. A row edits a value inside a theme's working copy in place
// and queues THEME_CHANGED (id 0) to the window it notifies.
#pragma once
#include <wx/colour.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/string.h>
#include <wx/window.h>

#include "ColorBgFg.h"
#include "Font.h"
#include "Gradient.h"
#include "ThemeChangedEvent.h"
#include "ThemeManagerCore.h"

// The prompts of the window a row notifies when it is a theme manager, else the system's.
korThemes::ThemeManagerPrompts& ThemeRowPrompts(wxWindow* notify);
// Queues THEME_CHANGED with id 0 to the window; nothing without one.
void QueueThemeChanged(wxWindow* notify);
// Asks for a colour through those prompts with the notified window disabled meanwhile; true
// when one was chosen.
bool ThemeRowAskColour(wxWindow* notify, korThemes::Color& colour);

// A small panel with centred text, optionally framed: the swatches and the font row's buttons.
class wxPanelWithText : public wxPanel {
 public:
  wxPanelWithText(wxWindow* parent, const wxString& text, bool framed);
  explicit wxPanelWithText(wxWindow* parent);  // no text and no painting of its own

  // White on a background whose red + green + blue is below 385, black otherwise.
  static wxColour TextColourOn(const wxColour& background);
  const wxString& GetText() const { return text; }

 protected:
  void OnPaint(wxPaintEvent& event);
  wxString text;
  bool framed = false;
};

// A colour swatch: clicking it asks for a colour and writes it into the value it edits.
class wxColorPanelWithText : public wxPanelWithText {
 public:
  wxColorPanelWithText(wxWindow* parent, wxWindow* owner, const wxString& text, korThemes::Color& colour);
  explicit wxColorPanelWithText(wxWindow* parent);  // an inert placeholder

  static korThemes::Color DUMMY_BLACK;
  // What a click does (also for tests).
  void OnLeftButtonPressed(wxMouseEvent& event);
  bool IsPlaceholder() const { return owner == nullptr && colour == &DUMMY_BLACK; }

 private:
  wxWindow* owner = nullptr;
  korThemes::Color* colour = &DUMMY_BLACK;
};

class ManageThemeApplicationItem : public wxWindow {
 public:
  ManageThemeApplicationItem(wxWindow* parent, wxWindow* owner, const wxString& label);
  static bool alternator;  // the colour of the next row: bg2 when set
  static const wxColour& bg1();
  static const wxColour& bg2();
};

class ManageThemeApplicationColorItem : public ManageThemeApplicationItem {
 public:
  ManageThemeApplicationColorItem(wxWindow* parent, wxWindow* owner, const wxString& label, korThemes::Color& colour);
  ManageThemeApplicationColorItem(wxWindow* parent, wxWindow* owner, const wxString& label,
                                  korThemes::Gradient& gradient);
  ManageThemeApplicationColorItem(wxWindow* parent, wxWindow* owner, const wxString& label, korThemes::ColorBgFg& pair);

 private:
  void AddSwatch(wxPanelWithText* swatch);
};

class ManageThemeApplicationFontItem : public ManageThemeApplicationItem {
 public:
  ManageThemeApplicationFontItem(wxWindow* parent, wxWindow* owner, const wxString& label, korThemes::Font& font);
  void UpdateFontText();
  wxString GetFontText() const { return description->GetLabel(); }
  void OnButtonChangeFontPressed(wxMouseEvent& event);
  void OnButtonDeleteFontPressed(wxMouseEvent& event);

 private:
  wxWindow* owner;
  wxStaticText* description = nullptr;
  korThemes::Font* font;
};
