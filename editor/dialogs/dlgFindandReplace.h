// The editor's one modeless Find and Replace dialog: four notebook pages (Find, Find In Files,
// Replace, Replace In Files; the page index is the find type of its requests), every option
// kept in the settings so that the find driver reads exactly what the user sees, the histories
// of find and replace texts, file types and folders, and the find and replace favourites.
#pragma once

#include <wx/arrstr.h>
#include <wx/bitmap.h>

#include "qmDialog.h"
#include "qmFindTypes.h"
#include "qmUndoData.h"

class dlgFindandReplace;
class qmBitmapButton;
class qmConfig;
class qmTextCtrlWithUndo;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxCollapsiblePaneEvent;
class wxComboBox;
class wxCollapsiblePane;
class wxMenu;
class wxNotebook;
class wxBookCtrlEvent;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

// How a control holds its setting.
enum class dlgFRSettingKind {
  Check,          // check box, bool
  CheckLoadOnly,  // check box whose own click stores it; SaveSettings leaves it
  Pane,           // collapsible pane, bool "collapsed"
  Text,           // one-line text field
  FileTypes,      // combo box listing the file-type history, text
  Directory,      // combo box listing the directory history, text
  Index,          // choice, the selected index
  Where,          // in-files where choice, the code its selected item carries
  Regex,          // regular-expression engine choice, index plus the list offset
  Encoding,       // encoding choice: stored as the encoding id of the selection, never loaded
};

// One setting of the dialog: the qmConfig member (its name gives the settings key) and the
// control it is loaded into. LoadSettings and SaveSettings both walk this one table.
struct dlgFRSettingRow {
  dlgFRSettingKind kind;
  int page;
  const char* member;
  wxWindow* (*control)(dlgFindandReplace&);
  bool qmConfig::*boolValue;
  int qmConfig::*intValue;
  wxString qmConfig::*textValue;
};

// Lays out and shows (hides) a window's children, depth first; panes end up collapsed.
void HideAll(wxWindow* window);
void ShowAll(wxWindow* window);

class dlgFindandReplace : public qmDialog {
 public:
  // Window and control ids.
  enum {
    ID_DIALOG = 10000,
    ID_NOTEBOOK = 10001,
    ID_PAGE_FIND, ID_PAGE_FIF, ID_PAGE_REPLACE, ID_PAGE_RIF,
    ID_FIND_WHAT, ID_FIND_HISTORY, ID_FIND_FAVORITES, ID_FIND_WHERE, ID_FIND_PANE, ID_FIND_MATCHCASE,
    ID_FIND_WHOLEWORD, ID_FIND_SEARCHCOLUMN, ID_FIND_USEREGEX, ID_FIND_HIGHLIGHTALL, ID_FIND_LISTLINES,
    ID_FIND_COLUMN_FROM, ID_FIND_COLUMN_TO, ID_FIND_REGEX, ID_FIND_CLOSEAFTER, ID_FIND_COUNTALL,
    ID_FIND_PREVIOUS, ID_FIND_NEXT,
    ID_FIF_WHAT, ID_FIF_HISTORY, ID_FIF_FAVORITES, ID_FIF_WHERE, ID_FIF_FILETYPE, ID_FIF_DIRECTORY,
    ID_FIF_BROWSE, ID_FIF_RECURSIVE, ID_FIF_PANE, ID_FIF_IGNORE_PANE, ID_FIF_FIND,
    ID_REPLACE_FIND_WHAT, ID_REPLACE_FIND_HISTORY, ID_REPLACE_FIND_FAVORITES, ID_REPLACE_WITH,
    ID_REPLACE_HISTORY, ID_REPLACE_FAVORITES, ID_REPLACE_WHERE, ID_REPLACE_PANE, ID_REPLACE_CLOSEAFTER,
    ID_REPLACE_NEXT, ID_REPLACE_REPLACE, ID_REPLACE_ALL,
    ID_RIF_FIND_WHAT, ID_RIF_FIND_HISTORY, ID_RIF_FIND_FAVORITES, ID_RIF_WITH, ID_RIF_HISTORY,
    ID_RIF_FAVORITES, ID_RIF_WHERE, ID_RIF_FILETYPE, ID_RIF_DIRECTORY, ID_RIF_BROWSE, ID_RIF_RECURSIVE,
    ID_RIF_PANE, ID_RIF_IGNORE_PANE, ID_RIF_REPLACE_ALL,
  };
  // Menu command bases of the history and favourites drop-downs (base + index; favourites: base
  // "Add", base + 1 "Edit", base + 2 + index).
  enum {
    ID_FIND_HISTORY_MENU = 18000,
    ID_FIND_FAVORITES_MENU = 19000,
    ID_REPLACE_HISTORY_MENU = 20000,
    ID_REPLACE_FAVORITES_MENU = 21000,
    MENU_RANGE = 50,
    // Favourites past the 49th, which the base + 2 + index ids cannot reach, get this id plus
    // their index (menu ids end at 32766); the range serves whichever favourites menu is up.
    ID_FAVORITES_MORE = 23000,
    ID_FAVORITES_MORE_LAST = 32766,
  };
  // Keyboard shortcuts of the eight actions.
  enum { ID_ACCEL_FIRST = 22000, ID_ACCEL_LAST = 22007 };
  // The most entries a list keeps after something was added to it.
  static constexpr size_t LIST_LIMIT = 50;

