// Output batches routed by their flag word, the lines of an output page, and the copy texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "QmTest.h"
#include "qmFindTypes.h"
#include "qmOutputRouting.h"

namespace {

// Writes the calls it receives as one line each: "write:<text>[:kept]", "clear", "status:<text>",
// "status-clear"; the output lines themselves go to a real page model.
struct RoutingTarget : qmOutputTarget {
  std::vector<std::string> calls;
  qmOutputLines page;
  void WriteToOutput(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) override {
    calls.push_back("write:" + text.ToStdString());
    page.Write(text, std::move(record));
  }
  void ClearOutputWindow() override {
    calls.push_back("clear");
    page.Clear();
  }
  void SetStatusText(const wxString& text) override { calls.push_back("status:" + text.ToStdString()); }
  void ClearStatusText() override { calls.push_back("status-clear"); }
};

// Writes `r` to the page with its own text as its record, as one packed line or as a record.
void WriteRecord(qmOutputLines& page, const OUTWINSTRUCT& r, bool packed) {
  if (packed) {
    qmPackedOutputLines batch;
    qmPackOutputLine(batch, r.text.wc_str(), r.text.length(), r.file, r.line, r.column, r.number, r.flags);
    page.WritePacked(batch);
  } else {
    page.Write(r.text, std::make_unique<OUTWINSTRUCT>(r));
  }
}

qmOutputBatch MakeOutputBatch(uint32_t flags, std::initializer_list<const char*> texts) {
  qmOutputBatch batch;
  batch.flags = flags;
  for (const char* t : texts) {
    OUTWINSTRUCT line;
    line.text = t;
    batch.lines.push_back(line);
  }
  return batch;
}

TEST(OutputRouting, FlagWordChoosesWhatHappensInOrder) {
  using Calls = std::vector<std::string>;
  struct Row {
    const char* what;
    uint32_t flags;
    Calls calls;
    qmOutputPane pane;
    size_t leftInBatch;
  } rows[] = {
      {"write to the output window", 0x1002, {"write:a", "write:b"}, qmOutputPane::none, 0},
      {"0x1004 clears and writes nothing", 0x1004, {"clear"}, qmOutputPane::none, 2},
      {"0x0400 clears, then writes", 0x0400, {"clear", "write:a", "write:b"}, qmOutputPane::none, 0},
      {"0x2000 sets the status message from the first line", 0x2000, {"status:a"}, qmOutputPane::none, 2},
      {"0x2004 clears the status message", 0x2004, {"status-clear"}, qmOutputPane::none, 2},
      {"lines list batch goes on whole", 0x0202, {}, qmOutputPane::linesList, 2},
      {"lines list clear goes on too", 0x0206, {}, qmOutputPane::linesList, 2},
      {"tags found wins over the lines list", 0x4200, {}, qmOutputPane::tagsFound, 2},
      {"output window first, then the pane gets an empty batch", 0x1202, {"write:a", "write:b"},
       qmOutputPane::linesList, 0},
      {"status with output lines: the lines are gone, no status", 0x3000, {"write:a", "write:b"},
       qmOutputPane::none, 0},
      {"bits the main window does not test change nothing", 0x1113, {"write:a", "write:b"}, qmOutputPane::none, 0},
      {"no bits at all", 0x0000, {}, qmOutputPane::none, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RoutingTarget target;
    qmOutputBatch batch = MakeOutputBatch(row.flags, {"a", "b"});
    EXPECT_EQ(qmRouteOutput(batch, target), row.pane);
    EXPECT_EQ(target.calls, row.calls);
    EXPECT_EQ(batch.lines.size(), row.leftInBatch);
  }
}

TEST(OutputRouting, EmptyBatchesWriteNothing) {
  for (uint32_t flags : {0x1000u, 0x2000u, 0x0400u}) {
    SCOPED_TRACE(flags);
    RoutingTarget target;
    qmOutputBatch batch = MakeOutputBatch(flags, {});
    qmRouteOutput(batch, target);
    EXPECT_EQ(target.page.GetCount(), 0u);
    for (const std::string& call : target.calls) EXPECT_EQ(call.rfind("write", 0), std::string::npos);
  }
}

// Empty pieces give no line: a CR LF pair, breaks in a row, breaks at the start or the end; an
// empty text, or one of breaks only, adds none and keeps no record.
TEST(OutputLines, LineBreaksSplitTheTextAndEveryLineKeepsTheRecord) {
  struct Row {
    const char* what;
    const char* text;
    std::vector<std::string> lines;
  } rows[] = {
      {"CR LF inside a line", "first\r\nsecond", {"first", "second"}},
      {"LF and CR alone", "a\nb\rc", {"a", "b", "c"}},
      {"breaks of every kind in a row", "a\r\nb\n\nc\r", {"a", "b", "c"}},
      {"blank lines dropped", "a\n\n\r\n\rb", {"a", "b"}},
      {"breaks at the start", "\r\n\na", {"a"}},
      {"a final break opens no line", "a\r\n", {"a"}},
      {"a line of one blank stays", "a\n \nb", {"a", " ", "b"}},
      {"an empty text adds no line", "", {}},
      {"a lone break adds no line", "\n", {}},
      {"breaks only add no line", "\r\n\r\n\n\r", {}},
      {"text beyond ASCII", "gr\xc3\xbc\xc3\x9f\x65", {"gr\xc3\xbc\xc3\x9f\x65"}},
      {"text beyond ASCII between blank lines", "\n\xc3\xa9\n\nx\n", {"\xc3\xa9", "x"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (uint32_t flags : {0x0008u, 0x1009u, 0x0000u}) {
      qmOutputLines page;
      page.Write("before", nullptr);
      auto record = std::make_unique<OUTWINSTRUCT>();
      record->text = wxString::FromUTF8(row.text);
      record->file = "/tmp/x.txt";
      record->line = 7;
      record->flags = flags;
      EXPECT_EQ(page.Write(wxString::FromUTF8(row.text), std::move(record)), row.lines.size());
      ASSERT_EQ(page.GetCount(), row.lines.size() + 1);
      for (size_t i = 0; i < row.lines.size(); ++i) {
        EXPECT_EQ(page.GetString(i + 1).utf8_string(), row.lines[i]);
        const std::optional<OUTWINSTRUCT> kept = page.GetRecord(i + 1);
        if (flags & 0x0008) {
          ASSERT_TRUE(kept.has_value());
          EXPECT_EQ(kept->line, 7);
          EXPECT_EQ(kept->file, "/tmp/x.txt");
          EXPECT_EQ(kept->text, wxString::FromUTF8(row.text));
        } else {
          EXPECT_FALSE(kept.has_value());
        }
      }
      EXPECT_FALSE(page.GetRecord(0).has_value());
      // A record written after keeps its own line only.
      page.Write("after", nullptr);
      EXPECT_FALSE(page.GetRecord(page.GetCount() - 1).has_value());
    }
  }
}

// The start of a line is the line's first characters, cut between characters whatever their
// size in bytes, and the whole line when it is no longer; past the last line it is empty.
TEST(OutputLines, TheStartOfALineIsItsFirstCharacters) {
  wxString licence = wxString::FromUTF8(qmtest::ReadFile("/usr/share/common-licenses/GPL-3"));
  licence.Replace("\n", " ");
  const struct {
    const char* what;
    wxString line;
  } rows[] = {
      {"ASCII", licence.Left(5000)},
      {"two-byte characters", wxString::FromUTF8("\xc3\xa9t\xc3\xa9 \xd0\x81\xd0\xbb\xd0\xba\xd0\xb0 ") + licence.Left(40)},
      {"three-byte characters", wxString::FromUTF8("\xe6\xa4\x9c\xe7\xb4\xa2\xe3\x81\x97\xe3\x81\x9f\xe8\xa1\x8c")},
      {"four-byte characters", wxString::FromUTF8("\xf0\x9f\x98\x80\xf0\x9f\x98\x81x\xf0\x9f\x98\x82")},
      {"a NUL inside", wxString("ab") + wxUniChar(0) + "cd"},
  };
  qmOutputLines page;
  for (const auto& row : rows) page.Write(row.line, nullptr);
  ASSERT_EQ(page.GetCount(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].what);
    for (size_t most : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(7), size_t(256), size_t(4999),
                        size_t(5000), size_t(100000)})
      EXPECT_EQ(page.GetStringStart(i, most), rows[i].line.Left(most)) << most;
  }
  EXPECT_EQ(page.GetStringStart(std::size(rows), 10), wxString());
}

TEST(OutputLines, KeptRecordsComeBackFieldForField) {
  // Records kept beside lines written with another text, several lines, a value that is no
  // character, files that come and go back, extra texts and none.
  struct Row {
    const char* what;
    wxString written;  // the text written to the page
    wxString text;     // the record's own text
    wxString file;
    wxString extra;
  };
  wxString lone = "x";
  lone += wxUniChar(0xD800);  // a lone surrogate: its bytes do not decode back to it
  const Row rows[] = {
      {"own line", "a.c(1): one", "a.c(1): one", "/src/a.c", ""},
      {"same file again", "a.c(2): two", "a.c(2): two", "/src/a.c", ""},
      {"another file", "b.c(3): three", "b.c(3): three", "/src/b.c", "tag"},
      {"first file again", "a.c(4): four", "a.c(4): four", "/src/a.c", "tag"},
      {"text other than the line", "shown", "kept apart", "/src/b.c", ""},
      {"empty record text", "shown too", "", "", "other"},
      {"several lines", "first\r\nsecond", "first\r\nsecond", "/src/c.c", ""},
      {"no character", lone, lone, "/src/c.c", ""},
      {"no file, no extra", "plain", "plain", "", ""},
  };
  qmOutputLines page;
  std::vector<std::pair<size_t, OUTWINSTRUCT>> expected;
  int64_t n = 0;
  for (const Row& row : rows) {
    auto record = std::make_unique<OUTWINSTRUCT>();
    record->text = row.text;
    record->file = row.file;
    record->extra = row.extra;
    record->line = ++n;
    record->column = static_cast<int32_t>(n * 3);
    record->number = n * 1000000007LL;
    record->flags = 0x1009;
    expected.emplace_back(0, *record);
    page.Write(row.written, std::move(record));
    expected.back().first = page.GetCount() - 1;
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(rows[i].what);
    const OUTWINSTRUCT& want = expected[i].second;
    const std::optional<OUTWINSTRUCT> kept = page.GetRecord(expected[i].first);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->text == want.text);
    EXPECT_EQ(kept->file, want.file);
    EXPECT_EQ(kept->extra, want.extra);
    EXPECT_EQ(kept->line, want.line);
    EXPECT_EQ(kept->column, want.column);
    EXPECT_EQ(kept->number, want.number);
    EXPECT_EQ(kept->flags, want.flags);
  }
  // The first of several lines keeps the same record as the last.
  const std::optional<OUTWINSTRUCT> first = page.GetRecord(expected[6].first - 1);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->text == expected[6].second.text);
  EXPECT_EQ(first->file, expected[6].second.file);
  EXPECT_EQ(first->line, expected[6].second.line);
  EXPECT_EQ(first->number, expected[6].second.number);
  page.Clear();
  EXPECT_FALSE(page.GetRecord(0).has_value());
}

