// The editor's main window (see qmMain.h).
#include "qmSpell.h"
#include "qmMainCodeFolding.h"
#include "qmMainContentParser.h"
#include "dlgGoTo.h"
#include "qmMain.h"
#include "MenubarCfgFile.h"
#include "PopupMenuCfgFile.h"
#include "ToolbarCfgFiles.h"
#include "Taglist.h"
#include "qmDeferredControls.h"
#include "korHelpers.h"
#include "BkMrkList.h"
#include "CBHistory.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/sysopt.h>

#include <algorithm>

#include "FirstDraw.h"
#include "SimpleLogger.h"
#include "ThemeColorsCore.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korBitmapButton.h"
#include "korButton.h"
#include "korContainers.h"
#include "korDockArt.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmDropTarget.h"
#include "CommonFuncs.h"
#include "qmKey.h"
#include "qmMainLinks.h"
#include "qmMDIChildFrame.h"
#include "qmRemotePlaceholder.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewFrameAdapter.h"
#include "qmWelcomePageDoc.h"
#include "qmWelcomePageView.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

const wxString qmMain::mainToolBarName = "Main";

namespace {

constexpr int kAutoSaveTimerId = 20504;
constexpr int kMainWindowId = 20001;

// The caption label of a stand-in pane, made once. Made late, it inherits the text colour that
// the pane colours gave the panel meanwhile, as they give it to the labels that exist.
void LabelStandInPane(wxWindow* panel, const wxString& caption) {
  wxSizer* sizer = panel->GetSizer();
  if (!sizer || !sizer->IsEmpty()) return;
  auto* label = new wxStaticText(panel, wxID_ANY, caption);
  sizer->Add(label, 0, wxALL, 6);
  panel->Layout();
}

// A pane whose own control is not built yet: a themed panel that shows its caption. Most of
// these panes are hidden at every start, and a label costs the toolkit more to make than the
// panel: the label is made when the panel is first realized, that is first shown, before it is
// drawn (a paint that comes first all the same makes it at once after).
wxWindow* MakeStandInPane(wxWindow* parent, const wxString& caption) {
  auto* panel = new korThemes::korPanel(0, parent, wxID_ANY);
  panel->SetSizer(new wxBoxSizer(wxVERTICAL));
  panel->Bind(wxEVT_CREATE, [panel, caption](wxWindowCreateEvent& event) {
    event.Skip();
    if (event.GetWindow() == panel) LabelStandInPane(panel, caption);
  });
  panel->Bind(wxEVT_PAINT, [panel, caption](wxPaintEvent& event) {
    event.Skip();
    if (panel->GetSizer() && panel->GetSizer()->IsEmpty())
      panel->CallAfter([panel, caption] { LabelStandInPane(panel, caption); });
  });
  return panel;
}

// The drop-down image of the encoding and syntax buttons: a small upward triangle above a
// small downward one.
const char* const sb_xpm[] = {
    "11 10 2 1",
    ". c None",
    "# c #000000",
    "...........",
    ".....#.....",
    "....###....",
    "...#####...",
    "...........",
    "...........",
    "...#####...",
    "....###....",
    ".....#.....",
    "...........",
};

// sb_xpm with its arrows in `ink`, the rest transparent.
wxBitmap StatusDropImage(const wxColour& ink) {
  wxImage image(sb_xpm);
  image.InitAlpha();  // the transparent pixels keep alpha 0 whatever colour they take
  unsigned char* rgb = image.GetData();
  for (int i = 0, n = image.GetWidth() * image.GetHeight(); i < n; ++i, rgb += 3) {
    rgb[0] = ink.Red();
    rgb[1] = ink.Green();
    rgb[2] = ink.Blue();
  }
  return wxBitmap(image);
}

// The encoding and syntax buttons of the status bar. In a theme their arrows take the theme's
// button text colour, as a button's label does, so that they show on the dark faces of the dark
// themes as on the light ones; the classic look keeps them black. Disabled (no file open) they
// fade towards the face as a disabled button's label does. A theme change recolours them.
class StatusDropButton : public korThemes::korBitmapButton {
 public:
  StatusDropButton(wxWindow* parent, wxWindowID id)
      : korBitmapButton(0, parent, id, wxPoint(0, 1), StatusDropImage(*wxBLACK), wxDefaultPosition, wxDefaultSize,
                        wxBORDER_SIMPLE) {
    SetBitmapLabel(InkedImage());
  }
  void ApplyTheme() override {
    SetBitmapLabel(InkedImage());
    korBitmapButton::ApplyTheme();
  }
  // The window's update rules enable the buttons only while a view exists.
  bool Enable(bool enable = true) override {
    if (!korBitmapButton::Enable(enable)) return false;
    SetBitmapLabel(InkedImage());
    Refresh(false);
    return true;
  }

