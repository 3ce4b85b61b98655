// The compare run against a headless tab: the order of its events, its result codes, its size
// limits, and stopping and joining it while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>

#include "../EngineTestHelpers.h"
#include "MainTextWrapper.h"
#include "QmTest.h"
#include "TextFile.h"
#include "twCompareRun.h"
#include "twCompareSession.h"
#include "twEvents.h"
#include "twSessionEncodings.h"
#include "twSidePreload.h"
#include "twxResult.h"

namespace {

// A tab without windows: records the run's events and acknowledges the handshakes, taking the
// new result lists on INIT_ALL as the session tab does.
struct FakeTab : wxEvtHandler {
  std::vector<std::string> acknowledged;  // handshakes and the completion, in order
  std::vector<int> goStates;
  std::vector<int> cursor;
  std::shared_ptr<twCompareRun> run;
  std::unique_ptr<twxResult> list12, list23;
  int code = -1;
  wxString message;
  bool completed = false;

  FakeTab() {
    Bind(twxEVT_INIT_ALL, [this](kor::korCommandEvent& e) {
      acknowledged.push_back("INIT_ALL");
      if (run) {
        list12 = run->TakeResult12();
        list23 = run->TakeResult23();
      }
      twAcknowledgeRunEvent(e);
    });
    Bind(twxEVT_ENABLE_BUT, [this](kor::korCommandEvent& e) {
      acknowledged.push_back("ENABLE_BUT");
      twAcknowledgeRunEvent(e);
    });
    Bind(twxEVT_TEXT_REFRESH, [this](kor::korCommandEvent& e) {
      acknowledged.push_back("TEXT_REFRESH");
      twAcknowledgeRunEvent(e);
    });
    Bind(twxEVT_ENABLE_GO_BUTTON, [this](kor::korCommandEvent& e) { goStates.push_back(e.GetInt()); });
    Bind(twxEVT_CURSOR_STATE, [this](kor::korCommandEvent& e) { cursor.push_back(e.GetInt()); });
    Bind(twxEVT_THREAD_COMPLETED_EVENT, [this](kor::korCommandEvent& e) {
      acknowledged.push_back("THREAD_COMPLETED");
      code = e.GetInt();
      message = e.GetString();
      completed = true;
    });
  }
};

// Two sides of a session with their files and result model.
template <class SessionType = twBasicSession>
struct SessionOf {
  SessionType session;
  std::unique_ptr<CTextFile> f1, f2;
  CMainTextWrapper facade{&session};
  FakeTab tab;

  void Files(const std::string& p1, const std::string& p2) {
    f1.reset(new CTextFile(&session, 1, p1, 1));
    f2.reset(new CTextFile(&session, 2, p2, 1));
    f1->SetFormatCode(2);
    f2->SetFormatCode(2);
  }
  twRunSetup Setup(bool side2 = true) {
    twRunSetup s;
    s.session = &session;
    s.tab = &tab;
    s.facade = &facade;
    s.files[0] = f1.get();
    s.files[1] = f2.get();
    s.sideSet[0] = true;
    s.sideSet[1] = side2;
    return s;
  }
  // Runs to completion; false when the run did not end in time.
  bool Run(const twRunSetup& setup) {
    tab.run = twCompareRun::Create(setup);
    if (!tab.run->Start()) return false;
    const bool ended = qmtest::RunLoopUntil([this] { return tab.completed; }, std::chrono::milliseconds(60000));
    tab.run->StopAndJoin();
    return ended;
  }
};

using Session = SessionOf<>;

// A session whose compare font is a Japanese one: its ANSI sides take the code page's converter.
struct JapaneseFontSession : twBasicSession {
  int GetCodePageByFont(int) const override { return 932; }
};

std::string Dir() { return qmtest::MakeTempDir("run"); }

}  // namespace

TEST(CompareRun, EventOrderAndResult) {
  Session s;
  const std::string d = Dir();
  qmtest::WriteFile(d + "/a", "one\ntwo\nthree\n");
  qmtest::WriteFile(d + "/b", "one\nTWO\nthree\nfour\n");
  s.Files(d + "/a", d + "/b");
  ASSERT_TRUE(s.Run(s.Setup()));
  EXPECT_EQ(s.tab.acknowledged,
            (std::vector<std::string>{"INIT_ALL", "ENABLE_BUT", "TEXT_REFRESH", "THREAD_COMPLETED"}));
  EXPECT_EQ(s.tab.code, twRUN_FINISHED);
  EXPECT_EQ(s.tab.goStates, (std::vector<int>{twGO_RUNNING, twGO_COMPARED}));
  EXPECT_EQ(s.tab.cursor, (std::vector<int>{twCURSOR_BUSY, twCURSOR_NORMAL}));
  ASSERT_TRUE(s.tab.list12);
  EXPECT_EQ(s.tab.list12->GetCounter(), 2);  // line 2 changed, line 4 added
  EXPECT_EQ(s.tab.run->ConversionJobs(), 2);
  EXPECT_EQ(s.facade.GetRealCount(1), 4);
}

