// The view's number converter command: the number in the word at the caret, converted in the
// number converter dialog and put back in the word's place.
#include <cstring>

#include <wx/app.h>
#include <wx/intl.h>

#include "dlgNumberConverter.h"
#include "qmNumberConversion.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

void ConvertNumberCommand(qmView& view) {
  view.SelectWord(true, false, false, true, true, true);
  const std::wstring number = qmNumberConversion::NumberTextOfWord(view.GetSelText().ToStdWstring());
  if (number.empty()) return;
  NumberConverter dialog(number, wxTheApp ? wxTheApp->GetTopWindow() : nullptr, 10779, _("Number Converter"));
  if (dialog.ShowModal() == wxID_OK) view.ReplaceSelection(dialog.GetResultText());
}

}  // namespace

bool qmView::RunNumberCommand(const char* handler, wxCommandEvent&) {
  if (std::strcmp(handler, "OnToolsConvertNumber") != 0) return false;
  ConvertNumberCommand(*this);
  return true;
}
