#include "qmTextCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <memory>

#include "LCIDocument.h"
#include "Theme.h"
#include "ThemeColorsWx.h"
#include "qmWordFileStore.h"

namespace {
constexpr int kCaretTimerId = 3331;
constexpr int kCaretBlinkMs = 520;
}  // namespace

qmCtrl::qmCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : korThemes::korControl(1, parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS) {}

// Repaint requests of the core become invalidated rectangles of the window.
class qmTextCtrl::Hooks : public qmTextCtrlHooks {
 public:
  explicit Hooks(qmTextCtrl& ctrl) : ctrl_(ctrl) {}
  void Refresh(qmRefreshTarget target, const qmPaintRect* rect) override {
    if (target != qmRefreshTarget::EditText) return;
    if (rect)
      ctrl_.RefreshRect(wxRect(rect->x, rect->y, rect->width, rect->height), false);
    else
      ctrl_.wxWindow::Refresh(false);
  }
  void PaintScreen() override { ctrl_.wxWindow::Refresh(false); }
  void ShowError(const wxString& message) override {
    wxMessageBox(message, "Quillmark", wxOK | wxICON_ERROR, &ctrl_);
  }

 private:
  qmTextCtrl& ctrl_;
};

qmTextCtrl::qmTextCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : qmCtrl(parent, id, pos, size), windowHooks_(new Hooks(*this)) {
  hooks = windowHooks_;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &qmTextCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &qmTextCtrl::OnSize, this);
  Bind(wxEVT_SET_FOCUS, &qmTextCtrl::OnSetFocus, this);
  Bind(wxEVT_LEFT_DOWN, &qmTextCtrl::OnLeftDown, this);
  Bind(wxEVT_MOTION, &qmTextCtrl::OnMouseMove, this);
  Bind(wxEVT_LEFT_UP, &qmTextCtrl::OnLeftUp, this);
  Bind(wxEVT_RIGHT_UP, &qmTextCtrl::OnRightUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &qmTextCtrl::OnCaptureLost, this);
  Bind(wxEVT_KILL_FOCUS, &qmTextCtrl::OnKillFocus, this);
  caretTimer_.SetOwner(this, kCaretTimerId);
  Bind(wxEVT_TIMER, &qmTextCtrl::OnCaretTimer, this, kCaretTimerId);
  SetTextFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)), 0);
  ApplyTheme();
}

qmTextCtrl::~qmTextCtrl() {
  caretTimer_.Stop();
  if (HasCapture()) ReleaseMouse();
  hooks = nullptr;
  delete windowHooks_;
}

void qmTextCtrl::SetTextFont(const wxFont& font, int lineSpacing) {
  lineSpacing_ = lineSpacing;
  editorFonts_.SetFont(editor, font, lineSpacing);
  mapFonts_.SetFont(docMap, font, 0, ScreenPart::GetValidatedDocMapFontSize(docMap.docMapFontSize));
  ClearGlyphCache();
  LayoutRows();
}

void qmTextCtrl::SetText(const wchar_t* text, long long length) {
  qmTextCtrlCore::SetText(text, length);
  LayoutRows();
}

void qmTextCtrl::ApplyTheme() {
  ApplyThemeLocal();
  if (const korThemes::Theme* theme = CurrentTheme()) {
    textColour = theme->editor.plainText.foreground;
    backgroundColour = theme->editor.plainText.background;
  }
  ClearGlyphCache();
  for (mlLine& row : editor.rows) row.offset = -1;
  wxWindow::Refresh(false);
}

void qmTextCtrl::ScrollToLine(long long line) {
  qmTextCtrlCore::UpdateVisibleLines(line, false);
  PlaceCarets();
  wxWindow::Refresh(false);
}

void qmTextCtrl::PlaceCarets() {
  CreateCaret();  // forgets where the carets were drawn
  if (!textSet) return;
  for (qmCaret& c : carets) qmTextCtrlCore::SetCaret(c.pos, true, false, c, -1, -1);
}

void qmTextCtrl::OnSetFocus(wxFocusEvent& event) {
  hasFocus = true;
  PlaceCarets();
  event.Skip();
}

