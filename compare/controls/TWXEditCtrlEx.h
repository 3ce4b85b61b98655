// A self-drawn one-line edit control of the compare views: its own text with a blinking caret,
// a selection by mouse and keys, horizontal scrolling by whole characters, copy, cut, paste,
// delete and unlimited undo. Bound to a session frame (kind 2) it paints the active-line colour
// while that frame is active and reports changes and Enter through two hooks that do nothing
// here. It acts only once a session is bound; an edit stays in the control's own text.
#pragma once
#include <wx/control.h>
#include <wx/timer.h>

#include "stWordSelection.h"
#include "twLineEditModel.h"
#include "twWinRecords.h"

class twMDIChildFrame;

class CTWXEditCtrlEx : public wxControl {
 public:
  enum {
    kCaretTimerId = 3333,
    kUndoId = 12690,
    kCutId = 12691,
    kCopyId = 12692,
    kPasteId = 12693,
    kDeleteId = 12694,
    kSelectAllId = 12695,
  };

  CTWXEditCtrlEx();
  ~CTWXEditCtrlEx() override;

  // Kind 0 plain (text inset, selection only with the focus), 1 text box filling the control
  // (selection shown without the focus too), 2 bound to the session frame `frame`. The window
  // is 5 pixels higher than the rectangle.
  bool CreateEdit(unsigned long style, tagRECT rect, wxWindow* parent, int id, unsigned char kind,
                  unsigned char frame);
  void SetParentSession(twMDIChildFrame* session) { m_pSession = session; }
  void SetFontNew(const wxFont& font, int ignored = 0);
  int SetTabStops(int, const int*) { return 0; }

  // Hooks of a control of kind 2: after every change of the text, and on Enter.
  virtual void EditChange() {}
  virtual void EnterPressedTest() {}

  // ---- Text ----
  void SetWindowText(const wchar_t* text);
  bool SetEditWindowText(const wchar_t* text);
  void GetWindowText(wxString& text) const { text = wxString(m_model.Text()); }
  int GetEditWindowTextLength() const { return static_cast<int>(m_model.Text().size()); }

  // ---- Selection and editing ----
  void SetSel(int start, int end, int ignored = 0);
  void GetSel(int& start, int& end) const;
  int GetSel(int flag) const;
  void Copy() { CopyFunc(); }
  void Cut();
  void Paste() { PasteFunc(1, nullptr, 1); }
  void Clear() { DeleteFunc(0); }
  void UndoFunc();
  void ClearUndoList() { m_model.ClearUndo(); }
  void CopyFunc();
  // From the clipboard when `fromClipboard` or no text is given; replaces the selection.
  void PasteFunc(int fromClipboard, const wchar_t* text, int recordUndo);
  void DeleteFunc(int backward);
  void InsertCharToText(wchar_t c);

  // ---- Pixel positions ----
  // The character nearest to client x (tabs measure nothing; the walk stops at a line break).
  int GetNearestPosition(int x) const;
  // Moves the first visible character so the caret stays in view.
  void CheckScroll();
  int GetFirstChar() const { return m_nFirstChar; }

  // ---- State for the owner and the tests ----
  const stWordSelection& GetSelectionRecord() const { return m_sel; }
  bool IsCaretOn() const { return m_bCaretOn != 0; }
  bool IsFocusedEdit() const { return m_bFocused != 0; }
  unsigned char GetKind() const { return m_nKind; }
  // The background the control paints in now.
  wxColour CurrentBackground() const;

  void Invalidate(int erase) { Refresh(erase != 0); }
  void ShowContextMenu(wxPoint) {}
  int OnGetDlgCode() { return 0; }
  bool IsOverButtonPressed(const wxPoint* p, int which) const;
  void EditSetCapture() { m_bCaptured = 1; }
  void EditReleaseCapture() { m_bCaptured = 0; }
  void SetCursorTimer();
  void KillCursorTimer() {}
  void SetScrollTimer() {}
  void KillScrollTimer() {}
  static wxRect ToCRect(tagRECT rect);
  static tagRECT ToRECT(wxRect rect);
  // Bounded copy: -1 when the bounds do not allow it (srcCount >= dstCount, a null buffer, a
  // count of 0 or less); with `tabsToSpace` copies srcCount characters, each tab as a space,
  // counting the others in `outCount`; else up to the source's end. 0 when copied.
  static int wcsncpy_s_local(wchar_t* dst, int dstCount, const wchar_t* src, int srcCount, int tabsToSpace,
                             int* outCount);

  // ---- Handlers ----
  void OnPaint(wxPaintEvent& event);
  void OnEraseBkgnd(wxEraseEvent&) {}
  // Typing: the character of a key that the key-down handler left to it.
  void OnChar(wxKeyEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnLButtonDown(wxMouseEvent& event);
  void OnLButtonUp(wxMouseEvent& event);
  void OnLButtonDblClk(wxMouseEvent& event);
  void OnRButtonDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnSetCursorTimer(wxTimerEvent& event);
  void OnMenuCommand(wxCommandEvent& event);

 private:
  bool Live() const;
  // After a change of caret or selection: the record follows the model, the caret shows.
  void Changed(bool textChanged);
  wxRect TextBox() const;
  int TextWidth(size_t from, size_t to) const;

  twLineEditModel m_model;
  stWordSelection m_sel;
  int m_bCaptured = 0;
  tagRECT m_rcButton1, m_rcButton2;
  unsigned char m_nFrame = 0;
  unsigned char m_nKind = 0;
  wxTimer m_timerCaret;
  int m_bFocused = 0;
  int m_bMouseDown = 0;
  int m_bSelMoved = 0;
  int m_bCaretOn = 0;
  int m_nWindowId = 0;
  int m_nCharHeight = 0;
  twMDIChildFrame* m_pSession = nullptr;
  wxColour m_clrBack, m_clrText;
  double m_dAvgCharWidth = 0.0;
  int m_nFirstChar = 0;
  int m_nScrollX = 0;

  wxDECLARE_EVENT_TABLE();
};
