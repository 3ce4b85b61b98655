// The main window's document rules: title, open-documents label, status-bar record and its idle
// flush, field widths, the XML decision, the parse-request map, save all and auto-save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qmMainDocRules.h"
#include "qmSysUtils.h"

namespace {

TEST(MainDocRules, WindowTitleFollowsNameOnlyProjectAndAdministrator) {
  struct Row {
    const char* what;
    bool doc, nameOnly, modified, untitled, remote, admin;
    const char* project;
    bool represents;
    const char* title;
  } rows[] = {
      {"saved local file, name only", true, true, false, false, false, false, "", true, ""},
      {"name only ignores project", true, true, true, false, false, true, "/p/Work.qmp", true, ""},
      {"full path, modified, project", true, false, true, false, false, false, "/p/Work.qmp", false,
       "/d/a.txt* - Work"},
      {"untitled uses the composed name", true, true, true, true, false, false, "", false, "Edit1*"},
      {"remote uses the composed name", true, true, false, false, true, false, "", false, "Edit1"},
      {"no document, no project", false, true, false, false, false, false, "", false, ""},
      {"only a project", false, true, false, false, false, false, "/p/Work.qmp", false, " - Work"},
      {"administrator pieces first", true, false, false, false, false, true, "", false,
       "*** Admin Instance ***   /d/a.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    qmTitleFacts facts;
    facts.hasDocument = row.doc;
    facts.titleNameOnly = row.nameOnly;
    facts.titleName = row.untitled || row.remote ? wxT("Edit1") : wxT("a.txt");
    facts.filePath = wxT("/d/a.txt");
    facts.modified = row.modified;
    facts.untitled = row.untitled;
    facts.remote = row.remote;
    facts.administrator = row.admin;
    facts.projectPath = row.project;
    qmWindowTitle title = qmComposeWindowTitle(facts);
    EXPECT_EQ(title.representsFile, row.represents);
    EXPECT_EQ(title.representedPath, row.represents ? wxString(wxT("/d/a.txt")) : wxString());
    EXPECT_EQ(title.title, wxString(row.title));
  }
}

TEST(MainDocRules, OpenDocLabel) {
  EXPECT_EQ(qmOpenDocLabel(wxT("/d/e/a.txt"), false, false, wxT("F")), wxT("a.txt"));
  EXPECT_EQ(qmOpenDocLabel(wxT("/d/e/a.txt"), true, true, wxT("F")), wxT("/d/e/a.txt*"));
  EXPECT_EQ(qmOpenDocLabel(wxT(""), false, false, wxT("Edit3")), wxT("Edit3"));
  // A path ending in a separator has no name part: the frame title stands in.
  EXPECT_EQ(qmOpenDocLabel(wxT("/d/"), false, false, wxT("Edit3")), wxT("Edit3"));
}

qmStatusViewFacts MainDocRulesCrlfFile() {
  qmStatusViewFacts facts;
  facts.eol = qmEOL_CRLF;
  facts.encoding = GetEncodingIdFromCommonName(wxT("UTF-8"));
  facts.positionText = wxT("Ln 1, Col 1");
  facts.fileSize = 1234;
  facts.modTimeKnown = true;
  facts.modTime = wxDateTime(1, wxDateTime::Feb, 2024, 10, 20, 30);
  return facts;
}

TEST(MainDocRules, StatusRecordOfAView) {
  qmStatusBarRecord record;
  qmStatusViewFacts facts = MainDocRulesCrlfFile();
  qmFillStatusRecord(facts, false, record);
  EXPECT_EQ(record[qmSB_POSITION], wxT("Ln 1, Col 1, C0"));
  EXPECT_EQ(record[qmSB_CARETS], wxT(""));
  EXPECT_EQ(record[qmSB_EOL], wxT("CRLF"));
  EXPECT_EQ(record[qmSB_ENCODING], wxT("UTF-8"));
  EXPECT_EQ(record[qmSB_SYNTAX], wxT("No Highlighting"));
  EXPECT_EQ(record[qmSB_READONLY], wxT("R/W"));
  EXPECT_EQ(record[qmSB_SIZE], wxT("Size: 1234"));
  EXPECT_EQ(record[qmSB_MODIFIED], wxT("Mod: ") + GetFinderDateTimeString(facts.modTime));
  EXPECT_EQ(record[qmSB_MESSAGE], wxT("For Help, press F1"));
  EXPECT_EQ(record[qmSB_CAPS], wxT(""));
  EXPECT_EQ(record[qmSB_GAP], wxT(""));

  // Selection, user clipboard, carets, read-only, syntax, Caps Lock; a set message stays.
  facts.selectionLength = 12;
  facts.clipboard = 3;
  facts.caretCount = 4;
  facts.readOnly = true;
  facts.languageName = wxT("C/C++");
  facts.modTimeKnown = false;
  record[qmSB_MESSAGE] = wxT("Searching");
  qmFillStatusRecord(facts, true, record);
  EXPECT_EQ(record[qmSB_SIZE], wxT("Size: 1234   Sel: 12"));
  EXPECT_EQ(record[qmSB_POSITION], wxT("Ln 1, Col 1, C3"));
  EXPECT_EQ(record[qmSB_CARETS], wxT("4 active carets"));
  EXPECT_EQ(record[qmSB_READONLY], wxT("R/O"));
  EXPECT_EQ(record[qmSB_SYNTAX], wxT("C/C++"));
  EXPECT_EQ(record[qmSB_MODIFIED], wxT(""));
  EXPECT_EQ(record[qmSB_MESSAGE], wxT("Searching"));
  EXPECT_EQ(record[qmSB_CAPS], wxT("CAP"));

  // No view: only the help text and Caps Lock.
  qmFillEmptyStatusRecord(true, record);
  for (int i = 0; i < qmSB_FIELD_COUNT; ++i) {
    if (i == qmSB_MESSAGE) EXPECT_EQ(record[i], wxT("For Help, press F1"));
    else if (i == qmSB_CAPS) EXPECT_EQ(record[i], wxT("CAP"));
    else EXPECT_EQ(record[i], wxT("")) << i;
  }
}

TEST(MainDocRules, IdleFlushWritesOnceForAChange) {
  std::vector<qmStatusBarRecord> written;
  qmStatusBarState state([&](const qmStatusBarRecord& r) { written.push_back(r); });
  qmStatusViewFacts facts = MainDocRulesCrlfFile();
  qmFillStatusRecord(facts, false, state.Pending());
  EXPECT_TRUE(state.FlushOnIdle());
  EXPECT_FALSE(state.FlushOnIdle());
  ASSERT_EQ(state.WriteCount(), 1u);

  // A caret move: one write on the next idle event, none on the one after.
  facts.positionText = wxT("Ln 2, Col 5");
  qmFillStatusRecord(facts, false, state.Pending());
  EXPECT_TRUE(state.FlushOnIdle());
  EXPECT_FALSE(state.FlushOnIdle());
  EXPECT_EQ(state.WriteCount(), 2u);
  EXPECT_EQ(written.back()[qmSB_POSITION], wxT("Ln 2, Col 5, C0"));

  // Refilling the same facts changes nothing; a message alone is not an idle change, it is
  // written at once by its caller.
  qmFillStatusRecord(facts, false, state.Pending());
  state.Pending()[qmSB_MESSAGE] = wxT("hint");
  EXPECT_FALSE(state.FlushOnIdle());
  state.WritePending();
  EXPECT_EQ(state.WriteCount(), 3u);
  EXPECT_EQ(written.back()[qmSB_MESSAGE], wxT("hint"));
}

// The Caps Lock state is read once a status pass: the fills of a pass leave it to the pass's
// write or idle flush, which reads it before it writes or compares; a pass without a fill
// reads nothing.
TEST(MainDocRules, CapsLockIsReadOnceAStatusPass) {
  std::vector<qmStatusBarRecord> written;
  bool down = true;
  int reads = 0;
  qmStatusBarState state([&](const qmStatusBarRecord& r) { written.push_back(r); },
                         [&] { ++reads; return down; });
  qmStatusViewFacts facts = MainDocRulesCrlfFile();
  // Three caret moves of one pass, then its idle flush: one read, and the field shows it.
  for (const wchar_t* position : {L"Ln 1, Col 2", L"Ln 1, Col 3", L"Ln 1, Col 4"}) {
    facts.positionText = position;
    qmFillStatusRecord(facts, !state.Pending()[qmSB_CAPS].empty(), state.Pending());
    state.LeaveCapsToNextUse();
  }
  EXPECT_EQ(reads, 0);
  EXPECT_TRUE(state.FlushOnIdle());
  EXPECT_EQ(reads, 1);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written.back()[qmSB_CAPS], wxT("CAP"));
  EXPECT_EQ(written.back()[qmSB_POSITION], wxT("Ln 1, Col 4, C0"));
  // Idle events and a message with no fill read nothing.
  EXPECT_FALSE(state.FlushOnIdle());
  state.Pending()[qmSB_MESSAGE] = wxT("hint");
  state.WritePending();
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(written.back()[qmSB_CAPS], wxT("CAP"));

  // Caps Lock released: a fill keeps the field's text until the pass's message write reads the
  // state; the idle flush after it has nothing left to read.
  down = false;
  qmFillStatusRecord(facts, !state.Pending()[qmSB_CAPS].empty(), state.Pending());
  state.LeaveCapsToNextUse();
  EXPECT_EQ(state.Pending()[qmSB_CAPS], wxT("CAP"));
  state.WritePending();
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(written.back()[qmSB_CAPS], wxT(""));
  EXPECT_TRUE(state.FlushOnIdle());
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(written.back()[qmSB_CAPS], wxT(""));

  // No view: the record written at once carries the state read for it.
  down = true;
  qmFillEmptyStatusRecord(false, state.Pending());
  state.LeaveCapsToNextUse();
  state.WritePending();
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(written.back()[qmSB_CAPS], wxT("CAP"));
  EXPECT_EQ(written.back()[qmSB_MESSAGE], wxT("For Help, press F1"));
}

TEST(MainDocRules, FieldWidthsFromTheTexts) {
  auto measure = [](const wxString& text) { return static_cast<int>(text.length()) * 7; };
  qmStatusBarRecord shown;
  shown[qmSB_MESSAGE] = wxT("For Help, press F1");
  std::array<int, qmSB_FIELD_COUNT> w = qmStatusFieldSizes(shown, measure, 16);
  EXPECT_EQ(w[qmSB_MESSAGE], -1);
  EXPECT_EQ(w[qmSB_CARETS], 0);  // empty carets field disappears
  EXPECT_EQ(w[qmSB_GAP], 28);
  EXPECT_EQ(w[qmSB_READONLY], 60);
  for (int i : {1, 3, 4, 5, 6, 7, 10}) EXPECT_EQ(w[i], 60) << i;

  shown[qmSB_EOL] = wxT("LF");                     // 14 + 20: still 60
  shown[qmSB_ENCODING] = wxT("UTF-8");             // 35 + 20 + 16 = 71
  shown[qmSB_SYNTAX] = wxT("No Highlighting");     // 105 + 20 + 16
  shown[qmSB_READONLY] = wxT("R/W");               // 21 + 20 + 5: kept below 60
  shown[qmSB_CARETS] = wxT("2 active carets");     // 105 + 20
  shown[qmSB_SIZE] = wxT("Size: 1234   Sel: 12");  // 140 + 20
  w = qmStatusFieldSizes(shown, measure, 16);
  EXPECT_EQ(w[qmSB_EOL], 60);
  EXPECT_EQ(w[qmSB_ENCODING], 71);
  EXPECT_EQ(w[qmSB_SYNTAX], 141);
  EXPECT_EQ(w[qmSB_READONLY], 46);
  EXPECT_EQ(w[qmSB_CARETS], 125);
  EXPECT_EQ(w[qmSB_SIZE], 160);
}

// The widths kept from one layout of the bar to the next: a layout measures only the texts the
// last one and it have not measured, in the same font.
TEST(MainDocRules, StatusTextWidthsMeasureOnlyNewTexts) {
  std::vector<wxString> measured;
  const auto measure = [&](int perChar) {
    return [&measured, perChar](const wxString& text) {
      measured.push_back(text);
      return static_cast<int>(text.length()) * perChar;
    };
  };
  struct Layout {
    const char* name;
    const char* font;
    std::vector<const char*> texts;
    std::vector<const char*> measuredNow;
  } const layouts[] = {
      {"the first layout measures every text", "Sans 9", {"Ln 1, Col 1", "UTF-8", "R/W"}, {"Ln 1, Col 1", "UTF-8", "R/W"}},
      {"the same texts again: none", "Sans 9", {"Ln 1, Col 1", "UTF-8", "R/W"}, {}},
      {"a caret move: only the position", "Sans 9", {"Ln 2, Col 1", "UTF-8", "R/W"}, {"Ln 2, Col 1"}},
      {"a text shown twice is measured once", "Sans 9", {"Ln 3, Col 1", "Ln 3, Col 1", "R/W"}, {"Ln 3, Col 1"}},
      {"a text from two layouts ago is measured again", "Sans 9", {"Ln 3, Col 1", "UTF-8"}, {"UTF-8"}},
      {"another font measures every text", "Sans 12", {"Ln 3, Col 1", "UTF-8"}, {"Ln 3, Col 1", "UTF-8"}},
  };
  qmStatusTextWidths widths;
  unsigned count = 0;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    measured.clear();
    const int perChar = std::string(layout.font) == "Sans 9" ? 7 : 9;
    widths.Begin(layout.font, measure(perChar));
    for (const char* text : layout.texts)
      EXPECT_EQ(widths.Width(text), static_cast<int>(strlen(text)) * perChar) << text;
    EXPECT_EQ(measured, std::vector<wxString>(layout.measuredNow.begin(), layout.measuredNow.end()));
    count += layout.measuredNow.size();
    EXPECT_EQ(widths.MeasureCount(), count);
  }
}

