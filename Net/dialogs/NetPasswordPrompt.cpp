// The password and pass-phrase prompt.
#include "NetPasswordPrompt.h"

#include <wx/intl.h>
#include <wx/textdlg.h>

namespace kor {

wxString PasswordOrPassphrasePrompt(wxWindow* parent, bool passphrase) {
  const wxString message = passphrase ? _("Passphrase:") : _("Password:");
  const wxString caption = passphrase ? _("Passphrase") : _("Password");
  return wxGetPasswordFromUser(message, caption, wxEmptyString, parent, wxDefaultCoord, wxDefaultCoord, true);
}

}  // namespace kor
