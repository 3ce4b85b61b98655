// The compare program's Preferences dialog: its frame (page list, page tree, buttons), the
// pages it edits and their write-back into the settings object.
#include "configuration.h"

#include <algorithm>
#include <climits>
#include <optional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/valtext.h>
#include <wx/weakref.h>

#include "TwinlensXFrame.h"
#include "commandid.h"
#include "configurationParts.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twEditViewCommands.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"

namespace {

// Builds the Preferences window and keeps its page list, its page tree and the settings object in
// step. Create makes the pages, then PropagateTreeView mirrors them and their inner notebooks as
// tree nodes; after that a selection in the tree or the page list moves the other, and the treebox
// flag stops the echo. The Load methods copy settings into the controls, a later edit enables
// Apply, and Apply or OK checks the fields, writes them back through WriteSettings and tells the
// main window. One dialog serves many openings: OK hides it, and the wrapper class at the end
// reloads it, or makes a new one when the old one is gone.
enum {
  kCfgTimer = 5000,
  kCfgHelp = 5009,
  kCfgOk = 5100,
  kCfgCancel = 5101,
  kCfgApply = 5102,
  kCfgTree = 11001,
  kCfgTabStop = 11009,
  kCfgMethodBasic = 11019,
  kCfgMethodFull = 11020,
  kCfgMethodSmart = 11021,
  kCfgParentsPrompt = 11030,
  kCfgResync = 11031,
  kCfgChildrenPrompt = 11032,
  kCfgPageList = 11110,
  kCfgTreeSpacer = 11165,
  kCfgTreeButton = 11166,
  kCfgForceUndetected = 11170,
  kCfgSyncLog = 11173,
  kCfgSessionProperties = 10003,
};

// Keeps the tree and the page list from echoing each other's selection changes.
bool treebox = false;

// The leading decimal number of a count field: leading blanks and one sign, the digits up to
// the first other character, trailing blanks ignored. None when the text holds no digit or the
// number does not fit a 32-bit setting; the setting then keeps its value.
std::optional<int> CfgReadCount(const wxString& text) {
  // This scan only proves the shape of the text: a digit must follow the blanks and the optional
  // sign. ReadNumber then gets the whole text, not the part from i on. " -12" passes, with i at
  // the 1; "+-3" fails because the character after the first sign is no digit.
  size_t i = 0;
  while (i < text.length() && wxIsspace(text[i])) ++i;
  if (i < text.length() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i >= text.length() || !wxIsdigit(text[i])) return std::nullopt;
  bool overflow = false;
  const long long v = twValueText::ReadNumber(text, 10, &overflow);
  // The value is checked while still a long long, before the cast narrows it: 3000000000 fits a
  // long long but not an int, so it yields no number instead of a wrapped one.
  if (overflow || v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

// A number field's text into its setting; an empty or unreadable field keeps the setting.
void CfgStoreCount(const wxTextCtrl* field, int& setting) {
  if (!field || field->GetValue().empty()) return;
  // The setting is written only when a number was read, so the caller's old value survives a text
  // such as "abc".
  if (std::optional<int> v = CfgReadCount(field->GetValue())) setting = *v;
}

// A label and a field as one row of a two-column grid.
wxTextCtrl* CfgLabelledField(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, int width,
                             const wxString& initial = wxString()) {
  // The grid fills its cells in the order of the Add calls, so the label has to be added before
  // its field to land in the left column.
  grid->Add(new wxStaticText(parent, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* field = new wxTextCtrl(parent, wxID_ANY, initial, wxDefaultPosition, wxSize(width, -1));
  grid->Add(field, 0, wxGROW | wxALL, 5);
  return field;
}

}  // namespace

// A window object can exist before its native window is created or without one at all; asking for
// the handle tells the two states apart.
bool wxIsWindow(wxWindow* window) { return window && window->GetHandle(); }

wxIMPLEMENT_DYNAMIC_CLASS(Configuration, twDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(Configuration, twDialog)
  EVT_INIT_DIALOG(Configuration::OnInitDialog)
  EVT_CLOSE(Configuration::OnCloseWindow)
  EVT_TREE_SEL_CHANGED(kCfgTree, Configuration::OnTwIDTreeCtrlSelChanged)
  EVT_TREE_SEL_CHANGING(kCfgTree, Configuration::OnTwIDTreeCtrlSelChanging)
  EVT_LISTBOOK_PAGE_CHANGED(kCfgPageList, Configuration::OnTwIDNoteBookPageChanged)
  EVT_RADIOBUTTON(kCfgMethodBasic, Configuration::OnTwIdRadioBasicCompareSelected)
  EVT_RADIOBUTTON(kCfgMethodFull, Configuration::OnTwIdRadioFullCompareSelected)
  EVT_RADIOBUTTON(kCfgMethodSmart, Configuration::OnTwIdRadioSmartCompareSelected)
  EVT_CHECKBOX(kCfgForceUndetected, Configuration::OnTwIdCheckForceLoadUnDetectedClick)
  EVT_CHECKBOX(kCfgSyncLog, Configuration::Onm_chbxSyncShowLogInOutWndClick)
  EVT_CHECKBOX(kCfgChildrenPrompt, Configuration::Onm_chbxChildrenPromptClick)
  EVT_CHECKBOX(kCfgParentsPrompt, Configuration::Onm_chbxParentsPromptClick)
  EVT_CHECKBOX(kCfgResync, Configuration::Onm_chbxResyncClick)
  EVT_BUTTON(kCfgSessionProperties, Configuration::OnTwxSessionPropertiesClick)
  EVT_BUTTON(kCfgTreeButton, Configuration::OnHideShowTreeCtrl)
  EVT_BUTTON(kCfgCancel, Configuration::OnCancelClick)
  EVT_BUTTON(kCfgHelp, Configuration::OnHelpClick)
  EVT_BUTTON(kCfgApply, Configuration::OnApplyClick)
  EVT_BUTTON(kCfgOk, Configuration::OnOkClick)
  EVT_CHECKBOX(wxID_ANY, Configuration::OnQxidNotify)
  EVT_RADIOBUTTON(wxID_ANY, Configuration::OnQxidNotify)
  EVT_RADIOBOX(wxID_ANY, Configuration::OnQxidNotify)
  EVT_CHOICE(wxID_ANY, Configuration::OnQxidNotify)
  EVT_SLIDER(wxID_ANY, Configuration::OnQxidNotify)
  EVT_TEXT(wxID_ANY, Configuration::OnQxidNotify)
  EVT_TIMER(kCfgTimer, Configuration::OnTimer)
wxEND_EVENT_TABLE()
// clang-format on

Configuration::Configuration(twMDIChildFrame* session) : m_session(session), m_timer(this, kCfgTimer) {
  // Builds no window: there are no controls until Create is called.
  Init();
  m_timer.Start(1000);
}

Configuration::Configuration(wxWindow* parent, twMDIChildFrame* session, int page, int id, const wxString& caption,
                             const wxPoint& pos, const wxSize& size, long style)
    : m_session(session), m_requestedPage(page), m_timer(this, kCfgTimer) {
  // The requested page is already set in the initialiser list, because Create reaches
  // PropagateTreeView, which reads it. Init comes first as it fills the image list that
  // CreateControls gives to the page list.
  Init();
  Create(parent, id, caption, pos, size, style);
  m_timer.Start(1000);
}

Configuration::~Configuration() { m_timer.Stop(); }

void Configuration::Init() {
  m_pageImages.Create(32, 32, true);
  for (int i = TWBMP_PREF_FIRST; i <= TWBMP_PREF_LAST; ++i) {
    wxBitmap bmp = twBmpProvider::GetBmp32(static_cast<TWBMP_ID>(i), ILIS_NORMAL);
    // A missing picture is replaced by a blank one rather than skipped, because a page uses its
    // own index as its image index. Were the third picture left out, the page at index 2 would
    // show the fourth, and so would each later page be off by one.
    if (!bmp.IsOk()) bmp = wxBitmap(32, 32);
    m_pageImages.Add(bmp);
  }
}

bool Configuration::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                           long style) {
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  SetAffirmativeId(kCfgOk);
  SetEscapeId(kCfgCancel);
  // The flag is only stored here; OnInitDialog applies it through ShowTreeCtrl, once there is a
  // size to measure.
  m_showTree = twConfig::Instance()->showPreferencesTree_;
  SetNumericValidators();
  PropagateTreeView();
  // Set last on purpose: until then OnQxidNotify ignores the text and choice events that building
  // and preparing the controls can raise, so they do not enable Apply.
  m_ready = true;
  return true;
}

void Configuration::SetNumericValidators() {
  // SetValidator keeps a clone, so a temporary will do, and calling this again from LoadConfig
  // just replaces the earlier validator. A field that was not built is passed over.
  for (wxTextCtrl* field : {m_tabStop, m_firstLines, m_lastLines})
    if (field) field->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
}

void Configuration::CreateControls() {
  // Cells are filled in the order of the Add calls: tree and page list in the first row, spacer
  // and buttons in the second, an empty sizer in the third. Only the first row and the second
  // column grow, so extra space goes to the pages. The tree and the spacer share column 0 and must
  // be hidden together for that column to close up.
  auto* top = new wxFlexGridSizer(3, 2, 0, 0);
  top->AddGrowableRow(0);
  top->AddGrowableCol(1);
  SetSizer(top);

  m_treeSizer = new wxBoxSizer(wxVERTICAL);
  top->Add(m_treeSizer, 0, wxGROW, 0);
  m_tree = new wxTreeCtrl(this, kCfgTree, wxDefaultPosition, wxSize(200, -1),
                          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_THEME);
  m_treeSizer->Add(m_tree, 1, wxGROW | wxALL, 5);

  m_pageList = new wxListbook(this, kCfgPageList, wxDefaultPosition, wxDefaultSize, wxLB_TOP);
  // SetImageList does not take ownership, so the images stay a member of the dialog and the list
  // merely points at them.
  m_pageList->SetImageList(&m_pageImages);
  const wxString names[12] = {_("Compare"), _("Ignore Options"), _("Sessions"), _("Display"),
                              _("Application Layout"), _("Date & Time Format"), _("File Handling"),
                              _("Backup & Save"), _("Toolbars / Menus"), _("Key Mapping"), _("FTP"),
                              _("Find Duplicates")};
  // The page order is a contract. The same index picks the name, the image, the entry in the books
  // array of PropagateTreeView and the literal 3 used by the colour-page jumps, and it is what
  // lastActiveCfgPage_ stores. A page inserted in the middle has to be followed up in all of
  // these, and it shifts the meaning of a stored page number.
  for (int i = 0; i < 12; ++i) {
    wxWindow* page = nullptr;
    switch (i) {
      case 0: page = CreateComparePage(m_pageList); break;
      case 1: page = CreateIgnoreOptionsPage(m_pageList); break;
      case 2: page = CreateSessionsPage(m_pageList); break;
      case 3: page = CreateDisplayPage(m_pageList); break;
      case 4: page = CreateAppLayoutPage(m_pageList); break;
      case 5: page = CreateDateTimePage(m_pageList); break;
      case 6: page = CreateFileHandlingPage(m_pageList); break;
      case 7: page = CreateBackupPage(m_pageList); break;
      case 8: page = CreateToolbarsPage(m_pageList); break;
      case 10: page = CreateFtpPage(m_pageList); break;
      case 9: page = CreateKeyMappingPage(m_pageList); break;
      case 11: page = CreateFindDuplicatesPage(m_pageList); break;
      default: page = CfgPage(m_pageList); break;
    }
    m_pageList->AddPage(page, names[i], false, i);
  }
  // The page list shows every page in one row: as wide as its labels (or images) with the
  // list's spacing between them.
  int rowWidth = 0;
  // Each page counts the wider of its label and its 32-pixel image, plus 12 for spacing: a label
  // of 50 pixels adds 62, one of 20 adds 44.
  for (size_t i = 0; i < m_pageList->GetPageCount(); ++i)
    rowWidth += std::max(32, m_pageList->GetTextExtent(m_pageList->GetPageText(i)).x) + 12;
  m_pageList->SetMinSize(wxSize(rowWidth + 16, -1));
  top->Add(m_pageList, 0, wxGROW | wxALL, 5);

  m_spacerSizer = new wxBoxSizer(wxHORIZONTAL);
  top->Add(m_spacerSizer, 1, wxGROW, 0);
  m_treeSpacer = new wxStaticText(this, kCfgTreeSpacer, wxString(), wxDefaultPosition, wxSize(200, 25));
  m_spacerSizer->Add(m_treeSpacer, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  top->Add(bottom, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 8);
  auto* row = new wxFlexGridSizer(1, 2, 0, 0);
  row->AddGrowableRow(0);
  row->AddGrowableCol(0);
  bottom->Add(row, 1, wxALIGN_CENTER_VERTICAL, 0);
  auto* toggleBox = new wxBoxSizer(wxHORIZONTAL);
  row->Add(toggleBox, 0, wxRIGHT, 5);
  // Starts with the picture for hiding the tree; ShowTreeCtrl swaps it to match the actual state.
  m_treeButton = new wxBitmapButton(this, kCfgTreeButton,
                                    twBmpProvider::GetScaledBmp(TWBMP_HIDE_PAGE_TREE, twAppHelpers::GetScaleFactor(),
                                                                ILIS_NORMAL));
  toggleBox->Add(m_treeButton, 0, wxGROW | wxALL, 5);
  auto* buttons = new wxStdDialogButtonSizer;
  // The toolkit places the buttons by the roles their ids have on this platform.
  auto* help = new wxButton(this, kCfgHelp, _("&Help"));
  auto* cancel = new wxButton(this, kCfgCancel, _("&Cancel"));
  m_apply = new wxButton(this, kCfgApply, _("&Apply"));
  auto* ok = new wxButton(this, kCfgOk, _("&OK"));
  buttons->SetAffirmativeButton(ok);
  buttons->SetCancelButton(cancel);
  buttons->AddButton(help);
  buttons->Realize();
  // Realize arranges the buttons the sizer has been told about. Apply is inserted only afterwards,
  // directly before whichever item then stands last.
  buttons->Insert(buttons->GetItemCount() - 1, m_apply, 0, wxLEFT | wxRIGHT, 3);
  help->SetId(kCfgHelp);
  row->Add(buttons, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);

  top->Add(new wxBoxSizer(wxHORIZONTAL), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  // Key events do not climb from a control to its parent, so the dialog's event table would not
  // see the tree's keys; hence the binding on the tree itself.
  m_tree->Bind(wxEVT_KEY_DOWN, &Configuration::OnTreeCtrlKeyDown, this);
}

wxWindow* Configuration::CreateComparePage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent);
  m_compareBook = CfgBookIn(page);

  // Text.
  wxPanel* text = CfgTab(m_compareBook);
  auto* ts = new wxBoxSizer(wxVERTICAL);
  text->SetSizer(ts);
  const wxString maps[] = {_("&Scaled map"), _("S&crollable map")};
  m_mapChoice = new wxRadioBox(text, wxID_ANY, _("Scaled/Scrollable Map"), wxDefaultPosition, wxDefaultSize, 2, maps,
                               1, wxRA_SPECIFY_COLS);
  ts->Add(m_mapChoice, 0, wxGROW | wxALL, 4);
  m_charToChar = new wxCheckBox(text, wxID_ANY, _("Use character to character line comparison"));
  ts->Add(m_charToChar, 0, wxALL, 5);
  m_disableCharHighlight = new wxCheckBox(text, wxID_ANY, _("Disable character highlighting"));
  ts->Add(m_disableCharHighlight, 0, wxALL, 5);
  m_dblClickWord = new wxCheckBox(text, wxID_ANY, _("Use double click to select word"));
  ts->Add(m_dblClickWord, 0, wxALL, 5);
  m_dblClickHint = new wxStaticText(text, wxID_STATIC, "\t" + _("(ctrl+double click to open in QM)"),
                                    wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
  m_dblClickHint->Disable();
  ts->Add(m_dblClickHint, 0, wxALL, 5);
  m_tripleClickLine = new wxCheckBox(text, wxID_ANY, _("Use triple click to select line"));
  ts->Add(m_tripleClickLine, 0, wxALL, 5);
  m_compareBook->AddPage(text, _("Text"));

  // Binary.
  wxPanel* binary = CfgTab(m_compareBook);
  auto* bs = new wxBoxSizer(wxVERTICAL);
  binary->SetSizer(bs);
  m_decimalOffset = new wxCheckBox(binary, wxID_ANY, _("Decimal offset"));
  bs->Add(m_decimalOffset, 0, wxALL, 5);
  m_compareBook->AddPage(binary, _("Binary"));

  // Folder.
  wxPanel* folder = CfgTab(m_compareBook);
  auto* fs = new wxBoxSizer(wxVERTICAL);
  folder->SetSizer(fs);
  auto* groups = new wxFlexGridSizer(1, 2, 0, 0);
  groups->AddGrowableCol(0);
  groups->AddGrowableCol(1);
  fs->Add(groups, 0, wxGROW, 0);
  auto* method = new wxStaticBoxSizer(wxVERTICAL, folder, _("Compare method"));
  groups->Add(method, 0, wxGROW | wxALL, 5);
  // Controls inside a static box are created as children of the box, not of the tab panel, and the
  // same is done for the other two groups on this tab.
  wxWindow* mbox = method->GetStaticBox();
  // wxRB_GROUP opens the group and the next two buttons join it, so checking one unchecks the
  // others. From top to bottom they stand for the setting values 0, 1 and 2, as
  // LoadCompareFolderSettings and WriteSettings map them.
  m_methodBasic = new wxRadioButton(mbox, kCfgMethodBasic, _("Basic (size and date only)"), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
  method->Add(m_methodBasic, 0, wxALL, 5);
  m_methodFull = new wxRadioButton(mbox, kCfgMethodFull, _("Full (byte-by-byte)"));
  method->Add(m_methodFull, 0, wxALL, 5);
  m_methodSmart = new wxRadioButton(mbox, kCfgMethodSmart, _("Smart (includes text compare with ignore options)"));
  method->Add(m_methodSmart, 0, wxALL, 5);
  // A radio group starts with its first button checked; until a load nothing is.
  m_methodBasic->SetValue(false);
  auto* resultRow = new wxBoxSizer(wxHORIZONTAL);
  method->Add(resultRow, 0, 0, 0);
  // The fixed 20-pixel gap indents the next box under the Smart button, the choice that enables
  // it.
  resultRow->Add(20, 5, 0, 0, 0);
  m_textModeInResult = new wxCheckBox(mbox, wxID_ANY, _("Text mode in result"));
  resultRow->Add(m_textModeInResult, 0, wxALL, 5);

  auto* options = new wxStaticBoxSizer(wxVERTICAL, folder, _("Compare options"));
  groups->Add(options, 0, wxGROW | wxALL, 5);
  wxWindow* obox = options->GetStaticBox();
  m_recursive = new wxCheckBox(obox, wxID_ANY, _("Recursive compare"));
  options->Add(m_recursive, 0, wxALL, 5);
  m_forceTextMode = new wxCheckBox(obox, wxID_ANY, _("Force load files in text mode"));
  options->Add(m_forceTextMode, 0, wxALL, 5);
  m_rememberMode = new wxCheckBox(obox, wxID_ANY, _("Remember compare mode for file extensions"));
  options->Add(m_rememberMode, 0, wxALL, 5);
  m_forceUndetected = new wxCheckBox(obox, kCfgForceUndetected, _("Force load undetected files in specified mode"));
  options->Add(m_forceUndetected, 0, wxALL, 5);
  auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
  options->Add(modeRow, 0, 0, 0);
  modeRow->Add(20, 5, 0, 0, 0);
  const wxString modes[] = {_("&Text mode  "), _("&Binary mode    ")};
  // The item order matters: index 1, binary, is stored as the value 2 in the combined
  // undetected-files setting.
  m_undetectedMode = new wxRadioBox(obox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 2, modes, 1,
                                    wxRA_SPECIFY_ROWS);
  modeRow->Add(m_undetectedMode, 0, wxALL, 5);

  auto* sync = new wxStaticBoxSizer(wxVERTICAL, folder, _("Folder Sync"));
  fs->Add(sync, 0, wxGROW | wxALL, 5);
  wxWindow* sbox = sync->GetStaticBox();
  m_chbxSyncShowLogInOutWnd = new wxCheckBox(sbox, kCfgSyncLog, _("Show Sync Log in Output Window"),
                                             wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                             "IDC_SHOW_SYNC_LOG_CHECK");
  m_chbxChildrenPrompt = new wxCheckBox(
      sbox, kCfgChildrenPrompt, _("Warn when changing a folder's action will change actions for subfolders and files"),
      wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "IDC_CHILDREN_PROMPT_CHECK");
  m_chbxParentsPrompt = new wxCheckBox(sbox, kCfgParentsPrompt,
                                       _("Warn whenever TW automatically changes a parent folder's action"),
                                       wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                       "IDC_PARENTS_PROMPT_CHECK");
  m_chbxResync = new wxCheckBox(sbox, kCfgResync, _("Show re-sync confirmation after rules were changed"),
                                wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "IDC_RESYNC_CHECK");
  for (wxCheckBox* box : {m_chbxSyncShowLogInOutWnd, m_chbxChildrenPrompt, m_chbxParentsPrompt, m_chbxResync})
    sync->Add(box, 0, wxALL, 5);
  m_compareBook->AddPage(folder, _("Folder"));
  return page;
}

wxWindow* Configuration::CreateIgnoreOptionsPage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent);
  m_ignoreBook = CfgBookIn(page);

  wxPanel* text = CfgTab(m_ignoreBook);
  auto* ts = new wxBoxSizer(wxVERTICAL);
  text->SetSizer(ts);
  auto* flags = new wxFlexGridSizer(2, 2, 1, 80);
  ts->Add(flags, 0, wxALL, 5);
  m_ignoreBlank = new wxCheckBox(text, wxID_ANY, _("Ignore &blank lines"));
  m_ignoreCase = new wxCheckBox(text, wxID_ANY, _("&Ignore case"));
  m_ignoreWhite = new wxCheckBox(text, wxID_ANY, _("Ignore &white space"));
  m_ignoreTerminators = new wxCheckBox(text, wxID_ANY, _("Ignore &line terminators"));
  for (wxCheckBox* box : {m_ignoreBlank, m_ignoreCase, m_ignoreWhite, m_ignoreTerminators})
    flags->Add(box, 0, wxALL, 5);

  // Makes a titled box with a two-column grid and returns both: the box as parent for the new
  // controls, the grid as the place to put them. Zero rows lets the grid grow with each label and
  // field, and the growable second column stretches the fields.
  auto group = [&](const wxString& title) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, text, title);
    ts->Add(box, 0, wxGROW | wxALL, 5);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 10);
    grid->AddGrowableCol(1);
    box->Add(grid, 0, wxGROW, 0);
    return std::make_pair(box->GetStaticBox(), grid);
  };
  auto [lines, linesGrid] = group(_("Ignore lines which:"));
  m_linesBeginWith = CfgLabelledField(lines, linesGrid, _("...begin with:"), 200);
  m_linesContain = CfgLabelledField(lines, linesGrid, _("...contain:"), 200);
  m_linesEndWith = CfgLabelledField(lines, linesGrid, _("...end with:"), 200);
  auto [counts, countsGrid] = group(_("Ignore a defined number of lines:"));
  m_firstLines = CfgLabelledField(counts, countsGrid, _("At the beginning of file:"), 170, "0");
  m_lastLines = CfgLabelledField(counts, countsGrid, _("At the end of file:"), 170, "0");
  auto [block, blockGrid] = group(_("Ignore lines between:"));
  m_blockStart = CfgLabelledField(block, blockGrid, _("...line starting with:"), 170);
  m_blockEnd = CfgLabelledField(block, blockGrid, _("...line ending with:"), 170);
  m_ignoreBook->AddPage(text, _("Text"));

  wxPanel* folder = CfgTab(m_ignoreBook);
  auto* fs = new wxBoxSizer(wxVERTICAL);
  folder->SetSizer(fs);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  fs->Add(row, 0, wxGROW | wxALL, 5);
  row->Add(new wxStaticText(folder, wxID_STATIC, _("Ignore folders/file types")), 0, wxALIGN_CENTER_VERTICAL, 0);
  row->Add(5, 5, 0, 0, 0);
  m_ignoreFolders = new wxTextCtrl(folder, wxID_ANY);
  row->Add(m_ignoreFolders, 1, wxALIGN_CENTER_VERTICAL, 0);
  m_ignoreTimestamp = new wxCheckBox(folder, wxID_ANY, _("Ignore timestamp differences"));
  fs->Add(m_ignoreTimestamp, 0, wxALL, 5);
  m_ignoreBook->AddPage(folder, _("Folder"));
  return page;
}

wxWindow* Configuration::CreateSessionsPage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent);
  auto* s = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(s);
  m_reloadSessions = new wxCheckBox(page, wxID_ANY, _("Reload sessions previously open on startup"));
  s->Add(m_reloadSessions, 0, wxALL, 5);
  s->Add(new wxButton(page, kCfgSessionProperties, _("Session Properties")), 0, wxALL, 5);
  return page;
}

