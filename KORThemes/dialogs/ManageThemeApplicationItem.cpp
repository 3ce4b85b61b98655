// The theme manager's editing rows (see ManageThemeApplicationItem.h).
#include "ManageThemeApplicationItem.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include "ThemeColorsWx.h"
#include "qmManageThemesFrame.h"

// Builds and runs the rows that edit theme values in place: a swatch keeps a pointer to a colour
// and a font row a pointer to a font, so the edited value must outlive its row. A click on a
// swatch or on the change button copies the value, asks through the prompts found for the notified
// window, and writes the copy back only when something was chosen, then queues THEME_CHANGED.
// Those prompts come from the window itself when it is also a ThemeManagerCore, otherwise from one
// shared object made on first use.
korThemes::ThemeManagerPrompts& ThemeRowPrompts(wxWindow* notify) {
  if (auto* manager = dynamic_cast<korThemes::ThemeManagerCore*>(notify)) return manager->GetPrompts();
  static qmThemeManagerSystemPrompts system(nullptr);
  return system;
}

void QueueThemeChanged(wxWindow* notify) {
  // Queued rather than handled on the spot, so the click handler can finish updating its row
  // first. wxWidgets takes ownership of the event and deletes it.
  if (notify) wxQueueEvent(notify, new wxCommandEvent(THEME_CHANGED, 0));
}

namespace {
// Disables the notified window while a dialog of a row is open.
class RowDialogScope {
 public:
  explicit RowDialogScope(wxWindow* window) : window_(window) {
    if (window_) window_->Disable();
  }
  // Runs on each way out of the asking function, an exception included, so the window cannot stay
  // disabled.
  ~RowDialogScope() {
    if (window_) window_->Enable();
  }

 private:
  wxWindow* window_;
};
}  // namespace

bool ThemeRowAskColour(wxWindow* notify, korThemes::Color& colour) {
  // Must be a named local: it lives until AskColour has returned, which keeps the window disabled
  // for as long as the prompt is open.
  RowDialogScope scope(notify);
  return ThemeRowPrompts(notify).AskColour(colour);
}

// ---------------------------------------------------------------------------------------------

wxPanelWithText::wxPanelWithText(wxWindow* parent, const wxString& text, bool framed)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "panel"), text(text), framed(framed) {
  SetMinClientSize(wxSize(60, 5));
  Bind(wxEVT_PAINT, &wxPanelWithText::OnPaint, this);
}

wxPanelWithText::wxPanelWithText(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "panel") {
  SetMinSize(ClientToWindowSize(wxSize(60, 5)));
}

wxColour wxPanelWithText::TextColourOn(const wxColour& background) {
  const int sum = background.Red() + background.Green() + background.Blue();
  // A grey of 128, 128, 128 sums to 384 and gets white text; 129, 128, 128 sums to 385 and gets
  // black.
  return sum < 385 ? *wxWHITE : *wxBLACK;
}

void wxPanelWithText::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextBackground(wxColour(0, 0, 0, 0));
  dc.SetTextForeground(TextColourOn(GetBackgroundColour()));
  const wxPoint origin = GetClientAreaOrigin();
  const wxSize client = GetClientSize();
  const wxSize extent = dc.GetTextExtent(text);
  // With origin 0, a client width of 60 and text 21 wide, x is (60 - 1 - 21) / 2 = 19. Text wider
  // than the panel starts at a negative offset and is cut on both sides.
  dc.DrawText(text, (2 * origin.x + client.x - 1 - extent.x) / 2, (2 * origin.y + client.y - 1 - extent.y) / 2);
  // Drawn last so that long text cannot cover the frame.
  if (framed) korThemes::DrawRectangleOutline(dc, wxRect(origin, client), *wxLIGHT_GREY);
}

// ---------------------------------------------------------------------------------------------

korThemes::Color wxColorPanelWithText::DUMMY_BLACK(0, 0, 0);

wxColorPanelWithText::wxColorPanelWithText(wxWindow* parent, wxWindow* owner, const wxString& text,
                                           korThemes::Color& colour)
    : wxPanelWithText(parent, text, false), owner(owner), colour(&colour) {
  SetCursor(wxCursor(wxCURSOR_HAND));
  SetBackgroundColour(korThemes::wxCol(colour));
  Bind(wxEVT_LEFT_UP, &wxColorPanelWithText::OnLeftButtonPressed, this);
}

// Leaves owner null and colour at DUMMY_BLACK, the two things IsPlaceholder tests, and binds no
// click handler.
wxColorPanelWithText::wxColorPanelWithText(wxWindow* parent) : wxPanelWithText(parent) {}

void wxColorPanelWithText::OnLeftButtonPressed(wxMouseEvent&) {
  // The handler is public and can be called without a click; this test keeps the shared
  // DUMMY_BLACK from being edited.
  if (IsPlaceholder()) return;
  korThemes::Color chosen = *colour;
  if (!ThemeRowAskColour(owner, chosen)) return;
  *colour = chosen;  // red, green and blue: a theme colour has no alpha
  QueueThemeChanged(owner);
  SetBackgroundColour(korThemes::wxCol(*colour));
  Refresh();
}

