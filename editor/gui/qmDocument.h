// The editor's document: the toolkit's document over the document core. It opens a file into a
// private working copy (or the file itself, in place), asks the user what the settings leave
// open, and takes the settings the core asks for from the configuration. The main window and the
// user's answers are reached through the two interfaces below, so tests can stand in for them.
#pragma once

#include <wx/docview.h>

#include "qmDocumentCore.h"
#include "qmDocumentRules.h"

class qmWorkingCopyJob;

// What a document needs of the main window.
class qmMainWindowLink {
 public:
  virtual ~qmMainWindowLink() = default;
  // The run-wide choice of the large-file prompt: large files without copies until exit.
  bool m_noTempFilesUntilExit = false;
  // Parent of prompts (may be null).
  virtual wxWindow* GetMainWindow() { return nullptr; }
};

// The questions a document asks; the default shows dialogs, tests answer them.
class qmDocumentPrompter {
 public:
  virtual ~qmDocumentPrompter() = default;
  // wxYES or wxNO.
  virtual int AskYesNo(const wxString& message, const wxString& caption, long icon, wxWindow* parent) = 0;
  // The large-file prompt; true when it ended with OK, `disableUntilExit` its first choice.
  virtual bool LargeFilePrompt(const wxString& sizeText, wxWindow* parent, bool& disableUntilExit) = 0;
  // Runs the copy on its worker thread; after half a second shows its progress with Cancel.
  // True when the copy is complete.
  virtual bool CopyWithProgress(qmWorkingCopyJob& job, wxWindow* parent) = 0;
  virtual void ShowMessage(const wxString& message, wxWindow* parent) = 0;
};

// The links every document uses; null restores the defaults (no main window, dialogs).
void qmSetDocumentLinks(qmMainWindowLink* main, qmDocumentPrompter* prompter);
qmMainWindowLink& qmDocumentMainWindow();
qmDocumentPrompter& qmDocumentPrompts();

class qmDocument : public wxDocument, public qmDocumentCore {
 public:
  qmDocument();
  ~qmDocument() override;

  bool OnOpenDocument(const wxString& path) override;
  bool DoOpenDocument(const wxString& path) override;
  bool OnNewDocument() override;
  bool OnCloseDocument() override;
  bool Revert() override;
  bool IsModified() const override;
  void Modify(bool m) override;

  // Makes or opens the working file of `path` (a new untitled document: an empty private file).
  bool SetupEditFile(const wxString& path, bool newFile);
  // The large-file prompt for a file of `size` bytes, when it is due.
  static void TempFileOverride(unsigned long long size);
  // The settings of working copies as configured.
  static qmTempFileSettings TempFileSettings();

  // The options the file is opened with: encoding 1 detects; read-only.
  qmFileEncoding openEncoding = static_cast<qmFileEncoding>(1);
  bool openReadOnly = false;
  bool IsOpenInHex() const { return openInHex; }

  static const wchar_t* const kReloadQuestion;
  static const wchar_t* const kFileModifiedCaption;

 protected:
  void ShowAllocError(const wxString& message) override;
  bool GroupedUndoSetting() const override;
  bool AllowLowAsciiSetting() const override;
  bool ChangeReadOnlySetting() const override;
  qmFileEOL DefaultEOLSetting() const override;

 private:
  void DropWorkingFile();

  bool openInHex = false;

  wxDECLARE_DYNAMIC_CLASS(qmDocument);
};
