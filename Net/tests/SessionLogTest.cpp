// The protocol objects without a server: the factory, the session log and its masking, reply
// capture, progress events and cancel, host-key pins and fingerprints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/base64.h>

#include "NetEventRecorder.h"
#include "QmTest.h"
#include "factory.h"
#include "korConfigStore.h"
#include "ftp.h"
#include "ftps.h"
#include "protocol_curl.h"
#include "sftp.h"

namespace {

using nettest::NetEventRecorder;

// Builds the account data in memory, so no stored account is read. A null type leaves "Account
// Type" out of the map altogether, which lets a test tell a missing key from an unknown value. The
// port is text, like every other value in the map.
kor::AccountMap AccountOfType(const char* type, const char* protocol = "FTP") {
  kor::AccountMap data;
  data["Account Id"] = "log-test";
  if (type) data["Account Type"] = type;
  data["Protocol"] = protocol;
  data["Server Address"] = "127.0.0.1";
  data["Port"] = "21";
  return data;
}

// The factory hands back a raw pointer of a base type, which the unique_ptr takes over. The cast
// gives null for an account type without a curl class, and callers here use the result without
// checking it, so they pass only the FTP, FTPS and SFTP types. Tests with a recorder declare it
// before the protocol, so the protocol goes first.
std::unique_ptr<kor::NetProtocolCurl> CurlProtocol(const kor::AccountMap& data, wxEvtHandler* handler) {
  return std::unique_ptr<kor::NetProtocolCurl>(
      dynamic_cast<kor::NetProtocolCurl*>(kor::ProtocolFactory(data, handler)));
}

// Feeds one piece of debug text as libcurl would.
void Debug(kor::NetProtocolCurl& protocol, curl_infotype type, const std::string& text) {
  // The callback takes a pointer to writable characters, so it gets a copy and never the test's
  // own literal. The length goes with it as an argument, which lets a text with a NUL inside
  // arrive whole.
  std::string copy = text;
  protocol.LoggingFunction(nullptr, type, &copy[0], copy.size());
}

// Feeds one reply line through the header callback. libcurl gives that callback an item size and
// an item count whose product is the byte count, hence 1 and the length. Commands go through Debug
// instead, and a test that plays a whole exchange calls Debug with the command first, because the
// command decides what becomes of the reply.
void Header(kor::NetProtocolCurl& protocol, const std::string& text) {
  std::string copy = text;
  protocol.HeaderFunction(&copy[0], 1, copy.size());
}

// Keeps the borders between log pieces, one text for each, so that a comparison also fails when
// the right text arrives in the wrong number of pieces. Where only the joined text matters, tests
// ask the recorder for LogText.
std::vector<wxString> PieceTexts(NetEventRecorder& recorder) {
  std::vector<wxString> texts;
  for (const auto& piece : recorder.LogPieces()) texts.push_back(piece.text);
  return texts;
}

// A missing or unknown type falls back to FTP, whereas the three known types without a class here
// give null. Null therefore means "no such protocol in this factory" and not "type not
// understood".
TEST(ProtocolFactory, AccountTypeChoosesTheClass) {
  struct Row {
    // The class that must come out, or null when the factory must return no object.
    const char* type;  // null: the key is missing
    const char* expected;
  } rows[] = {
      {nullptr, "FTP"}, {"AccountTypeFTP", "FTP"}, {"AccountTypeFtp", "FTP"}, {"nonsense", "FTP"},
      {"AccountTypeFTPS", "FTPS"}, {"AccountTypeSFTP", "SFTP"}, {"AccountTypeS3", nullptr},
      {"AccountTypeGoogleDocs", nullptr}, {"AccountTypeWebDAV", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type ? row.type : "(missing)");
    std::unique_ptr<kor::NetProtocolFileBased> protocol(kor::ProtocolFactory(AccountOfType(row.type), nullptr));
    if (!row.expected) {
      EXPECT_EQ(protocol, nullptr);
      continue;
    }
    ASSERT_NE(protocol, nullptr);
    const std::string expected = row.expected;
    // All three casts are checked on every row, so exactly one may succeed. This also requires
    // that the FTPS and SFTP classes do not derive from the FTP class: with such a base the first
    // cast would succeed for an FTPS row and the row would fail.
    EXPECT_EQ(dynamic_cast<kor::NetProtocolFTP*>(protocol.get()) != nullptr, expected == "FTP");
    EXPECT_EQ(dynamic_cast<kor::NetProtocolFTPS*>(protocol.get()) != nullptr, expected == "FTPS");
    EXPECT_EQ(dynamic_cast<kor::NetProtocolSFTP*>(protocol.get()) != nullptr, expected == "SFTP");
    // The operations the curl classes leave at their defaults do nothing.
    EXPECT_FALSE(protocol->FileDownloadStart("/a", "/tmp/a", nullptr));
    EXPECT_FALSE(protocol->FileRemoteCRCStart("/a", 1, 1));
    EXPECT_EQ(protocol->GetErrorBuffer(), "");
  }
}

// The three FTPS modes share one account type and differ only in the "Protocol" text. The
// control-only and control-plus-data modes keep the ftp scheme, as libcurl starts those
// connections in plain text and then upgrades them; ftps makes it open with TLS.
TEST(ProtocolURL, ImplicitTlsUsesTheFtpsScheme) {
  struct Row {
    const char* type;
    const char* protocol;
    const char* url;
  } rows[] = {
      {"AccountTypeFTP", "FTP", "ftp://127.0.0.1:21//pub/"},
      {"AccountTypeFTPS", "FTPS - Control Only", "ftp://127.0.0.1:21//pub/"},
      {"AccountTypeFTPS", "FTPS - Control + Data", "ftp://127.0.0.1:21//pub/"},
      {"AccountTypeFTPS", "FTPS - Implicit", "ftps://127.0.0.1:21//pub/"},
      {"AccountTypeSFTP", "SFTP", "sftp://127.0.0.1:21/pub/"},
  };
  for (const Row& row : rows) {
    auto protocol = CurlProtocol(AccountOfType(row.type, row.protocol), nullptr);
    // The given path "/pub" ends in a slash in each result, which libcurl reads as a directory.
    // For the FTP schemes the slash after the port is followed by the path's own, giving "//pub/":
    // libcurl takes a single slash as relative to the login directory and the double one as
    // absolute. An SFTP path is absolute already, so one slash stands there.
    EXPECT_EQ(protocol->BuildURL("127.0.0.1", 21, "/pub", true), row.url) << row.protocol;
  }
}

// The mask has eight X's whatever the secret's length, so the log doesn't give the length away. A
// masked line loses its CR and keeps its LF: "PASS hunter2\r\n" becomes "PASS XXXXXXXX\n". Without
// a line end none is added, as the bare "PASS" row shows. Both authorization headers are logged as
// a PASS line too.
TEST(SessionLog, SecretsAreMaskedWhole) {
  struct Row {
    const char* text;
    const char* logged;
  } rows[] = {
      {"PASS hunter2\r\n", "PASS XXXXXXXX\n"},
      {"USER bob\r\nPASS hunter2\r\n", "USER bob\r\nPASS XXXXXXXX\n"},
      {"ACCT secret-account\r\n", "ACCT XXXXXXXX\n"},
      {"Proxy-Authorization: Basic Ym9iOnNlY3JldA==\r\n", "PASS XXXXXXXX\n"},
      {"PASS", "PASS XXXXXXXX"},
      {"USER bob\r\n", "USER bob\r\n"},
      {"331 Please specify the password.\r\n", "331 Please specify the password.\r\n"},
      // Lines that name a secret's word but carry none stay as they are.
      {"RETR PASSPORT.pdf\r\n", "RETR PASSPORT.pdf\r\n"},
      {"PASSPORT.pdf\r\n", "PASSPORT.pdf\r\n"},
      {"SIZE ACCTS.txt\r\n", "SIZE ACCTS.txt\r\n"},
      {"STOR my Authorization: notes.txt\r\n", "STOR my Authorization: notes.txt\r\n"},
      {"530 PASS command refused\r\n", "530 PASS command refused\r\n"},
      {"", ""},
      // The command word in any case, then a blank or the line's end.
      {"pass word.txt\r\n", "PASS XXXXXXXX\n"},
      {"Pass\tsecret\n", "PASS XXXXXXXX\n"},
      {"PASS\r\n", "PASS XXXXXXXX\n"},
      {"PASS \r\n", "PASS XXXXXXXX\n"},
      {"ACCT x", "ACCT XXXXXXXX"},
      {"acct x\r\n", "ACCT XXXXXXXX\n"},
      {"authorization: Basic Ym9iOnNlY3JldA==\r\n", "PASS XXXXXXXX\n"},
      {"Authorization: Bearer abc.def\r\n", "PASS XXXXXXXX\n"},
      // Around a masked line every other line is kept, line ends included.
      {"CONNECT 127.0.0.1:21 HTTP/1.1\r\nHost: 127.0.0.1:21\r\nProxy-Authorization: Basic Ym9iOnNlY3JldA==\r\n\r\n",
       "CONNECT 127.0.0.1:21 HTTP/1.1\r\nHost: 127.0.0.1:21\r\nPASS XXXXXXXX\n\r\n"},
      {"PASS hunter2\r\nTYPE I\r\nACCT acc1\r\nCWD PASSPORT\r\n",
       "PASS XXXXXXXX\nTYPE I\r\nACCT XXXXXXXX\nCWD PASSPORT\r\n"},
  };
  // The function keeps nothing between calls, so the rows need no fresh object. The message on
  // failure is the row's own input.
  for (const Row& row : rows) EXPECT_EQ(kor::MaskSessionLogSecrets(row.text), row.logged) << row.text;
}

// The same words are treated by direction: what arrives as listing data is file names and stays
// untouched, while what goes out as a command is masked. "PASS secret" thus stands in the first
// row's log and becomes "PASS XXXXXXXX" in the login row.
TEST(SessionLog, ListingLinesAreNeverMaskedAndCommandSecretsNeverLogged) {
  struct Row {
    const char* name;
    // The protocol's current command while the text arrives; 0 stands for the rows that are not
    // listings.
    int command;
    curl_infotype info;
    const char* text;
    const char* logged;
    const char* secret;  // must not reach the log; null when there is none
  } rows[] = {
      {"names listing", kor::NetCmdList, CURLINFO_DATA_IN,
       "PASSPORT.pdf\r\npass word.txt\r\nPASS secret\r\nACCT x\r\nAuthorization: Basic notes\r\n",
       "PASSPORT.pdf\r\npass word.txt\r\nPASS secret\r\nACCT x\r\nAuthorization: Basic notes\r\n", nullptr},
      {"long listing", kor::NetCmdList, CURLINFO_DATA_IN,
       "-rw-r--r--    1 0        0              12 Mar 01 10:00 PASSPORT.pdf\r\n",
       "-rw-r--r--    1 0        0              12 Mar 01 10:00 PASSPORT.pdf\r\n", nullptr},
      {"login", 0, CURLINFO_HEADER_OUT, "PASS secret\r\n", "PASS XXXXXXXX\n", "secret"},
      {"login in lower case", 0, CURLINFO_HEADER_OUT, "pass word.txt\r\n", "PASS XXXXXXXX\n", "word.txt"},
      {"account", 0, CURLINFO_HEADER_OUT, "ACCT acc-7731\r\n", "ACCT XXXXXXXX\n", "7731"},
      {"proxy header", 0, CURLINFO_HEADER_OUT,
       "CONNECT 127.0.0.1:21 HTTP/1.1\r\nAuthorization: Basic Ym9iOnNlY3JldA==\r\n\r\n",
       "CONNECT 127.0.0.1:21 HTTP/1.1\r\nPASS XXXXXXXX\n\r\n", "Ym9i"},
      {"download of a file named like a secret", 0, CURLINFO_HEADER_OUT, "RETR PASSPORT.pdf\r\n",
       "RETR PASSPORT.pdf\r\n", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new recorder and protocol for each row, since both hold state: the recorder its earlier
    // pieces, the protocol any text still waiting for its line end.
    NetEventRecorder recorder;
    auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), &recorder);
    protocol->m_command = row.command;
    Debug(*protocol, row.info, row.text);
    // Exactly one piece is expected, even for the names listing with its five lines: complete
    // lines that arrive together are logged together.
    EXPECT_EQ(PieceTexts(recorder), std::vector<wxString>{row.logged});
    // Looks for a fragment of the secret anywhere in the log, apart from the exact comparison
    // above, so that a wrong expected text in a row could not hide a leak.
    if (row.secret) {
      EXPECT_FALSE(recorder.LogText().Contains(row.secret)) << recorder.LogText();
    }
  }
}

