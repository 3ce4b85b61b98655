// The edit-bookmarks dialog: the bookmarks of the active pane in a list, where the user deletes
// some or all of them and renames the selected one. The rows are copies; the view takes them
// back only after OK.
#pragma once

#include <vector>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "ValueTextForms.h"
#include "qmDialog.h"

class qmView;

class EditMenuBmk : public qmDialog {
 public:
  static constexpr int kDialogId = 10908;
  static constexpr int kNameId = 10910;
  static constexpr int kDeleteId = 10911;
  static constexpr int kDeleteAllId = 10912;
  static constexpr int kListId = 10913;
  static constexpr int kOK = 5100;
  static constexpr int kCancel = 5101;

  EditMenuBmk(wxWindow* parent, int id = kDialogId, const wxString& caption = _("Edit Bookmark"),
              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  // Fills the list with the bookmarks of the view's active pane, each row showing the view's
  // display text of its bookmark; without a view nothing changes.
  void LoadListBox(qmView* view);
  // The selected row's bookmark takes the name field's text as its name.
  void SetListBMK();
  // Appends a copy of every row's bookmark, in row order.
  void GetListBMK(std::vector<BOOKMARK>& list) const;

  wxListCtrl* bookmarkList = nullptr;
  wxTextCtrl* nameField = nullptr;
  wxButton* deleteButton = nullptr;
  wxButton* deleteAllButton = nullptr;

 private:
  void CreateControls();
  void EnableEditing(bool on);
  long SelectedRow() const;
  void SelectRow(long row);
  void OnButtonDelClick(wxCommandEvent& event);
  void OnButtonDelAllClick(wxCommandEvent& event);
  void OnSelectionClick(wxListEvent& event);

  // The bookmark of each row, by row.
  std::vector<BOOKMARK> rows;
};
