// Test doubles for the undo history: an editor view over a plain wide text (file positions are
// character indices) and a document with settable services.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "qmDocumentUndo.h"
#include "qmUndoRecord.h"
#include "qmUndoView.h"
#include "UnicodeConverter.h"

// Lets the undo code record edits and play them back entirely in memory. FakeDocument's Replace
// and Type pass an edit to SaveUndo first and then apply it to the string in FakeView. Playback
// reaches that same string through UndoReplaceSelect, while selection, scroll and position calls
// leave values or log entries that a test can check. Switches on both classes set the editing
// modes or make text reads and conversions fail. The record buffer itself can be walked to see
// what was stored.
struct FakeCaret {
  long long anchor = 0;
  long long caret = 0;
  long long Start() const { return std::min(anchor, caret); }
  long long End() const { return std::max(anchor, caret); }
};

class FakeView : public qmUndoView {
 public:
  std::wstring text;
  // Slot 0 is the main selection. The list must keep at least one entry, because C() falls back to
  // slot 0 and playback writes to it directly.
  std::vector<FakeCaret> carets{FakeCaret()};
  bool insertMode = true, hexMode = false, hexAscii = false, columnMode = false, columnAuto = false;
  int findReleases = 0, incrementalKills = 0, autoCompleteKills = 0, freezes = 0, thaws = 0;
  std::vector<std::string> calls;           // playback calls that tests look at
  std::vector<FakeCaret> addedCarets;       // AddCaret, in order
  std::vector<std::vector<uint8_t>> hexStates;  // SetCharHex
  long long lastScroll = -1;
  std::vector<std::pair<long long, long long>> posDeltas;  // SetPosDelta (position, delta)

  // ---- recording ----
  void ReleaseFindTargets(bool) override { ++findReleases; }
  void KillIncrementalSearch() override { ++incrementalKills; }
  void KillAutoComplete() override { ++autoCompleteKills; }
  long long GetFileSelStartPos(int i) override { return C(i).Start(); }
  long long GetFileSelEndPos(int i) override { return C(i).End(); }
  bool IsSelectionActive(int i) override { return C(i).anchor != C(i).caret; }
  // An empty selection counts as forward and gives 1.
  uint8_t GetSelDir(int i) override { return C(i).caret >= C(i).anchor ? 1 : 0; }
  long long GetSelText(std::vector<wchar_t>& out, int i) override {
    return GetText(out, C(i).Start(), C(i).End());
  }
  // Clamps the range to the text, so a reversed or outlying range shortens instead of failing:
  // with "abc", 2 to 9 yields "c" and returns 1. A forced failure returns 0 and leaves out
  // untouched.
  long long GetText(std::vector<wchar_t>& out, long long s, long long e) override {
    if (failTextReads) return 0;
    s = std::max(0LL, std::min<long long>(s, text.size()));
    e = std::max(s, std::min<long long>(e, text.size()));
    out.assign(text.begin() + s, text.begin() + e);
    return e - s;
  }
  // The offset is relative to the caret, so -1 is the character before it. Outside the text the
  // character is 0, yet the call still succeeds.
  bool GetCharAt(long long offset, wchar_t& ch, int i) override {
    long long p = C(i).caret + offset;
    ch = p >= 0 && p < (long long)text.size() ? text[size_t(p)] : 0;
    return true;
  }
  bool GetInsertMode() override { return insertMode; }
  bool IsHexMode() override { return hexMode; }
  bool GetHexAsciiMode() override { return hexAscii; }
  bool IsColumnMode() override { return columnMode; }
  bool GetColumnModeAuto() override { return columnAuto; }

