// The Find and Replace dialog: the one instance, its window, the four pages and their controls,
// the size rule and the page switches.
#include "dlgFindandReplace.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/collpane.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "EncodingNames.h"
#include "korRegisteredThread.h"
#include "qmBitmapButton.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmTextCtrlWithUndo.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlgFindandReplace, qmDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(dlgFindandReplace, qmDialog)
  EVT_INIT_DIALOG(dlgFindandReplace::OnInitDialog)
  EVT_CLOSE(dlgFindandReplace::OnCloseWindow)
  EVT_SIZE(dlgFindandReplace::OnSize)
  EVT_KEY_DOWN(dlgFindandReplace::OnKeyDown)
  EVT_SET_FOCUS(dlgFindandReplace::OnSetFocus)
  EVT_ACTIVATE(dlgFindandReplace::OnActivate)
  EVT_NOTEBOOK_PAGE_CHANGING(dlgFindandReplace::ID_NOTEBOOK, dlgFindandReplace::OnNotebookFindreplacePageChanging)
  EVT_NOTEBOOK_PAGE_CHANGED(dlgFindandReplace::ID_NOTEBOOK, dlgFindandReplace::OnNotebookFindReplacePageChanged)

  EVT_MENU(dlgFindandReplace::ID_ACCEL_FIRST + 0, dlgFindandReplace::OnBtnFindNextClick)
  EVT_MENU(dlgFindandReplace::ID_ACCEL_FIRST + 1, dlgFindandReplace::OnBtnFindPreviousClick)
  EVT_MENU(dlgFindandReplace::ID_ACCEL_FIRST + 2, dlgFindandReplace::OnBtnFindCountAllClick)
  EVT_MENU(dlgFindandReplace::ID_ACCEL_FIRST + 3, dlgFindandReplace::OnBtnReplaceClick)
  EVT_MENU(dlgFindandReplace::ID_ACCEL_FIRST + 4, dlgFindandReplace::OnBtnReplaceNextClick)
  EVT_MENU(dlgFindandReplace::ID_ACCEL_FIRST + 5, dlgFindandReplace::OnBtnReplaceAllClick)
  EVT_MENU(dlgFindandReplace::ID_ACCEL_FIRST + 6, dlgFindandReplace::OnBtnFifFindClick)
  EVT_MENU(dlgFindandReplace::ID_ACCEL_FIRST + 7, dlgFindandReplace::OnBtnRifClick)
  EVT_MENU_RANGE(dlgFindandReplace::ID_FIND_HISTORY_MENU, dlgFindandReplace::ID_FIND_HISTORY_MENU + 50, dlgFindandReplace::OnFindHistoryMenu)
  EVT_MENU_RANGE(dlgFindandReplace::ID_FIND_FAVORITES_MENU, dlgFindandReplace::ID_FIND_FAVORITES_MENU + 50, dlgFindandReplace::OnFindFavoritesMenu)
  EVT_MENU_RANGE(dlgFindandReplace::ID_REPLACE_HISTORY_MENU, dlgFindandReplace::ID_REPLACE_HISTORY_MENU + 50, dlgFindandReplace::OnReplaceHistoryMenu)
  EVT_MENU_RANGE(dlgFindandReplace::ID_REPLACE_FAVORITES_MENU, dlgFindandReplace::ID_REPLACE_FAVORITES_MENU + 50, dlgFindandReplace::OnReplaceFavoritesMenu)
  EVT_MENU_RANGE(dlgFindandReplace::ID_FAVORITES_MORE, dlgFindandReplace::ID_FAVORITES_MORE_LAST, dlgFindandReplace::OnMoreFavoritesMenu)

  // Find
  EVT_TEXT(dlgFindandReplace::ID_FIND_WHAT, dlgFindandReplace::OnTxtFindTextUpdated)
  EVT_BUTTON(dlgFindandReplace::ID_FIND_HISTORY, dlgFindandReplace::OnBtnFindHistoryClick)
  EVT_BUTTON(dlgFindandReplace::ID_FIND_FAVORITES, dlgFindandReplace::OnBtnFindFavoritesClick)
  EVT_CHOICE(dlgFindandReplace::ID_FIND_WHERE, dlgFindandReplace::OnComboboxFindWhereSelected)
  EVT_COLLAPSIBLEPANE_CHANGED(dlgFindandReplace::ID_FIND_PANE, dlgFindandReplace::OnCollapsiblepaneFindPaneChanged)
  EVT_CHECKBOX(dlgFindandReplace::ID_FIND_MATCHCASE, dlgFindandReplace::OnCheckboxFindMatchcaseClick)
  EVT_CHECKBOX(dlgFindandReplace::ID_FIND_WHOLEWORD, dlgFindandReplace::OnCheckboxFindMatchwholewordClick)
  EVT_CHECKBOX(dlgFindandReplace::ID_FIND_HIGHLIGHTALL, dlgFindandReplace::OnCheckboxFindHighlightallClick)
  EVT_CHECKBOX(dlgFindandReplace::ID_FIND_LISTLINES, dlgFindandReplace::OnCheckboxFindListlinesClick)
  EVT_CHECKBOX(dlgFindandReplace::ID_FIND_CLOSEAFTER, dlgFindandReplace::OnCheckboxFindCloseafterClick)
  EVT_CHECKBOX(dlgFindandReplace::ID_FIND_SEARCHCOLUMN, dlgFindandReplace::OnCheckboxFindSearchcolumnClick)
  EVT_CHECKBOX(dlgFindandReplace::ID_FIND_USEREGEX, dlgFindandReplace::OnCheckboxFindUseregexClick)
  EVT_CHOICE(dlgFindandReplace::ID_FIND_REGEX, dlgFindandReplace::OnComboboxFindRegexSelected)
  EVT_BUTTON(dlgFindandReplace::ID_FIND_COUNTALL, dlgFindandReplace::OnBtnFindCountAllClick)
  EVT_BUTTON(dlgFindandReplace::ID_FIND_PREVIOUS, dlgFindandReplace::OnBtnFindPreviousClick)
  EVT_BUTTON(dlgFindandReplace::ID_FIND_NEXT, dlgFindandReplace::OnBtnFindNextClick)
  // Find In Files
  EVT_BUTTON(dlgFindandReplace::ID_FIF_HISTORY, dlgFindandReplace::OnBtnFifHistoryClick)
  EVT_BUTTON(dlgFindandReplace::ID_FIF_FAVORITES, dlgFindandReplace::OnBtnFifFavoritesClick)
  EVT_CHOICE(dlgFindandReplace::ID_FIF_WHERE, dlgFindandReplace::OnComboboxFifWhereSelected)
  EVT_BUTTON(dlgFindandReplace::ID_FIF_BROWSE, dlgFindandReplace::OnBtnFifBrowseClick)
  EVT_COLLAPSIBLEPANE_CHANGED(dlgFindandReplace::ID_FIF_PANE, dlgFindandReplace::OnCollapsiblepaneFifPaneChanged)
  EVT_COLLAPSIBLEPANE_CHANGED(dlgFindandReplace::ID_FIF_IGNORE_PANE, dlgFindandReplace::OnCollapsiblepaneFifIgnorePaneChanged)
  EVT_BUTTON(dlgFindandReplace::ID_FIF_FIND, dlgFindandReplace::OnBtnFifFindClick)
  // Replace
  EVT_BUTTON(dlgFindandReplace::ID_REPLACE_FIND_HISTORY, dlgFindandReplace::OnBtnReplaceFindHistoryClick)
  EVT_BUTTON(dlgFindandReplace::ID_REPLACE_FIND_FAVORITES, dlgFindandReplace::OnBtnReplaceFindFavoritesClick)
  EVT_BUTTON(dlgFindandReplace::ID_REPLACE_HISTORY, dlgFindandReplace::OnBtnReplaceHistoryClick)
  EVT_BUTTON(dlgFindandReplace::ID_REPLACE_FAVORITES, dlgFindandReplace::OnBtnReplaceFavoritesClick)
  EVT_CHOICE(dlgFindandReplace::ID_REPLACE_WHERE, dlgFindandReplace::OnComboboxReplaceWhereSelected)
  EVT_COLLAPSIBLEPANE_CHANGED(dlgFindandReplace::ID_REPLACE_PANE, dlgFindandReplace::OnCollapsiblepaneReplacePaneChanged)
  EVT_CHECKBOX(dlgFindandReplace::ID_REPLACE_CLOSEAFTER, dlgFindandReplace::OnCheckboxReplaceCloseafterClick)
  EVT_BUTTON(dlgFindandReplace::ID_REPLACE_NEXT, dlgFindandReplace::OnBtnReplaceNextClick)
  EVT_BUTTON(dlgFindandReplace::ID_REPLACE_REPLACE, dlgFindandReplace::OnBtnReplaceClick)
  EVT_BUTTON(dlgFindandReplace::ID_REPLACE_ALL, dlgFindandReplace::OnBtnReplaceAllClick)
  // Replace In Files
  EVT_BUTTON(dlgFindandReplace::ID_RIF_FIND_HISTORY, dlgFindandReplace::OnBtnRifFindHistoryClick)
  EVT_BUTTON(dlgFindandReplace::ID_RIF_FIND_FAVORITES, dlgFindandReplace::OnBtnRifFindFavoritesClick)
  EVT_BUTTON(dlgFindandReplace::ID_RIF_HISTORY, dlgFindandReplace::OnBtnRifHistoryClick)
  EVT_BUTTON(dlgFindandReplace::ID_RIF_FAVORITES, dlgFindandReplace::OnBtnRifFavoritesClick)
  EVT_CHOICE(dlgFindandReplace::ID_RIF_WHERE, dlgFindandReplace::OnComboboxRifWhereSelected)
  EVT_BUTTON(dlgFindandReplace::ID_RIF_BROWSE, dlgFindandReplace::OnBtnRifBrowseClick)
  EVT_COLLAPSIBLEPANE_CHANGED(dlgFindandReplace::ID_RIF_PANE, dlgFindandReplace::OnCollapsiblepaneRifPaneChanged)
  EVT_COLLAPSIBLEPANE_CHANGED(dlgFindandReplace::ID_RIF_IGNORE_PANE, dlgFindandReplace::OnCollapsiblepaneRifIgnorePaneChanged)
  EVT_BUTTON(dlgFindandReplace::ID_RIF_REPLACE_ALL, dlgFindandReplace::OnBtnRifClick)

  // Every change no entry above kept.
  EVT_CHECKBOX(wxID_ANY, dlgFindandReplace::OnModified)
  EVT_RADIOBUTTON(wxID_ANY, dlgFindandReplace::OnModified)
  EVT_RADIOBOX(wxID_ANY, dlgFindandReplace::OnModified)
  EVT_CHOICE(wxID_ANY, dlgFindandReplace::OnModified)
  EVT_SLIDER(wxID_ANY, dlgFindandReplace::OnModified)
  EVT_TEXT(wxID_ANY, dlgFindandReplace::OnModified)
