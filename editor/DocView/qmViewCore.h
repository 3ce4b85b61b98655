// The editor view's logic without windows: the two pane records, the segment of the file each
// pane shows (chosen, sized, read and scrolled to), the conversions between file positions and
// segment indices, line numbers and line starts, text of file ranges, the forwarding layer to the
// panes' controls and the pane settings of a file type. The window class qmView owns one and
// supplies the panes' controls and what it needs of the document and the main window.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "qmDocumentCore.h"
#include "qmLineConversion.h"
#include "qmLineWrapTrim.h"
#include "qmViewData.h"
#include "qmViewPaneCtrl.h"

class FINDSTRUCT;
class qmUndoView;
struct qmLineStartEdit;

// What the view's core needs beyond the document core: the document's own services, the user
// and the main window's macro recorder. Every member has a default that does nothing.
class qmViewHost {
 public:
  virtual ~qmViewHost() = default;
  // Every pane of every view writes its unsaved segment edits into the working file; false when
  // a write failed (the failed pane keeps its edits, and the read or save that needed them stops).
  virtual bool UpdateFile() { return true; }
  // Whether the document is a copy of a file of another machine.
  virtual bool IsRemoteDocument() const { return false; }
  // The document's language (-1: none; 0 is the first loaded language) and whether it is syntax
  // highlighted.
  virtual long long SyntaxType() const { return -1; }
  virtual bool IsSyntaxHighlighted() const { return false; }
  // The language and block-comment type in force at a file position (embedded languages, open
  // block comments); false leaves them as given.
  virtual bool FindPrevBlockSyntax(unsigned pane, long long pos, long long& language, long long& commentType) {
    (void)pane, (void)pos, (void)language, (void)commentType;
    return false;
  }
  // Starts the line-index parser again.
  virtual void StartContentParser() {}
  // An error message box captioned with the program's name.
  virtual void ShowError(const wxString& message) { (void)message; }
  // After a segment was shown: find targets, misspellings and carets follow it.
  virtual void SegmentShown(unsigned pane) { (void)pane; }
  // The view takes the control's caret and selection into its fields.
  virtual void GetAndSetSelOnPane(unsigned pane, int caret) { (void)pane, (void)caret; }
  // Refreshes the pane's status values.
  virtual void UpdateLineNumberOnPane(unsigned pane) { (void)pane; }
  // The view's caret list taken from the control again.
  virtual void UpdateMultiSelectsOnPane(unsigned pane) { (void)pane; }
  // The position history: a point at `position` after an edit there changed the file's size by
  // `delta`; the older points after it move by delta.
  virtual void RecordHistory(long long position, long long delta) { (void)position, (void)delta; }
  // Before a caret move: ends an incremental search and the auto-complete list, runs a pending
  // keyword-case and spelling check (with checkKeyword).
  virtual void BeforeCaretMove(bool checkKeyword) { (void)checkKeyword; }
  // A character, a Tab or an indented new line was typed at a caret (spell as you type).
  virtual void TextTyped(int caret) { (void)caret; }
  // The document's current undo chain ends: the next edit starts a new step.
  virtual void StopUndoChain() {}
  // The Shift key is held right now; the view ignores the keyboard.
  virtual bool IsShiftDown() const { return false; }
  virtual bool IgnoreKeyboard() const { return false; }
  // Copies the main selection to the clipboard ("Auto Copy Selection").
  virtual void AutoCopySelection() {}
  // The control's display of the pane's find targets follows their release.
  virtual void FindTargetsReleased(unsigned pane) { (void)pane; }
  // An automatic column mode ends with the selection that started it.
  virtual void ReleaseAutoColumnMode(unsigned pane) { (void)pane; }
  // Something forbids several carets now: an input-method composition, a script or a macro.
  virtual bool MultiCaretBlocked() const { return false; }
  // The view's rectangular block commands (column mode); null until the view has them.
  virtual class qmViewColumnCommands* ColumnCommands() { return nullptr; }

  // ---- edits ----
  // The view the undo history records edits for and plays them back through; null: no undo.
  virtual qmUndoView* EditUndoView() { return nullptr; }
  // Before the file range a..b changes in `pane`: the other panes reaching it write their edits
  // back. After it: they follow a change made in the pane's control (`text` replaced a..b) or,
  // with `throughFile`, one made directly in the file.
  virtual void PrepareDocumentChange(unsigned pane, long long a, long long b) { (void)pane, (void)a, (void)b; }
  virtual void NotifyDocumentChange(unsigned pane, long long start, long long end, const wchar_t* text,
                                    long long length, long long sizeDelta, long long lineDelta, bool throughFile) {
    (void)pane, (void)start, (void)end, (void)text, (void)length, (void)sizeDelta, (void)lineDelta, (void)throughFile;
  }
  // A change made straight in the file tells the panes of no line change: the document's collapsed
  // folds follow it through these two. Before the change, while the panes still show the file of
  // `sizeBefore` bytes, the line count they follow from (-1: not known, or nothing is folded);
  // once `pane` shows the changed file, the folds follow the change of start..newEnd (new
  // positions), every fold from the line of `start` on opened when the count was not known.
  virtual long long LineCountBeforeFileChange(long long sizeBefore) { (void)sizeBefore; return -1; }
  virtual void FollowFileChangeInHiddenLines(unsigned pane, long long start, long long newEnd, long long linesBefore) {
    (void)pane, (void)start, (void)newEnd, (void)linesBefore;
  }
  // "AllowZeros", "Indepentdent Bookmarks", "AllowLowAscii", "Grouped Undo", "InsertMode", "Auto Indent".
  virtual bool AllowZeros() const { return false; }
  virtual bool IndependentBookmarks() const { return false; }
  virtual bool AllowLowAscii() const { return false; }
  virtual bool GroupedUndo() const { return false; }
  virtual bool InsertMode() const { return true; }
  virtual bool AutoIndent() const { return true; }
  // "Show Auto Unhide": a Go To that lands in folded lines shows them again.
  virtual bool ShowAutoUnhide() const { return true; }
  // The document's hidden ranges changed from a pane: every pane of its views shows them.
  virtual void DocumentFoldsChanged() {}
  // The main window's function list: whether it is shown, and its stored lines moving by delta
  // from `line` on.
  virtual bool IsFunctionListShown() const { return false; }
  virtual void UpdateFunctionListLines(long long line, long long delta) { (void)line, (void)delta; }
  // The pane's bookmarks moved (the bookmark list and the control's marks follow).
  virtual void BookmarksChanged(unsigned pane) { (void)pane; }
  // Puts text on the clipboard (appended to its text with `append`); false when it could not.
  virtual bool SetClipboardText(const wchar_t* text, long long length, bool append) {
    (void)text, (void)length, (void)append;
    return false;
  }
  // Whether a line (typed up to and including a Return) leaves an indent string of the
  // document's language open, so that the next line gets one more indentation step.
  virtual bool OpensIndent(const wchar_t* line, long long length) { (void)line, (void)length; return false; }
  // The keyword of the document's language that `word` spells in another letter case; false
  // when it is none or is written as the language writes it.
  virtual bool KeywordCase(const std::wstring& word, std::wstring& keyword) { (void)word, (void)keyword; return false; }
  // "Correct Syntax": keywords typed in another case are rewritten.
  virtual bool CorrectSyntax() const { return false; }

