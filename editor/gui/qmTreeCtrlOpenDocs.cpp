// The open-documents tree: its records, its context menu and commands, and the activation of an
// item's document from a click, a double-click or Enter.
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmRes.h"
#include "qmTreeCtrl.h"
#include "qmView.h"

// Finds the record behind an item of the open-documents tree and runs what the tree offers on it:
// the context menu with its check marks, the commands, and bringing a document's frame forward.
// FillOpenDocsMenu decides from the selection and the settings which items appear and which are
// enabled; RunOpenDocsCommand reads the selection afresh when one is chosen. The way from an item
// to its view or document goes through the qmTopen record, and either pointer may be null. The two
// display settings flipped by commands are read back by OnUpdateUi.
qmTopen* qmTreeCtrl::GetOpenRecord(const wxTreeItemId& item) const {
  return item.IsOk() ? dynamic_cast<qmTopen*>(GetItemData(item)) : nullptr;
}

void qmTreeCtrl::FillOpenDocsMenu(wxMenu& menu) {
  wxArrayTreeItemIds selected;
  const size_t count = GetSelections(selected);
  // An empty selection counts as single too, so it gets the singular labels.
  const bool single = count <= 1;
  const qmConfig* config = qmConfig::Instance();
  struct Row {
    int id;
    wxString label;
    int image;  // the command whose image the item shows, -1 none, -2 a check item
  };
  const std::vector<Row> rows = {
      {qmTREE_CMD_DOC_CLOSE, single ? _("Close Document") : _("Close Documents"), 30098},
      {qmTREE_CMD_DOC_SAVE, single ? _("Save Document") : _("Save Documents"), 30128},
      {wxID_SEPARATOR, wxString(), -1},
      {qmTREE_CMD_DOC_PRINT, _("Print"), 30117},
      {qmTREE_CMD_DOC_RENAME, _("Rename"), 30124},
      {qmTREE_CMD_DOC_OPEN_PATH, _("Change open file path to this file path"), -1},
      {qmTREE_CMD_DOC_PLACES_PATH, _("Change Places to this file path"), -1},
      {wxID_SEPARATOR, wxString(), -1},
      {qmTREE_CMD_DOC_NAMES_ONLY, _("Show Names Only"), -2},
      {qmTREE_CMD_DOC_SORT_EXT, _("Sort by Extension"), -2},
  };
  // Save goes by all open documents, not just the selected ones: one modified document anywhere
  // enables it.
  bool anyModified = false;
  if (wxDocManager* manager = wxDocManager::GetDocumentManager())
    for (wxDocument* any : manager->GetDocumentsVector())
      if (auto* doc = dynamic_cast<qmDocument*>(any); doc && doc->IsModified()) anyModified = true;
  for (const Row& row : rows) {
    if (row.image == -2) {
      menu.AppendCheckItem(row.id, row.label, wxString());
      continue;
    }
    if (row.id == qmTREE_CMD_DOC_OPEN_PATH && config && config->directoryUsage == 1) continue;
    if (row.id == wxID_SEPARATOR) {
      menu.AppendSeparator();
      continue;
    }
    wxMenuItem* added = menu.Append(row.id, row.label, wxString());
    qmResImgLists::SetMIBFromCmd(added, row.image);
    if (row.id == qmTREE_CMD_DOC_SAVE) added->Enable(anyModified);
    // With several documents selected only Close and Save stay enabled among these items, since
    // they loop over the whole selection; the others work on one document. The check items were
    // appended above and are not touched by this.
    if (!single && row.id != qmTREE_CMD_DOC_CLOSE && row.id != qmTREE_CMD_DOC_SAVE) added->Enable(false);
  }
}

void qmTreeCtrl::OnUpdateUi(wxUpdateUIEvent& event) {
  const qmConfig* config = qmConfig::Instance();
  // The check is the inverse of the setting: openDocPath true shows the item unchecked. Other ids,
  // other trees and a missing configuration are skipped on to the next handler.
  if (event.GetId() == qmTREE_CMD_DOC_NAMES_ONLY && GetId() == qmTREE_OPEN_DOCS && config)
    event.Check(!config->openDocPath);
  else if (event.GetId() == qmTREE_CMD_DOC_SORT_EXT && GetId() == qmTREE_OPEN_DOCS && config)
    event.Check(config->openDocSortExt);
  else
    event.Skip();
}