 private:
  wxBitmap InkedImage() {
    const auto* property = dynamic_cast<const korThemes::ThemePropertyButton*>(GetThemeProperty());
    const korThemes::Color ink = !property || korThemes::ThemeLibrary::IsCurrentClassicTheme()
                                     ? korThemes::FromWxCol(*wxBLACK)
                                     : property->text;
    if (IsThisEnabled()) return StatusDropImage(korThemes::wxCol(ink));
    // The face keeps its look: the arrows fade towards it, as far as a disabled label fades.
    const korThemes::Color face = property ? property->background.start.BlendTo(property->background.finish, 128)
                                           : korThemes::GetParentPanelBgColor(this);
    return StatusDropImage(korThemes::wxCol(korThemes::GetDisabledColor(face, ink)));
  }
};

// The docked panes in the order they are made: key, caption, dock values.
struct PaneRow {
  const wchar_t* name;
  const char* caption;
  int dir;  // 0: left as made
  int layer, pos;
  wxSize floating, best, min;
};
const PaneRow kPanes[] = {
    {IDS_BOOKMARK_LIST_ID, "Bookmark Viewer", wxAUI_DOCK_BOTTOM, 1, 0, {400, 300}, {-1, -1}, {-1, -1}},
    {IDS_OUTPUT_WINDOW_ID, "Output Window", wxAUI_DOCK_BOTTOM, 0, 0, {400, 300}, {-1, -1}, {-1, -1}},
    {IDS_CLIPBOARD_HISTORY_ID, "Clipboard History", 0, 1, 1, {-1, -1}, {-1, -1}, {-1, -1}},
    {IDS_TAG_LIST_ID, "Tag List", wxAUI_DOCK_RIGHT, 1, 1, {-1, -1}, {-1, -1}, {150, 150}},
    {IDS_XML_MANAGER_ID, "Xml Manager", wxAUI_DOCK_RIGHT, 1, 1, {-1, -1}, {-1, -1}, {150, 150}},
    {IDS_SCRIPT_LIST_ID, "Script List", wxAUI_DOCK_RIGHT, 0, 0, {400, 300}, {-1, -1}, {-1, -1}},
    {IDS_PROCESS_LIST_ID, "Process List", wxAUI_DOCK_RIGHT, 0, 0, {400, 300}, {400, 300}, {-1, -1}},
    {IDS_ASCII_TABLE_ID, "ASCII Table", wxAUI_DOCK_RIGHT, 0, 0, {400, 300}, {400, 300}, {-1, -1}},
    {IDS_MACRO_LIST_ID, "Macro List", wxAUI_DOCK_RIGHT, 0, 0, {400, 300}, {-1, -1}, {-1, -1}},
    {IDS_TEMPLATE_LIST_ID, "Template List", wxAUI_DOCK_RIGHT, 0, 0, {400, 300}, {-1, -1}, {-1, -1}},
    {IDS_FUNCTION_LIST_ID, "Function List", wxAUI_DOCK_RIGHT, 0, 0, {400, 300}, {-1, -1}, {-1, -1}},
    {IDS_WORKSPACE_MANAGER_ID, "File View", wxAUI_DOCK_LEFT, 0, 0, {-1, -1}, {-1, -1}, {-1, -1}},
};

const char* const kWorkspacePages[] = {"Project", "Open", "Places", "Lists", "Remote"};

bool creatingMainWindow = false;

// Each editor view opens in a tab of the main window.
class MainViewFrames : public qmViewFrameLink {
 public:
  explicit MainViewFrames(qmMain& main) : main_(main) {}
  wxWindow* CreateChildFrame(qmDocument* doc, qmView* view) override { return main_.CreateChildFrame(doc, view); }
  void OpenDocAddView(qmView* view) override { main_.OpenDocAddView(view); }
  void ClosingView(qmView* view) override { main_.ClosingView(view); }
  void UpdatingViewTitle(qmView* view) override { main_.UpdatingViewTitle(view, view ? view->GetFrame() : nullptr); }
  void FlushStatusMessage() override { main_.FlushStatusMessage(); }
  void ShowStatusMessage(const wxString& text) override { main_.StatusMessageHandler(text); }
  void UpdateStatusBar(qmView* view) override { main_.UpdateStatusBar(view); }
  void SyncFunctionList(long long line) override { main_.SyncFunctionList(line); }
  bool IsFunctionListShown() override { return main_.IsShownFunctionListWindow(); }
  void UpdateFunctionListLines(long long line, long long delta) override { main_.UpdateFunctionListLines(line, delta); }
  void SyncScroll(qmView*, int type, long long position) override { main_.SyncScroll(type, position); }
  qmSpell* SpellChecker() override { return main_.GetSpellChecker(); }
  // A view's notices appear in the bar of its tab.
  void ShowNotification(qmView* view, const wxString& text1, const wxString& text2, const wxString& text3,
                        const wxString& text4, int id, int buttons, int icon) override {
    if (qmMDIChildFrame* frame = TabOf(view)) frame->ShowNotification(text1, text2, text3, text4, buttons, icon, id, view);
  }
  void DisplayDocMap(qmView* view, bool show) override { main_.DisplayDocMap(view, show); }
  // The views record into the window's macro recorder.
  bool IsRecording() const override { return main_.GetMacroRecorder()->IsRecording(); }
  bool IsMacroPlaying() const override { return main_.GetMacroRecorder()->IsMacroPlaying(); }
  void AppendRecord(const qmMacroRecord& record) override { main_.GetMacroRecorder()->AppendRecord(record); }
  void AddGenFunc(int id) override { main_.GetMacroRecorder()->AddGenFunc(id); }
  void HideNotification(qmView* view) override {
    if (qmMDIChildFrame* frame = TabOf(view)) frame->HideNotification();
  }
  // Copies reach the clipboard history; edits and Back and Forward the navigation history.
  void AddClipboardHistory(const wxString& text) override { main_.SetClipboardHistory(text); }
  void FindCtagSymbol(const wxString& symbol) override { main_.FindCtagSymbol(symbol); }
  void RecordHistory(qmView* view, long long position, long long delta) override {
    // The entry marks where the caret stands after the edit: the end of inserted text, the
    // start of removed text.
    main_.AddHistory(view, std::max(position, position + delta), true, false, qmNavigationHistory::kEdit, true);
    main_.UpdateHistory(view, position, delta, true);
  }
  bool GotoHistory(qmView* view, long long position, int direction) override {
    return main_.GotoHistory(view, position, direction);
  }
  void AddHistory(qmView* view, long long position, bool merge, bool skipSameKind, int kind,
                  bool anyPosition) override {
    main_.AddHistory(view, position, merge, skipSameKind, kind, anyPosition);
  }

