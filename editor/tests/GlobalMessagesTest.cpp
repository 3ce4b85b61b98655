// The shared message texts, exactly as the program shows and formats them.
#include <gtest/gtest.h>

#include <set>

#include "GlobalMessages.h"

namespace {

// One row: the message's name as the table lists it, and its full text in UTF-8.
struct Expected {
  const char* name;
  const char* text;
};
// Rows are matched with the program's table by position, so a message added, removed or moved
// there needs the same change at the same place here. The texts are spelled out in full, with no
// shared constants, so that a lost blank or line break shows as a difference. Markers such as $F,
// $P and %s stand here unexpanded, because the table holds the raw patterns and not finished
// messages.
const Expected kExpected[] = {
      {"IDS_BUFFERFULL", "Match result too large!"},
      {"IDS_FILE_MODIFIED", "File is modified!"},
      {"IDS_FILE_ERROR1", "File Error"},
      {"IDS_FILE_WRITE_ERROR", "Could not open file for write: "},
      {"IDS_TEXT_EXPANSION", "Cannot allocate memory for text expansion"},
      {"IDS_MEM_ALLOC", "Unable to allocate memory!"},
      {"IDS_OP_IN_HEX_MODE", "This operation not supported in HEX mode"},
      {"IDS_OP_WITH_WORD_WRAP", "This operation not supported with Word Wrap"},
      {"IDS_FIXED_FONT_REQD", "A fixed width font is required for Column Mode"},
      {"IDS_INV_FIELD_LENGTH", "Invalid field lengths"},
      {"IDS_INV_SEPARATOR", "Invalid Separator Character"},
      {"IDS_NO_SEPARATOR", "No separator character"},
      {"IDS_ABORT_CONVERT", "The file has been loaded.  Do you wish to abort the conversion to DOS?: \n\nDoing so will leave the file open but the file will be partially converted from UNIX/MAC to DOS.\n"},
      {"IDS_SPELL_CHECK", "Spell Check"},
      {"IDS_NO_DICTIONARIES", "No dictionaries found!"},
      {"IDS_COLUMN_READ_WRITE", "Column read/write error"},
      {"IDS_UNDO_SAVE_RESTORE", "Could not allocate enough memory for the undo operation.  The undo chain will be reset for this document."},
      {"IDS_SETCLIPBOARD_ERROR", "Error saving to clipboard."},
      {"IDS_GETCLIPBOARD_ERROR", "Error retrieving clipboard data."},
      {"IDS_RELOAD", "Reload file and lose changes?"},
      {"IDS_NOTFOUND", "Search string '%s' not found!"},
      {"IDS_SEARCHFROMTOP", "Continue search from other end of file?"},
      {"IDS_COUNTALL", " occurrences found "},
      {"IDS_REPLACEALL_TITLE", "Replace All"},
      {"IDS_RIF_TITLE", "Replace in Files"},
      {"IDS_RIF_ITEMS", " items replaced in "},
      {"IDS_RIF_FILES", " files"},
      {"IDS_RIFCONFIRM", "Replace in Files may potentially modify many files on your drive.\n\nPlease confirm you wish to perform the Replace In Files shown - Are you sure?"},
      {"IDS_RIPFCONFIRM", "In order to complete the requested replace action all files must now be saved.\nAlso, Replace in Files may potentially modify many files on your drive.\n\nPlease confirm you wish to save all files and perform the Replace in Files shown - Are you sure?"},
      {"IDS_TOTAL_SEARCH_TIME", "Total Search Time: %.2f"},
      {"IDS_INVALID_REGEX", "You have entered an invalid regular expression!"},
      {"IDS_REGEX_MATCH_COMPLEXITY", "The complexity of matching the expression has exceeded available resources."},
      {"IDS_FIND_NONMATCHINGFILES_HEADER", "----------------------------------------\nSearch for files that do not contain '$F':"},
      {"IDS_FIND_NONMATCHINGFILES_FOUND", "$P"},
      {"IDS_FIND_NONMATCHINGFILES_FINALSUMMARY", "----------------------------------------\nSearch complete, $N files found."},
      {"IDS_FIND_HEADER", "----------------------------------------\nFind '$F' in '$P':"},
      {"IDS_FIND_FOUND", "$P($L): $S"},
      {"IDS_FIND_FILESUMMARY", "Found '$F' $C time(s)."},
      {"IDS_FIND_FINDSUMMARY", "Search complete, found '$F' $C time(s). ($N file(s))."},
      {"IDS_FIND_NONMATCHINGLINES_HEADER", "----------------------------------------\nFind lines that do not match '$F' in '$P':"},
      {"IDS_FIND_NONMATCHINGLINES_FOUND", "$P($L): $S"},
      {"IDS_FIND_NONMATCHINGLINES_FILESUMMARY", "Displaying $C non-matching line(s)."},
      {"IDS_FIND_NONMATCHINGLINES_FINALSUMMARY", "Search complete, found $C non-matching line(s). ($N file(s))."},
      {"IDS_FIF_STATUS", "Searching "},
      {"IDS_FIF_CANCELED", "Search canceled, found '"},
      {"IDS_FUNCLIST_SEARCH", "Populating Function List: "},
      {"IDS_PRT_HEADER_FORMAT", "File: &f  %x, %X"},
      {"IDS_PRT_FOOTER_FORMAT", "&rPage: &p"},
};

TEST(GlobalMessages, TableHoldsThe48TextsInOrder) {
  // Dividing the sizes gives the number of rows because kExpected is a true array here; with a
  // pointer the result would be wrong.
  const size_t n = sizeof kExpected / sizeof kExpected[0];
  // The number is also written out, so that dropping the same row from both lists can't pass
  // unnoticed. A new message therefore needs three changes: the program's table, the rows above
  // and this count.
  ASSERT_EQ(n, 48u);
  // This has to be an ASSERT: with a shorter table the loop below would read past its end, so the
  // test must stop here if the counts differ.
  ASSERT_EQ(GlobalMessageCount(), n);
  std::set<std::string> names;
  for (size_t i = 0; i < n; ++i) {
    const GlobalMessage& m = GlobalMessageTable()[i];
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(m.name, kExpected[i].name);
    // The text is turned into UTF-8 bytes, so the comparison doesn't depend on the current locale.
    // The row's name is added to a failure, as several texts look much alike.
    EXPECT_EQ(m.text.utf8_string(), kExpected[i].text) << kExpected[i].name;
    names.insert(m.name);
  }
  // The set keeps a repeated name once, so any duplicate would leave it with fewer than 48 names.
  EXPECT_EQ(names.size(), n);
}

// The globals themselves refer to the right texts; the details that are easy to lose
// (blanks at the ends, double blanks, the separator of forty hyphens, format markers).
TEST(GlobalMessages, GlobalsKeepBlanksSeparatorsAndMarkers) {
  // Building the separator from a count states its length in a form that can be read, where a
  // hyphen too many in a long literal is easily overlooked.
  const std::string rule(40, '-');
  // Each row points at the variable itself, so the text is read through the global that other code
  // uses, and not through the table's entry of that name. The list is built inside the test body,
  // when the globals have already been constructed. Only a selection is listed: texts with a blank
  // at either end, a double blank, line breaks, the separator or format markers.
  const std::pair<const wxString*, std::string> cases[] = {
      {&IDS_FILE_WRITE_ERROR, "Could not open file for write: "},
      {&IDS_COUNTALL, " occurrences found "},
      {&IDS_RIF_ITEMS, " items replaced in "},
      {&IDS_RIF_FILES, " files"},
      {&IDS_FIF_STATUS, "Searching "},
      {&IDS_ABORT_CONVERT,
       "The file has been loaded.  Do you wish to abort the conversion to DOS?: \n\n"
       "Doing so will leave the file open but the file will be partially converted from UNIX/MAC to DOS.\n"},
      {&IDS_UNDO_SAVE_RESTORE,
       "Could not allocate enough memory for the undo operation.  The undo chain will be reset for this document."},
      {&IDS_FIND_HEADER, rule + "\nFind '$F' in '$P':"},
      {&IDS_FIND_NONMATCHINGFILES_FINALSUMMARY, rule + "\nSearch complete, $N files found."},
      {&IDS_FIND_NONMATCHINGLINES_HEADER, rule + "\nFind lines that do not match '$F' in '$P':"},
      {&IDS_NOTFOUND, "Search string '%s' not found!"},
      {&IDS_TOTAL_SEARCH_TIME, "Total Search Time: %.2f"},
      {&IDS_PRT_HEADER_FORMAT, "File: &f  %x, %X"},
      {&IDS_PRT_FOOTER_FORMAT, "&rPage: &p"},
      {&IDS_FIND_FOUND, "$P($L): $S"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.first->utf8_string(), c.second);
  // This text serves directly as a printf-style format, so it must keep exactly one %s: without it
  // the search string would vanish from the message, and a second one would ask for an argument
  // that isn't passed. With "abc" the quotes around the marker stay and only the two characters %s
  // are replaced.
  EXPECT_EQ(wxString::Format(IDS_NOTFOUND, "abc"), "Search string 'abc' not found!");
}

}  // namespace
