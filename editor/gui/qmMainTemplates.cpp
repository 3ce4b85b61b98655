// The main window's commands over the active file and the templates: deleting the active file
// from disk, editing the template list and inserting a template through its dialog.
#include <wx/filename.h>

#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmViewPaneLocation.h"

namespace {

// Drops the document's changes, those still in the panes included, so that closing it does
// not ask to save them.
void TemplatesDiscardChanges(qmDocument& doc) {
  for (qmViewPaneLocation& pane : doc.GetViewPaneLocations(qmViewPaneLocation()))
    if (pane.GetView()) pane.SetModifyEC(false);
  doc.Modify(false);
}

}  // namespace

void qmMain::OnFileDelete(wxCommandEvent&) {
  qmDocManager* manager = GetDocManager();
  qmDocument* doc = DocCmdCurrentDocument();
  if (!manager || !doc) return;
  const wxString name = doc->GetFilename();
  const wxString caption = _("Delete Active File");
  if (doc->IsReadOnly()) {
    qmDocumentPrompts().ShowNotice(wxString::Format(_("Cannot delete file: %s \n\nFile/Device is Read-Only."), name),
                                   caption, wxOK | wxCENTRE, nullptr);
    return;
  }
  if (qmDocumentPrompts().AskYesNo(
          wxString::Format(_("Do you wish to delete: %s\n\nAny changes will be lost and the file deleted."), name),
          caption, wxICON_QUESTION, this) != wxYES)
    return;
  // Only a local file the document was opened from is removed: an untitled document, one named
  // for a file not written yet and a remote document have no file of that name on this disk.
  const bool ownsDiskFile = !doc->IsNew() && !doc->IsNamedNew() && !doc->IsRemote() && wxIsAbsolutePath(name);
  TemplatesDiscardChanges(*doc);
  if (!manager->CloseDocument(doc, true)) return;
  if (!ownsDiskFile || !wxFileName::FileExists(name)) return;
  if (!wxRemoveFile(name))
    qmDocumentPrompts().ShowNotice(wxString::Format(_("The file could not be deleted:\n%s"), name), caption,
                                   wxOK | wxICON_ERROR, this);
}

void qmMain::OnDispModifyTemplate(wxCommandEvent&) {
  const int row = GetDefaultCommandServices().SelectedTemplate();
  if (TemplateCommands().EditTemplates(this, qmCommandDialogPlacement(10144, _("Define Template")), row))
    TemplateCommands().FlushTemplates();
}

void qmMain::OnInsertTemplateDlg(wxCommandEvent&) {
  TemplateCommands().InsertTemplate(this, qmCommandDialogPlacement(10150, _("Insert Template")));
  ActivateCurrentView();
}
