#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LineTableItem.h"
#include "twLineStore.h"
#include "twMappedPages.h"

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
}

// Mappings of the process: blocks of texts that went back to the system are gone from it.
size_t MappingCount() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  size_t n = 0;
  while (std::getline(maps, line)) ++n;
  return n;
}

// Packed texts (short, empty, long beyond packing, enough to fill several blocks) keep their
// bytes while others are given back in any order, on another thread too, before and after the
// packer is gone; once all are given back the live count and the process's mappings are back
// where they started.
TEST(LineStore, PackedTextsKeepTheirBytesAndTheirBlocksGoBack) {
  const size_t before = twLineStoreLiveCount();
  // A thread's stack and heap arena stay mapped for later threads: one runs first.
  static std::string fromThread;
  std::thread([] { fromThread.assign(100, 'x'); }).join();
  const size_t mapsBefore = MappingCount();
  std::mt19937 rng(11);
  std::vector<std::pair<char*, std::string>> held;
  held.reserve(400000);
  {
    twLineTextPacker pack;
    size_t bytes = 0;
    for (int i = 0; bytes < (size_t(14) << 20); ++i) {
      const size_t n = i % 5000 == 0 ? 70000 + rng() % 5000 : i % 97 == 0 ? 0 : rng() % 80;
      std::string s(n, '\0');
      for (char& c : s) c = static_cast<char>('a' + rng() % 26);
      char* p = pack.Alloc(n + 1);
      ASSERT_NE(p, nullptr);
      std::memcpy(p, s.data(), n);
      p[n] = 0;
      bytes += n + 1;
      held.emplace_back(p, std::move(s));
      // Now and then an earlier text is given back while the packer still fills its block.
      if (i % 7 == 3) {
        const size_t k = rng() % held.size();
        ASSERT_EQ(std::string(held[k].first), held[k].second);
        twFreeLineText(held[k].first);
        held[k] = std::move(held.back());
        held.pop_back();
      }
    }
    for (auto& h : held) ASSERT_EQ(std::string(h.first), h.second);
    // Half are given back on another thread while the packer is still there.
    std::shuffle(held.begin(), held.end(), rng);
    const size_t half = held.size() / 2;
    std::thread other([&] {
      for (size_t k = 0; k < half; ++k) twFreeLineText(held[k].first);
    });
    other.join();
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(half));
  }
  for (auto& h : held) {
    EXPECT_EQ(std::string(h.first), h.second);
    twFreeLineText(h.first);
  }
  std::vector<std::pair<char*, std::string>>().swap(held);
  EXPECT_EQ(twLineStoreLiveCount(), before);
  EXPECT_LE(MappingCount(), mapsBefore);
}

// Resident pages of the 1 MB from `from` (a page boundary).
size_t ResidentPagesOfAMegabyte(uintptr_t from, size_t page) {
  std::vector<unsigned char> in((size_t(1) << 20) / page);
  if (mincore(reinterpret_cast<void*>(from), in.size() * page, in.data()) != 0) return SIZE_MAX;
  return static_cast<size_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
}

