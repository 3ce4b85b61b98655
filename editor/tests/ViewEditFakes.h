// A pane control without a window that edits: carets with selections and virtual-space padding,
// replacements that move the carets as the real control does; a host that keeps two view cores
// of one document in step (write-back before reads, the other view following each change), and
// a document whose writes can be made to fail.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Abortable.h"
#include "DocumentFakes.h"
#include "ViewPaneCtrlFake.h"
#include "qmViewCore.h"
#include "qmViewCoreUndo.h"
#include "qmViewSearch.h"

class EditPaneCtrl : public FakePaneCtrl, public qmViewCaretCtrl {
 public:
  struct Caret {
    long long anchor = 0, pos = 0, pad = 0;
    long long Start() const { return std::min(anchor, pos); }
    long long End() const { return std::max(anchor, pos); }
  };
  std::vector<Caret> list{Caret()};

  // Its SetText also resets the carets: texts come to it by copy, not in the room.
  EditPaneCtrl() {
    caretList = this;
    takesRoom = false;
  }

  // The soft-wrap measure, when a test gives the pane one (else the pane has none).
  std::function<long long(const wchar_t*, long long, long long)> clip;
  long long ClipLine(const wchar_t* t, long long n, long long column) const override {
    return clip ? clip(t, n, column) : -1;
  }

  bool SetText(const wchar_t* t, long long n) override {
    FakePaneCtrl::SetText(t, n);
    modified = false;
    for (Caret& c : list) c = Caret();
    return true;
  }
  long long NumCarets() const override { return static_cast<long long>(list.size()); }
  long long GetCurPos(long long k) const override { return list[size_t(std::clamp<long long>(k, 0, NumCarets() - 1))].pos; }
  void RemoveCaret(long long index) override { RemoveCaret(static_cast<int>(index)); }

  // ---- qmViewCaretCtrl ----
  int ECNumCarets() const override { return static_cast<int>(list.size()); }
  bool ECGetSel(long long& s, long long& e, int k, bool) const override {
    const Caret& c = list[size_t(std::clamp(k, 0, ECNumCarets() - 1))];
    s = c.Start(), e = c.End();
    return c.anchor == s;
  }
  void ECSetSel(long long s, long long e, bool, bool forward, bool, bool, int k) override {
    const long long n = GetTextLength();
    s = std::clamp(s, 0LL, n), e = std::clamp(e, 0LL, n);
    if (k < 0 && (list[0].Start() != std::min(s, e) || list[0].End() != std::max(s, e))) list.resize(1);
    if (k >= ECNumCarets()) return;
    Caret& c = list[size_t(std::max(k, 0))];
    c.anchor = forward ? std::min(s, e) : std::max(s, e);
    c.pos = forward ? std::max(s, e) : std::min(s, e);
    c.pad = 0;
  }
  bool AddCaret() override {
    list.push_back(list[0]);
    return true;
  }
  void RemoveCaret(int k) override {
    if (k < 0)
      list.resize(1);
    else if (k < ECNumCarets() && list.size() > 1)
      list.erase(list.begin() + k);
  }