 private:
  static qmMDIChildFrame* TabOf(qmView* view) {
    return view ? dynamic_cast<qmMDIChildFrame*>(view->GetChildFrame()) : nullptr;
  }
  qmMain& main_;
};

// The text controls reach the window for the code-folding hand-over and the active clipboard.
class MainTextCtrlLink : public qmTextCtrlMainWindow {
 public:
  explicit MainTextCtrlLink(qmMain& main) : main_(main) {}
  void NotifyTextControlDeletion(qmTextCtrl* ctrl) override { main_.NotifyTextControlDeletion(ctrl); }
  int GetActiveClipboard() const override { return main_.GetActiveClipboard(); }
  UserCB* GetUserClipboard(int index) override { return main_.GetUserClipboard(index); }
  // The editing pane's context menu is built from the main window's context-menu model.
  const MenuStruct* GetViewPopupMenu() override { return main_.GetViewPopupMenu(); }
  void SetPopupMenuToSelect(const wxString& name) override { main_.SetPopupMenuName(name); }

 private:
  qmMain& main_;
};

}  // namespace

// The event table is built in qmMainEvents.cpp.

qmMain::qmMain(qmDocManager* manager, wxFrame* parent, int id, const wxString& title, const wxPoint& pos,
               const wxSize& size, long style)
    : aui_(nullptr, wxAUI_MGR_DEFAULT, new korThemes::korDockArt),
      autoSaveTimer_(this, kAutoSaveTimerId),
      parseRequests_(kor::GenerateUUID()),
      statusBarState_([this](const qmStatusBarRecord& record) { WriteStatusBar(record); },
                      [] { return wxGetKeyState(WXK_CAPITAL); }) {
  if (!Create(manager, parent, id, title, pos, size, style)) return;
  viewFrames_ = std::make_unique<MainViewFrames>(*this);
  qmView::SetFrameLink(viewFrames_.get());
  documentLink_ = qmMakeMainDocumentLink(*this);
  qmSetDocumentLinks(documentLink_.get(), qmDocumentPrompterOverride());
  scriptHost_ = qmMakeMainScriptHost(*this);
  CommonFuncs::SetHost(scriptHost_.get());
  textCtrlLink_ = std::make_unique<MainTextCtrlLink>(*this);
  qmTextCtrl::mainWindow = textCtrlLink_.get();
  QM_LOG("Initializing main application window.");
  Init();
  UpdateStatusBar(nullptr);
}