  // ---- playback ----
  void ReleaseAllCarets() override { carets.resize(1); }
  bool EditHex(bool on) override { return hexMode = on; }
  void EditColumns(bool on, bool automatic, wxString*) override {
    columnMode = on;
    columnAuto = automatic;
  }
  void SetHexAsciiMode(bool on) override { hexAscii = on; }
  // Copies 16 bytes, so state must point to at least that many; the stored copy doesn't depend on
  // the caller's buffer afterwards.
  void SetCharHex(const uint8_t* state) override { hexStates.emplace_back(state, state + 16); }
  void SetSelectPos(long long anchor, long long caret, bool b1, bool, bool, bool, bool) override {
    // With b1 false the two ends swap: 2 and 5 become anchor 5, caret 2. The log line below shows
    // the ends as stored, not as passed.
    carets[0] = b1 ? FakeCaret{anchor, caret} : FakeCaret{caret, anchor};
    calls.push_back("select " + std::to_string(carets[0].anchor) + "," + std::to_string(carets[0].caret));
  }
  void SetColumnSelection(long long s, long long e, long long c1, long long c2, bool, bool) override {
    calls.push_back("column " + std::to_string(s) + "," + std::to_string(e) + "," +
                    std::to_string(c1) + "," + std::to_string(c2));
  }
  bool AddCaret(long long anchor, long long caret, bool last) override {
    addedCarets.push_back({anchor, caret});
    // The old main selection moves to the end of the list before slot 0 is overwritten. With a
    // main caret at 1, adding 4 gives the order 4, 1.
    carets.push_back(carets[0]);
    carets[0] = {anchor, caret};  // the given positions become the main selection
    calls.push_back(std::string("add ") + std::to_string(anchor) + "," + std::to_string(caret) +
                    (last ? " last" : ""));
    return true;
  }
  void FreezeEC(bool) override { ++freezes; }
  void ThawEC() override { ++thaws; }
  bool IsFilePosInSegment(long long) override { return true; }
  void SetPosDelta(long long pos, long long delta, int) override { posDeltas.push_back({pos, delta}); }
  void NewFilePos(long long pos, int, bool, bool, long long) override { lastScroll = pos; }
  long long String2FilePos(long long pos, long long count, const wchar_t*) override {
    return pos + count;
  }
  // len counts bytes in hex mode and wide characters otherwise; outside hex mode a null t inserts
  // nothing. The return value is the change in text length, so replacing 3 characters with 5
  // returns 2.
  long long UndoReplaceSelect(const wchar_t* t, long long len, long long s, long long e,
                              bool) override {
    std::wstring insert;
    if (hexMode)  // raw bytes, one character per byte
      for (long long i = 0; i < len; ++i) insert += wchar_t(reinterpret_cast<const uint8_t*>(t)[i]);
    else
      insert.assign(t ? t : L"", t ? size_t(len) : 0);
    text.replace(size_t(s), size_t(e - s), insert);
    carets[0] = {s + (long long)insert.size(), s + (long long)insert.size()};
    return (long long)insert.size() - (e - s);
  }

  // What the real view fills for a range about to be replaced.
  qmxLCITextPositionInfo FillTextPosInfo(long long s, long long e) const {
    qmxLCITextPositionInfo info;
    info.line = LineOf(e);
    info.oldReturns.Set(int32_t(LineOf(e) - LineOf(s)));
    info.pos.startsAtLineStart = s == 0 || text[size_t(s - 1)] == L'\n';
    info.pos.startsAtLineEnd = s < (long long)text.size() && text[size_t(s)] == L'\n';
    info.pos.endsAtFileEnd = e >= (long long)text.size();
    info.pos.endsAtLineStart = e == 0 || text[size_t(e - 1)] == L'\n';
    info.pos.endsAtLineEnd = e < (long long)text.size() && text[size_t(e)] == L'\n';
    return info;
  }
  // Zero-based line number: the count of newlines before pos. A position past the end counts the
  // whole text.
  long long LineOf(long long pos) const {
    return std::count(text.begin(), text.begin() + std::min<long long>(pos, text.size()), L'\n');
  }

  // Makes GetText, and GetSelText through it, return 0 as if nothing could be read.
  bool failTextReads = false;

 private:
  FakeCaret& C(int i) {
    if (i < 0 || size_t(i) >= carets.size()) i = 0;
    return carets[size_t(i)];
  }
};

class FakeDocument : public qmDocumentUndo {
 public:
  explicit FakeDocument(FakeView* v = nullptr) : view(v) {}

  // Not owned, and null by default; it must be set before Replace, Type or ReadWorkingFile, which
  // dereference it.
  FakeView* view;
  bool modified = false;
  bool groupedUndo = false;
  bool allowLowAscii = false;
  bool failConversion = false;
  std::vector<wxString> messages;

  // The edit pipeline of a view: record, then apply.
  void Replace(long long s, long long e, const std::wstring& with, unsigned flags = 0, int caret = 0) {
    FakeView& v = *view;
    qmxLCITextPositionInfo info = v.FillTextPosInfo(s, e);
    v.carets[size_t(caret)] = {s, e};
    // Recorded while the view still holds the old text and the selection; after the replace below,
    // the old characters are gone.
    SaveUndo(&v, UNDO_REPLACE, s, with.c_str(), (long long)with.size(), &info, s != e, false, -1,
             -1, flags, caret);
    v.text.replace(size_t(s), size_t(e - s), with);
    v.carets[size_t(caret)] = {s + (long long)with.size(), s + (long long)with.size()};
  }
  void Type(wchar_t ch, int caret = 0) {
    FakeView& v = *view;
    // Runs before SaveUndo, so the chain state is already settled for this character when it is
    // recorded.
    StartOrStopUndoChain(&v, ch);
    long long p = v.carets[size_t(caret)].caret;
    // Overwrite replaces one character, but never a newline, and at the end of the text it
    // inserts. In "ab\n", typing at 1 replaces b, while typing at 2 inserts before the newline.
    bool over = !v.insertMode && p < (long long)v.text.size() && v.text[size_t(p)] != L'\n' &&
                ch != L'\n' && ch != L'\r';
    qmxLCITextPositionInfo info = v.FillTextPosInfo(p, over ? p + 1 : p);
    SaveUndo(&v, UNDO_TYPING, p, &ch, 1, &info, false, true, -1, -1, 0, caret);
    v.text.replace(size_t(p), over ? 1 : 0, 1, ch);
    v.carets[size_t(caret)] = {p + 1, p + 1};
  }
  void Save() {
    // UndoFileSave runs before the modified flag is cleared, LCISave after.
    UndoFileSave();
    Modify(false);
    LCISave();
  }