  // ---- editing ----
  bool ReplaceSelect(const wchar_t* t, long long n, int caret, long long s, long long e, bool) override {
    Caret& c = list[size_t(std::clamp(caret, 0, ECNumCarets() - 1))];
    if (s < 0 || e < 0) s = c.Start(), e = c.End();
    if (s > GetTextLength()) return false;
    e = std::clamp(e, s, GetTextLength());
    Replace(t, n, s, e);
    c.anchor = c.pos = s + n;
    c.pad = 0;
    return true;
  }
  bool ReplaceText(const wchar_t* t, long long n, long long s, long long e, bool moveCaret, int caret) override {
    if (s < 0 || s > GetTextLength()) return false;
    e = std::clamp(e, s, GetTextLength());
    Replace(t, n, s, e);
    if (moveCaret) {
      Caret& c = list[size_t(std::clamp(caret, 0, ECNumCarets() - 1))];
      c.anchor = c.pos = s + n;
    }
    return true;
  }
  // Home and End of a logical line; word moves over letters, digits and '_'.
  bool ECGoToStartOfLine(bool extend, int k) override { return MoveTo(k, extend, starts[size_t(LocalLine(At(k).pos))]); }
  bool ECGoToEndOfLine(bool extend, int k) override {
    long long e = At(k).pos;
    while (e < GetTextLength() && text[size_t(e)] != L'\n' && text[size_t(e)] != L'\r') ++e;
    return MoveTo(k, extend, e);
  }
  bool ECGoToNextWord(bool extend, int k) override {
    long long p = At(k).pos;
    while (p < GetTextLength() && Word(p)) ++p;
    while (p < GetTextLength() && !Word(p) && !LineEnd(p)) ++p;
    return MoveTo(k, extend, p);
  }
  bool ECGoToPrevWord(bool extend, int k) override {
    long long p = At(k).pos;
    while (p > 0 && !Word(p - 1) && !LineEnd(p - 1)) --p;
    while (p > 0 && Word(p - 1)) --p;
    return MoveTo(k, extend, p);
  }
  // The main caret alone moves (its selection kept) while a persistent selection is on.
  void ECSetCurPos(long long index) override { persistentCaret = std::clamp(index, 0LL, GetTextLength()); }
  bool ECPersistentSelection() const override { return persistent; }
  bool persistent = false;
  long long persistentCaret = -1;

  long long GetPad(std::vector<wchar_t>& out, int caret, bool consume) override {
    Caret& c = list[size_t(std::clamp(caret, 0, ECNumCarets() - 1))];
    out.assign(size_t(c.pad), L' ');
    const long long n = c.pad;
    if (consume) c.pad = 0;
    return n;
  }

 private:
  Caret& At(int k) { return list[size_t(std::clamp(k, 0, ECNumCarets() - 1))]; }
  bool Word(long long i) const {
    const wchar_t c = text[size_t(i)];
    return std::iswalnum(static_cast<wint_t>(c)) || c == L'_';
  }
  bool LineEnd(long long i) const { return text[size_t(i)] == L'\n' || text[size_t(i)] == L'\r'; }
  bool MoveTo(int k, bool extend, long long p) {
    Caret& c = At(k);
    c.pos = p;
    if (!extend) c.anchor = p;
    c.pad = 0;
    return true;
  }
  void Replace(const wchar_t* t, long long n, long long s, long long e) {
    text.erase(text.begin() + s, text.begin() + e);
    if (t && n > 0) text.insert(text.begin() + s, t, t + n);
    const long long delta = n - (e - s);
    for (Caret& c : list) {
      for (long long* p : {&c.anchor, &c.pos}) {
        if (*p >= e)
          *p += delta;
        else if (*p > s)
          *p = s;
      }
    }
    const long long keep = firstVisible;
    const long long line = segLine;
    const bool end = atEnd;
    std::vector<wchar_t> copy(text.begin(), text.end());
    FakePaneCtrl::SetText(copy.data(), static_cast<long long>(copy.size()));
    segLine = line, atEnd = end;
    firstVisible = std::min<long long>(keep, static_cast<long long>(starts.size()) - 1);
    modified = true;
    changedSinceCheck = true;
  }
};

// A document over a working file edited in place, whose writes fail while failWrites is set.
class EditDocument : public TestDocument {
 public:
  bool failWrites = false;
  // Opened as a working copy (as an untitled document's file is) instead of in place.
  bool openAsTempCopy = false;
  bool OpenForEdit(const std::string& path, qmFileEncoding enc, int bom, qmFileEOL eol) {
    return OpenWorkingFile(wxString::FromUTF8(path), enc, bom, eol, openAsTempCopy, false);
  }
  bool WriteBufToFile(const std::vector<char>& bytes, long long len, long long pos, long long end,
                      bool* touched) override {
    if (failWrites) {
      if (touched) *touched = false;
      return false;
    }
    return TestDocument::WriteBufToFile(bytes, len, pos, end, touched);
  }
  using qmDocumentCore::GetEOLMarker;
  // Read-only whatever the file's own permissions.
  void ForceReadOnly(bool on) { readOnly = on; }
};

// The view cores of one document: each edit in one is followed by the others; every read of the
// file first writes back every pane.
class EditHost;

struct EditView {
  EditHost* host = nullptr;
  std::unique_ptr<qmViewCore> core;
  EditPaneCtrl ctrl;
  std::unique_ptr<qmViewCoreUndo> undo;
};

