// The view's handlers of its panes' keys and pointer. The view sees every key and mouse event of
// a pane before the control does: it decides which pane is active, adds or drops carets, sends
// typed characters and editing keys through its own edit pipeline and moves across segment
// edges, and keeps its copy of the selection in step with the control.
#include "qmView.h"

#include <wx/time.h>
#include <wx/utils.h>

#include "Generated/commandid.h"
#include "qmConfig.h"
#include "qmKey.h"
#include "qmTextCtrl.h"
#include "qmViewCtrlAdapter.h"

namespace {

bool InputSetting(bool qmConfig::*member, bool fallback) {
  const qmConfig* config = qmConfig::Instance();
  return config ? config->*member : fallback;
}

// A key the key table binds is a command: the window's accelerators run it.
bool InputKeyIsCommand(int key, bool alt, bool control, bool shift) {
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  if (!table) return false;
  _wxKeyPress press;
  press.alt = alt ? 1 : 0;
  press.shift = shift ? 1 : 0;
  press.key = key;
  // This platform's one control key matches bindings made with either control name.
  press.control = control ? 1 : 0;
  if (table->ShortCutByKey(&press)) return true;
  if (control) {
    press.control = 0;
    press.command = 1;
    if (table->ShortCutByKey(&press)) return true;
  }
  return false;
}

bool InputIsMoveKey(int key) {
  switch (key) {
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
      return true;
    default:
      return false;
  }
}

// The exact set of modifiers of an event.
bool InputCommandAlone(const wxMouseEvent& event) { return event.GetModifiers() == wxMOD_CONTROL; }
bool InputOptionAlone(const wxMouseEvent& event) { return event.GetModifiers() == wxMOD_ALT; }
bool InputShiftAlone(const wxMouseEvent& event) { return event.GetModifiers() == wxMOD_SHIFT; }

qmTextCtrl* InputControlOf(wxEvent& event) { return dynamic_cast<qmTextCtrl*>(event.GetEventObject()); }

}  // namespace

bool qmViewCommands::HandlePaneEvent(qmView& view, wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_KEY_DOWN) return view.OnKeyDownPane(static_cast<wxKeyEvent&>(event));
  if (type == wxEVT_KEY_UP) return view.OnKeyUpPane(static_cast<wxKeyEvent&>(event));
  if (type == wxEVT_CHAR) return view.OnCharPane(static_cast<wxKeyEvent&>(event));
  auto& mouse = static_cast<wxMouseEvent&>(event);
  if (type == wxEVT_LEFT_DOWN) return view.OnLButtonDownPane(mouse);
  if (type == wxEVT_LEFT_UP) return view.OnLButtonUpPane(mouse);
  if (type == wxEVT_MIDDLE_DOWN) return view.OnMiddleButtonDownPane(mouse);
  if (type == wxEVT_MIDDLE_UP) return view.OnMiddleButtonUpPane(mouse);
  if (type == wxEVT_RIGHT_DOWN) return view.OnRButtonDownPane(mouse);
  if (type == wxEVT_RIGHT_UP) return view.OnRButtonUpPane(mouse);
  if (type == wxEVT_LEFT_DCLICK) return view.OnLButtonDblClkPane(mouse);
  if (type == wxEVT_MOTION) return view.OnMouseMovePane(mouse);
  if (type == wxEVT_MOUSEWHEEL) return view.OnMouseWheelPane(mouse);
  return false;
}

void qmView::RefreshSelectionFromPane() {
  const unsigned pane = m_core.ActivePane();
  m_core.GetAndSetSelOnPane(pane, 0);
  UpdateLineNumberOnPane(pane);
}

// ---- macro and script playback ----

void qmView::SetIgnoreKeyboard(bool on) {
  for (unsigned pane : m_core.GetPaneIds())
    if (qmTextCtrl* c = GetTextCtrl(pane)) c->ignoreKeyboard = on;
}

bool qmView::GetIgnoreKeyboard() const {
  const qmTextCtrl* c = GetTextCtrl();
  return c && c->ignoreKeyboard;
}

