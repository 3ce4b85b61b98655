// File operations and listings against the loopback servers, checked on disk in the served
// folder: transfers byte for byte, create, delete, folders, renames with awkward names, refused
// names, listings, checksums, times and a cancelled download.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "../LoopbackServers.h"
#include "FileSyncTrace.h"
#include "NetCredentials.h"
#include "qmFileChunks.h"

namespace {

using namespace nettest;
namespace fs = std::filesystem;

// One generator draw per byte, of which the low eight bits are kept. The same size and seed give
// the same bytes on every run, so a failing transfer can be repeated exactly.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// Takes one level of the folder, keyed by name, with a size and a folder flag. Folders count as
// size 0, because their size on disk means nothing to a listing. The tests compare this map with
// one built from m_fileItems, or use its size to detect leftover files.
std::map<std::string, std::pair<long long, bool>> DiskListing(const std::string& folder) {
  std::map<std::string, std::pair<long long, bool>> entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const bool dir = entry.is_directory();
    entries[entry.path().filename().string()] = {dir ? 0 : static_cast<long long>(entry.file_size()), dir};
  }
  return entries;
}

// Gives each test its own event recorder and its own local folder. Files written under local last
// for one test, while files put in the served folder outlive it, which is why the tests remove
// those themselves.
class RemoteFiles : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite and so before its worker threads exist.
  // libcurl's global set-up belongs ahead of other threads that use the library.
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  void SetUp() override {
    // OpenSSL takes its trusted certificates from the file named here, so the loopback servers'
    // own CA is accepted. The variable belongs to the whole process, hence the unsetenv in
    // TearDown.
    if (Servers().unavailable.empty()) setenv("SSL_CERT_FILE", Servers().Get("CA_FILE").c_str(), 1);
    local = qmtest::MakeTempDir("remote-files");
    kor::SetNetTempFolder(wxString::FromUTF8(qmtest::MakeTempDir("net-temp")));
  }
  // gtest calls this even after a failed ASSERT or a skip, so the password check covers whatever
  // the recorder holds at the end of each test.
  void TearDown() override {
    // Without the servers there is no password, and every log holds the empty text.
    const std::string password = Servers().Get("PASSWORD");
    if (!password.empty()) EXPECT_FALSE(recorder.LogText().Contains(wxString::FromUTF8(password)));
    unsetenv("SSL_CERT_FILE");
  }
  NetEventRecorder recorder;
  std::string local;
};

