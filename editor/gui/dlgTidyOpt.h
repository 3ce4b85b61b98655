// The HTML Tidy options: 30 yes/no options as check boxes, the wrap margin and a default alt
// text, the character encoding and the document type, and four lists of new tag names. The
// dialog keeps no values of its own: the HTML Tidy dialog sets and reads its controls.
#pragma once

#include <cstdint>

#include "qmDialog.h"
#include "qmHtmlTidyRun.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class dlgTidyOpt : public qmDialog {
 public:
  dlgTidyOpt() { Init(); }
  dlgTidyOpt(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  void Init();
  void CreateControls();
  static bool ShowToolTips() { return true; }

  // The box of the option of bit number `bit` (0 to 29); null for any other number.
  wxCheckBox* Box(uint32_t bit) const;

  // The 30 boxes in the order they fill the grid, row by row.
  wxCheckBox* m_boxes[qmHtmlTidySwitchCount] = {};
  wxTextCtrl* m_wrap = nullptr;
  wxTextCtrl* m_altText = nullptr;
  wxChoice* m_encoding = nullptr;
  wxChoice* m_docType = nullptr;
  wxTextCtrl* m_emptyTags = nullptr;
  wxTextCtrl* m_blockTags = nullptr;
  wxTextCtrl* m_inlineTags = nullptr;
  wxTextCtrl* m_preTags = nullptr;

  // The bit numbers of the boxes in grid order.
  static const uint32_t boxBits[qmHtmlTidySwitchCount];

 private:
  void OnCheckboxWrapJsteClick(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  wxDECLARE_DYNAMIC_CLASS(dlgTidyOpt);
  wxDECLARE_EVENT_TABLE();
};
