// Character width cache, directory walk and the growable byte string.
#include <gtest/gtest.h>

#include "CharsWidths.h"
#include "FileFind.h"
#include "QmTest.h"
#include "twxZeroLine.h"

namespace {
// The structure starts zeroed, so bytes behind a short sequence are 0. The input must fit into the
// byte array, as its length is not checked.
utf8char Char(const std::string& bytes) {
  utf8char c = {};
  std::memcpy(c.bytes, bytes.data(), bytes.size());
  c.count = bytes.size();
  return c;
}
}  // namespace

TEST(CharsWidths, CodePointsAndCache) {
  struct Case {
    std::string bytes;
    uint32_t cp;
  };
  // The continuation byte is not validated: c3 29 gives 3 * 64 + 0x29 = 0xE9, the same as c3 a9.
  // The highest code point, 0x10FFFF, is lowered to 0x10FFFE.
  for (const Case& c : std::vector<Case>{{"\xc3\xa9", 0xE9},
                                         {"\xe2\x82\xac", 0x20AC},
                                         {"\xf0\x9f\x98\x80", 0x1F600},
                                         {"\xf4\x8f\xbf\xbf", 0x10FFFE},
                                         {"\xc3\x29", 0xE9},
                                         {"A", 0x41},
                                         {"", 0}})
    EXPECT_EQ(CCharsWidths::utf8_to_unicode(Char(c.bytes)), c.cp) << c.bytes;

  CCharsWidths w;
  uint32_t cp = 0x200000;
  // The code point is passed by reference and comes back lowered to the last slot. The character
  // U+10FFFF uses that slot too, so it reads the 7.5 stored here.
  w.SetCharWidth(7.5, cp);
  EXPECT_EQ(cp, 0x10FFFEu);
  double width = 0;
  uint32_t got = 0;
  w.GetCharWidth(Char("\xf4\x8f\xbf\xbf"), width, got);
  EXPECT_EQ(width, 7.5);
  cp = 0xE9;
  w.SetCharWidth(3.0, cp);
  w.GetCharWidth(Char("\xc3\xa9"), width, got);
  EXPECT_EQ(width, 3.0);
  w.ClearData();
  // A cleared entry writes 0.0 into the output, so the 3.0 from the earlier call does not linger.
  w.GetCharWidth(Char("\xc3\xa9"), width, got);
  EXPECT_EQ(width, 0.0);
}

TEST(FileFind, WalksEntries) {
  std::string dir = qmtest::MakeTempDir("ff");
  CFileFind empty;
  // The directory has no entries yet, so the search fails and the name stays empty.
  EXPECT_FALSE(empty.FindFile(dir));
  EXPECT_FALSE(empty.FindNextFile());
  EXPECT_TRUE(empty.GetFileName().empty());

  qmtest::WriteFile(dir + "/a.txt", "12345");
  mkdir((dir + "/sub").c_str(), 0700);
  CFileFind f(dir);
  // A set, because a directory is not read in a fixed order.
  std::set<std::string> seen;
  while (f.FindNextFile()) {
    std::string name = f.GetFileName().ToStdString();
    // Names come back with the full path; the extra 1 skips the slash.
    seen.insert(name.substr(dir.size() + 1));
    if (name == dir + "/a.txt") {
      EXPECT_TRUE(f.IsFile());
      EXPECT_FALSE(f.IsDirectory());
      EXPECT_EQ(f.GetLength(), wxULongLong(5));
      EXPECT_TRUE(f.GetLastWriteTime().IsValid());
    } else {
      EXPECT_TRUE(f.IsDirectory());
    }
  }
  // The entries for the directory itself and its parent must not turn up in the walk.
  EXPECT_EQ(seen, (std::set<std::string>{"a.txt", "sub"}));
}

TEST(ZeroLine, CopyAppendDeleteMid) {
  twxZeroLine z(5);
  EXPECT_EQ(z.GetCapacity(), 6);
  // Deleting 4 from position 2 would reach 6, past the 5 held, so nothing is removed. With 3 it
  // ends exactly at 5.
  EXPECT_EQ(z.Delete(2, 4), 0);
  EXPECT_EQ(z.Delete(2, 3), 3);
  EXPECT_EQ(z.GetCapacity(), 4);

  twxZeroLine s;
  EXPECT_EQ(s.TW_strncpy_s("abc", 3), 0);
  EXPECT_STREQ(s.GetBuffer(), "abc");
  EXPECT_TRUE(s.Compare("abc", 3));
  EXPECT_EQ(s.TW_strncat_s("defg", 4), 0);
  EXPECT_STREQ(s.GetBuffer(), "abcdefg");
  EXPECT_EQ(s.GetLength(), 7);
  // A refused copy leaves the old text in place, as the assignment below still finds "abcdefg".
  EXPECT_EQ(s.TW_strncpy_s("0123456789", 10), -1);  // does not fit
  twxZeroLine copy;
  copy = s;
  EXPECT_STREQ(copy.GetBuffer(), "abcdefg");
  copy += s;
  EXPECT_STREQ(copy.GetBuffer(), "abcdefgabcdefg");
  // Mid cuts the object itself: four characters from index 3 of "abcdefgabcdefg" leave "defg". The
  // return value is a status.
  EXPECT_EQ(copy.Mid(3, 4), 0);
  EXPECT_STREQ(copy.GetBuffer(), "defg");
  twxZeroLine empty;
  // Assignment returns a status as well. An empty source gives -1 and leaves the target without a
  // buffer.
  EXPECT_EQ(copy = empty, -1);
  EXPECT_EQ(copy.GetBuffer(), nullptr);

  // After a line end has been passed, a zero byte in the source ends the copy.
  twxZeroLine eol;
  eol.TW_strncpy_s("ab\n", 3);
  // The length is given to the string constructor, since the literal would otherwise end at its
  // zero byte. The copy takes "x", making 3 + 1 = 4 characters.
  eol.TW_strncat_s(std::string("x\0yz", 4).data(), 4);
  EXPECT_STREQ(eol.GetBuffer(), "ab\nx");
  EXPECT_EQ(eol.GetLength(), 4);

  wxString text("hello");
  twxZeroLine w;
  // This overload empties the wxString it copies from, even though three of five characters were
  // asked for.
  EXPECT_EQ(w.TW_strncpy_s(text, 3), 0);
  EXPECT_STREQ(w.GetBuffer(), "hel");
  EXPECT_TRUE(text.empty());
  // Passing true hands the buffer to the caller, who must free it with delete[]; the object then
  // holds none.
  char* owned = w.GetBuffer(true);
  EXPECT_EQ(w.GetBuffer(), nullptr);
  delete[] owned;
}