qmMain::~qmMain() {
  if (viewFrames_ && &qmView::FrameLink() == viewFrames_.get()) qmView::SetFrameLink(nullptr);
  if (documentLink_ && &qmDocumentMainWindow() == documentLink_.get())
    qmSetDocumentLinks(nullptr, qmDocumentPrompterOverride());
  if (scriptHost_) CommonFuncs::SetHost(nullptr);
  if (textCtrlLink_ && qmTextCtrl::mainWindow == textCtrlLink_.get()) qmTextCtrl::mainWindow = nullptr;
  autoSaveTimer_.Stop();
  for (auto* service : {&codeFolding_, &contentParser_, &findReplace_, &networkManager_})
    if (*service) (*service)->Stop();
  aui_.UnInit();
}

bool qmMain::Create(qmDocManager* manager, wxFrame* parent, int id, const wxString& title, const wxPoint& pos,
                    const wxSize& size, long style) {
  if (!qmMDIParentFrame::Create(manager, parent, id, title, pos, size, style, "frame")) {
    QM_LOG("Unable to create main application window instance.");
    return false;
  }
  aui_.SetManagedWindow(this);
  // A toolbar made without its tools gets them when its pane is first shown.
  aui_.SetPaneShowing([this](wxAuiPaneInfo& pane) { MakeToolBarTools(pane.window); });
  aui_.GetToolkitManager().SetDockSizeConstraint(0.75, 0.75);
  InitNet();
  QM_LOG("Create main application window controls.");
  CreateControls();
  QM_LOG("Create find/replace instance.");
  findReplace_ = std::make_unique<qmMainService>();
  QM_LOG("Create content parser thread.");
  contentParser_ = qmMakeContentParserService(*this, parseQueue_);
  QM_LOG("Starting conten parser thread.");
  contentParser_->Start();
  QM_LOG("Create code folding detection thread.");
  codeFolding_ = qmMakeCodeFoldingService(*this, codeFoldingRequests_);
  QM_LOG("Starting code folding detection thread.");
  codeFolding_->Start();
  QM_LOG("Create spell check instance.");
  spellChecker_.reset(SpellCheckFactory(this));
  created_ = true;
  return true;
}

void qmMain::SetSpellChecker(std::unique_ptr<qmSpell> checker) { spellChecker_ = std::move(checker); }

kor::AuiMDIClientWindow* qmMain::OnCreateClient() {
  kor::AuiMDIClientWindow* client = qmMDIParentFrame::OnCreateClient();
  if (client)
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &qmMain::OnPageChanged, this, client->GetId());
  return client;
}

void qmMain::AddPaneWindow(wxWindow* window, const wxAuiPaneInfo& pane) {
  aui_.AddPane(window, pane);
}

