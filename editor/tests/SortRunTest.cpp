// A sort run against the system's sort, the script run in the test's own process: whole files
// without a final line end, CR files, windows-1252 text, a selection, new documents, a merge of
// three files, and runs that fail, are cancelled or never start leaving every file as it was and
// nothing of the run behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include <wx/dir.h>
#include <wx/filename.h>

#include "QmTest.h"
#include "EncodingLookup.h"
#include "UnicodeConverter.h"
#include "qmDocumentCore.h"
#include "qmSortRun.h"

namespace {

class SortRunFakeHost : public qmSortRunHost {
 public:
  std::map<qmDocumentCore*, std::vector<std::wstring>> selected;
  std::set<qmDocumentCore*> locked, heldElsewhere;
  std::vector<std::wstring> replaced;
  std::vector<std::pair<wxString, std::string>> opened;  // title, bytes of the file taken
  std::vector<wxString> messages;
  std::vector<wxString> outputs;
  int lockedDuringRun = 0;

  void WritePendingEdits(qmDocumentCore&) override {}
  std::vector<std::wstring> SelectedTexts(qmDocumentCore& doc) override { return selected[&doc]; }
  bool IsLockedForSort(qmDocumentCore& doc) override { return locked.count(&doc) || heldElsewhere.count(&doc); }
  void LockForSort(qmDocumentCore& doc) override { locked.insert(&doc); }
  void UnlockForSort(qmDocumentCore& doc) override { locked.erase(&doc); }
  wxString FileName(qmDocumentCore& doc) override {
    return wxFileName(doc.GetWorkingFile().GetPath()).GetFullName();
  }
  bool ReplaceText(qmDocumentCore&, const SortedText& sorted) override {
    size_t length = 0;
    const wchar_t* text = sorted(length);
    if (!text) return false;
    replaced.emplace_back(text, length);
    return true;
  }
  void WorkingFileReplaced(qmDocumentCore&) override {}
  bool OpenAsNewDocument(const wxString& title, const wxString& path, qmDocumentCore*) override {
    opened.push_back({title, qmtest::ReadFile(path.utf8_string())});
    wxRemoveFile(path);
    return true;
  }
  void ShowMessage(const wxString& text) override { messages.push_back(text); }
  void WriteToOutput(const wxString& text) override { outputs.push_back(text); }
};

bool SortRunShell(const std::string& command) { return std::system(command.c_str()) == 0; }

class SortRun : public ::testing::Test {
 protected:
  std::string dir = qmtest::MakeTempDir("sort-run");
  std::string temp = qmtest::MakeTempDir("sort-run-temp");
  SortRunFakeHost host;
  std::vector<std::unique_ptr<qmDocumentCore>> docs;
  std::set<wxString> known{"ref.in", "ref.out"};

