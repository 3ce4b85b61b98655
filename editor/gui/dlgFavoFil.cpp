// The Favorite Files dialog.
#include "dlgFavoFil.h"

#include "FavoriteExp.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmMain.h"

namespace {

// Shows the favourites as list rows and edits, opens and saves them. Each row carries a
// heap-allocated LPA record as its item data; sorting, duplicate checks, opening and saving all
// work from those records, not from the visible text. Create builds the controls, then loads the
// stored favourites and a snapshot of the open documents for the two add-open-file buttons. List
// insert and delete events set m_modified, which decides whether SaveToINI writes anything. Finish
// frees the records and empties the list, so saving has to come before it.
enum {
  ID_FAVORITES_LIST = 10353,
  ID_FAVORITES_OPEN = 10354,
  ID_FAVORITES_ADD_FILE = 10356,
  ID_FAVORITES_ADD_ACTIVE = 10357,
  ID_FAVORITES_ADD_ALL = 10358,
  ID_FAVORITES_ADD_FOLDER = 10359,
  ID_FAVORITES_REMOVE = 10360,
};

// The image of a row in the file-icon strip.
constexpr int kFolderImage = 0;
constexpr int kFileImage = 2;

// The folder of the file last chosen through "Add File..." since the program started.
wxString& LastChosenFolder() {
  // Built on first use and shared by all instances of the dialog; it stays empty until OnAddFile
  // stores a folder.
  static wxString folder;
  return folder;
}

// The stored form of a document's file, empty when it has none.
wxString StoredFormOf(wxDocument* document) {
  auto* doc = dynamic_cast<qmDocument*>(document);
  // An empty result means the document cannot become a favourite; LoadOpenDocuments leaves such
  // documents out. A null or foreign document ends here too, because the cast then gives null.
  if (!doc || !doc->GetDocumentSaved() || doc->GetFilename().empty()) return wxString();
  // A remote file is stored as account, bar, path: account "work" and path "/a/b.txt" give
  // "work|/a/b.txt".
  if (doc->IsRemote()) return doc->GetRemoteAccount() + "|" + doc->GetRemotePath();
  return doc->GetFilename();
}

}  // namespace

// Run-time creation uses the default constructor, which makes no controls. Until Create has run
// m_list is null, hence the null checks in the methods that can run that early.
wxIMPLEMENT_DYNAMIC_CLASS(dlgFavoFil, qmDialog);

// The table is active from construction on, so a size event can reach OnSize before the list or
// its columns exist; SetColumnWidths checks for both.
wxBEGIN_EVENT_TABLE(dlgFavoFil, qmDialog)
  EVT_LIST_ITEM_SELECTED(ID_FAVORITES_LIST, dlgFavoFil::OnListSelected)
  EVT_LIST_ITEM_DESELECTED(ID_FAVORITES_LIST, dlgFavoFil::OnListDeselected)
  EVT_LIST_DELETE_ITEM(ID_FAVORITES_LIST, dlgFavoFil::OnListDeleteItem)
  EVT_LIST_ITEM_ACTIVATED(ID_FAVORITES_LIST, dlgFavoFil::OnListItemActivated)
  EVT_LIST_INSERT_ITEM(ID_FAVORITES_LIST, dlgFavoFil::OnListInsertItem)
  EVT_BUTTON(ID_FAVORITES_OPEN, dlgFavoFil::OnOpenFileDir)
  EVT_BUTTON(ID_FAVORITES_ADD_FILE, dlgFavoFil::OnAddFile)
  EVT_BUTTON(ID_FAVORITES_ADD_ACTIVE, dlgFavoFil::OnAddActiveFile)
  EVT_BUTTON(ID_FAVORITES_ADD_ALL, dlgFavoFil::OnAddAllOpenedFiles)
  EVT_BUTTON(ID_FAVORITES_ADD_FOLDER, dlgFavoFil::OnAddFolder)
  EVT_BUTTON(ID_FAVORITES_REMOVE, dlgFavoFil::OnRemoveFileDir)
  EVT_BUTTON(wxID_HELP, dlgFavoFil::OnHelpClick)
  EVT_BUTTON(wxID_OK, dlgFavoFil::OnOk)
  EVT_BUTTON(wxID_CANCEL, dlgFavoFil::OnClose)
  EVT_SIZE(dlgFavoFil::OnSize)
  EVT_CLOSE(dlgFavoFil::OnCloseWindow)
