// The compare engine's long phases report counted progress through the session: each phase
// begins with its total and steps often enough to show every percent, cheaply (a bounded
// number of steps whatever the line count), and a stop request during a phase ends the compare
// within a few thousand lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "MainTextWrapper.h"
#include "QmTest.h"
#include "TextFile.h"
#include "twCompareSession.h"
#include "twxResult.h"

namespace {

// Records every phase: its total, the counts it stepped with and how it ended.
class PhaseLog : public twBasicSession {
 public:
  struct Phase {
    std::string text;
    int64_t total = 0;
    std::vector<int64_t> steps;
    int end = 0;
  };
  std::vector<Phase> phases;
  int stopAfterSteps = -1;  // requests a stop once this many steps were taken in all
  int stepsTaken = 0;

  void BeginPhase(const wxString& text, int64_t total) override {
    phases.push_back(Phase{text.ToStdString(), total, {}, 0});
  }
  bool Step(int64_t count) override {
    if (!phases.empty()) phases.back().steps.push_back(count);
    if (++stepsTaken == stopAfterSteps) m_bStop = true;
    return !IsStopRequested();
  }
  void EndPhase(int status) override {
    if (!phases.empty()) phases.back().end = status;
  }
  const Phase* Find(const std::string& text) const {
    for (const Phase& p : phases)
      if (p.text == text) return &p;
    return nullptr;
  }
};

// Two files of `lines` lines drawn from 2,000 in different random orders: no line is unique
// to a side, so every phase has all lines to work on.
std::string MakePair(int lines) {
  const std::string dir = qmtest::MakeTempDir("progress");
  for (int side = 0; side < 2; ++side) {
    std::mt19937 random(static_cast<unsigned>(side + 1));
    std::string text;
    char line[16];
    for (int i = 0; i < lines; ++i) {
      std::snprintf(line, sizeof line, "%05u line\n", static_cast<unsigned>(random() % 2000));
      text += line;
    }
    qmtest::WriteFile(dir + "/" + std::to_string(side), text);
  }
  return dir;
}

int Compare(PhaseLog& session, const std::string& dir, int* error) {
  CTextFile f1(&session, 1, dir + "/0", 1), f2(&session, 2, dir + "/1", 1);
  f1.SetFormatCode(0);
  f2.SetFormatCode(0);
  CMainTextWrapper facade(&session);
  facade.CreateWrapper(0, 0);
  facade.SetFST(1, 1, 0);
  facade.UTF8_Convertor(0, &f1);
  facade.UTF8_Convertor(1, &f2);
  twxResult list(&session);
  return facade.Compare(0, 1, &list, error);
}

// A phase that ended complete: its counts only grow, stay within its total and pass nearly
// every percent, in a few hundred steps, never one a line.
void ExpectEveryPercentStepped(const PhaseLog::Phase& p) {
  ASSERT_GT(p.total, 0);
  EXPECT_EQ(p.end, twPROGRESS_COMPLETE);
  std::map<int64_t, int> percents;
  for (size_t i = 0; i < p.steps.size(); ++i) {
    if (i) EXPECT_GE(p.steps[i], p.steps[i - 1]);
    EXPECT_LE(p.steps[i], p.total);
    ++percents[p.steps[i] * 100 / p.total];
  }
  EXPECT_GE(percents.size(), 90u);
  EXPECT_LE(p.steps.size(), 300u);
}

}  // namespace

TEST(EngineProgress, LongPhasesStepEveryPercentAndNoMore) {
  const int lines = 40000;
  const std::string dir = MakePair(lines);
  PhaseLog session;
  int error = 0;
  ASSERT_EQ(Compare(session, dir, &error), 1) << error;
  struct Case {
    const char* text;
    int64_t total;  // lines per side, within two; 0: any
  };
  const Case cases[] = {{"Converting file into UTF-8 format", 0},
                        {"Build hash table for left file.", lines},
                        {"Build hash table for right file.", lines},
                        {"Marking unique lines", 2 * lines},
                        {"Comparing files, please wait...", 0},
                        {"Creating result, please wait...", lines}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PhaseLog::Phase* p = session.Find(c.text);
    ASSERT_NE(p, nullptr);
    if (c.total) EXPECT_NEAR(static_cast<double>(p->total), static_cast<double>(c.total), 2.0);
    ExpectEveryPercentStepped(*p);
  }
  // The search settles every kept line: its last step is within one mark of its total.
  const PhaseLog::Phase* search = session.Find("Comparing files, please wait...");
  ASSERT_FALSE(search->steps.empty());
  EXPECT_GE(search->steps.back() * 100 / search->total, 99);
}

// A side's conversion steps through its bytes in UTF-16 of either byte order as in an 8-bit
// code page.
TEST(EngineProgress, ConversionStepsEveryPercentInEachEncoding) {
  const std::string dir = MakePair(40000);
  const std::string ansi = qmtest::ReadFile(dir + "/0");
  std::string le, be;
  for (const char b : ansi) {
    le += b;
    le += '\0';
    be += '\0';
    be += b;
  }
  qmtest::WriteFile(dir + "/le", le);
  qmtest::WriteFile(dir + "/be", be);
  for (const auto& side : {std::make_pair("0", 0), std::make_pair("le", 1), std::make_pair("be", 4)}) {
    SCOPED_TRACE(side.first);
    PhaseLog session;
    CTextFile f(&session, 1, dir + "/" + side.first, 1);
    f.SetFormatCode(side.second);
    CMainTextWrapper facade(&session);
    facade.CreateWrapper(0, 0);
    ASSERT_EQ(facade.UTF8_Convertor(0, &f), 0);
    const PhaseLog::Phase* p = session.Find("Converting file into UTF-8 format");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->total, static_cast<int64_t>(qmtest::ReadFile(dir + "/" + side.first).size()));
    ExpectEveryPercentStepped(*p);
  }
}

// A stop requested during a phase ends the compare there: the phase ends as aborted and no
// later phase begins.
TEST(EngineProgress, StopDuringAPhaseEndsTheCompare) {
  const std::string dir = MakePair(20000);
  PhaseLog full;
  int error = 0;
  ASSERT_EQ(Compare(full, dir, &error), 1);
  const char* phases[] = {"Build hash table for left file.", "Build hash table for right file.", "Marking unique lines",
                          "Comparing files, please wait...", "Creating result, please wait..."};
  for (const char* text : phases) {
    SCOPED_TRACE(text);
    // The number of steps taken up to the middle of that phase in a full run.
    int before = 0;
    for (const PhaseLog::Phase& p : full.phases) {
      if (p.text == text) {
        before += static_cast<int>(p.steps.size()) / 2;
        break;
      }
      before += static_cast<int>(p.steps.size());
    }
    PhaseLog session;
    session.stopAfterSteps = before;
    EXPECT_EQ(Compare(session, dir, &error), 0);
    EXPECT_EQ(error, -1);
    ASSERT_FALSE(session.phases.empty());
    EXPECT_EQ(session.phases.back().text, text);
    EXPECT_EQ(session.phases.back().end, twPROGRESS_ABORTED);
  }
}
