// The modified-document alert and the frame title of a file.
#include "qmDocumentPrompts.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

// Every button ends the modal loop with its own window id, and the switch at the end turns that id
// into the matching style flag.
int ModifiedPrompt(wxString message, wxString title, long style, wxWindow*) {
  wxDialog alert(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(new wxStaticBitmap(&alert, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
           wxALL, 10);
  top->Add(new wxStaticText(&alert, wxID_ANY, message), 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // Fixed labels, in the order of the platform's alert.
  const struct {
    long bit;
    int id;
    const char* label;
  } kinds[] = {{wxYES, wxID_YES, "Save"}, {wxCANCEL, wxID_CANCEL, "Cancel"}, {wxNO, wxID_NO, "Don't Save"}};
  for (const auto& k : kinds) {
    // With wxYES_NO | wxCANCEL, as AskSaveChanges passes, all three buttons are made; with
    // wxYES_NO alone, Cancel is skipped.
    if (!(style & k.bit)) continue;
    auto* button = new wxButton(&alert, k.id, wxString::FromUTF8(k.label));
    // The id is copied because k is gone once the loop ends; the alert outlives its buttons'
    // handlers, so a reference will do.
    button->Bind(wxEVT_BUTTON, [&alert, id = k.id](wxCommandEvent&) { alert.EndModal(id); });
    buttons->Add(button, 0, wxALL, 5);
  }
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(top, 1, wxEXPAND);
  all->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  alert.SetSizerAndFit(all);
  // Without a Cancel button, wxID_NONE keeps Esc from standing in for another button.
  alert.SetEscapeId(style & wxCANCEL ? wxID_CANCEL : wxID_NONE);
  if (style & wxYES) alert.SetAffirmativeId(wxID_YES);
  alert.CentreOnScreen();
  switch (alert.ShowModal()) {
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    // Anything but an explicit yes or no counts as cancel, so an unexpected close never discards
    // changes.
    default: return wxCANCEL;
  }
}

void SetFrameTitleFileName(wxFrame* frame, const wxString& path) {
  if (!frame || !frame->GetHandle() || path.empty()) return;
  // For example, "/home/notes.txt" gives "notes.txt".
  frame->SetTitle(wxFileName(path).GetFullName());
}
