/*
 * Implements a self-drawn single-line edit control on top of a text model that holds the text,
 * selection, caret and undo steps. Key, mouse and menu handlers alter the model and then call
 * Changed(), which mirrors its state into the selection record m_sel, scrolls the caret into view,
 * restarts the blink and repaints. OnPaint() draws from the model, starting at the first character
 * that CheckScroll() chose. The object is built empty and becomes a window in CreateEdit().
 * Without a session that has details, painting, typing and mouse presses are passed over. The kind
 * given at creation decides margins, colours, selection display and whether text changes are
 * announced through EditChange().
 */
#include "TWXEditCtrlEx.h"

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

#include "CTextModes.h"
#include "Theme.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "ThemeProperty.h"
#include "TWUniDraw.h"
#include "twAppHelpers.h"
#include "twMDIChildFrame.h"

namespace {

// Sample text for the average character width; a mix of letters, digits and signs gives a fair
// mean for proportional fonts.
const wchar_t kMeasuringAlphabet[] =
    L"AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789~!@#$%^&*()_+|/<>{}[] ";

// Marks the drop position during a drag and a caret that stands at the start of a selection.
const wxColour kStartBarColour(255, 128, 64);

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CTWXEditCtrlEx, wxControl)
  EVT_ERASE_BACKGROUND(CTWXEditCtrlEx::OnEraseBkgnd)
  EVT_PAINT(CTWXEditCtrlEx::OnPaint)
  EVT_CHAR(CTWXEditCtrlEx::OnChar)
  EVT_KEY_DOWN(CTWXEditCtrlEx::OnKeyDown)
  EVT_LEFT_DOWN(CTWXEditCtrlEx::OnLButtonDown)
  EVT_LEFT_UP(CTWXEditCtrlEx::OnLButtonUp)
  EVT_LEFT_DCLICK(CTWXEditCtrlEx::OnLButtonDblClk)
  EVT_RIGHT_DOWN(CTWXEditCtrlEx::OnRButtonDown)
  EVT_MOTION(CTWXEditCtrlEx::OnMouseMove)
  EVT_SET_FOCUS(CTWXEditCtrlEx::OnSetFocus)
  EVT_KILL_FOCUS(CTWXEditCtrlEx::OnKillFocus)
  EVT_TIMER(CTWXEditCtrlEx::kCaretTimerId, CTWXEditCtrlEx::OnSetCursorTimer)
  EVT_MENU(wxID_ANY, CTWXEditCtrlEx::OnMenuCommand)
wxEND_EVENT_TABLE()
// clang-format on

CTWXEditCtrlEx::CTWXEditCtrlEx()
    : m_timerCaret(this, kCaretTimerId),
      m_clrBack(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)),
      m_clrText(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)) {
  // Needed by the buffered paint DC in OnPaint(), which covers the whole client area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

CTWXEditCtrlEx::~CTWXEditCtrlEx() {
  // The timer sends its events to this object, so it is stopped before anything else is taken
  // down.
  m_timerCaret.Stop();
  ClearUndoList();
}

bool CTWXEditCtrlEx::CreateEdit(unsigned long style, tagRECT rect, wxWindow* parent, int id, unsigned char kind,
                                unsigned char frame) {
  // Stored before the window is made, so both values are kept even if Create() fails.
  m_nKind = kind;
  m_nFrame = frame;
  // The window is 5 pixels taller than the rectangle: top 10 and bottom 30 give a height of 25.
  const wxSize size(static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top + 5));
  if (!wxControl::Create(parent, id, wxPoint(static_cast<int>(rect.left), static_cast<int>(rect.top)), size,
                         static_cast<long>(style), wxDefaultValidator, "control"))
    return false;
  // Read back from the window, because a request for wxID_ANY is replaced by a generated id.
  m_nWindowId = GetId();
  SetFontNew(GetFont());
  return true;
}

void CTWXEditCtrlEx::SetFontNew(const wxFont& font, int) {
  SetFont(font);
  wxClientDC dc(this);
  dc.SetFont(font);
  const wxSize alphabet = dc.GetTextExtent(kMeasuringAlphabet);
  m_nCharHeight = dc.GetTextExtent("A").y;
  // The array size counts the terminating null, hence the -1. The fallback of 7.0 keeps the
  // average above zero when the font measures nothing.
  m_dAvgCharWidth = alphabet.x > 0 ? static_cast<double>(alphabet.x) / (std::size(kMeasuringAlphabet) - 1) : 7.0;
  m_sel.dAvgCharWidth = m_dAvgCharWidth;
}

