// The progress of a line conversion on screen: nothing for the first half second, then a
// progress dialog with Cancel, updated after each chunk; Cancel asks the conversion to stop,
// which leaves the file as it was.
#pragma once

#include <algorithm>
#include <chrono>
#include <memory>

#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "Abortable.h"
#include "qmLineConversion.h"

class qmConversionProgressDialog : public Abortable, public qmConversionProgress {
 public:
  explicit qmConversionProgressDialog(wxWindow* parent, const wxString& title = _("Converting"),
                                      const wxString& message = _("Converting the file..."))
      : parent(parent), title(title), message(message), started(std::chrono::steady_clock::now()) {}
  bool CanAbort() override { return true; }
  void Abort() override { aborted = true; }
  bool CheckAbort() override { return aborted; }
  int MessageBox(const wxString& message, const wxString& caption, int style) override {
    return wxMessageBox(message, caption, style, parent);
  }
  bool CanCancelAbort() override { return false; }
  void CancelAbort() override {}
  void Progress(long long done, long long total) override {
    if (aborted) return;
    if (!dialog) {
      if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(500)) return;
      dialog = std::make_unique<wxProgressDialog>(title, message, 1000, parent,
                                                  wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE |
                                                      wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    }
    const int value = total > 0 ? int(std::min<long long>(999, done * 999 / total)) : 0;
    if (!dialog->Update(value)) aborted = true;
  }
  bool Shown() const { return dialog != nullptr; }

 private:
  wxWindow* parent;
  wxString title, message;
  std::chrono::steady_clock::time_point started;
  std::unique_ptr<wxProgressDialog> dialog;
  bool aborted = false;
};

// Runs a whole-file operation under the busy cursor with the progress dialog.
template <typename Operation>
void qmRunWithProgress(wxWindow* parent, const wxString& title, const wxString& message, Operation&& operation) {
  wxBusyCursor busy;
  qmConversionProgressDialog progress(parent, title, message);
  qmConversionControl control;
  control.abortable = &progress;
  control.progress = &progress;
  operation(control);
}