// Each account kind goes through the same sequence: upload, download, create, rename, refuse,
// list, delete. The order matters, because later steps use the folder and the files that earlier
// ones left behind.
TEST_F(RemoteFiles, EveryAccountKindTransfersCreatesRenamesAndDeletes) {
  REQUIRE_LOOPBACK_SERVERS();
  // The lengths are 0, 1 and 10,000,000 bytes: nothing to send, the smallest content, and enough
  // to need many network reads. One name holds a space.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty.bin", ""}, {"one byte.bin", "x"}, {"ten-mb.bin", RandomBytes(10 * 1000 * 1000, 7)}};
  for (const auto& file : files) qmtest::WriteFile(local + "/" + file.first, file.second);
  const Kind kinds[] = {Kind::FTP, Kind::FTPSControl, Kind::FTPSControlData, Kind::FTPSImplicit, Kind::SFTPPassword};
  for (Kind kind : kinds) {
    const std::string kindName = kKindRows[static_cast<int>(kind)].name;
    SCOPED_TRACE(kindName);
    recorder.Clear();
    // The kind's number is part of the folder name, so one kind cannot pass on files that another
    // has uploaded.
    const std::string folder = ServedFolder("ops-" + std::to_string(static_cast<int>(kind)));
    kor::AccountMap data = AccountFor(kind, "ops");
    data["Initial Directory"] = folder;
    auto protocol = MakeProtocol(data, &recorder);
    RunOnWorker([&] {
      for (const auto& file : files) {
        EXPECT_TRUE(protocol->FileUploadStart(local + "/" + file.first, folder + "/" + file.first))
            << file.first << ": " << protocol->m_message;
      }
    });
    // EXPECT_TRUE over == is used in place of EXPECT_EQ, so that a mismatch prints the file name
    // and not ten million bytes.
    for (const auto& file : files) EXPECT_TRUE(qmtest::ReadFile(folder + "/" + file.first) == file.second) << file.first;

    // Downloads, one of them over an existing local file.
    qmtest::WriteFile(local + "/down-one byte.bin", "old contents");
    // The downloads use separate "down-" names, so the sources in local stay untouched. The file
    // written just before holds 12 bytes against the 1 byte served, so any old bytes left in place
    // would show up in the comparison.
    RunOnWorker([&] {
      for (const auto& file : files) {
        EXPECT_TRUE(protocol->FileDownloadStart(wxString::FromUTF8(folder), wxString::FromUTF8(file.first),
                                                wxString::FromUTF8(local + "/down-" + file.first), nullptr))
            << file.first << ": " << protocol->m_message;
      }
    });
    for (const auto& file : files) {
      EXPECT_TRUE(qmtest::ReadFile(local + "/down-" + file.first) == file.second) << file.first;
    }

    // The current directory is where the transfers ran.
    wxString here = protocol->m_currentDirectory;
    while (here.EndsWith("/")) here.RemoveLast();
    // Trailing slashes were stripped first, so the check accepts the directory with or without
    // one.
    EXPECT_EQ(here.ToStdString(), folder);
    // A leading dash could pass for an option, the quotes need escaping in SFTP command lines, and
    // the last letter takes two bytes in UTF-8.
    const wxString awkward = wxString::FromUTF8("-lead \"q\" \xc3\xa9.txt");
    // Each flag starts at the opposite of the expected result. If the worker's code never ran, the
    // checks below would fail and not pass by accident.
    bool created = false, renamed = false, made = false, refused = true, removedFile = false, removedFolder = false;
    RunOnWorker([&] {
      // These names carry no folder: they resolve against the current directory that the downloads
      // left, which is why it is checked first.
      created = protocol->FileCreateStart("a b.txt");
      EXPECT_TRUE(created) << protocol->m_message;
      renamed = protocol->RenameStart("a b.txt", awkward);
      EXPECT_TRUE(renamed) << protocol->m_message;
      // The two trailing slashes must be dropped before sending. The log checks below expect plain
      // "new dir".
      made = protocol->FolderCreateStart("new dir//");
      EXPECT_TRUE(made) << protocol->m_message;
      // On an FTP control connection CR LF ends a command, so this name would become a second
      // command that deletes empty.bin. That file exists from the upload, so its presence on disk
      // shows whether the name went out.
      refused = protocol->FileDeleteStart("x\r\nDELE empty.bin");
    });
    EXPECT_FALSE(refused);
    EXPECT_TRUE(fs::exists(folder + "/" + awkward.ToStdString(wxConvUTF8)));
    // FileCreateStart makes an empty file, and the rename has to carry it over at that length.
    EXPECT_EQ(fs::file_size(folder + "/" + awkward.ToStdString(wxConvUTF8)), 0u);
    EXPECT_FALSE(fs::exists(folder + "/a b.txt"));
    EXPECT_TRUE(fs::is_directory(folder + "/new dir"));
    EXPECT_TRUE(fs::exists(folder + "/empty.bin")) << "a refused name reached the server";

    // The listing matches the folder on disk.
    bool listed = false;
    RunOnWorker([&] { listed = protocol->ListStart(wxString::FromUTF8(folder), "", "", false); });
    EXPECT_TRUE(listed) << protocol->m_message;
    std::map<std::string, std::pair<long long, bool>> seen;
    for (const kor::FileItem& item : protocol->m_fileItems) {
      // Folder sizes are forced to 0 here to match what DiskListing stores. Whatever size a server
      // prints for a folder does not take part in the comparison.
      seen[item.name.ToStdString(wxConvUTF8)] = {item.type == kor::FileItemTypeDirectory ? 0 : item.size,
                                                 item.type == kor::FileItemTypeDirectory};
    }
    // Comparing whole maps catches missing entries, extra entries, wrong sizes and files mistaken
    // for folders in one step.
    EXPECT_EQ(seen, DiskListing(folder));

    RunOnWorker([&] {
      // The deletes come after the listing, so the listing had both the renamed file and the new
      // folder to show.
      removedFile = protocol->FileDeleteStart(awkward);
      removedFolder = protocol->FolderDeleteStart("new dir");
    });
    EXPECT_TRUE(removedFile) << protocol->m_message;
    EXPECT_TRUE(removedFolder) << protocol->m_message;
    EXPECT_FALSE(fs::exists(folder + "/" + awkward.ToStdString(wxConvUTF8)));
    EXPECT_FALSE(fs::exists(folder + "/new dir"));

    const wxString log = recorder.LogText();
    // SFTP requests are logged as command lines with absolute, quoted paths, where an inner quote
    // becomes \". FTP commands take the rest of the line as the name, so there it appears without
    // quoting.
    if (kind == Kind::SFTPPassword) {
      EXPECT_TRUE(log.Contains("mkdir \"" + wxString::FromUTF8(folder) + "/new dir\"\n")) << log;
      EXPECT_TRUE(log.Contains("rename \"" + wxString::FromUTF8(folder) + "/a b.txt\" \"" +
                               wxString::FromUTF8(folder) + "/-lead \\\"q\\\" \xc3\xa9.txt\"\n"))
          << log;
    } else {
      EXPECT_TRUE(log.Contains("MKD new dir\r\n")) << log;
      EXPECT_TRUE(log.Contains("RNFR a b.txt\r\n")) << log;
      EXPECT_TRUE(log.Contains("RNTO " + awkward + "\r\n")) << log;
      // The delete is expected with the full path, unlike MKD, RNFR and RNTO above, which carry
      // the bare name.
      EXPECT_TRUE(log.Contains("DELE " + wxString::FromUTF8(folder) + "/" + awkward)) << log;
    }
    // The disk check alone would miss a command that was sent but failed, so the log is searched
    // as well.
    EXPECT_FALSE(log.Contains("DELE empty.bin")) << log;
    fs::remove_all(folder);
  }
}

// A download is gathered into blocks of the chunk writer's size, the first written at the end
// or handed to a worker when full: files of every length around those blocks arrive whole.
TEST_F(RemoteFiles, DownloadsOfEveryLengthAroundTheWritersBlocksArriveWhole) {
  REQUIRE_LOOPBACK_SERVERS();
  const size_t block = kFileChunkBytes;
  // One byte short of a block, exactly one, one byte over, exactly two, and three with a 17-byte
  // tail. The exact multiples end with no partial block, the others leave one to write at the end.
  const size_t sizes[] = {block - 1, block, block + 1, 2 * block, 3 * block + 17};
  for (Kind kind : {Kind::FTP, Kind::SFTPPassword}) {
    SCOPED_TRACE(kKindRows[static_cast<int>(kind)].name);
    const std::string folder = ServedFolder("blocks-" + std::to_string(static_cast<int>(kind)));
    // The length serves as both file name and seed, so every file has different content and a
    // mix-up between two of them cannot pass.
    for (size_t size : sizes) qmtest::WriteFile(folder + "/" + std::to_string(size) + ".bin", RandomBytes(size, unsigned(size)));
    auto protocol = MakeProtocol(AccountFor(kind, "blocks"), &recorder);
    // All five files go through one protocol object, so state left over from one download would
    // spoil the next.
    RunOnWorker([&] {
      for (size_t size : sizes) {
        const std::string name = std::to_string(size) + ".bin";
        EXPECT_TRUE(protocol->FileDownloadStart(wxString::FromUTF8(folder), wxString::FromUTF8(name),
                                                wxString::FromUTF8(local + "/" + name), nullptr))
            << name << ": " << protocol->m_message;
      }
    });
    for (size_t size : sizes) {
      const std::string name = std::to_string(size) + ".bin";
      // The comparison is with the served file itself, so length and content are both checked.
      EXPECT_TRUE(qmtest::ReadFile(local + "/" + name) == qmtest::ReadFile(folder + "/" + name)) << name;
    }
    fs::remove_all(folder);
  }
}

