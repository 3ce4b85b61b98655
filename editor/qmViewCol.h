// Column mode of the editor view: the per-pane switch into and out of column mode (by command
// and automatically with a selection), the geometry between file positions and display columns,
// the column selection, and the engine that cuts, copies, pastes, deletes, fills, numbers and
// justifies a rectangular block through the view's edit pipeline as one undo step.
#pragma once

#include <vector>

#include <wx/string.h>

#include "qmLineConversion.h"
#include "qmViewColRules.h"

class Abortable;
class qmUndoView;
class qmViewCore;

// What column mode needs of the window half of the view: the text control's column selection,
// the pane fonts, painting, messages, the clipboard, settings and the user's cancel. Every member
// has a default that does nothing, so that the core and its tests run without windows.
class qmViewColHost {
 public:
  virtual ~qmViewColHost() = default;
  // The control's column selection mode; false when the pane has no control or it refuses.
  virtual bool CtrlSetColumnMode(unsigned pane, bool on) { (void)pane, (void)on; return true; }
  // Hands a column range to the control (it acts only in column mode).
  virtual bool CtrlSetColSel(unsigned pane, long long start, long long end) { (void)pane, (void)start, (void)end; return true; }
  // The control's column range; false when it has none to give.
  virtual bool CtrlGetColumnSelection(unsigned pane, long long& start, long long& end) {
    (void)pane, (void)start, (void)end;
    return false;
  }
  // Puts the column-mode font (`column`) or the normal font on the pane.
  virtual void SetPaneFont(unsigned pane, bool column) { (void)pane, (void)column; }
  virtual bool IsProportionalFontOnPane(unsigned pane) { (void)pane; return false; }
  virtual void FreezePane(unsigned pane) { (void)pane; }
  virtual void ThawPane(unsigned pane) { (void)pane; }
  // An error message box captioned with the program's name.
  virtual void StatusMessage(const wxString& text) { (void)text; }
  // The active clipboard as plain text; false when it could not be set.
  virtual bool SetClipboardData(const wchar_t* text, long long length, bool append) {
    (void)text, (void)length, (void)append;
    return false;
  }
  // The same text as UTF-8 (a block with no stand-in of an undecodable byte in it); by default
  // handed on as the wide text it decodes to.
  virtual bool SetClipboardUtf8(const char* text, long long length, bool append);
  // The same for a whole block, handed over to replace the clipboard's text: a clipboard that
  // can keep the block's bytes as they lie takes them without a copy; by default they are handed
  // on to the form above.
  virtual bool SetClipboardUtf8Block(qmPlainTable<char>&& block) {
    return SetClipboardUtf8(block.data(), static_cast<long long>(block.size()), false);
  }
  // "Column Overstrike" (0 never, 1 in overwrite mode, 2 always), "Multi caret mode",
  // "Max Columns", and whether the pane's control types in insert mode.
  virtual long long ColumnOverstrike() const { return 0; }
  virtual bool MultiCaretSetting() const { return true; }
  virtual long long MaxColumns() const { return 4096; }
  virtual bool InsertModeOnPane(unsigned pane) const { (void)pane; return true; }
  // The undo view edits are recorded for (null: no undo).
  virtual qmUndoView* ColumnUndoView() { return nullptr; }
  // The user's cancel for work over the whole file (null: none), progress in percent (-1 ends
  // it), and the busy cursor.
  virtual Abortable* ColumnAbortable() { return nullptr; }
  virtual void ColumnProgress(int percent) { (void)percent; }
  virtual void BusyCursor(bool on) { (void)on; }
  // The column-mode command recorded for a macro; the pane's extra carets dropped; the focus
  // given back to the pane.
  virtual void RecordColumnModeCommand() {}
  virtual void ReleaseExtraCarets(unsigned pane) { (void)pane; }
  virtual void FocusPane(unsigned pane) { (void)pane; }
};