void qmView::MacroScriptBegin() {
  m_core.SetInsertModeOnPane(m_core.ActivePane(), InputSetting(&qmConfig::insertMode, true));
  SetIgnoreKeyboard(true);
  m_core.SetShift(false);
}

void qmView::MacroScriptEnd() {
  m_core.SetInsertModeOnPane(m_core.ActivePane(), InputSetting(&qmConfig::insertMode, true));
  SetIgnoreKeyboard(false);
  if (m_core.GetShift()) {
    CheckForAutoCopy();
    m_core.SetShift(false);
  }
}

void qmView::CheckForAutoCopy() {
  if (IsSelectionActiveOnPane(m_core.ActivePane(), 0) && InputSetting(&qmConfig::autoCopySelection, false))
    EditCopy(false);
}

// ---- keys ----

bool qmView::OnKeyDownPane(wxKeyEvent& event) {
  // While a macro or a script plays, the keys typed meanwhile would land between its edits.
  if (GetIgnoreKeyboard()) return true;
  // While an input method composes, Shift and Caps Lock belong to it.
  if (m_inputMethodActive && (event.GetKeyCode() == WXK_SHIFT || event.GetKeyCode() == WXK_CAPITAL)) return false;
  const int key = qmTextCtrlCore::Numpad2Key(event.GetKeyCode());
  const bool shift = event.ShiftDown();
  const bool control = event.ControlDown();
  const bool alt = event.AltDown();
  // Bound keys are commands (Home, End, Ctrl+Home, ...): the accelerators run them.
  if (InputKeyIsCommand(key, alt, control, shift)) return false;
  if (alt || control) return false;
  const unsigned pane = m_core.ActivePane();
  switch (key) {
    case WXK_BACK:
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_DELETE:
      m_core.ProcessKey(key, shift, control, alt);
      AddFunc(ID_PROCESS_KEY, key, shift, control, 0, nullptr);
      UpdateLineNumberOnPane(pane);
      if (qmTextCtrl* c = GetTextCtrl()) c->Refresh();
      return true;
    default:
      break;
  }
  if (InputIsMoveKey(key)) {
    // The view moves across segment edges, which the control alone cannot.
    ChangePos(key, shift, false);
    AddFunc(ID_PROCESS_KEY, key, shift, control, 0, nullptr);
    UpdateLineNumberOnPane(pane);
    return true;
  }
  return false;
}

bool qmView::OnKeyUpPane(wxKeyEvent& event) {
  if (GetIgnoreKeyboard()) return true;
  if (event.GetKeyCode() == WXK_SHIFT) FunctionSelect(false, true);
  const unsigned pane = m_core.ActivePane();
  if (!IsSelectionActiveOnPane(pane, 0)) ReleaseAutoColumnModeOnPane(pane);
  UpdateLineNumberOnPane(pane);
  return false;
}

bool qmView::OnCharPane(wxKeyEvent& event) {
  if (GetIgnoreKeyboard()) return true;
  qmTextCtrl* c = GetTextCtrl();
  // Alt with a letter is no character on this platform: it is the menus' mnemonic key (Alt+E
  // opens the Edit menu), which the toolkit tries once the focused window has passed the key on.
  // A character composed with AltGr comes without Alt.
  if (event.AltDown() && !event.ControlDown() && !event.RawControlDown() && !event.MetaDown()) return false;
  if (event.ControlDown() || event.MetaDown() || event.RawControlDown()) {
    wxBell();
  } else {
    const wchar_t ch = static_cast<wchar_t>(event.GetUnicodeKey());
    // A key without a character types nothing and goes on: the toolkit's own keys (F10 opens
    // the menu bar) come after the focused window. The control characters the key handler did
    // not take type nothing either and stop here.
    if (ch == 0 || ch == WXK_NONE) return false;
    if ((ch < 0x20 && ch != '\t') || ch == 0x7F) return true;
    CheckReleaseAllCarets();
    m_core.ProcessCharMulti(ch, event.ShiftDown());
    AddFunc(ID_PROCESS_CHAR, ch, event.ShiftDown(), 0, 0, nullptr);
  }
  if (m_inputMethodActive) m_inputMethodActive = false;
  if (c) {
    c->Refresh();
    c->Update();
  }
  UpdateLineNumberOnPane(m_core.ActivePane());
  return true;
}

