#include "qmTextCtrl.h"
#include "qmFirstPaint.h"

#include <algorithm>
#include <cstring>

#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/module.h>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <memory>

#include <gtk/gtk.h>

#include "InputMethod.h"
#include "LCIDocument.h"
#include "Theme.h"
#include "ThemeColorsWx.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "qmTextCtrlOverlay.h"
#include "qmWordFileStore.h"
#include "qmMessageBox.h"

namespace {
constexpr int kCaretTimerId = 3331;
constexpr int kMouseTimerId = 3332;
constexpr int kCaretBlinkMs = 520;
// Background of text being composed by an input method, and the misspelling underline.
const wxColour kMarkedTextBackground(250, 220, 67);
const wxColour kMisspellingColour(220, 0, 0);
}  // namespace

qmTextCtrlMainWindow* qmTextCtrl::mainWindow = nullptr;

qmCtrl::qmCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : korThemes::korControl(1, parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS | wxVSCROLL) {}

// Repaint requests of the core become invalidated rectangles of the window and its overlays.
class qmTextCtrl::Hooks : public qmTextCtrlHooks {
 public:
  explicit Hooks(qmTextCtrl& ctrl) : ctrl_(ctrl) {}
  void Refresh(qmRefreshTarget target, const qmPaintRect* rect) override {
    wxWindow* window = target == qmRefreshTarget::EditText       ? static_cast<wxWindow*>(&ctrl_)
                       : target == qmRefreshTarget::DocMapText   ? ctrl_.docMapTextOverlay_
                       : target == qmRefreshTarget::Ruler        ? ctrl_.rulerOverlay_
                       : target == qmRefreshTarget::Gutter       ? ctrl_.gutterOverlay_
                                                                 : ctrl_.docMapGutterOverlay_;
    if (!window) return;
    if (rect)
      window->RefreshRect(wxRect(rect->x, rect->y, rect->width, rect->height), false);
    else
      window->Refresh(false);
    // A map row repainted moves or redraws the frame that spans both halves of the map.
    if (target == qmRefreshTarget::DocMapText && ctrl_.docMapGutterOverlay_) ctrl_.docMapGutterOverlay_->Refresh(false);
  }
  void RefreshGutters() override {
    if (ctrl_.gutterOverlay_) ctrl_.gutterOverlay_->Refresh(false);
    if (ctrl_.docMapShown && ctrl_.docMapGutterOverlay_) ctrl_.docMapGutterOverlay_->Refresh(false);
  }
  void PaintScreen() override { ctrl_.RefreshWindows(); }
  // The rebuilt table holds no hidden lines and no bookmarks: the view puts them on again.
  void UpdateHiddenLines() override {
    wxCommandEvent event(qmEVT_UPDATEHIDDENLINES, ctrl_.GetId());
    event.SetEventObject(&ctrl_);
    event.SetClientData(&ctrl_);
    ctrl_.GetEventHandler()->ProcessEvent(event);
  }
  void ClientSizeChanged(bool) override { ctrl_.NotifyClientSizeChanged(); }
  const qmFoldableLines* FoldableLines() const override {
    return ctrl_.foldableLinesSource ? ctrl_.foldableLinesSource() : nullptr;
  }
  void ShowError(const wxString& message) override {
    qmMessageBox(message, "Quillmark", wxOK | wxICON_ERROR, &ctrl_);
  }
  void CaptureMouse() override {
    if (!ctrl_.HasCapture()) ctrl_.wxWindow::CaptureMouse();
  }
  void ReleaseMouse() override {
    if (ctrl_.HasCapture()) ctrl_.wxWindow::ReleaseMouse();
  }
  void StartMouseTimer(int milliseconds) override {
    if (!ctrl_.mouseTimer_.IsRunning()) ctrl_.mouseTimer_.Start(milliseconds);
  }
  void StopMouseTimer() override { ctrl_.mouseTimer_.Stop(); }
  void UpdatePointer(const qmPoint& point) override { ctrl_.CheckCursorPos(wxPoint(static_cast<int>(point.x), static_cast<int>(point.y))); }
  bool IsOverControl(const qmPoint& point) const override {
    return wxFindWindowAtPoint(ctrl_.ClientToScreen(wxPoint(static_cast<int>(point.x), static_cast<int>(point.y)))) ==
           &ctrl_;
  }

 private:
  qmTextCtrl& ctrl_;
};

namespace {
// The I-beam pointer shared by every control: made by the first control from the picture below
// (hot spot at x 5, half its height), freed when the toolkit shuts down.
const char* const kBeamRows[] = {
    "..XXX.XXX..", "....XX.....", ".....X.....", ".....X.....", ".....X.....", ".....X.....",
    ".....X.....", ".....X.....", ".....X.....", ".....X.....", ".....X.....", ".....X.....",
    ".....X.....", ".....X.....", "....XX.....", "..XXX.XXX..",
};

class BeamCursorModule : public wxModule {
 public:
  bool OnInit() override { return true; }
  void OnExit() override {
    delete qmTextCtrl::beamCursor;
    qmTextCtrl::beamCursor = nullptr;
  }

 private:
  wxDECLARE_DYNAMIC_CLASS(BeamCursorModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(BeamCursorModule, wxModule);

wxCursor* MakeBeamCursor() {
  const int width = static_cast<int>(strlen(kBeamRows[0]));
  const int height = static_cast<int>(sizeof kBeamRows / sizeof kBeamRows[0]);
  wxImage image(width, height);
  image.SetAlpha();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      image.SetRGB(x, y, 0, 0, 0);
      image.SetAlpha(x, y, kBeamRows[y][x] == 'X' ? 255 : 0);
    }
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 5);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, height / 2);
  return new wxCursor(image);
}
}  // namespace

wxCursor* qmTextCtrl::beamCursor = nullptr;

bool qmTextCtrl::CheckCursorPos(const wxPoint& point) {
  if (BeamPointerAt(qmPoint{point.x, point.y}) && beamCursor)
    SetCursor(*beamCursor);
  else
    SetCursor(*wxSTANDARD_CURSOR);
  return true;
}

