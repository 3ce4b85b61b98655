// The prompt for a password or key pass phrase that a connection needs.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace kor {

// Asks for a hidden text; empty when the user cancels.
wxString PasswordOrPassphrasePrompt(wxWindow* parent, bool passphrase);

}  // namespace kor