void qmMain::CreateControls() {
  wxSystemOptions::SetOption("mac.listctrl.always_use_generic", 1);
  wxSystemOptions::SetOption("osx.openfiledialog.always-show-types", 1);

  if (wxWindow* client = GetClientWindow()) {
    aui_.AddPane(client, wxAuiPaneInfo().Name("mdiclient").CenterPane().PaneBorder(false));
    // Files dropped on the document tabs open in the editor.
    client->SetDropTarget(new qmDropTarget(this, nullptr));
  }

  for (const PaneRow& row : kPanes) {
    wxWindow* window = nullptr;
    if (wxString(row.name) == IDS_WORKSPACE_MANAGER_ID) {
      QM_LOG("Creating file view.");
      workspace_ = new korThemes::korAuiNotebook(2, this, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                                 wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
      window = workspace_;
    } else if (wxString(row.name) == IDS_OUTPUT_WINDOW_ID) {
      window = CreateOutputWindow();
    } else if (wxString(row.name) == IDS_FUNCTION_LIST_ID) {
      window = CreateFunctionListWindow();
    } else if (wxString(row.name) == IDS_PROCESS_LIST_ID) {
      window = CreateProcessListWindow();
    } else if (wxString(row.name) == IDS_ASCII_TABLE_ID) {
      window = CreateAsciiTableWindow();
    } else if (wxString(row.name) == IDS_MACRO_LIST_ID) {
      window = CreateMacroListWindow();
    } else if (wxString(row.name) == IDS_CLIPBOARD_HISTORY_ID) {
      window = CreateClipboardHistoryWindow();
    } else if (wxString(row.name) == IDS_BOOKMARK_LIST_ID) {
      window = CreateBookmarkListWindow();
    } else if (wxString(row.name) == IDS_TEMPLATE_LIST_ID) {
      window = CreateTemplateListWindow();
    } else if (wxString(row.name) == IDS_TAG_LIST_ID) {
      QM_LOG("Creating tag list.");
      tagListPane_ = new Taglist(0, this, 20502);
      window = tagListPane_;
    } else if (wxString(row.name) == IDS_SCRIPT_LIST_ID) {
      window = CreateScriptListWindow();
    } else if (wxString(row.name) == IDS_XML_MANAGER_ID) {
      window = CreateXmlManagerWindow();
    } else {
      window = MakeStandInPane(this, wxGetTranslation(row.caption));
      fakePanes_.push_back(window);
    }
    wxAuiPaneInfo pane;
    pane.Name(row.name).Caption(wxGetTranslation(row.caption)).PinButton(true);
    if (row.dir) pane.Direction(row.dir);
    pane.Layer(row.layer).Position(row.pos);
    if (row.floating.x > 0) pane.FloatingSize(row.floating);
    if (row.best.x > 0) pane.BestSize(row.best);
    if (row.min.x > 0) pane.MinSize(row.min);
    AddPaneWindow(window, pane);
  }

  static const char* const kPageLogs[] = {"Creating project view.", "Creating open view.", "Creating places view.",
                                          "Creating favorites view.", "Creating remote view."};
  constexpr size_t kPageCount = std::size(kWorkspacePages);
  wxWindow* pages[kPageCount] = {};
  for (size_t i = 0; i < kPageCount; ++i) {
    QM_LOG("%s", kPageLogs[i]);
    wxWindow* page = i == 0   ? CreateProjectTree(workspace_)
                     : i == 1 ? CreateOpenDocPane(workspace_)
                     : i == 2 ? CreatePlacesPane(workspace_)
                     : i == 3 ? CreateFavoritesPane(workspace_)
                              : CreateRemoteTreePane(workspace_);
    // Without a network that makes one, the page shows its caption.
    if (!page) page = MakeStandInPane(workspace_, wxGetTranslation(kWorkspacePages[i]));
    pages[i] = page;
  }
  // The notebook shows the first page it is given: the page the window opens on goes in first,
  // the others take their places around it, so that no page the start does not show is shown
  // (a page makes its controls when first shown).
  const int stored = qmConfig::Instance() ? qmConfig::Instance()->activeWorkspacePanel : 0;
  const size_t opening = stored >= 0 && static_cast<size_t>(stored) < kPageCount ? static_cast<size_t>(stored) : 0;
  workspace_->AddPage(pages[opening], wxGetTranslation(kWorkspacePages[opening]), false);
  for (size_t i = 0; i < kPageCount; ++i)
    if (i != opening) workspace_->InsertPage(i, pages[i], wxGetTranslation(kWorkspacePages[i]), false);

  QM_LOG("Creating status bar.");
  statusBar_ = new korThemes::korStatusBar(0, this, wxID_ANY, wxBORDER_NONE | wxSTB_SIZEGRIP);
  statusBar_->SetFieldsCount(qmSB_FIELD_COUNT, qmStatusFieldWidths);
  SetStatusBar(statusBar_);
  new StatusDropButton(statusBar_, ID_SB_ENCODING);
  new StatusDropButton(statusBar_, ID_SB_SYNTAX);
  auto* readOnly = new korThemes::korToggleButton(0, statusBar_, ID_SB_READONLY, _("R/W"), wxDefaultPosition,
                                                  wxDefaultSize, wxBORDER_SIMPLE);
  const wxFont readOnlyFont = readOnly->GetFont();  // a look-up of the style's defaults
  if (readOnlyFont.IsOk()) readOnly->SetFont(readOnlyFont.Scaled(0.8333333f));
  statusBar_->Bind(wxEVT_SIZE, &qmMain::OnSize, this);
  QM_LOG("Creating user clipboards.");
}

void qmMain::Init() {
  // The views' Go To and hex go-to open their dialogs from now on.
  static qmViewNavigationDialogsShown navigationDialogs;
  qmViewNavigationDialogs::Install(&navigationDialogs);
  QM_LOG("Initialize colors.");
  InitColors();
  QM_LOG("Initialize syntax colors.");
  QM_LOG("Set window colors.");
  SetWindowColors(nullptr, colors_.data());
  QM_LOG("Update all settings.");
  UpdateAllSettings();
  QM_LOG("Load toolbars.");
  if (!ToolbarCfgFile::HasFactory()) ToolbarCfgFile::SetFactory(qmToolbarFileFormats);
  LoadToolbars();
  QM_LOG("Load menus.");
  if (!MenubarCfgFile::HasFactory()) MenubarCfgFile::SetFactory(qmMenubarFileFormats);
  LoadMenu();
  QM_LOG("Load context menus.");
  if (!PopupMenuCfgFile::HasFactory()) PopupMenuCfgFile::SetFactory(qmPopupMenuFileFormats);
  LoadPopupMenu();
  SetContextMenuModel(this);
  QM_LOG("Initialize user tools.");
  InitUserTools();
  QM_LOG("Initialize templates.");
  InitTemplates();
  QM_LOG("Initialize template list.");
  InitTemplateList();
  // The tools' items join the model before the bar is built from it.
  AddToolsToMenuModel();
  QM_LOG("Create menubar.");
  CreateMenuBar();
  QM_LOG("Create toolbars.");
  CreateToolBars();
  for (const char* step : {"Create tools toolbar.", "Create tools menu."}) QM_LOG("%s", step);
  QM_LOG("Load recent project list.");
  LoadRecentProjectList();
  SetAcceleratorTable(wxNullAcceleratorTable);
  QM_LOG("Initialize accelerator table.");
  InitAcceleratorTable();
  QM_LOG("Initialize file filters.");
  CheckFileFilters();
  QM_LOG("Initialize autosave timer.");
  autoSaveTimer_.Start(std::max(1, qmConfig::Instance()->autoSaveTime) * 60000, wxTIMER_CONTINUOUS);
  QM_LOG("Initialize and load pane perspective.");
  LoadPerspective();
  // The restored layout decides which toolbars show and where; the panes then take the pane
  // info they were made with and keep that. The windows were made in the icon size of the
  // settings and stay.
  RestoreToolbarPlaces(false);
  SetMinSize(wxSize(400, 350));
  wxAuiPaneInfo& client = aui_.GetPane("mdiclient");
  if (client.IsOk()) client.MinSize(100, 100);
  aui_.Update();
  // The panes the layout shows get their controls now; the others when first shown.
  qmDeferredControls::BuildShownPanes(aui_.GetToolkitManager());
}

void qmMain::LoadPerspective() {
  // The toolbars made just before are laid out already; the layout loaded lays them out again.
  aui_.GetToolkitManager().SetFlags(aui_.GetToolkitManager().GetFlags() | wxAUI_MGR_TRANSPARENT_DRAG |
                                    wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_HINT_FADE);
  qmConfig* config = qmConfig::Instance();
  if (!config->framesPerspectiveNew.empty()) {
    aui_.LoadPerspective(config->framesPerspectiveNew, true);
    std::vector<kor::PaneLayoutFields> toolbars;
    for (const char* name : {"HTML", "Web", "Tools", "Macros", "Scripting"}) {
      wxAuiPaneInfo& pane = aui_.GetPane(name);
      if (!pane.IsOk()) continue;
      kor::PaneLayoutFields f;
      f.name = pane.name, f.state = pane.state, f.dir = pane.dock_direction, f.layer = pane.dock_layer;
      f.row = pane.dock_row, f.pos = pane.dock_pos;
      toolbars.push_back(f);
    }
    if (qmRepairToolbarPlacements(toolbars) > 0) {
      for (const kor::PaneLayoutFields& f : toolbars)
        aui_.GetPane(f.name).Direction(f.dir).Layer(f.layer).Row(f.row).Position(f.pos);
      aui_.Update();
    }
  } else if (config->framesPerspective.Contains("name=Main;caption=;")) {
    aui_.LoadPerspective(config->framesPerspective, true);
  } else {
    aui_.LoadPerspective(qmDefaultPerspective, true);
  }
}

// A pane that stands in a panel until first shown gives its control, made now.
wxWindow* qmMain::GetPaneWindow(const wxString& name) {
  wxAuiPaneInfo& pane = aui_.GetPane(name);
  return pane.IsOk() ? qmDeferredPane::ControlOf(pane.window) : nullptr;
}

void qmMain::SetCurrentWorkFramePage(unsigned page) {
  if (workspace_ && page < workspace_->GetPageCount()) workspace_->SetSelection(page);
}

void qmMain::ActivateCurrentView() {
  qmDocManager* manager = GetDocManager();
  wxView* view = manager ? manager->GetCurrentView() : nullptr;
  if (!view) return;
  if (auto* child = wxDynamicCast(view->GetFrame(), kor::AuiMDIChildFrame)) child->Activate();
}

void qmMain::InitAcceleratorTable() {
  wxKeyTab* keys = wxKeyTab::ApplicationTable();
  if (!keys) return;
  wxAcceleratorTable table;
  keys->GetAcceleratorTable(table);
  SetAcceleratorTable(table);
}

void qmMain::OnPageChanged(wxAuiNotebookEvent& event) {
  event.Skip();
  if (restoringOpenFiles_ || IsBeingDeleted()) return;
  kor::AuiMDIClientWindow* client = GetClientWindow();
  const int page = event.GetSelection();
  if (!client || page < 0 || size_t(page) >= client->GetPageCount()) return;
  wxWindow* shown = client->GetPage(size_t(page));
  if (auto* frame = dynamic_cast<qmMDIChildFrame*>(shown)) {
    if (qmMDIFrameView* view = frame->GetView()) ActivatingView(view->GetWxView());
  } else if (auto* welcome = dynamic_cast<qmWelcomePageChildFrame*>(shown)) {
    // The page in front names the window; the bar keeps the fields of the file behind it.
    if (welcome->GetView()) SetTitle(welcome->GetView());
  }
}

void qmMain::InitColors() {
  qmDecodeColors(qmConfig::Instance()->colors, colors_);
}

void qmMain::SaveColors() {
  qmConfig::Instance()->colors = qmEncodeColors(colors_);
}

void qmMain::SetWindowColors(unsigned*, unsigned* table) {
  if (table != paneColors_.data()) std::copy(table, table + paneColors_.size(), paneColors_.begin());
  paneColorsLast_ = true;
  for (const wchar_t* name : {IDS_CLIPBOARD_HISTORY_ID, IDS_BOOKMARK_LIST_ID}) {
    wxAuiPaneInfo& info = aui_.GetPane(name);
    wxWindow* pane = info.IsOk() ? info.window : nullptr;
    // A list made late takes the colours when it is made.
    if (auto* deferred = dynamic_cast<qmDeferredPane*>(pane))
      pane = deferred->ControlsBuilt() ? deferred->GetControl() : nullptr;
    if (pane) ColorPaneWindow(pane, table);
  }
}

void qmMain::ColorPaneWindow(wxWindow* pane, const unsigned* table) {
  const auto colour = [](unsigned v) { return wxColour(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, 0xFF); };
  pane->SetBackgroundColour(colour(table[qmColorSlotPaneBackground]));
  pane->SetForegroundColour(colour(table[qmColorSlotPaneText]));
  for (wxWindow* child : pane->GetChildren()) child->SetForegroundColour(colour(table[qmColorSlotPaneText]));
  if (auto* list = dynamic_cast<BkMrkList*>(pane)) {
    list->SetBGColor(colour(table[qmColorSlotPaneBackground]));
    list->SetFGColor(colour(table[qmColorSlotPaneText]));
  }
  if (auto* history = dynamic_cast<CBHistory*>(pane)) {
    history->SetBGColor(colour(table[qmColorSlotPaneBackground]));
    history->SetFGColor(colour(table[qmColorSlotPaneText]));
  }
  pane->Refresh();
}

void qmMain::ApplyNewTheme() {
  paneColorsLast_ = false;
  korThemes::ThemableControl::ApplyThemes();
  aui_.Update();
  if (qmDocManager* manager = GetDocManager())
    for (wxDocument* doc : manager->GetDocumentsVector())
      for (wxObject* view : doc->GetViews())
        if (auto* editorView = wxDynamicCast(view, qmView)) editorView->ApplyBrowserTheme();
}

void qmMain::UpdateAllSettings() {
  SetTitle(wxTheApp ? wxTheApp->GetAppDisplayName() : GetTitle());
  if (qmDocManager* manager = GetDocManager())
    for (wxDocument* doc : manager->GetDocumentsVector())
      if (auto* editorDoc = dynamic_cast<qmDocument*>(doc)) editorDoc->UpdateAllSettings(true);
}

void qmMain::OnSize(wxSizeEvent& event) {
  if (statusBar_ && event.GetEventObject() == statusBar_) {
    UpdateStatusBarFieldSize();
    return;
  }
  if (!IsMaximized() && !IsIconized())
    qmConfig::Instance()->mainWindowState = wxRect(GetScreenPosition(), GetSize());
  event.Skip();
}

void qmMain::OnAutoSaveTimer(wxTimerEvent&) {
  autoSaveTimer_.Stop();
  qmConfig* config = qmConfig::Instance();
  // Not while the window closes (its questions run the event loop, and it waits for backup
  // copies between tries): a backup copy started then would leave a document waiting for its
  // report when the close reaches it, and the close would keep its text aside in a recovery copy
  // instead of asking about it. The close asks about each changed document itself.
  if (config->enableAutoSave && !closing_ && !closeBackupWaitPending_) AutoSaveAllDocuments();
  autoSaveTimer_.Start(std::max(1, config->autoSaveTime) * 60000, wxTIMER_CONTINUOUS);
}

qmMain* qmWin() {
  return wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), qmMain) : nullptr;
}

