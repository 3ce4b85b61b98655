// The printout: fonts, scale and paper of the printer's device context, the view's document as
// the layout's source, and the toolkit's print loop calling into the layout.
#include "qmPrintout.h"

#include <sys/stat.h>

#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "qmConfig.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewPrintSource.h"

// The printer's device context as the layout's canvas: every font change sets the user scale
// again.
class qmPrintDCCanvas : public qmPrintCanvas {
 public:
  // The canvas keeps a reference to `dc`, which must therefore outlive it.
  qmPrintDCCanvas(wxDC& dc, double scaleX, double scaleY) : m_dc(dc), m_scaleX(scaleX), m_scaleY(scaleY) {}
  // Indexed by the font constants of qmPrintCanvas. A slot that is not filled holds an invalid
  // font, which SelectFont refuses.
  wxFont fonts[6];

  bool SelectFont(int font) override {
    // On a refusal the context keeps its current font; the layout's callers then either stay with
    // that font or select the normal one.
    if (font < 0 || font > 5 || !fonts[font].IsOk()) return false;
    m_dc.SetFont(fonts[font]);
    m_dc.SetUserScale(m_scaleX, m_scaleY);
    return true;
  }
  double TextWidth(const wchar_t* text, size_t count) override {
    wxCoord w = 0, h = 0;
    // The count is passed on because a run is a stretch inside a longer text and need not end in a
    // null character. The extent comes back in logical units, that is, screen pixels.
    m_dc.GetTextExtent(wxString(text, count), &w, &h);
    return w;
  }
  double CharHeight() override { return m_dc.GetCharHeight(); }
  double AverageCharWidth() override { return m_dc.GetCharWidth(); }
  void SetTextForeground(uint32_t c) override { m_dc.SetTextForeground(Colour(c)); }
  void SetTextBackground(uint32_t c) override { m_dc.SetTextBackground(Colour(c)); }
  void DrawText(const wchar_t* text, size_t count, int x, int y) override {
    m_dc.DrawText(wxString(text, count), x, y);
  }
  void DrawLine(int x1, int y1, int x2, int y2) override {
    m_dc.SetPen(*wxBLACK_PEN);
    m_dc.DrawLine(x1, y1, x2, y2);
  }
  static wxColour Colour(uint32_t c) {
    // Red is in the lowest byte, then green, then blue: 0x0080FF gives red 255, green 128, blue 0.
    return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>((c >> 16) & 0xFF));
  }
  static uint32_t Word(const wxColour& c) {
    // The inverse of Colour. An invalid colour becomes 0, which is black, so a caller that needs
    // another default has to test first.
    return c.IsOk() ? uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16 : 0;
  }

 private:
  wxDC& m_dc;
  double m_scaleX, m_scaleY;
};

qmPrintout::qmPrintout(const wchar_t* title) : wxPrintout(title ? wxString(title) : wxString()) {}

// Defined here, where the source and canvas classes are complete, as the unique_ptr members need
// for deleting them.
qmPrintout::~qmPrintout() = default;

wxFont qmPrintout::FontFromDescription(const wxString& description) {
  // Trim changes the string it is called on, hence the copy.
  if (wxString(description).Trim().Trim(false).empty()) return wxFont();
  wxFont font;
  if (!font.SetNativeFontInfo(description) || !font.IsOk()) return wxFont();
  // A description the font system cannot read gives a font without a size.
  if (font.GetFractionalPointSize() <= 0) return wxFont();
  return font;
}

