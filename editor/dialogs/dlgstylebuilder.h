// The CSS style builder: font and text properties, edges and positioning, and the background,
// picked or typed on three pages and turned into one CSS declaration list on OK, optionally in
// lower case and in double quotes, for the document or the clipboard. Every use starts from the
// same empty dialog: nothing is read from or written to the settings.
#pragma once

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "qmDialog.h"
#include "qmStyleText.h"

class StyleBuilder : public qmDialog {
 public:
  enum {
    ID_STYLEBUILDER = 10276,
    ID_NOTEBOOK = 10277,
    ID_PAGE_FONT = 10278,
    ID_COMBO_SYSFONT = 10279,
    ID_BUTTON_FONT_SYSFONT = 10280,
    ID_COMBO_FONTFAMILY = 10281,
    ID_BUTTON_FONT_FAMILYB = 10282,
    ID_BUTTON_FONT_FAMILY = 10283,
    ID_COMBO_TEXTCOLOR = 10284,
    ID_BUTTON_FONT_COLORB = 10285,
    ID_BUTTON_FONT_COLOR = 10286,
    ID_COMBO_FONTSTYLE = 10340,
    ID_BUTTON_FONT_STYLE = 10341,
    ID_COMBO_FONTSIZE = 10342,
    ID_COMBO_FONTSIZE_UNIT = 10343,
    ID_BUTTON_FONT_SIZE = 10344,
    ID_COMBO_FONTVARIANT = 10345,
    ID_BUTTON_FONT_VARIANT = 10346,
    ID_COMBO_FONTWEIGHT = 10347,
    ID_BUTTON_FONT_WEIGHT = 10348,
    ID_COMBO_FONTSTRETCH = 10349,
    ID_BUTTON_FONT_STRECH = 10350,
    ID_COMBO_TEXTINDENT = 10351,
    ID_COMBO_TEXTINDENT_UNIT = 10355,
    ID_BUTTON_INDENT = 10401,
    ID_COMBO_TEXTALIGN = 10402,
    ID_BUTTON_FONT_ALIGN = 10403,
    ID_COMBO_DECORATION = 10404,
    ID_BUTTON_FONT_DECORATION = 10405,
    ID_COMBO_CAPITALIZATION = 10406,
    ID_BUTTON_FONT_CAPITAL = 10407,
    ID_PAGE_EDGES = 10408,
    ID_TEXT_MARGIN_TOP = 10409,
    ID_COMBO_MARGIN_TOP_UNIT = 10410,
    ID_TEXT_MARGIN_RIGHT = 10411,
    ID_COMBO_MARGIN_RIGHT_UNIT = 10412,
    ID_TEXT_MARGIN_BOTTOM = 10413,
    ID_COMBO_MARGIN_BOTTOM_UNIT = 10414,
    ID_TEXT_MARGIN_LEFT = 10415,
    ID_COMBO_MARGIN_LEFT_UNIT = 10416,
    ID_TEXT_PADDING_TOP = 10417,
    ID_COMBO_PADDING_TOP_UNIT = 10418,
    ID_TEXT_PADDING_RIGHT = 10419,
    ID_COMBO_PADDING_RIGHT_UNIT = 10420,
    ID_TEXT_PADDING_BOTTOM = 10421,
    ID_COMBO_PADDING_BOTTOM_UNIT = 10422,
    ID_TEXT_PADDING_LEFT = 10423,
    ID_COMBO_PADDING_LEFT_UNIT = 10425,
    ID_COMBO_POSITION_MODE = 10426,
    ID_TEXT_ZINDEX = 10427,
    ID_TEXT_POSITION_TOP = 10428,
    ID_COMBO_POSITION_TOP_UNIT = 10804,
    ID_TEXT_POSITION_WIDTH = 10430,
    ID_COMBO_POSITION_WIDTH_UNIT = 10431,
    ID_TEXT_POSITION_LEFT = 10437,
    ID_COMBO_POSITION_LEFT_UNIT = 10805,
    ID_TEXT_POSITION_HEIGHT = 10439,
    ID_COMBO_POSITION_HEIGHT_UNIT = 10496,
    ID_COMBO_PAGEBREAK_BEFORE = 10497,
    ID_COMBO_PAGEBREAK_INSIDE = 10498,
    ID_COMBO_PAGEBREAK_AFTER = 10499,
    ID_PAGE_BACKGROUND = 10500,
    ID_COMBO_BACKCOLOR = 10501,
    ID_BUTTON_BACK_COLOR = 10502,
    ID_TEXT_BACKIMAGE = 10503,
    ID_BUTTON_BACK_IMAGE = 10508,
    ID_COMBO_BACKTILING = 10509,
    ID_BUTTON_BACK_TILE = 10510,
    ID_COMBO_BACKSCROLLING = 10518,
    ID_BUTTON_BACK_SCROLL = 10519,
    ID_COMBO_BACKHOR = 10525,
    ID_COMBO_BACKHOR_UNIT = 10526,
    ID_BUTTON_BACK_HOR = 10527,
    ID_COMBO_BACKVER = 10528,
    ID_COMBO_BACKVER_UNIT = 10539,
    ID_BUTTON_BACK_VER = 10540,
    ID_BUTTON_CSSONLINE = 10541,
    ID_COMBO_OUTPUT = 10542,
    ID_CHECK_EXPANDED = 10543,
    ID_CHECK_LOWERCASE = 10544,
    ID_CHECK_USEQUOTES = 10601,
  };
  static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;
  // The page "CSS2 Online Spec" opens.
  static const char* const kCss2SpecAddress;