  // Inspection.
  using qmDocumentUndo::changeStamp;
  using qmDocumentUndo::freeLocked;
  using qmDocumentUndo::groupDepth;
  using qmDocumentUndo::inGroup;
  using qmDocumentUndo::lciUndoInfos;
  using qmDocumentUndo::lciUndoTop;
  using qmDocumentUndo::newTextStore;
  using qmDocumentUndo::newTextTop;
  using qmDocumentUndo::oldTextStore;
  using qmDocumentUndo::oldTextTop;
  using qmDocumentUndo::savedUndoPos;
  using qmDocumentUndo::undoEnd;
  using qmDocumentUndo::undoPos;
  using qmDocumentUndo::undoRecords;
  using qmDocumentUndo::chainActive;
  using qmDocumentUndo::multiReplaceBlock;
  using qmDocumentUndo::multiReplaceLen;
  using qmDocumentUndo::recordUnitsMax;
  using qmDocumentUndo::bytesTextMin;
  using qmDocumentUndo::StoredText;
  using qmDocumentUndo::storeFaultAhead;

  // Record starts from the first to the last.
  std::vector<int64_t> RecordStarts() const {
    std::vector<int64_t> starts;
    for (int64_t p = 0; p < undoEnd;) {
      starts.push_back(p);
      int32_t len = qmUndoRecord::Get<int32_t>(undoRecords.data() + p, qmUndoRecord::kLength);
      // A length of zero or less would keep the walk from moving forward, so it stops here, with
      // that start already listed.
      if (len <= 0) break;
      p += len;
    }
    return starts;
  }
  std::vector<int32_t> Kinds() const {
    std::vector<int32_t> kinds;
    for (int64_t p : RecordStarts())
      kinds.push_back(qmUndoRecord::Get<int32_t>(undoRecords.data() + p, qmUndoRecord::kKind));
    return kinds;
  }
  template <typename T>
  T Field(int64_t record, size_t offset) const {
    return qmUndoRecord::Get<T>(undoRecords.data() + record, offset);
  }

 protected:
  bool IsModified() const override { return modified; }
  void Modify(bool m) override { modified = m; }
  bool GroupedUndoSetting() const override { return groupedUndo; }
  bool AllowLowAsciiSetting() const override { return allowLowAscii; }
  bool ToUnicode(const char* bytes, long long len, std::vector<wchar_t>& out) override {
    if (failConversion) return false;
    wxString s = wxString::FromUTF8(bytes, size_t(len));
    out.assign(s.wc_str(), s.wc_str() + s.length());
    return true;
  }
  bool FromUnicode(const wchar_t* t, long long len, std::vector<char>& out) override {
    if (failConversion) return false;
    // The leading :: is needed: inside the class, the plain name would find this member instead of
    // the free converter.
    std::string u = ::FromUnicode(std::wstring(t, size_t(len)), qmENCODING_UTF8);
    out.assign(u.begin(), u.end());
    return true;
  }
  // Serves the view's text as the file, keeping the low byte of each character. Reading stops at
  // the end of the text, so "abcd" read from 2 for 5 gives 2 bytes.
  long long ReadWorkingFile(long long pos, long long len, std::vector<uint8_t>& out) override {
    out.clear();
    for (long long i = pos; i < pos + len && i < (long long)view->text.size(); ++i)
      out.push_back(uint8_t(view->text[size_t(i)]));
    return (long long)out.size();
  }
  // Puts a newline and a terminating zero in front of whatever t already holds.
  void GetEOLMarker(std::vector<wchar_t>& t) const override { t.insert(t.begin(), {L'\n', 0}); }
  // Counts the same newline character as LineOf, so both agree on the number of lines; null or
  // empty text gives 0.
  long long CountReturns(const wchar_t* t, long long n) const override {
    return t && n > 0 ? std::count(t, t + n, L'\n') : 0;
  }
  bool IsEOLText(const wchar_t* t, size_t n) const override { return t && n == 1 && t[0] == L'\n'; }
  bool EndsWithEOLText(const wchar_t* t, size_t n) const override {
    return t && n > 0 && t[n - 1] == L'\n';
  }
  void ShowAllocError(const wxString& m) override { messages.push_back(m); }
};
