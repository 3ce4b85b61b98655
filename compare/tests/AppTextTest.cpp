// Text buffers, bounded copies, selection texts, small string edits and the find bytes of the
// application helpers, with fake session tabs for the helpers that visit them.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <vector>

#include "twAppHelpers.h"

namespace {

typedef twAppHelpers H;

// A session tab whose answers are plain fields, so a test sets a state by assignment. The two
// calls with an effect append their arguments to vectors, which show how often, in what order and
// with what values the helper called. A tab without data reports compare mode -1, whatever mode
// holds.
struct FakeSession : twSessionTabAccess {
  bool data = true, closed = false, textModes = true;
  int mode = 4, pane = 2;
  std::vector<std::pair<int, int>> invalidated;
  std::vector<std::pair<int, int>> clicks;
  bool HasSessionData() const override { return data; }
  bool IsClosed() const override { return closed; }
  bool HasTextModes() const override { return textModes; }
  int GetCompareMode() const override { return data ? mode : -1; }
  int GetActivePane() const override { return pane; }
  void InvalidatePane(int p, int erase) override { invalidated.push_back({p, erase}); }
  void SetDblTrplValues(int d, int t) override { clicks.push_back({d, t}); }
  int GetSessionID() const override { return 0; }
  int InsertStringTail(twPathBox*, int, int, const wxString&, bool, bool) override { return -1; }
};

// A main window over tabs that the test owns; the pointers must outlive it. The active tab is set
// apart from the list, so a test can have open tabs and still no active session. GetSession does
// no range check, so the helper under test has to stay below GetSessionCount.
struct FakeWindow : twMainWindowAccess {
  std::vector<FakeSession*> sessions;
  FakeSession* active = nullptr;
  std::vector<int> visited;
  int GetSessionCount() const override { return static_cast<int>(sessions.size()); }
  twSessionTabAccess* GetSession(int i) const override {
    // The interface makes this method const, but the test needs the order of the visits. The cast
    // is valid because the windows in these tests are not const objects.
    const_cast<FakeWindow*>(this)->visited.push_back(i);
    return sessions[i];
  }
  twSessionTabAccess* GetActiveSession() const override { return active; }
};

// Sets the main window for one test and clears it after.
struct WindowScope {
  // The pointer is global to the helpers, so it must not outlast the window. Declare the scope
  // after the window: locals are destroyed in reverse order, and the pointer is cleared first,
  // also when an ASSERT leaves the test early.
  explicit WindowScope(twMainWindowAccess* w) { H::SetMainWindowAccess(w); }
  ~WindowScope() { H::SetMainWindowAccess(nullptr); }
};

}  // namespace

