// The key table: adding, removing, looking up, accelerators, records and key-map files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include <wx/filename.h>

#include "FileSizeLimit.h"
#include "QmTest.h"
#include "qmKey.h"
#include "qmfunc.h"

namespace {

// Drives wxKeyTab with bindings written as key texts, first in memory and then through key-map
// files. Press and Bind turn a text into a key or a binding, while Ids and Bytes show a table's
// content in its own order, as command ids or as saved records. The records link the two halves: a
// key-map file holds exactly the bytes that SaveTable gives, so the layout test also fixes the
// file format. File tests work in a temporary directory whose path ends in a slash, since the file
// name is appended to it directly.
_wxKeyPress Press(const char* text) {
  _wxKeyCommand c;
  EXPECT_TRUE(qmKeyCommandFromText(text, 1, c)) << text;
  return c.first;
}

// An id of 0 is accepted here, which lets the same helper build patterns for removal; adding such
// a binding to a table fails.
_wxKeyCommand Bind(const char* text, int id) {
  _wxKeyCommand c;
  EXPECT_TRUE(qmKeyCommandFromText(text, id, c)) << text;
  return c;
}

std::vector<int> Ids(wxKeyTab& t) {
  std::vector<int> ids;
  _wxKeyCommand* e = nullptr;
  // The walk keeps its position in the table itself, so it must be reset first or it would carry
  // on from an earlier walk.
  t.InitGetTableItems();
  while (t.GetNextTableItem(e)) ids.push_back(e->id);
  return ids;
}

std::string Bytes(wxKeyTab& t) {
  wxMemoryBuffer buf;
  const size_t n = t.SaveTable(buf);
  // SaveTable returns the number of records, not bytes, hence the multiplication by the record
  // size.
  return std::string(static_cast<const char*>(buf.GetData()), n * QM_KEY_RECORD_SIZE);
}

}  // namespace

TEST(KeyTable, AddRefusesIdZeroAndReplacesOnlyWhenAsked) {
  wxKeyTab t;
  EXPECT_FALSE(t.AddKeyCommand(Bind("Ctrl+S", 0), false));
  EXPECT_EQ(t.GetCount(), 0u);
  EXPECT_TRUE(t.AddKeyCommand(Bind("Ctrl+S", 100), false));
  EXPECT_TRUE(t.AddKeyCommand(Bind("Ctrl+O", 101), false));
  // The key is taken, so without the replace flag the call fails and the old id 100 stays.
  EXPECT_FALSE(t.AddKeyCommand(Bind("Ctrl+S", 200), false));
  EXPECT_EQ(Ids(t), (std::vector<int>{100, 101}));
  EXPECT_TRUE(t.AddKeyCommand(Bind("Ctrl+S", 200), true));  // in place, keeping its position
  EXPECT_EQ(Ids(t), (std::vector<int>{200, 101}));
  // Control and Command are different bytes in the table even where they are one key.
  EXPECT_TRUE(t.AddKeyCommand(Bind("Cmd+S", 300), false));
  EXPECT_EQ(t.GetCount(), 3u);
}

TEST(KeyTable, RemoveByPattern) {
  wxKeyTab t;
  t.AddKeyCommand(Bind("Ctrl+X", 10), false);
  t.AddKeyCommand(Bind("Ctrl+X,Ctrl+C", 11), false);
  t.AddKeyCommand(Bind("Ctrl+X,K", 12), false);
  t.AddKeyCommand(Bind("F5", 13), false);
  t.AddKeyCommand(Bind("F6", 13), false);

  // A pattern with neither id nor key matches nothing; it does not empty the table.
  _wxKeyCommand nothing;
  EXPECT_FALSE(t.RemoveKeyCommand(nothing));

  // With id 0 the pattern goes by its keys alone. Both keys must match, so entry 10 (Ctrl+X by
  // itself) and entry 12 (Ctrl+X,K) stay.
  _wxKeyCommand chord = Bind("Ctrl+X,Ctrl+C", 0);
  EXPECT_TRUE(t.RemoveKeyCommand(chord));  // only the chord with that second key
  EXPECT_EQ(Ids(t), (std::vector<int>{10, 12, 13, 13}));

  _wxKeyCommand byId;
  byId.id = 13;
  EXPECT_TRUE(t.RemoveKeyCommand(byId));  // every binding of the command
  EXPECT_EQ(Ids(t), (std::vector<int>{10, 12}));

  // A pattern with one key is wider than one with two: it removes the single key 10 and the chord
  // 12 together.
  _wxKeyCommand firstOnly = Bind("Ctrl+X", 0);  // any second key
  EXPECT_TRUE(t.RemoveKeyCommand(firstOnly));
  EXPECT_EQ(t.GetCount(), 0u);
  EXPECT_FALSE(t.RemoveKeyCommand(firstOnly));
}