// The guard for painting, keys and mouse input: a session alone is not enough, it must have its
// details too.
bool CTWXEditCtrlEx::Live() const { return m_pSession && m_pSession->GetSessionDetails(); }

// ---- Text ----

void CTWXEditCtrlEx::SetWindowText(const wchar_t* text) {
  // Null counts as empty text. This path goes round Changed(), so text set by the program does not
  // set off EditChange() as an edit by the user does.
  m_model.SetText(text ? text : L"");
  Refresh();
}

bool CTWXEditCtrlEx::SetEditWindowText(const wchar_t* text) {
  if (!text) return false;
  SetWindowText(text);
  return true;
}

// ---- Selection and editing ----

void CTWXEditCtrlEx::Changed(bool textChanged) {
  // Every edit or caret move made through the model should end here. The record is copied and the
  // scroll position settled before EditChange() runs, so code reached from there meets current
  // values. EditChange() runs only for kind 2 and only for a real text change, not for a mere
  // caret move.
  m_sel.nSelStart = m_model.SelStart();
  m_sel.nSelEnd = m_model.SelEnd();
  m_sel.nCaret = m_model.Caret();
  m_sel.nTextLength = static_cast<int>(m_model.Text().size());
  CheckScroll();
  SetCursorTimer();
  if (textChanged && m_nKind == 2) EditChange();
  Refresh();
}

void CTWXEditCtrlEx::SetSel(int start, int end, int) {
  // The reset is handed the whole record, so the average width is written again after it, with 1.0
  // as its lower limit.
  twAppHelpers::ResetWordSelection(&m_sel, m_pSession, true);
  m_sel.dAvgCharWidth = std::max(m_dAvgCharWidth, 1.0);
  // Scrolling restarts from the first character; CheckScroll(), reached through Changed(), then
  // moves on only as far as the caret needs.
  m_nFirstChar = m_nScrollX = 0;
  m_model.SetSel(start, end);
  Changed(false);
}

void CTWXEditCtrlEx::GetSel(int& start, int& end) const {
  // With no active selection both arguments keep the caller's values, so callers should initialise
  // them.
  if (!m_sel.bActive) return;
  start = m_sel.nSelStart;
  end = m_sel.nSelEnd;
}

int CTWXEditCtrlEx::GetSel(int flag) const {
  // Only the low 16 bits of the start are returned. Without an active selection the flag picks the
  // answer: -1 if set, else 0.
  if (m_sel.bActive) return static_cast<uint16_t>(m_sel.nSelStart);
  return flag ? -1 : 0;
}

void CTWXEditCtrlEx::Cut() {
  // Copying must come first, since DeleteFunc() removes the very text that is copied. Without a
  // selection both calls do nothing.
  CopyFunc();
  DeleteFunc(0);
}

void CTWXEditCtrlEx::UndoFunc() {
  // The result tells Changed() whether text was altered, so an undo with nothing to take back does
  // not run EditChange().
  const bool undone = m_model.Undo();
  Changed(undone);
}

void CTWXEditCtrlEx::CopyFunc() {
  if (!m_model.HasSelection()) return;
  const std::wstring& text = m_model.Text();
  // The end is limited to the text length and the start to the end, so substr() gets a valid range
  // and the subtraction cannot wrap.
  const size_t end = std::min(static_cast<size_t>(m_model.SelEnd()), text.size());
  const size_t start = std::min(static_cast<size_t>(m_model.SelStart()), end);
  if (start == end) return;
  wxClipboardLocker lock;
  if (!lock) return;
  // The clipboard takes ownership of the data object, so it must not be deleted here. The locker
  // closes the clipboard on leaving the function.
  wxTheClipboard->SetData(new wxTextDataObject(wxString(text.substr(start, end - start))));
}