TEST(OutputLines, CopyTextsOfAllAndOfSelectedLines) {
  qmOutputLines page;
  page.Write("one\ntwo\nthree", nullptr);
  EXPECT_EQ(page.AllLinesText(), "one\r\ntwo\r\nthree\r\n");
  // Lines beyond ASCII, blank lines (which give none) and a last line without a break, each as
  // GetString gives it.
  qmOutputLines mixed;
  const wxString written = wxString::FromUTF8("gr\xc3\xbc\xc3\x9f\n\nplain\r\n\xe4\xb8\x8a\xf0\x9f\x98\x80 x\rend");
  mixed.Write(written, nullptr);
  mixed.Write("", nullptr);
  wxString want;
  for (size_t i = 0; i < mixed.GetCount(); ++i) want << mixed.GetString(i) << "\r\n";
  EXPECT_EQ(mixed.GetCount(), 4u);
  EXPECT_TRUE(mixed.AllLinesText() == want);
  EXPECT_TRUE(want == wxString::FromUTF8("gr\xc3\xbc\xc3\x9f\r\nplain\r\n\xe4\xb8\x8a\xf0\x9f\x98\x80 x\r\nend\r\n"));
  EXPECT_EQ(qmOutputSelectedText({"two", "three"}), "two\nthree");
  EXPECT_EQ(qmOutputSelectedText({"two"}), "two");
  EXPECT_EQ(qmOutputSelectedText({}), "");
  page.Clear();
  EXPECT_EQ(page.GetCount(), 0u);
  EXPECT_EQ(page.AllLinesText(), "");
  EXPECT_EQ(page.GetString(0), "");
}

