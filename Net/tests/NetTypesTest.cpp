// Stored text forms of the network value types, the directory-entry line and its ordering.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NetRecords.h"
#include "NetTypes.h"
#include "QmTest.h"
#include "korHelpers.h"

using namespace kor;

namespace {

// Each row is checked in both directions. The text given to FromString is the one ToString just
// wrote, so a row passes only if the pair agrees with each other as well as with the row. E needs
// an overload of both functions.
template <typename E>
void ExpectRoundTrip(const std::vector<std::pair<E, const char*>>& rows) {
  for (const auto& row : rows) {
    // A start text that matches no row, so a ToString that writes nothing fails the comparison
    // below.
    wxString text = "unchanged";
    ToString(row.first, text);
    EXPECT_EQ(text, wxString(row.second)) << static_cast<int>(row.first);
    // Starts from a value meant to match no row, so a FromString that leaves its target alone is
    // noticed.
    E back = static_cast<E>(-99);
    FromString(back, text);
    EXPECT_EQ(back, row.first) << row.second;
  }
}

}  // namespace

TEST(NetTypes, EveryEnumerationRoundTrips) {
  // The enumeration is named in each call because a braced list gives the compiler nothing to
  // deduce E from.
  ExpectRoundTrip<AccountType>({{AccountTypeFTP, "AccountTypeFTP"},
                                {AccountTypeFTPS, "AccountTypeFTPS"},
                                {AccountTypeSFTP, "AccountTypeSFTP"},
                                {AccountTypeS3, "AccountTypeS3"},
                                {AccountTypeGoogleDocs, "AccountTypeGoogleDocs"},
                                {AccountTypeWebDAV, "AccountTypeWebDAV"}});
  // Here the stored texts differ from the enumerator names, with blanks and signs in them.
  // Renaming an enumerator must therefore leave its text as it is, or text stored earlier no
  // longer reads back.
  ExpectRoundTrip<ProtocolType>({{ProtocolTypeFTP, "FTP"},
                                 {ProtocolTypeFTPSControlOnly, "FTPS - Control Only"},
                                 {ProtocolTypeFTPSControlData, "FTPS - Control + Data"},
                                 {ProtocolTypeFTPSImplicit, "FTPS - Implicit"},
                                 {ProtocolTypeSFTP, "SFTP"},
                                 {ProtocolTypeS3, "S3"},
                                 {ProtocolTypeGoogleDocs, "Google Docs"},
                                 {ProtocolTypeWebDAV, "WebDAV"}});
  ExpectRoundTrip<ServerType>({{ServerTypeAuto, "Auto"},
                               {ServerTypeAIX, "AIX"},
                               {ServerTypeAS400, "AS400"},
                               {ServerTypeBS2000, "BS2000"},
                               {ServerTypeFileNameOnly, "File Name Only"},
                               {ServerTypeHP3000MPE, "HP3000 MPE"},
                               {ServerTypeHP3000VeSoft, "HP3000/VeSoft Security"},
                               {ServerTypeMVS, "MVS"},
                               {ServerTypeOpenVMS, "OpenVMS"},
                               {ServerTypeOS9000, "OS9000"},
                               {ServerTypeStratusVOS, "Stratus VOS"},
                               {ServerTypeTandemGuardian, "Tandem Guardian"},
                               {ServerTypeTandemOSS, "Tandem OSS"},
                               {ServerTypeUNIX, "UNIX"},
                               {ServerTypeVShell, "VShell"},
                               {ServerTypeMLSD, "MLSD"}});
  ExpectRoundTrip<TransferType>({{TransferTypeBinary, "TransferTypeBinary"}, {TransferTypeASCII, "TransferTypeASCII"}});
  ExpectRoundTrip<FilterType>({{FilterTypeRemote, "FilterTypeRemote"}, {FilterTypeLocal, "FilterTypeLocal"}});
  ExpectRoundTrip<KeyFormat>({{KeyFormatOpenSSH, "KeyFormatOpenSSH"}, {KeyFormatPutty, "KeyFormatPutty"}});
  ExpectRoundTrip<AuthenticationType>({{AuthenticationTypePassword, "AuthenticationTypePassword"},
                                       {AuthenticationTypePublicKey, "AuthenticationTypePublicKey"},
                                       {AuthenticationTypePasswordPublicKey, "AuthenticationTypePasswordPublicKey"}});
  ExpectRoundTrip<ProxyType>({{ProxyTypeSOCKS4, "SOCKS4"},
                              {ProxyTypeSOCKS4A, "SOCKS4A"},
                              {ProxyTypeSOCKS5, "SOCKS5"},
                              {ProxyTypeHTTP, "HTTP"},
                              {ProxyTypeRelay, "Relay"},
                              {ProxyTypeFTPUser, "FTP USER"},
                              {ProxyTypeFTPSite, "FTP SITE"},
                              {ProxyTypeFTPOpen, "FTP OPEN"},
                              {ProxyTypeWindows, "Windows (Internet Explorer)"}});
  ExpectRoundTrip<FileItemType>({{FileItemTypeAccount, "FileItemTypeAccount"},
                                 {FileItemTypeUpDir, "FileItemTypeUpDir"},
                                 {FileItemTypeStatus, "FileItemTypeStatus"},
                                 {FileItemTypeDirectory, "FileItemTypeDirectory"},
                                 {FileItemTypeLink, "FileItemTypeLink"},
                                 {FileItemTypeLinkFile, "FileItemTypeLinkFile"},
                                 {FileItemTypeLinkDirectory, "FileItemTypeLinkDirectory"},
                                 {FileItemTypeFile, "FileItemTypeFile"}});
}