// The packer makes its pages present ahead of the texts, itself or through a worker: the texts
// keep their bytes, the pages ahead stay a short step (with a worker, its lead) beyond the last
// text while it fills, and once it is gone no page past the last text stays, so a loaded side
// holds no more than its texts. Checked for runs of texts that end inside a page, on a page's
// end, after a text of one byte and across several blocks, and for a packer that takes a
// worker after its first texts.
TEST(LineStore, PackedPagesAheadOfTheTextsGoBackWhenThePackerCloses) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t before = twLineStoreLiveCount();
  struct Case {
    size_t textBytes;
    size_t count;
    int worker;  // 0 none, 1 from the start, 2 from the tenth text
  };
  for (const Case c : {Case{100, 10000, 0}, Case{4096, 200, 0}, Case{1, 70000, 0}, Case{60000, 20, 0},
                       Case{100, 10000, 1}, Case{4096, 200, 1}, Case{1, 70000, 1}, Case{60000, 20, 1},
                       Case{700, 30000, 1}, Case{100, 10000, 2}, Case{60000, 150, 2}}) {
    SCOPED_TRACE(std::to_string(c.textBytes) + " bytes, worker " + std::to_string(c.worker));
    const size_t ahead = c.worker ? size_t(256) << 10 : size_t(64) << 10;
    std::vector<char*> texts;
    uintptr_t firstFree = 0;  // the first page past the last text
    twFaultAhead fault;
    if (c.worker && !fault.Start()) continue;
    {
      twLineTextPacker pack;
      if (c.worker == 1) pack.FaultAheadBy(&fault);
      for (size_t i = 0; i < c.count; ++i) {
        if (c.worker == 2 && i == 10) pack.FaultAheadBy(&fault);
        char* p = pack.Alloc(c.textBytes);
        ASSERT_NE(p, nullptr);
        std::memset(p, static_cast<int>('a' + i % 26), c.textBytes);
        texts.push_back(p);
      }
      firstFree = (reinterpret_cast<uintptr_t>(texts.back()) + c.textBytes + page - 1) & ~(page - 1);
      // At most the step ahead (64 KB, with a worker its lead) is present past the last text's page.
      EXPECT_LE(ResidentPagesOfAMegabyte(firstFree, page) * page, ahead);
    }
    // Nothing comes back behind the packer's back, the worker still running.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ResidentPagesOfAMegabyte(firstFree, page), 0u);
    for (size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(texts[i][0], static_cast<char>('a' + i % 26));
      ASSERT_EQ(texts[i][c.textBytes - 1], static_cast<char>('a' + i % 26));
      twFreeLineText(texts[i]);
    }
  }
  EXPECT_EQ(twLineStoreLiveCount(), before);
}

// Room reserved ahead for entries: appending goes on into it (entries start empty there, as
// everywhere), it is never taken for entries, and Shrink gives back every chunk past the last
// entry, the ones reserved ahead too, also when it keeps every entry; Clear all of them.
TEST(LineStore, EntryRoomReservedAheadIsUsedByAppendAndGoesBackOnShrink) {
  const size_t chunk = size_t(1) << twLineTable::kChunkShift;
  const size_t mapsBefore = MappingCount();
  struct Case {
    size_t entries;   // appended before the room is reserved
    size_t reserved;  // room asked for
    size_t more;      // appended after
    size_t kept;      // Shrink's count
  };
  const Case cases[] = {{0, 1, 1, 5},
                        {1, 3 * chunk, 0, 1},
                        {chunk - 1, chunk + 1, 2, chunk + 1},
                        {10, 2 * chunk + 5, chunk + 7, chunk + 17},
                        {chunk, chunk, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " then " + std::to_string(c.reserved));
    twLineTable table;
    for (size_t i = 0; i < c.entries; ++i) table.Append().length = i;
    ASSERT_TRUE(table.Reserve(c.reserved));
    EXPECT_GE(table.Capacity(), c.reserved);
    EXPECT_EQ(table.Size(), c.entries);
    EXPECT_EQ(table.At(c.entries), nullptr);
    for (size_t i = 0; i < c.more; ++i) {
      LineTableItem& e = table.Append();
      EXPECT_EQ(e.length, 0u);
      EXPECT_EQ(e.Text(), nullptr);
      e.length = c.entries + i;
    }
    const size_t size = c.entries + c.more;
    ASSERT_EQ(table.Size(), size);
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(table[i].length, i) << i;
    table.Shrink(c.kept);
    const size_t left = std::min(c.kept, size);
    EXPECT_EQ(table.Size(), left);
    EXPECT_EQ(table.Capacity(), (left + chunk - 1) / chunk * chunk);
    for (size_t i = 0; i < left; ++i) ASSERT_EQ(table[i].length, i) << i;
    table.Clear();
    EXPECT_EQ(table.Capacity(), 0u);
    ASSERT_TRUE(table.Reserve(2 * chunk));
  }
  EXPECT_LE(MappingCount(), mapsBefore);
}

