// Project path helpers, and the guard folder they resolve against.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include "QmTest.h"
#include "qmFileStatus.h"
#include "qmProjectPaths.h"
#include "wxTrimBoth.h"

namespace {
// Compared before and after each row, to show that path work leaves the working directory of the
// process alone.
std::string PathsTestCwd() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}
}  // namespace

TEST(ProjectPaths, Table) {
  const std::string rootS = qmtest::MakeTempDir("paths");
  const wxString root = wxString::FromUTF8(rootS);
  const wxString home = wxString::FromUTF8(qmtest::HomeDir());
  // Sets up a folder reachable by two names, real and its link, and a file with two hard-linked
  // names, one.txt and two.txt. The file other.txt has content of its own.
  ASSERT_EQ(qmtest::Shell("cd '" + rootS + "' && mkdir -p site/css lib real && echo x > real/a.txt && "
                          "ln -s real link && echo h > one.txt && ln one.txt two.txt && echo o > other.txt")
                .exitCode, 0);
  const wxString site = root + "/site";
  struct Row {
    const char* what;
    std::function<wxString()> run;
    wxString expected;
  };
  // The output starts as "untouched", so one string shows both the return value and whether the
  // output was written. Three outcomes are told apart: true with a path, false with the output
  // still set (no base given), and false with the output left alone.
  auto rel = [](const wxString& path, const wchar_t* base, const wchar_t* cwd = nullptr) {
    wxString out = "untouched";
    const bool ok = wxGetPathRelativeTo(out, path.wc_str(), base, cwd);
    return (ok ? "true:" : "false:") + out;
  };
  // Names with a remote scheme, or with an account and a bar, stay as they are, dots included. A
  // bar alone does not make a name remote: /tmp/a|b/../c.txt starts with a slash and is
  // normalised. For folder names, the label before the path is dropped and later levels are joined
  // with the path's own separator, so "Src - C:\dir - lib" gives "C:\dir\lib". Without a path
  // inside, "Sources - Tests" comes back unchanged.
  const Row rows[] = {
      {"relative name", [&] { return wxGetLongFileName(L"a/../b.txt", root.wc_str()); }, root + "/b.txt"},
      {"short name alike", [&] { return wxGetShortFileName(L"./x/./y", root.wc_str()); }, root + "/x/y"},
      {"guard folder", [&] { wxSetPath guard(root.wc_str()); return wxGetLongFileName(L"a/../b.txt"); }, root + "/b.txt"},
      {"nested guard", [&] {
         // The inner guard has a relative name, which resolves against the outer one, so c.txt is
         // found below root/site.
         wxSetPath outer(root.wc_str());
         wxSetPath inner(L"site");
         return wxGetLongFileName(L"c.txt");
       }, site + "/c.txt"},
      {"guard gone", [&] { { wxSetPath guard(root.wc_str()); } return wxGetLongFileName(L"q"); },
       wxString::FromUTF8(PathsTestCwd()) + "/q"},
      {"guard Set to missing", [&] {
         // A failed Set must leave the guard on its former folder, not on none.
         wxSetPath guard(root.wc_str());
         const bool ok = guard.Set(L"/no/such/dir");
         return wxString(ok ? "set " : "kept ") + wxSetPath::Current();
       }, "kept " + root},
      {"tilde", [&] { return wxGetLongFileName(L"~/x.txt"); }, home + "/x.txt"},
      {"$HOME", [&] { return wxGetLongFileName(L"$HOME/y/../x.txt"); }, home + "/x.txt"},
      {"sftp kept", [&] { return wxGetLongFileName(L"sftp://host/x/../y"); }, "sftp://host/x/../y"},
      {"ftp kept", [&] { return wxGetShortFileName(L"ftp://host/a"); }, "ftp://host/a"},
      {"ftps kept", [&] { return wxGetLongFileName(L"ftps://host/x/../y"); }, "ftps://host/x/../y"},
      {"account and remote path kept", [&] { return wxGetLongFileName(L"acct|/pub/x/../y.txt"); }, "acct|/pub/x/../y.txt"},
      {"full local path with a bar normalised", [&] { return wxGetLongFileName(L"/tmp/a|b/../c.txt"); }, "/tmp/c.txt"},
      {"null", [&] { return wxGetLongFileName(nullptr); }, ""},
      {"below base", [&] { return rel(site + "/css/main.css", site.wc_str()); }, "true:css/main.css"},
      {"beside base", [&] { return rel(root + "/lib/x.js", site.wc_str()); }, "true:../lib/x.js"},
      {"dotted input", [&] { return rel("site/css/../../lib/x.js", site.wc_str(), root.wc_str()); }, "true:../lib/x.js"},
      {"one character", [&] { return rel(site + "/a", site.wc_str()); }, "true:a"},
      {"link folder part", [&] { return rel(root + "/link/a.txt", (root + "/real").wc_str()); }, "true:a.txt"},
      {"link base", [&] { return rel(root + "/real/a.txt", (root + "/link").wc_str()); }, "true:a.txt"},
      {"missing base", [&] { return rel(root + "/lib/x.js", L"/no/such/base"); }, "true:" + root + "/lib/x.js"},
      {"no base", [&] { return rel("lib/../lib/x.js", nullptr, root.wc_str()); }, "false:" + root + "/lib/x.js"},
      {"empty path", [&] { return rel("", site.wc_str()); }, "false:untouched"},
      {"path is base", [&] { return rel(site, site.wc_str()); }, "false:untouched"},
      {"nothing shared", [&] { return rel("/usr/x.txt", site.wc_str()); }, "false:untouched"},
      {"ftp join", [&] { return wxDoFtpPath(L"ftp://host/dir", L"a.txt"); }, "ftp://host/dir/a.txt"},
      {"ftp join slash", [&] { return wxDoFtpPath(L"ftp://host/dir/", L"a.txt"); }, "ftp://host/dir/a.txt"},
      {"ftp join bar", [&] { return wxDoFtpPath(L"ftp://host/dir", L"|a.txt"); }, "ftp://host/dir|a.txt"},
      {"ftp join escaped bar", [&] { return wxDoFtpPath(L"ftp://host/dir\\", L"|a.txt"); }, "ftp://host/dir\\/|a.txt"},
      {"ftp join null", [&] { return wxDoFtpPath(nullptr, L"a"); }, "/a"},
      {"folder levels", [&] { wxString n = "Source - /Users/ann/site/src/ - lib - util"; return wxFolderToPath(n); },
       "/Users/ann/site/src/lib/util"},
      {"folder plain", [&] { wxString n = "Sources - Tests"; return wxFolderToPath(n); }, "Sources - Tests"},
      {"folder drive", [&] { wxString n = "Src - C:\\dir - lib"; return wxFolderToPath(n); }, "C:\\dir\\lib"},
      {"folder drive slash", [&] { wxString n = "X - C:/dir/ - a - b/"; return wxFolderToPath(n); }, "C:/dir/a/b"},
      {"folder dotdot", [&] { wxString n = "Up - ../x - y"; return wxFolderToPath(n); }, "../x/y"},
      {"folder at 1", [&] { wxString n = "a/b - c"; return wxFolderToPath(n); }, "/b/c"},
      {"hard link same", [&] {
         // The two names differ as text, so the answer has to come from the file itself.
         return wxString(wxTheSameFiles((root + "/one.txt").wc_str(), L"two.txt", root.wc_str()) ? "yes" : "no");
       }, "yes"},
      {"missing equal names", [&] {
         return wxString(wxTheSameFiles(L"m/../gone.txt", (root + "/gone.txt").wc_str(), root.wc_str()) ? "yes" : "no");
       }, "yes"},
      {"different files", [&] {
         return wxString(wxTheSameFiles(L"one.txt", L"other.txt", root.wc_str()) ? "yes" : "no");
       }, "no"},
      {"missing names differ", [&] { return wxString(wxTheSameFiles(L"g1", L"g2", root.wc_str()) ? "yes" : "no"); }, "no"},
  };
  const std::string before = PathsTestCwd();
  for (const Row& row : rows) {
    EXPECT_EQ(row.run(), row.expected) << row.what;
    // The guards change how names are resolved without a chdir, so even the guard rows must pass
    // this.
    EXPECT_EQ(PathsTestCwd(), before) << row.what;
  }
  // Every guard in the table lived inside its row; once all are gone, no folder may remain set.
  EXPECT_TRUE(wxSetPath::Current().empty());
}

