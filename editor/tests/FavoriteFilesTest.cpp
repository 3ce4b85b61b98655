// The favourite files list: the rows its stored entries give, their order, and the entries the
// rows are stored back as.
#include <gtest/gtest.h>

#include "qmFavoriteFiles.h"

namespace {

TEST(FavoriteFilesTest, EntriesLoadAsSortedRowsAndStoreBack) {
  struct Case {
    const char* what;
    std::vector<const char*> entries;
    std::vector<LPA> rows;  // in list order
    std::vector<const char*> stored;
  } cases[] = {
      {"empty", {}, {}, {}},
      {"a file", {"/home/u/notes.txt"}, {{"notes.txt", "/home/u", "/home/u/notes.txt", false}}, {"/home/u/notes.txt"}},
      {"an empty entry ends the list",
       {"/a/one.txt", "", "/a/two.txt"},
       {{"one.txt", "/a", "/a/one.txt", false}},
       {"/a/one.txt"}},
      {"a folder with several trailing separators",
       {"/srv/data///"},
       {{"data", "/srv", "/srv/data", true}},
       {"/srv/data/"}},
      {"a remote file keeps its account and address",
       {"7|sftp://host/dir/file.c"},
       {{"file.c", "sftp://host/dir", "7|sftp://host/dir/file.c", false}},
       {"7|sftp://host/dir/file.c"}},
      {"an account and a remote path stay one remote entry",
       {"acct|/pub/notes.txt"},
       {{"notes.txt", "/pub", "acct|/pub/notes.txt", false}},
       {"acct|/pub/notes.txt"}},
      {"an ftps address stays as stored",
       {"ftps://host/pub/a.txt"},
       {{"a.txt", "ftps://host/pub", "ftps://host/pub/a.txt", false}},
       {"ftps://host/pub/a.txt"}},
      {"folders first, then by name, then by folder",
       {"/b/z.txt", "/a/z.txt", "/c/a.txt", "/x/y/"},
       {{"y", "/x", "/x/y", true},
        {"a.txt", "/c", "/c/a.txt", false},
        {"z.txt", "/a", "/a/z.txt", false},
        {"z.txt", "/b", "/b/z.txt", false}},
       {"/x/y/", "/c/a.txt", "/a/z.txt", "/b/z.txt"}},
      {"names compare with case", {"/a/b.txt", "/a/B.txt"},
       {{"B.txt", "/a", "/a/B.txt", false}, {"b.txt", "/a", "/a/b.txt", false}},
       {"/a/B.txt", "/a/b.txt"}},
  };
  for (const Case& c : cases) {
    wxArrayString entries;
    for (const char* e : c.entries) entries.Add(e);
    const std::vector<LPA> rows = qmLoadFavorites(entries);
    ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].name, c.rows[i].name) << c.what << " " << i;
      EXPECT_EQ(rows[i].folder, c.rows[i].folder) << c.what << " " << i;
      EXPECT_EQ(rows[i].storedPath, c.rows[i].storedPath) << c.what << " " << i;
      EXPECT_EQ(rows[i].isFolder, c.rows[i].isFolder) << c.what << " " << i;
      EXPECT_EQ(qmFavoriteEntry(rows[i]), wxString(c.stored[i])) << c.what << " " << i;
    }
  }
}

TEST(FavoriteFilesTest, RecordsAreEqualOnlyInEveryField) {
  const LPA file = qmFavoriteRecord("/a/one.txt", false);
  EXPECT_EQ(file, qmFavoriteRecord("/a/one.txt", false));
  EXPECT_FALSE(file == qmFavoriteRecord("/b/one.txt", false));  // the same name in another folder
  EXPECT_FALSE(file == qmFavoriteRecord("/a/one.txt", true));
  EXPECT_FALSE(file == qmFavoriteRecord("/a/One.txt", false));
  EXPECT_EQ(StripAccoundIdPrefix("3|ftp://h/x|y"), "ftp://h/x|y");
  EXPECT_EQ(StripAccoundIdPrefix("/plain/path"), "/plain/path");
}

}  // namespace
