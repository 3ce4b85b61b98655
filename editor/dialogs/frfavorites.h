// The editor of the find or the replace favourites: each entry a title and its contents, edited
// in place, added, moved and deleted; OK stores the whole list.
#pragma once

#include <vector>

#include "qmDialog.h"

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

// One favourite as the editor holds it.
struct FavoriteEntry {
  wxString title;
  wxString contents;
};

class FRFavorites : public qmDialog {
 public:
  enum {
    ID_DIALOG = 10153,
    ID_LIST = 10157,
    ID_TITLE = 10158,
    ID_CONTENTS = 10159,
    ID_NEW = 10160,
    ID_MOVE_UP = 10161,
    ID_MOVE_DOWN = 10162,
    ID_DELETE = 10163,
  };

  FRFavorites() { Init(); }
  FRFavorites(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& caption = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& caption = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  void Init();
  void CreateControls();
  // 0 the find favourites, 1 the replace favourites; before the dialog is shown.
  void SetMode(int mode) { mode_ = mode; }

  // The entries in list order (for the tests).
  const std::vector<FavoriteEntry>& Entries() const { return entries_; }
  int LastSelected() const { return lastSelected_; }

  wxListCtrl* list = nullptr;
  wxTextCtrl* titleField = nullptr;
  wxTextCtrl* contentsField = nullptr;
  wxButton* moveUpButton = nullptr;
  wxButton* moveDownButton = nullptr;
  wxButton* deleteButton = nullptr;

  void OnInitDialog(wxInitDialogEvent& event);
  void OnFavItemSelected(wxListEvent& event);
  void OnAddNew(wxCommandEvent& event);
  void OnMoveUp(wxCommandEvent& event);
  void OnMoveDown(wxCommandEvent& event);
  void OnButtonDelFavs(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);

  // Selects row `row` as a click would: the fields go to the row selected before.
  void SelectRow(long row);
  // Adds an entry as the New dialog's OK does.
  void AddEntry(const wxString& title, const wxString& contents);

 private:
  void InitFavorites();
  void SaveLastSelectedItem();
  void ShowRow(long row);
  long SelectedRow() const;
  void MoveSelected(int by);
  void EnableControls(bool enable);

  std::vector<FavoriteEntry> entries_;
  int lastSelected_ = -1;
  int mode_ = 0;

  wxDECLARE_EVENT_TABLE();
};
