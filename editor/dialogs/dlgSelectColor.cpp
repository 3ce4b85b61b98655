/*
 * Keeps one colour in step across a swatch, a hex field, a name list, three component fields and a
 * formatted output text. A handler stores the user's input in its member and calls UpdateColors
 * with the id of its source; that derives the other forms and writes them back to the controls.
 * Writing to controls can raise their change events again, so bUpdating_, bSpinEventsOn_ and
 * bHexEditArmed_ must be set before the call. The eyedropper samples a copy of the screen taken
 * when the mouse goes down. LoadSetting and SaveSetting carry the state to and from the
 * configuration.
 */
#include "dlgSelectColor.h"

#include <algorithm>
#include <cmath>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

#include "qmConfig.h"
#include "qmMain.h"
#include "qmMessageBox.h"
#include "qmTextCtrl.h"
#include "qmView.h"

// Static, so the slot reached with the arrow buttons is shared by every instance and outlives the
// dialog. It counts from 0 while the swatch shows it from 1.
int dlgSelectColor::iCustomColorNumber_ = 0;

namespace {

// Nesting depth of the refresh of every picker.
int Can = 0;

// ---- built-in pictures, drawn once ----

wxImage BlankPicture(int width, int height) {
  // InitAlpha makes the picture opaque, so each pixel is then set fully transparent; only what
  // PaintPixel touches later becomes visible.
  wxImage image(width, height);
  image.InitAlpha();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetAlpha(x, y, 0);
  return image;
}

void PaintPixel(wxImage& image, int x, int y, unsigned char r, unsigned char g, unsigned char b) {
  // Points outside the picture are dropped, so the drawing routines can work on any size without
  // checking their own bounds.
  if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return;
  image.SetRGB(x, y, r, g, b);
  image.SetAlpha(x, y, 255);
}

// The eyedropper: a glass tube from its tip at (6, 26) up to the right, under a dark bulb.
void PaintDropper(wxImage& image) {
  const double tipX = 6, tipY = 26, topX = 22, topY = 10;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const double dx = topX - tipX, dy = topY - tipY;
      // t is the pixel's projection on the tube's axis: 0 at the tip, 1 at the top, and pixels
      // beyond either end are skipped. For (14, 18) it is (8 * 16 + -8 * -16) / 512 = 0.5, the
      // middle of the tube, at distance 0 from the axis.
      const double t = ((x - tipX) * dx + (y - tipY) * dy) / (dx * dx + dy * dy);
      if (t < 0 || t > 1) continue;
      const double px = tipX + t * dx - x, py = tipY + t * dy - y;
      const double distance = std::sqrt(px * px + py * py);
      // The first 15 percent from the tip is a thin point, the rest a thicker body. A pixel up to
      // 1.0 beyond that half width gets the light rim.
      const double width = t < 0.15 ? 0.8 : 2.2;
      if (distance <= width) PaintPixel(image, x, y, 60, 60, 70);
      else if (distance <= width + 1.0) PaintPixel(image, x, y, 200, 220, 235);
    }
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      // The bulb is a disc of radius 4 (16 is its square) around (24.5, 7.5). It is drawn after
      // the tube so that it covers the tube's upper end.
      const double bx = x - 24.5, by = y - 7.5;
      if (bx * bx + by * by <= 16) PaintPixel(image, x, y, 40, 40, 48);
    }
  PaintPixel(image, 6, 26, 20, 20, 20);
}

void PaintBase(wxImage& image) {
  // The green bar takes rows 28 to 31, below the dropper's tip in row 26, so the picture with and
  // without the dropper differs only above the bar.
  for (int y = 28; y < 32; ++y)
    for (int x = 1; x < 29; ++x) PaintPixel(image, x, y, 0, 150, 60);
}

wxBitmap PickerPicture(bool withDropper) {
  wxImage image = BlankPicture(30, 32);
  if (withDropper) PaintDropper(image);
  PaintBase(image);
  return wxBitmap(image);
}

wxImage DropperCursorImage() {
  // The cursor picture leaves out the bar and is 30 high, but the dropper keeps the same
  // coordinates as in the button picture. SampleScreenColor depends on the tip being at (6, 26).
  wxImage image = BlankPicture(30, 30);
  PaintDropper(image);
  return image;
}

wxBitmap SquarePicture(const wxColour& colour) {
  wxImage image(12, 12);
  image.SetRGB(wxRect(0, 0, 12, 12), colour.Red(), colour.Green(), colour.Blue());
  return wxBitmap(image);
}

// The arrow buttons take the size the toolkit's theme needs for their arrows (32 x 19 cuts them
// on GTK), no wider than the arrow and its frame.
wxSize ArrowButtonSize() { return wxDefaultSize; }

wxStaticLine* Line(wxWindow* parent, int id, int width) {
  return new wxStaticLine(parent, id, wxDefaultPosition, wxSize(width, -1), wxLI_HORIZONTAL);
}

}  // namespace

ScreenColorData* GetScreenColorData() {
  // The caller owns the result and its pixel array; FreeScreenData releases both. A failed capture
  // still returns a structure, only without pixels, so callers test the pixels and not just the
  // pointer.
  auto* data = new ScreenColorData;
  wxScreenDC screen;
  const wxSize size = screen.GetSize();
  if (size.x <= 0 || size.y <= 0) return data;
  wxBitmap shot(size.x, size.y, 24);
  {
    // The inner block ends the memory DC's life before the bitmap is converted, because a bitmap
    // should not be read while it is still selected into a DC.
    wxMemoryDC memory(shot);
    if (!memory.Blit(0, 0, size.x, size.y, &screen, 0, 0)) return data;
  }
  const wxImage image = shot.ConvertToImage();
  if (!image.IsOk()) return data;
  data->width = image.GetWidth();
  data->height = image.GetHeight();
  // Four bytes a pixel, rows packed without padding. The factors are widened to size_t before
  // multiplying so that a large screen can't overflow an int: 1920 by 1080 takes 8,294,400 bytes.
  data->pixels = new unsigned char[size_t(data->width) * 4 * size_t(data->height)];
  const unsigned char* rgb = image.GetData();
  // Copies three bytes to four: pixel 2 is read from bytes 6 to 8 and written to bytes 8 to 11,
  // the last of which is the opaque alpha of 255.
  for (size_t i = 0, n = size_t(data->width) * size_t(data->height); i < n; ++i) {
    data->pixels[i * 4] = rgb[i * 3];
    data->pixels[i * 4 + 1] = rgb[i * 3 + 1];
    data->pixels[i * 4 + 2] = rgb[i * 3 + 2];
    data->pixels[i * 4 + 3] = 255;
  }
  return data;
}

