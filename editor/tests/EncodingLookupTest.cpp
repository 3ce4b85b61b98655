// The encoding table: its shape, its lookups and the character sizes ICU reports for it.
#include <gtest/gtest.h>

#include <set>

#include <unicode/ucnv.h>

#include "EncodingLookup.h"

namespace {

int CountRows() {
  int n = 0;
  for (const EncodingLookupEntry* e = GetEncodingLookupTable(); e->id != qmENCODING_NONE; ++e) ++n;
  return n;
}

}  // namespace

TEST(EncodingTable, ShapeIdsAndTerminator) {
  const EncodingLookupEntry* t = GetEncodingLookupTable();
  EXPECT_EQ(CountRows(), 165);
  int expected = 2;
  std::set<std::wstring> commonNames;
  for (const EncodingLookupEntry* e = t; e->id != qmENCODING_NONE; ++e, ++expected) {
    EXPECT_EQ(e->id, expected);
    if (e->id >= 4) {
      EXPECT_TRUE(commonNames.insert(e->commonName).second) << "duplicate common name at " << e->id;
      EXPECT_NE(std::wstring(e->group), L"");
      EXPECT_NE(std::wstring(e->converterName), L"");
    } else {
      EXPECT_EQ(std::wstring(e->converterName) + e->commonName + e->description + e->group, L"");
    }
  }
  const EncodingLookupEntry& term = t[165];
  EXPECT_EQ(term.id, 0);
  EXPECT_EQ(term.converterName, nullptr);
  EXPECT_EQ(term.commonName, nullptr);
  EXPECT_EQ(term.description, nullptr);
  EXPECT_EQ(term.group, nullptr);
  EXPECT_EQ(commonNames.size(), 163u);
}

TEST(EncodingTable, GroupsHoldTheirRowsInTableOrder) {
  const struct { const wchar_t* key; size_t count; int first; } groups[] = {
      {L"Unicode", 5, 4},       {L"Western", 59, 9},     {L"East/Central European", 31, 11},
      {L"East Asian", 29, 24},  {L"South Asian", 19, 20}, {L"Middle Eastern", 20, 15},
  };
  size_t total = 0;
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(qmEncodingGroupKeys[i], groups[i].key);
    std::vector<qmFileEncoding> ids;
    GetEncodings(groups[i].key, ids);
    ASSERT_EQ(ids.size(), groups[i].count) << groups[i].key;
    EXPECT_EQ(ids.front(), groups[i].first);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    total += ids.size();
  }
  EXPECT_EQ(qmEncodingGroupKeys[6], nullptr);
  EXPECT_EQ(total, 163u);

  std::vector<qmFileEncoding> ids = {qmENCODING_AUTODETECT};
  GetEncodings(L"Unicode", ids);
  EXPECT_EQ(ids, (std::vector<qmFileEncoding>{qmENCODING_AUTODETECT, qmENCODING_UTF8,
                                               qmENCODING_UTF16LE, qmENCODING_UTF16BE,
                                               qmENCODING_UTF32LE, qmENCODING_UTF32BE}));
  ids.clear();
  GetEncodings(L"Nowhere", ids);
  EXPECT_TRUE(ids.empty());
  GetEncodings(L"", ids);  // the two empty rows
  EXPECT_EQ(ids, (std::vector<qmFileEncoding>{static_cast<qmFileEncoding>(2),
                                               static_cast<qmFileEncoding>(3)}));
}

TEST(EncodingTable, EveryConverterNameOpensInICU) {
  for (const EncodingLookupEntry* e = GetEncodingLookupTable(); e->id != qmENCODING_NONE; ++e) {
    if (e->id < 4) continue;
    const std::string name = GetICUConverterNameNarrow(e->id);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(name.c_str(), &status);
    EXPECT_TRUE(U_SUCCESS(status) && cnv) << e->id << " " << name << ": " << u_errorName(status);
    if (cnv) ucnv_close(cnv);
  }
}

