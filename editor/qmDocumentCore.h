// The document core: one open file's working copy on disk with its encoding, byte-order mark and
// line terminators, its undo history and change marks, and the whole-file operations that work
// directly on the working file (replay of in-file replace-all steps, encoding and line-terminator
// conversion). It owns no windows: what it needs of its views and of the user it asks through
// virtual functions that the editor's document overrides.
#pragma once

#include <functional>
#include <vector>

#include <wx/file.h>
#include <wx/string.h>

#include "EncodingLookup.h"
#include "FileUtilities.h"
#include "FoldableLines.h"
#include "qmDocumentUndo.h"
#include "qmFile.h"
#include "qmHiddenLines.h"
#include "qmLineIndex.h"

class qmDocumentCore : public qmDocumentUndo {
 public:
  qmDocumentCore();
  ~qmDocumentCore() override;

  // Opens `path` as the working file: a temporary copy is opened read-write, a read-only document
  // edited in place read-only, any other file read-write.
  bool OpenWorkingFile(const wxString& path, qmFileEncoding encoding, int bomSize, qmFileEOL eol,
                       bool tempCopy, bool readOnly);

  qmFile& GetWorkingFile() { return file; }
  const wxString& GetPathName() const { return pathName; }
  qmFileEncoding GetEncoding() const { return encoding; }
  qmFileEncoding GetNextOpenEncoding() const { return nextOpenEncoding; }
  qmFileEOL GetEOLType() const { return eolType; }
  int GetBOMSize() const { return bomSize; }
  bool IsModified() const override { return modified; }
  void Modify(bool m) override { modified = m; }

  // Re-encodes the whole working file from the document's encoding to `encoding`, with the
  // encoding's byte-order mark when `writeBOM` is set and it has one. The new file is written
  // beside the working file and renamed over it; on failure the working file is unchanged.
  // A character the target encoding cannot hold fails the conversion, with nothing written;
  // UnheldCharacterLine and UnheldCharacterColumn then give its place (from 1; -1 when it could
  // not be told), and 0 after any other outcome. Bytes that are no character of the document's
  // encoding fail it the same way, never read as U+FFFD: UndecodableBytesStopped then says so
  // and the two give their place. `positions` (file positions of the old text; may be null)
  // are moved to the same characters of the converted text. The line index is dropped, to be
  // built again from the new bytes.
  bool ConvertFile(qmFileEncoding encoding, bool writeBOM, std::vector<long long>* positions = nullptr);
  long long UnheldCharacterLine() const { return unheldLine; }
  long long UnheldCharacterColumn() const { return unheldColumn; }
  bool UndecodableBytesStopped() const { return undecodableStop; }
  // A new file made beside the working file (by a streaming rewrite) takes its place and is
  // opened as the working file; false, with the working file as it was, when that fails.
  bool CommitReplacement(qmReplacementFile& replacement);
  // Rewrites every line terminator as `eol` by replace-all passes over the working file, as one
  // undo step when `withUndo` is set. False when a pass failed (the file then holds the passes
  // that were complete). `positions` (may be null) are moved with the text. The line index is
  // dropped, to be built again.
  bool ConvertLineTerminators(qmUndoView* view, qmFileEOL eol, bool withUndo,
                              std::vector<long long>* positions = nullptr);
  // Around the external sort of a CR-terminated document: CR -> CR LF before, CR LF -> CR after.
  void AddLineFeedToCRFile();
  void RemoveLineFeedFromCRFile();
  // Adds the document's terminator at the end of the file unless it ends with one (true when it
  // added one); removes a terminator at the end of the file.
  bool AddNewlineBeforeEOF();
  void RemoveNewlineBeforeEOF();

  // Byte-order mark of an encoding as written by a conversion; empty for the others.
  static std::vector<char> BOMBytes(qmFileEncoding encoding);
  // The terminator text of a type.
  static const wchar_t* EOLText(qmFileEOL eol);

  // Message shown when an in-file replace-all step could not be played back.
  static const wchar_t* const kReplayFailedMessage;
  // Message shown when the old file a step keeps its replaced texts in changed.
  static const wchar_t* const kKeptFileChangedReplayMessage;
  // Message shown when undoing such a step could not write the new texts that its redo needs.
  static const wchar_t* const kSpillFillMessage;