void CTWXEditCtrlEx::PasteFunc(int fromClipboard, const wchar_t* text, int recordUndo) {
  std::wstring source;
  // A null text means the clipboard as well, whatever the flag says. If it cannot be opened or
  // holds no Unicode text, the text stays as it was.
  if (fromClipboard || !text) {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return;
    source = data.GetText().ToStdWstring();
  } else {
    source = text;
  }
  // Leaving here on an empty source keeps the selection from being replaced by nothing.
  if (source.empty()) return;
  // Every paste made here keeps its undo step; `recordUndo` is accepted for the callers.
  (void)recordUndo;
  m_model.Paste(source);
  Changed(true);
}

void CTWXEditCtrlEx::DeleteFunc(int) {
  // With nothing selected there is no edit, so Changed() and the notice it may send are skipped.
  if (!m_model.HasSelection() || m_model.Text().empty()) return;
  m_model.DeleteSelection();
  Changed(true);
}

void CTWXEditCtrlEx::InsertCharToText(wchar_t c) {
  // Return is dropped because the control holds one line, and a null character would only make an
  // empty string. Other characters take the paste path, so typing replaces a selection and is
  // undone in the same way as a paste.
  if (c == 13 || c == 0) return;
  const wchar_t text[2] = {c, 0};
  PasteFunc(0, text, 1);
}

// ---- Pixels and scrolling ----

wxRect CTWXEditCtrlEx::TextBox() const {
  // Kind 1 uses the whole client area. The others keep 4 pixels free on the left and 2 at the top:
  // a 100 by 20 client gives a box of 96 by 18 at (4, 2). The limits at 0 keep a tiny window from
  // yielding a negative size.
  const wxSize size = GetClientSize();
  if (m_nKind == 1) return wxRect(0, 0, size.x, size.y);
  return wxRect(4, 2, std::max(size.x - 4, 0), std::max(size.y - 2, 0));
}

int CTWXEditCtrlEx::TextWidth(size_t from, size_t to) const {
  const std::wstring& text = m_model.Text();
  // The range is half open and cut to the text, so an end past the last character is allowed and
  // an empty or reversed range measures 0.
  to = std::min(to, text.size());
  if (from >= to) return 0;
  wxString part(text.substr(from, to - from));
  part.Replace("\t", "");  // a tab measures nothing
  return GetTextExtent(part).x;
}

int CTWXEditCtrlEx::GetNearestPosition(int x) const {
  const std::wstring& text = m_model.Text();
  // Positions end at the first line break, so a click cannot land beyond the first line of text
  // that holds several.
  size_t stop = text.find_first_of(L"\r\n");
  if (stop == std::wstring::npos) stop = text.size();
  // Turns a window coordinate into a distance from the start of the text by adding what is
  // scrolled away and removing the left margin.
  x += m_nScrollX - TextBox().x;
  int left = 0;
  for (size_t i = 0; i < stop; ++i) {
    const int width = TextWidth(i, i + 1);
    // The left half of a character gives the position before it, the right half the one after.
    // With characters 10 wide, margin 4 and no scrolling, a click at 18 becomes 14: past the
    // middle of the first (5) but before that of the second (15), so the answer is 1.
    if (x < left + width / 2) return static_cast<int>(i);
    left += width;
  }
  // Right of the last character the position is the end of the line, which is also the answer for
  // empty text.
  return static_cast<int>(stop);
}

void CTWXEditCtrlEx::CheckScroll() {
  const int caret = m_model.Caret();
  const int room = TextBox().width;
  // A caret left of the view pulls the first character back to it; otherwise the loop below drops
  // characters until the stretch up to the caret is narrower than the box. With characters 10
  // wide, a box of 50 and the caret at 8, it goes from 0 to 4, as 40 is the first width below 50.
  // The test against the caret ends the loop even when the box has no width.
  int first = std::min(m_nFirstChar, caret);
  while (first < caret && TextWidth(static_cast<size_t>(first), static_cast<size_t>(caret)) >= room) ++first;
  // The pixel offset is compared too, because an edit or a new font can change the width of the
  // hidden part while the first character stays the same.
  if (first != m_nFirstChar || m_nScrollX != TextWidth(0, static_cast<size_t>(first))) {
    m_nFirstChar = first;
    m_nScrollX = TextWidth(0, static_cast<size_t>(first));
    m_sel.nScrollX = m_nScrollX;
    Refresh();
  }
}