class EditHost : public qmViewHost {
 public:
  EditDocument* doc = nullptr;
  std::vector<EditView*> views;
  EditView* self = nullptr;
  std::vector<wxString> errors;
  bool independentBookmarks = false, allowZeros = false, groupedUndo = false, insertMode = true;
  bool autoIndent = false, highlighted = false, correctSyntax = false;
  long long syntaxType = -1;
  std::vector<std::pair<std::wstring, std::wstring>> keywords;  // lower case -> as written
  std::vector<std::pair<long long, long long>> functionListShifts;  // (line, delta) told to the list

  bool UpdateFile() override {
    bool ok = true;
    for (EditView* v : views)
      for (unsigned p : v->core->GetPaneIds()) ok = v->core->UpdateFileOnPane(p) && ok;
    return ok;
  }
  void ShowError(const wxString& message) override { errors.push_back(message); }
  void SegmentShown(unsigned pane) override {
    if (self) self->core->CaretsFollowSegmentOnPane(pane);
  }
  qmUndoView* EditUndoView() override { return self ? self->undo.get() : nullptr; }
  void PrepareDocumentChange(unsigned, long long a, long long b) override {
    // Panes of the other views that reach the range write their edits back first.
    for (EditView* v : views)
      if (v != self && v->core->Data(0).fileEndPos >= std::min(a, b)) v->core->UpdateFileOnPane(0);
  }
  void NotifyDocumentChange(unsigned, long long start, long long end, const wchar_t*, long long, long long sizeDelta,
                            long long, bool) override {
    if (self && self->core->IsModifiedECOnPane(0)) {
      bool others = false;
      for (EditView* v : views)
        if (v != self && v->core->Data(0).fileEndPos >= start) others = true;
      if (others) self->core->UpdateFileOnPane(0);
    }
    for (EditView* v : views) {
      if (v == self) continue;
      qmViewData& d = v->core->Data(0);
      if (d.fileEndPos < start) continue;
      if (std::max(end, end - sizeDelta) < d.fileStartPos) {
        d.fileStartPos += sizeDelta;
        d.fileEndPos += sizeDelta;
        continue;
      }
      v->core->ReloadViewOnPane(0, false, sizeDelta);
    }
  }
  bool IndependentBookmarks() const override { return independentBookmarks; }
  bool AllowZeros() const override { return allowZeros; }
  bool GroupedUndo() const override { return groupedUndo; }
  bool InsertMode() const override { return insertMode; }
  bool AutoIndent() const override { return autoIndent; }
  bool IsSyntaxHighlighted() const override { return highlighted; }
  long long SyntaxType() const override { return syntaxType; }
  void UpdateFunctionListLines(long long line, long long delta) override { functionListShifts.push_back({line, delta}); }
  bool CorrectSyntax() const override { return correctSyntax; }
  bool OpensIndent(const wchar_t* line, long long n) override {
    while (n > 0 && (line[n - 1] == L' ' || line[n - 1] == L'\t')) --n;
    return n > 0 && line[n - 1] == L'{';
  }
  // The clipboard, the clipboard history and column mode's block commands.
  std::wstring clipboard;
  bool clipboardFails = false;
  std::vector<std::wstring> history;
  bool scriptRunning = false;
  qmViewColumnCommands* columns = nullptr;
  bool SetClipboardText(const wchar_t* text, long long length, bool append) override {
    if (clipboardFails) return false;
    if (!append) clipboard.clear();
    clipboard.append(text, text + length);
    return true;
  }
  long long GetClipboardText(std::vector<wchar_t>& text) override {
    text.assign(clipboard.begin(), clipboard.end());
    return static_cast<long long>(text.size());
  }
  void AddClipboardHistory(const wchar_t* text, long long length) override { history.emplace_back(text, text + length); }
  bool ScriptOrMacroRunning() const override { return scriptRunning; }
  qmViewColumnCommands* ColumnCommands() override { return columns; }

  // The view's incremental search, for the tests that use one.
  qmViewSearch* search = nullptr;
  bool IncrementalSearchChar(wchar_t ch) override { return search && search->IncrementalSearch(ch); }
  bool EndIncrementalSearch() override { return search && search->KillIncrementalSearch(); }

