// The panel of one compare frame: the path bar and the side's line list, the active-line panel
// and the map panels.
#include "twxTextCompareFrm.h"

#include <wx/filefn.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "CTextModes.h"
#include "Compare.h"
#include "TWScrollBar.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "TwinlensXFrame.h"
#include "korComboBox.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twTextSessionLayout.h"
#include "twTextViewParts.h"
#include "twxAuiToolBar.h"
#include "twxComboBox.h"
#include "utils.h"

wxIMPLEMENT_ABSTRACT_CLASS(twxTextCompareFrm, korThemes::korPanel);

namespace {

// The encoding tool's bitmap (command id) of a text format code; -1 keeps `held`.
int CodeBitmap(int code, int held) {
  static const int kBitmaps[8] = {30250, 30189, 30253, 30252, 30255, 30254, 30256, 30251};
  if (code == -1) return held;
  return code >= 0 && code < 8 ? kBitmaps[code] : 30253;
}

// The compare font of the current theme (the toolkit's default without a theme).
wxFont CompareFont() {
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  const korThemes::Theme* theme = library ? library->GetCurrent() : nullptr;
  const korThemes::Font& font = korThemes::GetCompare(theme).textFont;
  return font ? korThemes::GetWxFont(font) : *wxNORMAL_FONT;
}

// The session tab a panel belongs to: its parent when that is one, else the active tab.
twMDIChildFrame* SessionOf(wxWindow* parent) {
  if (auto* tab = dynamic_cast<twMDIChildFrame*>(parent)) return tab;
  TwinlensXFrame* main = TwinlensXFrame::Existing();
  return main ? main->GetActiveSessionTab() : nullptr;
}

const wxString kFolderWarning =
    "Warning: You are trying to load a folder into a non-Folder mode session. \nPlease change session's mode first.";
}  // namespace

twFrameIds twGetFrameIds(int frame) {
  twFrameIds ids{};
  switch (frame) {
    case 2: ids = {12028, 12029, 12030, 12035, 12038, 31194, 30273, 0, 0}; break;
    case 3: ids = {12031, 12032, 12033, 12036, 12039, 31195, 30274, 0, 0}; break;
    default: ids = {12025, 12026, 12027, 12034, 12037, 31193, 30272, 0, 0}; break;
  }
  ids.list = frame == 1 ? 11023 : frame == 2 ? 11024 : 11025;
  ids.scroll = frame == 1 ? 1410 : frame == 2 ? 1411 : 1412;
  return ids;
}

twxTextCompareFrm::twxTextCompareFrm() { Init(); }

twxTextCompareFrm::twxTextCompareFrm(wxWindow* parent, int frameNumber, int id, const wxString&, const wxPoint& pos,
                                     const wxSize& size, long style)
    : m_nFrame(frameNumber) {
  Init();
  m_pSession = SessionOf(parent);
  korThemes::korPanel::Create(1, parent, id, pos, size, style);
  CreateControls();
  CentreOnParent(wxBOTH);
}

twxTextCompareFrm::twxTextCompareFrm(wxWindow* parent, bool withBottomLists, int id, const wxString&,
                                     const wxPoint& pos, const wxSize& size, long style) {
  Init();
  m_pSession = SessionOf(parent);
  korThemes::korPanel::Create(1, parent, id, pos, wxDefaultSize, style);
  m_controlSize = size;
  if (withBottomLists) CreateExtraBottomControl();
  CentreOnParent(wxBOTH);
}

twxTextCompareFrm::twxTextCompareFrm(wxWindow* parent, MapMode mode, bool left, int id, const wxString&,
                                     const wxPoint& pos, const wxSize& size, long style) {
  Init();
  m_pSession = SessionOf(parent);
  korThemes::korPanel::Create(1, parent, id, pos, wxDefaultSize, style);
  m_controlSize = size;
  CreateMapControls(mode, left);
  CentreOnParent(wxBOTH);
}

twxTextCompareFrm::~twxTextCompareFrm() = default;

