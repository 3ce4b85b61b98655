// The application's own commands (qmAppCommands.h).
#include "qmAppCommands.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

// Null covers both a missing manager and a current view of some other class, so callers need a
// single test.
qmView* AppCommandsCurrentView(qmDocManager* manager) {
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

}  // namespace

// On null the caller must return at once, because the queued clone runs the whole command again
// from its start; `wasVisible` is then left unset. A clone is queued because the queue takes
// ownership of what it is given, while this event belongs to its sender.
qmMain* qmAppCommands::EnsureMainWindow(wxEvent& event, bool* wasVisible) {
  qmMain* main = host_.MainWindow();
  if (!main) {
    main = host_.CreateMainWindow(false);
    if (!main) {
      // Another window is being made: the command comes back later.
      wxQueueEvent(&app_, event.Clone());
      return nullptr;
    }
  }
  wxTheApp->SetTopWindow(main);
  // Read before the command shows anything: Conclude later decides by this value whether to close
  // the window.
  if (wasVisible) *wasVisible = main->IsShown();
  return main;
}

// A null document, one that is no qmDocument and one without a view all end here quietly, so
// callers pass on what the manager returns untested.
void qmAppCommands::ActivateFirstView(wxDocument* document, bool focus) {
  qmDocManager* manager = host_.DocManager();
  auto* doc = dynamic_cast<qmDocument*>(document);
  if (!manager || !doc || !doc->GetFirstView()) return;
  wxView* view = doc->GetFirstView();
  static_cast<wxDocManager*>(manager)->ActivateView(view, true);
  // A view in another kind of frame still becomes the current one; only bringing the frame forward
  // is left out.
  if (auto* frame = dynamic_cast<qmMDIChildFrame*>(view->GetFrame())) {
    frame->Activate();
    if (focus) frame->SetFocus();
  }
}

// The main window is shown first, so that the child frame is activated, and perhaps given the
// focus, inside a visible window.
void qmAppCommands::ShowWithCurrentView(qmMain& main, bool focus) {
  main.Show();
  if (qmDocManager* manager = host_.DocManager()) ActivateFirstView(manager->GetCurrentDocument(), focus);
}

// A failed command leaves a window that was already on screen alone. Close(false) does not force
// the closing, so the window's close handler may still refuse.
void qmAppCommands::Conclude(qmMain& main, bool ok, bool wasVisible) {
  if (ok)
    main.Show();
  else if (!wasVisible)
    main.Close(false);
}

void qmAppCommands::OnAppExit(wxCommandEvent& event) {
  qmMain* main = host_.MainWindow();
  if (!main) {
    host_.ExitMainLoop();
    return;
  }
  // The window's exit command; a window without one is asked to close, which ends the editor.
  event.Skip(false);
  main->OnAppExit(event);
  // The flag was cleared before the call, so finding it set means the window's handler passed the
  // command up. It is cleared again to keep the event from travelling further once the window has
  // been asked to close.
  if (event.GetSkipped()) {
    event.Skip(false);
    main->Close(false);
  }
}

// Without a current document `keep` is null and every document is asked to close; the update
// handler below disables the command in that case. Closing is not forced, and a document that
// stays open does not stop the loop.
void qmAppCommands::OnCloseAllButActive(wxCommandEvent&) {
  qmDocManager* manager = host_.DocManager();
  if (!manager) return;
  wxDocument* keep = manager->GetCurrentDocument();
  // A copy: closing changes the manager's list.
  for (wxDocument* doc : manager->GetDocumentsVector())
    if (doc != keep) manager->CloseDocument(doc, false);
}

void qmAppCommands::OnUpdateCloseAllButActive(wxUpdateUIEvent& event) {
  qmDocManager* manager = host_.DocManager();
  event.Enable(manager && manager->GetCurrentDocument());
}

// An existing window is only shown, never joined by a second one. Otherwise the new window is made
// visible at once, unlike in EnsureMainWindow, and the command is queued again if none could be
// had.
void qmAppCommands::OnNewWindow(wxCommandEvent& event) {
  if (qmMain* main = host_.MainWindow()) {
    main->Show();
    return;
  }
  qmMain* main = host_.CreateMainWindow(true);
  if (main)
    wxTheApp->SetTopWindow(main);
  else
    wxQueueEvent(&app_, event.Clone());
}