TEST(MainDocRules, XmlParseDecision) {
  struct Row {
    bool autoParse, isXml, hasCache, cacheFlag, force;
    qmXmlAction action;
  } rows[] = {
      {false, true, false, false, false, qmXML_CLEAR},  // auto-parse off, no cache
      {true, false, true, true, false, qmXML_CLEAR},    // not XML, flagged cache
      {true, false, true, false, false, qmXML_NONE},    // not XML, plain cache kept
      {true, false, true, false, true, qmXML_PARSE},    // ... unless forced
      {true, true, false, false, false, qmXML_PARSE},   // XML without cache
      {true, true, true, false, false, qmXML_NONE},     // XML with cache
      {true, true, true, true, true, qmXML_PARSE},      // forced
  };
  for (const Row& r : rows) {
    qmXmlFacts facts{r.autoParse, r.isXml, r.hasCache, r.cacheFlag};
    EXPECT_EQ(qmXmlParseDecision(facts, r.force), r.action)
        << r.autoParse << r.isXml << r.hasCache << r.cacheFlag << r.force;
  }
}

class MainDocRulesFakeQueue : public qmParseRequestQueue {
 public:
  std::vector<long long> live;
  std::vector<wxString> requested, requesters;
  int abortAll = 0;
  std::vector<long long> aborted;
  bool IsRunningOrQueued(long long op) override {
    for (long long l : live)
      if (l == op) return true;
    return false;
  }
  void AbortAll() override {
    ++abortAll;
    live.clear();
  }
  void Abort(long long op) override { aborted.push_back(op); }
  long long Parse(const wxString& path, const wxString& requester) override {
    requested.push_back(path);
    requesters.push_back(requester);
    live.push_back(next);
    return next++;
  }
  long long next = 1;
};