uint32_t SampleScreenColor(const ScreenColorData* data, int x, int y) {
  if (!data || !data->pixels) return 0;
  // The mouse position belongs to the cursor picture's top left corner, while the user aims with
  // the tip drawn at (6, 26). A mouse at (100, 50) therefore reads the pixel at (106, 76). Moving
  // the tip in PaintDropper means changing these offsets too.
  const long long column = (long long)x + 6, row = (long long)y + 26;
  // Positions off the captured screen, negative ones included, give 0, which the dialog shows as
  // black.
  if (column < 0 || row < 0 || column >= data->width || row >= data->height) return 0;
  const unsigned char* pixel = data->pixels + (row * data->width + column) * 4;
  // Red goes to the lowest byte and alpha to the highest, so an opaque pure red pixel becomes
  // 0xFF0000FF.
  return uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16 | uint32_t(pixel[3]) << 24;
}

wxIMPLEMENT_DYNAMIC_CLASS(dlgSelectColor, qmDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(dlgSelectColor, qmDialog)
  EVT_BUTTON(ID_CUSTOM_LA, dlgSelectColor::DownCustomColorLA)
  EVT_BUTTON(ID_CUSTOM_RA, dlgSelectColor::UpCustomColorRA)
  EVT_TEXT(ID_RRGGBB, dlgSelectColor::OnChangeRRGGBB)
  EVT_COMBOBOX(ID_NAME, dlgSelectColor::OnSelChangeName)
  EVT_CHECKBOX(ID_WEBCOLORS, dlgSelectColor::OnWebColors)
  EVT_TEXT(ID_RED, dlgSelectColor::OnChangeR)
  EVT_TEXT(ID_GREEN, dlgSelectColor::OnChangeG)
  EVT_TEXT(ID_BLUE, dlgSelectColor::OnChangeB)
  wx__DECLARE_EVT1(wxEVT_SPINCTRL, ID_RED, wxCommandEventHandler(dlgSelectColor::OnChangeR))
  wx__DECLARE_EVT1(wxEVT_SPINCTRL, ID_GREEN, wxCommandEventHandler(dlgSelectColor::OnChangeG))
  wx__DECLARE_EVT1(wxEVT_SPINCTRL, ID_BLUE, wxCommandEventHandler(dlgSelectColor::OnChangeB))
  EVT_BUTTON(ID_RGB_LA, dlgSelectColor::OnRgbLA)
  EVT_BUTTON(ID_RGB_RA, dlgSelectColor::OnRgbRA)
  EVT_TOGGLEBUTTON(ID_NEAREST, dlgSelectColor::OnNearestColour)
  EVT_TOGGLEBUTTON(ID_SWAP, dlgSelectColor::OnSwapRedAndBlue)
  EVT_BUTTON(ID_SAVE, dlgSelectColor::OnSaveColor)
  EVT_BUTTON(ID_EDITOR, dlgSelectColor::OnEditor)
  EVT_BUTTON(ID_CLIPBOARD, dlgSelectColor::OnClipboard)
  EVT_TOGGLEBUTTON(ID_FMT_DECIMAL, dlgSelectColor::OnDecUpdateOutput)
  EVT_TOGGLEBUTTON(ID_FMT_HEX, dlgSelectColor::OnHexUpdateOutput)
  EVT_TOGGLEBUTTON(ID_FMT_HTML, dlgSelectColor::OnHtmlUpdateOutput)
  EVT_TOGGLEBUTTON(ID_FMT_RGB, dlgSelectColor::OnRgbUpdateOutput)
  EVT_CHECKBOX(ID_QUOTES, dlgSelectColor::OnQuotesUpdateOutput)
  EVT_BUTTON(ID_CLOSE, dlgSelectColor::OnClose)
  EVT_MOTION(dlgSelectColor::OnMouseMove)
  EVT_LEFT_UP(dlgSelectColor::OnLButtonUp)
  EVT_MOUSE_CAPTURE_LOST(dlgSelectColor::OnCaptureLost)
wxEND_EVENT_TABLE()
// clang-format on

dlgSelectColor::dlgSelectColor(wxWindow* parent, bool fromToolsCommand, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style) {
  Init();
  // Must stand between the two calls: Init resets the flag to true, and CreateControls, reached
  // through Create, reads it to set up the buttons.
  bFromToolsCommand_ = fromToolsCommand;
  Create(parent, id, caption, pos, size, style);
}

dlgSelectColor::dlgSelectColor(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

dlgSelectColor::~dlgSelectColor() {
  // A window must not be destroyed while it holds the mouse capture, which happens if the dialog
  // goes away in the middle of a pick.
  if (bPicking_ && HasCapture()) ReleaseMouse();
  FreeScreenData();
  delete pColourData_;
}

void dlgSelectColor::Init() {
  for (wxColour& slot : clrCustomSlots_) slot = wxColour();
  bWebColorsOnly_ = false;
  arrCustomColors_.Empty();
  mapItemColors_.clear();
  pColourData_ = nullptr;
  strRRGGBB_.clear();
  bUseQuotes_ = false;
  iNameIndex_ = -1;
  bFmtHtml_ = bFmtHex_ = bFmtDecimal_ = bFmtRgb_ = false;
  dwColor_ = 0;
  bPicking_ = false;
  bUpdating_ = false;
  bHexEditArmed_ = true;
  bFromToolsCommand_ = true;
  pColourDialog_ = nullptr;
  // Sixteen white entries, the colour dialog's custom slots when the configuration holds none.
  arrCustomColorTexts_.assign(16, "#FFFFFF");
  bSpinEventsOn_ = true;
  pScreenData_ = nullptr;
  iRed_ = iGreen_ = iBlue_ = 0;
  pPicker_ = nullptr;
  pSwatch_ = nullptr;
  pSlotBack_ = pSlotForward_ = nullptr;
  pHexField_ = nullptr;
  pNameList_ = nullptr;
  pWebOnly_ = nullptr;
  pRed_ = pGreen_ = pBlue_ = nullptr;
  pAllDown_ = pAllUp_ = nullptr;
  pNearest_ = pSwap_ = nullptr;
  pSave_ = pEditor_ = pClipboard_ = nullptr;
  pFmtDecimal_ = pFmtHex_ = pFmtHtml_ = pFmtRgb_ = nullptr;
  pOutput_ = nullptr;
  pQuotes_ = nullptr;
  pClose_ = nullptr;
}

bool dlgSelectColor::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  // The colour data must exist before LoadSetting, which fills its custom slots and builds the
  // colour dialog on it. The controls must exist as well, since the loaded values are written
  // straight into them.
  pColourData_ = new wxColourData;
  LoadSetting();
  return true;
}

wxBitmap dlgSelectColor::GetBitmapResource(const wxString& name) {
  // The names serve only as keys; no image file is read, the pictures are drawn in memory. An
  // unknown name gives the null bitmap.
  if (name == "../resource/images/colorpicker.png") return PickerPicture(true);
  if (name == "../resource/images/colorred.png") return SquarePicture(wxColour(0xFF, 0, 0));
  if (name == "../resource/images/colorgreen.png") return SquarePicture(wxColour(0, 0x80, 0));
  if (name == "../resource/images/colorblue.png") return SquarePicture(wxColour(0, 0, 0xFF));
  return wxNullBitmap;
}

wxIcon dlgSelectColor::GetIconResource(const wxString&) { return wxNullIcon; }

void dlgSelectColor::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* heading = new wxBoxSizer(wxHORIZONTAL);
  top->Add(heading, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  heading->Add(Line(this, ID_LINE_HEAD1, 127), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  heading->Add(new wxStaticText(this, ID_LABEL_RRGGBB, _("RRGGBB")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  heading->Add(Line(this, ID_LINE_HEAD2, 40), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  heading->Add(new wxStaticText(this, ID_LABEL_NAMED, _("Named colors")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  heading->Add(Line(this, ID_LINE_HEAD3, 100), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* topBlock = new wxBoxSizer(wxHORIZONTAL);
  top->Add(topBlock, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  pPicker_ = new wxStaticBitmap(this, wxID_STATIC, GetBitmapResource("../resource/images/colorpicker.png"),
                                wxDefaultPosition, wxSize(30, 32), 0);
  topBlock->Add(pPicker_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* swatchColumn = new wxBoxSizer(wxVERTICAL);
  topBlock->Add(swatchColumn, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
  pSwatch_ = new wxStaticText(this, ID_STATIC_CUSTOM, wxEmptyString, wxDefaultPosition, wxSize(64, -1),
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxBORDER_SIMPLE);
  swatchColumn->Add(pSwatch_, 1, wxEXPAND | wxALL, 5);
  auto* slotRow = new wxBoxSizer(wxHORIZONTAL);
  swatchColumn->Add(slotRow, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  pSlotBack_ = new wxButton(this, ID_CUSTOM_LA, _("<"), wxDefaultPosition, ArrowButtonSize(), wxBU_EXACTFIT);
  slotRow->Add(pSlotBack_, 0, wxALIGN_CENTER_VERTICAL, 0);
  pSlotForward_ = new wxButton(this, ID_CUSTOM_RA, _(">"), wxDefaultPosition, ArrowButtonSize(), wxBU_EXACTFIT);
  slotRow->Add(pSlotForward_, 0, wxALIGN_CENTER_VERTICAL, 0);
  auto* fieldColumn = new wxBoxSizer(wxVERTICAL);
  topBlock->Add(fieldColumn, 1, wxALIGN_CENTER_VERTICAL | wxALL, 0);
  auto* fieldRow = new wxBoxSizer(wxHORIZONTAL);
  fieldColumn->Add(fieldRow, 0, wxEXPAND, 0);
  pHexField_ = new wxTextCtrl(this, ID_RRGGBB, wxEmptyString, wxDefaultPosition, wxSize(98, -1), wxTE_CENTRE);
  fieldRow->Add(pHexField_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pNameList_ = new wxComboBox(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxArrayString(),
                              wxCB_DROPDOWN);
  fieldRow->Add(pNameList_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pWebOnly_ = new wxCheckBox(this, ID_WEBCOLORS, _("Display web colors only"));
  pWebOnly_->SetValue(false);
  fieldColumn->Add(pWebOnly_, 0, wxALIGN_LEFT | wxALL, 5);

  top->Add(Line(this, ID_LINE_TOP, 420), 0, wxEXPAND | wxALL, 5);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  top->Add(middle, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  auto* spinColumn = new wxBoxSizer(wxVERTICAL);
  middle->Add(spinColumn, 0, wxALIGN_TOP | wxALL, 0);
  // Each row ties a coloured square to its component field and to the member that receives the new
  // control, so one loop builds all three. The 0 to 255 range given there keeps a component within
  // one byte.
  const struct {
    int squareId, spinId;
    const char* picture;
    wxSpinCtrl** spin;
  } spins[] = {{ID_SQUARE_RED, ID_RED, "../resource/images/colorred.png", &pRed_},
               {ID_SQUARE_GREEN, ID_GREEN, "../resource/images/colorgreen.png", &pGreen_},
               {ID_SQUARE_BLUE, ID_BLUE, "../resource/images/colorblue.png", &pBlue_}};
  for (const auto& s : spins) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    spinColumn->Add(row, 0, wxALIGN_LEFT | wxALL, 2);
    row->Add(new wxStaticBitmap(this, s.squareId, GetBitmapResource(s.picture), wxDefaultPosition, wxSize(12, 12)),
             0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    *s.spin = new wxSpinCtrl(this, s.spinId, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 255, 0);
    // 80 wide, or wider where the toolkit's arrows need more room beside the digits.
    const wxSize fit = (*s.spin)->GetSizeFromTextSize((*s.spin)->GetTextExtent("0000"));
    (*s.spin)->SetMinSize(wxSize(std::max(80, fit.x), -1));
    row->Add(*s.spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  }
  auto* arrowRow = new wxBoxSizer(wxHORIZONTAL);
  spinColumn->Add(arrowRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  pAllDown_ = new wxButton(this, ID_RGB_LA, _("<"), wxDefaultPosition, ArrowButtonSize(), wxBU_EXACTFIT);
  arrowRow->Add(pAllDown_, 0, wxALIGN_CENTER_VERTICAL, 0);
  pAllUp_ = new wxButton(this, ID_RGB_RA, _(">"), wxDefaultPosition, ArrowButtonSize(), wxBU_EXACTFIT);
  arrowRow->Add(pAllUp_, 0, wxALIGN_CENTER_VERTICAL, 0);

  auto* toggleColumn = new wxBoxSizer(wxVERTICAL);
  middle->Add(toggleColumn, 0, wxEXPAND | wxALL, 0);
  pNearest_ = new wxToggleButton(this, ID_NEAREST, _("Nearest color"), wxDefaultPosition, wxSize(-1, 55), 0);
  pNearest_->SetValue(false);
  toggleColumn->Add(pNearest_, 1, wxEXPAND | wxALL, 5);
  pSwap_ = new wxToggleButton(this, ID_SWAP, _("Swap red/blue"), wxDefaultPosition, wxSize(-1, 55), 0);
  pSwap_->SetValue(false);
  toggleColumn->Add(pSwap_, 1, wxEXPAND | wxALL, 5);

  auto* outputColumn = new wxBoxSizer(wxVERTICAL);
  middle->Add(outputColumn, 0, wxALIGN_TOP | wxALL, 0);
  pSave_ = new wxButton(this, ID_SAVE, _("Save color"), wxDefaultPosition, wxSize(165, -1), 0);
  outputColumn->Add(pSave_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* outputHeading = new wxBoxSizer(wxHORIZONTAL);
  outputColumn->Add(outputHeading, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 0);
  outputHeading->Add(Line(this, ID_LINE_OUTPUT1, 55), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  outputHeading->Add(new wxStaticText(this, ID_LABEL_OUTPUT, _("Output")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  outputHeading->Add(Line(this, ID_LINE_OUTPUT2, 55), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pEditor_ = new wxButton(this, ID_EDITOR, _("Editor"), wxDefaultPosition, wxSize(165, -1), 0);
  outputColumn->Add(pEditor_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  pClipboard_ = new wxButton(this, ID_CLIPBOARD, _("Clipboard"), wxDefaultPosition, wxSize(165, -1), 0);
  outputColumn->Add(pClipboard_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* format = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Format")), wxVERTICAL);
  top->Add(format, 0, wxEXPAND | wxALL, 5);
  auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
  format->Add(formatRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 0);
  // The same scheme for the notation buttons. They are independent toggle buttons as far as the
  // toolkit knows; SetNotation is what keeps a single one pressed.
  const struct {
    int id;
    const wxString label;
    int width;
    wxToggleButton** button;
  } formats[] = {{ID_FMT_DECIMAL, _("Decimal"), 100, &pFmtDecimal_},
                 {ID_FMT_HEX, _("Hex"), 102, &pFmtHex_},
                 {ID_FMT_HTML, _("HTML"), 102, &pFmtHtml_},
                 {ID_FMT_RGB, _("RGB(r,g,b)"), 102, &pFmtRgb_}};
  for (const auto& f : formats) {
    *f.button = new wxToggleButton(this, f.id, f.label, wxDefaultPosition, wxSize(f.width, -1), 0);
    (*f.button)->SetValue(false);
    formatRow->Add(*f.button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  }
  auto* outputRow = new wxBoxSizer(wxHORIZONTAL);
  format->Add(outputRow, 0, wxEXPAND | wxALL, 0);
  outputRow->Add(new wxStaticText(this, ID_LABEL_COLOR, _("Color:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pOutput_ = new wxTextCtrl(this, ID_OUTPUT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_READONLY | wxTE_CENTRE);
  outputRow->Add(pOutput_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pQuotes_ = new wxCheckBox(this, ID_QUOTES, _("Use quotes"));
  pQuotes_->SetValue(false);
  format->Add(pQuotes_, 0, wxALIGN_LEFT | wxALL, 5);

  pClose_ = new wxButton(this, ID_CLOSE, _("Close"));
  top->Add(pClose_, 0, wxALIGN_RIGHT | wxALL, 5);

  // Opened from elsewhere than the tools command, the dialog serves to choose a colour: the two
  // output buttons are off and Close reads OK. OnClose returns the matching result code.
  if (!bFromToolsCommand_) {
    pClipboard_->Enable(false);
    pEditor_->Enable(false);
    pClose_->SetLabel(_("OK"));
  }
  pOutput_->SetBackgroundColour(GetBackgroundColour());
  // Mouse events don't travel from a child window to its parent as command events do, so the event
  // table would not see presses on these two controls. They are bound on the controls themselves.
  pPicker_->Bind(wxEVT_LEFT_DOWN, &dlgSelectColor::OnLButtonDown, this);
  pSwatch_->Bind(wxEVT_LEFT_DOWN, &dlgSelectColor::OnStaticCustomButton, this);
}

// ---- the colour model on the controls ----

std::vector<std::wstring> dlgSelectColor::ListNames() const {
  // The position in the result equals the index in the list control, so an index found by
  // searching it can be used as a selection and as a key of mapItemColors_.
  std::vector<std::wstring> names;
  if (!pNameList_) return names;
  for (unsigned i = 0; i < pNameList_->GetCount(); ++i) names.push_back(pNameList_->GetString(i).ToStdWstring());
  return names;
}

qmColorNotation dlgSelectColor::Notation() const {
  qmColorNotation notation;
  notation.html = bFmtHtml_;
  notation.hex = bFmtHex_;
  notation.decimal = bFmtDecimal_;
  notation.rgb = bFmtRgb_;
  notation.quotes = bUseQuotes_;
  return notation;
}

int dlgSelectColor::FindKnownColor(unsigned char red, unsigned char green, unsigned char blue) {
  return qmFindColorName(red, green, blue, arrCustomColors_, bWebColorsOnly_, ListNames());
}

void dlgSelectColor::UpdateColorList() {
  // The selection is remembered by name and not by index, because the same name may stand
  // elsewhere, or nowhere, once the list has been rebuilt.
  wxString remembered;
  if (pNameList_->GetSelection() != wxNOT_FOUND) remembered = pNameList_->GetString(pNameList_->GetSelection());
  if (pNameList_->GetCount() > 0) pNameList_->Clear();
  const std::vector<tagCKnownColors> entries = qmColorListEntries(arrCustomColors_, bWebColorsOnly_);
  wxArrayString names;
  for (const tagCKnownColors& entry : entries) names.Add(entry.name);
  pNameList_->Append(names);
  int reselect = wxNOT_FOUND;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Maps the list index to the bare colour. The top byte is masked off because in the table it
    // holds a mark, not part of the colour; OnSaveColor tests it when counting rows.
    mapItemColors_[int(i)] = entries[i].colour & 0xFFFFFF;
    if (reselect == wxNOT_FOUND && !remembered.empty() && names[i] == remembered) reselect = int(i);
  }
  if (reselect != wxNOT_FOUND) pNameList_->SetSelection(reselect);
  // Saving is off in web-only mode, so the part of OnSaveColor that adds and deletes list entries
  // starts from the full list.
  pSave_->Enable(!bWebColorsOnly_);
}

void dlgSelectColor::UpdateColors(unsigned long long source, bool) {
  Can = Can < 0 ? 1 : Can + 1;
  unsigned r = 0, g = 0, b = 0, t = 0;
  // The source says which form of the colour is the fresh one; the components r, g and b are taken
  // from it and the others are derived below. The two arrow buttons change all three members, so
  // they share the case of the component fields.
  switch (source) {
    case ID_RED:
    case ID_GREEN:
    case ID_BLUE:
    case ID_RGB_LA:
    case ID_RGB_RA:
      r = unsigned(iRed_) & 0xFF;
      g = unsigned(iGreen_) & 0xFF;
      b = unsigned(iBlue_) & 0xFF;
      break;
    case ID_RRGGBB: {
      const std::wstring text = strRRGGBB_.ToStdWstring();
      // Half-typed text is normal here. The colour and the other controls keep their last valid
      // state, and the guard is armed again so that the next keystroke is handled.
      if (!qmIsHexColorText(text)) {
        bHexEditArmed_ = true;
        Can = Can > 0 ? Can - 1 : 0;
        return;
      }
      const uint32_t n = uint32_t(uint64_t(qmColorHex2Dec(text)));
      // With n = 0xFF8000 this gives r = 255, g = 128 and b = 0. Whatever lies above the 24 colour
      // bits is kept in t and put back into dwColor_.
      r = n >> 16 & 0xFF;
      g = n >> 8 & 0xFF;
      b = n & 0xFF;
      t = n >> 24;
      break;
    }
    case ID_NAME: {
      const auto found = mapItemColors_.find(iNameIndex_);
      // No selection, or an index without an entry, counts as black; find is used so that the
      // lookup doesn't add an entry to the map.
      const uint32_t packed = iNameIndex_ >= 0 && found != mapItemColors_.end() ? found->second : 0;
      r = qmColorRed(packed);
      g = qmColorGreen(packed);
      b = qmColorBlue(packed);
      break;
    }
    default:
      // Other sources, among them 0 and ID_SOURCE_COLOR, mean that the caller has already put the
      // colour into dwColor_.
      r = qmColorRed(dwColor_);
      g = qmColorGreen(dwColor_);
      b = qmColorBlue(dwColor_);
      t = dwColor_ >> 24;
      break;
  }
  // Callers passing ID_SOURCE_COLOR have set dwColor_ and the swatch themselves. Skipping both
  // here keeps the slot number that CustomColorLRA writes on the swatch.
  if (source != ID_SOURCE_COLOR) {
    dwColor_ = qmPackColor(r, g, b) | t << 24;
    pSwatch_->SetLabel(wxEmptyString);
    pSwatch_->SetBackgroundColour(wxColour(r, g, b));
    pSwatch_->Refresh();
  }
  // The form that the user has just edited is left as it is, and the remaining ones are computed
  // from r, g and b. The name index becomes that of a matching list entry.
  if (source != ID_RRGGBB) strRRGGBB_ = qmColorHexDigits(r, g, b);
  if (source != ID_NAME) iNameIndex_ = FindKnownColor(r, g, b);
  if (source != ID_RED) iRed_ = int(r);
  if (source != ID_GREEN) iGreen_ = int(g);
  if (source != ID_BLUE) iBlue_ = int(b);
  SetDataOnControl();
  pOutput_->SetValue(FormatColor());
  // OnChangeRRGGBB disarms the guard so that SetDataOnControl doesn't rewrite the hex field while
  // the user types in it. It is armed again only now, after the controls are written.
  if (source == ID_RRGGBB) bHexEditArmed_ = true;
  Can = Can > 0 ? Can - 1 : 0;
}

void dlgSelectColor::SetDataOnControl() {
  pRed_->SetValue(iRed_);
  pGreen_->SetValue(iGreen_);
  pBlue_->SetValue(iBlue_);
  // An index outside the list means that the colour has no name there; the text is emptied so that
  // an earlier name doesn't stay beside a new colour.
  if (iNameIndex_ < 0 || unsigned(iNameIndex_) >= pNameList_->GetCount()) pNameList_->SetValue(wxEmptyString);
  else pNameList_->SetSelection(iNameIndex_);
  // Disarming marks the coming text event as an echo: OnChangeRRGGBB sees the flag down, raises it
  // and returns without a new update.
  if (bHexEditArmed_) {
    bHexEditArmed_ = false;
    pHexField_->SetValue(strRRGGBB_);
    // The write's own text event re-arms the guard; a write that raised none leaves it armed
    // all the same, so the user's next edit is never taken for the echo.
    bHexEditArmed_ = true;
  }
}

wxString dlgSelectColor::FormatColor() {
  return qmFormatColor(Notation(), unsigned(iRed_), unsigned(iGreen_), unsigned(iBlue_), strRRGGBB_.ToStdWstring());
}

// ---- settings and custom colours ----

void dlgSelectColor::LoadSetting() {
  qmConfig* config = qmConfig::Instance();
  bWebColorsOnly_ = config->colorPickerWebColourbutton;
  // The custom colours and the web-only flag must be in place before UpdateColorList, which builds
  // the name list from them.
  arrCustomColors_ = qmReadCustomColors(config->colorPickerCustomColourbutton.ToStdWstring());
  dwColor_ = qmColorFromDecimalText(config->colorPickerRGBColour.ToStdWstring());
  UpdateColorList();
  iNameIndex_ = config->colorPickerKnownColour;
  bFmtHtml_ = config->colorPickerHTMLColourbutton;
  bFmtHex_ = config->colorPickerHexColourbutton;
  bFmtDecimal_ = config->colorPickerDecColourbutton;
  bFmtRgb_ = config->colorPickerRGBColourbutton;
  bUseQuotes_ = config->colorPickerColourQuotesbutton;
  pFmtDecimal_->SetValue(bFmtDecimal_);
  pFmtHex_->SetValue(bFmtHex_);
  pFmtHtml_->SetValue(bFmtHtml_);
  pFmtRgb_->SetValue(bFmtRgb_);
  pQuotes_->SetValue(bUseQuotes_);
  pWebOnly_->SetValue(bWebColorsOnly_);

  const wxString slots = config->colorPickerCustomColourInDialog;
  // Without stored slots all sixteen get the default white; the loop further down then has nothing
  // to read.
  if (slots.empty())
    for (int i = 0; i < 16; ++i) pColourData_->SetCustomColour(i, wxColour(arrCustomColorTexts_[size_t(i)]));
  wxString rest = slots, piece;
  for (int i = 0; i < 16 && !rest.empty(); ++i) {
    rest = GetCustomColor(rest, piece);
    wxColour colour;
    // A piece that can't be read as a colour leaves its slot unset, but i still advances, so the
    // pieces after it keep their own slots.
    if (!piece.empty() && colour.Set(piece)) pColourData_->SetCustomColour(i, colour);
  }
  pColourDialog_ = new wxColourDialog(this, pColourData_);

  bUpdating_ = true;
  // Source 0 spreads the loaded dwColor_ to all controls. The name index is worked out anew from
  // the colour, which replaces the one read from the configuration, so the list must be filled by
  // now.
  UpdateColors(0, false);
  bUpdating_ = false;
}

wxString dlgSelectColor::CustomSlotsText() const {
  wxString text;
  // Each slot is written as #RRGGBB and closed by a bar, also the last one, as in
  // "#FF0000|#FFFFFF|". LoadSetting takes this text apart piece by piece.
  for (const wxColour& slot : clrCustomSlots_) text += slot.GetAsString(wxC2S_HTML_SYNTAX) + "|";
  return text;
}

void dlgSelectColor::SaveSetting() {
  qmConfig* config = qmConfig::Instance();
  config->colorPickerHexColourbutton = bFmtHex_;
  config->colorPickerDecColourbutton = bFmtDecimal_;
  config->colorPickerHTMLColourbutton = bFmtHtml_;
  config->colorPickerRGBColourbutton = bFmtRgb_;
  config->colorPickerColourQuotesbutton = bUseQuotes_;
  config->colorPickerWebColourbutton = bWebColorsOnly_;
  config->colorPickerKnownColour = iNameIndex_;
  config->colorPickerCustomColourbutton = qmCustomColorsText(arrCustomColors_);
  // The colour is packed again from the three components, so a top byte such as the sampled alpha
  // in dwColor_ is not stored. The text is an unsigned decimal number, as LoadSetting expects.
  config->colorPickerRGBColour = wxString::Format("%u", qmPackColor(unsigned(iRed_), unsigned(iGreen_), unsigned(iBlue_)));
  // Must come before the next line, as it brings clrCustomSlots_ up to date with the colour
  // dialog.
  GetCustomColors();
  config->colorPickerCustomColourInDialog = CustomSlotsText();
}

wxString dlgSelectColor::GetCustomColor(wxString text, wxString& name, unsigned char& red, unsigned char& green,
                                        unsigned char& blue) {
  std::wstring read;
  const std::wstring rest = qmReadCustomColor(text.ToStdWstring(), read, red, green, blue);
  name = read;
  return rest;
}

wxString dlgSelectColor::GetCustomColor(wxString text, wxString& piece) {
  std::wstring read;
  // Splits off one piece and returns the remaining text; LoadSetting feeds that back in until it
  // is empty or sixteen slots are done.
  const std::wstring rest = qmTakeColorPiece(text.ToStdWstring(), read);
  piece = read;
  return rest;
}

bool dlgSelectColor::WriteCustomColor(wxString name, unsigned char red, unsigned char green, unsigned char blue) {
  // Changes only the array in memory. The configuration gets it when SaveSetting runs.
  return qmWriteCustomColor(arrCustomColors_, name.ToStdWstring(), red, green, blue);
}

bool dlgSelectColor::DeleteCustomColors(wxArrayString& names, unsigned char red, unsigned char green,
                                        unsigned char blue) {
  std::vector<std::wstring> removed;
  const bool any = qmDeleteCustomColors(arrCustomColors_, removed, red, green, blue);
  // The caller's array is replaced, not extended: afterwards it holds just the names removed by
  // this call.
  names.clear();
  for (const std::wstring& name : removed) names.Add(name);
  return any;
}

void dlgSelectColor::GetCustomColors() {
  // The user can edit the custom slots inside the colour dialog, so its data is fetched first.
  // Slots that were never set come out as white, which keeps every entry valid for
  // CustomSlotsText.
  if (pColourDialog_) *pColourData_ = pColourDialog_->GetColourData();
  for (int i = 0; i < 16; ++i) {
    const wxColour colour = pColourData_->GetCustomColour(i);
    clrCustomSlots_[size_t(i)] = colour.IsOk() ? colour : wxColour(255, 255, 255);
  }
}

void dlgSelectColor::CustomColorLRA(int slot) {
  if (slot < 0 || slot > 15) return;
  const wxColour& colour = clrCustomSlots_[size_t(slot)];
  // The colour goes through its CSS text, for example "rgb(255, 0, 0)", to reach dwColor_. This
  // and the swatch must be done before UpdateColors, which leaves both alone for ID_SOURCE_COLOR.
  ColourToDword(colour.GetAsString(wxC2S_CSS_SYNTAX), dwColor_);
  pSwatch_->SetBackgroundColour(colour);
  // Slots are numbered from 1 for the user, so slot 0 shows "1" and slot 15 shows "16".
  pSwatch_->SetLabel(wxString::Format("%d", slot + 1));
  pSwatch_->Refresh();
  bUpdating_ = true;
  bHexEditArmed_ = true;
  UpdateColors(ID_SOURCE_COLOR, false);
  bUpdating_ = false;
}

// ---- handlers ----

void dlgSelectColor::OnChangeComponent(wxCommandEvent& event, int id, int& component) {
  // Ignores the events raised when SetDataOnControl writes the component fields. Without this test
  // one edit would start further updates, with some components still holding old values.
  if (!bSpinEventsOn_ || bUpdating_) return;
  auto* spin = dynamic_cast<wxSpinCtrl*>(FindWindow(id));
  if (!spin) return;
  // Stored through the reference before UpdateColors runs, because that reads the components from
  // the members and not from the controls.
  component = spin->GetValue();
  bSpinEventsOn_ = false;
  bHexEditArmed_ = true;
  UpdateColors((unsigned long long)id, false);
  bSpinEventsOn_ = true;
  event.Skip();
}

void dlgSelectColor::OnChangeRRGGBB(wxCommandEvent& event) {
  // A lowered flag means that the dialog itself wrote the field. The event is used up here and the
  // flag raised for the user's next edit.
  if (!bHexEditArmed_) {
    bHexEditArmed_ = true;
    return;
  }
  bUpdating_ = true;
  bHexEditArmed_ = false;
  strRRGGBB_ = pHexField_->GetValue();
  UpdateColors(ID_RRGGBB, false);
  bUpdating_ = false;
  event.Skip();
}

void dlgSelectColor::OnSelChangeName(wxCommandEvent& event) {
  bUpdating_ = true;
  bHexEditArmed_ = true;
  iNameIndex_ = pNameList_->GetSelection();
  UpdateColors(ID_NAME, false);
  bUpdating_ = false;
  event.Skip();
}

void dlgSelectColor::OnWebColors(wxCommandEvent& event) {
  bWebColorsOnly_ = pWebOnly_->GetValue();
  UpdateColorList();
  event.Skip();
}

void dlgSelectColor::OnRgbRA(wxCommandEvent& event) {
  bUpdating_ = true;
  // Each component stops at 255 on its own, so the step can't always be undone: (255, 10, 0) goes
  // up to (255, 11, 1), and one step down gives (254, 10, 0).
  for (int* c : {&iRed_, &iGreen_, &iBlue_})
    if (*c <= 254) ++*c;
  bHexEditArmed_ = true;
  UpdateColors(ID_RGB_RA, false);
  bUpdating_ = false;
  event.Skip();
}

void dlgSelectColor::OnRgbLA(wxCommandEvent& event) {
  bUpdating_ = true;
  // Components already at 0 stay there, so the values never leave the byte range that the packing
  // relies on.
  for (int* c : {&iRed_, &iGreen_, &iBlue_})
    if (*c > 0) --*c;
  bHexEditArmed_ = true;
  UpdateColors(ID_RGB_LA, false);
  bUpdating_ = false;
  event.Skip();
}

void dlgSelectColor::OnSwapRedAndBlue(wxCommandEvent& event) {
  bUpdating_ = true;
  const int red = pRed_->GetValue(), green = pGreen_->GetValue(), blue = pBlue_->GetValue();
  iRed_ = blue;
  iGreen_ = green;
  iBlue_ = red;
  bHexEditArmed_ = true;
  // ID_RED makes UpdateColors take all three components from the members just exchanged. (255,
  // 128, 0) becomes (0, 128, 255).
  UpdateColors(ID_RED, false);
  bUpdating_ = false;
  // The toggle button is used as a plain push button, so it is released once the work is done.
  pSwap_->SetValue(false);
  pHexField_->SetFocus();
  event.Skip();
}

void dlgSelectColor::OnNearestColour(wxCommandEvent& event) {
  // The distance is the sum of the three component differences, at most 3 * 255 = 765. From (250,
  // 5, 0) to (255, 0, 0) it is 5 + 5 + 0 = 10.
  float best = 765.0f;
  bool found = false;
  tagCKnownColors candidate;
  const auto consider = [&](const tagCKnownColors& record) {
    const float distance = std::fabs(float(iRed_) - float(qmColorRed(record.colour))) +
                           std::fabs(float(iGreen_) - float(qmColorGreen(record.colour))) +
                           std::fabs(float(iBlue_) - float(qmColorBlue(record.colour)));
    // Strictly smaller, so on a tie the colour looked at first wins: the named table comes before
    // the custom colours, and those before the web colours.
    if (distance < best) {
      best = distance;
      candidate = record;
      found = true;
    }
  };
  // The table has no count; a row with an empty name ends it.
  for (const tagCKnownColors* row = knowncolors; !row->name.empty(); ++row) consider(*row);
  for (size_t i = 0; i < arrCustomColors_.GetCount(); ++i) consider(arrCustomColors_[i]);
  if (bWebColorsOnly_)
    for (int i = 0; i < 216; ++i)
      if (const tagCKnownColors* web = WebColGetColor(i)) consider(*web);
  if (found) {
    const int index = qmFindNameNoCase(ListNames(), candidate.name);
    bUpdating_ = true;
    bHexEditArmed_ = true;
    if (index >= 0) {
      iNameIndex_ = index;
      UpdateColors(ID_NAME, false);
    } else {
      // A colour the list does not show (a named or custom colour in web-only mode): its own
      // components, not the black of a list entry that is not there.
      dwColor_ = candidate.colour & 0xFFFFFF;
      UpdateColors(0, false);
    }
    bUpdating_ = false;
  }
  pNearest_->SetValue(false);
  pHexField_->SetFocus();
  event.Skip();
}

void dlgSelectColor::UpCustomColorRA(wxCommandEvent& event) {
  // Fetches the slots first, since they may have been edited in the colour dialog after the last
  // step.
  GetCustomColors();
  if (iCustomColorNumber_ > 15) return;
  // The number stops at 15 instead of wrapping. The slot is shown even when the number didn't
  // move, so a press at the end still brings the swatch back to that slot.
  if (iCustomColorNumber_ < 15) ++iCustomColorNumber_;
  CustomColorLRA(iCustomColorNumber_);
  event.Skip();
}

void dlgSelectColor::DownCustomColorLA(wxCommandEvent& event) {
  GetCustomColors();
  if (iCustomColorNumber_ < 0) return;
  // At 0 the number stays, and the press shows slot 0 again.
  if (iCustomColorNumber_ > 0) --iCustomColorNumber_;
  CustomColorLRA(iCustomColorNumber_);
  event.Skip();
}

void dlgSelectColor::OnStaticCustomButton(wxMouseEvent& event) {
  CustomButton();
  event.Skip();
}

void dlgSelectColor::CustomButton() {
  pColourData_->SetColour(pSwatch_->GetBackgroundColour());
  pColourData_->SetChooseFull(true);
  // The dialog is built anew from pColourData_ on each call, so that it starts with the swatch's
  // present colour. Windows are freed with Destroy, not delete.
  if (pColourDialog_) pColourDialog_->Destroy();
  pColourDialog_ = new wxColourDialog(this, pColourData_);
  // On cancel the colour and the controls stay untouched, while the new dialog object is kept for
  // GetCustomColors.
  if (pColourDialog_->ShowModal() != wxID_OK) return;
  const wxColour colour = pColourDialog_->GetColourData().GetColour();
  ColourToDword(colour.GetAsString(wxC2S_CSS_SYNTAX), dwColor_);
  pSwatch_->SetLabel(wxEmptyString);
  pSwatch_->SetBackgroundColour(colour);
  pSwatch_->Refresh();
  bUpdating_ = true;
  bHexEditArmed_ = true;
  UpdateColors(ID_SOURCE_COLOR, false);
  bUpdating_ = false;
}

void dlgSelectColor::SetNotation(int id) {
  // One flag at most is true after this. Writing all four buttons back also keeps the chosen one
  // down when the user clicks it a second time, which would otherwise release it.
  bFmtDecimal_ = id == ID_FMT_DECIMAL;
  bFmtHex_ = id == ID_FMT_HEX;
  bFmtHtml_ = id == ID_FMT_HTML;
  bFmtRgb_ = id == ID_FMT_RGB;
  pFmtDecimal_->SetValue(bFmtDecimal_);
  pFmtHex_->SetValue(bFmtHex_);
  pFmtHtml_->SetValue(bFmtHtml_);
  pFmtRgb_->SetValue(bFmtRgb_);
  pOutput_->SetValue(FormatColor());
}

void dlgSelectColor::OnQuotesUpdateOutput(wxCommandEvent& event) {
  bUseQuotes_ = pQuotes_->GetValue();
  pQuotes_->SetValue(bUseQuotes_);
  pOutput_->SetValue(FormatColor());
  event.Skip();
}

void dlgSelectColor::OnSaveColor(wxCommandEvent& event) {
  wxString name = pNameList_->GetValue();
  name.Trim(true);
  // A name in the list's text field means save. An empty one means the reverse: the custom colours
  // with the present red, green and blue are deleted.
  if (!name.empty()) {
    for (const tagCKnownColors* row = knowncolors; !row->name.empty(); ++row)
      if (name == wxString(row->name)) {
        qmMessageBox(_("You can't use predefined name to save custom color."), "Quillmark", wxOK | wxICON_ERROR);
        return;
      }
    if (!qmIsCustomColorName(name.ToStdWstring())) {
      // A "|" would split the stored list of custom colours and lose the ones after it.
      qmMessageBox(_("A custom color name can't contain '|'."), "Quillmark", wxOK | wxICON_ERROR);
      return;
    }
    // A name already in the list, compared without regard to case, keeps its entry and gets the
    // new colour; only an unknown name is appended.
    int index = qmFindNameNoCase(ListNames(), name.ToStdWstring());
    if (index < 0) index = pNameList_->Append(name);
    if (index < 0) return;
    // The map has to follow the list, or choosing this entry later would look up a missing or old
    // colour.
    mapItemColors_[index] = qmPackColor(unsigned(iRed_), unsigned(iGreen_), unsigned(iBlue_));
    WriteCustomColor(name, (unsigned char)iRed_, (unsigned char)iGreen_, (unsigned char)iBlue_);
    qmMessageBox(_("Custom color saved successfully as ") + _("'") + name + _("'."), "Quillmark",
                 wxOK | wxICON_INFORMATION);
    return;
  }
  wxArrayString removed;
  if (!DeleteCustomColors(removed, (unsigned char)iRed_, (unsigned char)iGreen_, (unsigned char)iBlue_)) {
    qmMessageBox(_("Set Color name first"), "Quillmark", wxOK | wxICON_ERROR);
    return;
  }
  wxString message = _("Following custom Color(s) were removed:\n");
  for (size_t i = 0; i < removed.size(); ++i) message += (i ? "\n" : "") + removed[i];
  qmMessageBox(message, "Quillmark", wxOK | wxICON_INFORMATION);
  // Only the custom entries after the named colours go; a named colour of the same name stays.
  unsigned named = 0;
  for (const tagCKnownColors* row = knowncolors; !row->name.empty(); ++row)
    if (!bWebColorsOnly_ || (row->colour >> 24) == 1) ++named;
  // Runs from the end so that a deletion moves only entries already looked at. With 140 named rows
  // and 143 entries, i takes 142, 141 and 140 and then stops.
  for (unsigned i = pNameList_->GetCount(); i-- > named;) {
    bool gone = false;
    for (const wxString& removedName : removed) gone = gone || pNameList_->GetString(i).IsSameAs(removedName, false);
    if (!gone) continue;
    pNameList_->Delete(i);
    const int last = mapItemColors_.empty() ? -1 : mapItemColors_.rbegin()->first;
    // Closes the gap in the map to match the shortened list. With keys 140, 141 and 142 holding A,
    // B and C, deleting 140 leaves B at 140 and C at 141; the surplus key 142 is erased
    // afterwards.
    for (int k = int(i); k < last; ++k) {
      const auto next = mapItemColors_.find(k + 1);
      if (next != mapItemColors_.end()) mapItemColors_[k] = next->second;
      else mapItemColors_.erase(k);
    }
    mapItemColors_.erase(last);
  }
  event.Skip();
}

void dlgSelectColor::OnEditor(wxCommandEvent& event) {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  // Without a document manager, or with a current view of another kind, nothing is inserted.
  if (view) {
    const std::wstring text = FormatColor().ToStdWstring();
    view->Core().InsertChars(text.c_str(), (long long)text.size());
  }
  event.Skip();
}

void dlgSelectColor::OnClipboard(wxCommandEvent& event) {
  if (qmMain* main = qmWin()) main->SetClipboardData(FormatColor(), false);
  event.Skip();
}

void dlgSelectColor::OnClose(wxCommandEvent&) {
  SaveSetting();
  // The tools command has no use for a result, so it gets wxID_CANCEL; a caller that opened the
  // dialog to choose a colour gets wxID_OK.
  const int result = bFromToolsCommand_ ? wxID_CANCEL : wxID_OK;
  if (IsModal()) {
    EndModal(result);
  } else {
    // Outside a modal loop EndModal may not be called. The code is stored for whoever asks, and
    // the window is hidden but not destroyed.
    SetReturnCode(result);
    Hide();
  }
}

// ---- the eyedropper ----

void dlgSelectColor::OnLButtonDown(wxMouseEvent& event) {
  // The event comes from the picker control, so its position is relative to that control. The
  // bPicking_ test prevents a second capture during a running pick.
  if (!bPicking_ && wxRect(pPicker_->GetClientSize()).Contains(event.GetPosition())) {
    SetCursor(wxCursor(DropperCursorImage()));
    // With the capture the dialog keeps receiving motion and the button release while the mouse is
    // over other windows, which is what lets it pick colours there.
    CaptureMouse();
    bPicking_ = true;
    pPicker_->SetBitmap(PickerPicture(false));
    FreeScreenData();
    // One copy serves the whole pick, so later changes on the screen are not seen until the next
    // press. An older copy is freed first, as the pointer is overwritten.
    pScreenData_ = GetScreenColorData();
  }
  event.Skip();
}

void dlgSelectColor::OnMouseMove(wxMouseEvent& event) {
  // Nothing is sampled while the mouse is over the dialog's own client area, so the way out to the
  // target doesn't disturb the colour.
  if (bPicking_ && !wxRect(GetClientSize()).Contains(event.GetPosition())) UpdateColor();
  event.Skip();
}

void dlgSelectColor::UpdateColor() {
  // The screen position is needed here, not the event's position relative to the dialog, because
  // the copy covers the screen from its top left corner.
  const wxPoint at = wxGetMousePosition();
  dwColor_ = SampleScreenColor(pScreenData_, at.x, at.y);
  pSwatch_->SetBackgroundColour(wxColour(qmColorRed(dwColor_), qmColorGreen(dwColor_), qmColorBlue(dwColor_)));
  pSwatch_->Refresh();
  bUpdating_ = true;
  pSwatch_->SetLabel(wxEmptyString);
  bHexEditArmed_ = true;
  UpdateColors(ID_SOURCE_COLOR, false);
  bUpdating_ = false;
}

void dlgSelectColor::EndPick() {
  // The shared end of a pick, whether the button was released or the capture was taken away. It
  // leaves the capture alone, as only the first case still has one to give back.
  bPicking_ = false;
  SetCursor(wxNullCursor);
  pPicker_->SetBitmap(PickerPicture(true));
  FreeScreenData();
}

void dlgSelectColor::OnLButtonUp(wxMouseEvent& event) {
  if (bPicking_) {
    // The capture is released before the state is reset; the HasCapture test avoids releasing one
    // that is already gone.
    if (HasCapture()) ReleaseMouse();
    EndPick();
  }
  event.Skip();
}

void dlgSelectColor::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The toolkit demands this handler from a window that captures the mouse. The capture is already
  // lost, so it must not be released again.
  if (bPicking_) EndPick();
}

void dlgSelectColor::FreeScreenData() {
  if (!pScreenData_) return;
  // The array may be null after a failed capture, which delete[] accepts. Clearing the pointer
  // makes repeated calls harmless, as when the destructor follows EndPick.
  delete[] pScreenData_->pixels;
  delete pScreenData_;
  pScreenData_ = nullptr;
}