TEST(AppText, TabStopsAndVisibleSymbols) {
  // Tab size, column, expected spaces up to the next stop. With size 4, column 5 lies one past the
  // stop at 4, so 3 spaces lead to 8. A column on a stop gets a full tab, and size 0 gives 0
  // instead of a division by zero.
  const std::vector<std::vector<int>> stops = {
      {4, 0, 4}, {4, 1, 3}, {4, 4, 4}, {4, 5, 3}, {0, 3, 0}, {8, 7, 1}, {1, 5, 1}};
  for (const auto& s : stops) EXPECT_EQ(H::GetTabSpacesCount(s[0], s[1]), s[2]) << s[0] << "," << s[1];

  struct Case {
    wchar_t c;
    bool show;
    int column;  // before
    std::wstring stored;
    int columnAfter, extra;
  };
  // With tab size 4, a tab at column 1 fills three cells: the column goes to 4, and extra is 2,
  // the cells beyond the first. Only the first cell shows the symbol; the others are spaces. Line
  // ends store nothing yet still move the column by one.
  const std::vector<Case> cases = {
      {L'\t', true, 1, L"\u00BB  ", 4, 2},
      {L'\t', false, 1, L"   ", 4, 2},
      {L'\t', true, 3, L"\u00BB", 4, 0},
      {L'\t', true, 0, L"\u00BB   ", 4, 3},
      {0, true, 0, L"\u00A4", 1, 0},
      {0, false, 0, L" ", 1, 0},
      {L' ', true, 0, L"\u00B7", 1, 0},
      {L' ', false, 0, L" ", 1, 0},
      {L'\n', true, 0, L"", 1, 0},
      {L'\r', false, 0, L"", 1, 0},
      {L'x', true, 0, L"x", 1, 0},
  };
  for (const Case& c : cases) {
    wchar_t buffer[16] = {};
    int index = 0, column = c.column, extra = 0;
    H::AddSymbolForSelectionW(buffer, 16, c.c, index, column, extra, c.show, 4);
    // The index is the write position and starts at 0, so afterwards it is also the number of
    // characters stored. The string is built from that count and not from a terminator.
    EXPECT_EQ(std::wstring(buffer, index), c.stored) << int(c.c) << " show " << c.show;
    EXPECT_EQ(column, c.columnAfter) << int(c.c);
    EXPECT_EQ(extra, c.extra) << int(c.c);
  }
  // A full buffer stores nothing but the column still moves.
  wchar_t full[2] = {L'a', L'b'};
  int index = 2, column = 1, extra = 0;
  H::AddSymbolForSelectionW(full, 2, L'\t', index, column, extra, true, 4);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(column, 4);
  EXPECT_EQ(extra, 2);
  EXPECT_EQ(full[1], L'b');
  index = 0;
  // Without a buffer even the column stays as it was: it is still 4 from the call before, where an
  // ordinary character would have made it 5.
  H::AddSymbolForSelectionW(nullptr, 2, L'x', index, column, extra, true, 4);
  EXPECT_EQ(column, 4);
}

TEST(AppText, DifferenceLetters) {
  H app;
  struct Case {
    char type;
    int left, right;
    char l, r;
  };
  // Either letter of a pair gives the same result: 'a' and 'b' both mark the right side only, with
  // 'b' on the left and 'a' on the right. An unknown type clears both marks but leaves the letters
  // alone.
  for (const Case& c : std::vector<Case>{{'a', 0, 1, 'b', 'a'},
                                         {'b', 0, 1, 'b', 'a'},
                                         {'d', 1, 0, 'd', 'e'},
                                         {'e', 1, 0, 'd', 'e'},
                                         {'c', 1, 1, 'c', 'c'},
                                         {'x', 0, 0, '?', '?'},
                                         {0, 0, 0, '?', '?'}}) {
    // The start value 7 is no valid result, so a mark that the call failed to write would show up.
    int left = 7, right = 7;
    char l = '?', r = '?';
    app.GetDiffOnSymb(c.type, left, right, &l, &r);
    EXPECT_EQ(left, c.left) << c.type;
    EXPECT_EQ(right, c.right) << c.type;
    EXPECT_EQ(l, c.l) << c.type;
    EXPECT_EQ(r, c.r) << c.type;
  }
  int left = 7, right = 7;
  char l = '?';
  app.GetDiffOnSymb('c', left, right, &l, nullptr);  // letters only with both outputs
  EXPECT_EQ(l, '?');
}

