// The main window's base frame: routing, file tabs, recency order and the tab context menu.
#include "qmMDIParentFrame.h"

#include <wx/aui/auibook.h>
#include <wx/intl.h>

#include "EncodingsMenu.h"
#include "commandid.h"
#include "korTabArt.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmFileTabs.h"
#include "qmMDIChildFrame.h"
#include "qmMDIClientWindow.h"
#include "qmfunc.h"

// The result of qmFileTabsStyle goes to the notebook's SetWindowStyleFlag without any conversion,
// so each bit has to have the notebook's value. A mismatch stops the build here instead of giving
// the tabs a wrong style at run time.
static_assert(qmTABS_TOP == wxAUI_NB_TOP && qmTABS_BOTTOM == wxAUI_NB_BOTTOM && qmTABS_SPLIT == wxAUI_NB_TAB_SPLIT &&
                  qmTABS_MOVE == wxAUI_NB_TAB_MOVE && qmTABS_EXTERNAL_MOVE == wxAUI_NB_TAB_EXTERNAL_MOVE &&
                  qmTABS_SCROLL_BUTTONS == wxAUI_NB_SCROLL_BUTTONS &&
                  qmTABS_WINDOWLIST_BUTTON == wxAUI_NB_WINDOWLIST_BUTTON &&
                  qmTABS_CLOSE_ON_ALL_TABS == wxAUI_NB_CLOSE_ON_ALL_TABS &&
                  qmTABS_MIDDLE_CLICK_CLOSE == wxAUI_NB_MIDDLE_CLICK_CLOSE &&
                  qmTABS_MULTIPLE_LINES == long(korAUI_NB_MULTIPLE_LINES),
              "file tab style bits are the notebook's");

wxIMPLEMENT_DYNAMIC_CLASS(qmMDIParentFrame, korThemes::korAuiMDIParentFrame);

// Entries are tried in order, and OnChangeFileTabs does not skip its event: an id numbered inside
// the range of the first entry never reaches an entry below it.
wxBEGIN_EVENT_TABLE(qmMDIParentFrame, korThemes::korAuiMDIParentFrame)
  EVT_MENU_RANGE(ID_FILETABS_SINGLE_SCROLLABLE_LINE, ID_FILETABS_TOPBOTTOMTOGGLE, qmMDIParentFrame::OnChangeFileTabs)
  EVT_MENU(ID_FILETABS_SORT_FILE_TABS, qmMDIParentFrame::OnMenuSortFileTabs)
  EVT_MENU(ID_NEXTACTIVEDOCUMENT, qmMDIParentFrame::OnLeastActiveDocument)
  EVT_MENU(ID_PREVACTIVEDOCUMENT, qmMDIParentFrame::OnPreviousActiveDocument)
  EVT_MENU(ID_NEXTWINDOW, qmMDIParentFrame::OnNextWindow)
  EVT_MENU(ID_PREVWINDOW, qmMDIParentFrame::OnPreviousWindow)
  EVT_UPDATE_UI(ID_NEXTACTIVEDOCUMENT, qmMDIParentFrame::OnUpdateWindowCommands)
  EVT_UPDATE_UI(ID_PREVACTIVEDOCUMENT, qmMDIParentFrame::OnUpdateWindowCommands)
  EVT_UPDATE_UI(ID_NEXTWINDOW, qmMDIParentFrame::OnUpdateWindowCommands)
  EVT_UPDATE_UI(ID_PREVWINDOW, qmMDIParentFrame::OnUpdateWindowCommands)
  EVT_SIZE(qmMDIParentFrame::OnSize)
  EVT_KEY_DOWN(qmMDIParentFrame::OnKey)
  EVT_KEY_UP(qmMDIParentFrame::OnKey)
  EVT_CHAR_HOOK(qmMDIParentFrame::OnKey)
wxEND_EVENT_TABLE()

qmMDIParentFrame::~qmMDIParentFrame() { activeFrames_.Clear(); }