// ---- Other operations ----

bool CTWXEditCtrlEx::IsOverButtonPressed(const wxPoint* p, int which) const {
  if (!p) return false;
  // Any value of `which` other than 0 means the second button. All four edges count as inside, and
  // only kind 2 can answer true.
  const tagRECT& r = which == 0 ? m_rcButton1 : m_rcButton2;
  return m_nKind == 2 && p->x >= r.left && p->x <= r.right && p->y >= r.top && p->y <= r.bottom;
}

void CTWXEditCtrlEx::SetCursorTimer() {
  // Showing the caret and restarting the timer keeps it visible for a full 500 ms after each
  // change, so it does not blink out while the user types.
  m_bCaretOn = 1;
  m_timerCaret.Start(500);
}

wxRect CTWXEditCtrlEx::ToCRect(tagRECT rect) { return CTextModes::ToCRect(rect); }
tagRECT CTWXEditCtrlEx::ToRECT(wxRect rect) { return CTextModes::ToRECT(rect); }

int CTWXEditCtrlEx::wcsncpy_s_local(wchar_t* dst, int dstCount, const wchar_t* src, int srcCount, int tabsToSpace,
                                    int* outCount) {
  // The source must leave room for the terminator: 4 characters fit a buffer of 5, but 5 do not.
  // On -1 neither the buffer nor the count is touched.
  if (!dst || !src || srcCount <= 0 || dstCount <= 0 || srcCount >= dstCount) return -1;
  int written = 0, counted = 0;
  if (tabsToSpace) {
    // This branch does not stop at a null, so the source must really hold srcCount characters.
    // Tabs become spaces but are left out of the count: "a", tab, "b" is written as three
    // characters and counted as 2.
    for (; written < srcCount && written < dstCount - 1; ++written) {
      const wchar_t c = src[written];
      dst[written] = c == L'\t' ? L' ' : c;
      if (c != L'\t') ++counted;
    }
  } else {
    // Here a null in the source ends the copy early, and the count equals the characters written.
    for (; written < srcCount && written < dstCount - 1 && src[written]; ++written) dst[written] = src[written];
    counted = written;
  }
  dst[written] = 0;
  if (outCount) *outCount = counted;
  return 0;
}