// Masking needs the whole line, so an unfinished command line must wait. In the first row "USER
// bob\r\n" is logged at once and "PA" is held; "SS hunter2\r\n" then completes "PASS hunter2",
// which is masked as one. Logging "PA" or "PASS hun" on arrival would make the rest unrecognisable
// as a secret.
TEST(SessionLog, ALoginSplitOverPiecesIsMaskedAsOneLine) {
  struct Row {
    const char* name;
    std::vector<std::string> pieces;
    // The pieces the log must show, which can be fewer than the pieces fed: three go in and one
    // comes out in the last row.
    std::vector<wxString> logged;
  } rows[] = {
      {"line then the start of the word", {"USER bob\r\nPA", "SS hunter2\r\n"}, {"USER bob\r\n", "PASS XXXXXXXX\n"}},
      {"the word alone, no line end", {"PA", "SS hunter2\r\n"}, {"PASS XXXXXXXX\n"}},
      {"the word and half the secret", {"PASS hun", "ter2\r\n"}, {"PASS XXXXXXXX\n"}},
      {"three pieces", {"P", "ASS hun", "ter2\r\nTYPE I\r\n"}, {"PASS XXXXXXXX\nTYPE I\r\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NetEventRecorder recorder;
    auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), &recorder);
    for (const std::string& piece : row.pieces) Debug(*protocol, CURLINFO_HEADER_OUT, piece);
    EXPECT_EQ(PieceTexts(recorder), row.logged);
    for (const auto& piece : recorder.LogPieces()) {
      EXPECT_EQ(piece.kind, kor::NetLogHeaderOut);
      // "hun" begins the secret in all the rows, and two of them cut the secret right after it. A
      // half-line logged too early would show it even if the rest were masked.
      EXPECT_FALSE(piece.text.Contains("hun")) << piece.text;
    }
  }
}

// FTP and SFTP accounts log opposite things. For FTP the commands and listing data are logged and
// curl's own text is not; for SFTP, which has no such command lines, curl's text is logged and
// listing data is not. File contents and TLS bytes stay out of the log in the rows for them.
TEST(SessionLog, WhatEachKindOfAccountLogs) {
  struct Row {
    const char* name;
    const char* type;
    int command;
    curl_infotype info;
    const char* text;
    bool logged;
  } rows[] = {
      {"FTP command", "AccountTypeFTP", 0, CURLINFO_HEADER_OUT, "PWD\r\n", true},
      {"FTP reply through debug", "AccountTypeFTP", 0, CURLINFO_HEADER_IN, "257 \"/\"\r\n", false},
      {"FTP curl text", "AccountTypeFTP", 0, CURLINFO_TEXT, "Connected\n", false},
      {"FTP listing data", "AccountTypeFTP", kor::NetCmdList, CURLINFO_DATA_IN, "-rw-r--r-- 1 a b 1 Jan 1 2020 x\r\n", true},
      {"FTP download data", "AccountTypeFTP", kor::NetCmdFileDownload, CURLINFO_DATA_IN, "file bytes\n", false},
      {"FTP upload data", "AccountTypeFTP", kor::NetCmdFileUpload, CURLINFO_DATA_OUT, "file bytes\n", false},
      {"TLS bytes", "AccountTypeFTPS", 0, CURLINFO_SSL_DATA_IN, "\x16\x03\x01", false},
      {"SFTP curl text", "AccountTypeSFTP", 0, CURLINFO_TEXT, "SSH authentication methods available\n", true},
      {"SFTP listing data", "AccountTypeSFTP", kor::NetCmdList, CURLINFO_DATA_IN, "drwxr-xr-x x\n", false},
      {"SFTP download data", "AccountTypeSFTP", kor::NetCmdFileDownload, CURLINFO_DATA_IN, "secret file\n", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NetEventRecorder recorder;
    // strcmp gives 0 for equal texts, so the SFTP account gets "SFTP" and the other types, FTPS
    // among them, get "FTP".
    auto protocol = CurlProtocol(AccountOfType(row.type, strcmp(row.type, "AccountTypeSFTP") ? "FTP" : "SFTP"),
                                 &recorder);
    // Set before the text is fed, because the same kind of data is logged or dropped by the
    // command running: incoming FTP data is logged for a listing and not for a download.
    protocol->m_command = row.command;
    Debug(*protocol, row.info, row.text);
    EXPECT_EQ(recorder.LogPieces().size(), row.logged ? 1u : 0u);
  }
}

TEST(SessionLog, ListingBytesAreLoggedAsUtf8OrLatin1) {
  // Seventy plain letters put the first byte outside ASCII far from the start, so code that judged
  // the encoding by the opening bytes alone would get the later rows wrong.
  const std::string longAscii(70, 'a');
  struct Row {
    const char* name;
    std::string bytes;
    wxString expected;
  } rows[] = {
      {"ASCII", "plain name.txt\n", "plain name.txt\n"},
      {"long ASCII", longAscii + "\n", wxString(longAscii) + "\n"},
      {"UTF-8", "caf\xc3\xa9\n", wxString("caf") + wxUniChar(0xE9) + "\n"},
      {"UTF-8 after a long ASCII run", longAscii + "\xe2\x82\xac\n", wxString(longAscii) + wxUniChar(0x20AC) + "\n"},
      {"Latin-1 in the last byte before the line end", longAscii + "\xe9\n", wxString(longAscii) + wxUniChar(0xE9) + "\n"},
      {"Latin-1 in the first eight bytes", "\xe9t\xe9\n", wxString(wxUniChar(0xE9)) + "t" + wxUniChar(0xE9) + "\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NetEventRecorder recorder;
    auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), &recorder);
    // Data received is logged for an FTP listing but not for a download, so without this no piece
    // would be made and there would be nothing to compare.
    protocol->m_command = kor::NetCmdList;
    Debug(*protocol, CURLINFO_DATA_IN, row.bytes);
    // Valid UTF-8 is decoded, so the bytes E2 82 AC give the one character U+20AC. A lone E9
    // before the line end cannot be UTF-8 and is widened to U+00E9. Names in the listing's entries
    // treat such a byte differently: see ANameThatIsNotUtf8KeepsItsBytes.
    EXPECT_EQ(PieceTexts(recorder), std::vector<wxString>{row.expected});
  }
}

