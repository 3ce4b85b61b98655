// The time of one full update pass of the main window: every id its table binds to an update
// handler, asked with 100 documents open. It prints the time and never fails on it. It runs in a
// program of its own: a hundred documents opened and closed leave the toolkit's state different
// for the tests that would follow them in one process.
#include <gtest/gtest.h>

#include <wx/stopwatch.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "qmMainEventList.h"

namespace {

using MainUpdatePassTest = qmtest::MainWindowFixture;

// One update pass asks for every id the window's table binds to an update handler.
TEST_F(MainUpdatePassTest, FullUpdatePassWithAHundredDocuments) {
  ASSERT_NE(Open(), nullptr);
  const std::string dir = qmtest::MakeTempDir("updateuipass");
  for (int i = 0; i < 100; ++i) {
    const std::string path = dir + "/f" + std::to_string(i) + ".txt";
    qmtest::WriteFile(path, "line " + std::to_string(i) + "\n");
    ASSERT_NE(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent), nullptr) << i;
  }
  qmtest::Settle(300);
  ASSERT_EQ(manager->GetDocuments().GetCount(), 100u);
  std::vector<int> ids;
  for (size_t r = 0; r < qmMainEventRowCount(); ++r) {
    const qmMainEventRow& row = qmMainEventRows()[r];
    if (std::string(row.type) != "wxEVT_UPDATE_UI") continue;
    for (int id = row.first; id <= (row.last < 0 ? row.first : row.last); ++id) ids.push_back(id);
  }
  ASSERT_GT(ids.size(), 300u);
  wxEvtHandler* handler = frame->GetEventHandler();
  auto pass = [&] {
    for (int id : ids) {
      wxUpdateUIEvent event(id);
      handler->ProcessEvent(event);
    }
  };
  pass();  // warm
  // QM_UPDATE_PASSES raises the count for a profiler run.
  const char* passesText = std::getenv("QM_UPDATE_PASSES");
  const int kPasses = passesText != nullptr && std::atoi(passesText) > 0 ? std::atoi(passesText) : 20;
  wxStopWatch watch;
  for (int i = 0; i < kPasses; ++i) pass();
  const double ms = watch.TimeInMicro().ToDouble() / 1000.0 / kPasses;
  std::printf("update pass: %zu ids, 100 documents, %.3f ms per pass (goal under 1 ms)\n", ids.size(), ms);
  // Timing never fails the run; the pass leaves the documents as they were.
  EXPECT_EQ(manager->GetDocuments().GetCount(), 100u);
}

}  // namespace
