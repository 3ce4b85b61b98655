// INI sections: typed reads and writes, quoting, the struct form, renumbering and walking.
#include <gtest/gtest.h>

#include "wxSection.h"

namespace {
// Builds wxSection objects in memory and checks the text from Section(), the counts and the typed
// reads against what was put in. Entries arrive either through AddItem, which leaves the section
// unmodified, or through the Write calls, which mark it; RemoveModified clears the mark between
// steps so that the next check shows which call set it. The helper makes the key under which a
// comment line is stored: the mark character followed by a number in upper-case hex.
wxString Comment(int n) { return wxString(wxUniChar(wxSection::kCommentMark)) + wxString::Format("%X", n); }
}  // namespace

TEST(WxSection, WritingMarksModifiedAndKeepsTheFirstSpelling) {
  wxSection s;
  s.AddItem(L"read", L"from file");
  EXPECT_FALSE(s.IsModified());
  s.WriteString("Name", L"a");
  EXPECT_TRUE(s.IsModified());
  s.RemoveModified();
  // Keys match without regard to case, so this replaces the value of "Name" and adds no second
  // entry.
  s.WriteString("NAME", L"b");
  s.WriteString("empty", nullptr);
  EXPECT_EQ(s.GetCount(), 3);
  // Each entry ends in the separator and one more closes the section. The null value was stored as
  // an empty one.
  EXPECT_EQ(s.Section('\n'), "read=from file\nName=b\nempty=\n\n");
  EXPECT_TRUE(s.IsModified());
  EXPECT_FALSE(s.DelKey(L"missing"));
  s.RemoveModified();
  EXPECT_TRUE(s.DelKey(L"name"));
  EXPECT_TRUE(s.IsModified());
  // A null key deletes every entry. The emptied section then gives no text at all, not even the
  // closing separator.
  EXPECT_TRUE(s.DelKey(nullptr));
  EXPECT_EQ(s.GetCount(), 0);
  EXPECT_EQ(s.Section('\n'), "");
}

TEST(WxSection, ValuesAreQuotedOnlyWhenTheyBeginOrEndWithBlanksOrQuotes) {
  const struct {
    const wchar_t* value;
    const char* line;
  } cases[] = {
      {L" x", "k=\" x\""},   {L"x ", "k=\"x \""},     {L"\tx", "k=\"\tx\""},
      {L"'x'", "k=\"'x'\""}, {L"\"x", "k=\"\"x\""},   {L"x y", "k=x y"},
      {L"", "k="},           {L"a=b;c", "k=a=b;c"},
  };
  for (const auto& c : cases) {
    wxSection s;
    s.WriteString("k", c.value);
    // One bar ends the entry and the other ends the section. Inner quotes are not escaped, so "x
    // is written as ""x".
    EXPECT_EQ(s.Section('|'), wxString(c.line) + "||") << c.line;
  }
}

TEST(WxSection, TypedReadsFollowTheStoredForms) {
  wxSection s;
  s.WriteString("n1", L"12abc");
  s.WriteString("n2", L"abc");
  s.WriteString("n3", L"  -5");
  s.WriteString("n4", L"9223372036854775807");
  s.WriteInt("n5", -123456789012LL);
  s.WriteString("b1", L"true");
  s.WriteString("b2", L"1");
  s.WriteString("b3", L" 7x");
  s.WriteBool("b4", true);
  s.WriteBool("b5", false);
  EXPECT_EQ(s.GetInt("n1", 99), 12);
  EXPECT_EQ(s.GetInt("n2", 99), 0);  // present but no number: 0, not the default
  EXPECT_EQ(s.GetInt("n3", 99), -5);
  EXPECT_EQ(s.GetInt("n4", 0), 9223372036854775807LL);
  EXPECT_EQ(s.GetInt("n5", 0), -123456789012LL);
  EXPECT_EQ(s.GetInt("missing", 99), 99);
  EXPECT_FALSE(s.GetBool("b1", true));  // "1" is the stored form of true
  EXPECT_TRUE(s.GetBool("b2", false));
  // The leading blank and the trailing letter do not matter: " 7x" counts as 7, and a number other
  // than 0 is true.
  EXPECT_TRUE(s.GetBool("b3", false));
  EXPECT_EQ(s.GetString("b4"), "1");
  EXPECT_EQ(s.GetString("b5"), "0");
  EXPECT_TRUE(s.GetBool("missing", true));
  EXPECT_EQ(s.GetString("missing", L"def"), "def");
  EXPECT_EQ(s.GetString("missing"), "");
}