TEST_F(RemoteFiles, ParentFolderListings) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string top = ServedFolder("parent");
  // The folder a gets b as its only child, which makes the expected parent listing exactly one
  // entry.
  fs::create_directories(top + "/a/b");
  GiveToTestUser(top);
  for (Kind kind : {Kind::FTP, Kind::SFTPPassword}) {
    SCOPED_TRACE(kKindRows[static_cast<int>(kind)].name);
    kor::AccountMap data = AccountFor(kind, "parent");
    data["Initial Directory"] = top + "/a/b";
    auto protocol = MakeProtocol(data, &recorder);
    bool listed = false;
    RunOnWorker([&] {
      // The first listing places the session in a/b, and the second asks for ".." from there. A
      // failed ASSERT inside the lambda leaves only the lambda, so listed stays false and the
      // check after it fails too.
      ASSERT_TRUE(protocol->ListStart(wxString::FromUTF8(top + "/a/b"), "", "", false));
      listed = protocol->ListStart(wxString::FromUTF8(top + "/a/b"), "..", "", false);
    });
    EXPECT_TRUE(listed) << protocol->m_message;
    // An ASSERT, because front() on an empty container is undefined. One entry also means that "."
    // and ".." were left out.
    ASSERT_EQ(protocol->m_fileItems.size(), 1u);
    EXPECT_EQ(protocol->m_fileItems.front().name, "b");
    wxString current = protocol->m_currentDirectory;
    while (current.EndsWith("/")) current.RemoveLast();
    // After listing "..", the current directory must be the resolved parent, not a path that still
    // ends in "/..".
    EXPECT_EQ(current.ToStdString(), top + "/a");
  }
}

TEST_F(RemoteFiles, QuirkServerChecksumsTimesAndSizes) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string served = Servers().Get("SERVED");
  const std::string content = RandomBytes(100000, 3);
  qmtest::WriteFile(served + "/crc.bin", content);
  kor::AccountMap data = AccountFor(Kind::FTP, "quirks");
  // The account is an ordinary FTP one. Only the port differs, which leads it to the server with
  // the unusual replies.
  data["Port"] = Servers().Get("QUIRKS_PORT");
  data["Initial Directory"] = "/";  // the served folder, as this server shows it
  auto protocol = MakeProtocol(data, &recorder);
  // Keyed by the algorithm's bit: the comparisons below tie 1 to CRC-32, 2 to MD5, 4 to SHA-1 and
  // 8 to SHA-256.
  std::map<int, wxString> checksums;
  int probed = -1;
  long long size = 0;
  // sizeResult starts true and timeResult false, each the opposite of what is expected, so the
  // calls themselves must set them.
  bool sizeUnsupported = false, sizeResult = true, timeResult = false, timeUnsupported = false;
  wxDateTime modified;
  RunOnWorker([&] {
    for (int algorithm : {1, 2, 4, 8}) {
      EXPECT_TRUE(protocol->FileRemoteCRCStart("/", "crc.bin", 3, algorithm))
          << algorithm << ": " << protocol->m_message;
      // Copied at once, because the next round of the loop puts its own reply in m_checksumReply.
      checksums[algorithm] = protocol->m_checksumReply;
    }
    kor::FileItem item;
    item.name = "crc.bin";
    item.size = 100000;
    // The item list is filled by hand, so ListCRCStart has a file to work on without a listing
    // from this server.
    protocol->m_fileItems = {item};
    probed = 0;
    protocol->ListCRCStart("/", 2, probed);
    // SIZE is refused here. GetSize must return false and also set the unsupported flag, which
    // separates a server without the command from a query that failed.
    sizeResult = protocol->GetSize("crc.bin", size, sizeUnsupported);
    timeResult = protocol->GetDateTime("crc.bin", modified, timeUnsupported);
    wxDateTime unchanged;
    // For this name the server sends 13 digits, one short of the 14 in YYYYMMDDHHMMSS. That is an
    // error with its own message, but not a missing command, so timeUnsupported has to stay false.
    EXPECT_FALSE(protocol->GetDateTime("short", unchanged, timeUnsupported));
    EXPECT_EQ(protocol->m_curlResult, CURLE_QUOTE_ERROR);
    EXPECT_EQ(protocol->m_message, "Server returned invalid date and time: 2024013123595");
    EXPECT_FALSE(timeUnsupported);
  });
  EXPECT_TRUE(recorder.LogText().Contains("XSHA256 \"crc.bin\"\r\n")) << recorder.LogText();
  EXPECT_TRUE(recorder.LogText().Contains("250 " + checksums[8])) << recorder.LogText();
  const std::string file = served + "/crc.bin";
  // Runs the system tool and keeps only its hex digits, cutting off the file name that follows.
  // The length is read from the tool's name: a '2' at index 3 (sha256sum) gives 64, a leading 'm'
  // (md5sum) gives 32, and sha1sum gets 40. Upper case matches the form of the replies.
  auto digest = [&](const char* tool) {
    std::string out = qmtest::Run({tool, file}).out.substr(0, tool[3] == '2' ? 64 : (tool[0] == 'm' ? 32 : 40));
    for (char& c : out) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return out;
  };
  EXPECT_EQ(checksums[8], digest("sha256sum"));
  EXPECT_EQ(checksums[4], digest("sha1sum"));
  EXPECT_EQ(checksums[2], digest("md5sum"));
  // Python's zlib works out the CRC-32 independently. It is printed as eight upper-case digits
  // with leading zeros, and print adds the newline that the comparison appends to the reply.
  const std::string crc = qmtest::Run({"/usr/bin/python3", "-c",
                                       "import sys,zlib;print('%08X' % (zlib.crc32(open(sys.argv[1],'rb').read()) & "
                                       "0xFFFFFFFF))",
                                       file})
                              .out;
  EXPECT_EQ(checksums[1] + "\n", crc);
  // 15 is 1 + 2 + 4 + 8: the probe found all four algorithms.
  EXPECT_EQ(probed, 15);
  EXPECT_FALSE(sizeResult);
  EXPECT_TRUE(sizeUnsupported);
  EXPECT_TRUE(timeResult) << protocol->m_message;
  EXPECT_EQ(modified.GetTicks(), 1706745599);  // 2024-01-31 23:59:59 UTC
  // Moves the process to a zone five hours behind UTC in January, so 23:59:59 must print as
  // 18:59:59. This shows that the server's time was taken as UTC and not as local time. tzset
  // makes the C library read the changed variable.
  setenv("TZ", "America/New_York", 1);
  tzset();
  EXPECT_EQ(modified.Format("%Y-%m-%d %H:%M:%S"), "2024-01-31 18:59:59");
  unsetenv("TZ");
  tzset();

  // vsftpd knows none of the checksum commands.
  auto vsftpd = MakeProtocol(AccountFor(Kind::FTP, "vsftpd"), &recorder);
  // Starts at -1, so the 0 expected below has to come from the call.
  probed = -1;
  RunOnWorker([&] {
    // The same hand-made item is reused. The file lies in the served folder, so the answer depends
    // on the commands the server knows and not on a missing file.
    vsftpd->m_fileItems = protocol->m_fileItems;
    vsftpd->ListCRCStart(wxString::FromUTF8(served), 2, probed);
  });
  EXPECT_EQ(probed, 0);
  fs::remove(file);
}