  qmDocumentCore* Open(const std::string& name, const std::string& bytes, qmFileEOL eol = qmEOL_LF,
                       qmFileEncoding encoding = qmENCODING_UTF8, int bomSize = 0) {
    const std::string path = dir + "/" + name;
    known.insert(wxString::FromUTF8(name));
    qmtest::WriteFile(path, bytes);
    docs.push_back(std::make_unique<qmDocumentCore>());
    EXPECT_TRUE(docs.back()->OpenWorkingFile(wxString::FromUTF8(path), encoding, bomSize, eol, false, false));
    return docs.back().get();
  }
  // Runs the script as the editor's shell would; its exit code.
  int RunScript(qmSortRun& run) {
    const int status = std::system(("sh '" + run.ScriptPath().utf8_string() + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  // One whole run over `docs`: prepared, started, the script run, finished.
  void SortOnce(const qmGNUSortData& settings, const std::vector<qmDocumentCore*>& docs) {
    qmSortRun run(host, settings, wxString::FromUTF8(temp));
    ASSERT_TRUE(run.Prepare(docs));
    run.Started(1);
    run.Finish(RunScript(run));
  }
  // The system's sort of a file's bytes (with a final line end added when asked), with the
  // options of default settings.
  std::string Sorted(const std::string& bytes, bool addEnd) {
    qmtest::WriteFile(dir + "/ref.in", bytes + (addEnd ? "\n" : ""));
    // With the options the run's settings give.
    const std::string options = CreateGNUSortCommandLineOptions(qmGNUSortData()).utf8_string();
    EXPECT_TRUE(SortRunShell("sort " + options + " -- '" + dir + "/ref.in' > '" + dir + "/ref.out'"));
    return qmtest::ReadFile(dir + "/ref.out");
  }
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const std::string& d : {dir, temp}) {
      wxArrayString files;
      wxDir::GetAllFiles(wxString::FromUTF8(d), &files, wxEmptyString, wxDIR_FILES);
      for (const wxString& f : files) {
        const wxString n = wxFileName(f).GetFullName();
        if (!known.count(n)) names.push_back(n.utf8_string());
      }
    }
    return names;
  }
  std::string Utf8(const std::wstring& w) { return wxString(w).utf8_string(); }
};

TEST_F(SortRun, WholeFilesPutBackWithoutTheAddedEndAndTheFileRestored) {
  struct Case {
    const char* name;
    std::string bytes;
    qmFileEOL eol;
    std::string want;  // the text put back
  };
  const std::string lines = "pear\napple\nfig\nbanana";
  const Case cases[] = {
      {"no final line end", lines, qmEOL_LF, "apple\nbanana\nfig\npear"},
      {"final line end kept", lines + "\n", qmEOL_LF, "apple\nbanana\nfig\npear\n"},
      {"CR file keeps CR ends", "pear\rapple\rfig\r", qmEOL_CR, "apple\rfig\rpear\r"},
      {"CR LF file", "b\r\na\r\n", qmEOL_CRLF, "a\r\nb\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.replaced.clear();
    qmDocumentCore* doc = Open("f" + std::to_string(n++), c.bytes, c.eol);
    qmGNUSortData settings;
    qmSortRun run(host, settings, wxString::FromUTF8(temp));
    ASSERT_TRUE(run.Prepare({doc}));
    run.Started(4242);
    EXPECT_TRUE(host.IsLockedForSort(*doc));
    EXPECT_EQ(run.Command(), (std::vector<wxString>{"sh", run.ScriptPath()}));
    run.Finish(RunScript(run));
    EXPECT_FALSE(host.IsLockedForSort(*doc));
    ASSERT_EQ(host.replaced.size(), 1u);
    EXPECT_EQ(Utf8(host.replaced[0]), c.want);
    EXPECT_EQ(qmtest::ReadFile(doc->GetWorkingFile().GetPath().utf8_string()), c.bytes) << "preparation not undone";
    ASSERT_FALSE(host.outputs.empty());
    EXPECT_EQ(host.outputs.back(), "SORT SUCCESSFUL: " + host.FileName(*doc));
    EXPECT_TRUE(Leftovers().empty());
  }
}

TEST_F(SortRun, LargeGeneratedFileMatchesSortAndWindows1252KeepsItsCharacters) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += std::to_string((i * 7919) % 100003) + " line\n";
  text.pop_back();  // no final line end
  qmDocumentCore* doc = Open("f-big", text);
  {
    qmSortRun run(host, qmGNUSortData(), wxString::FromUTF8(temp));
    ASSERT_TRUE(run.Prepare({doc}));
    run.Started(1);
    run.Finish(RunScript(run));
  }
  std::string want = Sorted(text, true);
  want.pop_back();
  ASSERT_EQ(host.replaced.size(), 1u);
  EXPECT_TRUE(Utf8(host.replaced[0]) == want);

  const std::string latin = "\xe9t\xe9\n\xe0 la\nz\xfc\n";  // été, à la, zü in windows-1252
  qmDocumentCore* l = Open("f-1252", latin, qmEOL_LF, GetEncodingIdFromCommonName(wxT("WIN-1252")));
  host.replaced.clear();
  {
    qmSortRun run(host, qmGNUSortData(), wxString::FromUTF8(temp));
    ASSERT_TRUE(run.Prepare({l}));
    run.Started(1);
    run.Finish(RunScript(run));
  }
  ASSERT_EQ(host.replaced.size(), 1u);
  EXPECT_EQ(FromUnicode(host.replaced[0], l->GetEncoding()), Sorted(latin, false));
}

// The sorted output is decoded while the host reads the text it replaces: whenever the host asks,
// it gets the whole text, and it is asked once; an output that is gone at the end is not put back.
TEST_F(SortRun, TheHostGetsTheWholeSortedTextWhenItAsks) {
  std::string big;
  for (long long i = 0; i < 300000; ++i) big += std::to_string((i * 7919) % 100003) + " line\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool removeOutput;  // the sorted output is gone before the run's end
    bool asked;         // the host is asked for the text
    std::string want;   // the text it is given
  };
  const Case cases[] = {
      {"a large output asked for at once", big, false, true, Sorted(big, false)},
      {"a one-line output without the end added for the sort", "x", false, true, "x"},
      {"an output that is gone", "b\na\n", true, false, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct AskingHost : SortRunFakeHost {
      int asks = 0, nulls = 0;
      bool ReplaceText(qmDocumentCore& doc, const SortedText& sorted) override {
        ++asks;
        size_t length = 0;
        if (!sorted) return false;
        const wchar_t* text = sorted(length);
        if (!text) ++nulls;
        return text && SortRunFakeHost::ReplaceText(doc, [text, length](size_t& l) { return l = length, text; });
      }
    } asking;
    qmDocumentCore* doc = Open("h" + std::to_string(n++), c.bytes);
    {
      qmSortRun run(asking, qmGNUSortData(), wxString::FromUTF8(temp));
      ASSERT_TRUE(run.Prepare({doc}));
      run.Started(1);
      const int code = RunScript(run);
      if (c.removeOutput) ASSERT_TRUE(wxRemoveFile(doc->GetWorkingFile().GetPath() + ".sorted"));
      run.Finish(code);
    }
    EXPECT_EQ(asking.asks, c.asked ? 1 : 0);
    EXPECT_EQ(asking.nulls, 0);
    ASSERT_EQ(asking.replaced.size(), c.asked ? 1u : 0u);
    if (c.asked) EXPECT_TRUE(Utf8(asking.replaced[0]) == c.want);
    EXPECT_EQ(qmtest::ReadFile(doc->GetWorkingFile().GetPath().utf8_string()), c.bytes) << "preparation not undone";
    EXPECT_TRUE(Leftovers().empty());
  }
}

// A sorted text the window does not take (a hex view takes no text edit) is not reported by the
// sort's success line alone: a message names the document, which is left as it was. An empty
// document sorts to nothing, which is nothing to put back: no message.
TEST_F(SortRun, ASortedTextNotPutBackIsTold) {
  struct RefusingHost : SortRunFakeHost {
    bool ReplaceText(qmDocumentCore&, const SortedText& sorted) override {
      size_t length = 0;
      sorted(length);
      return false;
    }
  };
  const struct {
    const char* name;
    std::string bytes;
    bool refuse;
    size_t messages;
  } cases[] = {
      {"refused", "b\na\n", true, 1},
      {"taken", "b\na\n", false, 0},
      {"empty", "", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefusingHost refusing;
    SortRunFakeHost& h = c.refuse ? refusing : host;
    h.messages.clear();
    qmDocumentCore* doc = Open(std::string("told-") + c.name, c.bytes);
    {
      qmSortRun run(h, qmGNUSortData(), wxString::FromUTF8(temp));
      ASSERT_TRUE(run.Prepare({doc}));
      run.Started(1);
      run.Finish(RunScript(run));
    }
    ASSERT_EQ(h.messages.size(), c.messages);
    if (c.messages) EXPECT_NE(h.messages[0].Find(h.FileName(*doc)), wxNOT_FOUND) << h.messages[0];
    EXPECT_EQ(qmtest::ReadFile(doc->GetWorkingFile().GetPath().utf8_string()), c.bytes);
    EXPECT_TRUE(Leftovers().empty());
  }
}

TEST_F(SortRun, SelectionIsSortedAloneAndComesBackWithoutTheAddedEnd) {
  qmDocumentCore* doc = Open("f-sel", "keep\nc\nb\na\nkeep too\n");
  host.selected[doc] = {L"c\nb\na"};
  qmSortRun run(host, qmGNUSortData(), wxString::FromUTF8(temp));
  ASSERT_TRUE(run.Prepare({doc}));
  run.Started(1);
  run.Finish(RunScript(run));
  ASSERT_EQ(host.replaced.size(), 1u);
  EXPECT_EQ(host.replaced[0], L"a\nb\nc");
  EXPECT_EQ(qmtest::ReadFile(dir + "/f-sel"), "keep\nc\nb\na\nkeep too\n");
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SortRun, NewDocumentsAndAMergeOfThree) {
  qmDocumentCore* a = Open("f-a", "3\n1\n");
  qmDocumentCore* b = Open("f-b", "2\n5");
  qmDocumentCore* c = Open("f-c", "4\n0\n");
  qmGNUSortData settings;
  settings.outputToNewFile = true;
  SortOnce(settings, {a});
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0].first, "f-a.sorted");
  EXPECT_EQ(host.opened[0].second, "1\n3\n");
  EXPECT_TRUE(host.replaced.empty());

