// The application's own menu bar.
#include "twAppMenuBar.h"

#include <wx/intl.h>
#include <wx/menu.h>

// Each menu passes to its parent through AppendSubMenu or Append, so deleting the returned bar
// frees the whole tree and nothing has to be deleted here.
wxMenuBar* twCreateAppMenuBar() {
  auto* bar = new wxMenuBar;
  auto* session = new wxMenu;
  auto* newSession = new wxMenu;
  const struct {
    int id;
    const char* label;
  } kNew[] = {{30055, "Text"},   {30056, "3-Way Text"}, {30057, "Binary (fast)"},
              {30058, "Binary (smart)"}, {30059, "Folder"}, {30060, "3-Way Folder"}};
  // The table holds the labels untranslated; they are looked up at each call, so a new bar follows
  // the language active at that moment.
  for (const auto& item : kNew) newSession->Append(item.id, wxGetTranslation(item.label));
  session->AppendSubMenu(newSession, _("New Session"));
  session->AppendSeparator();
  auto* define = new wxMenu;
  define->Append(30061, _("Text Session"));
  define->AppendSeparator();
  define->Append(30062, _("Binary (fast) Session"));
  define->Append(30063, _("Binary (smart) Session"));
  define->AppendSeparator();
  define->Append(30064, _("Folder Session"));
  session->AppendSubMenu(define, _("Define New Session"));
  session->AppendSeparator();
  // The stock id lets wxWidgets move this item to the application menu on macOS.
  session->Append(wxID_ABOUT, _("About TwinlensX..."));
  bar->Append(session, _("&Session"));
  auto* window = new wxMenu;
  window->AppendSeparator();
  bar->Append(window, _("&Window"));
  auto* help = new wxMenu;
  help->Append(kTwAppHelpIndex, _("Index"));
  help->AppendSeparator();
  help->Append(kTwAppHelpForums, _("User Forums/Support"));
  bar->Append(help, _("&Help"));
  return bar;
}
