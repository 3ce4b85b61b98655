// The control core's cached settings, the text lock, and the line scanners run on several
// threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "QmTest.h"
#include "RecursiveLock.h"
#include "TextCtrlFakes.h"
#include "qmConfig.h"

using namespace textctrl_test;

TEST(TextCtrlCore, CfgUpdateCachesTheSettings) {
  ScopedWordFiles fake;
  qmConfig::Init("", "");
  qmConfig* config = qmConfig::Instance();
  const int savedMax = config->maxColumns;
  const struct {
    int setting;
    long long cached;
  } cases[] = {{4096, 4097}, {100000, 20001}, {20000, 20001}, {80, 81}, {0, 2}, {-5, 2}};
  for (const auto& c : cases) {
    config->maxColumns = c.setting;
    qmTextCtrlCore::CfgUpdate();
    EXPECT_EQ(qmTextCtrlCore::cfgMaxColumns, c.cached) << c.setting;
  }
  config->printPageBreakChar = 'X';
  config->autoIndentWrappedLines = false;
  config->oneBasedRuler = false;
  qmTextCtrlCore::ClassInit(true);
  EXPECT_EQ(qmTextCtrlCore::cfgPageChar, 'X');
  EXPECT_FALSE(qmTextCtrlCore::cfgAutoIndentWrappedLines);
  EXPECT_FALSE(qmTextCtrlCore::cfgOneBasedRuler);
  EXPECT_EQ(fake.store.cfgUpdates, static_cast<int>(std::size(cases)) + 1);
  config->printPageBreakChar = 12;
  config->autoIndentWrappedLines = true;
  config->oneBasedRuler = true;
  config->maxColumns = savedMax;
  qmTextCtrlCore::CfgUpdate();
  EXPECT_EQ(qmTextCtrlCore::cfgPageChar, 12);
  EXPECT_EQ(qmTextCtrlCore::cfgMaxColumns, 4097);
  qmTextCtrlCore::SetAutoIndent(false);
  EXPECT_FALSE(qmTextCtrlCore::cfgAutoIndent);
  qmTextCtrlCore::SetAutoIndent(true);
}