TEST(AppText, FindTextToBytes) {
  H app;
  struct Case {
    std::wstring text;
    bool unicode;
    int result;
    std::string bytes;
  };
  // Characters that are not hex digits are dropped before the digits are paired: "x4,1;4z2"
  // becomes 4142 and then the bytes 41 and 42. In the Unicode form the text is taken as it is, two
  // bytes per character with the low one first, so 20AC gives AC 20.
  const std::vector<Case> cases = {
      {L"4142", false, 1, "AB"},
      {L"41 42", false, 1, "AB"},
      {L"x4,1;4z2", false, 1, "AB"},
      {L"414", false, 1, "A"},  // the unpaired digit goes
      {L"4", false, 0, ""},
      {L"zz", false, 0, ""},
      {L"", false, 0, ""},
      {L"ff00", false, 1, std::string("\xFF\x00", 2)},
      {L"AB", true, 1, std::string("A\0B\0", 4)},
      {L"\u20AC", true, 1, "\xAC\x20"},
  };
  for (const Case& c : cases) {
    // The pointer is passed by reference and must be null or come from new[], because the call
    // replaces it. On failure it comes back null with a count of 0, so the delete[] at the end of
    // the loop is right in both cases.
    unsigned char* bytes = new unsigned char[3];  // an old array is freed
    int count = -1;
    EXPECT_EQ(app.ConvertFindStringToBytes(c.text, bytes, count, c.unicode), c.result);
    EXPECT_EQ(count, static_cast<int>(c.bytes.size()));
    if (c.result) {
      ASSERT_NE(bytes, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), count), c.bytes);
      // One zero byte follows the data and is not part of the count. The count is still needed to
      // read the bytes, since the data can hold zeros itself, as in "ff00".
      EXPECT_EQ(bytes[count], 0);
    } else {
      EXPECT_EQ(bytes, nullptr);
    }
    delete[] bytes;
  }
  for (wchar_t c : {L'0', L'9', L'a', L'f', L'A', L'F'}) EXPECT_EQ(app.IsValidTcharToHex(c), 1);
  // The slash and the colon are the direct neighbours of '0' and '9' in the character set, so they
  // catch a range test that is off by one.
  for (wchar_t c : {L'g', L'G', L' ', L'/', L':'}) EXPECT_EQ(app.TcharToHex(c), -1);
  unsigned char byte = 0;
  // The first character is the high half: a is 10, and 10 * 16 + 5 is 165, or 0xA5.
  EXPECT_EQ(app.TcharsToHex(L'a', L'5', byte), 1);
  EXPECT_EQ(byte, 0xA5);
  EXPECT_EQ(app.TcharsToHex(L'a', L'x', byte), 0);
}

TEST(AppText, BoundedCopies) {
  char dest[5];
  std::memset(dest, 'z', sizeof dest);
  // The count must be smaller than the size of the destination, to leave room for a terminator.
  // Five characters into five are refused as a whole, not cut, and the destination keeps its old
  // bytes.
  EXPECT_EQ(H::TW_strncpy_s(dest, 5, "abcde", 5, 1), -1);
  EXPECT_EQ(dest[0], 'z');
  for (int bad : {0, -1}) EXPECT_EQ(H::TW_strncpy_s(dest, 5, "ab", bad, 1), -1);
  EXPECT_EQ(H::TW_strncpy_s(dest, 0, "ab", 1, 1), -1);
  EXPECT_EQ(H::TW_strncpy_s(nullptr, 5, "ab", 1, 1), -1);
  EXPECT_EQ(H::TW_strncpy_s(dest, 5, nullptr, 1, 1), -1);

  // Zero-filled destination: the whole count, zero bytes included.
  char zeroed[5] = {};
  int written = -1;
  EXPECT_EQ(H::TW_strncpy_s(zeroed, 5, "a\0b\0", 4, 1, &written), 0);
  EXPECT_EQ(written, 4);
  EXPECT_EQ(std::memcmp(zeroed, "a\0b\0", 4), 0);
  // A destination that held a line end: a zero in the source ends the copy there.
  char line[6] = {'x', '\n', 'y', 'y', 'y', 0};
  // In mode 1 the old contents of the destination decide how a zero in the source is treated, so a
  // buffer that is used again can behave differently from a cleared one. No terminator is added
  // either: the old "yyy" follows directly after "ab".
  EXPECT_EQ(H::TW_strncpy_s(line, 6, "ab\0cd", 5, 1, &written), 0);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(std::string(line, 5), "abyyy");
  // Mode 0 stops after a zero character.
  char zero[6] = {'q', 'q', 'q', 'q', 'q', 'q'};
  // In this mode the zero itself is copied, but the number written leaves it out: "ab" and the
  // zero give 2, and the 'q' behind them stays.
  EXPECT_EQ(H::TW_strncpy_s(zero, 6, "ab\0cd", 5, 0, &written), 0);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(std::string(zero, 4), std::string("ab\0q", 4));
  // Four characters arrive, yet the number is 3: in mode 0 it is the index of the last character
  // copied, not the count. The 'q' after "abcd" shows that no terminator was added.
  EXPECT_EQ(H::TW_strncpy_s(zero, 6, "abcdef", 4, 0, &written), 0);
  EXPECT_EQ(written, 3);
  EXPECT_EQ(std::string(zero, 5), "abcdq");

  H app;
  wchar_t wide[4] = {};
  EXPECT_EQ(app.TW_wcsncpy_s(wide, 4, L"xyz", 3, 1, &written), 0);
  EXPECT_EQ(std::wstring(wide), L"xyz");
  EXPECT_EQ(app.TW_wcsncpy_s(wide, 4, L"wxyz", 4, 1), -1);
}