// ---- The page tree ----

void Configuration::PropagateTreeView() {
  // Works out which page and tab to open, fills the tree once from the pages that already exist,
  // and selects the matching node. The notebooks must have been built before this runs, because
  // their page counts and titles become the nodes.
  twConfig* config = twConfig::Instance();
  // A requested page of -1 means that the page used last is opened again.
  const int page = m_requestedPage == -1 ? config->lastActiveCfgPage_ : m_requestedPage;
  int tab = config->lastConfigSubPage_;
  if (!m_session) {
    tab = 0;
  } else {
    // The compare mode picks the tab by the order of the Compare page: 3 and 4 give tab 0 (Text),
    // 5 and 6 give tab 1 (Binary), and 1, 2 and 7 give tab 2 (Folder). Other modes keep the
    // remembered tab, and without a session it is the first.
    const int mode = m_session->GetCompareMode();
    if (mode == 3 || mode == 4) tab = 0;
    else if (mode == 5 || mode == 6) tab = 1;
    else if (mode == 1 || mode == 2 || mode == 7) tab = 2;
  }
  // A tree that already has a root is left as it is, so the later calls from LoadConfig add no
  // second set of nodes and do not move the selection.
  if (!wxIsWindow(m_tree) || !wxIsWindow(m_pageList) || m_tree->GetRootItem().IsOk()) return;

  const wxTreeItemId root = m_tree->AddRoot(_("Preferences"));
  // Indexed by page number; a null entry marks a page without tabs of its own, which gets a single
  // node and no children.
  wxBookCtrlBase* books[12] = {m_compareBook, m_ignoreBook, nullptr, m_displayBook, nullptr, nullptr,
                               nullptr,       nullptr,      nullptr, nullptr,       nullptr, m_duplicatesBook};
  wxTreeItemId topNode, tabNode;
  wxBookCtrlBase* tabBook = nullptr;
  for (int n = 0; n < static_cast<int>(m_pageList->GetPageCount()) && n < 12; ++n) {
    // The tree control takes ownership of the node data and deletes it with the item. The id held
    // there is the position among siblings, so it has a meaning only together with the ids of the
    // parents.
    const wxTreeItemId node = m_tree->AppendItem(root, m_pageList->GetPageText(n), -1, -1, new twTreeNode(n, books[n]));
    if (n == page) topNode = node;
    wxBookCtrlBase* book = books[n];
    if (!book) continue;
    for (int t = 0; t < static_cast<int>(book->GetPageCount()); ++t) {
      wxWindow* tabWindow = book->GetPage(t);
      // The Display tabs are known by the notebooks they hold.
      wxBookCtrlBase* inner = nullptr;
      if (n == 3 && m_displayTextBook && m_displayTextBook->GetParent() == tabWindow) inner = m_displayTextBook;
      if (n == 3 && m_displayFolderBook && m_displayFolderBook->GetParent() == tabWindow) inner = m_displayFolderBook;
      const wxTreeItemId child = m_tree->AppendItem(node, book->GetPageText(t), -1, -1, new twTreeNode(t, inner));
      // A tab number the page does not have matches no child. With page 1 (Ignore Options, two
      // tabs) and tab 2, tabNode stays unset and the page's own node is selected below.
      if (n == page && t == tab) {
        tabNode = child;
        tabBook = book;
      }
      if (inner)
        for (int k = 0; k < static_cast<int>(inner->GetPageCount()); ++k)
          m_tree->AppendItem(child, inner->GetPageText(k), -1, -1, new twTreeNode(k, nullptr));
    }
  }
  const int count = static_cast<int>(m_pageList->GetPageCount());
  // The index is clamped to the existing pages: with twelve pages, 15 becomes 11 and a negative
  // number becomes 0. ChangeSelection, unlike SetSelection, sends no page-changed event.
  m_pageList->ChangeSelection(std::max(0, std::min(page, count - 1)));
  // SelectItem raises a selection event. While the flag is set, OnTwIDTreeCtrlSelChanged passes it
  // by and does not move pages, expand nodes or take the focus.
  treebox = true;
  if (tabNode.IsOk()) {
    tabBook->ChangeSelection(tab);
    m_tree->SelectItem(tabNode);
  } else if (topNode.IsOk()) {
    m_tree->SelectItem(topNode);
  }
  treebox = false;
  // A selected top node shows its page's first tab, as a click on it would.
  if (!tabNode.IsOk() && topNode.IsOk())
    if (auto* data = static_cast<twTreeNode*>(m_tree->GetItemData(topNode)); data && data->book)
      data->book->ChangeSelection(0);
}