// A refusal of SIZE must be remembered within the listing: the command goes out once, and the
// other entries still get their times.
TEST_F(RemoteFiles, AListingWithDetailsSendsOneSizeToAServerThatRefusesIt) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = AccountFor(Kind::FTP, "details");
  data["Port"] = Servers().Get("QUIRKS_PORT");
  data["Use Extended FTP Commands"] = "true";
  auto protocol = MakeProtocol(data, &recorder);
  bool listed = false;
  RunOnWorker([&] { listed = protocol->ListStart("", "", "", false); });
  EXPECT_TRUE(listed) << protocol->m_message;
  ASSERT_EQ(protocol->m_fileItems.size(), 3u);  // the canned listing
  EXPECT_EQ(protocol->m_fileItems.front().name, "folder one");
  EXPECT_EQ(protocol->m_fileItems.back().type, kor::FileItemTypeLink);
  const wxString log = recorder.LogText();
  size_t sizes = 0;
  // Counts each place where the text occurs, moving on one character after every hit so that the
  // search ends.
  for (size_t at = log.find("SIZE "); at != wxString::npos; at = log.find("SIZE ", at + 1)) ++sizes;
  EXPECT_EQ(sizes, 1u) << log;
  // The time query still ran for the folder and the file.
  for (const kor::FileItem& item : protocol->m_fileItems) {
    // Links are left out of the time check. The others must carry the instant this server reports,
    // 2024-01-31 23:59:59 UTC.
    if (item.type != kor::FileItemTypeLink) {
      EXPECT_EQ(item.modified.GetTicks(), 1706745599) << item.name;
    }
  }
}

TEST_F(RemoteFiles, AListingWithDetailsGivesEachEntryTheSizeAndTimeOfItsOwnQuery) {
  REQUIRE_LOOPBACK_SERVERS();
  // More entries than one transfer of queries takes, with names that hold the words of other
  // commands, a folder (its SIZE is refused) and files of many sizes and times.
  const std::string folder = ServedFolder("details");
  // A reply matched to its query by searching for a command word could be fooled by these names.
  // With the 230 numbered files there are 236 entries.
  std::vector<std::string> names = {"PWD", "PWD.txt", "SIZE and MDTM.txt", "XCRC.log", "FEAT", "a folder"};
  for (int i = 0; i < 230; ++i) names.push_back("file " + std::to_string(i) + ".bin");
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = folder + "/" + names[i];
    if (names[i] == "a folder") {
      fs::create_directory(path);
    } else {
      // Sizes jump from one entry to the next: index 0 gives 0, 1 gives 2919 and 2 gives 838. A
      // reply given to the neighbouring entry would therefore show.
      qmtest::WriteFile(path, std::string((i * 7919) % 5000, 'x'));
    }
    // Set after the content, because writing would renew the time. The access time is left alone.
    // Modification times are 86,413 seconds apart, a day and 13 seconds, so neighbours differ in
    // both day and second.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(1500000000 + i * 86413), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }
  GiveToTestUser(folder);
  kor::AccountMap data = AccountFor(Kind::FTP, "details");
  data["Use Extended FTP Commands"] = "true";
  auto protocol = MakeProtocol(data, &recorder);
  bool listed = false;
  wxString after;
  // One row per listed entry: name, size and time as the single queries give them, in the order of
  // m_fileItems. The loop further down relies on that order when it indexes this list.
  std::vector<std::tuple<std::string, long long, long long>> alone;
  RunOnWorker([&] {
    listed = protocol->ListStart(wxString::FromUTF8(folder), "", "", false);
    after = protocol->m_currentDirectory;
    // The same queries one by one.
    for (const kor::FileItem& item : protocol->m_fileItems) {
      long long size = -1;
      bool unsupported = false;
      // -1 stands for a size that was not asked for, as with folders, and -2 for a query that
      // failed. Neither can equal a real size.
      if (item.type == kor::FileItemTypeFile && !protocol->GetSize(item.name, size, unsupported)) size = -2;
      wxDateTime modified;
      long long ticks = protocol->GetDateTime(item.name, modified, unsupported) ? modified.GetTicks() : -1;
      alone.emplace_back(item.name.ToStdString(wxConvUTF8), size, ticks);
    }
    // A refused query (the folder's time) leaves the session in the listed folder.
    EXPECT_EQ(protocol->m_currentDirectory, after);
  });
  ASSERT_TRUE(listed) << protocol->m_message;
  while (after.EndsWith("/")) after.RemoveLast();
  EXPECT_EQ(after.ToStdString(wxConvUTF8), folder);
  // Checked before the loop, so that a short listing cannot pass merely because the entries it
  // does have are right.
  ASSERT_EQ(protocol->m_fileItems.size(), names.size());
  size_t i = 0;
  for (const kor::FileItem& item : protocol->m_fileItems) {
    const std::string name = item.name.ToStdString(wxConvUTF8);
    SCOPED_TRACE(name);
    const std::string path = folder + "/" + name;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    if (item.type == kor::FileItemTypeFile) {
      // The file's time on disk is compared with both the listing's value and the single query's,
      // so a fault in one route can be told from a fault in both.
      EXPECT_EQ(item.modified.GetTicks(), st.st_mtime);
      EXPECT_EQ(std::get<2>(alone[i]), st.st_mtime);
      EXPECT_EQ(item.size, st.st_size);
      EXPECT_EQ(std::get<1>(alone[i]), st.st_size);
    } else {
      // The server refuses a folder's time; the listing's day stands.
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(std::get<2>(alone[i]), -1);
      EXPECT_TRUE(item.modified.IsValid());
    }
    // The text shown must follow the time stored in the item, also where a query has replaced the
    // time from the listing.
    EXPECT_EQ(item.dateText, item.modified.FormatDate());
    ++i;
  }
  fs::remove_all(folder);
}

