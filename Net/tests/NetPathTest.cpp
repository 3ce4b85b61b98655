// Remote path rules by server type, URLs, and the secret caches' rules.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <random>
#include <sstream>

#include "NetCredentials.h"
#include "NetPath.h"
#include "protocol_util.h"
#include "QmTest.h"
#include "korHelpers.h"

using namespace kor;

namespace {

class CurlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { curl_global_init(CURL_GLOBAL_DEFAULT); }
  void TearDown() override { curl_global_cleanup(); }
};
::testing::Environment* const curlEnvironment = ::testing::AddGlobalTestEnvironment(new CurlEnvironment);

const char kUntouched[] = "<untouched>";

struct SplitCase {
  ServerType type;
  const char* path;
  const char* directory;
  const char* name;
  int flag;  // -1: not touched
};

}  // namespace

TEST(NetPath, LeadingAndTrailingCharacters) {
  struct Case {
    const char* c;
    const char* text;
    const char* leading;
    const char* trailing;
  } cases[] = {
      {"/", "", "/", "/"},
      {"", "", "/", "/"},
      {"%", "", "%", "%"},
      {"", "abc", "abc", "abc"},
      {"/", "///x", "/x", "///x/"},
      {"/", "a/", "/a/", "a/"},
      {"/", "a//", "/a//", "a//"},
      {"/", "a", "/a", "a/"},
      {"/x", "b", "/xb", "b/x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixLeadingCharacter(c.c, c.text), c.leading) << c.c << " " << c.text;
    EXPECT_EQ(FixTrailingCharacter(c.c, c.text), c.trailing) << c.c << " " << c.text;
  }
  EXPECT_EQ(GetProtocolPort(ProtocolTypeFTPSImplicit), "990");
  EXPECT_EQ(GetProtocolPort(ProtocolTypeSFTP), "22");
  EXPECT_EQ(GetProtocolPort(ProtocolTypeFTP), "21");
  EXPECT_EQ(GetProtocolPort(ProtocolTypeFTPSControlData), "21");
  EXPECT_EQ(GetProtocolPort(static_cast<ProtocolType>(42)), "21");
}

TEST(NetPath, AbsolutePaths) {
  struct Case {
    ServerType type;
    const char* path;
    bool full;
  } cases[] = {
      {ServerTypeUNIX, "", false},          {ServerTypeUNIX, "/x", true},
      {ServerTypeUNIX, "x/y", false},       {ServerTypeAuto, "/x", true},
      {ServerTypeHP3000MPE, "/x", true},    {ServerTypeMLSD, "/", true},
      {ServerTypeAS400, "/x", false},       {ServerTypeMVS, "/x", false},
      {ServerTypeFileNameOnly, "/x", false}, {ServerTypeHP3000VeSoft, "/x", false},
      {ServerTypeOS9000, "/x", false},      {ServerTypeBS2000, ":CAT:F", true},
      {ServerTypeBS2000, "CAT:F", false},   {ServerTypeOpenVMS, "DISK:[A]F", true},
      {ServerTypeOpenVMS, "[A]F", false},   {ServerTypeOpenVMS, "DISK:F", false},
      {ServerTypeStratusVOS, "%s#m>a", true}, {ServerTypeStratusVOS, "s#m>a", false},
      {ServerTypeTandemGuardian, "\\N.$V", true}, {ServerTypeTandemGuardian, "$V.S", false},
      {ServerTypeOpenVMS, "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFullFTPPath(c.type, c.path), c.full) << c.type << " " << c.path;
}

TEST(NetPath, SplittingByServerType) {
  const SplitCase cases[] = {
      {ServerTypeUNIX, "/", "/", kUntouched, -1},
      {ServerTypeUNIX, "/a", "/", "a", -1},
      {ServerTypeUNIX, "/a/b", "/a", "b", -1},
      {ServerTypeUNIX, "/a/b/", "", "/a/b/", -1},
      {ServerTypeUNIX, "a%20b", "", "a b", -1},
      {ServerTypeUNIX, "/d%2Fe/f", "/d/e", "f", -1},
      {ServerTypeAuto, "x", "", "x", -1},
      {ServerTypeOpenVMS, "DISK:[USER.DIR]FILE.TXT;1", "DISK:[USER.DIR]", "FILE.TXT;1", -1},
      {ServerTypeOpenVMS, "[USER.DIR]", "[USER]", "DIR", -1},
      {ServerTypeOpenVMS, "//[USER.DIR]//", "[USER]", "DIR", -1},
      {ServerTypeOpenVMS, "[USER]", "[USER]", "", -1},
      {ServerTypeOpenVMS, "SYS.FILE", "SYS", "FILE", -1},
      {ServerTypeOpenVMS, "FILE", "", "FILE", -1},
      {ServerTypeBS2000, "CAT.FILE", "CAT", "FILE", 0},
      {ServerTypeBS2000, "FILE", "", "FILE", 1},
      {ServerTypeBS2000, "FILE.", "", "FILE.", 1},
      {ServerTypeStratusVOS, "%s#m>dir>file", "%s#m>dir", "file", -1},
      {ServerTypeStratusVOS, "file", "", "file", 1},
      {ServerTypeStratusVOS, "%s#m>dir>", "", "%s#m>dir>", 1},
      {ServerTypeAS400, "/QSYS.LIB/X.FILE", kUntouched, "/QSYS.LIB/X.FILE", -1},
      {ServerTypeMVS, "'USER.DATA'", kUntouched, "'USER.DATA'", -1},
      {ServerTypeTandemGuardian, "\\SYS.$VOL.SUB.FILE", "\\SYS.$VOL.SUB", "FILE", -1},
      {ServerTypeTandemGuardian, "\\SYS.$VOL.SUB", "\\SYS.$VOL", "SUB", -1},
      {ServerTypeTandemGuardian, "$VOL.SUB.FILE", "$VOL.SUB", "FILE", -1},
      {ServerTypeTandemGuardian, "FILE", "", "FILE", -1},
      // Decoded bytes that are no UTF-8 text: the path as given, never an empty name.
      {ServerTypeUNIX, "/d/a%FFb", "/d", "a%FFb", -1},
  };
  for (const SplitCase& c : cases) {
    // Tandem Guardian splits append to the directory given; callers pass an empty one.
    wxString directory = c.type == ServerTypeTandemGuardian ? "" : kUntouched;
    wxString name = kUntouched;
    bool flag = false, flag2 = true;
    SplitFTPPath(c.path, c.type, directory, name, flag);
    if (c.type == ServerTypeTandemGuardian) directory.clear();
    SplitFTPPath(c.path, c.type, directory, name, flag2);
    EXPECT_EQ(directory, c.directory) << c.type << " " << c.path;
    EXPECT_EQ(name, c.name) << c.type << " " << c.path;
    if (c.flag < 0) {
      EXPECT_FALSE(flag) << c.path;
      EXPECT_TRUE(flag2) << c.path;
    } else {
      EXPECT_EQ(flag, c.flag == 1) << c.path;
      EXPECT_EQ(flag2, c.flag == 1) << c.path;
    }
  }

  wxString directory, name;
  bool flag = false;
  ASSERT_TRUE(SplitFTPUrl("ftp://host:21/pub/a%20b.txt", ServerTypeUNIX, directory, name, flag));
  EXPECT_EQ(directory, "/pub");
  EXPECT_EQ(name, "a b.txt");
  EXPECT_FALSE(SplitFTPUrl("not a url", ServerTypeUNIX, directory, name, flag));
}

// A path as the server names the file is split as it stands; the escaped form decodes first.
TEST(NetPath, PlainPathsSplitAsTheyStand) {
  struct Case {
    ServerType type;
    const char* path;
    const char* plainName;
    const char* escapedName;
  } cases[] = {
      {ServerTypeUNIX, "/d/100%41.txt", "100%41.txt", "100A.txt"},
      {ServerTypeUNIX, "/d/a%20b#c?.txt", "a%20b#c?.txt", "a b#c?.txt"},
      {ServerTypeUNIX, "/d/100%.txt", "100%.txt", "100%.txt"},
      {ServerTypeStratusVOS, "%s#m>dir>x%41", "x%41", "xA"},
      {ServerTypeOpenVMS, "DISK:[A]F%41.TXT", "F%41.TXT", "FA.TXT"},
  };
  for (const Case& c : cases) {
    wxString directory, plainName, escapedName;
    bool flag = false;
    SplitPlainFTPPath(c.path, c.type, directory, plainName, flag);
    SplitFTPPath(c.path, c.type, directory, escapedName, flag);
    EXPECT_EQ(plainName, c.plainName) << c.path;
    EXPECT_EQ(escapedName, c.escapedName) << c.path;
  }
}

TEST(NetPath, TandemGuardianAndRelativePaths) {
  wxString system = "keep", volume, subvolume, file;
  ParseTandemGuardianPath("\\NODE.$VOL.SUB.FILE", system, volume, subvolume, file);
  EXPECT_EQ(system, "\\NODE");
  EXPECT_EQ(volume, "$VOL");
  EXPECT_EQ(subvolume, "SUB");
  EXPECT_EQ(file, "FILE");
  system = "keep";
  volume = subvolume = file = "";
  ParseTandemGuardianPath("$VOL.A.B", system, volume, subvolume, file);
  EXPECT_EQ(system, "keep");
  EXPECT_EQ(volume, "$VOL");
  EXPECT_EQ(subvolume, "A");
  EXPECT_EQ(file, "B");

  struct Case {
    const char* base;
    const char* relative;
    const char* result;
  } cases[] = {
      {"/a/b", "../c", "/a/c"},
      {"/a/b", "./x", "/a/b/x"},
      {"/", "../x", "/x"},
      {"/a/b/c", "../../d", "/a/d"},
      {"/a/b", "x/../y", "/a/x/y"},
      {"/a/b", ".", "/a/b/."},
      {"/a", "./././x", "/a/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRelativePath(c.base, c.relative), c.result) << c.relative;
}

TEST(NetPath, JoiningDirectoryAndName) {
  struct Case {
    ServerType type;
    const char* directory;
    const char* name;
    bool isDirectory;
    const char* result;
  } cases[] = {
      {ServerTypeUNIX, "", "a.txt", false, "/a.txt"},
      {ServerTypeUNIX, "/home/u", "a.txt", false, "/home/u/a.txt"},
      {ServerTypeUNIX, "home/u/", "/docs/", true, "/home/u/docs/"},
      {ServerTypeUNIX, "/", "", true, "/"},
      {ServerTypeUNIX, "//home//", "x", false, "/home//x"},
      {ServerTypeUNIX, "/a", "..", true, "/a/../"},
      {ServerTypeAuto, "/a", "b", false, "/a/b"},
      {ServerTypeOpenVMS, "DISK$USER:[SMITH]", "REPORT.TXT;1", false, "DISK$USER:[SMITH]REPORT.TXT;1"},
      {ServerTypeOpenVMS, "/DISK$USER:[SMITH]/", "WORK.DIR;1", true, "DISK$USER:[SMITH.WORK]/"},
      {ServerTypeOpenVMS, "[SMITH]", ".", true, "[SMITH]/"},
      {ServerTypeOpenVMS, "SYS$LOGIN", "A.TXT", false, "SYS$LOGIN.A.TXT"},
      {ServerTypeOpenVMS, "", "A.TXT", false, ".A.TXT"},
      {ServerTypeStratusVOS, "%sys#m1>dir", "file", false, "%sys#m1>dir>file"},
      {ServerTypeStratusVOS, "sys#m1>dir/", "sub", true, "%sys#m1>dir>sub/"},
      {ServerTypeStratusVOS, "", "", false, "%"},
      {ServerTypeTandemGuardian, "\\NODE.$VOL.SUB", "FILE", false, "\\NODE.$VOL.SUB.FILE"},
      {ServerTypeTandemGuardian, "$VOL.SUB", "FILE", false, "$VOL.SUB.FILE"},
      {ServerTypeTandemGuardian, "$VOL", "FILE", false, "FILE"},
      {ServerTypeTandemGuardian, "\\NODE.$VOL.SUB", "", false, "\\NODE.$VOL.SUB"},
      {ServerTypeTandemGuardian, "\\NODE.$VOL", "SUB", true, "\\NODE.$VOL.SUB/"},
      {ServerTypeTandemGuardian, "\\NODE.$VOL.OLD", "SUB", true, "\\NODE.$VOL.SUB/"},
      {ServerTypeTandemGuardian, "\\NODE", "SUB", true, "SUB/"},
      {ServerTypeTandemGuardian, "\\NODE.$VOL", "", true, "\\NODE.$VOL/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildPathFromParts(c.type, c.directory, c.name, c.isDirectory), c.result)
        << c.type << " " << c.directory << " + " << c.name;
  }
  EXPECT_EQ(ProcessSubDirName(ServerTypeOpenVMS, "DATA.DIR;1"), "DATA");
  EXPECT_EQ(ProcessSubDirName(ServerTypeOpenVMS, "SUB.DIR"), "SUB.DIR");
  EXPECT_EQ(ProcessSubDirName(ServerTypeUNIX, "DATA.DIR;1"), "DATA.DIR;1");
}

TEST(NetPath, JoinThenSplitGivesDirectoryAndName) {
  struct Case {
    ServerType type;
    const char* directory;
    const char* name;
    const char* splitDirectory;
  } cases[] = {
      {ServerTypeUNIX, "/home/u", "a.txt", "/home/u"},
      {ServerTypeUNIX, "/", "a.txt", "/"},
      {ServerTypeUNIX, "/x/y/z", "b c", "/x/y/z"},
      {ServerTypeOpenVMS, "DISK$USER:[SMITH]", "REPORT.TXT;1", "DISK$USER:[SMITH]"},
      {ServerTypeOpenVMS, "DISK$USER:[SMITH.WORK]", "A.B;2", "DISK$USER:[SMITH.WORK]"},
  };
  for (const Case& c : cases) {
    const wxString path = BuildPathFromParts(c.type, c.directory, c.name, false);
    wxString directory, name;
    bool flag = false;
    SplitFTPPath(path, c.type, directory, name, flag);
    EXPECT_EQ(directory, c.splitDirectory) << path;
    EXPECT_EQ(name, c.name) << path;
  }
}

namespace {

class UrlAccount : public NetUrlAccount {
 public:
  UrlAccount(AccountType account, ServerType server) : m_account(account), m_server(server) {}
  AccountType GetAccountType() const override { return m_account; }
  ServerType GetServerType() const override { return m_server; }

 private:
  AccountType m_account;
  ServerType m_server;
};

}  // namespace

TEST(NetUrl, UrlsByAccountAndServerType) {
  struct Case {
    AccountType account;
    ServerType server;
    int port;
    const char* path;
    bool trailing;
    const char* url;
  } cases[] = {
      {AccountTypeSFTP, ServerTypeAuto, 22, "/home/u/", false, "sftp://h:22/home/u"},
      {AccountTypeSFTP, ServerTypeAuto, 22, "/home/u/", true, "sftp://h:22/home/u/"},
      {AccountTypeSFTP, ServerTypeAuto, 22, "~", false, "sftp://h:22/~"},
      {AccountTypeSFTP, ServerTypeAuto, 22, "~", true, "sftp://h:22/~/"},
      {AccountTypeSFTP, ServerTypeAuto, 22, "", false, "sftp://h:22"},
      {AccountTypeFTP, ServerTypeUNIX, 21, "/pub/a.txt", false, "ftp://h:21//pub/a.txt"},
      {AccountTypeFTP, ServerTypeUNIX, 21, "pub/", true, "ftp://h:21//pub/"},
      {AccountTypeFTPS, ServerTypeAuto, 990, "", true, "ftp://h:990/"},
      {AccountTypeFTP, ServerTypeMVS, 21, "/pub/a.txt", true, "ftp://h:21"},
      {AccountTypeFTP, ServerTypeOpenVMS, 21, "DISK:[A]F.TXT", false, "ftp://h:21/DISK:[A]F.TXT"},
      {AccountTypeFTP, ServerTypeOpenVMS, 21, "[A]", true, "ftp://h:21/[A]/"},
      {AccountTypeFTP, ServerTypeTandemGuardian, 21, "/\\N.$V.S.F/", false, "ftp://h:21/\\N.$V.S.F"},
      {AccountTypeFTP, ServerTypeTandemGuardian, 21, "\\N.$V", true, "ftp://h:21/\\N.$V/"},
      {AccountTypeFTP, ServerTypeStratusVOS, 21, "%a b/", false, "ftp://h:21/%25a%20b"},
      {AccountTypeFTP, ServerTypeStratusVOS, 21, "%a b/", true, "ftp://h:21/%25a%20b/"},
      {AccountTypeS3, ServerTypeAuto, 21, "/x", false, ""},
      {AccountTypeWebDAV, ServerTypeAuto, 21, "/x", false, ""},
  };
  for (const Case& c : cases) {
    UrlAccount account(c.account, c.server);
    EXPECT_EQ(BuildURL(&account, "h", c.port, c.path, c.trailing), c.url) << c.path;
  }
  EXPECT_EQ(BuildURL(static_cast<const NetUrlAccount*>(nullptr), "h", 21, "/x", false), "");
}

TEST(NetUrl, EscapeAgreesWithPython) {
  if (!qmtest::HaveProgram("python3")) GTEST_SKIP() << "python3 missing";
  // 200 generated names over ASCII, Latin-1, other planes and the URL's own characters.
  std::mt19937 random(17);
  const std::vector<wchar_t> alphabet = {L'a', L'Z', L'0', L'9', L'-', L'.', L'_', L'~', L' ', L'%', L'/',
                                         L'?', L'#', L'&', L'+', L'=', L':', L'@', L'\'', L'"', L'\\',
                                         0xE9,  0xDF, 0x20AC, 0x4E2D, 0x1F600, 0x10348};
  std::vector<wxString> names;
  std::string lines;
  for (int i = 0; i < 200; ++i) {
    wxString name;
    const int length = 1 + random() % 12;
    for (int k = 0; k < length; ++k) name += wxUniChar(alphabet[random() % alphabet.size()]);
    if (name.EndsWith("/")) name += "x";
    if (name.StartsWith("/")) name = "y" + name;
    names.push_back(name);
    lines += kor::ToHexString(name).ToStdString() + "\n";
  }
  const std::string dir = qmtest::MakeTempDir("esc");
  qmtest::WriteFile(dir + "/names", lines);
  const qmtest::RunResult python = qmtest::Run(
      {"python3", "-c",
       "import sys, urllib.parse\n"
       "for line in open(sys.argv[1]):\n"
       "    print(urllib.parse.quote(bytes.fromhex(line.strip()), safe='-._~'))\n",
       dir + "/names"});
  ASSERT_EQ(python.exitCode, 0) << python.err;
  std::istringstream expected(python.out);
  UrlAccount account(AccountTypeFTP, ServerTypeStratusVOS);
  for (const wxString& name : names) {
    std::string quoted;
    ASSERT_TRUE(std::getline(expected, quoted));
    EXPECT_EQ(BuildURL(&account, "h", 21, name, false), "ftp://h:21/" + wxString(quoted)) << name;
  }
}

TEST(NetText, SanitizeAndBraces) {
  EXPECT_EQ(SanitizePathComponent("a:b/c?.txt"), "a_b_c_.txt");
  EXPECT_EQ(SanitizePathComponent("\"*/:<>?\\|"), "_________");
  EXPECT_EQ(SanitizePathComponent(wxString::FromUTF8("na me \xC3\xA9")), wxString::FromUTF8("na me \xC3\xA9"));
  EXPECT_EQ(SanitizePathComponent(""), "");
  EXPECT_EQ(TrimCurlyBraces("{ABC}"), "ABC");
  EXPECT_EQ(TrimCurlyBraces("x{y"), "{y");
  EXPECT_EQ(TrimCurlyBraces("ab}"), "ab");
  EXPECT_EQ(TrimCurlyBraces("plain"), "plain");
  EXPECT_EQ(TrimCurlyBraces("{"), "");
  wxString host = "h", user = "u", password = "p";
  int port = 1;
  EXPECT_EQ(GetIEProxySettings(host, port, user, password), 9);
  EXPECT_EQ(host, "h");
  EXPECT_EQ(port, 1);
}

TEST(NetCache, AccountRules) {
  ClearFTPCachedPassword();
  ClearFTPCachedKeyPhrase();
  EXPECT_EQ(GetFTPCachedPassword(L"never"), L"");
  SetFTPCachedPassword(L"", L"empty-id");
  EXPECT_EQ(GetFTPCachedPassword(L""), L"empty-id");
  SetFTPCachedKeyPhrase(L"", L"nothing");
  EXPECT_EQ(GetFTPCachedKeyPhrase(L""), L"");

  SetFTPCachedPassword(L"a", L"pw1");
  SetFTPCachedPassword(L"a", L"pw2");
  SetFTPCachedKeyPhrase(L"a", L"phrase");
  EXPECT_EQ(GetFTPCachedPassword(L"a"), L"pw2");
  ClearFTPCachedPassword(L"");  // nothing for an empty id
  EXPECT_EQ(GetFTPCachedPassword(L""), L"empty-id");
  ClearFTPCachedPassword();
  EXPECT_EQ(GetFTPCachedPassword(L"a"), L"");
  EXPECT_EQ(GetFTPCachedKeyPhrase(L"a"), L"phrase");  // the other cache stays
  ClearFTPCachedKeyPhrase(L"a");
  EXPECT_EQ(GetFTPCachedKeyPhrase(L"a"), L"");
  SetFTPCachedPassword(L"b", L"x");
  ClearFTPCachedKeyPhrase();
  EXPECT_EQ(GetFTPCachedPassword(L"b"), L"x");

  // The raw map operations.
  Cached cache;
  std::wstring value = L"v";
  cache.UpdateMap(L"k", value, Cached::Store);
  std::wstring out;
  cache.UpdateMap(L"k", out, Cached::Fetch);
  EXPECT_EQ(out, L"v");
  cache.UpdateMap(L"k", out, 7);  // unknown operation: nothing
  cache.UpdateMap(L"k", out, Cached::Remove);
  out = L"stale";
  cache.UpdateMap(L"k", out, Cached::Fetch);
  EXPECT_EQ(out, L"");
}