// A load's entries have their pages made present ahead of them: once the load ends, the pages
// of the last chunk past the last entry go back (the entry's own page stays), the entries keep
// their values, and entries appended later start empty there. Checked for tables ending in a
// chunk's first page, inside a page, on a page's end and in a later chunk.
TEST(LineStore, PagesMadePresentPastTheLastEntryGoBack) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t chunk = size_t(1) << twLineTable::kChunkShift;
  const size_t perPage = page / sizeof(LineTableItem);
  for (const size_t size : {size_t(1), size_t(1000), 3 * perPage, chunk - 1, chunk + 5000}) {
    SCOPED_TRACE(size);
    twLineTable table;
    for (size_t i = 0; i < size; ++i) table.Append().length = i + 1;
    // Room reserved a chunk further, whose pages are not the table's to give back here.
    ASSERT_TRUE(table.Reserve(size + chunk));
    LineTableItem* reserved = &table[((size >> twLineTable::kChunkShift) + 1) << twLineTable::kChunkShift];
    reserved->length = 77;
    // The pages ahead as a load's worker leaves them: present up to the chunk's end.
    const size_t chunkEnd = (size | (chunk - 1)) + 1;
    std::memset(static_cast<void*>(&table[size]), 0, (chunkEnd - size) * sizeof(LineTableItem));
    const uintptr_t firstFree = (reinterpret_cast<uintptr_t>(&table[size]) + page - 1) & ~(page - 1);
    const uintptr_t chunkStop = reinterpret_cast<uintptr_t>(&table[chunkEnd - 1]) + sizeof(LineTableItem);
    const size_t aheadPages = (chunkStop - firstFree) / page;
    auto residentAhead = [&] {
      std::vector<unsigned char> in(aheadPages);
      if (mincore(reinterpret_cast<void*>(firstFree), aheadPages * page, in.data()) != 0) return SIZE_MAX;
      return static_cast<size_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
    };
    ASSERT_EQ(residentAhead(), aheadPages);
    // The last entry's own page stays.
    const uintptr_t lastPage = reinterpret_cast<uintptr_t>(&table[size - 1]) & ~(page - 1);
    table.DropPagesPastEnd();
    EXPECT_EQ(residentAhead(), 0u);
    unsigned char own = 0;
    ASSERT_EQ(mincore(reinterpret_cast<void*>(lastPage), page, &own), 0);
    EXPECT_EQ(own & 1, 1);
    EXPECT_EQ(reserved->length, 77u);
    ASSERT_EQ(table.Size(), size);
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(table[i].length, i + 1) << i;
    for (size_t i = 0; i < perPage + 1; ++i) {
      LineTableItem& e = table.Append();
      EXPECT_EQ(e.length, 0u);
      EXPECT_EQ(e.Text(), nullptr);
    }
  }
}

TEST(LineStore, EntriesStartEmptyAndTablesFromSeveralThreadsDoNotMix) {
  const size_t before = twLineStoreLiveCount();
  {
    twLineTable table;
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.At(0), nullptr);
    LineTableItem& e = table.Append();
    EXPECT_EQ(e.Text(), nullptr);
    EXPECT_EQ(twEditedOf(e), nullptr);
    EXPECT_EQ(e.length, 0u);
    EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(table.At(1), nullptr);
  }

  // Each thread builds and drops a table of its own, as two sides load at once.
  auto build = [](int id, bool* ok) {
    twLineTable table;
    table.Append();
    for (int i = 0; i < 50000; ++i) {
      LineTableItem& n = table.Append();
      std::string t = std::to_string(id) + ":" + std::to_string(i);
      n.SetText(twAllocLineText(t.size() + 1));
      std::memcpy(n.Text(), t.c_str(), t.size() + 1);
      n.length = t.size();
    }
    for (size_t i = 1; i < table.Size(); ++i)
      if (std::string(table[i].Text()) != std::to_string(id) + ":" + std::to_string(i - 1)) *ok = false;
    for (size_t i = 0; i < table.Size(); ++i) twFreeLineText(table[i].Text());
  };
  bool ok[4] = {true, true, true, true};
  std::vector<std::thread> threads;
  for (int id = 0; id < 4; ++id) threads.emplace_back(build, id, &ok[id]);
  for (auto& t : threads) t.join();
  for (bool b : ok) EXPECT_TRUE(b);
  EXPECT_EQ(twLineStoreLiveCount(), before);
}