TEST(WxSection, StructFormCarriesAChecksum) {
  wxSection s;
  const unsigned char bytes[] = {0x01, 0x02, 0xFF};
  EXPECT_TRUE(s.WriteStruct("s", bytes, 3));
  // The last byte is the sum of the data modulo 256: 0x01 + 0x02 + 0xFF = 0x102, stored as 02.
  EXPECT_EQ(s.GetString("s"), "0102FF02");
  EXPECT_FALSE(s.WriteStruct("t", nullptr, 3));
  EXPECT_FALSE(s.WriteStruct("t", bytes, 0));
  unsigned char back[3] = {};
  EXPECT_TRUE(s.GetStruct("s", back, 3));
  EXPECT_EQ(std::vector<unsigned char>(back, back + 3), std::vector<unsigned char>(bytes, bytes + 3));

  s.WriteString("lower", L"0102ff02");  // either case reads
  EXPECT_TRUE(s.GetStruct("lower", back, 3));
  // The bytes 0A to 0F add up to 0x4B, so a last byte of 00 cannot match.
  s.WriteString("bad", L"0A0B0C0D0E0F00");  // six bytes, wrong checksum: filled, but false
  unsigned char six[6] = {};
  EXPECT_FALSE(s.GetStruct("bad", six, 6));
  EXPECT_EQ(six[0], 0x0A);
  EXPECT_EQ(six[5], 0x0F);
  unsigned char untouched[2] = {0x55, 0x55};
  EXPECT_FALSE(s.GetStruct("bad", untouched, 2));  // wrong length
  EXPECT_EQ(untouched[0], 0x55);
  EXPECT_FALSE(s.GetStruct("missing", untouched, 2));
  EXPECT_FALSE(s.GetStruct("s", nullptr, 3));
}

TEST(WxSection, CommentsCountButAreSkippedByKeyListsAndRenumbering) {
  wxSection s;
  s.AddItem(L"a", L"x");
  s.AddItem(Comment(0).wc_str(), L"; note");
  s.AddItem(L"b", L"y");
  EXPECT_EQ(s.GetCount(), 3);
  // Without an array the call counts comments as well; with one it appends and counts only the
  // real keys.
  EXPECT_EQ(s.GetKeys(), 3);
  wxArrayString keys, values;
  keys.Add("kept");
  EXPECT_EQ(s.GetKeys(keys), 2);
  EXPECT_EQ(keys.size(), 3u);  // appended, not cleared
  EXPECT_EQ(keys[1], "a");
  EXPECT_EQ(s.GetValues(values), 2);
  EXPECT_EQ(values[1], "y");
  // The result is the next unused number: two keys numbered from 1 give 3. The comment keeps its
  // place and takes no number.
  EXPECT_EQ(s.RenumberKeys(1, L"%d"), 3);
  EXPECT_TRUE(s.IsModified());
  EXPECT_EQ(s.Section('\n'), "1=x\n; note\n2=y\n\n");
  EXPECT_EQ(s.GetString("2"), "y");
  EXPECT_FALSE(s.IsKey("a"));
  wxString text = s.Section(L'\0');
  // Zero characters are real separators inside the string, so the length is 3 + 1 + 6 + 1 + 3 + 1
  // + 1 = 16.
  EXPECT_EQ(text.length(), wxString("1=x").length() + 1 + 6 + 1 + 3 + 1 + 1);
  EXPECT_EQ(text[3], wxUniChar(0));

  wxSection empty;
  EXPECT_EQ(empty.RenumberKeys(5, L"%d"), 5);
  EXPECT_FALSE(empty.IsModified());
}

TEST(WxSection, WalkingRenamingAndEnumeratingWithRemoval) {
  wxSection s;
  for (const wchar_t* k : {L"a", L"b", L"c", L"d"}) s.AddItem(k, k);
  __qmNode* pos = s.GetStartPosition();
  wxString* key = nullptr;
  wxString* value = nullptr;
  std::string walked;
  while (s.GetNextKey(pos, key, value)) walked += key->ToStdString();
  EXPECT_EQ(walked, "abcd");
  EXPECT_FALSE(s.RenameKey("zz", "y"));
  EXPECT_TRUE(s.RenameKey("B", "bee"));
  EXPECT_EQ(s.GetString("bee"), "b");

  EXPECT_FALSE(s.EnumKeys(nullptr, 0));
  s.RemoveModified();
  // Removes "bee" and "d"... but stops after "c" returns false.
  auto callback = [](wxString* k, wxString*, long user, bool& remove) {
    remove = *k == "bee" || *k == "d";
    return *k != wxString(reinterpret_cast<const char*>(user));
  };
  static const char stopAt[] = "c";
  // The callback returns false at "c", so "d" is never visited and stays, while "bee" is already
  // gone. The long argument carries the address of stopAt.
  EXPECT_FALSE(s.EnumKeys(callback, reinterpret_cast<long>(stopAt)));
  EXPECT_TRUE(s.IsModified());
  EXPECT_EQ(s.Section(','), "a=a,c=c,d=d,,");
  wxSection none;
  // With no entries the callback never runs, and the walk counts as completed.
  EXPECT_TRUE(none.EnumKeys(callback, reinterpret_cast<long>(stopAt)));
}
