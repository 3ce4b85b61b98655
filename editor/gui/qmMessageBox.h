// The editor's message box. GTK's own message dialog draws no picture for its icon, so the
// editor's boxes are the toolkit's generic ones, which show the editor's pictures (the warning
// sign, the error and question marks) through its art provider.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

class wxWindow;

// Shows `message` with the buttons and icon of `style` (wxOK, wxYES_NO, wxCANCEL, wxICON_...).
// Returns wxOK, wxYES, wxNO or wxCANCEL, as wxMessageBox does.
int qmMessageBox(const wxString& message, const wxString& caption = "Quillmark", long style = wxOK,
                 wxWindow* parent = nullptr);
