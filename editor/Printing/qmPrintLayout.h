// The printed pages of a document, without windows: the body laid out from the control's paint
// records (colours, font styles, line numbers, wrapping at the right margin, page-break
// characters, folded lines left out) under a header and a footer made from format codes. It
// measures and draws through qmPrintCanvas (the printer's device context, or a fixed-pitch
// stand-in in tests) and reads the document through qmPrintSource.
#pragma once
#include <cstdint>
#include <ctime>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "qmPaintRecords.h"

class qmConfig;

// Where the printout measures and draws. Units are logical pixels of the page.
class qmPrintCanvas {
 public:
  // Fonts: the four body styles (normal, bold, italic, underlined), the line numbers, the header.
  enum Font { kNormal = 0, kBold = 1, kItalic = 2, kUnderlined = 3, kLineNumber = 4, kHeader = 5 };
  virtual ~qmPrintCanvas() = default;
  // Selects a font; false when that font does not exist (nothing changes then).
  virtual bool SelectFont(int font) = 0;
  virtual double TextWidth(const wchar_t* text, size_t count) = 0;
  virtual double CharHeight() = 0;
  virtual double AverageCharWidth() = 0;
  // Colours as 0x00BBGGRR words.
  virtual void SetTextForeground(uint32_t colour) = 0;
  virtual void SetTextBackground(uint32_t colour) = 0;
  virtual void DrawText(const wchar_t* text, size_t count, int x, int y) = 0;
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
};

// What the printout reads: the document's text turned into paint records, piece by piece.
class qmPrintSource {
 public:
  virtual ~qmPrintSource() = default;
  // First file position printed and the file's size.
  virtual long long StartPos() = 0;
  virtual long long FileSize() = 0;
  // Prepares the paint record for a new layout (colours fg and bg as 0x00BBGGRR words).
  virtual void InitPaintStruct(PaintText& paint, uint32_t fg, uint32_t bg) = 0;
  // Reads at most maxBytes at start and writes their records into paint; end receives where
  // the piece ended. False when no records were produced; `failed` tells a read that failed
  // from an empty one.
  virtual bool GetPrintText(long long maxBytes, long long& start, long long& end, PaintText& paint,
                            bool& failed) = 0;
  // Whether the 0-based lines first..last are folded away.
  virtual bool LinesHidden(long long first, long long last) = 0;
  // For the header: the path and the name printed, and the time printed.
  virtual wxString HeaderPath() = 0;
  virtual wxString HeaderName() = 0;
  virtual time_t HeaderTime() = 0;
  // An error message for the user.
  virtual void ShowError(const wxString& message) = 0;
};

// The settings a print run takes when it starts.
struct qmPrintSettings {
  bool wrapText = true;
  bool autoIndentWrapped = true;
  bool breakHyphens = true;
  int pageBreakChar = 0x0C;
  bool headerOn = true, headerSeparator = true, footerOn = true, footerSeparator = true;
  bool lineNumbers = false;
  bool styled = true;              // "Syntax Highlight": colours and font styles of the records
  wxString headerFormat, footerFormat;
  bool firstLineInHeader = false;  // a custom header holds "&fl"
  int leftMargin = 1000, rightMargin = 1000, topMargin = 1000, bottomMargin = 1000;
  bool scaleInch = true;

  // From the configuration ("Print Settings", and the two wrap settings of "Settings"); the
  // default header and footer formats are the translated built-in ones.
  static qmPrintSettings FromConfig(const qmConfig& config);
};

// The page: paper size in millimetres and logical pixels per millimetre.
struct qmPrintPaper {
  double widthMM = 210, heightMM = 297;
  double pixelsPerMM = 96 / 25.4;
};

// A header or a footer format, expanded.
struct HeaderDesc {
  bool hasPageNumber = false;
  bool hasPageCount = false;
  int leftPos = -1, rightPos = -1, centrePos = -1;
  wxString text;
};

class qmPrintLayout {
 public:
  // Largest piece of the file read at once, in bytes.
  static constexpr long long kPieceBytes = 65534;

  qmPrintLayout(qmPrintSource& source, qmPrintCanvas& canvas) : m_source(source), m_canvas(canvas) {}

  // Takes the settings, the paper and the device context's text colours; the styled fonts exist
  // only when `styled` (the document is highlighted and the printer font is valid).
  void Init(const qmPrintSettings& settings, const qmPrintPaper& paper, uint32_t textFg, uint32_t textBg,
            bool styled);
  // Counts the pages by laying out the whole text without drawing.
  void Paginate();
  // Draws page `page` (from 1): the body, then header and footer. False when nothing is left to
  // print.
  bool PrintPage(int page);
  bool HasPage() const { return m_hasPage; }
  int TotalPages() const { return m_totalPages; }