wxEND_EVENT_TABLE()
// clang-format on

dlgFindandReplace* dlgFindandReplace::instance_ = nullptr;

// ---- the one instance ----

dlgFindandReplace* dlgFindandReplace::Instance() {
  // The pointer is set before Create runs, so a call to Instance made while the controls are being
  // built gets this same object and does not start a second dialog.
  if (!instance_) {
    instance_ = new dlgFindandReplace();
    instance_->Create(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ID_DIALOG, _("Find and Replace"));
  }
  return instance_;
}

void dlgFindandReplace::DeleteInstance() {
  // The pointer is cleared first because Destroy may delete the window only later. From here on
  // Existing gives null and Instance would build a new dialog, even while the old one still waits
  // for its deletion.
  if (!instance_) return;
  dlgFindandReplace* dialog = instance_;
  instance_ = nullptr;
  // The last store before the members go (the configuration may be gone by the time the
  // deferred destruction runs).
  if (dialog->created) dialog->SaveSettings();
  dialog->Destroy();
}

dlgFindandReplace::dlgFindandReplace() { Init(); }

dlgFindandReplace::~dlgFindandReplace() {
  // After DeleteInstance the pointer is already null or belongs to a newer dialog, which must not
  // be cleared by the late destruction of this one.
  if (instance_ == this) instance_ = nullptr;
}