  dlgFindandReplace();
  ~dlgFindandReplace() override;

  // The one dialog, made (hidden) on the first call with the application's top window as parent.
  static dlgFindandReplace* Instance();
  // Destroys the dialog when there is one.
  static void DeleteInstance();
  // The dialog when it exists, without making it.
  static dlgFindandReplace* Existing() { return instance_; }

  bool Create(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& caption = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);
  void Init();
  void CreateControls();
  // "../resource/images/History.png" and "../resource/images/Favorites.png"; any other name gives
  // the empty bitmap.
  static wxBitmap GetBitmapResource(const wxString& name);
  // Client size = the notebook's outer size + (10, 20), also the minimum. Nothing before Create.
  void ResizeToFit(bool flag = false);
  // Shows the dialog on page `type` (0 to 3), reloaded from the settings.
  void ShowType(int type);
  int GetCurrentType() const { return currentType; }
  bool IsCreated() const { return created; }

  // ---- settings, histories and favourites ----
  void LoadSettings();
  void SaveSettings();
  // "Find What" (and on the replace pages "Replace With") from the current page's fields.
  void SaveFindValue();
  // Puts `text` first (dropping equal entries) and keeps LIST_LIMIT entries; an empty text
  // changes nothing. False when nothing changed.
  static bool AddToHistory(const wxString& text, wxArrayString& list);
  static bool AddToFavorites(const wxString& text, wxArrayString& list) { return AddToHistory(text, list); }
  // The same for a favourite with its parallel title list: a new favourite gets "(no title)",
  // one moved to the front takes its title along, a cut list cuts the titles.
  static bool AddToFavorites(const wxString& text, wxArrayString& list, wxArrayString& titles);
  // The drop-down menus (owned by the caller); null for an empty history.
  static wxMenu* BuildHistoryMenu(int base, const wxArrayString& list);
  static wxMenu* BuildFavoritesMenu(int base, const wxArrayString& list);
  // The favourites menu id of favourite `index`.
  static int FavoriteMenuId(int base, size_t index);
  // Pops the menu up at `position` (the dialog's coordinates).
  void DisplayHistoryMenu(int base, const wxArrayString& list, const wxPoint& position);
  void DisplayFavoritesMenu(int base, const wxArrayString& list, const wxPoint& position);
  // The table of every setting LoadSettings and SaveSettings walk.
  static const dlgFRSettingRow* SettingRows(size_t& count);
  // The index of the last name whose encoding id is `id`; wxNOT_FOUND when none has it.
  static int EncodingIndexOf(const wxArrayString& names, int id);

  // Takes the "Perl" entry off the four engine lists (or puts "PERL" back); the stored engine
  // values follow through the list offset.
  void DoPerlOptionRemoval();
  void DoPerlOptionPutBack();
  int GetRegexOffset() const { return regexOffset; }

