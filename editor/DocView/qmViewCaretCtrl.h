// What the view's selection code asks of a pane's text control: its list of carets, each with a
// selection in segment character indices (caret 0 is the main caret). The window half adapts the
// real control to it; tests use a fake.
#pragma once

class qmViewCaretCtrl {
 public:
  virtual ~qmViewCaretCtrl() = default;
  virtual int ECNumCarets() const = 0;
  // Caret `caret`'s selection as start <= end; true when its anchor is at the start. With a
  // persistent selection active and `includePersistent` false, the caret position twice.
  virtual bool ECGetSel(long long& start, long long& end, int caret, bool includePersistent) const = 0;
  // Sets caret `caret`'s selection: anchor at start and caret at end when `forward`, else the
  // reverse; caret -1 is the main caret, dropping the others when its selection changes.
  virtual void ECSetSel(long long start, long long end, bool noScroll, bool forward, bool columnSelect,
                        bool activeLook, int caret) = 0;
  // Appends a copy of caret 0; false when the control cannot add one.
  virtual bool AddCaret() = 0;
  // Removes caret `caret`; -1 removes all but caret 0.
  virtual void RemoveCaret(int caret) = 0;

  // Moves caret `caret` by a move code inside the segment; the display rows the view must still
  // scroll (negative: up).
  virtual long long ECChangePos(int code, bool shift, bool ctrl, int caret) {
    (void)code, (void)shift, (void)ctrl, (void)caret;
    return 0;
  }
  // The Shift-selection state the view keeps, handed to the control.
  virtual void ECSetShift(bool on) { (void)on; }
  // A persistent selection is active in the control.
  virtual bool ECPersistentSelection() const { return false; }
  // The main caret's column (0-based, tabs expanded).
  virtual long long ECColumn() const { return 0; }
  // Caret `caret` to the start (Home) or end of its line, extending the selection with extend.
  virtual bool ECGoToStartOfLine(bool extend, int caret) { (void)extend, (void)caret; return false; }
  virtual bool ECGoToEndOfLine(bool extend, int caret) { (void)extend, (void)caret; return false; }
  // Caret `caret` to the next or previous word start or word end.
  virtual bool ECGoToNextWord(bool extend, int caret) { (void)extend, (void)caret; return false; }
  virtual bool ECGoToPrevWord(bool extend, int caret) { (void)extend, (void)caret; return false; }
  virtual bool ECGoToNextWordEnd(bool extend, int caret) { (void)extend, (void)caret; return false; }
  virtual bool ECGoToPrevWordEnd(bool extend, int caret) { (void)extend, (void)caret; return false; }
  // The place across the rows that caret `caret` keeps going up and down (-1: none yet), and
  // that place given back after the caret was set again where it stood.
  virtual long long ECGoal(int caret) const {
    (void)caret;
    return -1;
  }
  virtual void ECSetGoal(int caret, long long goal) { (void)caret, (void)goal; }
  // The main caret to a segment index without touching the selection bounds.
  virtual void ECSetCurPos(long long index) { (void)index; }
};