qmTextCtrl::qmTextCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       const wxFont& firstFont)
    : qmCtrl(parent, id, pos, size), windowHooks_(new Hooks(*this)) {
  if (!beamCursor) beamCursor = MakeBeamCursor();
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  hooks = windowHooks_;
  Bind(wxEVT_PAINT, &qmTextCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &qmTextCtrl::OnSize, this);
  Bind(wxEVT_SET_FOCUS, &qmTextCtrl::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &qmTextCtrl::OnKillFocus, this);
  Bind(wxEVT_KEY_DOWN, &qmTextCtrl::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &qmTextCtrl::OnKeyUp, this);
  Bind(wxEVT_CHAR, &qmTextCtrl::OnChar, this);
  Bind(wxEVT_INPUT_METHOD, &qmTextCtrl::OnInputMethod, this);
  Bind(wxEVT_SCROLLWIN_TOP, &qmTextCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_BOTTOM, &qmTextCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &qmTextCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &qmTextCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &qmTextCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &qmTextCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &qmTextCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &qmTextCtrl::OnScroll, this);
  Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& e) {
    if (e.GetWindow() == this) {
      MakeOverlays();
      if (barPending_) {
        barPending_ = false;
        SetScrollbar(wxVERTICAL, barNumbers_[0], barNumbers_[1], barNumbers_[2], true);
      }
    }
    e.Skip();
  });
  Bind(wxEVT_SHOW, [](wxShowEvent& e) { e.Skip(); });
  Bind(wxEVT_DESTROY, &qmTextCtrl::OnWindowDestroy, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &qmTextCtrl::OnMouseCaptureLost, this);
  Bind(wxEVT_MOUSE_CAPTURE_CHANGED, [](wxMouseCaptureChangedEvent&) {});
  // The button goes up where the control holds the mouse after a click in the gutter.
  Bind(wxEVT_LEFT_UP, &qmTextCtrl::OnLButtonUp, this);
  // The view's mouse handling passes these on to the control while it does not take them.
  Bind(wxEVT_LEFT_DOWN, &qmTextCtrl::OnLButtonDown, this);
  Bind(wxEVT_MOTION, &qmTextCtrl::OnMouseMove, this);
  Bind(wxEVT_MIDDLE_DOWN, &qmTextCtrl::OnMiddleButtonDown, this);
  Bind(wxEVT_MIDDLE_UP, &qmTextCtrl::OnMiddleButtonUp, this);
  Bind(wxEVT_MOUSEWHEEL, &qmTextCtrl::OnMouseWheel, this);
  Bind(wxEVT_MENU, &qmTextCtrl::OnDocMapCommand, this, qmDocMapZoomIn, qmDocMapRepositionCaret);
  caretTimer_.SetOwner(this, kCaretTimerId);
  mouseTimer_.SetOwner(this, kMouseTimerId);
  Bind(wxEVT_TIMER, &qmTextCtrl::OnCaretTimer, this, kCaretTimerId);
  Bind(wxEVT_TIMER, &qmTextCtrl::OnMouseTimer, this, kMouseTimerId);
  // Every metric, row and caret is taken again when the real font is set: a first font that is
  // not the real one would be measured (its fonts loaded, its samples shaped) for nothing.
  SetTextFont(firstFont.IsOk() ? firstFont : wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)), 0);
  // The base's constructor has given the window and its scroll bar the theme's colours; doing
  // it again here would find the very same colours and restyle both bars for nothing.
  TakeThemeColours();
  if (gtk_widget_get_realized(static_cast<GtkWidget*>(GetHandle()))) MakeOverlays();
}

qmTextCtrl::~qmTextCtrl() {
  if (barHeld_) heldBars_.erase(std::remove(heldBars_.begin(), heldBars_.end(), this), heldBars_.end());
  // The code-folding thread lets go of the control before anything of it goes.
  if (mainWindow) mainWindow->NotifyTextControlDeletion(this);
  caretTimer_.Stop();
  mouseTimer_.Stop();
  if (HasCapture()) ReleaseMouse();
  hooks = nullptr;
  delete windowHooks_;
}

void qmTextCtrl::RefreshWindows() {
  wxWindow::Refresh(false);
  for (wxWindow* w : {rulerOverlay_, gutterOverlay_, docMapGutterOverlay_, docMapTextOverlay_})
    if (w && w->IsShown()) w->Refresh(false);
}

wxRect qmTextCtrl::GetRulerRect(bool forDocMap) const {
  if (forDocMap) return wxRect();
  const wxSize size = GetClientSize();
  const int width = docMapShown ? std::max(size.x - docMapWidth, 0) : size.x;
  return wxRect(0, 0, width, editor.rulerShown ? static_cast<int>(editor.rulerHeight) : 0);
}

wxRect qmTextCtrl::GetGutterRect(bool forDocMap) const {
  const wxSize size = GetClientSize();
  if (forDocMap) {
    if (!docMapShown) return wxRect();
    return wxRect(size.x - docMapWidth, 0, static_cast<int>(docMap.gutterWidth) + 1, size.y);
  }
  const int top = editor.rulerShown ? static_cast<int>(editor.rulerHeight) : 0;
  return wxRect(0, top, static_cast<int>(editor.gutterWidth) + 2, size.y - top);
}

wxRect qmTextCtrl::GetDocMapRect() const {
  if (!docMapShown) return wxRect();
  const wxSize size = GetClientSize();
  const int gutter = static_cast<int>(docMap.gutterWidth) + 1;
  return wxRect(size.x - docMapWidth + gutter, 0, docMapWidth - gutter, size.y);
}