wxEND_EVENT_TABLE()

dlgFavoFil::dlgFavoFil(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style) {
  Create(parent, id, title, pos, size, style);
}

// The child controls are destroyed by the base class after this body, so the list can still be
// read here to release its records.
dlgFavoFil::~dlgFavoFil() { FreeRows(); }

bool dlgFavoFil::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style) {
  // Keeps command events of the controls from travelling on to the parent window.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, title, pos, size, style)) return false;

  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  grid->AddGrowableRow(0);
  grid->AddGrowableCol(0);
  top->Add(grid, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);

  auto* listBox = new wxBoxSizer(wxVERTICAL);
  m_list = new wxListCtrl(this, ID_FAVORITES_LIST, wxDefaultPosition, wxSize(400, 200), wxLC_REPORT);
  listBox->Add(m_list, 1, wxEXPAND | wxALL, 5);
  grid->Add(listBox, 1, wxEXPAND, 0);
  // Mouse events do not propagate to the parent, so the handler is bound on the list itself rather
  // than through the event table.
  m_list->Bind(wxEVT_MOTION, &dlgFavoFil::OnListMouseMove, this);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  m_open = new wxButton(this, ID_FAVORITES_OPEN, _("Open"));
  auto* addFile = new wxButton(this, ID_FAVORITES_ADD_FILE, _("Add File..."));
  m_addActive = new wxButton(this, ID_FAVORITES_ADD_ACTIVE, _("Add Active File"));
  m_addAll = new wxButton(this, ID_FAVORITES_ADD_ALL, _("+All Open Files"));
  auto* addFolder = new wxButton(this, ID_FAVORITES_ADD_FOLDER, _("Add Folder..."));
  m_remove = new wxButton(this, ID_FAVORITES_REMOVE, _("Remove"));
  for (wxButton* button : {m_open, addFile, m_addActive, m_addAll, addFolder, m_remove})
    buttons->Add(button, 0, wxEXPAND | wxALL, 5);
  // These four start disabled: Open and Remove follow the selection through EnableRowButtons, the
  // other two are enabled by LoadOpenDocuments when there is something to add.
  m_open->Disable();
  m_addActive->Disable();
  m_addAll->Disable();
  m_remove->Disable();
  grid->Add(buttons, 0, wxEXPAND, 0);

  auto* standard = new wxStdDialogButtonSizer();
  standard->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  auto* ok = new wxButton(this, wxID_OK, _("&OK"));
  ok->SetDefault();
  standard->AddButton(ok);
  standard->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  standard->Realize();
  top->Add(standard, 0, wxEXPAND | wxALL, 5);

  SetSizer(top);
  top->SetSizeHints(this);
  Centre();

  // Both columns must exist before the widths are set and the rows are loaded: SetColumnWidths
  // does nothing unless there are exactly two, and LoadRows writes the folder into column 1.
  m_list->InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT);
  m_list->InsertColumn(1, _("Path"), wxLIST_FORMAT_LEFT);
  SetColumnWidths();
  LoadRows();
  LoadOpenDocuments();
  return true;
}

// The list keeps ownership of the record; the pointer is good until the row is deleted or FreeRows
// runs. A row whose record is not attached yet also gives null.
LPA* dlgFavoFil::RowRecord(long row) const {
  if (!m_list || row < 0 || row >= m_list->GetItemCount()) return nullptr;
  return reinterpret_cast<LPA*>(m_list->GetItemData(row));
}

