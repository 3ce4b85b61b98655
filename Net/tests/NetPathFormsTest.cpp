// The texts remote files are named by (URL, library form plain and in hex, legacy form): their
// detection, parsing, building and conversion, the accounts a URL or a name belongs to, and
// URL escaping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "NetManager.h"
#include "NetManagerFakes.h"
#include "korHelpers.h"

using kor::NetManager;
using kor::RemotePathComponents;
using kor::RemotePathFormat;

namespace {

kor::AccountMap PathFormsAccount(const char* id, const char* name, const char* type, const char* address,
                                 const char* user, const char* serverType = "UNIX") {
  kor::AccountMap data;
  data["Account Id"] = id;
  data["Account Name"] = wxString::FromUTF8(name);
  data["Account Type"] = type;
  data["Server Address"] = address;
  data["User Name"] = wxString::FromUTF8(user);
  data["Server Type"] = serverType;
  data["Port"] = "21";
  return data;
}

class PathForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // acc0's address only holds the host "server"; acc1, acc2, acc7 and acc9 are on it.
    for (const kor::AccountMap& data : {
             PathFormsAccount("acc0", "Mirror", "AccountTypeFTP", "myserver.example", "bob"),
             PathFormsAccount("acc1", "Home", "AccountTypeFTP", "server", "bob"),
             PathFormsAccount("acc2", "Work", "AccountTypeFTP", "server", "alice"),
             PathFormsAccount("acc3", "Secure", "AccountTypeSFTP", "server", "bob"),
             PathFormsAccount("acc5", "Space \xC3\xA9", "AccountTypeFTP", "files.example", "bob@corp"),
             PathFormsAccount("acc6", "Vos", "AccountTypeFTP", "vos.example", "v", "Stratus VOS"),
             PathFormsAccount("acc7", "Anon", "AccountTypeFTP", "server", ""),
             PathFormsAccount("acc9", "Home Two", "AccountTypeFTP", "server", "bob"),
         })
      store->accounts[data.at("Account Id")] = data;
    // No thread is started here: the manager needs no event loop.
    manager = std::make_unique<NetManager>(kor::NET_MANAGER_PARAMS(), nullptr);
    auto state = store;
    manager->SetStoreMaker([state](const wxString&) { return new nettest::MemoryStore(state); });
    ASSERT_TRUE(manager->StartUp());
  }

  RemotePathComponents Parsed(const wxString& path, bool expected = true) {
    RemotePathComponents components;
    EXPECT_EQ(manager->ParseRemotePathFormat(path, components), expected) << path;
    return components;
  }
  wxString Converted(const wxString& path, RemotePathFormat target, const wxString& extra = wxString()) {
    wxString out = "<untouched>";
    EXPECT_TRUE(manager->ConvertFTPPathFormat(path, target, extra, out)) << path << " to " << target;
    return out;
  }

  std::shared_ptr<nettest::MemoryStoreState> store = std::make_shared<nettest::MemoryStoreState>();
  std::unique_ptr<NetManager> manager;
};

wxString Utf8(const char* text) { return wxString::FromUTF8(text); }

}  // namespace

TEST_F(PathForms, EachFormIsKnownByHowItBegins) {
  struct Row {
    const char* path;
    int format;  // -1: no form
  } rows[] = {
      {"KORNET::acc1::ftp://server/x", kor::RemotePathFormatLibrary},
      {"KORNET::61636331::667470", kor::RemotePathFormatLibrary},
      {"sftp://server/x", kor::RemotePathFormatURL},
      {"ftp://server/FTP::x", kor::RemotePathFormatURL},
      {"FTP::Home\\/pub", kor::RemotePathFormatFTP},
      {"ftps://server/x", -1},
      {"see FTP::Home\\/pub", -1},
      {"/home/user/KORNET::x", -1},
      {"kornet::acc1::ftp://server/x", -1},
      {"", -1},
  };
  for (const Row& row : rows) {
    RemotePathFormat format = static_cast<RemotePathFormat>(7);
    EXPECT_EQ(manager->DetectPathFormat(row.path, format), row.format >= 0) << row.path;
    EXPECT_EQ(static_cast<int>(format), row.format >= 0 ? row.format : 7) << row.path;
  }
}