  // ---- the file on disk, read-only state and its locks, titles ----
  // The name of the user's file (the path opened; empty for an untitled document) and whether the
  // document is untitled. The editor's document keeps them equal to its own file name.
  void SetDiskFileName(const wxString& name) { diskFileName = name; }
  const wxString& GetDiskFileName() const { return diskFileName; }
  void SetNew(bool n) { isNew = n; }
  bool IsNew() const { return isNew; }
  bool UsesTempFile() const { return tempCopy; }
  void SetUseTempFile(bool temp) { tempCopy = temp; }
  // Records the size and modification time of the user's file (at open and save).
  void RecordDiskFileState();
  // The user's file changed size or time since it was recorded; the new values are recorded, so
  // one change is reported once.
  bool HasFileChangedOnDisk();
  // The user's file became writable or read-only since it was last looked at; reported once.
  bool HasFileAttributeChangedOnDisk();
  bool IsReadOnly() const { return readOnly; }
  // Takes the value unless the state is locked or a file edited in place is not writable; with
  // `applyToFile` and the setting "Change Read Only" the file's write bits follow.
  void SetReadOnly(bool ro, bool applyToFile);
  // Type 2 clears the write bits of `path`, type 1 adds those the process's file-creation mask
  // allows; read and execute bits stay. Then records whether the file is writable.
  void SetFileAttribute(const wxString& path, unsigned type);
  bool LockReadOnly();
  void UnlockReadOnly();
  bool IsReadOnlyLocked() const { return readOnlyLocked; }
  bool IsNoReadLocked() const { return noReadLocked; }
  void SetNoReadLocked(bool locked) { noReadLocked = locked; }
  void SetLastReadOnlySetting(bool ro) { lastReadOnlySetting = ro; }
  bool GetLastReadOnlySetting() const { return lastReadOnlySetting; }
  // Sets the document's encoding (also the file layer's) and terminator type.
  void SetEncoding(qmFileEncoding e);
  void SetEOLType(qmFileEOL eol);
  // Settles the terminator type again from the first 16 KiB of the working file; nothing when no
  // working file is open or it is empty.
  void RescanLineTerminators();
  // After the working file was opened: settles encoding (`optionsEncoding`, or detected when it
  // is 1), byte-order mark and terminator type from its first 16 KiB. An empty file takes
  // `defaultOpenEncoding` (when detecting) and the default terminator type; a binary file is
  // read as ISO-8859-1 and `openInHex` is set.
  void SettleFileState(qmFileEncoding optionsEncoding, qmFileEncoding defaultOpenEncoding, bool& openInHex);
  // The working file's length, -1 when none is open.
  long long GetFileSize();
  // The title text without its path, and the extension of the user's file ("Default" without).
  wxString GetExtension() const;
  // Reads the working file from the end of its byte-order mark on, a block a call (-1 on every
  // call when none is open).
  std::function<long long(char*, size_t)> WorkingFileReader();

  // ---- forwards to the working file (each answers as the file layer does; see qmFile.h) ----
  // False when no working file is open. A pane's segment is read with zeroStandIns.
  bool ReadToUnicode(std::vector<wchar_t>& text, long long count, long long& start, long long& end,
                     bool zeroStandIns = false);
  // True without writing when no working file is open.
  bool WriteFromUnicode(const std::vector<wchar_t>& text, long long pos, long long& end, bool* touched);
  bool WriteFromUnicode(const std::vector<wchar_t>& text, long long count, long long pos, long long& end,
                        bool* touched);
  long long SeekToFile(long long pos, wxSeekMode mode);
  ssize_t ReadRaw(void* buffer, size_t n);
  // A character index of 0 or less returns `base`.
  long long Char2FilePos(long long charIndex, long long base, const std::vector<wchar_t>& text,
                         long long unchangedPrefix);
  // Drops the working file's cached length.
  void NotifySizeChanged();
  bool MakeFit(long long pos, long long end, long long newLen, bool* touched);
  virtual bool WriteBufToFile(const std::vector<char>& bytes, long long len, long long pos, long long end,
                              bool* touched);
  // Replace-all in the working file, recorded in this document's undo history.
  long long ReplaceEx(qmUndoView* view, long long start, long long end, long long maxCount, int mode,
                      bool extraFlag, long reserved, long startCol, long endCol,
                      const std::vector<long long>& tabStops, long long* lastEnd, bool repeatFallback,
                      FINDSTRUCT& fs, bool markTargets, bool* touched, Abortable* abortable,
                      long long blockStart);
  long long Replace(qmUndoView* view, long long start, long long end, long long maxCount, int mode,
                    bool extraFlag, long long* lastEnd, bool repeatFallback, FINDSTRUCT& fs,
                    bool markTargets, bool* touched, Abortable* abortable, long long countBefore);
  // Writes the byte-order mark of a Unicode encoding at offset 0 of an open file (true without
  // writing for the other encodings); false when the file is not open or the write fell short.
  static bool WriteBOM(qmFile& target, qmFileEncoding encoding);

