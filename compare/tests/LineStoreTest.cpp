#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LineTableItem.h"
#include "twLineStore.h"

namespace {

// Texts of every size class and beyond keep their bytes while others are taken and given back,
// and every chunk is reused or released: the live count returns to where it started.
TEST(LineStore, TextsKeepTheirBytesAcrossClassesAndReuse) {
  const size_t before = twLineStoreLiveCount();
  std::mt19937 rng(5);
  std::vector<std::pair<char*, std::string>> held;
  for (int round = 0; round < 20000; ++round) {
    if (!held.empty() && rng() % 3 == 0) {
      size_t i = rng() % held.size();
      EXPECT_EQ(std::memcmp(held[i].first, held[i].second.data(), held[i].second.size()), 0);
      twFreeLineText(held[i].first);
      held[i] = held.back();
      held.pop_back();
      continue;
    }
    // Mostly short lines, now and then one far beyond the largest class.
    size_t n = rng() % 8 == 0 ? rng() % 5000 : rng() % 600;
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>('a' + rng() % 26);
    char* p = twAllocLineText(n + 1);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, s.data(), n);
    p[n] = 0;
    held.emplace_back(p, s);
  }
  for (auto& h : held) {
    EXPECT_EQ(std::string(h.first), h.second);
    twFreeLineText(h.first);
  }
  EXPECT_EQ(twLineStoreLiveCount(), before);
  twFreeLineText(nullptr);
  twDeleteLineItem(nullptr);
}

TEST(LineStore, EntriesStartEmptyAndTablesFromSeveralThreadsDoNotMix) {
  const size_t before = twLineStoreLiveCount();
  LineTableItem* e = twNewLineItem();
  EXPECT_EQ(e->text, nullptr);
  EXPECT_EQ(e->next, nullptr);
  EXPECT_EQ(e->length, 0u);
  twDeleteLineItem(e);

  // Each thread builds and drops a chain of its own, as two sides load at once.
  auto build = [](int id, bool* ok) {
    LineTableItem* head = twNewLineItem();
    LineTableItem* tail = head;
    for (int i = 0; i < 50000; ++i) {
      LineTableItem* n = twNewLineItem();
      std::string t = std::to_string(id) + ":" + std::to_string(i);
      n->text = twAllocLineText(t.size() + 1);
      std::memcpy(n->text, t.c_str(), t.size() + 1);
      n->length = t.size();
      tail->next = n;
      tail = n;
    }
    int i = 0;
    for (LineTableItem* p = head->next; p; p = p->next, ++i)
      if (std::string(p->text) != std::to_string(id) + ":" + std::to_string(i)) *ok = false;
    while (head) {
      LineTableItem* n = head->next;
      twFreeLineText(head->text);
      twDeleteLineItem(head);
      head = n;
    }
  };
  bool ok[4] = {true, true, true, true};
  std::vector<std::thread> threads;
  for (int id = 0; id < 4; ++id) threads.emplace_back(build, id, &ok[id]);
  for (auto& t : threads) t.join();
  for (bool b : ok) EXPECT_TRUE(b);
  EXPECT_EQ(twLineStoreLiveCount(), before);
}

}  // namespace