void qmTextCtrl::OnKillFocus(wxFocusEvent& event) {
  hasFocus = false;
  InvalidateCarets();
  event.Skip();
}

void qmTextCtrl::OnCaretTimer(wxTimerEvent&) { InvalidateCarets(); }

void qmTextCtrl::CaptureCaret() {
  const korThemes::Theme* theme = CurrentTheme();
  const bool activeLine = theme && theme->editor.activeLineEnabled && !draggingText &&
                          !qmWordFiles().IsSyntaxFileType(fileType);
  for (qmCaret& c : carets) c.colour = activeLine ? theme->editor.activeLine.foreground : textColour;
}

bool qmTextCtrl::DrawCaret(wxDC& dc, bool on) {
  bool blinks = false;
  caretsDrawn_ = 0;
  const bool columnSelection = columnMode && carets[0].colSelStartCol != carets[0].colSelEndCol;
  for (size_t i = 0; i < carets.size(); ++i) {
    const qmCaret& c = carets[i];
    bool takesPart;
    if (draggingText && carets.size() == 1)
      takesPart = true;
    else if (columnMode)
      takesPart = !columnSelection;
    else
      takesPart = PersistentSelectionActive() || !SelectionActive(c);
    if (!takesPart) continue;
    blinks = true;
    if (!on || !c.drawn || !c.onScreen) continue;
    kor::DoDrawOpaqueRect(dc, wxRect(c.screenX, c.screenY, static_cast<int>(caretWidth), static_cast<int>(caretHeight)),
                          korThemes::wxCol(c.colour));
    ++caretsDrawn_;
  }
  return blinks;
}

void qmTextCtrl::LayoutRows() {
  const wxSize size = GetClientSize();
  const long long mapWidth = docMapShown ? docMapWidth : 0;
  editor.textAreaLeft = editor.gutterWidth + 2;
  editor.textAreaTop = editor.rulerShown ? editor.rulerHeight : 0;
  editor.textAreaWidth = std::max<long long>(0, size.GetWidth() - mapWidth - editor.textAreaLeft);
  if (docMapShown) {
    docMap.textAreaLeft = size.GetWidth() - mapWidth + docMap.gutterWidth + 1;
    docMap.textAreaTop = 0;
    docMap.textAreaWidth = std::max<long long>(0, mapWidth - docMap.gutterWidth - 1);
    docMap.textAreaHeight = size.GetHeight();
    docMap.SetEditRect();
    docMap.laidOut = true;
  }
  editor.textAreaHeight = std::max<long long>(0, size.GetHeight() - editor.textAreaTop);
  editor.SetEditRect();
  editor.laidOut = true;
  qmTextCtrlCore::UpdateVisibleLines(editor.firstVisibleLine, true);
  // Without a document the map keeps its own first line.
  if (docMapShown && !visibleSource) docMap.UpdateVisibleLines(docMap.firstVisibleLine);
  PlaceCarets();
  wxWindow::Refresh(false);
}

void qmTextCtrl::OnSize(wxSizeEvent& event) {
  LayoutRows();
  event.Skip();
}

void qmTextCtrl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxColour bg = korThemes::wxCol(backgroundColour);
  dc.SetBackground(wxBrush(bg));
  dc.Clear();
  if (!textSet || editor.lineHeight <= 0) return;
  // The rows and the display lines' glyph caches are read under the text lock.
  qmLineTextAccess access(lineData);
  PaintArea(dc, editor, editorFonts_);
  DoPaintGutter(dc);
  DoPaintRuler(dc);
  if (docMapShown && docMap.lineHeight > 0) {
    PaintArea(dc, docMap, mapFonts_);
    DoPaintDocMapLocation(dc);
  }
  dc.DestroyClippingRegion();
  CaptureCaret();
  if (hasFocus) {
    const bool blinks = DrawCaret(dc, caretBlinkOn);
    caretBlinkOn = !caretBlinkOn;
    if (blinks) caretTimer_.StartOnce(kCaretBlinkMs);
  } else {
    caretsDrawn_ = 0;
    caretBlinkOn = !caretBlinkOn;
    caretTimer_.Stop();
  }
}

