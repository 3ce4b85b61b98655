// The placeholder of a remote file being fetched: its document's name parts, its view and its tab.
#include "qmRemotePlaceholder.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "korStaticText.h"

#include "qmDocManager.h"
#include "qmMDIParentFrame.h"
#include "qmMain.h"

// ---- the document ----

qmRemotePlaceholderDoc::qmRemotePlaceholderDoc() : wxDocument(nullptr) { SetDocumentSaved(true); }

// Delegates to the default constructor, so a named placeholder is marked saved too.
qmRemotePlaceholderDoc::qmRemotePlaceholderDoc(const wxString& name) : qmRemotePlaceholderDoc() {
  placeholderName = name;
}

// Cuts at the first bar: "host|/srv/a.txt" gives "/srv/a.txt". A name without a bar comes back
// whole, and one ending in its only bar gives an empty string.
wxString qmRemotePlaceholderDoc::GetRemotePathPart() const {
  const int bar = placeholderName.Find('|');
  return bar == wxNOT_FOUND ? placeholderName : placeholderName.Mid(size_t(bar) + 1);
}

// Takes what follows the last slash of either kind, so "host|/srv/a.txt" gives "a.txt". With no
// slash, as in "host|a.txt", the part after the bar serves as the file name.
wxString qmRemotePlaceholderDoc::GetRemoteFileNamePart() const {
  const size_t separator = placeholderName.find_last_of("/\\");
  if (separator != wxString::npos) return placeholderName.Mid(separator + 1);
  return GetRemotePathPart();
}

void qmRemotePlaceholderDoc::UpdateFrameTitlesInViews() {
  for (wxView* view : GetViewsVector())
    if (auto* placeholderView = dynamic_cast<qmRemotePlaceholderView*>(view)) placeholderView->UpdateFrameTitle();
}

// ---- the view ----

wxIMPLEMENT_DYNAMIC_CLASS(qmRemotePlaceholderView, wxView);

// A tab still linked here outlives the view, so its back pointer is cleared before its handlers
// can use it. When the tab closes itself it has already called ForgetFrame, and nothing is done.
qmRemotePlaceholderView::~qmRemotePlaceholderView() {
  if (frame_) frame_->ForgetView();
}

bool qmRemotePlaceholderView::OnCreate(wxDocument* doc, long flags) {
  (void)doc;
  (void)flags;
  auto* parent = dynamic_cast<qmMDIParentFrame*>(qmWin());
  if (!parent) return false;
  frame_ = new qmRemotePlaceholderMDIChildFrame(parent, this);
  SetFrame(frame_);
  return true;
}

void qmRemotePlaceholderView::OnDraw(wxDC* dc) { (void)dc; }

bool qmRemotePlaceholderView::OnClose(bool deleteWindow) {
  if (deleteWindow && frame_) {
    // Both links to the tab are dropped before Destroy, so the view never holds a window that is
    // going away; Destroy then clears the tab's own pointer to this view.
    qmRemotePlaceholderMDIChildFrame* frame = frame_;
    frame_ = nullptr;
    SetFrame(nullptr);
    frame->Destroy();
  }
  return true;
}

void qmRemotePlaceholderView::UpdateFrameTitle() {
  auto* doc = dynamic_cast<qmRemotePlaceholderDoc*>(GetDocument());
  if (!doc) return;
  wxString title = doc->GetRemoteFileNamePart();
  const wxViewVector views = doc->GetViewsVector();
  // A lone view has no number; the second of two views on "a.txt" is titled "a.txt:2".
  if (views.size() != 1)
    for (size_t i = 0; i < views.size(); ++i)
      if (views[i] == this) title += wxString::Format(":%zu", i + 1);
  if (frame_) frame_->SetTitle(title);
}

// ---- the tab ----

wxBEGIN_EVENT_TABLE(qmRemotePlaceholderMDIChildFrame, korThemes::korAuiMDIChildFrame)
  EVT_ACTIVATE(qmRemotePlaceholderMDIChildFrame::OnActivate)
  EVT_CLOSE(qmRemotePlaceholderMDIChildFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

namespace {
constexpr long kRemotePlaceholderStyle = wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER;
}  // namespace

qmRemotePlaceholderMDIChildFrame::qmRemotePlaceholderMDIChildFrame(qmMDIParentFrame* parent,
                                                                   qmRemotePlaceholderView* view)
    : korThemes::korAuiMDIChildFrame(0, parent, wxID_ANY, _("Remote"), wxDefaultPosition, wxDefaultSize,
                                     kRemotePlaceholderStyle),
      view_(view) {
  Create(parent);
}

bool qmRemotePlaceholderMDIChildFrame::Create(qmMDIParentFrame* parent) {
  // Without a native window no label is made, and label_ stays null, which OnActivate checks for.
  if (!GetHandle()) return false;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  label_ = new korThemes::korStaticText(this, wxID_ANY, "--");
  sizer->AddStretchSpacer(1);
  sizer->Add(label_, 0, wxALIGN_CENTER);
  sizer->AddStretchSpacer(1);
  SetSizer(sizer);
  Layout();
  parent->AddToActiveFrames(this);
  return true;
}

// Reached from the view's OnClose and from OnCloseWindow. The view link is cut and the tab leaves
// the main window's active list before the base class disposes of the window.
bool qmRemotePlaceholderMDIChildFrame::Destroy() {
  if (view_) view_->ForgetFrame();
  view_ = nullptr;
  label_ = nullptr;
  if (auto* parent = dynamic_cast<qmMDIParentFrame*>(GetMDIParentFrame())) parent->RemoveFromActiveFrames(this);
  return korThemes::korAuiMDIChildFrame::Destroy();
}

void qmRemotePlaceholderMDIChildFrame::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (view_) view_->Activate(event.GetActive());
  // Until it is first shown the page says "--"; from then on the remote path.
  auto* doc = view_ ? dynamic_cast<qmRemotePlaceholderDoc*>(view_->GetDocument()) : nullptr;
  if (!doc || !label_) return;
  label_->SetLabel(doc->GetRemotePathPart());
  // The path differs in width from the old label, so it has to be centred again.
  Layout();
}

void qmRemotePlaceholderMDIChildFrame::OnCloseWindow(wxCloseEvent& event) {
  (void)event;
  qmRemotePlaceholderView* view = view_;
  // The order matters: the view is deactivated while still linked to the tab, then both directions
  // are cut, so that neither the view's destructor nor Destroy below reaches a dead object.
  if (view) {
    view->Activate(false);
    view->ForgetFrame();
    view->SetFrame(nullptr);
    view_ = nullptr;
    // The document, never modified, goes with its last view.
    delete view;
  }
  Destroy();
}
