// The text forms of remote files: which become a download for an account, which go to the remote
// tree's lookup and which ask for nothing; and the size line of a remote entry's tooltip.
#include <gtest/gtest.h>

#include "qmRemoteFileText.h"

TEST(RemoteFileText, FormsBecomeDownloadsLookupsOrNothing) {
  struct Row {
    const char* text;
    qmRemoteFileRequest::Kind kind;
    const char* account;
    const char* path;
  };
  const Row rows[] = {
      {"acct|ftp://127.0.0.1/x", qmRemoteFileRequest::download, "acct", "/x"},
      {"acct|sftp://host:2222/home/u/a%20b.txt", qmRemoteFileRequest::download, "acct", "/home/u/a b.txt"},
      {"acct|/srv/plain/path.txt", qmRemoteFileRequest::download, "acct", "/srv/plain/path.txt"},
      // Only the first bar splits.
      {"acct|ftp://h/a|b", qmRemoteFileRequest::download, "acct", "/a|b"},
      {"KORNET::a::/p", qmRemoteFileRequest::download, "a", "/p"},
      {"KORNET::a::sftp://h/deep/f.c", qmRemoteFileRequest::download, "a", "/deep/f.c"},
      // A bare remote path is the file's name on the server as it stands.
      {"acct|/pub/100%41.txt", qmRemoteFileRequest::download, "acct", "/pub/100%41.txt"},
      {"acct|/pub/a#b.txt", qmRemoteFileRequest::download, "acct", "/pub/a#b.txt"},
      {"acct|/pub/x?y", qmRemoteFileRequest::download, "acct", "/pub/x?y"},
      {"acct|/pub/a b %zz.txt", qmRemoteFileRequest::download, "acct", "/pub/a b %zz.txt"},
      // An address's path is everything after the host, decoded; "#" and "?" are part of it.
      {"acct|ftp://h:21//pub/a%23b%3F%25%2541.txt", qmRemoteFileRequest::download, "acct", "//pub/a#b?%%41.txt"},
      {"acct|ftp://h/pub/a#b.txt", qmRemoteFileRequest::download, "acct", "/pub/a#b.txt"},
      {"acct|ftps://h:990//pub/a%23b.txt", qmRemoteFileRequest::download, "acct", "//pub/a#b.txt"},
      {"acct|ftp://h/pub/x?y=1", qmRemoteFileRequest::download, "acct", "/pub/x?y=1"},
      {"acct|SFTP://bob@h/r%C3%A9sum%C3%A9.txt", qmRemoteFileRequest::download, "acct", "/r\xC3\xA9sum\xC3\xA9.txt"},
      // An escape that is no UTF-8 text, or a "%" that starts none, leaves the path as written.
      {"acct|ftp://h/bad%FF.txt", qmRemoteFileRequest::download, "acct", "/bad%FF.txt"},
      {"acct|ftp://h/100%.txt", qmRemoteFileRequest::download, "acct", "/100%.txt"},
      {"KORNET::a::ftp://bob@h:21//pub/a%20b%23.txt", qmRemoteFileRequest::download, "a", "//pub/a b#.txt"},
      {"acct|ftp://h", qmRemoteFileRequest::none, "", ""},
      // An empty account or address asks for nothing.
      {"|x", qmRemoteFileRequest::none, "", ""},
      {"x|", qmRemoteFileRequest::none, "", ""},
      {"|", qmRemoteFileRequest::none, "", ""},
      {"KORNET::::/p", qmRemoteFileRequest::none, "", ""},
      {"", qmRemoteFileRequest::none, "", ""},
      // Without a second "::" the engine form is just a text for the tree.
      {"KORNET::a", qmRemoteFileRequest::lookup, "", "KORNET::a"},
      {"sftp://h/p", qmRemoteFileRequest::lookup, "", "sftp://h/p"},
      // A local-looking text is never taken for a local file.
      {"/etc/passwd", qmRemoteFileRequest::lookup, "", "/etc/passwd"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const qmRemoteFileRequest got = qmParseRemoteFileText(row.text);
    EXPECT_EQ(got.kind, row.kind);
    if (row.kind == qmRemoteFileRequest::none) continue;
    EXPECT_EQ(got.account, row.account);
    EXPECT_EQ(got.path, wxString::FromUTF8(row.path));
  }
}

// Stored names of the session (full local paths beside remote texts) and names that may as well
// be local names relative to a folder (project entries, the command line's files).
TEST(RemoteFileText, StoredNamesThatAreRemoteFiles) {
  const struct {
    const char* text;
    bool remote;       // among full local paths: qmIsRemoteFileText
    bool namesRemote;  // among relative local names: qmNamesRemoteFile
  } rows[] = {
      {"acct|/pub/a b#%41.txt", true, true},
      {"acct|pub/relative.txt", true, false},
      {"KORNET::acct::/srv/x.c", true, true},
      {"KORNET::acct::ftp://h/x.c", true, true},
      {"KORNET::acct::srv/x.c", true, false},
      {"acct|ftp://h/x", true, true},
      {"acct|ftps://h:990/x", true, true},
      {"acct|sftp://h/x", true, true},
      {"acct|SFTP://h", true, true},
      {"ftp://h/x", true, true},
      {"ftps://h/x", true, true},
      {"FTPS://h/x", true, true},
      {"sftp://h/x", true, true},
      // A relative local name with a "|" in it.
      {"notes|old.txt", true, false},
      {"sub/notes|old.txt", true, false},
      {"../notes|x|y.txt", true, false},
      // Full local paths stay local, a "|" in a file's name and all.
      {"/home/u/a|b.txt", false, false},
      {"/home/u/a|/b.txt", false, false},
      {"/home/u/KORNET::a::b", false, false},
      {"/home/u/plain.txt", false, false},
      // Asks for nothing: no download to make of it.
      {"|/pub/x", false, false},
      {"acct|", false, false},
      {"KORNET::acct", false, false},
      {"Edit1", false, false},
      {"", false, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(qmIsRemoteFileText(row.text), row.remote) << row.text;
    EXPECT_EQ(qmNamesRemoteFile(row.text), row.namesRemote) << row.text;
  }
}

TEST(RemoteFileText, SizeInBytesUpTo1023ThenReadable) {
  EXPECT_EQ(qmRemoteEntrySizeText(0), "0 bytes");
  EXPECT_EQ(qmRemoteEntrySizeText(1023), "1023 bytes");
  EXPECT_EQ(qmRemoteEntrySizeText(1024), "1.0 KB");
  EXPECT_EQ(qmRemoteEntrySizeText(1536), "1.5 KB");
  EXPECT_EQ(qmRemoteEntrySizeText(5LL * 1024 * 1024 * 1024), "5.0 GB");
}