// The copy text of a page of many lines, built in blocks, against each line as GetString gives
// it: lines across the block ends and one longer than a block, empty writes, NUL characters
// inside and at the start of a line, lines beyond ASCII right after long runs of ASCII ones,
// and a value that is no character.
TEST(OutputLines, CopyTextOfManyLinesIsEachLineAsGetStringGivesIt) {
  wxString lone = "x";
  lone += wxUniChar(0xD800);
  qmOutputLines page;
  size_t lines = 0;  // an empty write gives none
  for (int i = 0; i < 6000; ++i) {
    wxString line = wxString::Format("line %d", i) + wxString(wxUniChar('a' + i % 26), size_t(i % 61));
    if (i % 97 == 5) line += wxString::FromUTF8("\xc3\xbc\xe4\xb8\x8a\xf0\x9f\x98\x80");
    if (i % 131 == 7) line.insert(size_t(i % 5), 1, wxUniChar(0));
    if (i % 500 == 9) line = lone;
    if (i % 700 == 11) line.clear();
    if (i == 3000) line = wxString(wxUniChar('z'), 70000);
    page.Write(line, nullptr);
    lines += line.empty() ? 0 : 1;
  }
  wxString nul(wxUniChar(0));
  page.Write(nul + "after a NUL", nullptr);
  wxString want;
  for (size_t i = 0; i < page.GetCount(); ++i) want << page.GetString(i) << "\r\n";
  EXPECT_EQ(lines, 6000u - 9u);
  EXPECT_EQ(page.GetCount(), lines + 1);
  EXPECT_GT(want.length(), size_t(1) << 18);
  EXPECT_TRUE(page.AllLinesText() == want);
  EXPECT_TRUE(page.GetString(lines) == nul + "after a NUL");
}

// The UTF-8 copy against the wide copy encoded, on pages whose every line is characters: lines
// beyond ASCII of two, three and four bytes, empty lines, breaks of every kind inside a write,
// NUL characters, a line longer than the blocks of the wide copy. A page that was given a value
// that is no character (a stand-in, a lone surrogate) gives none, until it is cleared.
TEST(OutputLines, Utf8CopyIsTheWideCopyEncodedWhileEveryLineIsCharacters) {
  const wxString nul(wxUniChar(0));
  const std::vector<std::vector<wxString>> pages = {
      {},
      {"one\ntwo\nthree"},
      {wxString::FromUTF8("caf\xc3\xa9 \xce\xa9mega \xe2\x82\xac \xe4\xb8\xad"), "", "plain\r\nnext\rlast\n"},
      {wxString::FromUTF8("\xf0\x9f\x98\x80\xf0\x9d\x84\x9e"), nul + "after a NUL", "in" + nul + "side"},
      {wxString(wxUniChar('z'), 70000), wxString::FromUTF8("\xc3\xbc") + wxString(wxUniChar('y'), 65535)},
  };
  for (size_t k = 0; k < pages.size(); ++k) {
    SCOPED_TRACE(k);
    qmOutputLines page;
    for (const wxString& write : pages[k]) page.Write(write, nullptr);
    std::string utf8 = "stale";
    ASSERT_TRUE(page.AllLinesUtf8(utf8));
    const wxString wide = page.AllLinesText();
    const wxScopedCharBuffer encoded = wide.utf8_str();
    EXPECT_EQ(utf8, std::string(encoded.data(), encoded.length()));
    EXPECT_TRUE(wxString::FromUTF8(utf8.data(), utf8.size()) == wide);
  }
  for (const uint32_t value : {0xDC00u, 0xDC80u, 0xD800u}) {
    SCOPED_TRACE(value);
    qmOutputLines page;
    page.Write("before", nullptr);
    page.Write(wxString("x") + wxUniChar(value), nullptr);
    page.Write("after", nullptr);
    std::string utf8 = "stale";
    EXPECT_FALSE(page.AllLinesUtf8(utf8));
    EXPECT_TRUE(utf8.empty());
    page.Clear();
    page.Write("again", nullptr);
    ASSERT_TRUE(page.AllLinesUtf8(utf8));
    EXPECT_EQ(utf8, "again\r\n");
  }
}