// ---------------------------------------------------------------------------------------------

bool ManageThemeApplicationItem::alternator = false;

const wxColour& ManageThemeApplicationItem::bg1() { return *wxWHITE; }

const wxColour& ManageThemeApplicationItem::bg2() {
  // Static because the function returns a reference, which has to stay valid after the call.
  static const wxColour grey(242, 242, 242, 255);
  return grey;
}

ManageThemeApplicationItem::ManageThemeApplicationItem(wxWindow* parent, wxWindow*, const wxString& label)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "panel") {
  // The flag is shared by all rows, so a row's shade depends on how many were built before it. A
  // page that must begin with white has to clear the flag first.
  SetBackgroundColour(alternator ? bg2() : bg1());
  alternator = !alternator;
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  SetSizer(sizer);
  // Proportion 1 gives the label all the spare width, which pushes the controls that derived rows
  // add later to the right edge.
  sizer->Add(new wxStaticText(this, wxID_STATIC, label), 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
}

ManageThemeApplicationColorItem::ManageThemeApplicationColorItem(wxWindow* parent, wxWindow* owner,
                                                                 const wxString& label, korThemes::Color& colour)
    : ManageThemeApplicationItem(parent, owner, label) {
  AddSwatch(new wxColorPanelWithText(this, owner, wxEmptyString, colour));
  // The inert second swatch gives a single-colour row as many columns as the gradient and pair
  // rows.
  AddSwatch(new wxColorPanelWithText(this));
}

ManageThemeApplicationColorItem::ManageThemeApplicationColorItem(wxWindow* parent, wxWindow* owner,
                                                                 const wxString& label, korThemes::Gradient& gradient)
    : ManageThemeApplicationItem(parent, owner, label) {
  AddSwatch(new wxColorPanelWithText(this, owner, wxEmptyString, gradient.start));
  AddSwatch(new wxColorPanelWithText(this, owner, wxEmptyString, gradient.finish));
}

ManageThemeApplicationColorItem::ManageThemeApplicationColorItem(wxWindow* parent, wxWindow* owner,
                                                                 const wxString& label, korThemes::ColorBgFg& pair)
    : ManageThemeApplicationItem(parent, owner, label) {
  AddSwatch(new wxColorPanelWithText(this, owner, _("Fg"), pair.foreground));
  AddSwatch(new wxColorPanelWithText(this, owner, _("Bg"), pair.background));
}

void ManageThemeApplicationColorItem::AddSwatch(wxPanelWithText* swatch) {
  // Proportion 0 keeps the swatch at its minimum width, while wxEXPAND lets it grow to the height
  // of the row.
  GetSizer()->Add(swatch, 0, wxEXPAND | wxALL, 2);
}

ManageThemeApplicationFontItem::ManageThemeApplicationFontItem(wxWindow* parent, wxWindow* owner,
                                                               const wxString& label, korThemes::Font& font)
    : ManageThemeApplicationItem(parent, owner, label), owner(owner), font(&font) {
  description = new wxStaticText(this, wxID_STATIC, wxEmptyString);
  description->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller());
  GetSizer()->Add(description, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  auto* change = new wxPanelWithText(this, "...", true);
  change->SetCursor(wxCursor(wxCURSOR_HAND));
  change->Bind(wxEVT_LEFT_UP, &ManageThemeApplicationFontItem::OnButtonChangeFontPressed, this);
  GetSizer()->Add(change, 0, wxEXPAND | wxALL, 2);
  auto* reset = new wxPanelWithText(this, "X", true);
  reset->SetCursor(wxCursor(wxCURSOR_HAND));
  reset->Bind(wxEVT_LEFT_UP, &ManageThemeApplicationFontItem::OnButtonDeleteFontPressed, this);
  GetSizer()->Add(reset, 0, wxEXPAND | wxALL, 2);
  // Comes last because it also lays out the row, which needs all the controls in the sizer.
  UpdateFontText();
}

void ManageThemeApplicationFontItem::UpdateFontText() {
  if (!*font) description->SetLabel(_("(Default Font)"));
  else description->SetLabel("(" + wxString::FromUTF8(font->face) + ", " + wxString::Format("%d", font->size) + "pt)");
  // The label's width changes with its text, so the buttons after it have to be placed again.
  Layout();
}

void ManageThemeApplicationFontItem::OnButtonChangeFontPressed(wxMouseEvent&) {
  korThemes::Font chosen = *font;
  if (!ThemeRowPrompts(owner).AskFont(chosen)) return;
  *font = chosen;
  UpdateFontText();
  QueueThemeChanged(owner);
}

// Resets without asking, and queues the change even when the font was already the default one.
void ManageThemeApplicationFontItem::OnButtonDeleteFontPressed(wxMouseEvent&) {
  *font = korThemes::Font();
  UpdateFontText();
  QueueThemeChanged(owner);
}