TEST_F(RemoteFiles, ACancelDuringAListingsDetailsStopsItsQueries) {
  REQUIRE_LOOPBACK_SERVERS();
  // Queries of several go without a look at a cancel request: it must still stop them long
  // before the last entry, and the listing stands.
  const std::string folder = ServedFolder("details-cancel");
  // Large enough that the detail queries are still running when the cancel arrives.
  constexpr int kFiles = 5000;
  for (int i = 0; i < kFiles; ++i) qmtest::WriteFile(folder + "/entry " + std::to_string(i), "");
  GiveToTestUser(folder);
  kor::AccountMap data = AccountFor(Kind::FTP, "details-cancel");
  data["Use Extended FTP Commands"] = "true";
  auto protocol = MakeProtocol(data, &recorder);
  // Counts the SIZE commands logged so far. It is called while the worker is listing, to see when
  // the detail queries are under way, and again at the end.
  const auto sizes = [this] {
    const wxString log = recorder.LogText();
    size_t count = 0;
    for (size_t at = log.find("SIZE "); at != wxString::npos; at = log.find("SIZE ", at + 1)) ++count;
    return count;
  };
  bool listed = false;
  // A worker object is used in place of RunOnWorker, because this thread has to go on watching the
  // log and request the abort while ListStart runs.
  PromptingWorker worker([&] { listed = protocol->ListStart(wxString::FromUTF8(folder), "", "", false); });
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  // The limit keeps a stalled listing from hanging the test. If it runs out, the check for at
  // least 200 queries fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline && !worker.finished.load() && sizes() < 200) wxMilliSleep(1);
  protocol->RequestAbort();
  // Waiting comes before any result is read, since until then the worker may still be changing
  // listed and the items.
  worker.Wait();
  // The names had arrived before the details began, so a cancel at this stage only costs details:
  // the listing succeeds with all 5000 entries.
  EXPECT_TRUE(listed) << protocol->m_message;
  EXPECT_EQ(protocol->m_fileItems.size(), static_cast<size_t>(kFiles));
  EXPECT_GE(sizes(), 200u);
  // Fewer than 2500 of 5000 leaves room for queries already on their way at the abort, but not for
  // running on to the end.
  EXPECT_LT(sizes(), static_cast<size_t>(kFiles / 2));
  fs::remove_all(folder);
}

TEST_F(RemoteFiles, ACancelledDownloadLeavesThePreviousFile) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string served = Servers().Get("SERVED");
  qmtest::WriteFile(served + "/slow.bin", RandomBytes(1 << 20, 5));
  const std::string target = local + "/slow.bin";
  // Its text differs from the served bytes, so any early write to the target would be seen.
  qmtest::WriteFile(target, "previous contents");
  kor::AccountMap data = AccountFor(Kind::FTP, "cancel");
  data["Port"] = Servers().Get("QUIRKS_PORT");
  auto protocol = MakeProtocol(data, &recorder);
  bool result = true;
  PromptingWorker worker(
      [&] { result = protocol->FileDownloadStart("/", "slow.bin", wxString::FromUTF8(target), nullptr); });
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  // This server sends no size (SIZE is refused), so the transfer shows no progress events;
  // wait until part of the file has arrived.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && !worker.finished.load()) {
    // Adds up every file in local except the target. The download collects its bytes under another
    // name in the same folder, so this sum shows how much has arrived.
    uintmax_t arrived = 0;
    for (const auto& entry : fs::directory_iterator(local)) {
      if (entry.path().filename() != "slow.bin") arrived += entry.file_size();
    }
    if (arrived >= 64 * 1024) break;
    wxMilliSleep(10);
  }
  // The download must still be running here, otherwise the abort would have nothing to stop.
  EXPECT_FALSE(worker.finished.load());
  protocol->RequestAbort();
  worker.Wait();
  EXPECT_FALSE(result);
  EXPECT_TRUE(protocol->m_aborted);
  // The target is replaced only once a download is complete, so a cancelled one leaves the old
  // contents as they were.
  EXPECT_EQ(qmtest::ReadFile(target), "previous contents");
  EXPECT_EQ(DiskListing(local).size(), 1u) << "a temporary file was left behind";
  const auto ends = recorder.EventsWithId(kor::NetIdTransferEnd);
  // Exactly one end event is expected, marked as aborted: a cancel must neither go unreported nor
  // be reported twice.
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].aborted);
  fs::remove(served + "/slow.bin");
}