TEST_F(PathForms, HexLibraryFormAndItsMalformedTexts) {
  const wxString hexId = kor::ToHexString("acc1");
  const wxString hexUrl = kor::ToHexString("ftp://server/pub/a.txt");
  ASSERT_EQ(hexId, "61636331");
  ASSERT_EQ(hexUrl.length(), 44u);
  wxString out;
  EXPECT_TRUE(manager->HexEncodeKORNetPath("acc1", "ftp://server/pub/a.txt", "", out));
  EXPECT_EQ(out, "KORNET::" + hexId + "::" + hexUrl);
  EXPECT_TRUE(manager->HexEncodeKORNetPath("acc1", "ftp://server/pub/a.txt", "x", out));
  EXPECT_EQ(out, "KORNET::" + hexId + "::" + hexUrl + "::78");

  // The decoded text may be written over its own source.
  EXPECT_TRUE(manager->HexDecodeKORNetPath(out, out));
  EXPECT_EQ(out, "KORNET::acc1::ftp://server/pub/a.txt::x");
  wxString decoded;
  EXPECT_TRUE(manager->HexDecodeKORNetPath("KORNET::" + hexId + "::" + hexUrl, decoded));
  EXPECT_EQ(decoded, "KORNET::acc1::ftp://server/pub/a.txt");

  const wxString malformed[] = {
      "KORNET::" + hexId,                          // two parts
      "KORNET::" + hexId + "::",                   // empty URL
      "KORNET::::" + hexUrl,                       // empty id
      "KORNET::616::" + hexUrl,                    // odd number of digits
      "KORNET::ZZ" + hexId + "::" + hexUrl,        // no hex digits
      "KORNET::6100::" + hexUrl,                   // a zero byte
      "KORNET::FF::" + hexUrl,                     // no UTF-8 text
      "KORNET::" + hexId + "::" + hexUrl + "::7",  // extra text cut short
      "KORNET::acc1::ftp://server/pub/a.txt",      // the plain form
      "OTHER::" + hexId + "::" + hexUrl,           // another prefix
  };
  for (const wxString& text : malformed) {
    wxString kept = "<untouched>";
    EXPECT_FALSE(manager->HexDecodeKORNetPath(text, kept)) << text;
    EXPECT_EQ(kept, "<untouched>") << text;
    RemotePathComponents components;
    EXPECT_FALSE(manager->ParseNetLibaryFormat(text, components)) << text;
    EXPECT_TRUE(components.accountId.empty()) << text;
  }
}

TEST_F(PathForms, LegacyFormParsedAndBuilt) {
  struct Row {
    const char* path;
    bool ok;
    const char* account;
    const char* directory;
    const char* file;
  } rows[] = {
      {"FTP::Home\\/pub|a.txt", true, "Home", "pub", "a.txt"},
      {"FTP::Home\\/|a.txt", true, "Home", "", "a.txt"},
      {"FTP::Home\\/pub", true, "Home", "pub", ""},
      {"FTP::Home\\//pub/sub|a.txt", true, "Home", "/pub/sub", "a.txt"},
      // A directory written with its closing "/" keeps it, and its file.
      {"FTP::Home\\/pub/|a.txt", true, "Home", "pub/", "a.txt"},
      {"FTP::Home\\/|", false, "", "", ""},
      {"FTP::Home\\/pub|", false, "", "", ""},
      {"FTP::\\/pub|a.txt", false, "", "", ""},
      {"FTP::Home\\", false, "", "", ""},
      {"FTP::", false, "", "", ""},
      {"FTP::Home\\x|y/z", false, "", "", ""},
  };
  for (const Row& row : rows) {
    RemotePathComponents components = Parsed(row.path, row.ok);
    EXPECT_EQ(components.format, kor::RemotePathFormatFTP) << row.path;
    EXPECT_EQ(components.accountName, row.account) << row.path;
    EXPECT_EQ(components.path, row.directory) << row.path;
    EXPECT_EQ(components.fileName, row.file) << row.path;
    EXPECT_TRUE(components.accountId.empty()) << row.path;
  }

  wxString out;
  manager->BuildKORFTPPath("Home", "pub", "a.txt", out);
  EXPECT_EQ(out, "FTP::Home\\/pub|a.txt");
  manager->BuildKORFTPPath("Home", "pub", "", out);
  EXPECT_EQ(out, "FTP::Home\\/pub");
  manager->BuildKORFTPPath("Home", "/pub", "", out);
  EXPECT_EQ(out, "FTP::Home\\//pub");
}

