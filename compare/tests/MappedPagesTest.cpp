// Pages of their own for working tables and blocks: aligned as asked, trimmed to the block,
// zero until written, given back whole.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "twMappedPages.h"

namespace {

size_t Page() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// Whether the page holding `p` belongs to a mapping of the process.
bool Mapped(const void* p) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(p) & ~(uintptr_t(Page()) - 1);
  unsigned char resident = 0;
  errno = 0;
  const int r = mincore(reinterpret_cast<void*>(at), Page(), &resident);
  EXPECT_TRUE(r == 0 || errno == ENOMEM) << errno;
  return r == 0;
}

// Blocks of whole pages and of odd sizes, at any page and at alignments from a page to 4 MiB:
// each starts where asked, reads as zeros, can be written from its first byte to its last, and
// an aligned one keeps nothing of its mapping past its last page; given back, none of it stays
// mapped.
TEST(MappedPages, BlocksStartWhereAskedAndHoldOnlyTheirPages) {
  const size_t page = Page();
  struct Case {
    size_t bytes;
    size_t align;
  };
  const Case cases[] = {{page, 0},           {3 * page + 100, 0},       {page, page},
                        {5 * page, 4 * page}, {size_t(256) << 10, size_t(256) << 10},
                        {size_t(4) << 20, size_t(2) << 20}, {size_t(4) << 20, size_t(4) << 20},
                        {528384 + 12, size_t(64) << 10}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.bytes) + " bytes at " + std::to_string(c.align);
    char* p = static_cast<char*>(twMapPages(c.bytes, c.align));
    ASSERT_NE(p, nullptr) << name;
    if (c.align) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.align, 0u) << name;
    const size_t pages = (c.bytes + page - 1) / page;
    for (size_t i = 0; i < pages; ++i) {
      char* at = p + i * page;
      EXPECT_EQ(*at, 0) << name << " page " << i;
      *at = 1;
    }
    EXPECT_EQ(p[c.bytes - 1], (c.bytes - 1) % page == 0 ? 1 : 0) << name;
    p[c.bytes - 1] = 2;
    // An aligned block is cut from a longer mapping: the room past it is given back (without
    // alignment the page after may be a neighbour's).
    if (c.align) EXPECT_FALSE(Mapped(p + pages * page)) << name << ": the room past the block stays mapped";
    twUnmapPages(p, c.bytes);
    for (size_t i = 0; i < pages; ++i) EXPECT_FALSE(Mapped(p + i * page)) << name << " page " << i;
  }
  EXPECT_EQ(twMapPages(0), nullptr);
  EXPECT_EQ(twMapPages(SIZE_MAX - page, size_t(2) << 20), nullptr);
  twUnmapPages(nullptr, page);
}

// An array's values: zeros when assigned, kept as the room is reserved ahead or doubled by
// appending, moved with the room; the room goes back to the system when the array is reset,
// assigned again or gone.
TEST(MappedPages, ArraysKeepTheirValuesAndGiveTheirRoomBack) {
  twMappedArray<int32_t> a;
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(a.Reserve(0));
  EXPECT_EQ(a.data(), nullptr);
  ASSERT_TRUE(a.Assign(3000));
  ASSERT_EQ(a.size(), 3000u);
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], 0) << i;
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<int32_t>(i * 7);
  ASSERT_TRUE(a.Assign(10));
  EXPECT_EQ(a[0] + a[9], 0);

  // Appending past reserved room, past the first room of an empty array and past a doubling.
  for (const size_t reserved : {size_t(0), size_t(5), size_t(1024), size_t(5000)}) {
    twMappedArray<int32_t> v;
    ASSERT_TRUE(v.Reserve(reserved));
    for (int32_t i = 0; i < 9000; ++i) v.push_back(i * 3 + 1);
    ASSERT_EQ(v.size(), 9000u) << reserved;
    int64_t wrong = 0;
    int64_t sum = 0;
    for (const int32_t x : v) sum += x;
    for (size_t i = 0; i < v.size(); ++i) wrong += v[i] != static_cast<int32_t>(i * 3 + 1);
    EXPECT_EQ(wrong, 0) << reserved;
    EXPECT_EQ(sum, int64_t(9000) * 8999 / 2 * 3 + 9000) << reserved;
    // Reserving more keeps the values in the new room; the old room is given back.
    const int32_t* old = v.data();
    ASSERT_TRUE(v.Reserve(100000));
    EXPECT_FALSE(Mapped(old)) << reserved;
    EXPECT_EQ(v[8999], 8999 * 3 + 1) << reserved;
    v.clear();
    EXPECT_TRUE(v.empty());
    v.push_back(42);
    EXPECT_EQ(v[0], 42);

    twMappedArray<int32_t> moved(std::move(v));
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.data(), nullptr);
    EXPECT_EQ(moved[0], 42);
    twMappedArray<int32_t> other;
    ASSERT_TRUE(other.Assign(2));
    const int32_t* replaced = other.data();
    other = std::move(moved);
    EXPECT_FALSE(Mapped(replaced));
    EXPECT_EQ(other[0], 42);
    const int32_t* held = other.data();
    other.Reset();
    EXPECT_FALSE(Mapped(held));
    EXPECT_EQ(other.size(), 0u);
  }
  const int32_t* last = a.data();
  { twMappedArray<int32_t> gone(std::move(a)); }
  EXPECT_FALSE(Mapped(last));
  EXPECT_FALSE(a.Reserve(SIZE_MAX / 2));
}