  // ---- header and footer ----
  bool FormatHeaderFooter();
  // The printed lines of a description for a page; 1 when lines were made, 0 for none.
  int LayoutHeaderFooter(wxArrayString& lines, HeaderDesc& desc, int page, int pages);
  bool AddAlignJustify(wxArrayString& lines, wxString& line, double& width);
  void CalcHeaderFooterOffsets();
  // The lines of a description for a page, with the header font and colours selected.
  wxArrayString HeaderFooterLines(HeaderDesc& desc, int page, int pages);
  void DrawHeader(int page, int pages);
  void DrawFooter(int page, int pages);
  const HeaderDesc& Header() const { return m_header; }
  const HeaderDesc& Footer() const { return m_footer; }
  const wxString& FirstLine() const { return m_firstLine; }

  // Body area and measures (logical pixels), for tests and the printout.
  double Left() const { return m_left; }
  double Right() const { return m_right; }
  double Top() const { return m_top; }
  double Bottom() const { return m_bottom; }
  double LineHeight() const { return m_lineHeight; }
  double HeaderOffset() const { return m_headerOffset; }
  double FooterOffset() const { return m_footerOffset; }
  int LineNumberWidth() const { return m_lineNumberWidth; }

  // The date and the time of a moment as the C library writes "%x" and "%X".
  static wxString FormatDate(time_t t);
  static wxString FormatTime(time_t t);

 private:
  struct PageState {
    bool atLineStart = true;
    bool skipRest = false;
    bool inLeadingBlanks = false;
    bool leadingPossible = true;  // nothing but blanks measured on the logical line yet
    bool hidden = false;          // the current logical line is folded away
    bool lineStarted = false;     // something was drawn on the printed line
    bool lineHasText = false;     // the printed line holds text from earlier records
    bool crPending = false;       // the last record ended in a CR: an LF next belongs to it
    int lineNumber = 1;
    int wrapIndent = 0;
    int resumeIndex = 0;
    int dataOffset = 0;
    int dataEnd = 0;
    double x = 0, y = 0;
    double runX = 0;  // where the pending run begins
    // A piece of the file that ends inside a line leaves its pending run undrawn: the next
    // piece's text goes on from it, so that the line wraps as it would read whole.
    std::vector<wchar_t> carry;
    bool carryMeasured = false;     // laid out already: x stands behind it
    bool carryBeganRecord = false;  // the run began its text record
    int carryPreferred = -1, carrySecondary = -1;  // its break points, from its start
    int carryFont = 0;
    uint32_t carryFg = 0, carryBg = 0;
  };

  void InitPrintDC();
  void AdjustPageMargins();
  void FreshState();
  double TextStart() const;
  // Reads the next piece into the buffer; false when none was read (with a failure reported).
  bool ReadPiece();
  void Compact();
  const wchar_t* GetLineText(int& offset, int end, int& count);
  void SetFont(int font);
  void PrintDataToDC(bool measureOnly);
  void DrawRun(const wchar_t* text, int count, bool measureOnly);
  // Whether a text record lies between `offset` and the end of what is buffered.
  bool TextRecordFollows(int offset) const;
  // Draws the run carried over the end of a piece, in its own font and colours.
  void DrawCarry(bool measureOnly);
  void LineAdvance(bool lineEnd);
  bool PageFull() const { return m_state.y > m_bottom; }
  double CharWidth(wchar_t c);
  double HeaderCharWidth(wchar_t c);
  double HeaderTextWidth(const wxString& text);
  void GetLineTextForHeader();
  bool Draw();

  qmPrintSource& m_source;
  qmPrintCanvas& m_canvas;
  qmPrintSettings m_settings;
  qmPrintPaper m_paper;
  PaintText m_paintText;
  PageState m_state;
  std::vector<wchar_t> m_joined;  // a carried run followed by the next piece's text record
  HeaderDesc m_header, m_footer;
  std::vector<uint8_t> m_printData;
  wxString m_firstLine;
  long long m_endPos = 0, m_startPos = 0, m_readPos = 0;
  int m_currentFont = qmPrintCanvas::kNormal;
  uint32_t m_textFg = 0, m_textBg = 0xFFFFFF, m_currentFg = 0, m_currentBg = 0xFFFFFF;
  uint32_t m_lineNumberColour = 0x505050;
  bool m_styled = false, m_hasPage = false, m_monospace = false, m_headerMonospace = false;
  bool m_failed = false;  // a piece could not be read or buffered: the print ends there
  int m_totalPages = 9999, m_currentPage = 1, m_pagesDone = 0, m_lineNumberWidth = 0;
  double m_leftMM = 0, m_topMM = 0, m_rightMM = 0, m_bottomMM = 0;
  double m_lineHeight = 0, m_avgCharWidth = 0, m_spaceWidth = 0, m_gtWidth = 0;
  double m_headerLineHeight = 0, m_headerAvgWidth = 0, m_headerSpaceWidth = 0;
  double m_headerOffset = 0, m_footerOffset = 0;
  double m_lineNumberDrop = 0;  // how far the line numbers' top lies below the line's
  double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};
