// The themed drop-down choice: our own control with the choice's interface and wxEVT_CHOICE,
// painted whole (field, arrow boxes, label shortened with "...", one-pixel frame in the focus
// or border colour); its list is a pop-up menu opened by a click or a key.
#pragma once
#include <wx/ctrlsub.h>

#include <vector>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korChoice : public wxControlWithItems, public ThemableControl {
 public:
  korChoice();
  korChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, int count,
            const wxString choices[], long style = 0);
  korChoice(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, int count,
            const wxString choices[], long style = 0);
  korChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, const wxArrayString& choices,
            long style = 0);
  korChoice(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
            const wxArrayString& choices, long style = 0);
  ~korChoice() override;

  void ApplyTheme() override { Refresh(false); }
  ThemeProperty* GetThemeProperty() override { return &property_; }

  // The choice's interface.
  unsigned int GetCount() const override { return static_cast<unsigned int>(items_.size()); }
  wxString GetString(unsigned int n) const override;
  void SetString(unsigned int n, const wxString& text) override;
  int GetSelection() const override { return selection_; }
  void SetSelection(int n) override;

  // Paints any choice-like control: field, arrows, label and (with `frame`) the frame.
  static void Paint(wxDC& dc, ThemePropertyComboBox& property, wxControlWithItems* control, bool frame);
  // The two arrow heads in `area`.
  static void PaintButton(wxDC& dc, const wxRect& area, const wxColour& colour);
  // The boxes PaintButton fills (upper, lower), relative to the area, each of odd width.
  static void ArrowBoxes(const wxSize& area, wxRect& upper, wxRect& lower);

  // Opens the list under the control; a pick that changes the selection sends wxEVT_CHOICE.
  void ShowList();

 protected:
  int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                    wxClientDataType type) override;
  void DoClear() override;
  void DoDeleteOneItem(unsigned int n) override;
  void DoSetItemClientData(unsigned int n, void* clientData) override { clientData_[n] = clientData; }
  void* DoGetItemClientData(unsigned int n) const override { return clientData_[n]; }
  wxSize DoGetBestSize() const override;

 private:
  void Init(const wxArrayString& choices);
  // Selects and sends wxEVT_CHOICE when the selection changes.
  void SelectByUser(int n);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
  void OnFocus(wxFocusEvent& event);
  void OnWindowDestroy(wxWindowDestroyEvent& event);

  ThemePropertyComboBox property_;
  std::vector<wxString> items_;
  std::vector<void*> clientData_;
  int selection_ = wxNOT_FOUND;

  wxDECLARE_DYNAMIC_CLASS(korChoice);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