  // ---- line index and foldable lines ----
  qmLineIndex& GetLineIndex() { return lineIndex; }
  // Shifts the line index after an edit at `pos` by `byteDelta` bytes; with a line delta the
  // foldable lines from `line` on move by it and every pane recomputes its own. Returns whether
  // the index was valid.
  bool AdjustParsedLines(long long pos, long long byteDelta, long long line, long long lineDelta);
  // Sorted line numbers at which a fold can start (the latest folding analysis).
  qmFoldableLines foldableLines;

  // ---- hidden (folded) lines, shared by every pane of every view ----
  // The ranges; the walks are qmHiddenLines's (see there).
  qmHiddenLines hiddenLines;
  long long GetVisibleLineCount(long long first, long long last) const {
    return hiddenLines.GetVisibleLineCount(first, last);
  }
  long long GetVisibleLine(long long line, long long count) const { return hiddenLines.GetVisibleLine(line, count); }
  long long NextVisibleLine(long long line, bool forward) const { return hiddenLines.NextVisibleLine(line, forward); }
  bool LinesHidden(long long first, long long last) const { return hiddenLines.LinesHidden(first, last); }
  // Adds a range (an identical one is not stored twice) and stores the ranges when it was new.
  void AddHiddenLines(long long first, long long last);
  // Removes every range holding all of first..last and stores the ranges.
  void RemoveHiddenLines(long long first, long long last);
  // After delta lines were inserted or removed at `line`; stores the ranges when they moved.
  bool UpdateHiddenLineNumbers(long long line, long long delta);
  // Stores the ranges as the file's remembered folds ("Code Folding New"), unless the document
  // is modified: the stored folds must fit the file on disk. True when nothing was stored (a
  // modified document), false when the entry was written.
  bool SaveHiddenLines();

  // ---- reading the working file in pieces ----
  // The number of bytes to read at `start` towards `end`: at most 1,024,000 characters of the
  // smallest size of the encoding, and never past the end of the file (length -1: no file).
  long long ReadUniAdjust(long long start, long long end);
  static long long ReadUniAdjust(long long start, long long end, long long fileLength, qmFileEncoding encoding);