TEST(MainDocRules, ParseRequestsOnePerFile) {
  MainDocRulesFakeQueue queue;
  qmParseRequests requests(wxT("req-1"));
  EXPECT_TRUE(requests.Request(queue, wxT("/a")));
  EXPECT_FALSE(requests.Request(queue, wxT("/a")));  // still queued: no second request
  EXPECT_EQ(queue.requested.size(), 1u);
  EXPECT_EQ(queue.requesters[0], wxT("req-1"));

  EXPECT_TRUE(requests.Request(queue, wxT("/b")));  // another file aborts the first
  EXPECT_EQ(queue.abortAll, 2);
  EXPECT_EQ(queue.live, std::vector<long long>{2});

  // /a's request is no longer running: asking again starts a new one.
  EXPECT_TRUE(requests.Request(queue, wxT("/a")));
  EXPECT_EQ(queue.requested.size(), 3u);

  requests.Abort(queue, wxT("/a"));
  EXPECT_EQ(queue.aborted, std::vector<long long>{3});
  EXPECT_FALSE(requests.Has(wxT("/a")));
  requests.Abort(queue, wxT("/b"));  // finished: removed without an abort
  EXPECT_EQ(queue.aborted.size(), 1u);
  EXPECT_FALSE(requests.Has(wxT("/b")));
  requests.Abort(queue, wxT("/never"));
}

