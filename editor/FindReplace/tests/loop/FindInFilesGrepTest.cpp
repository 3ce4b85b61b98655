// Find in files beside grep: over a system folder, the (path, line) pairs of the found lines
// equal those of `grep -Rn` (which follows symbolic links as the walk does), for a plain text,
// a case-blind one and whole words.
#include <gtest/gtest.h>

#include <set>

#include <wx/filefn.h>

#include "../DriverFakes.h"
#include "QmTest.h"
#include "qmConfig.h"

using namespace drivertest;

namespace {

using FIFGrepPairs = std::set<std::pair<std::string, long long>>;

FIFGrepPairs FIFGrepRun(const std::string& args) {
  const auto r = qmtest::Shell("LC_ALL=C grep -Rn " + args);
  FIFGrepPairs pairs;
  size_t from = 0;
  for (size_t nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1) {
    const std::string line = r.out.substr(from, nl - from);
    const size_t c1 = line.find(':');
    if (c1 == std::string::npos) continue;
    const size_t c2 = line.find(':', c1 + 1);
    if (c2 == std::string::npos) continue;
    pairs.insert({line.substr(0, c1), std::stoll(line.substr(c1 + 1, c2 - c1 - 1))});
  }
  return pairs;
}

}  // namespace

TEST(FindInFilesGrep, FoundLinesEqualGrep) {
  const std::string folder = "/usr/share/common-licenses";
  if (!wxDirExists(folder) || !qmtest::HaveProgram("grep")) GTEST_SKIP();
  qmConfig::Init("", "");
  qmConfig* config = qmConfig::Instance();
  const struct {
    const char* find;
    bool matchCase, wholeWord;
    std::string grepArgs;
  } cases[] = {
      {"License", true, false, "-F License"},
      {"warranty", false, false, "-F -i warranty"},
      {"GPL", true, true, "-F -w GPL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.find);
    config->frFIFWhere = 5;
    config->frFIFDirectory = folder;
    config->frFIFRecursive = true;
    config->frFIFFileType = "";
    config->frFindWhat = c.find;
    config->frFIFMatchCase = c.matchCase;
    config->frFIFWholeWords = c.wholeWord;
    BatchCatcher parent;
    FakeHost host;
    qmFindReplace driver(&parent, &host);
    driver.DoFindReplaceCommand(FR_FIND_IN_FILES, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, nullptr);
    FIFGrepPairs found;
    for (const auto& b : parent.batches)
      for (const auto& l : b.lines)
        if (!l.file.empty() && l.line > 0) found.insert({l.file.utf8_string(), l.line});
    const FIFGrepPairs expected = FIFGrepRun(c.grepArgs + " '" + folder + "'");
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(found, expected);
  }
  qmConfig::Cleanup();
  wxRemoveFile(qmConfig::ConfigFile());
  wxRemoveFile(qmConfig::VolatileFile());
}