void qmTreeCtrl::RunOpenDocsCommand(int id) {
  wxArrayTreeItemIds selected;
  GetSelections(selected);
  qmConfig* config = qmConfig::Instance();
  qmTopen* first = selected.empty() ? nullptr : GetOpenRecord(selected[0]);
  switch (id) {
    case qmTREE_CMD_DOC_CLOSE: {
      // The views are taken first: a closing view takes its item away while the loop runs.
      std::vector<qmView*> views;
      for (const wxTreeItemId& item : selected)
        if (qmTopen* record = GetOpenRecord(item); record && record->m_view) views.push_back(record->m_view);
      // Close(false) lets the frame refuse, and the loop then goes on with the next view. A view
      // without a frame is closed directly.
      for (qmView* view : views) {
        if (wxWindow* frame = view->GetFrame())
          frame->Close(false);
        else
          view->Close(true);
      }
      break;
    }
    case qmTREE_CMD_DOC_SAVE: {
      std::vector<qmDocument*> documents;
      for (const wxTreeItemId& item : selected)
        if (qmTopen* record = GetOpenRecord(item); record && record->m_doc) documents.push_back(record->m_doc);
      for (qmDocument* doc : documents) doc->Save();
      break;
    }
    case qmTREE_CMD_DOC_RENAME:
      if (selected.size() == 1) EditLabel(selected[0]);
      break;
    case qmTREE_CMD_DOC_NAMES_ONLY:
      if (config) config->openDocPath = !config->openDocPath;
      if (qmWin()) qmWin()->OpenDocUpdate();
      break;
    case qmTREE_CMD_DOC_SORT_EXT:
      if (config) config->openDocSortExt = !config->openDocSortExt;
      if (GetRootItem().IsOk()) SortChildren(GetRootItem());
      if (qmWin()) qmWin()->OpenDocUpdate();
      break;
    case qmTREE_CMD_DOC_PRINT:
      // Prints only the first selected record, and only while its view still shows the document
      // the record names.
      if (first && first->m_view && first->m_view->GetDocument() == first->m_doc && qmWin())
        qmWin()->PrintFile(first->m_view, true);
      break;
    case qmTREE_CMD_DOC_OPEN_PATH:
      if (first && first->m_doc && wxFileName::FileExists(first->m_doc->GetFilename()))
        if (auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager()))
          manager->SetActiveFileOpenPath(wxFileName(first->m_doc->GetFilename()).GetPath());
      break;
    case qmTREE_CMD_DOC_PLACES_PATH:
      // The places pane's tree opens the folders down to the document's file.
      if (first && first->m_doc && wxFileName::FileExists(first->m_doc->GetFilename()) && qmWin())
        qmWin()->ExpandPlacesTree(first->m_doc->GetFilename());
      break;
    default:
      break;
  }
}

bool qmTreeCtrl::ActivateOpenDoc(const wxTreeItemId& given) {
  wxTreeItemId item = given;
  // Without a valid item the first selected one is taken; with nothing selected either, the result
  // is false.
  if (!item.IsOk()) {
    wxArrayTreeItemIds selected;
    if (GetSelections(selected) == 0) return false;
    item = selected[0];
  }
  qmTopen* record = GetOpenRecord(item);
  if (!record || !record->m_view) return false;
  // A view whose frame is of another kind is not brought forward, yet its item is selected and the
  // call succeeds.
  if (auto* frame = dynamic_cast<qmMDIChildFrame*>(record->m_view->GetFrame())) frame->Activate();
  SelectItem(item);
  return true;
}

void qmTreeCtrl::OnMouseDown(wxMouseEvent& event) {
  event.Skip();
  // While m_keyHeld is set, the click is left to the tree control alone.
  if (GetId() != qmTREE_OPEN_DOCS || m_keyHeld) return;
  int flags = 0;
  const wxTreeItemId item = HitTest(event.GetPosition(), flags);
  if (!item.IsOk()) return;
  if (qmTopen* record = GetOpenRecord(item); record && record->m_view)
    if (auto* frame = dynamic_cast<qmMDIChildFrame*>(record->m_view->GetFrame())) frame->Activate();
  // The focus is taken after the activation, so the tree ends up with it even if the activated
  // frame took it.
  SetFocus();
  SelectItem(item);
}