// Follows curl text through the buffer. "no line end" comes out as it is, with nothing before it.
// From "one\ntwo" the finished line goes out and "two" waits, until " halves\n" completes it as
// "two halves\n". Unlike this, an unfinished command line is held even when it comes first, since
// it may hold a secret.
TEST(SessionLog, TextWithoutALineEndIsLoggedAtOnceAndTheRestWaits) {
  NetEventRecorder recorder;
  auto protocol = CurlProtocol(AccountOfType("AccountTypeSFTP", "SFTP"), &recorder);
  Debug(*protocol, CURLINFO_TEXT, "no line end");
  Debug(*protocol, CURLINFO_TEXT, "one\ntwo");
  Debug(*protocol, CURLINFO_TEXT, " halves\n");
  // An added line makes no piece of its own here. It waits for the next text and follows it in the
  // same piece with a line end supplied, hence "last\nadded line\n" below.
  protocol->AddToLog("added line");
  Debug(*protocol, CURLINFO_TEXT, "last\n");
  EXPECT_EQ(PieceTexts(recorder),
            (std::vector<wxString>{"no line end", "one\n", "two halves\n", "last\nadded line\n"}));
}

// The decoder run on the same bytes is the reference, so the rows need no expected texts.
// TextFromServerBytes may take a shorter way for plain names, but its result must not differ from
// the decoder's in any character or in length.
TEST(ServerText, PlainNamesGiveWhatTheDecoderGives) {
  // Names at and beyond the length widened directly, and bytes the decoder must see.
  const std::vector<std::string> rows = {
      "a", "entry-00001.txt", std::string(255, 'x'), std::string(256, 'y'), std::string(257, 'z'),
      std::string(256, 'q') + "\xc3\xa9", "caf\xc3\xa9", "caf\xe9", std::string("nul\0in", 6), "\x7f\x01tab\there",
      "\xff\xfe", std::string(255, 'w') + "\xe2\x82"};
  for (const std::string& bytes : rows) {
    SCOPED_TRACE(bytes);
    const wxString decoded(bytes.data(), kor::StandInUtf8Conv(), bytes.size());
    // Compared as std::wstring, whose equality covers the length and any NUL inside.
    EXPECT_EQ(kor::TextFromServerBytes(bytes.data(), bytes.size()).ToStdWstring(), decoded.ToStdWstring());
  }
  // Plain names of every length across the 8- and 16-byte steps, then the same with one byte the
  // decoder must see at each place; each also filled into a string that held a text.
  for (size_t length = 1; length <= 40; ++length) {
    std::string plain;
    // Gives printable ASCII from '!' to '~'. As 7 and 94 share no factor, the 40 characters all
    // differ, so a swapped or repeated byte is seen. At i = 13 the offset is 91, giving '|'; at i
    // = 14 it is 98 % 94 = 4, giving '%'.
    for (size_t i = 0; i < length; ++i) plain += static_cast<char>('!' + (i * 7) % 94);
    std::vector<std::string> names = {plain};
    for (size_t at = 0; at < length; ++at) {
      // Three bytes that are no plain text for different reasons: E9 starts a sequence that
      // nothing continues, NUL is valid but ends a C string, and 80 is a continuation byte with no
      // start. For length 40 this makes 1 + 40 * 3 = 121 names.
      for (const char odd : {'\xe9', '\0', '\x80'}) {
        names.push_back(plain);
        names.back()[at] = odd;
      }
    }
    for (const std::string& bytes : names) {
      SCOPED_TRACE(bytes);
      const wxString decoded(bytes.data(), kor::StandInUtf8Conv(), bytes.size());
      EXPECT_EQ(kor::TextFromServerBytes(bytes.data(), bytes.size()).ToStdWstring(), decoded.ToStdWstring());
      // The old text has 15 characters, so the new name is shorter in some rounds and longer in
      // others. Filling must replace the old text completely: a leftover tail or a length not
      // updated would show as a difference.
      wxString filled = "an earlier name";
      kor::AssignTextFromServerBytes(filled, bytes.data(), bytes.size());
      EXPECT_EQ(filled.ToStdWstring(), decoded.ToStdWstring());
    }
  }
}

// The digits are taken by position: four for the year, then two each for month, day, hour, minute
// and second. In "202401 3235959" the day field is " 3" and in "2024013a235959" it is "3a", so
// both read as 3 January 2024, 23:59:59. Thirteen digits are too few and the reply is refused.
TEST(ServerText, ModificationTimeReplies) {
  // The reply text after the code: fourteen digits (a fraction after them is not read), and
  // pieces that are not all digits, read as numbers are read (a leading blank skipped, the
  // digits before a letter kept).
  const struct {
    const char* reply;
    bool read;
    // Seconds since 1970 in UTC, as the reply "19700101000000" giving 0 shows. Since 0 is a valid
    // time, success is told by the return value and not by the ticks; the -1 of the refused row is
    // never compared.
    long long ticks;
  } rows[] = {
      {"20240131235959", true, 1706745599},   {"19700101000000", true, 0},
      {"20240131235959.123", true, 1706745599}, {"202401 3235959", true, 1704326399},
      {"2024013a235959", true, 1704326399},    {"2024013123595", false, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reply);
    wxDateTime modified;
    // An assertion and not an expectation, because a time that was not read holds no valid date to
    // ask for ticks.
    ASSERT_EQ(kor::TimeOfMdtmReply(row.reply, modified), row.read);
    if (row.read) {
      EXPECT_EQ(static_cast<long long>(modified.GetTicks()), row.ticks);
    }
  }
}