wxColour CTWXEditCtrlEx::CurrentBackground() const {
  // The order decides: disabled wins over everything, then kinds other than 2 keep their own
  // colour, and only then does it matter whether this control belongs to the active frame. Without
  // a theme fixed or system colours step in.
  if (!IsEnabled()) return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  if (m_nKind != 2 || !m_pSession) return m_clrBack;
  const korThemes::Theme* theme = twCurrentCompareTheme();
  if (m_nFrame == m_pSession->GetActiveFrame())
    return theme ? korThemes::wxCol(korThemes::GetCompare(theme).textActiveLine) : wxColour(255, 255, 170);
  return theme ? korThemes::wxCol(korThemes::ThemePropertyAuiMDIChildFrame(0).background)
               : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

// ---- Painting ----

void CTWXEditCtrlEx::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (!Live()) return;
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  // For kind 2 the stored colour follows the active frame, so it is renewed at each paint.
  if (m_nKind == 2) m_clrBack = CurrentBackground();
  const wxColour fill = CurrentBackground();
  const wxColour textColour = IsEnabled() ? m_clrText : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(fill));
  dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
  const wxRect box = TextBox();
  dc.SetFont(GetFont());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  const std::wstring& text = m_model.Text();
  const int length = static_cast<int>(text.size());
  // A cap on the work for very long text: no more characters are measured and drawn than the
  // client area has pixels across.
  const int n = std::min(length, GetClientSize().x);
  if (n <= 0) return;
  // The first character may date from a longer text, since SetWindowText() does not adjust the
  // scrolling; the limit keeps substr() within the text.
  const int first = std::min(m_nFirstChar, length - 1);
  const int count = std::min(length - first, n);
  std::wstring visible(text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
  // One space for one tab keeps the indexes of the visible part equal to those of the model, less
  // `first`.
  std::replace(visible.begin(), visible.end(), L'\t', L' ');
  auto width = [&](int from, int to) { return dc.GetTextExtent(wxString(visible.substr(from, to - from))).x; };

  // Kind 1 shows its selection without the focus as well; the others draw plain text and no caret
  // until they are focused.
  const bool showSelection = m_model.Caret() >= 0 && (m_bFocused || m_nKind == 1);
  // Model positions become indexes into the visible part. With first 4, 10 characters visible and
  // a selection from 2 to 7, s is 0 and e is 3.
  int s = std::clamp(m_model.SelStart() - first, 0, count);
  int e = std::clamp(m_model.SelEnd() - first, 0, count);
  if (!showSelection) {
    dc.SetTextForeground(textColour);
    dc.DrawText(wxString(visible), box.x, box.y);
    return;
  }
  const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  // These widths place up to three pieces side by side: before, inside and after the selection.
  // With no selection s equals e, and the text is drawn in two pieces that meet at the caret.
  const int pre = width(0, s), sel = width(s, e);
  dc.SetTextForeground(textColour);
  if (s > 0) dc.DrawText(wxString(visible.substr(0, static_cast<size_t>(s))), box.x, box.y);
  if (e > s) {
    dc.SetBrush(wxBrush(highlight));
    dc.DrawRectangle(box.x + pre, box.y, sel, box.height);
    dc.SetTextForeground(highlightText);
    dc.DrawText(wxString(visible.substr(static_cast<size_t>(s), static_cast<size_t>(e - s))), box.x + pre, box.y);
  }
  dc.SetTextForeground(textColour);
  if (e < count) dc.DrawText(wxString(visible.substr(static_cast<size_t>(e))), box.x + pre + sel, box.y);
  if (m_sel.bDragging) {
    // Where the dragged selection would go.
    dc.SetBrush(wxBrush(kStartBarColour));
    // nCaretX is measured from the start of the unscrolled text, margin included, so the scroll
    // offset is taken off here. The bar is 2 pixels wide, hence the step of 1 to the left.
    dc.DrawRectangle(m_sel.nCaretX - m_nScrollX - 1, box.y, 2, box.height);
  } else if (m_bCaretOn) {
    // The caret: at the selection start, or (a caret at the end of a selection) its right edge.
    wxColour bar = textColour;
    int x = box.x + pre;
    // For a selection from 2 to 5 with nothing scrolled, a caret at 2 gives the coloured bar on
    // the left edge and a caret at 5 the black one on the right.
    if (e > s && m_model.Caret() - first == s) bar = kStartBarColour;
    else if (e > s) {
      bar = *wxBLACK;
      x = box.x + pre + sel - 1;
    }
    dc.SetBrush(wxBrush(bar));
    dc.DrawRectangle(x, box.y, 1, box.height);
  }
}

// ---- Keys ----