bool qmMDIParentFrame::Create(qmDocManager* docManager, wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& pos, const wxSize& size, long style, const wxString& name) {
  // Set before the window is made, because TryBefore reads it for events that arrive during
  // creation too.
  docManager_ = docManager;
  const bool ok = kor::AuiMDIParentFrame::Create(parent, id, title, pos, size, style, name);
  // The notebook takes ownership of the art provider. There is no notebook when OnCreateClient
  // returned null.
  if (GetClientWindow()) GetClientWindow()->SetArtProvider(new korThemes::korTabArt(0));
  ApplyTheme();
  return ok;
}

kor::AuiMDIClientWindow* qmMDIParentFrame::OnCreateClient() {
  auto* client = new qmMDIClientWindow(this, 0);
  // The constructor cannot report a failed CreateClient, so a missing native handle is the sign of
  // it. No native window exists then, and a plain delete is enough.
  if (!client->GetHandle()) {
    delete client;
    return nullptr;
  }
  const qmConfig* c = qmConfig::Instance();
  client->SetWindowStyleFlag(qmFileTabsStyle(c->fileTabsRowState, c->fileTabsOrientation));
  const int id = client->GetId();
  client->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, &qmMDIParentFrame::OnPageChanging, this, id);
  client->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &qmMDIParentFrame::OnPageChanged, this, id);
  client->Bind(korEVT_AUINOTEBOOK_TAB_DCLICK, &qmMDIParentFrame::OnDblClickButtonUp, this, id);
  client->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &qmMDIParentFrame::OnRButtonUp, this, id);
  client->SetMinSize(wxSize(100, 100));
  return client;
}

qmMDIClientWindow* qmMDIParentFrame::GetClient() const { return dynamic_cast<qmMDIClientWindow*>(GetClientWindow()); }

// ---- routing ----

bool qmMDIParentFrame::ProcessEvent(wxEvent& event) {
  if (event.GetEventType() == wxEVT_MENU) {
    const int id = event.GetId();
    const bool undo = id == wxID_UNDO || id == ID_EDIT_UNDO;
    const bool redo = id == wxID_REDO || id == ID_EDIT_REDO;
    if (undo || redo) {
      // The focused window is asked whether it also implements qmOwnUndoField. If so, the field
      // gets a fresh event and true ends the processing, so neither the document manager nor the
      // event tables see the command: Undo typed in a find field leaves the document's text alone.
      if (auto* field = dynamic_cast<qmOwnUndoField*>(wxWindow::FindFocus())) {
        wxCommandEvent fresh(wxEVT_NULL, 0);
        fresh.SetEventObject(wxWindow::FindFocus());
        if (undo) field->OnUndo(fresh);
        else field->OnRedo(fresh);
        return true;
      }
    }
  }
  // The tabbed frame's own processing would hand commands to the active child first; the
  // document manager takes that part here (TryBefore), so the generic processing is called.
  return wxEvtHandler::ProcessEvent(event);
}

bool qmMDIParentFrame::TryBefore(wxEvent& event) {
  // The recent-file entries go to the window's own table: the toolkit's document manager would
  // open them itself, with its own message for a file that is gone.
  const int id = event.GetId();
  const bool recentFile = event.GetEventType() == wxEVT_MENU && id >= wxID_FILE1 && id <= wxID_FILE9;
  // ProcessEventLocally tries the manager's own handlers but does not pass an unhandled event on
  // to the application object, as ProcessEvent would. An event the manager leaves goes on to the
  // frame's normal processing.
  if (docManager_ && !recentFile && docManager_->ProcessEventLocally(event)) return true;
  return wxFrame::TryBefore(event);
}

bool qmMDIParentFrame::Destroy() {
  if (!korThemes::korAuiMDIParentFrame::Destroy()) return false;
  // Cleared only once the base class has accepted the destruction, so a refused one leaves the
  // routing intact. A top-level window is usually deleted later, at idle time, and events that
  // come before then must no longer reach the manager.
  docManager_ = nullptr;
  return true;
}

// ---- recently active frames ----

