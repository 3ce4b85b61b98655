// The view's style builder command: the CSS style builder over the main window; on OK its text
// goes in at the caret or onto the clipboard, as the dialog's output list says.
#include <cstring>
#include <string>

#include <wx/intl.h>

#include "dlgstylebuilder.h"
#include "qmMain.h"
#include "qmView.h"

bool qmView::RunStyleBuilderCommand(const char* handler, wxCommandEvent&) {
  if (std::strcmp(handler, "OnToolsStyleBuilder") != 0) return false;
  StyleBuilder dialog(qmWin(), StyleBuilder::ID_STYLEBUILDER, _("Style Builder"), wxDefaultPosition, wxDefaultSize,
                      StyleBuilder::kStyle);
  if (dialog.ShowModal() != wxID_OK) return true;
  if (dialog.m_toEditor) {
    const std::wstring text = dialog.m_style.ToStdWstring();
    Core().InsertChars(text.c_str(), (long long)text.size());
  } else if (qmMain* main = qmWin()) {
    main->SetClipboardData(dialog.m_style, false);
  }
  return true;
}