bool qmPrintout::Init(wxDC& dc) {
  // The layout goes first because it works on the canvas and the source. If a test below fails, it
  // stays null, and HasPage and OnPrintPage return false.
  m_layout.reset();
  m_canvas.reset();
  m_source.reset();
  qmDocument* doc = m_view ? m_view->GetQMDocument() : nullptr;
  const unsigned pane = m_view ? m_view->GetActivePaneId() : 0;
  qmTextCtrl* ctrl = m_view ? m_view->GetTextCtrl(pane) : nullptr;
  const qmConfig* config = qmConfig::Instance();
  if (!doc || !ctrl || !config) return false;
  qmPrintSettings settings = qmPrintSettings::FromConfig(*config);

  // Fonts: the printer font, else the view's; the header font, else the printer font.
  m_printFont = config->printMirrorDisplayFont ? wxFont() : FontFromDescription(config->printPrinterFont);
  if (!m_printFont.IsOk()) m_printFont = m_view->GetFont();
  if (!m_printFont.IsOk()) m_printFont = *wxNORMAL_FONT;
  m_headerFont = FontFromDescription(config->printHeaderFont);
  if (!m_headerFont.IsOk()) m_headerFont = m_printFont;

  // Scale: one logical unit is one screen pixel.
  int printerX = 72, printerY = 72, screenX = 96, screenY = 96;
  GetPPIPrinter(&printerX, &printerY);
  GetPPIScreen(&screenX, &screenY);
  if (printerX <= 0 || printerY <= 0) printerX = printerY = 72;
  if (screenX <= 0 || screenY <= 0) screenX = screenY = 96;
  // For example, a 600 dpi printer and a 96 dpi screen give 6.25, so 96 logical units cover 600
  // printer dots, one inch on paper.
  const double scaleX = double(printerX) / screenX, scaleY = double(printerY) / screenY;
  int wMM = 0, hMM = 0;
  GetPageSizeMM(&wMM, &hMM);
  qmPrintPaper paper;
  // When the page size is not known, the paper keeps its default measures.
  if (wMM > 0 && hMM > 0) {
    paper.widthMM = wMM;
    paper.heightMM = hMM;
  }
  // At 96 dpi this is about 3.78, so a left margin of 10 mm becomes 37 pixels once the layout has
  // rounded it down.
  paper.pixelsPerMM = screenX / 25.4;

  m_canvas.reset(new qmPrintDCCanvas(dc, scaleX, scaleY));
  const bool highlighted = settings.styled && m_view->IsSyntaxHighlighted();
  const bool styled = highlighted && m_printFont.IsOk();
  m_canvas->fonts[qmPrintCanvas::kNormal] = m_printFont;
  if (styled) {
    m_canvas->fonts[qmPrintCanvas::kBold] = m_printFont.Bold();
    m_canvas->fonts[qmPrintCanvas::kItalic] = m_printFont.Italic();
    m_canvas->fonts[qmPrintCanvas::kUnderlined] = m_printFont.Underlined();
    // A variant that could not be made falls back to the plain font. With an empty slot the
    // layout's SetFont would do nothing, and the text would keep the style before it.
    for (int i = 1; i <= 3; ++i)
      if (!m_canvas->fonts[i].IsOk()) m_canvas->fonts[i] = m_printFont;
  }
  if (settings.lineNumbers) {
    // Line numbers: the printer font's face, "modern" and light, two points smaller (7 points
    // for the small sizes).
    const int size = m_printFont.GetPointSize();
    wxFont numbers(wxFontInfo(size < 1 ? size + 2 : size >= 9 ? size - 2 : 7)
                       .Family(wxFONTFAMILY_MODERN)
                       .FaceName(m_printFont.GetFaceName())
                       .Light());
    m_canvas->fonts[qmPrintCanvas::kLineNumber] = numbers.IsOk() ? numbers : m_printFont;
  }
  m_canvas->fonts[qmPrintCanvas::kHeader] = m_headerFont;

  const bool hex = m_view->IsHexModeOnPane(pane);
  m_source.reset(new qmViewPrintSource(m_view->Core(), *ctrl, hex, m_view->SyntaxType(), highlighted));
  // Header values: the user's file when it exists on this machine, else the document's name.
  const wxString filename = doc->GetFilename();
  // Only a local file is looked up on disk; the path of a new or remote document is formed from
  // its name alone.
  const bool local = !doc->IsNew() && !doc->IsRemote() && !filename.empty() && wxFileName::FileExists(filename);
  m_source->headerPath = local ? filename : wxFileName(filename).GetFullPath();
  m_source->headerName = wxFileName(m_source->headerPath).GetFullName();
  // The current time stands unless the file's time is wanted and stat succeeds.
  m_source->headerTime = time(nullptr);
  struct stat st;
  if (!doc->IsNew() && config->printFileTime && local && stat(filename.fn_str(), &st) == 0)
    m_source->headerTime = st.st_mtime;
  m_source->showError = [](const wxString& message) {
    wxMessageBox(message, "Quillmark", wxOK | wxICON_ERROR);
  };
  // The pane's edits reach the working file first.
  doc->UpdateFile();
  m_layout.reset(new qmPrintLayout(*m_source, *m_canvas));
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxLIGHT_GREY_BRUSH);
  // Must come last: it takes the text's size from the source, so the working file has to be up to
  // date, and it measures the fonts and expands the header, so the slots and header values have to
  // be set.
  m_layout->Init(settings, paper, m_textFg, m_textBg, styled);
  return true;
}

// The base class starts the document on the device context, so an override has to keep this call.
bool qmPrintout::OnBeginDocument(int startPage, int endPage) { return wxPrintout::OnBeginDocument(startPage, endPage); }

void qmPrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  // Set before the early returns, so that GetPageInfo then reports one page instead of the initial
  // 9999.
  m_totalPages = 1;
  if (!dc) return;
  m_textFg = qmPrintDCCanvas::Word(dc->GetTextForeground());
  // An invalid background has to become white; Word alone would make it black.
  m_textBg = dc->GetTextBackground().IsOk() ? qmPrintDCCanvas::Word(dc->GetTextBackground()) : 0xFFFFFF;
  if (!Init(*dc)) return;
  // This pass only measures, running through the whole text to count the pages for GetPageInfo and
  // the header's page total. Printing page 1 starts the layout again from the top.
  m_layout->Paginate();
  m_totalPages = m_layout->TotalPages();
}

bool qmPrintout::HasPage(int page) {
  (void)page;
  return m_layout && m_layout->HasPage();
}

void qmPrintout::GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) {
  *minPage = 1;
  *maxPage = m_totalPages;
  *fromPage = 1;
  *toPage = m_totalPages;
}

bool qmPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || !m_layout) return false;
  // Pages asked for in order go on where the last one ended; any other page makes the layout run
  // again from the start of the text, measuring without drawing until it gets there.
  return m_layout->PrintPage(page);
}