// Turns a tree node into the matching page, tab and inner tab. The depth of the node decides the
// branch, and the ids on the way up to the root give the index at each level.
void Configuration::OnTwIDTreeCtrlSelChanged(wxTreeEvent& event) {
  if (treebox) {
    event.Skip();
    return;
  }
  // Held for the whole handler, so changes made below cannot re-enter it or send
  // OnTwIDNoteBookPageChanged back to the tree.
  treebox = true;
  const wxTreeItemId item = event.GetItem();
  auto* data = item.IsOk() ? static_cast<twTreeNode*>(m_tree->GetItemData(item)) : nullptr;
  if (data) {
    const wxTreeItemId parent = m_tree->GetItemParent(item);
    auto* parentData = parent.IsOk() ? static_cast<twTreeNode*>(m_tree->GetItemData(parent)) : nullptr;
    // The root was added without data, so a second-level node has a valid grandparent item but a
    // null grandData. That is what separates the second level from the third in the branches
    // below.
    const wxTreeItemId grand = parent.IsOk() && parent != m_tree->GetRootItem() ? m_tree->GetItemParent(parent)
                                                                                 : wxTreeItemId();
    auto* grandData = grand.IsOk() ? static_cast<twTreeNode*>(m_tree->GetItemData(grand)) : nullptr;
    if (parent == m_tree->GetRootItem()) {
      m_pageList->ChangeSelection(data->id);
      m_tree->SetFocus();
      m_tree->Expand(item);
      // Choosing a page node also resets that page to its first tab.
      if (data->book) data->book->ChangeSelection(0);
    } else if (grandData) {
      // Third level, an inner tab of Display. For the second inner tab under Folder the ids are 3,
      // 1 and 1: page 3 is shown, then tab 1 of Display, then tab 1 of the inner notebook.
      m_pageList->ChangeSelection(grandData->id);
      m_tree->SetFocus();
      m_tree->Expand(grand);
      if (parentData) {
        if (grandData->book) grandData->book->ChangeSelection(parentData->id);
        m_tree->SetFocus();
        m_tree->Expand(parent);
        if (parentData->book) parentData->book->ChangeSelection(data->id);
      }
    } else if (parent.IsOk()) {
      m_tree->Expand(item);
      // Second level: a tab that holds a notebook of its own also starts at that notebook's first
      // tab; a plain tab is just shown.
      if (data->book && parentData) {
        m_pageList->ChangeSelection(parentData->id);
        if (parentData->book) parentData->book->ChangeSelection(data->id);
        data->book->ChangeSelection(0);
      } else if (parentData) {
        m_pageList->ChangeSelection(parentData->id);
        if (parentData->book) parentData->book->ChangeSelection(data->id);
      }
    }
  }
  treebox = false;
  // Changing pages can move the focus, so it is given back to the tree and keyboard navigation can
  // go on there.
  m_tree->SetFocus();
  event.Skip();
}