// ---- the left button ----

bool qmView::OnLButtonDownPane(wxMouseEvent& event) {
  qmTextCtrl* c = InputControlOf(event);
  if (!c) return false;
  if (c != GetTextCtrl() || wxWindow::FindFocus() != c) m_focusClick = true;
  CheckActivePane(c, true);
  const unsigned pane = m_core.ActivePane();
  if (m_focusClick && InputSetting(&qmConfig::selectionOnFocus, true)) {
    // A click that brings the focus only places the caret.
    m_focusClick = false;
    m_lastDblClickTime = 0;
    m_lastDblClickPoint = wxPoint();
    c->OnLButtonDown(event);
    RefreshSelectionFromPane();
    c->Refresh();
    return true;
  }
  m_focusClick = false;
  ReleaseFindTargets(false);
  ReleaseAutoColumnModeOnPane(pane);
  const bool multi = MultiCaretMode();
  if (multi) {
    m_caretsAtPress[pane & 1] = m_core.Data(pane).numCarets;
    // Command+click keeps the present caret as an extra one; any other click drops them.
    if (InputCommandAlone(event))
      AddCaret(-1, -1, false);
    else
      ReleaseAllCarets();
  }
  m_core.PreProcessChangePosOnPane(pane, false, true, true);
  FunctionSelect(false, false);
  c->OnLButtonDown(event);
  if (multi) {
    c->CheckRemoveActiveCaret(true, true);
    const qmViewData& d = m_core.Data(pane);
    const long long size = m_core.GetFileSizeOnPane(pane);
    const bool wholeFile = d.fileStartPos == 0 && d.fileEndPos >= size;
    if (d.numCarets > m_caretsAtPress[pane & 1] && !wholeFile) {
      // Every caret must lie in the segment: a small file or a main selection inside it is
      // read again around the first visible line; otherwise the extra carets go.
      if (size <= 1440000 ||
          (m_core.IsFilePosInSegmentOnPane(pane, d.selStart) && m_core.IsFilePosInSegmentOnPane(pane, d.selEnd)))
        m_core.NewFilePosOnPane(pane, m_core.FileFirstVisLinePosOnPane(pane), qmScreenRowIfOff, true, false, 0);
      else
        ReleaseAllCarets();
    }
  }
  m_lastDblClickTime = 0;
  m_lastDblClickPoint = wxPoint();
  RefreshSelectionFromPane();
  return true;
}

bool qmView::OnLButtonUpPane(wxMouseEvent& event) {
  qmTextCtrl* c = InputControlOf(event);
  if (!c) return false;
  c->OnLButtonUp(event);
  event.Skip(false);
  RefreshSelectionFromPane();
  const unsigned pane = m_core.ActivePane();
  if (event.GetPosition() != m_lastDblClickPoint && IsSelectionActiveOnPane(pane, 0) && !event.ShiftDown() &&
      InputSetting(&qmConfig::autoCopySelection, false))
    EditCopy(false);
  return true;
}

// ---- the middle and right buttons ----

bool qmView::OnMiddleButtonDownPane(wxMouseEvent& event) {
  qmTextCtrl* c = InputControlOf(event);
  if (!c) return false;
  c->OnMiddleButtonDown(event);
  ReleaseFindTargets(false);
  ReleaseAutoColumnModeOnPane(m_core.ActivePane());
  RefreshSelectionFromPane();
  return true;
}

bool qmView::OnMiddleButtonUpPane(wxMouseEvent& event) {
  qmTextCtrl* c = InputControlOf(event);
  if (!c) return false;
  c->OnMiddleButtonUp(event);
  return true;
}