  // ---- clipboard ----
  // The clipboard's text (the active user clipboard's while one is active); its length.
  virtual long long GetClipboardText(std::vector<wchar_t>& text) { text.clear(); return 0; }
  // The main window's clipboard history takes a text.
  virtual void AddClipboardHistory(const wchar_t* text, long long length) { (void)text, (void)length; }
  // A script runs or a macro plays: the clipboard history records nothing.
  virtual bool ScriptOrMacroRunning() const { return false; }
  // The wait cursor around a long search.
  virtual void BusyCursor(bool on) { (void)on; }

  // ---- hex mode ----
  // Raw bytes to the clipboard under the private raw format; false when they could not go there.
  virtual bool SetClipboardRaw(const char* bytes, long long length, bool append) {
    (void)bytes, (void)length, (void)append;
    return false;
  }
  // The clipboard's raw bytes (the bytes alone); their count, 0 when it holds none.
  virtual long long GetClipboardRaw(std::vector<char>& bytes) { bytes.clear(); return 0; }
  // A pane entered or left hex mode: the window gives it the hex font (or its settings back)
  // before the pane is read again.
  virtual void HexModeChanged(unsigned pane, bool on) { (void)pane, (void)on; }
  // A recordable view command ran (the macro recorder takes it while a macro is recorded).
  virtual void RecordCommand(int id, long long first, long long second) { (void)id, (void)first, (void)second; }
  // ---- incremental search (qmViewSearch) ----
  // A running incremental search takes a typed character (Backspace 8 shortens it); false when
  // none runs.
  virtual bool IncrementalSearchChar(wchar_t ch) { (void)ch; return false; }
  // Ends a running incremental search; true when one ran.
  virtual bool EndIncrementalSearch() { return false; }
};

// The byte-level word rules of the word selection, shared by text and hex panes.
bool qmViewWordDelimiter(wchar_t ch, const wxString& delimiters);
bool qmViewWordCharacter(wchar_t ch, bool extraWordChars);


// One command record of a macro as a recordable view action makes it (the macro command's code
// and its numbers, flags and text).
struct qmMacroRecord {
  uint8_t code = 0;
  int32_t first = 0;
  int64_t second = 0;
  int64_t third = 0;
  bool flag = false;
  bool shift = false;
  bool control = false;
  wxString text;
};

// Macro command codes the view's actions record.
enum qmMacroCode : uint8_t {
  qmMacroColumnInsert = 7,
  qmMacroColumnInsertNum = 8,
  qmMacroColumnDelete = 9,
  qmMacroColumnCut = 10,
  qmMacroPreviousBookmark = 13,
  qmMacroTypedText = 67,
  qmMacroWrapToReturn = 68,
  qmMacroGotoBookMark = 71,
  qmMacroKey = 75,
  qmMacroGotoLine = 103,
  qmMacroHexInsert = 105,
  qmMacroGotoBookMarkSelect = 128,
  qmMacroPreviousBookmarkSelect = 129,
};

// What the main window's macro recorder offers the view: its three flags, appending a record to
// the macro being recorded, and recording a parameterless command by its id.
class qmMacroRecorder {
 public:
  virtual ~qmMacroRecorder() = default;
  virtual bool IsRecording() const { return false; }
  virtual bool IsScriptRunning() const { return false; }
  virtual bool IsMacroPlaying() const { return false; }
  virtual void AppendRecord(const qmMacroRecord& record) { (void)record; }
  virtual void AddGenFunc(int id) { (void)id; }
};

// The record a recordable view action with parameters makes; false for ids recorded as
// parameterless commands and for actions that record nothing (a modifier key alone).
// `handled` is set when the id is one of those with parameters.
bool qmMacroRecordFor(int id, long long first, long long second, long long third, long long fourth,
                      const wchar_t* text, qmMacroRecord& record, bool& handled);

// Routes one recordable view action to the recorder by its command id; nothing while no macro
// is recorded or while a script runs or a macro plays. `text` may be null.
void qmRecordViewFunc(qmMacroRecorder& recorder, int id, long long first, long long second, long long third,
                      long long fourth, const wchar_t* text);

// Parses group `index` of the column-marker groups ("name:col:flag:col:flag..."): at most 12
// markers; fields equal to the group's name are skipped; an index outside the list gives 12
// disabled markers at -1.
void qmParseColumnMarkers(long long index, const std::vector<wxString>& groups, long long columns[12],
                          bool enabled[12]);

// The tab stops of a file type's text "4,8,...": at most 12 values, the single stop 8 when the
// text has none.
std::vector<long long> qmParseTabStops(const wxString& text);

// A leading decimal number of a text, 0 when there is none.
long long qmLeadingNumber(const wxString& text);

// The reformat-paragraph options.
struct PARAGRAPHSETTINGS {
  bool hangingIndent = false;
  bool specifyMargin = false;
  int32_t alignment = 0;
  int32_t hangingIndentColumns = 4;
  int32_t leftMargin = 4;
  int32_t rightMargin = 80;
};
// Fills the record from the group "ReformattingOptions" of the configuration.
bool qmGetParagraphSettings(PARAGRAPHSETTINGS& settings);

// Per-file-type settings a pane takes (the fields of a file type the view reads).
struct qmViewTypeSettings {
  std::vector<long long> tabStops{8};
  bool useSpaces = false;
  long long indentSpaces = 4;
  long long indentWidth = 8;
  bool wordWrapDefault = false;
  long long wrapMethod = 0;
  long long wrapColumnSetting = 80;
  long long wrapColumn = -1;
};

class qmSegmentReadAhead;
class qmPreparedLines;

class qmViewCore {
 public:
  // Largest segment in the position rules, and the caps of the sizing with hidden lines.
  static constexpr long long kMaxSegment = 14400000;
  static constexpr long long kSegmentCap = 1440000;
  static constexpr long long kHighlightedSegment = 1000000;
  static constexpr long long kMaxBaseSize = 720000;
  // Bytes of terminators counted at once for a segment's first line number before the line
  // index is complete; a segment starting farther into the file waits for the index.
  static constexpr long long kLineCountAhead = 4 << 20;

  qmViewCore(qmDocumentCore* document, qmViewHost& host);
  ~qmViewCore();

  void SetDocument(qmDocumentCore* document) { doc = document; }
  qmDocumentCore* Document() const { return doc; }