  host.opened.clear();
  settings.outputToNewFile = false;
  settings.mergeResults = true;
  SortOnce(settings, {a, b, c});
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0].first, "Merge Results");
  EXPECT_EQ(host.opened[0].second, "0\n1\n2\n3\n4\n5\n");
  EXPECT_EQ(host.outputs.back(),
            "SORT SUCCESSFUL: f-a\nSORT SUCCESSFUL: f-b\nSORT SUCCESSFUL: f-c\nMERGE SUCCESSFUL");
  EXPECT_TRUE(host.replaced.empty());
  EXPECT_EQ(qmtest::ReadFile(dir + "/f-b"), "2\n5");
  EXPECT_TRUE(host.locked.empty());
  EXPECT_TRUE(Leftovers().empty());
}

// The system's sort splits lines at byte 10: UTF-16 and UTF-32 text is sorted as a UTF-8 copy
// and comes back in its own encoding, mark included, whether put back, as a new document or
// from a selection.
TEST_F(SortRun, WideEncodingsAreSortedAsTextNotBytes) {
  struct Case {
    const char* name;
    const char* encoding;
    std::string mark;
  };
  const Case cases[] = {
      {"UTF-16LE", "UTF-16LE", std::string("\xff\xfe", 2)},
      {"UTF-16BE", "UTF-16BE", std::string("\xfe\xff", 2)},
      {"UTF-32LE", "UTF-32LE", std::string("\xff\xfe\0\0", 4)},
  };
  auto encode = [](const std::wstring& text, qmFileEncoding e) { return FromUnicode(text, e); };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qmFileEncoding e = GetEncodingIdFromCommonName(wxString::FromUTF8(c.encoding));
    const std::string bytes = c.mark + encode(L"pear\nz\u00e9\napple\nfig\n", e);
    // Put back into the document.
    host.replaced.clear();
    qmDocumentCore* doc = Open("w" + std::to_string(n++), bytes, qmEOL_LF, e, int(c.mark.size()));
    SortOnce(qmGNUSortData(), {doc});
    ASSERT_EQ(host.replaced.size(), 1u);
    EXPECT_EQ(host.replaced[0], L"apple\nfig\npear\nz\u00e9\n");
    EXPECT_EQ(qmtest::ReadFile(doc->GetWorkingFile().GetPath().utf8_string()), bytes);
    // As a new document: the same encoding and mark.
    host.opened.clear();
    qmGNUSortData toNew;
    toNew.outputToNewFile = true;
    SortOnce(toNew, {doc});
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].second, c.mark + encode(L"apple\nfig\npear\nz\u00e9\n", e));
    // A selection.
    host.replaced.clear();
    host.selected[doc] = {L"pear\nz\u00e9\napple"};
    SortOnce(qmGNUSortData(), {doc});
    host.selected.erase(doc);
    ASSERT_EQ(host.replaced.size(), 1u);
    EXPECT_EQ(host.replaced[0], L"apple\npear\nz\u00e9");
    EXPECT_TRUE(Leftovers().empty());
  }
}