// An entry's fields lie side by side in two words: each holds the values it is given up to its
// edges, setting one leaves the others as they were, and a copy holds them all. The text may be
// any address the process uses (packed, size-class, heap, static, stack); a tab count beyond
// the field is held at its largest value, the tab count of any side the display can load not.
TEST(LineStore, EntryFieldsHoldTheirEdgesSideBySide) {
  twLineTextPacker pack;
  static char fixed[] = "static";
  char onStack[] = "stack";
  char* packed = pack.Alloc(3);
  char* classed = twAllocLineText(40);
  char* heap = twAllocLineText(100000);
  ASSERT_TRUE(packed && classed && heap);
  struct Case {
    char* text;
    uint64_t length;
    uint64_t tabsGiven, tabsHeld;
    uint8_t flags;
    char letter;
    uint8_t type, mark;
  };
  const Case cases[] = {
      {nullptr, 0, 0, 0, 0, 0, 0, 0},
      {packed, 1, 1, 1, twLINE_LF, 'a', 1, 1},
      {classed, 39, 39, 39, 0xFF, static_cast<char>(0xFF), 7, 1},
      {heap, uint64_t(1) << 32, 26214400, 26214400, twLINE_CR | twLINE_EDITED, 'd', 5, 0},
      {fixed, LineTableItem::kMaxLength, LineTableItem::kMaxTabs, LineTableItem::kMaxTabs, 0x80, -128, 7, 1},
      {onStack, 5, uint64_t(LineTableItem::kMaxTabs) + 1, LineTableItem::kMaxTabs, 0x01, 127, 0, 1},
      {onStack, 6, uint64_t(1) << 40, LineTableItem::kMaxTabs, 0x7F, 'c', 3, 0},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& c = cases[i];
    auto fill = [&](LineTableItem& e) {
      e.SetText(c.text);
      e.length = c.length;
      e.SetTabs(c.tabsGiven);
      e.flags = c.flags;
      e.letter = c.letter;
      e.type = c.type;
      e.mark = c.mark;
    };
    auto holds = [&](const LineTableItem& e) {
      return e.Text() == c.text && e.length == c.length && e.tabs == c.tabsHeld && e.flags == c.flags &&
             e.letter == c.letter && e.type == c.type && e.mark == c.mark;
    };
    LineTableItem e;
    fill(e);
    EXPECT_TRUE(holds(e)) << "case " << i;
    const LineTableItem copy = e;
    EXPECT_TRUE(holds(copy)) << "case " << i;
    // Each field cleared alone and given back: the others never move.
    for (int field = 0; field < 7; ++field) {
      LineTableItem f = e;
      switch (field) {
        case 0: f.SetText(nullptr); break;
        case 1: f.length = 0; break;
        case 2: f.SetTabs(0); break;
        case 3: f.flags = 0; break;
        case 4: f.letter = 0; break;
        case 5: f.type = 0; break;
        case 6: f.mark = 0; break;
      }
      LineTableItem g = f;
      fill(g);
      EXPECT_TRUE(holds(g)) << "case " << i << " field " << field;
      // The cleared field alone changed.
      EXPECT_EQ(f.Text(), field == 0 ? nullptr : c.text) << i;
      EXPECT_EQ(f.length, field == 1 ? 0 : c.length) << i;
      EXPECT_EQ(f.tabs, field == 2 ? 0 : c.tabsHeld) << i;
      EXPECT_EQ(f.flags, field == 3 ? 0 : c.flags) << i;
      EXPECT_EQ(f.letter, field == 4 ? 0 : c.letter) << i;
      EXPECT_EQ(f.type, field == 5 ? 0 : c.type) << i;
      EXPECT_EQ(f.mark, field == 6 ? 0 : c.mark) << i;
    }
  }
  twFreeLineText(packed);
  twFreeLineText(classed);
  twFreeLineText(heap);
}