TEST(AppText, WideLineCopyAndAppend) {
  H app;
  stZeroLineW line;
  // A fresh line gets its buffer here, and three characters give a capacity of 5. The cursor is
  // left at the start of the buffer, not behind the text.
  EXPECT_EQ(app.TW_wcsncpy_s(line, L"ab\n", 3), 0);  // sets the line up itself
  ASSERT_NE(line.buffer, nullptr);
  EXPECT_EQ(line.capacity, 5);
  EXPECT_EQ(line.length, 3);
  EXPECT_EQ(line.cursor, line.buffer);
  // The line holds a line end: the append stops at the zero.
  EXPECT_EQ(app.TW_wcsncat_s(line, std::wstring(L"c\0d", 3).c_str(), 1), 0);
  EXPECT_EQ(std::wstring(line.buffer), L"ab\nc");
  app.InitZeroLineW(line, 10);
  EXPECT_EQ(app.TW_wcsncat_s(line, L"ab\n", 3), 0);
  // The count covers all three characters, but only 'c' is added because the line already holds a
  // line end: 3 + 1 = 4. Initialising the line again has emptied it, otherwise the length would be
  // larger.
  EXPECT_EQ(app.TW_wcsncat_s(line, std::wstring(L"c\0d", 3).data(), 3), 0);
  EXPECT_EQ(line.length, 4);
  // Without a line end the zero characters are copied.
  app.InitZeroLineW(line, 10);
  EXPECT_EQ(app.TW_wcsncat_s(line, std::wstring(L"a\0b", 3).data(), 3), 0);
  EXPECT_EQ(line.length, 3);
  EXPECT_EQ(line.buffer[2], L'b');
  // The terminator stays inside the buffer.
  app.InitZeroLineW(line, 4);
  EXPECT_EQ(app.TW_wcsncat_s(line, L"abc", 3), 0);
  // Capacity 4 holds three characters and the terminator. The fourth is dropped although the call
  // returns 0, so only the length tells a caller whether the text went in.
  EXPECT_EQ(app.TW_wcsncat_s(line, L"d", 1), 0);
  EXPECT_EQ(line.length, 3);
  EXPECT_EQ(line.buffer[3], 0);
  // Misuse.
  EXPECT_EQ(app.TW_wcsncat_s(line, nullptr, 1), -1);
  EXPECT_EQ(app.TW_wcsncat_s(line, L"abcd", 4), -1);
  // A line that already has a buffer is not enlarged for a longer text: with capacity 4, a count
  // of 4 is refused.
  EXPECT_EQ(app.TW_wcsncpy_s(line, L"abcd", 4), -1);
  EXPECT_EQ(app.TW_wcsncpy_s(line, L"ab", -1), -1);
  app.ClearZeroLineW(line);
  EXPECT_EQ(line.buffer, nullptr);
  EXPECT_EQ(line.capacity, 0);
  EXPECT_EQ(app.TW_wcsncat_s(line, L"a", 1), -1);
}