void qmMDIParentFrame::AddToActiveFrames(kor::AuiMDIChildFrame* frame) {
  activeFrames_.Add(frame);
  // A frame whose tab came to the front before it was listed (the welcome page's) is the one in
  // front: Control+Tab steps back from it, not from the tab it covered.
  const kor::AuiMDIClientWindow* client = GetClientWindow();
  // During a Control+Tab walk the order is left as it is, since the walk is committed only when
  // Control is released.
  if (frame && client && client->GetSelection() >= 0 && ChildAt(client->GetSelection()) == frame &&
      !activeFrames_.IsNavigating())
    activeFrames_.PageChanged(frame);
}

// The list holds plain pointers, and the Control+Tab commands call Activate on them: a frame has
// to be removed before it is deleted.
void qmMDIParentFrame::RemoveFromActiveFrames(kor::AuiMDIChildFrame* frame) { activeFrames_.Remove(frame); }

kor::AuiMDIChildFrame* qmMDIParentFrame::ChildAt(int index) const {
  const kor::AuiMDIClientWindow* client = GetClientWindow();
  // Callers pass GetSelection() straight in, so wxNOT_FOUND (-1) has to give null here, as does an
  // index past the last page.
  if (!client || index < 0 || static_cast<size_t>(index) >= client->GetPageCount()) return nullptr;
  return dynamic_cast<kor::AuiMDIChildFrame*>(client->GetPage(static_cast<size_t>(index)));
}

void qmMDIParentFrame::KeyNotification(wxKeyEvent& event) {
  const bool keyUp = event.GetEventType() == wxEVT_KEY_UP;
  kor::AuiMDIChildFrame* selected = nullptr;
  // The selected frame is looked up only for the release of the physical Control key, which ends a
  // walk; other keys pass null. WXK_RAW_CONTROL is used because WXK_CONTROL means the Command key
  // on macOS.
  if (keyUp && event.GetKeyCode() == WXK_RAW_CONTROL && GetClientWindow())
    selected = ChildAt(GetClientWindow()->GetSelection());
  activeFrames_.Key(event.GetKeyCode(), event.GetModifiers(), keyUp, selected);
}

void qmMDIParentFrame::OnPageChanged(wxAuiNotebookEvent& event) {
  // Skipped before the early return, so that qmMain::OnPageChanged, bound on the frame for the
  // same notebook, still gets the event.
  event.Skip();
  if (!GetClientWindow() || event.GetId() != GetClientWindow()->GetId()) return;
  // Every tab of the list counts, the welcome page's too: a page chosen with a click is the one
  // Control+Tab steps back from, as it is once reached with Control+Tab itself.
  kor::AuiMDIChildFrame* frame = ChildAt(event.GetSelection());
  // A document tab counts even when it is not listed yet; another child frame counts only once
  // AddToActiveFrames has listed it.
  if (frame && (dynamic_cast<qmMDIChildFrame*>(frame) || activeFrames_.Contains(frame))) activeFrames_.PageChanged(frame);
}

void qmMDIParentFrame::OnPreviousActiveDocument(wxCommandEvent&) {
  activeFrames_.Previous([](kor::AuiMDIChildFrame* frame) { frame->Activate(); });
}

void qmMDIParentFrame::OnLeastActiveDocument(wxCommandEvent&) {
  activeFrames_.Least([](kor::AuiMDIChildFrame* frame) { frame->Activate(); });
}

void qmMDIParentFrame::OnNextWindow(wxCommandEvent&) { ActivateNext(); }

void qmMDIParentFrame::OnPreviousWindow(wxCommandEvent&) { ActivatePrevious(); }

// Counts documents, not tabs: with 0 or 1 open, the four window commands are disabled. After
// Destroy there is no manager and the answer is false.
bool qmMDIParentFrame::HasManyDocuments() const { return docManager_ && docManager_->GetDocuments().GetCount() > 1; }

void qmMDIParentFrame::OnUpdateWindowCommands(wxUpdateUIEvent& event) { event.Enable(HasManyDocuments()); }

// ---- file tabs ----

void qmMDIParentFrame::HandleFileTabsFlags() {
  const qmConfig* c = qmConfig::Instance();
  if (GetClientWindow()) GetClientWindow()->SetWindowStyleFlag(qmFileTabsStyle(c->fileTabsRowState, c->fileTabsOrientation));
}

