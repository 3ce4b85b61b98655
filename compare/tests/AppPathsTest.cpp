// Pane paths of the application helpers and the shared path, archive and name helpers.
#include <gtest/gtest.h>

#include <cwchar>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "QmTest.h"
#include "twAppHelpers.h"
#include "utils.h"

namespace {

typedef twAppHelpers H;

// emptyFile starts at -1, so a flag the call never wrote can be told from the answers 0 and 1.
struct PanePath {
  std::wstring text;
  int emptyFile = -1;
};

// Runs TestForFullPathW on a private buffer and returns the text and flag it leaves. The buffer
// has one zero more than capacity and at most capacity characters are copied, so the text stays
// terminated even for longer input. a and b start at 5, so finding 0 afterwards shows that the
// call reset them.
PanePath Normalise(const std::wstring& path, int capacity = 783) {
  std::vector<wchar_t> buffer(capacity + 1, 0);
  std::wmemcpy(buffer.data(), path.data(), std::min<size_t>(path.size(), capacity));
  PanePath r;
  int a = 5, b = 5;
  EXPECT_EQ(H::TestForFullPathW(buffer.data(), r.emptyFile, a, b, capacity), 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  r.text = buffer.data();
  return r;
}

// lstat looks at the link itself, so a dangling link still counts as present.
bool PathExists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

}  // namespace

TEST(AppPanePaths, DotsQuotesAndThePlaceholder) {
  // Pairs of input and expected text. Each ".." takes one folder before it: /a/b/c/../../d loses
  // c, then b, and gives /a/d. A closing "." or ".." leaves the slash, as /a/b/.. gives /a/. A
  // relative path keeps its first name (a/../b gives a/b), a double slash is kept, and an sftp
  // address is left as it is, dots included.
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"/a/b/../c", L"/a/c"},       {L"/a/b/..", L"/a/"},         {L"/a/./b", L"/a/b"},
      {L"/a/b/.", L"/a/b/"},         {L"/a/b/c/../../d", L"/a/d"}, {L"/a/b/../c/../d", L"/a/d"},
      {L"a/b/../c", L"a/c"},         {L"a/../b", L"a/b"},          {L"../a/b", L"../a/b"},
      {L"/..", L"/"},                {L"/../a", L"/a"},            {L"/a//b", L"/a//b"},
      {L"\"/a/b/../c\"", L"/a/c"},   {L"", L""},                   {L"name", L"name"},
      {L"/a/b/", L"/a/b/"},          {L"sftp://h/a/../b", L"sftp://h/a/../b"},
  };
  for (const auto& c : cases) {
    const PanePath r = Normalise(c.first);
    EXPECT_EQ(r.text, c.second) << wxString(c.first);
    EXPECT_EQ(r.emptyFile, 0) << wxString(c.first);
  }
  // The quotes come off before the placeholder is recognised, so the quoted form sets the flag
  // too.
  PanePath r = Normalise(L"\"%EMPTY_FILE%\"");
  EXPECT_EQ(r.emptyFile, 1);
  EXPECT_EQ(r.text, L"%EMPTY_FILE%");
  r = Normalise(L"\"\"\"");
  EXPECT_EQ(r.emptyFile, 0);
  EXPECT_EQ(r.text, L"");
  // Only the first 782 characters count; a small buffer is left alone.
  r = Normalise(std::wstring(900, L'x'));
  // Normalise passes on 783 of the 900 characters, so the last cut, to capacity less one, is made
  // by the call.
  EXPECT_EQ(r.text.size(), 782u);
  r = Normalise(L"/a/../b", 782);
  EXPECT_EQ(r.text, L"/a/../b");
  // With a null path the flag keeps its 7, yet the counter is still set to 0.
  int flag = 7, a = 1, b = 1;
  EXPECT_EQ(H::TestForFullPathW(nullptr, flag, a, b, 783), 0);
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(a, 0);
}