// The first word of the last command decides where its reply goes; the rest of the line is only a
// name. The size and time are kept without code and line end, so "213 42\r\n" gives "42", while
// the checksum reply is kept whole.
TEST(SessionLog, TheCommandWordAloneDecidesWhichReplyIsCaptured) {
  // Names that hold another command's word: their reply goes where their own command's does.
  struct Row {
    const char* command;
    const char* reply;
    const char* size;
    const char* time;
    const char* checksum;
  };
  // The word must match in case and in full. "size" captures nothing, and neither does "SIZE" with
  // one more byte attached, be it a lone E9 or a UTF-8 letter.
  const Row rows[] = {
      {"SIZE PWD.txt\r\n", "213 42\r\n", "42", "", ""},
      {"SIZE XCRC.log\r\n", "213 43\r\n", "43", "", ""},
      {"SIZE notes MDTM FEAT\r\n", "213 44\r\n", "44", "", ""},
      {"MDTM SIZE.txt\r\n", "213 20240301120000\r\n", "", "20240301120000", ""},
      {"MDTM PWD\r\n", "213 20240301120001\r\n", "", "20240301120001", ""},
      {"XCRC \"SIZE PWD\"\r\n", "250 ABCD\r\n", "", "", "250 ABCD\r\n"},
      {"RETR PWD\r\n", "150 \"/elsewhere\"\r\n", "", "", ""},
      // A word that is a command's word only in other letters or with more bytes is none.
      {"size a.txt\r\n", "213 45\r\n", "", "", ""},
      {"SIZE\xe9 a.txt\r\n", "213 46\r\n", "", "", ""},
      {"SIZE\xc3\xa9 a.txt\r\n", "213 47\r\n", "", "", ""},
      {"PWD\xe9\r\n", "257 \"/elsewhere\"\r\n", "", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), nullptr);
    // A starting value no reply contains, so that a path wrongly taken from the quoted
    // "/elsewhere" would show.
    protocol->m_currentDirectory = "/start";
    // The command goes first because it sets what the next reply is for. The reply then comes
    // through both callbacks, as libcurl delivers it, and neither may capture it for the wrong
    // command.
    Debug(*protocol, CURLINFO_HEADER_OUT, row.command);
    Debug(*protocol, CURLINFO_HEADER_IN, row.reply);
    Header(*protocol, row.reply);
    EXPECT_EQ(protocol->m_currentDirectory, "/start");
    EXPECT_EQ(protocol->m_sizeReply, row.size);
    EXPECT_EQ(protocol->m_timeReply, row.time);
    EXPECT_EQ(protocol->m_checksumReply, row.checksum);
    // "SIZE notes MDTM FEAT" ends in the word whose replies fill these lines, yet they must stay
    // empty: only the leading word counts.
    EXPECT_TRUE(protocol->m_replyLines.empty());
  }
}

TEST(SessionLog, RepliesAreLoggedAndCaptured) {
  // A protocol without a handler makes no log text, yet captures the same replies.
  for (const bool withHandler : {true, false}) {
    SCOPED_TRACE(withHandler ? "with a handler" : "without a handler");
    NetEventRecorder recorder;
    auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), withHandler ? &recorder : nullptr);
    protocol->m_currentDirectory = "/start";
    Debug(*protocol, CURLINFO_HEADER_OUT, "PWD\r\n");
    Header(*protocol, "257 \"/pub\" is the current directory\r\n");
    EXPECT_EQ(protocol->m_currentDirectory, "/pub");
    // Neither of these may change the directory: the first has no quoted path and the second is
    // cut short before its third digit, so "/pub" stays.
    Header(*protocol, "257 (nil)\r\n");
    Header(*protocol, "25\r\n");
    EXPECT_EQ(protocol->m_currentDirectory, "/pub");

    Debug(*protocol, CURLINFO_HEADER_OUT, "SIZE big.bin\r\n");
    // 5368709120 is 5 * 2^30 and does not fit 32 bits. The reply is held as text, so nothing is
    // lost at this point.
    Header(*protocol, "213 5368709120\r\n");
    EXPECT_EQ(protocol->m_sizeReply, "5368709120");
    Debug(*protocol, CURLINFO_HEADER_OUT, "MDTM big.bin\r\n");
    Header(*protocol, "213 20240301120000\r\n");
    EXPECT_EQ(protocol->m_timeReply, "20240301120000");
    // Goes to the same field as an XCRC reply, again with the code and the line end left in.
    Debug(*protocol, CURLINFO_HEADER_OUT, "XSHA256 big.bin\r\n");
    Header(*protocol, "250 ABCDEF\r\n");
    EXPECT_EQ(protocol->m_checksumReply, "250 ABCDEF\r\n");

    // A FEAT reply reaches the reply lines twice, once per callback.
    Debug(*protocol, CURLINFO_HEADER_OUT, "FEAT\r\n");
    for (const char* line : {"211-Features:\r\n", " EPSV\r\n", "211 End\r\n"}) {
      Debug(*protocol, CURLINFO_HEADER_IN, line);
      Header(*protocol, line);
    }
    EXPECT_EQ(protocol->m_replyLines, "211-Features:\r\n211-Features:\r\n EPSV\r\n EPSV\r\n211 End\r\n211 End\r\n");
    // After a command that asks for nothing, replies leave every capture as it was.
    Debug(*protocol, CURLINFO_HEADER_OUT, "NOOP\r\n");
    // The text holds a quoted path and a number, either of which a capture still active from an
    // earlier command might pick up.
    Debug(*protocol, CURLINFO_HEADER_IN, "200 \"/elsewhere\" 77\r\n");
    Header(*protocol, "200 \"/elsewhere\" 77\r\n");
    EXPECT_EQ(protocol->m_currentDirectory, "/pub");
    EXPECT_EQ(protocol->m_sizeReply, "5368709120");
    EXPECT_EQ(protocol->m_timeReply, "20240301120000");
    EXPECT_EQ(protocol->m_checksumReply, "250 ABCDEF\r\n");
    EXPECT_EQ(protocol->m_replyLines, "211-Features:\r\n211-Features:\r\n EPSV\r\n EPSV\r\n211 End\r\n211 End\r\n");
    // Replies that are not UTF-8 are logged as ISO 8859-1.
    Header(*protocol, "550 caf\xe9\r\n");
    // The captures above are checked in both rounds; what follows reads the log, which has no
    // pieces when the protocol has no handler.
    if (!withHandler) continue;
    EXPECT_EQ(recorder.LogPieces().back().text, wxString::FromUTF8("550 caf\xc3\xa9\r\n"));
    EXPECT_EQ(recorder.LogPieces().back().kind, kor::NetLogText);
    const std::vector<wxString> texts = PieceTexts(recorder);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), wxString("NOOP\r\n")), 1);
    // The reply went through both callbacks but stands in the log once: the header callback logs
    // it, and the debug callback doesn't.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), wxString("200 \"/elsewhere\" 77\r\n")), 1);
  }
}

// Events are limited by progress: with a total of 1000000 a thousandth is 1000 bytes, so of the
// 10000 calls at most 1000 may post. The first event comes at 100 bytes and the next no sooner
// than 1100.
TEST(ProgressEvents, AtMostOnePerThousandthAndNoneAtTheEnd) {
  NetEventRecorder recorder;
  auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), &recorder);
  protocol->m_command = kor::NetCmdFileDownload;
  const double total = 1000000;
  // The arguments follow libcurl's order: download total, downloaded so far, upload total,
  // uploaded so far. A total of 0 means the size is not known yet, and no share can be worked out
  // from it.
  EXPECT_EQ(protocol->ProgressFunction(0, 0, 0, 0), 0);  // no total yet: nothing
  for (double done = 100; done <= total; done += 100) {
    ASSERT_EQ(protocol->ProgressFunction(total, done, 0, 0), 0);
    // Ten pauses in the whole run let the clock move on between calls, so at least two events can
    // be expected even where events are spaced by time as well.
    if (static_cast<long long>(done) % 100000 == 0) wxMilliSleep(11);
  }
  const auto events = recorder.EventsWithId(kor::NetIdProgress);
  // Must hold before front() is read, and two events are needed for the loop below to compare
  // anything.
  ASSERT_GE(events.size(), 2u);
  EXPECT_LE(events.size(), 1000u);
  EXPECT_EQ(events.front().done, 100);
  for (size_t i = 1; i < events.size(); ++i) {
    EXPECT_GE(events[i].done - events[i - 1].done, total / 1000);
    // No progress event says that the transfer is complete, even though the last call reports done
    // equal to the total. The end has its own event, sent by PostProgressEndEvent.
    EXPECT_LT(events[i].done, total);
    EXPECT_TRUE(events[i].success);
  }
}