void Configuration::OnTwIDTreeCtrlSelChanging(wxTreeEvent& event) { event.Skip(); }

void Configuration::OnTwIDNoteBookPageChanged(wxBookCtrlEvent& event) {
  // Page events from notebooks nested in the pages can travel up to the dialog. They are told
  // apart by their sender, as their index counts tabs and not pages.
  if (treebox || event.GetEventObject() != m_pageList) {
    event.Skip();
    return;
  }
  treebox = true;
  // A selection of -1 means no page and is ignored. The flag around the call keeps the tree's own
  // event from resetting the page to its first tab.
  if (event.GetSelection() >= 0 && wxIsWindow(m_tree)) __setchtitem(this, m_tree->GetRootItem(), event.GetSelection());
  treebox = false;
  event.Skip();
}

// Selects the direct child of parent whose id equals page and reports whether there was one. Only
// a child without data is searched deeper; one with data is compared and not entered. So page 1
// finds the Ignore Options node and not the second tab of Compare, whose id is also 1.
bool Configuration::__setchtitem(Configuration* self, wxTreeItemId parent, int page) {
  if (!self || !self->m_tree || !parent.IsOk()) return false;
  // The cookie holds the position of this walk, so each level of the recursion needs its own.
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = self->m_tree->GetFirstChild(parent, cookie); child.IsOk();
       child = self->m_tree->GetNextChild(parent, cookie)) {
    auto* data = static_cast<twTreeNode*>(self->m_tree->GetItemData(child));
    if (!data) {
      if (__setchtitem(self, child, page)) return true;
    } else if (data->id == page) {
      self->m_tree->SelectItem(child);
      return true;
    }
  }
  return false;
}

