// The window-free pieces of a ctags run: argument vectors from the stored command and template,
// the list file, the folders an automatic run may write to, and a project file recognised by
// its opening bytes.
#include <gtest/gtest.h>

#include <string>

#include "QmTest.h"
#include "qmCtagsRun.h"

namespace {
// Decodes as UTF-8 whatever the locale, so names such as "Grüße" arrive intact.
wxString C(const std::string& s) { return wxString::FromUTF8(s); }

// The brackets show where each argument begins and ends: "[-L][/t/list 1]" is two arguments, a
// boundary that joining with spaces would hide. An empty vector gives an empty text.
std::string Joined(const wxArrayString& args) {
  std::string out;
  for (const wxString& a : args) out += "[" + std::string(a.utf8_str()) + "]";
  return out;
}
}  // namespace

TEST(CtagsRun, ArgumentVectors) {
  const std::string dir = qmtest::MakeTempDir("ctagsargs");
  // This file really exists, so the unquoted command with a space must stay one argument. In
  // contrast, "ctags --options=NONE" is split into a program and an option.
  const std::string spaced = dir + "/my tools/ctags";
  qmtest::Run({"mkdir", "-p", dir + "/my tools"});
  qmtest::WriteFile(spaced, "#!/bin/sh\n");
  const struct {
    std::string command, templ, list, tag, expected;
  } rows[] = {
      {"'/usr/bin/ctags'", "-L %fi -f %fo", "/t/list 1", "/p/tags", "[/usr/bin/ctags][-L][/t/list 1][-f][/p/tags]"},
      // A quote in a path is data: it never ends an argument or starts a command.
      {"ctags", "-L %fi -f %fo", "/t/l", "/p/it's; rm -rf x", "[ctags][-L][/t/l][-f][/p/it's; rm -rf x]"},
      {"ctags", "-R --fields=+n", "/t/l", "/p/tags", "[ctags][-R][--fields=+n]"},
      {"ctags", "-f %fo -f %fo", "/t/l", "/p/tags", "[ctags][-f][/p/tags][-f][/p/tags]"},
      {"ctags", "--extras=+q -L%fi \"-f\" '%fo'", "/t/l", "/p/t", "[ctags][--extras=+q][-L/t/l][-f][/p/t]"},
      // A path holding a placeholder is not replaced again.
      {"ctags", "-L %fi", "/t/%fo", "/p/t", "[ctags][-L][/t/%fo]"},
      {spaced, "-f %fo", "/t/l", "/p/t", "[" + spaced + "][-f][/p/t]"},
      {"ctags --options=NONE", "-f %fo", "/t/l", "/p/t", "[ctags][--options=NONE][-f][/p/t]"},
      {"", "-f %fo", "/t/l", "/p/t", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command + " | " + row.templ);
    // The list path replaces %fi and the tag path %fo, each staying within its argument, so
    // "-L%fi" gives "-L/t/l". A template without placeholders mentions neither path, and an empty
    // command yields no arguments even though its template is filled.
    EXPECT_EQ(Joined(qmCtagsArguments(C(row.command), C(row.templ), C(row.list), C(row.tag))), row.expected);
  }
  EXPECT_EQ(qmCtagsQuoteCommand("/usr/bin/ctags"), "'/usr/bin/ctags'");
  EXPECT_EQ(wxString(qmCtagsDefaultTemplate), "-L %fi -f %fo");
}

TEST(CtagsRun, ListFile) {
  const std::string dir = qmtest::MakeTempDir("ctagslist");
  const std::string list = dir + "/list";
  qmtest::WriteFile(list, "");
  wxArrayString files;
  files.Add(C(dir + "/a.c"));
  files.Add(C(dir + "/Grüße/ß.c"));
  // The list holds one path per line, so a name containing LF or CR would read as two. This one
  // and the next must be reported in skipped, while the other files keep their order.
  files.Add(C(dir + "/two\nlines.c"));
  files.Add(C(dir + "/cr\r.c"));
  files.Add(C(dir + "/b.c"));
  wxArrayString skipped;
  ASSERT_TRUE(qmCtagsWriteList(C(list), files, &skipped));
  EXPECT_EQ(qmtest::ReadFile(list), dir + "/a.c\n" + dir + "/Grüße/ß.c\n" + dir + "/b.c\n");
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0], C(dir + "/two\nlines.c"));

  // Nothing to list: an empty file. A folder in its place cannot be written.
  ASSERT_TRUE(qmCtagsWriteList(C(list + "2"), wxArrayString()));
  EXPECT_EQ(qmtest::ReadFile(list + "2"), "");
  EXPECT_FALSE(qmCtagsWriteList(C(dir), files));
  // The parent folder is not created on the way; the call fails instead.
  EXPECT_FALSE(qmCtagsWriteList(C(dir + "/missing/list"), files));
}