void qmMDIParentFrame::OnChangeFileTabs(wxCommandEvent& event) {
  qmConfig* c = qmConfig::Instance();
  // The row states stored here (0 scrollable, 1 drop-down, 2 multiple lines) are the numbers
  // BuildTabMenu reads to mark the current choice, so both places must agree. The settings are
  // changed first because HandleFileTabsFlags takes the style from them.
  switch (event.GetId()) {
    case ID_FILETABS_MULTIPLE_LINE:
      c->fileTabsRowState = 2;
      break;
    case ID_FILETABS_SINGLE_DROPDOWN_LINE:
      c->fileTabsRowState = 1;
      break;
    case ID_FILETABS_SINGLE_SCROLLABLE_LINE:
      c->fileTabsRowState = 0;
      break;
    case ID_FILETABS_TOPBOTTOMTOGGLE:
      c->fileTabsOrientation = c->fileTabsOrientation == 1 ? 0 : 1;
      break;
  }
  HandleFileTabsFlags();
}

void qmMDIParentFrame::OnSize(wxSizeEvent& event) {
  if (GetClientWindow()) GetClientWindow()->SetWindowStyleFlag(GetClientWindow()->GetWindowStyleFlag());
  event.Skip();
}

bool qmMDIParentFrame::SwapTabs(kor::AuiMDIChildFrame* frameA, kor::AuiMDIChildFrame* frameB) {
  return GetClientWindow() && GetClientWindow()->SwapPages(frameA, frameB);
}

void qmMDIParentFrame::OnPageChanging(wxAuiNotebookEvent& event) {
  event.Skip();
  kor::AuiMDIClientWindow* client = GetClientWindow();
  // Goes on only when the page asked for is already the selected one, as when the current tab is
  // clicked: no page change follows, so the focus is put back into the document here.
  if (!client || event.GetSelection() != client->GetSelection()) return;
  if (kor::AuiMDIChildFrame* active = client->GetActiveChild()) active->SetFocus();
}

void qmMDIParentFrame::OnDblClickButtonUp(wxAuiNotebookEvent& event) {
  if (!qmConfig::Instance()->dblClickCloseTab) return;
  // Close() sends a close event that the frame may veto, so a double click does not force a
  // document shut. A click that hits no child frame's tab does nothing.
  if (kor::AuiMDIChildFrame* frame = ChildAt(event.GetSelection())) frame->Close();
}

void qmMDIParentFrame::OnMenuSortFileTabs(wxCommandEvent&) {
  kor::AuiMDIClientWindow* client = GetClientWindow();
  if (!client) return;
  const int selection = client->GetSelection();
  // Kept as a pointer, because sorting changes the indexes: it is looked up again once all pages
  // are back.
  wxWindow* selected = selection == wxNOT_FOUND ? nullptr : client->GetPage(static_cast<size_t>(selection));
  std::vector<wxWindow*> pages;
  std::vector<wxString> titles;
  for (size_t i = 0; i < client->GetPageCount(); ++i) {
    pages.push_back(client->GetPage(i));
    titles.push_back(client->GetPageText(i));
  }
  // RemovePage detaches a page without destroying its window. Going from the last to the first
  // keeps the remaining indexes valid, and ending at 0 leaves the client's remembered removed page
  // at 0 or -1. Its SetSelection redirects to the left neighbour only for a value above 0, so the
  // selection restored below is not shifted.
  for (size_t i = pages.size(); i-- > 0;) client->RemovePage(i);
  // The order holds indexes into the old arrays: an order of 1, 0 puts the former second tab
  // first. An index left out would leave its page without a tab.
  for (size_t i : qmSortedTabOrder(titles)) client->AddPage(pages[i], titles[i], false);
  if (selected) {
    const int index = client->FindPage(selected);
    if (index != wxNOT_FOUND) client->SetSelection(static_cast<size_t>(index));
  }
}

// ---- tab context menu ----

