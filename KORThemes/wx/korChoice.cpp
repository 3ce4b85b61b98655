// The themed choice (see korChoice.h).
#include "korChoice.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/menu.h>

#include "Theme.h"
#include "ThemeColorsCore.h"
#include "ThemeColorsWx.h"
#include "ThemeHooks.h"
#include "ThemeLibrary.h"

namespace korThemes {

wxIMPLEMENT_DYNAMIC_CLASS(korChoice, wxControlWithItems);

wxBEGIN_EVENT_TABLE(korChoice, wxControlWithItems)
  EVT_PAINT(korChoice::OnPaint)
  EVT_ERASE_BACKGROUND(korChoice::OnEraseBackground)
  EVT_LEFT_DOWN(korChoice::OnMouse)
  EVT_KEY_DOWN(korChoice::OnKey)
  EVT_SET_FOCUS(korChoice::OnFocus)
  EVT_KILL_FOCUS(korChoice::OnFocus)
  EVT_WINDOW_DESTROY(korChoice::OnWindowDestroy)
wxEND_EVENT_TABLE()

korChoice::korChoice() : ThemableControl(0), property_(0) {}

korChoice::korChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, int count,
                     const wxString choices[], long style)
    : korChoice(0, parent, id, pos, size, wxArrayString(count, choices), style) {}

korChoice::korChoice(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, int count,
                     const wxString choices[], long style)
    : korChoice(context, parent, id, pos, size, wxArrayString(count, choices), style) {}

korChoice::korChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const wxArrayString& choices, long style)
    : korChoice(0, parent, id, pos, size, choices, style) {}

korChoice::korChoice(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const wxArrayString& choices, long style)
    : ThemableControl(context), property_(context) {
  wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE | wxWANTS_CHARS, wxDefaultValidator, "choice");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Init(choices);
  SetInitialSize(size);
}

korChoice::~korChoice() { Clear(); }

void korChoice::Init(const wxArrayString& choices) {
  if (!choices.empty()) Append(choices);
}

wxString korChoice::GetString(unsigned int n) const { return n < items_.size() ? items_[n] : wxString(); }

void korChoice::SetString(unsigned int n, const wxString& text) {
  if (n >= items_.size()) return;
  items_[n] = text;
  Refresh(false);
}

void korChoice::SetSelection(int n) {
  selection_ = n >= 0 && n < static_cast<int>(items_.size()) ? n : wxNOT_FOUND;
  Refresh(false);
}

int korChoice::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                             wxClientDataType type) {
  const unsigned int count = items.GetCount();
  for (unsigned int i = 0; i < count; ++i) {
    items_.insert(items_.begin() + pos + i, items[i]);
    clientData_.insert(clientData_.begin() + pos + i, nullptr);
    AssignNewItemClientData(pos + i, clientData, i, type);
  }
  if (selection_ != wxNOT_FOUND && selection_ >= static_cast<int>(pos)) selection_ += static_cast<int>(count);
  InvalidateBestSize();
  Refresh(false);
  return static_cast<int>(pos + count - 1);
}

void korChoice::DoClear() {
  items_.clear();
  clientData_.clear();
  selection_ = wxNOT_FOUND;
  Refresh(false);
}

void korChoice::DoDeleteOneItem(unsigned int n) {
  items_.erase(items_.begin() + n);
  clientData_.erase(clientData_.begin() + n);
  if (selection_ == static_cast<int>(n))
    selection_ = wxNOT_FOUND;
  else if (selection_ > static_cast<int>(n))
    --selection_;
  Refresh(false);
}

wxSize korChoice::DoGetBestSize() const {
  wxClientDC dc(const_cast<korChoice*>(this));
  dc.SetFont(GetFont());
  int widest = 0, height = dc.GetTextExtent("Ay").y;
  for (const wxString& item : items_) widest = std::max(widest, dc.GetTextExtent(item).x);
  const int space = dc.GetTextExtent(" ").x;
  return wxSize(widest + 7 * space + 2, std::max(height + 8, GetComboBoxHeight()));
}

void korChoice::SelectByUser(int n) {
  if (n < 0 || n >= static_cast<int>(items_.size()) || n == selection_) return;
  SetSelection(n);
  wxCommandEvent event(wxEVT_CHOICE, GetId());
  event.SetEventObject(this);
  event.SetInt(n);
  event.SetString(items_[n]);
  if (HasClientObjectData())
    event.SetClientObject(GetClientObject(n));
  else if (HasClientUntypedData())
    event.SetClientData(GetClientData(n));
  ProcessWindowEvent(event);
}

void korChoice::ShowList() {
  if (items_.empty() || !IsEnabled()) return;
  wxMenu menu;
  for (size_t i = 0; i < items_.size(); ++i) {
    wxString label = items_[i];
    label.Replace("&", "&&");  // shown as written, no mnemonics
    menu.AppendCheckItem(wxID_HIGHEST + 1 + static_cast<int>(i), label);
    if (static_cast<int>(i) == selection_) menu.Check(wxID_HIGHEST + 1 + static_cast<int>(i), true);
  }
  // The list opens with the current item highlighted, so that the arrow keys move on from it
  // as in the toolkit's choice.
  const int current = selection_;
  menu.Bind(wxEVT_MENU_OPEN, [&menu, current](wxMenuEvent& event) {
    wxMenuItem* item = current >= 0 ? menu.FindItem(wxID_HIGHEST + 1 + current) : nullptr;
    if (item && menu.m_menu && item->GetMenuItem())
      gtk_menu_shell_select_item(GTK_MENU_SHELL(menu.m_menu), item->GetMenuItem());
    event.Skip();
  });
  const int picked = GetPopupMenuSelectionFromUser(menu, wxPoint(0, GetClientSize().y));
  if (picked != wxID_NONE) SelectByUser(picked - wxID_HIGHEST - 1);
}