// An edited record stays with its line's text: entries moved within a table and copies of an
// entry reach it, and it goes when the text is given back, so a text taken later at the same
// address starts without one. A line without a text holds none.
TEST(LineStore, EditedRecordsGoWithTheirTexts) {
  auto record = [](const char* s) {
    EditedData* r = new EditedData;
    r->length = std::strlen(s);
    r->text = new char[r->length + 1];
    std::memcpy(r->text, s, r->length + 1);
    return r;
  };
  const size_t before = twLineStoreLiveCount();
  twLineTable table;
  table.Append();
  for (int i = 0; i < 3; ++i) {
    LineTableItem& e = table.Append();
    e.SetText(twAllocLineText(5));
    std::memcpy(e.Text(), "line", 5);
    e.length = 4;
  }
  ASSERT_TRUE(twSetEdited(table[2], record("two")));
  table[2].flags |= twLINE_EDITED;
  table.Insert(1);
  twFreeLineText(table[2].Text());
  table.Erase(2);  // the line before the edited one
  ASSERT_EQ(table.Size(), 4u);
  const LineTableItem copy = table[2];
  for (const LineTableItem* e : {static_cast<const LineTableItem*>(&table[2]), &copy}) {
    const EditedData* r = twEditedOf(*e);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->text, "two");
  }
  EXPECT_EQ(twEditedOf(table[3]), nullptr);
  // A new record takes the place of the old one; null drops it.
  ASSERT_TRUE(twSetEdited(table[2], record("TWO")));
  EXPECT_STREQ(twEditedOf(table[2])->text, "TWO");
  ASSERT_TRUE(twSetEdited(table[3], record("three")));
  ASSERT_TRUE(twSetEdited(table[3], nullptr));
  EXPECT_EQ(twEditedOf(table[3]), nullptr);
  // Given back with its text.
  char* gone = table[2].Text();
  twFreeLineText(gone);
  table[2].SetText(nullptr);
  EXPECT_EQ(twEditedOf(table[2]), nullptr);
  std::vector<char*> taken;
  for (int i = 0; i < 64; ++i) {
    taken.push_back(twAllocLineText(5));
    LineTableItem later;
    later.SetText(taken.back());
    EXPECT_EQ(twEditedOf(later), nullptr);
  }
  EXPECT_NE(std::find(taken.begin(), taken.end(), gone), taken.end());  // the address came back
  for (char* t : taken) twFreeLineText(t);
  EXPECT_FALSE(twSetEdited(table[0], record("head")));
  EXPECT_EQ(twEditedOf(table[0]), nullptr);
  for (size_t i = 1; i < table.Size(); ++i) twFreeLineText(table[i].Text());
  EXPECT_EQ(twLineStoreLiveCount(), before);
}

// A table across several chunks: entries keep their places while more are appended, inserting
// and removing (at the ends, inside, across a chunk's edge) gives the order a plain vector
// gives, each entry is found from its address, and shrinking and moving the table let its
// chunks go.
TEST(LineStore, TableEntriesKeepTheirOrderAndTheirChunksGoBack) {
  const size_t mapsBefore = MappingCount();
  {
    twLineTable table;
    std::vector<uint32_t> plain;
    const size_t kLines = 100000;  // a little over three chunks
    for (size_t i = 0; i < kLines; ++i) {
      table.Append().tabs = static_cast<uint32_t>(i);
      plain.push_back(static_cast<uint32_t>(i));
    }
    const LineTableItem* first = &table[0];
    const LineTableItem* late = &table[70000];
    for (size_t i = 0; i < 1000; ++i) table.Append().tabs = 7, plain.push_back(7);
    EXPECT_EQ(first, &table[0]);
    EXPECT_EQ(late, &table[70000]);
    const size_t edge = size_t(1) << 15;
    uint32_t mark = 1000000;
    // SIZE_MAX stands for the end of the table as it then is.
    for (size_t at : {size_t(0), edge - 1, edge, edge + 1, size_t(12345), SIZE_MAX}) {
      if (at == SIZE_MAX) at = table.Size();
      table.Insert(at).tabs = mark;
      plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), mark++);
    }
    for (size_t at : {edge, size_t(0), edge - 1, size_t(54321), SIZE_MAX}) {
      if (at == SIZE_MAX) at = table.Size() - 1;
      table.Erase(at);
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
    }
    table.Erase(table.Size());  // beyond the table: nothing
    ASSERT_EQ(table.Size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(table[i].tabs, plain[i]) << i;
    for (size_t i : {size_t(0), edge - 1, edge, plain.size() - 1}) EXPECT_EQ(table.IndexOf(&table[i]), i);
    LineTableItem outside;
    EXPECT_EQ(table.IndexOf(&outside), SIZE_MAX);
    table.Shrink(edge + 1);
    EXPECT_EQ(table.Size(), edge + 1);
    EXPECT_EQ(table.At(edge + 1), nullptr);
    EXPECT_EQ(table.IndexOf(late), SIZE_MAX);
    twLineTable moved(std::move(table));
    EXPECT_TRUE(table.Empty());
    ASSERT_EQ(moved.Size(), edge + 1);
    EXPECT_EQ(moved[edge].tabs, plain[edge]);
    EXPECT_EQ(moved.IndexOf(&moved[edge]), edge);
  }
  EXPECT_LE(MappingCount(), mapsBefore);
}