TEST(CompareRun, ResultCodesAndOneSide) {
  const std::string d = Dir();
  qmtest::WriteFile(d + "/a", "a\nb\nc\n");
  qmtest::WriteFile(d + "/b", "a\nx\nc\ny\n");
  {  // Out of memory while the result grows.
    Session s;
    s.Files(d + "/a", d + "/b");
    twRunSetup setup = s.Setup();
    setup.failAppends = 1;
    ASSERT_TRUE(s.Run(setup));
    EXPECT_EQ(s.tab.code, twRUN_NO_MEMORY);
    EXPECT_EQ(s.tab.goStates.back(), twGO_READY);
  }
  {  // Stopped: ends with code 2 and no result.
    Session s;
    s.Files(d + "/a", d + "/b");
    s.session.m_bStop = true;
    ASSERT_TRUE(s.Run(s.Setup()));
    EXPECT_EQ(s.tab.code, twRUN_FAILED);
    EXPECT_TRUE(s.tab.run->WasStopped());
    EXPECT_FALSE(s.tab.list12);
  }
  {  // Only side 1 set: one conversion job, pair 1-2 holds one empty entry.
    Session s;
    s.Files(d + "/a", d + "/b");
    ASSERT_TRUE(s.Run(s.Setup(false)));
    EXPECT_EQ(s.tab.code, twRUN_FINISHED);
    EXPECT_EQ(s.tab.run->ConversionJobs(), 1);
    EXPECT_EQ(s.tab.run->DoneCell(1), 0);
    ASSERT_TRUE(s.tab.list12);
    EXPECT_EQ(s.tab.list12->GetCounter(), 1);
    change_info e;
    s.tab.list12->Reset();
    ASSERT_TRUE(s.tab.list12->GetCurrentResult(e));
    EXPECT_EQ(e.letter, 0);
  }
  {  // After a load: nothing compared, Abort never shown.
    Session s;
    s.Files(d + "/a", d + "/b");
    twRunSetup setup = s.Setup();
    setup.afterLoad = true;
    ASSERT_TRUE(s.Run(setup));
    EXPECT_EQ(s.tab.code, twRUN_FINISHED);
    for (int state : s.tab.goStates) EXPECT_NE(state, twGO_RUNNING);
    ASSERT_TRUE(s.tab.list12);
    EXPECT_EQ(s.tab.list12->GetCounter(), 0);
  }
  {  // A side that cannot be read fails the run and names the file.
    Session s;
    s.Files(d + "/a", d + "/missing");
    ASSERT_TRUE(s.Run(s.Setup()));
    EXPECT_EQ(s.tab.code, twRUN_FAILED);
    EXPECT_NE(s.tab.message.Find("missing"), wxNOT_FOUND) << s.tab.message;
  }
}

