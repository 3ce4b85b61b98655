// Whole-file commands (upper case of everything selected, tabs to spaces, trailing blanks
// trimmed, re-indent) taken back and made again: undo gives back the file byte for byte and
// redo the converted bytes, over line ends of every form, a last line without an end, bytes
// that are no UTF-8, characters of several bytes beside 0, a line longer than a chunk, and
// UTF-16 text; in UTF-8 files of several chunks the converted bytes equal tr's and expand's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "ReIndentTestLanguages.h"
#include "ViewEditFakes.h"

using qmtest::MakeTempDir;
using namespace std::string_literals;

namespace {

// UTF-16LE bytes of ASCII text.
std::string UndoBytesUtf16le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// A line of more than one 1,024,000-character chunk: words, tabs, blanks and lower-case letters.
std::string UndoBytesHugeLine() {
  std::string line;
  for (int i = 0; line.size() < 2500000; ++i) line += (i % 3 == 0 ? "\tword " : "  mixed Text\t ");
  return line;
}

struct UndoBytesCase {
  const char* name;
  std::string bytes;
  qmFileEncoding encoding;
  qmFileEOL eol;
};

// A whole-file command, and the standard tool that does the same to bytes where there is one.
struct UndoBytesCommand {
  const char* name;
  const char* tool;
  std::function<bool(EditFixture&)> run;
};

const UndoBytesCommand kUndoBytesCommands[] = {
    {"upper case", "tr a-z A-Z",
     [](EditFixture& f) {
       f.Core().SetSelectPosOnPane(0, 0, f.doc.GetFileSize(), true, false, false, true, true);
       return f.Core().ConvertCase(qmCMD_UPPER_CASE);
     }},
    {"tabs to spaces", "expand -t 4",
     [](EditFixture& f) { return f.Core().ConvertTabsSpaces(qmCMD_TABS_TO_SPACES) == qmConversionOutcome::Converted; }},
    {"trim", nullptr,
     [](EditFixture& f) {
       return f.Core().TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES) == qmConversionOutcome::Converted;
     }},
    {"re-indent", nullptr,
     [](EditFixture& f) {
       const long long lang = ReIndentTestLanguage("C/C++");
       f.Host().highlighted = lang >= 0;
       f.Host().syntaxType = lang;
       return f.Core().ReIndentFile(false);
     }},
};

// Writes the bytes as `path`, opens them with tab stops of 4 and runs the command; the converted
// bytes go to `converted`. Then undo gives back the bytes and redo the converted ones, twice.
void UndoBytesRunAndTakeBack(const std::string& path, const std::string& bytes, qmFileEncoding encoding, qmFileEOL eol,
                             const UndoBytesCommand& command, std::string& converted) {
  qmtest::WriteFile(path, bytes);
  EditFixture f;
  ASSERT_TRUE(f.Open(path, encoding, 0, eol));
  qmViewTypeSettings settings;
  settings.tabStops = {4};
  f.Core().ApplyTypeSettingsOnPane(0, settings);
  ASSERT_TRUE(command.run(f));
  f.Host().UpdateFile();
  converted = qmtest::ReadFile(path);
  EXPECT_TRUE(converted != bytes) << "nothing was converted";
  for (int round = 0; round < 2; ++round) {
    f.doc.RestoreUndo(f.Undo());
    f.Host().UpdateFile();
    EXPECT_TRUE(qmtest::ReadFile(path) == bytes) << "undo did not give back the file, round " << round;
    f.doc.EditRedo(f.Undo());
    f.Host().UpdateFile();
    EXPECT_TRUE(qmtest::ReadFile(path) == converted) << "redo did not give the conversion, round " << round;
  }
}

