// The compare program's About box: image, edition, version, build time, description, links
// and the libraries it uses. No buttons: the close box or Escape closes it.
#pragma once
#include "twDialog.h"

class wxTextCtrl;
class wxStaticText;

enum : int {
  ID_DLGABOUT = 10397,
  ID_ABOUT_VERSION = 10413,
  ID_ABOUT_BUILD = 10414,
  ID_ABOUT_WEBSITE = 12150,
  ID_ABOUT_CONTACT = 12148,
  ID_ABOUT_LICENSED = 12151,
  ID_ABOUT_FIRST_CREDIT_LINK = 12152,  // then two links per library, up to 12159
};

// The command whose image stands for the compare product.
constexpr int kTwProductImageCommand = 30221;

// The compile date and time of the program, "Sep 21 2016, 10:09:05".
wxString GetBuildTime();

class dlgAbout : public twDialog {
 public:
  static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

  dlgAbout() { Init(); }
  dlgAbout(wxWindow* parent, wxWindowID id = ID_DLGABOUT, const wxString& caption = _("About..."),
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);

  void Init();
  bool Create(wxWindow* parent, wxWindowID id = ID_DLGABOUT, const wxString& caption = _("About..."),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);
  void CreateControls();

  wxBitmap GetBitmapResource(const wxString& name);
  wxIcon GetIconResource(const wxString& name);
  static bool ShowToolTips() { return true; }

 private:
  void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
  void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }
  void OnCreate(wxWindowCreateEvent& event) { event.Skip(); }
  void OnDestroy(wxWindowDestroyEvent& event) { event.Skip(); }

  wxTextCtrl* m_version;
  wxTextCtrl* m_build;
  wxStaticText* m_description;

  wxDECLARE_DYNAMIC_CLASS(dlgAbout);
  wxDECLARE_EVENT_TABLE();
};