void qmAppCommands::OnActivate(wxActivateEvent& event) {
  qmView* view = host_.MainWindow() ? AppCommandsCurrentView(host_.DocManager()) : nullptr;
  if (view) {
    if (event.GetActive()) {
      // Queued rather than called, so the view's focus work runs after this activation event has
      // been dealt with. OnCtrlEvent receives the requests in this order, focus before repaint.
      wxQueueEvent(&app_, new wxCommandEvent(qmEVT_CTRL, kCtrlSetFocus));
      wxQueueEvent(&app_, new wxCommandEvent(qmEVT_CTRL, kCtrlRepaint));
    } else {
      view->ClearGlyphCache();
      wxQueueEvent(&app_, new wxCommandEvent(qmEVT_CTRL, kCtrlKillFocus));
    }
  }
  // Passed on in every case, so the toolkit's own activation handling still runs.
  event.Skip();
}

// Window and view are looked up afresh, since either may have gone or changed between the queueing
// and now.
void qmAppCommands::OnCtrlEvent(wxCommandEvent& event) {
  qmMain* main = host_.MainWindow();
  if (!main) return;
  qmView* view = AppCommandsCurrentView(host_.DocManager());
  switch (event.GetId()) {
    case kCtrlKillFocus:
      if (view) view->HandleKillFocus(true);
      break;
    case kCtrlSetFocus:
      if (view) view->HandleSetFocus(true);
      break;
    case kCtrlRepaint:
      // Refresh only marks the window as needing paint; Update paints it without waiting for the
      // next paint event.
      main->Refresh(true);
      main->Update();
      break;
    default:
      break;
  }
}

// Visibility is not asked for because the window is shown whatever the manager returns.
void qmAppCommands::OnFileNew(wxCommandEvent& event) {
  qmMain* main = EnsureMainWindow(event, nullptr);
  if (!main) return;
  if (qmDocManager* manager = host_.DocManager()) manager->CreateNewDocument();
  ShowWithCurrentView(*main, true);
}

void qmAppCommands::OnFileNewCustom(wxCommandEvent& event) {
  bool wasVisible = false;
  qmMain* main = EnsureMainWindow(event, &wasVisible);
  if (!main) return;
  if (host_.HandleFileNewCustom(*main))
    ShowWithCurrentView(*main, true);
  else
    Conclude(*main, false, wasVisible);
}

void qmAppCommands::OnFileOpen(wxCommandEvent& event) {
  bool wasVisible = false;
  qmMain* main = EnsureMainWindow(event, &wasVisible);
  if (!main) return;
  qmDocManager* manager = host_.DocManager();
  // A missing manager counts as a failed open, so a window made hidden for this command is closed
  // again.
  if (manager && manager->HandleFileOpen())
    ShowWithCurrentView(*main, false);
  else
    Conclude(*main, false, wasVisible);
}

void qmAppCommands::OnAbout(wxCommandEvent&) { host_.ShowAbout(); }

void qmAppCommands::OnPreferences(wxCommandEvent& event) {
  qmMain* main = EnsureMainWindow(event, nullptr);
  if (main) main->OnPreferences(event);
}

void qmAppCommands::OnUpdateUIPreferences(wxUpdateUIEvent& event) { event.Enable(true); }

// The menu ids run on from wxID_FILE1, so the window gets a zero-based index: wxID_FILE1 + 2 gives
// 2, the third entry. The manager hears of a failure before Conclude, which may close the window.
void qmAppCommands::OnMRUFile(wxCommandEvent& event) {
  bool wasVisible = false;
  qmMain* main = EnsureMainWindow(event, &wasVisible);
  if (!main) return;
  // A file that went away is reported by the window and leaves the list.
  const bool ok = main->HandleMRUFile(event.GetId() - wxID_FILE1);
  if (qmDocManager* manager = host_.DocManager(); manager && !ok) manager->OnOpenFileFailure();
  Conclude(*main, ok, wasVisible);
}

