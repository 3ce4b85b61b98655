// The main window's ten clipboards: the toolkit's clipboard as clipboard 0, the Edit menu's
// check marks, macro recording of switches and clears, and the clipboard history.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <string>
#include <utility>

#include "GlobalMessages.h"
#include "SimpleLogger.h"
#include "commandid.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmViewCore.h"
#include "qmMessageBox.h"
#include "qmUtf8TextDataObject.h"

namespace {

// Macro command codes of a clipboard switch (with its number) and of a clear.
constexpr int kMainMacroClipboard = 131;
constexpr int kMainMacroClearClipboard = 137;

// GTK's CLIPBOARD selection through the toolkit.
class MainToolkitClipboard : public qmSystemClipboard {
 public:
  // Open, Close and the calls between them work on the one clipboard object the toolkit shares
  // across the program. The choice of selection is a flag that stays set on that object, so each
  // Open puts it back to CLIPBOARD; otherwise a use of PRIMARY elsewhere would redirect the reads
  // and writes that follow.
  bool Open() override {
    wxTheClipboard->UsePrimarySelection(false);
    return wxTheClipboard->Open();
  }
  void Close() override { wxTheClipboard->Close(); }
  bool HasText() override { return wxTheClipboard->IsSupported(wxDF_UNICODETEXT); }
  // On failure `text` keeps what the caller had in it; only the return value tells that nothing
  // was read.
  bool GetText(wxString& text) override {
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return false;
    text = data.GetText();
    return true;
  }
  // The toolkit owns the data object it is given, also when it refuses it; a refusal is not
  // followed by a clear, so what the clipboard held stays.
  bool SetText(const wxString& text) override { return wxTheClipboard->SetData(new wxTextDataObject(text)); }
  bool SetUtf8Text(std::string utf8) override {
    return wxTheClipboard->SetData(new qmUtf8TextDataObject(std::move(utf8)));
  }
  void Clear() override { wxTheClipboard->Clear(); }
};

}  // namespace

std::unique_ptr<qmSystemClipboard> qmMakeToolkitClipboard() { return std::make_unique<MainToolkitClipboard>(); }

// Null goes back to the window's own system clipboard, so `clipboards_` has an object to work on
// either way.
void qmMain::SetSystemClipboard(qmSystemClipboard* system) {
  clipboards_->SetSystem(system ? *system : *ownSystemClipboard_);
}

void qmMain::RecordClipboardMacro(int code, int number) {
  qmMacroRecorder* recorder = GetMacroRecorder();
  // Commands replayed by a macro come through here as well; without the second test a replay would
  // append its own steps to the recorder.
  if (!recorder->IsRecording() || recorder->IsMacroPlaying()) return;
  qmMacroRecord record;
  record.code = static_cast<uint8_t>(code);
  record.first = number;
  recorder->AppendRecord(record);
}

void qmMain::SetActiveClipboard(int number) {
  // A refused number ends here, before the menu and the macro are touched, so a recorded switch is
  // one that took effect.
  if (!clipboards_->SetActive(number)) return;
  if (wxMenuBar* bar = GetMenuBar()) {
    // The menu is found by its translated title. Without a menu bar or that menu the switch still
    // holds and is still recorded.
    const int index = bar->FindMenu(_("Edit"));
    if (index != wxNOT_FOUND) {
      wxMenu* edit = bar->GetMenu(static_cast<size_t>(index));
      // The old mark goes before the new one is set, so one clipboard shows as active: number 3
      // checks the item ID_CLIPBOARD_NORMAL + 3.
      UnselectClipboards(edit);
      if (wxMenuItem* item = edit->FindItem(ID_CLIPBOARD_NORMAL + number); item && item->IsCheckable())
        item->Check(true);
    }
  }
  AddFuncActiveCB(number);
}

void qmMain::AddFuncActiveCB(int number) { RecordClipboardMacro(kMainMacroClipboard, number); }

void qmMain::AddFuncClearCB() { RecordClipboardMacro(kMainMacroClearClipboard, 0); }

bool qmMain::SetClipboardData(const wxString& text, bool append) {
  wxString error;
  if (clipboards_->SetClipboardData(text, append, error)) return true;
  return ClipboardRefused(error);
}

bool qmMain::SetClipboardUtf8(std::string utf8, bool append) {
  wxString error;
  if (clipboards_->SetClipboardUtf8(std::move(utf8), append, error)) return true;
  return ClipboardRefused(error);
}

// The result is false in every case, so that both setters can return it directly as their own
// failure.
bool qmMain::ClipboardRefused(const wxString& error) {
  SimpleLogger(__FILE__, __LINE__, true)("clipboard %d: %s", GetActiveClipboard(),
                                         static_cast<const char*>(error.utf8_str()));
  qmMessageBox(wxGetTranslation(IDS_SETCLIPBOARD_ERROR), "Quillmark", wxOK | wxICON_ERROR);
  return false;
}

bool qmMain::GetClipboardData(wxString& text) { return clipboards_->GetClipboardData(text); }

void qmMain::ClearClipboard() {
  clipboards_->ClearClipboard();
  AddFuncClearCB();
}

void qmMain::SetClipboardHistory(const wxString& text) {
  if (!clipboardHistory_) return;
  qmDocManager* manager = GetDocManager();
  // Stays empty when no view or document is current; otherwise it is the bare file name, without
  // its folder.
  wxString source;
  if (wxView* view = manager ? manager->GetCurrentView() : nullptr)
    if (wxDocument* doc = view->GetDocument()) source = wxFileName(doc->GetFilename()).GetFullName();
  clipboardHistory_->AppendClipHist(source, text.length(), text);
}
