// The main window's session tab menu and mode pop-ups, the compare items of a remote item with
// the loading of a path into a session, the session queries and single-setting accessors, the
// command groups, the browser toggles menu and the help index.
#include "twSessionMenus.h"

#include <wx/aui/auibook.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/uri.h>

#include "CTextModes.h"
#include "CommandObject.h"
#include "NetRecords.h"
#include "ToolbarManager.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "korHelpers.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twSessionDetails.h"
#include "twSessionParts.h"
#include "twxTextCompareFrm.h"

void twAppendMenuItems(wxMenu* menu, const std::vector<twMenuItemSpec>& items, unsigned scalePercent) {
  for (const twMenuItemSpec& spec : items) {
    if (spec.IsSeparator()) {
      menu->AppendSeparator();
      continue;
    }
    auto* item = new wxMenuItem(menu, spec.id, wxGetTranslation(spec.label), wxString());
    if (spec.imageId) {
      const wxBitmap bitmap =
          twBmpProvider::GetScaledBmp(spec.imageId, scalePercent, spec.disabled ? ILIS_DISABLED : ILIS_NORMAL);
      if (bitmap.IsOk()) item->SetBitmap(bitmap);
    }
    menu->Append(item);
    if (spec.disabled) item->Enable(false);
  }
}

// ---- The session tab's context menu ----

wxMenu* TwinlensXFrame::BuildSessionTabMenu(int pageCount) {
  const unsigned scale = twAppHelpers::GetScaleFactor();
  auto* menu = new wxMenu;
  twAppendMenuItems(menu, twSessionTabMenuItems(pageCount), scale);
  auto* sessions = new wxMenu;
  twAppendMenuItems(sessions, twNewSessionItems(), scale);
  menu->AppendSubMenu(sessions, _("&New Session"));
  return menu;
}

void TwinlensXFrame::OnNotebookTabRightUp(wxAuiNotebookEvent& event) {
  kor::AuiNotebook* notebook = GetNotebook();
  const int pages = notebook ? static_cast<int>(notebook->GetPageCount()) : 0;
  const int index = event.GetSelection();
  if (index >= 0 && index < pages)
    if (auto* tab = dynamic_cast<twMDIChildFrame*>(notebook->GetPage(static_cast<size_t>(index)))) tab->SetFocus();
  std::unique_ptr<wxMenu> menu(BuildSessionTabMenu(pages));
  PopupMenu(menu.get());
}

// ---- Mode pop-ups ----

wxMenu* TwinlensXFrame::BuildModePopup(int kind) const {
  const auto which = static_cast<twModePopup>(kind);
  int mode = 0;
  if (which == twModePopup::FolderSync) {
    twMDIChildFrame* tab = GetActiveSessionTab();
    if (!tab) return nullptr;
    mode = tab->GetCompareMode();
  }
  auto* menu = new wxMenu;
  twAppendMenuItems(menu, twModePopupItems(which, mode), twAppHelpers::GetScaleFactor());
  return menu;
}

void TwinlensXFrame::ShowNewBinaryModeSessionPopup() {
  std::unique_ptr<wxMenu> menu(BuildModePopup(static_cast<int>(twModePopup::Binary)));
  PopupMenu(menu.get());
}

void TwinlensXFrame::ShowNewFolderModeSessionPopup() {
  std::unique_ptr<wxMenu> menu(BuildModePopup(static_cast<int>(twModePopup::Folder)));
  PopupMenu(menu.get());
}

void TwinlensXFrame::ShowNewFolderSyncModeSessionPopup() {
  std::unique_ptr<wxMenu> menu(BuildModePopup(static_cast<int>(twModePopup::FolderSync)));
  if (menu) PopupMenu(menu.get());
}

// ---- Remote items ----

void CustomizeNetItemMenu(const kor::FileItem& item, wxMenu* menu, void*) {
  if (!menu) return;
  TwinlensXFrame* frame = TwinlensXFrame::Existing();
  twMDIChildFrame* tab = frame ? frame->GetActiveSessionTab() : nullptr;
  const int mode = tab ? tab->GetCompareMode() : 0;
  twAppendMenuItems(menu, twNetItemMenuItems(static_cast<int>(item.type), mode), twAppHelpers::GetScaleFactor());
}