TEST(KeyTable, LookUps) {
  wxKeyTab t;
  t.AddKeyCommand(Bind("Home", 31311), false);
  t.AddKeyCommand(Bind("F2", 7), false);
  t.AddKeyCommand(Bind("KP_Home", 31311), false);
  t.AddKeyCommand(Bind("Ctrl+X,B", 8), false);
  t.AddKeyCommand(Bind("Cmd+Home", 31311), false);

  // Starts with a stray element to show that the lookup clears the vector before filling it. A
  // lookup that finds nothing clears it too.
  std::vector<_wxKeyCommand*> all{nullptr};
  _wxKeyCommand* first = t.ShortCut(31311, &all);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(first, all[0]);
  // The matches come in table order: Home is 313, the keypad's Home is 375, and the third is Home
  // with Command. The returned pointer is the first of them.
  EXPECT_EQ(all[0]->first.key, 313);
  EXPECT_EQ(all[1]->first.key, 375);
  EXPECT_EQ(all[2]->first.command, 1);
  EXPECT_EQ(t.ShortCut(31311), first);
  EXPECT_EQ(t.ShortCut(999, &all), nullptr);
  EXPECT_TRUE(all.empty());

  const _wxKeyPress ctrlX = Press("Ctrl+X"), b = Press("B"), c = Press("C");
  EXPECT_EQ(t.ShortCutByKey(nullptr), nullptr);
  ASSERT_NE(t.ShortCutByKey(&ctrlX), nullptr);
  EXPECT_EQ(t.ShortCutByKey(&ctrlX)->id, 8);  // a chord is found by its first key
  EXPECT_EQ(t.ShortCutByKey(&ctrlX, &b)->id, 8);
  // Once a second key is given it must match too; leaving it out accepts any chord that begins
  // with the first key.
  EXPECT_EQ(t.ShortCutByKey(&ctrlX, &c), nullptr);

  // Removing the entry at an address.
  EXPECT_TRUE(t.RemoveKeyCommandExact(first));
  // The address no longer belongs to an entry, so the second call finds nothing. Command 31311 now
  // answers with its next key, the keypad's Home.
  EXPECT_FALSE(t.RemoveKeyCommandExact(first));
  EXPECT_EQ(t.ShortCut(31311)->first.key, 375);
}

TEST(KeyTable, AcceleratorEntriesFromSingleKeys) {
  wxKeyTab t;
  std::vector<qmAccelEntry> acc;
  t.AddKeyCommand(Bind("Ctrl+X,Ctrl+C", 30015), false);
  EXPECT_EQ(t.GetAcceleratorEntries(acc), 0u);  // chords make no accelerators

  t.AddKeyCommand(Bind("Ctrl+Shift+F5", 500), false);
  t.AddKeyCommand(Bind("Cmd+Alt+S", 501), false);
  ASSERT_EQ(t.GetAcceleratorEntries(acc), 2u);
  // The flags for Control and Shift together make 12, and 344 is the code of F5.
  EXPECT_EQ(acc[0].flags, 12);
  EXPECT_EQ(acc[0].key, 344);
  EXPECT_EQ(acc[0].id, 500);
  EXPECT_EQ(acc[1].flags, QM_ACCEL_CMD | QM_ACCEL_ALT);
  EXPECT_EQ(acc[1].id, 501);
}

TEST(KeyTable, AssignmentCopiesDelayAndEntries) {
  wxKeyTab a, b;
  a.SetDelay(900);
  a.AddKeyCommand(Bind("F1", 1), false);
  a.AddKeyCommand(Bind("Ctrl+X,K", 2), false);
  b.AddKeyCommand(Bind("F9", 3), false);
  b = a;
  EXPECT_EQ(b.GetDelay(), 900);
  // The old F9 entry is gone, as assignment replaces the content and does not merge. The delay is
  // compared separately because the records do not hold it.
  EXPECT_EQ(Bytes(b), Bytes(a));
  a.RemoveAll();
  EXPECT_EQ(a.GetCount(), 0u);
  // The copy has entries of its own, so emptying the source leaves it whole.
  EXPECT_EQ(b.GetCount(), 2u);
}

