/*
 * Collects file lists and pass phrases for encryption and decryption, asks which plain files to
 * delete afterwards, and shows a text report; the cryptography itself is not done here. Every edit
 * of a field runs a handler that updates the OK button, and the button handlers check the input
 * before they let a dialog end. Results stay in public members such as m_files, m_passphrase,
 * m_replace and m_choice, to be read after the modal loop and before ForgetPassphrase or the
 * destructor wipes the phrases. File lists travel as one string with ";" between the paths.
 * Warnings from the encrypt and decrypt dialogs go through one shared sink or, without one, a
 * message box.
 */
#include "dlgEncryptFile.h"

#include <utility>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "EncryptFile.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmMessageBox.h"

namespace {

// Shared by the encrypt and decrypt dialogs. An empty std::function tests false, and that is how
// EncryptWarn knows to use the message box.
std::function<void(const wxString&)> encryptMessageSink;

void EncryptWarn(const wxString& text) {
  if (encryptMessageSink)
    encryptMessageSink(text);
  else
    qmMessageBox(text, "Quillmark", wxOK | wxICON_WARNING, nullptr);
}

// Starting state of the replace boxes. Without a configuration object the answer is false, so
// existing files are not replaced unless the user ticks the box.
bool EncryptReplaceSetting() {
  const qmConfig* config = qmConfig::Instance();
  return config && config->replaceEncryptDecrypt;
}

// The extension after the last dot of the file name, compared exactly.
bool EncryptHasQmncExtension(const wxString& path) { return wxFileName(path).GetExt() == "qmnc"; }

// The items of a file list as the dialogs check them: the texts between ";", empty ones
// included, except those after the last non-empty item (an all-separator list keeps one).
wxArrayString EncryptListItems(const wxString& list) {
  wxArrayString items;
  // An empty list yields no items at all, so a loop over the result has nothing to refuse.
  if (list.empty()) return items;
  // The '\0' turns off escaping. With wxSplit's default escape character, a backslash, a path
  // ending in a backslash would swallow the separator after it.
  items = wxSplit(list, ';', '\0');
  // For "a;;b;;" the split gives five items: "a", "", "b", "", "". The loop lowers keep from 5 to
  // 3, so the inner empty item survives and later fails the file check, while the trailing ones
  // vanish.
  size_t keep = items.size();
  while (keep > 1 && items[keep - 1].empty()) --keep;
  items.resize(keep);
  return items;
}

// Paths joined by the separator, or the one path, for the file field.
wxString EncryptJoinPaths(const wxArrayString& paths) {
  wxString joined;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i) joined += wxGetTranslation(";");
    joined += paths[i];
  }
  return joined;
}

// Does nothing when there is no main window to show the help.
void EncryptShowHelp() {
  if (qmMain* main = qmWin()) main->DisplayHelpTopic(wxString());
}

// Serves only as a lookup key in GetBitmapResource, which answers it with stock art; no file is
// read from this path here.
const wxString kEncryptWarningPicture = "../resource/images/Exclamation.xpm";

}  // namespace

void qmSetEncryptDialogMessageSink(std::function<void(const wxString&)> sink) { encryptMessageSink = std::move(sink); }

void qmForgetSecretText(wxString& text) {
  // The overwrite has to come before clear(), which resets the length but need not erase the
  // characters held in the buffer.
  for (wxString::iterator it = text.begin(); it != text.end(); ++it) *it = wxUniChar(0);
  text.clear();
}

// ---- dlgEncryptFile ----

wxIMPLEMENT_DYNAMIC_CLASS(dlgEncryptFile, qmDialog);

// The handlers call Skip() to pass an event on. For wxID_OK this matters most: the standard
// wxDialog handling closes the dialog only if OnButtonEncryptClick skips the event.
wxBEGIN_EVENT_TABLE(dlgEncryptFile, qmDialog)
  EVT_BUTTON(wxID_HELP, dlgEncryptFile::OnHelpClick)
  EVT_BUTTON(10852, dlgEncryptFile::OnChooseFiles)
  EVT_TEXT(10853, dlgEncryptFile::OnChangePassphrase)
  EVT_TEXT(10854, dlgEncryptFile::OnChangeConfirmPass)
  EVT_TEXT(10851, dlgEncryptFile::OnChangeEncryptFile)
  EVT_BUTTON(wxID_OK, dlgEncryptFile::OnButtonEncryptClick)