TEST(CompareRun, SizeLimits) {
  const std::string d = Dir();
  // The made file stands on the side named, the other side holding a small file or, for
  // "both", a copy of it; a refusal names the first side over a limit. The second side's lines
  // are counted while the first side's are, so a first side over a limit must still be the
  // one named, and a second side over one must still be refused.
  enum { kFirst = 1, kSecond = 2, kBoth = 3 };
  struct Case {
    const char* name;
    std::vector<std::string> make;  // the command that makes the file
    int side;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"bytes_over", {"truncate", "-s", "26214401"}, kSecond, true},
      {"lines_over", {"seq", "100001"}, kSecond, true},
      {"bytes_at", {"truncate", "-s", "26214400"}, kSecond, false},
      {"lines_at", {"seq", "100000"}, kSecond, false},
      {"first_bytes_over", {"truncate", "-s", "26214401"}, kFirst, true},
      {"first_lines_over", {"seq", "100001"}, kFirst, true},
      {"first_lines_at", {"seq", "100000"}, kFirst, false},
      {"both_lines_over", {"seq", "100001"}, kBoth, true},
      {"both_lines_at", {"seq", "100000"}, kBoth, false},
  };
  qmtest::WriteFile(d + "/small", "1\n2\n");
  for (const Case& c : cases) {
    const std::string p = d + "/" + c.name;
    std::vector<std::string> argv = c.make;
    if (argv[0] == "truncate") {
      argv.push_back(p);
      ASSERT_EQ(qmtest::Run(argv).exitCode, 0);
    } else {
      qmtest::WriteFile(p, qmtest::Run(argv).out);
    }
    std::string other = d + "/small";
    if (c.side == kBoth) {
      other = p + ".copy";
      ASSERT_EQ(qmtest::Run({"cp", p, other}).exitCode, 0);
    }
    Session s;
    if (c.side == kSecond) s.Files(d + "/small", p);
    else s.Files(p, other);
    ASSERT_TRUE(s.Run(s.Setup())) << c.name;
    if (c.refused) {
      EXPECT_EQ(s.tab.code, twRUN_FAILED) << c.name;
      EXPECT_NE(s.tab.message.Find(wxString(c.name)), wxNOT_FOUND) << c.name << ": " << s.tab.message;
      EXPECT_EQ(s.tab.message.Find(".copy"), wxNOT_FOUND) << c.name << ": " << s.tab.message;
      EXPECT_EQ(s.tab.goStates.back(), twGO_READY) << c.name;
      EXPECT_EQ(s.tab.acknowledged.front(), "ENABLE_BUT") << c.name;  // the controls come back
    } else {
      EXPECT_EQ(s.tab.code, twRUN_FINISHED) << c.name << ": " << s.tab.message;
      EXPECT_EQ(s.f1->GetReadLinesCount(nullptr), c.side == kSecond ? 2u : 100000u) << c.name;
      EXPECT_EQ(s.f2->GetReadLinesCount(nullptr), c.side == kFirst ? 2u : c.make[0] == "seq" ? 100000u : 1u)
          << c.name;
    }
  }
}

TEST(CompareRun, StopAndJoinMidRunIsPrompt) {
  const std::string d = Dir();
  // Two files near the limits that differ on every third line.
  std::string a, b;
  const std::string pad(240, 'x');
  for (int i = 0; i < 100000; ++i) {
    a += std::to_string(i) + pad + "\n";
    b += std::to_string(i % 3 ? i : -i) + pad + "\n";
  }
  qmtest::WriteFile(d + "/a", a);
  qmtest::WriteFile(d + "/b", b);
  for (int delayMs : {0, 50, 200}) {
    Session s;
    s.Files(d + "/a", d + "/b");
    s.tab.run = twCompareRun::Create(s.Setup());
    ASSERT_TRUE(s.tab.run->Start());
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(delayMs));
    const auto t0 = std::chrono::steady_clock::now();
    s.session.m_bStop = true;  // the tab marks its session stopped, then lets the run go
    s.tab.run->StopAndJoin();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(seconds, 1.0) << delayMs;
    EXPECT_TRUE(s.tab.run->IsGone());
    EXPECT_TRUE(s.tab.run->IsFinished());  // the worker and its jobs are joined
  }
}