void twxTextCompareFrm::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  // Only a pinned dimension (minimum = maximum) is held; bounds are left to the sizers.
  const wxSize min = GetMinSize(), max = GetMaxSize();
  if (max.x >= 0 && min.x == max.x && width > max.x) width = max.x;
  if (max.y >= 0 && min.y == max.y && height > max.y) height = max.y;
  korThemes::korPanel::DoSetSize(x, y, width, height, sizeFlags);
}

bool twxTextCompareFrm::Create(wxWindow* parent, int id, const wxString&, const wxPoint& pos, const wxSize& size,
                               long style) {
  m_pSession = SessionOf(parent);
  korThemes::korPanel::Create(1, parent, id, pos, size, style);
  CreateControls();
  CentreOnParent(wxBOTH);
  return true;
}

void twxTextCompareFrm::Init() {
  m_pPathBar = nullptr;
  m_pCombo = nullptr;
  m_controlSize = wxSize(0, 0);
  m_nCodeIconId = 30250;
  m_bFileLoaded = false;
  m_nTypedLength[0] = m_nTypedLength[1] = 0;
  m_pSession = SessionOf(nullptr);
}

bool twxTextCompareFrm::HasSessionData() const {
  return m_pSession && m_pSession->GetSessionDetails() && GetParent() == m_pSession;
}

void twxTextCompareFrm::CreateControls() {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(sizer);
  if (!HasSessionData()) return;
  twTextSessionLayout* layout = twTextSessionLayout::Of(m_pSession);
  const int s = static_cast<int>(twAppHelpers::GetScaleFactor());

  m_pPathBar = new twxAuiToolBar(m_pSession, kTwPathBarId, wxDefaultPosition, wxDefaultSize, wxAUI_TB_NO_AUTORESIZE);
  m_pPathBar->SetToolBitmapSize(wxSize(16 * s / 100, 16 * s / 100));
  const twFrameIds ids = twGetFrameIds(m_nFrame);
  // The bar takes controls only: a plain control holds the outline container, which holds the
  // combo.
  const int comboHeight = korThemes::GetComboBoxHeight() * s / 100;
  auto* holder = new wxControl(m_pPathBar, ids.container, wxDefaultPosition, wxSize(-1, comboHeight), wxBORDER_NONE);
  auto* container = new korThemes::korComboBoxOutlineContainer(holder, wxID_ANY, wxSize(-1, comboHeight));
  m_pCombo = new twxComboBox(container, ids.combo, kTwTargetPathCombo, m_nFrame, wxDefaultSize);
  m_pCombo->SetSession(m_pSession);
  m_pCombo->SetWindowStyle(wxCB_DROPDOWN);
  container->Init(m_pCombo);
  auto* holderSizer = new wxBoxSizer(wxHORIZONTAL);
  holderSizer->Add(container, 1, wxALIGN_CENTER_VERTICAL);
  holder->SetSizer(holderSizer);
  holder->SetMinSize(wxSize(60, comboHeight));
  holder->SetSize(wxSize(-1, comboHeight));
  m_pPathBar->AddControl(holder, wxEmptyString)->SetProportion(1);

  struct Tool {
    int id;
    int bitmap;
    const char* help;
  };
  const Tool tools[] = {{ids.open, 30219, "Open"},
                        {ids.close, 30159, "Close"},
                        {ids.ftp, 30194, "Open from FTP"},
                        {ids.encoding, 30250, "ANSI"},
                        {ids.browser, 30144, "Toggle browser view"}};
  for (const Tool& t : tools)
    m_pPathBar->AddTool(t.id, wxEmptyString, twBmpProvider::GetScaledBmp(t.bitmap, s, ILIS_NORMAL),
                        twBmpProvider::GetScaledBmp(t.bitmap, s, ILIS_DISABLED), wxITEM_NORMAL,
                        wxGetTranslation(t.help), wxEmptyString, nullptr);
  m_pPathBar->SetWndCmbbx(m_pCombo);
  m_pPathBar->Realize();
  if (twConfig::Instance()->lockFTP_)
    for (int id : {12027, 12030, 12033}) m_pPathBar->EnableTool(id, false);

  SetBackgroundStyle(wxBG_STYLE_SYSTEM);
  wxFont font = CompareFont();
  const int role = m_nFrame == 1 ? kTwPaneLeft : m_nFrame == 2 ? kTwPaneRight : kTwPaneThird;
  wxWindow* list =
      twGetPaneMaker().MakeLineList(*m_pSession, this, ids.list, role, wxSize(10, 15), wxVSCROLL | wxBORDER_NONE);
  if (list) {
    if (layout) layout->SetList(role, list);
    sizer->Add(list, 1, wxEXPAND | wxALL, 0);
    list->SetFont(font);
  }
  int hs = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
  if (hs <= 0) hs = 17;
  auto* bar = new TWScrollBar(this, ids.scroll, wxDefaultPosition, wxSize(10, hs), wxSB_HORIZONTAL);
  // Never narrower than the toolkit draws a bar, also in a frame squeezed to its least width.
  bar->SetMinSize(wxSize(std::max(10, bar->GetBestSize().x), hs));
  if (layout) layout->SetScrollBar(m_nFrame >= 1 && m_nFrame <= 2 ? m_nFrame : 3, bar);
  sizer->Add(bar, 0, wxEXPAND | wxALL, 0);
}