void dlgFavoFil::LoadRows() {
  for (const LPA& row : qmLoadFavorites(qmConfig::Instance()->filesFavoriteFiles)) {
    const long item = m_list->InsertItem(m_list->GetItemCount(), row.name, row.isFolder ? kFolderImage : kFileImage);
    m_list->SetItem(item, 1, row.folder);
    // The row gets its own heap copy, later released by OnListDeleteItem or FreeRows.
    m_list->SetItemPtrData(item, wxUIntPtr(new LPA(row)));
  }
  SortRows();
  m_list->Refresh();
  // Filling the list raises insert events, which count as changes; clearing the flag last makes a
  // freshly loaded list unmodified.
  m_modified = false;
}

void dlgFavoFil::LoadOpenDocuments() {
  m_openFiles.clear();
  m_activeFile.clear();
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  if (!manager) return;
  for (wxObject* object : manager->GetDocuments()) {
    const wxString stored = StoredFormOf(dynamic_cast<wxDocument*>(object));
    if (!stored.empty()) m_openFiles.Add(stored);
  }
  // The current document goes through the same filter, so with no active document, or one without
  // a stored form, Add Active File stays disabled.
  m_activeFile = StoredFormOf(manager->GetCurrentDocument());
  m_addActive->Enable(!m_activeFile.empty());
  m_addAll->Enable(!m_openFiles.empty());
}

// The list sorts by the records its rows carry.
static int wxCALLBACK wxListCoFunc(wxIntPtr item1, wxIntPtr item2, wxIntPtr) {
  const auto* a = reinterpret_cast<const LPA*>(item1);
  const auto* b = reinterpret_cast<const LPA*>(item2);
  // A row without a record compares equal to everything, so sorting never dereferences null.
  if (!a || !b) return 0;
  // Turns the "comes before" test into the three-way result SortItems expects: asked both ways,
  // and 0 when neither record precedes the other.
  if (qmFavoriteBefore(*a, *b)) return -1;
  if (qmFavoriteBefore(*b, *a)) return 1;
  return 0;
}

void dlgFavoFil::SortRows() { m_list->SortItems(wxListCoFunc, 0); }

void dlgFavoFil::SetColumnWidths() {
  if (!m_list || m_list->GetColumnCount() != 2) return;
  // Keeps 20 pixels free and splits the rest 40 to 60: a client width of 520 leaves 500, giving
  // columns of 200 and 300. The second column takes the remainder, so rounding loses no pixel, and
  // the maximum with 0 avoids negative widths in a tiny window.
  const int width = std::max(0, m_list->GetClientSize().x - 20);
  const int first = int(width * 0.4);
  m_list->SetColumnWidth(0, first);
  m_list->SetColumnWidth(1, width - first);
}