  StyleBuilder() { Init(); }
  StyleBuilder(wxWindow* parent, wxWindowID id = ID_STYLEBUILDER, const wxString& caption = _("Style Builder"),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);
  ~StyleBuilder() override;

  bool Create(wxWindow* parent, wxWindowID id = ID_STYLEBUILDER, const wxString& caption = _("Style Builder"),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);
  void Init();
  void CreateControls();
  void InitDilogItem();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name);
  wxIcon GetIconResource(const wxString& name);

  // The declaration list of the controls, before lower-casing and without quotes.
  wxString GetStyle();
  // The suffix of a unit list entry; empty for any other index.
  static wxString GetUnit(int index) { return qmStyleUnit(index); }

  // ---- handlers ----
  void OnButtonFontSysfontClick(wxCommandEvent& event);
  void OnButtonFontFamilybClick(wxCommandEvent& event);
  void OnButtonFontfamilyClick(wxCommandEvent& event);
  void OnButtonFontColorbClick(wxCommandEvent& event);
  void OnButtonFontColorClick(wxCommandEvent& event);
  void OnButtonFontStyleClick(wxCommandEvent& event);
  void OnButtonFontSizeClick(wxCommandEvent& event);
  void OnButtonFontVariantClick(wxCommandEvent& event);
  void OnButtonFontWeightClick(wxCommandEvent& event);
  void OnButtonFontStrechClick(wxCommandEvent& event);
  void OnButtonIndentClick(wxCommandEvent& event);
  void OnButtonFontAlignClick(wxCommandEvent& event);
  void OnButtonFontDecorationClick(wxCommandEvent& event);
  void OnButtonFontCapitalClick(wxCommandEvent& event);
  void OnButtonBackColorClick(wxCommandEvent& event);
  void OnButtonBackImageClick(wxCommandEvent& event);
  void OnButtonBackTileClick(wxCommandEvent& event);
  void OnButtonBackScrollClick(wxCommandEvent& event);
  void OnButtonBackHorClick(wxCommandEvent& event);
  void OnButtonBackVerClick(wxCommandEvent& event);
  void OnButtonCssonlineClick(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  // Tab and Shift+Tab through the edge, position and image fields and from the OK button.
  void OnCharHook(wxKeyEvent& event);

  // ---- controls ----
  wxNotebook* m_notebook;
  wxComboBox* m_comboSystemFont;
  wxComboBox* m_comboFontFamily;
  wxComboBox* m_comboTextColor;
  wxComboBox* m_comboFontStyle;
  wxComboBox* m_comboFontSize;
  wxComboBox* m_comboFontSizeUnit;
  wxComboBox* m_comboFontVariant;
  wxComboBox* m_comboFontWeight;
  wxComboBox* m_comboFontStretch;
  wxComboBox* m_comboTextIndent;
  wxComboBox* m_comboTextIndentUnit;
  wxComboBox* m_comboTextAlign;
  wxComboBox* m_comboDecoration;
  wxComboBox* m_comboCapitalization;
  wxTextCtrl* m_textMarginTop;
  wxComboBox* m_comboMarginTopUnit;
  wxTextCtrl* m_textMarginRight;
  wxComboBox* m_comboMarginRightUnit;
  wxTextCtrl* m_textMarginBottom;
  wxComboBox* m_comboMarginBottomUnit;
  wxTextCtrl* m_textMarginLeft;
  wxComboBox* m_comboMarginLeftUnit;
  wxTextCtrl* m_textPaddingTop;
  wxComboBox* m_comboPaddingTopUnit;
  wxTextCtrl* m_textPaddingRight;
  wxComboBox* m_comboPaddingRightUnit;
  wxTextCtrl* m_textPaddingBottom;
  wxComboBox* m_comboPaddingBottomUnit;
  wxTextCtrl* m_textPaddingLeft;
  wxComboBox* m_comboPaddingLeftUnit;
  wxComboBox* m_comboPositionMode;
  wxTextCtrl* m_textZIndex;
  wxTextCtrl* m_textPositionTop;
  wxComboBox* m_comboPositionTopUnit;
  wxTextCtrl* m_textPositionWidth;
  wxComboBox* m_comboPositionWidthUnit;
  wxTextCtrl* m_textPositionLeft;
  wxComboBox* m_comboPositionLeftUnit;
  wxTextCtrl* m_textPositionHeight;
  wxComboBox* m_comboPositionHeightUnit;
  wxComboBox* m_comboPageBreakBefore;
  wxComboBox* m_comboPageBreakInside;
  wxComboBox* m_comboPageBreakAfter;
  wxComboBox* m_comboBackColor;
  wxTextCtrl* m_textBackImage;
  wxComboBox* m_comboBackTiling;
  wxComboBox* m_comboBackScrolling;
  wxComboBox* m_comboBackHorPosition;
  wxComboBox* m_comboBackHorUnit;
  wxComboBox* m_comboBackVerPosition;
  wxComboBox* m_comboBackVerUnit;
  wxComboBox* m_comboOutput;
  wxCheckBox* m_checkExpanded;
  wxCheckBox* m_checkLowercase;
  wxCheckBox* m_checkUseQuotes;

  // ---- results, read after OK ----
  wxString m_style;
  bool m_toEditor = false;

 private:
  // What the controls hold, as the generator reads them.
  qmStyleFields Fields() const;
  // The colour chosen in the toolkit's colour dialog as #RRGGBB into the list; nothing on cancel.
  void ChooseColorInto(wxComboBox* list);
  // Ends the dialog, shown modally or not, with this result.
  void End(int result);

  wxDECLARE_DYNAMIC_CLASS(StyleBuilder);
  wxDECLARE_EVENT_TABLE();
};