TEST(AppPanePaths, QuotesAndSeparators) {
  wchar_t quotes[] = L"\"\"\"";
  EXPECT_FALSE(H::RemoveQuotesW(quotes, 3));
  EXPECT_EQ(quotes[0], 0);
  // Five characters and three zeros fill the eight places; the length passed covers the zeros too.
  wchar_t text[8] = L"a\"b\"c";
  EXPECT_TRUE(H::RemoveQuotesW(text, 8));  // zeros count as characters that are not quotes
  EXPECT_EQ(std::wstring(text), L"abc");
  EXPECT_FALSE(H::RemoveQuotesW(text, 0));
  EXPECT_FALSE(H::RemoveQuotesW(nullptr, 3));

  // The result is closed by a slash at both ends and doubled slashes become one, so even an empty
  // path turns into "/". Addresses with a scheme are left alone.
  const std::vector<std::pair<wxString, wxString>> extra = {
      {"a//b/", "/a/b/"}, {"", "/"}, {"/", "/"}, {"//x", "/x/"}, {"sftp://h//a", "sftp://h//a"}};
  for (const auto& c : extra) {
    wxString p = c.first;
    H::RemoveExtraSlases(p);
    EXPECT_EQ(p, c.second) << c.first;
  }
  // Unlike the helper above, this one adds a slash at the end but none in front, and leaves an
  // empty path empty.
  const std::vector<std::pair<wxString, wxString>> combo = {
      {"/a//b", "/a/b/"}, {"", ""}, {"/a/", "/a/"}, {"ftp://h//x", "ftp://h//x"}, {"a", "a/"}};
  for (const auto& c : combo) EXPECT_EQ(H::ValidateComboFilePath(c.first), c.second) << c.first;
  // At most two closing separators go, of either kind: three backslashes after the a leave one,
  // and "a/\" leaves "a".
  const std::vector<std::pair<wxString, wxString>> both = {
      {"a\\\\", "a"}, {"a\\\\\\", "a\\"}, {"a/\\", "a"}, {"a", "a"}, {"/", ""}};
  for (const auto& c : both) {
    wxString p = c.first;
    H::RemoveBothSlashes(p);
    EXPECT_EQ(p, c.second) << c.first;
  }
  const std::vector<std::pair<wxString, bool>> remote = {
      {"ftp://host/file", true}, {"sftp://host/f", true}, {"ftp:/host", false},
      {"see ftp://x", true},     {"", false},             {"/home/ftp/x", false}};
  for (const auto& c : remote) EXPECT_EQ(H::IsFTPFile(c.first), c.second) << c.first;
}

TEST(PathHelpers, Slashes) {
  struct Case {
    wxString path;
    int add, atStart;
    wxString result;
  };
  // A call adds or removes one slash at most: "a//" becomes "a/", and "/" is not doubled. Any
  // nonzero number means yes, as 7 and 3 show. An empty path stays empty even when a slash is
  // asked for, and a backslash is not taken for a separator.
  for (const Case& c : std::vector<Case>{{"/", 0, 0, ""},
                                         {"/", 0, 1, ""},
                                         {"/", 1, 0, "/"},
                                         {"/", 1, 1, "/"},
                                         {"a//", 0, 0, "a/"},
                                         {"a", 1, 0, "a/"},
                                         {"a", 7, 3, "/a"},
                                         {"", 1, 0, ""},
                                         {"a\\", 0, 0, "a\\"},
                                         {"/a", 0, 1, "a"}}) {
    EXPECT_EQ(AddRemoveSlashes(c.path, c.add, c.atStart), c.result)
        << c.path << " " << c.add << c.atStart;
    // The same table holds for both functions: this one also works on forward slashes, whatever
    // its name says.
    EXPECT_EQ(AddRemoveBackSlashes(c.path, c.add != 0, c.atStart != 0), c.result);
  }
}

