// The view core's pane control over the text control's core: each operation of the view's pane
// and caret interfaces in terms of the control's text, display lines, carets, scroll and
// settings. The window half derives from it for repainting and the scroll bar; headless, the
// control core runs with any text measurer.
#pragma once

#include <algorithm>

#include "qmTextCtrlCore.h"
#include "qmViewPaneCtrl.h"

// Almost every call ends in one qmTextCtrlCore, which holds the text, display lines, carets and
// freeze flag; the adapter itself keeps just the encoding, the ruler flag and the scroll bar's
// numbers. Pane and caret interfaces are both served by this one object, so they see the same
// caret list. New text passes through the virtual SetControlText hooks, after which the modified
// state is cleared. A jump of the first visible line and a thaw both end in Repaint, the other
// hook a window class can override.
class qmViewTextCtrlAdapter : public qmViewPaneCtrl, public qmViewCaretCtrl {
 public:
  // Keeps the bare pointer and never deletes it. The control must not be null and must outlive the
  // adapter, since the methods use it without a check.
  explicit qmViewTextCtrlAdapter(qmTextCtrlCore* ctrl) : c(ctrl) {}
  ~qmViewTextCtrlAdapter() override = default;
  qmTextCtrlCore* Core() const { return c; }

  // The text goes in first, then Modify(false) and ModifyCheck run, so that loading a segment is
  // not taken for an edit of it.
  bool SetText(const wchar_t* text, long long length) override;
  // The answer is read from the core's setTextAscii right after SetText, which saves a second pass
  // over the characters. It describes that text only, so it has to be read before another text is
  // set.
  bool SetTextAsciiChecked(const wchar_t* text, long long length, bool& ascii) override;
  qmWideRoom* TextRoom() override { return &c->TextRoom(); }
  // For text already written into TextRoom(). The room must be larger than the length by at least
  // one character: a room of 100 takes 99 and refuses 100. A refusal returns false before the
  // control or its modified state is touched. A negative length is checked as 0, so an empty room
  // is refused even then.
  bool SetTextInRoom(long long length, bool ascii) override;
  // A builder given is renewed (see qmPreparedLines::Renew).
  void LinePreparer(std::unique_ptr<qmPreparedLines>& builder) override {
    // The caller's pointer ends up empty when the control cannot have lines prepared, so it must
    // be tested before use. Otherwise an existing builder is kept and renewed, and a new one is
    // made only for an empty pointer.
    if (!qmPreparedLines::Possible(*c))
      builder.reset();
    else if (builder)
      builder->Renew(*c);
    else
      builder = std::make_unique<qmPreparedLines>(*c);
  }
  void OfferLines(qmPreparedLines* lines) override { c->OfferPreparedLines(lines); }
  long long GetTextLength() const override { return c->GetTextLength(); }
  long long GetTextRange(std::vector<wchar_t>& out, long long from, long long to) const override;
  bool GetOffsetData(qmFileEncoding encoding, std::vector<uint8_t>& bytes, qmByteOwners& table) override;
  bool IsModifiedSinceLastCheck() override { return c->IsModifiedSinceLastCheck(); }
  bool IsModified() const override { return c->IsModified(); }
  void Modify(bool on) override { c->Modify(on); }

  bool ReplaceSelect(const wchar_t* text, long long length, int caret, long long start, long long end,
                     bool keepHighlights) override {
    // Caret numbers are clamped before the cast, because -1 as an unsigned would become a huge
    // index. A negative number therefore means caret 0; one that is too large is passed on as it
    // is.
    return c->ReplaceSelect(text, length, static_cast<unsigned>(std::max(caret, 0)), start, end, keepHighlights);
  }
  bool ReplaceText(const wchar_t* text, long long length, long long start, long long end, bool moveCaret,
                   int caret) override {
    return c->ReplaceText(text, length, start, end, moveCaret, static_cast<unsigned>(std::max(caret, 0)));
  }
  long long GetPad(std::vector<wchar_t>& out, int caret, bool consume) override {
    return c->GetPad(out, static_cast<unsigned>(std::max(caret, 0)), consume);
  }
  long long GetColumn(int caret) const override { return c->GetColumnNumber(static_cast<unsigned>(std::max(caret, 0))); }
  long long RowLength(const wchar_t* text, long long count) const override {
    long long eol = 1;
    // EndOfLine needs a place for its line-end result, which is not used here. The minimum keeps
    // the row below the column limit: were cfgMaxColumns 10, an answer of 10 would be returned as
    // 9.
    return std::min(qmTextCtrlCore::cfgMaxColumns - 1, c->EndOfLine(text, count, qmTextCtrlCore::cfgMaxColumns, eol));
  }