// Two policies for unknown input are pinned here. Server type and key format fall back to a
// default, Auto and OpenSSH, while protocol and file item type return false and leave the target
// as it was. A caller of the first kind gets no sign that the text was unknown.
TEST(NetTypes, UnknownTextsAndValues) {
  // MVS is neither the expected result nor the default, so ending at Auto shows that the fallback
  // was really assigned. It is set again before the empty text for the same reason.
  ServerType server = ServerTypeMVS;
  FromString(server, "unix");  // wrong case: no server type
  EXPECT_EQ(server, ServerTypeAuto);
  server = ServerTypeMVS;
  FromString(server, "");
  EXPECT_EQ(server, ServerTypeAuto);

  wxString text = "x";
  // The round trip above has sixteen server types, so 16 is tried as a value past the last one and
  // -1 as a value before the first. Both are written as the default's text.
  ToString(static_cast<ServerType>(16), text);
  EXPECT_EQ(text, "Auto");
  ToString(static_cast<ServerType>(-1), text);
  EXPECT_EQ(text, "Auto");

  ProtocolType protocol = ProtocolTypeSFTP;
  EXPECT_FALSE(FromString(protocol, "ftp"));
  EXPECT_EQ(protocol, ProtocolTypeSFTP);
  // An unknown protocol value leaves the output text untouched, where an unknown server type
  // overwrites it with "Auto". A caller that reuses a string keeps its old content here.
  text = "kept";
  ToString(static_cast<ProtocolType>(8), text);
  EXPECT_EQ(text, "kept");

  KeyFormat format = KeyFormatPutty;
  FromString(format, "keyformatputty");
  EXPECT_EQ(format, KeyFormatOpenSSH);
  // Back to Putty by its exact text, so that the fallback to OpenSSH in the next call shows as a
  // change.
  FromString(format, "KeyFormatPutty");
  EXPECT_EQ(format, KeyFormatPutty);
  FromString(format, "anything");
  EXPECT_EQ(format, KeyFormatOpenSSH);

  FileItemType type = FileItemTypeLink;
  EXPECT_FALSE(FromString(type, "FileItemTypeFolder"));
  EXPECT_EQ(type, FileItemTypeLink);

  // Only the whole text matches a row: no prefix, no longer text, no blank around it, and no
  // character beyond ASCII that shares its low byte with the row's letter (U+0153 and "S").
  const wxString nearMisses[] = {"SFT", "SFTPS", " SFTP", "SFTP ", "sFTP", wxString(wxUniChar(0x153)) + "FTP",
                                 wxString("SFTP").Left(3) + wxUniChar(0x150), "FTPS - Control", ""};
  // The second character beyond ASCII is U+0150: its low byte is 0x50, the code of "P", so cutting
  // characters down to bytes would turn "SFT" plus that character into "SFTP" and wrongly match.
  for (const wxString& near : nearMisses) {
    // Set anew for each text, so one wrong match can't carry over into the check of the next text.
    protocol = ProtocolTypeWebDAV;
    EXPECT_FALSE(FromString(protocol, near)) << near;
    EXPECT_EQ(protocol, ProtocolTypeWebDAV) << near;
  }
}