TEST(PathHelpers, ArchiveNames) {
  struct Case {
    wxString path;
    wxString extension;  // "-" = unchanged
  };
  // Case matters, and the extension need not come last: a.tar.gz.bak gives tar.gz. The rules
  // differ by kind, since a.rar.RAR and a.jar.JAR are recognised but a.zip.ZIP is not. Folder
  // names do not count, as /x.tar.gz/a.txt shows.
  for (const Case& c : std::vector<Case>{{"/x/a.tar.gz", "tar.gz"},
                                         {"/x/a.tgz", "tgz"},
                                         {"/x/a.gz", "gz"},
                                         {"/x/a.ZIP", "-"},
                                         {"/x/a.zip", "zip"},
                                         {"/x/a.tar.gz.bak", "tar.gz"},
                                         {"/x/a.rar.RAR", "rar"},
                                         {"/x/a.zip.ZIP", "-"},
                                         {"/x/a.JAR", "-"},
                                         {"/x/a.jar.JAR", "jar"},
                                         {"/x/a.tar", "tar"},
                                         {"/x/a.tar.bz2", "tar.bz2"},
                                         {"/x/a.bz2", "bz2"},
                                         {"/x/a.gzip", "-"},
                                         {"/x.tar.gz/a.txt", "-"},
                                         {"a.txt", "-"}}) {
    wxString extension = "-";
    GetArchiveExtension(c.path, extension);
    EXPECT_EQ(extension, c.extension) << c.path;
  }
  for (unsigned long k : {4ul, 8ul, 16ul, 32ul, 64ul, 128ul}) EXPECT_TRUE(IsArchive(k)) << k;
  // The kinds are whole values, not bits to combine: 12, which is 4 and 8 together, is no archive.
  for (unsigned long k : {0ul, 2ul, 12ul, 256ul, 1ul}) EXPECT_FALSE(IsArchive(k)) << k;
  EXPECT_TRUE(IsTarGZArchive(64));
  EXPECT_FALSE(IsTarGZArchive(128));
  EXPECT_TRUE(IsZipArchive(4) && IsRarArchive(8) && IsJarArchive(16) && IsTarArchive(32) &&
              IsTarBZArchive(128));
  EXPECT_EQ(CreateProgresDlgArchiveCaption("/x/y/a.tar.gz"), "a.tar.gz");
  EXPECT_EQ(CreateProgresDlgArchiveCaption("/x/y/"), "");
  // A closing dot is dropped, but a leading one belongs to the name.
  EXPECT_EQ(CreateProgresDlgArchiveCaption("/x/y/name."), "name");
  EXPECT_EQ(CreateProgresDlgArchiveCaption("/x/.hidden"), ".hidden");
  EXPECT_EQ(CreateProgresDlgArchiveCaption(wxString('n', 5000) + ".txt"),
            wxString('n', 5000) + ".txt");
}

TEST(PathHelpers, UniqueNames) {
  const std::string dir = qmtest::MakeTempDir("unique");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir f 'f (0)' && touch a.tar.gz 'a (0).tar.gz' "
                          "&& mkdir 'a (1).tar.gz'").exitCode,
            0);
  wxString result;
  // The closing slash is ignored; "f" and "f (0)" are taken, so the number goes on to 1.
  EXPECT_TRUE(GetUniqueNameByNum(dir + "/f/", result, false));
  EXPECT_EQ(result, dir + "/f (1)");
  EXPECT_TRUE(GetUniqueNameByNum(dir + "/new", result, false));
  EXPECT_EQ(result, dir + "/new");
  // A folder of the candidate's name does not block a file.
  EXPECT_TRUE(GetUniqueNameByNum(dir + "/a.tar.gz", result, true));
  EXPECT_EQ(result, dir + "/a (1).tar.gz");
  // result still holds the path found before, so the empty text shows that a failed call clears
  // it.
  EXPECT_FALSE(GetUniqueNameByNum("", result, true));
  EXPECT_EQ(result, "");
}

TEST(PathHelpers, RecursiveRemovalNeverFollowsLinks) {
  const std::string dir = qmtest::MakeTempDir("rm");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir -p outside/keep tree/sub/.hid && "
                          "echo x > outside/keep/file && echo y > tree/.dot && "
                          "echo z > tree/sub/.hid/f && ln -s ../outside tree/sub/link && "
                          "ln -s ../outside/keep/file tree/filelink && "
                          "ln -s /nonexistent tree/dangling")
                .exitCode,
            0);
  EXPECT_FALSE(wxRemoveDirectory(dir + "/tree", false));  // not empty
  EXPECT_TRUE(PathExists(dir + "/tree/.dot"));
  EXPECT_TRUE(wxRemoveDirectory(dir + "/tree", true));
  EXPECT_FALSE(PathExists(dir + "/tree"));
  // tree/filelink led to this file; its content survives because the removal deletes the link and
  // not its target.
  EXPECT_EQ(qmtest::ReadFile(dir + "/outside/keep/file"), "x\n");
  EXPECT_FALSE(wxRemoveDirectory(dir + "/missing", true));
  EXPECT_FALSE(wxRemoveDirectory("", true));
  // An empty folder goes without the recursive flag, so the refusal above came from the content.
  ASSERT_EQ(mkdir((dir + "/empty").c_str(), 0700), 0);
  EXPECT_TRUE(wxRemoveDirectory(dir + "/empty", false));
}