// Each write at the edges of the one-pass ASCII line against its text split at the breaks and
// encoded: the last ASCII value and the first beyond it, at the start, inside and at the end,
// breaks of each kind, a NUL, empty texts, a value that is no character; the record kept with
// each gives back the text written.
TEST(OutputLines, WritesAreTheirTextSplitAtTheBreaksAndEncoded) {
  const wxString nul(wxUniChar(0));
  const std::vector<wxString> writes = {
      "", "plain", wxString("\x7f") + "x\x7f", wxString(wxUniChar(0x80)) + "x", wxString("x") + wxUniChar(0xFF),
      wxString("abc") + wxUniChar(0x100), wxString::FromUTF8("\xf0\x9f\x98\x80"), "x\n", "\ny", "a\rb", "a\r\nb\r\n",
      "\r", nul, "a" + nul + "b", wxString("x") + wxUniChar(0xDC80), wxString(wxUniChar('q'), 5000) + "\n"};
  qmOutputLines page;
  std::vector<std::string> want;
  std::vector<size_t> lastOfWrite;
  for (const wxString& text : writes) {
    OUTWINSTRUCT record;
    record.text = text;
    record.line = static_cast<int64_t>(want.size()) + 1;
    record.flags = qmOUT_KEEP_RECORD;
    page.Write(text, std::make_unique<OUTWINSTRUCT>(record));
    const wxScopedCharBuffer encoded = text.utf8_str();
    const std::string bytes(encoded.data(), encoded.length());
    // The pieces between breaks, empty ones dropped.
    size_t begin = 0, pieces = 0;
    for (size_t i = 0;; ++i) {
      const bool end = i >= bytes.size();
      if (!end && bytes[i] != '\n' && bytes[i] != '\r') continue;
      if (i > begin) {
        want.push_back(bytes.substr(begin, i - begin));
        ++pieces;
      }
      if (end) break;
      begin = i + 1;
    }
    lastOfWrite.push_back(pieces ? want.size() - 1 : SIZE_MAX);
  }
  ASSERT_EQ(page.GetCount(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(page.GetString(i) == wxString::FromUTF8(want[i].data(), want[i].size()));
  }
  for (size_t k = 0; k < writes.size(); ++k) {
    SCOPED_TRACE(k);
    if (lastOfWrite[k] == SIZE_MAX) continue;  // no line to keep it with
    const auto kept = page.GetRecord(lastOfWrite[k]);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->text == writes[k]);
  }
  EXPECT_EQ(std::count(lastOfWrite.begin(), lastOfWrite.end(), SIZE_MAX), 2) << "the empty text and the lone CR";
  // Without the value that is no character, the copy shows the bytes each line keeps.
  qmOutputLines characters;
  std::string all;
  for (size_t k = 0; k < writes.size(); ++k) {
    if (k == 14) continue;
    characters.Write(writes[k], nullptr);
  }
  ASSERT_TRUE(characters.AllLinesUtf8(all));
  std::string wantAll;
  for (size_t i = 0; i < want.size(); ++i)
    if (i != lastOfWrite[14]) wantAll += want[i] + "\r\n";
  EXPECT_EQ(all, wantAll);
}

TEST(OutputLines, RecordsRoutedToTheWindowKeepEveryField) {
  RoutingTarget target;
  qmOutputBatch batch;
  batch.flags = 0x1002;
  OUTWINSTRUCT line;
  line.text = "/src/a.c(12): int x;";
  line.file = "/src/a.c";
  line.line = 12;
  line.column = 4;
  line.number = 345;
  line.flags = 0x100B;
  line.extra = "tag";
  batch.lines.push_back(line);
  qmRouteOutput(batch, target);
  const std::optional<OUTWINSTRUCT> kept = target.page.GetRecord(0);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->text, "/src/a.c(12): int x;");
  EXPECT_EQ(kept->file, "/src/a.c");
  EXPECT_EQ(kept->line, 12);
  EXPECT_EQ(kept->column, 4);
  EXPECT_EQ(kept->number, 345);
  EXPECT_EQ(kept->extra, "tag");
}

