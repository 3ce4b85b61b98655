/*
 * Checks a size-limited cache in which a store into a full cache removes one entry, the oldest
 * from an earlier second. Written cases fix the rule by example; random stores then go both to the
 * cache and to a plain map that finds the oldest by walking, and the two are compared after each
 * step. Those stores carry made-up times, so what is kept doesn't depend on the clock. A further
 * test bounds the time of many stores, and the last one compares the cache's own stamp with the
 * real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "qmFunctionListCache.h"

namespace {
// The tests hand in an invalid storedAt, which the store must overwrite with its own time; value
// tells which store an entry came from.
struct CachedValue {
  wxDateTime storedAt;
  int value = 0;
};
using CacheKey = std::pair<wxString, int>;
using Cache = qmFunctionListCache<CacheKey, CachedValue>;

// The span is added to a fixed noon, so seconds above 59 carry over into minutes.
wxDateTime At(int second, int ms = 0) {
  wxDateTime t(1, wxDateTime::Jan, 2025, 12, 0, 0, 0);
  t += wxTimeSpan(0, 0, second, ms);
  return t;
}

// Joins path and language without a blank, as in "m1 q0 z0". The expected texts rely on the
// entries coming in key order.
std::string Keys(const Cache& cache) {
  std::string out;
  for (const auto& e : cache.Entries()) {
    if (!out.empty()) out += ' ';
    out += e.first.first.ToStdString() + std::to_string(e.first.second);
  }
  return out;
}

// The oldest entry found by walking every entry: the rule the cache's index must keep.
void StoreByWalk(std::map<CacheKey, CachedValue>& cache, const CacheKey& key, CachedValue value, wxDateTime now,
                 size_t limit) {
  // Dropping the milliseconds first makes stores at 5.0, 5.1 and 5.9 seconds equally old, so none
  // of them can push out another.
  now.SetMillisecond(0);
  // The limit is tested before the insert and without looking for the key. With limit 2, a at 1, b
  // at 2 and b again at 3 removes a, and b alone is left.
  if (cache.size() >= limit) {
    // The strict comparison keeps the first of several equally old entries, which is the lowest
    // key.
    auto oldest = cache.end();
    for (auto it = cache.begin(); it != cache.end(); ++it)
      if (it->second.storedAt < now && (oldest == cache.end() || it->second.storedAt < oldest->second.storedAt))
        oldest = it;
    // With no entry from an earlier second nothing is removed, and the map grows past the limit.
    if (oldest != cache.end()) cache.erase(oldest);
  }
  value.storedAt = now;
  cache[key] = value;
}
}  // namespace

TEST(FunctionListCache, StoresRemoveTheOldestEntryOfAnEarlierSecond) {
  struct Store {
    const char* path;
    int language;
    int second;
    int ms;
  };
  struct Case {
    const char* name;
    size_t limit;
    std::vector<Store> stores;
    const char* kept;
  };
  // In the tie case z0, m1 and m0 all count as second 1, so q at second 2 removes m0, the lowest
  // key. One store removes one entry at most: with limit zero, c at second 2 takes a, and b of
  // second 1 is still there.
  const std::vector<Case> cases = {
      {"under the limit nothing goes", 3, {{"a", 0, 0, 0}, {"b", 0, 1, 0}, {"c", 0, 2, 0}}, "a0 b0 c0"},
      {"full: the oldest goes", 3, {{"b", 0, 0, 0}, {"a", 0, 1, 0}, {"c", 0, 2, 0}, {"d", 0, 3, 0}}, "a0 c0 d0"},
      {"one second: the cache grows", 2, {{"a", 0, 5, 0}, {"b", 0, 5, 100}, {"c", 0, 5, 900}}, "a0 b0 c0"},
      {"the next second removes one only", 2,
       {{"a", 0, 5, 0}, {"b", 0, 5, 100}, {"c", 0, 5, 900}, {"d", 0, 6, 0}}, "b0 c0 d0"},
      {"ties go in key order", 2, {{"z", 0, 1, 0}, {"m", 1, 1, 0}, {"m", 0, 1, 500}, {"q", 0, 2, 0}}, "m1 q0 z0"},
      {"language orders keys of one path", 2, {{"p", 2, 1, 0}, {"p", 1, 1, 0}, {"x", 0, 2, 0}}, "p2 x0"},
      {"a replaced entry takes the new time", 2, {{"a", 0, 1, 0}, {"b", 0, 2, 0}, {"a", 0, 3, 0}, {"c", 0, 4, 0}},
       "a0 c0"},
      {"replacing in a full cache still removes the oldest", 2,
       {{"a", 0, 1, 0}, {"b", 0, 2, 0}, {"b", 0, 3, 0}}, "b0"},
      {"replacing the oldest itself", 2, {{"a", 0, 1, 0}, {"b", 0, 2, 0}, {"a", 0, 3, 0}}, "a0 b0"},
      {"limit zero keeps the current second only", 0, {{"a", 0, 1, 0}, {"b", 0, 1, 0}, {"c", 0, 2, 0}}, "b0 c0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cache cache;
    int n = 0;
    for (const Store& s : c.stores) cache.Store({wxString(s.path), s.language}, {wxDateTime(), ++n}, At(s.second, s.ms), c.limit);
    EXPECT_EQ(Keys(cache), c.kept);
    for (const auto& e : cache.Entries()) {
      const CachedValue* found = cache.Find(e.first);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->storedAt.GetMillisecond(), 0);
    }
  }
  Cache cache;
  cache.Store({wxString("a"), 0}, {wxDateTime(), 7}, At(0), 20);
  ASSERT_NE(cache.Find({wxString("a"), 0}), nullptr);
  EXPECT_EQ(cache.Find({wxString("a"), 0})->value, 7);
  EXPECT_EQ(cache.Find({wxString("a"), 1}), nullptr);
}

TEST(FunctionListCache, KeepsWhatAWalkOverEveryEntryKeeps) {
  // The fixed seed repeats the same stores on each run, so a reported round and step can be found
  // again.
  std::mt19937 random(24);
  for (int round = 0; round < 200; ++round) {
    // Limits of 0 to 5 against 18 possible keys make full caches, replacements and ties frequent.
    const size_t limit = random() % 6;
    Cache cache;
    std::map<CacheKey, CachedValue> walked;
    int second = 0;
    for (int step = 0; step < 60; ++step) {
      // The second stands still in about two steps of three and never goes back; the milliseconds
      // may jump either way within it.
      if (random() % 3 == 0) second += 1 + random() % 2;
      const CacheKey key(wxString::Format("f%d", int(random() % 9)), int(random() % 2));
      const CachedValue value{wxDateTime(), step};
      const wxDateTime now = At(second, int(random() % 1000));
      cache.Store(key, value, now, limit);
      StoreByWalk(walked, key, value, now, limit);
      // Equal sizes must be certain before the loop below, which checks only the map's end while
      // stepping both iterators.
      ASSERT_EQ(cache.Size(), walked.size()) << "round " << round << " step " << step;
      auto a = cache.Entries().begin();
      for (auto b = walked.begin(); b != walked.end(); ++a, ++b) {
        ASSERT_EQ(a->first, b->first) << "round " << round << " step " << step;
        ASSERT_EQ(a->second.value, b->second.value);
        ASSERT_TRUE(a->second.storedAt == b->second.storedAt);
      }
    }
  }
}

// Many stores, most within a few seconds: each stays cheap however large the cache grows.
TEST(FunctionListCache, ManyStoresInOneSecondStayFast) {
  Cache cache;
  const auto t0 = std::chrono::steady_clock::now();
  // i / 50000 gives seconds 0 to 3. The six-digit names sort in the order of storing, so at the
  // end m150000 to m199999 are left.
  for (int i = 0; i < 200000; ++i)
    cache.Store({wxString::Format("/p/m%06d.c", i), 0}, {wxDateTime(), i}, At(i / 50000), 20);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The first second's 50,000 entries stay; from then on each store removes one of an earlier second.
  EXPECT_EQ(cache.Size(), 50000u);
  EXPECT_NE(cache.Find({wxString("/p/m199999.c"), 0}), nullptr);
  EXPECT_EQ(cache.Find({wxString("/p/m149999.c"), 0}), nullptr);
  // The bound is loose for slow machines, but walking 50,000 entries on each store would take
  // billions of visits.
  EXPECT_LT(s, 10.0);
}

// The stamp of a store is the second the toolkit's Now gives, read around it.
TEST(FunctionListCache, StampIsTheCurrentSecondAsNowGivesIt) {
  for (int i = 0; i < 3; ++i) {
    wxDateTime before = wxDateTime::Now();
    const wxDateTime stamp = qmFunctionListCacheNow();
    wxDateTime after = wxDateTime::Now();
    // The stamp has no milliseconds, so the readings must lose theirs: a before of 5.9 seconds
    // would otherwise lie after a stamp of 5.0.
    before.SetMillisecond(0);
    after.SetMillisecond(0);
    EXPECT_EQ(stamp.GetMillisecond(), 0);
    EXPECT_TRUE(before <= stamp && stamp <= after)
        << before.FormatISOCombined().ToStdString() << " " << stamp.FormatISOCombined().ToStdString();
  }
}