void twxTextCompareFrm::CreateExtraBottomControl() {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(sizer);
  if (!HasSessionData()) return;
  twTextSessionLayout* layout = twTextSessionLayout::Of(m_pSession);
  if (!layout) return;
  wxFont font = CompareFont();
  const struct {
    int id;
    int role;
  } lists[] = {{11026, kTwPaneActiveTop}, {11027, kTwPaneActiveBottom}};
  for (const auto& l : lists) {
    if (layout->GetList(l.role)) continue;
    wxWindow* list =
        twGetPaneMaker().MakeLineList(*m_pSession, this, l.id, l.role, wxDefaultSize, wxVSCROLL | wxBORDER_NONE);
    if (!list) continue;
    layout->SetList(l.role, list);
    list->SetFont(font);
    sizer->Add(list, 1, wxEXPAND | wxALL, 0);
  }
  auto* bar = new TWScrollBar(this, 1413, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  layout->SetScrollBar(4, bar);
  sizer->Add(bar, 0, wxEXPAND | wxALL, 0);
}

void twxTextCompareFrm::CreateMapControls(MapMode mode, bool left) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(sizer);
  wxFont font = CompareFont();
  if (!HasSessionData()) return;
  twTextSessionLayout* layout = twTextSessionLayout::Of(m_pSession);
  if (!layout) return;
  wxWindow* control = nullptr;
  if (left && mode == kLeftScrollable && !layout->GetList(kTwPaneLeftMap)) {
    control = twGetPaneMaker().MakeLineList(*m_pSession, this, 11028, kTwPaneLeftMap, m_controlSize,
                                            wxVSCROLL | wxBORDER_NONE);
    if (control) {
      control->SetFont(font);
      layout->SetList(kTwPaneLeftMap, control);
    }
  } else if (left && mode == kLeftScaled && !layout->GetScaledMap(1)) {
    control = twGetPaneMaker().MakeScaledMap(*m_pSession, this, 10029, true, m_controlSize);
    if (control) layout->SetScaledMap(1, control);
  } else if (!left && mode == kRightScrollable && !layout->GetList(kTwPaneRightMap)) {
    control = twGetPaneMaker().MakeLineList(*m_pSession, this, 11029, kTwPaneRightMap, m_controlSize,
                                            wxVSCROLL | wxBORDER_NONE);
    if (control) {
      control->SetFont(font);
      layout->SetList(kTwPaneRightMap, control);
    }
  } else if (!left && mode == kRightScaled && !layout->GetScaledMap(2)) {
    control = twGetPaneMaker().MakeScaledMap(*m_pSession, this, 10030, false, m_controlSize);
    if (control) layout->SetScaledMap(2, control);
  }
  if (control) sizer->Add(control, 1, wxALL | wxEXPAND, 0);
  SetBackgroundStyle(wxBG_STYLE_SYSTEM);
}