TEST(CtagsRun, PathInsideFolder) {
  const struct {
    const char* path;
    const char* folder;
    bool inside;
  } rows[] = {
      {"/p/tags", "/p", true},
      {"/p/sub/tags", "/p/", true},
      {"/p/../q/tags", "/p", false},
      {"/p/sub/../tags", "/p", true},
      {"/pq/tags", "/p", false},
      {"/p", "/p", false},
      {"/etc/cron.d/x", "/home/u/.config/qm", false},
      {"", "/p", false},
      {"/p/tags", "", false},
  };
  // The ".." parts are resolved first: "/p/../q/tags" is "/q/tags" and lies outside, while
  // "/p/sub/../tags" stays inside. The match must end at a separator, so "/pq/tags" is not in
  // "/p". A folder is not inside itself, and an empty path or folder gives false.
  for (const auto& row : rows)
    EXPECT_EQ(qmPathInsideFolder(row.path, row.folder), row.inside) << row.path << " in " << row.folder;
}

TEST(CtagsRun, ProjectMarkers) {
  // Both markers have to occur within the first qmProjectSniffBytes bytes, in either order and at
  // any distance, so even 15000 bytes between them do not matter.
  const std::string sig = "Signature", id = "QM Proj: v.1";
  std::string farApart = sig + std::string(15000, 'x') + id;
  // A three-byte character cut by the sample's end, the markers before it.
  std::string cutChar = "<Signature>" + id + std::string(qmProjectSniffBytes - 1 - sig.size() - 2 - id.size(), 'y') + "\xE2\x82\xAC";
  // The text before the last character is qmProjectSniffBytes - 1 bytes long, the 2 standing for
  // "<" and ">". The three bytes E2 82 AC therefore begin on the sample's last byte, and the cut
  // falls after the first of them. The assertion guards this arithmetic.
  ASSERT_GT(cutChar.size(), qmProjectSniffBytes);
  const struct {
    const char* name;
    std::string bytes;
    bool project;
  } rows[] = {
      {"both", "[Project ID]\nSignature=QM Proj: v.1\n", true},
      {"far apart", farApart, true},
      {"reversed and unrelated", "QM Proj: v.1 ... some Signature", true},
      {"no signature", "[Project ID]\nSig=QM Proj: v.1\n", false},
      {"no id", "Signature=QM Proj: v.2\n", false},
      {"id past the sample", sig + std::string(qmProjectSniffBytes, ' ') + id, false},
      {"cut character", cutChar, true},
      {"invalid bytes first", "\xFF\xFE\xC0" + sig + "=" + id, true},
      {"empty", "", false},
  };
  const std::string dir = qmtest::MakeTempDir("ctagsmarkers");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The same bytes are judged in memory and then through a file. This call receives the full
    // text and so has to apply the sample limit itself, as the row with the id past the sample
    // shows.
    EXPECT_EQ(qmBytesLookLikeProject(row.bytes), row.project);
    const std::string path = dir + "/p.PRJ";
    qmtest::WriteFile(path, row.bytes);
    EXPECT_EQ(qmFileLooksLikeProject(C(path)), row.project);
  }
  // A missing file, a folder and an empty name all count as no project.
  EXPECT_FALSE(qmFileLooksLikeProject(C(dir + "/missing.prj")));
  EXPECT_FALSE(qmFileLooksLikeProject(C(dir)));
  EXPECT_FALSE(qmFileLooksLikeProject(""));
}