void qmTextCtrl::MakeOverlays() {
  if (rulerOverlay_) return;
  rulerOverlay_ = new qmTextCtrlOverlay(*this, editor, qmTextCtrlOverlay::Ruler, GetRulerRect(false));
  docMapTextOverlay_ = new qmTextCtrlOverlay(*this, docMap, qmTextCtrlOverlay::DocMap, GetDocMapRect());
  gutterOverlay_ = new qmTextCtrlOverlay(*this, editor, qmTextCtrlOverlay::Gutter, GetGutterRect(false));
  docMapGutterOverlay_ = new qmTextCtrlOverlay(*this, docMap, qmTextCtrlOverlay::Gutter, GetGutterRect(true));
  // They take the places the layouts asked for while they were not there yet.
  if (overlaysPlaced_) NotifyClientSizeChanged();
}

void qmTextCtrl::NotifyClientSizeChanged() {
  if (!rulerOverlay_) {
    overlaysPlaced_ = true;
    return;
  }
  auto place = [](qmTextCtrlOverlay* overlay, const wxRect& r, bool shown) {
    if (!overlay) return;
    if (!shown || r.width <= 0 || r.height <= 0) {
      overlay->Hide();
      return;
    }
    overlay->SetSize(r);
    if (!overlay->IsShown()) overlay->Show();
  };
  place(rulerOverlay_, GetRulerRect(false), editor.rulerShown);
  place(gutterOverlay_, GetGutterRect(false), true);
  place(docMapGutterOverlay_, GetGutterRect(true), docMapShown);
  place(docMapTextOverlay_, GetDocMapRect(), docMapShown);
}

void qmTextCtrl::SetTextFont(const wxFont& font, int lineSpacing) {
  lineSpacing_ = lineSpacing;
  editorFonts_.SetFont(editor, font, lineSpacing);
  mapFonts_.SetFont(docMap, font, 0, ScreenPart::GetValidatedDocMapFontSize(docMap.docMapFontSize));
  ClearGlyphCache();
  LayoutRows();
  // The scroll width is counted in the font's columns: a text already laid out takes it again
  // from the new font (before any text the first table's rebuild counts it).
  if (textSet) SetScrollPositions();
}

void qmTextCtrl::SetDocMapFontSize(int size) {
  if (docMap.docMapFontSize == size) return;
  docMap.docMapFontSize = size;
  if (!editorFonts_.Given().IsOk()) return;
  mapFonts_.SetFont(docMap, editorFonts_.Given(), 0, ScreenPart::GetValidatedDocMapFontSize(size));
  ClearGlyphCache();
  LayoutRows();
  RefreshWindows();
}

void qmTextCtrl::SetDocMapShowActiveLine(bool show) {
  if (docMap.showActiveLine == show) return;
  docMap.showActiveLine = show;
  RefreshWindows();
}

void qmTextCtrl::SetDocMapShowBookmarks(bool show) {
  if (docMapBookmarks == show) return;
  docMapBookmarks = show;
  docMap.showBookmarks = show && editor.showBookmarks;
  RefreshWindows();
}

void qmTextCtrl::SetDocMapShowCodeFolding(bool show) {
  if (docMap.showFolding == show) return;
  docMap.showFolding = show;
  RefreshWindows();
}

void qmTextCtrl::SetText(const wchar_t* text, long long length) {
  const bool composing = !qmTextCtrlCore::markedText.empty();
  qmTextCtrlCore::SetText(text, length);
  EndReplacedComposition(composing);
  LayoutRows();
}

void qmTextCtrl::SetTextInRoom(long long length, bool ascii) {
  const bool composing = !qmTextCtrlCore::markedText.empty();
  qmTextCtrlCore::SetTextInRoom(length, ascii);
  EndReplacedComposition(composing);
  LayoutRows();
}

void qmTextCtrl::EndReplacedComposition(bool wasComposing) {
  // The text replaced (the core forgot the composition) or left as it was.
  if (!wasComposing || !qmTextCtrlCore::markedText.empty()) return;
  markedText.clear();
  markedStyle = 0;
  // The input method drops it too: its next change starts a composition of its own rather than
  // ending one over the new text.
  kor::ResetInputMethodComposition(this);
}

void qmTextCtrl::ApplyTheme() {
  ApplyThemeLocal();
  TakeThemeColours();
}

void qmTextCtrl::TakeThemeColours() {
  DisplayInit();
  ClearGlyphCache();
  for (mlLine& row : editor.rows) row.offset = -1;
  for (mlLine& row : docMap.rows) row.offset = -1;
  RefreshWindows();
}

void qmTextCtrl::ScrollToLine(long long line) {
  qmTextCtrlCore::UpdateVisibleLines(line, false);
  PlaceCarets();
  RefreshWindows();
}

void qmTextCtrl::PlaceCarets() {
  CreateCaret();  // forgets where the carets were drawn
  if (!textSet) return;
  for (qmCaret& c : carets) qmTextCtrlCore::SetCaret(c.pos, true, false, c, -1, -1);
}

void qmTextCtrl::OnSetFocus(wxFocusEvent& event) {
  // The toolkit makes the window's input context when the window is realized.
  if (!inputMethodOn_) inputMethodOn_ = kor::EnableInputMethodComposition(this);
  HandleSetFocus();
  PlaceCarets();
  event.Skip();
}

void qmTextCtrl::OnKillFocus(wxFocusEvent& event) {
  HandleKillFocus();
  event.Skip();
}

void qmTextCtrl::OnKeyDown(wxKeyEvent& event) {
  // Keys the control does not keep (Home, End, menu accelerators) go on to the next handler.
  if (!KeyDown(Numpad2Key(event.GetKeyCode()), event.ShiftDown(), event.ControlDown(), 0)) event.Skip();
}

void qmTextCtrl::OnChar(wxKeyEvent& event) {
  const wchar_t ch = static_cast<wchar_t>(event.GetUnicodeKey());
  if (ch == 0 || event.ControlDown() || event.AltDown()) {
    event.Skip();
    return;
  }
  ProcessChar(ch, 0, 0);
  PlaceCarets();
  RefreshWindows();
}

