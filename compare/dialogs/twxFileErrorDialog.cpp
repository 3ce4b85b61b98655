// The compare program's file error notice.
#include "twxFileErrorDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "twConfig.h"
#include "twDialog.h"
#include "twDialogImages.h"

// Tells the user that a file or folder cannot be opened, or shows a first line the caller
// supplies, and records whether the message should appear again. The kind steers everything: it
// selects the first line, decides whether Cancel is offered, and picks the configuration setting
// that the check box changes. It must be set before Create, because CreateControls reads it once
// while building the window. Both button handlers store the choice and end the modal loop
// themselves.
wxIMPLEMENT_DYNAMIC_CLASS(twxFileErrorDialog, wxDialog);

wxBEGIN_EVENT_TABLE(twxFileErrorDialog, wxDialog)
  EVT_BUTTON(wxID_OK, twxFileErrorDialog::OnOK)
  EVT_BUTTON(wxID_CANCEL, twxFileErrorDialog::OnCancel)
wxEND_EVENT_TABLE()

twxFileErrorDialog::twxFileErrorDialog() { Init(); }

// The kind set in the initializer list survives Init, which resets the control pointers and the
// file name but not the kind or the first line.
twxFileErrorDialog::twxFileErrorDialog(wxWindow* parent, wxWindowID id, int kind, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
    : m_kind(kind) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

// The name is assigned between the two calls: Init would clear it if it came earlier, and Create
// copies it into its label.
twxFileErrorDialog::twxFileErrorDialog(wxWindow* parent, const wxString& fileName, wxWindowID id, int kind,
                                       const wxString& caption, const wxPoint& pos, const wxSize& size, long style) {
  Init();
  m_fileNameText = fileName;
  m_kind = kind;
  Create(parent, id, caption, pos, size, style);
}

twxFileErrorDialog::twxFileErrorDialog(wxWindow* parent, wxWindowID id, int kind, const wxString& firstLine,
                                       const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
    : m_kind(kind), m_firstLine(firstLine) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

void twxFileErrorDialog::Init() {
  m_fileName = nullptr;
  m_doNotShow = nullptr;
  m_ok = nullptr;
  m_cancel = nullptr;
  m_fileNameText.clear();
}

bool twxFileErrorDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style) {
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  return true;
}

// Kind 1 gives "Cannot open file:" and kind 2 "Cannot open folder:", each joined from two
// translated parts. Kind 3 returns the caller's text untranslated, and any other kind gives the
// opening words alone.
wxString twxFileErrorDialog::FirstLineFor(int kind, const wxString& firstLine) {
  switch (kind) {
    case 1:
      return _("Cannot open ") + _("file:");
    case 2:
      return _("Cannot open ") + _("folder:");
    case 3:
      return firstLine;
    default:
      return _("Cannot open ");
  }
}

// Some controls start out empty and get their label or picture near the end. All of that still
// happens before twCreateDialogWindow reads the sizer, so the window is sized for the real texts.
void twxFileErrorDialog::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* upper = new wxBoxSizer(wxHORIZONTAL);
  top->Add(upper, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* iconColumn = new wxBoxSizer(wxVERTICAL);
  upper->Add(iconColumn, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* icon = new wxStaticBitmap(this, wxID_STATIC, wxNullBitmap, wxDefaultPosition, wxSize(34, 34), 0);
  iconColumn->Add(icon, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* textColumn = new wxBoxSizer(wxVERTICAL);
  upper->Add(textColumn, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* firstLine = new wxStaticText(this, wxID_STATIC, wxEmptyString);
  textColumn->Add(firstLine, 0, wxALL, 5);
  textColumn->Add(5, 3, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_fileName = new wxStaticText(this, wxID_STATIC, wxEmptyString);
  textColumn->Add(m_fileName, 0, wxALL, 5);
  textColumn->Add(5, 3, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* mayNotExist = new wxStaticText(this, wxID_STATIC, _("It may not exist or it may be locked by another program."));
  textColumn->Add(mayNotExist, 0, wxALL, 5);

  auto* lower = new wxBoxSizer(wxHORIZONTAL);
  top->Add(lower, 1, wxEXPAND | wxALL, 5);
  m_doNotShow = new wxCheckBox(this, ID_TWXFILEERROR_DONT_SHOW, wxEmptyString);
  m_doNotShow->SetValue(false);
  lower->Add(m_doNotShow, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The check box is item 0 of this row and the two spacers are items 1 and 2, which the removal
  // by index below relies on. Kind 3 drops item 2 and keeps the 50 pixel spacer; other kinds drop
  // item 1 and keep the 100 pixel one. Another item added ahead of them would shift these numbers.
  lower->Add(50, 5, 1, 0, 0);
  lower->Add(100, 5, 1, 0, 0);
  m_ok = new wxButton(this, wxID_OK, _("OK"));
  lower->Add(m_ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
  lower->Add(m_cancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  m_doNotShow->SetLabel(_("Do not show this message again"));
  icon->SetBitmap(twNamedBitmap("ICON_INFORM"));
  firstLine->SetLabel(FirstLineFor(m_kind, m_firstLine));
  m_fileName->SetLabel(m_fileNameText);
  // One of the two stretching spacers goes: with Cancel hidden the OK button stands further right.
  lower->Remove(m_kind == 3 ? 2 : 1);
  // Sizers leave out hidden windows, so the hidden text or button takes no room in the layout.
  if (m_kind == 3) {
    mayNotExist->Hide();
    m_cancel->Show();
  } else {
    m_cancel->Hide();
  }
  // Focus on OK lets the keyboard dismiss the notice without first leaving the check box.
  m_ok->SetFocus();
}

// Needs the controls, so it may be called only after Create. It changes the label but not
// m_fileNameText.
void twxFileErrorDialog::SetFileName(const wxString& name) {
  m_fileName->SetLabel(name);
  // The name is measured in the dialog's own font, and line breaks count: the widest line decides.
  // A name 400 pixels wide asks for a content width of at least 500, leaving room for borders.
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int width = dc.GetMultiLineTextExtent(name).GetWidth();
  if (GetSizer()) {
    GetSizer()->SetMinSize(wxSize(width + 100, -1));
    GetSizer()->Fit(this);
  }
  // Fitting may have changed the size, so the dialog is centred afresh.
  Centre(wxBOTH);
}

wxBitmap twxFileErrorDialog::GetBitmapResource(const wxString&) { return wxNullBitmap; }
wxIcon twxFileErrorDialog::GetIconResource(const wxString&) { return wxNullIcon; }

// The settings mean "show", the reverse of the check box: ticked stores false, unticked stores
// true. The value is written on every OK, not just when the box is ticked.
void twxFileErrorDialog::OnOK(wxCommandEvent&) {
  const bool show = !m_doNotShow->GetValue();
  if (m_kind == 3)
    twConfig::Instance()->dupShowMessageIfRemoveFilesFromFindDuplicates_ = show;
  else
    twConfig::Instance()->showMessageIfFileDoesNotExist_ = show;
  // EndModal requires that the dialog was opened with ShowModal. The event is not skipped, since
  // the closing is done here.
  EndModal(wxID_OK);
}

// For kind 3 the check box counts on Cancel as well as on OK. The other kinds leave their setting
// as it was.
void twxFileErrorDialog::OnCancel(wxCommandEvent&) {
  if (m_kind == 3) twConfig::Instance()->dupShowMessageIfRemoveFilesFromFindDuplicates_ = !m_doNotShow->GetValue();
  EndModal(wxID_CANCEL);
}