void qmTextCtrl::PaintArea(wxDC& dc, ScreenPart& part, const qmPaneFonts& fonts) {
  const wxColour bg = korThemes::wxCol(backgroundColour);
  TextToScreen(lineData.text.data(), part);
  dc.SetFont(fonts.Font(0));
  PaintStruct ps(part, fonts, dc);
  LineGlyphsList queue;
  int findIndex = 0;
  for (size_t r = 0; r < part.rows.size(); ++r) {
    const mlLine& row = part.rows[r];
    const int y = static_cast<int>(part.textAreaTop + r * part.lineHeight);
    ps.text.Clear(ps, fonts.Font(0), korThemes::wxCol(textColour), bg);
    ps.x = ps.textLeft = static_cast<int32_t>(part.textAreaLeft);
    ps.y = y;
    ps.charCount = ps.runColumn = 0;
    if (row.line < 0 || row.line >= lineCount || row.offset < 0) {
      queue.emplace_back(0, nullptr);
      continue;
    }
    RebuildRow(ps, row, findIndex);
    LB& lb = lineData.lines[static_cast<size_t>(row.line)];
    CachedLineData& cache = part.isDocMap ? lb.docMapCache : lb.editorCache;
    const qmLineGlyphs* before = cache.glyphs.get();
    ps.text.PaintBackgroundsAndCursors(ps, static_cast<int>(part.textAreaLeft - part.hScroll),
                                       y + static_cast<int>(part.lineHeight - part.textHeight));
    ps.text.Paint(ps, cache, queue);
    if (!part.isDocMap && cache.glyphs.get() != before && !cache.glyphs->glyphs.IsEmpty()) ++shapedRows_;
  }
  dc.SetClippingRegion(wxRect(part.textAreaLeft, part.textAreaTop, part.textAreaWidth, part.textAreaHeight));
  kor::DoDrawLineGlyphs(dc, queue, static_cast<int>(part.textAreaLeft - part.hScroll),
                        static_cast<int>(part.textAreaTop + part.lineHeight - part.textHeight),
                        static_cast<int>(part.lineHeight));
  dc.DestroyClippingRegion();
}

wxRect qmTextCtrl::GetDocMapLocation() const {
  if (!docMapShown || docMap.visibleRows <= 0 || editor.visibleRows <= 0) return wxRect();
  qmLineTextAccessConst access(lineData);
  long long row = 0;
  for (long long l = docMap.firstVisibleLine; l < editor.firstVisibleLine && l < lineCount; ++l)
    if (!lineData.lines[static_cast<size_t>(l)].hidden) ++row;
  if (row > docMap.visibleRows) return wxRect();
  const long long top = docMap.textAreaTop + row * docMap.lineHeight;
  const long long bottom = docMap.textAreaTop + docMap.textAreaHeight;
  if (top >= bottom) return wxRect();
  const long long height = std::min(top + editor.visibleRows * docMap.lineHeight, bottom) - top;
  const int left = static_cast<int>(docMap.textAreaLeft - docMap.gutterWidth - 1);
  return wxRect(left, static_cast<int>(top), static_cast<int>(docMapWidth), static_cast<int>(height));
}

void qmTextCtrl::DoPaintDocMapLocation(wxDC& dc) {
  const wxRect frame = GetDocMapLocation();
  if (frame.IsEmpty()) return;
  const int top = static_cast<int>(docMap.textAreaTop), bottom = static_cast<int>(docMap.textAreaTop + docMap.textAreaHeight);
  kor::DoDrawBlendedOpaqueRect(dc, wxRect(frame.x, top, frame.width, frame.y - top), wxColour(255, 255, 255, 32));
  kor::DoDrawBlendedOpaqueRect(dc, wxRect(frame.x, frame.GetBottom() + 1, frame.width, bottom - frame.GetBottom() - 1),
                               wxColour(255, 255, 255, 32));
  kor::DoDrawBlendedOpaqueRect(dc, frame, wxColour(0, 0, 0, 32));
  const korThemes::Theme* theme = CurrentTheme();
  dc.SetPen(wxPen(theme ? korThemes::wxCol(theme->editor.plainText.foreground) : *wxBLACK, 1, wxPENSTYLE_SOLID));
  dc.DrawLine(frame.x, frame.y, frame.GetRight() + 1, frame.y);
  dc.DrawLine(frame.x, frame.GetBottom(), frame.GetRight() + 1, frame.GetBottom());
  dc.DrawLine(frame.x, frame.y, frame.x, frame.GetBottom());
}