TEST(ViewConvertUndoBytes, UndoGivesBackTheFileAndRedoTheConversionByteForByte) {
  const std::string dir = MakeTempDir("view-convert-undo-bytes");
  const std::string huge = UndoBytesHugeLine();
  const UndoBytesCase cases[] = {
      {"LF", "if (a) {\n\tab\tcd  \n    x = 1;  \t\n}\n", qmENCODING_UTF8, qmEOL_LF},
      {"CR", "if (a) {\r\tab\tcd  \r    x = 1;  \t\r}\r", qmENCODING_UTF8, qmEOL_CR},
      {"CR LF", "if (a) {\r\n\tab\tcd  \r\n    x = 1;  \t\r\n}\r\n", qmENCODING_UTF8, qmEOL_CRLF},
      {"mixed ends, no final end", "a\tb \r\n\tc\rd  \n{\n\te\t", qmENCODING_UTF8, qmEOL_LF},
      {"bytes that are no UTF-8", "ab\t\xff\xfe cd \n\t\xc3(\x80 x\t\n\xe2\x82 end\n", qmENCODING_UTF8, qmEOL_LF},
      {"characters of 2, 3 and 4 bytes, and 0",
       "{\n\tab\0cd \xd0\xbf\xd1\x80 \xe2\x82\xac \xf0\x9f\x98\x80 x\t  \n  \xce\xb1\xce\xb2\0 y  \n"
       "  \xef\xbd\x81\xe2\x82\xac\xf0\x90\x90\xa8 z\t \n}\n"s,
       qmENCODING_UTF8, qmEOL_LF},
      {"a line longer than a chunk", "{\n  " + huge + "  \n      short\t \n}", qmENCODING_UTF8, qmEOL_LF},
      {"UTF-16LE", UndoBytesUtf16le("if (a) {\r\n\tab\tcd  \r\n  x;\t\r\n}"), qmENCODING_UTF16LE, qmEOL_CRLF},
  };
  int k = 0;
  for (const UndoBytesCase& c : cases) {
    for (const UndoBytesCommand& command : kUndoBytesCommands) {
      SCOPED_TRACE(std::string(c.name) + ", " + command.name);
      std::string converted;
      UndoBytesRunAndTakeBack(dir + "/f" + std::to_string(k++), c.bytes, c.encoding, c.eol, command, converted);
    }
  }
}

// Text of more than two 1,024,000-character chunks whose every line holds a tab, lower-case
// letters and, now and then, bytes that are no UTF-8 or a 0, so that changed stretches, stray
// bytes and cut characters fall on the chunks' edges. In UTF-8 the converted file equals what
// tr and expand make of the same bytes, and undo and redo give back every byte.
TEST(ViewConvertUndoBytes, Utf8FilesWithStrayBytesAcrossChunksEqualTrAndExpand) {
  const std::string dir = MakeTempDir("view-convert-stray-bytes");
  std::string mixed;
  const std::string pieces[] = {"ab\tcd ", "\xff", "x\t\xc3", "\0"s, "\xe2\x82", "Word\t\t", "  \xf0\x9f ", "q"};
  for (unsigned i = 0; mixed.size() < 2600000; ++i) {
    mixed += pieces[(i * 7 + i / 5) % 8];
    if (i % 11 == 10) mixed += i % 3 ? "\n" : "\r\n";
  }
  // Without tabs: the parts of a line longer than a chunk keep their tabs.
  std::string longLine = "start ";
  while (longLine.size() < 1100000) longLine += "lo w\xfe\0"s;
  // Chunks that are all ASCII (read without the converter, a byte a character) beside chunks
  // with characters of two and three bytes (no letters: tr keeps them) near a chunk's edge or
  // a 0, and a last line without an end.
  std::string ascii;
  while (ascii.size() < 3200000) ascii += ascii.size() % 7 ? "Line\tof words and\tMORE text\n" : "x\r\n\tq\r\n";
  ascii.insert(1023999, "\xc2\xb7");
  ascii.insert(1024003, "\xe2\x82\xac");
  ascii[2200000] = '\0';
  ascii += "last\tline";
  struct Row {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"ASCII chunks beside chunks of other bytes", ascii},
      {"stray bytes and 0 across chunks", mixed},
      {"no final end", mixed + "tail\t\xff"},
      {"a line longer than a chunk", "a\tb\n" + longLine + "\nend\tz\n"},
  };
  int k = 0;
  for (const Row& row : rows) {
    for (const UndoBytesCommand& command : kUndoBytesCommands) {
      if (!command.tool) continue;
      SCOPED_TRACE(std::string(row.name) + ", " + command.name);
      const std::string path = dir + "/s" + std::to_string(k++);
      qmtest::WriteFile(path + ".in", row.bytes);
      ASSERT_EQ(std::system(("LC_ALL=C " + std::string(command.tool) + " < '" + path + ".in' > '" + path + ".ref'").c_str()),
                0);
      std::string converted;
      UndoBytesRunAndTakeBack(path, row.bytes, qmENCODING_UTF8, qmEOL_LF, command, converted);
      EXPECT_TRUE(converted == qmtest::ReadFile(path + ".ref")) << "differs from " << command.tool;
    }
  }
}

}  // namespace