// Runs from the constructor, before any control exists, and reads the favourites straight from the
// configuration; a qmConfig instance must therefore exist before the dialog is made. A saved
// coordinate of -1 stands for none.
void dlgFindandReplace::Init() {
  currentType = 0;
  created = false;
  savedX = savedY = -1;
  regexOffset = 0;
  modified = true;
  const qmConfig* config = qmConfig::Instance();
  findFavorites = config->findFavorites;
  replaceFavorites = config->replaceFavorites;
}

// The order matters: controls first, then the created flag, then the settings that are loaded into
// the controls. An empty caption becomes the translated default title.
bool dlgFindandReplace::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption.empty() ? _("Find and Replace") : caption, pos, size, style))
    return false;
  Bind(wxEVT_DESTROY, &dlgFindandReplace::OnDestroy, this);
  CreateControls();
  Centre(wxBOTH);
  // Until this is set, ResizeToFit, ShowType and OnModified return at once and a page change
  // neither loads nor saves. Events sent while the controls are being built thus cannot store
  // half-made values.
  created = true;
  for (size_t i = 0; i < notebook->GetPageCount(); ++i) HideAll(notebook->GetPage(i));
  Layout();
  Fit();
  if (notebook->GetSelection() != wxNOT_FOUND) ShowAll(notebook->GetPage(notebook->GetSelection()));
  LoadSettings();
  EnableWindows();
  const wxPoint centred = GetPosition();
  // Each axis falls back on its own. With savedX 200, savedY -1 and a centred position of (300,
  // 250) the dialog goes to (200, 250).
  Move(savedX == -1 ? centred.x : savedX, savedY == -1 ? centred.y : savedY);
  return true;
}