// Cancelling takes two steps: RequestAbort only leaves the request, and the next progress call
// answers it with a value other than 0, which makes libcurl stop the transfer. Between the two the
// transfer still runs.
TEST(ProgressEvents, ACancelRequestStopsTheTransferAndIsReported) {
  NetEventRecorder recorder;
  auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), &recorder);
  protocol->m_command = kor::NetCmdFileUpload;
  EXPECT_EQ(protocol->ProgressFunction(0, 0, 100, 10), 0);
  protocol->RequestAbort();
  EXPECT_NE(protocol->ProgressFunction(0, 0, 100, 20), 0);
  EXPECT_TRUE(protocol->m_aborted);
  // Set before the end event is posted, because that event carries the message along with the
  // aborted flag.
  protocol->m_message = "Cancelled";
  protocol->PostProgressEndEvent(false);
  const auto ends = recorder.EventsWithId(kor::NetIdTransferEnd);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].aborted);
  EXPECT_EQ(ends[0].message, "Cancelled");
}

// Each call here would post an event or log text if there were a handler, 5 of 10 bytes being well
// past the first thousandth. There is nothing to compare but the progress result; the other calls
// have to return without using the null handler.
TEST(ProtocolEvents, WithoutAHandlerNothingIsPosted) {
  auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), nullptr);
  protocol->m_command = kor::NetCmdFileDownload;
  EXPECT_EQ(protocol->ProgressFunction(10, 5, 0, 0), 0);
  Debug(*protocol, CURLINFO_HEADER_OUT, "PWD\r\n");
  protocol->PostProgressBeginEvent();
  protocol->PostProgressEndEvent(true);
}

// Every accepted spelling is brought to one form so that pins can be compared as plain text. MD5
// becomes 32 lower-case hex digits without colons, with or without its prefix. SHA256 keeps its
// case, which base64 needs, and loses the "=" at the end: 32 bytes take 43 base64 characters.
TEST(HostKeyPin, SettingForms) {
  struct Row {
    const char* setting;
    // None and Invalid are kept apart: a blank setting asks for no pin, while one that cannot be
    // read, such as 31 hex digits or a "g" among them, is reported as wrong and not treated as if
    // it were empty. The value is empty for both.
    kor::HostKeyPin::Kind kind;
    const char* value;
  } rows[] = {
      {"", kor::HostKeyPin::None, ""},
      {"  ", kor::HostKeyPin::None, ""},
      {"e4f9de241e060f7a9b89388d6dfd4f79", kor::HostKeyPin::MD5, "e4f9de241e060f7a9b89388d6dfd4f79"},
      {"E4:F9:DE:24:1E:06:0F:7A:9B:89:38:8D:6D:FD:4F:79", kor::HostKeyPin::MD5, "e4f9de241e060f7a9b89388d6dfd4f79"},
      {"MD5:e4:f9:de:24:1e:06:0f:7a:9b:89:38:8d:6d:fd:4f:79", kor::HostKeyPin::MD5, "e4f9de241e060f7a9b89388d6dfd4f79"},
      {"SHA256:rhF8mYVUHRoGhC+WIT8vxnudzWR76gv2gMOVUkbTQUI", kor::HostKeyPin::SHA256,
       "rhF8mYVUHRoGhC+WIT8vxnudzWR76gv2gMOVUkbTQUI"},
      {"SHA256:rhF8mYVUHRoGhC+WIT8vxnudzWR76gv2gMOVUkbTQUI=", kor::HostKeyPin::SHA256,
       "rhF8mYVUHRoGhC+WIT8vxnudzWR76gv2gMOVUkbTQUI"},
      {"e4f9de241e060f7a9b89388d6dfd4f7", kor::HostKeyPin::Invalid, ""},
      {"g4f9de241e060f7a9b89388d6dfd4f79", kor::HostKeyPin::Invalid, ""},
      {"SHA256:", kor::HostKeyPin::Invalid, ""},
      {"SHA256:bad text", kor::HostKeyPin::Invalid, ""},
  };
  for (const Row& row : rows) {
    const kor::HostKeyPin pin = kor::ParseHostKeyPin(row.setting);
    EXPECT_EQ(pin.kind, row.kind) << row.setting;
    EXPECT_EQ(pin.value, row.value) << row.setting;
  }
}

// Takes ssh-keygen as the reference, with fresh keys of three types whose blobs differ in length
// and layout. The test is skipped where the program is missing, before any directory is made.
TEST(HostKeyPin, FingerprintMatchesSshKeygen) {
  if (!qmtest::HaveProgram("ssh-keygen")) GTEST_SKIP() << "ssh-keygen is not installed";
  const std::string dir = qmtest::MakeTempDir("hostkey");
  for (const char* type : {"ed25519", "rsa", "ecdsa"}) {
    const std::string key = dir + "/" + type;
    ASSERT_EQ(qmtest::Run({"ssh-keygen", "-q", "-t", type, "-N", "", "-f", key}).exitCode, 0);
    // A public key file holds the key type, the base64 blob and a comment, parted by blanks. Only
    // the blob is hashed, in its decoded form.
    std::istringstream pub(qmtest::ReadFile(key + ".pub"));
    std::string keyType, blob64;
    pub >> keyType >> blob64;
    const wxMemoryBuffer blob = wxBase64Decode(blob64.c_str());
    // With -l the program prints the key's bits, then the fingerprint, then the comment and type.
    // The second word includes the "SHA256:" prefix and has no "=" at its end, and the function
    // must return exactly that.
    std::istringstream printed(qmtest::Run({"ssh-keygen", "-l", "-E", "sha256", "-f", key + ".pub"}).out);
    std::string bits, fingerprint;
    printed >> bits >> fingerprint;
    EXPECT_EQ(kor::SshKeyFingerprintSHA256(static_cast<const unsigned char*>(blob.GetData()), blob.GetDataLen()),
              fingerprint)
        << type;
  }
}

}  // namespace

namespace {

// ListEnd gets blocks as they come off the connection, with no regard to lines, so it must carry
// an unfinished line over to the next call. Of the six lines the total, "." and ".." make no
// entries, which leaves three.
TEST(ListingText, LinesAreCutFromTheBytesAsReceived) {
  auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), nullptr);
  protocol->m_command = kor::NetCmdList;
  const std::string listing =
      "total 8\r\n"
      "drwxr-xr-x    2 0        0            4096 Mar 01 10:00 .\r\n"
      "drwxr-xr-x    2 0        0            4096 Mar 01 10:00 ..\r\n"
      "-rw-r--r--    1 0        0              12 Mar 01 10:00 split name.txt\r\n"
      "lrwxrwxrwx    1 0        0               8 Mar 01 10:00 link -> target\r\n"
      "drwxr-xr-x    2 0        0            4096 Jan 05  2021 folder\r\n";
  // Cut inside the third entry's name and again inside the line end.
  const size_t cut1 = listing.find("name.txt");
  // The index of the LF itself, so the second block ends with the CR and the third begins with the
  // LF. The pair must still count as one line end.
  const size_t cut2 = listing.find("\n", cut1) ;
  protocol->ListEnd(listing.data(), cut1);
  protocol->ListEnd(listing.data() + cut1, cut2 - cut1);
  protocol->ListEnd(listing.data() + cut2, listing.size() - cut2);
  ASSERT_EQ(protocol->m_fileItems.size(), 3u);
  auto item = protocol->m_fileItems.begin();
  EXPECT_EQ(item->name, "split name.txt");
  EXPECT_EQ(item->size, 12);
  EXPECT_EQ(item->type, kor::FileItemTypeFile);
  ++item;
  EXPECT_EQ(item->type, kor::FileItemTypeLink);
  EXPECT_EQ(item->typeText, "Link");
  ++item;
  EXPECT_EQ(item->name, "folder");
  EXPECT_EQ(item->type, kor::FileItemTypeDirectory);
  EXPECT_EQ(item->modified.GetYear(), 2021);
  EXPECT_EQ(item->modified.GetMonth(), wxDateTime::Jan);
}