  // ---- panes ----
  // Inline: a scroll asks for its pane's record some twenty times.
  qmViewData& Data(unsigned pane) {
    assert(pane < 2);
    return data[pane < 2 ? pane : 0];
  }
  const qmViewData& Data(unsigned pane) const {
    assert(pane < 2);
    return data[pane < 2 ? pane : 0];
  }
  qmViewPaneCtrl* Ctrl(unsigned pane) const { return Data(pane).ctrl; }
  unsigned ActivePane() const { return activePane; }
  void SetActivePane(unsigned pane) { activePane = pane; }
  int SplitMode() const { return splitMode; }
  void SetSplitMode(int mode) { splitMode = mode; }
  std::vector<unsigned> GetPaneIds() const;
  unsigned GetInactivePaneId() const { return splitMode ? (activePane == 0 ? 1 : 0) : 0; }
  // Adds a pane's control: pane 1 when pane 0 has one; null when two exist. Returns the pane.
  int AddPane(qmViewPaneCtrl* ctrl, int mode);
  // Removes a pane's control (null: both); pane 1 moves into pane 0 when pane 0 goes.
  // `keepBookmarks`: pane 1 takes pane 0's bookmarks first (bookmarks not independent).
  bool RemovePane(qmViewPaneCtrl* ctrl, bool keepBookmarks);

  // ---- segments ----
  bool ReadSegmentOnPane(unsigned pane, long long start, long long length);
  bool NewFilePosOnPane(unsigned pane, long long position, int screenPos, bool reread, bool resetLineInfo,
                        long long row);
  bool GetSegmentOnPane(unsigned pane, long long position, long long lineDelta, bool flag);
  bool GetSegmentOnPane(unsigned pane, long long position, bool forward);
  // The start and length GetSegmentOnPane(pane, position, forward) reads when the control's
  // reload index in that direction is `reloadIndex`.
  void NextSegmentRequestOnPane(unsigned pane, long long position, long long reloadIndex, bool forward,
                                long long& start, long long& length);
  // After a segment read for a scroll up of `page` rows or more: moves the page down as far as it
  // must for its rows to reach `position`, where the page before began (see the .cpp).
  void ReachDownToOnPane(unsigned pane, long long position, long long page);
  // The file read ReadSegmentOnPane makes for a segment from `start` of `bytes` bytes: never
  // inside the byte-order mark, and one character early in a file of CR LF ends (`early`), so
  // that a CR before the start is seen.
  void AlignSegmentRead(long long& start, long long& bytes, bool& early);
  // After a Page Down that read a new segment: starts reading the segment the Page Downs after
  // it will read, where that is foreseen (see qmSegmentReadAhead).
  void ReadAheadOnPane(unsigned pane);
  // Forgets the segment read ahead.
  void DropReadAhead();
  // How many segments were taken from reads ahead.
  uint64_t ReadAheadsTaken() const;
  bool EnlargeSegmentOnPane(unsigned pane, long long position);
  bool CheckSyntaxSegSizeOnPane(unsigned pane);
  bool CheckTextLenOnPane(unsigned pane);
  // Shows a new segment text; with inRoom it stands in the control's room (`text` points there).
  // roomAscii tells that it is ASCII without a zero: with inRoom whether it is, elsewhere that
  // the read found it so (false: not known).
  bool DisplayTextOnPane(unsigned pane, const wchar_t* text, long long count, long long firstVisible,
                         bool inRoom = false, bool roomAscii = false);
  long long hexBytesPerLine = 16;

  // ---- bounds and sizes ----
  long long GetFileStartPosOnPane(unsigned pane) const { return Data(pane).fileStartPos; }
  long long GetFileEndPosOnPane(unsigned pane) const { return Data(pane).fileEndPos; }
  long long GetTextLengthOnPane(unsigned pane) const;
  long long GetFileTextLengthOnPane(unsigned pane) const { return Data(pane).fileEndPos - Data(pane).fileStartPos; }
  long long GetFileSizeOnPane(unsigned pane);
  long long BOMSize() const { return doc ? doc->GetBOMSize() : 0; }
  bool IsEntireFileInSegmentOnPane(unsigned pane);
  bool IsFilePosInSegmentOnPane(unsigned pane, long long position) const;
  bool IsFileRangeInSegmentOnPane(unsigned pane, long long a, long long b);
  bool HasHiddenLinesOnPane(unsigned pane) const;
  long long FileFirstVisLinePosOnPane(unsigned pane);
  long long FileLastVisLinePosOnPane(unsigned pane);
  bool IsModifiedECOnPane(unsigned pane) const;
  bool IsLastSegmentOnPane(unsigned pane) const;

  // ---- positions ----
  // Inline for its common case, which a page scroll asks some four times: an index inside an
  // unchanged ASCII segment of a UTF-8 file is its byte's offset from the segment's start.
  long long Char2FilePosOnPane(unsigned pane, long long index) {
    qmViewData& d = Data(pane);
    if (d.asciiSegment && !d.hexMode && d.ctrl && index >= 1 && doc && doc->GetEncoding() == qmENCODING_UTF8 &&
        index < d.ctrl->GetTextLength()) {
      if (!d.ctrl->IsModifiedSinceLastCheck()) return d.fileStartPos + index;
      return Char2FilePosFromTableOnPane(pane, index, true);
    }
    return Char2FilePosFromTableOnPane(pane, index, false);
  }
  long long File2CharPosInSegmentOnPane(unsigned pane, long long position);
  long long String2FilePos(long long start, long long count, const wchar_t* text) const;

  // ---- lines ----
  long long GetLineFromFilePosOnPane(unsigned pane, long long position, bool bypassSegment);
  long long GetLineNumberLargeOnPane(unsigned pane, long long position);
  long long GetOffsetOfLineOnPane(unsigned pane, long long line);
  bool InLineLongerThanSegmentOnPane(unsigned pane, long long position, long long line);
  long long RowStartInSegmentOnPane(unsigned pane, long long start);
  long long RowKeepingStartOnPane(unsigned pane, long long start, long long& length);
  void NoteSegmentStartOnPane(unsigned pane, long long start);
  // Where the pane's segments began (file order); a conversion of the whole file moves them to
  // the same characters, reading it with another encoding drops them.
  std::vector<long long>& SegmentStartsOnPane(unsigned pane) { return segmentStarts[pane]; }
  long long GetStartOfLineFilePosOnPane(unsigned pane, long long position);
  // The display columns (tabs expanded) of the caret's file line before the pane's segment when
  // the segment starts inside that line; 0 when the segment starts a line.
  long long SegmentLeadColumnsOnPane(unsigned pane);
  bool IsStartOfLineFilePosOnPane(unsigned pane, long long position);
  bool IsEndOfLineFilePosOnPane(unsigned pane, long long position);
  long long GetLineCountSegmentOnPane(unsigned pane) const;
  long long GetLineCountFileOnPane(unsigned pane);
  // A segment far from the file's start is shown before its line numbers are known (see
  // ReadSegmentOnPane). Gives it its true numbers, counting them when the line index has not
  // reached it yet; false when they cannot be had.
  bool SettleSegmentLinesOnPane(unsigned pane);
  // The line index is complete: panes shown without line numbers get them.
  void LineIndexArrived();
  // The line of the main caret, counted when the segment's numbers are not known yet.
  long long CaretLineOnPane(unsigned pane);
  long long LastLineNumberOnPane(unsigned pane) const;