// A download that replaces bytes of a local file is flushed before its rename; one into a new or
// empty file (its bytes stay on the server) does not wait for the disk.
TEST_F(RemoteFiles, OnlyADownloadOverExistingBytesWaitsForTheDisk) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string folder = ServedFolder("flush-download");
  const std::string bytes = RandomBytes(4096, 9);
  qmtest::WriteFile(folder + "/data.bin", bytes);
  qmtest::WriteFile(local + "/kept.bin", "old bytes");
  qmtest::WriteFile(local + "/empty.bin", "");
  auto protocol = MakeProtocol(AccountFor(Kind::FTP, "flush"), &recorder);
  // Three states of the target: missing, holding bytes, and present but empty. Only the second has
  // contents that a crash could lose, so only there is a flush expected before the rename.
  const struct {
    const char* name;
    bool flushed;
  } rows[] = {{"new.bin", false}, {"kept.bin", true}, {"empty.bin", false}};
  for (const auto& row : rows) {
    const std::string path = local + "/" + row.name;
    // Cleared for each row, so a flush from an earlier download cannot be credited to this one.
    qmtest::FileSyncTrace::Get().Clear();
    RunOnWorker([&] {
      EXPECT_TRUE(protocol->FileDownloadStart(wxString::FromUTF8(folder), "data.bin", wxString::FromUTF8(path), nullptr))
          << protocol->m_message;
    });
    const auto events = qmtest::FileSyncTrace::Get().Events();
    const qmtest::FileSyncEvent* rename = qmtest::FileSyncTrace::Get().RenameTo(events, path);
    // A null here means that no rename onto the path was traced. It has to stop the test before
    // the pointer is used.
    ASSERT_NE(rename, nullptr) << row.name;
    EXPECT_EQ(rename->flushedBefore, row.flushed) << row.name;
    EXPECT_EQ(qmtest::ReadFile(path), bytes) << row.name;
  }
  fs::remove_all(folder);
}

TEST_F(RemoteFiles, ADownloadWithoutALocalPathGoesToAPrivateTemporaryFile) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string folder = ServedFolder("temp-download");
  qmtest::WriteFile(folder + "/notes.txt", "note");
  qmtest::WriteFile(folder + "/notes", "plain");
  auto protocol = MakeProtocol(AccountFor(Kind::FTP, "temp"), &recorder);
  std::vector<std::string> paths;
  RunOnWorker([&] {
    // One name with an extension and one without, as the temporary name must keep the extension at
    // its end.
    for (const char* name : {"notes.txt", "notes"}) {
      EXPECT_TRUE(protocol->FileDownloadStart(wxString::FromUTF8(folder), name, "", nullptr)) << protocol->m_message;
      // Read after each download, because the next one sets m_localPath anew.
      paths.push_back(protocol->m_localPath.ToStdString());
    }
  });
  ASSERT_EQ(paths.size(), 2u);
  const std::string temp = kor::NetTempFolder().ToStdString();
  // rfind with position 0 tests for a prefix: the file lies in the temporary folder and starts
  // with the remote name, whatever is added after it.
  EXPECT_EQ(paths[0].rfind(temp + "/notes.txt", 0), 0u) << paths[0];
  EXPECT_EQ(fs::path(paths[0]).extension(), ".txt");
  EXPECT_EQ(paths[1].rfind(temp + "/notes", 0), 0u) << paths[1];
  EXPECT_EQ(qmtest::ReadFile(paths[0]), "note");
  EXPECT_EQ(qmtest::ReadFile(paths[1]), "plain");
  struct stat st {};
  ASSERT_EQ(stat(paths[0].c_str(), &st), 0);
  // The mask 0077 covers all permission bits of group and others, so only the owner may have
  // access.
  EXPECT_EQ(st.st_mode & 0077, 0u);
  fs::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(RemoteFiles, ListingFiltersDotEntriesAndUtf8Names) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string folder = ServedFolder("filters");
  // The escapes are the UTF-8 bytes of an accented e and the euro sign, two and three bytes long.
  const std::string utf8Name = "caf\xc3\xa9 \xe2\x82\xac.txt";
  qmtest::WriteFile(folder + "/" + utf8Name, "euro");
  const std::string latin1Name = "na\xefve.txt";  // not UTF-8
  qmtest::WriteFile(folder + "/" + latin1Name, "latin");
  qmtest::WriteFile(folder + "/.hidden", "dot");
  GiveToTestUser(folder);
  kor::AccountMap data = AccountFor(Kind::FTP, "filters");
  data["FTP LIST Filter"] = "-al";
  auto protocol = MakeProtocol(data, &recorder);
  std::vector<std::string> withAccountFilter, withOverride;
  bool downloaded = false, latin1Downloaded = false;
  RunOnWorker([&] {
    ASSERT_TRUE(protocol->ListStart(wxString::FromUTF8(folder), "", "", false)) << protocol->m_message;
    wxString listedLatin1;
    for (const auto& item : protocol->m_fileItems) {
      // Names are compared as the bytes that go to the server, because the Latin-1 name has no
      // valid UTF-8 form to compare with.
      withAccountFilter.push_back(kor::CurlBytes(item.name));
      // Found by its first two letters, so the test does not depend on how the odd byte is
      // represented in a wxString.
      if (item.name.StartsWith("na")) listedLatin1 = item.name;
    }
    // The name as listed names the file: its bytes go back unchanged.
    latin1Downloaded = protocol->FileDownloadStart(wxString::FromUTF8(folder), listedLatin1,
                                                   wxString::FromUTF8(local + "/latin1.txt"), nullptr);
    // The third argument replaces the account's "-al" for this one listing. Without the "a" the
    // server leaves out .hidden.
    ASSERT_TRUE(protocol->ListStart(wxString::FromUTF8(folder), "", "-l", false)) << protocol->m_message;
    for (const auto& item : protocol->m_fileItems) withOverride.push_back(kor::CurlBytes(item.name));
    downloaded = protocol->FileDownloadStart(wxString::FromUTF8(folder), wxString::FromUTF8(utf8Name),
                                             wxString::FromUTF8(local + "/utf8.txt"), nullptr);
  });
  const wxString log = recorder.LogText();
  EXPECT_TRUE(log.Contains("LIST -al\r\n")) << log;
  EXPECT_TRUE(log.Contains("LIST -l\r\n")) << log;
  // Sorted because the order of a listing is up to the server. The expected lists are written in
  // byte order.
  std::sort(withAccountFilter.begin(), withAccountFilter.end());
  EXPECT_EQ(withAccountFilter, (std::vector<std::string>{".hidden", utf8Name, latin1Name}))
      << "\".\" and \"..\" are never listed";
  std::sort(withOverride.begin(), withOverride.end());
  EXPECT_EQ(withOverride, (std::vector<std::string>{utf8Name, latin1Name}));
  EXPECT_TRUE(latin1Downloaded) << protocol->m_message;
  EXPECT_EQ(qmtest::ReadFile(local + "/latin1.txt"), "latin");
  EXPECT_TRUE(downloaded) << protocol->m_message;
  EXPECT_EQ(qmtest::ReadFile(local + "/utf8.txt"), "euro");
  fs::remove_all(folder);
}

