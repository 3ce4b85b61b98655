// The view's selection, clipboard, undo and redo commands. Each decides whether the command is
// meant for the document, records it for a macro being recorded and calls the view's own
// operation; the focus then goes back to the active pane.
#include "qmView.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "Generated/commandid.h"
#include "SetSelection.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"

namespace {

// Clipboard and undo commands act only with the keyboard focus in a text pane or on a docking
// toolbar; a focused dialog field or another window handles them otherwise.
bool SelectCmdFocusInPane() {
  wxWindow* focus = wxWindow::FindFocus();
  return dynamic_cast<qmTextCtrl*>(focus) != nullptr || dynamic_cast<wxAuiToolBar*>(focus) != nullptr;
}

// An undo or redo step that reaches the saved text leaves the document clean while the panes
// still hold the replayed text: written back now, they no longer count as a change, so the tab
// loses its modified mark and Save greys (the write-back retitles the frames). The panes would
// be written back anyway at the next write-back; this only brings it forward.
void UndoStepWriteBackAtSavePoint(qmDocument* doc) {
  if (!doc->wxDocument::IsModified() && doc->IsModified()) doc->UpdateFile();
}

}  // namespace

void qmView::OnSetSelection(wxCommandEvent&) {
  const unsigned pane = m_core.ActivePane();
  const qmViewData& d = m_core.Data(pane);
  const long long c0 = d.columnStart;
  const long long c1 = d.columnEnd;
  const long long l0 = GetLineFromFilePos(GetFileSelStartPos(0)) + 1;
  const long long l1 = IsSelectionActive(0) ? GetLineFromFilePos(GetFileSelEndPos(0)) + 1 : l0;
  SetSelection dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, 10755, _("Set Selection"));
  dialog.m_beginLine->SetValue(wxString::Format("%lld", l0));
  dialog.m_beginCol->SetValue(wxString::Format("%lld", c0 + 1));
  dialog.m_endLine->SetValue(wxString::Format("%lld", l1));
  dialog.m_endCol->SetValue(wxString::Format("%lld", c1 + 1));
  if (dialog.ShowModal() == wxID_OK) {
    const long long begin = qmSetSelectionNumber(dialog.m_beginLine->GetValue());
    const long long end = qmSetSelectionNumber(dialog.m_endLine->GetValue());
    const long long col0 = std::max(qmSetSelectionNumber(dialog.m_beginCol->GetValue()) - 1, 0LL);
    const long long col1 = std::max(qmSetSelectionNumber(dialog.m_endCol->GetValue()) - 1, 0LL);
    SetColumnSelection(begin - 1, end - 1, col0, col1, true, true);
    NewFilePos(GetFileSelStartPos(0), qmScreenRowIfOff, false, false, 0);
  }
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
}

void qmView::OnSelectWord(wxCommandEvent&) {
  AddFunc(ID_SELECT_WORD, 0, 0, 0, 0, nullptr);
  SelectWord(true, false, false, true, true, true);
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
}

void qmView::OnFindCtagSymbol(wxCommandEvent&) {
  // The word alone: a blank after it would make a name no tag has.
  SelectWord(true, false, false, false, false, true);
  const wxString word = GetSelText();
  if (!word.empty()) FrameLink().FindCtagSymbol(word + "\t");
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
}

void qmView::OnSelectLine(wxCommandEvent&) {
  AddFunc(ID_SELECT_LINE, 0, 0, 0, 0, nullptr);
  m_core.SelectLine(true);
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
}

namespace {

// The commands bound by focus: they act only with the focus in a pane or on a docking toolbar
// (else the event passes on), the writing ones only on a writable document; `record` is the id
// a macro being recorded gets (0: none). The focus goes back to the pane afterwards.
enum : unsigned { kSelectCmdWrites = 1 };

}  // namespace

void qmView::RunFocusCommand(wxCommandEvent& event, int record, unsigned flags, const std::function<void()>& operation) {
  if (!SelectCmdFocusInPane()) {
    event.Skip();
    return;
  }
  qmDocument* doc = GetQMDocument();
  const bool refused = (flags & kSelectCmdWrites) && (!doc || doc->IsReadOnly());
  if (!refused) {
    if (record) AddFunc(record, 0, 0, 0, 0, nullptr);
    operation();
  }
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
}

void qmView::OnSelectAll(wxCommandEvent& event) {
  RunFocusCommand(event, ID_SELECT_ALL, 0, [this] { m_core.SelectAll(); });
}

void qmView::OnPathToCB(wxCommandEvent&) {
  AddFunc(ID_PATH_TO_CLIPBOARD, 0, 0, 0, 0, nullptr);
  if (qmDocument* doc = GetQMDocument()) {
    const wxString path = doc->GetFilename();
    const std::wstring text = path.ToStdWstring();
    SetClipboardText(text.c_str(), static_cast<long long>(text.size()), false);
  }
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
}

void qmView::OnCopy(wxCommandEvent& event) { RunFocusCommand(event, ID_EDIT_COPY, 0, [this] { EditCopy(false); }); }
void qmView::OnCopyAppend(wxCommandEvent& event) {
  RunFocusCommand(event, ID_EDIT_COPYAPPEND, 0, [this] { EditCopy(true); });
}
void qmView::OnCut(wxCommandEvent& event) {
  RunFocusCommand(event, ID_EDIT_CUT, kSelectCmdWrites, [this] { EditCut(false); });
}
void qmView::OnCutAppend(wxCommandEvent& event) {
  RunFocusCommand(event, ID_EDIT_CUTAPPEND, kSelectCmdWrites, [this] { EditCut(true); });
}
void qmView::OnPaste(wxCommandEvent& event) {
  RunFocusCommand(event, ID_EDIT_PASTE, kSelectCmdWrites, [this] { EditPaste(); });
}
void qmView::OnPasteCopy(wxCommandEvent& event) {
  RunFocusCommand(event, ID_EDIT_PASTECOPY, kSelectCmdWrites, [this] { EditPasteCopy(true); });
}
// Undo and redo are not recorded. A step of many edits (a rewrite of a large selection a chunk
// at a time) starts the parse of the document's contents once, after its last edit.
void qmView::OnUndo(wxCommandEvent& event) {
  RunFocusCommand(event, 0, 0, [this] {
    qmDocument* doc = GetQMDocument();
    if (!doc) return;
    DeferContentParser(true);
    doc->UndoRedo(this, true);
    UndoStepWriteBackAtSavePoint(doc);
    DeferContentParser(false);
  });
}
void qmView::OnRedo(wxCommandEvent& event) {
  RunFocusCommand(event, 0, 0, [this] {
    qmDocument* doc = GetQMDocument();
    if (!doc) return;
    DeferContentParser(true);
    doc->UndoRedo(this, false);
    UndoStepWriteBackAtSavePoint(doc);
    DeferContentParser(false);
  });
}
