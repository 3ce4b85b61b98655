// The sort options dialog: edits a copy of the sort settings through validators and keeps
// how its two collapsible panes were left.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

#include "qmGNUSortData.h"
#include "Sort/qmSortOptionsState.h"

class wxCheckBox;
class wxChoice;
class wxCollapsiblePane;
class wxCollapsiblePaneEvent;
class wxTextCtrl;

class dlgAdvancedGNUSortOptions : public wxDialog {
 public:
  enum {
    ID_SORT_SCOPE = 10194,
    ID_MERGE = 10195,
    ID_USE_ENTIRE_LINE = 10196,
    ID_OPTIONS_PANE = 10199,
    ID_DELIMITER = 10204,
    ID_LOCALE = 10206,
    ID_KEYS_PANE = 10208,
    ID_OUTPUT_NEW_FILE = 10209,
  };

  dlgAdvancedGNUSortOptions();
  dlgAdvancedGNUSortOptions(wxWindow* parent, wxWindowID id = 10193,
                            const wxString& caption = _("Advanced Sort Options"),
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  bool Create(wxWindow* parent, wxWindowID id = 10193, const wxString& caption = _("Advanced Sort Options"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();
  void EnableWindows();

  // The settings the controls edit; the caller fills them before ShowModal and reads them
  // after wxID_OK.
  qmGNUSortData workingSettings;

  // Controls the handlers use (public for the dialog's tests).
  wxChoice* scopeChoice = nullptr;
  wxCheckBox* outputNewFileCheck = nullptr;
  wxCheckBox* mergeCheck = nullptr;
  wxCollapsiblePane* optionsPane = nullptr;
  wxCheckBox* delimiterCheck = nullptr;
  wxTextCtrl* delimiterText = nullptr;
  wxCheckBox* localeCheck = nullptr;
  wxChoice* localeChoice = nullptr;
  wxCheckBox* entireLineCheck = nullptr;
  wxCollapsiblePane* keysPane = nullptr;

 private:
  qmSortOptionsState ReadState() const;
  void ApplyState(const qmSortOptionsState& state);

  void OnInitDialog(wxInitDialogEvent& event);
  void OnComboboxSortSelected(wxCommandEvent& event);
  void OnCheckboxOutputNewFileClick(wxCommandEvent& event);
  void OnCheckboxMergeClick(wxCommandEvent& event);
  void OnCheckboxGlobalDelimiterClick(wxCommandEvent& event);
  void OnCheckboxGlobalLocaleClick(wxCommandEvent& event);
  void OnCheckboxUseLineAsKeyClick(wxCommandEvent& event);
  void OnCollapsiblepaneKeysPaneChanged(wxCollapsiblePaneEvent& event);
  void OnOkClick(wxCommandEvent& event);

  wxDECLARE_DYNAMIC_CLASS(dlgAdvancedGNUSortOptions);
  wxDECLARE_EVENT_TABLE();
};
