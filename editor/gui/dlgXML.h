// The xmllint options asked before each run: 27 check boxes, six of them with a path or value
// beside them, "&Parse" and "Cancel". The dialog turns its boxes into one bit set and back; its
// caller stores the bits and texts and builds the run from the controls.
#pragma once

#include <cstdint>

#include "qmDialog.h"
#include "qmXmlLintRun.h"

class wxCheckBox;
class wxTextCtrl;

class dlgXML : public qmDialog {
 public:
  dlgXML() = default;
  dlgXML(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
         const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
  void CreateControls();

  // Checks every box whose bit is set in m_options; the others are left as they are.
  void LoadXmlLintOptions();
  // m_options from the checked boxes.
  void SaveHtmlLintOptions();
  // The checked bits and the six texts as the controls hold them.
  qmXmlLintChoice Chosen() const;
  // The box of one bit of qmXmlLintSwitches; null for a bit without one.
  wxCheckBox* Box(uint32_t bit) const;

  uint32_t m_options = 0;
  wxCheckBox* m_boxes[qmXmlLintSwitchCount] = {};
  wxTextCtrl* m_dtdLocation = nullptr;
  wxTextCtrl* m_reformatLocation = nullptr;
  wxTextCtrl* m_catalogLocation = nullptr;
  wxTextCtrl* m_relaxNgLocation = nullptr;
  wxTextCtrl* m_w3cXmlLocation = nullptr;
  wxTextCtrl* m_outputLocation = nullptr;

 private:
  uint32_t CheckedBits() const;
  wxDECLARE_DYNAMIC_CLASS(dlgXML);
};
