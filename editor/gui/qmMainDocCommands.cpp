// The main window's status-bar buttons and the commands over the current document as a whole:
// encoding conversion, reading with another encoding, line terminators, the date and time, the
// GUID menu, the web search of the selection and the reload of browser views.
#include <wx/menu.h>
#include <wx/utils.h>

#include <vector>

#include "EncodingLookup.h"
#include "commandid.h"
#include "korContainers.h"
#include "qmConfig.h"
#include "qmDocCommandText.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmGuidText.h"
#include "qmLangSyntax.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmView.h"

void qmMain::DocCmdShowPopup(wxWindow* owner, wxMenu& menu, const wxPoint& at) {
  if (!owner) return;
  if (menuPopup_)
    menuPopup_(owner, menu, at);
  else
    owner->PopupMenu(&menu, at);
}

// The mouse pointer in the window's coordinates; the window's middle when there is no pointer.
wxPoint qmMain::DocCmdPopupPoint() {
  const wxPoint at = wxGetMousePosition();
  if (at == wxPoint(-1, -1)) return wxPoint(GetSize().GetWidth() / 2, GetSize().GetHeight() / 2);
  return ScreenToClient(at);
}

void qmMain::DocCmdFocusView(wxView* view) {
  if (!view) return;
  if (wxDocManager* manager = GetDocManager()) manager->ActivateView(view, true);
  if (auto* frame = dynamic_cast<qmMDIChildFrame*>(view->GetFrame())) {
    frame->Activate();
    frame->SetFocus();
  }
}

void qmMain::OnStatusBarEncoding(wxCommandEvent&) {
  if (statusBar_ && statusBar_->GetFieldsCount() > qmSB_ENCODING) {
    wxMenu menu;
    CreateViewEncodingsMenu(&menu);
    wxRect field;
    statusBar_->GetFieldRect(qmSB_ENCODING, field);
    DocCmdShowPopup(statusBar_, menu, field.GetTopLeft());
  }
  DocCmdFocusView(DocCmdCurrentView());
}

void qmMain::OnStatusBarSyntax(wxCommandEvent&) {
  qmView* view = DocCmdCurrentView();
  qmDocument* doc = view ? view->GetQMDocument() : nullptr;
  if (!doc) return;
  if (statusBar_ && statusBar_->GetFieldsCount() > qmSB_SYNTAX) {
    wxMenu menu;
    AddViewAsMenu(&menu, static_cast<int>(doc->GetSyntaxFileType()));
    wxRect field;
    statusBar_->GetFieldRect(qmSB_SYNTAX, field);
    DocCmdShowPopup(statusBar_, menu, field.GetTopLeft());
  }
  DocCmdFocusView(view);
}

void qmMain::OnViewAs(wxCommandEvent& event) {
  qmView* view = DocCmdCurrentView();
  qmDocument* doc = view ? view->GetQMDocument() : nullptr;
  if (!doc) return;
  const int language = event.GetId() - ID_VIEW_AS_FILETYPE1;
  doc->SetSyntaxFileType(language >= 0 && language < ViewAsLanguageCount() ? language : -1);
  doc->UpdateAllSettings(true);
  // The list follows the new language even while its pane is hidden.
  RefreshFunctionListForLanguage();
  InitiateCFAnalysis(doc, true);
  ProcessXml(doc, true, false);
}

void qmMain::OnStatusBarReadOnly(wxCommandEvent&) {
  qmView* view = DocCmdCurrentView();
  if (!view) return;
  // The document takes the opposite state (refused while locked, or for a file edited in place
  // that cannot be written); its views follow.
  if (qmDocument* doc = view->GetQMDocument()) {
    doc->SetReadOnly(!doc->IsReadOnly(), true);
    doc->UpdateAllViews();
  }
  UpdateStatusBar(view);
  DocCmdFocusView(view);
}