TEST(KeyTable, FindCurrentAssignmentAsksTheApplicationTable) {
  wxKeyTab app, other;
  app.AddKeyCommand(Bind("Ctrl+X,Ctrl+S", 30128), false);
  app.AddKeyCommand(Bind("F3", 30069), false);
  wxKeyTab::SetApplicationTable(&app);
  // The table asked is empty; the answer comes from the application table, which all wxKeyTab
  // objects share.
  EXPECT_TRUE(other.FindCurrentAssignment("F3", ""));
  EXPECT_TRUE(other.FindCurrentAssignment("Ctrl + X", "Ctrl+S"));
  // Ctrl+X only begins a chord here, so by itself it does not count as assigned.
  EXPECT_FALSE(other.FindCurrentAssignment("Ctrl+X", ""));
  EXPECT_FALSE(other.FindCurrentAssignment("", "F3"));
  EXPECT_FALSE(other.FindCurrentAssignment("   ", ""));
  EXPECT_FALSE(other.FindCurrentAssignment("Ctrl+s", ""));
  // The shared pointer refers to a local table, so it has to be cleared before this test ends or
  // later tests would reach a destroyed object.
  wxKeyTab::SetApplicationTable(nullptr);
  EXPECT_FALSE(other.FindCurrentAssignment("F3", ""));
}

TEST(KeyTable, RecordLayoutIsLittleEndianTwentyBytes) {
  wxKeyTab t;
  t.AddKeyCommand(Bind("Alt+Ctrl+Shift+Cmd+F5", 30060), false);
  t.AddKeyCommand(Bind("Ctrl+X,K", -2), false);
  const std::string b = Bytes(t);
  // Each key takes 8 bytes: alt, control, shift and command flags, then a 4-byte code. Two keys
  // and a 4-byte id make 20. In the first record 58 01 is 0x158 = 344 (F5) and 6c 75 is 0x756C =
  // 30060; in the second the id -2 is fe ff ff ff. The length is passed explicitly because the
  // text contains zero bytes.
  const std::string want(
      "\x01\x01\x01\x01\x58\x01\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x6c\x75\x00\x00"
      "\x00\x01\x00\x00\x58\x00\x00\x00"
      "\x00\x00\x00\x00\x4b\x00\x00\x00"
      "\xfe\xff\xff\xff",
      40);
  EXPECT_EQ(b, want);
}

TEST(KeyTable, LoadTakesWholeRecordsUnchecked) {
  const struct {
    size_t bytes;
    size_t entries;
  } cases[] = {{0, 0}, {19, 0}, {20, 1}, {41, 2}, {60, 3}};
  // The entry count is the size divided by 20, rounded down: 41 bytes give 2 entries and the odd
  // byte is ignored. The F1 entry added beforehand disappears even when no record is loaded.
  for (const auto& c : cases) {
    wxMemoryBuffer buf;
    std::string data(c.bytes, '\0');
    for (size_t i = 0; i < c.bytes; ++i) data[i] = char(i * 7 + 3);  // odd flag bytes, odd ids
    buf.AppendData(data.data(), data.size());
    wxKeyTab t;
    t.AddKeyCommand(Bind("F1", 1), false);
    EXPECT_EQ(t.LoadTable(buf), c.entries) << c.bytes;
    EXPECT_EQ(t.GetCount(), c.entries);
    // Flag bytes other than 0 and 1 come back unchanged, so loading must not turn them into plain
    // true or false.
    EXPECT_EQ(Bytes(t), data.substr(0, c.entries * QM_KEY_RECORD_SIZE));
  }
}

TEST(KeyMapFiles, NamesPerKeyMap) {
  const struct {
    int keymap;
    const char* name;
  } cases[] = {{0, "/c/Quillmark_GNOME.qmk"}, {1, "/c/Quillmark_KDE.qmk"},
               {2, "/c/Quillmark_WIN.qmk"},   {3, "/c/Quillmark_EMACS.qmk"},
               {4, "/c/Quillmark.qmk"},       {9, "/c/Quillmark.qmk"},
               {-1, "/c/Quillmark.qmk"}};
  // Numbers outside 0 to 4 share the file of key map 4.
  for (const auto& c : cases) EXPECT_EQ(GetKeymapFilename("/c/", c.keymap), c.name);
}

TEST(KeyMapFiles, SaveAndLoadAreByteIdentical) {
  const std::string dir = qmtest::MakeTempDir("keys") + "/";
  wxKeyTab t;
  t.AddKeyCommand(Bind("Ctrl+X,Ctrl+C", 30015), false);
  t.AddKeyCommand(Bind("Cmd+Shift+Z", 30081), false);
  t.AddKeyCommand(Bind("XCtrl+Alt+U", 30021), false);
  ASSERT_TRUE(SaveKeyTable(&t, 3, dir));
  const std::string path = dir + "Quillmark_EMACS.qmk";
  const std::string bytes = qmtest::ReadFile(path);
  EXPECT_EQ(bytes.size(), 60u);
  EXPECT_EQ(bytes, Bytes(t));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask can only be read by setting it, so the lambda sets 0 and puts the old value straight
  // back. With a mask of 022 a new file gets 0644.
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~[] { mode_t m = umask(0); umask(m); return m; }());

  wxKeyTab back;
  ASSERT_TRUE(LoadKeyTable(&back, false, 3, dir));
  EXPECT_EQ(Bytes(back), bytes);
  EXPECT_EQ(Ids(back), (std::vector<int>{30015, 30081, 30021}));

  // Saving again keeps the file's mode and writes the same bytes.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(SaveKeyTable(&back, 3, dir));
  EXPECT_EQ(qmtest::ReadFile(path), bytes);
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // An empty table gives an empty file, which loads as an empty table (no defaults).
  wxKeyTab empty;
  ASSERT_TRUE(SaveKeyTable(&empty, 3, dir));
  EXPECT_EQ(qmtest::ReadFile(path).size(), 0u);
  // An existing but empty file differs from no file at all, which would bring in the defaults.
  ASSERT_TRUE(LoadKeyTable(&back, false, 3, dir));
  EXPECT_EQ(back.GetCount(), 0u);
}