// The block commands as the view's clipboard commands reach them.
class qmViewColumnCommands {
 public:
  virtual ~qmViewColumnCommands() = default;
  // `text` is zero-terminated (paste and insert); `numbers` is the series of the number command.
  virtual bool CutCopyPasteColumn(int cmd, long long pos1, long long pos2, long long column1, long long column2,
                                  const wchar_t* text, bool flag, const qmColumnNumbers* numbers = nullptr) = 0;
  virtual bool ColMultilineSelect(bool nonEmpty) = 0;
  // One column command on the active pane's selection (qmViewCol's below); false when not run.
  virtual bool ColInsertDeleteWorker(int cmd, const wchar_t* text, long long count, bool flag,
                                     const qmColumnNumbers* numbers = nullptr) {
    (void)cmd, (void)text, (void)count, (void)flag, (void)numbers;
    return false;
  }
  virtual bool GetColumns(long long& start, long long& end) = 0;
  virtual bool SetColumnSelection(long long line1, long long line2, long long column1, long long column2,
                                  bool autoColumn, bool flag) = 0;
  // Moves a zero-width column selection of the active pane one column; false when there is none.
  virtual bool MoveColumnSelect(bool right) { (void)right; return false; }
  // The pane's column start and end taken from its control's column selection; false without one.
  virtual bool GetColumnSelectionOnPane(unsigned pane) { (void)pane; return false; }
  // The column of a file position in its line (-1: not known), and the pane's control given the
  // column selection (false without a control).
  virtual long long GetColumnFromFilePosOnPane(unsigned pane, long long pos) { (void)pane, (void)pos; return -1; }
  virtual bool SetColSelOnPane(unsigned pane, long long start, long long end) { (void)pane, (void)start, (void)end; return false; }
};

// The separator text of the table conversions: one character, or "^t" / "^T" for a tab. False
// with the message (untranslated) in `error` for an empty or longer text.
bool qmColTableSeparator(const wxString& text, wchar_t& separator, wxString& error);
// The field widths text: the number at the start of each comma-separated piece (0 without one),
// an empty piece taking the rest of the text, at most 500 widths. False ("Invalid field
// lengths") for an empty text or the single width -1.
bool qmColTableWidths(const wxString& text, std::vector<long long>& widths, wxString& error);

class qmViewCol : public qmViewColumnCommands {
 public:
  // The id of the column-mode command.
  static constexpr int kColumnModeCommand = 30057;
  // The largest insert text; longer text is cut.
  static constexpr long long kMaxInsert = 20000;

  qmViewCol(qmViewCore& core, qmViewColHost& host) : core(core), host(host) {}

  // ---- mode ----
  void OnColumnMode();
  bool EditColumnsOnPane(unsigned pane, bool on, bool automatic, wxString* message);
  bool EditColumns(bool on, bool automatic, wxString* message);
  bool SetColumnModeOnPane(unsigned pane, bool on);
  bool SetColumnMode(bool on);
  void ReleaseAutoColumnModeOnPane(unsigned pane);
  void ReleaseAutoColumnMode();
  bool IsColumnModeOnPane(unsigned pane) const;

  // ---- geometry ----
  long long GetColumnFromFilePosOnPane(unsigned pane, long long pos) override;
  long long GetColumnFromFilePos(long long pos);
  long long GetOffsetFromColumnOnPane(unsigned pane, long long pos, long long column, bool tabsAsOne);
  long long GetOffsetFromColumn(long long pos, long long column, bool tabsAsOne);
  long long ColumnNumberOnPane(unsigned pane) const;
  long long ColumnNumber() const;
  bool GetColumnLines(long long pos1, long long pos2, long long& line1, long long& line2);
  // The lines of a block from `pos1` to `pos2` (pos1 <= pos2) and the file position where the
  // last one's line ends (after its terminator), or -1 when that is left to the caller. Without
  // `countLines`, a last line that would be counted by reading the file up to it is left
  // unknown (line2 -1) beside its line's end: the caller counts the lines as it reads them.
  void GetColumnBlockLines(unsigned pane, long long pos1, long long pos2, long long& line1, long long& line2,
                           long long& lastLineEnd, bool countLines = true);

