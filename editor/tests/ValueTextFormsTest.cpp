// Stored value texts: scalar and list forms, the records and their pinned texts, and malformed
// input that must read as the stated defaults.
#include <gtest/gtest.h>

#include "ValueTextForms.h"

namespace {

const wxString E;  // the empty parameter text

// Upper-case hex digits of the UTF-8 bytes, as the stored texts expect them.
wxString Hex(const wxString& s) {
  const wxScopedCharBuffer u = s.utf8_str();
  wxString r;
  for (size_t i = 0; i < u.length(); ++i) r += wxString::Format("%02X", static_cast<unsigned char>(u.data()[i]));
  return r;
}

template <typename T>
wxString Write(const T& v, const wxString& p1 = E) {
  wxString t = wxS("stale");
  ToString(v, t, p1, E);
  return t;
}

template <typename T>
T Read(const wxString& text, T start = T(), const wxString& p1 = E) {
  FromString(start, text, p1, E);
  return start;
}

wxArrayString List(std::initializer_list<const wchar_t*> items) {
  wxArrayString a;
  for (auto i : items) a.push_back(i);
  return a;
}

}  // namespace

TEST(StoredTextSplit, FieldsBetweenSeparators) {
  const struct { const wchar_t* text; std::vector<std::wstring> fields; } cases[] = {
      {L"", {}},
      {L"|", {L""}},
      {L"|||", {L""}},
      {L"a", {L"a"}},
      {L"a||b", {L"a", L"", L"b"}},
      {L"|a", {L"", L"a"}},
      {L"a||", {L"a"}},
      {L"||a|", {L"", L"", L"a"}},
  };
  for (const auto& c : cases) {
    const wxArrayString got = SplitStoredText(c.text, '|');
    std::vector<std::wstring> fields;
    for (const auto& f : got) fields.push_back(f.ToStdWstring());
    EXPECT_EQ(fields, c.fields) << "text: " << wxString(c.text);
  }
}

