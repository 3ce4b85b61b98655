// Test host of the editor's document: the main window and the user's answers, and an editor
// view whose panes read a segment of the working file, take edits and write them back, as the
// real view's panes do.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/docview.h>

#include "../UndoFakes.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmDocumentView.h"
#include "qmViewData.h"
#include "qmWorkingCopy.h"

// The pane state record is the view's own; the fake keeps nothing in it.

namespace docfake {

// The main window's flag and the user's answers; each question is recorded.
class Host : public qmMainWindowLink, public qmDocumentPrompter {
 public:
  std::vector<wxString> questions;
  std::vector<wxString> notices;
  int answer = wxNO;
  // When set, answers the yes-or-no questions in place of `answer` (a test may act before it
  // answers, as a user who mends the cause before a retry).
  std::function<int(const wxString&)> answerFor;
  int saveAnswer = wxYES;
  int prompts = 0;
  bool promptDisables = false;
  bool cancelCopy = false;
  bool copyOnThisThread = false;
  wxString saveAsPath;
  qmFileOptions saveAsOptions;
  bool changeSaveAsOptions = false;
  // The main window's side: what it was asked to do, in order.
  std::vector<std::string> calls;
  wxWindow* mainWindow = nullptr;
  // Decrypts: true unless aborted, the file holding the plaintext written to its second argument.
  std::function<bool(const wxString&, wxString&)> decrypt;

  wxWindow* GetMainWindow() override { return mainWindow; }
  bool DecryptFile(const wxString& path, wxString& decrypted) override {
    calls.push_back("decrypt " + std::string(path.utf8_str()));
    return decrypt && decrypt(path, decrypted);
  }
  void RunMacro(const wxString& file, int count, const wxString& name) override {
    calls.push_back("macro " + std::string(file.utf8_str()) + " " + std::to_string(count) + " " +
                    std::string(name.utf8_str()));
  }
  void AddFuncOpenFile(const wxString&) override { calls.push_back("record open"); }
  void AddFuncSaveFileAs(const wxString&) override { calls.push_back("record save as"); }
  void SetLastOpenedFile(const wxString&) override { calls.push_back("last opened"); }
  void ParseFile(qmDocument&) override { calls.push_back("parse"); }
  void InitiateCFAnalysis(qmDocument&, bool includePanes) override {
    calls.push_back(includePanes ? "folding with panes" : "folding");
  }
  void InitiateCFAnalysisOnIdle(qmDocumentView&) override { calls.push_back("folding when idle"); }
  void RequestUserAttention() override { calls.push_back("attention"); }
  void RefreshFunctionList() override { calls.push_back("functions"); }