void qmTextCtrl::OnInputMethod(wxCommandEvent& event) {
  SetMarkedText(event.GetString(), event.GetInt() != 0 ? 3 : 0);
  // The rows show the composition before the primary caret in the underlined font, or on
  // the marked background.
  markedText = qmTextCtrlCore::markedText;
  markedStyle = markedText.empty() ? 0 : static_cast<int>(marking);
  PlaceCarets();
  RefreshWindows();
}

void qmTextCtrl::OnKeyUp(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_SHIFT) shiftSelecting = false;
  event.Skip();
}

int qmTextCtrl::ScrollTypeOf(const wxScrollWinEvent& event) {
  const wxEventType t = event.GetEventType();
  return t == wxEVT_SCROLLWIN_TOP            ? qmScrollTop
         : t == wxEVT_SCROLLWIN_BOTTOM       ? qmScrollBottom
         : t == wxEVT_SCROLLWIN_LINEUP       ? qmScrollLineUp
         : t == wxEVT_SCROLLWIN_LINEDOWN     ? qmScrollLineDown
         : t == wxEVT_SCROLLWIN_PAGEUP       ? qmScrollPageUp
         : t == wxEVT_SCROLLWIN_PAGEDOWN     ? qmScrollPageDown
         : t == wxEVT_SCROLLWIN_THUMBTRACK   ? qmScrollThumbTrack
         : t == wxEVT_SCROLLWIN_THUMBRELEASE ? qmScrollThumbRelease
                                             : qmScrollOther;
}

void qmTextCtrl::OnScroll(wxScrollWinEvent& event) {
  const int type = ScrollTypeOf(event);
  if (event.GetOrientation() == wxHORIZONTAL)
    ScrollHorz(type, event.GetPosition());
  else
    ScrollVert(type, event.GetPosition());
  event.Skip();
}

void qmTextCtrl::OnCaretTimer(wxTimerEvent&) { InvalidateCarets(); }

void qmTextCtrl::OnMouseTimer(wxTimerEvent&) {
  const wxPoint p = ScreenToClient(wxGetMousePosition());
  MouseTimerTick(qmPoint{p.x, p.y});
}

void qmTextCtrl::OnMouseCaptureLost(wxMouseCaptureLostEvent&) { mouseCaptured = false; }

void qmTextCtrl::OnWindowDestroy(wxWindowDestroyEvent& event) {
  if (event.GetWindow() == this && mouseTimer_.IsRunning()) StopMouseTimer();
  event.Skip();
}

void qmTextCtrl::OnDocMapCommand(wxCommandEvent& event) {
  if (view)
    view->OnDocMapCommand(event.GetId());
  else
    event.Skip();
}

bool qmTextCtrl::ActiveLineHighlighted() const {
  const korThemes::Theme* theme = CurrentTheme();
  return theme && theme->editor.activeLineEnabled && !draggingText;
}

void qmTextCtrl::CaptureCaret() {
  const korThemes::Theme* theme = CurrentTheme();
  // A language with colours of its own keeps the carets in the text colour.
  const bool activeLine = ActiveLineHighlighted() && !qmWordFiles().IsSyntaxFileType(fileType);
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
  const long long oldWidth = editor.textAreaWidth;
  const qmRowsPlace before = textSet && wordWrap ? RowsPlace() : qmRowsPlace{};
  editor.textAreaLeft = editor.gutterWidth + 2;
  editor.textAreaTop = editor.rulerShown ? editor.rulerHeight : 0;
  editor.textAreaWidth = std::max<long long>(0, size.GetWidth() - mapWidth - editor.textAreaLeft);
  if (docMapShown) {
    // The map's rows are painted in its own text overlay, from that window's origin.
    docMap.textAreaLeft = 0;
    docMap.textAreaTop = 0;
    docMap.textAreaWidth = std::max<long long>(0, mapWidth - docMap.gutterWidth - 1);
    docMap.textAreaHeight = size.GetHeight();
    docMap.SetEditRect();
    docMap.laidOut = true;
  }
  editor.textAreaHeight = std::max<long long>(0, size.GetHeight() - editor.textAreaTop);
  editor.SetEditRect();
  editor.laidOut = true;
  NotifyClientSizeChanged();
  // Rows wrapped at the window's edge follow its new width.
  if (editor.textAreaWidth != oldWidth) RewrapToWidth(before);
  qmTextCtrlCore::UpdateVisibleLines(editor.firstVisibleLine, true);
  // Without a document the map keeps its own first line.
  if (docMapShown && !visibleSource) docMap.UpdateVisibleLines(docMap.firstVisibleLine);
  PlaceCarets();
  RefreshWindows();
}

void qmTextCtrl::OnSize(wxSizeEvent& event) {
  LayoutRows();
  event.Skip();
}