TEST(StoredScalars, Numbers) {
  const struct { const wchar_t* text; long long ll; int i; } cases[] = {
      {L"42", 42, 42},
      {L"  -17xyz", -17, -17},
      {L"+5", 5, 5},
      {L"abc", 0, 0},
      {L"", 0, 0},
      {L"- 3", 0, 0},
      {L"4294967297", 4294967297LL, 1},  // int keeps the low 32 bits
      {L"9223372036854775807", 9223372036854775807LL, -1},
      {L"99999999999999999999999", 9223372036854775807LL, -1},  // saturates, no overflow
      {L"-99999999999999999999999", (-9223372036854775807LL - 1), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read<long long>(c.text, 7), c.ll) << wxString(c.text);
    EXPECT_EQ(Read<int>(c.text, 7), c.i) << wxString(c.text);
  }
  EXPECT_EQ(Write(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(Write(-1234567890123LL), "-1234567890123");
}

TEST(StoredScalars, UnsignedChar) {
  EXPECT_EQ(Write<unsigned char>(10), "0x0a");
  EXPECT_EQ(Write<unsigned char>(255), "0xff");
  const struct { const wchar_t* text; int value; } cases[] = {
      {L"0x0a", 10}, {L"0A", 10}, {L"a", 10}, {L"", 0}, {L"0x1ff", 0xff}, {L"zz", 0}, {L"0x", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Read<unsigned char>(c.text, 7), c.value) << wxString(c.text);
}

TEST(StoredScalars, BoolIsFalseOnlyForFalse) {
  const struct { const wchar_t* text; bool value; } cases[] = {
      {L"false", false}, {L"FALSE", false}, {L"False", false},
      {L"true", true},   {L"0", true},      {L"no", true},     {L"", true}, {L"false ", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Read<bool>(c.text, !c.value), c.value) << wxString(c.text);
  EXPECT_EQ(Write(true), "true");
  EXPECT_EQ(Write(false), "false");
}

TEST(StoredScalars, TextsAreHex) {
  EXPECT_EQ(Write(wxString("abc")), "616263");
  EXPECT_EQ(Write(wxString()), "");
  const wxString odd = wxString::FromUTF8("a|b:c \xE2\x82\xAC \xF0\x9F\x98\x80");
  EXPECT_EQ(Read<wxString>(Write(odd)), odd);
  EXPECT_EQ(Read<wxString>("6a6B"), "jk");  // either letter case reads
}

TEST(StoredScalars, Encoding) {
  const struct { const wchar_t* text; int id; } cases[] = {
      {L"0", 4}, {L"abc", 4}, {L"", 4}, {L"1", 1}, {L"25", 25}, {L"166", 166},
  };
  for (const auto& c : cases) EXPECT_EQ(Read<qmFileEncoding>(c.text, qmENCODING_UTF32BE), c.id) << wxString(c.text);
  EXPECT_EQ(Write(static_cast<qmFileEncoding>(137)), "137");
}

TEST(StoredScalars, Rect) {
  EXPECT_EQ(Write(wxRect(-5, 20, 300, 400)), "-5|20|300|400");
  EXPECT_EQ(Read<wxRect>("10|20", wxRect(1, 2, 3, 4)), wxRect(10, 20, 0, 0));
  EXPECT_EQ(Read<wxRect>("", wxRect(1, 2, 3, 4)), wxRect());
  EXPECT_EQ(Read<wxRect>("1|2|3|4|5|6"), wxRect(1, 2, 3, 4));
  EXPECT_EQ(Read<wxRect>("x|2||4"), wxRect(0, 2, 0, 4));
}

TEST(StoredStringList, RoundTripAndItsLimits) {
  EXPECT_EQ(Write(List({L"a", L"", L"b"})), "61||62");
  EXPECT_EQ(Read<wxArrayString>("61||62", List({L"old"})), List({L"a", L"", L"b"}));
  EXPECT_EQ(Write(wxArrayString()), "");
  // A trailing empty item does not survive, and a list of one empty item reads back empty.
  EXPECT_EQ(Read<wxArrayString>(Write(List({L"a", L""}))), List({L"a"}));
  EXPECT_EQ(Write(List({L""})), "");
  EXPECT_TRUE(Read<wxArrayString>(Write(List({L""}))).empty());
  EXPECT_EQ(Read<wxArrayString>(Write(List({L"x|y", L"z"}))), List({L"x|y", L"z"}));
}

TEST(StoredStringList, RepetitionRuleOfFirstParameter) {
  const struct { const wchar_t* text; const wchar_t* param1; size_t count; } cases[] = {
      {L"41", L"20|1", 20},   // one stored colour fills the list
      {L"41|42", L"20|1", 2}, // two stay two
      {L"41", L"20|0", 1},
      {L"41", L"100", 1},
      {L"41", L"20|", 1},     // "|" as the last character: no rule
      {L"41", L"1|1", 1},
      {L"", L"20|1", 0},
  };
  for (const auto& c : cases) {
    const wxArrayString got = Read<wxArrayString>(c.text, wxArrayString(), c.param1);
    ASSERT_EQ(got.size(), c.count) << wxString(c.text) << " with " << wxString(c.param1);
    if (c.count > 2) {
      for (const auto& item : got) EXPECT_EQ(item, "A");
    }
  }
  EXPECT_EQ(Read<wxArrayString>("41", wxArrayString(), "3|1"), List({L"A", L"A", L"A"}));
}

TEST(StoredRecords, FileStateDefaultsAndPartialText) {
  FILESTATE s;
  EXPECT_EQ(Write(s), "false|false|false|4|1|0|0||0|0|false|0");
  EXPECT_EQ(s.ToString(E, E), "false|false|false|4|1|0|0||0|0|false|0");

  FILESTATE r = Read<FILESTATE>("true|true");
  EXPECT_TRUE(r.wordWrap);
  EXPECT_TRUE(r.columnMode);
  EXPECT_EQ(Write(r), "true|true|false|4|1|0|0||0|0|false|0");

  FILESTATE full;
  full.wordWrap = true; full.hexMode = true; full.encoding = static_cast<qmFileEncoding>(25);
  full.lineTerminator = 0; full.filePosition = 5000000000LL; full.column = 7;
  full.language = wxS("C/C++"); full.fileSize = -1; full.line = 12; full.browserView = true;
  full.splitMode = 2;
  const wxString text = Write(full);
  EXPECT_EQ(text, "true|false|true|25|0|5000000000|7|432F432B2B|-1|12|true|2");
  EXPECT_EQ(Write(Read<FILESTATE>(text)), text);
}

TEST(StoredRecords, MalformedTextsKeepDefaults) {
  // Whatever the text, reading gives a usable state: no crash, unparsable fields take the
  // stated fallbacks, absent fields the defaults.
  const struct { const wchar_t* text; const wchar_t* rewritten; } cases[] = {
      {L"", L"false|false|false|4|1|0|0||0|0|false|0"},
      {L"|||||||||||||||", L"true|false|false|4|1|0|0||0|0|false|0"},
      {L"garbage", L"true|false|false|4|1|0|0||0|0|false|0"},
      {L"false|false|false|0|x|y|z|ZZ|q|w|e|r|extra|fields",
       L"false|false|false|4|0|0|0||0|0|true|0"},
      {L"false|false|false|999|7", L"false|false|false|999|7|0|0||0|0|false|0"},
      {L"::::", L"true|false|false|4|1|0|0||0|0|false|0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Write(Read<FILESTATE>(c.text)), c.rewritten) << wxString(c.text);

  BOOKMARK b = Read<BOOKMARK>("zz:::9:", BOOKMARK{3, 4, "n", "t"});
  EXPECT_EQ(b.name, "");  // "zz" is no hex: an empty text
  EXPECT_EQ(b.text, "");
  EXPECT_EQ(b.line, 0);   // present but empty
  EXPECT_EQ(b.column, 9);
  b = Read<BOOKMARK>("6E", BOOKMARK{3, 4, "x", "t"});
  EXPECT_EQ(b.name, "n");  // absent fields keep their values
  EXPECT_EQ(b.text, "t");
  EXPECT_EQ(b.line, 3);
  EXPECT_EQ(b.column, 4);
  std::vector<BOOKMARK> list = Read<std::vector<BOOKMARK>>("|||6E:74:1:2");
  ASSERT_EQ(list.size(), 4u);  // leading empty fields give records with all defaults
  EXPECT_EQ(list[0].line, 0);
  EXPECT_EQ(list[3].line, 1);
  EXPECT_EQ(list[3].text, "t");
  list = Read<std::vector<BOOKMARK>>("6E:74:1:2||6E");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].line, 0);
  EXPECT_EQ(list[1].name, "");
  EXPECT_EQ(list[2].name, "n");
  EXPECT_EQ(list[2].line, 0);
}

TEST(StoredRecords, Bookmarks) {
  BOOKMARK b{4, 0, "a:b", "int x = 1; // a|b"};
  const wxString one = Write(b);
  EXPECT_EQ(one, Hex("a:b") + ":" + Hex("int x = 1; // a|b") + ":4:0");
  const BOOKMARK back = Read<BOOKMARK>(one);
  EXPECT_EQ(back.name, b.name);
  EXPECT_EQ(back.text, b.text);
  EXPECT_EQ(back.line, 4);
  EXPECT_EQ(back.column, 0);

  std::vector<BOOKMARK> list = {b, BOOKMARK{9000000000LL, 3, "", ""}};
  const wxString text = Write(list);
  EXPECT_EQ(text, one + "|::9000000000:3");
  const auto again = Read<std::vector<BOOKMARK>>(text, std::vector<BOOKMARK>(5));
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].line, 9000000000LL);
  EXPECT_EQ(Write(std::vector<BOOKMARK>()), "");
  EXPECT_TRUE(Read<std::vector<BOOKMARK>>("", std::vector<BOOKMARK>(3)).empty());
}

TEST(StoredRecords, HiddenRangesAndFilters) {
  qmHiddenRanges ranges = {{1, 5}, {10, 10}, {4000000000LL, 4000000100LL}};
  EXPECT_EQ(Write(ranges), "1:5|10:10|4000000000:4000000100");
  EXPECT_EQ(Read<qmHiddenRanges>(Write(ranges), qmHiddenRanges{{7, 7}}), ranges);
  EXPECT_EQ(Read<qmHiddenRanges>("3|:8"), (qmHiddenRanges{{3, 0}, {0, 8}}));
  EXPECT_EQ(Write(qmHiddenRanges()), "");

  FILEFILTER f{"C/C++ Files", "*.c;*.cpp"};
  EXPECT_EQ(Write(f), Hex("C/C++ Files") + ":" + Hex("*.c;*.cpp"));
  const FILEFILTER g = Read<FILEFILTER>(Write(f));
  EXPECT_EQ(g.description, f.description);
  EXPECT_EQ(g.pattern, f.pattern);
  const FILEFILTER h = Read<FILEFILTER>("41", FILEFILTER{"x", "y"});
  EXPECT_EQ(h.description, "A");
  EXPECT_EQ(h.pattern, "y");
}

TEST(StoredRecords, FileOptionsPayload) {
  qmFileOptions o;
  EXPECT_EQ(o.encoding, 1);
  EXPECT_EQ(o.lineTerminator, 1);
  o.line = 12;
  o.column = 3;
  o.path = wxString::FromUTF8("/tmp/a|b:c/\xC3\xA9t\xC3\xA9.txt");
  o.reserved = 77;
  const wxString text = Write(o);
  EXPECT_EQ(text, "false|false|false|1|1|12|3|" + Hex(o.path));
  qmFileOptions back;
  back.reserved = 5;
  FromString(back, text, E, E);
  EXPECT_EQ(back.path, o.path);
  EXPECT_EQ(back.line, 12);
  EXPECT_EQ(back.column, 3);
  EXPECT_EQ(back.encoding, 1);
  EXPECT_EQ(back.reserved, 5);  // not part of the text

  qmFileOptions flags;
  flags.binary = flags.readOnly = flags.writeBOM = true;
  flags.encoding = static_cast<qmFileEncoding>(25);
  flags.lineTerminator = 0;
  EXPECT_EQ(Write(flags), "true|true|true|25|0|0|0|");
  const qmFileOptions partial = Read<qmFileOptions>("false|TRUE", flags);
  EXPECT_FALSE(partial.binary);
  EXPECT_TRUE(partial.readOnly);
  EXPECT_TRUE(partial.writeBOM);
  EXPECT_EQ(partial.encoding, 25);
}