TEST(AppText, OwnedStrings) {
  wchar_t* owned = nullptr;
  // Null and empty sources differ: null gives an allocated empty string, while an empty text gives
  // a null pointer unless the last argument is 1. The cast picks the overload for character
  // pointers, which a bare null would leave open.
  H::RewriteString(owned, static_cast<const wchar_t*>(nullptr), 0);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned[0], 0);
  H::RewriteString(owned, L"", 0);
  EXPECT_EQ(owned, nullptr);
  H::RewriteString(owned, L"", 1);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned[0], 0);
  H::RewriteString(owned, wxString("abc"), 0);
  EXPECT_EQ(std::wstring(owned), L"abc");
  H::RewriteString(owned, wxString(), 0);
  EXPECT_EQ(owned, nullptr);
  // The string is null at this point, so the first call has to allocate it. Later calls append,
  // and a null text adds nothing. The result belongs to the caller and is released with delete[].
  H::WriteInString(owned, L"ab");
  H::WriteInString(owned, nullptr);
  H::WriteInString(owned, L"cd");
  EXPECT_EQ(std::wstring(owned), L"abcd");
  delete[] owned;

  wchar_t* t = nullptr;
  // This variant joins up to three parts and skips null ones. Three nulls give an empty string,
  // but parts that are present and all empty give a null pointer. Its memory is released with
  // free, so a string must not be passed between the two families.
  H::RewriteStringT(t, nullptr, nullptr, nullptr, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t[0], 0);
  H::RewriteStringT(t, L"", nullptr, L"", 0);
  EXPECT_EQ(t, nullptr);
  H::RewriteStringT(t, L"a", nullptr, L"bc", 0);
  EXPECT_EQ(std::wstring(t), L"abc");
  H::RewriteStringT(t, wxString("xy"), 0);
  EXPECT_EQ(std::wstring(t), L"xy");
  std::free(t);

  wxString loaded = "keep";
  H::TWxLoadString(loaded, nullptr);
  EXPECT_EQ(loaded, "keep");
  H::TWxLoadString(loaded, L"new");
  EXPECT_EQ(loaded, "new");
}

TEST(AppText, Converters) {
  wchar_t buffer[4] = {L'q', L'q', L'q', L'q'};
  // The size counts the terminator: with 4, three characters fit and the rest is cut. The buffer
  // is filled with 'q' beforehand, so the terminator must come from the call.
  H::cstr_to_uni("abcdef", buffer, 4);
  EXPECT_EQ(std::wstring(buffer), L"abc");
  H::cstr_to_uni("abc", nullptr, 4);
  EXPECT_EQ(H::cstr_to_uni_s_to_s("caf\xE9"), L"caf\u00E9");
  EXPECT_EQ(H::cstr_to_uni_s_to_s(std::string("a\0b", 3)), L"a");
  EXPECT_EQ(H::uni_to_cstr_New_STL_W(nullptr), "");
  EXPECT_EQ(H::uni_to_cstr_New_STL_W(L""), "");
  EXPECT_EQ(H::uni_to_cstr_New_STL_S("plain"), "plain");
  // The name is copied into a string because the pointer from setlocale may refer to storage that
  // the next setlocale call overwrites.
  const std::string old = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  // One character that cannot be converted makes the whole result empty; "caf" is not returned as
  // a partial text.
  EXPECT_EQ(H::uni_to_cstr_New_STL_W(L"caf\u00E9"), "");  // not convertible in "C"
  std::setlocale(LC_CTYPE, old.c_str());
}

