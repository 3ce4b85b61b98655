#include "qmMessageBox.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

int qmMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent) {
  // Without a button of its own the box has OK, as wxMessageBox gives it.
  if (!(style & (wxOK | wxYES_NO | wxCANCEL))) style |= wxOK;
  wxGenericMessageDialog dialog(parent, message, caption, style | wxCENTRE);
  switch (dialog.ShowModal()) {
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_OK: return wxOK;
    default: return wxCANCEL;
  }
}
