// The syntax page's rows (see ManageThemeLanguageSyntaxItem.h).
#include "ManageThemeLanguageSyntaxItem.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ManageThemeApplicationItem.h"
#include "ThemeColorsWx.h"

using korThemes::SyntaxColorGroup;

namespace {
wxFont SyntaxRowSmallFont() { return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller(); }
}  // namespace

// ---------------------------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(wxFontChoice, wxWindow)
  EVT_PAINT(wxFontChoice::OnPaint)
wxEND_EVENT_TABLE()

wxFontChoice::wxFontChoice(wxWindow* parent, SyntaxColorGroup::FONT_STYLE style, bool hidden)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER), hidden(hidden), style(style) {
  wxClientDC dc(this);
  dc.SetFont(SyntaxRowSmallFont());
  const wxSize extent = dc.GetTextExtent(StyleText(SyntaxColorGroup::Underline));
  SetMinClientSize(wxSize(extent.x + 11, extent.y + 5));
}

wxString wxFontChoice::StyleText(SyntaxColorGroup::FONT_STYLE style) {
  switch (style) {
    case SyntaxColorGroup::Italic: return _("Italic");
    case SyntaxColorGroup::Underline: return _("Underline");
    default: return "Normal";  // Bold is shown as Normal
  }
}

void wxFontChoice::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (hidden) return;
  dc.SetFont(SyntaxRowSmallFont());
  dc.SetTextForeground(*wxBLACK);
  const wxPoint origin = GetClientAreaOrigin();
  const wxSize client = GetClientSize();
  const wxString text = StyleText(style);
  const wxSize extent = dc.GetTextExtent(text);
  const int middle = origin.y + (client.y - 1) / 2;
  const int right = origin.x + client.x - 1;
  dc.DrawText(text, origin.x + client.x - 12 - extent.x, middle - extent.y / 2);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  const wxPoint arrow[] = {{right - 6, middle - 1}, {right - 3, middle + 3}, {right, middle - 1}};
  dc.DrawPolygon(3, arrow);
}

// ---------------------------------------------------------------------------------------------

bool ManageThemeLanguageSyntaxItem::alternator = false;

ManageThemeLanguageSyntaxItem::ManageThemeLanguageSyntaxItem(wxWindow* parent, wxWindow* frame, const wxString& label,
                                                             korThemes::Theme* theme, int languageIndex,
                                                             unsigned groupIndex, const qmThemeLanguages& languages)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER),
      frame(frame),
      theme(theme),
      edit(theme, languageIndex, groupIndex, languages),
      label_(label) {
  SetBackgroundColour(alternator ? ManageThemeApplicationItem::bg2() : ManageThemeApplicationItem::bg1());
  alternator = !alternator;
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  SetSizer(sizer);
  sizer->Add(new wxStaticText(this, wxID_STATIC, label), 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  fgSwatch = MakeSwatch(GetFgColor(), true);
  sizer->Add(fgSwatch, 0, wxEXPAND, 0);
  ownBackgroundCheckBox = new wxCheckBox(this, wxID_ANY, wxEmptyString);
  ownBackgroundCheckBox->SetValue(!GetIsAutoBg());
  sizer->Add(ownBackgroundCheckBox, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
  bgSwatch = MakeSwatch(GetBgColor(), !GetIsAutoBg());
  sizer->Add(bgSwatch, 0, wxEXPAND, 0);
  const SyntaxColorGroup::FONT_STYLE shown =
      GetFontStyle() == SyntaxColorGroup::Bold ? SyntaxColorGroup::Normal : GetFontStyle();
  fontChoice = new wxFontChoice(this, shown, groupIndex == 0);
  sizer->Add(fontChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);

  fgSwatch->Bind(wxEVT_LEFT_UP, &ManageThemeLanguageSyntaxItem::OnFgColorClicked, this);
  bgSwatch->Bind(wxEVT_LEFT_UP, &ManageThemeLanguageSyntaxItem::OnBgColorClicked, this);
  ownBackgroundCheckBox->Bind(wxEVT_CHECKBOX, &ManageThemeLanguageSyntaxItem::OnCheckIsAuto, this);
  if (groupIndex != 0) {  // normal text has no font style
    fontChoice->Bind(wxEVT_LEFT_UP, &ManageThemeLanguageSyntaxItem::OnFontStyleClicked, this);
    Bind(wxEVT_MENU, &ManageThemeLanguageSyntaxItem::OnSelectFontNormal, this, ID_FONT_NORMAL);
    Bind(wxEVT_MENU, &ManageThemeLanguageSyntaxItem::OnSelectFontItalic, this, ID_FONT_ITALIC);
    Bind(wxEVT_MENU, &ManageThemeLanguageSyntaxItem::OnSelectFontUnderline, this, ID_FONT_UNDERLINE);
  }
}

wxPanel* ManageThemeLanguageSyntaxItem::MakeSwatch(const korThemes::Color& colour, bool hand) {
  auto* swatch = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME);
  swatch->SetMinClientSize(wxSize(60, 5));
  swatch->SetBackgroundColour(korThemes::wxCol(colour));
  swatch->SetCursor(hand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
  return swatch;
}

void ManageThemeLanguageSyntaxItem::ShowBackground() {
  bgSwatch->SetBackgroundColour(korThemes::wxCol(GetBgColor()));
  bgSwatch->SetCursor(ownBackgroundCheckBox->GetValue() ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
  bgSwatch->Refresh();
}

void ManageThemeLanguageSyntaxItem::OnFgColorClicked(wxMouseEvent&) {
  korThemes::Color chosen = GetFgColor();
  if (!ThemeRowAskColour(frame, chosen) || !edit.SetFgColor(chosen)) return;
  fgSwatch->SetBackgroundColour(korThemes::wxCol(chosen));
  fgSwatch->Refresh();
  QueueThemeChanged(frame);
}

void ManageThemeLanguageSyntaxItem::OnBgColorClicked(wxMouseEvent&) {
  if (GetIsAutoBg()) return;
  korThemes::Color chosen = GetBgColor();
  if (!ThemeRowAskColour(frame, chosen) || !edit.SetBgColor(chosen)) return;
  ShowBackground();
  QueueThemeChanged(frame);
}

void ManageThemeLanguageSyntaxItem::OnCheckIsAuto(wxCommandEvent&) {
  edit.SetOwnBackground(ownBackgroundCheckBox->GetValue());
  ShowBackground();
  QueueThemeChanged(frame);
}

void ManageThemeLanguageSyntaxItem::OnFontStyleClicked(wxMouseEvent&) {
  wxMenu menu;
  menu.Append(ID_FONT_NORMAL, _("Normal"));
  menu.Append(ID_FONT_ITALIC, _("Italic"));
  menu.Append(ID_FONT_UNDERLINE, _("Underline"));
  PopupMenu(&menu, fontChoice->GetPosition());
}

void ManageThemeLanguageSyntaxItem::OnSelectFont(SyntaxColorGroup::FONT_STYLE style) {
  if (!edit.SetFontStyle(style)) return;
  fontChoice->style = style;
  fontChoice->Refresh();
  QueueThemeChanged(frame);
}
