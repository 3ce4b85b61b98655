// The content parser's scan: the record it hands to the document for small made-up files in
// every Unicode form, at the table's size limit and at buffer boundaries, and for texts
// converted by iconv whose characters hold terminator bytes inside other code units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QmTest.h"
#include "qmContentParser.h"

namespace {

// Adds a zero high byte to each character, so "a" becomes 61 00. The brace list makes a string of
// two characters; a plain literal would end at its first zero byte.
std::string Utf16LE(const std::string& ascii) {
  std::string s;
  for (char c : ascii) s += std::string{c, '\0'};
  return s;
}

// Each character takes four bytes, so an offset in the result is four times the one in the ASCII
// text.
std::string Utf32LE(const std::string& ascii) {
  std::string s;
  for (char c : ascii) s += std::string{c, '\0', '\0', '\0'};
  return s;
}

struct ParseCase {
  const char* name;
  std::string bytes;
  // The parser's number for the encoding: 4 is UTF-8, 5 and 6 are UTF-16 little and big endian, 7
  // and 8 the same for UTF-32.
  int encoding;
  // The line end to look for: 1 is LF, 2 is CR, 0 is CR LF, and 4 is the default kind, which
  // splits at LF.
  int eol;
  // Where the scan begins, such as 3 to pass the UTF-8 mark EF BB BF. Offsets still count from the
  // start of the file.
  long long start;
  bool ok;  // IsOK() of the record
  // Counts terminators, not lines: "abc" gives 0 although it holds a line.
  long long lineCount;
  // The start of each line. A terminator at the very end adds an entry at the file's size, so
  // "a\n" gives 0 and 2.
  std::vector<long long> offsets;
};

ContentParserOutput ParseBytes(const std::string& dir, const std::string& name, const std::string& bytes,
                               int encoding, int eol, long long start, bool* result = nullptr) {
  const std::string path = dir + "/" + name;
  qmtest::WriteFile(path, bytes);
  ContentParserInput in;
  in.path = wxString::FromUTF8(path);
  in.encoding = encoding;
  in.eolType = eol;
  in.startOffset = start;
  qmContentParser parser;
  ContentParserOutput out;
  // Kept apart from the record's IsOK(), since the two differ: an empty file is parsed
  // successfully but yields a record that is not OK.
  const bool ok = parser.Parse(in, out);
  if (result) *result = ok;
  EXPECT_EQ(out.filePath, in.path);
  return out;
}

TEST(ContentParser, RecordsOfSmallFiles) {
  const std::string dir = qmtest::MakeTempDir("cp");
  const long long MiB = 1048576;
  // A LF unit that ends exactly at the end of the first 1 MiB block, then one more line.
  std::string u16 = Utf16LE(std::string(MiB / 2 - 1, 'x') + "\n" + "y\n");
  // MiB / 4 - 1 characters and the LF, four bytes each, fill the block exactly. The next line
  // starts at MiB, and its own terminator puts the last entry at MiB + 8.
  std::string u32 = Utf32LE(std::string(MiB / 4 - 1, 'x') + "\n" + "y\n");
  // A 0x0A byte in the last byte of the block that is not a whole unit: U+0A78 then U+0000
  // would be "0A 00" read byte-wise, but the units are "78 0A" and "00 41".
  std::string odd = Utf16LE(std::string(MiB / 2 - 1, 'x')) + std::string("\x78\x0A", 2) + std::string("\x00\x41", 2);
  // Bytes containing zeros are given with an explicit length, because a string made from a bare
  // literal would end at the first zero. In the U+4E0A row the first 0A is the low half of a
  // big-endian unit; the real line end is 00 0A at offset 2, so the next line begins at 4.
  const std::vector<ParseCase> cases = {
      {"empty", "", 4, 1, 0, false, 0, {}},
      {"bom only", "\xEF\xBB\xBF", 4, 1, 3, false, 0, {}},
      {"a LF b", "a\nb", 4, 1, 0, true, 1, {0, 2}},
      {"a LF", "a\n", 4, 1, 0, true, 1, {0, 2}},
      {"no terminator", "abc", 4, 1, 0, true, 0, {0}},
      {"after a UTF-8 mark", "\xEF\xBB\xBF" "a\nb\n", 4, 1, 3, true, 2, {3, 5, 7}},
      {"default kind reads LF", "a\r\nb\rc\n", 4, 4, 0, true, 2, {0, 3, 7}},
      {"CR LF split at LF", "a\r\nb\r\n", 4, 0, 0, true, 2, {0, 3, 6}},
      {"CR", "a\rb\nc\r", 4, 2, 0, true, 2, {0, 2, 6}},
      {"UTF-16LE LF", Utf16LE("a\nb"), 5, 1, 0, true, 1, {0, 4}},
      {"UTF-16LE CR", Utf16LE("a\rb\nc"), 5, 2, 0, true, 1, {0, 4}},
      {"UTF-16LE unterminated last line", Utf16LE("ab\ncd"), 5, 1, 0, true, 1, {0, 6}},
      {"UTF-32LE unterminated last line", Utf32LE("ab\ncd"), 7, 1, 0, true, 1, {0, 12}},
      {"UTF-16BE U+4E0A is no line end", std::string("\x4E\x0A\x00\x0A\x00\x61", 6), 6, 1, 0, true, 1, {0, 4}},
      {"UTF-16LE 0A 00 across units", std::string("\x0A\x4E\x00\x61", 4), 5, 1, 0, true, 0, {0}},
      {"UTF-32BE LF", std::string("\x00\x00\x00\x61\x00\x00\x00\x0A\x00\x00\x0A\x00", 12), 8, 1, 0, true, 1, {0, 8}},
      {"UTF-16LE LF ends the first block", u16, 5, 1, 0, true, 2, {0, MiB, MiB + 4}},
      {"UTF-32LE LF ends the first block", u32, 7, 1, 0, true, 2, {0, MiB, MiB + 8}},
      {"UTF-16LE 0A on the block's last byte", odd, 5, 1, 0, true, 0, {0}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    ContentParserOutput out = ParseBytes(dir, "f", c.bytes, c.encoding, c.eol, c.start, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out.IsOK(), c.ok);
    EXPECT_EQ(out.lineCount, c.lineCount);
    EXPECT_EQ(out.step, 1);
    EXPECT_EQ(out.offsets, c.offsets);
    // The scan must reach the last byte even without a final line end. This is a position in the
    // file, so the file holding just a mark gives 3, not 0.
    EXPECT_EQ(out.parsedEnd, static_cast<long long>(c.bytes.size()));
  }
}

TEST(ContentParser, TableOfAMillionEntriesGrowsItsStepOnlyWhenMoreLinesFollow) {
  const std::string dir = qmtest::MakeTempDir("cp");
  std::string lines;
  // Two bytes per line, so line k, counted from 0, starts at offset 2k.
  for (int i = 0; i < 1000000; ++i) lines += "x\n";
  ContentParserOutput full = ParseBytes(dir, "million", lines, 4, 1, 0);
  EXPECT_EQ(full.lineCount, 1000000);
  EXPECT_EQ(full.step, 1);
  ASSERT_EQ(full.offsets.size(), 1000000u);
  EXPECT_EQ(full.offsets[999999], 1999998);

  // One more line, terminated or not, needs an entry past the full table.
  for (const std::string& tail : {std::string("x\n"), std::string("x")}) {
    SCOPED_TRACE(tail.size() == 2 ? "one more terminated line" : "one more unterminated line");
    ContentParserOutput more = ParseBytes(dir, "more", lines + tail, 4, 1, 0);
    // The unterminated tail does not raise the count, yet its start still needs an entry, so both
    // tails force the larger step.
    EXPECT_EQ(more.lineCount, tail.size() == 2 ? 1000001 : 1000000);
    EXPECT_EQ(more.step, 10);
    ASSERT_EQ(more.offsets.size(), 100001u);
    // Samples eleven entries, 0 to 99990. The last index, 100000, is no multiple of 9999 and is
    // checked separately.
    for (size_t k = 0; k < more.offsets.size(); k += 9999) EXPECT_EQ(more.offsets[k], static_cast<long long>(k) * 20);
    EXPECT_EQ(more.offsets.back(), 2000000);
  }
}

TEST(ContentParser, MissingOrUnreadableFileGivesOnlyThePath) {
  const std::string dir = qmtest::MakeTempDir("cp");
  // The two paths can fail at different points: on Linux a folder may be opened for reading and
  // then refuse the read itself.
  for (const std::string& path : {dir + "/missing", dir}) {  // a folder cannot be read as a file
    ContentParserInput in;
    in.path = wxString::FromUTF8(path);
    qmContentParser parser;
    ContentParserOutput out;
    EXPECT_FALSE(parser.Parse(in, out)) << path;
    // Filled in on failure too, so the receiver can tell which request the empty record answers.
    EXPECT_EQ(out.filePath, in.path);
    EXPECT_EQ(out.parsedEnd, 0);
    EXPECT_EQ(out.lineCount, 0);
    EXPECT_TRUE(out.offsets.empty());
    EXPECT_FALSE(out.IsOK());
  }
}

TEST(ContentParser, AbortedParseDeliversNothing) {
  const std::string dir = qmtest::MakeTempDir("cp");
  qmtest::WriteFile(dir + "/f", "a\nb\n");
  ContentParserInput in;
  in.path = wxString::FromUTF8(dir + "/f");
  qmContentParser parser;
  // Parse() does not clear an abort requested before it starts. ExecuteCommand() does, as the next
  // test shows.
  parser.Abort();
  EXPECT_TRUE(parser.Aborted());
  ContentParserOutput out;
  EXPECT_FALSE(parser.Parse(in, out));
  EXPECT_FALSE(out.IsOK());
  EXPECT_EQ(out.filePath, in.path);
}

TEST(ContentParser, CommandCarriesRequestInAndResultOut) {
  const std::string dir = qmtest::MakeTempDir("cp");
  qmtest::WriteFile(dir + "/f", "a\nb\n");
  qmContentParser parser;
  kor::ThreadCommand other;
  kor::ThreadCommandParams wrongType(&other);
  EXPECT_FALSE(parser.IsValidCommand(&wrongType));
  EXPECT_FALSE(parser.IsValidCommand(nullptr));
  EXPECT_FALSE(parser.ExecuteCommand(nullptr));
  // Validity depends on the command, not on its payload: without a request this block is still
  // valid, and it is ExecuteCommand() that refuses it and leaves the output null.
  kor::ThreadCommandParams noInput(&ThreadParseCmd);
  EXPECT_TRUE(parser.IsValidCommand(&noInput));
  EXPECT_FALSE(parser.ExecuteCommand(&noInput));
  EXPECT_EQ(noInput.output.data, nullptr);

  kor::ThreadCommandParams command(&ThreadParseCmd);
  // On the heap because the command takes the request over. ExecuteCommand() sets input.data to
  // null, so this pointer must not be used or deleted afterwards.
  auto* in = new ContentParserInput();
  in->path = wxString::FromUTF8(dir + "/f");
  command.input.data = in;
  parser.Abort();  // a new command clears an earlier abort
  EXPECT_TRUE(parser.ExecuteCommand(&command));
  EXPECT_EQ(command.input.data, nullptr);
  // The payload is untyped, so the cast has to name the type ExecuteCommand() stored. The record
  // stays with the command until FreePayloads(), after which this pointer is no longer valid.
  auto* out = static_cast<ContentParserOutput*>(command.output.data);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->lineCount, 2);
  EXPECT_EQ(out->offsets, (std::vector<long long>{0, 2, 4}));
  qmContentParserThread::FreePayloads(command);
  EXPECT_EQ(command.output.data, nullptr);
}

// One text with characters whose code units hold 0x0A and 0x0D bytes, converted by iconv.
TEST(ContentParser, IconvFilesMatchWcAndTheOffsetsOfTheirLines) {
  for (const char* tool : {"iconv", "unix2dos", "tr", "wc"})
    if (!qmtest::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string dir = qmtest::MakeTempDir("cp");
  // In UTF-16LE, U+4E0A is 0A 4E and U+0D0A is 0A 0D. A search byte by byte would find line ends
  // inside these characters.
  const std::vector<std::string> unicodeLines = {
      "first line\n", "\xE4\xB8\x8A above U+4E0A\n", "\xE0\xB4\x8A malayalam U+0D0A\n", "\n",
      "mixed \xE4\xB8\x8A\xE0\xB4\x8A\xE4\xB8\x8A end\n", "last line without terminator"};
  // A set of its own, because WINDOWS-1252 has no codes for the characters above.
  const std::vector<std::string> latinLines = {"caf\xC3\xA9\n", "\xC3\x8A\xC3\x8D\xC3\x90 accents\n", "\n",
                                               "na\xC3\xAFve last"};
  struct Target {
    const char* iconvName;
    int encoding;
  };
  const std::vector<Target> unicodeTargets = {
      {"UTF-8", 4}, {"UTF-16LE", 5}, {"UTF-16BE", 6}, {"UTF-32LE", 7}, {"UTF-32BE", 8}};
  const std::vector<Target> latinTargets = {{"UTF-8", 4}, {"WINDOWS-1252", 137}, {"UTF-16BE", 6}};
  struct Variant {
    const char* name;
    const char* filter;  // applied to the UTF-8 text before conversion
    int eol;
  };
  // The filters have to run before the conversion: in UTF-8 a CR or LF byte is never part of
  // another character, whereas in UTF-16 or UTF-32 changing single bytes would break the code
  // units.
  const std::vector<Variant> variants = {{"lf", "cat", 1}, {"crlf", "unix2dos -q", 0}, {"cr", "tr '\\n' '\\r'", 2}};
  auto shell = [](const std::string& line) {
    auto r = qmtest::Shell(line);
    EXPECT_EQ(r.exitCode, 0) << line << ": " << r.err;
    return r.out;
  };
  for (int set = 0; set < 2; ++set) {
    const auto& lines = set == 0 ? unicodeLines : latinLines;
    const auto& targets = set == 0 ? unicodeTargets : latinTargets;
    std::string text;
    for (const auto& l : lines) text += l;
    qmtest::WriteFile(dir + "/text", text);
    // Counts the LF bytes, hence terminated lines, just as lineCount does: 5 for the six Unicode
    // lines. Taken from the unfiltered text, since the "cr" variant has no LF left to count.
    const long long wcLines = std::stoll(shell("wc -l < '" + dir + "/text'"));
    for (const Variant& v : variants) {
      for (const Target& t : targets) {
        SCOPED_TRACE(std::string(set == 0 ? "unicode " : "latin ") + v.name + " " + t.iconvName);
        const std::string file = dir + "/conv";
        shell(std::string(v.filter) + " < '" + dir + "/text' | iconv -f UTF-8 -t " + t.iconvName + " > '" + file + "'");
        // Where each line begins: the converted length of the text before it.
        std::vector<long long> expected{0};
        std::string before;
        // Stops one short, because the last line's start is the length of the lines before it.
        // That line has no terminator, so no entry for the end of the file is expected.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
          before += lines[i];
          qmtest::WriteFile(dir + "/before", before);
          // Converting a prefix alone gives the same bytes as in the whole file, because iconv
          // writes no byte-order mark when the target's name states the byte order. A mark would
          // shift the offsets.
          expected.push_back(std::stoll(shell(std::string(v.filter) + " < '" + dir + "/before' | iconv -f UTF-8 -t " +
                                              t.iconvName + " | wc -c")));
        }
        ContentParserInput in;
        in.path = wxString::FromUTF8(file);
        in.encoding = t.encoding;
        in.eolType = v.eol;
        qmContentParser parser;
        ContentParserOutput out;
        ASSERT_TRUE(parser.Parse(in, out));
        EXPECT_EQ(out.lineCount, wcLines);
        EXPECT_EQ(out.offsets, expected);
        EXPECT_EQ(out.parsedEnd, static_cast<long long>(qmtest::ReadFile(file).size()));
      }
    }
  }
}

}  // namespace