void CTWXEditCtrlEx::OnKeyDown(wxKeyEvent& event) {
  const int ch = static_cast<int>(event.GetUnicodeKey());
  // Shift alone only modifies the next key; handling it would end a mouse selection in progress.
  if (!Live() || ch == WXK_SHIFT || event.GetKeyCode() == WXK_SHIFT) {
    event.Skip();
    return;
  }
  // A key press ends mouse selecting, so later mouse moves no longer extend the selection.
  m_bMouseDown = 0;
  const bool cmd = event.ControlDown();
  const bool shift = event.ShiftDown();
  auto caretTo = [&](int position) {
    // With Shift held the move extends the selection; without it the caret moves alone.
    m_model.MoveCaret(position, shift);
    Changed(false);
  };
  auto removeChar = [&](bool backward) {
    // The number of undo steps shows whether anything was removed: if it stays the same, as for a
    // removal that had no effect, Changed() is told that the text did not change.
    const size_t before = m_model.UndoSteps();
    m_model.RemoveChar(backward);
    Changed(m_model.UndoSteps() != before);
  };
  const int caret = m_model.Caret();
  const int end = static_cast<int>(m_model.Text().size());
  const int key = event.GetKeyCode();
  // A key with a character of its own, then the remaining keys by their code.
  const int byChar = ch != WXK_NONE ? ch : key;
  switch (byChar) {
    case WXK_BACK: removeChar(true); break;
    case WXK_RETURN:
      if (m_nKind == 2) EnterPressedTest();
      break;
    case WXK_DELETE: removeChar(false); break;
    case WXK_END:
      // Ctrl with End or Home does nothing here, while Ctrl with Right or Left jumps to the end or
      // the start.
      if (!cmd) caretTo(end);
      break;
    case WXK_HOME:
      if (!cmd) caretTo(0);
      break;
    case WXK_LEFT: caretTo(cmd ? 0 : caret - 1); break;
    case WXK_RIGHT: caretTo(cmd ? end : caret + 1); break;
    case WXK_ALT: break;
    default: {
      // Folds capitals to small letters, so the shortcuts work with either form of the key value.
      const int lower = byChar >= 'A' && byChar <= 'Z' ? byChar - 'A' + 'a' : byChar;
      if (!cmd) {
        // The key-down value of a letter is its capital whatever the Shift and layout state:
        // the character itself comes with the character event that follows.
        if (ch != WXK_NONE) {
          // Skipping lets the toolkit go on to produce the character event; if the key were
          // consumed here, OnChar() would get no letters.
          event.Skip();
          return;
        }
        break;
      }
      if (lower == 'a') {
        SetSel(0, -1);
        // Set after SetSel(), because that call passes the record through a reset.
        m_sel.bActive = 1;
      } else if (lower == 'c') {
        CopyFunc();
      } else if (lower == 'v') {
        PasteFunc(1, nullptr, 1);
      } else if (lower == 'x') {
        Cut();
      } else if (lower == 'z') {
        UndoFunc();
      }
      break;
    }
  }
  // Reached by the keys handled above, not by plain characters, which have returned already.
  SetFocus();
  m_bCaretOn = 1;
  Refresh();
}

void CTWXEditCtrlEx::OnChar(wxKeyEvent& event) {
  const wxChar c = event.GetUnicodeKey();
  // Control characters, Delete and Ctrl combinations belong to OnKeyDown(); inserting them here
  // would put stray characters into the text after a shortcut.
  if (!Live() || c == WXK_NONE || c < 32 || c == WXK_DELETE || event.ControlDown()) {
    event.Skip();
    return;
  }
  m_bMouseDown = 0;
  InsertCharToText(static_cast<wchar_t>(c));
  m_bCaretOn = 1;
}

// ---- Mouse ----

void CTWXEditCtrlEx::OnLButtonDown(wxMouseEvent& event) {
  if (!Live()) {
    event.Skip();
    return;
  }
  m_bCaptured = 1;
  // Must precede SetFocus(): OnSetFocus() selects the whole text of a kind 0 control that is not
  // active, which would spoil the click.
  m_sel.bActive = 1;
  SetFocus();
  m_bSelMoved = 0;
  m_bMouseDown = 1;
  const int p = GetNearestPosition(event.GetX());
  // Shift extends the selection from where it stands, and this is tested first, so a Shift click
  // inside the selection does not start a drag.
  if (wxGetKeyState(WXK_SHIFT)) {
    m_model.MoveCaret(p, true);
  } else if (m_model.HasSelection() && p >= m_model.SelStart() && p <= m_model.SelEnd()) {
    // A press on the selection, both ends included, starts a drag. The model's selection is left
    // alone, and only the record's caret follows the mouse. Changed() is not called, since it
    // would overwrite that caret with the model's.
    m_sel.bDragging = 1;
    m_bSelMoved = 1;
    m_sel.bDragEnded = 0;
    m_sel.nCaretLine = 0;
    m_sel.nCaret = p;
    m_sel.nCaretX = TextBox().x + TextWidth(0, static_cast<size_t>(p));
    Refresh();
    return;
  } else {
    m_model.MoveCaret(p, false);
  }
  Changed(false);
}

void CTWXEditCtrlEx::OnMouseMove(wxMouseEvent& event) {
  event.Skip();
  if (!Live()) return;
  // A plain drag extends the selection up to the mouse.
  if (m_bMouseDown && !m_sel.bDragging) {
    m_model.MoveCaret(GetNearestPosition(event.GetX()), true);
    m_bSelMoved = 1;
    Changed(false);
  } else if (m_bMouseDown) {
    // While the selection is dragged the caret is hidden and only the drop mark moves; the model
    // is unchanged.
    m_bCaretOn = 0;
    const int p = GetNearestPosition(event.GetX());
    m_sel.nCaret = p;
    m_sel.nCaretX = TextBox().x + TextWidth(0, static_cast<size_t>(p));
  }
  // The button may have been released outside the window, where no release event arrives; the
  // first move without it ends the selecting.
  if (!event.LeftIsDown()) m_bMouseDown = 0;
  Refresh();
}