// Requests held wait in the order made, each once; an abort takes one out; the release hands
// them to the queue as if they were made then (each new file aborting the ones before).
TEST(MainDocRules, HeldParseRequestsWaitAndGoInTheirOrder) {
  struct Row {
    const char* what;
    std::vector<std::string> steps;  // "+/a" request, "-/a" abort
    std::vector<std::string> waiting;
    std::vector<wxString> requested;  // by the queue, at the release
    std::vector<long long> live;      // after the release
  } rows[] = {
      {"none", {}, {}, {}, {}},
      {"one", {"+/a"}, {"/a"}, {wxT("/a")}, {1}},
      {"asked twice", {"+/a", "+/a"}, {"/a"}, {wxT("/a")}, {1}},
      {"two in order", {"+/b", "+/a"}, {"/b", "/a"}, {wxT("/b"), wxT("/a")}, {2}},
      {"first aborted", {"+/a", "+/b", "-/a"}, {"/b"}, {wxT("/b")}, {1}},
      {"aborted, asked again", {"+/a", "+/b", "-/a", "+/a"}, {"/b", "/a"}, {wxT("/b"), wxT("/a")}, {2}},
      {"all aborted", {"+/a", "-/a", "-/never"}, {}, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    MainDocRulesFakeQueue queue;
    qmParseRequests requests(wxT("req-1"));
    requests.Hold();
    EXPECT_TRUE(requests.Held());
    for (const std::string& step : r.steps) {
      const wxString path = wxString::FromUTF8(step.substr(1));
      if (step[0] == '+') {
        const bool fresh = !requests.Has(path);
        EXPECT_EQ(requests.Request(queue, path), fresh) << step;
      } else {
        requests.Abort(queue, path);
      }
    }
    // Nothing reached the queue while held.
    EXPECT_TRUE(queue.requested.empty());
    EXPECT_EQ(queue.abortAll, 0);
    EXPECT_TRUE(queue.aborted.empty());
    for (const char* path : {"/a", "/b"}) {
      const bool waits = std::find(r.waiting.begin(), r.waiting.end(), path) != r.waiting.end();
      EXPECT_EQ(requests.Has(wxString::FromUTF8(path)), waits) << path;
    }
    requests.Release(queue);
    EXPECT_FALSE(requests.Held());
    EXPECT_EQ(queue.requested, r.requested);
    EXPECT_EQ(queue.abortAll, static_cast<int>(r.requested.size()));
    EXPECT_EQ(queue.live, r.live);
    if (!r.requested.empty()) EXPECT_EQ(requests.Operation(r.requested.back()), r.live.back());
    // Released, requests go straight to the queue again.
    EXPECT_TRUE(requests.Request(queue, wxT("/c")));
    EXPECT_EQ(queue.requested.back(), wxT("/c"));
  }
}

TEST(MainDocRules, SaveAllAndAutoSaveChoose) {
  struct Row {
    const char* what;
    qmSaveFacts doc;
    bool newFiles, remoteFiles;
    bool saveAll, autoSave;
  } rows[] = {
      {"modified local", {true, false, false, true}, true, false, true, true},
      {"unmodified", {false, false, false, true}, true, true, false, false},
      {"save under way", {true, false, false, false}, true, true, false, false},
      {"untitled, new files on", {true, true, false, true}, true, false, true, true},
      {"untitled, new files off", {true, true, false, true}, false, false, true, false},
      {"remote, remote off", {true, false, true, true}, true, false, true, false},
      {"remote, remote on", {true, false, true, true}, true, true, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(qmSaveAllTakes(r.doc), r.saveAll);
    EXPECT_EQ(qmAutoSaveTakes(r.doc, r.newFiles, r.remoteFiles), r.autoSave);
  }
}

}  // namespace