// A batch written at once leaves the page exactly as its lines written one by one through
// Write, each with its own text and as its own record: texts, line splits, kept records and
// the copy text. The batch path takes the records without copying them and without comparing
// a text with itself, so every kind of line is here.
TEST(OutputLines, ABatchWrittenAtOnceEqualsItsLinesWrittenOneByOne) {
  wxString lone = "x";
  lone += wxUniChar(0xD800);  // a lone surrogate: its bytes do not decode back to it
  struct Row {
    const char* what;
    wxString text;
    const char* file;
    const char* extra;
    uint32_t flags;
  };
  const Row rows[] = {
      {"own line", "a.c(1): one", "/src/a.c", "", 0x1009},
      {"same file again", "a.c(2): two", "/src/a.c", "", 0x1009},
      {"another file with an extra text", "b.c(3): three", "/src/b.c", "tag", 0x100B},
      {"beyond ASCII", wxString::FromUTF8("gr\xc3\xbc\xc3\x9f \xe4\xb8\x8a\xf0\x9f\x98\x80"), "/src/a.c", "", 0x1009},
      {"no character", lone, "/src/c.c", "", 0x1009},
      {"several lines", "first\r\nsecond\nthird\r", "/src/c.c", "", 0x1009},
      {"an empty line", "", "/src/c.c", "", 0x1009},
      {"a record not kept", "plain", "/src/d.c", "", 0x1002},
      {"no file, no extra", "plain too", "", "", 0x0008},
  };
  std::vector<OUTWINSTRUCT> lines;
  int64_t n = 0;
  for (const Row& row : rows) {
    OUTWINSTRUCT line;
    line.text = row.text;
    line.file = row.file;
    line.extra = row.extra;
    line.line = ++n;
    line.column = static_cast<int32_t>(n * 3);
    line.number = n * 1000000007LL;
    line.flags = row.flags;
    lines.push_back(line);
  }
  qmOutputLines oneByOne;
  oneByOne.Write("before", nullptr);
  size_t addedOneByOne = 0;
  for (const OUTWINSTRUCT& line : lines) addedOneByOne += oneByOne.Write(line.text, std::make_unique<OUTWINSTRUCT>(line));
  qmOutputLines atOnce;
  atOnce.Write("before", nullptr);
  std::vector<OUTWINSTRUCT> batch = lines;
  EXPECT_EQ(atOnce.WriteLines(batch), addedOneByOne);
  EXPECT_TRUE(batch.empty());
  ASSERT_EQ(atOnce.GetCount(), oneByOne.GetCount());
  EXPECT_EQ(atOnce.GetCount(), 11u) << "the empty line gives none";
  for (size_t i = 0; i < atOnce.GetCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(atOnce.GetString(i) == oneByOne.GetString(i));
    const std::optional<OUTWINSTRUCT> got = atOnce.GetRecord(i);
    const std::optional<OUTWINSTRUCT> want = oneByOne.GetRecord(i);
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!want) continue;
    EXPECT_TRUE(got->text == want->text);
    EXPECT_EQ(got->file, want->file);
    EXPECT_EQ(got->extra, want->extra);
    EXPECT_EQ(got->line, want->line);
    EXPECT_EQ(got->column, want->column);
    EXPECT_EQ(got->number, want->number);
    EXPECT_EQ(got->flags, want->flags);
  }
  EXPECT_TRUE(atOnce.GetRecord(10).value_or(OUTWINSTRUCT()).text == "plain too");
  EXPECT_FALSE(atOnce.GetRecord(9).has_value()) << "a record without the keep flag is dropped";
  EXPECT_TRUE(atOnce.GetRecord(5).value_or(OUTWINSTRUCT()).text == lone) << "a text whose bytes do not decode back is kept apart";
  EXPECT_TRUE(atOnce.AllLinesText() == oneByOne.AllLinesText());

  // Routed: a target that takes the batch whole ends with the same page as one that takes
  // the lines one by one.
  struct BatchTarget : RoutingTarget {
    void WriteLinesToOutput(std::vector<OUTWINSTRUCT>& batchLines) override {
      calls.push_back("batch");
      page.WriteLines(batchLines);
    }
  };
  RoutingTarget perLine;
  BatchTarget whole;
  for (qmOutputTarget* target : {static_cast<qmOutputTarget*>(&perLine), static_cast<qmOutputTarget*>(&whole)}) {
    qmOutputBatch routed;
    routed.flags = 0x1002;
    routed.lines = lines;
    EXPECT_EQ(qmRouteOutput(routed, *target), qmOutputPane::none);
    EXPECT_TRUE(routed.lines.empty());
  }
  EXPECT_EQ(whole.calls, std::vector<std::string>{"batch"});
  EXPECT_EQ(perLine.calls.size(), lines.size());
  ASSERT_EQ(whole.page.GetCount(), perLine.page.GetCount());
  EXPECT_TRUE(whole.page.AllLinesText() == perLine.page.AllLinesText());
  for (size_t i = 0; i < whole.page.GetCount(); ++i) {
    SCOPED_TRACE(i);
    const std::optional<OUTWINSTRUCT> got = whole.page.GetRecord(i);
    const std::optional<OUTWINSTRUCT> want = perLine.page.GetRecord(i);
    ASSERT_EQ(got.has_value(), want.has_value());
    if (want) EXPECT_TRUE(got->text == want->text && got->file == want->file && got->line == want->line);
  }
}

// Every line of two pages, its text and the record kept with it, and both copy texts.
void ExpectSamePage(const qmOutputLines& got, const qmOutputLines& want) {
  ASSERT_EQ(got.GetCount(), want.GetCount());
  for (size_t i = 0; i < got.GetCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(got.GetString(i) == want.GetString(i));
    const std::optional<OUTWINSTRUCT> g = got.GetRecord(i);
    const std::optional<OUTWINSTRUCT> w = want.GetRecord(i);
    ASSERT_EQ(g.has_value(), w.has_value());
    if (!w) continue;
    EXPECT_TRUE(g->text == w->text);
    EXPECT_TRUE(g->file == w->file);
    EXPECT_TRUE(g->extra == w->extra);
    EXPECT_EQ(g->line, w->line);
    EXPECT_EQ(g->column, w->column);
    EXPECT_EQ(g->number, w->number);
    EXPECT_EQ(g->flags, w->flags);
  }
  EXPECT_TRUE(got.AllLinesText() == want.AllLinesText());
  std::string gotUtf8, wantUtf8;
  EXPECT_EQ(got.AllLinesUtf8(gotUtf8), want.AllLinesUtf8(wantUtf8));
  EXPECT_EQ(gotUtf8, wantUtf8);
}

