// The window "Tags Found": the tags of a look-up that found several, one row each. The user goes
// to a row's tag (Goto, a double-click or Enter) or steps through them (Previous tag, Next tag);
// the main window opens the file at the tag's line, or searches the tag's pattern when the line
// is not known. Made once, hidden, by the main window; every list it is handed replaces the rows.
#pragma once
#include <wx/bitmap.h>
#include <wx/icon.h>

#include <memory>
#include <vector>

#include "korCommandEvent.h"
#include "qmDialog.h"
#include "qmLineListEntry.h"

class wxButton;
class wxListCtrl;
class wxListEvent;

class TagsFound : public qmDialog {
 public:
  enum {
    ID_TAGSFOUND = 10843,
    ID_LISTBOX_LINES = 10844,
    ID_BUTTON_GOTO = 10845,
    ID_BUTTON_PREV = 10846,
    ID_BUTTON_NEXT = 10847,
  };

  TagsFound();
  TagsFound(wxWindow* parent, wxWindowID id = ID_TAGSFOUND, const wxString& caption = wxEmptyString,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  ~TagsFound() override;

  bool Create(wxWindow* parent, wxWindowID id = ID_TAGSFOUND, const wxString& caption = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  void CreateControls();

  // A batch of tags (qmEVT_OUTPUT): the rows are replaced by its records, and the window shows
  // when there is one.
  void OnOutput(kor::korCommandEvent& event);
  void DisplayTagLines();
  // Asks the main window to go to the row's tag.
  void GotoLine(const LINELIST_ENTRY& row);
  // Fills the list again keeping the selected row (the column fits the new width).
  void Resize();

  void OnListboxLinesItemActivated(wxListEvent& event);
  void OnButtonGotoClick(wxCommandEvent& event);
  void OnCloseClick(wxCommandEvent& event);
  void OnPrevClick(wxCommandEvent& event);
  void OnNextClick(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name);
  wxIcon GetIconResource(const wxString& name);

  wxListCtrl* GetListCtrl() const { return list_; }
  const std::vector<std::unique_ptr<LINELIST_ENTRY>>& Rows() const { return rows_; }

 private:
  long SelectedRow() const;
  void SelectRow(long row);

  wxListCtrl* list_ = nullptr;
  wxButton* gotoButton_ = nullptr;
  wxButton* prevButton_ = nullptr;
  wxButton* nextButton_ = nullptr;
  std::vector<std::unique_ptr<LINELIST_ENTRY>> rows_;

  wxDECLARE_DYNAMIC_CLASS(TagsFound);
  wxDECLARE_EVENT_TABLE();
};