wxMenu* qmTextCtrl::CreateDocMapMenu(int fontSize, bool repositionCaret, bool showActiveLine, bool showBookmarks,
                                     bool showFolding) {
  auto* menu = new wxMenu;
  menu->Append(20517, _("Zoom in (show less)"))->Enable(fontSize < 9);
  menu->Append(20518, _("Zoom out (show more)"))->Enable(fontSize > 3);
  menu->AppendSeparator();
  auto* show = new wxMenu;
  show->AppendCheckItem(20520, _("Active line"))->Check(showActiveLine);
  show->AppendCheckItem(20521, _("Bookmarks"))->Check(showBookmarks);
  show->AppendCheckItem(20522, _("Code folding"))->Check(showFolding);
  menu->AppendSubMenu(show, _("Show"));
  menu->AppendSeparator();
  menu->AppendCheckItem(20523, _("Reposition caret on click"))->Check(repositionCaret);
  menu->Append(20519, _("Close document map"));
  return menu;
}

void qmTextCtrl::SelectDisplayLine(long long line) {
  if (line < 0 || line >= lineCount) return;
  long long start, end;
  {
    qmLineTextAccessConst access(lineData);
    start = lineData.lines[static_cast<size_t>(line)].start;
    end = lineData.lines[static_cast<size_t>(line + 1)].start;
  }
  qmCaret& c = carets[0];
  c.anchor = c.selStart = static_cast<int>(start);
  c.pos = c.selEnd = static_cast<int>(end);
  PlaceCarets();
  wxWindow::Refresh(false);
}

long long qmTextCtrl::ScrollPosition() const {
  qmLineTextAccessConst access(lineData);
  const long long first = std::min(editor.firstVisibleLine, lineCount);
  return first - lineData.lines[static_cast<size_t>(first)].hiddenBefore;
}

long long qmTextCtrl::ScrollRange() const {
  qmLineTextAccessConst access(lineData);
  const long long visible = lineCount - lineData.lines[static_cast<size_t>(lineCount)].hiddenBefore;
  return std::max<long long>(visible - editor.visibleRows, 0);
}

void qmTextCtrl::SetScrollPosition(long long position) {
  position = std::max<long long>(0, std::min(position, ScrollRange()));
  ScrollToLine(position > 0 ? IncrementalNumVisibleLines(0, position, nullptr) : 0);
}

void qmTextCtrl::OnLeftDownDocMap(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  const wxRect frame = GetDocMapLocation();
  if (frame.Contains(p)) {
    mapDrag_.active = true;
    mapDrag_.startY = p.y;
    mapDrag_.frame = frame;
    mapDrag_.startPosition = ScrollPosition();
    if (!HasCapture()) CaptureMouse();
    return;
  }
  EndDrag();
  if (!frame.IsEmpty() && p.x >= frame.x && p.x <= frame.GetRight()) {
    const long long page = std::max<long long>(editor.visibleRows - 1, 1);
    SetScrollPosition(ScrollPosition() + (p.y < frame.y ? -page : page));
  }
}

void qmTextCtrl::OnMouseMove(wxMouseEvent& event) {
  if (!mapDrag_.active || !event.LeftIsDown()) {
    if (mapDrag_.active) EndDrag();
    event.Skip();
    return;
  }
  const long long free = docMap.textAreaHeight - mapDrag_.frame.height;
  if (free <= 0) return;
  const long long range = ScrollRange();
  const long long position = mapDrag_.startPosition + (event.GetPosition().y - mapDrag_.startY) * range / free;
  SetScrollPosition(std::max<long long>(0, std::min(position, range)));
}

