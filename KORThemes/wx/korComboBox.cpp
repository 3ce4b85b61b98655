// The themed combo box (see korComboBox.h).
#include "korComboBox.h"

#include <wx/sizer.h>

#include "ThemeColorsCore.h"
#include "ThemeColorsWx.h"
#include "ThemeHooks.h"
#include "WidgetCss.h"
#include "korTextCtrl.h"

namespace korThemes {

wxIMPLEMENT_DYNAMIC_CLASS(korComboBox, wxComboBox);
wxIMPLEMENT_CLASS(korComboBoxOutlineContainer, wxPanel);

wxBEGIN_EVENT_TABLE(korComboBox, wxComboBox)
  EVT_WINDOW_DESTROY(korComboBox::OnWindowDestroy)
wxEND_EVENT_TABLE()

korComboBox::korComboBox() : ThemableControl(0), property_(0) {}

korComboBox::korComboBox(int context, wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, int count, const wxString choices[], long style)
    : wxComboBox(parent, id, value, pos, size, count, choices, style | wxBORDER_NONE),
      ThemableControl(context),
      property_(context) {
  ApplyThemeLocal();
}

korComboBox::korComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, int count, const wxString choices[], long style)
    : korComboBox(0, parent, id, value, pos, size, count, choices, style) {}

korComboBox::korComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, const wxArrayString& choices, long style)
    : korComboBox(0, parent, id, value, pos, size, choices, style) {}

korComboBox::korComboBox(int context, wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, const wxArrayString& choices, long style)
    : wxComboBox(parent, id, value, pos, size, choices, style | wxBORDER_NONE),
      ThemableControl(context),
      property_(context) {
  ApplyThemeLocal();
}

void korComboBox::ApplyTheme() {
  if (container_) {
    container_->SetBackgroundColour(
        wxCol(IsEnabled() ? property_.border : GetDisabledColor(this, property_.border)));
    container_->Refresh(false);
  }
  ApplyThemeLocal();
}

void korComboBox::ApplyThemeLocal() {
  if (!GetHandle()) return;
  const Color& back = property_.fieldBackground;
  Color text = property_.fieldText, top = property_.buttonBackground.finish,
        bottom = property_.buttonBackground.start, arrow = property_.buttonText;
  if (!IsEnabled())
    for (Color* colour : {&text, &top, &bottom, &arrow}) *colour = colour->BlendTo(back, kDisabledBlend);
  const std::string none =
      " border-style: none; border-width: 0; border-radius: 0; outline-style: none; outline-width: 0;"
      " box-shadow: none; text-shadow: none; -gtk-icon-shadow: none;";
  std::string css;
  for (const char* state : {"", ":focus", ":disabled", ":backdrop", ":hover", ":active", ":checked"}) {
    const std::string s = state;
    css += "entry" + s + ", entry" + s + " text { color: " + text.GetString() + "; caret-color: " +
           text.GetString() + "; background-color: " + back.GetString() + "; background-image: none;" + none + " }\n";
    css += "button" + s + " { color: " + arrow.GetString() + "; background-color: " + bottom.GetString() +
           "; background-image: linear-gradient(to top, " + bottom.GetString() + ", " + top.GetString() + ");" + none +
           " }\n";
    css += "arrow" + s + ", button" + s + " arrow { color: " + arrow.GetString() + "; -gtk-icon-shadow: none; }\n";
    css += "combobox" + s + " {" + none + " }\n";
  }
  css += "button box, button cellview { background-color: transparent; background-image: none; }\n"
         "entry { padding-left: 2px; padding-right: 2px; }\n";
  SetWidgetCss(this, css);
  Refresh(false);
}

bool korComboBox::Enable(bool enable) {
  const bool changed = wxWindowBase::Enable(enable);
  ApplyTheme();
  return changed;
}

void korComboBox::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

korComboBoxOutlineContainer::korComboBoxOutlineContainer(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxPanel(parent, id, wxDefaultPosition, size, wxCLIP_CHILDREN | wxBORDER_NONE | wxTAB_TRAVERSAL) {}

korComboBoxOutlineContainer::korComboBoxOutlineContainer(int context, wxWindow* parent, wxWindowID id,
                                                         const wxString& value, const wxPoint& pos,
                                                         const wxSize& size, int count, const wxString choices[],
                                                         long style)
    : wxPanel(parent, wxID_ANY, pos, size, wxCLIP_CHILDREN | wxBORDER_NONE | wxTAB_TRAVERSAL) {
  combo_ = new korComboBox(context, this, id, value, wxDefaultPosition, wxDefaultSize, count, choices, style);
  Init();
}

korComboBoxOutlineContainer::korComboBoxOutlineContainer(int context, wxWindow* parent, wxWindowID id,
                                                         const wxString& value, const wxPoint& pos,
                                                         const wxSize& size, const wxArrayString& choices,
                                                         long style)
    : wxPanel(parent, wxID_ANY, pos, size, wxCLIP_CHILDREN | wxBORDER_NONE | wxTAB_TRAVERSAL) {
  combo_ = new korComboBox(context, this, id, value, wxDefaultPosition, wxDefaultSize, choices, style);
  Init();
}

korComboBoxOutlineContainer::korComboBoxOutlineContainer(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                         const wxSize& size, long style)
    : wxPanel(parent, wxID_ANY, pos, size, wxCLIP_CHILDREN | wxBORDER_NONE | wxTAB_TRAVERSAL) {
  combo_ = new korComboBox(0, this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, style);
  Init();
}

void korComboBoxOutlineContainer::Init(korComboBox* combo) {
  combo_ = combo;
  Init();
}

void korComboBoxOutlineContainer::Init() {
  if (!combo_) return;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(combo_, 1, wxEXPAND | wxALL, 1);
  combo_->SetContainer(this);
  SetSizer(sizer);
  SetOutlineColour(this, combo_->GetProperty().border);
}

}  // namespace korThemes