  // ---- text ----
  long long GetTextOnPane(unsigned pane, std::vector<wchar_t>& text, long long from, long long to);
  // The text of from..to as GetTextOnPane gives it from the file, left in the file's own room
  // (valid until the next read through the document's file; with `keep`, that room is handed to
  // it and the text stays valid while it is kept) rather than copied out; a character that `to`
  // cuts is left to the next read. -1 where GetTextOnPane takes the text from elsewhere (a hex
  // pane, the pane's segment); 0 when the read fails. With asciiUndecoded, a UTF-8 read of ASCII
  // only is left undecoded: `text` is then null, its bytes those the file's last read holds.
  long long ReadFileTextInPlaceOnPane(unsigned pane, long long from, long long to, const wchar_t*& text,
                                      struct qmDecodeRoom* keep = nullptr, bool asciiUndecoded = false);

  // ---- pane settings and moves ----
  void ApplyTypeSettingsOnPane(unsigned pane, const qmViewTypeSettings& settings);
  const qmViewTypeSettings& TypeSettings() const { return typeSettings; }
  bool WordWrapOnPane(unsigned pane, bool on);
  void GoToLineColOnPane(unsigned pane, long long line, long long column, bool tabsAsOne, bool select, bool show);
  void ReloadViewOnPane(unsigned pane, bool toLineCol, long long delta);