// The records of found lines that follow one another in small steps, as a search keeps them,
// read back from the page as they were written, whether written as records or packed in
// batches of a hundred: steps at the edge of one byte either way, runs through the marks, and
// now and then a change of file, column or kind, a line without a record or a wide line.
TEST(OutputLines, RecordsInSmallStepsReadBackAsWrittenPackedOrNot) {
  struct Case {
    const char* what;
    std::vector<int64_t> lineSteps, numberSteps;  // taken in turn
    int changeEvery;                              // a change every this many lines (0: none)
    int change;  // 0 the file, 1 the column, 2 the kind, 3 a line without a record, 4 a wide line
  };
  const Case cases[] = {
      {"a line on, the same number", {1}, {0}, 0, 0},
      {"steps at the edge of a byte", {0, 63, -64, 64, -65, 1}, {1, -1, 63, -64, 64, 0}, 0, 0},
      {"far steps", {int64_t(1) << 40, -(int64_t(1) << 40), 1}, {int64_t(1) << 62, 0, -5}, 0, 0},
      {"another file now and then", {1}, {3}, 7, 0},
      {"another column now and then", {1}, {0}, 5, 1},
      {"another kind now and then", {2}, {1}, 9, 2},
      {"a line without a record now and then", {1}, {0}, 11, 3},
      {"a wide line now and then", {1}, {0}, 13, 4},
  };
  const wxString names[] = {"/src/a.c", wxString::FromUTF8("/t\xc3\xa9st/b.c")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<OUTWINSTRUCT> records;
    int64_t line = 1, number = 0;
    for (int k = 0; k < 450; ++k) {
      const int changes = c.changeEvery ? k / c.changeEvery : 0;
      const bool changed = c.changeEvery && k % c.changeEvery == 0 && k > 0;
      OUTWINSTRUCT r;
      r.text = wxString::Format("row %d", k);
      if (c.change == 4 && changed) r.text += wxUniChar(0xD800);  // kept wide
      r.file = names[c.change == 0 ? changes % 2 : 0];
      r.line = line;
      r.number = number;
      r.column = c.change == 1 ? changes % 3 : 0;
      r.flags = c.change == 2 && changes % 2 ? 0x1001 : 0x1009;
      if (c.change == 3 && changed) r.flags &= ~uint32_t(qmOUT_KEEP_RECORD);
      records.push_back(r);
      line += c.lineSteps[size_t(k) % c.lineSteps.size()];
      number += c.numberSteps[size_t(k) % c.numberSteps.size()];
    }
    qmOutputLines asRecords, asPacked;
    std::vector<OUTWINSTRUCT> copy = records;
    asRecords.WriteLines(copy);
    for (size_t from = 0; from < records.size(); from += qmOutputBatch::kMaxLines) {
      qmPackedOutputLines batch;
      for (size_t k = from; k < std::min(records.size(), from + qmOutputBatch::kMaxLines); ++k) {
        const OUTWINSTRUCT& r = records[k];
        qmPackOutputLine(batch, r.text.wc_str(), r.text.length(), r.file, r.line, r.column, r.number, r.flags);
      }
      asPacked.WritePacked(batch);
    }
    ExpectSamePage(asPacked, asRecords);
    for (size_t k = 0; k < records.size(); ++k) {
      const std::optional<OUTWINSTRUCT> got = asPacked.GetRecord(k);
      ASSERT_EQ(got.has_value(), (records[k].flags & qmOUT_KEEP_RECORD) != 0) << k;
      if (!got) continue;
      EXPECT_EQ(got->line, records[k].line) << k;
      EXPECT_EQ(got->number, records[k].number) << k;
      EXPECT_TRUE(got->file == records[k].file) << k;
    }
  }
}

// Lines packed as find in files packs them leave the page, its records and its copies as the
// same lines written as records; unpacked they are those records again; routed to a target
// without a packed write of its own they reach it as records.
TEST(OutputLines, PackedLinesWriteThePageAsTheirRecordsDo) {
  wxString lone = "x";
  lone += wxUniChar(0xD800);  // a lone surrogate: its bytes do not decode back to it
  wxString past = "y";
  past += wchar_t(0x110000);  // past the last character
  wxString zero = "a";
  zero += wchar_t(0);
  zero += "b";
  const wxString longLine = wxString('x', 70000) + wxString::FromUTF8("Ã©") + wxString('z', 70000);
  const wxString names[] = {"/src/a.c", wxString::FromUTF8("/tÃ©st/ä¸.c"), "", "/src/a.c"};
  struct Row {
    const char* what;
    wxString text;
  };
  const Row rows[] = {
      {"ASCII", "a.c(1): int main(void) {"},
      {"an empty line", ""},
      {"beyond ASCII", wxString::FromUTF8("grÃ¼Ã ä¸ð end")},
      {"a lone surrogate", lone},
      {"past the last character", past},
      {"a 0", zero},
      {"CR LF inside", "one\r\ntwo"},
      {"a CR at the end", "cr\r"},
      {"LF alone", "\n"},
      {"a stand-in character", wxString::FromUTF8("bad ï¿½ byte")},
      {"escapes as a template leaves them", "$Q \\t %s %% \\"},
      {"a very long line", longLine},
  };
  const uint32_t flags[] = {0x1009, 0x1002, 0x1001};
  std::vector<OUTWINSTRUCT> records;
  qmPackedOutputLines packed;
  int64_t n = 0;
  for (const uint32_t f : flags)
    for (const Row& row : rows) {
      OUTWINSTRUCT r;
      r.text = row.text;
      r.file = names[n % 4];
      r.line = ++n;
      r.column = static_cast<int32_t>(n * 3);
      r.number = n * 1000000007LL;
      r.flags = f;
      records.push_back(r);
      qmPackOutputLine(packed, r.text.wc_str(), r.text.length(), r.file, r.line, r.column, r.number, r.flags);
    }
  ASSERT_EQ(packed.size(), records.size());
  EXPECT_EQ(packed.files.size(), 3u) << "each file name once in a batch";

  qmOutputLines asRecords, asPacked;
  asRecords.Write("before", nullptr);
  asPacked.Write("before", nullptr);
  std::vector<OUTWINSTRUCT> copy = records;
  qmPackedOutputLines packedCopy = packed;
  const size_t added = asRecords.WriteLines(copy);
  EXPECT_EQ(asPacked.WritePacked(packedCopy), added);
  EXPECT_TRUE(packedCopy.empty());
  ExpectSamePage(asPacked, asRecords);

  // The same after a page holding only characters: the UTF-8 copy is given by both or neither.
  qmOutputLines plainRecords, plainPacked;
  std::vector<OUTWINSTRUCT> plainLines(records.begin(), records.begin() + 3);
  qmPackedOutputLines plain;
  for (const OUTWINSTRUCT& r : plainLines)
    qmPackOutputLine(plain, r.text.wc_str(), r.text.length(), r.file, r.line, r.column, r.number, r.flags);
  plainRecords.WriteLines(plainLines);
  plainPacked.WritePacked(plain);
  ExpectSamePage(plainPacked, plainRecords);
  std::string utf8;
  EXPECT_TRUE(plainPacked.AllLinesUtf8(utf8));

  // Unpacked, every field of every record comes back.
  qmPackedOutputLines again = packed;
  std::vector<OUTWINSTRUCT> unpacked;
  again.MoveTo(unpacked);
  EXPECT_TRUE(again.empty());
  ASSERT_EQ(unpacked.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(unpacked[i].text == records[i].text);
    EXPECT_TRUE(unpacked[i].file == records[i].file);
    EXPECT_TRUE(unpacked[i].extra.empty());
    EXPECT_EQ(unpacked[i].line, records[i].line);
    EXPECT_EQ(unpacked[i].column, records[i].column);
    EXPECT_EQ(unpacked[i].number, records[i].number);
    EXPECT_EQ(unpacked[i].flags, records[i].flags);
  }

  // Routed: a target that writes records only gets them one by one.
  RoutingTarget perLine;
  qmOutputBatch routed;
  routed.flags = 0x1002;
  routed.packed = packed;
  EXPECT_EQ(qmRouteOutput(routed, perLine), qmOutputPane::none);
  EXPECT_TRUE(routed.packed.empty());
  EXPECT_EQ(perLine.calls.size(), records.size());
  qmOutputLines direct;
  std::vector<OUTWINSTRUCT> copy2 = records;
  direct.WriteLines(copy2);
  ExpectSamePage(perLine.page, direct);
}