// Both sides loaded at once: the lines of the second that equal a line of the first at about
// the same place hold its text (the second side's load follows the first's lines across the
// table's chunks as they are made), and every line reads its own bytes, also after the second
// side alone is loaded again.
TEST(CompareRun, EqualLinesLoadedAtOnceShareTheirTexts) {
  const std::string d = Dir();
  constexpr int kLines = 70000;
  std::string a, b;
  std::vector<std::string> lines1, lines2;
  std::vector<bool> same2;  // the second side's line is one of the first's, unchanged
  for (int i = 1; i <= kLines; ++i) {
    lines1.push_back("line " + std::to_string(i) + std::string(i % 13, '.'));
    a += lines1.back() + "\n";
    if (i >= 1000 && i < 1050) continue;  // dropped
    const bool changed = i % 50 == 0;
    lines2.push_back(changed ? lines1.back() + " changed" : lines1.back());
    same2.push_back(!changed);
    if (i == 30000)
      for (int k = 0; k < 10; ++k) {
        lines2.push_back("added " + std::to_string(k));
        same2.push_back(false);
      }
  }
  for (const std::string& l : lines2) b += l + "\n";
  qmtest::WriteFile(d + "/a", a);
  qmtest::WriteFile(d + "/b", b);
  auto shown = [](CMainTextWrapper& f, int slot, int64_t line) {
    const char* t = f.GetLine(slot, line, 1);
    std::string s(t ? t : "", t ? static_cast<size_t>(f.GetLength(slot, line, 1)) : 0);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  };
  Session s;
  s.Files(d + "/a", d + "/b");
  ASSERT_TRUE(s.Run(s.Setup()));
  ASSERT_EQ(s.tab.code, twRUN_FINISHED) << s.tab.message;
  const twLineTable& t1 = *s.facade.GetLineTableNew(0);
  const twLineTable& t2 = *s.facade.GetLineTableNew(1);
  ASSERT_EQ(t2.Size(), lines2.size() + 1);  // the head and the file's lines
  for (size_t j = 1; j <= lines2.size(); ++j) {
    ASSERT_EQ(shown(s.facade, 1, static_cast<int64_t>(j)), lines2[j - 1]) << j;
    ASSERT_EQ((t2[j].flags & twLINE_SHARED) != 0, same2[j - 1]) << j;
  }
  size_t shared1 = 0;
  for (size_t i = 1; i <= lines1.size(); ++i) {
    ASSERT_EQ(shown(s.facade, 0, static_cast<int64_t>(i)), lines1[i - 1]) << i;
    shared1 += (t1[i].flags & twLINE_SHARED) != 0;
  }
  EXPECT_EQ(shared1, static_cast<size_t>(std::count(same2.begin(), same2.end(), true)));

  // The second side alone again, from a file that now differs on every line: it takes texts
  // of its own, and the first side's lines read as before.
  std::string b2;
  for (const std::string& l : lines2) b2 += l + "!\n";
  qmtest::WriteFile(d + "/b", b2);
  s.f2.reset(new CTextFile(&s.session, 2, d + "/b", 1));
  s.f2->SetFormatCode(2);
  s.facade.ResetConvertToUTF8(1);
  s.tab.completed = false;
  ASSERT_TRUE(s.Run(s.Setup()));
  ASSERT_EQ(s.tab.code, twRUN_FINISHED) << s.tab.message;
  for (size_t j = 1; j <= lines2.size(); ++j)
    ASSERT_EQ(shown(s.facade, 1, static_cast<int64_t>(j)), lines2[j - 1] + "!") << j;
  for (size_t i = 1; i <= lines1.size(); ++i)
    ASSERT_EQ(shown(s.facade, 0, static_cast<int64_t>(i)), lines1[i - 1]) << i;
}

// Sides of very different lengths loaded at once: the second side's lines go on looking for
// partners after the first side's lines have all been made, and look only among those made.
TEST(CompareRun, SharingLoadsKeepToTheLinesTheFirstSideMade) {
  const std::string d = Dir();
  struct Case {
    int lines1, lines2;
  };
  for (const Case c : {Case{5, 70000}, Case{40000, 70000}, Case{70000, 5}}) {
    std::string a, b;
    std::vector<std::string> lines2;
    for (int i = 1; i <= c.lines1; ++i) a += "first side's line number " + std::to_string(i) + "\n";
    for (int i = 1; i <= c.lines2; ++i) {
      // Every fifth line is one of the first side's, at its place, while it has one.
      lines2.push_back(i % 5 == 0 && i <= c.lines1 ? "first side's line number " + std::to_string(i)
                                                   : "second side's own line " + std::to_string(i));
      b += lines2.back() + "\n";
    }
    qmtest::WriteFile(d + "/a", a);
    qmtest::WriteFile(d + "/b", b);
    Session s;
    s.Files(d + "/a", d + "/b");
    ASSERT_TRUE(s.Run(s.Setup())) << c.lines1 << "/" << c.lines2;
    ASSERT_EQ(s.tab.code, twRUN_FINISHED) << s.tab.message;
    for (size_t j = 1; j <= lines2.size(); ++j) {
      const char* t = s.facade.GetLine(1, static_cast<int64_t>(j), 1);
      ASSERT_TRUE(t) << j;
      std::string shown(t, static_cast<size_t>(s.facade.GetLength(1, static_cast<int64_t>(j), 1)));
      if (!shown.empty() && shown.back() == '\n') shown.pop_back();
      ASSERT_EQ(shown, lines2[j - 1]) << c.lines1 << "/" << c.lines2 << " line " << j;
    }
  }
}