// Guards against an item getting a neighbour's date. Lines a and b share a date, c differs, d
// returns to the first, and e has the same day in another year; the recent forms then change by a
// minute or by a month.
TEST(ListingText, EachEntryKeepsItsOwnTime) {
  // Neighbours share a time, change it, and come back to an earlier one: every item holds the
  // time of its own line and the date text of that time.
  struct Row {
    const char* line;
    int year, month, day, hour, minute;  // year 0: the recent form, whose year the parser infers;
                                         // a date with a year stands at noon
  };
  const Row rows[] = {
      {"-rw-r--r--    1 0   0   1 Jan 05  2021 a", 2021, 1, 5, 12, 0},
      {"-rw-r--r--    1 0   0   2 Jan 05  2021 b", 2021, 1, 5, 12, 0},
      {"-rw-r--r--    1 0   0   3 Jan 06  2021 c", 2021, 1, 6, 12, 0},
      {"-rw-r--r--    1 0   0   4 Jan 05  2021 d", 2021, 1, 5, 12, 0},
      {"-rw-r--r--    1 0   0   5 Jan 05  2020 e", 2020, 1, 5, 12, 0},
      {"-rw-r--r--    1 0   0   6 Mar 01 10:00 f", 0, 3, 1, 10, 0},
      {"-rw-r--r--    1 0   0   7 Mar 01 10:01 g", 0, 3, 1, 10, 1},
      {"-rw-r--r--    1 0   0   8 Mar 01 10:00 h", 0, 3, 1, 10, 0},
      {"-rw-r--r--    1 0   0   9 Feb 01 10:00 i", 0, 2, 1, 10, 0},
      {"-rw-r--r--    1 0   0  10 Jan 05  2021 j", 2021, 1, 5, 12, 0},
  };
  auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), nullptr);
  std::string listing;
  for (const Row& row : rows) listing += std::string(row.line) + "\r\n";
  protocol->ListEnd(listing.data(), listing.size());
  ASSERT_EQ(protocol->m_fileItems.size(), std::size(rows));
  auto item = protocol->m_fileItems.begin();
  // The year the parser inferred for the first recent line; the later recent lines are compared
  // with it, since no fixed year could be written in the rows.
  int recentYear = 0;
  for (const Row& row : rows) {
    // Each line ends in a name of one letter, which is taken from the line so that the table need
    // not repeat it.
    const std::string name = std::string(row.line).substr(std::strlen(row.line) - 1);
    EXPECT_EQ(item->name, name);
    int year = row.year;
    if (year == 0) {
      if (recentYear == 0) recentYear = item->modified.GetYear();
      year = recentYear;
    }
    // wxDateTime counts months from 0, so the table's 1 for January becomes 0.
    const wxDateTime expected(static_cast<wxDateTime::wxDateTime_t>(row.day),
                              static_cast<wxDateTime::Month>(row.month - 1), year,
                              static_cast<wxDateTime::wxDateTime_t>(row.hour),
                              static_cast<wxDateTime::wxDateTime_t>(row.minute));
    EXPECT_EQ(item->modified, expected) << name;
    EXPECT_EQ(item->dateText, expected.FormatDate()) << name;
    ++item;
  }
}

// A listing fed in one block and the same bytes cut anywhere into two or three blocks give the
// same entries, and the session log shows the same text; line ends LF, CR LF, CR and NUL, and
// OpenVMS names whose details stand on the next line.
TEST(ListingText, EveryCutGivesTheSameEntriesAndLog) {
  struct Row {
    const char* name;
    const char* serverType;  // null: automatic
    std::string listing;
    // Compared as the beginning of an item's text, so the OpenVMS rows can give the name alone and
    // leave the size out.
    std::vector<std::string> names;  // the entries' names and sizes, in order
  } rows[] = {
      {"LF", nullptr,
       "-rw-r--r--    1 0  0   12 Mar 01 10:00 a.txt\n"
       "drwxr-xr-x    2 0  0 4096 Jan 05  2021 folder\n"
       "-rw-r--r--    1 0  0    7 Mar 01 10:00 PASSPORT.pdf\n",
       {"a.txt 12", "folder 4096", "PASSPORT.pdf 7"}},
      {"CR LF, an empty line, a NUL and a CR alone", nullptr,
       "-rw-r--r--    1 0  0   12 Mar 01 10:00 a.txt\r\n\r\n"
       "-rw-r--r--    1 0  0   13 Mar 01 10:00 b.txt\r"
       "-rw-r--r--    1 0  0   14 Mar 01 10:00 c.txt"
       + std::string(1, '\0') + "-rw-r--r--    1 0  0   15 Mar 01 10:00 d.txt\r\n",
       {"a.txt 12", "b.txt 13", "c.txt 14", "d.txt 15"}},
      {"OpenVMS", "OpenVMS",
       "A.TXT;2 5/6 4-JAN-95 10:20:30\r\n"
       "LONGNAME.DAT;1\r\n 7/8 4-JAN-2021 10:20\r\n"
       "B.TXT;3 9/10 5-JAN-2021 11:00\r\n",
       {"A.TXT;2", "LONGNAME.DAT;1", "B.TXT;3"}},
  };
  struct Seen {
    std::vector<std::string> items;
    wxString log;
  };
  // Runs a whole listing on a protocol and recorder of its own, so no held-over text passes from
  // one cut to the next. The cuts must be in ascending order, as each block runs from the last cut
  // to the next; equal cuts, or one at 0 or at the end, make an empty block, which must change
  // nothing.
  const auto feed = [](const Row& row, const std::vector<size_t>& cuts) {
    NetEventRecorder recorder;
    kor::AccountMap data = AccountOfType("AccountTypeFTP");
    if (row.serverType) data["Server Type"] = row.serverType;
    auto protocol = CurlProtocol(data, &recorder);
    protocol->m_command = kor::NetCmdList;
    size_t from = 0;
    std::vector<size_t> ends = cuts;
    // The listing's end is the last cut, so an empty list of cuts feeds everything in one block.
    ends.push_back(row.listing.size());
    for (size_t to : ends) {
      std::string block = row.listing.substr(from, to - from);
      // Each block goes to the parser and to the log, as both hold back unfinished lines on their
      // own and each could go wrong at a cut.
      protocol->ListEnd(block.data(), block.size());
      Debug(*protocol, CURLINFO_DATA_IN, block);
      from = to;
    }
    Seen seen;
    for (const kor::FileItem& item : protocol->m_fileItems) {
      seen.items.push_back(std::string(item.name.utf8_str()) + " " + std::to_string(item.size) + " " +
                           std::string(item.dateText.utf8_str()));
    }
    seen.log = recorder.LogText();
    return seen;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Seen whole = feed(row, {});
    ASSERT_EQ(whole.items.size(), row.names.size());
    for (size_t i = 0; i < row.names.size(); ++i) {
      // rfind with position 0 tests only the beginning. The blank added to the expected text
      // closes the size, so "a.txt 12" would not accept a size of 123.
      EXPECT_EQ(whole.items[i].rfind(row.names[i] + " ", 0), 0u) << whole.items[i];
    }
    // Each byte becomes one character, NUL included, which matches the log because the listings
    // hold nothing outside ASCII. It also shows that line ends reach the log as they were
    // received.
    EXPECT_EQ(whole.log, wxString::From8BitData(row.listing.data(), row.listing.size()));
    const size_t n = row.listing.size();
    // Goes up to n inclusive, so that the empty block is tried both before and after the whole
    // listing.
    for (size_t a = 0; a <= n; ++a) {
      const Seen cut = feed(row, {a});
      ASSERT_EQ(cut.items, whole.items) << "cut at " << a;
      ASSERT_EQ(cut.log, whole.log) << "cut at " << a;
      // The second cut moves in steps of 7 to keep the number of runs down. It starts at the first
      // one, which gives an empty middle block. Two cuts are checked for their entries only, not
      // for the log.
      for (size_t b = a; b <= n; b += 7) {
        ASSERT_EQ(feed(row, {a, b}).items, whole.items) << "cuts at " << a << " and " << b;
      }
    }
  }
}

TEST(ListingText, ANameThatIsNotUtf8KeepsItsBytes) {
  auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), nullptr);
  const std::string line =
      "-rw-r--r--    1 0        0              12 Mar 01 10:00 caf\xe9 \xc3\xa9.txt\n";
  protocol->ListEnd(line.data(), line.size());
  ASSERT_EQ(protocol->m_fileItems.size(), 1u);
  const wxString name = protocol->m_fileItems.front().name;
  // The Latin-1 byte stands in as U+DC80 + byte; the valid UTF-8 letter is itself.
  EXPECT_EQ(name, wxString("caf") + wxUniChar(0xDC80 + 0xE9) + " " + wxUniChar(0xE9) + ".txt");
  // The way back must give the server's own bytes, or a later request would name another file.
  // Here 0xDC80 + 0xE9 = U+DD69 turns into E9 again, while the true U+00E9 in the same name
  // becomes C3 A9.
  EXPECT_EQ(kor::CurlBytes(name), "caf\xe9 \xc3\xa9.txt");
  EXPECT_EQ(kor::CurlBytes(wxString::FromUTF8("/p\xc3\xa4th")), "/p\xc3\xa4th");
}

