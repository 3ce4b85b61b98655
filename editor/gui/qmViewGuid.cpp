// The view's GUID commands: a new GUID written in the command's form at the caret(s).
#include "korHelpers.h"
#include "qmDocument.h"
#include "qmGuidText.h"
#include "qmView.h"

bool qmView::InsertGuid(int form) {
  qmDocument* doc = GetQMDocument();
  if (!doc || doc->IsReadOnly()) return false;
  const std::wstring text = GuidFormText(form, kor::GenerateUUID()).ToStdWstring();
  if (text.empty()) return false;
  m_core.InsertChars(text.data(), static_cast<long long>(text.size()));
  return true;
}

void qmView::OnConstGuid(wxCommandEvent&) { InsertGuid(qmGUID_CONST); }
void qmView::OnDefineGuid(wxCommandEvent&) { InsertGuid(qmGUID_DEFINE); }
void qmView::OnImplementolecreateGuid(wxCommandEvent&) { InsertGuid(qmGUID_IMPLEMENT_OLECREATE); }
void qmView::OnRawValueGuid(wxCommandEvent&) { InsertGuid(qmGUID_RAW); }
