// The Artistic Style options asked before each reformat: ten indentation boxes with the two
// indentation limits, the formatting choices, the bracket style and the language mode,
// "&Reformat" and "Cancel". The dialog turns its controls into a bit set and an option list and
// back; its caller stores them with the limits, style and mode and builds the run from them.
#pragma once

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/intl.h>

#include <cstdint>

#include "qmAstyleRun.h"

class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

#define SYMBOL_ARTISTICSTYLE_STYLE (wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL)
#define SYMBOL_ARTISTICSTYLE_IDNAME 10462
#define SYMBOL_ARTISTICSTYLE_SIZE wxSize(400, 300)

class ArtisticStyle : public wxDialog {
  wxDECLARE_DYNAMIC_CLASS(ArtisticStyle);
  wxDECLARE_EVENT_TABLE();

 public:
  ArtisticStyle();
  ArtisticStyle(wxWindow* parent, wxWindowID id = SYMBOL_ARTISTICSTYLE_IDNAME, const wxString& caption = _("Artistic Style"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = SYMBOL_ARTISTICSTYLE_SIZE,
                long style = SYMBOL_ARTISTICSTYLE_STYLE);
  bool Create(wxWindow* parent, wxWindowID id = SYMBOL_ARTISTICSTYLE_IDNAME, const wxString& caption = _("Artistic Style"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = SYMBOL_ARTISTICSTYLE_SIZE,
              long style = SYMBOL_ARTISTICSTYLE_STYLE);
  // Every control reference empty.
  void Init();
  void CreateControls();

  // Checks the indentation box of every set bit of m_options (a clear bit leaves its box) and
  // sets the formatting controls from the first seven entries of m_optionList; an empty or
  // missing entry leaves its control as it is.
  void LoadIndentFormattingSetting();
  // m_options and m_optionList from the controls.
  void SaveIndentFormattingSetting();
  // The controls as a run reads them.
  qmAstyleChoice Chosen() const;

  // Checks the two indentation limits; when they hold, saves the controls and ends with OK.
  void OnButtonReformatClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxCheckBox* m_indentBoxes[qmAstyleIndentCount];
  wxTextCtrl* m_maxIndent;
  wxTextCtrl* m_minIndent;
  wxComboBox* m_brackets;
  wxCheckBox* m_breakBlocks;
  wxComboBox* m_breakBlocksCombo;
  wxCheckBox* m_breakElseIf;
  wxComboBox* m_padding;
  wxCheckBox* m_keepOneLineStatements;
  wxCheckBox* m_keepOneLineBlocks;
  wxComboBox* m_style;
  wxComboBox* m_mode;
  uint32_t m_options;
  wxArrayString m_optionList;
};