// ---- showing and hiding pages ----

void HideAll(wxWindow* window) {
  // Works on the children only; the window passed in keeps its own state. A pane is collapsed
  // before its content is hidden, so it is already closed when ShowAll later brings it back.
  for (wxWindow* child : window->GetChildren()) {
    if (auto* pane = wxDynamicCast(child, wxCollapsiblePane)) pane->Collapse(true);
    HideAll(child);
    child->Hide();
  }
}

void ShowAll(wxWindow* window) {
  // Children are handled before their parent's Layout and Fit, so each level is measured around
  // content that already has its size.
  for (wxWindow* child : window->GetChildren()) {
    ShowAll(child);
    child->Show();
    // The recursion has also shown the content window inside the pane, so the pane is collapsed
    // after it; the other order would leave it open.
    if (auto* pane = wxDynamicCast(child, wxCollapsiblePane)) pane->Collapse(true);
    child->Layout();
    child->Fit();
    child->Refresh(true);
  }
}

// Sizes from the inside out: page, notebook around the page, dialog around the notebook. It does
// nothing before Create has finished, and the flag has no effect.
void dlgFindandReplace::ResizeToFit(bool) {
  if (!created) return;
  wxWindow* page = notebook->GetCurrentPage();
  if (!page) return;
  page->Fit();
  // Fitting a page that keeps its size sends it no size event: its children would stay where an
  // earlier showing left them (a pane opened again at its collapsed size, narrower fields).
  page->Layout();
  // The notebook's size around a page of that size (its tabs included: GTK's notebook takes a
  // client size as its whole size).
  const wxSize outer = notebook->CalcSizeFromPage(page->GetSize());
  notebook->SetSize(outer);
  // Below the notebook: 5 pixels, the message line and 5 pixels. A message line of GTK's
  // height needs more than the 10 pixels a smaller one leaves room for.
  const int messageHeight = messageLine ? messageLine->GetBestSize().y : 0;
  const wxSize client(outer.x + 10, outer.y + 10 + std::max(10, messageHeight));
  // The minimum left by the page shown before is lifted first; otherwise the dialog could grow for
  // a larger page or an opened pane but not shrink again. The new size then becomes the minimum,
  // with no upper limit.
  SetMinClientSize(wxDefaultSize);
  SetClientSize(client);
  SetSizeHints(GetSize(), wxDefaultSize);
  Layout();
  Refresh();
}

// Null when the current type is outside 0 to 3 or the field has not been created yet, so callers
// test the result.
qmTextCtrlWithUndo* dlgFindandReplace::GetCurrentFindWhatCtrl() const {
  return currentType >= 0 && currentType < 4 ? findWhat[currentType] : nullptr;
}

// Only pages 2 and 3 have a replace field, kept at index 0 and 1; pages 0 and 1 give null.
qmTextCtrlWithUndo* dlgFindandReplace::GetCurrentReplaceWithCtrl() const {
  return currentType == 2 ? replaceWith[0] : currentType == 3 ? replaceWith[1] : nullptr;
}

void dlgFindandReplace::UpdatePaneDependencies() {
  // In page order, so the current type picks the button that Enter presses.
  wxButton* buttons[4] = {findNext, fifFind, replaceNext, rifReplaceAll};
  if (currentType >= 0 && currentType < 4 && buttons[currentType]) SetDefaultItem(buttons[currentType]);
}