// ---- Loading and closing ----

void twxTextCompareFrm::AfterLoad(bool loaded, bool storeLastUsed, bool encodingFollows) {
  twTextLoading& loading = twGetTextLoading();
  if (loaded) {
    if (storeLastUsed) loading.SaveLastUsedFileOrFolder(*m_pSession);
    m_bFileLoaded = true;
    if (encodingFollows) SetButtonsStatus(m_nFrame, true);
    else EnableCloseBtn(m_nFrame, true);
    loading.UpdateTabCaption(*m_pSession, false);
    m_pSession->SetGoButtonState(2, false);
  } else {
    m_bFileLoaded = false;
    if (encodingFollows) SetButtonsStatus(m_nFrame, false);
    else EnableCloseBtn(m_nFrame, false);
  }
}

void twxTextCompareFrm::OpenFileDialog() {
  if (!m_pSession || !m_pSession->GetSessionDetails()) return;
  twSessionDetails* d = m_pSession->GetSessionDetails();
  const twConfig* config = twConfig::Instance();
  const wxString home = (config->newConfigFile_ ? wxGetHomeDir() : GetHomeDirectory()) + "/";
  const wxString combo = GetFileName();
  wxString& start = d->m_strBrowseFolder[m_nFrame >= 1 && m_nFrame <= 3 ? m_nFrame - 1 : 0];
  if (config->layoutBrowseFolderPathToBeUsed_ != 0) {
    if (!combo.empty()) start = combo;
    else if (m_nFrame == 2 && !d->m_strBrowseFolder[0].empty()) start = d->m_strBrowseFolder[0];
    else start = home;
  } else {
    wxString last[3];
    twGetTextLoading().GetLastUsedPaths(*m_pSession, last[0], last[1], last[2], m_pSession->GetCompareMode());
    const wxString& mine = last[m_nFrame >= 1 && m_nFrame <= 3 ? m_nFrame - 1 : 0];
    start = !mine.empty() ? mine : !combo.empty() ? combo : home;
  }
  CTextModes* c = CTextModes::Of(m_pSession);
  const bool loaded = c && c->LoadFileText(m_nFrame, wxString(), false) != 0;
  AfterLoad(loaded, true, false);
}

void twxTextCompareFrm::LoadDroppedFile(wxString& path) {
  if (!HasSessionData()) return;
  path.Trim(false).Trim(true);
  if (wxFileExists(path)) {
    CTextModes* c = CTextModes::Of(m_pSession);
    const bool loaded = c && c->LoadFileText(m_nFrame, path, true) != 0;
    AfterLoad(loaded, false, false);
    return;
  }
  twShowMessage(kFolderWarning, _("TwinlensX Lite"));
}

void twxTextCompareFrm::TryToLoadFTPFile(const wxString& path, const wchar_t*) {
  if (path.empty() || !m_pSession || !TwinlensXFrame::Existing()) return;
  const wxString copy = path.Left(782);
  CTextModes* c = CTextModes::Of(m_pSession);
  const bool loaded = c && wxFileExists(copy) && c->LoadFileText(m_nFrame, copy, true) != 0;
  AfterLoad(loaded, false, true);
}

void twxTextCompareFrm::OnCloseFile() {
  if (!HasSessionData()) return;
  // While a compare runs the controller keeps the file: the panel keeps showing it too.
  CTextModes* c = CTextModes::Of(m_pSession);
  if (c && !c->CloseFile(m_nFrame, 1, 1, 0, 0, 1) && c->IsCompareRunning()) return;
  if (m_pCombo) m_pCombo->SetWindowText(wxString(), wxString(), 1, false);
  twGetTextLoading().UpdateTabCaption(*m_pSession, false);
  m_bFileLoaded = false;
  EnableCloseBtn(m_nFrame, false);
}