void qmTextCtrl::OnLeftUp(wxMouseEvent& event) {
  EndDrag();
  event.Skip();
}

void qmTextCtrl::EndDrag() {
  mapDrag_.active = false;
  if (HasCapture()) ReleaseMouse();
}

void qmTextCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) { mapDrag_.active = false; }

void qmTextCtrl::OnRightUp(wxMouseEvent& event) {
  if (!docMapShown || event.GetPosition().x < GetClientSize().x - docMapWidth) {
    event.Skip();
    return;
  }
  std::unique_ptr<wxMenu> menu(CreateDocMapMenu(ScreenPart::GetValidatedDocMapFontSize(docMap.docMapFontSize), true,
                                                docMap.showActiveLine, docMap.showBookmarks, docMap.showFolding));
  PopupMenu(menu.get(), event.GetPosition());
}

void qmTextCtrl::OnLeftDown(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  SetFocus();
  if (docMapShown && p.x >= GetClientSize().x - docMapWidth) {
    OnLeftDownDocMap(event);
    return;
  }
  if (p.x >= editor.gutterWidth + 2 || p.y < editor.textAreaTop || editor.lineHeight <= 0) {
    event.Skip();
    return;
  }
  const long long row = (p.y - editor.textAreaTop) / editor.lineHeight;
  if (row < 0 || row >= static_cast<long long>(editor.rows.size())) return;
  const long long line = editor.rows[static_cast<size_t>(row)].line;
  if (line < 0 || line >= lineCount) return;
  if (event.ControlDown()) {
    if (!AddCaret()) return;
    // The copy keeps the place the primary caret had; the primary takes the new line.
  } else {
    RemoveCaret(-1);
  }
  SelectDisplayLine(line);
}

void qmTextCtrl::RebuildRow(PaintStruct& ps, const mlLine& row, int& findIndex) {
  const uint8_t* data = ps.screenPart->records.data();
  int pos = row.offset;
  const int end = row.offset + row.length;
  const std::vector<LB>& R = lineData.lines;
  const LB& cur = R[static_cast<size_t>(row.line)];
  const LB& next = R[static_cast<size_t>(row.line + 1)];
  const int lineStart = static_cast<int>(cur.start);
  const int rowLength =
      static_cast<int>(next.start - cur.start - (row.line + 1 < lineCount ? next.terminatorBefore : 0));
  nextSelect span;
  span.text = lineData.text.data() + lineStart;
  span.tabsExpanded = row.tabsExpanded;
  span.lineEndShown = row.lineEndShown;
  int length = rowLength;
  bool more = GetNextSelect(lineStart, 0, length, findIndex, span, false);
  if (!more) {
    ProcessMLRecords(data, pos, end, ps, 0, kToRowEnd);
    return;
  }
  const korThemes::Theme* theme = CurrentTheme();
  const wxColour defaultFg = korThemes::wxCol(textColour), defaultBg = korThemes::wxCol(backgroundColour);
  auto spanColours = [&](int kind) -> std::pair<wxColour, wxColour> {
    if (!theme) return {defaultBg, defaultFg};  // inverted without a theme
    const korThemes::ColorBgFg* pair = kind == 1 || kind == 2 ? &theme->editor.selectedText
                                       : kind == 3            ? &theme->editor.braceHighlight
                                       : kind == 4            ? &theme->editor.highlightAll
                                                              : nullptr;
    if (!pair) return {defaultFg, defaultBg};
    return {korThemes::wxCol(pair->foreground), korThemes::wxCol(pair->background)};
  };
  // Every span consumes at least one offset, so a row has no more spans than offsets.
  for (int guard = rowLength + 4; more && guard > 0; --guard) {
    const int s = span.startColumn, e = span.endColumn;
    const bool empty = s == e;
    // a. The row up to the span.
    if (pos < end) ProcessMLRecords(data, pos, end, ps, ps.charCount, s);
    const wxColour restoreFg = ps.text.foreground, restoreBg = ps.text.background;
    // b. The span's colours.
    const auto colours = spanColours(span.kind);
    ps.text.SetTextForeground(colours.first);
    ps.text.SetTextBackground(colours.second);
    ps.text.spansApplied = true;
    // c. The span itself.
    int extra = 0;
    if (pos < end) {
      if (empty) ps.text.AppendCursor(ps);
      ProcessMLRecords(data, pos, end, ps, ps.charCount, empty ? e + 1 : e);
      if (ps.charCount < e) {
        ps.text.AppendChars(ps, static_cast<size_t>(e - ps.charCount));
        extra = 1;
      }
      if (empty) extra = 1;
    } else {
      if (ps.charCount < s) {
        ps.text.SetTextBackground(restoreBg);
        ps.text.AppendChars(ps, static_cast<size_t>(s - ps.charCount));
        ps.text.SetTextBackground(colours.second);
      }
      if (empty) {
        ps.text.AppendCursor(ps);
        extra = 2;
      } else if (ps.charCount < e) {
        ps.text.AppendChars(ps, static_cast<size_t>(e - ps.charCount));
        extra = 1;
      }
    }
    // d. The row's own colours again.
    ps.text.SetTextForeground(restoreFg);
    ps.text.SetTextBackground(restoreBg);
    // e. The character after a caret bar belongs to the row, not to the span.
    if (empty && pos < end && ps.charCount > e && !ps.text.text.empty()) {
      const wchar_t c = ps.text.text.back();
      ps.text.RemoveLastChar(ps);
      ps.text.AppendString(ps, &c, 1);
    }
    // f. The next span.
    const int consumed = span.more ? length : length + extra;
    length = rowLength;
    more = GetNextSelect(lineStart, consumed, length, findIndex, span, empty);
  }
  if (pos < end) ProcessMLRecords(data, pos, end, ps, ps.charCount, kToRowEnd);
}

