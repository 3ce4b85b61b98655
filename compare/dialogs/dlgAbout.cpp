// The compare program's About box.
#include "dlgAbout.h"

#include <cstdlib>

#include <wx/collpane.h>
#include <wx/hyperlink.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "twAppHelpers.h"
#include "twDialogImages.h"

// Creating the dialog by class name uses the default constructor, which only runs Init, so Create
// must follow before the controls exist.
wxIMPLEMENT_DYNAMIC_CLASS(dlgAbout, twDialog);

// Each handler skips its event, so the base class still processes it. Without the skip in the
// close handler, the default closing would not run.
wxBEGIN_EVENT_TABLE(dlgAbout, twDialog)
  EVT_INIT_DIALOG(dlgAbout::OnInitDialog)
  EVT_CLOSE(dlgAbout::OnCloseWindow)
  EVT_WINDOW_CREATE(dlgAbout::OnCreate)
  EVT_WINDOW_DESTROY(dlgAbout::OnDestroy)
wxEND_EVENT_TABLE()

namespace {

// A key that GetBitmapResource compares with the requested name; it is not opened as a path here.
const char* const kProgramImage = "../resources/twx.xpm";

// The site serves as both link text and target, while the licence address is only the target of a
// link labelled "License".
struct Credit {
  const char* name;
  const char* site;
  const char* licence;
};

// The libraries the program uses; shown in English in every language.
const Credit kCredits[] = {
    {"wxWidgets", "https://www.wxwidgets.org", "https://www.wxwidgets.org/about/licence/"},
    {"cURL", "https://curl.se", "https://curl.se/docs/copyright.html"},
    {"libssh2", "https://www.libssh2.org", "https://www.libssh2.org/license.html"},
    {"OpenSSL", "https://www.openssl.org", "https://www.openssl.org/source/license.html"},
};

const char* const kProductSite = "https://www.quillmark.org/twinlens";
const char* const kContactPage = "https://www.quillmark.org/contact";

}  // namespace

wxString GetBuildTime() {
  const char* stamp = __DATE__ ", " __TIME__;
  wchar_t wide[64] = {};
  // The limit of 63 keeps the last of the 64 zeroed elements as a terminator; the stamp takes 21
  // characters.
  const size_t n = std::mbstowcs(wide, stamp, 63);
  // A failed conversion returns the largest size_t, which must not be used as a length. The result
  // is then empty, and the build line shows no time.
  if (n == static_cast<size_t>(-1) || n == 0) return wxString();
  return wxString(wide, n);
}

dlgAbout::dlgAbout(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                   long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

void dlgAbout::Init() {
  m_version = nullptr;
  m_build = nullptr;
  m_description = nullptr;
}

bool dlgAbout::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style) {
  // The callback must have run when this call returns, because m_version and m_build are null
  // until CreateControls sets them and are dereferenced below.
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  const wxIcon icon = GetIconResource("..resources/twx_xpm");
  if (icon.IsOk()) SetIcon(icon);
  const wxString version = twAppHelpers::GetAppVersion();
  // The control's own text is the format: "Version %s" with version 1.2 becomes "Version 1.2". A
  // translation must therefore keep the single %s, here and in the build line.
  m_version->SetValue(wxString::Format(m_version->GetValue(), version));
  m_build->SetValue(wxString::Format(m_build->GetValue(), GetBuildTime()));
  return true;
}