// The start's files read ahead: a run takes the counts and the loaded sides when its files are
// the ones read, unchanged, with the formats it chose, in a session that loads them alike, and
// ends with the same model as a run that read them itself (texts, lengths, line ends, tabs,
// shared texts, the byte-order mark and the dates noted); any other run reads its files itself.
namespace {
enum ReadAheadChange { kNone, kRewritten, kTouched, kOtherCode, kOtherFile };
struct ReadAheadCase {
  const char* name;
  std::string second;  // the second file's bytes
  ReadAheadChange change;  // what happens after the files were read ahead
  bool taken;
  int code = -1;  // the format the sides are detected in, when the case is about it
};

std::string LineOf(CMainTextWrapper& f, int slot, int64_t line) {
  const LineTableItem* e = f.GetLineDataOnly(slot, line, 1);
  if (!e) return "(none)";
  return std::string(e->Text() ? e->Text() : "", e->length) + "|" + std::to_string(e->flags) + "|" +
         std::to_string(e->tabs);
}

template <class RunSession>
void CheckReadAhead(const std::string& d, const std::string& first, const ReadAheadCase& c) {
  const std::string p1 = d + "/" + c.name + ".1", p2 = d + "/" + c.name + ".2";
  qmtest::WriteFile(p1, first);
  qmtest::WriteFile(p2, c.second);
  std::shared_ptr<twSidePreload> ahead = twSidePreload::Start(p1, p2);
  ASSERT_TRUE(ahead) << c.name;
  ahead->Wait();
  std::string runSecond = p2;
  if (c.change == kRewritten) qmtest::WriteFile(p2, c.second + "the last line\n");
  if (c.change == kTouched) {
    // The same bytes written again: the file may have changed between the reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    qmtest::WriteFile(p2, c.second);
  }
  if (c.change == kOtherFile) {
    runSecond = p2 + ".copy";
    qmtest::WriteFile(runSecond, c.second);
  }
  // The run's own reading of the files as they are now, for what the model must hold.
  Session plain;
  plain.Files(p1, runSecond);
  for (CTextFile* f : {plain.f1.get(), plain.f2.get()}) f->SetFormatCode(twSideEncoding(f, -1));
  ASSERT_TRUE(plain.Run(plain.Setup())) << c.name;
  ASSERT_EQ(plain.tab.code, twRUN_FINISHED) << c.name << ": " << plain.tab.message;
  SessionOf<RunSession> s;
  s.Files(p1, runSecond);
  for (CTextFile* f : {s.f1.get(), s.f2.get()}) f->SetFormatCode(twSideEncoding(f, -1));
  if (c.code >= 0) EXPECT_EQ(s.f1->GetFormatCode(), c.code) << c.name;
  if (c.change == kOtherCode) s.f2->SetFormatCode(s.f2->GetFormatCode() == twENC_UTF8 ? twENC_MAC : twENC_UTF8);
  twRunSetup setup = s.Setup();
  setup.preload = ahead;
  ahead.reset();
  ASSERT_TRUE(s.Run(setup)) << c.name;
  ASSERT_EQ(s.tab.code, twRUN_FINISHED) << c.name << ": " << s.tab.message;
  EXPECT_EQ(s.tab.run->ConversionJobs(), c.taken ? 0 : 2) << c.name;
  EXPECT_EQ(s.tab.run->Setup().preload, nullptr) << c.name;  // let go once the sides are in
  if (c.change == kOtherCode) return;  // read in another format than the plain run's
  EXPECT_EQ(s.session.m_nDateChecks.load(), plain.session.m_nDateChecks.load()) << c.name;
  for (int slot = 0; slot < 2; ++slot) {
    ASSERT_EQ(s.facade.GetRealCount(slot), plain.facade.GetRealCount(slot)) << c.name << " " << slot;
    ASSERT_EQ(s.facade.GetModel()->GetBOM(slot), plain.facade.GetModel()->GetBOM(slot)) << c.name;
    for (int64_t line = 1; line <= s.facade.GetRealCount(slot); ++line)
      ASSERT_EQ(LineOf(s.facade, slot, line), LineOf(plain.facade, slot, line)) << c.name << " " << line;
  }
  ASSERT_TRUE(s.tab.list12 && plain.tab.list12);
  EXPECT_EQ(s.tab.list12->GetCounter(), plain.tab.list12->GetCounter()) << c.name;
  if (c.change == kRewritten) {
    // The rewritten file was read anew: its added line is in the model.
    EXPECT_EQ(LineOf(s.facade, 1, s.facade.GetRealCount(1)), "the last line\n|64|0") << c.name;
  } else {
    EXPECT_EQ(s.tab.list12->GetCounter(), 2) << c.name;  // the changed and the added lines
  }
}
}  // namespace