void Configuration::OnTreeCtrlKeyDown(wxKeyEvent& event) {
  event.Skip();
  const int code = event.GetKeyCode();
  if (code >= WXK_END && code <= WXK_DOWN) {
    m_tree->GetEventHandler()->ProcessEvent(event);
    event.Skip(false);
  }
}

void Configuration::ShowTreeCtrl(bool show) {
  static int height = -1, widthMin = 0, widthMax = 0;
  // The sizes are taken once, on the first call, and kept in statics for later calls, so the
  // dialog must have its laid-out size by then. The 210 extra pixels are the tree's width of 200
  // plus its border of 5 on both sides: a page list 800 wide gives 850 without the tree and 1060
  // with it.
  if (height < 0) {
    height = GetSize().GetHeight();
    widthMin = m_pageList->GetSize().GetWidth() + 50;
    widthMax = widthMin + 210;
  }
  SetMinSize(wxSize(widthMin, height));
  // Both sizers fill the left column, one per row. If only one were hidden, the other would keep
  // the column open.
  m_treeSizer->ShowItems(show);
  m_spacerSizer->ShowItems(show);
  m_treeSpacer->Show(show);
  m_treeButton->SetBitmap(twBmpProvider::GetScaledBmp(show ? TWBMP_HIDE_PAGE_TREE : TWBMP_SHOW_PAGE_TREE,
                                                      twAppHelpers::GetScaleFactor(), ILIS_NORMAL));
  // Hiding the tree narrows the window by the width of the tree column rather than widening the
  // pages; the height returns to the measured one.
  SetSize(wxSize(show ? widthMax : widthMin, height));
  Layout();
}