  int AskYesNo(const wxString& message, const wxString&, long, wxWindow*) override {
    questions.push_back(message);
    return answerFor ? answerFor(message) : answer;
  }
  bool LargeFilePrompt(const wxString&, wxWindow*, bool& disable) override {
    ++prompts;
    disable = promptDisables;
    return true;
  }
  bool CopyWithProgress(qmCopyJob& job, wxWindow*) override {
    if (copyOnThisThread) {
      if (cancelCopy) job.Cancel();
      return job.Run();
    }
    qmWorkingCopyThread thread(job);
    if (thread.Create() != wxTHREAD_NO_ERROR || thread.Run() != wxTHREAD_NO_ERROR) return false;
    if (cancelCopy) {
      while (job.Copied() == 0 && !job.Finished()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      job.Cancel();
    }
    thread.Wait();
    return thread.Succeeded();
  }
  void ShowMessage(const wxString& message, wxWindow*) override { notices.push_back(message); }
  void ShowNotice(const wxString& message, const wxString& caption, long, wxWindow*) override {
    notices.push_back(caption + ": " + message);
  }
  int AskSaveChanges(const wxString& message, const wxString&, wxWindow*) override {
    questions.push_back(message);
    return saveAnswer;
  }
  wxString AskSaveAsPath(const wxString&, const wxString&, qmFileOptions& options, wxWindow*) override {
    if (changeSaveAsOptions) options = saveAsOptions;
    return saveAsPath;
  }
};

// Installs the host and the default settings of working copies for one test.
struct Links {
  Host host;
  Links() {
    qmSetDocumentLinks(&host, &host);
    qmConfig* c = qmConfig::Instance();
    c->tempFileForEdit = 0;
    c->noTempThreshold = 0;
    c->dialogTempOnOff = true;
    c->versionBackupSave = c->versionBackupAutoSave = false;
    c->versionBackupMax = 0;
    c->versionBackupFormat = "$n($c)$e";
    c->defaultBackupDirectory.clear();
  }
  ~Links() { qmSetDocumentLinks(nullptr, nullptr); }
};

inline std::string Session() { return std::string(qmConfig::Instance()->TempPath(false).fn_str()); }


inline std::string WorkPath(qmDocument& doc) { return std::string(doc.GetPathName().fn_str()); }

class FakeEditorView;

// A pane's text control: counts the recomputations of its foldable lines.
class FakePaneCtrl : public qmPaneTextCtrl {
 public:
  int foldUpdates = 0;
  void RecountLineNumbers(long long) override {}
  bool IsFoldingEnabled() const override { return true; }
  void UpdateFoldableLines(bool) override { ++foldUpdates; }
};

// One pane: a segment [start, end) of the working file read as wide text, edited in memory and
// written back by UpdateFileOnPane.
struct FakePane {
  long long start = 0, end = 0;
  std::vector<wchar_t> text;
  bool modified = false;
  bool selection = false;
  FakePaneCtrl ctrl;
  int reloads = 0;                     // the segment was read again from the file
  std::vector<std::string> followed;  // what the document asked the pane to do after an edit
  // The state remembered per file.
  bool wordWrap = false, columnMode = false, hexMode = false;
  long long selPos = 0, line = 0, column = 0;  // line and column from 0
  std::vector<BOOKMARK> bookmarks;
};

// An editor view with one or two panes, attached to a document through the toolkit's view list.
class FakeEditorView : public wxView, public qmDocumentView, public qmViewPanes {
 public:
  explicit FakeEditorView(qmDocument* doc = nullptr, unsigned panes = 1) : pane(panes) {
    if (doc) SetDocument(doc);
  }
  std::vector<FakePane> pane;
  FakeView undo;
  int segmentEndMoves = 0;
  unsigned activePane = 0;
  // Reloads read the segment again from the working file (else they are only counted).
  bool livePanes = false;
  std::vector<std::string> settingsApplied;  // UpdateAllSettings and LoadBookmark, in order
  int splitMode = 0;
  bool browser = false;
  std::vector<wxString> bar;  // the frame's message bar: texts, then id, buttons and icon
  int barId = 0;              // the id of the bar shown
  wxString frameTitle;
  std::vector<std::string> restored;  // the restore steps in order

  // Reads about `count` bytes from `start` into a pane (the read moves to character boundaries).
  qmDocument* Doc() const { return static_cast<qmDocument*>(GetDocument()); }
  bool Load(unsigned p, long long start, long long count) {
    FakePane& f = pane[p];
    f.start = start;
    return Doc()->ReadToUnicode(f.text, count, f.start, f.end);
  }
  // Replaces `erase` characters at `at` in the pane's text by `insert`.
  void Edit(unsigned p, size_t at, size_t erase, const std::wstring& insert) {
    FakePane& f = pane[p];
    f.text.erase(f.text.begin() + long(at), f.text.begin() + long(at + erase));
    f.text.insert(f.text.begin() + long(at), insert.begin(), insert.end());
    f.modified = true;
    Doc()->Modify(true);
  }

  void OnDraw(wxDC*) override {}

  // qmDocumentView
  std::vector<unsigned> GetPaneIds() const override {
    std::vector<unsigned> ids;
    for (unsigned p = 0; p < pane.size(); ++p) ids.push_back(p);
    return ids;
  }
  qmViewPanes& Panes() override { return *this; }
  qmUndoView& UndoView() override { return undo; }
  void MoveSegmentEndOnPane(unsigned p, long long delta) override {
    pane[p].end += delta;
    ++segmentEndMoves;
  }
  void MoveSegmentOnPane(unsigned p, long long delta) override {
    pane[p].start += delta;
    pane[p].end += delta;
  }
  bool ReplaceTextOnPane(unsigned p, const wchar_t* text, long long length, long long from, long long to,
                         bool) override {
    std::vector<wchar_t>& t = pane[p].text;
    if (from < 0 || to < from || to > (long long)t.size()) return false;
    t.erase(t.begin() + from, t.begin() + to);
    t.insert(t.begin() + from, text, text + length);
    pane[p].followed.push_back("replace");
    return true;
  }
  unsigned GetActivePaneId() const override { return activePane; }
  void UpdateAllSettings(bool reapply) override { settingsApplied.push_back(reapply ? "settings changed" : "settings"); }
  void LoadBookmark() override { settingsApplied.push_back("bookmarks"); }
  // Reads the segment again from `start`, `bytes` long.
  void Reload(unsigned p, long long start, long long bytes) {
    ++pane[p].reloads;
    if (!livePanes) return;
    FakePane& f = pane[p];
    const long long size = Doc()->GetFileSize();
    start = std::max(0LL, std::min(start, size));
    bytes = std::min(bytes, size - start);
    f.modified = false;
    if (bytes <= 0) {
      f.start = f.end = start;
      f.text.clear();
      return;
    }
    Load(p, start, bytes);
  }