void qmMain::OnIndicatorOvr(wxCommandEvent&) {
  qmView* view = DocCmdCurrentView();
  qmConfig* config = qmConfig::Instance();
  config->insertMode = config->lockInsertMode ? true : !config->insertMode;
  if (view) view->Core().SetInsertModeOnPane(view->GetActivePaneId(), config->insertMode);
  qmRecordViewFunc(*GetMacroRecorder(), ID_INDICATOR_OVR, 0, 0, 0, 0, nullptr);
  UpdateStatusBar(view);
}

void qmMain::OnFileConvert(wxCommandEvent& event) {
  qmDocument* doc = DocCmdCurrentDocument();
  if (!doc) return;
  const auto encoding = static_cast<qmFileEncoding>(event.GetId() - ID_FILE_CONVERT_START);
  const bool keepMark = doc->GetBOMSize() > 0;
  doc->UpdateFile();
  // The carets, selections and first lines stay on their characters.
  qmDocument::PanePlaces places = doc->TakePanePlaces();
  if (!doc->ConvertFile(encoding, keepMark, &places.positions)) {
    // The working file is as it was: nothing to mark.
    const long long line = doc->UnheldCharacterLine(), column = doc->UnheldCharacterColumn();
    wxString message;
    if (line == 0)
      message = wxString::Format(_("The file could not be converted to %s."), GetCommonEncodingName(encoding));
    else if (doc->UndecodableBytesStopped())
      message = qmUndecodableBytesMessage(doc->GetEncoding(), line, column);
    else
      message = qmUnheldCharacterMessage(encoding, line, column);
    qmDocumentPrompts().ShowNotice(message, _("Convert"), wxICON_ERROR, this);
    return;
  }
  doc->Modify(true);
  doc->StartContentParser();
  doc->UpdateAllViews();
  doc->PutPanePlaces(places);
}

void qmMain::OnFileViewEncoding(wxCommandEvent& event) {
  qmDocument* doc = DocCmdCurrentDocument();
  if (!doc) return;
  doc->UpdateFile();
  const auto encoding = static_cast<qmFileEncoding>(event.GetId() - ID_FILE_VIEWENCODING_START);
  const bool other = encoding != doc->GetEncoding();
  qmDocument::PanePlaces places;
  if (other) {
    // Read as another encoding the same bytes hold other characters: the line starts found in
    // them and the places where the panes' segments began are the old encoding's. The carets,
    // selections, marks and first lines stay on their bytes, each on the character that holds it.
    doc->GetLineIndex().ClearLineInfo();
    for (qmViewPaneLocation& pane : doc->GetViewPaneLocations(qmViewPaneLocation())) pane.SegmentStarts().clear();
    places = doc->TakePanePlaces();
  }
  doc->SetEncoding(encoding);
  if (other) doc->SettlePanePlacesOnCharacters(places);
  doc->StartContentParser();
  doc->UpdateAllViews();
  if (other) doc->PutPanePlaces(places);
}

void qmMain::OnConvertLineTerminator(wxCommandEvent& event) {
  if (qmDocument* doc = DocCmdCurrentDocument()) {
    qmDocumentView* first = doc->GetFirstQMView();
    doc->UpdateFile();
    qmDocument::PanePlaces places = doc->TakePanePlaces();
    doc->HoldFindTargets();
    if (!doc->ConvertLineTerminators(first ? &first->UndoView() : nullptr, qmLineTerminatorOfCommand(event.GetId()),
                                     true, &places.positions))
      qmDocumentPrompts().ShowNotice(_("The line terminators could not all be converted."), _("Convert"),
                                     wxICON_ERROR, this);
    doc->Modify(true);
    doc->UpdateAllSettings(true);
    doc->StartContentParser();
    doc->UpdateAllViews();
    doc->PutPanePlaces(places);
  }
  ActivateCurrentView();
}

void qmMain::OnInsertDateTime(wxCommandEvent&) {
  qmView* view = DocCmdCurrentView();
  if (!view) return;
  const std::wstring text = qmDateTimeText(wxDateTime::Now()).ToStdWstring();
  view->Core().InsertChars(text.data(), static_cast<long long>(text.size()));
  ActivateCurrentView();
}

