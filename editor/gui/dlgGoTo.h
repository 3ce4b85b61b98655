// The Go To dialog of the view (line and column, bookmark or page break, with the histories of
// the first and last), and the dialogs the view's bookmarks and Go To open in the window.
#pragma once

#include <wx/arrstr.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "qmDialog.h"
#include "qmViewNavigationDialogs.h"

class dlgGoTo : public qmDialog {
 public:
  dlgGoTo(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

  wxRadioBox* m_modeBox = nullptr;
  wxTextCtrl* m_valueText = nullptr;
  wxListBox* m_histList = nullptr;
  // Not owned: the caller's lists, newest first. The confirmed text goes to the front of the
  // history of its mode.
  wxArrayString* m_pageHist = nullptr;
  wxArrayString* m_lineHist = nullptr;
  const wxArrayString* m_bookmarkList = nullptr;

  // The list of the selected mode into the list control, its newest entry (or the mode's
  // default) into the field.
  void ShowModeList();

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnModeChange(wxCommandEvent& event);
  void OnListSelect(wxCommandEvent& event);
  void OnListDoubleClick(wxCommandEvent& event);
  void OnGoto(wxCommandEvent& event);
  void OnValueKeyDown(wxKeyEvent& event);
  void OnListFocus(wxFocusEvent& event);
};

// The dialogs shown in the window; the main window installs them.
class qmViewNavigationDialogsShown : public qmViewNavigationDialogs {
 public:
  bool EditBookmarkName(qmView& view, wxString& name, bool editing) override;
  bool EditBookmarkList(qmView& view, std::vector<BOOKMARK>& list) override;
  // The main window's bookmark list reloads after the view's bookmarks changed.
  void ShowBookmarkList(qmView& view) override;
  bool GoTo(qmView& view, qmGoToRequest& request) override;
  bool HexGoTo(qmView& view, wxString& text) override;
};
