// The "save changes" alert of a modified document and the file a frame's title represents.
#pragma once
#include <wx/frame.h>
#include <wx/string.h>

// Shows a warning alert with the buttons the style asks for, in this order: "Save" (wxYES),
// "Cancel" (wxCANCEL), "Don't Save" (wxNO). Returns wxYES, wxNO or wxCANCEL (also when the
// alert is closed another way). The parent is not used: the alert is application-modal.
int ModifiedPrompt(wxString message, wxString title, long style, wxWindow* parent);
// A non-empty path makes the frame's title the file's name; an empty path leaves the title.
void SetFrameTitleFileName(wxFrame* frame, const wxString& path);