// Worker threads keep their own guard folders.
TEST(ProjectPaths, GuardIsPerThread) {
  wxSetPath guard(L"/usr");
  // A start value that is not empty shows that the worker really wrote its answer. The join in the
  // next line makes the later read of this variable free of a race.
  wxString seen = "unset";
  std::thread([&] { seen = wxSetPath::Current(); }).join();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(wxSetPath::Current(), "/usr");
}

TEST(TrimBoth, Table) {
  // Null and empty character lists both choose the default set, which covers blanks and line ends
  // but not the no-break space U+00A0. Characters inside the text stay, as the quote in the middle
  // of quo"te does.
  const struct { const wchar_t* text; const wchar_t* chars; const wchar_t* expected; } rows[] = {
      {L"", L" ", L""},
      {L"", nullptr, L""},
      {L" \t ", L" \t", L""},
      {L"\t a b \t", L" \t", L"a b"},
      {L"\"quo\"te\"", L"\"", L"quo\"te"},
      {L"\n\r x \r\n", nullptr, L"x"},
      {L"\n\r x \r\n", L"", L"x"},
      {L"\u00a0x\u00a0", nullptr, L"\u00a0x\u00a0"},
      {L"...a.b...", L".", L"a.b"},
      {L" ; *.c ; ", L" \t;", L"*.c"},
  };
  for (const auto& row : rows) {
    wxString text(row.text);
    wxString& result = wxTrimBoth(text, row.chars);
    // The text is changed in place and returned by reference, so calls can be chained without a
    // copy.
    EXPECT_EQ(&result, &text);
    EXPECT_EQ(text, wxString(row.expected)) << wxString(row.text);
  }
}