  // ---- the forwarding layer: Name(...) acts on the active pane, NameOnPane(pane, ...) on a pane;
  // without a control each gives its default ----
#define QM_VIEW_FORWARD(type, name, fallback, params, args, call) \
  type name##OnPane(unsigned pane QM_VIEW_UNPAREN params);    \
  type name(QM_VIEW_TAIL params) { return name##OnPane(activePane QM_VIEW_UNPAREN args); }
#define QM_VIEW_UNPAREN(...) __VA_ARGS__
#define QM_VIEW_TAIL(first, ...) __VA_ARGS__
#include "qmViewForwards.inc"
#undef QM_VIEW_FORWARD
#undef QM_VIEW_UNPAREN
#undef QM_VIEW_TAIL
  long long LinesPerPageOnPane(unsigned pane, bool partial) const;
  long long LinesPerPage(bool partial) const { return LinesPerPageOnPane(activePane, partial); }
  // Column markers from group `index` of the list; false without a control.
  bool SetColumnMarkersOnPane(unsigned pane, long long index, const std::vector<wxString>& groups);
  // Shows or hides the markers; hiding also ends their fixed placement.
  bool ShowColumnMarkersOnPane(unsigned pane, bool on);
  bool IsFilePosInSegment(long long position) const { return IsFilePosInSegmentOnPane(activePane, position); }
  bool IsModifiedEC(bool both) const;

  // ---- selections and carets in file positions (main selection and one entry per caret) ----
  // In column mode with `setColumns` the column selection follows the new positions.
  void SetSelectPosOnPane(unsigned pane, long long start, long long end, bool caretAtEnd, bool noScroll,
                          bool activeLook, bool setColumns, bool skipBOM);
  void UpdateECSelectsOnPane(unsigned pane, bool noScroll, bool columnSelect, int caret);
  bool GetAndSetSelOnPane(unsigned pane, int caret);
  void UpdateFileSelectsOnPane(unsigned pane, long long s, long long e, bool forward, int caret);
  bool UpdateMultiSelectsOnPane(unsigned pane);
  bool UpdateECCaretsOnPane(unsigned pane);
  // After a new segment was shown: the control's carets take the view's selections again.
  void CaretsFollowSegmentOnPane(unsigned pane);
  bool AddCaretOnPane(unsigned pane, long long anchor, long long caret, bool last);
  void RemoveCaretOnPane(unsigned pane, int caret);
  void ReleaseAllCaretsOnPane(unsigned pane);
  bool CheckDuplicateCaretOnPane(unsigned pane);
  void AdjustMultiSelectsOnPane(unsigned pane, long long position, long long delta, int skipId);
  // Find targets after an edit at `position` that changed the file's size by delta: later ones
  // move, one holding or ending at the position goes. Always true.
  bool AdjustFindTargetsOnPane(unsigned pane, long long position, long long delta);
  // Everything the pane keeps in file positions after such an edit (and, with history, the
  // position history); false when delta is 0.
  bool SetPosDeltaOnPane(unsigned pane, bool history, long long position, long long delta, int skipId);
  long long GetFileSelStartPosOnPane(unsigned pane, int caret) const { return SelectFor(pane, caret).start; }
  long long GetFileSelEndPosOnPane(unsigned pane, int caret) const { return SelectFor(pane, caret).end; }
  long long GetFileSelAnchorOnPane(unsigned pane, int caret) const { return SelectFor(pane, caret).anchor; }
  long long GetFileCurPosOnPane(unsigned pane, int caret) const { return SelectFor(pane, caret).caret; }
  bool IsSelectionActiveOnPane(unsigned pane, int caret) const;
  bool CheckSelectionActiveOnPane(unsigned pane);
  bool GetSelDirOnPane(unsigned pane, int caret) const;
  void LockECOnPane(unsigned pane) { Data(pane).ecLocked = true; }
  void UnlockECOnPane(unsigned pane) { Data(pane).ecLocked = false; }
  bool IsECLockedOnPane(unsigned pane) const { return Data(pane).ecLocked; }
  // ---- caret moves and word selection ----
  // Moves every caret of the pane by a move code; false without a control.
  bool ChangePosOnPane(unsigned pane, int code, bool shift, bool ctrl);
  // The control's carets that keep a place across the rows for moves up and down: each one's
  // file position and that place; and that place given again to each caret at such a position.
  std::vector<std::pair<long long, long long>> CaretGoalsOnPane(unsigned pane);
  void SetCaretGoalsOnPane(unsigned pane, const std::vector<std::pair<long long, long long>>& goals);
  bool PreProcessChangePosOnPane(unsigned pane, bool ensureVisible, bool checkKeyword, bool stopUndoChain);
  bool PostProcessChangePosOnPane(unsigned pane, bool sync, int caret);
  // Keeps the view's Shift-selection state in step with a move that selects or not.
  bool FunctionSelect(bool selecting, bool ignoreMouse);
  bool GetShift() const { return shiftState; }
  // Writes the Shift-selection state, the view's and its panes' controls'.
  void SetShift(bool on);
  // The word at the main caret (segment text; optionally selected); its length, 0 for none.
  long long GetWordOnPane(unsigned pane, std::vector<wchar_t>& text, bool select, bool useDelimiters,
                          bool extraWordChars, bool takeBlanks, bool autoCopy, bool releaseCarets);
  long long SelectWordOnPane(unsigned pane, bool select, bool useDelimiters, bool extraWordChars, bool takeBlanks,
                             bool autoCopy, bool releaseCarets);
  // Several carets are allowed now; CheckReleaseAllCarets drops them when not.
  bool MultiCaretMode() const;
  bool CheckReleaseAllCarets();
  // Forgets the find range and, when forced, a find range was shown or "Persistent Highlight All"
  // is off, the targets; true when the control was told (qmViewCoreFind.cpp).
  bool ReleaseFindTargetsOnPane(unsigned pane, bool force = false);

  // ---- scrolling and caret status ----
  // The vertical scroll bar of the pane from its first visible line (the 0-1000 scale).
  void SetScrollPositionsOnPane(unsigned pane);
  // Scrolls by an event type (qmScrollType) or by `amount` display lines (types -1, -2),
  // re-reading the segment when the scroll comes near its edge. True.
  bool ScrollVertOnPane(unsigned pane, int type, long long amount);
  // One scroll-bar event: `position` on the 0-1000 scale, `barPosition` where the bar stands.
  void DoVScrollOnPane(unsigned pane, int type, long long position, long long barPosition);
  // The caret's line, column and status text of the pane.
  void UpdateLineNumberOnPane(unsigned pane);
  // The caret's line, column and status text from the pane's control, without telling the host.
  void CaretLineFieldsOnPane(unsigned pane);

  // Whether the pane has find targets (they keep a selection's active look).
  bool HasFindTargetsOnPane(unsigned pane) const { return !Data(pane).findTargets.empty(); }

  // ---- find targets, the find range and the segment search (qmViewCoreFind.cpp) ----
  static constexpr size_t kMaxFindTargets = 200000;
  // A match in file positions; one starting inside the last target extends it. False when empty
  // or reversed, or when the pane already holds kMaxFindTargets.
  bool AddFindTargetOnPane(unsigned pane, long long start, long long end);
  // The range becomes the pane's one target.
  bool ReplaceFindTargetOnPane(unsigned pane, long long start, long long end);
  // Sends the targets inside the segment and the find range to the control; whether any target is
  // held (the pane's highlightAllActive).
  bool UpdateFindTargetsOnPane(unsigned pane, bool repaint);
  // The active pane's find range; start == end releases the targets.
  bool SetSelectInversion(long long start, long long end, long long firstColumn, long long lastColumn);
  // Whether the targets were released since the last call.
  bool FindHighlightReleased();
  bool ReleaseFindHighlight() { ReleaseFindTargetsOnPane(ActivePane(), true); return true; }
  // The next match of a request between two file positions in the active pane's segment (its
  // unsaved edits included); false when `from` lies outside it or nothing matched.
  bool ECFindNext(long long from, long long to, FINDSTRUCT* request, long long& matchStart,
                  long long& matchEnd);

  // ---- the edit pipeline (every change of text ends here) ----
  // Replaces start..end (both -1: caret `caret`'s selection) with the text, inside the segment or
  // through the file; false when refused or when the write failed (no undo step is kept then).
  // A caller that has read start..end already may hand that text over as `oldText`: the undo
  // step takes it instead of reading the range again (where the range stays as given). One that
  // also knows the line `start` lies on gives it as `startLine`: while no line index is built,
  // the undo step's line facts are then found from the text and the file
  // (FillTextPosInfoFromText) rather than by building one. `oldReturns`, when not -1, is the
  // count of line ends in oldText by the line index's rule, which the caller has counted already.
  bool ReplaceSelectOnPane(unsigned pane, const wchar_t* text, long long length, bool reselect, bool normalize,
                           bool keepFindTargets, long long start, long long end, bool multiStep, int caret,
                           bool keepHighlights, const wchar_t* oldText = nullptr, long long oldLength = 0,
                           long long startLine = -1, long long oldReturns = -1);
  // Cut, copy, delete or replace a file range directly in the file: the position after the
  // inserted text, the capped start when nothing changed, -1 on failure.
  long long FileCutCopyPasteOnPane(unsigned pane, long long start, long long end, bool cut, bool copy, bool append,
                                   const wchar_t* text, long long length);
  // Replaces a range inside the segment only: no undo step, no line bookkeeping, no notice.
  bool ReplaceTextOnPane(unsigned pane, const wchar_t* text, long long length, long long start, long long end,
                         bool moveCaret);
  // Writes the pane's unsaved segment edits into the file. False only when the write failed:
  // the control then keeps its text and its modified flag, and the failure is reported.
  bool UpdateFileOnPane(unsigned pane);
  // Brings the document's line index up to date after start..end was rewritten with `text`.
  bool UpdateParsedLinesOnPane(unsigned pane, const wchar_t* text, long long count, long long start, long long end);
  bool CheckLineDeltaOnPane(unsigned pane);
  long long AdjSelectedReturnsOnPane(unsigned pane, long long start, long long end, const wchar_t* text,
                                     long long length);
  long long SelectedReturnsOnPane(unsigned pane, long long start, long long end);
  void SetLineDeltaOnPane(unsigned pane, long long line, bool atLineStart, long long delta, bool skipBookmarks);
  void UpdateBookmarkLineNumbersOnPane(unsigned pane, long long line, bool atLineStart, long long delta);
  // The bookmark list the pane uses: its own when bookmarks are independent, else pane 0's.
  std::vector<BOOKMARK>& BookmarksOf(unsigned pane);
  // Inserts text at the caret(s): typed when one character, pasted when longer.
  void InsertChars(const wchar_t* text, long long length);
  // With "AllowZeros" a zero character of the text becomes a space.
  bool ReplaceZeros(wchar_t* text, long long count) const;
  // The replacement that undo and redo play back (no undo step); the change of the file size.
  long long UndoReplaceSelectOnPane(unsigned pane, const wchar_t* text, long long length, long long start,
                                    long long end);
  // Where start..end lies for the change marks: the line of its end and its place in its lines.
  void FillTextPosInfoOnPane(unsigned pane, long long start, long long end, struct qmxLCITextPositionInfo& info);
  // The facts FillTextPosInfoOnPane gives, by the file's line rule, for a range whose first line
  // `startLine` and text (oldText, oldLength) the caller knows: the line of `end` is counted in
  // the text and whether lines begin or end at either position is read from the file, so that no
  // line index is built for a range far from the pane's segment. `oldReturns` (unless -1) is the
  // text's count of line ends, known to the caller.
  void FillTextPosInfoFromText(unsigned pane, long long start, long long end, long long startLine,
                               const wchar_t* oldText, long long oldLength, struct qmxLCITextPositionInfo& info,
                               long long oldReturns = -1);
  // Bytes of the document's line terminator (0 when it has no single form).
  long long EOLBytes() const;
  // False: every undo step takes its line facts from the line index, a caller's known first line
  // unused (for comparing the two forms).
  bool lineFactsFromText = true;
  // False: a line conversion records each changed run of a line alone, never joining the runs
  // of one line into an entry (for comparing the two forms).
  bool joinRunEntries = true;
  // False: a line conversion takes no chunk of lines of ASCII as bytes, every chunk going
  // through its characters' step (for comparing the two forms).
  bool asciiLineBytes = true;
  // False: such a chunk goes line by line, never as a run of its lines converted at once (for
  // comparing the two forms).
  bool asciiLineRuns = true;
  // Text of caret `caret`'s selection; the character at an offset from that caret (0 beyond the text).
  long long GetSelTextOnPane(unsigned pane, std::vector<wchar_t>& text, int caret);
  bool GetCharAtOnPane(unsigned pane, long long offset, wchar_t& ch, int caret);
  // Whether the last write into the file failed (cleared by the next edit).
  bool WriteFailed() const { return writeFailed; }

  // ---- Base64 of the selection (qmViewCoreBase64.cpp) ----
  // Replaces the pane's selection by the Base64 encoding of its UTF-8 bytes, or a Base64 block
  // by the text of its bytes, as one undo step; text that is no Base64, or that has no UTF-8
  // form, is told and left. A selection beyond the segment goes through the working file in
  // chunks, telling `control` its progress after each and stopping, the file as it was, when
  // it is cancelled. True.
  bool ConvertBase64OnPane(unsigned pane, bool encode, const qmConversionControl& control = {});
  bool ConvertBase64InOnePiece(unsigned pane, bool encode, long long start, long long end);
  bool ConvertBase64InChunks(unsigned pane, bool encode, long long start, long long end,
                             const qmConversionControl& control = {});

  // ---- line conversions (qmViewCoreConvert.cpp): the selection, column block or, without a
  // selection, the whole file, converted line by line as one undo step ----
  qmConversionOutcome ConvertLinesOnPane(unsigned pane, qmLineConversion& conversion,
                                         const qmConversionControl& control = {});
  // The start of every line of the selection, or of the caret's line, edited as `edit` says
  // (qmViewCoreLineStarts.cpp): a selection that ends at the start of a line leaves that line
  // out; afterwards the selection covers the same lines (from its first line's start where
  // characters were taken), the caret alone stays on its character (goes to its line's start).
  qmConversionOutcome EditLineStarts(const qmLineStartEdit& edit, const qmConversionControl& control = {});
  // Tabs to spaces, spaces to tabs in the leading white space, spaces to tabs in whole lines,
  // with the pane's tab stops; ConvertTabsSpaces takes the command id (others change nothing).
  qmConversionOutcome ConvertTabsSpaces(int command, const qmConversionControl& control = {});
  void TabsToSpaces() { ConvertTabsSpaces(qmCMD_TABS_TO_SPACES); }
  void SpacesToTabs() { ConvertTabsSpaces(qmCMD_SPACES_TO_TABS); }
  void SpacesToTabsAll() { ConvertTabsSpaces(qmCMD_SPACES_TO_TABS_ALL); }
  // Upper case, lower case, capitalise, invert case (qmViewCoreCase.cpp) of the active pane's
  // selection or column block; without a selection of the word (capitalise) or the character at
  // the caret. True when text was converted.
  bool ConvertCase(int command, const qmConversionControl& control = {});
  void ToUpperCase() { ConvertCase(qmCMD_UPPER_CASE); }
  void ToLowerCase() { ConvertCase(qmCMD_LOWER_CASE); }
  void Capitalize() { ConvertCase(qmCMD_CAPITALIZE); }
  void InvertCase() { ConvertCase(qmCMD_INVERT_CASE); }
  // Hard wrap, trim trailing spaces, return to wrap and the word count (qmViewCoreWrapTrim.cpp).
  // The wrap breaks lines where the pane's soft wrap at `column` would (0: the window width; a
  // pane without a control keeps "Max Columns" characters). Trimming takes the whole file and
  // follows the selection; return to wrap joins the lines of each paragraph of the selection or
  // the file. The word count fills slot 0 (file) or 1 (selection) of `stats` for from..to.
  qmConversionOutcome WrapToReturn(long long column, const qmConversionControl& control = {});
  qmConversionOutcome TrimSpacesReturns(int command, const qmConversionControl& control = {});
  void TrimTrailingSpaces() { TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES); }
  void ReturnToWrap() { TrimSpacesReturns(qmCMD_RETURN_TO_WRAP); }
  void WordCount(long long from, long long to, bool slot, WORDCOUNTSTATS& stats);
  // The kept length of a text before a hard break at `column` on the pane.
  long long ClipLineOnPane(unsigned pane, const wchar_t* text, long long count, long long column);
  // The working file's text from..to handed over chunk by chunk until `take` answers false;
  // false on a read error or when `take` stopped the reading. A chunk lies in the file's own
  // read room: it is valid until `take` returns or reads through the file.
  bool ReadFileChunks(long long from, long long to, const std::function<bool(const wchar_t*, long long)>& take);
  // The document's one-character line terminators (CR for classic Mac ends, else LF) in from..to.
  long long CountTerminatorsInFile(long long start, long long end);
  // Reformats the paragraph around the caret, or the whole lines of the selection, between the
  // margins of the reformatting options (qmViewCoreReformat.cpp): one undo step. False when
  // refused, cancelled or out of memory.
  bool ReformatParagraph(const qmConversionControl& control = {});
  // The reformat with given settings ("Reformat Break Hyphens" as `breakHyphens`).
  bool ReformatParagraphWith(const PARAGRAPHSETTINGS& settings, bool breakHyphens,
                             const qmConversionControl& control = {});
  // Re-indent (qmViewCoreReIndent.cpp): the leading white space of every line of the selection
  // (`selectionOnly`: refused without one) or the whole file rebuilt from the nesting depth the
  // language's indent and unindent strings give, from depth 0 at the range's first line. False
  // when refused (read-only, hex mode, no highlighted language) or failed.
  bool ReIndentFile(bool selectionOnly, const qmConversionControl& control = {});
  // The indent check of one line of the document's language, `ls` moving on to the next line.
  void CheckIndentsReformat(const wchar_t* text, long long length, bool& indent, bool& unindent, LS& ls);
  // XML broken into one element per line (the selection or the whole file), then re-indented;
  // one undo step takes back both. False when refused or failed (the file as it was).
  bool XmlFileConverterToLineTerminators(const qmConversionControl& control = {});

