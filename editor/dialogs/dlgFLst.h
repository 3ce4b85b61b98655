// The window "Lines containing find string": every line a find listed, from which the user goes
// to a line, bookmarks all listed lines of the current document, copies their texts, shows or
// hides the line numbers and sorts by a column. The main window makes it once, hidden, and hands
// it the output batches meant for the lines list.
#pragma once
#include "korCommandEvent.h"
#include "qmDialog.h"
#include "qmLineListEntry.h"

class qmLinesListCtrl;
class wxCheckBox;
class wxListEvent;

class dlgFLst : public qmDialog {
 public:
  enum {
    ID_DLGFLST = 10585,
    ID_BUTTON_GOTO = 10587,
    ID_BUTTON_BOOKMARK_ALL,
    ID_BUTTON_COPY,
    ID_CHECKBOX_SHOW_LINE_NUMBERS,
  };

  dlgFLst() = default;
  dlgFLst(wxWindow* parent, wxWindowID id = ID_DLGFLST, const wxString& caption = wxEmptyString,
          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
          long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  ~dlgFLst() override;

  // Builds the window, hidden; an empty caption is the translated "Lines containing find string".
  bool Create(wxWindow* parent, wxWindowID id = ID_DLGFLST, const wxString& caption = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  void CreateControls();

  // A batch of the lines list (qmEVT_OUTPUT flagged 0x200): 0x4 clears the list, 0x10 ends the
  // search and shows the list when it holds a line, else each record is one found line.
  void OnOutput(kor::korCommandEvent& event);
  // The columns ("Line" when line numbers are on, then "String") and the row count.
  void DisplayLines();
  // Asks the main window to open the entry's file at its line.
  void GotoLine(const LINELIST_ENTRY& entry);

  qmLinesListCtrl* GetListCtrl() const { return list; }
  wxCheckBox* GetShowLineNumbersBox() const { return showLineNumbers; }
  bool GetSortAscending() const { return sortAscending; }

  void OnListboxLinesItemActivated(wxListEvent& event);
  void OnColLeftClick(wxListEvent& event);
  void OnButtonGotoClick(wxCommandEvent& event);
  void OnButtonBookmarkAllClick(wxCommandEvent& event);
  void OnButtonCopyClick(wxCommandEvent& event);
  void OnCheckboxShowLineNumbersClick(wxCommandEvent& event);
  void OnCloseClick(wxCommandEvent& event);

 private:
  qmLinesListCtrl* list = nullptr;
  wxCheckBox* showLineNumbers = nullptr;
  bool sortAscending = true;

  wxDECLARE_DYNAMIC_CLASS(dlgFLst);
  wxDECLARE_EVENT_TABLE();
};
