// The ten clipboards over a fake system clipboard: which clipboard a put, append, read and clear
// reach, the text other programs receive, and failures that leave the clipboard as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnicodeConverter.h"
#include "qmClipboards.h"

namespace {

// An in-memory system clipboard whose opens, takes and holdsText switches let a test make one step
// fail at a time. The counters record how the code under test reached it. Only a successful Open
// raises opened, so opened equal to closed means that no open was left without its Close and no
// failed open was closed.
struct FakeSystemClipboard : qmSystemClipboard {
  bool opens = true;
  bool takes = true;
  bool holdsText = true;  // false: only an image
  wxString text = "system text";
  int opened = 0, closed = 0, puts = 0, clears = 0;
  int utf8Puts = 0;
  std::string utf8;  // the bytes of the last UTF-8 put

  bool Open() override {
    if (opens) ++opened;
    return opens;
  }
  void Close() override { ++closed; }
  bool HasText() override { return holdsText; }
  // Hands out text even when it returns false, so a caller has to go by the result and not by what
  // it finds in out.
  bool GetText(wxString& out) override {
    out = text;
    return holdsText;
  }
  // An attempt counts in puts even when it is refused, and a refusal returns before text or
  // holdsText change. That lets tests check that the old content survived.
  bool SetText(const wxString& t) override {
    ++puts;
    if (!takes) return false;
    text = t;
    holdsText = true;
    return true;
  }
  // Keeps the bytes as they came and also decodes them into text, so a test can compare this path
  // with SetText through the same field. Passing the length keeps a 0 inside the text from ending
  // it early.
  bool SetUtf8Text(std::string bytes) override {
    ++utf8Puts;
    if (!takes) return false;
    utf8 = bytes;
    text = wxString::FromUTF8(bytes.data(), bytes.size());
    holdsText = true;
    return true;
  }
  void Clear() override {
    ++clears;
    text.clear();
    holdsText = false;
  }
};

TEST(Clipboards, UserClipboardTakesPutAndAppendWhileTheSystemOneStays) {
  FakeSystemClipboard system;
  qmClipboards cbs(system);
  ASSERT_TRUE(cbs.SetActive(2));
  wxString error;
  ASSERT_TRUE(cbs.SetClipboardData("first ", false, error));
  ASSERT_TRUE(cbs.SetClipboardData("second", true, error));
  wxString got;
  ASSERT_TRUE(cbs.GetClipboardData(got));
  // The blank comes from "first " itself: an append adds no separator of its own.
  EXPECT_EQ(got, "first second");
  EXPECT_EQ(system.text, "system text");
  EXPECT_EQ(system.opened, 0);

  // Another user clipboard was never written: false and empty.
  ASSERT_TRUE(cbs.SetActive(4));
  // Filled beforehand so that the check below proves a failed read empties its output rather than
  // leaving it alone.
  got = "stale";
  EXPECT_FALSE(cbs.GetClipboardData(got));
  EXPECT_TRUE(got.empty());

  // Clearing empties only the active one.
  ASSERT_TRUE(cbs.SetActive(2));
  cbs.ClearClipboard();
  EXPECT_FALSE(cbs.GetClipboardData(got));
  EXPECT_EQ(system.clears, 0);
}

TEST(Clipboards, ActiveNumberStaysWithinZeroToNine) {
  FakeSystemClipboard system;
  qmClipboards cbs(system);
  for (int n : {-1, 10, 99}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(cbs.SetActive(n));
    // A refused number leaves the earlier choice in place, here the 0 that a new object starts
    // with.
    EXPECT_EQ(cbs.GetActive(), 0);
    EXPECT_EQ(cbs.GetUserClipboard(n), nullptr);
  }
  // Number 0 can be made active but stands for the system clipboard, so it has no user clipboard
  // object to return.
  EXPECT_EQ(cbs.GetUserClipboard(0), nullptr);
  for (int n = 1; n <= 9; ++n) {
    ASSERT_TRUE(cbs.SetActive(n));
    ASSERT_NE(cbs.GetUserClipboard(n), nullptr);
  }
  EXPECT_NE(cbs.GetUserClipboard(1), cbs.GetUserClipboard(9));
}

TEST(Clipboards, SystemClipboardPutsReadsAndRefusals) {
  const wchar_t zero = static_cast<wchar_t>(qmZeroStandIn);
  const wchar_t invalid = static_cast<wchar_t>(qmStandInFirst + 0x80);
  struct Row {
    const char* what;
    bool opens, takes, holdsText;
    wxString before;
    wxString put;
    bool append;
    uint64_t limit;
    bool ok;
    wxString after;
  } rows[] = {
      {"replace", true, true, true, "old", "new", false, 1000, true, "new"},
      {"append after the text there", true, true, true, "old ", "new", true, 1000, true, "old new"},
      {"append to an empty clipboard puts the text alone", true, true, false, "", "new", true, 1000, true, "new"},
      {"stand-ins leave as a space and U+FFFD", true, true, true, "", wxString(L"a") + zero + L"b" + invalid, false,
       1000, true, wxString(L"a b\xFFFD")},
      {"a refused put leaves the old text", true, false, true, "keep me", "new", false, 1000, false, "keep me"},
      {"cannot open: nothing changes", false, true, true, "keep me", "new", false, 1000, false, "keep me"},
      {"too large for the clipboard: refused whole", true, true, true, "keep me", "0123456789ab", false, 10, false,
       "keep me"},
      {"an append that would grow past the limit is refused", true, true, true, "123456", "7890a", true, 10, false,
       "123456"},
      {"multi-byte text counts in UTF-8 bytes", true, true, true, "keep me", wxString(L"\x00fc\x00fc\x00fc\x00fc\x00fc\x00fc"), false, 10,
       false, "keep me"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeSystemClipboard system;
    system.opens = row.opens;
    system.takes = row.takes;
    system.holdsText = row.holdsText;
    system.text = row.before;
    qmClipboards cbs(system);
    // The limit counts the UTF-8 bytes of the whole result. With a limit of 10, twelve digits are
    // refused, an append of 5 to 6 is refused at 11, and six ü are refused at 12 bytes although
    // they are only 6 characters.
    cbs.SetSystemLimit(row.limit);
    wxString error;
    EXPECT_EQ(cbs.SetClipboardData(row.put, row.append, error), row.ok);
    // The message is set exactly when the put fails, so callers may rely on either one.
    EXPECT_EQ(error.empty(), row.ok);
    EXPECT_EQ(system.text, row.after);
    EXPECT_EQ(system.clears, 0) << "a put never clears the clipboard";
    // Holds for refused puts too: a clipboard that opened must be closed on the failure path, and
    // one that did not open stays at 0 and 0.
    EXPECT_EQ(system.opened, system.closed);
  }
}

TEST(Clipboards, SystemClipboardReads) {
  struct Row {
    const char* what;
    bool opens, holdsText;
    bool ok;
    wxString text;
  } rows[] = {
      {"plain text", true, true, true, "system text"},
      {"only an image", true, false, false, ""},
      {"cannot open", false, true, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeSystemClipboard system;
    system.opens = row.opens;
    system.holdsText = row.holdsText;
    qmClipboards cbs(system);
    wxString got = "stale";
    EXPECT_EQ(cbs.GetClipboardData(got), row.ok);
    EXPECT_EQ(got, row.text);
    EXPECT_EQ(system.opened, system.closed);
  }
  FakeSystemClipboard system;
  qmClipboards cbs(system);
  // No SetActive came before, so the clear goes to the system clipboard, and the read after it
  // finds no text.
  cbs.ClearClipboard();
  EXPECT_EQ(system.clears, 1);
  wxString got;
  EXPECT_FALSE(cbs.GetClipboardData(got));
}

TEST(Clipboards, UserClipboardHoldingBytesReadsNoTextAndAPutReplacesThem) {
  FakeSystemClipboard system;
  qmClipboards cbs(system);
  ASSERT_TRUE(cbs.SetActive(3));
  UserCB* cb = cbs.GetUserClipboard(3);
  const char raw[] = {'\x01', '\x02'};
  ASSERT_TRUE(cb->SetData(sizeof raw, raw));
  // Marks the two stored bytes as something other than text, which is what makes the next read
  // return false.
  cb->kind = UserCB::kBytes;
  wxString got;
  EXPECT_FALSE(cbs.GetClipboardData(got));
  wxString error;
  // Asks for an append, yet the result is "text" alone: bytes are not text to join to, so they are
  // replaced.
  ASSERT_TRUE(cbs.SetClipboardData("text", true, error));
  ASSERT_TRUE(cbs.GetClipboardData(got));
  EXPECT_EQ(got, "text");
  // User clipboards keep the stand-ins.
  const wxString kept = wxString(L"x") + static_cast<wchar_t>(qmZeroStandIn);
  // The same character reaches the system clipboard as a space in the table above; here it must
  // come back unchanged.
  ASSERT_TRUE(cbs.SetClipboardData(kept, false, error));
  ASSERT_TRUE(cbs.GetClipboardData(got));
  EXPECT_EQ(got, kept);
}

// A put of UTF-8 leaves each clipboard holding what the put of its decoded text leaves: the system
// clipboard is handed the bytes themselves; a user clipboard and an append take the text; a text
// past the limit, a refusal and a clipboard that does not open leave the clipboard as it was.
TEST(Clipboards, Utf8PutsLeaveWhatTheWidePutOfTheirTextLeaves) {
  // The samples cover empty text, line ends, characters of one to four bytes and a 0 inside the
  // text, which needs the explicit length 5 because the literal would otherwise end at the 0.
  const std::vector<std::string> texts = {
      "", "alpha\r\nbeta\r\n", "caf\xc3\xa9 \xce\xa9mega \xe2\x82\xac \xe4\xb8\xad\r\n", std::string("a\0b\r\n", 5),
      "\xf0\x9f\x98\x80 four bytes"};
  for (const std::string& bytes : texts) {
    SCOPED_TRACE(bytes);
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    for (const int number : {0, 3}) {
      SCOPED_TRACE(number);
      // Each path gets its own fake, so both start from the same state and neither sees the
      // other's put.
      FakeSystemClipboard wideSystem, utf8System;
      qmClipboards wide(wideSystem), viaUtf8(utf8System);
      ASSERT_TRUE(wide.SetActive(number));
      ASSERT_TRUE(viaUtf8.SetActive(number));
      wxString error;
      ASSERT_TRUE(wide.SetClipboardData(text, false, error));
      ASSERT_TRUE(viaUtf8.SetClipboardUtf8(bytes, false, error)) << error;
      EXPECT_TRUE(error.empty());
      wxString want, got;
      // An empty user clipboard reads as holding none.
      EXPECT_EQ(viaUtf8.GetClipboardData(got), wide.GetClipboardData(want));
      EXPECT_TRUE(got == want);
      EXPECT_TRUE(got == text);
      // Only the system clipboard receives bytes directly; with number 3 active the fake must see
      // no UTF-8 put and keep its starting text.
      EXPECT_EQ(utf8System.utf8Puts, number == 0 ? 1 : 0);
      if (number == 0) EXPECT_EQ(utf8System.utf8, bytes);
      EXPECT_EQ(utf8System.text, number == 0 ? text : wxString("system text"));
      // An append joins the text to what the clipboard holds.
      ASSERT_TRUE(wide.SetClipboardData("+more", true, error));
      ASSERT_TRUE(viaUtf8.SetClipboardUtf8("+more", true, error));
      ASSERT_TRUE(wide.GetClipboardData(want));
      ASSERT_TRUE(viaUtf8.GetClipboardData(got));
      EXPECT_TRUE(got == want);
      EXPECT_TRUE(got == text + "+more");
    }
  }

  FakeSystemClipboard system;
  qmClipboards cbs(system);
  wxString error;
  // The limit is inclusive: "four" takes exactly 4 bytes and passes, "fives" takes 5 and is
  // refused.
  cbs.SetSystemLimit(4);
  EXPECT_TRUE(cbs.SetClipboardUtf8("four", false, error));
  EXPECT_EQ(system.text, "four");
  EXPECT_FALSE(cbs.SetClipboardUtf8("fives", false, error));
  // The three failures are told apart by words in their messages, so rewording a message breaks
  // these checks.
  EXPECT_NE(error.Find("larger"), wxNOT_FOUND);
  system.takes = false;
  // "five" fits the limit of 4, so the refusal can only come from takes.
  EXPECT_FALSE(cbs.SetClipboardUtf8("five", false, error));
  EXPECT_NE(error.Find("did not take"), wxNOT_FOUND);
  // Set back so that the next failure has the unopened clipboard as its only cause.
  system.takes = true;
  system.opens = false;
  EXPECT_FALSE(cbs.SetClipboardUtf8("six", false, error));
  EXPECT_NE(error.Find("could not be opened"), wxNOT_FOUND);
  EXPECT_EQ(system.text, "four");
  EXPECT_EQ(system.opened, system.closed);
}

}  // namespace