wxEND_EVENT_TABLE()

dlgEncryptFile::dlgEncryptFile(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style) {
  // Init must run before Create, because it nulls the control pointers that CreateControls then
  // fills.
  Init();
  Create(parent, id, caption, pos, size, style);
}

// The child controls still exist at this point, since the base class destructors destroy them
// later, so the fields can be wiped along with the members.
dlgEncryptFile::~dlgEncryptFile() { ForgetPassphrase(); }

void dlgEncryptFile::Init() {
  m_fileField = m_passphraseField = m_confirmField = nullptr;
  m_chooseButton = m_okButton = nullptr;
  m_replaceBox = nullptr;
  m_files.clear(), m_passphrase.clear(), m_confirmPassphrase.clear(), m_folder.clear();
  m_replace = false;
}

bool dlgEncryptFile::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style) {
  // Asks wxWidgets to stop command events at this dialog; otherwise those that the handlers skip
  // would climb to the parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  // Fits the window to its controls and makes that the minimum size, so it must follow
  // CreateControls. Centring comes last because it needs the final size.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void dlgEncryptFile::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // Cells fill row by row, so the order of the Add calls is the layout. The 8 by 2 grid takes
  // exactly 16 items; a new row needs two more items and a higher row count.
  auto* grid = new wxFlexGridSizer(8, 2, 0, 0);
  grid->AddGrowableCol(1);
  top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  // Fills the right-hand cell of a row that has one control, so that the next control starts in
  // the left column again.
  auto spacer = [grid] { grid->Add(5, 5, 1, wxALL, 5); };

  grid->Add(new wxStaticText(this, wxID_STATIC, _("File(s) To Encrypt:")), 0, wxALL, 5);
  spacer();
  m_fileField = new wxTextCtrl(this, 10851, wxEmptyString);
  grid->Add(m_fileField, 1, wxEXPAND | wxALL, 5);
  m_chooseButton = new wxButton(this, 10852, _("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  grid->Add(m_chooseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Passphrase:")), 0, wxALL, 5);
  spacer();
  m_passphraseField = new wxTextCtrl(this, 10853, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  grid->Add(m_passphraseField, 0, wxEXPAND | wxALL, 5);
  spacer();
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Confirm Passphrase:")), 0, wxALL, 5);
  spacer();
  m_confirmField = new wxTextCtrl(this, 10854, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  grid->Add(m_confirmField, 0, wxEXPAND | wxALL, 5);
  spacer();
  auto* warning = new wxBoxSizer(wxHORIZONTAL);
  grid->Add(warning, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  warning->Add(new wxStaticBitmap(this, wxID_STATIC, GetBitmapResource(kEncryptWarningPicture)), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* text = new wxStaticText(this, wxID_STATIC,
                                _("The user MUST memorize or make note of the entered passphrase. The passphrase is "
                                  "not stored anywhere on system or in the application files. If this key is "
                                  "forgotten/lost the encrypted data will be permanently unrecoverable."));
  // Breaks the text at 400 pixels. Unwrapped, each line would set the minimum width of the dialog
  // when it is fitted.
  text->Wrap(400);
  warning->Add(text, 1, wxEXPAND | wxALL, 5);
  spacer();
  m_replaceBox = new wxCheckBox(this, 10855, _("Replace encrypted file if it already exists"));
  grid->Add(m_replaceBox, 0, wxALL, 5);
  spacer();

  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  m_okButton = new wxButton(this, wxID_OK, _("&OK"));
  buttons->AddButton(m_okButton);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  // Realize puts the buttons in the platform's usual order, so it must come after the last
  // AddButton.
  buttons->Realize();
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);  // the bar puts its buttons on the right

  // The confirmation field opens up in OnChangePassphrase once a pass phrase has been typed, and
  // OK waits for EnableOkButton.
  m_confirmField->Enable(false);
  m_okButton->Enable(false);
  m_replaceBox->SetValue(false);
  if (EncryptReplaceSetting()) m_replaceBox->SetValue(true);
}

// Any name other than the warning picture gives the null bitmap.
wxBitmap dlgEncryptFile::GetBitmapResource(const wxString& name) {
  if (name == kEncryptWarningPicture) return wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX, wxSize(48, 48));
  return wxNullBitmap;
}

void dlgEncryptFile::SetFilePath(const wxString& path) {
  // An empty or missing path leaves the earlier selection and folder untouched.
  if (path.empty() || !wxFileName::FileExists(path)) return;
  m_files = path;
  // SetValue sends a text event, so OnChangeEncryptFile runs and the OK button is brought up to
  // date.
  m_fileField->SetValue(path);
  m_folder = wxFileName(path).GetPath(wxPATH_GET_VOLUME);
}

// Two non-empty phrases that differ leave the button in its present state, which is why
// OnButtonEncryptClick compares them again.
void dlgEncryptFile::EnableOkButton() {
  const wxString confirm = m_confirmField->GetValue();
  const wxString phrase = m_passphraseField->GetValue();
  const wxString files = m_fileField->GetValue();
  if (confirm.empty() || phrase.empty() || files.empty())
    m_okButton->Enable(false);
  else if (confirm == phrase)
    m_okButton->Enable(true);
}

// ChangeValue, unlike SetValue, sends no text event, so wiping does not run the change handlers.
// The null tests cover a dialog that was default-constructed and never created.
void dlgEncryptFile::ForgetPassphrase() {
  qmForgetSecretText(m_passphrase);
  qmForgetSecretText(m_confirmPassphrase);
  if (m_passphraseField) m_passphraseField->ChangeValue(wxString());
  if (m_confirmField) m_confirmField->ChangeValue(wxString());
}

void dlgEncryptFile::OnHelpClick(wxCommandEvent& event) {
  EncryptShowHelp();
  event.Skip();
}

void dlgEncryptFile::OnChooseFiles(wxCommandEvent& event) {
  event.Skip();
  // Shows the chooser again until the user cancels, which keeps the field as it was, or picks a
  // set without encrypted files.
  for (;;) {
    wxFileDialog chooser(this, _("Choose Files"), m_folder, wxEmptyString, wxFileSelectorDefaultWildcardStr,
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (chooser.ShowModal() != wxID_OK) return;
    wxArrayString paths;
    chooser.GetPaths(paths);
    bool refused = false;
    for (const wxString& path : paths)
      if (EncryptHasQmncExtension(path)) {
        EncryptWarn(_("The file: ") + path + _(" is already encrypted."));
        refused = true;
      }
    // One encrypted file rejects the whole selection, including the acceptable paths, after each
    // offending file has had its own warning.
    if (refused) continue;
    m_fileField->SetValue(EncryptJoinPaths(paths));
    return;
  }
}

void dlgEncryptFile::OnChangePassphrase(wxCommandEvent& event) {
  // Emptying the pass phrase locks the confirmation field again but keeps the text in it.
  m_confirmField->Enable(!m_passphraseField->GetValue().empty());
  EnableOkButton();
  event.Skip();
}

void dlgEncryptFile::OnChangeConfirmPass(wxCommandEvent& event) {
  EnableOkButton();
  const wxString confirm = m_confirmField->GetValue();
  const wxString phrase = m_passphraseField->GetValue();
  // Compares only at equal length, so there is no warning while the user is still typing. Against
  // "secret12", the entry "secret1" (7 of 8 characters) stays silent, while "secret13" (8 of 8)
  // warns.
  if (confirm.length() == phrase.length() && confirm != phrase)
    EncryptWarn(_("The passphrases you entered do not match. Please try again."));
  event.Skip();
}

void dlgEncryptFile::OnChangeEncryptFile(wxCommandEvent& event) {
  EnableOkButton();
  event.Skip();
}

void dlgEncryptFile::OnButtonEncryptClick(wxCommandEvent& event) {
  // The members are filled before the checks, so they hold the latest input even when the click is
  // refused.
  m_files = m_fileField->GetValue();
  m_passphrase = m_passphraseField->GetValue();
  m_confirmPassphrase = m_confirmField->GetValue();
  m_replace = m_replaceBox->GetValue();
  // Remembers just the first item that is not an existing file. It is reported last, after the
  // pass phrase checks have passed.
  wxString itemMessage;
  for (const wxString& item : EncryptListItems(m_files))
    if (!wxFileName::FileExists(item)) {
      itemMessage = _("The item: ") + item + _(" is not a file.");
      break;
    }
  // Each refusal returns without Skip(), which keeps the dialog open for another try.
  if (m_confirmPassphrase != m_passphrase) {
    EncryptWarn(_("The passphrases you entered do not match. Please try again."));
    m_confirmField->SetFocus();
    return;
  }
  if (m_passphrase.length() < 8 || m_confirmPassphrase.length() < 8) {
    EncryptWarn(_("Please enter at least 8 characters."));
    // SetValue triggers OnChangeConfirmPass, which disables OK because the confirmation is now
    // empty. The short pass phrase stays in its field to be extended.
    m_confirmField->SetValue(wxString());
    m_passphraseField->SetFocus();
    return;
  }
  if (!itemMessage.empty()) {
    EncryptWarn(itemMessage);
    return;
  }
  event.Skip();
}

// ---- dlgDecryptFile ----

wxIMPLEMENT_DYNAMIC_CLASS(dlgDecryptFile, qmDialog);

// OK and Cancel have ids of their own instead of wxID_OK and wxID_CANCEL, so skipping their events
// does not close the dialog; the handlers call EndModal themselves.
wxBEGIN_EVENT_TABLE(dlgDecryptFile, qmDialog)
  EVT_BUTTON(wxID_HELP, dlgDecryptFile::OnHelpClick)
  EVT_BUTTON(10220, dlgDecryptFile::OnChooseFiles)
  EVT_TEXT(10848, dlgDecryptFile::OnChangePassphrase)
  EVT_TEXT(10219, dlgDecryptFile::OnChangeDecryptFile)
  EVT_BUTTON(10878, dlgDecryptFile::OnButtonOkAbort)
  EVT_BUTTON(10877, dlgDecryptFile::OnButtonCanceldecrypt)
  EVT_BUTTON(10879, dlgDecryptFile::OnRetryButton)
  EVT_CHECKBOX(10849, dlgDecryptFile::OnReplaceFile)
wxEND_EVENT_TABLE()

dlgDecryptFile::dlgDecryptFile(bool chooseFiles, wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
  // Must follow Create, which makes the controls. SetFilePath can still fill the disabled field
  // from code.
  if (!chooseFiles) {
    m_fileField->Enable(false);
    m_browseButton->Enable(false);
  }
}

dlgDecryptFile::~dlgDecryptFile() { ForgetPassphrase(); }

void dlgDecryptFile::Init() {
  m_fileField = m_passphraseField = nullptr;
  m_browseButton = m_cancelButton = m_okButton = m_retryButton = nullptr;
  m_replaceBox = nullptr;
  m_files.clear(), m_passphrase.clear();
  m_choice = 0;
  m_passwordError = m_replace = false;
}

bool dlgDecryptFile::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
  qmDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void dlgDecryptFile::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // Five rows of two cells, filled by exactly ten items in the order of the Add calls.
  auto* grid = new wxFlexGridSizer(5, 2, 0, 0);
  grid->AddGrowableCol(1);
  top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto spacer = [grid] { grid->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5); };

  // The 86 spaces widen the label and with it the left column, which is as wide as its widest
  // item. The file and pass phrase fields expand to that width.
  grid->Add(new wxStaticText(this, wxID_STATIC, _("File(s) To Decrypt:") + wxString(' ', 86)), 0, wxALL, 5);
  spacer();
  m_fileField = new wxTextCtrl(this, 10219, wxEmptyString);
  grid->Add(m_fileField, 0, wxEXPAND | wxALL, 5);
  m_browseButton = new wxButton(this, 10220, _("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  grid->Add(m_browseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Passphrase:")), 0, wxALL, 5);
  spacer();
  m_passphraseField = new wxTextCtrl(this, 10848, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  grid->Add(m_passphraseField, 0, wxEXPAND | wxALL, 5);
  spacer();
  m_replaceBox = new wxCheckBox(this, 10849, _("Replace Decrypted File If Exists"));
  m_replaceBox->SetValue(false);
  grid->Add(m_replaceBox, 0, wxEXPAND | wxALL, 5);
  spacer();

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttons, 0, wxALIGN_RIGHT, 0);
  buttons->Add(new wxButton(this, wxID_HELP, _("&Help")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_cancelButton = new wxButton(this, 10877, _("Cancel"));
  buttons->Add(m_cancelButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_okButton = new wxButton(this, 10878, _("&OK"));
  m_okButton->Enable(false);
  buttons->Add(m_okButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_retryButton = new wxButton(this, 10879, _("Retry"));
  // Hidden until SetPasswordError turns the dialog into its incorrect-password form.
  m_retryButton->Show(false);
  buttons->Add(m_retryButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  if (EncryptReplaceSetting()) m_replaceBox->SetValue(true);
}

// With a path, the file is fixed and the user goes straight to the pass phrase. An empty path
// leaves browsing and editing as they were.
void dlgDecryptFile::SetFilePath(wxString path) {
  m_files = path;
  if (!path.empty()) {
    m_browseButton->Enable(false);
    m_passphraseField->SetFocus();
    m_fileField->SetEditable(false);
  }
  // Sends a text event, so OnChangeDecryptFile stores the path in m_files again and checks whether
  // OK can be enabled.
  m_fileField->SetValue(path);
  if (!path.empty()) m_passphraseField->SetFocus();
}

// False only records the flag; it does not bring back the ordinary labels or hide Retry.
void dlgDecryptFile::SetPasswordError(bool error) {
  m_passwordError = error;
  if (!error) return;
  m_choice = 0;
  m_retryButton->Show(true);
  // The labels double as state: OnButtonOkAbort and OnButtonCanceldecrypt compare them with the
  // same translated texts, so a changed wording must be changed there too.
  m_okButton->SetLabel(_("Abort"));
  m_cancelButton->SetLabel(_("Abort All"));
  m_browseButton->Enable(false);
  SetTitle(_("Decrypt File(s) - Incorrect Password"));
  Layout();
  // Refits the window, since Retry is now visible and the labels have changed.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
}

void dlgDecryptFile::ForgetPassphrase() {
  qmForgetSecretText(m_passphrase);
  if (m_passphraseField) m_passphraseField->ChangeValue(wxString());
}

// Only ever enables the button. If the pass phrase is emptied later, the length check in
// OnButtonOkAbort refuses it.
void dlgDecryptFile::EnableOk() {
  if (!m_fileField->GetValue().empty() && !m_passphraseField->GetValue().empty()) m_okButton->Enable(true);
}

void dlgDecryptFile::OnHelpClick(wxCommandEvent& event) {
  EncryptShowHelp();
  event.Skip();
}

void dlgDecryptFile::OnChooseFiles(wxCommandEvent& event) {
  event.Skip();
  for (;;) {
    // The wildcard does not bind the user, who can type another name, so each extension is checked
    // below. The comparison is case-sensitive: "a.QMNC" is refused.
    wxFileDialog chooser(this, _("Choose File"), wxEmptyString, wxEmptyString, "*.qmnc",
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (chooser.ShowModal() != wxID_OK) return;
    wxArrayString paths;
    chooser.GetPaths(paths);
    bool refused = false;
    for (const wxString& path : paths)
      if (!EncryptHasQmncExtension(path)) {
        EncryptWarn(_("The file: ") + path + _(" is not encrypted."));
        refused = true;
      }
    if (refused) continue;
    m_fileField->SetValue(EncryptJoinPaths(paths));
    return;
  }
}

void dlgDecryptFile::OnChangePassphrase(wxCommandEvent& event) {
  // Copied on every edit, so m_passphrase is already current when Retry ends the dialog without
  // reading the field.
  m_passphrase = m_passphraseField->GetValue();
  EnableOk();
  event.Skip();
}

void dlgDecryptFile::OnChangeDecryptFile(wxCommandEvent& event) {
  m_files = m_fileField->GetValue();
  EnableOk();
  event.Skip();
}

void dlgDecryptFile::OnButtonOkAbort(wxCommandEvent& event) {
  event.Skip();
  if (m_passphrase.length() < 8) {
    EncryptWarn(_("Please enter at least 8 characters."));
    m_passphraseField->SetFocus();
    return;
  }
  if (!m_files.empty()) {
    // Splits without dropping trailing empty items, unlike EncryptListItems: "a.qmnc;" gives a
    // second, empty item, which is refused as not a file.
    for (const wxString& item : wxSplit(m_files, ';', '\0')) {
      wxString refusal;
      if (!wxFileName::FileExists(item))
        refusal = _("The item: ") + item + _(" is not a file.");
      else if (!EncryptHasQmncExtension(item))
        refusal = _("The file: ") + item + _(" is not encrypted.");
      if (!refusal.empty()) {
        EncryptWarn(refusal);
        m_fileField->SetFocus();
        return;
      }
    }
  }
  // Abort ends with kOK just as a plain OK does, so the caller has to look at kAbort in m_choice
  // to tell them apart.
  if (m_okButton->GetLabel() == _("Abort")) m_choice |= kAbort;
  m_replace = m_replaceBox->GetValue();
  EndModal(kOK);
}

// Cancel, Abort All and Retry share the result kOther. With the choice cleared beforehand,
// m_choice separates them: 0 for Cancel, 2 for Abort All and 4 for Retry.
void dlgDecryptFile::OnButtonCanceldecrypt(wxCommandEvent& event) {
  event.Skip();
  if (m_cancelButton->GetLabel() == _("Abort All")) m_choice |= kAbortAll;
  EndModal(kOther);
}

void dlgDecryptFile::OnRetryButton(wxCommandEvent& event) {
  event.Skip();
  m_choice |= kRetry;
  EndModal(kOther);
}

// Nothing is stored on a click; OnButtonOkAbort reads the box when it accepts the input.
void dlgDecryptFile::OnReplaceFile(wxCommandEvent& event) { event.Skip(); }

// ---- EncryptionDeleteFile ----

wxIMPLEMENT_DYNAMIC_CLASS(EncryptionDeleteFile, qmDialog);

wxBEGIN_EVENT_TABLE(EncryptionDeleteFile, qmDialog)
  EVT_BUTTON(10887, EncryptionDeleteFile::OnYesToAll)
  EVT_BUTTON(10888, EncryptionDeleteFile::OnYes)
  EVT_BUTTON(10889, EncryptionDeleteFile::OnNo)
  EVT_BUTTON(10890, EncryptionDeleteFile::OnNoToAll)
wxEND_EVENT_TABLE()

EncryptionDeleteFile::EncryptionDeleteFile(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

void EncryptionDeleteFile::Init() {
  m_label = nullptr;
  m_yesToAllButton = m_yesButton = m_noButton = m_noToAllButton = nullptr;
  m_fileList.clear();
  m_current = 0;
  // Question() puts the file path and a line break in front of this text, so it begins in
  // mid-sentence.
  m_question = wxGetTranslation("has been encrypted. Do you wish to delete the file?");
}

bool EncryptionDeleteFile::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                  const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void EncryptionDeleteFile::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // The size is fixed because the dialog is fitted while the label is still empty. Without
  // wxST_NO_AUTORESIZE the label would resize to each new question and lose its centring.
  m_label = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxSize(400, 100),
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  top->Add(m_label, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_yesToAllButton = new wxButton(this, 10887, _("Yes To All"));
  m_yesButton = new wxButton(this, 10888, _("Yes"));
  m_noButton = new wxButton(this, 10889, _("No"));
  m_noToAllButton = new wxButton(this, 10890, _("No To All"));
  for (wxButton* button : {m_yesToAllButton, m_yesButton, m_noButton, m_noToAllButton})
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

wxString EncryptionDeleteFile::Question(size_t index) const {
  return m_fileList[index] + wxGetTranslation("\n") + m_question;
}

// Does not reset m_current, so it relies on a fresh dialog where Init has set it to 0.
void EncryptionDeleteFile::SetFiles(wxArrayString& files) {
  m_fileList = files;
  if (m_fileList.size() == 1) {
    m_yesToAllButton->Show(false);
    m_noToAllButton->Show(false);
    Layout();
    // Puts the focus on No, the answer that keeps the file.
    m_noButton->SetFocus();
  }
  if (!m_fileList.empty()) m_label->SetLabel(Question(0));
}

// The file's document closes first; the file goes only while its encrypted twin is complete,
// so a source whose encrypted file has since gone or been cut short stays.
void EncryptionDeleteFile::DeleteCurrent() {
  // Relies on handleDelete, which calls this only while m_current is below the number of files.
  const wxString path = m_fileList[static_cast<size_t>(m_current)];
  if (qmMain* main = qmWin()) main->OnCloseFileByPathName(path);
  if (wxFileName::FileExists(path) && IsEncryptedTwinComplete(path)) wxRemoveFile(path);
}

// m_current is the file being asked about. With three files, Yes on the first deletes index 0,
// moves to 1 and sets more; an answer on index 2 meets count - 1 and clears it. An empty list ends
// at once, as 0 is above -1.
void EncryptionDeleteFile::handleDelete(int answer, bool& more) {
  const int count = static_cast<int>(m_fileList.size());
  if (answer == kYesToAll) {
    // Starts at the current file, so files already answered with No are kept: No and then Yes To
    // All on three files deletes indexes 1 and 2.
    for (; m_current < count; ++m_current) DeleteCurrent();
    more = false;
    return;
  }
  if (answer == kNoToAll) {
    more = false;
    return;
  }
  if (answer == kYes && m_current < count) DeleteCurrent();
  const int answered = m_current++;
  if (answered >= count - 1) {
    more = false;
    return;
  }
  more = true;
  if (!m_fileList[static_cast<size_t>(m_current)].empty()) m_label->SetLabel(Question(static_cast<size_t>(m_current)));
}

void EncryptionDeleteFile::OnYes(wxCommandEvent& event) {
  bool more = false;
  handleDelete(kYes, more);
  // While files remain, the dialog stays open with the next question already in its label. The
  // result is wxID_OK for every button, so it does not tell what was deleted.
  if (!more) EndModal(wxID_OK);
  event.Skip();
}

void EncryptionDeleteFile::OnNo(wxCommandEvent& event) {
  bool more = false;
  handleDelete(kNo, more);
  if (!more) EndModal(wxID_OK);
  event.Skip();
}

void EncryptionDeleteFile::OnYesToAll(wxCommandEvent& event) {
  bool more = false;
  handleDelete(kYesToAll, more);
  EndModal(wxID_OK);
  event.Skip();
}

void EncryptionDeleteFile::OnNoToAll(wxCommandEvent& event) {
  // Nothing has to be carried out, so handleDelete is not called; the current file and those after
  // it stay.
  EndModal(wxID_OK);
  event.Skip();
}

// ---- dlgEncryptFileStatus ----

wxIMPLEMENT_DYNAMIC_CLASS(dlgEncryptFileStatus, qmDialog);

dlgEncryptFileStatus::dlgEncryptFileStatus(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

bool dlgEncryptFileStatus::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                  const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  // Bound at run time, as this class has no event table. A second Create would bind the handler
  // twice.
  Bind(qmEVT_OUTPUT, &dlgEncryptFileStatus::OnOutput, this);
  return true;
}

void dlgEncryptFileStatus::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* outputColumn = new wxBoxSizer(wxVERTICAL);
  top->Add(outputColumn, 1, wxEXPAND | wxALL, 5);
  // Read-only applies to the user; AppendText and Clear still work from code.
  m_output = new wxTextCtrl(this, 10864, wxEmptyString, wxDefaultPosition, wxSize(400, 200),
                            wxTE_MULTILINE | wxTE_READONLY);
  outputColumn->Add(m_output, 1, wxEXPAND | wxALL, 5);
  auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
  top->Add(buttonColumn, 0, wxEXPAND | wxALL, 5);
  // Has no handler here, so wxID_CANCEL falls to the standard wxDialog handling, which hides a
  // modeless dialog instead of destroying it.
  m_cancelButton = new wxButton(this, wxID_CANCEL, _("Cancel"));
  buttonColumn->Add(m_cancelButton, 0, wxALIGN_RIGHT | wxALL, 5);
}

void dlgEncryptFileStatus::SetTextCtrlValue(wxString text) { m_output->AppendText(text); }

void dlgEncryptFileStatus::ClearOutput() { m_output->Clear(); }

wxString dlgEncryptFileStatus::GetOutputText() const { return m_output->GetValue(); }

// Consumes the event without using it: as Skip() is not called, it is not passed on. In this
// class, text enters the report through SetTextCtrlValue.
void dlgEncryptFileStatus::OnOutput(kor::korCommandEvent& event) { (void)event; }