TEST_F(PathForms, UrlsFindTheirAccount) {
  struct Row {
    const char* url;
    const char* account;  // "": none
    const char* user;
  } rows[] = {
      // acc0's address only holds the host: the account whose address is the host comes first.
      {"ftp://bob@server/pub/a.txt", "acc1", "bob"},
      {"ftp://bob@SERVER:21//pub/", "acc1", "bob"},
      {"ftp://alice@server/x", "acc2", "alice"},
      {"sftp://bob@server/x", "acc3", "bob"},
      {"ftp://server/x", "acc7", ""},
      {"ftp://bob%40corp@files.example:2121/x", "acc5", "bob@corp"},
      {"ftp://bob@myserver.example/x", "acc0", "bob"},
      {"ftp://bob@files/x", "", "bob"},
      {"ftp://carol@server/x", "", "carol"},
      {"sftp://alice@server/x", "", "alice"},
      // Malformed or not a URL of these schemes: no account.
      {"http://bob@server/x", "", ""},
      {"ftp://", "", ""},
      {"ftp:///x", "", ""},
      {"ftp://bob@server:port/x", "", ""},
      {"ftp://bob@[server/x", "", ""},
      {"bob@server/x", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(manager->GetAccountIdFromURL(row.url), row.account) << row.url;
    RemotePathComponents components;
    EXPECT_EQ(manager->ParseURLFormat(row.url, components), *row.account != '\0') << row.url;
    EXPECT_EQ(components.accountId, row.account) << row.url;
  }

  // The password goes nowhere; escapes are decoded.
  RemotePathComponents components;
  ASSERT_TRUE(manager->ParseURLFormat("ftp://bob:s3cret@server:2100//pub/a%20b%23.txt", components));
  EXPECT_EQ(components.accountId, "acc1");
  EXPECT_EQ(components.accountName, "Home");
  EXPECT_EQ(components.userName, "bob");
  EXPECT_EQ(components.protocol, "ftp");
  EXPECT_EQ(components.host, "server");
  EXPECT_EQ(components.port, "2100");
  EXPECT_EQ(components.path, "/pub/a b#.txt");
  for (const wxString& part : {components.accountName, components.userName, components.host, components.path,
                               components.fileName, components.extra})
    EXPECT_EQ(part.Find("s3cret"), wxNOT_FOUND);
}

TEST_F(PathForms, AccountsMatchingAUrl) {
  std::vector<std::pair<wxString, wxString>> matches = {{"kept", "first"}};
  manager->GetAccountsMatchingURL("ftp://server/x", matches);
  EXPECT_EQ(matches, (std::vector<std::pair<wxString, wxString>>{
                         {"kept", "first"}, {"acc0", "Mirror"}, {"acc1", "Home"}, {"acc2", "Work"},
                         {"acc7", "Anon"}, {"acc9", "Home Two"}}));
  matches.clear();
  manager->GetAccountsMatchingURL("ftp://bob@server/x", matches);
  EXPECT_EQ(matches, (std::vector<std::pair<wxString, wxString>>{
                         {"acc0", "Mirror"}, {"acc1", "Home"}, {"acc9", "Home Two"}}));
  matches.clear();
  manager->GetAccountsMatchingURL("sftp://server/x", matches);
  EXPECT_EQ(matches, (std::vector<std::pair<wxString, wxString>>{{"acc3", "Secure"}}));
  matches.clear();
  for (const char* malformed : {"ftp:///x", "http://server/x", "FTP::Home\\/pub"})
    manager->GetAccountsMatchingURL(malformed, matches);
  EXPECT_TRUE(matches.empty());
}

TEST_F(PathForms, AccountsByName) {
  wxString id = "<untouched>";
  EXPECT_TRUE(manager->GetMatchingAccountID("Home", id));
  EXPECT_EQ(id, "acc1");
  EXPECT_TRUE(manager->GetMatchingAccountID(Utf8("Space \xC3\xA9"), id));
  EXPECT_EQ(id, "acc5");
  for (const char* name : {"home", "Hom", "Home ", ""}) {
    id = "<untouched>";
    EXPECT_FALSE(manager->GetMatchingAccountID(name, id)) << name;
    EXPECT_EQ(id, "<untouched>");
  }
  wxString url = "<untouched>";
  EXPECT_FALSE(manager->BuildURLForAccountName("Nobody", "/pub", "a.txt", url));
  EXPECT_EQ(url, "<untouched>");
  EXPECT_TRUE(manager->BuildURLForAccountName("Home", "/pub", "a.txt", url));
  EXPECT_EQ(url, "ftp://bob@server:21//pub/a.txt");
  EXPECT_TRUE(manager->BuildURLForAccountName("Home", "/pub/", "", url));
  EXPECT_EQ(url, "ftp://bob@server:21//pub/");
  EXPECT_TRUE(manager->BuildURLForAccountName(Utf8("Space \xC3\xA9"), "/in", "f.txt", url));
  EXPECT_EQ(url, "ftp://bob%40corp@files.example:21//in/f.txt");
}

TEST_F(PathForms, LibraryPathOfAUrl) {
  EXPECT_EQ(manager->BuildKORNetPath("acc1", "ftp://server/pub/a.txt"), "KORNET::acc1::ftp://bob@server/pub/a.txt");
  EXPECT_EQ(manager->BuildKORNetPath("acc3", "sftp://server:22/x"), "KORNET::acc3::sftp://bob@server:22/x");
  EXPECT_EQ(manager->BuildKORNetPath("acc7", "ftp://server/pub/a.txt"), "KORNET::acc7::ftp://server/pub/a.txt");
  EXPECT_EQ(manager->BuildKORNetPath("missing", "ftp://server/pub/a.txt"), "");
  // The user name is escaped, and takes the place of user information the URL had, password
  // and all.
  EXPECT_EQ(manager->BuildKORNetPath("acc5", "ftp://files.example/x"),
            "KORNET::acc5::ftp://bob%40corp@files.example/x");
  EXPECT_EQ(manager->BuildKORNetPath("acc1", "ftp://eve:pw@server/x"), "KORNET::acc1::ftp://bob@server/x");
  EXPECT_EQ(manager->BuildKORNetPath("acc7", "ftp://eve:pw@server/a@b"), "KORNET::acc7::ftp://eve@server/a@b");
}

TEST_F(PathForms, RoundTripsThroughEveryForm) {
  struct Row {
    const char* account;
    const char* directory;
    const char* file;
    const char* url;
  } rows[] = {
      {"Home", "/pub", "a.txt", "ftp://bob@server:21//pub/a.txt"},
      {"Home", "/pub/sub dir/", "", "ftp://bob@server:21//pub/sub%20dir/"},
      {"Home", "/pub/50% #1?", "r\xC3\xA9sum\xC3\xA9 @home.txt",
       "ftp://bob@server:21//pub/50%25%20%231%3F/r%C3%A9sum%C3%A9%20@home.txt"},
      {"Work", "/srv/a b", "x.tar.gz", "ftp://alice@server:21//srv/a%20b/x.tar.gz"},
      {"Secure", "home/bob", "notes.md", "sftp://bob@server:21/home/bob/notes.md"},
      {"Space \xC3\xA9", "/in", "f.txt", "ftp://bob%40corp@files.example:21//in/f.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    const wxString file = Utf8(row.file);
    wxString legacy;
    manager->BuildKORFTPPath(Utf8(row.account), Utf8(row.directory), file, legacy);

    const wxString url = Converted(legacy, kor::RemotePathFormatURL);
    EXPECT_EQ(url, row.url);
    EXPECT_EQ(Converted(url, kor::RemotePathFormatFTP), legacy);

    const wxString library = Converted(legacy, kor::RemotePathFormatLibrary, "extra text");
    RemotePathComponents components = Parsed(library);
    EXPECT_EQ(components.format, kor::RemotePathFormatLibrary);
    EXPECT_EQ(components.accountName, Utf8(row.account));
    EXPECT_EQ(components.extra, "extra text");
    wxString plain;
    ASSERT_TRUE(manager->HexDecodeKORNetPath(library, plain));
    EXPECT_EQ(plain, "KORNET::" + components.accountId + "::" + url + "::extra text");
    EXPECT_EQ(Converted(library, kor::RemotePathFormatFTP), legacy);
    EXPECT_EQ(Converted(library, kor::RemotePathFormatURL), url);
    EXPECT_EQ(Converted(url, kor::RemotePathFormatLibrary, "extra text"), library);
  }
}

TEST_F(PathForms, ConversionsThatWriteNothingOrFail) {
  // Already in the target form, or a target no form has: true, nothing written.
  EXPECT_EQ(Converted("ftp://bob@server/x", kor::RemotePathFormatURL), "<untouched>");
  EXPECT_EQ(Converted("FTP::Home\\/pub", kor::RemotePathFormatFTP), "<untouched>");
  EXPECT_EQ(Converted("ftp://bob@server/x", static_cast<RemotePathFormat>(7)), "<untouched>");
  const char* failing[] = {
      "FTP::Nobody\\/pub|a.txt",      // no account of that name
      "ftp://carol@server/x",         // no account of that user
      "ftps://bob@server/x",          // no form
      "KORNET::acc1::ftp://server/x",  // the plain library form
      "FTP::Home\\/|",
  };
  for (const char* path : failing) {
    for (int target = 0; target <= 2; ++target) {
      RemotePathFormat own;
      if (manager->DetectPathFormat(path, own) && own == target) continue;
      wxString out = "<untouched>";
      EXPECT_FALSE(manager->ConvertFTPPathFormat(path, static_cast<RemotePathFormat>(target), "", out))
          << path << " to " << target;
      EXPECT_EQ(out, "<untouched>");
    }
  }
  // A URL with a password becomes a library path without it.
  wxString library = Converted("ftp://bob:s3cret@server:21//pub/a.txt", kor::RemotePathFormatLibrary);
  ASSERT_TRUE(manager->HexDecodeKORNetPath(library, library));
  EXPECT_EQ(library, "KORNET::acc1::ftp://bob@server:21//pub/a.txt");
}

TEST_F(PathForms, LibraryPathsKeepTheirAccountAndTheirWholePath) {
  // Two accounts of one user on one host: the id in the path tells which.
  wxString library;
  manager->HexEncodeKORNetPath("acc9", "ftp://bob@server:21//pub/a|b::c.txt", "", library);
  RemotePathComponents components = Parsed(library);
  EXPECT_EQ(components.accountId, "acc9");
  EXPECT_EQ(components.accountName, "Home Two");
  EXPECT_EQ(components.path, "/pub/a|b::c.txt");
  EXPECT_EQ(components.extra, "");
  // An id whose account is not the URL's gives way to the URL's account.
  manager->HexEncodeKORNetPath("acc2", "ftp://bob@server:21//pub/a.txt", "", library);
  EXPECT_EQ(Parsed(library).accountId, "acc1");
  manager->HexEncodeKORNetPath("gone", "ftp://bob@server:21//pub/a.txt", "", library);
  EXPECT_EQ(Parsed(library).accountId, "acc1");
  manager->HexEncodeKORNetPath("acc1", "ftp://carol@server:21//pub/a.txt", "", library);
  EXPECT_TRUE(Parsed(library, false).accountId.empty());
}

// What the remote tree offers for a dragged item: the account's URL of the item's path in the
// library form. Read back, it names the very file, whatever URL characters its name holds.
TEST_F(PathForms, TheUrlOfAPathNamesThatPathWhenReadBack) {
  struct Row {
    const char* account;
    const char* folder;
    const char* name;
    const char* url;  // null: not compared
  } rows[] = {
      {"acc1", "/pub", "a#b.txt", "ftp://server:21//pub/a%23b.txt"},
      {"acc1", "/pub", "100%.txt", "ftp://server:21//pub/100%25.txt"},
      {"acc1", "/pub", "%41.txt", "ftp://server:21//pub/%2541.txt"},
      {"acc1", "/pub", "x?y", "ftp://server:21//pub/x%3Fy"},
      {"acc1", "/pub/two  blanks", " lead.txt", "ftp://server:21//pub/two%20%20blanks/%20lead.txt"},
      {"acc1", "/d #1 %20", "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC.txt", nullptr},
      {"acc3", "/home/bob", "a#b?%41 c.txt", "sftp://server:21/home/bob/a%23b%3F%2541%20c.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const wxString path = manager->BuildPathFromParts(row.account, Utf8(row.folder), Utf8(row.name), false);
    const wxString url = manager->BuildURL(row.account, path, false);
    if (row.url) EXPECT_EQ(url, row.url);
    // The library form carries the URL with the account's user name in it.
    const wxString library = manager->BuildKORNetPath(row.account, url);
    const wxString prefix = wxString("KORNET::") + row.account + "::";
    ASSERT_TRUE(library.StartsWith(prefix)) << library;
    const wxString withUser = library.Mid(prefix.length());
    wxString hex;
    manager->HexEncodeKORNetPath(row.account, withUser, "", hex);
    // Read back, the path is the one given ("//" after the host makes an FTP path absolute).
    for (const wxString& form : {withUser, hex}) {
      const RemotePathComponents components = Parsed(form);
      EXPECT_EQ(components.accountId, row.account) << form;
      wxString given = path, read = components.path;
      while (given.StartsWith("/")) given.Remove(0, 1);
      while (read.StartsWith("/")) read.Remove(0, 1);
      EXPECT_EQ(read, given) << form;
    }
  }
}

TEST_F(PathForms, SplittingAndFolderNamesByTheAccountsServer) {
  wxString directory = "<d>", name = "<n>";
  manager->SplitFTPPath("acc1", "/pub/a%20b.txt", directory, name);
  EXPECT_EQ(directory, "/pub");
  EXPECT_EQ(name, "a b.txt");
  directory = "<d>";
  name = "<n>";
  manager->SplitFTPPath("missing", "/pub/a.txt", directory, name);
  EXPECT_EQ(directory, "<d>");
  EXPECT_EQ(name, "<n>");

  wxArrayString dirs;
  EXPECT_TRUE(manager->ParsePathToDirs("acc6", "%s#m>one>two>file", dirs));
  EXPECT_EQ(std::vector<wxString>(dirs.begin(), dirs.end()), (std::vector<wxString>{"%s#m", "one", "two"}));
  EXPECT_FALSE(manager->ParsePathToDirs("missing", "/a/b", dirs));
}

TEST(PathFormsEscaping, EscapeAndUnescape) {
  struct Row {
    const char* plain;
    const char* escaped;
  } rows[] = {
      {"a b/c", "a%20b%2Fc"},
      {"#%@:?+", "%23%25%40%3A%3F%2B"},
      {"r\xC3\xA9sum\xC3\xA9", "r%C3%A9sum%C3%A9"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NetManager::EscapeURL(Utf8(row.plain)), row.escaped) << row.plain;
    EXPECT_EQ(NetManager::UnescapeURL(row.escaped), Utf8(row.plain)) << row.escaped;
  }
  EXPECT_EQ(NetManager::UnescapeURL("a+b%2b"), "a+b+");
  EXPECT_EQ(NetManager::UnescapeURL("%FF%FE"), "");
  EXPECT_EQ(NetManager::UnescapeURL("100%"), "100%");
}
