// The colour picker: one RGB colour composed from spin controls, a hexadecimal field, a list of
// named colours, sixteen custom colour slots, the system colour panel or an eyedropper that
// samples the screen, written as text in one of four notations for the editor or the clipboard.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/icon.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "qmColorNames.h"
#include "qmDialog.h"

// One image of the whole screen: width x height pixels of 4 bytes red, green, blue, alpha, rows
// from the top down without gaps.
struct ScreenColorData {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
};
// A new snapshot of the screen, owned by the caller (free the pixels with delete[], then the
// record); a record of no pixels when the screen could not be read.
ScreenColorData* GetScreenColorData();
// The four bytes under the dropper's tip for the pointer at (x, y): the pixel 6 right of and 26
// below it; zeros without a snapshot or when that pixel lies outside it.
uint32_t SampleScreenColor(const ScreenColorData* data, int x, int y);

class dlgSelectColor : public qmDialog {
 public:
  enum {
    ID_DLGSELECTCOLOR = 10238,
    ID_LINE_HEAD1 = 10239,
    ID_LABEL_RRGGBB = 10240,
    ID_LINE_HEAD2 = 10241,
    ID_LABEL_NAMED = 10242,
    ID_LINE_HEAD3 = 10243,
    ID_STATIC_CUSTOM = 10244,
    ID_SOURCE_COLOR = 10245,
    ID_CUSTOM_LA = 10246,
    ID_CUSTOM_RA = 10247,
    ID_RRGGBB = 10248,
    ID_NAME = 10249,
    ID_WEBCOLORS = 10250,
    ID_LINE_TOP = 10251,
    ID_SQUARE_RED = 10252,
    ID_RED = 10253,
    ID_SQUARE_GREEN = 10254,
    ID_GREEN = 10255,
    ID_SQUARE_BLUE = 10256,
    ID_BLUE = 10257,
    ID_RGB_LA = 10258,
    ID_RGB_RA = 10259,
    ID_NEAREST = 10260,
    ID_SWAP = 10261,
    ID_SAVE = 10262,
    ID_LINE_OUTPUT1 = 10263,
    ID_LABEL_OUTPUT = 10264,
    ID_LINE_OUTPUT2 = 10265,
    ID_EDITOR = 10266,
    ID_CLIPBOARD = 10267,
    ID_FMT_DECIMAL = 10268,
    ID_FMT_HEX = 10269,
    ID_FMT_HTML = 10270,
    ID_FMT_RGB = 10271,
    ID_LABEL_COLOR = 10272,
    ID_OUTPUT = 10273,
    ID_QUOTES = 10274,
    ID_CLOSE = 10275,
  };
  static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