void Configuration::OnHideShowTreeCtrl(wxCommandEvent&) {
  m_showTree = !m_showTree;
  ShowTreeCtrl(m_showTree);
}

void Configuration::ShowTextColorPage() {
  // SetSelection is used here because it sends a page-changed event, through which the tree
  // follows the jump.
  m_pageList->SetSelection(3);
  m_displayBook->SetSelection(0);
  m_displayTextBook->SetSelection(0);
}
// The Display page has the tabs "Text" and "Folder" only: the binary colours have no tab of
// their own, so both jumps show the "Folder" tab.
void Configuration::ShowBinaryColorPage() {
  m_pageList->SetSelection(3);
  m_displayBook->SetSelection(1);
}
void Configuration::ShowFolderColorPage() {
  m_pageList->SetSelection(3);
  m_displayBook->SetSelection(1);
  m_displayFolderBook->SetSelection(0);
}

// ---- Showing, closing ----

void Configuration::OnInitDialog(wxInitDialogEvent&) {
  // The event is not skipped, so handlers further up the class chain do not run for it. Apply
  // starts disabled, as nothing has been edited yet.
  if (m_apply) m_apply->Disable();
  ShowTreeCtrl(m_showTree);
  UpdateBackupState();
}

// Prepares an existing dialog for another showing. The timer is started again because Cancel and
// the close box stop it, and the tree's visibility is read afresh from the settings; the tree's
// nodes stay as they are.
void Configuration::LoadConfig() {
  m_timer.Start(1000);
  m_showTree = twConfig::Instance()->showPreferencesTree_;
  SetNumericValidators();
  PropagateTreeView();
  ReloadKeyMappingPage();
  m_ready = true;
}

void Configuration::LoadOnInit() {
  LoadCompareTextSettings();
  LoadCompareBinarySettings();
  LoadCompareFolderSettings();
  LoadIgnoreOptionsTextSettings();
  LoadIgnoreOptionsFolderSettings();
  LoadDisplayTxtMiscSettings();
  LoadDisplayFolderColumnsSettings();
  LoadDisplayFolderMiscSettings();
  LoadDisplayFolderDateTimeSettings();
  LoadAppLayoutSettings();
  LoadFileHandlingSettings();
  LoadBackupAndSaveSettings();
  LoadReloadSessionsPreviouslyOpenOnStartUpSetting();
  LoadFindDuplicateSettings();
  LoadKeyMappingSettings();
  // Has to come after all the loads. Several of them use SetValue on text fields, which raises
  // text events, and with m_ready set those enable Apply as if the user had typed.
  if (m_apply) m_apply->Disable();
}

// Stores where the user was, for the next opening; called on OK, Cancel and the close box.
void Configuration::RememberPages() {
  twConfig* config = twConfig::Instance();
  if (wxIsWindow(m_tree)) {
    const wxTreeItemId item = m_tree->GetSelection();
    if (item.IsOk()) {
      const wxTreeItemId parent = m_tree->GetItemParent(item);
      // A tab number is stored only when the selected node lies below a page node. With a page
      // node itself selected, the remembered tab stays unchanged.
      if (parent.IsOk() && parent != m_tree->GetRootItem())
        if (auto* data = static_cast<twTreeNode*>(m_tree->GetItemData(parent)); data && data->book)
          config->lastConfigSubPage_ = data->book->GetSelection();
    }
  }
  // A dialog that was opened on a particular page does not replace the page remembered from
  // ordinary use.
  if (m_requestedPage == -1 && m_pageList) config->lastActiveCfgPage_ = m_pageList->GetSelection();
}

// The pages are remembered while the controls still exist, and the timer is stopped before the
// skipped event lets the normal closing go on. Cancel takes the same steps; neither writes the
// edited fields back.
void Configuration::OnCloseWindow(wxCloseEvent& event) {
  RememberPages();
  m_timer.Stop();
  event.Skip();
}

void Configuration::OnCancelClick(wxCommandEvent& event) {
  RememberPages();
  m_timer.Stop();
  event.Skip();
}

void Configuration::OnHelpClick(wxCommandEvent& event) {
  // Help is passed on as the main window's own menu command, so there is one place that handles
  // it. Under another kind of parent, or none, no command is sent.
  if (auto* frame = dynamic_cast<TwinlensXFrame*>(GetParent())) {
    wxCommandEvent help(wxEVT_MENU, ID_HELP_ONLINE);
    frame->GetEventHandler()->ProcessEvent(help);
  }
  event.Skip();
}

void Configuration::OnQxidNotify(wxCommandEvent&) {
  // Reached from the wxID_ANY entries at the end of the event table. A control with its own
  // handler gets here only if that handler skips the event, as the compare-method buttons do.
  if (m_ready && wxIsWindow(m_apply)) m_apply->Enable();
}

void Configuration::Notify(int id) {
  wxCommandEvent event(wxEVT_NULL, id);
  OnQxidNotify(event);
}

void Configuration::OnTimer(wxTimerEvent&) { ShowDateTime(); }

// ---- Compare page ----

void Configuration::LoadCompareTextSettings() {
  // The controls are used without null checks, so the pages must have been built before a load.
  twConfig* c = twConfig::Instance();
  m_mapChoice->SetSelection(c->scrollableMap_ ? 1 : 0);
  m_charToChar->SetValue(c->useCharacterToCharacterLineComparison_);
  m_disableCharHighlight->SetValue(c->disableCharacterHighlighting_);
  m_dblClickWord->SetValue(c->tmsDblclkWord_);
  m_tripleClickLine->SetValue(c->tmsTripleLine_);
  m_showActiveLine->SetValue(c->showActiveLineWindow_);
  m_diffIndicator->SetValue(c->indicateDifferencesInDiffView_);
  m_showTabs->SetValue(c->showTabs_);
  m_showTerminators->SetValue(c->showLineTerminators_);
  m_mergeButtons->SetValue(c->mergeButtonsOnSplitter_);
  m_showLineNumbers->SetValue(c->showLineNumbers_);
  // ChangeValue sets the text without raising a text event, unlike SetValue.
  m_tabStop->ChangeValue(wxString::Format("%d", c->tabStopValue_));
}

void Configuration::LoadCompareBinarySettings() { m_decimalOffset->SetValue(twConfig::Instance()->decimalOffset_); }

void Configuration::LoadCompareFolderSettings() {
  twConfig* c = twConfig::Instance();
  // The text-mode box is usable with the Smart method alone, as in the click handlers below. A
  // stored value other than 0, 1 or 2 leaves the buttons and the state of that box as they were.
  switch (c->folderComparisonMethod_) {
    case 0: m_methodBasic->SetValue(true); m_textModeInResult->Disable(); break;
    case 1: m_methodFull->SetValue(true); m_textModeInResult->Disable(); break;
    case 2: m_methodSmart->SetValue(true); m_textModeInResult->Enable(); break;
    default: break;
  }
  m_textModeInResult->SetValue(c->folderTextModeInResult_);
  m_recursive->SetValue(c->folderCompareRecursiveMode_);
  m_forceTextMode->SetValue(c->folderForceLoadFilesInTextMode_);
  m_rememberMode->SetValue(c->folderRememberCompareModeForFileExtensions_);
  // Two answers share this number: bit 1 switches forcing on, bit 2 selects binary. The value 3
  // gives a ticked box with binary chosen; 2 gives an unticked box and a disabled mode choice that
  // still remembers binary.
  const int f = c->folderForceLoadUndetectedFilesInSpecifiedMode_;
  m_undetectedMode->SetSelection((f & 2) ? 1 : 0);
  m_forceUndetected->SetValue((f & 1) != 0);
  m_undetectedMode->Enable((f & 1) != 0);
}