TEST(EncodingTable, NameLookups) {
  const struct { const wchar_t* name; int byConverter; int byCommon; } cases[] = {
      {L"UTF-8", 4, 4},
      {L"utf-8", 0, 0},                    // exact, case included
      {L"ibm-1383_P110-1999", 29, 0},      // converter used twice: the first row wins
      {L"WIN-1252", 0, 137},
      {L"WIN-1252-old", 0, 119},
      {L"ISO_2022,locale=ja,version=0", 149, 0},
      {L"ISO-2022-JP", 0, 149},
      {L"", 2, 2},                         // the first empty row
      {L"no such thing", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetEncodingIdFromConverter(c.name), c.byConverter) << c.name;
    EXPECT_EQ(GetEncodingIdFromCommonName(c.name), c.byCommon) << c.name;
  }
  EXPECT_EQ(GetCommonEncodingName(wxString(L"ibm-943_P15A-2003")), L"CP932");
  EXPECT_EQ(GetCommonEncodingName(wxString(L"nothing")), L"");
  EXPECT_EQ(GetICUConverterName(wxString(L"CP932")), L"ibm-943_P15A-2003");
  EXPECT_EQ(GetICUConverterName(wxString(L"nothing")), L"");

  EXPECT_EQ(GetCommonEncodingName(static_cast<qmFileEncoding>(0)), L"");
  EXPECT_EQ(GetICUConverterName(static_cast<qmFileEncoding>(1)), L"");
  EXPECT_EQ(GetEncodingDescription(static_cast<qmFileEncoding>(2)), L"");
  EXPECT_EQ(GetEncodingDescription(qmENCODING_UTF8), L"");
  EXPECT_EQ(GetEncodingDescription(static_cast<qmFileEncoding>(13)), L"Northen European");
  EXPECT_EQ(GetCommonEncodingName(static_cast<qmFileEncoding>(166)), L"CP57009");
  EXPECT_EQ(GetCommonEncodingName(static_cast<qmFileEncoding>(167)), L"");
  EXPECT_EQ(GetCommonEncodingName(static_cast<qmFileEncoding>(-1)), L"");
  EXPECT_EQ(GetSystemEncoding(), 4);
  EXPECT_EQ(GetSystemUnicodeEncoding(), 7);
}

TEST(EncodingTable, CharacterSizes) {
  const struct { int id; int min; int max; } cases[] = {
      {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1},  // no converter: never handed to ICU
      // Bytes per character: a character beyond U+FFFF takes four bytes in UTF-8 and UTF-16.
      {4, 1, 4}, {5, 2, 4}, {6, 2, 4}, {7, 4, 4}, {8, 4, 4}, {24, 1, 4},
      {9, 1, 1}, {25, 1, 2}, {167, 1, 1}, {-5, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetMinCharSize(static_cast<qmFileEncoding>(c.id)), c.min) << c.id;
    EXPECT_EQ(GetMaxCharSize(static_cast<qmFileEncoding>(c.id)), c.max) << c.id;
  }
  // Every real encoding has a sensible size (a converter that failed to open would give 1/1).
  EXPECT_GE(GetMaxCharSize(static_cast<qmFileEncoding>(24)), 4);  // gb18030
}

// The encodings of a byte a character whose bytes of ASCII are those characters both ways: the
// ASCII, ISO-8859 and Windows pages, not EBCDIC, nor an encoding of more bytes (UTF-8 is told
// apart by its callers), nor an id without a converter.
TEST(EncodingTable, ByteACharacterEncodingsThatKeepAscii) {
  const struct { int id; bool keeps; } cases[] = {
      {9, true},   {10, true},  {11, true},  {137, true},  // ASCII, ISO-8859-1, ISO-8859-2, WIN-1252
      {4, false},  {5, false},  {7, false},                 // UTF-8, UTF-16LE, UTF-32LE
      {25, false}, {149, false},                            // Shift_JIS, ISO-2022-JP
      {33, false}, {34, false},                             // EBCDIC
      {0, false},  {1, false},  {167, false}, {-5, false},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepsAsciiBytes(static_cast<qmFileEncoding>(c.id)), c.keeps) << c.id;
}