void twxTextCompareFrm::CloseFile() {
  const CTextModes* c = CTextModes::Of(m_pSession);
  if (m_pCombo && !(c && c->IsCompareRunning())) m_pCombo->SetValue(wxString());
  OnCloseFile();
}

void twxTextCompareFrm::OnCloseFolderClicked(wxCommandEvent&) {
  if (!m_pSession) return;
  OnCloseFile();
  m_pSession->Layout();
}

void twxTextCompareFrm::OnFileEncodingButtonClicked(wxCommandEvent& event) {
  if (!m_pSession || !m_pCombo || m_pCombo->GetValue().empty()) return;
  const int side = event.GetId() == 31194 ? 2 : event.GetId() == 31195 ? 3 : 1;
  twGetTextLoading().ShowCodeMenu(*m_pSession, side, wxGetMousePosition());
}

wxString twxTextCompareFrm::GetFileName() const {
  if (!m_pCombo || m_pCombo->GetValue().empty()) return wxString();
  return m_pCombo->GetWindowText();
}

void twxTextCompareFrm::SetFileName(const wxString& path, bool flag) {
  if (path.empty() || !m_pCombo) return;
  m_pCombo->SetWindowText(path, path, 1, flag);
  m_bFileLoaded = true;
}

// ---- Path combo events ----

void twxTextCompareFrm::OnComboTextChanged(wxCommandEvent&) {
  if (m_pCombo) m_pCombo->ChangeTextWrapper();
}

void twxTextCompareFrm::OnComboFileNameListSelect(wxCommandEvent&) {
  if (!m_pSession || !m_pCombo) return;
  const int index = m_pCombo->GetSelection();
  if (index < 0) return;
  wxString path;
  m_pCombo->TWxGetLBtext(index, path);
  m_pCombo->SetWindowText(path, path, 1, false);
  m_pSession->m_nEnterSide = m_nFrame;
  twGetTextLoading().OnEnterPress(*m_pSession, false, true, false);
}

void twxTextCompareFrm::OnComboKillFocus(wxFocusEvent& event) {
  event.Skip();
  if (!HasSessionData() || !m_pCombo) return;
  m_pSession->m_nEnterSide = 0;
  const wxString value = m_pCombo->GetWindowText();
  if (value.empty()) return;
  m_pCombo->ChangeValue(value);
  CTextModes* c = CTextModes::Of(m_pSession);
  const int loaded = !c ? 0 : m_nFrame == 1 ? c->m_bLoaded1 : m_nFrame == 2 ? c->m_bLoaded2 : c->m_bLoaded3;
  if (!loaded && m_pSession->SelectFileName(static_cast<unsigned char>(m_nFrame)).empty()) {
    m_pSession->m_nEnterSide = m_nFrame;
    twGetTextLoading().OnEnterPress(*m_pSession, false, true, false);
  }
}

void twxTextCompareFrm::OnComboEditChange(twMDIChildFrame*) {
  // The type-ahead over the stored history belongs to the history's owner (twTextLoading);
  // without a history there is nothing to offer.
}

bool twxTextCompareFrm::DoesStartsWith(const wxString& text, const wxString& prefix) {
  return prefix.empty() || text.Upper().StartsWith(prefix.Upper());
}

// ---- Tool states ----

void twxTextCompareFrm::EnableCloseBtn(int frameNumber, bool enable) {
  if (!m_pPathBar || frameNumber < 1 || frameNumber > 3) return;
  m_pPathBar->EnableTool(twGetFrameIds(frameNumber).close, enable);
  m_pPathBar->Refresh(false);
}

void twxTextCompareFrm::SetButtonsStatus(int frameNumber, bool enable) {
  EnableCloseBtn(m_nFrame, enable);
  if (!m_pPathBar || frameNumber < 1 || frameNumber > 3) return;
  m_pPathBar->EnableTool(twGetFrameIds(frameNumber).encoding, enable);
  m_pPathBar->Refresh(false);
}