  // ---- typing and keys (the active pane) ----
  bool ProcessKey(int key, bool shift, bool control, bool alt);
  bool ProcessKeyMulti(int key, bool shift);
  // Escape: ends a running incremental search, else collapses the main selection to the caret.
  bool ProcessEscape();
  bool ProcessChar(wchar_t ch, bool shift, bool multi, int caret);
  bool InsertCharSelect(wchar_t ch, bool checkKeyword, bool groupTyping, bool multi, int caret);
  bool ProcessDelete(bool backspace, bool multi, int caret);
  bool ProcessReturn(bool multi, int caret);
  // A column selection over several lines in column mode takes typing as a block command: the
  // typed character fills the block on every line (qmColInsert), Backspace and Delete remove
  // from it. False when there is no such selection (the edit goes on as usual).
  bool EditColumnBlock(int cmd, wchar_t ch, bool& result);
  // Types the character at every caret as one undo step.
  bool ProcessCharMulti(wchar_t ch, bool shift);
  bool IndentNewLine(wchar_t ch, bool multi, int caret);
  bool ProcessTab(bool shift, bool force, bool multi, int caret);
  bool CheckKeyword(wchar_t ch, long long pos, bool closeGroup, int caret);
  long long keywordCheckPos = -1;
  bool inputMethodActive = false;