TEST_F(RemoteFiles, StratusVosRenameSendsTheLastPartOfTheNewName) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string served = Servers().Get("SERVED");
  // Placed directly in the served folder, since the rename below works in the login folder.
  qmtest::WriteFile(served + "/stratus-old", "o");
  GiveToTestUser(served + "/stratus-old");
  auto protocol = MakeProtocol(AccountFor(Kind::FTP, "stratus"), &recorder);
  bool renamed = false;
  RunOnWorker([&] {
    ASSERT_TRUE(protocol->StatusStart());
    // A Stratus VOS account on this server: commands run in the login folder.
    protocol->GetAccount()->SetServerType(kor::ServerTypeStratusVOS);
    // With no current directory the rename stays in the login folder, where the file was put.
    protocol->m_currentDirectory.clear();
    // VOS separates the parts of a path with '>'. Of "%s#m1>dir>stratus-new" only the text after
    // the last one is sent, so RNTO carries "stratus-new".
    renamed = protocol->RenameStart("stratus-old", "%s#m1>dir>stratus-new");
  });
  EXPECT_TRUE(renamed) << protocol->m_message;
  EXPECT_TRUE(recorder.LogText().Contains("RNTO stratus-new\r\n")) << recorder.LogText();
  EXPECT_TRUE(fs::exists(served + "/stratus-new"));
  fs::remove(served + "/stratus-new");
}

}  // namespace

namespace {

TEST_F(RemoteFiles, SftpCommandLinesAreAbsoluteAndQuoted) {
  REQUIRE_LOOPBACK_SERVERS();
  auto protocol = MakeProtocol(AccountFor(Kind::SFTPPassword, "sftp-lines"), &recorder);
  RunOnWorker([&] {
    ASSERT_TRUE(protocol->StatusStart());
    // None of these paths need exist. The results are ignored, because only the command lines in
    // the log are checked.
    protocol->FileDeleteStart("//tmp/qmnet-no-such/x.conf");
    protocol->m_currentDirectory = "/tmp/qmnet-no-such";
    // The bare name is joined to the current directory and must give the same line as the absolute
    // path above, whose double slash shrinks to one.
    protocol->FileDeleteStart("x.conf");
    protocol->FolderCreateStart("sub");
    // The same directory with a trailing slash: joining must not add a second one, so both mkdir
    // lines come out alike.
    protocol->m_currentDirectory = "/tmp/qmnet-no-such/";
    protocol->FolderCreateStart("sub");
  });
  std::vector<wxString> commands;
  for (const auto& piece : recorder.LogPieces()) {
    // Keeps what was sent and drops the PWD requests of the session, leaving one line for each of
    // the four calls.
    if (piece.kind == kor::NetLogHeaderOut && !piece.text.StartsWith("PWD")) commands.push_back(piece.text);
  }
  EXPECT_EQ(commands, (std::vector<wxString>{"rm \"/tmp/qmnet-no-such/x.conf\"\n", "rm \"/tmp/qmnet-no-such/x.conf\"\n",
                                             "mkdir \"/tmp/qmnet-no-such/sub\"\n",
                                             "mkdir \"/tmp/qmnet-no-such/sub\"\n"}));
}

}  // namespace