// Setting a radio button from code raises no click event, so loading has to set the state of the
// text-mode box itself. The skip lets the event go on to OnQxidNotify, which enables Apply.
void Configuration::OnTwIdRadioBasicCompareSelected(wxCommandEvent& event) {
  m_textModeInResult->Disable();
  event.Skip();
}
void Configuration::OnTwIdRadioFullCompareSelected(wxCommandEvent& event) {
  m_textModeInResult->Disable();
  event.Skip();
}
void Configuration::OnTwIdRadioSmartCompareSelected(wxCommandEvent& event) {
  m_textModeInResult->Enable();
  event.Skip();
}
void Configuration::OnTwIdCheckForceLoadUnDetectedClick(wxCommandEvent& event) {
  m_undetectedMode->Enable(m_forceUndetected->GetValue());
  event.Skip();
}
// The four sync handlers do not skip their events, so OnQxidNotify never sees those clicks; Apply
// has to be enabled from here instead.
void Configuration::EnableSyncApply() {
  if (m_apply) m_apply->Enable();
}
void Configuration::Onm_chbxSyncShowLogInOutWndClick(wxCommandEvent&) { EnableSyncApply(); }
void Configuration::Onm_chbxChildrenPromptClick(wxCommandEvent&) { EnableSyncApply(); }
void Configuration::Onm_chbxParentsPromptClick(wxCommandEvent&) { EnableSyncApply(); }
void Configuration::Onm_chbxResyncClick(wxCommandEvent&) { EnableSyncApply(); }

// ---- Ignore Options and Sessions pages ----

void Configuration::LoadIgnoreOptionsTextSettings() {
  twConfig* c = twConfig::Instance();
  m_ignoreBlank->SetValue(c->ignoreBlankLinesWhileComparing_);
  m_ignoreCase->SetValue(c->ignoreCaseWhileComparingText_);
  m_ignoreWhite->SetValue(c->ignoreWhiteSpacesWhileComparing_);
  m_ignoreTerminators->SetValue(c->ignoreLineTerminatorInTextCompare_);
  m_linesBeginWith->SetValue(c->ignoreLinesStartingWithAParticularTextOrCharacter_);
  m_linesContain->SetValue(c->ignoreLinesWhichContainAString_);
  m_linesEndWith->SetValue(c->ignoreLinesWhichEndWithASpecifiedString_);
  m_firstLines->SetValue(wxString::Format("%d", c->ignoreFirstSpecifiedNumbersOfLines_));
  m_lastLines->SetValue(wxString::Format("%d", c->ignoreLastSpecifiedNumbersOfLines_));
  m_blockStart->SetValue(c->ignoreLinesStartingFromAParticularTextWord_);
  m_blockEnd->SetValue(c->ignoreLinesToAParticularTextWord_);
}

void Configuration::LoadIgnoreOptionsFolderSettings() {
  twConfig* c = twConfig::Instance();
  m_ignoreFolders->SetValue(c->ignoreFoldersFileTypes_);
  m_ignoreTimestamp->SetValue(c->ignoreTimestampDifferences_);
}

void Configuration::LoadReloadSessionsPreviouslyOpenOnStartUpSetting() {
  if (m_reloadSessions) m_reloadSessions->SetValue(twConfig::Instance()->reloadPreviouslySession_);
}

void Configuration::OnTwxSessionPropertiesClick(wxCommandEvent& event) {
  // The session's own properties have no dialog here: the button changes nothing.
  event.Skip();
}

// ---- Validation and write-back ----

bool Configuration::ValidateAllPages() {
  // Only the pages' direct children are asked: the number fields inside the tabs carry a
  // keystroke filter, and the write-back reads whatever number their text holds.
  for (size_t i = 0; i < m_pageList->GetPageCount(); ++i) {
    wxWindow* page = m_pageList->GetPage(i);
    // A disabled page cannot veto the write-back. The first validator that refuses ends the whole
    // check.
    if (!page || !page->IsEnabled()) continue;
    for (wxWindow* child : page->GetChildren())
      if (wxValidator* v = child->GetValidator(); v && !v->Validate(page)) return false;
  }
  return true;
}

bool Configuration::CheckTabStop() {
  if (!m_tabStop || m_tabStop->GetValue().empty()) return true;
  const std::optional<int> v = CfgReadCount(m_tabStop->GetValue());
  // Only a readable number below 1 is refused, such as "0" or "-4". Empty or unreadable text
  // passes, because CfgStoreCount then leaves the stored tab stop alone.
  if (v && *v < 1) {
    twShowMessage("Tab stop value should be greater than 0.", _("TwinlensX Lite"));
    return false;
  }
  return true;
}

// Copies the controls of all pages, not just the visible one, into the shared settings object.
// Validation belongs to the callers and has to come first, as nothing here is undone. It returns
// true in every case.
bool Configuration::WriteSettings() {
  twConfig* c = twConfig::Instance();
  c->scrollableMap_ = m_mapChoice->GetSelection() != 0;
  c->showActiveLineWindow_ = m_showActiveLine->GetValue();
  c->indicateDifferencesInDiffView_ = m_diffIndicator->GetValue();
  c->showTabs_ = m_showTabs->GetValue();
  c->showLineTerminators_ = m_showTerminators->GetValue();
  CfgStoreCount(m_tabStop, c->tabStopValue_);
  c->mergeButtonsOnSplitter_ = m_mergeButtons->GetValue();
  c->useCharacterToCharacterLineComparison_ = m_charToChar->GetValue();
  c->showLineNumbers_ = m_showLineNumbers->GetValue();
  c->disableCharacterHighlighting_ = m_disableCharHighlight->GetValue();
  c->tmsDblclkWord_ = m_dblClickWord->GetValue();
  c->tmsTripleLine_ = m_tripleClickLine->GetValue();
  c->decimalOffset_ = m_decimalOffset->GetValue();

  // With no button checked, which happens after loading an unknown value, none of the branches
  // runs and the stored method is kept.
  if (m_methodBasic->GetValue()) c->folderComparisonMethod_ = 0;
  else if (m_methodFull->GetValue()) c->folderComparisonMethod_ = 1;
  else if (m_methodSmart->GetValue()) c->folderComparisonMethod_ = 2;
  c->folderTextModeInResult_ = m_textModeInResult->GetValue();
  c->folderCompareRecursiveMode_ = m_recursive->GetValue();
  c->folderForceLoadFilesInTextMode_ = m_forceTextMode->GetValue();
  c->folderRememberCompareModeForFileExtensions_ = m_rememberMode->GetValue();
  // The reverse of the load: ticked with binary gives 1 + 2 = 3, ticked with text gives 1, and
  // unticked with binary gives 2, so the mode choice survives while forcing is off.
  c->folderForceLoadUndetectedFilesInSpecifiedMode_ =
      (m_forceUndetected->GetValue() ? 1 : 0) + (m_undetectedMode->GetSelection() == 1 ? 2 : 0);

  c->ignoreBlankLinesWhileComparing_ = m_ignoreBlank->GetValue();
  c->ignoreCaseWhileComparingText_ = m_ignoreCase->GetValue();
  c->ignoreWhiteSpacesWhileComparing_ = m_ignoreWhite->GetValue();
  c->ignoreLineTerminatorInTextCompare_ = m_ignoreTerminators->GetValue();
  c->ignoreLinesStartingWithAParticularTextOrCharacter_ = m_linesBeginWith->GetValue();
  c->ignoreLinesWhichContainAString_ = m_linesContain->GetValue();
  c->ignoreLinesWhichEndWithASpecifiedString_ = m_linesEndWith->GetValue();
  c->ignoreLinesToAParticularTextWord_ = m_blockEnd->GetValue();
  c->ignoreLinesStartingFromAParticularTextWord_ = m_blockStart->GetValue();
  // Unlike the text fields above, the count fields go through CfgStoreCount, so clearing one keeps
  // the former number rather than storing 0.
  CfgStoreCount(m_firstLines, c->ignoreFirstSpecifiedNumbersOfLines_);
  CfgStoreCount(m_lastLines, c->ignoreLastSpecifiedNumbersOfLines_);
  c->ignoreFoldersFileTypes_ = m_ignoreFolders->GetValue();
  c->ignoreTimestampDifferences_ = m_ignoreTimestamp->GetValue();

  WriteDisplaySettings();
  WriteDateTimeSettings();
  if (m_reloadSessions) c->reloadPreviouslySession_ = m_reloadSessions->GetValue();
  WriteAppLayoutSettings();
  WriteBackupSettings();
  WriteFindDuplicateSettings();
  ApplyViewCopies();
  ApplyFileHandlingChanges();
  RestyleSessionTabs();
  WriteKeyMappingSettings();
  return true;
}