void qmMain::OnViewAsPopup(wxCommandEvent&) {
  qmView* view = DocCmdCurrentView();
  qmDocument* doc = view ? view->GetQMDocument() : nullptr;
  if (!doc) return;
  wxMenu menu;
  AddViewAsMenu(&menu, static_cast<int>(doc->GetSyntaxFileType()));
  DocCmdShowPopup(this, menu, ScreenToClient(wxGetMousePosition()));
}

void qmMain::OnGUIDGen(wxCommandEvent&) {
  const wxPoint at = DocCmdPopupPoint();
  wxMenu menu;
  menu.Append(ID_GUIDGEN_IMPLEMENTOLECREATE, _("IMPLEMENT_OLECREATE(..."));
  menu.Append(ID_GUIDGEN_DEFINEGUID, _("DEFINE_GUID(..."));
  menu.Append(ID_GUIDGEN_CONSTGUID, _("const GUID..."));
  menu.Append(ID_GUIDGEN_RAWVALUE, _("RAW VALUE"));
  DocCmdShowPopup(this, menu, at);
  ActivateCurrentView();
}

// The popup of the HTML conversions at the mouse pointer (the window's middle when there is no
// pointer), shown only while the current view's main selection holds text.
void qmMain::ShowHtmlMenu(bool encodings) {
  qmView* view = DocCmdCurrentView();
  if (!view) return;
  std::vector<wchar_t> text;
  if (view->GetSelText(text, 0) <= 0) return;
  const wxPoint at = DocCmdPopupPoint();
  wxMenu menu;
  if (!encodings) {
    menu.Append(ID_HTML_NORMAL, _("Normal"));
    menu.Append(ID_HTML_IGNORETAG, _("Ignore HTML Tags"));
    menu.Append(ID_HTML_ENTITYNUMBER, _("Use HTML Entity Numbers"));
  } else {
    menu.Append(ID_HTML_ENCODE, _("Encode"));
    menu.Append(ID_HTML_DECODE, _("Decode"));
    menu.AppendSeparator();
    menu.Append(ID_HTML_RAWENCODE, _("Raw URL Encode"));
    menu.Append(ID_HTML_RAWENCODE_IGNORETAG, _("Raw URL Encode (Ignore Tags)"));
    menu.AppendSeparator();
    menu.Append(ID_HTML_URLENCODE, _("URL Encode"));
    menu.Append(ID_HTML_URLDECODE, _("URL Decode"));
  }
  DocCmdShowPopup(this, menu, at);
  ActivateCurrentView();
}

void qmMain::OnHtmlText2Html(wxCommandEvent&) { ShowHtmlMenu(false); }

void qmMain::OnHtmlEncodeDecode(wxCommandEvent&) { ShowHtmlMenu(true); }

void qmMain::OnWebSearch(wxCommandEvent& event) {
  const wxArrayString& patterns = qmConfig::Instance()->webSearchUrls;
  const int index = event.GetId() - ID_WEBSEARCH_GOOGLE;
  if (index < 0 || size_t(index) >= patterns.size()) return;
  wxString words;
  if (qmView* view = DocCmdCurrentView()) {
    std::vector<wchar_t> text;
    const long long length = view->GetSelText(text, 0);
    if (length > 0 && size_t(length) <= text.size()) words = wxString(text.data(), size_t(length));
  }
  const wxString address = qmWebSearchAddress(patterns[size_t(index)], words);
  if (addressOpener_)
    addressOpener_(address);
  else
    wxLaunchDefaultBrowser(address);
}

void qmMain::OnBrowserRefresh(wxCommandEvent&) {
  qmView* view = DocCmdCurrentView();
  qmDocument* doc = view ? view->GetQMDocument() : nullptr;
  if (!doc) return;
  for (wxObject* other : doc->GetViews())
    if (auto* v = wxDynamicCast(other, qmView); v && v->IsBrowserView()) v->OnBrowserRefresh();
  view->Activate(true);
}
