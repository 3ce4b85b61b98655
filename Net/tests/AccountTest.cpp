// The account record and its key table, and the account list with its change records.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>

#include "Account.h"
#include "AccountList.h"
#include "AccountTestUtil.h"
#include "QmTest.h"

using namespace kor;
using kortest::WithId;

namespace {

// The whole text must match, since regex_match is anchored at both ends: 36 characters in groups
// of 8-4-4-4-12, with digits and capital A to F. A lower-case id or one in braces fails. The
// static pattern is compiled at the first call and shared by later ones.
bool IsGeneratedId(const wxString& id) {
  static const std::regex pattern("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  return std::regex_match(id.utf8_string(), pattern);
}

// The key table as the account's documentation lists it: key, value type, getter, setter, and
// what the getter gives for an account without the key (its stored text form).
struct KeyRow {
  const char* key;
  const char* type;
  // An empty name, not a null, says that the key has no getter or setter. The table test reads the
  // first character of both names, so neither may be null.
  const char* getter;
  const char* setter;
  const char* missing;  // null: not checked
};
// The rows stand in the order of kAccountKeys, because TableMatchesTheDocumentedKeys compares the
// two tables index by index. A key added to one has to be added at the same place in the other,
// and both counts there raised.
const KeyRow kExpectedKeys[] = {
    {"Account Id", "text", "GetAccountId", "SetAccountId", nullptr},
    {"Account Name", "", "", "", nullptr},
    {"Account New", "", "", "", nullptr},
    {"Account Type", "AccountType", "GetAccountType", "", "AccountTypeFTP"},
    {"Connection Limit", "number", "GetConnectionLimit", "SetConnectionLimit", "1"},
    {"Server Address", "text", "GetHostName", "SetHostName", ""},
    {"Port", "number", "GetPort", "SetPort", "0"},
    {"Server Type", "ServerType", "GetServerType", "SetServerType", "Auto"},
    {"Account Deleted", "text", "IsDeleted", "", "false"},
    {"User Name", "text", "GetUserName", "SetUserName", ""},
    {"Password", "text", "GetPassword", "SetPassword", ""},
    {"Protocol", "ProtocolType", "GetProtocol", "SetProtocol", "FTP"},
    {"Save Password", "flag", "GetSavePassword", "SetSavePassword", "true"},
    {"Cache Password", "flag", "GetCachePassword", "SetCachePassword", "true"},
    {"No Password", "flag", "GetNoPassword", "SetNoPassword", "false"},
    {"Transfer Mode", "TransferType", "GetTransferType", "SetTransferType", "TransferTypeBinary"},
    {"Use Extended FTP Commands", "flag", "GetUsingMDTMAndSIZE", "SetUsingMDTMAndSize", "false"},
    {"Passive Mode", "flag", "GetUsingPassiveTransfer", "SetUsingPassiveTransfer", "true"},
    {"Override Passive", "flag", "GetIgnoreServerIPResponse", "SetIgnoreServerIPResponse", "false"},
    {"Filter Type", "FilterType", "GetFilterType", "SetFilterType", "FilterTypeRemote"},
    {"FTP LIST Filter", "text", "GetDefaultLISTFilter", "SetDefaultLISTFilter", ""},
    {"Leading Character", "text", "GetLeadingCharacter", "SetLeadingCharacter", ""},
    {"Separator Character", "text", "GetSeparatorCharacter", "SetSeparatorCharacter", ""},
    {"Name Index", "number", "GetNameIndex", "SetNameIndex", "0"},
    {"Size Index", "number", "GetSizeIndex", "SetSizeIndex", "0"},
    {"Date Index", "number", "GetDateIndex", "SetDateIndex", "0"},
    {"SSH Key Format", "KeyFormat", "GetSSHKeyFormat", "SetSSHKeyFormat", "KeyFormatOpenSSH"},
    {"SSH Authentication Type", "AuthenticationType", "GetSSHAuthenticationType", "SetSSHAuthenticationType",
     "AuthenticationTypePassword"},
    {"SSH Key Requires Passphrase", "flag", "GetSSHKeyRequiresPassword", "SetSSHKeyRequiresPassword", "false"},
    {"SSH Public Key Path", "text", "GetSSHPublicKeyPath", "SetSSHPublicKeyPath", ""},
    {"SSH Private Key Path", "text", "GetSSHPrivateKeyPath", "SetSSHPrivateKeyPath", ""},
    {"Use SSH Compression", "flag", "GetEnableCompression", "SetEnableCompression", "false"},
    {"SSH Compression Level", "number", "GetCompressionLevel", "SetCompressionLevel", "0"},
    {"SFTP Server Fingerprint", "text", "GetSSHFingerPrint", "SetSSHFingerPrint", ""},
    {"SSL Authentication Type", "AuthenticationType", "GetSSLAuthenticationType", "SetSSLAuthenticationType",
     "AuthenticationTypePassword"},
    {"SSL Certificate Requires Passphrase", "flag", "GetSSLKeyRequiresPassword", "SetSSLKeyRequiresPassword",
     "false"},
    {"SSL Certificate Path", "text", "GetSSLCertificatePath", "SetSSLCertificatePath", ""},
    {"Session Name", "text", "GetSessionName", "SetSessionName", ""},
    {"Send After Login", "text", "GetSendAfterLogin", "SetSendAfterLogin", ""},
    {"User Account", "text", "GetUserAccount", "SetUserAccount", ""},
    {"Initial Directory", "text", "GetInitialDirectory", "SetInitialDirectory", ""},
    {"Local Root", "text", "GetInitialLocalDirectory", "SetInitialLocalDirectory", ""},
    {"Use Proxy", "flag", "GetUseProxy", "SetUseProxy", "false"},
    {"Proxy Server Address", "text", "GetProxyHostName", "SetProxyHostName", ""},
    {"Proxy Port", "number", "GetProxyPort", "SetProxyPort", "0"},
    {"Proxy User", "text", "GetProxyUserName", "SetProxyUserName", ""},
    {"Proxy Password", "text", "GetProxyPassword", "SetProxyPassword", ""},
    {"Proxy Type", "ProxyType", "GetProxyType", "SetProxyType", "SOCKS4"},
    {"Local Last Directory", "text", "GetLocalLastDirectory", "SetLocalLastDirectory", ""},
    {"Remote Last Directory", "text", "GetRemoteLastDirectory", "SetRemoteLastDirectory", ""},
    {"Remote Path History", "list", "GetRemotePathHistory", "SetRemotePathHistory", ""},
    {"Local Path History", "list", "GetLocalPathHistory", "SetLocalPathHistory", ""},
    {"Remote Filter History", "list", "GetRemoteFilterHistory", "SetRemoteFilterHistory", ""},
    {"Local Filter History", "list", "GetLocalFilterHistory", "SetLocalFilterHistory", ""},
    {"Local Last Filter", "text", "GetLocalLastFilter", "SetLocalLastFilter", ""},
    {"Remote Last Filter", "text", "GetRemoteLastFilter", "SetRemoteLastFilter", ""},
    {"CWD Method", "number", "GetCWDMethod", "SetCWDMethod", "0"},
    {"Display Type", "number", "GetTreeDisplayType", "SetTreeDisplayType", "0"},
};

// A stored text of each value type other than the one a missing key reads as.
wxString SampleOf(const std::string& type, const std::string& key) {
  // Leading blanks, a backslash, a dollar sign and an equals sign: an accessor that trimmed,
  // escaped or expanded its text would give back something else.
  if (type == "text") return "  a\\b $HOME=x";
  if (type == "flag") return "false";
  // Display Type reads 2 and -1 as 0, so 42 would not come back from it; 1 does. The other number
  // keys take 42 unchanged.
  if (type == "number") return key == "Display Type" ? "1" : "42";
  // A stored list is the hexadecimal bytes of each element, joined by bars. 61 is "a", nothing
  // between the two bars is an empty element, and 62 is "b".
  if (type == "list") return "61||62";
  if (type == "AccountType") return "AccountTypeSFTP";
  if (type == "ProtocolType") return "FTPS - Implicit";
  if (type == "ServerType") return "HP3000/VeSoft Security";
  if (type == "TransferType") return "TransferTypeASCII";
  if (type == "FilterType") return "FilterTypeLocal";
  if (type == "KeyFormat") return "KeyFormatPutty";
  if (type == "AuthenticationType") return "AuthenticationTypePasswordPublicKey";
  if (type == "ProxyType") return "Windows (Internet Explorer)";
  // Reached by the rows whose type is empty, such as Account Name. The accessor test takes an
  // empty sample as a sign to skip the write.
  return wxString();
}

// A linear search by exact, case-sensitive key. The result points into kAccountKeys itself, so the
// caller doesn't own it; a key that is not in the table gives null.
const AccountKeyInfo* FindKey(const char* key) {
  for (size_t i = 0; i < kAccountKeyCount; ++i)
    if (wxString(kAccountKeys[i].key) == key) return &kAccountKeys[i];
  return nullptr;
}

// Builds an account from the map and reads the key through the table's own function, so the result
// is the getter's value in its text form. The key must be in the table and have a getter: neither
// pointer is checked before the call.
wxString ReadKey(const AccountMap& map, const char* key) {
  AccountFTP account(map);
  return FindKey(key)->read(account);
}

}  // namespace

TEST(AccountKeys, TableMatchesTheDocumentedKeys) {
  // Both counts are asserted before the loop because it indexes the two tables with the same
  // counter. Were one shorter, the loop would read past its end.
  ASSERT_EQ(kAccountKeyCount, 58u);
  ASSERT_EQ(sizeof kExpectedKeys / sizeof kExpectedKeys[0], 58u);
  std::set<wxString> keys;
  for (size_t i = 0; i < kAccountKeyCount; ++i) {
    const AccountKeyInfo& info = kAccountKeys[i];
    const KeyRow& row = kExpectedKeys[i];
    EXPECT_STREQ(info.key, row.key) << i;
    EXPECT_STREQ(info.type, row.type) << row.key;
    EXPECT_STREQ(info.getter, row.getter) << row.key;
    EXPECT_STREQ(info.setter, row.setter) << row.key;
    // A function pointer is there exactly when the row names an accessor. Account Deleted, for
    // example, has the getter IsDeleted and no setter, so its read must be set and its write must
    // be null.
    EXPECT_EQ(info.read != nullptr, row.getter[0] != 0) << row.key;
    EXPECT_EQ(info.write != nullptr, row.setter[0] != 0) << row.key;
    // insert reports false in its second member when the key is already in the set, which catches
    // a key listed twice.
    EXPECT_TRUE(keys.insert(info.key).second) << "twice: " << row.key;
  }
}

TEST(AccountKeys, EachAccessorReadsAndWritesItsOwnKey) {
  // Each row starts again from a map that holds nothing but the id, so what one setter stored
  // can't help the next row pass.
  const AccountMap bare = WithId("ID");
  for (const KeyRow& row : kExpectedKeys) {
    const AccountKeyInfo* info = FindKey(row.key);
    ASSERT_NE(info, nullptr) << row.key;
    if (row.missing) {
      AccountFTP account(bare);
      EXPECT_EQ(info->read(account), row.missing) << "missing " << row.key;
      // An empty stored value has to read like an absent one: both give the text in the row's
      // missing column.
      AccountMap emptyValue = bare;
      emptyValue[row.key] = "";
      EXPECT_EQ(ReadKey(emptyValue, row.key), row.missing) << "empty " << row.key;
    }
    const wxString sample = SampleOf(row.type, row.key);
    // The id key is left out because the bare map already holds it. Writing it would replace that
    // entry and leave one key in the map, not the two counted below.
    if (!info->write || sample.empty() || wxString(row.key) == kKeyAccountId) continue;
    AccountFTP account(bare);
    info->write(account, sample);
    AccountMap stored;
    account.GetConfig(stored);
    // The stored text is checked apart from the getter. A flag whose default is false would read
    // as "false" even if its setter had stored nothing, but here the absent key would show as an
    // empty text.
    EXPECT_EQ(stored[row.key], sample) << row.key;
    // Two entries are the id and the key just written. A third would mean that the setter touched
    // a neighbour's key.
    EXPECT_EQ(stored.size(), 2u) << row.key << " wrote another key";
    EXPECT_EQ(info->read(account), sample) << row.key;
  }
  // The read-only type key and the deletion mark.
  EXPECT_EQ(ReadKey(WithId("ID", {{"Account Type", "AccountTypeWebDAV"}}), "Account Type"), "AccountTypeWebDAV");
  // Type names are matched with their case, so the lower-case spelling is unknown and falls back
  // to FTP.
  EXPECT_EQ(ReadKey(WithId("ID", {{"Account Type", "accounttypesftp"}}), "Account Type"), "AccountTypeFTP");
  // The deletion mark follows a rule of its own: "0" reads as false here, while the ordinary flags
  // in the next test read "0" as true.
  EXPECT_EQ(ReadKey(WithId("ID", {{"Account Deleted", "yes"}}), "Account Deleted"), "true");
  EXPECT_EQ(ReadKey(WithId("ID", {{"Account Deleted", "0"}}), "Account Deleted"), "false");
}

// A flag is off when its text is "false" in either case and on for other text, even "no" and "0".
// An absent or empty value takes the key's default, which is true for Save Password and false for
// Use Proxy.
TEST(AccountKeys, FlagsReadFalseOnlyForFalseAndMissingFlagsTakeTheirDefault) {
  struct Case {
    const char* key;
    const char* stored;  // null: key absent
    bool expected;
  } cases[] = {
      {"Save Password", nullptr, true},  {"Save Password", "", true},     {"Save Password", "FALSE", false},
      {"Save Password", "false", false}, {"Save Password", "no", true},   {"Save Password", "0", true},
      {"Use Proxy", nullptr, false},     {"Use Proxy", "", false},        {"Use Proxy", "FALSE", false},
      {"Use Proxy", "no", true},         {"Use Proxy", "0", true},        {"Use Proxy", "True", true},
      {"Passive Mode", nullptr, true},   {"Override Passive", nullptr, false},
      {"No Password", nullptr, false},   {"No Password", "no", true},
  };
  for (const Case& c : cases) {
    AccountMap map = WithId("ID");
    // A null leaves the key out of the map, while "" stores an empty value. The two are separate
    // cases although they read alike.
    if (c.stored) map[c.key] = c.stored;
    EXPECT_EQ(ReadKey(map, c.key), c.expected ? "true" : "false") << c.key << "=" << (c.stored ? c.stored : "<absent>");
  }
}

// Leading whitespace and a sign are accepted and text after the digits is dropped, so " 21x" gives
// 21. Text that doesn't begin with a number gives the default, and 99999999999, too large for an
// int, gives 0 instead of a cut-off value. Connection Limit turns anything below 1 into 1, and
// Display Type turns 2 and -1 into 0.
TEST(AccountKeys, NumbersReadTheLeadingNumberWithinTheirRange) {
  struct Case {
    const char* key;
    const char* stored;
    int expected;
  } cases[] = {
      {"Port", " 21x", 21},         {"Port", "x21", 0},          {"Port", "", 0},
      {"Port", "-5", -5},           {"Port", "+7", 7},           {"Port", "99999999999", 0},
      {"Connection Limit", nullptr, 1}, {"Connection Limit", "0", 1}, {"Connection Limit", "-3", 1},
      {"Connection Limit", "many", 1},  {"Connection Limit", "4", 4},
      {"Display Type", "2", 0},     {"Display Type", "-1", 0},   {"Display Type", "1", 1},
      {"Display Type", nullptr, 0}, {"Proxy Port", "1080", 1080}, {"CWD Method", "\t1", 1},
  };
  for (const Case& c : cases) {
    AccountMap map = WithId("ID");
    if (c.stored) map[c.key] = c.stored;
    EXPECT_EQ(ReadKey(map, c.key), wxString::Format("%d", c.expected)) << c.key << "=" << (c.stored ? c.stored : "");
  }
}

TEST(AccountKeys, EnumerationsAndListsThroughTheTypedAccessors) {
  // The server type name must match with its case: "unix" is unknown and reads as Auto, while
  // "UNIX" set below is found.
  AccountFTP account(WithId("ID", {{"Server Type", "unix"}}));
  EXPECT_EQ(account.GetServerType(), ServerTypeAuto);
  account.SetServerType("UNIX");
  EXPECT_EQ(account.GetServerType(), ServerTypeUNIX);
  // A number outside the enumeration is stored under the name of the default, so the text read
  // back is "Auto". SetProtocol, further down, stores an empty text in the same situation.
  account.SetServerType(static_cast<ServerType>(99));
  wxString text;
  account.GetConfigValue("Server Type", text);
  EXPECT_EQ(text, "Auto");

  account.SetProtocol(static_cast<ProtocolType>(99));  // outside the table: stored empty
  // GetConfigValue answers false for a key whose value is empty, and the typed getter then falls
  // back to FTP.
  EXPECT_FALSE(account.GetConfigValue("Protocol", text));
  EXPECT_EQ(account.GetProtocol(), ProtocolTypeFTP);
  account.SetProtocol(ProtocolTypeSFTP);
  account.GetConfigValue("Protocol", text);
  EXPECT_EQ(text, "SFTP");
  account.SetProtocol("ftp");  // stored unchecked, reads as missing
  EXPECT_EQ(account.GetProtocol(), ProtocolTypeFTP);

  account.SetPort(8021);
  account.GetConfigValue("Port", text);
  EXPECT_EQ(text, "8021");
  account.SetUseProxy("true");  // the text setter, not the flag one
  account.GetConfigValue("Use Proxy", text);
  EXPECT_EQ(text, "true");
  account.SetUseProxy(false);
  account.GetConfigValue("Use Proxy", text);
  EXPECT_EQ(text, "false");

  wxArrayString three;
  // The empty element stands in the middle to show that it survives both ways: the list is stored
  // as "61||62" and comes back with three elements.
  three.push_back("a");
  three.push_back("");
  three.push_back("b");
  account.SetRemotePathHistory(three);
  account.GetConfigValue("Remote Path History", text);
  EXPECT_EQ(text, "61||62");
  EXPECT_EQ(account.GetRemotePathHistory(), three);
  // An empty element at the end is lost on the way: two elements go in and one comes back. Code
  // that counts on the length of a history must not rely on a trailing empty entry.
  wxArrayString trailingEmpty;
  trailingEmpty.push_back("a");
  trailingEmpty.push_back("");
  account.SetRemoteFilterHistory(trailingEmpty);
  ASSERT_EQ(account.GetRemoteFilterHistory().size(), 1u);
  EXPECT_EQ(account.GetRemoteFilterHistory()[0], "a");
  EXPECT_TRUE(account.GetLocalPathHistory().empty());
}

TEST(AccountRecord, IdsAndMaps) {
  const AccountMap noId = {{"Account Name", "n"}};
  // Two accounts made from the same map without an id must each get an id of their own, and the
  // generated id is also written into the account's map, as the lookup below shows.
  AccountFTP first(noId), second(noId);
  EXPECT_TRUE(IsGeneratedId(first.GetAccountId())) << first.GetAccountId();
  EXPECT_NE(first.GetAccountId(), second.GetAccountId());
  wxString stored;
  EXPECT_TRUE(first.GetConfigValue(kKeyAccountId, stored));
  EXPECT_EQ(stored, first.GetAccountId());
  // An empty id in the map counts as none, so one is generated here as well.
  AccountFTP emptyId(WithId(""));
  EXPECT_TRUE(IsGeneratedId(emptyId.GetAccountId()));

  const AccountMap other = WithId("MAP-ID", {{"Port", "21"}});
  // The id given to the constructor and the id in the map are held apart: the account answers
  // EXPLICIT, while its map keeps MAP-ID.
  AccountFTP explicitId("EXPLICIT", other);
  EXPECT_EQ(explicitId.GetAccountId(), "EXPLICIT");
  // The leftover entry shows that GetConfig replaces the target map and doesn't merge into it.
  AccountMap out = {{"junk", "x"}};
  explicitId.GetConfig(out);
  EXPECT_EQ(out, other);
  // Renaming the account changes the id it answers with, not the one in its map, which still
  // equals the original.
  explicitId.SetAccountId("NEW");
  explicitId.GetConfig(out);
  EXPECT_EQ(out, other);

  // The new map replaces the old options, but it brings no id, so the one already in the account's
  // map is kept. It is MAP-ID that stays, not the NEW set a moment ago.
  explicitId.SetConfig({{"Port", "22"}});
  explicitId.GetConfig(out);
  EXPECT_EQ(out, WithId("MAP-ID", {{"Port", "22"}}));
  // An empty value still creates the entry, although GetConfigValue reports false for it and
  // empties the output text.
  explicitId.SetConfigValue("Session Name", "");
  explicitId.GetConfig(out);
  EXPECT_EQ(out.count("Session Name"), 1u);
  EXPECT_FALSE(explicitId.GetConfigValue("Session Name", stored));
  EXPECT_EQ(stored, "");

  AccountMap copy = {{"x", "y"}};
  // Both copy functions take the source first and replace the target, so copying from an empty map
  // empties it.
  CopyOptions(other, copy);
  EXPECT_EQ(copy, other);
  CopyConfig({}, copy);
  EXPECT_TRUE(copy.empty());
}

TEST(AccountRecord, FactoryTypesAndFolders) {
  for (const AccountMap& map : {AccountMap{{"Account Type", "AccountTypeWebDAV"}}, AccountMap{}}) {
    // The factory gives an AccountFTP whatever the map's type says, even for an empty map. The
    // caller owns the object, hence the unique_ptr.
    std::unique_ptr<Account> account(AccountFactory(map));
    ASSERT_NE(dynamic_cast<AccountFTP*>(account.get()), nullptr);
  }
  const std::pair<const char*, AccountType> types[] = {
      {"AccountTypeFTP", AccountTypeFTP},   {"AccountTypeSFTP", AccountTypeSFTP},
      {"AccountTypeWebDAV", AccountTypeWebDAV}, {"AccountTypeS3", AccountTypeS3},
      {"accounttypesftp", AccountTypeFTP},  {"", AccountTypeFTP}, {"SFTP", AccountTypeFTP}};
  for (const auto& t : types) EXPECT_EQ(GetAccountType(t.first), t.second) << t.first;
  // Of the values 0 to 7, just 3 and 6 count as folders.
  for (int type = 0; type <= 7; ++type)
    EXPECT_EQ(IsTypeDir(static_cast<FileItemType>(type)), type == 3 || type == 6) << type;
}

TEST(AccountRecord, UrlsFromTheAccount) {
  AccountFTP sftp(WithId("A", {{"Account Type", "AccountTypeSFTP"}}));
  // The port is written even where it is the usual one for the protocol, and the home path "~"
  // becomes "/~/" after it.
  EXPECT_EQ(BuildURL(&sftp, "h", 22, "~", true), "sftp://h:22/~/");
  AccountFTP mvs(WithId("B", {{"Account Type", "AccountTypeFTP"}, {"Server Type", "MVS"}}));
  // For an MVS server the path is left out and the URL ends at the port.
  EXPECT_EQ(BuildURL(&mvs, "h", 21, "/pub/a.txt", true), "ftp://h:21");
  AccountFTP unix(WithId("C", {{"Server Type", "UNIX"}}));  // no type: FTP
  // The double slash is expected: one parts the host from the path, the other is the first
  // character of the absolute path.
  EXPECT_EQ(BuildURL(&unix, "h", 21, "/pub/a.txt", false), "ftp://h:21//pub/a.txt");
  AccountFTP webdav(WithId("D", {{"Account Type", "AccountTypeWebDAV"}}));
  // An account type without a URL form and a null account both give an empty text.
  EXPECT_EQ(BuildURL(&webdav, "h", 21, "/x", false), "");
  EXPECT_EQ(BuildURL(static_cast<const AccountFTP*>(nullptr), "h", 21, "/x", false), "");
}

TEST(AccountListTest, InsertRemoveClearAndLookups) {
  AccountList list;
  EXPECT_FALSE(list.HasChanges());
  list.Insert(WithId("A", {{"Port", "21"}, {"Old", "x"}}));
  list.Insert(WithId("A", {{"Port", "22"}}));  // replaces the whole map
  ASSERT_NE(list.GetAccountDataPtr("A"), nullptr);
  EXPECT_EQ(*list.GetAccountDataPtr("A"), WithId("A", {{"Port", "22"}}));
  list.Insert(AccountMap{{"Port", "1"}});  // no id: ignored
  EXPECT_EQ(list.GetCount(), 1u);
  list.Insert(WithId(""));  // an empty id is an id
  EXPECT_TRUE(list.Find(""));

  EXPECT_TRUE(list.Remove("A"));
  EXPECT_FALSE(list.Remove("A"));
  EXPECT_FALSE(list.Remove("nobody"));
  list.Insert(WithId("A"));
  // Putting an account back does not take its id out of the removed set. After remove and insert,
  // "A" stands in both sets, so a reader of the records must allow for an id in each.
  EXPECT_EQ(list.GetRemovedIds(), (std::set<wxString>{"A"}));
  EXPECT_EQ(list.GetChangedIds(), (std::set<wxString>{"A", ""}));

  // The copy has its own accounts: clearing it leaves "A" in the list it came from.
  AccountList copy(list);
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0u);
  EXPECT_TRUE(copy.HasChanges());
  EXPECT_TRUE(list.Find("A"));