TEST(CompareRun, SidesReadAheadAreTakenOnlyForTheSameFiles) {
  const std::string d = Dir();
  // Files nobody here wrote: a system header and an edited copy of it (a line changed, one
  // added with a tab, CR LF line ends in a stretch, a UTF-8 mark before the first line), and
  // a licence text with CR LF line ends (an ANSI side).
  const std::string header = qmtest::ReadFile("/usr/include/stdio.h");
  ASSERT_GT(header.size(), 10000u);
  std::string edited = header;
  edited.replace(edited.find("#define"), 7, "#define\t/* edited */");
  edited.insert(edited.find('\n', edited.size() / 2) + 1, "\tadded line\r\nsecond added\r\n");
  std::string licence;
  for (char ch : qmtest::ReadFile("/usr/share/common-licenses/GPL-2")) {
    if (ch == '\n') licence += '\r';
    licence += ch;
  }
  std::string licenceEdited = licence;
  licenceEdited.replace(licenceEdited.find("GNU"), 3, "GNU edited");
  licenceEdited.insert(licenceEdited.find('\n', licenceEdited.size() / 2) + 1, "an added line\r\n");
  const std::vector<ReadAheadCase> cases = {
      {"same", edited, kNone, true},
      {"utf8_mark", "\xEF\xBB\xBF" + edited, kNone, true},
      {"rewritten", edited, kRewritten, false},
      {"touched", edited, kTouched, false},
      {"other_code", edited, kOtherCode, false},
      {"other_file", edited, kOtherFile, false},
      {"crlf", licenceEdited, kNone, true, twENC_ANSI},
  };
  for (const ReadAheadCase& c : cases)
    CheckReadAhead<twBasicSession>(d, c.name == std::string("crlf") ? licence : header, c);
  // ANSI sides are read through the code page of a Japanese compare font: not alike.
  CheckReadAhead<JapaneseFontSession>(d, licence, {"crlf_japanese_font", licenceEdited, kNone, false, twENC_ANSI});
}

// Read ahead and over a limit: the count read ahead refuses the run as the run's own count
// would, naming the file; nothing was loaded for it.
TEST(CompareRun, SidesReadAheadOverTheLineLimitAreRefused) {
  const std::string d = Dir();
  qmtest::WriteFile(d + "/small", "1\n2\n");
  qmtest::WriteFile(d + "/lines_over", qmtest::Run({"seq", "100001"}).out);
  Session s;
  s.Files(d + "/small", d + "/lines_over");
  std::shared_ptr<twSidePreload> ahead = twSidePreload::Start(d + "/small", d + "/lines_over");
  ahead->Wait();
  // The file's own count is not read again: a count given is the one checked.
  EXPECT_TRUE(ahead->GiveLinesCount(1, *s.f2));
  EXPECT_EQ(s.f2->GetReadLinesCount(nullptr), 100001u);
  s.f2.reset(new CTextFile(&s.session, 2, d + "/lines_over", 1));
  s.f2->SetFormatCode(2);
  twRunSetup setup = s.Setup();
  setup.preload = ahead;
  ASSERT_TRUE(s.Run(setup));
  EXPECT_EQ(s.tab.code, twRUN_FAILED);
  EXPECT_NE(s.tab.message.Find("lines_over"), wxNOT_FOUND) << s.tab.message;
  EXPECT_EQ(s.facade.GetConvertToUTF8(1), 1);
}