void qmTextCtrl::OnPaint(wxPaintEvent&) {
  // The bar shows the numbers of the rows painted.
  TakeHeldVScrollNumbers();
  wxAutoBufferedPaintDC dc(this);
  const wxColour bg = korThemes::wxCol(backgroundColour);
  dc.SetBackground(wxBrush(bg));
  dc.Clear();
  if (!textSet || editor.lineHeight <= 0) return;
  if (view) view->TextAboutToPaint();
  {
    // The rows and the display lines' glyph caches are read under the text lock.
    qmLineTextAccess access(lineData);
    PaintArea(dc, editor, editorFonts_);
  }
  qmNoteFirstTextPaint();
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

void qmTextCtrl::PaintDocMapText(wxDC& dc) {
  const wxColour bg = korThemes::wxCol(backgroundColour);
  dc.SetBackground(wxBrush(bg));
  dc.Clear();
  if (!textSet || docMap.lineHeight <= 0) return;
  qmLineTextAccess access(lineData);
  PaintArea(dc, docMap, mapFonts_);
}

void qmTextCtrl::PaintArea(wxDC& dc, ScreenPart& part, const qmPaneFonts& fonts) {
  const wxColour bg = korThemes::wxCol(backgroundColour);
  TextToScreen(lineData.text.data(), part);
  dc.SetFont(fonts.Font(0));
  PaintStruct ps(part, fonts, dc);
  LineGlyphsList queue;
  int findIndex = 0;
  const korThemes::Theme* theme = CurrentTheme();
  const bool activeLine = part.showActiveLine && caretInSegment && ActiveLineHighlighted();
  const wxColour activeFg = theme ? korThemes::wxCol(theme->editor.activeLine.foreground) : *wxWHITE;
  const wxColour activeBg = theme ? korThemes::wxCol(theme->editor.activeLine.background) : *wxWHITE;
  const long long textTop = part.lineHeight - part.textHeight;
  const int originX = static_cast<int>(part.textAreaLeft - part.hScroll);
  size_t spell = 0;
  std::vector<std::pair<size_t, size_t>> misspelled;  // a row's misspelled characters
  for (size_t r = 0; r < part.rows.size(); ++r) {
    const mlLine& row = part.rows[r];
    const int y = static_cast<int>(part.textAreaTop + r * part.lineHeight);
    ps.text.Clear(ps, fonts.Font(0), korThemes::wxCol(textColour), bg);
    ps.x = ps.textLeft = static_cast<int32_t>(part.textAreaLeft);
    ps.y = y;
    ps.charCount = ps.runColumn = 0;
    ps.fgOverride = ps.bgOverride = nullptr;
    ps.fgOverrideDefaultOnly = ps.forceFgOverride = false;
    if (row.line < 0 || row.line >= lineCount || row.offset < 0) {
      queue.emplace_back(0, nullptr);
      continue;
    }
    // A row holding a caret is filled in the active line's colours.
    ps.text.lineFill = activeLine && std::any_of(carets.begin(), carets.end(),
                                                 [&](const qmCaret& c) { return c.line == row.line; });
    if (ps.text.lineFill) {
      ps.text.lineFillColour = activeBg;
      ps.fgOverride = &activeFg;
      ps.bgOverride = &activeBg;
      ps.fgOverrideDefaultOnly = true;
    }
    RebuildRow(ps, row, findIndex);
    LB& lb = lineData.lines[static_cast<size_t>(row.line)];
    const LB& next = lineData.lines[static_cast<size_t>(row.line + 1)];
    // Misspelled ranges over the row, underlined from their first to their last character.
    if (!part.isDocMap) {
      while (spell < spellTargets.size() && spellTargets[spell].end <= lb.start) ++spell;
      misspelled.clear();
      for (size_t k = spell; k < spellTargets.size() && spellTargets[k].start < next.start; ++k) {
        const long long a = std::max(spellTargets[k].start, lb.start) - lb.start;
        const long long b = std::min(spellTargets[k].end, next.start) - lb.start;
        misspelled.emplace_back(static_cast<size_t>(a), static_cast<size_t>(b));
      }
      if (!misspelled.empty()) {
        // Measured over the row as it is drawn: a tab stands for the cells up to its stop, so
        // the characters become columns of the drawn text (the walk goes once along the row,
        // the ranges being in order).
        const std::wstring& drawn = ps.text.text;
        nextSelect columns;
        columns.text = lineData.text.data() + lb.start;
        auto column = [&](size_t offset) {
          const size_t c = row.tabsExpanded ? static_cast<size_t>(ColumnFromOffset(static_cast<int>(offset), columns))
                                            : offset;
          return std::min(c, drawn.size());
        };
        size_t upto = 0;
        for (auto& [a, b] : misspelled) {
          a = column(a);
          b = column(b);
          upto = std::max(upto, b);
        }
        const qmRowWidths widthOf(
            dc, ps.text, &fonts, upto, 2 * misspelled.size(),
            [&](const wchar_t* from, size_t count, unsigned style) { return part.TextWidth(from, count, style); });
        for (const auto& [a, b] : misspelled) ps.text.misspellings.emplace_back(widthOf(a), widthOf(b));
      }
    }
    CachedLineData& cache = lineData.Cache(static_cast<size_t>(row.line), part.isDocMap);
    const qmLineGlyphs* before = cache.glyphs.get();
    if (ps.text.lineFill)
      kor::DoDrawOpaqueRect(dc, wxRect(static_cast<int>(part.textAreaLeft), y, static_cast<int>(part.textAreaWidth),
                                       static_cast<int>(part.lineHeight)),
                            activeBg);
    // Runs and underlines are placed from the row's text origin, past the wrap indent.
    const int textX = originX + ps.text.xOffset;
    ps.text.PaintBackgroundsAndCursors(ps, textX, y + static_cast<int>(textTop));
    if (!ps.text.misspellings.empty()) {
      dc.SetPen(wxPen(kMisspellingColour, 1, wxPENSTYLE_DOT));
      const int underline = y + static_cast<int>(part.lineHeight) - 1;
      for (const auto& [a, b] : ps.text.misspellings) dc.DrawLine(textX + a, underline, textX + b, underline);
    }
    // The marks let a caret move drop this painted form when it shows a stale highlight.
    const bool lineFill = ps.text.lineFill;
    const bool highlighted =
        !ps.text.misspellings.empty() ||
        std::any_of(ps.text.backgrounds.begin(), ps.text.backgrounds.end(), [&](const TextAttributeBackgroundColor& b) {
          return b.colour != bg && !(lineFill && b.colour == activeBg);
        });
    ps.text.Paint(ps, cache, queue);
    MarkGlyphCache(row.line, part.isDocMap, lineFill, highlighted);
    if (!part.isDocMap && cache.glyphs.get() != before && !cache.glyphs->glyphs.IsEmpty()) ++shapedRows_;
  }
  dc.SetClippingRegion(wxRect(part.textAreaLeft, part.textAreaTop, part.textAreaWidth, part.textAreaHeight));
  kor::DoDrawLineGlyphs(dc, queue, originX, static_cast<int>(part.textAreaTop + textTop),
                        static_cast<int>(part.lineHeight));
  dc.DestroyClippingRegion();
  // Column markers: vertical lines over every visible row, in the theme's marker colour.
  const std::vector<long long> markers = part.ColumnMarkerXs(noScrollColumnMarkers, hexMode);
  if (!markers.empty() && theme) {
    dc.SetPen(wxPen(korThemes::wxCol(theme->editor.columnMarker), 1, wxPENSTYLE_SOLID));
    const int top = static_cast<int>(part.textAreaTop);
    const int bottom = static_cast<int>(part.textAreaTop + part.lineHeight * part.visibleRows);
    for (const long long x : markers) dc.DrawLine(static_cast<int>(x), top, static_cast<int>(x), bottom);
  }
}

void qmTextCtrl::ReplayMarkedText(PaintStruct& ps, const mlLine& row, int rowLength) {
  const uint8_t* data = ps.screenPart->records.data();
  int pos = row.offset;
  const int end = row.offset + row.length;
  const qmCaret& caret = carets[0];
  nextSelect span;
  span.text = lineData.text.data() + lineData.lines[static_cast<size_t>(row.line)].start;
  span.tabsExpanded = row.tabsExpanded;
  const int caretOffset = std::min(std::max(caret.pos - caret.lineStart, 0), rowLength);
  const int caretColumn = row.tabsExpanded ? ColumnFromOffset(caretOffset, span) : caretOffset;
  const int markedColumns = static_cast<int>(markedText.size());
  const int firstColumn = std::max(caretColumn - markedColumns, 0);
  ProcessMLRecords(data, pos, end, ps, 0, firstColumn);
  const wxColour restoreBg = ps.text.background;
  const wxFont restoreFont = ps.text.currentFont;
  if (markedStyle != 0) {
    ps.text.SetFont(ps.fonts->Font(static_cast<unsigned>(markedStyle)));
    ps.fgOverride = nullptr;
    ps.text.SetTextForeground(korThemes::wxCol(textColour));
    ps.forceFgOverride = true;
  } else {
    ps.text.SetTextBackground(kMarkedTextBackground);
    ps.bgOverride = &kMarkedTextBackground;
  }
  ProcessMLRecords(data, pos, end, ps, ps.charCount, caretColumn);
  ps.bgOverride = nullptr;
  ps.forceFgOverride = false;
  ps.text.SetTextBackground(restoreBg);
  ps.text.SetFont(restoreFont);
  ProcessMLRecords(data, pos, end, ps, ps.charCount, kToRowEnd);
}

wxRect qmTextCtrl::GetDocMapLocation(qmTextCtrlOverlay& overlay) const {
  if (!docMapShown || docMap.visibleRows <= 0 || editor.visibleRows <= 0) return wxRect();
  qmLineTextAccessConst access(lineData);
  long long row = 0;
  for (long long l = docMap.firstVisibleLine; l < editor.firstVisibleLine && l < lineCount; ++l)
    if (!lineData.lines[static_cast<size_t>(l)].hidden) ++row;
  if (row > docMap.visibleRows) return wxRect();
  const wxSize client = overlay.GetClientSize();
  const long long top = row * docMap.lineHeight;
  if (top >= client.y) return wxRect();
  const long long height = std::min<long long>(top + editor.visibleRows * docMap.lineHeight, client.y) - top;
  return wxRect(0, static_cast<int>(top), client.x, static_cast<int>(height));
}

wxRect qmTextCtrl::GetDocMapLocation() const {
  if (!docMapShown) return wxRect();
  const_cast<qmTextCtrl*>(this)->MakeOverlays();
  wxRect frame = GetDocMapLocation(*docMapTextOverlay_);
  if (frame.IsEmpty()) return frame;
  frame.x = GetClientSize().x - docMapWidth;
  frame.width = docMapWidth;
  return frame;
}

void qmTextCtrl::DoPaintDocMapLocation(wxDC& dc, qmTextCtrlOverlay& overlay, bool inGutter) {
  wxRect frame = GetDocMapLocation(*docMapTextOverlay_);
  if (frame.IsEmpty()) return;
  const wxSize client = overlay.GetClientSize();
  frame.width = client.x;
  dc.DestroyClippingRegion();
  kor::DoDrawBlendedOpaqueRect(dc, wxRect(0, 0, client.x, frame.y), wxColour(255, 255, 255, 32));
  kor::DoDrawBlendedOpaqueRect(dc, wxRect(0, frame.GetBottom() + 1, client.x, client.y - frame.GetBottom() - 1),
                               wxColour(255, 255, 255, 32));
  kor::DoDrawBlendedOpaqueRect(dc, frame, wxColour(0, 0, 0, 32));
  const korThemes::Theme* theme = CurrentTheme();
  dc.SetPen(wxPen(theme ? korThemes::wxCol(theme->editor.plainText.foreground) : *wxBLACK, 1, wxPENSTYLE_SOLID));
  const int right = client.x + (inGutter ? 1 : 0);
  dc.DrawLine(0, frame.y, right, frame.y);
  dc.DrawLine(0, frame.GetBottom(), right, frame.GetBottom());
  const int side = inGutter ? 0 : client.x - 1;
  dc.DrawLine(side, frame.y, side, frame.GetBottom());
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

void qmTextCtrl::SetVScrollNumbers(int position, int thumb, int range) {
  if (!gtk_widget_get_realized(static_cast<GtkWidget*>(GetHandle()))) {
    barPending_ = true;
    barNumbers_[0] = position, barNumbers_[1] = thumb, barNumbers_[2] = range;
    return;
  }
  barPending_ = false;
  if (barHolds_ > 0) {
    barHeldNumbers_ = {position, thumb, range};
    if (!barHeld_) heldBars_.push_back(this);
    barHeld_ = true;
    return;
  }
  SetMadeVScrollNumbers({position, thumb, range});
}

void qmTextCtrl::SetMadeVScrollNumbers(const std::array<int, 3>& asked) {
  // A caret step seldom moves the bar on its scale: the numbers last set are not set again while
  // the bar still shows what they made of it (the toolkit keeps the thumb inside the range, a
  // drag moves it), as each setting lays out and repaints the bar.
  if (asked == barAsked_ && ShownVScrollNumbers() == barShown_) return;
  ++barSets_;
  SetScrollbar(wxVERTICAL, asked[0], asked[1], asked[2], true);
  barAsked_ = asked;
  barShown_ = ShownVScrollNumbers();
}

int qmTextCtrl::barHolds_ = 0;
std::vector<qmTextCtrl*> qmTextCtrl::heldBars_;

qmTextCtrl::ScrollBarHold::ScrollBarHold() { ++barHolds_; }

qmTextCtrl::ScrollBarHold::~ScrollBarHold() {
  if (--barHolds_ > 0) return;
  // A control that takes its numbers leaves the list; none is added while no hold lives.
  while (!heldBars_.empty()) heldBars_.back()->TakeHeldVScrollNumbers();
}

void qmTextCtrl::TakeHeldVScrollNumbers() {
  if (!barHeld_) return;
  barHeld_ = false;
  heldBars_.erase(std::remove(heldBars_.begin(), heldBars_.end(), this), heldBars_.end());
  // A window taken down meanwhile takes the numbers when it is made again.
  if (!gtk_widget_get_realized(static_cast<GtkWidget*>(GetHandle()))) {
    barPending_ = true;
    std::copy(barHeldNumbers_.begin(), barHeldNumbers_.end(), barNumbers_);
    return;
  }
  SetMadeVScrollNumbers(barHeldNumbers_);
}

std::array<int, 3> qmTextCtrl::ShownVScrollNumbers() const {
  return {GetScrollPos(wxVERTICAL), GetScrollThumb(wxVERTICAL), GetScrollRange(wxVERTICAL)};
}

void qmTextCtrl::DoGetClientSize(int* width, int* height) const {
  auto* widget = static_cast<GtkWidget*>(GetHandle());
  if (!widget || gtk_widget_get_realized(widget) || !GTK_IS_SCROLLED_WINDOW(widget)) {
    qmCtrl::DoGetClientSize(width, height);
    return;
  }
  auto* scrolled = GTK_SCROLLED_WINDOW(widget);
  GtkPolicyType policy[2];
  gtk_scrolled_window_get_policy(scrolled, &policy[0], &policy[1]);
  GtkWidget* bars[2] = {gtk_scrolled_window_get_hscrollbar(scrolled), gtk_scrolled_window_get_vscrollbar(scrolled)};
  for (int i = 0; i < 2; ++i) {
    if (!bars[i] || policy[i] == GTK_POLICY_NEVER) continue;
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bars[i]));
    if (policy[i] == GTK_POLICY_AUTOMATIC &&
        gtk_adjustment_get_upper(adjustment) <= gtk_adjustment_get_page_size(adjustment))
      continue;
    // A bar that may take room: the toolkit's answer, spacing and all.
    qmCtrl::DoGetClientSize(width, height);
    return;
  }
  const wxSize size = GetSize() - GetWindowBorderSize();
  if (width) *width = std::max(size.x, 0);
  if (height) *height = std::max(size.y, 0);
}