  long long LineFromChar(long long index) const override { return c->LineFromCharEx(index, 0); }
  long long LineIndex(long long line) const override { return c->LineIndex(line); }
  long long LastLineNumber() const override { return c->LastLineNumber(); }
  void SetSegLineNum(long long firstLine, bool atFileStart, bool atFileEnd) override {
    c->SetSegLineNum(firstLine, atFileStart, atFileEnd);
  }
  void SetSegLineNumKnown(bool known, long long delta) override {
    // The line numbers are shifted before the known flag changes. A delta of 0 skips the recount
    // and sets the flag alone.
    if (delta != 0) c->RecountLineNumbers(delta);
    c->SetSegLineNumKnown(known);
  }
  bool IsLastSegment() const override { return c->segAtFileEnd; }

  long long LinesPerPage(bool partial) const override { return c->LinesPerPage(partial); }
  long long GetFirstVisibleLinePos() const override { return c->GetFirstVisibleLinePos(); }
  long long GetLastVisibleLinePos() const override { return c->GetLastVisibleLinePos(); }
  // The position is turned into its display line first. The carets are placed again after the
  // scroll and before the repaint, as their places on screen depend on the first visible line.
  void SetFirstVisibleLinePos(long long index) override;
  long long LinePositionFromFirstVisibleLine(long long index) const override;
  // Gives -1 under word wrap, in hex mode, outside the rows and for a line that is not cut. A row
  // belongs to a cut line when it, or the row after it, is a continuation. With rows starting at
  // 0, 100 and 200 and only the second a continuation, index 50 gives 0, 150 gives 100 and 250
  // gives -1.
  long long RowStartOf(long long index) const override;
  bool LineScroll(long long rows) override { return c->LineScroll(rows); }
  bool MinScrollReloadPos(bool down, long long& index) const override {
    c->MinScrollReloadPos(down, index);
    return true;
  }
  bool ForecastPageDownRead(long long page, long long limit, long long& keep, long long& reload) const override {
    return c->ForecastPageDownRead(page, limit, keep, reload);
  }
  void PosToScrollInfo(long long index, long long& line, long long& count) const override {
    c->PosToScrollInfo(index, line, count);
  }
  long long NextPosScrollInfo(bool down) const override;
  // Keeps the bar's numbers; the window half shows them.
  void SetVScrollBar(long long position, long long thumb, long long range) override {
    barPosition = position, barThumb = thumb, barRange = range;
  }

  long long NumCarets() const override { return static_cast<long long>(c->carets.size()); }
  long long GetCurPos(long long caret) const override { return c->GetCaret(caret).pos; }
  // This overload and the int one below come from the two interfaces and reach the same core
  // method; the argument's type picks between them.
  void RemoveCaret(long long index) override { c->RemoveCaret(index); }
  qmViewCaretCtrl* Carets() override { return this; }

  // The control's caret list as the view's selection code reads and sets it.
  int ECNumCarets() const override { return static_cast<int>(c->carets.size()); }
  bool ECGetSel(long long& start, long long& end, int caret, bool includePersistent) const override;
  // A number at or past the caret count is ignored: with two carets, 2 does nothing. Unlike in the
  // other caret calls, a negative number is not clamped but handed to the core.
  void ECSetSel(long long start, long long end, bool noScroll, bool forward, bool columnSelect, bool activeLook,
                int caret) override;
  bool AddCaret() override { return c->AddCaret(); }
  void RemoveCaret(int caret) override { c->RemoveCaret(caret); }
  long long ECChangePos(int code, bool shift, bool ctrl, int caret) override {
    return c->ChangePos(code, shift, ctrl, static_cast<unsigned>(std::max(caret, 0)), true);
  }
  void ECSetShift(bool on) override { c->shiftSelecting = on; }
  bool ECPersistentSelection() const override { return c->PersistentSelectionActive(); }
  long long ECColumn() const override { return c->GetCaret(0).column; }
  long long ECGoal(int caret) const override {
    // A number outside the caret list gives -1, and ECSetGoal ignores it, so neither call reaches
    // past the list.
    return caret >= 0 && caret < ECNumCarets() ? c->GetCaret(static_cast<unsigned>(caret)).goalX : -1;
  }
  void ECSetGoal(int caret, long long goal) override {
    if (caret >= 0 && caret < ECNumCarets()) c->GetCaret(static_cast<unsigned>(caret)).goalX = static_cast<int>(goal);
  }
  bool ECGoToStartOfLine(bool extend, int caret) override {
    return c->GoToStartEndOfLine(true, extend, static_cast<unsigned>(std::max(caret, 0)), false);
  }
  bool ECGoToEndOfLine(bool extend, int caret) override {
    return c->GoToStartEndOfLine(false, extend, static_cast<unsigned>(std::max(caret, 0)), false);
  }
  // The four word moves share two core methods, whose first argument is true for forward and false
  // for backward.
  bool ECGoToNextWord(bool extend, int caret) override {
    return c->GoToNextWord(true, extend, static_cast<unsigned>(std::max(caret, 0)));
  }
  bool ECGoToPrevWord(bool extend, int caret) override {
    return c->GoToNextWord(false, extend, static_cast<unsigned>(std::max(caret, 0)));
  }
  bool ECGoToNextWordEnd(bool extend, int caret) override {
    return c->GoToNextWordEnd(true, extend, static_cast<unsigned>(std::max(caret, 0)));
  }
  bool ECGoToPrevWordEnd(bool extend, int caret) override {
    return c->GoToNextWordEnd(false, extend, static_cast<unsigned>(std::max(caret, 0)));
  }
  void ECSetCurPos(long long index) override { c->SetCurPos(index); }

