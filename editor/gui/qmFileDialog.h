// The editor's file dialog: the toolkit's file dialog with a panel of file options below the
// chooser. A save dialog offers the encoding and line terminator to write, the byte-order mark
// and hidden files; the choices go to the dialog's copy of the caller's options, which the
// caller takes back when the dialog is confirmed.
#pragma once

#include <memory>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include "ValueTextForms.h"

class qmFileDialogBase : public wxFileDialog {
 public:
  qmFileDialogBase() = default;
  qmFileDialogBase(wxWindow* parent, const wxString& message, const wxString& defaultDir, const wxString& defaultFile,
                   const wxString& wildcard, long style, const wxPoint& pos, const wxSize& size, const wxString& name,
                   const qmFileOptions* options)
      : wxFileDialog(parent, message, defaultDir, defaultFile, wildcard, style, pos, size, name) {
    if (options) m_fileOptions = *options;
  }
  qmFileOptions& GetFileOptions() { return m_fileOptions; }

 protected:
  qmFileOptions m_fileOptions;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(qmFileDialogBase);
};

// The controls of the save panel, handed to the dialog that fills them.
struct qmSavePanelControls {
  wxComboBox* encoding;
  wxComboBox* lineTerminator;
  wxCheckBox* showHidden;
  wxCheckBox* writeBOM;
};

class qmFileDialog : public qmFileDialogBase {
 public:
  static constexpr int kEncodingBaseId = 31102;
  static constexpr int kEncodingLastId = 31304;
  static constexpr int kLineTerminatorBaseId = 10000;

  qmFileDialog(wxWindow* parent, const wxString& message, const wxString& defaultDir, const wxString& defaultFile,
               const wxString& wildcard, long style, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, const wxString& name = wxFileDialogNameStr,
               const qmFileOptions* options = nullptr);

  int ShowModal() override;

  virtual void InitSaveControls(void* controls);
  virtual void UpdateSaveSettings(void* ignored);

  // The options panel as the dialog makes it when it is shown; made once.
  wxWindow* MakeOptionsPanel();
  void SetShowHiddenFiles(bool show);

  wxMenu* GetEncodingsMenu() { return m_encodingsMenu.get(); }
  wxMenu* GetLineTerminatorMenu() { return m_lineTerminatorMenu.get(); }
  // The encoding or line terminator of a menu command put into the options and the field.
  void ChooseEncoding(int commandId);
  void ChooseLineTerminator(int commandId);

 private:
  static wxWindow* CreateSaveControls(wxWindow* parent);

  std::unique_ptr<wxMenu> m_encodingsMenu;
  std::unique_ptr<wxMenu> m_lineTerminatorMenu;
  bool m_showHidden = false;
  qmSavePanelControls m_save = {nullptr, nullptr, nullptr, nullptr};

  wxDECLARE_ABSTRACT_CLASS(qmFileDialog);
};

class ExtraSavePanel : public wxPanel {
 public:
  explicit ExtraSavePanel(wxWindow* parent);

  wxComboBox* m_encoding = nullptr;
  wxComboBox* m_lineTerminator = nullptr;
  wxCheckBox* m_showHidden = nullptr;
  wxCheckBox* m_writeBOM = nullptr;

 private:
  // The nearest file dialog among the panel's ancestors.
  qmFileDialog* Owner() const;
  void OnShowHiddenClick(wxCommandEvent& event);
  void OnEncoding(wxCommandEvent& event);
  void OnLineTerminator(wxCommandEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnDropDown(wxCommandEvent& event);
  void PopUpMenuOf(int fieldId);
};