TEST(KeyMapFiles, HandMadeFilesLoadWholeRecords) {
  const std::string dir = qmtest::MakeTempDir("keys") + "/";
  const struct {
    size_t bytes;
    size_t entries;
  } cases[] = {{41, 2}, {19, 0}};
  for (const auto& c : cases) {
    // Every record here is identical, yet 41 bytes still give two entries, so loading does not
    // merge duplicate keys. The 19-byte file holds no whole record: the load succeeds with an
    // empty table instead of using the defaults.
    qmtest::WriteFile(dir + "Quillmark_KDE.qmk", std::string(c.bytes, '\x01'));
    wxKeyTab t;
    t.AddKeyCommand(Bind("F1", 1), false);
    EXPECT_TRUE(LoadKeyTable(&t, false, 1, dir));
    EXPECT_EQ(t.GetCount(), c.entries) << c.bytes;
  }
}

TEST(KeyMapFiles, FailedWriteLeavesOldFileAndTable) {
  const std::string dir = qmtest::MakeTempDir("keys") + "/";
  wxKeyTab t;
  t.AddKeyCommand(Bind("F1", 1), false);
  ASSERT_TRUE(SaveKeyTable(&t, 0, dir));
  const std::string path = dir + "Quillmark_GNOME.qmk";
  const std::string old = qmtest::ReadFile(path);

  // Each round replaces the one before, so F2 ends up as a single entry with id 109. With F1 and
  // the 26 Alt letters that makes 28 records, or 560 bytes, well over the limit of 100 set below.
  for (int i = 0; i < 10; ++i) t.AddKeyCommand(Bind("F2", 100 + i), true);
  for (char c = 'A'; c <= 'Z'; ++c) t.AddKeyCommand(Bind((std::string("Alt+") + c).c_str(), 7), false);
  const std::string before = Bytes(t);

  // Writing more than a few bytes fails: the file size limit stands in for a full disk.
  bool ok = true;
  {
    qmtest::FileSizeLimit limit(100);
    ASSERT_TRUE(limit.ok());
    // The result is kept in a variable outside the block so that the checks run after the limit
    // has gone out of scope.
    ok = SaveKeyTable(&t, 0, dir);
  }

  EXPECT_FALSE(ok);
  // The old file survives whole, so a failed save must not have truncated or partly overwritten
  // it.
  EXPECT_EQ(qmtest::ReadFile(path), old);
  EXPECT_EQ(Bytes(t), before);
  // No temporary file is left beside it.
  auto r = qmtest::Run({"ls", "-A", dir});
  EXPECT_EQ(r.out, "Quillmark_GNOME.qmk\n");
}

TEST(KeyMapFiles, NoTableDeletesTheKeyMap) {
  const std::string dir = qmtest::MakeTempDir("keys") + "/";
  EXPECT_FALSE(LoadKeyTable(nullptr, true, 2, dir));
  EXPECT_FALSE(LoadKeyTable(nullptr, false, 2, dir));
  // There is no file to delete yet, so the call reports false; the same call returns true once a
  // key map has been saved.
  EXPECT_FALSE(SaveKeyTable(nullptr, 2, dir));

  // Without a table an existing key map is deleted, and the defaults load again.
  wxKeyTab t;
  t.AddKeyCommand(Bind("F1", 1), false);
  ASSERT_TRUE(SaveKeyTable(&t, 2, dir));
  EXPECT_TRUE(SaveKeyTable(nullptr, 2, dir));
  EXPECT_FALSE(wxFileName::FileExists(dir + "Quillmark_WIN.qmk"));
  EXPECT_FALSE(SaveKeyTable(nullptr, 2, dir));
  ASSERT_TRUE(LoadKeyTable(&t, false, 2, dir));
  EXPECT_GT(t.GetCount(), 1u);
}