 protected:
  // ---- what the editor's document supplies (views, settings, the user) ----
  // Every pane writes its pending segment edits into the working file.
  virtual void UpdateFile() {}
  // The panes showing [start, end) re-read it after the file changed size by sizeDelta there.
  virtual void NotifyDocumentChange(qmUndoView* view, long long start, long long end,
                                    long long sizeDelta, long long lineDelta) {
    (void)view, (void)start, (void)end, (void)sizeDelta, (void)lineDelta;
  }
  // The collapsed folds follow a change made straight in the file, which tells the panes of no
  // line change: before it, the file's line count as known without reading the file (-1: not
  // known, or nothing is folded); after it, the change of start..newEnd (new positions) made
  // through `view`, whose active pane is brought to the changed file first.
  virtual long long LineCountBeforeFileChange(long long sizeBefore) { (void)sizeBefore; return -1; }
  virtual void FollowFileChangeInHiddenLines(qmUndoView* view, long long start, long long newEnd,
                                             long long linesBefore) {
    (void)view, (void)start, (void)newEnd, (void)linesBefore;
  }
  // The document's panes: the first view (null without panes), and whether any pane of any view
  // has an active selection.
  virtual qmUndoView* FirstView() { return nullptr; }
  virtual bool AnySelectionActive() { return false; }
  // Shows a message box (the caption is the program's name); the core only logs it.
  void ShowAllocError(const wxString& message) override;
  bool GroupedUndoSetting() const override { return false; }
  // The setting "Change Read Only": read-only changes go to the file's permissions.
  virtual bool ChangeReadOnlySetting() const { return false; }
  // The terminator type of a file without any.
  virtual qmFileEOL DefaultEOLSetting() const { return qmEOL_LF; }
  bool AllowLowAsciiSetting() const override { return false; }
  // Every pane of every view recomputes its foldable lines.
  virtual void UpdateFoldableLinesInPanes() {}
  // The name the file's remembered state is kept under (the editor's document: its file name).
  virtual wxString FileStateKey() const { return diskFileName; }

  // ---- services of the undo history ----
  bool ToUnicode(const char* bytes, long long len, std::vector<wchar_t>& out) override;
  bool FromUnicode(const wchar_t* text, long long len, std::vector<char>& out) override;
  long long ReadWorkingFile(long long pos, long long len, std::vector<uint8_t>& out) override;
  // Up to `len` bytes of the working file from `pos` into `out` (room for `len`): the bytes
  // read, fewer at the file's end, or -1 on a read error (`out` then holds what came first).
  long long ReadWorkingBytes(long long pos, long long len, void* out);
  int WorkingFileDescriptor() const override { return file.IsOpened() ? file.fd() : -1; }
  int MakeSpillFile() override;
  void GetEOLMarker(std::vector<wchar_t>& text) const override;
  long long CountReturns(const wchar_t* text, long long count) const override;
  bool IsEOLText(const wchar_t* text, size_t length) const override;
  bool EndsWithEOLText(const wchar_t* text, size_t length) const override;
  long long CountReturns(const char* text, long long count) const override;
  bool IsEOLText(const char* text, size_t length) const override;
  bool EndsWithEOLText(const char* text, size_t length) const override;
  long long MultiUndoRedo(qmUndoView* view, bool undo, const wchar_t* block, long long units,
                          long long pos) override;
  // After a terminator conversion was undone or redone: the type of the file's first terminator
  // becomes the document's.
  void ReloadFileStateAfterMultiReplace() override;

  // Closes and reopens the working file after it was replaced by a new file of the same path.
  bool ReopenWorkingFile();
  // Reads the last characters of the working file (from eight bytes before its end).
  bool ReadFileEnd(std::vector<wchar_t>& text, long long& start, long long& end);
  // Finds the first character of the working file that `target` cannot hold (see ConvertFile).
  void LocateUnheldCharacter(qmFileEncoding target);
  // Finds the first bytes of the working file that are no character of its encoding.
  void LocateUndecodableBytes();
  // One literal replace-all over the whole working file; false when it failed. `positions`
  // (may be null) are moved with the text.
  bool ReplaceAllInFile(qmUndoView* view, const wchar_t* find, const wchar_t* replace,
                        bool withUndo, std::vector<long long>* positions = nullptr);

  qmFile file;
  qmLineIndex lineIndex;
  wxString pathName;
  long long unheldLine = 0, unheldColumn = 0;  // see ConvertFile
  bool undecodableStop = false;                 // see ConvertFile
  qmFileEncoding encoding = qmENCODING_UTF8;
  qmFileEncoding nextOpenEncoding = qmENCODING_UTF8;
  qmFileEOL eolType = qmEOL_LF;
  int bomSize = 0;
  bool tempCopy = false;
  bool readOnly = false;
  bool modified = false;
  wxString diskFileName;
  bool isNew = false;
  bool lastReadOnlySetting = false;
  bool noReadLocked = false;
  bool savedReadOnly = false;
  bool readOnlyLocked = false;
  long long fileTime = -1;                  // seconds
  unsigned long long fileSize = ~0ULL;      // all bits set: none recorded
};