// The start's files compared ahead: a run that takes the sides read ahead takes their pair 1-2
// list too when it was made whole with the run's own ignore options, and ends with what a run
// that read and compared the files itself ends with (every block, every line's difference type
// and text); with other options, options that came too late or none, files changed on disk,
// another format, an after-load run or a failing result the run compares as it always did.
namespace {
enum AheadChange {
  kAheadSame,
  kAheadOtherOptions,
  kAheadLateOptions,
  kAheadNoOptions,
  kAheadRewritten,
  kAheadTouched,
  kAheadOtherCode,
  kAheadAfterLoad,
  kAheadFailAppends,
};
struct AheadCase {
  const char* name;
  stTMSIgnoreOptions ahead;  // the options handed to the work ahead
  stTMSIgnoreOptions run;    // the run's session's
  AheadChange change;
  bool taken;  // the run's list is the one made ahead
};

stTMSIgnoreOptions Options(const std::function<void(stTMSIgnoreOptions&)>& set) {
  stTMSIgnoreOptions o;
  set(o);
  return o;
}

// Every block of a list: both sides' lines, its letter and the lines it treats one by one.
std::vector<std::string> BlocksOf(const twxResult* list) {
  std::vector<std::string> out;
  for (const change_info* p = list ? list->GetList(0) : nullptr; p; p = p->next) {
    std::string b = std::to_string(p->first0) + "-" + std::to_string(p->last0) + " " + std::to_string(p->first1) +
                    "-" + std::to_string(p->last1) + " " + std::string(1, p->letter ? p->letter : '0');
    for (int side = 0; side < 2; ++side)
      for (int32_t k = 0; k < p->Count(side); ++k) b += " " + std::to_string(side) + ":" + std::to_string(p->Lines(side)[k]);
    out.push_back(b);
  }
  return out;
}

// Each line of both sides as the result shows it: its text, flags and difference type.
std::vector<std::string> LinesOf(CMainTextWrapper& f) {
  std::vector<std::string> out;
  for (int slot = 0; slot < 2; ++slot)
    for (int64_t line = 1; line <= f.GetRealCount(slot); ++line)
      out.push_back(LineOf(f, slot, line) + "|" + std::to_string(f.GetDiff(slot, line, 1)));
  return out;
}

// A plain run of the two files with `options`: its code, blocks and lines.
struct PlainResult {
  int code = -1;
  std::vector<std::string> blocks, lines;
};
PlainResult PlainRun(const std::string& p1, const std::string& p2, const stTMSIgnoreOptions& options,
                     bool afterLoad = false) {
  Session plain;
  plain.session.m_IgnoreOptions = options;
  plain.Files(p1, p2);
  for (CTextFile* f : {plain.f1.get(), plain.f2.get()}) f->SetFormatCode(twSideEncoding(f, -1));
  twRunSetup setup = plain.Setup();
  setup.afterLoad = afterLoad;
  PlainResult r;
  if (!plain.Run(setup)) return r;
  r.code = plain.tab.code;
  r.blocks = BlocksOf(plain.tab.list12.get());
  r.lines = LinesOf(plain.facade);
  return r;
}
}  // namespace