  bool IsFrozen() const override { return c->frozen; }
  // A plain flag, not a count: one Thaw ends any number of Freeze calls. Thaw clears the flag
  // before it repaints.
  void Freeze() override { c->frozen = true; }
  void Thaw() override;
  bool IsInited() const override { return c->textSet; }
  void PaintAll() override { c->PaintAll(); }

  void ClearFindTargets() override { c->ClearAllFindTargets(); }
  void AddFindTarget(long long start, long long end) override { c->AddFindTarget(start, end); }
  void SetFindRange(long long start, long long end, long long firstColumn, long long lastColumn) override {
    c->SetSelectInversion(start, end, firstColumn, lastColumn);
  }
  bool FindNext(long long first, long long end, FINDSTRUCT* request, long long& matchStart,
                long long& matchEnd) override {
    return c->FindNext(first, end, request, matchStart, matchEnd);
  }

  void SetFileType(long long language, long long documentLanguage) override {
    c->SetFileType(language, documentLanguage);
  }
  void SetCommentType(long long type) override { c->SetCommentType(type); }
  void SetLineType(int type) override { c->SetLineType(type); }
  // Stays in the adapter; the core is not told. GetOffsetData works with the encoding passed to
  // it, not with this one.
  void SetEncoding(qmFileEncoding e) override { encoding = e; }
  void SetInsertMode(bool on) override { c->SetInsertMode(on); }
  void SetShowCodes(bool spacesTabs, bool lineEnds, bool pageBreaks) override {
    c->SetShowCodes(spacesTabs, lineEnds, pageBreaks);
  }
  void DisplayLineNumbers(bool on) override { c->DisplayLineNumbers(on); }
  void SetRulerOptions(bool ruler, bool markers) override;
  void SetColumnMarkers(const long long columns[12], const bool enabled[12]) override {
    c->SetColumnMarkers(columns, enabled);
  }
  void ShowColumnMarkers(bool on) override { c->ShowColumnMarkers(on); }
  void SetNoScrollColumnMarkers(bool on) override { c->SetNoScrollColumnMarkers(on); }
  bool SetWordWrap(bool on, long long method, long long column) override { return c->SetWordWrap(on, method, column); }
  long long ClipLine(const wchar_t* text, long long count, long long column) const override {
    return c->WrapLine(text, count, column, nullptr);
  }
  void SetTabStops(const std::vector<long long>& stops) override { c->SetTabStops(stops); }

  void SetHexMode(bool on) override { c->SetHexMode(on); }
  bool GetHexAsciiMode() const override { return c->GetHexAsciiMode(); }
  void SetHexAsciiMode(bool on) override { c->SetHexAsciiMode(on); }
  bool GetCharHex(HAC* hac) override { return c->GetCharHex(hac); }
  bool SetCharHex(HAC* hac) override { return c->SetCharHex(hac); }

  qmFileEncoding encoding = qmENCODING_UTF8;
  bool ruler = true;
  // These starting values stand until the first SetVScrollBar, which replaces all three together.
  long long barPosition = 0, barThumb = 999, barRange = 1000;

  // The syntax state the control keeps for a line.
  bool GetLineSyntax(long long line, LS& out) const override {
    c->GetLineSyntax(line, out);
    return true;
  }

 protected:
  // Redraws the whole control (after a thaw or a jump of the first visible line).
  virtual void Repaint() { c->PaintScreen(true); }
  // A new segment text (the window lays its rows out again for it).
  virtual void SetControlText(const wchar_t* text, long long length) { c->SetText(text, length); }
  // Called once the length has been checked against the room. An override has to put the text into
  // the core itself; the modified state is cleared afterwards by the caller.
  virtual void SetControlTextInRoom(long long length, bool ascii) { c->SetTextInRoom(length, ascii); }
  // Places every caret again after its text position was set.
  void PlaceCarets();

 private:
  qmTextCtrlCore* c;
};