void qmTextCtrl::SetScrollPosition(long long position) {
  position = std::max<long long>(0, std::min(position, ScrollRange()));
  ScrollToLine(position > 0 ? IncrementalNumVisibleLines(0, position, nullptr) : 0);
}

wxMenu* qmTextCtrl::CreateDocMapMenu(int fontSize, bool repositionCaret, bool showActiveLine, bool showBookmarks,
                                     bool showFolding) {
  auto* menu = new wxMenu;
  menu->Append(qmDocMapZoomIn, _("Zoom in (show less)"))->Enable(fontSize < 9);
  menu->Append(qmDocMapZoomOut, _("Zoom out (show more)"))->Enable(fontSize > 3);
  menu->AppendSeparator();
  auto* show = new wxMenu;
  show->AppendCheckItem(qmDocMapShowActiveLine, _("Active line"))->Check(showActiveLine);
  show->AppendCheckItem(qmDocMapShowBookmarks, _("Bookmarks"))->Check(showBookmarks);
  show->AppendCheckItem(qmDocMapShowFolding, _("Code folding"))->Check(showFolding);
  menu->AppendSubMenu(show, _("Show"));
  menu->AppendSeparator();
  menu->AppendCheckItem(qmDocMapRepositionCaret, _("Reposition caret on click"))->Check(repositionCaret);
  menu->Append(qmDocMapClose, _("Close document map"));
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
  RefreshWindows();
}