// The account's listing settings are read once a listing: a protocol whose account changed
// between two listings gives the second one the entries a new protocol of the changed account
// gives, and the change shows in them.
TEST(ListingText, EachListingReadsTheAccountAsItIsThen) {
  struct Row {
    const char* name;
    const char* key;    // the account key changed, with its new value
    const char* value;
    // Makes on the living account the change that key and value make in the map, so that the
    // reused protocol and the new one end with the same settings.
    void (*change)(kor::AccountFTP& account);
    std::string listing;
  } rows[] = {
      {"server type", "Server Type", "OpenVMS",
       [](kor::AccountFTP& account) { account.SetServerType(wxString("OpenVMS")); },
       "A.TXT;2 5/6 4-JAN-95 10:20:30\r\nLONGNAME.DAT;1\r\n 7/8 4-JAN-2021 10:20\r\n"},
      {"account id", "Account Id", "other-account",
       [](kor::AccountFTP& account) { account.SetAccountId("other-account"); },
       "-rw-r--r--    1 0  0   12 Mar 01 10:00 a.txt\r\ndrwxr-xr-x    2 0  0 4096 Jan 05  2021 folder\r\n"},
  };
  const auto entries = [](const kor::NetProtocolCurl& protocol) {
    std::vector<std::string> seen;
    for (const kor::FileItem& item : protocol.m_fileItems) {
      seen.push_back(std::string(item.name.utf8_str()) + " " + std::to_string(item.size) + " " +
                     std::to_string(item.type) + " " + std::string(item.dateText.utf8_str()) + " " +
                     std::string(item.accountId.utf8_str()));
    }
    return seen;
  };
  // The reference: the entries that a protocol created for this account gives for its first and
  // only listing.
  const auto listed = [&entries](const kor::AccountMap& data, const std::string& listing) {
    auto protocol = CurlProtocol(data, nullptr);
    protocol->ListEnd(listing.data(), listing.size());
    return entries(*protocol);
  };
  const std::string first = "-rw-r--r--    1 0  0    7 Mar 01 10:00 first.txt\r\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const kor::AccountMap before = AccountOfType("AccountTypeFTP");
    kor::AccountMap after = before;
    after[row.key] = row.value;
    auto protocol = CurlProtocol(before, nullptr);
    // The first listing makes the protocol take in the old settings. Without it the second would
    // be the first to read them, and settings wrongly kept from one listing to the next would go
    // unnoticed.
    protocol->ListEnd(first.data(), first.size());
    ASSERT_EQ(protocol->m_fileItems.size(), 1u);
    row.change(*protocol->GetAccount());
    // Begins a new listing: the earlier entries go, since first.txt is not among those expected,
    // and the account is read again.
    protocol->BeginListing();
    protocol->ListEnd(row.listing.data(), row.listing.size());
    const std::vector<std::string> expected = listed(after, row.listing);
    ASSERT_FALSE(expected.empty());
    // Proves that the change matters for this listing. If both accounts gave the same entries, the
    // last comparison would pass even with the old settings still in use.
    EXPECT_NE(expected, listed(before, row.listing));
    EXPECT_EQ(entries(*protocol), expected);
  }
}

}  // namespace