  qmTextCtrlWithUndo* GetCurrentFindWhatCtrl() const;
  qmTextCtrlWithUndo* GetCurrentReplaceWithCtrl() const;
  // The action button of the current page becomes the default button.
  void UpdatePaneDependencies();
  // The focus rule: the replace field's text selected; the find field's text selected and
  // focused unless it has the focus.
  void SelectFindReplaceText();

  // ---- behaviour between requests (the dialog at work) ----
  void EnableWindows();
  bool HighlightAllEnabled() const;
  bool ListLinesEnabled() const;
  void FIFRIFStopped();
  void InitAccelerators();
  // One pair (working file, document path) per open document, each working file brought up to
  // date first.
  static void FillOpenFiles(AllOpenFiles& files);

  // ---- the controls (public for the dialog's tests) ----
  wxNotebook* notebook = nullptr;
  wxPanel* pages[4] = {nullptr, nullptr, nullptr, nullptr};
  // The "Find what:" field of each page and the "Replace with:" fields of pages 2 and 3.
  qmTextCtrlWithUndo* findWhat[4] = {nullptr, nullptr, nullptr, nullptr};
  qmTextCtrlWithUndo* replaceWith[2] = {nullptr, nullptr};
  qmBitmapButton* findHistoryButton[4] = {nullptr, nullptr, nullptr, nullptr};
  qmBitmapButton* findFavoritesButton[4] = {nullptr, nullptr, nullptr, nullptr};
  qmBitmapButton* replaceHistoryButton[2] = {nullptr, nullptr};
  qmBitmapButton* replaceFavoritesButton[2] = {nullptr, nullptr};
  wxStaticText* messageLine = nullptr;

  // Find
  wxChoice* findWhere = nullptr;
  wxCollapsiblePane* findOptionsPane = nullptr;
  wxCheckBox* findMatchCase = nullptr;
  wxCheckBox* findWholeWord = nullptr;
  wxCheckBox* findSearchColumn = nullptr;
  wxCheckBox* findUseRegex = nullptr;
  wxCheckBox* findHighlightAll = nullptr;
  wxCheckBox* findListLines = nullptr;
  wxTextCtrl* findColumnFrom = nullptr;
  wxTextCtrl* findColumnTo = nullptr;
  wxChoice* findRegex = nullptr;
  wxCheckBox* findCloseAfter = nullptr;
  wxButton* findNext = nullptr;
  // Find In Files
  wxChoice* fifWhere = nullptr;
  wxComboBox* fifFileType = nullptr;
  wxComboBox* fifDirectory = nullptr;
  qmBitmapButton* fifBrowse = nullptr;
  wxCheckBox* fifRecursive = nullptr;
  wxCollapsiblePane* fifOptionsPane = nullptr;
  wxCheckBox* fifMatchCase = nullptr;
  wxCheckBox* fifWholeWord = nullptr;
  wxCheckBox* fifUseRegex = nullptr;
  wxCheckBox* fifUseEncoding = nullptr;
  wxCheckBox* fifUnicode = nullptr;
  wxChoice* fifRegex = nullptr;
  wxChoice* fifEncoding = nullptr;
  wxCollapsiblePane* fifIgnorePane = nullptr;
  wxCheckBox* fifIgnoreHidden = nullptr;
  wxTextCtrl* fifIgnoreDirectories = nullptr;
  wxTextCtrl* fifIgnoreFiles = nullptr;
  wxButton* fifFind = nullptr;
  // Replace
  wxChoice* replaceWhere = nullptr;
  wxCollapsiblePane* replaceOptionsPane = nullptr;
  wxCheckBox* replaceMatchCase = nullptr;
  wxCheckBox* replaceWholeWord = nullptr;
  wxCheckBox* replaceSearchColumn = nullptr;
  wxCheckBox* replaceUseRegex = nullptr;
  wxCheckBox* replaceFromTop = nullptr;
  wxCheckBox* replacePreserveCase = nullptr;
  wxTextCtrl* replaceColumnFrom = nullptr;
  wxTextCtrl* replaceColumnTo = nullptr;
  wxChoice* replaceRegex = nullptr;
  wxCheckBox* replaceCloseAfter = nullptr;
  wxButton* replaceNext = nullptr;
  // Replace In Files
  wxChoice* rifWhere = nullptr;
  wxComboBox* rifFileType = nullptr;
  wxComboBox* rifDirectory = nullptr;
  qmBitmapButton* rifBrowse = nullptr;
  wxCheckBox* rifRecursive = nullptr;
  wxCollapsiblePane* rifOptionsPane = nullptr;
  wxCheckBox* rifMatchCase = nullptr;
  wxCheckBox* rifWholeWord = nullptr;
  wxCheckBox* rifPreserveCase = nullptr;
  wxCheckBox* rifUseRegex = nullptr;
  wxCheckBox* rifUseEncoding = nullptr;
  wxCheckBox* rifUnicode = nullptr;
  wxCheckBox* rifListChanged = nullptr;
  wxChoice* rifRegex = nullptr;
  wxChoice* rifEncoding = nullptr;
  wxCollapsiblePane* rifIgnorePane = nullptr;
  wxCheckBox* rifIgnoreHidden = nullptr;
  wxTextCtrl* rifIgnoreDirectories = nullptr;
  wxTextCtrl* rifIgnoreFiles = nullptr;
  wxButton* rifReplaceAll = nullptr;