void dlgFindandReplace::SelectFindReplaceText() {
  // The find field comes last because it takes the focus. When it already has the focus, its
  // selection and caret stay as the user left them.
  if (qmTextCtrlWithUndo* replace = GetCurrentReplaceWithCtrl()) replace->SelectAll();
  qmTextCtrlWithUndo* find = GetCurrentFindWhatCtrl();
  if (find && wxWindow::FindFocus() != find) {
    find->SelectAll();
    find->SetFocus();
  }
}

// Switches pages from code, doing by hand what OnNotebookFindReplacePageChanged does for a click
// on a tab. A type outside 0 to 3, or a call before Create has finished, changes nothing.
void dlgFindandReplace::ShowType(int type) {
  if (!created || type < 0 || type > 3) return;
  // Set before LoadSettings and the focus and button steps, since the current field and the
  // default button are both chosen by it.
  currentType = type;
  // Sizers leave hidden windows out, so the dialog is fitted without the page contents before the
  // one wanted page is shown.
  for (size_t i = 0; i < notebook->GetPageCount(); ++i) HideAll(notebook->GetPage(i));
  Layout();
  Fit();
  // ChangeSelection sends no page events, unlike SetSelection, so the page handlers do not run a
  // second time in the middle of this sequence.
  notebook->ChangeSelection(static_cast<size_t>(type));
  ShowAll(notebook->GetPage(static_cast<size_t>(type)));
  LoadSettings();
  // The loaded options decide what is enabled, as they would had the user set them.
  EnableWindows();
  UpdatePaneDependencies();
  ResizeToFit();
  Raise();
  SelectFindReplaceText();
  InitAccelerators();
  Show(true);
}

// ---- dialog-wide handlers ----

void dlgFindandReplace::OnInitDialog(wxInitDialogEvent&) {
  // Drops the undo data carried between pages. This also runs after each page change, through the
  // event queued there, once the new page's fields have received that data.
  findUndo.Init();
  replaceUndo.Init();
  SelectFindReplaceText();
  InitAccelerators();
}

// The settings are stored while the controls still exist. The parent hears of the closing through
// a queued event, so it reacts only after this handler is done; QueueEvent takes ownership of the
// event. Skip leaves the closing itself to the base class.
void dlgFindandReplace::OnCloseWindow(wxCloseEvent& event) {
  if (created) SaveSettings();
  if (wxWindow* parent = GetParent()) {
    auto* closed = new wxCommandEvent(korEVT_DIALOG, 0);
    parent->GetEventHandler()->QueueEvent(closed);
  }
  event.Skip();
}

void dlgFindandReplace::OnDestroy(wxWindowDestroyEvent& event) {
  // A child's destruction is not the dialog's; a newer instance is not this one.
  if (event.GetEventObject() == this && instance_ == this) instance_ = nullptr;
  event.Skip();
}

// Passed on so that the default handling still lays out the sizers.
void dlgFindandReplace::OnSize(wxSizeEvent& event) { event.Skip(); }

// Runs while currentType still names the page being left, so the undo data comes from that page's
// fields. Both holders are reset first: leaving page 0, which has no replace field, leaves
// replaceUndo empty instead of keeping data from an earlier switch.
void dlgFindandReplace::OnNotebookFindreplacePageChanging(wxBookCtrlEvent& event) {
  findUndo.Init();
  replaceUndo.Init();
  if (qmTextCtrlWithUndo* find = GetCurrentFindWhatCtrl()) findUndo = find->GetUndoData();
  if (qmTextCtrlWithUndo* replace = GetCurrentReplaceWithCtrl()) replaceUndo = replace->GetUndoData();
  SelectFindReplaceText();
  event.Skip();
}