  bool KeywordCase(const std::wstring& word, std::wstring& keyword) override {
    std::wstring lower = word;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    for (const auto& [k, as] : keywords)
      if (k == lower) {
        keyword = as;
        return true;
      }
    return false;
  }
};

// One document with `count` views over it; view 0 is the one edited.
struct EditFixture {
  EditDocument doc;
  std::vector<std::unique_ptr<EditHost>> hosts;
  std::vector<std::unique_ptr<EditView>> views;

  bool Open(const std::string& path, qmFileEncoding enc, int bom, qmFileEOL eol, int count = 1) {
    if (!doc.OpenForEdit(path, enc, bom, eol)) return false;
    std::vector<EditView*> all;
    for (int i = 0; i < count; ++i) {
      views.push_back(std::make_unique<EditView>());
      hosts.push_back(std::make_unique<EditHost>());
      all.push_back(views.back().get());
    }
    for (int i = 0; i < count; ++i) {
      EditView& v = *views[size_t(i)];
      EditHost& h = *hosts[size_t(i)];
      h.doc = &doc;
      h.views = all;
      h.self = &v;
      v.host = &h;
      v.core = std::make_unique<qmViewCore>(&doc, h);
      v.undo = std::make_unique<qmViewCoreUndo>(*v.core);
      v.core->AddPane(&v.ctrl, 0);
      // As the view's settings tell its control: lines end at the file's own terminator.
      v.core->SetLineTypeOnPane(0, int(eol));
    }
    for (auto& v : views)
      if (!v->core->NewFilePosOnPane(0, 0, qmScreenRowIfOff, true, false, 0)) return false;
    return true;
  }
  qmViewCore& Core(int i = 0) { return *views[size_t(i)]->core; }
  EditPaneCtrl& Ctrl(int i = 0) { return views[size_t(i)]->ctrl; }
  EditHost& Host(int i = 0) { return *hosts[size_t(i)]; }
  qmUndoView* Undo(int i = 0) { return views[size_t(i)]->undo.get(); }
  std::wstring Segment(int i = 0) { return Ctrl(i).Text(); }
};

// The lines of the fixture's document that carry a change mark, in order.
inline std::vector<uint32_t> EditMarkedLines(EditFixture& f) {
  std::vector<uint32_t> lines;
  uint64_t end = 0;
  bool first = true;
  for (const auto& c : f.doc.LCIChunks()) {
    const uint64_t start = first ? c.gap : end + c.gap;
    for (uint64_t l = start; l < start + c.count; ++l) lines.push_back(uint32_t(l));
    end = start + c.count - 1;
    first = false;
  }
  return lines;
}

inline std::string EditFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A small file in a fresh folder, opened in `views` views.
struct CasesFixture : EditFixture {
  std::string path;
  explicit CasesFixture(const std::string& text, int views = 1, qmFileEOL eol = qmEOL_LF,
                        qmFileEncoding encoding = qmENCODING_UTF8) {
    path = qmtest::MakeTempDir("editcases") + "/t.txt";
    qmtest::WriteFile(path, text);
    EXPECT_TRUE(Open(path, encoding, 0, eol, views));
  }
  std::string Saved() {
    EXPECT_TRUE(Host().UpdateFile());
    return EditFileBytes(path);
  }
  void Select(long long a, long long b) { Core().SetSelectPosOnPane(0, a, b, true, false, false, true, true); }
  void UndoAll() {
    while (doc.undoPos > 0) doc.RestoreUndo(Undo());
  }
};

// The cancel and progress display a test gives the conversion frame: every report is counted,
// and the cancel is asked for at the first report that `CancelNow` accepts (by default the
// first one).
class ConversionTestCancel : public Abortable, public qmConversionProgress {
 public:
  bool CanAbort() override { return true; }
  void Abort() override { aborted = true; }
  bool CheckAbort() override { return aborted; }
  int MessageBox(const wxString&, const wxString&, int) override { return 0; }
  bool CanCancelAbort() override { return false; }
  void CancelAbort() override {}
  void Progress(long long done, long long total) override {
    ++reports;
    if (CancelNow(done, total)) aborted = true;
  }
  virtual bool CancelNow(long long, long long) { return true; }
  bool aborted = false;
  int reports = 0;
};