  // ---- clipboard commands (the active pane) ----
  bool EditCopy(bool append);
  void EditCut(bool append);
  bool EditPaste() { return EditPasteCopy(false); }
  // Pastes the clipboard; with copyFirst the selection then goes to the clipboard (one caret).
  bool EditPasteCopy(bool copyFirst);
  // Pastes a text at the caret or over the selection; false when nothing was pasted.
  bool PasteSelect(const wchar_t* text, long long length);
  bool PasteCBHistory(const std::wstring& text) { return PasteSelect(text.c_str(), static_cast<long long>(text.size())); }
  // Hands the clipboard's text to the clipboard history; false when the clipboard has no text.
  bool SetClipboardHistory();
  // Cut, copy or paste at every caret; -1.
  int MultiCutCopyPaste(bool cut, bool copy, bool paste, bool append);
  // Replaces every caret's selection by the text, or with split by one line of it each; -1.
  int MultiReplaceSelect(const wchar_t* text, long long length, bool normalize, bool ignored, bool split);
  // The text with every line terminator made the document's; the converted length, 0 when nothing
  // had to change (out untouched) or on failure.
  long long NormalizeLineEndings(const wchar_t* text, long long length, std::vector<wchar_t>& out);
  // The character at the main caret, the caret's file position in decimal and in hexadecimal.
  std::vector<wxString> GetCharacterProperties();

  // ---- navigation and line commands (the active pane) ----
  bool TopOfFile(bool extend, bool selectAll);
  bool BottomOfFile(bool extend);
  bool SelectAll() { return TopOfFile(true, true); }
  bool TopOfWindow();
  bool BottomOfWindow();
  bool StartofLine(bool extend);
  bool EndofLine(bool extend);
  bool WordRight(bool extend);
  bool WordLeft(bool extend);
  bool NextWordEnd(bool extend);
  bool PrevWordEnd(bool extend);
  bool NextLine(bool extend);
  bool PrevLine(bool extend);
  bool NextParagraph(bool forward);
  bool GetNextParagraphLocation(long long& position);
  bool SelectLine(bool dropOtherCarets);
  bool DeleteNextWord(bool forward);
  bool DeleteLine();
  bool DeleteToStartofLine();
  bool DeleteToEndofLine();
  bool MoveLineDown();
  bool MoveLineUp();
  bool DuplicateLine();
  bool InsertLine();
  static void ReplaceStringinStringAlt(std::wstring& string, const std::wstring& find, const std::wstring& replace);
  static long long StartOfLine(const wchar_t* p, long long count);
  static long long StartOfLine(const wchar_t* p, long long count, bool pair, wchar_t character);
  static long long EndOfLine(const wchar_t* p, long long count);
  static long long EndOfLine(const wchar_t* p, long long count, bool pair, wchar_t character);

  // ---- bookmarks, braces, folding and Go To (qmViewBookmarks, qmViewBraces, qmViewGoTo) ----
  bool IndependentBookmarks() const { return host.IndependentBookmarks(); }
  qmViewHost& Host() { return host; }
  friend class qmViewBookmarks;
  friend class qmViewBraces;
  friend class qmViewGoTo;
  // ---- hex mode (qmViewCoreHex.cpp): a pane shows its bytes as a dump and edits them ----
  // The bytes per dump line from "Hex Columns".
  void InitHex();
  // Toggles the pane's hex mode (an empty file cannot enter it).
  void HexEditOnPane(unsigned pane);
  // Switches the pane into or out of hex mode when it is not in that state; whether it is in
  // hex mode afterwards.
  bool EditHexOnPane(unsigned pane, bool on);
  bool SetHexModeOnPane(unsigned pane);
  // The dump of bytes at firstPos with this view's line length and the document's terminator
  // and byte-order mark; its length without the closing zero.
  long long ConvertToHexDisplayOnPane(unsigned pane, const uint8_t* bytes, long long count, long long firstPos,
                                      std::vector<wchar_t>& out, bool final);
  bool ReadSegmentHexOnPane(unsigned pane, long long start, long long count);
  bool GetSegmentHexOnPane(unsigned pane, long long position, long long lines);
  bool DisplayHexOnPane(unsigned pane, const uint8_t* bytes, long long count, long long firstVisible);
  // The dump line and byte column of a file position; the position of a dump line.
  std::pair<long long, long long> GetLineHexOnPane(unsigned pane, long long position) const;
  long long GetOffsetOfLineHexOnPane(unsigned pane, long long line) const;
  // Writes the pane's bytes back over its segment's range; false when the write failed.
  bool UpdateFileHexOnPane(unsigned pane);
  // The byte under the main caret: its value from the segment, the rest from the control.
  bool GetCharHexOnPane(unsigned pane, HAC* hac);
  bool SetCharHexOnPane(unsigned pane, HAC* hac);
  bool GetHexAsciiModeOnPane(unsigned pane) const;
  bool SetHexAsciiModeOnPane(unsigned pane, bool on);
  // The word or dump line at the caret selected; its bytes as characters; the byte count.
  long long SelectWordHexOnPane(unsigned pane, std::vector<wchar_t>& text, bool useDelimiters, bool extraWordChars,
                                bool takeBlanks, bool autoCopy);
  // The dump of the selected bytes (the byte at the caret without a selection) as clipboard
  // text; false when nothing was copied.
  bool HexCopy();
  // A typed character or Delete (127) / Backspace (8) in a hex pane; false for a character the
  // caret's column refuses.
  bool ProcessCharHex(wchar_t ch);
  bool UpdateHex(HAC* hac);
  // Replaces the main selection (start or end -1) or start..end by bytes through the file.
  bool ReplaceSelect(const char* bytes, long long length, bool selectionActive, bool secondFlag, long long start,
                     long long end);
  bool PasteSelect(const char* bytes, long long length);
  // The raw edit of a file range: copy it to the clipboard, remove it, insert bytes at its start;
  // the start, or -1 on failure (the file then unchanged).
  long long FileCutCopyPasteRawOnPane(unsigned pane, long long start, long long end, bool cut, bool copy,
                                      bool append, const char* bytes, long long length);
  // Inserts count spaces at the main selection start, or removes count bytes from there.
  bool HexInsertOrDelete(long long count, bool remove);
  // Raw cut, copy and paste of the active hex pane (the paste takes the clipboard's bytes).
  bool HexCutCopy(bool cut, bool append);
  bool HexPaste(const std::vector<char>& bytes);