void korChoice::OnMouse(wxMouseEvent& event) {
  SetFocus();
  ShowList();
  event.Skip(false);
}

void korChoice::OnKey(wxKeyEvent& event) {
  const int last = static_cast<int>(items_.size()) - 1;
  switch (event.GetKeyCode()) {
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_F4:
      ShowList();
      return;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      if (event.AltDown()) return ShowList();
      SelectByUser(selection_ == wxNOT_FOUND ? 0 : std::min(selection_ + 1, last));
      return;
    case WXK_UP:
    case WXK_NUMPAD_UP:
      SelectByUser(selection_ == wxNOT_FOUND ? 0 : std::max(selection_ - 1, 0));
      return;
    case WXK_HOME:
      SelectByUser(0);
      return;
    case WXK_END:
      SelectByUser(last);
      return;
    case WXK_TAB:
      Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
      return;
    default:
      event.Skip();
  }
}

void korChoice::OnFocus(wxFocusEvent& event) {
  Refresh(false);
  event.Skip();
}

void korChoice::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetFont(GetFont());
  Paint(dc, property_, this, true);
}

void korChoice::OnEraseBackground(wxEraseEvent& event) {
  if (ThemeLibrary::IsCurrentClassicTheme()) event.Skip();
}

void korChoice::Paint(wxDC& dc, ThemePropertyComboBox& property, wxControlWithItems* control, bool frame) {
  const wxPoint origin = control->GetClientAreaOrigin();
  const wxSize size = control->GetClientSize();
  const bool enabled = control->IsEnabled();
  const Color parent = GetParentPanelBgColor(control);
  auto shown = [&](const Color& colour) { return wxCol(enabled ? colour : GetDisabledColor(parent, colour)); };

  const int selection = control->GetSelection();
  const wxString label = selection >= 0 && selection < static_cast<int>(control->GetCount())
                             ? control->GetString(static_cast<unsigned int>(selection))
                             : wxString();
  const wxRect r(-origin.x - 1, -origin.y - 1, size.x + 2 * origin.x + 1, size.y + 2 * origin.y);
  dc.SetPen(*wxTRANSPARENT_PEN);
  // The field stops one row short of the bottom; that row shows what is behind the control
  // rather than whatever the window held before.
  dc.SetBrush(wxBrush(wxCol(parent)));
  dc.DrawRectangle(wxRect(wxPoint(0, 0), size));
  dc.SetBrush(wxBrush(shown(property.fieldBackground)));
  dc.DrawRectangle(r);

  const int s = dc.GetTextExtent(" ").x;
  const wxRect arrows(r.x + r.width - 4 * s - (frame ? 1 : 0), r.y, 4 * s, r.height);
  PaintButton(dc, arrows, shown(property.buttonText));

  dc.SetTextBackground(wxColour(0, 0, 0, 0));
  dc.SetTextForeground(shown(property.fieldText));
  const wxString fitted = ChopText(dc, label, r.width - 7 * s);
  const int textHeight = dc.GetTextExtent(fitted.empty() ? wxString("Ay") : fitted).y;
  dc.DrawText(fitted, r.x + 3 * s, (2 * r.y + r.height - 1) / 2 - textHeight / 2);

  if (frame) {
    const Theme* theme = ThemeLibrary::GetPtr() ? ThemeLibrary::GetPtr()->GetCurrent() : nullptr;
    const bool focused = wxWindow::FindFocus() == control;
    const wxColour pen = focused && theme ? wxCol(theme->windowLayout.focusRectangle.GetColor()) : shown(property.border);
    dc.SetPen(wxPen(pen, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r);
  }
}

void korChoice::ArrowBoxes(const wxSize& area, wxRect& upper, wxRect& lower) {
  upper = wxRect(4, 3, area.x - 8, area.y / 2 - 4);
  lower = wxRect(wxPoint(4, area.y / 2 + 2), wxPoint(area.x - 5, area.y - 4));
  for (wxRect* box : {&upper, &lower})
    if (box->width % 2 == 0) --box->width;
}

void korChoice::PaintButton(wxDC& dc, const wxRect& a, const wxColour& colour) {
  wxRect u, l;
  ArrowBoxes(a.GetSize(), u, l);
  // Drawn on the pixel grid the way the rest of the control is, so the heads stay crisp.
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(colour));
  const wxPoint up[] = {{a.x + u.GetRight(), a.y + u.GetBottom()},
                        {a.x + (2 * u.x + u.width - 1) / 2, a.y + u.y},
                        {a.x + u.x, a.y + u.GetBottom()}};
  const wxPoint down[] = {{a.x + l.GetRight(), a.y + l.y},
                          {a.x + (2 * l.x + l.width - 1) / 2, a.y + l.GetBottom()},
                          {a.x + l.x, a.y + l.y}};
  dc.DrawPolygon(3, up, 0, 0, wxODDEVEN_RULE);
  dc.DrawPolygon(3, down, 0, 0, wxODDEVEN_RULE);
}

void korChoice::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