void qmTextCtrl::DoPaintRuler(wxDC& dc) {
  const ScreenPart& part = editor;
  if (!part.rulerShown || part.rulerHeight <= 0) return;
  const korThemes::Theme* theme = CurrentTheme();
  const wxColour fg = theme ? korThemes::wxCol(theme->editor.lineNumbersAndRuler.foreground) : *wxBLACK;
  const wxColour bg = theme ? korThemes::wxCol(theme->editor.lineNumbersAndRuler.background) : *wxWHITE;
  const int w = std::max(0, GetClientSize().GetWidth() - (docMapShown ? docMapWidth : 0));
  const int h = static_cast<int>(part.rulerHeight);
  kor::DoDrawOpaqueRect(dc, wxRect(0, 0, w, h), bg);
  const wxFont& font = editorFonts_.Font(qmTextMeasurer::kRulerStyle);
  if (font.IsOk()) dc.SetFont(font);
  dc.SetPen(wxPen(fg, 1, wxPENSTYLE_SOLID));
  dc.SetTextForeground(fg);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const long long base = cfgOneBasedRuler ? 1 : 0;
  const long long lineChangeWidth = 2;
  const long long left = part.gutterWidth + lineChangeWidth;
  const long long fit = part.CountFromWidth(part.hScroll + w + 3, false, 0);
  for (long long c = 0; c + base < fit; ++c) {
    const long long x = left + part.WidthFromCount(c, false, 0) - part.hScroll;
    if (x < left) continue;
    if (x >= w - 1) break;
    const long long n = c + base;
    const int ix = static_cast<int>(x);
    if (n % 10 == 0) {
      const wxString label = wxString::Format("%lld", n);
      const int half = static_cast<int>(label.length() * part.digitWidth / 2);
      dc.DrawText(label, n == 0 ? ix - half : ix + 1 - half, 0);
      dc.DrawLine(ix, h - 1, ix, h - 5);
    } else {
      dc.DrawLine(ix, h - 1, ix, n % 5 == 0 ? h - 7 : h - 5);
    }
  }
  const qmCaret& caret = carets[0];
  if (!hexMode && caret.onScreen) {
    dc.DrawLine(caret.screenX, h - 14, caret.screenX, h - 9);
    dc.DrawLine(caret.screenX - 2, h - 14, caret.screenX + 3, h - 14);
  }
  dc.DrawLine(0, h - 1, w - 1, h - 1);
}