TEST(TextCtrlCore, TextLockIsRecursiveAndProcessWide) {
  qmTextCtrlCore a, b;
  EXPECT_EQ(a.lineData.lines.size(), 20u);
  EXPECT_EQ(a.lineData.text.size(), 1024u);
  std::atomic<bool> entered{false};
  std::thread other;
  {
    qmLineTextAccess outer(a.lineData);
    qmLineTextAccessConst inner(a.lineData);  // the same thread takes it again
    EXPECT_EQ(&inner.text, &a.lineData.text);
    // Another thread asking for another control's tables waits for this one.
    other = std::thread([&] {
      qmLineTextAccess access(b.lineData);
      entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
  }
  other.join();
  EXPECT_TRUE(entered);
}

// The text lock counts the takes of the thread that holds it instead of asking the system's
// recursive mutex each time: at each check of each sequence of takes, tries and releases on
// this thread, another thread can take it exactly when it could take a recursive mutex that
// went through the same steps, and every try here answers as that mutex's does.
TEST(TextCtrlCore, TextLockCountsTakesAsARecursiveMutex) {
  // T: take, t: try, R: release, ?: another thread tries both (a check between a release and
  // the next take, or not, tells apart a lock that forgets its holder and one that does not).
  const char* const sequences[] = {"T?R?",   "t?R?",  "T?T?R?R?",   "T?t?R?R?",  "t?T?R?R?", "TTT?R?R?R?",
                                   "TTRT?R?R?", "TRT?R?", "TRTR?", "TtRtTRR?R?", "TTRRTT?RR?"};
  auto freeElsewhere = [](auto& lock) {
    bool got = false;
    std::thread probe([&] {
      if (lock.try_lock()) {
        got = true;
        lock.unlock();
      }
    });
    probe.join();
    return got;
  };
  for (const char* steps : sequences) {
    qmRecursiveLock lock;
    std::recursive_mutex reference;
    for (const char* s = steps; *s; ++s) {
      const std::string at = std::string(steps) + " step " + std::to_string(s - steps);
      if (*s == 'T') {
        lock.lock();
        reference.lock();
      } else if (*s == 't') {
        const bool got = lock.try_lock();
        EXPECT_EQ(got, reference.try_lock()) << at;
      } else if (*s == 'R') {
        lock.unlock();
        reference.unlock();
      } else {
        EXPECT_EQ(freeElsewhere(lock), freeElsewhere(reference)) << at;
      }
    }
  }
  // Deep nesting, and a thread that waits for the lock gets it only after the last release.
  qmRecursiveLock lock;
  for (int k = 0; k < 1000; ++k) lock.lock();
  std::atomic<bool> entered{false};
  std::thread waiter([&] {
    std::lock_guard<qmRecursiveLock> hold(lock);
    entered = true;
  });
  for (int k = 0; k < 999; ++k) lock.unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(entered);
  lock.unlock();
  waiter.join();
  EXPECT_TRUE(entered);
  EXPECT_TRUE(freeElsewhere(lock));
}

TEST(TextCtrlCore, TextLockKeepsThreadsApartAndWakesEveryWaiter) {
  // Threads that take the lock (plainly, nested, by trying) and count under it; every so often
  // a holder keeps it a while, so that the others find it held and sleep until it is let go.
  // A lock that lets two threads in loses counts or sees a second holder; one that forgets to
  // wake a sleeper, or lets a woken thread forget the others still asleep, never ends.
  struct Case {
    const char* name;
    int threads, rounds, holdEvery;
  };
  const Case cases[] = {{"four threads, short holds", 4, 100000, 0},
                        {"four threads, long holds", 4, 3000, 50},
                        {"eight threads, some long holds", 8, 2000, 400}};
  for (const Case& c : cases) {
    qmRecursiveLock lock;
    long long counted = 0;        // written only under the lock
    std::atomic<int> inside{0};   // holders at once
    std::atomic<int> overlaps{0};
    auto work = [&](int who) {
      for (int k = 0; k < c.rounds; ++k) {
        const int way = (k + who) % 3;
        if (way == 2) {
          while (!lock.try_lock()) std::this_thread::yield();
        } else {
          lock.lock();
        }
        if (inside.fetch_add(1) != 0) ++overlaps;
        if (way == 1) {
          std::lock_guard<qmRecursiveLock> again(lock);
          ++counted;
        } else {
          ++counted;
        }
        if (c.holdEvery > 0 && k % c.holdEvery == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        inside.fetch_sub(1);
        lock.unlock();
      }
    };
    auto all = std::async(std::launch::async, [&] {
      std::vector<std::thread> threads;
      for (int t = 0; t < c.threads; ++t) threads.emplace_back(work, t);
      for (std::thread& t : threads) t.join();
    });
    if (all.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << c.name << ": a thread still waits for the lock after a minute";
      std::_Exit(1);  // the sleepers cannot be joined
    }
    EXPECT_EQ(overlaps.load(), 0) << c.name;
    EXPECT_EQ(counted, static_cast<long long>(c.threads) * c.rounds) << c.name;
    EXPECT_TRUE(lock.try_lock()) << c.name;
    lock.unlock();
  }
}

namespace {

// The end state of every line of a text, scanned line after line as the display-line table
// carries it: the depths from the comment record, open strings only in languages with
// multi-line strings.
std::vector<LS> ScanLines(const std::vector<std::wstring>& lines, long long fileType) {
  const std::vector<long long> tabs{4};
  const qmWordFileStore& store = qmWordFiles();
  std::vector<LS> out;
  LS ls;
  ls.language = static_cast<int>(fileType);
  ls.stack[0] = static_cast<int>(fileType);
  for (const std::wstring& line : lines) {
    qmCommentStruct cs;
    store.PreLoadCommentStruct(ls.language, cs);
    qmTextCtrlCore::CheckLineSyntax(line.c_str(), ls, static_cast<long long>(line.size()), &cs, tabs, fileType);
    ls.commentDepth = static_cast<int>(cs.commentDepth);
    ls.altCommentDepth = static_cast<int>(cs.altCommentDepth);
    out.push_back(ls);
    ls.flags &= ~(qmSyntax::kLineComment | qmSyntax::kLineContinued);
    if (!store.MultiLineStringEnabled(ls.language)) ls.flags &= ~qmSyntax::kStringBits;
  }
  return out;
}

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = std::min(text.find(L'\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

}  // namespace

TEST(TextCtrlCore, FourThreadsGetTheStatesOfOne) {
  ScopedWordFiles fake;
  fake.store.langs[kJs].nest = true;
  std::wstring html;
  const wchar_t* const pieces[] = {
      L"<p class=\"a\">text <!-- a comment", L"still comment --> <script type=\"text/javascript\">",
      L"var s = \"</script>\"; /* open", L"/* nested */ close */ x(); </script><style>",
      L"p { color: red } /* c */</style> <?php $a = 'b'; // ?> here", L"<% Dim x ' note %> <script>f();",
      L"'abc' /* x */ </script> <?xml version=\"1.0\"?> tail"};
  for (int i = 0; i < 400; ++i) {
    html += pieces[i % 7];
    html += i % 3 ? L" <b>" : L" \"";
    html += L'\n';
  }
  const std::string bytes = qmtest::ReadFile("/usr/lib/python3.11/typing.py");
  const std::wstring python = wxString::FromUTF8(bytes.data(), bytes.size()).ToStdWstring();
  const struct {
    std::vector<std::wstring> lines;
    long long fileType;
  } inputs[] = {{Lines(html), kHtml}, {Lines(python), kPython}};
  for (const auto& input : inputs) {
    const std::vector<LS> one = ScanLines(input.lines, input.fileType);
    bool anySwitch = false;
    for (const LS& ls : one) anySwitch |= ls.hasSwitches;
    EXPECT_EQ(anySwitch, input.fileType == kHtml);
    std::vector<std::vector<LS>> results(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        for (int round = 0; round < 5; ++round) results[t] = ScanLines(input.lines, input.fileType);
      });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) {
      ASSERT_EQ(results[t].size(), one.size());
      for (size_t i = 0; i < one.size(); ++i) ASSERT_TRUE(results[t][i] == one[i]) << "thread " << t << " line " << i;
    }
  }
}