TEST(AppText, LineRecords) {
  H app;
  EditedData* edited = new EditedData;
  edited->text = new char[4]{'n', 'e', 'w', 0};
  edited->length = 3;
  char own[] = "old\n";
  LineTableItem item;
  item.SetText(own);
  item.length = 4;
  ASSERT_TRUE(twSetEdited(item, edited));
  struct Case {
    uint8_t flags;
    bool ownText;
    std::string text;
    int editedOut;
  };
  // The edited text is returned only if the edited flag is set, the own-text flag is not, and the
  // caller does not ask for the item's own text. The output flag reports the edited flag alone, so
  // it can be 1 while the old text is returned.
  for (const Case& c : std::vector<Case>{{0, false, "old\n", 0},
                                         {twLINE_EDITED, false, "new", 1},
                                         {twLINE_EDITED, true, "old\n", 1},
                                         {twLINE_EDITED | twLINE_OWN_TEXT, false, "old\n", 1},
                                         {twLINE_OWN_TEXT, false, "old\n", 0}}) {
    item.flags = c.flags;
    int64_t length = -1;
    int e = -1;
    const char* t = H::GetERLineFromItem(&item, c.ownText, &length, &e);
    EXPECT_EQ(std::string(t, length), c.text) << int(c.flags);
    EXPECT_EQ(e, c.editedOut) << int(c.flags);
    // With the last argument true, the caller receives a new zero-terminated array and must
    // delete[] it. Without it, the pointer refers to text held by the item and must not be freed.
    const char* copy = H::GetERLineFromItem(&item, c.ownText, &length, nullptr, true);
    EXPECT_NE(copy, t);
    EXPECT_EQ(std::string(copy), c.text);
    delete[] copy;
  }
  int64_t length = 9;
  EXPECT_EQ(H::GetERLineFromItem(nullptr, false, &length), nullptr);
  EXPECT_EQ(length, 0);

  // The copy has a text array of its own, so clearing it leaves the item's edited data intact.
  // ClearEditedData also sets the caller's pointer to null, which makes a second call harmless.
  EditedData* copy = app.CopyEditedData(edited);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->text, edited->text);
  EXPECT_STREQ(copy->text, "new");
  EXPECT_EQ(copy->length, 3u);
  EXPECT_EQ(app.CopyEditedData(nullptr), nullptr);
  app.ClearEditedData(copy);
  EXPECT_EQ(copy, nullptr);
  app.ClearEditedData(copy);
  twSetEdited(item, nullptr);
  EXPECT_EQ(twEditedOf(item), nullptr);
}

TEST(AppText, SmallEdits) {
  H app;
  // Spaces go even between quotes, as in the first row. The two texts that start with a quote and
  // hold nothing but quotes and spaces come back unchanged.
  const std::vector<std::pair<wxString, wxString>> spaces = {
      {"a b \" c d\"", "ab\"cd\""},
      {"\"  \"", "\"  \""},
      {"  a  ", "a"},
      {"\"a b\" c", "\"ab\"c"},
      {"x \"", "x\""},
      {"\" ", "\" "},
  };
  for (const auto& s : spaces) EXPECT_EQ(app.RemoveSpaces(s.first), s.second) << s.first;

  struct Find {
    const wchar_t* text;
    const wchar_t* set;
    int index;
  };
  // When nothing matches, the result is the length of the text, as with wcscspn, and not -1; that
  // value stands for a null argument. A caller therefore has to compare with the length.
  for (const Find& f : std::vector<Find>{{L"abc", L"c", 2},
                                         {L"abc", L"xy", 3},
                                         {L"", L"a", 0},
                                         {L"abc", L"", 3},
                                         {nullptr, L"a", -1},
                                         {L"a", nullptr, -1}})
    EXPECT_EQ(app.TWx_FindOneOf(f.text, f.set), f.index);

  struct Del {
    int start, count;
    wxString result;
  };
  // A range that runs past the end is refused, not shortened: 4 + 3 is 7, more than the 6
  // characters, so the text stays whole. A negative start changes nothing either.
  for (const Del& d : std::vector<Del>{{2, 2, "abef"}, {4, 3, "abcdef"}, {0, 6, ""},
                                       {6, 0, "abcdef"}, {-1, 2, "abcdef"}}) {
    wxString s = "abcdef";
    app.TWx_DeleteStringPart(s, d.start, d.count);
    EXPECT_EQ(s, d.result) << d.start << "+" << d.count;
  }

  wchar_t digits[] = L"12a-4";
  // The text is changed in place, and a minus sign counts as a non-digit too: "12a-4" becomes
  // "12004".
  EXPECT_EQ(H::ChangeAllNonDigit(digits, L'0'), 1);
  EXPECT_EQ(std::wstring(digits), L"12004");
  wchar_t empty[] = L"";
  EXPECT_EQ(H::ChangeAllNonDigit(empty, L'0'), 0);
  EXPECT_EQ(H::ChangeAllNonDigit(nullptr, L'0'), 0);

  // Only the lower 32 bits of the low part are used: 0x1FFFFFFFF is cut to 0xFFFFFFFF before the
  // high part 2 is put above it. In the signed form this keeps the sign bits of a low part of -1
  // out of the upper half.
  EXPECT_EQ(app.Get64ValueD(0x1FFFFFFFFull, 2), 0x2FFFFFFFFull);
  EXPECT_EQ(app.Get64ValueL(-1, 0), 0xFFFFFFFFll);
  uint64_t lo = 0, hi = 0;
  app.GetLowHighD(0x123456789ABCull, lo, hi);
  EXPECT_EQ(lo, 0x56789ABCull);
  EXPECT_EQ(hi, 0x1234ull);
  int64_t slo = 0, shi = 0;
  // Both halves come back sign-extended: -2 splits into -2 and -1. Joining them works because the
  // low half is cut to 0xFFFFFFFE again.
  app.GetLowHighL(-2, slo, shi);
  EXPECT_EQ(slo, -2);
  EXPECT_EQ(shi, -1);
  EXPECT_EQ(app.Get64ValueL(slo, shi), -2);

  // Size 0 must still give a block, where plain realloc may return null. The block can be resized
  // later and is released with free.
  void* block = app.ReallocMem(nullptr, 0);
  ASSERT_NE(block, nullptr);
  block = app.ReallocMem(block, 64);
  ASSERT_NE(block, nullptr);
  std::free(block);
}