void qmTextCtrl::DoPaintGutter(wxDC& dc) {
  const ScreenPart& part = editor;
  const bool changeMarks = part.showChangeIndicator && lciDocument;
  if (part.gutterWidth <= 0 || !(part.showLineNumbers || part.showBookmarks || part.showFolding || changeMarks))
    return;
  const korThemes::Theme* theme = CurrentTheme();
  const wxColour numberFg = theme ? korThemes::wxCol(theme->editor.lineNumbersAndRuler.foreground) : *wxBLACK;
  const wxColour numberBg = theme ? korThemes::wxCol(theme->editor.lineNumbersAndRuler.background) : *wxWHITE;
  const wxColour bookmarkColour = theme ? korThemes::wxCol(theme->editor.bookmarks) : *wxCYAN;
  const wxColour foldingBg = theme ? korThemes::wxCol(theme->editor.foldingControls.background) : *wxWHITE;
  const wxColour unsavedColour = theme ? korThemes::wxCol(theme->editor.lciUnsaved) : *wxRED;
  const wxColour savedColour = theme ? korThemes::wxCol(theme->editor.lciSaved) : *wxGREEN;
  const int lineChangeWidth = 2;
  qmLineTextAccess access(lineData);
  const int top = static_cast<int>(part.textAreaTop);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(numberBg));
  dc.DrawRectangle(0, top, static_cast<int>(part.gutterWidth) + lineChangeWidth, static_cast<int>(part.textAreaHeight));
  const wxFont& numberFont = editorFonts_.Font(qmTextMeasurer::kLineNumberStyle);
  if (numberFont.IsOk()) dc.SetFont(numberFont);
  const long long folding = part.showFolding ? part.foldingWidth : 0;
  int digits = 0, fivesWidth = 0;
  if (part.digitWidth > 0) {
    digits = static_cast<int>((part.gutterWidth - 4 - part.bookmarkOffset - folding) / part.digitWidth);
    if (digits > 0) fivesWidth = dc.GetTextExtent(wxString(digits, '5')).GetWidth();
  }
  const int digitHeight = dc.GetTextExtent("5").GetHeight();
  const int foldX = static_cast<int>(part.gutterWidth - 1 - folding);
  int foldTop = 0, foldMargin = 0;
  if (part.showFolding) {
    const int points = dc.GetFont().IsOk() ? dc.GetFont().GetPointSize() : 0;
    foldTop = points == 11 || points == 13 || points == 15 ? 0 : points > 17 ? 2 : 1;
    foldMargin = std::max(static_cast<int>((dc.GetTextExtent("O").GetHeight() - (folding - 1)) / 2), 0);
    kor::DoDrawOpaqueRect(dc, wxRect(foldX, top, static_cast<int>(folding), static_cast<int>(part.textAreaHeight)),
                          foldingBg);
  }
  dc.SetTextForeground(numberFg);
  const std::vector<LB>& R = lineData.lines;
  // The change states of the file lines from the first shown to the last shown.
  if (changeMarks) {
    long long firstShown = -1, lastShown = -1;
    for (const mlLine& row : part.rows) {
      if (row.line < 0 || row.line >= lineCount) break;
      const long long number =
          (cfgCountWrappedLineNumbers ? row.line + segLineNumber : R[static_cast<size_t>(row.line)].lineNumber) + 1;
      if (firstShown < 0) firstShown = number;
      lastShown = number;
    }
    if (firstShown > 0 && lastShown >= firstShown)
      lciDocument->LCIFillVisibleRange(static_cast<unsigned>(firstShown),
                                       static_cast<unsigned>(lastShown - firstShown + 1), lciRange_);
    else
      lciRange_.Clear();
  }
  for (size_t r = 0; r < part.rows.size(); ++r) {
    const long long line = part.rows[r].line;
    if (line < 0 || line >= lineCount) break;
    const LB& lb = R[static_cast<size_t>(line)];
    const int cellTop = top + static_cast<int>(r * part.lineHeight + part.lineHeight - part.textHeight);
    const int cellHeight = static_cast<int>(part.textHeight);
    const int cellWidth = static_cast<int>(part.gutterWidth - 1 - folding);
    if (part.showLineNumbers) {
      wxString number;
      if (lb.continuation && !cfgCountWrappedLineNumbers)
        number = ".";
      else
        number.Printf("%lld", (cfgCountWrappedLineNumbers ? line + segLineNumber : lb.lineNumber) + 1);
      if (static_cast<int>(number.length()) < digits) number.Prepend(wxString(digits - number.length(), ' '));
      const int x = cellWidth - 2 - fivesWidth;
      const int y = cellTop + (cellHeight >= digitHeight + 5 ? 2 : 1);
      if (lb.bookmark && part.showBookmarks) {
        dc.SetTextBackground(bookmarkColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
      } else {
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      }
      dc.DrawText(number, x, y);
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    } else if (lb.bookmark && part.showBookmarks) {
      // The bookmark column holds a mark of its own without line numbers.
      dc.SetBrush(wxBrush(bookmarkColour));
      const int size = static_cast<int>(std::min<long long>(part.bookmarkOffset - 2, cellHeight - 2));
      dc.DrawRoundedRectangle(1, cellTop + (cellHeight - size) / 2, size, size, 2);
      dc.SetBrush(wxBrush(numberBg));
    }
    if (changeMarks) {
      const long long number = (cfgCountWrappedLineNumbers ? line + segLineNumber : lb.lineNumber) + 1;
      const LCI_STATE state = lciRange_.GetLCI(static_cast<unsigned>(number));
      if (state == LCI_CHANGED_UNSAVED || state == LCI_CHANGED_SAVED)
        kor::DoDrawOpaqueRect(dc, wxRect(static_cast<int>(part.gutterWidth), cellTop, lineChangeWidth, cellHeight),
                              state == LCI_CHANGED_UNSAVED ? unsavedColour : savedColour);
    }
    if (part.showFolding && line + 1 < lineCount && !lb.continuation) {
      long long k = line + 1;
      while (k < lineCount && R[static_cast<size_t>(k)].continuation) ++k;
      const bool collapsed = k < lineCount && R[static_cast<size_t>(k)].hidden;
      bool expanded = false;
      if (!collapsed && lb.foldable && qmWordFiles().IsSyntaxFileType(fileType)) {
        const LB& after = R[static_cast<size_t>(line + 1)];
        std::vector<wchar_t> text(lineData.text.begin() + lb.start, lineData.text.begin() + after.start);
        LS ls = lb.syntax;
        long long at = 0;
        expanded = FindOpenIndentInLine(text.data(), static_cast<long long>(text.size()), at, ls, fileType,
                                        xhtmlOverride, tabStops);
      }
      if (collapsed || expanded) DrawFoldBox(dc, foldX, cellTop + foldTop + foldMargin, static_cast<int>(folding),
                                            collapsed, foldingBg, numberFg);
    }
  }
}

void qmTextCtrl::DrawFoldBox(wxDC& dc, int foldX, int y, int width, bool collapsed, const wxColour& fill,
                             const wxColour& outline) {
  const int x = foldX + 1, size = width - 1;
  dc.SetPen(wxPen(outline, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(fill));
  dc.DrawRectangle(x, y, size, size);
  const int half = (width - 1) / 2;
  const int d = 1 + (width - 1 > 10) + (width - 1 > 16) + (collapsed ? 0 : 1);
  dc.DrawLine(x + d, y + half, x + d + 2 * (half - d) + 1, y + half);
  if (collapsed) dc.DrawLine(x + half, y + d + 1, x + half, y + d + 2 * (half - d) + 1);
  dc.SetPen(*wxTRANSPARENT_PEN);
}