  // qmViewPanes: what the document uses, the rest inert.
  long long GetFileStartPosOnPane(unsigned p) const override { return pane[p].start; }
  long long GetFileEndPosOnPane(unsigned p) const override { return pane[p].end; }
  bool IsModifiedECOnPane(unsigned p) const override { return pane[p].modified; }
  long long GetTextLengthOnPane(unsigned p) const override { return (long long)pane[p].text.size(); }
  void UpdateFileOnPane(unsigned p) override {
    FakePane& f = pane[p];
    long long end = f.end;
    bool touched = false;
    if (Doc()->WriteFromUnicode(f.text, f.start, end, &touched)) f.end = end;
    f.modified = false;
  }
  void SetModifyECOnPane(unsigned p, bool m) override { pane[p].modified = m; }
  qmViewData& GetViewDataOnPane(unsigned) override { return data; }
  const qmViewData& GetViewDataOnPane(unsigned) const override { return data; }
  long long Char2FilePosOnPane(unsigned p, long long i) override {
    return Doc()->Char2FilePos(i, pane[p].start, pane[p].text, 0);
  }
  long long GetFileSizeOnPane(unsigned) override { return Doc()->GetFileSize(); }
  long long File2CharPosInSegmentOnPane(unsigned p, long long pos) override {
    // The first character that starts at or after the position.
    long long lo = 0, hi = (long long)pane[p].text.size();
    while (lo < hi) {
      const long long mid = (lo + hi) / 2;
      if (Char2FilePosOnPane(p, mid) < pos) lo = mid + 1; else hi = mid;
    }
    return lo;
  }
  void SetPosDeltaOnPane(unsigned p, bool, long long pos, long long delta, int) override {
    pane[p].followed.push_back("positions " + std::to_string(pos) + " " + std::to_string(delta));
  }
  void GetAndSetSelOnPane(unsigned, int) override {}
  int GetNumCarets() const override { return 1; }
  long long GetLineFromFilePosOnPane(unsigned, long long, bool) override { return 0; }
  bool IsHexModeOnPane(unsigned p) const override { return pane[p].hexMode; }
  bool IsFilePosInSegmentOnPane(unsigned p, long long pos) override { return pos >= pane[p].start && pos <= pane[p].end; }
  long long GetStartOfLineFilePosOnPane(unsigned, long long pos) override { return pos; }
  void SetLineDeltaOnPane(unsigned p, long long, bool, long long delta, bool sameBookmarks) override {
    pane[p].followed.push_back("lines " + std::to_string(delta) + (sameBookmarks ? " same bookmarks" : ""));
  }
  bool HideorShowLinesOnPane(unsigned, long long, long long, bool) override { return false; }
  void UpdateHiddenCountOnPane(unsigned, bool) override {}
  long long FirstLineNumberOnPane(unsigned) override { return 0; }
  long long LastLineNumberOnPane(unsigned) override { return 0; }
  void UpdateHiddenLinesOnPane(unsigned p) override { restored.push_back("hidden " + std::to_string(p)); }
  qmPaneTextCtrl* GetCtrl(unsigned p) const override { return const_cast<FakePaneCtrl*>(&pane[p].ctrl); }
  void ReloadViewOnPane(unsigned p, bool, long long delta) override {
    Reload(p, pane[p].start, pane[p].end + delta - pane[p].start);
  }
  long long GetLineNumberOnPane(unsigned p) const override { return pane[p].line; }
  long long GetColumnNumberOnPane(unsigned p) const override { return pane[p].column; }
  void ReleaseAutoColumnModeOnPane(unsigned) override {}
  void ReleaseFindTargetsOnPane(unsigned, bool) override {}
  std::vector<long long>& SegmentStartsOnPane(unsigned p) override { return segmentStarts[p]; }
  std::vector<long long> segmentStarts[2];
  void GoToLineColOnPane(unsigned p, long long line, long long column, bool, bool, bool) override {
    pane[p].line = line;
    pane[p].column = column;
    restored.push_back("goto " + std::to_string(p));
  }
  bool NewFilePosOnPane(unsigned p, long long pos, int, bool, bool, long long) override {
    Reload(p, pos, pane[p].end - pane[p].start);
    return true;
  }
  long long FileFirstVisLinePosOnPane(unsigned) override { return 0; }
  unsigned GetDelayedTextChangeCounterOnPane(unsigned) const override { return 0; }
  void SetDelayedTextChangeCounterOnPane(bool, unsigned) override {}
  bool IsSelectionActiveOnPane(unsigned p, int) override { return pane[p].selection; }
  void HandleSetFocus(bool) override {}
  void AddSegLineNumOnPane(unsigned p, long long delta) override {
    pane[p].followed.push_back("first line " + std::to_string(delta));
  }

