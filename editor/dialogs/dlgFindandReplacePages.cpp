// The Find and Replace dialog's controls: the notebook with its four pages, built row by row.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/collpane.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <initializer_list>

#include "EncodingNames.h"
#include "dlgFindandReplace.h"
#include "qmBitmapButton.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmTextCtrlWithUndo.h"

namespace {

// The where codes of the in-files lists.
enum { frPagesAllOpen = 2, frPagesFavorites = 3, frPagesProject = 4, frPagesListed = 5 };

// Packs a small number into the pointer-sized client data of a list item. Nothing is allocated and
// the pointer must never be dereferenced; a reader gets the code back by casting through intptr_t
// again.
void* frPagesCode(int code) { return reinterpret_cast<void*>(static_cast<intptr_t>(code)); }

// The list gets wxID_ANY, so a page that needs a fixed id for it must set one afterwards, as
// CreateFindPage does. Perl, at position 0, is the initial choice.
wxChoice* frPagesEngineChoice(wxWindow* parent) {
  wxChoice* choice = new wxChoice(parent, wxID_ANY);
  choice->Append(_("Perl"));
  choice->Append(_("Unix"));
  choice->Append(_("Quillmark"));
  choice->SetSelection(0);
  return choice;
}

// These items carry no client data, so the position is all that tells them apart: 0 for the
// current document, 1 for the selection, 2 for all open files. Inserting or reordering entries
// changes those numbers.
wxChoice* frPagesDocumentWhere(wxWindow* parent, wxWindowID id) {
  wxChoice* choice = new wxChoice(parent, id);
  choice->Append(_("Current document"));
  choice->Append(_("Selected text"));
  choice->Append(_("All open files"));
  choice->SetSelection(0);
  return choice;
}

// A height of -1 leaves the size to the platform. The pages pass 25 for boxes in the first row of
// a column, which helps the separate left and right columns start at the same height.
wxCheckBox* frPagesCheck(wxWindow* parent, const wxString& label, int height = -1, wxWindowID id = wxID_ANY) {
  return new wxCheckBox(parent, id, label, wxDefaultPosition, wxSize(-1, height));
}

// One column of a pane: a one-column grid whose cells are vertically centred.
wxFlexGridSizer* frPagesColumn(wxSizer* columns) {
  // Zero rows with one column lets the grid grow by a row for each cell added, so callers need not
  // know the count in advance.
  auto* grid = new wxFlexGridSizer(0, 1, 0, 0);
  columns->Add(grid, 0, wxALIGN_TOP | wxALL, 5);
  return grid;
}

// The border of 5 on all sides is the same one the spacer cells get, which keeps the spacing of a
// column even.
void frPagesCell(wxFlexGridSizer* grid, wxWindow* window) {
  grid->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// The cells of a column in order; a null entry is an empty 5×5 cell.
void frPagesCells(wxFlexGridSizer* grid, std::initializer_list<wxWindow*> cells) {
  // The controls already exist when this loop runs, as the callers create and assign them inside
  // the braces. C++ evaluates a braced list from left to right, so the order in the list fixes
  // both the row and the creation order, and with it the default tab order.
  for (wxWindow* cell : cells)
    if (cell)
      frPagesCell(grid, cell);
    else
      grid->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// A pane's inner window laid out as two columns side by side.
void frPagesColumns(wxWindow* inner, wxFlexGridSizer*& left, wxFlexGridSizer*& right) {
  // The two columns are independent grids, so nothing ties row 3 on the left to row 3 on the
  // right. Related controls line up only because the callers give both sides matching rows, with
  // null entries as fillers.
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  inner->SetSizer(columns);
  left = frPagesColumn(columns);
  right = frPagesColumn(columns);
}

// The "From:" and "To:" row of a column search.
wxBoxSizer* frPagesColumnRange(wxWindow* parent, wxTextCtrl*& from, wxTextCtrl*& to, int gap, wxWindowID fromId,
                               wxWindowID toId) {
  // Creates both fields as children of the given parent and hands them back through the reference
  // parameters. The row belongs to no sizer yet; the caller has to add it.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(parent, wxID_STATIC, _("From:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  from = new wxTextCtrl(parent, fromId, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
  row->Add(from, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The spacer has a border of 5 on each side too, so a gap of 5 takes 15 pixels and a gap of 25
  // takes 35, before the borders of the field and the label beside it.
  row->Add(gap, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxStaticText(parent, wxID_STATIC, _("To:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  to = new wxTextCtrl(parent, toId, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
  row->Add(to, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  return row;
}

}  // namespace

// Builds a text field with its two buttons stacked on the right and stores all three through the
// reference parameters, which are the dialog's own members. The returned row must be added to the
// page's sizer by the caller, or the controls are never laid out.
wxBoxSizer* dlgFindandReplace::AddFieldRow(wxWindow* page, qmTextCtrlWithUndo*& field, wxWindowID fieldId,
                                           const wxSize& size, qmBitmapButton*& history, wxWindowID historyId,
                                           qmBitmapButton*& favorites, wxWindowID favoritesId) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // wxTE_PROCESS_ENTER is what makes the field send wxEVT_TEXT_ENTER; without it OnTextCtrlEnter,
  // bound in CreateControls, would not be called.
  field = new qmTextCtrlWithUndo(page, fieldId, wxEmptyString, wxDefaultPosition, size,
                                 wxTE_MULTILINE | wxTE_PROCESS_ENTER);
  // Proportion 1 gives the field all the width the buttons leave.
  row->Add(field, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);
  auto* buttons = new wxGridSizer(2, 1, 0, 0);
  history = new qmBitmapButton(page, historyId, GetBitmapResource("../resource/images/History.png"),
                               wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
  buttons->Add(history, 0, wxEXPAND | wxRIGHT | wxTOP, 5);
  favorites = new qmBitmapButton(page, favoritesId, GetBitmapResource("../resource/images/Favorites.png"),
                                 wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
  buttons->Add(favorites, 0, wxEXPAND | wxRIGHT | wxBOTTOM, 5);
  row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
  return row;
}

// Gives back an empty pane. Its contents must be created as children of GetPane() and laid out by
// a sizer set on that inner window, not on the pane itself.
wxCollapsiblePane* dlgFindandReplace::AddPane(wxWindow* page, wxSizer* sizer, wxWindowID id,
                                                     const wxString& label) {
  auto* pane = new wxCollapsiblePane(page, id, label, wxDefaultPosition, wxDefaultSize,
                                            wxCP_DEFAULT_STYLE | wxFULL_REPAINT_ON_RESIZE);
  // The proportion has to stay 0: a collapsible pane sets its own height as it opens and closes,
  // and a stretching sizer item would work against that.
  sizer->Add(pane, 0, wxEXPAND);
  return pane;
}

// Builds the whole dialog in a fixed order: empty pages, their contents, the tabs, then the event
// bindings and list contents. The later steps use member pointers that the four page methods set,
// so none of them can move ahead of those calls.
void dlgFindandReplace::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  notebook = new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
                            wxBK_TOP | wxFULL_REPAINT_ON_RESIZE);
  // Ids, titles and pages share one index: 0 find, 1 find in files, 2 replace, 3 replace in files.
  // findWhat uses the same index, while replaceWith has two entries, 0 for page 2 and 1 for page
  // 3.
  const wxWindowID pageIds[4] = {ID_PAGE_FIND, ID_PAGE_FIF, ID_PAGE_REPLACE, ID_PAGE_RIF};
  const wxString titles[4] = {_("Find"), _("Find In Files"), _("Replace"), _("Replace In Files")};
  for (int i = 0; i < 4; ++i) {
    pages[i] = new wxPanel(notebook, pageIds[i], wxDefaultPosition, wxDefaultSize,
                           wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);
    // The page methods fetch this sizer with GetSizer() and add to it at once, so it must be set
    // before they run.
    pages[i]->SetSizer(new wxBoxSizer(wxVERTICAL));
  }
  CreateFindPage();
  CreateFifPage();
  CreateReplacePage();
  CreateRifPage();
  // Adding the pages in index order makes the tab number equal to the index in pages. The last
  // argument asks for no page to be selected while adding.
  for (int i = 0; i < 4; ++i) notebook->AddPage(pages[i], titles[i], false);
  top->Add(notebook, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  messageLine = new wxStaticText(this, wxID_STATIC, wxEmptyString);
  top->Add(messageLine, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

  // Key and focus events stay with the window they happen in, so they are bound there.
  qmTextCtrlWithUndo* fields[6] = {findWhat[0], findWhat[1], findWhat[2], findWhat[3], replaceWith[0], replaceWith[1]};
  // All six multi-line fields share these two handlers, so a handler has to work out from the
  // event or the focus which field it is dealing with.
  for (qmTextCtrlWithUndo* field : fields) {
    field->Bind(wxEVT_KEY_DOWN, &dlgFindandReplace::OnKeyDown, this);
    field->Bind(wxEVT_TEXT_ENTER, &dlgFindandReplace::OnTextCtrlEnter, this);
  }
  // Character events are bound for the first page's search field alone; the other fields get just
  // the two handlers above.
  findWhat[0]->Bind(wxEVT_CHAR, &dlgFindandReplace::OnChar, this);
  notebook->Bind(wxEVT_SET_FOCUS, &dlgFindandReplace::OnSetFocus, this);
  for (wxPanel* page : pages) page->Bind(wxEVT_SET_FOCUS, &dlgFindandReplace::OnSetFocus, this);
  for (wxCollapsiblePane* pane :
       {findOptionsPane, fifOptionsPane, fifIgnorePane, replaceOptionsPane, rifOptionsPane, rifIgnorePane}) {
    pane->Bind(wxEVT_KEY_DOWN, &dlgFindandReplace::OnCtrlKeyDown, this);
    pane->Bind(wxEVT_SET_FOCUS, &dlgFindandReplace::OnCtrlSetFocus, this);
  }
  findColumnFrom->Bind(wxEVT_KILL_FOCUS, &dlgFindandReplace::OnKillFocus, this);
  findColumnTo->Bind(wxEVT_KILL_FOCUS, &dlgFindandReplace::OnKillFocus, this);

  // The two in-files lists differ in length, so each item carries a code and the position must not
  // be used in its place: "Project files" is at position 3 here and at position 2 in rifWhere, but
  // has the code 4 in both.
  fifWhere->Append(_("Files listed"), frPagesCode(frPagesListed));
  fifWhere->Append(_("All open files"), frPagesCode(frPagesAllOpen));
  fifWhere->Append(_("Favorite files"), frPagesCode(frPagesFavorites));
  fifWhere->Append(_("Project files"), frPagesCode(frPagesProject));
  // Position 0 is "Files listed" in both lists. Appending does not select anything, so without
  // this call the list would start out blank.
  fifWhere->SetSelection(0);
  // This list has no entry for all open files, which is why its positions shift against those of
  // fifWhere.
  rifWhere->Append(_("Files listed"), frPagesCode(frPagesListed));
  rifWhere->Append(_("Favorite files"), frPagesCode(frPagesFavorites));
  rifWhere->Append(_("Project files"), frPagesCode(frPagesProject));
  rifWhere->SetSelection(0);

  // Needs fifEncoding and rifEncoding, which the two in-files page methods create.
  FillEncodingChoices();

  // The browse buttons were created with the history clock. They get the proper picture here if
  // there is one; if the bitmap is not valid they keep the clock rather than turn blank.
  const wxBitmap browse = qmBmpProvider::GetBmp16(QMBMP_BROWSE, 0);
  if (browse.IsOk()) {
    fifBrowse->SetBitmap(browse);
    rifBrowse->SetBitmap(browse);
  }
  // GetLabel keeps the "&" of the shortcut key, so the texts stored here can be put back on the
  // buttons unchanged.
  fifFindLabel = fifFind->GetLabel();
  rifReplaceAllLabel = rifReplaceAll->GetLabel();

  // The history and favourites buttons between the two fields would otherwise come first.
  replaceWith[0]->MoveAfterInTabOrder(findWhat[2]);
  // MoveAfterInTabOrder works between siblings, so each replacement field is paired with the
  // search field on its own page: index 1 goes with index 3.
  replaceWith[1]->MoveAfterInTabOrder(findWhat[3]);
  // GTK substitutes no quotes or dashes in text fields: nothing to switch off.
}

// Loads one list of names into both choices and selects the configured encoding in each. It clears
// them first, so calling it again does not double the entries.
void dlgFindandReplace::FillEncodingChoices() {
  wxArrayString names;
  GetAvailableEncodingNames(names);
  fifEncoding->Clear();
  rifEncoding->Clear();
  // Both choices receive the same array in the same order, so an index found in names is valid as
  // a selection in either.
  fifEncoding->Append(names);
  rifEncoding->Append(names);
  const qmConfig* config = qmConfig::Instance();
  const int fif = EncodingIndexOf(names, config->frFIFFileEncoding);
  // If the configured id matches no name, nothing is selected and the choice stays blank after
  // Clear(); no other encoding is put in its place.
  if (fif != wxNOT_FOUND) fifEncoding->SetSelection(fif);
  const int rif = EncodingIndexOf(names, config->frRIFFileEncoding);
  if (rif != wxNOT_FOUND) rifEncoding->SetSelection(rif);
}

// Converts each full name back to its id and compares that with the wanted one. The loop does not
// stop at a hit, so if the names at 2 and 5 gave the same id the result would be 5. An empty list
// or an unknown id gives wxNOT_FOUND.
int dlgFindandReplace::EncodingIndexOf(const wxArrayString& names, int id) {
  int found = wxNOT_FOUND;
  for (size_t i = 0; i < names.size(); ++i)
    if (static_cast<int>(GetEncodingIdFromFullName(names[i])) == id) found = static_cast<int>(i);
  return found;
}

// Fills page 0 from top to bottom. Controls outside the options pane are children of the page, and
// those inside it are children of the pane's inner window; mixing the two would put a control in a
// sizer of the wrong window.
void dlgFindandReplace::CreateFindPage() {
  wxPanel* page = pages[0];
  wxSizer* v = page->GetSizer();
  v->Add(new wxStaticText(page, wxID_STATIC, _("Find what:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  v->Add(AddFieldRow(page, findWhat[0], ID_FIND_WHAT, wxSize(400, 80), findHistoryButton[0], ID_FIND_HISTORY,
                     findFavoritesButton[0], ID_FIND_FAVORITES),
         0, wxEXPAND | wxTOP, 5);
  v->Add(new wxStaticText(page, wxID_STATIC, _("Find where:")), 0, wxALL, 5);
  findWhere = frPagesDocumentWhere(page, ID_FIND_WHERE);
  v->Add(findWhere, 0, wxEXPAND | wxALL, 5);

  findOptionsPane = AddPane(page, v, ID_FIND_PANE, _("Options"));
  wxWindow* inner = findOptionsPane->GetPane();
  wxFlexGridSizer *left, *right;
  frPagesColumns(inner, left, right);
  frPagesCells(left, {findMatchCase = frPagesCheck(inner, _("Match case"), 25, ID_FIND_MATCHCASE),
                      findWholeWord = frPagesCheck(inner, _("Match whole word"), -1, ID_FIND_WHOLEWORD),
                      findSearchColumn = frPagesCheck(inner, _("Search in column:"), -1, ID_FIND_SEARCHCOLUMN),
                      findUseRegex = frPagesCheck(inner, _("Use regular expressions:"), -1, ID_FIND_USEREGEX)});
  frPagesCells(right,
               {findHighlightAll = frPagesCheck(inner, _("Highlight all items found"), 25, ID_FIND_HIGHLIGHTALL),
                findListLines = frPagesCheck(inner, _("List lines containing find string"), -1, ID_FIND_LISTLINES)});
  // This becomes the third row on the right, level with "Search in column:" on the left, and the
  // engine row below it is the fourth, beside "Use regular expressions:". Adding it before the
  // cells above would break that pairing.
  right->Add(frPagesColumnRange(inner, findColumnFrom, findColumnTo, 5, wxID_ANY, wxID_ANY), 0,
             wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
  auto* engineRow = new wxBoxSizer(wxHORIZONTAL);
  findRegex = frPagesEngineChoice(inner);
  // The shared helper creates the list with wxID_ANY, so the fixed id is given here to let events
  // be told apart by ID_FIND_REGEX.
  findRegex->SetId(ID_FIND_REGEX);
  engineRow->Add(findRegex, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  engineRow->Add(15, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  findCloseAfter = frPagesCheck(inner, _("Close after find"), -1, ID_FIND_CLOSEAFTER);
  engineRow->Add(findCloseAfter, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  right->Add(engineRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(page, ID_FIND_COUNTALL, _("Count All")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The stretching space takes all the spare width, which leaves "Count All" at the left edge and
  // pushes the other two buttons to the right.
  buttons->AddStretchSpacer(1);
  buttons->Add(new wxButton(page, ID_FIND_PREVIOUS, _("&Previous")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // This button is kept in a member; "Count All" and "Previous" are not, so they can be reached by
  // id only.
  findNext = new wxButton(page, ID_FIND_NEXT, _("&Next"));
  buttons->Add(findNext, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  v->Add(buttons, 0, wxEXPAND | wxALL, 5);
}

// The three-row grid of the in-files pages: where, file types and directory with its browse button.
static wxFlexGridSizer* frPagesInFilesGrid(wxWindow* page, const wxString& whereLabel, wxChoice*& where,
                                           wxWindowID whereId, wxComboBox*& types, wxWindowID typesId,
                                           wxComboBox*& directory, wxWindowID directoryId, qmBitmapButton*& browse,
                                           wxWindowID browseId, int vgap, long typesStyle) {
  // Three rows of two cells, filled left to right: label, control, label, control, and so on. The
  // Add calls must stay in that order, as the position in the grid follows from it.
  auto* grid = new wxFlexGridSizer(3, 2, vgap, 0);
  // Column 1 holds the controls and takes the extra width; the labels in column 0 keep their
  // natural size.
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(page, wxID_STATIC, whereLabel), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  where = new wxChoice(page, whereId);
  grid->Add(where, 0, wxEXPAND | wxALL, 5);
  grid->Add(new wxStaticText(page, wxID_STATIC, _("In files/types:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The zero and null pointer mean the list starts without entries. The extra style differs by
  // page: the find page passes wxWANTS_CHARS and wxTE_PROCESS_ENTER, the replace page passes 0.
  types = new wxComboBox(page, typesId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                         wxCB_DROPDOWN | typesStyle);
  grid->Add(types, 0, wxEXPAND | wxALL, 5);
  grid->Add(new wxStaticText(page, wxID_STATIC, _("In directory:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The directory list and its browse button share one grid cell through this row; the list has
  // proportion 1 and so takes what the button leaves.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  directory = new wxComboBox(page, directoryId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxCB_DROPDOWN);
  row->Add(directory, 1, wxALIGN_CENTER_VERTICAL);
  // Called through the class name because this function has no dialog object. The clock is a first
  // picture that CreateControls replaces when the browse bitmap is available.
  browse = new qmBitmapButton(page, browseId, dlgFindandReplace::GetBitmapResource("../resource/images/History.png"),
                              wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
  row->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
  grid->Add(row, 0, wxEXPAND | wxALL, 5);
  return grid;
}

// The "Ignore options" pane of the in-files pages.
static void frPagesIgnorePane(wxCollapsiblePane* pane, wxCheckBox*& hidden, wxTextCtrl*& directories,
                              wxTextCtrl*& files) {
  // Everything here is parented to the inner window, so it hides and shows with the pane. The
  // controls get no fixed ids and are reached through the three reference parameters.
  wxWindow* inner = pane->GetPane();
  auto* v = new wxBoxSizer(wxVERTICAL);
  inner->SetSizer(v);
  hidden = new wxCheckBox(inner, wxID_ANY, _("Ignore hidden subdirectories"));
  v->Add(hidden, 0, wxEXPAND | wxALL, 5);
  v->Add(new wxStaticText(inner, wxID_STATIC, _("Subdirectories to ignore:")), 0, wxEXPAND | wxALL, 5);
  directories = new wxTextCtrl(inner, wxID_ANY);
  v->Add(directories, 0, wxEXPAND | wxALL, 5);
  v->Add(new wxStaticText(inner, wxID_STATIC, _("File names/extensions to ignore:")), 0, wxEXPAND | wxALL, 5);
  files = new wxTextCtrl(inner, wxID_ANY);
  v->Add(files, 0, wxEXPAND | wxALL, 5);
}

// Fills page 1. fifWhere and fifEncoding are still empty when this returns; CreateControls adds
// their entries once all the pages exist.
void dlgFindandReplace::CreateFifPage() {
  wxPanel* page = pages[1];
  wxSizer* v = page->GetSizer();
  v->Add(new wxStaticText(page, wxID_STATIC, _("Find what:")), 0, wxALL, 5);
  v->Add(AddFieldRow(page, findWhat[1], ID_FIF_WHAT, wxSize(400, 80), findHistoryButton[1], ID_FIF_HISTORY,
                     findFavoritesButton[1], ID_FIF_FAVORITES),
         0, wxEXPAND);
  wxFlexGridSizer* grid = frPagesInFilesGrid(page, _("Find where:"), fifWhere, ID_FIF_WHERE, fifFileType,
                                             ID_FIF_FILETYPE, fifDirectory, ID_FIF_DIRECTORY, fifBrowse,
                                             ID_FIF_BROWSE, 0, wxWANTS_CHARS | wxTE_PROCESS_ENTER);
  // The grid was made with exactly three rows, so the indexes 0 to 2 are the valid ones; the loop
  // has to change along with the row count.
  for (int r = 0; r < 3; ++r) grid->AddGrowableRow(r);
  v->Add(grid, 0, wxEXPAND);
  fifRecursive = new wxCheckBox(page, ID_FIF_RECURSIVE, _("Include subdirectories"));
  v->Add(fifRecursive, 0, wxEXPAND | wxALL, 5);

  fifOptionsPane = AddPane(page, v, ID_FIF_PANE, _("Find options"));
  wxWindow* inner = fifOptionsPane->GetPane();
  wxFlexGridSizer *left, *right;
  frPagesColumns(inner, left, right);
  frPagesCells(left, {fifMatchCase = frPagesCheck(inner, _("Match case"), 25),
                      fifWholeWord = frPagesCheck(inner, _("Match whole word")),
                      fifUseRegex = frPagesCheck(inner, _("Use regular expressions:")),
                      fifUseEncoding = frPagesCheck(inner, _("Use Encoding:"))});
  // The null entry fills row 2 on the right, beside "Match whole word". It moves the engine list
  // to row 3, beside "Use regular expressions:", and the encoding list to row 4, beside "Use
  // Encoding:".
  frPagesCells(right, {fifUnicode = frPagesCheck(inner, _("Unicode search")), nullptr,
                       fifRegex = frPagesEngineChoice(inner), fifEncoding = new wxChoice(inner, wxID_ANY)});

  fifIgnorePane = AddPane(page, v, ID_FIF_IGNORE_PANE, _("Ignore options"));
  frPagesIgnorePane(fifIgnorePane, fifIgnoreHidden, fifIgnoreDirectories, fifIgnoreFiles);
  // The label set here is what CreateControls later saves in fifFindLabel.
  v->Add(fifFind = new wxButton(page, ID_FIF_FIND, _("&Find")), 0, wxALIGN_RIGHT | wxALL, 5);
}

// Fills page 2. The index shifts here: the search field is findWhat[2], but the replacement field
// and its buttons use index 0 of their arrays.
void dlgFindandReplace::CreateReplacePage() {
  wxPanel* page = pages[2];
  wxSizer* v = page->GetSizer();
  v->Add(new wxStaticText(page, wxID_STATIC, _("Find what:")), 0, wxEXPAND | wxALL, 5);
  v->Add(AddFieldRow(page, findWhat[2], ID_REPLACE_FIND_WHAT, wxSize(400, 80), findHistoryButton[2],
                     ID_REPLACE_FIND_HISTORY, findFavoritesButton[2], ID_REPLACE_FIND_FAVORITES),
         0, wxEXPAND);
  v->Add(new wxStaticText(page, wxID_STATIC, _("Replace with:")), 0, wxEXPAND | wxALL, 5);
  // A width of -1 sets no minimum; the field still becomes as wide as the page because the row is
  // expanded, and the search field above supplies the minimum of 400.
  v->Add(AddFieldRow(page, replaceWith[0], ID_REPLACE_WITH, wxSize(-1, 80), replaceHistoryButton[0],
                     ID_REPLACE_HISTORY, replaceFavoritesButton[0], ID_REPLACE_FAVORITES),
         0, wxEXPAND);
  v->Add(new wxStaticText(page, wxID_STATIC, _("Replace where:")), 0, wxEXPAND | wxALL, 5);
  replaceWhere = frPagesDocumentWhere(page, ID_REPLACE_WHERE);
  v->Add(replaceWhere, 0, wxEXPAND | wxALL, 5);

  replaceOptionsPane = AddPane(page, v, ID_REPLACE_PANE, _("Options"));
  wxWindow* inner = replaceOptionsPane->GetPane();
  wxFlexGridSizer *left, *right;
  frPagesColumns(inner, left, right);
  frPagesCells(left, {replaceMatchCase = frPagesCheck(inner, _("Match case"), 25),
                      replaceWholeWord = frPagesCheck(inner, _("Match whole word")),
                      replaceSearchColumn = frPagesCheck(inner, _("Search in column:")),
                      replaceUseRegex = frPagesCheck(inner, _("Use regular expressions:"))});
  // The right column gets two cells here and two composed rows below, which makes four to match
  // the four boxes on the left.
  frPagesCells(right, {replaceFromTop = frPagesCheck(inner, _("Replace All is from top of file"), 25),
                       replacePreserveCase = frPagesCheck(inner, _("Preserve case"))});
  // A new check box starts unchecked, so this makes replacing from the top of the file the initial
  // state.
  replaceFromTop->SetValue(true);
  right->Add(frPagesColumnRange(inner, replaceColumnFrom, replaceColumnTo, 25, wxID_ANY, wxID_ANY), 0,
             wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
  auto* engineRow = new wxBoxSizer(wxHORIZONTAL);
  replaceRegex = frPagesEngineChoice(inner);
  engineRow->Add(replaceRegex, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // Even with width 0 this space takes 10 pixels, since its border of 5 applies on both sides.
  engineRow->Add(0, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  replaceCloseAfter = frPagesCheck(inner, _("Close after replace all"), -1, ID_REPLACE_CLOSEAFTER);
  engineRow->Add(replaceCloseAfter, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  right->Add(engineRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // With the stretching space first, all three buttons end up at the right edge.
  buttons->AddStretchSpacer(1);
  replaceNext = new wxButton(page, ID_REPLACE_NEXT, _("&Next"));
  buttons->Add(replaceNext, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  buttons->Add(new wxButton(page, ID_REPLACE_REPLACE, _("&Replace")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  buttons->Add(new wxButton(page, ID_REPLACE_ALL, _("Replace A&ll")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  v->Add(buttons, 0, wxEXPAND | wxALL, 5);
}

// Fills page 3 with the search field at index 3 and the replacement field at index 1. As on page
// 1, the where and encoding lists are filled later by CreateControls.
void dlgFindandReplace::CreateRifPage() {
  wxPanel* page = pages[3];
  wxSizer* v = page->GetSizer();
  v->Add(new wxStaticText(page, wxID_STATIC, _("Find what:")), 0, wxEXPAND | wxALL, 5);
  v->Add(AddFieldRow(page, findWhat[3], ID_RIF_FIND_WHAT, wxSize(400, 80), findHistoryButton[3],
                     ID_RIF_FIND_HISTORY, findFavoritesButton[3], ID_RIF_FIND_FAVORITES),
         0, wxEXPAND);
  v->Add(new wxStaticText(page, wxID_STATIC, _("Replace with:")), 0, wxEXPAND | wxALL, 5);
  v->Add(AddFieldRow(page, replaceWith[1], ID_RIF_WITH, wxSize(-1, 80), replaceHistoryButton[1], ID_RIF_HISTORY,
                     replaceFavoritesButton[1], ID_RIF_FAVORITES),
         0, wxEXPAND);
  auto* gridRow = new wxBoxSizer(wxHORIZONTAL);
  // The grid has proportion 1 in a horizontal row, so it takes the full width of the page and its
  // growable column can widen. The 3 is the vertical gap between rows, where the find page passes
  // 0.
  gridRow->Add(frPagesInFilesGrid(page, _("Replace where:"), rifWhere, ID_RIF_WHERE, rifFileType, ID_RIF_FILETYPE,
                                  rifDirectory, ID_RIF_DIRECTORY, rifBrowse, ID_RIF_BROWSE, 3, 0),
               1, wxALIGN_CENTER_VERTICAL);
  v->Add(gridRow, 0, wxEXPAND);
  rifRecursive = new wxCheckBox(page, ID_RIF_RECURSIVE, _("Include subdirectories"));
  v->Add(rifRecursive, 0, wxEXPAND | wxALL, 5);

  rifOptionsPane = AddPane(page, v, ID_RIF_PANE, _("Find options"));
  wxWindow* inner = rifOptionsPane->GetPane();
  wxFlexGridSizer *left, *right;
  frPagesColumns(inner, left, right);
  frPagesCells(left, {rifMatchCase = frPagesCheck(inner, _("Match case"), 25),
                      rifWholeWord = frPagesCheck(inner, _("Match whole word")),
                      rifPreserveCase = frPagesCheck(inner, _("Preserve case")),
                      rifUseRegex = frPagesCheck(inner, _("Use regular expressions:")),
                      rifUseEncoding = frPagesCheck(inner, _("Use Encoding:"))});
  // Five entries face the five boxes on the left: the null one sits beside "Preserve case", so the
  // engine and encoding lists land in rows 4 and 5 next to the boxes they belong to. A new box on
  // one side needs a matching entry on the other.
  frPagesCells(right, {rifUnicode = frPagesCheck(inner, _("Unicode search"), 25),
                       rifListChanged = frPagesCheck(inner, _("List changed files")), nullptr,
                       rifRegex = frPagesEngineChoice(inner), rifEncoding = new wxChoice(inner, wxID_ANY)});

  rifIgnorePane = AddPane(page, v, ID_RIF_IGNORE_PANE, _("Ignore options"));
  frPagesIgnorePane(rifIgnorePane, rifIgnoreHidden, rifIgnoreDirectories, rifIgnoreFiles);
  v->Add(rifReplaceAll = new wxButton(page, ID_RIF_REPLACE_ALL, _("Replace &All")), 0, wxALIGN_RIGHT | wxALL, 5);
}