void dlgFavoFil::AddRow(const LPA& row) {
  // A linear search through the records; an equal one ends the call without changing the list or
  // m_modified.
  for (long i = 0; i < m_list->GetItemCount(); ++i)
    if (const LPA* other = RowRecord(i); other && *other == row) return;
  const long item = m_list->InsertItem(m_list->GetItemCount(), row.name, row.isFolder ? kFolderImage : kFileImage);
  if (item < 0) return;
  // If the path text cannot be set, the half-made row is taken out again. No record is attached at
  // this point, so the delete handler has nothing to free.
  if (!m_list->SetItem(item, 1, row.folder)) {
    m_list->DeleteItem(item);
    return;
  }
  // Record and focus are set before sorting: the comparison needs the record, and the index in
  // item is valid only until SortRows moves rows.
  m_list->SetItemPtrData(item, wxUIntPtr(new LPA(row)));
  m_list->SetItemState(item, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
  SortRows();
  m_list->Refresh();
}

bool dlgFavoFil::OpenRow(const LPA& row) {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  if (row.isFolder) {
    // A folder row opens no document itself; it is the starting folder of a chooser that accepts
    // several files.
    wxFileDialog chooser(nullptr, _("Open"), row.storedPath, wxString(), wxFileSelectorDefaultWildcardStr,
                         wxFD_OPEN | wxFD_MULTIPLE);
    if (chooser.ShowModal() != wxID_OK) return false;
    wxArrayString paths;
    chooser.GetPaths(paths);
    bool opened = false;
    for (const wxString& path : paths) {
      if (path.empty() || !wxFileName::FileExists(path) || !manager) continue;
      // The silent flag makes the manager use the given path instead of showing its own file
      // selector. One path handed over is enough for a true result.
      manager->CreateDocument(path, wxDOC_SILENT);
      opened = true;
    }
    return opened;
  }
  // Remote entries go to the main window, so nothing is opened when the parent is not a qmMain.
  // File rows return true either way; only folder rows can report false.
  if (FavoriteExp::IsRemoteEntry(row.storedPath)) {
    // One that cannot be asked for, or whose download fails, is named to the user.
    if (auto* main = dynamic_cast<qmMain*>(GetParent())) main->OpenRemoteFileAt(row.storedPath, 0, 0);
  } else if (manager) {
    manager->CreateDocument(row.storedPath, wxDOC_SILENT);
  }
  return true;
}

void dlgFavoFil::FreeRows() {
  if (!m_list) return;
  for (long i = 0; i < m_list->GetItemCount(); ++i) {
    delete RowRecord(i);
    // Clearing the pointer keeps a later delete event, or a second FreeRows, from freeing the same
    // record twice.
    m_list->SetItemPtrData(i, 0);
  }
}

void dlgFavoFil::EnableRowButtons() {
  const bool any = m_list->GetSelectedItemCount() > 0;
  m_open->Enable(any);
  m_remove->Enable(any);
}

void dlgFavoFil::SaveToINI() {
  // Works on the rows still in the list, so callers run it before Finish. An unchanged list leaves
  // the configuration alone and sends no event.
  if (!m_modified) return;
  wxArrayString entries;
  for (long i = 0; i < m_list->GetItemCount(); ++i)
    if (const LPA* row = RowRecord(i)) entries.Add(qmFavoriteEntry(*row));
  qmConfig::Instance()->filesFavoriteFiles = entries;
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent update(qmEVT_UPDATEFAVORITES, -1);
    // Queues a copy of the event, so the local one may go out of scope and the parent reacts later
    // from its event loop.
    parent->GetEventHandler()->AddPendingEvent(update);
  }
}

void dlgFavoFil::OnListSelected(wxListEvent&) { EnableRowButtons(); }

void dlgFavoFil::OnListDeselected(wxListEvent&) { EnableRowButtons(); }

void dlgFavoFil::OnListDeleteItem(wxListEvent& event) {
  // Deleting a row releases its record here, which is why OnRemoveFileDir calls DeleteItem without
  // freeing anything. The data is null after FreeRows, and deleting null does nothing.
  delete reinterpret_cast<LPA*>(event.GetData());
  m_modified = true;
}

void dlgFavoFil::OnListInsertItem(wxListEvent&) { m_modified = true; }

void dlgFavoFil::OnListItemActivated(wxListEvent& event) {
  const LPA* row = RowRecord(event.GetIndex());
  if (!row) return;
  // Works on a copy, so the record is not needed while OpenRow shows a chooser or opens documents.
  const LPA chosen = *row;
  const bool opened = OpenRow(chosen);
  SaveToINI();
  // Cancelling the chooser of a folder row keeps the dialog open, though changes have already been
  // saved.
  if (chosen.isFolder && !opened) return;
  Finish(wxID_OK);
}

void dlgFavoFil::OnListMouseMove(wxMouseEvent& event) {
  int flags = 0;
  const long row = m_list->HitTest(event.GetPosition(), flags);
  if (row >= 0) {
    wxString text;
    int right = 0;
    // Finds the column under the pointer by summing widths: with columns of 200 and 300, x = 250
    // passes 200 but not 500, so the tooltip shows column 1, the path. Right of the last column
    // the text stays empty.
    for (int column = 0; column < m_list->GetColumnCount(); ++column) {
      right += m_list->GetColumnWidth(column);
      if (right > event.GetX()) {
        wxListItem item;
        item.SetId(row);
        item.SetColumn(column);
        item.SetMask(wxLIST_MASK_TEXT);
        if (m_list->GetItem(item)) text = item.GetText();
        break;
      }
    }
    m_list->SetToolTip(text);
  }
  event.Skip();
}