bool qmView::OnRButtonDownPane(wxMouseEvent& event) {
  qmTextCtrl* c = InputControlOf(event);
  if (!c) return false;
  CheckActivePane(c, true);
  const unsigned pane = m_core.ActivePane();
  // The context menu works on a selection: the caret stays.
  if (IsSelectionActiveOnPane(pane, 0)) return false;
  // On a bookmark's mark in the gutter the press names that bookmark, and ends there.
  const long long marked = c->BookmarkClick(event.GetPosition());
  if (marked >= 0) {
    m_bookmarks->RightClickBookmark(marked);
    event.Skip(false);
    return true;
  }
  // A right press places the caret as a left press does.
  m_core.PreProcessChangePosOnPane(pane, false, true, true);
  FunctionSelect(false, false);
  c->OnLButtonDown(event);
  c->OnLButtonUp(event);
  event.Skip(false);
  ReleaseFindTargets(false);
  ReleaseAutoColumnModeOnPane(pane);
  RefreshSelectionFromPane();
  return false;
}

bool qmView::OnRButtonUpPane(wxMouseEvent& event) {
  qmTextCtrl* c = InputControlOf(event);
  if (!c) return false;
  c->OnRButtonUp(event);
  event.Skip(false);
  return true;
}

// ---- double and triple clicks ----

bool qmView::OnLButtonDblClkPane(wxMouseEvent& event) {
  qmTextCtrl* c = InputControlOf(event);
  if (!c) return false;
  const wxPoint point = event.GetPosition();
  const unsigned pane = m_core.ActivePane();
  const auto singleClick = [&] {
    m_core.PreProcessChangePosOnPane(pane, false, false, true);
    FunctionSelect(false, false);
    wxMouseEvent press(event);
    press.SetEventType(wxEVT_LEFT_DOWN);
    c->OnLButtonDown(press);
    wxMouseEvent release(event);
    release.SetEventType(wxEVT_LEFT_UP);
    c->OnLButtonUp(release);
    RefreshSelectionFromPane();
  };
  c->KillPersistentSelection();
  if (m_lastDblClickTime == -1) {
    // The fourth click after a triple click is a single click.
    singleClick();
    m_lastDblClickTime = 0;
    m_lastDblClickPoint = wxPoint();
    return true;
  }
  if (m_lastDblClickTime != 0 && point == m_lastDblClickPoint) {
    DoTripleClick(InputCommandAlone(event));
    return true;
  }
  if (InputSetting(&qmConfig::selectionOnFocus, true)) singleClick();
  m_lastDblClickTime = wxGetLocalTimeMillis().GetValue();
  m_lastDblClickPoint = point;
  const qmViewData& d = m_core.Data(pane);
  if (InputShiftAlone(event) && InputSetting(&qmConfig::doubleClickHighlightAll, true)) {
    // Highlighting every occurrence belongs to the find targets; the word is left unselected.
    c->OnLButtonDblClk(event);
    ReleaseFindTargets(true);
    SetSelectPos(d.caretPos, d.caretPos, true, true, false, true, true);
    return true;
  }
  if (d.numCarets < 2) {
    SelectWord(true, InputOptionAlone(event), false, true, true, true);
  } else if (d.numCarets >= m_caretsAtPress[pane & 1]) {
    SelectWord(true, false, false, true, true, !InputCommandAlone(event));
    if (InputCommandAlone(event)) c->CheckRemoveActiveCaret(false, true);
  }
  c->OnLButtonDblClk(event);
  UpdateLineNumberOnPane(pane);
  return true;
}

void qmView::DoTripleClick(bool commandAlone) {
  const unsigned pane = m_core.ActivePane();
  const qmViewData& d = m_core.Data(pane);
  if (MultiCaretMode()) {
    if (d.numCarets == 1 || d.numCarets >= m_caretsAtPress[pane & 1]) m_core.SelectLine(!commandAlone);
    if (commandAlone)
      if (qmTextCtrl* c = GetTextCtrl()) c->CheckRemoveActiveCaret(false, true);
  } else {
    AddFunc(ID_SELECT_LINE, 0, 0, 0, 0, nullptr);
    m_core.SelectLine(true);
    if (qmTextCtrl* c = GetTextCtrl()) c->SetFocus();
    m_lastDblClickTime = -1;
  }
  UpdateLineNumberOnPane(pane);
}

// ---- motion and the wheel ----