  // ---- the column selection ----
  bool SetColumnSelection(long long line1, long long line2, long long column1, long long column2, bool autoColumn,
                          bool flag) override;
  bool SetColumnSelectPos(long long pos1, long long pos2, bool autoColumn, bool flag);
  bool GetColumnSelectionOnPane(unsigned pane) override;
  bool GetColumnSelection();
  bool GetColumns(long long& start, long long& end) override;
  bool SetColSelOnPane(unsigned pane, long long start, long long end) override;
  bool SetColSel(long long start, long long end);
  bool ColMultilineSelectOnPane(unsigned pane, bool nonEmpty);
  bool ColMultilineSelect(bool nonEmpty) override;
  bool MoveColumnSelect(bool right) override;

  // ---- the block engine ----
  bool CutCopyPasteColumn(int cmd, long long pos1, long long pos2, long long column1, long long column2,
                          const wchar_t* text, bool flag, const qmColumnNumbers* numbers = nullptr) override;
  long long ColBackspaceAllTabs(long long rangeStart, long long rangeEnd, long long column);
  // One column command on the active pane's selection, as the column commands, typing and
  // scripts run it: the lines from the selection's first line to its last, or to the end of the
  // file when the selection is empty or on one line (not for the justify commands). `count` is
  // the number of columns a cut or delete removes from the block's left edge (0: the block's
  // own), or the length of an insert's text; `numbers` the series of the number command. `flag`
  // goes to the engine. True when it ran.
  bool ColInsertDeleteWorker(int cmd, const wchar_t* text, long long count, bool flag,
                             const qmColumnNumbers* numbers = nullptr) override;
  // Justifies `count` characters of the buffer starting at column left in the block ending at
  // right; the new count.
  long long JustifyLine(int cmd, std::wstring& buffer, long long count, long long left, long long right);

  // ---- the text as a table (qmViewColTable.cpp) ----
  // The formatted sum of the numbers in the active pane's selection (in column mode, of the
  // block's columns of its lines), skipping `ignoreChar` inside numbers and ending lines also at
  // `lineBreakChar`; empty in hex mode.
  wxString SumColumns(wchar_t ignoreChar, wchar_t lineBreakChar);
  // The same for the file range from..to (the ignore character taken as its low 8 bits; 0
  // ignores nothing).
  wxString SumFile(long long from, long long to, wchar_t lineBreakChar, unsigned char ignoreChar);
  // Proposes the widths of the fields of delimited text: the widest of each field on any line
  // (or on the first line only), as "3, 2"; on a refused separator `widths` holds the message
  // (untranslated) and the result is false.
  bool ScanForColumns(const wxString& separator, wxString& widths, bool firstLineOnly, bool ignoreQuote,
                      bool ignoreDoubleQuote);
  // The whole file after its byte-order mark converted from delimited text to fields padded or
  // cut to the widths, or back, as one undo step. False without change on a read-only document,
  // in hex mode, after a refused separator or widths (the message shown) or a failed or
  // cancelled run.
  bool ConvertFileToFixedColumns(const wxString& separator, const wxString& widths, bool keepDelimiter,
                                 bool ignoreQuote, bool ignoreDoubleQuote, const qmConversionControl& control = {});
  bool ConvertFileFromFixedColumns(const wxString& separator, const wxString& widths,
                                   const qmConversionControl& control = {});

  // The bytes read from the file at a time by the engine (tests make it small).
  long long chunkBytes = 1024000;

 private:
  const std::vector<long long>& Tabs() const;
  // A line's text from its start (at most `limit` bytes): the characters and the line start.
  bool ReadLineAt(unsigned pane, long long pos, long long limit, std::vector<wchar_t>& text, long long& lineStart);
  // Undo record of a column selection (lines and columns): where it lies in the history, -1
  // when none was made.
  long long SaveColumnSelection(qmUndoView* undo, long long pos, long long line1, long long line2, long long column1,
                                long long column2);

  qmViewCore& core;
  qmViewColHost& host;
};