wxWindow* wxGetMDIParentWnd() {
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

std::vector<qmDisplayArea> qmConnectedDisplays() {
  std::vector<qmDisplayArea> displays;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    wxDisplay display(i);
    qmDisplayArea area{display.GetGeometry(), display.GetClientArea()};
    if (display.IsPrimary())
      displays.insert(displays.begin(), area);
    else
      displays.push_back(area);
  }
  return displays;
}

qmMain* qmCreateMainWindow(qmDocManager* manager, bool show) {
  if (creatingMainWindow) {
    QM_LOG("Reentrancy error in CreateMainWindow.");
    return nullptr;
  }
  struct Flag {
    Flag() { creatingMainWindow = true; }
    ~Flag() { creatingMainWindow = false; }
  } flag;
  QM_LOG("Create the document templates.");
  // The manager owns its templates and drops them when the window closes: every window
  // registers them anew. The text template is the only visible one.
  if (manager) {
    new wxDocTemplate(manager, _("All Files"), "*", "", "", "Text Document", "Text View", CLASSINFO(qmDocument),
                      CLASSINFO(qmView), wxTEMPLATE_VISIBLE);
    new wxDocTemplate(manager, _("Welcome page"), "*", "", "", "Welcome Page Document", "Welcome Page View",
                      CLASSINFO(qmWelcomePageDoc), CLASSINFO(qmWelcomePageView), wxTEMPLATE_INVISIBLE);
    new wxDocTemplate(manager, _("Remote Placeholder"), "*", "", "", "Remote Placeholder Document",
                      "Remote Placeholder View", CLASSINFO(qmRemotePlaceholderDoc), CLASSINFO(qmRemotePlaceholderView),
                      wxTEMPLATE_INVISIBLE);
  }
  qmConfig* config = qmConfig::Instance();
  const qmPlacement placed = qmPlaceMainWindow(config->mainWindowState, qmConnectedDisplays());
  if (placed.stateReset) config->mainWindowState = wxRect(-1, -1, 800, 600);
  const wxRect& r = placed.rect;
  long style = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER |
               wxFRAME_NO_WINDOW_MENU;
  if (config->startMaximized) style |= wxMAXIMIZE;
  // The desktop's list hears of the files a shown window's start adds (its lists of files and
  // projects, the start's own) once the window is up.
  if (manager && show) manager->HoldDesktopRecentFiles();
  QM_LOG("Create main window instance.");
  auto* frame = new qmMain(manager, nullptr, kMainWindowId, "Quillmark", r.GetPosition(), r.GetSize(), style);
  if (!frame->IsCreated()) {
    if (manager) manager->ReleaseDesktopRecentFiles();
    frame->Destroy();
    return nullptr;
  }
  QM_LOG("Restore main window.");
  QM_LOG("X: %d Y: %d, W: %d, H: %d", r.x, r.y, r.width, r.height);
  if (placed.moved) QM_LOG("Moving main window to guarantee on screen visibility.");
  frame->SetSize(r, wxSIZE_AUTO);
  frame->Move(r.GetPosition());
  // The window is not on the screen yet and knows no position of its own: the place asked for
  // is the one to keep.
  config->mainWindowState = wxRect(r.GetPosition(), frame->GetSize());
  if (config->startMaximized) {
    QM_LOG("Restoring main window maximized state.");
    frame->Maximize();
  }
  QM_LOG("Loading recent file list.");
  if (manager && show) manager->HoldDesktopRecentFilesUntilFirstDraw(frame);
  if (manager) qmLoadRecentFileList(*manager, config->filesRecentFileList, config->recentRemoteFiles);
  frame->SetCurrentWorkFramePage(config->activeWorkspacePanel);
  QM_LOG("Showing main window.");
  frame->Show(show);
  // The files the start opens are parsed once the window is on the screen: until then the
  // start has the cores and the memory to itself.
  if (show) frame->HoldParsesUntilFirstDraw();
  // Window managers place a new window where they like; once it is on the screen (and the
  // toolkit knows where it went) they follow a move. Before its first drawing the place the
  // toolkit reports is only the one asked for.
  if (show && !config->startMaximized) {
    const wxPoint place = r.GetPosition();
    platform::AfterFirstDraw(frame, [frame, place] {
      if (!frame->IsMaximized() && frame->GetScreenPosition() != place) frame->Move(place);
    });
  }
  return frame;
}

void qmLoadRecentFileList(qmDocManager& manager, const wxArrayString& files, const wxArrayString& remoteFiles) {
  if (manager.GetFileHistory()) {
    // Added oldest first: each addition goes to the top.
    for (size_t i = files.size(); i-- > 0;)
      if (!files[i].empty() && wxFileName::FileExists(files[i])) manager.AddFileToHistory(files[i]);
  }
  manager.SetRemotefileHistoryArray(remoteFiles);
}