long long qmTextCtrl::BookmarkClick(const wxPoint& p) const {
  const_cast<qmTextCtrl*>(this)->MakeOverlays();
  return gutterOverlay_->GetBookMarkLineForClick(wxPoint(p.x, p.y - static_cast<int>(editor.textAreaTop)));
}

namespace {
qmPoint qmMousePointOf(const wxMouseEvent& event) { return qmPoint{event.GetX(), event.GetY()}; }
}  // namespace

void qmTextCtrl::OnLButtonDown(wxMouseEvent& event) {
  LButtonDown(qmMousePointOf(event));
  SetFocus();
}

void qmTextCtrl::OnLButtonUp(wxMouseEvent& event) {
  LButtonUp();
  event.Skip();
}

void qmTextCtrl::OnLButtonDblClk(wxMouseEvent&) { LButtonDblClk(); }

void qmTextCtrl::OnMouseMove(wxMouseEvent& event) {
  ProcessMouseMove(qmMousePointOf(event));
  event.Skip();
}

void qmTextCtrl::OnMiddleButtonDown(wxMouseEvent& event) { MiddleButtonDown(qmMousePointOf(event)); }

void qmTextCtrl::OnMiddleButtonUp(wxMouseEvent& event) { MiddleButtonUp(qmMousePointOf(event)); }