// Holds counted a block at a time equal holds taken one by one: packed texts over several
// blocks, each held once more, outlast their first holds and go with the last; a text that is
// not packed is not held.
TEST(LineStore, CountedHoldsKeepTextsUntilTheLastHoldGoes) {
  const size_t before = twLineStoreLiveCount();
  // Texts of 40,000 bytes: a block holds about a hundred, so 300 fill three.
  std::vector<char*> texts;
  {
    twLineTextPacker pack;
    for (int i = 0; i < 300; ++i) {
      char* t = pack.Alloc(40001);
      ASSERT_NE(t, nullptr);
      std::memset(t, 'a' + i % 26, 40000);
      t[40000] = 0;
      texts.push_back(t);
    }
  }
  char* loose = twAllocLineText(11);
  ASSERT_NE(loose, nullptr);
  {
    twLineTextHolds holds;
    for (char* t : texts) EXPECT_TRUE(holds.Hold(t));
    EXPECT_FALSE(holds.Hold(loose));
  }
  twFreeLineText(loose);
  EXPECT_EQ(twLineStoreLiveCount(), before + 2 * texts.size());
  for (char* t : texts) twFreeLineText(t);  // the first holds
  for (size_t i = 0; i < texts.size(); ++i)
    ASSERT_EQ(std::string(texts[i], 3), std::string(3, static_cast<char>('a' + i % 26))) << i;
  for (char* t : texts) twFreeLineText(t);
  EXPECT_EQ(twLineStoreLiveCount(), before);
}

// Lines told by a loader on one thread reach a reader on another as they are made, across the
// table's chunks; the reader waits for lines not yet made and gets none past the end.
TEST(LineStore, LoadedLinesReachTheirReaderAsTheyAreMade) {
  constexpr size_t kLines = 70000;  // three chunks of entries
  twLineTable table;
  twLoadedLines lines;
  table.Append();
  std::thread loader([&] {
    for (size_t i = 1; i <= kLines; ++i) {
      table.Append().length = i;
      if (i % 16 == 0) lines.Publish(table, i);
    }
    lines.Publish(table, kLines);
    lines.End();
  });
  size_t seen = 0;
  for (size_t i = 1; i <= kLines; i += 7) {
    const size_t want = std::min(i + 6, kLines);
    ASSERT_EQ(lines.WaitUpTo(want), want) << i;
    for (size_t k = i; k <= want; ++k, ++seen) ASSERT_EQ(lines.At(k).length, k) << k;
  }
  EXPECT_EQ(lines.WaitUpTo(kLines + 5), kLines);
  loader.join();
  EXPECT_EQ(seen, kLines);
  twLoadedLines none;
  none.End();
  EXPECT_EQ(none.WaitUpTo(3), 0u);
}

}  // namespace