TEST(NetTypes, BooleansAndIntegers) {
  // Only the word "false", in upper, lower or mixed case, reads as false. Everything else reads as
  // true, including the empty text, "0", "no" and "false " with a blank after it.
  struct BoolCase {
    const char* text;
    bool value;
  } bools[] = {{"false", false}, {"FALSE", false}, {"False", false}, {"", true},
               {"0", true},      {"no", true},      {"true", true},   {"false ", true}};
  for (const BoolCase& c : bools) {
    // Starts from the opposite of the expected value, so each row passes only if FromString
    // assigns.
    bool value = !c.value;
    FromString(value, c.text);
    EXPECT_EQ(value, c.value) << "'" << c.text << "'";
  }
  wxString text;
  ToString(true, text);
  EXPECT_EQ(text, "true");
  ToString(false, text);
  EXPECT_EQ(text, "false");

  // The whole text must be a decimal number within the range of int, with an optional sign. For
  // refused rows the value column holds 55, the number the variable starts with, because a failed
  // read must not change it. The lowest int is written as -2147483647 - 1 since 2147483648 itself
  // doesn't fit an int.
  struct IntCase {
    const char* text;
    bool ok;
    int value;
  } ints[] = {{"0", true, 0},
              {"-17", true, -17},
              {"+8", true, 8},
              {"2147483647", true, 2147483647},
              {"-2147483648", true, -2147483647 - 1},
              {"2147483648", false, 55},
              {"-2147483649", false, 55},
              {"99999999999999999999", false, 55},
              {"12x", false, 55},
              {"", false, 55},
              {" 5", false, 55},
              {"5 ", false, 55},
              {"0x10", false, 55},
              {"-", false, 55}};
  for (const IntCase& c : ints) {
    int value = 55;
    EXPECT_EQ(FromString(value, c.text), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  ToString(-42, text);
  EXPECT_EQ(text, "-42");
}

TEST(NetTypes, CommandsMapToTheirEventIds) {
  // The position in this table is the command's number, so command 13 gives 13012. Inserting a
  // command in the middle of the enumeration shifts all later rows. 13002 stands at several
  // positions and is also the answer for numbers outside 0 to 23, as the two checks after the loop
  // show.
  const int expected[] = {13002, 13027, 13000, 13001, 13002, 13002, 13002, 13003, 13004, 13005, 13006, 13007,
                          13008, 13012, 13010, 13009, 13011, 13013, 13018, 13019, 13020, 13021, 13002, 13025};
  for (int command = 0; command < 24; ++command) {
    EXPECT_EQ(NetCmdToNetId(static_cast<NetCommand>(command)), expected[command]) << command;
  }
  EXPECT_EQ(NetCmdToNetId(static_cast<NetCommand>(24)), 13002);
  EXPECT_EQ(NetCmdToNetId(static_cast<NetCommand>(-1)), 13002);
}

TEST(NetTypes, StringListsKeepTheirItems) {
  // Each item is written as hex, "a" as 61, with a bar between items, so a bar inside an item
  // can't be taken for a separator. The readBack column is separate from items because empty items
  // at the end don't all survive: {"", ""} is written as "|" and comes back as one empty item.
  struct Case {
    std::vector<wxString> items;
    const char* text;
    std::vector<wxString> readBack;
  } cases[] = {
      {{"a", "", "b"}, "61||62", {"a", "", "b"}},  // a middle empty item stays
      {{"a", ""}, "61|", {"a"}},                    // a last empty item is lost
      {{""}, "", {}},                               // one empty item: empty text, empty list
      {{"", ""}, "|", {""}},                        // two empty items: "|", one empty item
      {{}, "", {}},
  };
  for (const Case& c : cases) {
    NetStringList list(c.items.begin(), c.items.end());
    wxString text = "old";
    ToString(list, text);
    EXPECT_EQ(text, c.text);
    // The list starts with an item of its own, so the check also shows that FromString replaces
    // the content and doesn't append to it, even when the text is empty.
    NetStringList back = {"stale"};
    FromString(back, text);
    EXPECT_EQ(std::vector<wxString>(back.begin(), back.end()), c.readBack) << c.text;
  }
}

namespace {

// An item whose values mostly differ from the defaults, so a field that is skipped or swapped
// while writing or reading is seen in the comparisons.
FileItem SampleItem() {
  FileItem item;
  // The name holds the field separator, a line break, a two-byte and a four-byte UTF-8 character.
  // Written as plain text, the bar would split the field and the line break would split the line.
  item.name = wxString::FromUTF8("na|me\n\xC3\xA9\xF0\x9F\x98\x80");
  item.dateText = "12/01/2026";
  item.typeText = "File";
  item.accountId = "ACC-1";
  item.localDir = "/tmp/d";
  item.localPath = "/tmp/d/x";
  item.remoteDir = "/pub";
  item.remotePath = "/pub/x";
  item.reservedText = "r";
  item.operationId = "op";
  // Negative and beyond 32 bits, so a size passed through a 32-bit integer would come back
  // changed.
  item.size = -5000000000LL;
  item.permissions = 755;
  item.modified = wxDateTime(17, wxDateTime::Dec, 2026, 3, 4, 5);
  item.type = FileItemTypeLinkDirectory;
  item.newFolder = true;
  item.done = true;
  // This flag is true in a default item, as the default line further down shows in its field 20,
  // so false is the value that proves it is stored.
  item.reservedFlagC = false;
  item.checksum = "abc123";
  return item;
}

// Splits at every bar and keeps empty fields, so a line with n bars gives n + 1 fields: "a||"
// gives "a", "" and "". An empty line gives one empty field.
std::vector<wxString> Fields(const wxString& line) {
  std::vector<wxString> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    // Without a further bar the length is npos, which makes Mid take the rest of the line as the
    // last field.
    fields.push_back(line.Mid(start, bar == wxString::npos ? wxString::npos : bar - start));
    if (bar == wxString::npos) break;
    start = bar + 1;
  }
  return fields;
}

}  // namespace

TEST(NetFileItem, LineHasTwentyTwoFieldsAndReadsBack) {
  const FileItem item = SampleItem();
  wxString line;
  ToString(item, line);
  const std::vector<wxString> fields = Fields(line);
  // Stops the test on a wrong count, because the checks below index the fields up to number 20.
  ASSERT_EQ(fields.size(), 22u) << line;
  // The account id is stored as it is, while the name in field 2 and the date in field 12 are hex.
  // The date is ISO text inside the hex, without a zone.
  EXPECT_EQ(fields[0], "ACC-1");
  EXPECT_EQ(fields[10], "-5000000000");
  EXPECT_EQ(fields[11], "755");
  EXPECT_EQ(kor::FromHexString(fields[12]), "2026-12-17T03:04:05");
  EXPECT_EQ(fields[13], "FileItemTypeLinkDirectory");
  // The seven flags take fields 14 to 20 in a fixed order.
  const char* flags[] = {"false", "true", "false", "true", "false", "false", "false"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fields[14 + i], flags[i]) << i;

  // The hex fields are the UTF-8 bytes as xxd prints them.
  const std::string dir = qmtest::MakeTempDir("hex");
  qmtest::WriteFile(dir + "/name", std::string(item.name.utf8_str().data()));
  // Plain output in upper case with 256 bytes to a line. The name is 12 bytes, so its 24 digits
  // stay on one line, and the line break that xxd adds is why one is appended to the field before
  // comparing. The test needs xxd on the machine.
  qmtest::RunResult xxd = qmtest::Run({"xxd", "-p", "-u", "-c", "256", dir + "/name"});
  ASSERT_EQ(xxd.exitCode, 0);
  EXPECT_EQ(fields[2] + "\n", wxString(xxd.out));

  FileItem back;
  ASSERT_TRUE(FromString(back, line));
  EXPECT_EQ(back.name, item.name);
  EXPECT_EQ(back.remotePath, item.remotePath);
  EXPECT_EQ(back.size, item.size);
  EXPECT_EQ(back.permissions, 755);
  EXPECT_TRUE(back.modified.IsEqualTo(item.modified));
  EXPECT_EQ(back.type, FileItemTypeLinkDirectory);
  EXPECT_TRUE(back.newFolder);
  EXPECT_FALSE(back.reservedFlagC);
  EXPECT_EQ(back.checksum, "abc123");
  wxString again;
  ToString(back, again);
  EXPECT_EQ(again, line);  // written, read and written again: the same bytes
}

TEST(NetFileItem, DefaultsEmptyAccountAndShortLines) {
  FileItem defaults;
  wxString line;
  ToString(defaults, line);
  // The whole default line is pinned: 21 bars for 22 fields, with zero size and permissions, an
  // empty date, and true for the last flag.
  EXPECT_EQ(line, "||||||||||0|0||FileItemTypeFile|false|false|false|false|false|false|true|");

  FileItem item = SampleItem();
  item.accountId.clear();
  ToString(item, line);
  // An empty account still takes its place as the first field. If the leading bar were dropped or
  // skipped, every later field would be read one place too early.
  EXPECT_TRUE(line.StartsWith("|"));
  FileItem back;
  FromString(back, line);
  EXPECT_TRUE(back.accountId.empty());
  EXPECT_EQ(back.name, item.name);
  EXPECT_EQ(back.checksum, item.checksum);

  // Ten fields set only the first ten.
  FileItem target = SampleItem();
  target.size = 9;
  // The bars are counted to place the last text in field 9: account, remote path and name are
  // fields 0 to 2, the seven bars leave 3 to 8 empty, and "o" follows. An empty field that is
  // present clears the old value, as dateText shows, while a field missing from the line keeps it,
  // as size 9 and the checksum show.
  const wxString ten = "A|" + kor::ToHexString("/r") + "|" + kor::ToHexString("n") + "|||||||" + kor::ToHexString("o");
  FromString(target, ten);
  EXPECT_EQ(target.accountId, "A");
  EXPECT_EQ(target.remotePath, "/r");
  EXPECT_EQ(target.name, "n");
  EXPECT_TRUE(target.dateText.empty());
  EXPECT_EQ(target.operationId, "o");
  EXPECT_EQ(target.size, 9);
  EXPECT_EQ(target.type, FileItemTypeLinkDirectory);
  EXPECT_EQ(target.checksum, "abc123");
  EXPECT_TRUE(target.modified.IsValid());

  // Size and permissions from their leading digits; a broken date leaves the date.
  FileItem parsed = SampleItem();
  const wxDateTime before = parsed.modified;
  // Ten bars put "12abc" into field 10, the size, and "x" into field 11, the permissions. They
  // read as 12 and 0: no leading digit means zero, not the old 755. The date has a trailing Z that
  // the written form lacks.
  FromString(parsed, "||||||||||12abc|x|" + kor::ToHexString("2026-01-01T00:00:00Z"));
  EXPECT_EQ(parsed.size, 12);
  EXPECT_EQ(parsed.permissions, 0);
  EXPECT_TRUE(parsed.modified.IsEqualTo(before));
}

TEST(NetFileItem, CopiesAreIndependentTrees) {
  FileItem root;
  root.name = "root";
  FileItem child;
  child.name = "child";
  FileItem grandchild;
  grandchild.name = "grand";
  child.children.push_back(grandchild);
  root.children.push_back(child);
  FileItem copy = root;
  // The change is made at the deepest level, so a copy that shared the children at any level would
  // alter root as well.
  copy.children.front().children.front().name = "changed";
  EXPECT_EQ(root.children.front().children.front().name, "grand");
}

TEST(NetEventRecord, DefaultsAndSwap) {
  NetEventData a;
  EXPECT_EQ(a.command, NetCmdIdle);
  EXPECT_EQ(a.itemType, FileItemTypeFile);
  EXPECT_FALSE(a.success);
  EXPECT_EQ(a.bytesTotal, 0);
  EXPECT_EQ(a.bytesDone, 0);
  EXPECT_EQ(a.userData.pointer, nullptr);

  a.requesterId = "req";
  a.items.push_back(SampleItem());
  a.userData.text = "user";
  NetEventData b;
  b.message = "m";
  b.success = true;
  // The swap must exchange everything, the item list and user data included. A second swap has to
  // bring both records back to where they began.
  a.Swap(b);
  EXPECT_EQ(b.requesterId, "req");
  EXPECT_EQ(a.message, "m");
  EXPECT_TRUE(a.success);
  a.Swap(b);
  EXPECT_EQ(a.requesterId, "req");
  EXPECT_EQ(a.items.size(), 1u);
  EXPECT_EQ(a.userData.text, "user");
  EXPECT_EQ(b.message, "m");
  // Swapping a record with itself must not empty it.
  a.Swap(a);
  EXPECT_EQ(a.requesterId, "req");

  NetEventData copy(a);
  copy.items.front().name = "other";
  EXPECT_NE(a.items.front().name, "other");
}

TEST(NetFileItem, SortingGroupsByTypeFirst) {
  FileItem up, dirB, fileA;
  up.type = FileItemTypeUpDir;
  up.name = "..";
  dirB.type = FileItemTypeDirectory;
  dirB.name = "b";
  fileA.type = FileItemTypeFile;
  fileA.name = "a";
  for (FileItemSortType order : {FileItemSortNameAscending, FileItemSortNameDescending}) {
    // The input is the reverse of the expected order. The file is named "a" and the directory "b",
    // so sorting by name alone would put the file first in ascending order. Descending order turns
    // names around only within a group, never the groups.
    std::vector<FileItem> items = {fileA, dirB, up};
    std::stable_sort(items.begin(), items.end(), FileItemSortFunctor(order));
    EXPECT_EQ(items[0].name, "..");
    EXPECT_EQ(items[1].name, "b");
    EXPECT_EQ(items[2].name, "a");
  }

  // An item without a valid date counts as older than any dated one: first in ascending order,
  // last in descending. The date checks use both argument orders, because a comparison that held
  // both ways would break std::stable_sort.
  FileItem unset, dated, small, big;
  unset.name = "u";
  dated.modified = wxDateTime(1, wxDateTime::Jan, 1971);
  small.size = 1;
  big.size = 2;
  EXPECT_TRUE(FileItemSort(unset, dated, FileItemSortDateAscending));
  EXPECT_FALSE(FileItemSort(dated, unset, FileItemSortDateAscending));
  EXPECT_TRUE(FileItemSort(dated, unset, FileItemSortDateDescending));
  EXPECT_TRUE(FileItemSort(small, big, FileItemSortSizeAscending));
  EXPECT_TRUE(FileItemSort(big, small, FileItemSortSizeDescending));

  FileItem x, y;
  // Name and type text order the two items oppositely: "Apple" comes before "banana", but "zeta"
  // after "Alpha". Using the wrong key would therefore fail.
  x.name = "Apple";
  y.name = "banana";
  x.typeText = "zeta";
  y.typeText = "Alpha";
  EXPECT_TRUE(FileItemSort(x, y, FileItemSortNameAscending));
  EXPECT_TRUE(FileItemSort(y, x, FileItemSortTypeAscending));
  EXPECT_TRUE(FileItemSort(x, y, FileItemSortTypeDescending));
  // Sort orders outside the known ones make any two items of the same type equal, so a stable sort
  // keeps them as they came.
  for (int order : {8, -1}) {
    EXPECT_FALSE(FileItemSort(x, y, static_cast<FileItemSortType>(order)));
    EXPECT_FALSE(FileItemSort(y, x, static_cast<FileItemSortType>(order)));
    // Different types are still grouped; only the key ordering is off.
    EXPECT_TRUE(FileItemSort(dirB, fileA, static_cast<FileItemSortType>(order)));
  }
  // Equal on the key: neither before the other.
  FileItem same = x;
  // The standard sorts require a strict ordering, so equal items must compare false. A "less or
  // equal" here would make sorting undefined.
  EXPECT_FALSE(FileItemSort(x, same, FileItemSortNameAscending));
}

// The account, date and type texts are shared between copies of an item: each copy must still
// behave as its own value, on any thread.
TEST(NetFileItem, SharedTextsBehaveAsEachItemsOwn) {
  FileItem origin;
  origin.accountId = "bench-account";
  // The literal is split before the "c" because that letter is a hex digit and would otherwise be
  // read as part of the \xA9 escape.
  origin.dateText = wxString::FromUTF8("1 d\xC3\xA9" "c. 2026");
  origin.typeText = "Folder";
  // A pointer to member lets the same checks run on each of the three shared fields.
  struct Field {
    const char* name;
    SharedText FileItem::*text;
  };
  const Field fields[] = {{"accountId", &FileItem::accountId}, {"dateText", &FileItem::dateText},
                          {"typeText", &FileItem::typeText}};
  for (const Field& field : fields) {
    SCOPED_TRACE(field.name);
    // Kept as a plain wxString, so the expected text doesn't depend on the shared storage under
    // test.
    const wxString before = origin.*field.text;
    FileItem copy = origin;
    EXPECT_EQ(copy.*field.text, before);
    copy.*field.text = "changed";
    EXPECT_EQ(copy.*field.text, "changed");
    EXPECT_EQ(origin.*field.text, before);
    (copy.*field.text).clear();
    EXPECT_TRUE((copy.*field.text).empty());
    EXPECT_EQ(origin.*field.text, before);
    // Bytes taken from a field stay valid after the expression that took them.
    const wxCharBuffer bytes = (origin.*field.text).utf8_str();
    EXPECT_STREQ(bytes.data(), before.utf8_str().data());
  }
  // An empty text is the unset one, in the text form too.
  FileItem emptied, unset;
  // One field is emptied with an empty wxString and the other with an empty literal. Both must
  // give the same line as fields that were never set.
  emptied.accountId = wxString();
  emptied.dateText = "";
  wxString emptiedLine, unsetLine;
  ToString(emptied, emptiedLine);
  ToString(unset, unsetLine);
  EXPECT_EQ(emptiedLine, unsetLine);
  EXPECT_TRUE(emptied.dateText.empty());

  // Ordering ignores case as the plain text's does, for shared and separately made texts.
  const std::pair<const char*, const char*> pairs[] = {
      {"File", "File"}, {"File", "file"}, {"File", "Folder"}, {"link", "Folder"}, {"", "File"}, {"", ""}};
  for (const auto& pair : pairs) {
    const SharedText first = pair.first;
    const SharedText second = pair.second;
    const int expected = wxString(pair.first).CmpNoCase(pair.second);
    // Only the sign of a comparison has a meaning, so both results are reduced to -1, 0 or 1
    // first. A result of -7 becomes 0 - 1 = -1.
    EXPECT_EQ((first.CmpNoCase(second) > 0) - (first.CmpNoCase(second) < 0), (expected > 0) - (expected < 0))
        << pair.first << " / " << pair.second;
    const SharedText alias = first;
    EXPECT_EQ(first.CmpNoCase(alias), 0) << pair.first;
  }

  // Copies read on other threads while this one reads the origin (a race here is what the
  // thread-checking build reports).
  std::vector<std::thread> readers;
  // Sized before the threads start and not resized while they run, because they hold a reference
  // to it. Each thread counts in its own element, so the counters need no lock.
  std::vector<int> matches(4, 0);
  for (size_t i = 0; i < matches.size(); ++i) {
    // The item is copied into the closure on this thread, and the reader then uses that copy. The
    // copy and the origin may still share text storage, which is what makes the reads at the same
    // time worth testing.
    readers.emplace_back([copy = origin, &matches, i, expected = origin.dateText.Str()] {
      for (int round = 0; round < 200; ++round) {
        const wxCharBuffer bytes = copy.dateText.utf8_str();
        if (std::strcmp(bytes.data(), expected.utf8_str().data()) == 0 && copy.typeText == "Folder") ++matches[i];
      }
    });
  }
  int originReads = 0;
  for (int round = 0; round < 200; ++round) originReads += origin.dateText.utf8_str().length() > 0 ? 1 : 0;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(originReads, 200);
  for (int count : matches) EXPECT_EQ(count, 200);
}

namespace {

// A list of items named prefix0, prefix1, ...
FileItemList NamedItems(const std::string& prefix, int count) {
  // Items are built directly in the list, so their nodes come from the listing whose scope is open
  // at the time, or from the heap if there is none. The size is the item's index, which the
  // sorting and removal below rely on.
  FileItemList items;
  for (int i = 0; i < count; ++i) {
    items.emplace_back();
    items.back().name = prefix + std::to_string(i);
    items.back().size = i;
  }
  return items;
}

std::vector<std::string> Names(const FileItemList& items) {
  std::vector<std::string> names;
  for (const FileItem& item : items) names.push_back(std::string(item.name.utf8_str()));
  return names;
}

}  // namespace

// The nodes of a listing come from its blocks and the rest from the heap, and lists of both
// kinds mix freely: copied, moved, swapped, spliced and freed in any order, with the listing's
// blocks gone once their last node is (whether the listing ends before or after its nodes).
TEST(NetFileItem, ListedNodesLiveAsLongAsTheirItems) {
  // The count covers all listings of the process, so the checks compare with this starting value
  // and not with zero.
  const size_t mappedBefore = ListedNodes::MappedBytes();
  struct Row {
    const char* name;
    bool listingEndsFirst;
    int count;
  } rows[] = {
      {"a few nodes, the listing ends first", true, 3},
      {"a few nodes, the nodes go first", false, 3},
      // More than the first blocks hold: several blocks, and the growth to the largest.
      {"many nodes, the listing ends first", true, 20000},
      {"many nodes, the nodes go first", false, 20000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto listing = std::make_unique<ListedNodes>();
    FileItemList listed;
    {
      const ListedNodes::Scope scope(*listing);
      listed = NamedItems("listed", row.count);
      // A scope within the scope of another listing, and the outer one again after it.
      ListedNodes inner;
      {
        const ListedNodes::Scope innerScope(inner);
        FileItemList innerItems = NamedItems("inner", 2);
        // Two nodes of the inner listing move into the outer list, and that listing then ends
        // while they are still in use. Its block must stay mapped until they are freed.
        listed.splice(listed.end(), innerItems);
      }
      // With the inner scope closed, this node must come from the outer listing again.
      listed.emplace_back();
      listed.back().name = "after";
    }
    EXPECT_GE(ListedNodes::MappedBytes(), mappedBefore + row.count * sizeof(FileItem));
    const size_t mappedListed = ListedNodes::MappedBytes();
    FileItemList heap = NamedItems("heap", 3);
    // No scope is open any more, so new items must not touch the mapped blocks.
    EXPECT_EQ(ListedNodes::MappedBytes(), mappedListed);

    // Copies are the heap's; moves, swaps and splices keep each node where it is.
    FileItemList copy = listed;
    EXPECT_EQ(ListedNodes::MappedBytes(), mappedListed);
    FileItemList mixed;
    // mixed collects heap0, listed0, heap1 and heap2. The two swaps cancel out, and moved ends
    // with those four. With a count of 3, listed keeps listed1, listed2, inner0, inner1 and
    // "after", which is 3 + 2 items, while the copy made earlier still has all 3 + 3.
    mixed.splice(mixed.end(), heap, heap.begin());
    mixed.splice(mixed.end(), listed, listed.begin());
    mixed.splice(mixed.end(), heap);
    mixed.swap(listed);
    std::swap(listed, mixed);
    FileItemList moved = std::move(mixed);
    EXPECT_EQ(Names(moved).front(), "heap0");
    EXPECT_EQ(Names(moved)[1], "listed0");
    EXPECT_EQ(moved.size(), 4u);
    EXPECT_EQ(listed.size(), static_cast<size_t>(row.count) + 2);
    EXPECT_EQ(listed.back().name, "after");
    EXPECT_EQ(std::next(listed.rbegin())->name, "inner1");
    EXPECT_EQ(copy.size(), static_cast<size_t>(row.count) + 3);
    copy.sort([](const FileItem& a, const FileItem& b) { return a.size > b.size; });
    // Frees nodes scattered through the blocks rather than a whole run, so blocks are left partly
    // used before the listing or the rest of the nodes go.
    listed.remove_if([](const FileItem& item) { return item.size % 2 == 0; });

    // Here the listing goes while many of its nodes are alive. The blocks have to last until the
    // clears below, even though the object that made them is gone.
    if (row.listingEndsFirst) listing.reset();
    // Nodes freed on another thread while this one frees the rest.
    std::thread other([items = std::move(listed)]() mutable { items.clear(); });
    moved.clear();
    other.join();
    // The copy's nodes belong to the heap, so it must still be complete after the listing's nodes
    // have been freed.
    EXPECT_EQ(Names(copy).size(), static_cast<size_t>(row.count) + 3);
    copy.clear();
    if (!row.listingEndsFirst) {
      EXPECT_GT(ListedNodes::MappedBytes(), mappedBefore);  // the listing's hold on its last block
      listing.reset();
    }
    EXPECT_EQ(ListedNodes::MappedBytes(), mappedBefore);
  }
}

// A listing's block is made present a stretch at a time ahead of its nodes: the pages just ahead
// of the last node are there before any node reaches them, the block's far pages are not.
TEST(NetFileItem, AListingsBlockHoldsPagesOnlyAheadOfItsNodes) {
  std::ifstream hugePages("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string hugeSetting;
  std::getline(hugePages, hugeSetting);
  // With huge pages always on, the kernel may back a whole block by one page at its first use.
  if (hugeSetting.find("[always]") != std::string::npos) GTEST_SKIP() << "transparent huge pages always on";
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Counts the pages of a range that are in memory. mincore fills one byte per page, with the low
  // bit set for a resident page, and accepts only an address at the start of a page. The byte
  // count is rounded up to whole pages.
  const auto present = [page](const char* from, size_t bytes) {
    std::vector<unsigned char> pages((bytes + page - 1) / page);
    EXPECT_EQ(mincore(const_cast<char*>(from), bytes, pages.data()), 0);
    size_t count = 0;
    for (unsigned char flags : pages) count += flags & 1;
    return count;
  };
  ListedNodes listing;
  const ListedNodes::Scope scope(listing);
  FileItemList items;
  // Nodes until a block of at least 1 MiB is mapped: its first node lies in its first page.
  const char* block = nullptr;
  size_t blockBytes = 0;
  while (!block) {
    const size_t mapped = ListedNodes::MappedBytes();
    items.emplace_back();
    // A jump of 1 MiB or more in the mapped total means that the node just added opened a new
    // large block, so it is that block's first node.
    if (ListedNodes::MappedBytes() - mapped >= 1024 * 1024) {
      blockBytes = ListedNodes::MappedBytes() - mapped;
      const uintptr_t first = reinterpret_cast<uintptr_t>(&items.back());
      // Clears the low bits of the node's address to reach the start of its page. With 4096-byte
      // pages that is the low 12 bits.
      block = reinterpret_cast<const char*>(first & ~(uintptr_t{page} - 1));
    }
    // Ends the test if no large block ever appears, where the loop would otherwise go on forever.
    ASSERT_LT(items.size(), 100000u);
  }
  for (int i = 0; i < 20; ++i) items.emplace_back();
  const char* reached = reinterpret_cast<const char*>(&items.back() + 1);
  // The nodes must stay below 32 KiB for the next check to mean anything, since pages they had
  // already reached would be present anyway.
  ASSERT_LT(reached, block + 32 * 1024);
  // Every page up to 32 KiB, the last node's and those ahead of it untouched.
  EXPECT_EQ(present(block, 32 * 1024), 32 * 1024 / page);
  // None from 256 KiB to the block's end.
  EXPECT_EQ(present(block + 256 * 1024, blockBytes - 256 * 1024), 0u);
}


// Threads each making their own listings and freeing nodes of the others' (the counts of a
// block are changed by several threads at once: a race here is what the thread-checking build
// reports).
TEST(NetFileItem, ListedNodesAreFreedOnAnyThread) {
  const size_t mappedBefore = ListedNodes::MappedBytes();
  constexpr int kThreads = 4;
  std::vector<FileItemList> handed(kThreads);
  std::vector<std::thread> threads;
  std::vector<int> ok(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &handed, &ok] {
      // Declared before kept, so any nodes left in that list would go first. The nodes handed over
      // below outlive this listing, which ends with the thread.
      ListedNodes listing;
      FileItemList kept;
      for (int round = 0; round < 20; ++round) {
        const ListedNodes::Scope scope(listing);
        // Of each hundred nodes the first is kept and the other 99 are freed at the end of the
        // round, before the scope closes. Twenty rounds leave 20 nodes for each thread to hand
        // over.
        FileItemList made = NamedItems("t" + std::to_string(t) + "-", 100);
        kept.splice(kept.end(), made, made.begin());
      }
      handed[t] = std::move(kept);
      ok[t] = 1;
    });
  }
  // All makers must be finished before the handed lists are read. Clearing the vector afterwards
  // makes room for the second set of threads, which free nodes they didn't create.
  for (std::thread& thread : threads) thread.join();
  threads.clear();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(ok[t], 1);
    EXPECT_EQ(handed[t].size(), 20u);
    threads.emplace_back([items = std::move(handed[t])]() mutable { items.clear(); });
  }
  for (std::thread& thread : threads) thread.join();
  // Back to the starting value only if every block was released, although the listings ended on
  // one set of threads and the last nodes were freed on another.
  EXPECT_EQ(ListedNodes::MappedBytes(), mappedBefore);
}