void qmTextCtrl::OnMouseWheel(wxMouseEvent& event) {
  const bool vertical = event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL;
  const bool shiftOnly = event.GetModifiers() == wxMOD_SHIFT;
  // GTK turns Shift with the wheel into a sideways scroll of its own; only the one event
  // the toolkit delivers here scrolls, so the text moves once.
  if (!MouseWheel(vertical, shiftOnly, event.ControlDown(), event.GetWheelRotation(), event.GetWheelDelta(),
                  event.GetLinesPerAction()))
    event.Skip();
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
  // Text being composed stands before the primary caret. The caret is itself a span of its
  // row, so the composition is shown whenever the caret has no selection, not only on rows
  // without any span.
  if (!markedText.empty() && carets[0].line == row.line && !ps.screenPart->isDocMap && !SelectionActive(carets[0])) {
    ReplayMarkedText(ps, row, rowLength);
    return;
  }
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
    if (!pair && ps.text.lineFill) return {*ps.fgOverride, *ps.bgOverride};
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

void qmTextCtrl::DoPaintRuler(wxDC& dc, qmTextCtrlOverlay& overlay) {
  const ScreenPart& part = overlay.Part();
  if (!part.rulerShown || part.rulerHeight <= 0) return;
  const korThemes::Theme* theme = CurrentTheme();
  const wxColour fg = theme ? korThemes::wxCol(theme->editor.lineNumbersAndRuler.foreground) : *wxBLACK;
  const wxColour bg = theme ? korThemes::wxCol(theme->editor.lineNumbersAndRuler.background) : *wxWHITE;
  const int w = overlay.GetClientSize().GetWidth();
  const int h = overlay.GetClientSize().GetHeight();
  kor::DoDrawOpaqueRect(dc, wxRect(0, 0, w, h), bg);
  const wxFont& font = editorFonts_.Font(qmTextMeasurer::kRulerStyle);
  if (font.IsOk()) dc.SetFont(font);
  dc.SetPen(wxPen(fg, 1, wxPENSTYLE_SOLID));
  dc.SetTextForeground(fg);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  if (hexMode) {
    DoPaintHexRuler(dc, part, h);
    dc.DrawLine(0, h - 1, w - 1, h - 1);
    return;
  }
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

void qmTextCtrl::DoPaintHexRuler(wxDC& dc, const ScreenPart& part, int h) {
  // Byte k's two digits stand at columns 11 + 3k and 12 + 3k: its index is centred between them.
  const long long lineChangeWidth = 2;
  const long long left = part.gutterWidth + lineChangeWidth;
  long long first = std::max<long long>(part.CountFromWidth(part.hScroll, false, 0) - 12, 0);
  first -= first % 3;
  const long long end =
      left + part.WidthFromCount(first + 12, false, 0) + part.WidthFromCount(3 * hexBytesPerLine, false, 0) - part.hScroll;
  for (long long c = first; c < 3 * hexBytesPerLine; c += 3) {
    const long long x = left + part.WidthFromCount(c + 12, false, 0) - part.hScroll;
    if (x < left || x >= end) continue;
    const wxString label = wxString::Format("%llx", c / 3);
    const int ix = static_cast<int>(x);
    dc.DrawText(label, ix - static_cast<int>(label.length() * part.digitWidth / 2), 0);
    dc.DrawLine(ix, h - 1, ix, h - 4);
  }
}

void qmTextCtrl::DoPaintGutter(wxDC& dc, qmTextCtrlOverlay& overlay) {
  const ScreenPart& part = overlay.Part();
  // Stand-in line numbers are neither painted nor matched with the changed lines.
  const bool numbersKnown = segLineNumKnown;
  const bool changeMarks = part.showChangeIndicator && lciDocument && lineCount > 0 && numbersKnown;
  if (part.gutterWidth <= 0 || !(part.showLineNumbers || part.showBookmarks || part.showFolding || changeMarks))
    return;
  const korThemes::Theme* theme = CurrentTheme();
  const wxColour numberFg = theme ? korThemes::wxCol(theme->editor.lineNumbersAndRuler.foreground) : *wxBLACK;
  const wxColour numberBg = theme ? korThemes::wxCol(theme->editor.lineNumbersAndRuler.background) : *wxWHITE;
  const wxColour bookmarkColour = theme ? korThemes::wxCol(theme->editor.bookmarks) : *wxCYAN;
  const wxColour foldingBg = theme ? korThemes::wxCol(theme->editor.foldingControls.background) : *wxWHITE;
  const wxColour unsavedColour = theme ? korThemes::wxCol(theme->editor.lciUnsaved) : *wxRED;
  const wxColour savedColour = theme ? korThemes::wxCol(theme->editor.lciSaved) : *wxGREEN;
  const int lineChangeWidth = part.isDocMap ? 1 : 2;
  qmLineTextAccess access(lineData);
  const int top = 0;
  const wxSize client = overlay.GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(numberBg));
  dc.DrawRectangle(0, top, static_cast<int>(part.gutterWidth) + lineChangeWidth, client.y);
  const wxFont& numberFont = (part.isDocMap ? mapFonts_ : editorFonts_).Font(qmTextMeasurer::kLineNumberStyle);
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
    kor::DoDrawOpaqueRect(dc, wxRect(foldX, top, static_cast<int>(folding), client.y), foldingBg);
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
      if (!numbersKnown)
        number.clear();
      else if (lb.continuation && !cfgCountWrappedLineNumbers)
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
    if (part.showFolding && !hexMode && line + 1 < lineCount && !lb.continuation) {
      long long k = line + 1;
      while (k < lineCount && R[static_cast<size_t>(k)].continuation) ++k;
      const bool collapsed = k < lineCount && R[static_cast<size_t>(k)].hidden;
      bool expanded = false;
      if (!collapsed && lb.foldable && qmWordFiles().IsSyntaxFileType(fileType)) {
        const LB& after = R[static_cast<size_t>(line + 1)];
        std::vector<wchar_t> text(lineData.text.begin() + lb.start, lineData.text.begin() + after.start);
        LS ls = lineData.Syntax(lb);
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