  EXPECT_EQ(list.GetAccountDataPtr("B"), nullptr);
  EXPECT_FALSE(list.Find("B"));
  // GetAccountData creates an empty entry for an unknown id, as the Find after it shows, while
  // GetAccountDataPtr and Find leave the list as it was. The entry made this way isn't recorded as
  // a change.
  EXPECT_TRUE(list.GetAccountData("B").empty());
  EXPECT_TRUE(list.Find("B"));
  EXPECT_EQ(list.GetChangedIds().count("B"), 0u);

  // Objects: new on every call; ids generated for a map without one.
  list.GetAccountData("B")["Account Name"] = "Bee";
  // The caller owns what GetAccount returns. The map of "B" holds no id, so each object generates
  // one, which is why the two ids differ.
  std::unique_ptr<Account> b1(list.GetAccount("B")), b2(list.GetAccount("B"));
  ASSERT_TRUE(b1 && b2);
  EXPECT_NE(b1.get(), b2.get());
  EXPECT_NE(b1->GetAccountId(), b2->GetAccountId());
  EXPECT_EQ(list.GetAccount("none"), nullptr);
  // Update takes the id from the map: an object made for "B" is stored under its new id.
  list.Update(b1.get());
  EXPECT_TRUE(list.Find(b1->GetAccountId()));
  // Removing by object goes by the object's id. That of b2 was generated and never stored in the
  // list, so there is nothing to remove.
  EXPECT_TRUE(list.Remove(b2.get()) == false);

