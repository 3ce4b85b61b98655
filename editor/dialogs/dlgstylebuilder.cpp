/*
 * Builds a three-page notebook of CSS properties and turns what the user enters into one style
 * text for the caller. The constructor runs Init, Create and InitDilogItem in that order: pointers
 * are cleared, controls are built, then the lists are filled. On OK, Fields takes a snapshot of
 * the controls, GetStyle has qmStyleText turn it into text, and OnOkClick applies case and quotes
 * and keeps the result in m_style, with the chosen destination in m_toEditor. Several lists are
 * read by index and not by text, so the order of their entries is part of the data passed on. Tab
 * movement among the text fields is steered by hand in OnCharHook.
 */
#include "dlgstylebuilder.h"

#include <initializer_list>
#include <utility>

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "dlgScripts.h"
#include "qmMain.h"

// Both ways of showing the specification use this address: the main window's help when there is
// one, else the system browser.
const char* const StyleBuilder::kCss2SpecAddress = "https://www.w3.org/TR/CSS2/";

namespace {

// The units every unit list offers, in the order of their suffixes.
const char* const kStyleBuilderUnits[] = {"%", "px", "pt", "mm", "cm", "in", "em", "ex"};

// Sizer border in pixels. The static boxes placed directly on a page use twice this value, apart
// from Margins and Padding, which sit side by side in a sizer that has a border of its own.
const int kStyleBuilderBorder = 5;

// The list stays editable because wxCB_READONLY is not set, so a value that is not among the
// choices can be typed or set by a chooser. It starts empty, and a width of -1 leaves the size to
// the toolkit.
wxComboBox* StyleList(wxWindow* parent, int id, int width = -1) {
  return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), wxArrayString(),
                        wxCB_DROPDOWN);
}

// A unit list: 70 pixels wide, or wider where the theme's drop-down button leaves too little
// room for a unit.
wxComboBox* UnitList(wxWindow* parent, int id) {
  // The 70 pixels are a lower bound, checked against the theme on the next lines.
  wxComboBox* list = StyleList(parent, id, 70);
  // Three wide letters stand in for the longest unit, which has two, so there is a little room to
  // spare. GetSizeFromTextSize adds the borders and the drop-down button to that text width.
  const int fitting = list->GetSizeFromTextSize(list->GetTextExtent("mmm").x).x;
  // Sizers honour the minimum size, so this is what widens the list in the layout. If 92 pixels
  // are needed the minimum becomes 92; if 64 are needed the list stays at 70. The -1 leaves the
  // height alone.
  if (fitting > 70) list->SetMinSize(wxSize(fitting, -1));
  return list;
}

// A plain single-line field that does not ask for Tab itself. CreateControls binds OnCharHook to
// the fields it makes here, and a new field needs adding to that loop to get the same treatment.
wxTextCtrl* StyleField(wxWindow* parent, int id, int width = -1) {
  return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1));
}

// Labels share wxID_STATIC, so a single one cannot be looked up by its id.
wxStaticText* StyleLabel(wxWindow* parent, const wxString& text) {
  return new wxStaticText(parent, wxID_STATIC, text);
}

// The buttons look alike; only the id ties one to its handler in the event table, and so to the
// value it clears.
wxButton* StyleResetButton(wxWindow* parent, int id) { return new wxButton(parent, id, _("reset")); }

// Opens a chooser for the value beside it. The fixed width of 40 keeps the button narrow next to a
// growing value cell.
wxButton* StyleMoreButton(wxWindow* parent, int id) {
  return new wxButton(parent, id, _("..."), wxDefaultPosition, wxSize(40, -1));
}

// Appends without clearing first, so a second call on the same list would double its entries. The
// choices are not passed through translation, as most of them are CSS keywords that go into the
// style as they are.
void AppendStyleChoices(wxComboBox* list, std::initializer_list<const char*> choices) {
  for (const char* choice : choices) list->Append(choice);
}

// A value control, and beside it a unit list or a button, in one cell.
wxBoxSizer* StyleCell(wxWindow* value, wxWindow* beside = nullptr) {
  // The sizer is returned without an owner; the caller must add it to another sizer, which then
  // takes it over.
  auto* cell = new wxBoxSizer(wxHORIZONTAL);
  // Proportion 1 gives the value all spare width, while the control beside it keeps its own size.
  cell->Add(value, 1, wxALIGN_CENTER_VERTICAL, 0);
  if (beside) cell->Add(beside, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kStyleBuilderBorder);
  return cell;
}