TEST_F(SortRun, FailedCancelledAndUnstartedRunsLeaveEverythingAsItWas) {
  struct Case {
    const char* name;
    long pid;
    bool runScript;
    int exitCode;
  };
  const Case cases[] = {
      {"cancelled before the sort", 1, false, 143},
      {"sorted, then a failing exit", 1, true, 1},
      {"shell never started", 0, false, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.replaced.clear();
    host.outputs.clear();
    const std::string crText = "b\ra";
    qmDocumentCore* doc = Open("f-fail" + std::to_string(n++), crText, qmEOL_CR);
    qmSortRun run(host, qmGNUSortData(), wxString::FromUTF8(temp));
    ASSERT_TRUE(run.Prepare({doc}));
    run.Started(c.pid);
    if (c.pid > 0) {
      if (c.runScript) RunScript(run);
      run.Finish(c.exitCode);
    }
    EXPECT_TRUE(host.replaced.empty());
    EXPECT_TRUE(host.locked.empty());
    EXPECT_EQ(qmtest::ReadFile(doc->GetWorkingFile().GetPath().utf8_string()), crText);
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_EQ(host.outputs.size(), c.pid > 0 ? 1u : 0u);
  }
}

// The temporary folder is shared with other programs: a file one of them makes there while a
// run is prepared is never taken for the run's merge output, and stays after the run's end,
// whether the run merges or not and whether it ran or never started.
TEST_F(SortRun, FilesOthersMakeInTheTemporaryFolderMeanwhileStay) {
  qmDocumentCore* a = Open("f-a", "b\na\n");
  qmDocumentCore* b = Open("f-b", "d\nc\n");
  std::atomic<bool> stop{false};
  std::atomic<int> made{0};
  std::thread other([&] {
    while (!stop && made < 20000) qmtest::WriteFile(temp + "/other-" + std::to_string(made++), "theirs");
  });
  for (int k = 0; k < 40; ++k) {
    qmGNUSortData settings;
    settings.mergeResults = k % 2 == 1;
    qmSortRun run(host, settings, wxString::FromUTF8(temp));
    ASSERT_TRUE(run.Prepare({a, b}));
    if (k % 4 < 2) {
      run.Finish(-1);  // never started
    } else {
      run.Started(1);
      run.Finish(RunScript(run));
    }
  }
  stop = true;
  other.join();
  int missing = 0;
  for (int n = 0; n < made; ++n)
    if (!wxFileExists(wxString::FromUTF8(temp + "/other-" + std::to_string(n)))) ++missing;
  EXPECT_EQ(missing, 0) << "of " << made;
  // The runs' own files went, the merge outputs among them.
  for (int n = 0; n < made; ++n) known.insert(wxString::Format("other-%d", n));
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SortRun, ADocumentHeldByAnotherRunIsRefused) {
  qmDocumentCore* held = Open("f-held", "b\na");
  qmDocumentCore* free = Open("f-free", "d\nc\n");
  host.heldElsewhere.insert(held);
  qmSortRun run(host, qmGNUSortData(), wxString::FromUTF8(temp));
  ASSERT_TRUE(run.Prepare({held, free}));
  ASSERT_EQ(host.messages.size(), 1u);
  run.Started(1);
  EXPECT_EQ(host.locked, std::set<qmDocumentCore*>{free});
  run.Finish(RunScript(run));
  EXPECT_EQ(qmtest::ReadFile(dir + "/f-held"), "b\na");
  ASSERT_EQ(host.replaced.size(), 1u);
  EXPECT_EQ(host.replaced[0], L"c\nd\n");
}

}  // namespace