void dlgAbout::CreateControls() {
  auto* top = new wxFlexGridSizer(2, 1, 0, 0);
  SetSizer(top);

  auto* header = new wxBoxSizer(wxHORIZONTAL);
  top->Add(header, 0, wxEXPAND | wxALL, 5);
  auto* image = new wxStaticBitmap(this, wxID_STATIC, wxNullBitmap);
  header->Add(image, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
  auto* names = new wxBoxSizer(wxVERTICAL);
  header->Add(names, 1, wxEXPAND | wxALL, 5);
  auto* edition = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
  names->Add(edition, 1, wxEXPAND | wxALL, 5);
  m_version = new wxTextCtrl(this, ID_ABOUT_VERSION, wxEmptyString, wxDefaultPosition, wxSize(250, -1),
                             wxTE_READONLY | wxBORDER_NONE);
  names->Add(m_version, 1, wxALL, 5);
  m_build = new wxTextCtrl(this, ID_ABOUT_BUILD, _("Created: %s"), wxDefaultPosition, wxSize(250, -1),
                           wxTE_READONLY | wxBORDER_NONE);
  names->Add(m_build, 1, wxALL, 5);

  auto* lower = new wxBoxSizer(wxVERTICAL);
  top->Add(lower, 0, wxEXPAND | wxALL, 5);
  m_description = new wxStaticText(this, wxID_STATIC, wxEmptyString);
  lower->Add(m_description, 0, wxEXPAND | wxALL, 10);
  const wxString copyright = _("Copyright (C) The Quillmark developers. All rights reserved.");
  auto* copyrightText = new wxStaticText(this, wxID_STATIC, copyright);
  lower->Add(copyrightText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  lower->Add(new wxHyperlinkCtrl(this, ID_ABOUT_WEBSITE, kProductSite, kProductSite), 0,
             wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  lower->Add(new wxHyperlinkCtrl(this, ID_ABOUT_CONTACT, _("Contact Us"), kContactPage), 0,
             wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  lower->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* pane = new wxCollapsiblePane(this, ID_ABOUT_LICENSED, _("Licensed Software"));
  lower->Add(pane, 0, wxEXPAND | wxALL, 5);

  // Contents of a collapsible pane must be children of its inner window, not of the pane itself,
  // to fold away with it.
  wxWindow* inside = pane->GetPane();
  auto* paneSizer = new wxBoxSizer(wxVERTICAL);
  inside->SetSizer(paneSizer);
  paneSizer->Add(new wxStaticText(inside, wxID_STATIC, _("Twinlens uses software from the following projects:")), 0,
                 wxEXPAND | wxALL, 5);
  // Zero rows lets the grid grow with the credits: three cells each, so four credits fill four
  // rows.
  auto* grid = new wxFlexGridSizer(0, 3, 0, 0);
  paneSizer->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 10);
  // Each credit takes two consecutive ids, from 12152 and 12153 for the first to 12158 and 12159
  // for the fourth. A fifth would go past the range noted in the header.
  int id = ID_ABOUT_FIRST_CREDIT_LINK;
  for (const Credit& credit : kCredits) {
    // The credits stay in English in every language.
    grid->Add(new wxStaticText(inside, wxID_STATIC, credit.name), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxHyperlinkCtrl(inside, id++, credit.site, credit.site), 0, wxALIGN_CENTER | wxALL, 5);
    grid->Add(new wxHyperlinkCtrl(inside, id++, "License", credit.licence), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  }
  top->AddGrowableCol(0);

  // The button-face colour makes the borderless read-only fields look like labels, though their
  // text can still be selected and copied.
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  m_version->SetBackgroundColour(face);
  m_build->SetBackgroundColour(face);
  image->SetBitmap(GetBitmapResource(kProgramImage));
  m_version->SetValue(_("Version %s"));
  m_description->SetLabel(
      _("TwinlensX Lite compares two or three text files line by line and shows their differences side by side."));
  // Wrap breaks the label's current text into lines at most 350 pixels wide, so it has to come
  // after SetLabel.
  m_description->Wrap(350);
  edition->SetLabel(_("TwinlensX Lite"));
}

// An unknown name gives a null bitmap. For the program image, a scale of 125 selects 32 and a
// scale of 150 selects 64.
wxBitmap dlgAbout::GetBitmapResource(const wxString& name) {
  if (name != kProgramImage) return wxNullBitmap;
  return twCommandBitmap(kTwProductImageCommand, twDialogScalePercent() < 150 ? 32 : 64);
}

// Every name gives an invalid icon, so the IsOk test in Create fails and SetIcon is not called.
wxIcon dlgAbout::GetIconResource(const wxString&) { return wxNullIcon; }
