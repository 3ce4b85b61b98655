// What the view's outside-tool commands (HTML Tidy, Artistic Style, xmllint) share: the copy of
// the document's working file the program works on, and a result file put back into a view as
// one undo step.
#include <cstring>
#include <memory>
#include <string>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/strconv.h>

#include "EncodingLookup.h"
#include "qmDocument.h"
#include "qmToolRun.h"
#include "qmView.h"

bool qmView::RunToolCommand(const char* handler, wxCommandEvent&) {
  if (std::strcmp(handler, "OnToolsXmlLint") == 0) {
    OnXmlLint();
    return true;
  }
  if (std::strcmp(handler, "OnToolsHtmlTidy") == 0) {
    OnHtmlTidy();
    return true;
  }
  return false;
}

wxString qmView::ToolInputCopy(bool asUtf8) {
  qmDocument* doc = GetQMDocument();
  if (!doc) return wxString();
  doc->UpdateFile();
  std::unique_ptr<wxCSConv> textOf;
  if (asUtf8 && doc->GetEncoding() != qmENCODING_UTF8) {
    textOf = std::make_unique<wxCSConv>(GetCommonEncodingName(doc->GetEncoding()));
    if (!textOf->IsOk()) textOf.reset();
  }
  return qmToolInputCopy(doc->GetWorkingFile().GetPath(), doc->GetFilename(), textOf.get());
}

bool qmView::FillFromFile(const wxString& path, const wxMBConv& conv) {
  qmDocument* doc = GetQMDocument();
  if (!doc || doc->IsReadOnly() || IsHexMode()) return false;
  // A result that is no text of the encoding would come back with characters lost: the document
  // then stays as it is.
  if (!qmToolFileDecodes(path, conv)) {
    StatusMessage(wxString::Format(_("The result file \"%s\" cannot be read as text; the document is unchanged."),
                                   path));
    return false;
  }
  wxFFile file(path, "rb");
  if (!file.IsOpened()) return false;
  const unsigned pane = m_core.ActivePane();
  const long long caret = m_core.Data(pane).caretPos;
  doc->SaveUndo(this, UNDO_GROUP_BEGIN, caret, false, true, -1, -1, 0, 0);
  doc->SaveUndo(this, UNDO_SELECTION, caret, false, true, caret, caret, 0, 0);
  m_core.ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, 0, m_core.GetFileSizeOnPane(pane), false, 0,
                             false);
  // Read in blocks; the text goes in a larger piece at a time, each with the document's line
  // terminators, after what is in already.
  constexpr size_t kInsertChars = 1 << 20;
  qmToolTextDecoder decoder(conv);
  std::wstring text, piece;
  char block[4096];
  for (bool last = false; !last;) {
    const size_t got = file.Read(block, sizeof block);
    last = got < sizeof block;
    if (!decoder.Feed(block, got, last, piece)) break;
    text += piece;
    if (text.size() >= kInsertChars || (last && !text.empty())) {
      const long long end = m_core.GetFileSizeOnPane(pane);
      m_core.ReplaceSelectOnPane(pane, text.data(), (long long)text.size(), false, true, false, end, end, false, 0,
                                 false);
      text.clear();
    }
  }
  SetSelectPos(0, 0, false, true, false, false, false);
  NewFilePos(0, qmScreenRowIfOff, false, false, 0);
  doc->SaveUndo(this, UNDO_SELECTION, 0, false, true, 0, 0, 0, 0);
  doc->SaveUndo(this, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
  return true;
}