  dlgSelectColor() { Init(); }
  dlgSelectColor(wxWindow* parent, bool fromToolsCommand, wxWindowID id = ID_DLGSELECTCOLOR,
                 const wxString& caption = _("Select Color"), const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = kStyle);
  dlgSelectColor(wxWindow* parent, wxWindowID id, const wxString& caption = _("Select Color"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);
  ~dlgSelectColor() override;

  bool Create(wxWindow* parent, wxWindowID id = ID_DLGSELECTCOLOR, const wxString& caption = _("Select Color"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);
  void Init();
  void CreateControls();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name);
  wxIcon GetIconResource(const wxString& name);

  // ---- colour model ----
  static long long Hex2Dec(const wxString& digits) { return qmColorHex2Dec(digits.ToStdWstring()); }
  static void ColourToDword(const wxString& cssText, uint32_t& packed) {
    packed = qmColourToDword(cssText.ToStdWstring());
  }
  int FindKnownColor(unsigned char red, unsigned char green, unsigned char blue);
  void UpdateColorList();
  void UpdateColors(unsigned long long source, bool unused);
  void SetDataOnControl();
  wxString FormatColor();

  // ---- settings and custom colours ----
  void LoadSetting();
  void SaveSetting();
  static wxString GetCustomColor(wxString text, wxString& name, unsigned char& red, unsigned char& green,
                                 unsigned char& blue);
  static wxString GetCustomColor(wxString text, wxString& piece);
  bool WriteCustomColor(wxString name, unsigned char red, unsigned char green, unsigned char blue);
  bool DeleteCustomColors(wxArrayString& names, unsigned char red, unsigned char green, unsigned char blue);
  void GetCustomColors();
  void CustomColorLRA(int slot);
  // The slot text form of the sixteen slots: "#RRGGBB|" sixteen times.
  wxString CustomSlotsText() const;

  // ---- handlers ----
  void OnChangeR(wxCommandEvent& event) { OnChangeComponent(event, ID_RED, iRed_); }
  void OnChangeG(wxCommandEvent& event) { OnChangeComponent(event, ID_GREEN, iGreen_); }
  void OnChangeB(wxCommandEvent& event) { OnChangeComponent(event, ID_BLUE, iBlue_); }
  void OnChangeRRGGBB(wxCommandEvent& event);
  void OnSelChangeName(wxCommandEvent& event);
  void OnWebColors(wxCommandEvent& event);
  void OnRgbRA(wxCommandEvent& event);
  void OnRgbLA(wxCommandEvent& event);
  void OnSwapRedAndBlue(wxCommandEvent& event);
  void OnNearestColour(wxCommandEvent& event);
  void UpCustomColorRA(wxCommandEvent& event);
  void DownCustomColorLA(wxCommandEvent& event);
  void OnStaticCustomButton(wxMouseEvent& event);
  void CustomButton();
  void OnDecUpdateOutput(wxCommandEvent&) { SetNotation(ID_FMT_DECIMAL); }
  void OnHexUpdateOutput(wxCommandEvent&) { SetNotation(ID_FMT_HEX); }
  void OnHtmlUpdateOutput(wxCommandEvent&) { SetNotation(ID_FMT_HTML); }
  void OnRgbUpdateOutput(wxCommandEvent&) { SetNotation(ID_FMT_RGB); }
  void OnQuotesUpdateOutput(wxCommandEvent& event);
  void OnSaveColor(wxCommandEvent& event);
  void OnEditor(wxCommandEvent& event);
  void OnClipboard(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);
  void OnLButtonDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLButtonUp(wxMouseEvent& event);
  // Samples the pixel under the dropper's tip at the pointer's screen position.
  void UpdateColor();

  // ---- controls ----
  wxStaticBitmap* pPicker_ = nullptr;
  wxStaticText* pSwatch_ = nullptr;
  wxButton* pSlotBack_ = nullptr;
  wxButton* pSlotForward_ = nullptr;
  wxTextCtrl* pHexField_ = nullptr;
  wxComboBox* pNameList_ = nullptr;
  wxCheckBox* pWebOnly_ = nullptr;
  wxSpinCtrl* pRed_ = nullptr;
  wxSpinCtrl* pGreen_ = nullptr;
  wxSpinCtrl* pBlue_ = nullptr;
  wxButton* pAllDown_ = nullptr;
  wxButton* pAllUp_ = nullptr;
  wxToggleButton* pNearest_ = nullptr;
  wxToggleButton* pSwap_ = nullptr;
  wxButton* pSave_ = nullptr;
  wxButton* pEditor_ = nullptr;
  wxButton* pClipboard_ = nullptr;
  wxToggleButton* pFmtDecimal_ = nullptr;
  wxToggleButton* pFmtHex_ = nullptr;
  wxToggleButton* pFmtHtml_ = nullptr;
  wxToggleButton* pFmtRgb_ = nullptr;
  wxTextCtrl* pOutput_ = nullptr;
  wxCheckBox* pQuotes_ = nullptr;
  wxButton* pClose_ = nullptr;

  // ---- state ----
  std::array<wxColour, 16> clrCustomSlots_;
  bool bWebColorsOnly_ = false;
  knownColorArray arrCustomColors_;
  std::map<int, uint32_t> mapItemColors_;
  wxColourData* pColourData_ = nullptr;
  wxString strRRGGBB_;
  bool bUseQuotes_ = false;
  int iNameIndex_ = -1;
  bool bFmtHtml_ = false, bFmtHex_ = false, bFmtDecimal_ = false, bFmtRgb_ = false;
  uint32_t dwColor_ = 0;
  bool bPicking_ = false;
  bool bUpdating_ = false;
  bool bHexEditArmed_ = true;
  bool bFromToolsCommand_ = true;
  wxColourDialog* pColourDialog_ = nullptr;
  wxArrayString arrCustomColorTexts_;
  bool bSpinEventsOn_ = true;
  ScreenColorData* pScreenData_ = nullptr;
  int iRed_ = 0, iGreen_ = 0, iBlue_ = 0;

  // The custom slot the slot arrows last showed, for every picker of the program's run.
  static int iCustomColorNumber_;

 private:
  void OnChangeComponent(wxCommandEvent& event, int id, int& component);
  void SetNotation(int id);
  void FreeScreenData();
  // Ends a pick: the arrow cursor, the picker with its dropper, no snapshot.
  void EndPick();
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  std::vector<std::wstring> ListNames() const;
  qmColorNotation Notation() const;

  wxDECLARE_DYNAMIC_CLASS(dlgSelectColor);
  wxDECLARE_EVENT_TABLE();
};