bool qmView::OnMouseMovePane(wxMouseEvent& event) {
  qmTextCtrl* c = InputControlOf(event);
  if (!c) return false;
  if (m_lastDblClickTime != 0 && event.GetPosition() == m_lastDblClickPoint) return false;
  const unsigned pane = m_core.ActivePane();
  wxString message;
  if (event.LeftIsDown() && InputOptionAlone(event) && !m_core.Data(pane).columnMode &&
      !m_core.Data(pane).columnModeAuto) {
    // Option+drag selects a block.
    if (IsWordWrapOnPane(pane))
      message = _("This operation not supported with Word Wrap");
    else
      EditColumns(true, true, &message);
  }
  if (!message.empty()) {
    wxMouseEvent release(event);
    release.SetEventType(wxEVT_LEFT_UP);
    c->OnLButtonUp(release);
    StatusMessage(message);
  } else {
    c->OnMouseMove(event);
  }
  event.Skip(false);
  if (event.LeftIsDown() && !c->draggingText) RefreshSelectionFromPane();
  return true;
}

bool qmView::OnMouseWheelPane(wxMouseEvent& event) {
  qmTextCtrl* c = InputControlOf(event);
  if (!c) return false;
  const unsigned previous = m_core.ActivePane();
  CheckActivePane(c, false);
  const unsigned pane = m_core.ActivePane();
  const auto restore = [&] {
    if (previous != pane)
      if (qmTextCtrl* old = GetTextCtrl(previous)) CheckActivePane(old, false);
  };
  if (event.GetLinesPerAction() == 0 || event.ControlDown()) {
    restore();
    return true;
  }
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || InputShiftAlone(event)) {
    c->OnMouseWheel(event);
    event.Skip(false);
    restore();
    return true;
  }
  if (event.GetWheelRotation() == 0 || event.GetWheelDelta() == 0) {
    restore();
    return true;
  }
  const long long page = m_core.LinesPerPageOnPane(pane, false);
  long long step = event.GetLinesPerAction() == -1 ? page : std::min<long long>(event.GetLinesPerAction(), page - 1);
  if (step < 1) step = 1;
  float& rest = m_wheelRest[pane & 1];
  rest += float(step) * float(event.GetWheelRotation()) / float(event.GetWheelDelta());
  const long long k = static_cast<long long>(rest);
  rest -= float(k);
  if (k != 0) {
    // The view scrolls (a positive rotation moves the text down: lines above come into view),
    // reading further segments where the control has no more lines.
    OnVScroll(qmScrollLines, -k);
  }
  restore();
  return true;
}

// ---- the panes' link to the view ----

bool qmViewPaneLink::AddCaret(long long pos, long long line, bool keyboard) {
  if (!ctrl_) return false;
  view_.CheckActivePane(ctrl_, true);
  return view_.AddCaret(pos, line, keyboard);
}

void qmViewPaneLink::ReleaseAllCarets() {
  if (!ctrl_) return;
  view_.CheckActivePane(ctrl_, true);
  view_.ReleaseAllCarets();
}

void qmViewPaneLink::OnLeftDownGutter(const wxPoint& point) {
  if (!ctrl_) return;
  view_.OnLeftDownGutter(ctrl_.get(), point);
}

void qmViewPaneLink::OnRButtonDown(wxMouseEvent& event) {
  if (!ctrl_) return;
  event.SetEventObject(ctrl_.get());
  view_.OnRButtonDownPane(event);
}

void qmViewPaneLink::OnRButtonUp(wxMouseEvent& event) {
  if (!ctrl_) return;
  event.SetEventObject(ctrl_.get());
  view_.OnRButtonUpPane(event);
}

void qmViewPaneLink::TextAboutToPaint() {
  if (!ctrl_) return;
  for (unsigned pane : view_.Core().GetPaneIds())
    if (view_.GetTextCtrl(pane) == ctrl_) view_.MarkShownSpellingOnPane(pane);
}

void qmViewPaneLink::OnDocMapCommand(int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(ctrl_.get());
  view_.RunMarkCommand(event);
}

void qmViewPaneLink::ToControl(wxEvent& event) {
  if (!ctrl_) return;
  event.SetEventObject(ctrl_.get());
  ctrl_->GetEventHandler()->ProcessEvent(event);
}