// Resident pages among the `pages` pages from `p` (a page boundary).
size_t ResidentPages(const char* p, size_t pages) {
  std::vector<unsigned char> in(pages);
  if (mincore(const_cast<char*>(p), pages * Page(), in.data()) != 0) return SIZE_MAX;
  size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

// Waits (up to 10 s) until the worker has made `bytes` present.
bool MadeReaches(const twFaultAhead& f, size_t bytes) {
  for (int i = 0; i < 10000 && f.Made() < bytes; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return f.Made() >= bytes;
}

// The worker makes the whole pages of the ranges asked for present and nothing else: a range
// cut inside its first and last pages, ranges in two mappings, one asked twice; what the owner
// wrote before or while stays, and the pages read as zeros elsewhere. Ranges cancelled (the
// one in a block, or all) get no page more once Cancel has returned, the others of the queue
// still come; a stopped worker is asked in vain.
TEST(MappedPages, PagesAskedAheadComePresentWithTheirBytesKept) {
  const size_t page = Page(), pages = 64;
  char* a = static_cast<char*>(twMapPages(pages * page));
  char* b = static_cast<char*>(twMapPages(pages * page));
  ASSERT_TRUE(a && b);
  std::memset(a + 3 * page, 'x', 100);  // written before the worker gets there
  twFaultAhead f;
  if (!f.Start()) GTEST_SKIP() << "no worker here";
  ASSERT_TRUE(f.Running());
  struct Asked {
    char* from;
    char* to;
    size_t pages;  // the whole pages inside, which the worker counts as made
  };
  const Asked asked[] = {{a + 10, a + 8 * page - 1, 6},  // pages 1 to 6
                         {b, b + 4 * page, 4},
                         {a + 20 * page, a + 20 * page + page / 2, 0},
                         {a + 2 * page, a + 4 * page, 2}};  // present by then
  size_t want = 0;
  for (const Asked& r : asked) {
    f.Ask(r.from, r.to);
    want += r.pages * page;
  }
  ASSERT_TRUE(MadeReaches(f, want)) << f.Made();
  EXPECT_EQ(ResidentPages(a, 1), 0u);
  EXPECT_EQ(ResidentPages(a + page, 6), 6u);
  EXPECT_EQ(ResidentPages(a + 7 * page, pages - 7), 0u);
  EXPECT_EQ(ResidentPages(b, 4), 4u);
  EXPECT_EQ(ResidentPages(b + 4 * page, pages - 4), 0u);
  EXPECT_EQ(std::string(a + 3 * page, 100), std::string(100, 'x'));
  EXPECT_EQ(a[3 * page + 100], 0);
  EXPECT_EQ(b[4 * page - 1], 0);

  // Many ranges queued (fewer than the queue holds), those of b cancelled at once: after
  // Cancel no page of b comes, and those of a still do.
  const size_t queued = 24;
  for (size_t i = 8; i < 8 + queued; ++i) {
    f.Ask(a + i * page, a + (i + 1) * page);
    f.Ask(b + i * page, b + (i + 1) * page);
  }
  f.Cancel(b, b + pages * page);
  const size_t ofB = ResidentPages(b, pages);  // its first four, and those made before the cancel
  ASSERT_GE(ofB, 4u);
  ASSERT_TRUE(MadeReaches(f, want + (queued + ofB - 4) * page)) << f.Made();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ResidentPages(b, pages), ofB);
  EXPECT_EQ(ResidentPages(a + 8 * page, pages - 8), queued);

  // All cancelled: nothing comes after; stopped: nothing is made any more.
  twUnmapPages(b, pages * page);
  b = static_cast<char*>(twMapPages(pages * page));
  ASSERT_NE(b, nullptr);
  for (size_t i = 0; i < queued; ++i) f.Ask(b + i * page, b + (i + 1) * page);
  f.Cancel();
  const size_t afterCancel = ResidentPages(b, pages);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ResidentPages(b, pages), afterCancel);
  f.Stop();
  EXPECT_FALSE(f.Running());
  const size_t made = f.Made();
  twUnmapPages(b, pages * page);
  b = static_cast<char*>(twMapPages(pages * page));
  ASSERT_NE(b, nullptr);
  f.Ask(b, b + pages * page);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ResidentPages(b, pages), 0u);
  EXPECT_EQ(f.Made(), made);
  f.Cancel();
  twUnmapPages(a, pages * page);
  twUnmapPages(b, pages * page);
}

}  // namespace