// Records kept in stretches of lines with and without them, as writes of one line, of several
// lines (each keeps the record) and of records not kept leave them, packed or not: each
// page line gives back the record written with it or none, lines past the end none.
TEST(OutputLines, EveryLineGivesTheRecordItWasWrittenWithOrNone) {
  qmOutputLines page;
  std::vector<int64_t> kept;  // per page line: the record's line number, 0 for none
  uint32_t seed = 7;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  int64_t n = 0;
  for (int write = 0; write < 3000; ++write) {
    const unsigned form = next() % 8;
    const bool keep = form < 5, packed = form < 2 || form == 4;
    const int lines = form == 4 || form == 5 ? 3 : 1;
    OUTWINSTRUCT r;
    r.text = lines == 3 ? "a\nb\r\nc" : "line";
    r.file = next() % 2 ? "/src/a.c" : "/src/b.c";
    r.line = ++n;
    r.number = n * 11;
    r.flags = keep ? 0x1009 : 0x1001;
    WriteRecord(page, r, packed);
    for (int k = 0; k < lines; ++k) kept.push_back(keep ? n : 0);
  }
  ASSERT_EQ(page.GetCount(), kept.size());
  for (size_t i = 0; i < kept.size() + 3; ++i) {
    const std::optional<OUTWINSTRUCT> record = page.GetRecord(i);
    const int64_t want = i < kept.size() ? kept[i] : 0;
    ASSERT_EQ(record.has_value(), want != 0) << "line " << i;
    if (record) {
      EXPECT_EQ(record->line, want) << "line " << i;
      EXPECT_EQ(record->number, want * 11) << "line " << i;
    }
  }
}

// Kept records come back exactly, whatever lies between one and the next: the extremes of
// every field, one field changing alone or all at once, long runs of records and lines kept
// without any between them, written one by one and packed, and again after a clear.
TEST(OutputLines, KeptRecordsComeBackExactlyWhateverTheirSteps) {
  struct Row {
    const char* what;
    int64_t line;
    int64_t number;
    int32_t column;
    uint32_t flags;  // with the keep flag
    const char* file;
    const char* extra;
  };
  const Row rows[] = {
      {"all zero", 0, 0, 0, 0x1009, "", ""},
      {"the largest values", INT64_MAX, INT64_MAX, INT32_MAX, 0xFFFFFFFFu, "/src/a.c", "tag"},
      {"the smallest values", INT64_MIN, INT64_MIN, INT32_MIN, 0x0008, "/src/b.c", ""},
      {"back to small", 1, -1, -1, 0x1009, "/src/a.c", ""},
      {"only the column", 1, -1, 77, 0x1009, "/src/a.c", ""},
      {"only the flags", 1, -1, 77, 0x80001009u, "/src/a.c", ""},
      {"only the file", 1, -1, 77, 0x80001009u, "/src/c.c", ""},
      {"only the extra", 1, -1, 77, 0x80001009u, "/src/c.c", "other"},
      {"a far line and number", 1LL << 40, -(1LL << 50), 77, 0x80001009u, "/src/c.c", "other"},
      {"everything at once", 12, 345678, 9, 0x1009, "/src/a.c", ""},
  };
  qmOutputLines page;
  std::vector<std::optional<OUTWINSTRUCT>> expected;  // per page line
  const auto write = [&](const OUTWINSTRUCT& r, bool packed) {
    WriteRecord(page, r, packed);
    expected.push_back(r.flags & qmOUT_KEEP_RECORD ? std::optional<OUTWINSTRUCT>(r) : std::nullopt);
  };
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(page.GetCount(), expected.size());
    for (size_t i = 0; i < expected.size() + 2; ++i) {
      const std::optional<OUTWINSTRUCT> got = page.GetRecord(i);
      const std::optional<OUTWINSTRUCT>& want = i < expected.size() ? expected[i] : std::nullopt;
      ASSERT_EQ(got.has_value(), want.has_value()) << "line " << i;
      if (!got) continue;
      EXPECT_TRUE(got->text == want->text) << "line " << i;
      EXPECT_EQ(got->file, want->file) << "line " << i;
      EXPECT_EQ(got->extra, want->extra) << "line " << i;
      EXPECT_EQ(got->line, want->line) << "line " << i;
      EXPECT_EQ(got->number, want->number) << "line " << i;
      EXPECT_EQ(got->column, want->column) << "line " << i;
      EXPECT_EQ(got->flags, want->flags) << "line " << i;
    }
  };
  const auto fill = [&](bool reversed) {
    int written = 0;
    // Each row alone, then each row as a run of 150 records (over several of the page's
    // marks), then each row alone again.
    for (int round = 0; round < 3; ++round) {
      for (size_t k = 0; k < std::size(rows); ++k) {
        const Row& row = rows[reversed ? std::size(rows) - 1 - k : k];
        const int run = round == 1 ? 150 : 1;
        for (int j = 0; j < run; ++j) {
          OUTWINSTRUCT r;
          r.text = wxString::Format("%s %d", row.what, j);
          r.file = row.file;
          r.extra = row.extra;
          r.line = static_cast<int64_t>(static_cast<uint64_t>(row.line) + static_cast<uint64_t>(j));
          r.number = static_cast<int64_t>(static_cast<uint64_t>(row.number) - 3 * static_cast<uint64_t>(j));
          r.column = row.column;
          r.flags = row.flags;
          // The extra text travels only in a record; packed lines have none.
          write(r, row.extra[0] == 0 && written % 2 == 0);
          if (++written % 7 == 0) {
            OUTWINSTRUCT plain = r;
            plain.flags = 0x1001;  // no record kept
            write(plain, false);
          }
        }
      }
    }
  };
  fill(false);
  check("first fill");
  page.Clear();
  expected.clear();
  fill(true);
  check("after a clear, in the other order");
}