void CTWXEditCtrlEx::OnLButtonUp(wxMouseEvent& event) {
  event.Skip();
  m_bCaptured = 0;
  // A release whose press was not handled here, or was ended by a key or a double click, changes
  // nothing.
  if (!Live() || !m_bMouseDown) return;
  const int p = GetNearestPosition(event.GetX());
  const bool inside = p >= m_model.SelStart() && p <= m_model.SelEnd();
  if (!m_sel.bDragging) {
    // Extending to the release point catches any distance covered since the last move event.
    m_model.MoveCaret(p, true);
    m_bSelMoved = 0;
  } else if (inside) {
    // A press and release inside the selection: a caret at the release point.
    m_sel.bDragging = 0;
    m_sel.bDragEnded = 1;
    m_bSelMoved = 0;
    m_model.MoveCaret(p, false);
  }
  // Released outside the selection: the text is not moved.
  m_bMouseDown = 0;
  // Copies the model's caret back into the record, replacing the temporary position used during a
  // drag.
  Changed(false);
}

void CTWXEditCtrlEx::OnLButtonDblClk(wxMouseEvent& event) {
  if (!Live()) {
    event.Skip();
    return;
  }
  // Active before the focus, as for a single press, so that OnSetFocus() does not select
  // everything.
  m_sel.bActive = 1;
  SetFocus();
  // The release that follows a double click then finds no press and leaves the caret and selection
  // alone.
  m_bMouseDown = 0;
}

void CTWXEditCtrlEx::OnRButtonDown(wxMouseEvent& event) {
  if (!Live()) {
    event.Skip();
    return;
  }
  m_sel.bActive = 1;
  SetFocus();
  const int p = GetNearestPosition(event.GetX());
  // A right click on the selection keeps it, so that Cut or Copy from the menu still has something
  // to work on. Anywhere else the caret moves to the click and the selection is marked inactive.
  if (!(m_model.HasSelection() && p >= m_model.SelStart() && p <= m_model.SelEnd())) {
    m_model.MoveCaret(p, false);
    m_sel.bActive = 0;
    Changed(false);
  }
  m_bMouseDown = 0;
}

// ---- Focus, caret blink and menu commands ----

void CTWXEditCtrlEx::OnSetFocus(wxFocusEvent& event) {
  m_bFocused = 1;
  // A kind 0 control that gains the focus without an active selection, for example by the Tab key,
  // gets its whole text selected; the others just show the caret.
  if (m_sel.bActive || m_nKind != 0) m_bCaretOn = 1;
  else SetSel(0, -1);
  event.Skip();
  Refresh();
}

void CTWXEditCtrlEx::OnKillFocus(wxFocusEvent& event) {
  // The selection itself stays in the model and is shown again when the focus returns; OnPaint()
  // merely stops drawing it, except for kind 1.
  m_bFocused = 0;
  m_bCaptured = 0;
  event.Skip();
  Refresh();
}

void CTWXEditCtrlEx::OnSetCursorTimer(wxTimerEvent&) {
  // Runs every 500 ms, so a full blink takes one second; SetCursorTimer() restarts the cycle with
  // the caret visible.
  m_bCaretOn = !m_bCaretOn;
  Refresh();
}

void CTWXEditCtrlEx::OnMenuCommand(wxCommandEvent& event) {
  // The table sends every menu id here. The edit commands use the same functions as the keyboard
  // shortcuts, and other ids are ignored.
  switch (event.GetId()) {
    case kUndoId: UndoFunc(); break;
    case kCutId: Cut(); break;
    case kCopyId: CopyFunc(); break;
    case kPasteId: PasteFunc(1, nullptr, 1); break;
    case kDeleteId: DeleteFunc(0); break;
    case kSelectAllId: SetSel(0, -1); break;
    default: break;
  }
}