void TwinlensXFrame::OnNetMenuEvent(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kTwNetLoadFirst:
    case kTwNetLoadSecond:
    case kTwNetLoadThird:
      LoadFileToFrame(event.GetId() - kTwNetLoadFirst + 1, wxString(), wxString(), 0);
      break;
    case kTwNetLoadNewSession:
      LoadFileToNewSession(wxString(), false, wxString());
      break;
    case kTwNetLoadNew3WaySession:
      LoadFileToNew3WaySession(wxString(), false, wxString());
      break;
    default:
      break;
  }
}

namespace {

void WarnWrongKind(const char* text) {
  twShowMessage(wxGetTranslation(text), _("TwinlensX Lite"));
}

// Loads the path into the pane of a text session tab as a dropped path is loaded.
void LoadIntoPane(twMDIChildFrame* tab, int pane, const wxString& path) {
  CTextModes* c = CTextModes::Of(tab);
  if (twxTextCompareFrm* frame = c ? c->GetFrame(pane) : nullptr) frame->TryToLoadFTPFile(path);
}

}  // namespace

void TwinlensXFrame::LoadFileToFrame(int pane, const wxString& path, const wxString&, int kind) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab || !tab->GetSessionDetails()) return;
  if (kind < 0) kind = twAppHelpers::IsArchiveOrFolderOrFile(path, 0) == 2 ? 1 : 0;
  if (kind == 1 && !tab->IsDSModes()) {
    WarnWrongKind(
        "Warning: You are trying to load folder into non Folder mode session.\nPlease change session's mode first.");
    return;
  }
  if (kind == 0 && tab->IsDSModes()) {
    WarnWrongKind("Warning: You are trying to load file into Folder mode session.\nPlease change session's mode first.");
    return;
  }
  if (tab->GetCompareMode() == 3 && (pane == 1 || pane == 2)) LoadIntoPane(tab, pane, path);
}

void TwinlensXFrame::LoadFileToNewSession(const wxString& path, bool isFolder, const wxString&) {
  if (!RoomForASession()) return;
  const twNewSessionKind kind =
      twNewSessionKindFor(path, isFolder, false, twConfig::Instance()->textFileExtensions_);
  NewSessionOfMode(twNewSessionTitle(path), kind.compareMode);
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (tab && tab->GetSessionDetails() && kind.compareMode == 3) {
    if (CTextModes* c = CTextModes::Of(tab)) c->CloseFile(1, 1, 1, 0, 0, 1);
    LoadIntoPane(tab, 1, path);
  }
  // A size change makes the toolkit lay the new page out.
  const wxSize size = GetSize();
  SetSize(size.x - 1, size.y - 1);
  SetSize(size);
}

void TwinlensXFrame::LoadFileToNew3WaySession(const wxString& path, bool isFolder, const wxString&) {
  if (!RoomForASession()) return;
  const twNewSessionKind kind =
      twNewSessionKindFor(path, isFolder, true, twConfig::Instance()->textFileExtensions_);
  NewSessionOfMode(twNewSessionTitle(path), kind.compareMode);
  if (twMDIChildFrame* tab = GetActiveSessionTab()) tab->SetGoButtonState(2, false);
  const wxSize size = GetSize();
  SetSize(size.x - 1, size.y - 1);
  SetSize(size);
}

void TwinlensXFrame::OnShowFileInBrowser(wxCommandEvent&) { twShowMessage("Debug", "Debug"); }

bool TwinlensXFrame::ConvertToNetLibPath(const wxString&, const wxString& url, const wxString&, wxString&) {
  wxString ignored;
  return ConvertShortURLToLongURL(url, wxString(), ignored);
}

bool TwinlensXFrame::ConvertShortURLToLongURL(const wxString& url, const wxString&, wxString& result) {
  result.clear();
  wxURI parsed;
  parsed.Create(url);
  return true;
}

// ---- Session queries ----

