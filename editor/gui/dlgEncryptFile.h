// The dialogs of file encryption: the encrypt dialog (files, pass phrase twice, replace
// option), the decrypt dialog (files, pass phrase, replace option, and its incorrect-pass-phrase
// form with Abort, Abort All and Retry), the prompt that offers to delete the unencrypted files
// of an encryption run, and the modeless window that shows a run's report.
#pragma once

#include <functional>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "qmDialog.h"

class wxButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

namespace kor {
class korCommandEvent;
}

// The warning messages of these dialogs go to `sink` instead of a message box while one is set
// (null puts the boxes back).
void qmSetEncryptDialogMessageSink(std::function<void(const wxString&)> sink);

// Overwrites the characters of a text that held a pass phrase or a key, then empties it.
void qmForgetSecretText(wxString& text);

class dlgEncryptFile : public qmDialog {
 public:
  dlgEncryptFile() { Init(); }
  dlgEncryptFile(wxWindow* parent, wxWindowID id = 10850, const wxString& caption = wxGetTranslation("Encrypt File(s)"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  ~dlgEncryptFile() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();
  // Preselects an existing file and remembers its folder for the file chooser.
  void SetFilePath(const wxString& path);
  // OK follows the three fields: disabled while one is empty, enabled when the pass phrases agree.
  void EnableOkButton();
  // Overwrites both pass phrases, in the members and in the fields.
  void ForgetPassphrase();

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name);
  wxIcon GetIconResource(const wxString& name) { (void)name; return wxNullIcon; }

  void OnHelpClick(wxCommandEvent& event);
  void OnChooseFiles(wxCommandEvent& event);
  void OnChangePassphrase(wxCommandEvent& event);
  void OnChangeConfirmPass(wxCommandEvent& event);
  void OnChangeEncryptFile(wxCommandEvent& event);
  void OnButtonEncryptClick(wxCommandEvent& event);

  wxTextCtrl* m_fileField = nullptr;
  wxButton* m_chooseButton = nullptr;
  wxTextCtrl* m_passphraseField = nullptr;
  wxTextCtrl* m_confirmField = nullptr;
  wxCheckBox* m_replaceBox = nullptr;
  wxButton* m_okButton = nullptr;

  wxString m_files;
  wxString m_passphrase;
  wxString m_confirmPassphrase;
  wxString m_folder;
  bool m_replace = false;

 private:
  wxDECLARE_DYNAMIC_CLASS(dlgEncryptFile);
  wxDECLARE_EVENT_TABLE();
};

class dlgDecryptFile : public qmDialog {
 public:
  static constexpr int kOK = 10878;
  static constexpr int kOther = 5100;  // Cancel, Abort All and Retry
  enum { kAbort = 1, kAbortAll = 2, kRetry = 4 };

  dlgDecryptFile() { Init(); }
  // `chooseFiles` false: the file is given (SetFilePath) and cannot be changed.
  dlgDecryptFile(bool chooseFiles, wxWindow* parent, wxWindowID id = 10218,
                 const wxString& caption = wxGetTranslation("Decrypt File(s)"), const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  ~dlgDecryptFile() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();
  void SetFilePath(wxString path);
  // True: the incorrect-pass-phrase form (Abort, Abort All, Retry), with the choice cleared.
  void SetPasswordError(bool error);
  void ForgetPassphrase();

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name) { (void)name; return wxNullBitmap; }
  wxIcon GetIconResource(const wxString& name) { (void)name; return wxNullIcon; }

  void OnHelpClick(wxCommandEvent& event);
  void OnChooseFiles(wxCommandEvent& event);
  void OnChangePassphrase(wxCommandEvent& event);
  void OnChangeDecryptFile(wxCommandEvent& event);
  void OnButtonOkAbort(wxCommandEvent& event);
  void OnButtonCanceldecrypt(wxCommandEvent& event);
  void OnRetryButton(wxCommandEvent& event);
  void OnReplaceFile(wxCommandEvent& event);

  wxTextCtrl* m_fileField = nullptr;
  wxButton* m_browseButton = nullptr;
  wxTextCtrl* m_passphraseField = nullptr;
  wxCheckBox* m_replaceBox = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxButton* m_okButton = nullptr;
  wxButton* m_retryButton = nullptr;

  wxString m_files;
  wxString m_passphrase;
  int m_choice = 0;
  bool m_passwordError = false;
  bool m_replace = false;

 private:
  void EnableOk();

  wxDECLARE_DYNAMIC_CLASS(dlgDecryptFile);
  wxDECLARE_EVENT_TABLE();
};

class EncryptionDeleteFile : public qmDialog {
 public:
  enum { kYes = 1, kYesToAll = 2, kNo = 4, kNoToAll = 8 };

  EncryptionDeleteFile() { Init(); }
  EncryptionDeleteFile(wxWindow* parent, wxWindowID id = 10867,
                       const wxString& caption = wxGetTranslation("Encryption - Delete File"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();
  // The unencrypted files to ask about, in order; at least one.
  void SetFiles(wxArrayString& files);
  // Carries out one answer for the current file; `more` is true afterwards when another file waits.
  void handleDelete(int answer, bool& more);

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name) { (void)name; return wxNullBitmap; }
  wxIcon GetIconResource(const wxString& name) { (void)name; return wxNullIcon; }

  void OnYesToAll(wxCommandEvent& event);
  void OnYes(wxCommandEvent& event);
  void OnNo(wxCommandEvent& event);
  void OnNoToAll(wxCommandEvent& event);

  wxStaticText* m_label = nullptr;
  wxButton* m_yesToAllButton = nullptr;
  wxButton* m_yesButton = nullptr;
  wxButton* m_noButton = nullptr;
  wxButton* m_noToAllButton = nullptr;
  wxArrayString m_fileList;
  wxString m_question;
  int m_current = 0;

 private:
  wxString Question(size_t index) const;
  void DeleteCurrent();

  wxDECLARE_DYNAMIC_CLASS(EncryptionDeleteFile);
  wxDECLARE_EVENT_TABLE();
};

class dlgEncryptFileStatus : public qmDialog {
 public:
  dlgEncryptFileStatus() = default;
  dlgEncryptFileStatus(wxWindow* parent, wxWindowID id = 10856,
                       const wxString& caption = wxGetTranslation("Encrypt File(s)"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void CreateControls();
  // Appends the text as it stands (no separator of its own).
  void SetTextCtrlValue(wxString text);
  void ClearOutput();
  wxString GetOutputText() const;

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name) { (void)name; return wxNullBitmap; }
  wxIcon GetIconResource(const wxString& name) { (void)name; return wxNullIcon; }

  void OnOutput(kor::korCommandEvent& event);

  wxTextCtrl* m_output = nullptr;
  wxButton* m_cancelButton = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(dlgEncryptFileStatus);
};
