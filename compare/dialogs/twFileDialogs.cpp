// The compare program's open and save dialogs.
#include "twFileDialogs.h"
#include "twxFileErrors.h"

#include <cwchar>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "twMessages.h"

namespace {

// Asks the user for a path to open or save and writes it into the caller's buffer. Both public
// calls fill a request, pass it to Run, and let StorePath check and copy the answer; the caller's
// folder changes last, so a cancelled or refused choice alters neither output. Run uses the runner
// kept in this static when one is installed and the toolkit's dialog otherwise.
twFileDialogs::Runner& CurrentRunner() {
  static twFileDialogs::Runner runner;
  return runner;
}

// Path and directory are filled in even after Cancel, so a caller has to look at ok first.
twFileDialogAnswer RunToolkitDialog(const twFileDialogRequest& r) {
  wxFileDialog dialog(nullptr, r.message, r.directory, r.fileName, r.wildcard, r.style);
  twFileDialogAnswer answer;
  answer.ok = dialog.ShowModal() == wxID_OK;
  answer.path = dialog.GetPath();
  answer.directory = dialog.GetDirectory();
  return answer;
}

twFileDialogAnswer Run(const twFileDialogRequest& r) { return CurrentRunner() ? CurrentRunner()(r) : RunToolkitDialog(r); }

// The callers only mark their texts with wxTRANSLATE; the lookup happens here, in the language
// active at the time of the call. A number other than 1 to 3 gives an empty message.
wxString Which(unsigned char which, const char* first, const char* second, const char* third) {
  switch (which) {
    case 1:
      return wxGetTranslation(first);
    case 2:
      return wxGetTranslation(second);
    case 3:
      return wxGetTranslation(third);
    default:
      return wxString();
  }
}

// Splits an existing file's path at its last "/".
bool SplitExistingFile(const wxString& folder, wxString& directory, wxString& name) {
  // FileExists is false for a folder, so a folder path leaves both outputs untouched. For an
  // existing file "/a/b/c.txt" they become "/a/b" and "c.txt".
  if (folder.empty() || !wxFileName::FileExists(folder)) return false;
  directory = folder.BeforeLast('/');
  name = folder.AfterLast('/');
  return true;
}

// Copies a chosen path into the field; a path that does not fit is refused with a message.
bool StorePath(const wxString& chosen, wchar_t* path) {
  // The copy below has no bound of its own, so the length has to be checked before it.
  if (twIsPathTooLong(chosen)) {
    twShowMessage(twPathTooLongMessage() + "\n" + chosen, _("TwinlensX Lite"));
    return false;
  }
  // A null field skips the copy but still counts as success, so a caller can ask for the folder
  // alone.
  if (path) {
    const std::wstring wide = chosen.ToStdWstring();
    std::wmemcpy(path, wide.c_str(), wide.length());
    path[wide.length()] = L'\0';
  }
  return true;
}

}  // namespace

// The open and save calls do not touch this record; they report the folder through their own
// parameter.
wxString& twFileDialogs::LastFolder() {
  static wxString folder;
  return folder;
}

twFileDialogs::Runner twFileDialogs::SetRunner(Runner runner) {
  std::swap(CurrentRunner(), runner);
  return runner;
}

bool twFileDialogs::TW_GetOpenFileNameW(unsigned char which, wxString& folder, wchar_t* path) {
  twFileDialogRequest r;
  r.wildcard = _("All files (*.*)|*|Text files (*.txt)|*.txt");
  r.message = Which(which, wxTRANSLATE("Open First File"), wxTRANSLATE("Open Second File"),
                    wxTRANSLATE("Open Third File"));
  // An existing file presets both folder and name. Otherwise an existing folder presets the
  // directory, and anything else leaves the choice to the dialog.
  if (!SplitExistingFile(folder, r.directory, r.fileName) && !folder.empty() && wxFileName::DirExists(folder)) {
    r.directory = folder;
    const wxString last = folder.AfterLast('/');
    if (!last.empty() && wxFileName::FileExists(last)) r.fileName = last;
  }
  r.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  const twFileDialogAnswer answer = Run(r);
  if (!answer.ok || !StorePath(answer.path, path)) return false;
  folder = answer.directory;
  return true;
}

bool twFileDialogs::TW_GetSaveFileNameW(unsigned char which, wxString& folder, wchar_t* path) {
  wxString extension;
  // The field is read as well as written: on entry it must hold a terminated string, whose
  // extension becomes the suggestion. 257 characters still pass, 258 are refused before any dialog
  // opens.
  if (path) {
    extension = wxFileName(wxString(path)).GetExt();
    if (extension.length() > kTwMaxExtensionChars) {
      twShowMessage(wxString::Format(_("The extension is too long (%zu characters; at most %zu)."),
                                     extension.length(), kTwMaxExtensionChars),
                    _("TwinlensX Lite"));
      return false;
    }
  }
  twFileDialogRequest r;
  // With "/a/b.Txt" in the field the filter reads "Files (*.TXT)|*.txt".
  r.wildcard = extension.empty() ? _("All files (*.*)|*")
                                 : _("Files (*.") + extension.Upper() + ")|*." + extension.Lower();
  r.message = Which(which, wxTRANSLATE("Save First File"), wxTRANSLATE("Save Second File"),
                    wxTRANSLATE("Save Third File"));
  SplitExistingFile(folder, r.directory, r.fileName);
  r.style = wxFD_SAVE;
  const twFileDialogAnswer answer = Run(r);
  if (!answer.ok) return false;
  wxString chosen = answer.path;
  // A name typed without an extension gets the suggested one in capitals, so "c" becomes "c.TXT".
  // This comes before StorePath so that the length check sees the final path.
  if (!extension.empty() && wxFileName(chosen).GetExt().empty()) chosen += "." + extension.Upper();
  if (!StorePath(chosen, path)) return false;
  folder = answer.directory;
  return true;
}