wxString TwinlensXFrame::GetSessionSettings() const {
  twMDIChildFrame* tab = GetActiveSessionTab();
  return tab ? tab->GetSettings(false) : wxString();
}

std::list<wxString> TwinlensXFrame::GetAllOpenSessionsSettings() const {
  std::list<wxString> result;
  for (twMDIChildFrame* tab : SessionTabs()) result.push_back(tab->GetSettings(false));
  return result;
}

std::list<stSessionProp_Instances> TwinlensXFrame::GetAllOpenSessionsProp_Instance() {
  std::list<stSessionProp_Instances> result;
  for (twMDIChildFrame* tab : SessionTabs()) {
    twSessionDetails* d = tab->GetSessionDetails();
    if (!d) continue;
    stSessionProp_Instances record;
    record.settings = tab->GetSettings(false);
    tab->UpdateSessionGUID(kor::GenerateUUID());
    record.id = d->m_strSessionId;
    record.title = d->m_strSessionName;
    result.push_back(record);
  }
  return result;
}

bool TwinlensXFrame::CanChangeIgnore() const {
  for (twMDIChildFrame* tab : SessionTabs())
    if (tab->GetRun() && tab->GetRun()->IsRunning()) return false;
  return true;
}

// ---- Single settings ----

wxString TwinlensXFrame::GetFolderDateTimeFormat() const { return twConfig::Instance()->displaySetDateAndTimeFormat_; }
bool TwinlensXFrame::GetEnableStripesSetting() const { return twConfig::Instance()->displayEnableStripesInComparison_; }
bool TwinlensXFrame::GetResetColWidth() const { return twConfig::Instance()->resetColumnWidth_; }
void TwinlensXFrame::SetResetColWidth(bool on) { twConfig::Instance()->resetColumnWidth_ = on; }
bool TwinlensXFrame::GetFileFolderIcon() const { return twConfig::Instance()->displayShowFileAndFolderIcons_; }
bool TwinlensXFrame::GetDisplayRootDirectories() const { return twConfig::Instance()->displayRootDirectories_; }
bool TwinlensXFrame::TextModeInResult() const { return twConfig::Instance()->folderTextModeInResult_; }
wxString TwinlensXFrame::IgnoreFoldersFileTypes() const { return twConfig::Instance()->ignoreFoldersFileTypes_; }
bool TwinlensXFrame::GetBinaryLineNumbersVisibility() const { return twConfig::Instance()->showLineNumbers_; }

void TwinlensXFrame::SetFilePreviewAutoHide(bool on) {
  m_bFilePreview = on;
  twConfig::Instance()->displayShowPreviewFile_ = on;
}

// ---- Command groups ----

void TwinlensXFrame::CreateCommandsGroupMap() {
  m_CommandsGroupMap.clear();
  for (const auto& [name, text] : m_ToolbarCommands)
    m_CommandsGroupMap.emplace(wxGetTranslation(StringToCommandObject(text).group), text);
  m_CommandGroupNames = twCommandGroupNames(m_CommandsGroupMap);
}

bool GroupNameCompare(wxString a, wxString b) { return a == b; }

// ---- The browser toggles menu ----

void TwinlensXFrame::ShowToggleBrowserMenu(int mode, wxMenu* menu, bool buildOnly) {
  const int count = twToggleBrowserItemCount(mode);
  if (!m_pToolbarManager || count == 0) return;
  std::unique_ptr<wxMenu> own;
  if (!menu) {
    own = std::make_unique<wxMenu>();
    menu = own.get();
  }
  for (int i = 0; i < count; ++i)
    menu->AppendCheckItem(ID_VIEW_TOGGLE_BROWSER_VIEW1 + i, wxString::Format(_("Toggle frame %d"), i + 1));
  if (buildOnly) return;  // a menu of its own is built and dropped: nobody would show it
  PopupMenu(menu, ScreenToClient(wxGetMousePosition()) + wxPoint(0, 16));
}

// ---- Help index ----

void TwinlensXFrame::OnIndex(wxCommandEvent&) {
  if (!m_pHelpController) m_pHelpController = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, this);
  m_pHelpController->Display("UsingTwinlens.html");
}