void dlgFavoFil::OnOpenFileDir(wxCommandEvent&) {
  // Copies the selected records before opening any, so the loop does not depend on the list while
  // documents and choosers come up. Unlike activating a row, this closes the dialog even when a
  // folder chooser was cancelled.
  std::vector<LPA> chosen;
  for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
       i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    if (const LPA* row = RowRecord(i); row && !row->storedPath.empty()) chosen.push_back(*row);
  for (const LPA& row : chosen) OpenRow(row);
  SaveToINI();
  Finish(wxID_OK);
}

void dlgFavoFil::OnAddFile(wxCommandEvent&) {
  const wxString path = wxFileSelector(_("Choose a File..."), LastChosenFolder(), wxString(), wxString(),
                                       wxFileSelectorDefaultWildcardStr, 0, this);
  if (path.empty()) return;
  LastChosenFolder() = wxFileName(path).GetPath();
  AddRow(qmFavoriteRecord(path, false));
}

void dlgFavoFil::OnAddActiveFile(wxCommandEvent&) {
  if (!m_activeFile.empty()) AddRow(qmFavoriteRecord(m_activeFile, false));
}

void dlgFavoFil::OnAddAllOpenedFiles(wxCommandEvent&) {
  // AddRow skips files already listed, so pressing the button twice adds nothing new.
  for (const wxString& file : m_openFiles) AddRow(qmFavoriteRecord(file, false));
}

void dlgFavoFil::OnAddFolder(wxCommandEvent&) {
  const wxString folder = wxDirSelector(_("Choose a Directory..."), wxString(), wxDD_DEFAULT_STYLE, wxDefaultPosition, this);
  if (folder.empty()) return;
  AddRow(qmFavoriteRecord(folder, true));
}

void dlgFavoFil::OnRemoveFileDir(wxCommandEvent&) {
  // Goes from the last row to the first because a deletion shifts the rows after it. With rows 1
  // and 3 selected, 3 goes first and 1 keeps its index; the other way round, row 3 would have
  // become row 2.
  for (long i = m_list->GetItemCount() - 1; i >= 0; --i)
    if (m_list->GetItemState(i, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED) m_list->DeleteItem(i);
  EnableRowButtons();
}

void dlgFavoFil::OnHelpClick(wxCommandEvent&) {
  if (auto* main = dynamic_cast<qmMain*>(GetParent())) main->DisplayHelpTopicModal(_("Favorite Files"), this);
}

void dlgFavoFil::OnOk(wxCommandEvent&) {
  SaveToINI();
  Finish(wxID_OK);
}

// Leaves without SaveToINI, so added and removed rows are dropped and the stored list stays as it
// was.
void dlgFavoFil::OnClose(wxCommandEvent&) { Finish(wxID_CANCEL); }

// The rows' records go with the rows; a modal run ends with `code`.
void dlgFavoFil::Finish(int code) {
  // The records are freed while the rows still exist, since the pointers can be reached only
  // through the rows.
  FreeRows();
  if (m_list) m_list->DeleteAllItems();
  if (IsModal())
    EndModal(code);
  else
    Hide();
}

void dlgFavoFil::OnSize(wxSizeEvent& event) {
  SetColumnWidths();
  event.Skip();
}

// The close box: the default closing presses Cancel.
void dlgFavoFil::OnCloseWindow(wxCloseEvent& event) {
  FreeRows();
  if (m_list) m_list->DeleteAllItems();
  // The default handling leads to OnClose and Finish; they find an empty list, so running the
  // clean-up twice is harmless.
  event.Skip();
}