void dlgFindandReplace::OnNotebookFindReplacePageChanged(wxBookCtrlEvent& event) {
  // currentType is still the old page here, so SaveFindValue takes the texts the user typed there.
  // Moving this below the assignment of currentType would read the new page's fields and lose
  // those texts.
  if (created) {
    SaveSettings();
    SaveFindValue();
    LoadSettings();
  }
  const int selection = event.GetSelection();
  // A selection of -1, or any other value outside the four pages, keeps the previous type, so the
  // page index used below stays valid.
  if (selection >= 0 && selection < 4) currentType = selection;
  for (size_t i = 0; i < notebook->GetPageCount(); ++i) HideAll(notebook->GetPage(i));
  Layout();
  Fit();
  UpdatePaneDependencies();
  ShowAll(notebook->GetPage(static_cast<size_t>(currentType)));
  if (created) {
    // Loaded again now that currentType names the new page and its controls are shown.
    LoadSettings();
    EnableWindows();
    SelectFindReplaceText();
    messageLine->SetLabel(wxEmptyString);
  }
  ResizeToFit();
  // Queued and not processed at once: OnInitDialog resets findUndo and replaceUndo, which the
  // lines below still have to hand out.
  GetEventHandler()->QueueEvent(new wxInitDialogEvent(GetId()));
  // Every find field gets the data, not just the one now visible, so the undo steps follow the
  // user to whichever page comes next. The replace fields are treated the same way.
  if (findUndo)
    for (qmTextCtrlWithUndo* field : findWhat) field->SetUndoData(findUndo);
  if (replaceUndo)
    for (qmTextCtrlWithUndo* field : replaceWith) field->SetUndoData(replaceUndo);
  event.Skip();
}

void dlgFindandReplace::OnModified(wxCommandEvent& event) {
  // Filling the controls during construction sends change events as well; these must not count as
  // changes by the user. Any later change re-evaluates which controls are enabled, since one
  // option can decide over others.
  if (!created) return;
  modified = true;
  EnableWindows();
  (void)event;
}

// ---- the panes: each change refits the dialog ----

void dlgFindandReplace::OnCollapsiblepaneFindPaneChanged(wxCollapsiblePaneEvent& event) {
  // An opened or closed pane changes the height its page needs. ResizeToFit lifts the old minimum
  // before it measures, so closing a pane makes the dialog smaller again. The five handlers below
  // do the same for their panes.
  ResizeToFit();
  event.Skip();
}
void dlgFindandReplace::OnCollapsiblepaneFifPaneChanged(wxCollapsiblePaneEvent& event) {
  ResizeToFit();
  event.Skip();
}
void dlgFindandReplace::OnCollapsiblepaneFifIgnorePaneChanged(wxCollapsiblePaneEvent& event) {
  ResizeToFit();
  event.Skip();
}
void dlgFindandReplace::OnCollapsiblepaneReplacePaneChanged(wxCollapsiblePaneEvent& event) {
  ResizeToFit();
  event.Skip();
}
void dlgFindandReplace::OnCollapsiblepaneRifPaneChanged(wxCollapsiblePaneEvent& event) {
  ResizeToFit();
  event.Skip();
}
void dlgFindandReplace::OnCollapsiblepaneRifIgnorePaneChanged(wxCollapsiblePaneEvent& event) {
  ResizeToFit();
  event.Skip();
}

// ---- the engine lists without and with "Perl" ----

void dlgFindandReplace::DoPerlOptionRemoval() {
  // The last list stands for all four, which must hold the same entries in the same order. When
  // its first entry is not Perl there is nothing to remove, so a second call neither deletes
  // another engine nor raises the offset again. The comparison ignores case because the entry is
  // put back in capitals.
  if (!rifRegex || rifRegex->GetCount() == 0 || rifRegex->GetString(0).CmpNoCase(_("Perl")) != 0) return;
  for (wxChoice* choice : {rifRegex, replaceRegex, fifRegex, findRegex}) {
    choice->Delete(0);
    choice->SetSelection(0);
  }
  // Stored engine values are the list index plus this offset. With an offset of 1, the first
  // remaining entry, at index 0, still stands for the stored value 1 it had before the removal.
  ++regexOffset;
}

void dlgFindandReplace::DoPerlOptionPutBack() {
  // FindString ignores case by default, so an entry spelled PERL is found too and is not inserted
  // twice.
  if (!rifRegex || rifRegex->FindString(_("Perl")) != wxNOT_FOUND) return;
  for (wxChoice* choice : {rifRegex, replaceRegex, fifRegex, findRegex}) {
    choice->Insert(_("PERL"), 0);
    choice->SetSelection(0);
  }
  // The entries are back at their former positions, so the offset falls with them: from 1 to 0,
  // where list index and stored value agree again.
  --regexOffset;
}

wxChoice* dlgFindandReplace::RegexChoice(int page) const {
  // In page order, which differs from the order in the two loops above. The result is null for a
  // page outside 0 to 3, and also before the controls have been created.
  wxChoice* lists[4] = {findRegex, fifRegex, replaceRegex, rifRegex};
  return page >= 0 && page < 4 ? lists[page] : nullptr;
}