namespace {
TwinlensXFrame* CfgMainWindow(wxWindow* dialog) {
  // The parent is preferred when it is a main window; otherwise the existing one is taken. The
  // result can be null, which both callers test.
  if (auto* frame = dynamic_cast<TwinlensXFrame*>(dialog->GetParent())) return frame;
  return TwinlensXFrame::Existing();
}
}  // namespace

void Configuration::OnApplyClick(wxCommandEvent&) {
  const int current = m_pageList->GetSelection();
  wxWindow* page = current >= 0 ? m_pageList->GetPage(current) : nullptr;
  // Both checks come before any write, so a refused field leaves the settings as they were and the
  // dialog open.
  if (!ValidateAllPages() || !CheckTabStop()) return;
  if (wxIsWindow(page)) {
    if (m_requestedPage == -1) twConfig::Instance()->lastActiveCfgPage_ = current;
    // Asked before WriteSettings overwrites the settings, while the answer is used only after it,
    // when the new values are in place for the open sessions.
    const bool sessionDefaultsChanged = CheckActiveSession();
    WriteSettings();
    m_settingsWritten = true;
    if (sessionDefaultsChanged) AskToUpdateOpenSessions();
    // A failed save keeps the changes for the next try.
    if (m_keysChanged && SaveToXMLFile()) m_keysChanged = false;
  }
  // Key changes a failed save kept can be applied again.
  if (page) m_apply->Enable(m_keysChanged);
  if (TwinlensXFrame* frame = CfgMainWindow(this)) frame->ComittConfigurationChanges(m_settingsWritten, m_commandsFileWritten);
}

void Configuration::OnOkClick(wxCommandEvent&) {
  // An enabled Apply button is the mark of pending changes. When it is disabled, OK skips checking
  // and writing and only remembers the view, informs the main window and hides the dialog.
  if (wxIsWindow(m_apply) && m_apply->IsEnabled()) {
    if (!ValidateAllPages() || !CheckTabStop()) return;
    m_settingsWritten = true;
    const bool sessionDefaultsChanged = CheckActiveSession();
    WriteSettings();
    if (sessionDefaultsChanged) AskToUpdateOpenSessions();
    // A failed save keeps the changes for the next try.
    if (m_keysChanged && SaveToXMLFile()) m_keysChanged = false;
  }
  RememberPages();
  // Of the ways out of the dialog, only OK stores whether the tree is shown; after Cancel the
  // former choice returns with the next LoadConfig.
  twConfig::Instance()->showPreferencesTree_ = m_showTree;
  if (TwinlensXFrame* frame = CfgMainWindow(this)) frame->ComittConfigurationChanges(m_settingsWritten, m_commandsFileWritten);
  // Hidden here rather than by the toolkit's OK handling, whose validation would reach the
  // number fields and refuse a text the write-back has already read.
  Hide();
}

// ---- The main window's Preferences command ----

namespace {

// The dialog behind the main window's command. The dialog is a child of its main window and
// goes with it; a later command of a new main window makes a new one.
class twPreferencesOfFrame : public twPreferencesDialog {
 public:
  // Makes the dialog at once. fresh_ stays false here, so a following LoadConfig does run on it.
  twPreferencesOfFrame(TwinlensXFrame& frame, twMDIChildFrame* session) { Make(&frame, session); }
  void SetSession(twMDIChildFrame* session, int page) override {
    // The weak reference reads as null once the dialog has been destroyed along with its main
    // window. A new one is then made under the current main window.
    if (!dialog_) {
      Make(TwinlensXFrame::Existing(), session);
      // Create has just done the work of LoadConfig for the new dialog, so the flag makes the next
      // LoadConfig do nothing. LoadOnInit still runs, since Create does not fill in the settings.
      fresh_ = true;
    } else {
      // An existing dialog is kept and only pointed at the new session and page; clearing the flag
      // lets LoadConfig prepare it again.
      dialog_->SetSession(session, page);
      fresh_ = false;
    }
  }
  void LoadConfig() override {
    if (dialog_ && !fresh_) dialog_->LoadConfig();
  }
  void LoadOnInit() override {
    if (dialog_) dialog_->LoadOnInit();
  }
  void ShowAndRaise() override {
    if (!dialog_) return;
    dialog_->Show();
    dialog_->Raise();
  }

 private:
  void Make(TwinlensXFrame* frame, twMDIChildFrame* session) {
    // Without a main window no dialog is made; dialog_ stays null, and the other methods then do
    // nothing.
    if (!frame) return;
    // The frame, as parent, owns the dialog and deletes it, so nothing here does. Page -1 asks for
    // the page used last.
    dialog_ = new Configuration(frame, session, -1, 11000, _("Preferences"), wxDefaultPosition, wxDefaultSize,
                                wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  }
  // Becomes null by itself when the dialog is destroyed; a plain pointer would be left dangling
  // after the main window goes.
  wxWeakRef<Configuration> dialog_;
  bool fresh_ = false;
};

}  // namespace

void twInstallPreferencesDialog() {
  // Only registers a maker; no dialog is built until that maker is called with a main window. The
  // returned object owns the wrapper, while the dialog itself belongs to the frame.
  twSetPreferencesMaker([](TwinlensXFrame& frame, twMDIChildFrame* session) -> std::unique_ptr<twPreferencesDialog> {
    return std::make_unique<twPreferencesOfFrame>(frame, session);
  });
}