namespace {

// A download's bytes are written in blocks, the later ones by a worker while the transfer goes
// on: the disk filling up fails the download whether the write that fails is the one block of
// a small file, a block the worker writes while more arrives, or the worker's last block.
TEST_F(RemoteFiles, AFullDiskFailsTheDownloadAndKeepsThePreviousFile) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string small = qmtest::MakeTempDir("small-disk");
  // A 512 KiB file system fills up quickly without touching a real disk. Mounting needs
  // privileges, so without them the test is skipped, not failed.
  if (qmtest::Run({"mount", "-t", "tmpfs", "-o", "size=512k,mode=0700", "tmpfs", small}).exitCode != 0) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here";
  }
  const std::string served = Servers().Get("SERVED");
  struct Case {
    const char* name;
    size_t size;
  };
  // All three sizes exceed the 524,288 bytes of the disk. They also have to stay on their side of
  // kFileChunkBytes, because that decides whether the failing write happens at the end or in the
  // worker.
  const Case cases[] = {
      {"within one block", 900 * 1000},
      {"the worker's only block", 1500 * 1000},
      {"a block while more arrives", 4 << 20},
  };
  for (Kind kind : {Kind::FTP, Kind::SFTPPassword}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kKindRows[static_cast<int>(kind)].name) + ", " + c.name);
      qmtest::WriteFile(served + "/big.bin", RandomBytes(c.size, 9));
      // Written again for each case, so every download has a previous file to keep.
      qmtest::WriteFile(small + "/big.bin", "previous contents");
      auto protocol = MakeProtocol(AccountFor(kind, "full-disk"), &recorder);
      bool result = true;
      RunOnWorker([&] {
        result = protocol->FileDownloadStart(wxString::FromUTF8(served), "big.bin",
                                             wxString::FromUTF8(small + "/big.bin"), nullptr);
      });
      EXPECT_FALSE(result);
      // Every way of failing must end in libcurl's own text for a write error, also when the
      // worker is the one that hit the full disk.
      EXPECT_EQ(protocol->m_message, wxString::FromUTF8(curl_easy_strerror(CURLE_WRITE_ERROR)));
      EXPECT_EQ(qmtest::ReadFile(small + "/big.bin"), "previous contents");
      // A leftover part would also take up the little space there is and change the conditions for
      // the next case.
      EXPECT_EQ(DiskListing(small).size(), 1u) << "a partial file was left behind";
    }
  }
  // The checks in the loop are EXPECTs, which do not leave the test, so a failed one still gets to
  // this unmount.
  qmtest::Run({"umount", small});
  fs::remove(served + "/big.bin");
}

}  // namespace

namespace {

// A 5 GiB sparse file up and down over every account kind: sizes beyond 32 bits survive the
// transfer, the listing and the progress counts. Runs when QM_NET_LARGE=1 (about 50 GiB cross
// the loopback and 10 GiB are written to disk per kind, too much for every test run).
TEST_F(RemoteFiles, FilesBeyondFourGiBTransferWhole) {
  REQUIRE_LOOPBACK_SERVERS();
  const char* large = getenv("QM_NET_LARGE");
  if (!large || std::string(large) != "1") GTEST_SKIP() << "set QM_NET_LARGE=1 to move 5 GiB files";
  // 5,368,709,120 bytes. The LL suffix is needed, as the shift would overflow a 32-bit int.
  const long long size = 5LL << 30;
  const std::string source = local + "/sparse.bin";
  // truncate sets the length without writing data, so the source reads as zeros and takes up
  // almost no disk space.
  ASSERT_EQ(qmtest::Run({"truncate", "-s", std::to_string(size), source}).exitCode, 0);
  // Bytes past 4 GiB and at the very end, where a 32-bit offset would put them elsewhere.
  for (const long long at : {4LL << 30, (4LL << 30) + 4097, size - 7}) {
    // The mode "r+b" changes bytes in place, where "wb" would empty the file first.
    FILE* file = fopen(source.c_str(), "r+b");
    ASSERT_TRUE(file);
    fseeko(file, at, SEEK_SET);
    fputs("marker", file);
    fclose(file);
  }
  // Makes sure that the markers were written within the file and did not change its length.
  ASSERT_EQ(static_cast<long long>(fs::file_size(source)), size);
  const Kind kinds[] = {Kind::FTP, Kind::FTPSControl, Kind::FTPSControlData, Kind::FTPSImplicit, Kind::SFTPPassword};
  for (Kind kind : kinds) {
    SCOPED_TRACE(kKindRows[static_cast<int>(kind)].name);
    // The largest progress total is searched for below, so events of the previous kind must be
    // gone.
    recorder.Clear();
    const std::string folder = ServedFolder("large-" + std::to_string(static_cast<int>(kind)));
    kor::AccountMap data = AccountFor(kind, "large");
    data["Initial Directory"] = folder;
    auto protocol = MakeProtocol(data, &recorder);
    const std::string copy = local + "/copy.bin";
    bool uploaded = false, downloaded = false, listed = false;
    RunOnWorker([&] {
      uploaded = protocol->FileUploadStart(wxString::FromUTF8(source), wxString::FromUTF8(folder + "/sparse.bin"));
      listed = protocol->ListStart(wxString::FromUTF8(folder), "", "", false);
      downloaded = protocol->FileDownloadStart(wxString::FromUTF8(folder), "sparse.bin", wxString::FromUTF8(copy),
                                               nullptr);
    });
    EXPECT_TRUE(uploaded) << protocol->m_message;
    EXPECT_TRUE(downloaded) << protocol->m_message;
    EXPECT_TRUE(listed) << protocol->m_message;
    // cmp reads both files piece by piece, which avoids holding 5 GiB in memory as ReadFile would.
    EXPECT_EQ(qmtest::Run({"cmp", source, folder + "/sparse.bin"}).exitCode, 0) << "upload";
    EXPECT_EQ(qmtest::Run({"cmp", source, copy}).exitCode, 0) << "download";
    ASSERT_EQ(protocol->m_fileItems.size(), 1u);
    EXPECT_EQ(protocol->m_fileItems.front().size, size);
    double largestTotal = 0;
    for (const auto& event : recorder.EventsWithId(kor::NetIdProgress)) largestTotal = std::max(largestTotal, event.total);
    // Totals are doubles, which hold whole numbers of this size exactly, so comparing for equality
    // is sound.
    EXPECT_EQ(largestTotal, static_cast<double>(size)) << "progress counts the whole file";
    // Frees the space before the next kind, and makes its download start without an existing file
    // at that path.
    fs::remove(copy);
    fs::remove_all(folder);
  }
}

}  // namespace