  // ---- the lists ----
  wxArrayString findHistory, replaceHistory, fileTypeHistory, directoryHistory;
  wxArrayString findFavorites, replaceFavorites;
  int savedX = -1, savedY = -1;
  bool modified = true;
  // The base of the favourites menu shown last (find or replace): whose list the ids of
  // ID_FAVORITES_MORE reach.
  int favoritesMenuBase = ID_FIND_FAVORITES_MENU;

 protected:
  // Dialog-wide handlers.
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnDestroy(wxWindowDestroyEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnNotebookFindreplacePageChanging(wxBookCtrlEvent& event);
  void OnNotebookFindReplacePageChanged(wxBookCtrlEvent& event);
  void OnModified(wxCommandEvent& event);

  // The eight actions.
  void OnBtnFindNextClick(wxCommandEvent& event);
  void OnBtnFindPreviousClick(wxCommandEvent& event);
  void OnBtnFindCountAllClick(wxCommandEvent& event);
  void OnBtnReplaceClick(wxCommandEvent& event);
  void OnBtnReplaceNextClick(wxCommandEvent& event);
  void OnBtnReplaceAllClick(wxCommandEvent& event);
  void OnBtnFifFindClick(wxCommandEvent& event);
  void OnBtnRifClick(wxCommandEvent& event);

  // History and favourites buttons and their menus.
  void OnBtnFindHistoryClick(wxCommandEvent& event);
  void OnBtnFindFavoritesClick(wxCommandEvent& event);
  void OnBtnFifHistoryClick(wxCommandEvent& event);
  void OnBtnFifFavoritesClick(wxCommandEvent& event);
  void OnBtnReplaceFindHistoryClick(wxCommandEvent& event);
  void OnBtnReplaceFindFavoritesClick(wxCommandEvent& event);
  void OnBtnReplaceHistoryClick(wxCommandEvent& event);
  void OnBtnReplaceFavoritesClick(wxCommandEvent& event);
  void OnBtnRifFindHistoryClick(wxCommandEvent& event);
  void OnBtnRifFindFavoritesClick(wxCommandEvent& event);
  void OnBtnRifHistoryClick(wxCommandEvent& event);
  void OnBtnRifFavoritesClick(wxCommandEvent& event);

 public:
  // Menu commands of the drop-downs (public so that tests can send them).
  void OnFindHistoryMenu(wxCommandEvent& event);
  void OnFindFavoritesMenu(wxCommandEvent& event);
  void OnReplaceHistoryMenu(wxCommandEvent& event);
  void OnReplaceFavoritesMenu(wxCommandEvent& event);
  void OnMoreFavoritesMenu(wxCommandEvent& event);

 protected:
  // Where choices, browse buttons, panes and options.
  void OnComboboxFindWhereSelected(wxCommandEvent& event);
  void OnComboboxFifWhereSelected(wxCommandEvent& event);
  void OnComboboxReplaceWhereSelected(wxCommandEvent& event);
  void OnComboboxRifWhereSelected(wxCommandEvent& event);
  void OnBtnFifBrowseClick(wxCommandEvent& event);
  void OnBtnRifBrowseClick(wxCommandEvent& event);
  void OnCollapsiblepaneFindPaneChanged(wxCollapsiblePaneEvent& event);
  void OnCollapsiblepaneFifPaneChanged(wxCollapsiblePaneEvent& event);
  void OnCollapsiblepaneFifIgnorePaneChanged(wxCollapsiblePaneEvent& event);
  void OnCollapsiblepaneReplacePaneChanged(wxCollapsiblePaneEvent& event);
  void OnCollapsiblepaneRifPaneChanged(wxCollapsiblePaneEvent& event);
  void OnCollapsiblepaneRifIgnorePaneChanged(wxCollapsiblePaneEvent& event);
  void OnCheckboxFindMatchcaseClick(wxCommandEvent& event);
  void OnCheckboxFindMatchwholewordClick(wxCommandEvent& event);
  void OnCheckboxFindHighlightallClick(wxCommandEvent& event);
  void OnCheckboxFindListlinesClick(wxCommandEvent& event);
  void OnCheckboxFindCloseafterClick(wxCommandEvent& event);
  void OnCheckboxFindSearchcolumnClick(wxCommandEvent& event);
  void OnCheckboxFindUseregexClick(wxCommandEvent& event);
  void OnComboboxFindRegexSelected(wxCommandEvent& event);
  void OnCheckboxReplaceCloseafterClick(wxCommandEvent& event);
  // Bound on the child windows.
  void OnTxtFindTextUpdated(wxCommandEvent& event);
  void OnTextCtrlEnter(wxCommandEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnCtrlKeyDown(wxKeyEvent& event);
  void OnCtrlSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);

 private:
  // One page's field row: the field with its history and favourites buttons.
  wxBoxSizer* AddFieldRow(wxWindow* page, qmTextCtrlWithUndo*& field, wxWindowID fieldId, const wxSize& size,
                          qmBitmapButton*& history, wxWindowID historyId, qmBitmapButton*& favorites,
                          wxWindowID favoritesId);
  wxCollapsiblePane* AddPane(wxWindow* page, wxSizer* sizer, wxWindowID id, const wxString& label);
  void CreateFindPage();
  void CreateFifPage();
  void CreateReplacePage();
  void CreateRifPage();
  void FillEncodingChoices();
  void LoadRow(const dlgFRSettingRow& row);
  void SaveRow(const dlgFRSettingRow& row);
  void PickFavorite(wxCommandEvent& event, int base, bool replace);
  wxChoice* RegexChoice(int page) const;
  // Requests: builds the record and hands it to the parent at once.
  void SendRequest(int type, int command, bool extend, uint32_t state, const AllOpenFiles* files);
  // The common steps of the six actions in the view: histories, settings, message line, request.
  void RunViewAction(int type, int command, bool extend, bool mayContinue);
  void StoreForInFiles();
  bool FindMayContinue() const;
  bool ReplaceMayContinue() const;
  wxButton* DefaultActionButton() const;
  // Up and Down through a history; false when the key is the caret's.
  static bool StepHistory(qmTextCtrlWithUndo* field, const wxArrayString& list, bool down);
  void BrowseInto(wxComboBox* directory);

  static dlgFindandReplace* instance_;

  int currentType = 0;
  bool created = false;
  int regexOffset = 0;
  UndoData findUndo, replaceUndo;
  wxString fifFindLabel, rifReplaceAllLabel;

  wxDECLARE_DYNAMIC_CLASS(dlgFindandReplace);
  wxDECLARE_EVENT_TABLE();
};