wxMenu* qmMDIParentFrame::CreateMenuItems(const qmMenuModelNode& node, wxMenu* menu) {
  // Submenus are filled by recursion and then belong to the menu they are appended to. A node
  // whose style is none of the three is passed over.
  for (const qmMenuModelNode& child : node.children) {
    if (child.style == "Menu") {
      auto* sub = new wxMenu;
      CreateMenuItems(child, sub);
      menu->AppendSubMenu(sub, child.label);
    } else if (child.style == "Item") {
      const int id = wxStrToId(child.name);
      // Tested before the label, so this entry works without one. Siblings after it are dropped,
      // but the return ends only this level: a calling level still appends the submenu and goes on
      // with its next node.
      if (id == ID_FILE_CONVERT_START) {
        qmAppendConversionMenu(menu);
        return menu;  // the conversions close this menu level
      }
      if (child.label.empty()) continue;
      const wxItemKind kind = child.kind == 'R' ? wxITEM_RADIO : child.kind == 'C' ? wxITEM_CHECK : wxITEM_NORMAL;
      wxMenuItem* item = menu->Append(id, child.label, wxString(), kind);
      if (id == ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH) item->Enable(qmConfig::Instance()->directoryUsage != 1);
    } else if (child.style == "Sep") {
      menu->AppendSeparator();
    }
  }
  return menu;
}

// The caller owns the returned menu and deletes it.
wxMenu* qmMDIParentFrame::BuildTabMenu(int index) {
  const qmMenuModelNode* root = menuModel_ ? menuModel_->GetViewPopupMenu() : nullptr;
  auto* menu = new wxMenu;
  const wxString fileTabs = _("File Tabs");
  if (menuModel_) menuModel_->SetPopupMenuName(fileTabs);
  // The tab is brought to the front before the menu shows, because commands are routed to the
  // current view: without this, a right click on a background tab would act on another document.
  if (kor::AuiMDIChildFrame* frame = ChildAt(index)) {
    frame->SetFocus();
    frame->Activate();
  }
  if (root) {
    for (const qmMenuModelNode& child : root->children) {
      // The user's menu is found by its translated caption, and the first match is used. Without a
      // match or a model only the fixed entries below appear.
      if (child.label == fileTabs) {
        CreateMenuItems(child, menu);
        break;
      }
    }
  }
  menu->AppendSeparator();
  // Consecutive radio items form one group, which the separator ends, so checking one of these
  // three below clears the other two.
  menu->AppendRadioItem(ID_FILETABS_SINGLE_SCROLLABLE_LINE, _("Single Line - scrollable"));
  menu->AppendRadioItem(ID_FILETABS_SINGLE_DROPDOWN_LINE, _("Single Line - drop down file list"));
  menu->AppendRadioItem(ID_FILETABS_MULTIPLE_LINE, _("Multiple Lines"));
  menu->AppendSeparator();
  menu->Append(ID_FILETABS_SORT_FILE_TABS, _("Sort File Tabs"));
  menu->AppendCheckItem(ID_FILETABS_TOPBOTTOMTOGGLE, _("Tabs At The Bottom"));
  menu->AppendSeparator();
  menu->Append(qmID_CUSTOMIZE_POPUP_MENU, _("Customize Menu..."));
  const qmConfig* c = qmConfig::Instance();
  // A stored value other than 1 or 2 marks the scrollable line.
  const int rows = c->fileTabsRowState == 2   ? ID_FILETABS_MULTIPLE_LINE
                   : c->fileTabsRowState == 1 ? ID_FILETABS_SINGLE_DROPDOWN_LINE
                                              : ID_FILETABS_SINGLE_SCROLLABLE_LINE;
  menu->Check(rows, true);
  menu->Check(ID_FILETABS_TOPBOTTOMTOGGLE, c->fileTabsOrientation == 1);
  return menu;
}

void qmMDIParentFrame::OnRButtonUp(wxAuiNotebookEvent& event) {
  wxMenu* menu = BuildTabMenu(event.GetSelection());
  // The mouse position is in screen coordinates, while PopupMenu expects the frame's own. The call
  // returns only after the menu has closed, so it can be deleted next.
  PopupMenu(menu, ScreenToClient(wxGetMousePosition()));
  delete menu;
}