// Only a batch that writes to the output window and nowhere else may carry packed lines.
TEST(OutputRouting, OnlyOutputWindowBatchesTravelPacked) {
  const struct {
    uint32_t flags;
    bool windowOnly;
  } rows[] = {{0x1002, true}, {0x1009, true}, {0x1102, true}, {0x1004, false}, {0x1202, false},
              {0x3000, false}, {0x5000, false}, {0x1400, false}, {0x0202, false}, {0x2000, false}, {0x0009, false}};
  for (const auto& row : rows) EXPECT_EQ(qmOutputWindowOnly(row.flags), row.windowOnly) << std::hex << row.flags;
}

// Records and function results move through growing queues, batches and sorts: every field
// arrives, the source is left empty, a copy leaves the original as it was, and a record moved
// onto itself keeps its fields.
TEST(OutputLines, MovedRecordsAndResultsKeepEveryField) {
  std::vector<OUTWINSTRUCT> queue;
  for (int i = 0; i < 300; ++i) {  // grows past its capacity many times
    OUTWINSTRUCT r;
    r.text = wxString::Format("line %d of a text longer than a short string", i);
    r.file = wxString::Format("/src/file%d.c", i);
    r.line = i + 1;
    r.column = i % 7;
    r.number = 1000 + i;
    r.flags = 0x1009;
    r.extra = wxString::Format("tag %d", i);
    queue.push_back(std::move(r));
    EXPECT_TRUE(r.text.empty() && r.file.empty() && r.extra.empty());
  }
  for (int i = 0; i < 300; ++i) {
    const OUTWINSTRUCT& r = queue[size_t(i)];
    EXPECT_EQ(r.text, wxString::Format("line %d of a text longer than a short string", i));
    EXPECT_EQ(r.file, wxString::Format("/src/file%d.c", i));
    EXPECT_EQ(r.extra, wxString::Format("tag %d", i));
    EXPECT_EQ(r.line, i + 1);
    EXPECT_EQ(r.column, i % 7);
    EXPECT_EQ(r.number, 1000 + i);
    EXPECT_EQ(r.flags, 0x1009u);
  }
  OUTWINSTRUCT copy = queue[5];
  EXPECT_EQ(copy.text, queue[5].text);
  OUTWINSTRUCT& same = queue[6];
  same = std::move(same);
  EXPECT_EQ(same.file, "/src/file6.c");

  FUNCTION_GROUP_RESULT child;
  child.name = "inner";
  std::vector<FUNCTION_GROUP_RESULT> results;
  for (int i = 0; i < 200; ++i) {
    FUNCTION_GROUP_RESULT r;
    r.groupName = "Function";
    r.name = wxString::Format("function_%d", i);
    r.path = "/src/a.c";
    r.firstLine = i;
    r.lastLine = i + 2;
    r.startPos = 10 * i;
    r.endPos = 10 * i + 5;
    r.children.push_back(child);
    results.push_back(std::move(r));
    EXPECT_TRUE(r.name.empty() && r.children.empty());
  }
  std::vector<FUNCTION_GROUP_RESULT> moved = std::move(results);
  std::vector<FUNCTION_GROUP_RESULT> copied = moved;
  for (const std::vector<FUNCTION_GROUP_RESULT>* list : {&moved, &copied}) {
    for (int i = 0; i < 200; ++i) {
      const FUNCTION_GROUP_RESULT& r = (*list)[size_t(i)];
      EXPECT_EQ(r.groupName, "Function");
      EXPECT_EQ(r.name, wxString::Format("function_%d", i));
      EXPECT_EQ(r.path, "/src/a.c");
      EXPECT_EQ(r.firstLine, i);
      EXPECT_EQ(r.lastLine, i + 2);
      EXPECT_EQ(r.startPos, 10 * i);
      EXPECT_EQ(r.endPos, 10 * i + 5);
      ASSERT_EQ(r.children.size(), 1u);
      EXPECT_EQ(r.children[0].name, "inner");
    }
  }
  FUNCTION_GROUP_RESULT& self = moved[3];
  self = std::move(self);
  EXPECT_EQ(self.name, "function_3");
}

}  // namespace