namespace {

// Each item's record as one line: name, size, permissions, type and its text, and the time
// ("-" when unset). A recent-form line's year is the parser's guess from today's date: it
// stands as "YEAR" here. Every field the listing does not fill keeps its default, and the date
// text is the time's.
std::string RecordLine(const kor::FileItem& item, int recentYear) {
  std::string time = "-";
  if (item.modified.IsValid()) {
    time = std::string(item.modified.Format("%Y-%m-%d %H:%M:%S").utf8_str());
    const std::string year = std::to_string(recentYear);
    if (recentYear > 0 && time.compare(0, year.size(), year) == 0) time.replace(0, year.size(), "YEAR");
  }
  wxString type;
  kor::ToString(item.type, type);
  // The permissions are held as a decimal number whose digits read like the octal mode: rw-r--r--
  // prints as 644. DOS lines have none and print 0.
  return std::string(item.name.utf8_str()) + "|" + std::to_string(item.size) + "|" +
         std::to_string(item.permissions) + "|" + std::string(type.utf8_str()) + "|" +
         std::string(item.typeText.utf8_str()) + "|" + time;
}

// Every form of LIST line a server sends gives the records it gave: Unix lines with years and
// with times, links, names with spaces and letters outside ASCII, total lines, Windows/DOS
// lines, an empty folder; each listing whole and cut into blocks of 7 bytes, and listed again
// on the same protocol.
TEST(ListingText, EveryFormGivesItsRecords) {
  struct Row {
    const char* name;
    std::string listing;
    // Counts items and not lines: 4 is "a folder", which stands on the eighth line of its listing,
    // after the total, "." and "..", which make no items.
    int recentLine;  // the index of an item in the recent form (its year is today's guess), or -1
    std::vector<std::string> records;
  } rows[] = {
      {"Unix with years and times, links, spaces, non-ASCII and a total line",
       "total 24\r\n"
       "drwxr-xr-x    2 1000     1000         4096 Mar 01 10:00 .\r\n"
       "drwxr-xr-x    5 1000     1000         4096 Jan 05  2021 ..\r\n"
       "-rw-r--r--    1 1000     1000          123 Jan 05  2021 plain.txt\r\n"
       "-rwxr-x---    1 1000     1000   4294967296 Dec 31  1999 big file with spaces.bin\r\n"
       "-rw-r--r--    1 1000     1000            0 Jul 14 23:59 caf\xc3\xa9 \xe4\xb8\xad.txt\r\n"
       "lrwxrwxrwx    1 1000     1000           11 Feb 29  2020 link -> target dir\r\n"
       "drwx------    3 1000     1000         4096 Nov  9 08:07 a folder\r\n"
       "-rw-rw-rw-    1 root     wheel          17 Sep 30  2024   leading spaces\r\n",
       4,
       {"plain.txt|123|644|FileItemTypeFile|File|2021-01-05 12:00:00",
        "big file with spaces.bin|4294967296|750|FileItemTypeFile|File|1999-12-31 12:00:00",
        "caf\xc3\xa9 \xe4\xb8\xad.txt|0|644|FileItemTypeFile|File|YEAR-07-14 23:59:00",
        "link|11|777|FileItemTypeLink|Link|2020-02-29 12:00:00",
        "a folder|4096|700|FileItemTypeDirectory|Folder|YEAR-11-09 08:07:00",
        // The columns are cut at blanks: a name's leading blanks are not kept.
        "leading spaces|17|666|FileItemTypeFile|File|2024-09-30 12:00:00"}},
      // The account's name and size columns left to the parser ("Name Index" and "Size Index"
      // -1, as for an account that sets none: see the next test).
      {"Windows/DOS",
       "01-05-21  10:00AM       <DIR>          folder one\r\n"
       "12-31-99  11:59PM                12345 notes.txt\r\n"
       "02-29-2020  01:02PM                    0 empty file.dat\r\n",
       -1,
       {"folder one|0|0|FileItemTypeDirectory|Folder|2021-01-05 10:00:00",
        "notes.txt|12345|0|FileItemTypeFile|File|1999-12-31 23:59:00",
        "empty file.dat|0|0|FileItemTypeFile|File|2020-02-29 13:02:00"}},
      {"only a total line (an empty folder)", "total 0\r\n", -1, {}},
      {"nothing (an empty folder)", "", -1, {}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    kor::AccountMap account = AccountOfType("AccountTypeFTP");
    account["Name Index"] = "-1";
    account["Size Index"] = "-1";
    auto protocol = CurlProtocol(account, nullptr);
    const auto records = [&row](const kor::NetProtocolCurl& listed) {
      int recentYear = 0;
      // The index is checked against the items found, so that a listing that came out too short
      // fails in the comparison and does not read past the end.
      if (row.recentLine >= 0 && static_cast<size_t>(row.recentLine) < listed.m_fileItems.size()) {
        recentYear = std::next(listed.m_fileItems.begin(), row.recentLine)->modified.GetYear();
      }
      std::vector<std::string> seen;
      for (const kor::FileItem& item : listed.m_fileItems) {
        seen.push_back(RecordLine(item, recentYear));
        EXPECT_EQ(item.accountId, "log-test");
        EXPECT_EQ(item.dateText, item.modified.IsValid() ? item.modified.FormatDate() : wxString());
        // Fields a LIST line says nothing about. They must be empty after parsing, whether the
        // item is new or follows others in the same listing.
        const wxString unset[] = {item.localDir, item.localPath, item.remoteDir, item.remotePath,
                                  item.reservedText, item.operationId, item.checksum};
        for (const wxString& text : unset) EXPECT_TRUE(text.empty());
        EXPECT_TRUE(item.children.empty());
        EXPECT_FALSE(item.reservedFlagA || item.newFolder || item.newFile || item.done || item.skipChecksum ||
                     item.reservedFlagB);
        // The one flag whose default is true, so it is checked apart from those that must be
        // false.
        EXPECT_TRUE(item.reservedFlagC);
      }
      return seen;
    };
    protocol->ListEnd(row.listing.data(), row.listing.size());
    const std::vector<std::string> whole = records(*protocol);
    EXPECT_EQ(whole, row.records);
    // Drops the first pass's items. ListEnd adds to the listing in progress, so without this call
    // the second pass would be counted on top of the first.
    protocol->BeginListing();
    for (size_t from = 0; from < row.listing.size(); from += 7) {
      // The last block is what remains, often fewer than 7 bytes. For the empty listing the loop
      // doesn't run at all, and the empty list left by BeginListing is what is compared.
      protocol->ListEnd(row.listing.data() + from, std::min<size_t>(7, row.listing.size() - from));
    }
    EXPECT_EQ(records(*protocol), whole);
  }
}

// An account's "Name Index" and "Size Index" name the listing's columns; an account that sets
// none (the keys missing, as in an account never applied in the account manager, empty, or no
// number) gets the parser's own columns for its server type, as -1 does. A column the account
// does set is kept, 0 among them.
TEST(ListingText, AnAccountSettingNoColumnsGetsTheParsersColumns) {
  // Cut at blanks, these lines have the date in column 0, the time in 1, the size or <DIR> in 2
  // and the name from 3 to the end of the line. That is why setting 3 and 2 gives the same records
  // as setting nothing.
  const std::string dos =
      "01-05-21  10:00AM       <DIR>          folder one\r\n"
      "12-31-99  11:59PM                12345 notes.txt\r\n";
  const std::vector<std::string> dosRecords = {"folder one|0|0|FileItemTypeDirectory|Folder|2021-01-05 10:00:00",
                                               "notes.txt|12345|0|FileItemTypeFile|File|1999-12-31 23:59:00"};
  const std::string unix =
      "drwxr-xr-x    2 1000     1000         4096 Jan 05  2021 a folder\r\n"
      "-rw-r--r--    1 1000     1000          123 Dec 31  1999 plain.txt\r\n";
  // With the server type named as "UNIX", a date with a year stands at midnight; with the
  // automatic type of the tests above it stands at noon.
  const std::vector<std::string> unixRecords = {
      "a folder|4096|755|FileItemTypeDirectory|Folder|2021-01-05 00:00:00",
      "plain.txt|123|644|FileItemTypeFile|File|1999-12-31 00:00:00"};
  const char* const kMissing = nullptr;
  // A name column N takes the text from that column to the line's end: 4 gives "one" from "folder
  // one" and nothing from "notes.txt". Column 0 gives the whole line. A size is read up to the
  // first character that is no digit, so size column 0 makes "01-05-21" into 1 and "12-31-99" into
  // 12.
  const struct Row {
    const char* name;
    const char* serverType;
    // Refers to the strings above without copying them, so those must live as long as the table.
    const std::string& listing;
    const char* nameIndex;  // kMissing: no such key
    const char* sizeIndex;
    std::vector<std::string> records;
  } rows[] = {
      {"DOS, no columns set", "Auto", dos, kMissing, kMissing, dosRecords},
      {"DOS, the fields emptied", "Auto", dos, "", "", dosRecords},
      {"DOS, no numbers", "Auto", dos, "name", "size", dosRecords},
      {"DOS, -1", "Auto", dos, "-1", "-1", dosRecords},
      {"DOS, only the size set", "Auto", dos, kMissing, "2", dosRecords},
      {"DOS, the default columns set", "Auto", dos, "3", "2", dosRecords},
      {"DOS, a name column set (the second line has none there)", "Auto", dos, "4", kMissing,
       {"one|0|0|FileItemTypeDirectory|Folder|2021-01-05 10:00:00",
        "|12345|0|FileItemTypeFile|File|1999-12-31 23:59:00"}},
      {"DOS, column 0 set", "Auto", dos, "0", "0",
       {"01-05-21  10:00AM       <DIR>          folder one|1|0|FileItemTypeDirectory|Folder|2021-01-05 10:00:00",
        "12-31-99  11:59PM                12345 notes.txt|12|0|FileItemTypeFile|File|1999-12-31 23:59:00"}},
      {"UNIX, no columns set", "UNIX", unix, kMissing, kMissing, unixRecords},
      {"UNIX, no numbers", "UNIX", unix, " ", "x4", unixRecords},
      {"UNIX, column 0 set", "UNIX", unix, "0", kMissing,
       {"drwxr-xr-x    2 1000     1000         4096 Jan 05  2021 a folder|4096|755|FileItemTypeDirectory|Folder|"
        "2021-01-05 00:00:00",
        "-rw-r--r--    1 1000     1000          123 Dec 31  1999 plain.txt|123|644|FileItemTypeFile|File|"
        "1999-12-31 00:00:00"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    kor::AccountMap account = AccountOfType("AccountTypeFTP");
    account["Server Type"] = row.serverType;
    // An empty value is still a key that is set, so only null leaves the key out; the rows need
    // both cases.
    if (row.nameIndex) account["Name Index"] = row.nameIndex;
    if (row.sizeIndex) account["Size Index"] = row.sizeIndex;
    auto protocol = CurlProtocol(account, nullptr);
    protocol->ListEnd(row.listing.data(), row.listing.size());
    std::vector<std::string> seen;
    // No line here is in the recent form, so 0 is passed and the years are compared as they are.
    for (const kor::FileItem& item : protocol->m_fileItems) seen.push_back(RecordLine(item, 0));
    EXPECT_EQ(seen, row.records);
  }
}

}  // namespace

namespace {

// A listing's records are made in its own blocks, which go when the next listing starts or the
// protocol goes; copies handed on are the heap's and outlive them.
TEST(ListingText, AListingsBlocksGoWithItsRecords) {
  // The count covers all listings in the process, so the test compares with the value found at the
  // start and does not expect 0.
  const size_t mappedBefore = kor::ListedNodes::MappedBytes();
  std::string listing;
  // Enough entries that their records need far more than a small block, each with its number as
  // name and size so that the copy can be checked at the end.
  for (int i = 0; i < 5000; ++i) {
    listing += "-rw-r--r--    1 1000     1000          " + std::to_string(i) + " Jan 05  2021 entry-" +
               std::to_string(i) + ".txt\r\n";
  }
  auto protocol = CurlProtocol(AccountOfType("AccountTypeFTP"), nullptr);
  kor::FileItemList handed;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    protocol->BeginListing();
    // In the second round this shows that starting a listing gives back the blocks of the one
    // before; in the first it shows that nothing is mapped until entries arrive.
    EXPECT_EQ(kor::ListedNodes::MappedBytes(), mappedBefore);
    protocol->ListEnd(listing.data(), listing.size());
    ASSERT_EQ(protocol->m_fileItems.size(), 5000u);
    // A lower bound, as blocks may have room to spare. It fails if the records were made on the
    // heap, since these blocks would then not have grown.
    EXPECT_GE(kor::ListedNodes::MappedBytes(), mappedBefore + 5000 * sizeof(kor::FileItem));
    const size_t mappedListed = kor::ListedNodes::MappedBytes();
    handed = protocol->GetFileItemList();
    // Copying the list must leave the count alone. If the copies lay in the listing's blocks, they
    // would be gone with them at the next BeginListing.
    EXPECT_EQ(kor::ListedNodes::MappedBytes(), mappedListed);
  }
  // Destroying the protocol in the middle of the test lets the checks below show both halves: its
  // blocks are returned, and the copies can still be read.
  protocol.reset();
  EXPECT_EQ(kor::ListedNodes::MappedBytes(), mappedBefore);
  ASSERT_EQ(handed.size(), 5000u);
  EXPECT_EQ(handed.back().name, "entry-4999.txt");
  EXPECT_EQ(handed.back().size, 4999);
}

}  // namespace