 private:
  // Reads a segment around the window when a line or page move would reach the segment's edge.
  // What it did: nothing; read around the window; read it so, ending where the window's text
  // ended, for a page down from a window the segment's end left partly empty; or read it so
  // for a move up with the top row cut anew, starting before the old top.
  enum class qmMoveRoom { kept, read, endShown, topRecut };
  qmMoveRoom EnsureMoveRoomOnPane(unsigned pane, int code);
  // The selection of caret `caret` (its entry when 0 < caret < entries, fields falling back to
  // the main selection when no entry has that id; else the main selection).
  qmFileSelect SelectFor(unsigned pane, int caret) const;
  qmViewCaretCtrl* CaretsOf(unsigned pane) const { return Ctrl(pane) ? Ctrl(pane)->Carets() : nullptr; }
  // The sizing with hidden lines: widens a read of `bytes` at `start` (both may change).
  void SizeForHiddenLines(unsigned pane, long long& start, long long& bytes, long long lpp);
  long long MinCharSize() const;
  bool FixedWidth() const;
  // Char2FilePosOnPane past its inline case; `changeSeen`: that case found the ASCII segment's
  // control modified since the last check (which answers that once).
  long long Char2FilePosFromTableOnPane(unsigned pane, long long index, bool changeSeen);
  // Counts terminators from the nearest known point (the last resort of the line lookups).
  long long CountLinesTo(unsigned pane, long long position, bool bypassSegment);
  // The first line number of a segment starting at `start`; false when it is only a stand-in.
  bool SegmentFirstLineOnPane(unsigned pane, long long start, long long& line);
  bool HasCompleteLineIndex() const;
  long long LineCount() const;

  qmDocumentCore* doc;
  qmViewHost& host;
  qmViewData data[2];
  // The next segment of a pane scrolled down page by page, read while the pane shows this one.
  std::unique_ptr<qmSegmentReadAhead> readAhead;
  // Per pane, the builder of the display lines of the segment last read ahead, kept with the
  // table the control gave it for the next read ahead.
  std::unique_ptr<qmPreparedLines> spareLines[2];
  // Where the segments a pane read began, in order: rows cut from one of them again come out
  // as they were.
  std::vector<long long> segmentStarts[2];
  unsigned activePane = 0;
  int splitMode = 0;
  qmViewTypeSettings typeSettings;
  bool shiftState = false;
  bool writeFailed = false;
  // WriteTextAt's encoded bytes; the room stays for the next write up to kKeptWriteBytes.
  std::vector<char> writeBytes;
  static constexpr size_t kKeptWriteBytes = size_t(4) << 20;

  // The edit pipeline's two paths and its pieces.
  bool ReplaceInControl(unsigned pane, const wchar_t* text, long long length, long long start, long long end,
                        int caret, bool keepHighlights, long long& lineDelta);
  static constexpr long long kNoChange = -(1LL << 62);
  // Makes a change inside the control or through the file and tells the others; the change of
  // the file size, kNoChange when nothing changed.
  long long MakeChangeOnPane(unsigned pane, const wchar_t* text, long long length, long long start, long long end,
                             int caret, bool keepHighlights, long long sizeBefore);
  // The text of an edit ending in a zero, zero characters as their stand-ins.
  std::vector<wchar_t> EditBuffer(const wchar_t* text, long long length, bool replaceZeros) const;
  // Widens an edit range that starts or ends inside a code unit to whole units.
  void AlignEditRange(long long& start, long long& end, long long size) const;
  long long WriteTextAt(unsigned pane, long long start, long long end, const wchar_t* text, long long length);
  bool PaneReadOnly() const;
  // Caret `caret`'s text line (without its terminator) and the caret's offset in it.
  void CaretLineOnPane(unsigned pane, int caret, std::vector<wchar_t>& line, long long& offset);
  // Reads the segment around a caret at a segment edge, so that the characters on both sides
  // are in the control; false when the position cannot be shown.
  bool EnsureContextOnPane(unsigned pane, long long position);
  // Columns of one indentation step: the indent spaces with spaces, else the first tab stop.
  long long IndentWidth() const;
  void SaveUndoGroup(bool begin);
  // Around an edit made at every caret: one undo group, the segment held still until the end.
  void BeginMultiEdit();
  void EndMultiEdit();
  bool multiEditing = false;
  // The pane's segment follows the active pane's main caret after an edit.
  void FollowCaretOnPane(unsigned pane);

  // The document's line terminator.
  std::wstring EOLText() const;
  // Every caret of the pane moved by `move` (a control move of caret k), then merged. With a
  // persistent selection and no extend, lineEdge -1 or 1 sends the main caret to its line's start
  // or end instead, keeping the selection.
  bool MoveEveryCaretOnPane(unsigned pane, bool extend, bool (qmViewCaretCtrl::*move)(bool, int), int lineEdge);
  // The main caret's line in file positions: its start, the start of the next line (the file
  // size for the last line) and the end of its text.
  void CaretLineBoundsOnPane(unsigned pane, long long position, long long& start, long long& next, long long& textEnd);
  // The frame of a line command at the main caret (the other carets dropped): nothing on a
  // read-only document (or, with notInHex, in hex mode); body gets the caret and its line's start,
  // next line's start and text end.
  bool LineCommandOnPane(unsigned pane, bool notInHex,
                         const std::function<void(long long, long long, long long, long long)>& body);
  // Removes a file range as one undo group with a caret record first.
  bool RemoveLineRangeOnPane(unsigned pane, long long start, long long end);
  // Moves or copies a line's text within one undo group, the caret to `caretAfter`.
  bool MoveLineTextOnPane(unsigned pane, long long from, long long to, long long insertAt, const std::wstring& before,
                          const std::wstring& after, bool remove, long long caretAfter);
  // The paragraph search from a position; the target or -1.
  long long ParagraphTarget(long long position, bool forward);
};
