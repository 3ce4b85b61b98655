// The modeless "Compare Files/Folders" dialog: what to compare (files or folders, two or three),
// how (text, binary, smart binary, the ignore options, recursion, a document's working copy
// against its file, the selected text of open documents) and the paths, each row with its
// history. Compare checks the input, records the options and the histories, and posts the
// request to the parent window; Cancel posts a cancel. The parent destroys the dialog on either.
#pragma once

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/intl.h>

#include <cstdint>

#include "qmDialog.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxStaticBox;
class wxStaticText;

// Splits a path history at every "|", keeping the empty pieces but one after a final "|".
wxArrayString qmSplitCompareHistory(const wxString& history);
// The new history of a row: the path, then the first five entries that differ from it, joined
// by "|".
wxString qmRecordCompareHistory(const wxString& path, const wxArrayString& history);

class dlgCmpFiles : public qmDialog {
 public:
  dlgCmpFiles() { Init(); }
  dlgCmpFiles(wxWindow* parent, int programKind, wxWindowID id = 10105,
              const wxString& caption = wxGetTranslation("Compare Files/Folders"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, int programKind, wxWindowID id, const wxString& caption, const wxPoint& pos,
              const wxSize& size, long style);
  void Init();
  void CreateControls();

  // The option word and the histories into the controls.
  void LoadSaveSetting();
  // The option word from the controls and the histories, into the settings.
  void SaveSetting();
  void LoadFileFolderHistory();
  void SaveFileFolderHistory();
  void DisableByCompareMode();
  void DisableByTwoOrThreeWayCompare();
  void DisableByFileCompareType();
  // Whether the path names an open document whose first view has selected text.
  bool CreateHighlitedTextFile(const wxString& path);
  // The option word the controls give.
  uint32_t OptionsFromControls() const;

  void OnCompareMode(wxCommandEvent& event);
  void OnTwoOrThreeWay(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnTemporaryFile(wxCommandEvent& event);
  void OnFileCompareType(wxCommandEvent& event);
  void OnCompare(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name) { (void)name; return wxNullBitmap; }
  wxIcon GetIconResource(const wxString& name) { (void)name; return wxNullIcon; }

  // 0 a configured program, 1 a full edition, 2 the companion program, 3 a beta of the full one.
  int m_programKind = 0;
  bool m_fileMode = true;
  wxString m_firstPath, m_secondPath, m_thirdPath;
  int32_t m_option = 0;
  wxArrayString m_fileHistory[3];
  wxArrayString m_folderHistory[3];

  wxRadioButton* m_file = nullptr;
  wxRadioButton* m_folder = nullptr;
  wxRadioButton* m_twoWay = nullptr;
  wxRadioButton* m_threeWay = nullptr;
  wxStaticBox* m_pathsBox = nullptr;
  wxStaticText* m_pathLabels[3] = {nullptr, nullptr, nullptr};
  wxComboBox* m_paths[3] = {nullptr, nullptr, nullptr};
  wxButton* m_browse[3] = {nullptr, nullptr, nullptr};
  wxCheckBox* m_temporaryFile = nullptr;
  wxCheckBox* m_highlighted = nullptr;
  wxRadioButton* m_text = nullptr;
  wxRadioButton* m_binary = nullptr;
  wxRadioButton* m_smartBinary = nullptr;
  wxCheckBox* m_ignoreCase = nullptr;
  wxCheckBox* m_ignoreSpaces = nullptr;
  wxCheckBox* m_ignoreBlankLines = nullptr;
  wxCheckBox* m_ignoreLineTerminators = nullptr;
  wxCheckBox* m_recursive = nullptr;

 private:
  void EnableRow(int row, bool enable);
  void EnableIgnoreBoxes(bool enable);
  wxString& PathMember(int row);
  // Posts the dialog's answer to its parent and hides it.
  void Answer(int id, wxClientData* record);
  // While the dialog first opens in folder mode the request's paths lead the folder lists.
  bool offerPathsInFolderMode_ = false;

  wxDECLARE_DYNAMIC_CLASS(dlgCmpFiles);
  wxDECLARE_EVENT_TABLE();
};