// The index is zero-based here too, counted from ID_REMOTE_MRU_FILE1.
void qmAppCommands::OnRemoteMRUFile(wxCommandEvent& event) {
  bool wasVisible = false;
  if (qmMain* main = EnsureMainWindow(event, &wasVisible))
    Conclude(*main, host_.HandleRemoteMRUFile(*main, event.GetId() - ID_REMOTE_MRU_FILE1), wasVisible);
}

void qmAppCommands::OnNetAccountManager(wxCommandEvent& event) {
  bool wasVisible = false;
  if (qmMain* main = EnsureMainWindow(event, &wasVisible)) Conclude(*main, host_.HandleNetAccountManager(*main), wasVisible);
}

void qmAppCommands::OnNetBrowse(wxCommandEvent& event) {
  bool wasVisible = false;
  if (qmMain* main = EnsureMainWindow(event, &wasVisible)) Conclude(*main, host_.HandleNetBrowse(*main), wasVisible);
}

void qmAppCommands::OnNetOpen(wxCommandEvent& event) {
  bool wasVisible = false;
  if (qmMain* main = EnsureMainWindow(event, &wasVisible)) Conclude(*main, host_.HandleNetOpen(*main), wasVisible);
}

void qmAppCommands::OnFrameTitleChanged(wxCommandEvent& event) {
  qmDocManager* manager = host_.DocManager();
  if (!manager) return;
  // The document answers to its file's path or to its working file's.
  const wxString& path = event.GetString();
  wxDocument* found = nullptr;
  // The loop does not stop at a match, so the last document with this exact name wins. The
  // manager's search by path is asked only when there was none.
  for (wxDocument* doc : manager->GetDocumentsVector())
    if (doc->GetFilename() == path) found = doc;
  if (!found) found = manager->GetDocumentByPath(path, 1);
  if (auto* doc = dynamic_cast<qmDocument*>(found)) doc->UpdateFrameTitlesInViews();
}

// There is no event to queue again here, so the request is dropped when no window can be made.
// With the working folder /home/u/docs, "../a.txt" becomes "/home/u/a.txt".
void qmAppCommands::MacOpenFile(const wxString& path) {
  wxFileName name(path);
  name.MakeAbsolute();
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
  const wxString full = name.GetFullPath();
  qmMain* main = host_.MainWindow();
  if (!main) {
    main = host_.CreateMainWindow(false);
    if (!main) return;
    wxTheApp->SetTopWindow(main);
  }
  // Only a lower-case "prj" is offered as a project.
  const bool project = name.GetExt() == "prj" && host_.OpenIfProject(*main, full);
  // A "prj" file the host does not accept as a project is opened as an ordinary document, as is
  // "A.PRJ", which is never offered.
  if (!project)
    if (qmDocManager* manager = host_.DocManager()) manager->CreateDocument(full, qmDocManager::kSilent);
  main->Show();
  main->Raise();
}

void qmAppCommands::MacNewFile() {
  qmMain* main = host_.MainWindow();
  if (!main) {
    main = host_.CreateMainWindow(false);
    if (!main) return;
    wxTheApp->SetTopWindow(main);
  }
  qmDocManager* manager = host_.DocManager();
  wxDocument* created = nullptr;
  // A blank document is made only when none is open and the configuration asks for it; otherwise
  // the window is just shown.
  if (manager && manager->GetDocumentsVector().empty() && qmConfig::Instance() && qmConfig::Instance()->newFile)
    created = manager->CreateDocument(wxString(), qmDocManager::kNew);
  main->Show();
  if (created) ActivateFirstView(created, true);
}

// A name without an extension is refused as well: "notes.txt" goes on to the opener, "README" does
// not.
bool qmAppCommands::OpenFile(const wxString& path, bool allowed) {
  if (!allowed || path.empty() || !wxFileName::FileExists(path) || wxFileName(path).GetExt().empty()) return false;
  // The desktop's own opener takes the path as one argument: nothing of the name reaches a
  // command line.
  return wxLaunchDefaultApplication(path);
}
