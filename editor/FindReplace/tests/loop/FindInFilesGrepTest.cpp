// Find in files beside grep: over system folders, the (path, line) pairs of the found lines
// and their texts equal those of `grep -Rn` (which follows symbolic links as the walk does),
// for a plain text, a case-blind one, whole words, a Unix expression beside `grep -E` and a
// Perl one beside `grep -P`; for plain texts each file's count equals that of `grep -o`; the
// lines without a match beside `grep -v`.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <wx/filefn.h>

#include "../DriverFakes.h"
#include "QmTest.h"
#include "qmConfig.h"

using namespace drivertest;

namespace {

using FIFGrepPairs = std::set<std::pair<std::string, long long>>;
// The text of each found line by its (path, line).
using FIFGrepTexts = std::map<std::pair<std::string, long long>, std::string>;

// A found line's text as a row shows it: the row's format trims white space from its end; the
// file scanner (not the Perl engine, which keeps the whole line) gives the line's start, at most
// 63,998 bytes of it cut before a character.
std::string FIFGrepTrimmedEnd(std::string text, bool scanner) {
  size_t shown = 63998;
  if (scanner && text.size() > shown) {
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    text.erase(shown);
  }
  const size_t end = text.find_last_not_of(" \t\r\n\v\f");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

FIFGrepPairs FIFGrepRun(const std::string& args, FIFGrepTexts* texts = nullptr, bool scanner = true) {
  const auto r = qmtest::Shell("LC_ALL=C grep -Rn " + args);
  FIFGrepPairs pairs;
  size_t from = 0;
  for (size_t nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1) {
    const std::string line = r.out.substr(from, nl - from);
    const size_t c1 = line.find(':');
    if (c1 == std::string::npos) continue;
    const size_t c2 = line.find(':', c1 + 1);
    if (c2 == std::string::npos) continue;
    const std::pair<std::string, long long> at{line.substr(0, c1), std::stoll(line.substr(c1 + 1, c2 - c1 - 1))};
    pairs.insert(at);
    if (texts) (*texts)[at] = FIFGrepTrimmedEnd(line.substr(c2 + 1), scanner);
  }
  return pairs;
}

// The found lines that only the rows or only grep give, a few of each, for the failure message
// (a whole set of thousands would be cut short).
std::string FIFGrepPairDifferences(const FIFGrepPairs& found, const FIFGrepPairs& expected) {
  std::string out;
  const auto list = [&out](const char* title, const FIFGrepPairs& from, const FIFGrepPairs& without) {
    int shown = 0;
    for (const auto& at : from) {
      if (without.count(at)) continue;
      if (++shown > 10) break;
      out += std::string(title) + at.first + ":" + std::to_string(at.second) + "\n";
    }
  };
  list("only in the rows: ", found, expected);
  list("only in grep: ", expected, found);
  return out;
}

// The found lines whose texts differ from grep's, a few of them, for the failure message.
std::string FIFGrepTextDifferences(const FIFGrepTexts& found, const FIFGrepTexts& expected) {
  std::string out;
  int shown = 0;
  for (const auto& [at, text] : expected) {
    const auto it = found.find(at);
    if (it == found.end() || it->second == text) continue;
    if (++shown > 5) break;
    out += at.first + ":" + std::to_string(at.second) + "\n  grep: " + text.substr(0, 120) +
           "\n  rows: " + it->second.substr(0, 120) + "\n";
  }
  return out;
}

// Matches per file as `grep -o` gives them, one a line.
std::map<std::string, long long> FIFGrepCounts(const std::string& args) {
  const auto r = qmtest::Shell("LC_ALL=C grep -Ro " + args);
  std::map<std::string, long long> counts;
  size_t from = 0;
  for (size_t nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1) {
    const size_t c1 = r.out.find(':', from);
    if (c1 != std::string::npos && c1 < nl) ++counts[r.out.substr(from, c1 - from)];
  }
  return counts;
}

// One search of a table row and its comparison with grep.
struct FIFGrepCase {
  const char* find;
  bool matchCase, wholeWord;
  int regexType;  // -1 plain, 0 Perl, 1 Unix
  std::string grepArgs;
  bool counts;  // compare each file's count with grep -o
  // List the lines without a match (grepArgs then holds -v). For the file scanner a file's text
  // after its last line break, empty when the file ends with one, is a line of its own, which
  // grep (and the Perl engine) does not list.
  bool nonMatching = false;
};

// The empty last line of each file that grep -R reads and that ends with a line break (or is
// empty), by (path, line), with its text.
void FIFGrepAddEmptyLastLines(const std::string& folder, FIFGrepPairs& pairs, FIFGrepTexts& texts) {
  const auto r = qmtest::Shell("LC_ALL=C grep -Rc '' '" + folder + "'");
  size_t from = 0;
  for (size_t nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1) {
    const std::string line = r.out.substr(from, nl - from);
    const size_t colon = line.rfind(':');
    if (colon == std::string::npos) continue;
    const std::string path = line.substr(0, colon);
    const std::string text = qmtest::ReadFile(path);
    if (!text.empty() && text.back() != '\n') continue;
    const std::pair<std::string, long long> at{path, (long long)std::count(text.begin(), text.end(), '\n') + 1};
    pairs.insert(at);
    texts[at] = "";
  }
}

void FIFGrepCheck(const std::string& folder, const FIFGrepCase& c) {
  SCOPED_TRACE(c.find);
  qmConfig* config = qmConfig::Instance();
  config->frFIFWhere = 5;
  config->frFIFDirectory = folder;
  config->frFIFRecursive = true;
  config->frFIFFileType = "";
  config->frFindWhat = c.find;
  config->frFIFMatchCase = c.matchCase;
  config->frFIFWholeWords = c.wholeWord;
  config->frFIFUseRegex = c.regexType >= 0;
  config->frFIFRegexType = c.regexType >= 0 ? c.regexType : 0;
  config->frFIFMatchNoMatchLines = c.nonMatching;
  BatchCatcher parent;
  FakeHost host;
  qmFindReplace driver(&parent, &host);
  driver.DoFindReplaceCommand(FR_FIND_IN_FILES, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, nullptr);
  FIFGrepPairs found;
  FIFGrepTexts texts;
  std::map<std::string, long long> counts;
  std::string current;
  const wxString header = wxString("Find '") + c.find + "' in '";
  const wxString summary = wxString("Found '") + c.find + "' ";
  for (const auto& b : parent.batches)
    for (const auto& l : b.lines) {
      if (!l.file.empty() && l.line > 0) {
        found.insert({l.file.utf8_string(), l.line});
        // The row is "path(line): text" (the default format).
        const wxString place = l.file + wxString::Format("(%lld): ", (long long)l.line);
        wxString lineText;
        // An empty line's row ends at its colon: the format's blank is trimmed with the rest.
        if (l.text + " " == place)
          texts[{l.file.utf8_string(), l.line}] = "";
        else
          texts[{l.file.utf8_string(), l.line}] = l.text.StartsWith(place, &lineText) ? lineText.utf8_string()
                                                                                       : "row " + l.text.utf8_string();
      }
      wxString rest;
      if (l.text.StartsWith(header, &rest) && rest.EndsWith("':")) current = rest.Left(rest.length() - 2).utf8_string();
      long long n = 0;
      if (l.text.StartsWith(summary, &rest) && rest.BeforeFirst(' ').ToLongLong(&n)) counts[current] = n;
    }
  FIFGrepTexts expectedTexts;
  FIFGrepPairs expected = FIFGrepRun(c.grepArgs + " '" + folder + "'", &expectedTexts, c.regexType != 0);
  if (c.nonMatching && c.regexType != 0) FIFGrepAddEmptyLastLines(folder, expected, expectedTexts);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(FIFGrepPairDifferences(found, expected), "");
  EXPECT_EQ(FIFGrepTextDifferences(texts, expectedTexts), "");
  EXPECT_TRUE(host.boxes.empty());
  config->frFIFMatchNoMatchLines = false;
  if (c.counts) EXPECT_EQ(counts, FIFGrepCounts(c.grepArgs + " '" + folder + "'"));
}

void FIFGrepCheckAll(const std::string& folder, const std::vector<FIFGrepCase>& cases) {
  if (!wxDirExists(folder) || !qmtest::HaveProgram("grep")) GTEST_SKIP();
  qmConfig::Init("", "");
  for (const auto& c : cases) FIFGrepCheck(folder, c);
  qmConfig::Cleanup();
  wxRemoveFile(qmConfig::ConfigFile());
  wxRemoveFile(qmConfig::VolatileFile());
}

}  // namespace

// Each file's summary ("Found 'x' N time(s).") against grep -o, and the found lines against
// grep -n, under the headers of the system's kernel interface.
TEST(FindInFilesGrep, HeadersBesideGrep) {
  FIFGrepCheckAll("/usr/include/linux",
                  {
                      {"struct", true, false, -1, "-F struct", true},
                      {"IOCTL", false, false, -1, "-F -i IOCTL", true},
                      {"u32", true, true, -1, "-F -w u32", true},
                      {"^#define [A-Z_]+ +0x[0-9a-fA-F]+", true, false, 1, "-E '^#define [A-Z_]+ +0x[0-9a-fA-F]+'", false},
                      {"__u(8|16|32)\\b", true, false, 0, "-P '__u(8|16|32)\\b'", false},
                  });
}

TEST(FindInFilesGrep, FoundLinesEqualGrep) {
  FIFGrepCheckAll("/usr/share/common-licenses", {
                                                    {"License", true, false, -1, "-F License", false},
                                                    {"warranty", false, false, -1, "-F -i warranty", false},
                                                    {"GPL", true, true, -1, "-F -w GPL", false},
                                                });
}

// With "list lines that do not match" the rows are the lines grep -v lists, in every dialect,
// and no line that holds a match.
TEST(FindInFilesGrep, LinesWithoutAMatchEqualGrepInverted) {
  FIFGrepCheckAll("/usr/share/common-licenses",
                  {
                      {"GPL", true, false, -1, "-v -F GPL", false, true},
                      {"the", false, true, -1, "-v -F -i -w the", false, true},
                      {"^ +[0-9]+\\.", true, false, 1, "-v -E '^ +[0-9]+\\.'", false, true},
                      {"warrant(y|ies)\\b", true, false, 0, "-v -P 'warrant(y|ies)\\b'", false, true},
                  });
}

// Each file is read once: its first block serves both the byte-order mark and the scan. Matches
// just before, across and just after the end of that block, files shorter than a mark, a UTF-8
// mark, CR LF lines and no final line end, files just short of the block, beside grep.
TEST(FindInFilesGrep, FilesAroundTheFirstBlockBesideGrep) {
  const std::string folder = qmtest::MakeTempDir("fif-block");
  const size_t block = 60000;
  // Filler lines of 20 bytes; `at` places "needle" so that it starts at that byte.
  auto longLine = [](size_t at) {
    std::string line;
    while (line.size() < 104009) line += "edlex word meedlex ";
    line.resize(104009);
    return line.replace(at, 6, "needle");
  };
  auto around = [](size_t size, size_t at) {
    std::string text;
    while (text.size() < size) text += "filler line 0123456\n";
    text.resize(size);
    text.replace(at, 6, "needle");
    return text;
  };
  const struct {
    const char* name;
    std::string text;
  } files[] = {
      {"empty", ""},
      {"two", "ne"},
      {"mark-only", "\xEF\xBB\xBF"},
      {"mark", "\xEF\xBB\xBFneedle first\r\nno\r\nNEEDLE\r\n"},
      {"ends-before", around(block + 100, block - 6)},
      {"across", around(block + 100, block - 3)},
      {"starts-after", around(block + 100, block)},
      {"exactly-block", around(block, block - 6)},
      {"two-blocks", around(2 * block + 7, 2 * block - 1) + "needle"},
      {"no-final-break", "a\nb needle"},
      // Shorter than the first block: the file's end is found by a small read after it.
      {"short-of-block", around(block - 1, block - 7)},
      {"short-no-break", around(block - 600, 5) + "x needle"},
      // Lines of 104,009 bytes, longer than the line buffer, with the match near the start, in
      // the middle and at the end: each row shows the line's start.
      {"long-start", "x\n" + longLine(5) + "\ny\n"},
      {"long-middle", "x\n" + longLine(52000) + "\ny\n"},
      {"long-end", "x\n" + longLine(104003) + "\ny\n"},
  };
  for (const auto& f : files) qmtest::WriteFile(folder + "/" + f.name + ".txt", f.text);
  FIFGrepCheckAll(folder, {
                              {"needle", true, false, -1, "-F needle", true},
                              {"NEEDLE", false, false, -1, "-F -i NEEDLE", true},
                              {"ne+dle", true, false, 1, "-E 'ne+dle'", false},
                              {"needle(?=\\s|$)", true, false, 0, "-P 'needle(?=\\s|$)'", false},
                          });
  qmtest::Shell("rm -rf '" + folder + "'");
}

// Each file is opened by its name in its listed folder: names of ASCII, of UTF-8 letters, longer
// than most, with spaces and a leading dash, links to a file and to a folder outside the tree
// (followed, as grep -R follows them), a link that leads nowhere, and folders several levels
// down, beside grep.
TEST(FindInFilesGrep, FilesOpenedInTheirListedFoldersBesideGrep) {
  const std::string top = qmtest::MakeTempDir("fif-names");
  const std::string folder = top + "/tree";
  const std::string text = "one needle\nnone\nneedle two\n";
  const std::string longName(150, 'n');
  const std::vector<std::string> names = {
      "plain.txt", "Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD.txt", longName + ".txt", "with space.txt", "-dash.txt",
      "a/b/c/deep.txt", "a/b/\xC3\xA9t\xC3\xA9/inner.txt", "a/" + longName + "/in-long.txt",
  };
  for (const std::string& name : names) {
    qmtest::Shell("mkdir -p \"$(dirname '" + folder + "/" + name + "')\"");
    qmtest::WriteFile(folder + "/" + name, text + name + " needle\n");
  }
  qmtest::Shell("cd '" + top + "' && mkdir outside && printf 'needle behind a link\\n' >outside/target.txt && " +
                "ln -s ../outside/target.txt tree/to-file.txt && ln -s ../../outside tree/a/to-folder && " +
                "ln -s missing.txt tree/nowhere.txt");
  FIFGrepCheckAll(folder, {
                              {"needle", true, false, -1, "-F needle", true},
                              {"NEEDLE", false, false, -1, "-F -i NEEDLE", true},
                              {"ne+dle t", true, false, 1, "-E 'ne+dle t'", false},
                          });
  qmtest::Shell("rm -rf '" + top + "'");
}