// One row of a three-column grid: label, value cell that grows, button (or nothing).
void StyleRow(wxGridBagSizer* grid, int row, wxWindow* label, wxSizer* cell, wxWindow* button) {
  // Grid bag cells are addressed by position and two items may not share one, so the caller must
  // pass a row not used yet. The value cell can only grow once the caller has made column 1
  // growable.
  grid->Add(label, wxGBPosition(row, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
  grid->Add(cell, wxGBPosition(row, 1), wxDefaultSpan, wxEXPAND | wxALL, kStyleBuilderBorder);
  // Without a button, column 2 of the row simply stays empty.
  if (button)
    grid->Add(button, wxGBPosition(row, 2), wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
}

// Takes up a whole row number of its own, spanning all three columns, so the caller must count it
// like a normal row.
void StyleLineRow(wxGridBagSizer* grid, int row, wxWindow* parent) {
  grid->Add(new wxStaticLine(parent, wxID_STATIC), wxGBPosition(row, 0), wxGBSpan(1, 3), wxEXPAND | wxALL,
            kStyleBuilderBorder);
}

}  // namespace

// Registers the class with the toolkit's run-time type information, which can create objects by
// class name and therefore needs a default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(StyleBuilder, qmDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(StyleBuilder, qmDialog)
  EVT_BUTTON(ID_BUTTON_FONT_SYSFONT, StyleBuilder::OnButtonFontSysfontClick)
  EVT_BUTTON(ID_BUTTON_FONT_FAMILYB, StyleBuilder::OnButtonFontFamilybClick)
  EVT_BUTTON(ID_BUTTON_FONT_FAMILY, StyleBuilder::OnButtonFontfamilyClick)
  EVT_BUTTON(ID_BUTTON_FONT_COLORB, StyleBuilder::OnButtonFontColorbClick)
  EVT_BUTTON(ID_BUTTON_FONT_COLOR, StyleBuilder::OnButtonFontColorClick)
  EVT_BUTTON(ID_BUTTON_FONT_STYLE, StyleBuilder::OnButtonFontStyleClick)
  EVT_BUTTON(ID_BUTTON_FONT_SIZE, StyleBuilder::OnButtonFontSizeClick)
  EVT_BUTTON(ID_BUTTON_FONT_VARIANT, StyleBuilder::OnButtonFontVariantClick)
  EVT_BUTTON(ID_BUTTON_FONT_WEIGHT, StyleBuilder::OnButtonFontWeightClick)
  EVT_BUTTON(ID_BUTTON_FONT_STRECH, StyleBuilder::OnButtonFontStrechClick)
  EVT_BUTTON(ID_BUTTON_INDENT, StyleBuilder::OnButtonIndentClick)
  EVT_BUTTON(ID_BUTTON_FONT_ALIGN, StyleBuilder::OnButtonFontAlignClick)
  EVT_BUTTON(ID_BUTTON_FONT_DECORATION, StyleBuilder::OnButtonFontDecorationClick)
  EVT_BUTTON(ID_BUTTON_FONT_CAPITAL, StyleBuilder::OnButtonFontCapitalClick)
  EVT_BUTTON(ID_BUTTON_BACK_COLOR, StyleBuilder::OnButtonBackColorClick)
  EVT_BUTTON(ID_BUTTON_BACK_IMAGE, StyleBuilder::OnButtonBackImageClick)
  EVT_BUTTON(ID_BUTTON_BACK_TILE, StyleBuilder::OnButtonBackTileClick)
  EVT_BUTTON(ID_BUTTON_BACK_SCROLL, StyleBuilder::OnButtonBackScrollClick)
  EVT_BUTTON(ID_BUTTON_BACK_HOR, StyleBuilder::OnButtonBackHorClick)
  EVT_BUTTON(ID_BUTTON_BACK_VER, StyleBuilder::OnButtonBackVerClick)
  EVT_BUTTON(ID_BUTTON_CSSONLINE, StyleBuilder::OnButtonCssonlineClick)
  EVT_BUTTON(wxID_OK, StyleBuilder::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, StyleBuilder::OnCancelClick)
wxEND_EVENT_TABLE()
// clang-format on

StyleBuilder::StyleBuilder(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
  // Must come before Create: run afterwards, it would wipe the control pointers that
  // CreateControls has just stored.
  Init();
  Create(parent, id, caption, pos, size, style);
  // Dereferences the controls without checks, so it has to follow Create. Create itself does not
  // fill the lists; two-step construction must make this call as well.
  InitDilogItem();
}

// The control pointers own nothing: the controls are child windows, which the toolkit destroys
// together with the dialog.
StyleBuilder::~StyleBuilder() = default;

// Gives the members a known state before any window exists. The empty m_style and false m_toEditor
// are also what a caller finds when the dialog ends without OK.
void StyleBuilder::Init() {
  m_notebook = nullptr;
  m_comboSystemFont = m_comboFontFamily = m_comboTextColor = m_comboFontStyle = nullptr;
  m_comboFontSize = m_comboFontSizeUnit = m_comboFontVariant = m_comboFontWeight = m_comboFontStretch = nullptr;
  m_comboTextIndent = m_comboTextIndentUnit = m_comboTextAlign = m_comboDecoration = nullptr;
  m_comboCapitalization = nullptr;
  m_textMarginTop = m_textMarginRight = m_textMarginBottom = m_textMarginLeft = nullptr;
  m_comboMarginTopUnit = m_comboMarginRightUnit = m_comboMarginBottomUnit = m_comboMarginLeftUnit = nullptr;
  m_textPaddingTop = m_textPaddingRight = m_textPaddingBottom = m_textPaddingLeft = nullptr;
  m_comboPaddingTopUnit = m_comboPaddingRightUnit = m_comboPaddingBottomUnit = m_comboPaddingLeftUnit = nullptr;
  m_comboPositionMode = nullptr;
  m_textZIndex = nullptr;
  m_textPositionTop = m_textPositionWidth = m_textPositionLeft = m_textPositionHeight = nullptr;
  m_comboPositionTopUnit = m_comboPositionWidthUnit = m_comboPositionLeftUnit = m_comboPositionHeightUnit = nullptr;
  m_comboPageBreakBefore = m_comboPageBreakInside = m_comboPageBreakAfter = nullptr;
  m_comboBackColor = nullptr;
  m_textBackImage = nullptr;
  m_comboBackTiling = m_comboBackScrolling = nullptr;
  m_comboBackHorPosition = m_comboBackHorUnit = m_comboBackVerPosition = m_comboBackVerUnit = nullptr;
  m_comboOutput = nullptr;
  m_checkExpanded = m_checkLowercase = m_checkUseQuotes = nullptr;
  // Filled again only by OnOkClick.
  m_style.clear();
  m_toEditor = false;
}

// Makes the window and its controls, then sizes and centres it. Init must have run before.
bool StyleBuilder::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style) {
  // Keeps command events that are not handled in this dialog from travelling on to the parent
  // window's handlers.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  // Fits the dialog to its contents and makes that its smallest size, so it needs the complete
  // sizer tree from CreateControls.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  // Follows the sizing, since centring depends on the final size.
  Centre(wxBOTH);
  return true;
}

wxBitmap StyleBuilder::GetBitmapResource(const wxString&) { return wxNullBitmap; }

wxIcon StyleBuilder::GetIconResource(const wxString&) { return wxNullIcon; }

// Creates each page, stores the control pointers in the members and lays everything out; list
// contents are added later by InitDilogItem. Creation order matters, because default Tab
// navigation visits siblings in the order they were made.
void StyleBuilder::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  m_notebook = new wxNotebook(this, ID_NOTEBOOK);
  top->Add(m_notebook, 1, wxEXPAND | wxALL, kStyleBuilderBorder);

  // ---- Font / Text ----
  auto* fontPage = new wxPanel(m_notebook, ID_PAGE_FONT, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* fontSizer = new wxBoxSizer(wxVERTICAL);
  fontPage->SetSizer(fontSizer);
  auto* fontGrid = new wxGridBagSizer(0, 0);
  fontSizer->Add(fontGrid, 1, wxEXPAND | wxALL, kStyleBuilderBorder);
  // A running row number, raised once per call, so a row can be inserted without renumbering those
  // below it. Separator lines consume a number too.
  int row = 0;
  m_comboSystemFont = StyleList(fontPage, ID_COMBO_SYSFONT);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("System Font:")), StyleCell(m_comboSystemFont),
           StyleResetButton(fontPage, ID_BUTTON_FONT_SYSFONT));
  StyleLineRow(fontGrid, row++, fontPage);
  m_comboFontFamily = StyleList(fontPage, ID_COMBO_FONTFAMILY);
  // The cell holds the list and the chooser button; the separate button at the end of the row only
  // clears the value. Their ids differ by a trailing B for the chooser.
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Font family:")),
           StyleCell(m_comboFontFamily, StyleMoreButton(fontPage, ID_BUTTON_FONT_FAMILYB)),
           StyleResetButton(fontPage, ID_BUTTON_FONT_FAMILY));
  m_comboTextColor = StyleList(fontPage, ID_COMBO_TEXTCOLOR);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Text color:")),
           StyleCell(m_comboTextColor, StyleMoreButton(fontPage, ID_BUTTON_FONT_COLORB)),
           StyleResetButton(fontPage, ID_BUTTON_FONT_COLOR));
  m_comboFontStyle = StyleList(fontPage, ID_COMBO_FONTSTYLE);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Font style:")), StyleCell(m_comboFontStyle),
           StyleResetButton(fontPage, ID_BUTTON_FONT_STYLE));
  m_comboFontSize = StyleList(fontPage, ID_COMBO_FONTSIZE);
  // The unit is a control of its own. Fields joins it with the size again into one length.
  m_comboFontSizeUnit = UnitList(fontPage, ID_COMBO_FONTSIZE_UNIT);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Font size:")), StyleCell(m_comboFontSize, m_comboFontSizeUnit),
           StyleResetButton(fontPage, ID_BUTTON_FONT_SIZE));
  m_comboFontVariant = StyleList(fontPage, ID_COMBO_FONTVARIANT);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Font variant:  ")), StyleCell(m_comboFontVariant),
           StyleResetButton(fontPage, ID_BUTTON_FONT_VARIANT));
  m_comboFontWeight = StyleList(fontPage, ID_COMBO_FONTWEIGHT);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Font weight:")), StyleCell(m_comboFontWeight),
           StyleResetButton(fontPage, ID_BUTTON_FONT_WEIGHT));
  m_comboFontStretch = StyleList(fontPage, ID_COMBO_FONTSTRETCH);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Font stretch:")), StyleCell(m_comboFontStretch),
           StyleResetButton(fontPage, ID_BUTTON_FONT_STRECH));
  StyleLineRow(fontGrid, row++, fontPage);
  m_comboTextIndent = StyleList(fontPage, ID_COMBO_TEXTINDENT);
  m_comboTextIndentUnit = UnitList(fontPage, ID_COMBO_TEXTINDENT_UNIT);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Text indent:")),
           StyleCell(m_comboTextIndent, m_comboTextIndentUnit), StyleResetButton(fontPage, ID_BUTTON_INDENT));
  m_comboTextAlign = StyleList(fontPage, ID_COMBO_TEXTALIGN);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Text align:")), StyleCell(m_comboTextAlign),
           StyleResetButton(fontPage, ID_BUTTON_FONT_ALIGN));
  m_comboDecoration = StyleList(fontPage, ID_COMBO_DECORATION);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Decoration:     ")), StyleCell(m_comboDecoration),
           StyleResetButton(fontPage, ID_BUTTON_FONT_DECORATION));
  m_comboCapitalization = StyleList(fontPage, ID_COMBO_CAPITALIZATION);
  StyleRow(fontGrid, row++, StyleLabel(fontPage, _("Capitalization:")), StyleCell(m_comboCapitalization),
           StyleResetButton(fontPage, ID_BUTTON_FONT_CAPITAL));
  // Column 1 holds the value cells, so extra width goes there and not to labels or buttons.
  fontGrid->AddGrowableCol(1);
  // The order of the AddPage calls fixes the page numbers, 0 to 2, that OnCharHook uses to pick
  // the first control of a page.
  m_notebook->AddPage(fontPage, _("Font / Text"));

  // ---- Edges / Position ----
  auto* edgesPage = new wxPanel(m_notebook, ID_PAGE_EDGES, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* edgesSizer = new wxBoxSizer(wxVERTICAL);
  edgesPage->SetSizer(edgesSizer);
  auto* sides = new wxBoxSizer(wxHORIZONTAL);
  edgesSizer->Add(sides, 0, wxEXPAND | wxALL, kStyleBuilderBorder);
  // Builds one box of four sides. The lists hold addresses of member pointers, so the controls
  // created here end up in the members. Both lists must be equally long and in the order of the
  // labels, at most four entries, as the loop checks neither against the other.
  const auto edgeGroup = [&](const wxString& title, std::initializer_list<std::pair<wxTextCtrl**, int>> fields,
                             std::initializer_list<std::pair<wxComboBox**, int>> units) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, edgesPage, title);
    sides->Add(group, 1, wxEXPAND | wxALL, kStyleBuilderBorder);
    // Controls inside a static box sizer are made children of its box, not of the page.
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(0, 3, 0, 0);
    grid->AddGrowableCol(1);
    group->Add(grid, 1, wxEXPAND, 0);
    // Top, right, bottom, left: the callers' lists follow this order.
    const wxString labels[] = {_("Top:"), _("Right: "), _("Bottom: "), _("Left:")};
    // Walks the units in step with the fields. In the third round, for example, the bottom field
    // meets the third unit list and labels[2], "Bottom: ".
    auto unit = units.begin();
    int side = 0;
    for (const auto& field : fields) {
      *field.first = StyleField(box, field.second, 50);
      *unit->first = UnitList(box, unit->second);
      grid->Add(StyleLabel(box, labels[side++]), 0, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
      grid->Add(*field.first, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
      grid->Add(*unit->first, 0, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
      // Has to advance exactly once per field, or each later side would get the wrong unit list.
      ++unit;
    }
  };
  // The id beside each pointer becomes the window id of the control that is stored there.
  edgeGroup(_("Margins"),
            {{&m_textMarginTop, ID_TEXT_MARGIN_TOP},
             {&m_textMarginRight, ID_TEXT_MARGIN_RIGHT},
             {&m_textMarginBottom, ID_TEXT_MARGIN_BOTTOM},
             {&m_textMarginLeft, ID_TEXT_MARGIN_LEFT}},
            {{&m_comboMarginTopUnit, ID_COMBO_MARGIN_TOP_UNIT},
             {&m_comboMarginRightUnit, ID_COMBO_MARGIN_RIGHT_UNIT},
             {&m_comboMarginBottomUnit, ID_COMBO_MARGIN_BOTTOM_UNIT},
             {&m_comboMarginLeftUnit, ID_COMBO_MARGIN_LEFT_UNIT}});
  edgeGroup(_("Padding"),
            {{&m_textPaddingTop, ID_TEXT_PADDING_TOP},
             {&m_textPaddingRight, ID_TEXT_PADDING_RIGHT},
             {&m_textPaddingBottom, ID_TEXT_PADDING_BOTTOM},
             {&m_textPaddingLeft, ID_TEXT_PADDING_LEFT}},
            {{&m_comboPaddingTopUnit, ID_COMBO_PADDING_TOP_UNIT},
             {&m_comboPaddingRightUnit, ID_COMBO_PADDING_RIGHT_UNIT},
             {&m_comboPaddingBottomUnit, ID_COMBO_PADDING_BOTTOM_UNIT},
             {&m_comboPaddingLeftUnit, ID_COMBO_PADDING_LEFT_UNIT}});

  auto* position = new wxStaticBoxSizer(wxVERTICAL, edgesPage, _("Position"));
  edgesSizer->Add(position, 0, wxEXPAND | wxALL, kStyleBuilderBorder * 2);
  {
    wxWindow* box = position->GetStaticBox();
    // Four columns hold two pairs of label and cell per row, filled from left to right. The six
    // calls below therefore give the rows Mode and Z-index, Top and Width, Left and Height.
    auto* grid = new wxFlexGridSizer(0, 4, 0, 0);
    grid->AddGrowableCol(1);
    // The two cell columns, 1 and 3, share the extra width; the label columns keep theirs.
    grid->AddGrowableCol(3);
    position->Add(grid, 1, wxEXPAND, 0);
    // Adds exactly two grid items per call, which keeps the pairs aligned in the four columns.
    const auto add = [&](const wxString& label, wxSizer* cell) {
      grid->Add(StyleLabel(box, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
      grid->Add(cell, 1, wxEXPAND | wxALL, kStyleBuilderBorder);
    };
    m_comboPositionMode = StyleList(box, ID_COMBO_POSITION_MODE);
    add(_("Mode:"), StyleCell(m_comboPositionMode));
    m_textZIndex = StyleField(box, ID_TEXT_ZINDEX, 120);
    add(_("Z-index:  "), StyleCell(m_textZIndex));
    m_textPositionTop = StyleField(box, ID_TEXT_POSITION_TOP, 50);
    m_comboPositionTopUnit = UnitList(box, ID_COMBO_POSITION_TOP_UNIT);
    add(_("Top:"), StyleCell(m_textPositionTop, m_comboPositionTopUnit));
    m_textPositionWidth = StyleField(box, ID_TEXT_POSITION_WIDTH, 50);
    m_comboPositionWidthUnit = UnitList(box, ID_COMBO_POSITION_WIDTH_UNIT);
    add(_("Width: "), StyleCell(m_textPositionWidth, m_comboPositionWidthUnit));
    m_textPositionLeft = StyleField(box, ID_TEXT_POSITION_LEFT, 50);
    m_comboPositionLeftUnit = UnitList(box, ID_COMBO_POSITION_LEFT_UNIT);
    add(_("Left:   "), StyleCell(m_textPositionLeft, m_comboPositionLeftUnit));
    m_textPositionHeight = StyleField(box, ID_TEXT_POSITION_HEIGHT, 50);
    m_comboPositionHeightUnit = UnitList(box, ID_COMBO_POSITION_HEIGHT_UNIT);
    add(_("Height:"), StyleCell(m_textPositionHeight, m_comboPositionHeightUnit));
  }

  auto* breaks = new wxStaticBoxSizer(wxHORIZONTAL, edgesPage, _("Page breaks:"));
  edgesSizer->Add(breaks, 0, wxEXPAND | wxALL, kStyleBuilderBorder * 2);
  {
    wxWindow* box = breaks->GetStaticBox();
    // Receives the address of the member pointer because the list is created in here, under its
    // label. The three cells have equal proportions and so equal widths.
    const auto add = [&](const wxString& label, wxComboBox** list, int id) {
      auto* cell = new wxBoxSizer(wxVERTICAL);
      breaks->Add(cell, 1, wxEXPAND | wxALL, kStyleBuilderBorder);
      cell->Add(StyleLabel(box, label), 0, wxALIGN_LEFT | wxBOTTOM, kStyleBuilderBorder);
      *list = StyleList(box, id);
      cell->Add(*list, 0, wxEXPAND, 0);
    };
    add(_("Before:"), &m_comboPageBreakBefore, ID_COMBO_PAGEBREAK_BEFORE);
    add(_("Inside:"), &m_comboPageBreakInside, ID_COMBO_PAGEBREAK_INSIDE);
    add(_("After:"), &m_comboPageBreakAfter, ID_COMBO_PAGEBREAK_AFTER);
  }
  // Becomes page 1.
  m_notebook->AddPage(edgesPage, _("Edges / Position"));

  // ---- Background ----
  auto* backPage = new wxPanel(m_notebook, ID_PAGE_BACKGROUND, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* backSizer = new wxBoxSizer(wxVERTICAL);
  backPage->SetSizer(backSizer);
  auto* backGrid = new wxGridBagSizer(0, 0);
  backSizer->Add(backGrid, 0, wxEXPAND | wxALL, kStyleBuilderBorder);
  m_comboBackColor = StyleList(backPage, ID_COMBO_BACKCOLOR);
  // Here the third column carries the chooser button; unlike the font colour, this row has no
  // reset button.
  StyleRow(backGrid, 0, StyleLabel(backPage, _("Color:")), StyleCell(m_comboBackColor),
           StyleMoreButton(backPage, ID_BUTTON_BACK_COLOR));
  StyleLineRow(backGrid, 1, backPage);
  m_textBackImage = StyleField(backPage, ID_TEXT_BACKIMAGE);
  StyleRow(backGrid, 2, StyleLabel(backPage, _("Image:")), StyleCell(m_textBackImage),
           StyleMoreButton(backPage, ID_BUTTON_BACK_IMAGE));
  backGrid->AddGrowableCol(1);

  // A group of rows of label, value cell and "reset" button.
  const auto backGroup = [&](const wxString& title) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, backPage, title);
    backSizer->Add(group, 0, wxEXPAND | wxALL, kStyleBuilderBorder * 2);
    auto* grid = new wxFlexGridSizer(0, 3, 0, 0);
    grid->AddGrowableCol(1);
    group->Add(grid, 1, wxEXPAND, 0);
    return std::make_pair(grid, group->GetStaticBox());
  };
  // Adds three items, one full row of the three-column grid. The controls inside the cell must
  // already have been created with the group's box as parent.
  const auto backRow = [](std::pair<wxFlexGridSizer*, wxStaticBox*> group, const wxString& label, wxSizer* cell,
                          int resetId) {
    group.first->Add(StyleLabel(group.second, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
    group.first->Add(cell, 1, wxEXPAND | wxALL, kStyleBuilderBorder);
    group.first->Add(StyleResetButton(group.second, resetId), 0, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
  };
  const auto tiling = backGroup(_("Tiling and Scrolling"));
  m_comboBackTiling = StyleList(tiling.second, ID_COMBO_BACKTILING);
  backRow(tiling, _("Tiling:     "), StyleCell(m_comboBackTiling), ID_BUTTON_BACK_TILE);
  m_comboBackScrolling = StyleList(tiling.second, ID_COMBO_BACKSCROLLING);
  backRow(tiling, _("Scrolling:"), StyleCell(m_comboBackScrolling), ID_BUTTON_BACK_SCROLL);
  const auto place = backGroup(_("Position"));
  m_comboBackHorPosition = StyleList(place.second, ID_COMBO_BACKHOR);
  m_comboBackHorUnit = UnitList(place.second, ID_COMBO_BACKHOR_UNIT);
  backRow(place, _("Horizontal:"), StyleCell(m_comboBackHorPosition, m_comboBackHorUnit), ID_BUTTON_BACK_HOR);
  m_comboBackVerPosition = StyleList(place.second, ID_COMBO_BACKVER);
  m_comboBackVerUnit = UnitList(place.second, ID_COMBO_BACKVER_UNIT);
  backRow(place, _("Vertical:    "), StyleCell(m_comboBackVerPosition, m_comboBackVerUnit), ID_BUTTON_BACK_VER);
  // Becomes page 2, the last one OnCharHook knows.
  m_notebook->AddPage(backPage, _("Background"));
  m_notebook->SetSelection(0);

  // ---- below the pages ----
  auto* options = new wxBoxSizer(wxHORIZONTAL);
  top->Add(options, 0, wxEXPAND | wxALL, kStyleBuilderBorder);
  options->Add(new wxButton(this, ID_BUTTON_CSSONLINE, _("CSS2 Online Spec")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
               kStyleBuilderBorder);
  options->AddStretchSpacer(1);
  m_comboOutput = StyleList(this, ID_COMBO_OUTPUT, 110);
  // The position counts, not the translated text: OnOkClick takes entry 0 as the editor, so this
  // must stay first.
  m_comboOutput->Append(_("Editor"));
  m_comboOutput->Append(_("Clipboard"));
  m_comboOutput->SetSelection(0);
  options->Add(m_comboOutput, 0, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
  m_checkExpanded = new wxCheckBox(this, ID_CHECK_EXPANDED, _("E&xpanded"));
  options->Add(m_checkExpanded, 0, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
  m_checkLowercase = new wxCheckBox(this, ID_CHECK_LOWERCASE, _("&Lowercase"));
  options->Add(m_checkLowercase, 0, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
  m_checkUseQuotes = new wxCheckBox(this, ID_CHECK_USEQUOTES, _("&Use quotes"));
  options->Add(m_checkUseQuotes, 0, wxALIGN_CENTER_VERTICAL | wxALL, kStyleBuilderBorder);
  // Start state for a dialog that is only created. InitDilogItem then switches lowercase and
  // quotes on.
  m_checkExpanded->SetValue(false);
  m_checkLowercase->SetValue(false);
  m_checkUseQuotes->SetValue(false);
  // Comes before the wxID_OK lookup at the end of this method, which can only find a button that
  // already exists.
  top->Add(qmOkCancelButtons(this), 0, wxALIGN_RIGHT | wxALL, kStyleBuilderBorder);

  // The same fourteen fields as in the chain table of OnCharHook. A field bound here but absent
  // there falls back to the default Tab handling.
  for (wxTextCtrl* field : {m_textMarginTop, m_textMarginRight, m_textMarginBottom, m_textMarginLeft,
                            m_textPaddingTop, m_textPaddingRight, m_textPaddingBottom, m_textPaddingLeft, m_textZIndex,
                            m_textPositionTop, m_textPositionWidth, m_textPositionLeft, m_textPositionHeight,
                            m_textBackImage})
  {
    // A key handled as key-down without Skip produces no character event, so having both bindings
    // does not move the focus twice.
    field->Bind(wxEVT_CHAR, &StyleBuilder::OnCharHook, this);
    // GTK moves the focus on Tab before a text field sees the key as a character.
    field->Bind(wxEVT_KEY_DOWN, &StyleBuilder::OnCharHook, this);
  }
  // Lets Tab on the OK button jump into the page being shown. The button is looked up by id, as no
  // member keeps it.
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->Bind(wxEVT_KEY_DOWN, &StyleBuilder::OnCharHook, this);
}

// Sets the starting options and fills the lists. It appends, so it must run just once for each set
// of controls.
void StyleBuilder::InitDilogItem() {
  // Replaces the unchecked state that CreateControls left.
  m_checkUseQuotes->SetValue(true);
  m_checkLowercase->SetValue(true);
  m_checkExpanded->SetValue(false);

  AppendStyleChoices(m_comboSystemFont, {"caption", "icon", "menu", "message-box", "status-bar"});
  AppendStyleChoices(m_comboFontFamily, {"serif", "sans-serif", "cursive", "fantasy", "monospace"});
  AppendStyleChoices(m_comboFontStyle, {"normal", "italic", "oblique", "inherit"});
  AppendStyleChoices(m_comboFontSize,
                {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "larger", "smaller"});
  AppendStyleChoices(m_comboFontVariant, {"normal", "small-caps", "inherit"});
  AppendStyleChoices(m_comboFontWeight,
                {"normal", "bold", "lighter", "100", "200", "300", "400", "500", "600", "700", "800", "900", "inherit"});
  AppendStyleChoices(m_comboFontStretch, {"normal", "wider", "narrower", "ultra-condensed", "extra-condensed", "condensed",
                                     "semi-condensed", "expanded", "extra-expanded", "ultra-expanded", "inherit"});
  AppendStyleChoices(m_comboTextIndent, {"inherit"});
  AppendStyleChoices(m_comboTextAlign, {"left", "right", "center", "justify", "inherit"});
  AppendStyleChoices(m_comboDecoration, {"underline", "overline", "line-through", "blink", "inherit"});
  AppendStyleChoices(m_comboCapitalization, {"capitalize", "uppercase", "lowercase", "none", "inherit"});
  AppendStyleChoices(m_comboPositionMode, {"static", "relative", "absolute"});
  AppendStyleChoices(m_comboPageBreakBefore, {"always", "auto", "avoid", "inherit", "left", "right"});
  AppendStyleChoices(m_comboPageBreakInside, {"auto", "avoid", "inherit"});
  AppendStyleChoices(m_comboPageBreakAfter, {"always", "auto", "avoid", "inherit", "left", "right"});
  // These are descriptions for the user, not CSS values. Fields passes on the index, so reordering
  // the entries would change what a choice means: "Both" is 2, for example.
  AppendStyleChoices(m_comboBackTiling, {"Horizontally", "Vertically", "Both", "None"});
  // Read by index as well, with "Enabled" as 0.
  AppendStyleChoices(m_comboBackScrolling, {"Enabled", "Disabled"});
  AppendStyleChoices(m_comboBackHorPosition, {"left", "center", "right"});
  AppendStyleChoices(m_comboBackVerPosition, {"top", "center", "bottom"});
  // All sixteen unit lists get the same entries in the same order, so a unit index means the same
  // unit whichever list it comes from.
  for (wxComboBox* units :
       {m_comboFontSizeUnit, m_comboTextIndentUnit, m_comboMarginTopUnit, m_comboMarginRightUnit,
        m_comboMarginBottomUnit, m_comboMarginLeftUnit, m_comboPaddingTopUnit, m_comboPaddingRightUnit,
        m_comboPaddingBottomUnit, m_comboPaddingLeftUnit, m_comboPositionTopUnit, m_comboPositionWidthUnit,
        m_comboPositionLeftUnit, m_comboPositionHeightUnit, m_comboBackHorUnit, m_comboBackVerUnit})
    for (const char* unit : kStyleBuilderUnits) units->Append(unit);

  // Ends at the array's size or at the first entry without a name, whichever comes first. Text and
  // background colour lists are offered the same names.
  for (size_t i = 0; i < kStyleBuilderColorCount && !stylebuildercolors[i].name.empty(); ++i) {
    const wxString name(stylebuildercolors[i].name);
    m_comboBackColor->Append(name);
    m_comboTextColor->Append(name);
  }
}

// Copies the current state of all pages into one plain structure, free of controls, for
// qmStyleText. It changes nothing, but needs every control to exist.
qmStyleFields StyleBuilder::Fields() const {
  // wxTextEntry is a base of both the text field and the combo box, so one helper reads either,
  // typed text included.
  const auto text = [](const wxTextEntry* control) { return control->GetValue().ToStdWstring(); };
  // Pairs the value text with the position of its unit. "12" with pt gives {"12", 2}, as pt is the
  // third unit; with no unit selected the index is wxNOT_FOUND, that is -1. The value is not
  // checked to be a number, and keywords such as "medium" pass through here too.
  const auto length = [&](const wxTextEntry* value, const wxComboBox* unit) {
    return qmStyleLength{text(value), unit->GetSelection()};
  };
  qmStyleFields f;
  f.backColor = text(m_comboBackColor);
  f.backImage = text(m_textBackImage);
  // Tiling and scrolling go by index, unlike the keyword lists, whose text is copied.
  f.backTiling = m_comboBackTiling->GetSelection();
  f.backScrolling = m_comboBackScrolling->GetSelection();
  f.backHorPosition = length(m_comboBackHorPosition, m_comboBackHorUnit);
  f.backVerPosition = length(m_comboBackVerPosition, m_comboBackVerUnit);
  // Order is top, right, bottom, left, the same as in the page layout; the padding below follows
  // it too.
  f.margin = {length(m_textMarginTop, m_comboMarginTopUnit), length(m_textMarginRight, m_comboMarginRightUnit),
              length(m_textMarginBottom, m_comboMarginBottomUnit), length(m_textMarginLeft, m_comboMarginLeftUnit)};
  f.padding = {length(m_textPaddingTop, m_comboPaddingTopUnit), length(m_textPaddingRight, m_comboPaddingRightUnit),
               length(m_textPaddingBottom, m_comboPaddingBottomUnit),
               length(m_textPaddingLeft, m_comboPaddingLeftUnit)};
  f.positionMode = text(m_comboPositionMode);
  f.zIndex = text(m_textZIndex);
  f.positionTop = length(m_textPositionTop, m_comboPositionTopUnit);
  f.positionLeft = length(m_textPositionLeft, m_comboPositionLeftUnit);
  f.positionHeight = length(m_textPositionHeight, m_comboPositionHeightUnit);
  f.positionWidth = length(m_textPositionWidth, m_comboPositionWidthUnit);
  f.pageBreakBefore = text(m_comboPageBreakBefore);
  f.pageBreakInside = text(m_comboPageBreakInside);
  f.pageBreakAfter = text(m_comboPageBreakAfter);
  f.systemFont = text(m_comboSystemFont);
  f.fontStyle = text(m_comboFontStyle);
  f.fontVariant = text(m_comboFontVariant);
  f.fontWeight = text(m_comboFontWeight);
  f.fontSize = length(m_comboFontSize, m_comboFontSizeUnit);
  f.fontFamily = text(m_comboFontFamily);
  f.fontStretch = text(m_comboFontStretch);
  f.textIndent = length(m_comboTextIndent, m_comboTextIndentUnit);
  f.textAlign = text(m_comboTextAlign);
  f.decoration = text(m_comboDecoration);
  f.capitalization = text(m_comboCapitalization);
  f.textColor = text(m_comboTextColor);
  return f;
}

// Works from the controls as they are now and leaves m_style alone. Case and quotes are not
// applied here but in OnOkClick.
wxString StyleBuilder::GetStyle() { return qmStyleText(Fields()); }

// ---- the "reset" buttons ----

void StyleBuilder::OnButtonFontSysfontClick(wxCommandEvent&) { m_comboSystemFont->SetValue(wxEmptyString); }
// Clears the family; the handler with the extra b in its name opens the font chooser instead.
void StyleBuilder::OnButtonFontfamilyClick(wxCommandEvent&) { m_comboFontFamily->SetValue(wxEmptyString); }
// As with the family, the variant with the extra b is the chooser.
void StyleBuilder::OnButtonFontColorClick(wxCommandEvent&) { m_comboTextColor->SetValue(wxEmptyString); }
void StyleBuilder::OnButtonFontStyleClick(wxCommandEvent&) { m_comboFontStyle->SetValue(wxEmptyString); }
// A length consists of two controls, so both are emptied together. The indent and the two
// background positions are reset in the same way.
void StyleBuilder::OnButtonFontSizeClick(wxCommandEvent&) {
  m_comboFontSize->SetValue(wxEmptyString);
  m_comboFontSizeUnit->SetValue(wxEmptyString);
}
void StyleBuilder::OnButtonFontVariantClick(wxCommandEvent&) { m_comboFontVariant->SetValue(wxEmptyString); }
void StyleBuilder::OnButtonFontWeightClick(wxCommandEvent&) { m_comboFontWeight->SetValue(wxEmptyString); }
void StyleBuilder::OnButtonFontStrechClick(wxCommandEvent&) { m_comboFontStretch->SetValue(wxEmptyString); }
void StyleBuilder::OnButtonIndentClick(wxCommandEvent&) {
  m_comboTextIndent->SetValue(wxEmptyString);
  m_comboTextIndentUnit->SetValue(wxEmptyString);
}
void StyleBuilder::OnButtonFontAlignClick(wxCommandEvent&) { m_comboTextAlign->SetValue(wxEmptyString); }
void StyleBuilder::OnButtonFontDecorationClick(wxCommandEvent&) { m_comboDecoration->SetValue(wxEmptyString); }
void StyleBuilder::OnButtonFontCapitalClick(wxCommandEvent&) { m_comboCapitalization->SetValue(wxEmptyString); }
void StyleBuilder::OnButtonBackTileClick(wxCommandEvent&) { m_comboBackTiling->SetValue(wxEmptyString); }
void StyleBuilder::OnButtonBackScrollClick(wxCommandEvent&) { m_comboBackScrolling->SetValue(wxEmptyString); }
void StyleBuilder::OnButtonBackHorClick(wxCommandEvent&) {
  m_comboBackHorPosition->SetValue(wxEmptyString);
  m_comboBackHorUnit->SetValue(wxEmptyString);
}
void StyleBuilder::OnButtonBackVerClick(wxCommandEvent&) {
  m_comboBackVerPosition->SetValue(wxEmptyString);
  m_comboBackVerUnit->SetValue(wxEmptyString);
}

// ---- the choosers ----

void StyleBuilder::OnButtonFontFamilybClick(wxCommandEvent&) {
  // Starts from default font data, so the family already entered is not preselected.
  wxFontDialog dialog(this, wxFontData());
  // Cancelling leaves the field as it was.
  if (dialog.ShowModal() != wxID_OK) return;
  // Just the face name is used; a size, weight or style picked in the dialog has no effect on the
  // other fields.
  wxString face = dialog.GetFontData().GetChosenFont().GetFaceName();
  // A name of several words is quoted as one CSS family: Courier New becomes 'Courier New', while
  // Arial stays bare. The search starts at index 1, so a leading space alone does not count, and
  // an empty name is left unquoted. Single quotes do not collide with the double quotes that
  // OnOkClick may put round the whole style.
  if (face.find(' ', 1) != wxString::npos) face = "'" + face + "'";
  m_comboFontFamily->SetValue(face);
}

// Shared by the text and background colour buttons. The chosen colour replaces the list's text; on
// cancel the list is untouched.
void StyleBuilder::ChooseColorInto(wxComboBox* list) {
  // Default data: the colour currently in the list is not carried into the dialog.
  wxColourData data;
  wxColourDialog dialog(this, &data);
  if (dialog.ShowModal() != wxID_OK) return;
  const wxColour colour = dialog.GetColourData().GetColour();
  // The red, green and blue parts follow a "#" in upper case. The result need not be one of the
  // named entries, which works because the list is editable. The Lowercase option can still turn
  // the letters small on OK.
  list->SetValue("#" + wxString(qmColorHexDigits(colour.Red(), colour.Green(), colour.Blue())).Upper());
}

void StyleBuilder::OnButtonFontColorbClick(wxCommandEvent&) { ChooseColorInto(m_comboTextColor); }

void StyleBuilder::OnButtonBackColorClick(wxCommandEvent&) { ChooseColorInto(m_comboBackColor); }

void StyleBuilder::OnButtonBackImageClick(wxCommandEvent&) {
  // The toolkit's file selector, with its dialog at hand for the chosen path.
  wxFileDialog chooser(
      nullptr, _("Choose image file"), wxEmptyString, wxEmptyString,
      _("BMP files (*.bmp)|*.bmp|PNG files (*.png)|*.png|JPEG files (*.jpg)|*.jpg|GIF files (*.gif)|*.gif"), wxFD_OPEN);
  // Cancelling keeps the present image.
  if (chooser.ShowModal() != wxID_OK) return;
  const wxString path = qmChosenFile(chooser);
  // An empty path is ignored as well, so an existing entry is not wiped.
  if (!path.empty()) m_textBackImage->SetValue(path);
}

void StyleBuilder::OnButtonCssonlineClick(wxCommandEvent&) {
  // The dialog can run without a main window, so the pointer is tested and the default browser
  // serves as fallback.
  if (qmMain* main = qmWin())
    main->OpenHelpAddress(kCss2SpecAddress);
  else
    wxLaunchDefaultBrowser(kCss2SpecAddress);
}

// ---- ending ----

void StyleBuilder::OnOkClick(wxCommandEvent&) {
  // Decided first but added last, after the case change and the test for an empty style.
  wxString quote = m_checkUseQuotes->GetValue() ? "\"" : "";
  // Stores the result in the member, where it outlasts the closing of the dialog.
  m_style = GetStyle();
  // Works on the whole text, values as well as property names.
  if (m_checkLowercase->GetValue()) m_style.MakeLower();
  // With nothing entered the result stays an empty string instead of a bare pair of quotes.
  if (m_style.empty()) quote.clear();
  m_style = quote + m_style + quote;
  // True for "Editor" only; any other state of the list, "Clipboard" included, gives false. The
  // dialog just records the choice and does not deliver the text itself.
  m_toEditor = m_comboOutput->GetSelection() == 0;
  // Comes last, so that m_style and m_toEditor are complete when the caller sees the return code.
  End(wxID_OK);
}

// Leaves m_style and m_toEditor as they were, so the return code is what tells the caller that
// nothing new was accepted.
void StyleBuilder::OnCancelClick(wxCommandEvent&) { End(wxID_CANCEL); }

// Serves both ways of showing the dialog. EndModal is valid only while a modal loop runs;
// otherwise the code is stored and the window hidden. Neither way destroys the dialog, so its
// results can still be read and the owner remains responsible for it.
void StyleBuilder::End(int result) {
  if (IsModal()) {
    EndModal(result);
  } else {
    SetReturnCode(result);
    Hide();
  }
}

// ---- Tab ----

void StyleBuilder::OnCharHook(wxKeyEvent& event) {
  // The control that holds the focus is the one the key came to.
  wxWindow* focus = wxDynamicCast(event.GetEventObject(), wxWindow);
  // Used when the event does not name a window as its source.
  if (!focus) focus = wxWindow::FindFocus();
  // Other keys are passed on with Skip; without it, the fields would not receive typed characters.
  if (event.GetKeyCode() != WXK_TAB || !focus) {
    event.Skip();
    return;
  }
  const bool back = event.ShiftDown();
  wxWindow* target = nullptr;
  // On the OK button, Shift+Tab goes to Cancel, and Tab leads back into the notebook.
  if (focus == FindWindow(wxID_OK)) {
    if (back) {
      target = FindWindow(wxID_CANCEL);
    } else {
      // The numbers follow the AddPage order in CreateControls. Moving a page means changing these
      // cases too, or Tab would aim at a control on a hidden page.
      switch (m_notebook->GetSelection()) {
        case 0: target = m_comboSystemFont; break;
        case 1: target = m_textMarginTop; break;
        case 2: target = m_comboBackColor; break;
        // No page selected, or one not listed: target stays null and the default navigation takes
        // over below.
        default: break;
      }
    }
  } else {
    // Neighbours of each text field for Tab and Shift+Tab. Tab in the right margin goes to its
    // unit list, for example, and Shift+Tab goes back to the unit list of the top margin. The unit
    // lists have no entries, as this handler is not bound to them. The table is built on each
    // call, since the control pointers are known only at run time.
    const struct {
      wxWindow* from;
      wxWindow* forward;
      // The first margin field names itself here, so Shift+Tab keeps the focus in it.
      wxWindow* backward;
    } chain[] = {
        {m_textMarginTop, m_comboMarginTopUnit, m_textMarginTop},
        {m_textMarginRight, m_comboMarginRightUnit, m_comboMarginTopUnit},
        {m_textMarginBottom, m_comboMarginBottomUnit, m_comboMarginRightUnit},
        {m_textMarginLeft, m_comboMarginLeftUnit, m_comboMarginBottomUnit},
        {m_textPaddingTop, m_comboPaddingTopUnit, m_comboMarginLeftUnit},
        {m_textPaddingRight, m_comboPaddingRightUnit, m_comboPaddingTopUnit},
        {m_textPaddingBottom, m_comboPaddingBottomUnit, m_comboPaddingRightUnit},
        {m_textPaddingLeft, m_comboPaddingLeftUnit, m_comboPaddingBottomUnit},
        {m_textZIndex, m_textPositionTop, m_comboPositionMode},
        {m_textPositionTop, m_comboPositionTopUnit, m_textZIndex},
        {m_textPositionWidth, m_comboPositionWidthUnit, m_comboPositionTopUnit},
        {m_textPositionLeft, m_comboPositionLeftUnit, m_comboPositionWidthUnit},
        {m_textPositionHeight, m_comboPositionHeightUnit, m_comboPositionLeftUnit},
        {m_textBackImage, FindWindow(ID_BUTTON_BACK_IMAGE), m_comboBackColor},
    };
    // Each field occurs once as from, so at most one entry sets the target and the loop needs no
    // early exit.
    for (const auto& link : chain)
      if (focus == link.from) target = back ? link.backward : link.forward;
  }
  // Reached for a control outside the table or when a lookup by id found nothing. Skip hands the
  // key to the toolkit's own navigation, so Tab still works.
  if (!target) {
    event.Skip();
    return;
  }
  // The event is not skipped here: the key counts as used up, and the default navigation does not
  // move the focus one control further.
  target->SetFocus();
}