TEST(AppText, ListSearchIgnoresCase) {
  twxStringList list;
  list.AddTail("/Home/A.txt");
  list.AddTail("/home/b.txt");
  list.AddTail("/HOME/b.TXT");
  // The second and third entries both match when case is ignored; the search returns the first of
  // them.
  EXPECT_EQ(H::FindInListIgnoreCase(list, L"/home/B.txt"), list.GetHeadPosition()->next);
  EXPECT_EQ(H::FindInListIgnoreCase(list, L"/home/c.txt"), nullptr);
  EXPECT_EQ(H::FindInListIgnoreCase(list, nullptr), nullptr);
  list.AddTail("");
  // A null text is searched for as an empty one, so it is found only now that the list has an
  // empty entry.
  EXPECT_EQ(H::FindInListIgnoreCase(list, nullptr), list.GetTailPosition());
}

TEST(AppText, SelectionResetAndCopy) {
  FakeSession session;
  auto filled = [] {
    stWordSelection s;
    s.bActive = 1;
    s.nSelStart = 2;
    s.nSelEnd = 5;
    s.nCaret = 4;
    s.nCaretX = 40;
    s.nBlinkLine = 7;
    s.nCaretLine = 7;
    s.nPane = 2;
    s.strSelected = "sel";
    s.pBuffer = new char[4];
    s.nBufferSize = 4;
    return s;
  };
  struct Case {
    bool full;
    int mode;
    bool textModes;
    int selStart;
    bool invalidated;
  };
  // A repaint is requested only in mode 4, with text modes, and with a selection start above 0 in
  // these rows. The fields are reset in all five, whether or not a repaint was needed.
  for (const Case& c : std::vector<Case>{{true, 4, true, 2, true},
                                         {false, 4, true, 2, true},
                                         {true, 3, true, 2, false},
                                         {true, 4, false, 2, false},
                                         {true, 4, true, 0, false}}) {
    session.mode = c.mode;
    session.textModes = c.textModes;
    session.invalidated.clear();
    stWordSelection s = filled();
    s.nSelStart = c.selStart;
    H::ResetWordSelection(&s, &session, c.full);
    EXPECT_EQ(!session.invalidated.empty(), c.invalidated) << c.mode << c.full;
    if (c.invalidated) {
      EXPECT_EQ(session.invalidated[0], std::make_pair(2, 1));
    }
    EXPECT_EQ(s.nSelStart, -1);
    EXPECT_EQ(s.nSelEnd, -1);
    EXPECT_EQ(s.nCaretLine, -1);
    // A reset that is not full ends the selection but keeps the caret's position and blink line,
    // so the caret can stay where it is. The caret line is cleared in both forms.
    EXPECT_EQ(s.nCaret, c.full ? -1 : 4);
    EXPECT_EQ(s.nCaretX, c.full ? -1 : 40);
    EXPECT_EQ(s.nBlinkLine, c.full ? -1 : 7);
    EXPECT_EQ(s.bDragEnded, 1);
    EXPECT_EQ(s.dAvgCharWidth, -1.0);
    EXPECT_EQ(s.nPane, 0);
    EXPECT_TRUE(s.strSelected.empty());
    EXPECT_EQ(s.pBuffer, nullptr);
    EXPECT_EQ(s.bResetting, 0);
  }
  // Without a session, or while a reset runs, nothing changes.
  stWordSelection s = filled();
  H::ResetWordSelection(&s, nullptr, true);
  EXPECT_EQ(s.nSelStart, 2);
  // The early return must leave this flag at 0. It blocks a reset while another one runs, so a
  // flag left set would turn later resets into calls without effect.
  EXPECT_EQ(s.bResetting, 0);
  s.bResetting = 1;
  H::ResetWordSelection(&s, &session, true);
  EXPECT_EQ(s.nSelStart, 2);
  H::ResetWordSelection(nullptr, &session, true);

  // Shallow copies keep the destination's texts and array; deep ones move the pointer.
  stWordSelection to;
  // The flag of a running reset is copied too, even by a shallow copy. Such a copy cannot be reset
  // until the flag is cleared.
  H::CopySelection(s, to, false);
  EXPECT_EQ(to.nSelEnd, 5);
  EXPECT_EQ(to.bResetting, 1);
  EXPECT_TRUE(to.strSelected.empty());
  EXPECT_EQ(to.pBuffer, nullptr);
  H::CopySelection(s, to, true);
  EXPECT_EQ(to.strSelected, "sel");
  // Both selections now refer to the same array, so only one of them may release it. That is why
  // there is a single delete[] at the end.
  EXPECT_EQ(to.pBuffer, s.pBuffer);
  EXPECT_EQ(to.nBufferSize, 4);
  delete[] s.pBuffer;
}