TEST(CompareRun, ComparedAheadGivesThePlainRunsResult) {
  const std::string d = Dir();
  // A system header and an edited copy: a line in capitals, one with spaces put in, blank lines
  // added, a line changed and one added, so that each ignore option below changes the blocks.
  const std::string header = qmtest::ReadFile("/usr/include/stdlib.h");
  ASSERT_GT(header.size(), 10000u);
  std::string edited = header;
  const size_t define = edited.find("#define");
  const size_t defineEnd = edited.find('\n', define);
  for (size_t i = define; i < defineEnd; ++i) edited[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(edited[i])));
  const size_t include = edited.find("#include");
  edited.replace(include, 8, "#  include  ");
  edited.insert(edited.find('\n', edited.size() / 3) + 1, "\n\n");
  edited.insert(edited.find('\n', edited.size() / 2) + 1, "an added line\n");
  edited.replace(edited.rfind("extern"), 6, "EXTERN changed");
  const stTMSIgnoreOptions none;
  const stTMSIgnoreOptions caseAndSpaces = Options([](stTMSIgnoreOptions& o) {
    o.m_bCase = 1;
    o.m_bSpaces = o.m_bTabs = 1;
  });
  const stTMSIgnoreOptions blank = Options([](stTMSIgnoreOptions& o) { o.m_bBlankLines = 1; });
  const stTMSIgnoreOptions firstLines = Options([](stTMSIgnoreOptions& o) { o.m_nFirstLines = 40; });
  const std::vector<AheadCase> cases = {
      {"same", none, none, kAheadSame, true},
      {"same_case_spaces", caseAndSpaces, caseAndSpaces, kAheadSame, true},
      {"same_blank", blank, blank, kAheadSame, true},
      {"run_ignores_case", none, caseAndSpaces, kAheadOtherOptions, false},
      {"run_keeps_case", caseAndSpaces, none, kAheadOtherOptions, false},
      {"run_ignores_blank_lines", none, blank, kAheadOtherOptions, false},
      {"run_ignores_first_lines", blank, firstLines, kAheadOtherOptions, false},
      {"late_options", none, none, kAheadLateOptions, false},
      {"no_options", none, none, kAheadNoOptions, false},
      {"rewritten", none, none, kAheadRewritten, false},
      {"touched", none, none, kAheadTouched, false},
      {"other_code", none, none, kAheadOtherCode, false},
      {"after_load", none, none, kAheadAfterLoad, false},
      {"fail_appends", none, none, kAheadFailAppends, false},
  };
  for (const AheadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p1 = d + "/" + c.name + ".1", p2 = d + "/" + c.name + ".2";
    qmtest::WriteFile(p1, header);
    qmtest::WriteFile(p2, edited);
    std::shared_ptr<twSidePreload> ahead = twSidePreload::Start(p1, p2);
    ASSERT_TRUE(ahead);
    if (c.change != kAheadLateOptions && c.change != kAheadNoOptions) ahead->CompareAhead(c.ahead);
    ahead->Wait();
    // Ready for a run exactly when the options came in time to make the list.
    EXPECT_EQ(ahead->IsComparedAhead(), c.change != kAheadLateOptions && c.change != kAheadNoOptions);
    if (c.change == kAheadLateOptions) ahead->CompareAhead(c.ahead);
    if (c.change == kAheadRewritten) qmtest::WriteFile(p2, edited + "the last line\n");
    if (c.change == kAheadTouched) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      qmtest::WriteFile(p2, edited);
    }
    const PlainResult plain = PlainRun(p1, p2, c.run, c.change == kAheadAfterLoad);
    ASSERT_EQ(plain.code, twRUN_FINISHED);
    if (c.change == kAheadOtherOptions) {
      // The options differ where these files show it: a list taken wrongly would not pass.
      EXPECT_NE(PlainRun(p1, p2, c.ahead).blocks, plain.blocks);
    }
    Session s;
    s.session.m_IgnoreOptions = c.run;
    s.Files(p1, p2);
    for (CTextFile* f : {s.f1.get(), s.f2.get()}) f->SetFormatCode(twSideEncoding(f, -1));
    if (c.change == kAheadOtherCode) s.f2->SetFormatCode(s.f2->GetFormatCode() == twENC_UTF8 ? twENC_MAC : twENC_UTF8);
    twRunSetup setup = s.Setup();
    setup.afterLoad = c.change == kAheadAfterLoad;
    setup.failAppends = c.change == kAheadFailAppends ? 1 : 0;
    setup.preload = ahead;
    ahead.reset();
    ASSERT_TRUE(s.Run(setup));
    EXPECT_EQ(s.tab.run->ComparedAhead(), c.taken);
    EXPECT_EQ(s.tab.acknowledged.back(), "THREAD_COMPLETED");
    if (c.change == kAheadFailAppends) {
      // The test hook still fails the run's own list.
      EXPECT_EQ(s.tab.code, twRUN_NO_MEMORY);
      continue;
    }
    ASSERT_EQ(s.tab.code, twRUN_FINISHED) << s.tab.message;
    EXPECT_EQ(s.tab.acknowledged,
              (std::vector<std::string>{"INIT_ALL", "ENABLE_BUT", "TEXT_REFRESH", "THREAD_COMPLETED"}));
    if (c.change == kAheadOtherCode) continue;  // read in another format than the plain run's
    EXPECT_FALSE(plain.blocks.empty() && c.change != kAheadAfterLoad);
    EXPECT_EQ(BlocksOf(s.tab.list12.get()), plain.blocks);
    EXPECT_EQ(LinesOf(s.facade), plain.lines);
  }
}

// Work ahead that nobody takes any more ends soon: when the preload goes, and when the run that
// waits for it is stopped. The pair's diff takes seconds unstopped (two long random sequences of
// two lines).
TEST(CompareRun, WorkAheadStopsWithThePreloadAndWithTheRun) {
  const std::string d = Dir();
  std::string a, b;
  enginetest::SlowPair(a, b);
  qmtest::WriteFile(d + "/a", a);
  qmtest::WriteFile(d + "/b", b);
  for (const bool byRun : {false, true}) {
    SCOPED_TRACE(byRun ? "run stopped" : "preload dropped");
    std::shared_ptr<twSidePreload> ahead = twSidePreload::Start(d + "/a", d + "/b");
    ASSERT_TRUE(ahead);
    ahead->CompareAhead(stTMSIgnoreOptions());
    EXPECT_FALSE(ahead->IsComparedAhead());  // loading, then comparing for a second or more
    Session s;
    if (byRun) {
      s.Files(d + "/a", d + "/b");
      twRunSetup setup = s.Setup();
      setup.preload = ahead;
      ahead.reset();
      s.tab.run = twCompareRun::Create(setup);
      ASSERT_TRUE(s.tab.run->Start());
    }
    // The loads take a few milliseconds; the diff is under way after them.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto t0 = std::chrono::steady_clock::now();
    if (byRun) {
      s.session.m_bStop = true;
      s.tab.run->StopAndJoin();
      EXPECT_FALSE(s.tab.run->ComparedAhead());
    } else {
      ahead.reset();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(seconds, 0.5);
  }
}
