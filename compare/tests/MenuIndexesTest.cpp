// The menu indexes of MenuConfig.xml: one entry per top-level menu, and finding a menu's
// position by its label.
#include <gtest/gtest.h>

#include "twMenuIndexes.h"

// Splits menu XML into one string per top-level menu, its lines joined by ^, then looks up a
// menu's position in that vector by label. A nested menu stays inside its parent's entry, and
// blank lines between menus add none.
TEST(MenuIndexes, OneEntryPerTopLevelMenu) {
  const std::string text =
      "<?xml version=\"1.0\"?>\n<TWX_MENU_TOOL>\n<MenuBar>\n"
      "<Menu Label=\"&#38;File\" UID=\"1\">\n    <CommandItem IDName =\"ID_FILE_EXIT\" />\n</Menu>\n\n"
      "<Menu Label=\"&amp;View\" UID=\"2\">\n<Menu Label=\"Themes\">\n<Separator/>\n</Menu>\n</Menu>\n"
      "<Menu Label=\"Empty\" />\n"
      "<Menu Label=\"&#38;Help\" UID=\"3\">\n<Separator/>\n</Menu>\n</MenuBar>\n</TWX_MENU_TOOL>\n";
  const std::vector<wxString> entries = twMenuIndexesFromText(text, "Separator");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], "<Menu Label=\"&#38;File\" UID=\"1\">^    <CommandItem IDName =\"ID_FILE_EXIT\" />^</Menu>");
  EXPECT_TRUE(entries[1].StartsWith("<Menu Label=\"&amp;View\""));
  EXPECT_TRUE(entries[1].EndsWith("</Menu>^</Menu>"));
  // A menu closed in its own tag still takes a position, which is why Help is found at 3.
  EXPECT_EQ(entries[2], "<Menu Label=\"Empty\" />");
  EXPECT_EQ(entries[3], "<Menu Label=\"&#38;Help\" UID=\"3\">^<Separator/>^</Menu>");

  auto same = [](const wxString& t) { return t; };
  // The label matches without its ampersand, whether written &#38; or &amp;.
  EXPECT_EQ(twMenuIndexOf(entries, "File", same), 0);
  EXPECT_EQ(twMenuIndexOf(entries, "View", same), 1);
  EXPECT_EQ(twMenuIndexOf(entries, "Help", same), 3);
  EXPECT_EQ(twMenuIndexOf(entries, "Merge", same), -1);
  // The function translates the menu's label, not the text searched for.
  EXPECT_EQ(twMenuIndexOf(entries, "Datei", [](const wxString& t) { return t == "File" ? wxString("Datei") : t; }), 0);
  EXPECT_TRUE(twMenuIndexesFromText("", "Separator").empty());
}