TEST(NetTypes, DefaultRequestRecord) {
  const NET_USER_DATA& defaults = NET_USER_DATA_DEFAULT();
  EXPECT_EQ(defaults.optionBits, 0u);
  EXPECT_TRUE(defaults.text.empty());
  EXPECT_TRUE(defaults.list1.empty());
  EXPECT_EQ(defaults.integer, 0);
  EXPECT_EQ(defaults.pointer, nullptr);
  // Every call must return the same object, not a fresh one, so a reference to the defaults stays
  // usable.
  EXPECT_EQ(&defaults, &NET_USER_DATA_DEFAULT());
}

TEST(NetLibrary, CoreProgramLinksNoWindowLibrary) {
  char self[4096];
  // readlink adds no terminating zero, so one byte of the buffer is held back for the one set
  // below.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  qmtest::RunResult ldd = qmtest::Run({"ldd", self});
  ASSERT_EQ(ldd.exitCode, 0);
  EXPECT_EQ(ldd.out.find("gtk"), std::string::npos) << ldd.out;
  EXPECT_EQ(ldd.out.find("wx_gtk"), std::string::npos) << ldd.out;
  // Finding a library that must be there shows that ldd printed a real list. Otherwise empty
  // output would pass the two checks above.
  EXPECT_NE(ldd.out.find("libcurl"), std::string::npos) << ldd.out;
}