  // The names are added to the map passed in; an entry that was there before stays.
  std::map<wxString, wxString> names = {{"kept", "K"}};
  list.GetAccountNameMap(names);
  EXPECT_EQ(names["B"], "Bee");
  EXPECT_EQ(names["A"], "");
  EXPECT_EQ(names["kept"], "K");

  AccountList assigned;
  assigned = list;
  EXPECT_EQ(assigned.GetRemovedIds(), list.GetRemovedIds());
  // A list built from a ready map starts without change records, unlike one filled through Insert.
  AccountList fromMap(AccountMapById{{"Z", WithId("Z")}});
  EXPECT_FALSE(fromMap.HasChanges());
  // Swap exchanges the change records along with the accounts: fromMap now reports changes and
  // assigned holds "Z".
  fromMap.Swap(assigned);
  EXPECT_TRUE(fromMap.HasChanges());
  EXPECT_TRUE(assigned.Find("Z"));
}

TEST(AccountListTest, SortedByNameInCodeUnitOrder) {
  const std::map<wxString, wxString> names = {{"1", "Zeta"}, {"2", "alpha"}, {"3", "Beta"}, {"4", "B"}};
  // Capitals sort before small letters because the comparison is by code unit: B is 0x42, Z is
  // 0x5A and a is 0x61. "B" comes before "Beta" as its prefix. Each pair keeps the account id in
  // first and the name in second.
  const AccountNameVector sorted = AccountList::GetSortedVector(names);
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_EQ(sorted[0].second, "B");
  EXPECT_EQ(sorted[1].second, "Beta");
  EXPECT_EQ(sorted[2].second, "Zeta");
  EXPECT_EQ(sorted[3].second, "alpha");
  EXPECT_EQ(sorted[3].first, "2");
  EXPECT_TRUE(AccountList::GetSortedVector({}).empty());
}

TEST(AccountListTest, EventRecords) {
  AccountEventData data(AccountEventData::AccountValueChanged);
  data.accountId = "A";
  data.key = "Display Type";
  data.value = "1";
  AccountList list;
  list.Insert(WithId("A"));
  data.SetAccountList(list);
  // Copying the record carries the kind, the id, the key and the value, but not the account list:
  // the copy's list is empty while the original still finds "A". A receiver that works on a copy
  // can't read the accounts from it.
  AccountEventData copy(data);
  EXPECT_EQ(copy.kind, 11001);
  EXPECT_EQ(copy.accountId, "A");
  EXPECT_EQ(copy.key, "Display Type");
  EXPECT_EQ(copy.value, "1");
  EXPECT_EQ(copy.GetAccountList().GetCount(), 0u);
  EXPECT_TRUE(data.GetAccountList().Find("A"));
  StringEventData text("ID");
  EXPECT_EQ(text.text, "ID");
}
