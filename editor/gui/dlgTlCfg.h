// The tool configuration: the user tools or the project tools of the main window, each with its
// menu name, command line, folder, toolbar picture and what is saved before and done with the
// output. The dialog edits copies of the window's records; OK (after a change) and Apply hand
// the list, in list order, back to the window, which rebuilds its menu and stores it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ToolData.h"
#include "qmDialog.h"

class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxNotebook;
class wxRadioBox;
class wxTextCtrl;

class dlgTlCfg : public qmDialog {
 public:
  dlgTlCfg() { Init(); }
  dlgTlCfg(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxSize(600, 600), long style = wxDEFAULT_DIALOG_STYLE);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(600, 600), long style = wxDEFAULT_DIALOG_STYLE);
  void Init();
  void CreateControls();

  // 0 the user tools (the default), 1 the project tools; before the dialog is shown.
  void SetToolType(int type) { m_toolType = type; }
  int GetToolType() const { return m_toolType; }
  // Where the Browse buttons ask for a path (given the selector's title; an empty answer is a
  // cancelled choice); none: the toolkit's file and folder selectors.
  using PathChooser = std::function<wxString(const wxString& title)>;
  static void SetPathChooser(PathChooser chooser);

  wxNotebook* m_notebook = nullptr;
  wxTextCtrl* m_name = nullptr;
  wxTextCtrl* m_cmdLine = nullptr;
  wxButton* m_browseCmdLine = nullptr;
  wxTextCtrl* m_wrkDirectory = nullptr;
  wxButton* m_browseWrkDirectory = nullptr;
  wxTextCtrl* m_bmpPath = nullptr;
  wxButton* m_browseBmpPath = nullptr;
  wxRadioBox* m_saveFiles = nullptr;
  wxCheckBox* m_showConsole = nullptr;
  wxCheckBox* m_captureOP = nullptr;
  wxRadioBox* m_capture = nullptr;
  wxRadioBox* m_replaceSelText = nullptr;
  wxButton* m_insert = nullptr;
  wxButton* m_copy = nullptr;
  wxButton* m_delete = nullptr;
  wxListCtrl* m_list = nullptr;
  wxButton* m_up = nullptr;
  wxButton* m_down = nullptr;
  wxButton* m_apply = nullptr;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnBrowseCmdLine(wxCommandEvent& event);
  void OnBrowseWrkDirectory(wxCommandEvent& event);
  void OnBrowseToolbarIcon(wxCommandEvent& event);
  void OnRadioSaveFiles(wxCommandEvent& event);
  void OnCaptureOutput(wxCommandEvent& event);
  void OnOutputHandling(wxCommandEvent& event);
  void OnReplaceSelText(wxCommandEvent& event);
  void OnInsertTool(wxCommandEvent& event);
  void OnCopyTool(wxCommandEvent& event);
  void OnDeleteTool(wxCommandEvent& event);
  void OnToolSelected(wxListEvent& event);
  void OnToolMoveUp(wxCommandEvent& event);
  void OnToolMoveDown(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  void OnApplyClick(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  void OnNotify(wxCommandEvent& event);

  // The fields into the tool whose settings they show, and its entry relabelled.
  void SaveLastSelectedItem();
  // The tool list from the list's entries, top to bottom.
  void SaveToolData();
  void EnableDisableAllControls(bool enable);
  void DisplayToolSettings();
  // The selected entry's position, -1 when none.
  long SelectedPosition() const;
  ToolData* RecordAt(long position) const;
  ToolData* SelectedRecord() const;
  void InsertEntry(long position, ToolData* record);
  // Selects the entry and runs the selection handling once.
  void SelectEntry(long position);
  void ToolSelectedAt(long position);
  // The selected tool one place up (-1) or down (1), its fields with it.
  void MoveSelected(long step);
  // The list to the main window: its project tools for type 1, else its user tools.
  void HandOver();
  void DisableAddingAtLimit();
  // A path chosen for a Browse button into the selected tool and the field beside the button.
  void TakeBrowsedPath(wxString path, wxTextCtrl* field, void (ToolData::*set)(wxString));

  int m_toolType = 0;
  long m_lastSelected = -1;
  bool m_selecting = false;
  std::vector<ToolData*> m_toolList;
  // The records the entries carry: copies of the window's tools and the tools made here.
  std::vector<std::unique_ptr<ToolData>> m_records;

  wxDECLARE_DYNAMIC_CLASS(dlgTlCfg);
  wxDECLARE_EVENT_TABLE();
};
