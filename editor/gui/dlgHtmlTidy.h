// The HTML Tidy dialog: a configuration file for the run, or the options of the options dialog
// it opens, fills and reads back; and whether the tidied text comes back as a document. The
// dialog holds the values of the eleven "HtmlTidy" settings in public members and never touches
// the configuration: its caller copies the settings in and, after "&Parse", back out.
#pragma once

#include <cstdint>

#include "qmDialog.h"
#include "qmHtmlTidyRun.h"

class dlgTidyOpt;
class wxCheckBox;
class wxTextCtrl;

class dlgHtmlTidy : public qmDialog {
 public:
  // The identifiers of the dialog's own buttons and box.
  enum { ID_TEXTCTRL_CONFIGPATH = 10440, ID_BUTTON_CONFIGOPEN, ID_CHECKBOX_GENTIDYDOC, ID_BUTTON_OPTION };

  dlgHtmlTidy() { Init(); }
  dlgHtmlTidy(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  void Init();
  void CreateControls();
  static bool ShowToolTips() { return true; }

  // Turns on the option flag of every bit set in the option word; the other flags keep theirs.
  void InitConfigSetting();
  // Members into the open options dialog; an option word of 0 checks "Wrap-jste" and "Wrap-php".
  void LoadSettings();
  // The open options dialog's controls back into the members; the option word and every flag
  // follow the boxes.
  void SaveSettings();
  // The option flags as one bit set, bit i for flag i.
  uint32_t FlagBits() const;

  wxTextCtrl* m_path = nullptr;
  wxCheckBox* m_generate = nullptr;
  bool m_flags[qmHtmlTidySwitchCount] = {};
  wxString m_wrapText;
  int32_t m_encodingIndex = 0;
  int32_t m_docTypeIndex = 0;
  wxString m_altText;
  wxString m_emptyTags;
  wxString m_blockTags;
  wxString m_inlineTags;
  wxString m_preTags;
  int32_t m_options = 0;
  dlgTidyOpt* m_optionsDialog = nullptr;
  bool m_generateDocument = false;
  wxString m_configFile;

 private:
  void OnButtonConfigOpenClick(wxCommandEvent& event);
  void OnCheckboxGentidydocClick(wxCommandEvent& event);
  void OnButtonOptionClick(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  wxDECLARE_DYNAMIC_CLASS(dlgHtmlTidy);
  wxDECLARE_EVENT_TABLE();
};