TEST(AppText, SessionWideSettingsAndFindReset) {
  H app;
  FakeSession a, b, c;
  b.closed = true;
  FakeWindow window;
  window.sessions = {&a, &b, &c};
  app.SetDblTrplValues(1, 2);  // no main window yet: nothing
  EXPECT_TRUE(a.clicks.empty());
  WindowScope scope(&window);
  app.SetDblTrplValues(3, 4);
  EXPECT_EQ(a.clicks, (std::vector<std::pair<int, int>>{{3, 4}}));
  EXPECT_TRUE(b.clicks.empty());
  EXPECT_EQ(c.clicks.size(), 1u);
  // The closed tab is visited as well, since only the tab itself can tell that it is closed; it
  // just gets no values.
  EXPECT_EQ(window.visited, (std::vector<int>{2, 1, 0}));  // last tab first

  stBinFindParams params;
  params.strFind = "x";
  params.nPane = 3;
  params.nValue = 9;
  app.ResetFindData(params, nullptr);
  EXPECT_EQ(params.nPane, 0);
  EXPECT_EQ(params.bOption3, 1);
  EXPECT_TRUE(params.strFind.empty());
  stBinFindParams source;
  source.bOption1 = 1;
  source.bOption3 = 0;
  source.nPosition = 77;
  source.nValue = 5;
  source.nValue2 = 8;
  source.strFind = "abc";
  app.ResetFindData(params, &source);  // no active session: unchanged
  EXPECT_EQ(params.nPosition, 0);
  window.active = &a;
  a.pane = 2;
  // The pane comes from the active session, not from the source, and nValue is not taken over: the
  // source holds 5 and the result is 0. The options, the position, nValue2 and the text are
  // copied.
  app.ResetFindData(params, &source);
  EXPECT_EQ(params.nPane, 2);
  EXPECT_EQ(params.bOption1, 1);
  EXPECT_EQ(params.bOption3, 0);
  EXPECT_EQ(params.nPosition, 77);
  EXPECT_EQ(params.nValue, 0);
  EXPECT_EQ(params.nValue2, 8);
  EXPECT_EQ(params.strFind, "abc");
  // Source and target are the same object here, so the text must not be cleared before it has been
  // copied.
  app.ResetFindData(source, &source);
  EXPECT_EQ(source.strFind, "abc");
  app.SetNonTXTParsingState(1, 1);
}