  // The state remembered per file.
  int GetSplitMode() const override { return splitMode; }
  bool IsBrowserView() const override { return browser; }
  bool GetWordWrapOnPane(unsigned p) const override { return pane[p].wordWrap; }
  bool GetColumnModeOnPane(unsigned p) const override { return pane[p].columnMode; }
  long long GetFileSelPosOnPane(unsigned p) const override { return pane[p].selPos; }
  std::vector<BOOKMARK> GetBookmarksVectorOnPane(unsigned p) const override { return pane[p].bookmarks; }
  void SetBookmarkVectorOnPane(unsigned p, const std::vector<BOOKMARK>& b) override { pane[p].bookmarks = b; }
  void WordWrapOnPane(unsigned p, bool on) override { pane[p].wordWrap = on; }
  void EditColumnsOnPane(unsigned p, bool on) override { pane[p].columnMode = on; }
  void EditHexOnPane(unsigned p, bool on) override { pane[p].hexMode = on; }
  void SetSelectPosOnPane(unsigned p, long long start, long long) override {
    pane[p].selPos = start;
    restored.push_back("select " + std::to_string(p));
  }
  void SplitRestore(int mode, const FILESTATE& second, const std::vector<BOOKMARK>& marks) override {
    splitMode = mode;
    pane.resize(2);
    pane[1].line = second.line - 1;
    pane[1].column = second.column - 1;
    pane[1].wordWrap = second.wordWrap;
    pane[1].columnMode = second.columnMode;
    pane[1].selPos = second.filePosition;
    pane[1].bookmarks = marks;
    restored.push_back("split");
  }
  bool OnBrowserMode() override {
    browser = !browser;
    restored.push_back("browser");
    return true;
  }
  bool HasNotification() const override { return !bar.empty(); }
  int NotificationId() const override { return barId; }
  void ShowNotification(const wxString& a, const wxString& b, const wxString& c, const wxString& d, int id,
                        int buttons, int icon) override {
    bar = {a, b, c, d, wxString::Format("%d %d %d", id, buttons, icon)};
    barId = id;
  }
  void HideNotification() override {
    bar.clear();
    barId = 0;
  }
  void UpdateViewFrameTitle(const wxString& title) override { frameTitle = title; }
  void ActivateFrame() override { restored.push_back("activate"); }
  // Trims the spaces at the ends of the first pane's lines, as an edit of the pane.
  void TrimTrailingSpaces() override {
    std::vector<wchar_t>& t = pane[0].text;
    std::vector<wchar_t> out;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == L' ') {
        size_t j = i;
        while (j < t.size() && t[j] == L' ') ++j;
        if (j == t.size() || t[j] == L'\n' || t[j] == L'\r') {
          i = j - 1;
          continue;
        }
      }
      out.push_back(t[i]);
    }
    if (out != t) {
      t = out;
      pane[0].modified = true;
    }
    restored.push_back("trim");
  }
  void OnSavedAs() override { restored.push_back("saved as"); }

 private:
  qmViewData data;
};

// A document on the heap with its views. The toolkit deletes a document when its last view
// goes, so the views are deleted last and take the document with them.
struct ViewedDocument {
  qmDocument* doc = new qmDocument;
  std::vector<FakeEditorView*> views;

  FakeEditorView& AddView(unsigned panes = 1) {
    views.push_back(new FakeEditorView(doc, panes));
    return *views.back();
  }
  qmDocument* operator->() { return doc; }
  // Closes the document (its file state is saved) and deletes its views, the document with
  // the last one.
  ~ViewedDocument() {
    doc->Modify(false);
    doc->OnCloseDocument();
    std::vector<wxView*> all;
    for (wxList::compatibility_iterator node = doc->GetViews().GetFirst(); node; node = node->GetNext())
      all.push_back(static_cast<wxView*>(node->GetData()));
    if (all.empty()) {
      delete doc;
      return;
    }
    for (wxView* view : all) delete view;
  }
};

}  // namespace docfake