TEST(FileStatus, KindsAndDates) {
  const std::string dir = qmtest::MakeTempDir("status");
  // printf writes no line end, so f has exactly five bytes. touch sets a known time for the date
  // check below.
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && printf 12345 > f && mkdir d && ln -s d dl && touch -d @1000000000 f").exitCode, 0);
  const wxDateTime start = wxDateTime::Now();
  qmFileStatus missing(wxString::FromUTF8(dir + "/none"));
  EXPECT_FALSE(missing.IsDir());
  EXPECT_FALSE(missing.IsReg());
  EXPECT_EQ(missing.GetFileSize(), 0);
  // A missing file reports the present time instead of an old date. GetValue counts milliseconds,
  // so the slack is one second.
  EXPECT_GE(missing.GetModifiedDate().GetValue(), start.GetValue() - 1000);
  qmFileStatus file(wxString::FromUTF8(dir + "/f"));
  EXPECT_TRUE(file.IsReg());
  EXPECT_FALSE(file.IsDir());
  EXPECT_EQ(file.GetFileSize(), 5);
  // 1000000000 seconds from touch, times 1000 for the milliseconds of wxDateTime.
  EXPECT_EQ(file.GetModifiedDate().GetValue(), wxLongLong(1000000000LL * 1000));
  EXPECT_TRUE(qmFileStatus(wxString::FromUTF8(dir + "/dl")).IsDir());
  qmFileStatus reused(wxString::FromUTF8(dir + "/d"));
  // Reuses an object that described a folder. The new name is looked up at once, but the folder
  // flag survives, so a caller needing exact kinds takes a new object.
  reused.SetFullName(wxString::FromUTF8(dir + "/f"));
  EXPECT_EQ(reused.GetStatus(), 0);
  EXPECT_TRUE(reused.IsDir());  // the kind flags are only ever set
  EXPECT_TRUE(reused.IsReg());
  // Without a name nothing has been looked up, and the status says so with -1.
  qmFileStatus empty;
  EXPECT_EQ(empty.GetStatus(), -1);
}

// The folder test without the dates answers as the full status does: files, folders, links to
// either, a dangling link, a missing path and the empty one.
TEST(FileStatus, IsFolderAsTheFullStatus) {
  const std::string dir = qmtest::MakeTempDir("isfolder");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && touch f && mkdir d && ln -s d dl && ln -s f fl && ln -s none gone").exitCode,
            0);
  // Links are followed: dl counts as a folder, fl as a file, and gone, which points nowhere, as
  // neither. The row "d/" covers a name with a slash at its end.
  const struct {
    const char* name;
    bool folder;
  } rows[] = {{"f", false}, {"d", true}, {"dl", true}, {"fl", false}, {"gone", false}, {"none", false}, {"d/", true}};
  for (const auto& row : rows) {
    const wxString path = wxString::FromUTF8(dir + "/" + row.name);
    EXPECT_EQ(row.folder, qmFileStatus::IsFolder(path)) << row.name;
    // Compares the two implementations with each other, beside the check against the table, so
    // that neither can drift from the other unnoticed.
    EXPECT_EQ(qmFileStatus(path).IsDir(), qmFileStatus::IsFolder(path)) << row.name;
  }
  EXPECT_FALSE(qmFileStatus::IsFolder(wxString()));
}
