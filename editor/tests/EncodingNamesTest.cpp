// Encoding display names, the reverse lookup from a display name, and the menu model.
#include <gtest/gtest.h>

#include "EncodingNames.h"

// Checks how an encoding id travels between the table, its display name and a menu command. Names
// are listed in table order, so position and id differ by a fixed amount, and the lookup by
// display name must lead back to the same row. The menu groups carry command ids made of a
// caller's base plus the encoding id, which lets two menus share one model.
TEST(EncodingNames, DisplayNamesInTableOrder) {
  wxArrayString names;
  GetAvailableEncodingNames(names);
  ASSERT_EQ(names.size(), 163u);
  EXPECT_EQ(names[0], "(UTF-8)");
  EXPECT_EQ(names[4], "(UTF-32BE)");
  EXPECT_EQ(names[5], "(ASCII) - U.S. ASCII");
  EXPECT_EQ(names[162], "(CP57009) - ISCII Malayalam");
  GetAvailableEncodingNames(names);
  // The second call adds another 163 names to the same array: 163 + 163 = 326. A caller that wants
  // a fresh list clears it first.
  EXPECT_EQ(names.size(), 326u);  // appended, not cleared

  std::vector<wxString> list(1, "kept");
  GetAvailableEncodingNames(list);
  ASSERT_EQ(list.size(), 164u);
  EXPECT_EQ(list[1], "(UTF-8)");
  // Every display name maps back to its own row.
  for (size_t i = 1; i < list.size(); ++i) EXPECT_EQ(GetEncodingIdFromFullName(list[i]), static_cast<int>(i) + 3);
}

TEST(EncodingNames, IdFromFullName) {
  // The lookup drops the first character and reads up to a closing parenthesis, if there is one;
  // the description after it plays no part. "(UTF-8" thus gives "UTF-8" and id 4.
  const struct { const char* name; int id; } cases[] = {
      {"(ISO-8859-1) - Western European", 10},
      {"(WIN-1252-old) - Windows Latin 1", 119},
      {"(WIN-1252) - Fen\xC3\xAAtres Latin 1", 137},  // another language's description
      {"(UTF-8", 4},
      {"UTF-8", 0},  // the text taken is "TF-8"
      {"", 2},       // the first row whose common name is empty
      {")", 2},
      {"(utf-8)", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetEncodingIdFromFullName(wxString::FromUTF8(c.name)), c.id) << c.name;
}

TEST(EncodingNames, MenuModelGroups) {
  const auto groups = GetEncodingsMenuGroups(31102);
  ASSERT_EQ(groups.size(), 6u);
  const struct { const char* title; size_t count; } expected[] = {
      {"Unicode", 5}, {"Western", 59}, {"East/Central European", 31},
      {"East Asian", 29}, {"South Asian", 19}, {"Middle Eastern", 20},
  };
  for (size_t g = 0; g < 6; ++g) {
    EXPECT_EQ(groups[g].title, expected[g].title);
    EXPECT_EQ(groups[g].items.size(), expected[g].count);
    for (const auto& item : groups[g].items) {
      // The first id in the menu is 4, so the lowest command is 31102 + 4 = 31106.
      EXPECT_GE(item.commandId, 31106);
      EXPECT_LE(item.commandId, 31102 + 166);
    }
  }
  EXPECT_EQ(groups[0].items.front().label, "UTF-8");
  EXPECT_EQ(groups[0].items.front().commandId, 31106);
  EXPECT_EQ(groups[0].items.back().commandId, 31110);
  EXPECT_EQ(groups[1].items[0].label, "ASCII - U.S. ASCII");
  EXPECT_EQ(groups[1].items[0].commandId, 31111);
  EXPECT_EQ(groups[1].items[1].label, "ISO-8859-1 - Western European");
  EXPECT_EQ(groups[1].items[2].label, "ISO-8859-3 - Southern European");
  EXPECT_EQ(groups[1].items[2].commandId, 31114);

  const auto conversion = GetEncodingsMenuGroups(30858);
  EXPECT_EQ(conversion[5].items[0].label, "ISO-8859-6 - Arabic");
  // The id is 15, so base 30858 gives 30873.
  EXPECT_EQ(conversion[5].items[0].commandId, 30873);

  // Without labels: the same groups and command ids, each label left to be made from its id.
  for (int base : {31102, 30858}) {
    const auto labelled = GetEncodingsMenuGroups(base);
    const auto bare = GetEncodingsMenuGroups(base, false);
    ASSERT_EQ(bare.size(), labelled.size()) << base;
    for (size_t g = 0; g < bare.size(); ++g) {
      EXPECT_EQ(bare[g].title, labelled[g].title);
      ASSERT_EQ(bare[g].items.size(), labelled[g].items.size()) << bare[g].title;
      for (size_t k = 0; k < bare[g].items.size(); ++k) {
        EXPECT_EQ(bare[g].items[k].commandId, labelled[g].items[k].commandId);
        EXPECT_TRUE(bare[g].items[k].label.empty());
        // Command id minus base is the encoding id, which is enough to make the label later.
        EXPECT_EQ(GetEncodingMenuLabel(qmFileEncoding(bare[g].items[k].commandId - base)), labelled[g].items[k].label);
      }
    }
  }
}