void twxTextCompareFrm::EnableCodeBtn(int enable) {
  if (!m_pPathBar) return;
  m_pPathBar->EnableTool(twGetFrameIds(m_nFrame).encoding, enable != 0);
  m_pPathBar->Refresh(false);
}

void twxTextCompareFrm::SetAddressBarState(int frameNumber, bool enable) {
  if (m_pCombo) m_pCombo->Enable(enable);
  if (frameNumber >= 1 && frameNumber <= 3 && m_pPathBar) {
    const twFrameIds ids = twGetFrameIds(frameNumber);
    for (int id : {ids.encoding, ids.close, ids.open, ids.ftp}) m_pPathBar->EnableTool(id, enable);
    if (twConfig::Instance()->lockFTP_) m_pPathBar->EnableTool(ids.ftp, false);
  }
  if (m_pPathBar) {
    m_pPathBar->Enable(enable);
    m_pPathBar->Refresh(false);
  }
}

void twxTextCompareFrm::SetCodeBtnIcon(unsigned code) {
  m_nCodeIconId = CodeBitmap(static_cast<int>(code), m_nCodeIconId);
  if (!m_pPathBar) return;
  const int id = twGetFrameIds(m_nFrame).encoding;
  const unsigned s = twAppHelpers::GetScaleFactor();
  m_pPathBar->SetToolBitmap(id, twBmpProvider::GetScaledBmp(m_nCodeIconId, s, ILIS_NORMAL));
  if (wxAuiToolBarItem* tool = m_pPathBar->FindTool(id))
    tool->SetDisabledBitmap(twBmpProvider::GetScaledBmp(m_nCodeIconId, s, ILIS_DISABLED));
  m_pPathBar->SetToolShortHelp(id, GetCodeButtonTooltipFromImageName(wxString()));
  m_pPathBar->Refresh(false);
}

wxString twxTextCompareFrm::GetCodeButtonTooltipFromImageName(const wxString& imageName) const {
  if (!imageName.empty()) return _("ANSI");
  switch (m_nCodeIconId) {
    case 30189: return _("Unicode");
    case 30251: return _("EBCDIC");
    case 30252: return _("Mac");
    case 30253: return _("UTF-8");
    case 30254: return _("UTF-8 Mac");
    case 30255: return _("Unicode Mac");
    case 30256: return _("OEM");
    default: return _("ANSI");
  }
}

void twxTextCompareFrm::GetButtonsId(int frameNumber, int& open, int& close, int& ftp, int& encoding, int& browser,
                                     int* combo, int* container) {
  const twFrameIds ids = twGetFrameIds(frameNumber == 2 || frameNumber == 3 ? frameNumber : 1);
  open = ids.open;
  close = ids.close;
  ftp = ids.ftp;
  encoding = ids.encoding;
  browser = ids.browser;
  if (combo) *combo = ids.combo;
  if (container) *container = ids.container;
}

// ---- Redraw helpers ----

namespace {
void RefreshList(twMDIChildFrame* session, wxWindow* parent, int role) {
  if (!session || !session->GetSessionDetails() || parent != session) return;
  twTextSessionLayout* layout = twTextSessionLayout::Of(session);
  if (wxWindow* list = layout ? layout->GetList(role) : nullptr) list->Refresh(false);
}
}  // namespace

void twxTextCompareFrm::ShowLeftList() { RefreshList(m_pSession, GetParent(), kTwPaneLeftMap); }
void twxTextCompareFrm::ShowRightList() { RefreshList(m_pSession, GetParent(), kTwPaneRightMap); }
void twxTextCompareFrm::ShowBTCtrl() { RefreshList(m_pSession, GetParent(), kTwPaneActiveTop); }
void twxTextCompareFrm::ShowBBCtrl() { RefreshList(m_pSession, GetParent(), kTwPaneActiveBottom); }
