// Encrypted files: key and cipher vectors, byte agreement with openssl and sha256sum both
// ways, refusals of damaged, foreign and unreachable files (unprivileged cases in a process of
// another user), stored names that point elsewhere, the replace question, a source that grows
// while it is read, memory that does not grow with the file, and where messages go.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <cryptopp/secblock.h>
#include <wx/string.h>

#include "EncryptFile.h"
#include "QmTest.h"

namespace {

// Runs the encryption and decryption procedures on real files in temporary folders and compares
// the resulting bytes, messages, modes and folder contents. The Encrypt and Decrypt helpers turn a
// pass phrase into a key, call the procedure and return its results as an Outcome, while
// RecordingHost stands in for the user interface. An encrypted file is the ciphertext followed by
// a 408-byte trailer, so many tests reach a trailer field by its distance from the end of the
// file. Damage is done to copies or to files made for one case, and folder listings taken before
// and after show whether a refusal left traces.
const char* const kPass = "correct horse";

std::string Hex(const unsigned char* p, size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // High half of the byte first, in capitals, the form in which the trailer stores its digests:
    // 0x3F becomes "3F".
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

std::string Upper(std::string s) {
  // The parameter is unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char above 0x7F can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// The length is passed along, so the text is not cut at a zero byte.
wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }
std::string U(const wxString& s) { return std::string(s.utf8_str()); }

std::string KeyOf(const std::string& pass) {
  wxString key = W(pass);
  // The call overwrites its argument with the key as 64 hexadecimal digits, 32 bytes for AES-256,
  // so it works on a local copy of the pass phrase.
  GetMD5HexString(key);
  return U(key);
}

std::string Seeded(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  // The C++ standard fixes the output of mt19937, so a size and a seed give the same bytes on
  // every run. Each character takes the low eight bits of one draw.
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Every entry of a folder with its size and mode, to show that nothing was left or changed.
std::string Listing(const std::string& dir) {
  std::vector<std::string> rows;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      // Zeroed first, so an entry that cannot be examined gives a row of zeros instead of stray
      // values. lstat describes a symbolic link itself, not its target.
      struct stat st {};
      ::lstat((dir + "/" + name).c_str(), &st);
      std::ostringstream row;
      // The size is written before std::oct takes effect and stays decimal; the permission bits
      // follow in octal, as in "folder 4096 700".
      row << name << " " << st.st_size << " " << std::oct << (st.st_mode & 07777);
      rows.push_back(row.str());
    }
    ::closedir(d);
  }
  // readdir promises no order, so without sorting two listings of an unchanged folder could
  // differ.
  std::sort(rows.begin(), rows.end());
  std::string all;
  for (const auto& r : rows) all += r + "\n";
  return all;
}

// The names in a folder, sorted, separated by blanks.
std::string Names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::string all;
  // The blank goes before every name but the first, so one name alone has none around it.
  for (const auto& n : names) all += (all.empty() ? "" : " ") + n;
  return all;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  // The mask keeps the permission, set-id and sticky bits and drops the file type. stat follows
  // links, unlike the lstat in Listing.
  return st.st_mode & 07777;
}

bool Exists(const std::string& path) {
  struct stat st {};
  // A symbolic link counts as existing even where its target is gone.
  return ::lstat(path.c_str(), &st) == 0;
}

// Overwrites bytes of a file at `offset` (negative: from the end).
void Patch(const std::string& path, long long offset, const std::string& bytes) {
  std::string all = qmtest::ReadFile(path);
  // With a file of 1408 bytes, offset -408 + 8 gives 1008, the start of the trailer's size field.
  const size_t at = static_cast<size_t>(offset < 0 ? static_cast<long long>(all.size()) + offset : offset);
  // The file keeps its length as long as the new bytes end within it; otherwise the replacement
  // would lengthen it and move the trailer.
  all.replace(at, bytes.size(), bytes);
  qmtest::WriteFile(path, all);
}

// The 256-byte path field of an encrypted file.
void SetPathField(const std::string& path, const std::string& value) {
  // Zeros fill the field behind the value. The value must not be longer than 256 bytes, or the
  // field would grow and run over what follows.
  std::string field(256, '\0');
  field.replace(0, value.size(), value);
  // The path starts 144 bytes into the trailer: 4 of magic, 4 of version, 8 of size and two
  // digests of 64.
  Patch(path, -408 + 144, field);
}

// Keeps what the procedures tell or ask the user as UTF-8 strings, and answers from the fields a
// test has set. It opens no window and no file itself.
class RecordingHost : public qmEncryptHost {
 public:
  void WriteToOutput(const wxString& text) override { output.push_back(U(text)); }
  bool AskReplace(const wxString& path, const wxString& question) override {
    // Path and question share one entry, split by a bar, so one comparison covers both arguments.
    questions.push_back(U(path) + "|" + U(question));
    return answer;
  }
  void OpenSilently(const wxString& path) override { opened.push_back(U(path)); }
  bool Progress(long long done, long long total) override {
    // The count goes up before the test, so the callback runs on the first report alone, in the
    // middle of the running encryption or decryption.
    if (++progressCalls == 1 && onFirstProgress) onFirstProgress();
    lastDone = done;
    lastTotal = total;
    // False asks the procedure to stop. With stopAt 3 the first two reports return true and the
    // third false; a negative value lets the work run to its end.
    return stopAt < 0 || progressCalls < stopAt;
  }

  bool answer = false;
  int stopAt = -1;  // the progress call that answers "stop"
  std::function<void()> onFirstProgress;
  std::vector<std::string> output, questions, opened;
  int progressCalls = 0;
  // Values no report would give, so a host that was never called can be told from one that was
  // told 0 of 0.
  long long lastDone = -1, lastTotal = -1;
};

// What one call returned, with its texts in UTF-8. Encrypt fills only ok and messages.
struct Outcome {
  bool ok = false;
  // Passed by reference into the decryption. The tests expect 7 afterwards in every case but a
  // failed pass phrase, which gives 2.
  uint32_t code = 7;
  std::string messages;
  std::string stored;
};

Outcome Encrypt(const std::string& src, const std::string& pass = kPass, RecordingHost* host = nullptr,
                uint32_t replace = 0) {
  Outcome r;
  wxString messages;
  // False sends the report to the messages text, where the tests read it, and not to the host's
  // output.
  const bool toOutput = false;
  // A replace value of 0 makes the procedure ask the host before it overwrites an existing output;
  // 1 overwrites without asking.
  r.ok = AES_CTR_Encrypt(W(KeyOf(pass)), W(src), replace, toOutput, messages, host);
  r.messages = U(messages);
  return r;
}

Outcome Decrypt(const std::string& enc, const std::string& pass = kPass, RecordingHost* host = nullptr,
                bool replace = false, bool quiet = false) {
  Outcome r;
  wxString messages, stored;
  const bool toOutput = false;
  // The procedure gives back the path it wrote through stored and its result code through r.code.
  r.ok = AES_CTR_Decrypt(W(KeyOf(pass)), W(enc), stored, r.code, toOutput, messages, replace, quiet, host);
  r.messages = U(messages);
  r.stored = U(stored);
  return r;
}

// A seeded source encrypted in a folder of its own; returns the encrypted file's path.
std::string MakeEncrypted(const std::string& dir, const std::string& name, size_t size,
                          std::string* content = nullptr, const std::string& pass = kPass) {
  const std::string src = dir + "/" + name;
  // The seed comes from the size, so files of different sizes get different content and a repeated
  // size gives the same.
  const std::string bytes = Seeded(size, static_cast<unsigned>(size) + 1);
  qmtest::WriteFile(src, bytes);
  // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function that returns void.
  // The source stays beside its encrypted file; a test that decrypts in this folder without a
  // replace question has to remove it first.
  EXPECT_TRUE(Encrypt(src, pass).ok);
  if (content) *content = bytes;
  return src + ".qmnc";
}

// --- Vectors ---------------------------------------------------------------------------------

TEST(EncryptFile, KeyAndCipherVectors) {
  struct KeyRow {
    const char* pass;
    const char* key;
  };
  const KeyRow keys[] = {
      {"password", "70641A787C6B893B1A643E8FD1F37CD33ADA3ECBF359537D046B7F63E30C67C5"},
      // eight characters, ten UTF-8 bytes: the first eight bytes count
      {"gr\xC3\xBC\xC3\x9F" "e123", "6772C3BCC39F6531DF35914D3826126DA26C6653956D803102418CB85A0377F0"},
      // 32 ASCII characters are the key itself; 40 give the key of their first 32
      {"0123456789abcdefghijklmnopqrstuv", "303132333435363738396162636465666768696A6B6C6D6E6F70717273747576"},
      {"0123456789abcdefghijklmnopqrstuvWXYZ!@#$", "303132333435363738396162636465666768696A6B6C6D6E6F70717273747576"},
      {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
  };
  for (const auto& row : keys) EXPECT_EQ(KeyOf(row.pass), row.key) << row.pass;

  // The expected cipher text is in capitals because it is compared with the output of Hex; the
  // other columns may use either case.
  struct CipherRow {
    const char* what;
    std::string key, counter, plain, cipher;  // hexadecimal
  };
  // The first row is four blocks long and its counter ends in feff, so the step to the second
  // block already carries into the next byte.
  const CipherRow ciphers[] = {
      {"NIST SP 800-38A F.5.5 CTR-AES256.Encrypt",
       "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
       "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
       "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
       "601EC313775789A5B7A7F504BBF3D228F443E3CA4D62B59ACA84E990CACAF5C5"
       "2B0930DAA23DE94CE87017BA2D84988DDFC9C58DB67AADA613C2DD08457941A6"},
      {"\"Hello, world!\\n\" under the key of \"password\"", KeyOf("password"), hexIV,
       Hex(reinterpret_cast<const unsigned char*>("Hello, world!\n"), 14), "39B5B900585FB5C3F76DB9C4F9C8"},
  };
  for (const auto& row : ciphers) {
    const CryptoPP::SecByteBlock key = HexDecodeString(row.key.c_str());
    const CryptoPP::SecByteBlock counter = HexDecodeString(row.counter.c_str());
    CryptoPP::SecByteBlock data = HexDecodeString(row.plain.c_str());
    // The counter is handed over as a bare pointer without a length, so its buffer must hold at
    // least one AES block of 16 bytes.
    qmCounterCipher cipher(key, counter.data());
    // Input and output are the same buffer: the cipher has to work in place.
    cipher.Process(data.data(), data.data(), data.size());
    EXPECT_EQ(Hex(data.data(), data.size()), row.cipher) << row.what;
    // the same transformation turns it back
    qmCounterCipher back(key, counter.data());
    // A new cipher object starts again at the first counter value. The one above has moved on by
    // the length of the data and would produce a different key stream.
    back.Process(data.data(), data.data(), data.size());
    EXPECT_EQ(Hex(data.data(), data.size()), Upper(row.plain)) << row.what;
  }

  // Whole files: the ciphertext of "Hello, world!\n" under "password", and an empty file that
  // encrypts to the trailer alone and comes back empty.
  const std::string dir = qmtest::MakeTempDir("enc-vectors");
  qmtest::WriteFile(dir + "/hello.txt", "Hello, world!\n");
  ASSERT_TRUE(Encrypt(dir + "/hello.txt", "password").ok);
  const std::string hello = qmtest::ReadFile(dir + "/hello.txt.qmnc");
  // Counter mode adds no padding, so 14 bytes of text give 14 bytes of ciphertext before the
  // trailer.
  ASSERT_EQ(hello.size(), 14u + 408u);
  EXPECT_EQ(Hex(reinterpret_cast<const unsigned char*>(hello.data()), 14), "39B5B900585FB5C3F76DB9C4F9C8");

  qmtest::WriteFile(dir + "/empty", "");
  ASSERT_TRUE(Encrypt(dir + "/empty").ok);
  EXPECT_EQ(qmtest::ReadFile(dir + "/empty.qmnc").size(), 408u);
  // With the source gone, the file found below can only come from the decryption, and no replace
  // question arises.
  ASSERT_EQ(::unlink((dir + "/empty").c_str()), 0);
  const Outcome back = Decrypt(dir + "/empty.qmnc");
  ASSERT_TRUE(back.ok) << back.messages;
  EXPECT_EQ(back.stored, dir + "/empty");
  EXPECT_TRUE(Exists(dir + "/empty"));
  EXPECT_EQ(qmtest::ReadFile(dir + "/empty"), "");
}

TEST(EncryptFile, HexDecodeTakesEitherCase) {
  const CryptoPP::SecByteBlock a = HexDecodeString("c0ffee12D00DBA55");
  EXPECT_EQ(Hex(a.data(), a.size()), "C0FFEE12D00DBA55");
  EXPECT_EQ(HexDecodeString("").size(), 0u);
  // Twice the 16 bytes of an AES counter block.
  EXPECT_EQ(HexDecodeString(hexIV).size(), 32u);
}

// --- Peers -----------------------------------------------------------------------------------

TEST(EncryptFile, AgreesWithOpensslAndSha256sumBothWays) {
  for (const char* tool : {"openssl", "sha256sum", "xxd", "perl", "truncate"})
    if (!qmtest::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string key = KeyOf(kPass);
  const std::string dir = qmtest::MakeTempDir("enc-peers");
  // The sizes lie on both sides of the 16-byte block and include an empty file. The last, 1048579
  // bytes, ends in a block of three bytes.
  for (size_t size : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t((1 << 20) + 3)}) {
    SCOPED_TRACE(size);
    const std::string src = dir + "/src-" + std::to_string(size) + ".bin";
    qmtest::WriteFile(src, Seeded(size, static_cast<unsigned>(size) * 7 + 3));
    ASSERT_TRUE(Encrypt(src).ok);
    const std::string enc = src + ".qmnc";

    // Ours against openssl and sha256sum: ciphertext, both digests, the size field.
    const auto r = qmtest::Run(
        {"/bin/sh", "-c",
         "set -e; head -c -408 \"$1\" >\"$1.ct\"\n"
         "openssl enc -aes-256-ctr -K \"$3\" -iv C0FFEE12D00DBA55A7E5B9C3D1F0E2A4 -nosalt -in \"$2\" -out \"$2.peer\"\n"
         "cmp \"$1.ct\" \"$2.peer\"\n"
         "tail -c 408 \"$1\" | head -c 4; echo\n"
         "tail -c 400 \"$1\" | head -c 8 | xxd -p; tail -c 392 \"$1\" | head -c 64; echo\n"
         "sha256sum <\"$2\" | cut -c1-64; tail -c 328 \"$1\" | head -c 64; echo\n"
         "sha256sum <\"$1.ct\" | cut -c1-64",
         "sh", enc, src, key});
    // With set -e a mismatch found by cmp ends the script with an error, so exit code 0 already
    // means that both ciphertexts agree.
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::istringstream lines(r.out);
    std::string magic, sizeField, plainStored, plainPeer, cipherStored, cipherPeer;
    // The script ends each field with a line break, so the fields can be read as words in the
    // order it prints them.
    lines >> magic >> sizeField >> plainStored >> plainPeer >> cipherStored >> cipherPeer;
    EXPECT_EQ(magic, "qmnc");
    unsigned char le[8];
    // The size is stored as 64 bits, lowest byte first: 1048579 is 0x100003 and gives 03 00 10 00
    // and four zeros.
    for (int i = 0; i < 8; ++i) le[i] = static_cast<unsigned char>(static_cast<unsigned long long>(size) >> (8 * i));
    EXPECT_EQ(Upper(sizeField), Hex(le, 8));
    // Only the sha256sum side is raised to capitals, so the stored digest must already be in
    // capitals.
    EXPECT_EQ(plainStored, Upper(plainPeer));
    EXPECT_EQ(cipherStored, Upper(cipherPeer));

    // openssl's ciphertext with a trailer written by a script decrypts here to the same bytes;
    // the stored path names another folder, and the output lands beside the encrypted file.
    const std::string peerDir = qmtest::MakeTempDir("enc-peer-in");
    const std::string peerEnc = peerDir + "/from-openssl.qmnc";
    // The pack format builds the same 408 bytes: version as 32 bits and size as 64 bits, both
    // lowest byte first, and the path filled up with zeros.
    const auto w = qmtest::Run(
        {"/bin/sh", "-c",
         "set -e; cp \"$2.peer\" \"$1\"\n"
         "p=$(sha256sum <\"$2\" | cut -c1-64); c=$(sha256sum <\"$2.peer\" | cut -c1-64)\n"
         "perl -e 'print pack(\"a4 V Q< a64 a64 a256 a8\", \"qmnc\", 1, $ARGV[0], uc $ARGV[1], uc $ARGV[2], $ARGV[3], \"\")' "
         "\"$(stat -c %s \"$2\")\" \"$p\" \"$c\" /elsewhere/plain.out >>\"$1\"",
         "sh", peerEnc, src});
    ASSERT_EQ(w.exitCode, 0) << w.err;
    const Outcome back = Decrypt(peerEnc);
    ASSERT_TRUE(back.ok) << back.messages;
    // Of the stored path only the last part is used; "/elsewhere" need not exist.
    EXPECT_EQ(back.stored, peerDir + "/plain.out");
    EXPECT_EQ(qmtest::Run({"cmp", src, peerDir + "/plain.out"}).exitCode, 0);
  }
}

// --- Refusals --------------------------------------------------------------------------------

TEST(EncryptFile, RefusesWithAReasonAndLeavesTheFolderAsItWas) {
  ASSERT_TRUE(qmtest::HaveProgram("truncate"));
  // The values index the array of expected texts in the loop below, so both must keep the same
  // order.
  enum Message { NotEncrypted, Damaged, WrongPass, BadName, ItsOwnName };
  struct Row {
    const char* what;
    std::function<void(const std::string&)> damage;
    const char* pass;
    Message message;
    uint32_t code;
  };
  // The script is captured by value because the returned function outlives this call. The extra
  // "sh" argument becomes $0, which makes the file $1.
  auto shell = [](const std::string& script) {
    return [script](const std::string& f) {
      ASSERT_EQ(qmtest::Run({"/bin/sh", "-c", script, "sh", f}).exitCode, 0) << script;
    };
  };
  auto pathField = [](const std::string& value) {
    return [value](const std::string& f) { SetPathField(f, value); };
  };
  // The rows also fix which reason wins. A wrong pass phrase alone gives WrongPass and code 2, but
  // together with a size field of 0x0201, 513 instead of 1000, the file is reported as damaged.
  // The path rows decrypt with the right pass phrase and fail on the name alone.
  const Row rows[] = {
      {"407 bytes", shell("truncate -s 0 \"$1\" && truncate -s 407 \"$1\""), kPass, NotEncrypted, 7},
      {"cut by one byte", shell("truncate -s -1 \"$1\""), kPass, NotEncrypted, 7},
      {"cut by the trailer", shell("truncate -s -408 \"$1\""), kPass, NotEncrypted, 7},
      {"changed magic", [](const std::string& f) { Patch(f, -408, "qmnC"); }, kPass, NotEncrypted, 7},
      {"flipped ciphertext byte",
       [](const std::string& f) {
         // Byte 500 lies inside the ciphertext, which takes up the first 1000 bytes.
         std::string b = qmtest::ReadFile(f);
         b[500] = static_cast<char>(b[500] ^ 0x10);
         qmtest::WriteFile(f, b);
       },
       kPass, Damaged, 7},
      {"size field changed, wrong pass phrase",
       [](const std::string& f) { Patch(f, -408 + 8, std::string("\x01\x02\0\0\0\0\0\0", 8)); }, "wrong horse",
       Damaged, 7},
      {"changed plaintext-digest character",
       [](const std::string& f) {
         const std::string b = qmtest::ReadFile(f);
         // The sixth character of the plaintext digest, which starts 16 bytes into the trailer. It
         // is swapped for another digit, so the field still looks like a digest and the ciphertext
         // is untouched.
         const char c = b[b.size() - 408 + 16 + 5];
         Patch(f, -408 + 16 + 5, std::string(1, c == '0' ? '1' : '0'));
       },
       kPass, WrongPass, 2},
      {"wrong pass phrase", [](const std::string&) {}, "wrong horse", WrongPass, 2},
      {"empty stored name", pathField(""), kPass, BadName, 7},
      {"stored name \".\"", pathField("/some/where/."), kPass, BadName, 7},
      {"stored name \"..\"", pathField("../.."), kPass, BadName, 7},
      {"stored path ending in a slash", pathField("/some/where/"), kPass, BadName, 7},
      {"stored name with a zero byte", pathField(std::string("/a/plain\0.txt", 13)), kPass, BadName, 7},
      {"stored name of invalid UTF-8", pathField("/a/\xFF\xFE"), kPass, BadName, 7},
      {"stored name of the encrypted file", pathField("/a/data.bin.qmnc"), kPass, ItsOwnName, 7},
  };
  const std::string srcDir = qmtest::MakeTempDir("enc-refuse-src");
  // Encrypted once; each case below damages its own copy in a new folder.
  const std::string good = MakeEncrypted(srcDir, "data.bin", 1000);
  for (const Row& row : rows) {
    // Quiet mode does not silence these refusals: the same message is expected both ways.
    for (bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (quiet ? " (quiet)" : ""));
      const std::string dir = qmtest::MakeTempDir("enc-refuse");
      const std::string f = dir + "/data.bin.qmnc";
      qmtest::WriteFile(f, qmtest::ReadFile(good));
      row.damage(f);
      // Taken after the damage, so it is the decryption alone that must leave the folder as it is.
      const std::string before = Listing(dir);
      RecordingHost host;
      const Outcome r = Decrypt(f, row.pass, &host, false, quiet);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.code, row.code);
      const std::string expected[] = {
          "Not an encrypted file: " + f + "\n",
          "Integrity Check Failed\nThe encrypted file is damaged or incomplete: " + f + "\n",
          "Integrity Check Failed\nPassword is incorrect for " + f + "\n",
          "The encrypted file names no usable file name: " + f + "\n",
          "The decrypted file would replace the encrypted file itself: " + f + "\n"};
      EXPECT_EQ(r.messages, expected[row.message]);
      EXPECT_EQ(Listing(dir), before);
      // A refusal must come without asking about replacement and without opening a result.
      EXPECT_TRUE(host.questions.empty());
      EXPECT_TRUE(host.opened.empty());
    }
  }
}

// Refusals that need a user without the rights that root has: the procedures run in a child
// process (qmcrypt) under setpriv as nobody.
TEST(EncryptFile, UnprivilegedRefusals) {
  // Root passes the permission checks these cases rely on, yet is needed to switch to another
  // user.
  if (::geteuid() != 0 || !qmtest::HaveProgram("setpriv")) GTEST_SKIP() << "needs root and setpriv";
  const std::string tool = std::string(QM_BIN_DIR) + "/qmcrypt";
  // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
  // characters.
  char tmpl[] = "/tmp/qmtest-enc-nobody-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string base = tmpl;
  // mkdtemp makes the folder with mode 0700, and the other user could not even reach the cases
  // inside.
  ASSERT_EQ(::chmod(base.c_str(), 0755), 0);

  struct Row {
    const char* what;
    const char* mode;  // "encrypt" or "decrypt"
    mode_t folderMode, fileMode;
    const char* message;  // followed by the path it names and ": Permission denied"
    bool namesOutput;     // the message names the output, not the input
  };
  // Each row blocks one thing. Mode 0755 lets the other user enter the folder but create nothing
  // in it, while the input is readable; 0777 with a file of mode 0600 leaves the input as the only
  // obstacle.
  const Row rows[] = {
      {"encrypt into a read-only folder", "encrypt", 0755, 0644, "Could not write ", true},
      {"decrypt into a read-only folder", "decrypt", 0755, 0644, "Could not write ", true},
      {"encrypt an unreadable source", "encrypt", 0777, 0600, "Could not read ", false},
      {"decrypt an unreadable file", "decrypt", 0777, 0600, "Could not read ", false},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string dir = base + "/" + std::to_string(n++);
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const bool encrypt = std::strcmp(row.mode, "encrypt") == 0;
    std::string input = dir + "/plain.txt", output = input + ".qmnc";
    qmtest::WriteFile(input, "some private text\n");
    if (!encrypt) {
      ASSERT_TRUE(Encrypt(input).ok);
      ASSERT_EQ(::unlink(input.c_str()), 0);
      // For decryption the encrypted file becomes the input and the removed plain file the
      // expected output, so the checks below serve both directions.
      std::swap(input, output);
    }
    // Modes are set last and explicitly, after the files are in place, so the umask has no say in
    // them.
    ASSERT_EQ(::chmod(input.c_str(), row.fileMode), 0);
    ASSERT_EQ(::chmod(dir.c_str(), row.folderMode), 0);
    const std::string before = Listing(dir);
    // The pass phrase goes in as a line on standard input; the tool gets only the mode and the
    // path as arguments.
    const auto r = qmtest::Run({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", tool,
                                row.mode, input},
                               std::string(kPass) + "\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // The first line of output is the status, the rest the messages.
    const size_t eol = r.out.find('\n');
    ASSERT_NE(eol, std::string::npos) << r.out << r.err;
    // The 16 characters compared are the result and the code; what follows them on the line is
    // left open.
    EXPECT_EQ(r.out.substr(0, 16), "result=0 code=0 ");
    EXPECT_EQ(r.out.substr(eol + 1),
              std::string(row.message) + (row.namesOutput ? output : input) + ": Permission denied\n");
    EXPECT_EQ(Listing(dir), before);
  }
  qmtest::Run({"rm", "-rf", base});
}

TEST(EncryptFile, EncryptionFailuresAreReported) {
  const std::string dir = qmtest::MakeTempDir("enc-fail");
  Outcome r = Encrypt(dir + "/missing.txt");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, "Could not read " + dir + "/missing.txt: No such file or directory\n");
  ASSERT_EQ(::mkdir((dir + "/folder").c_str(), 0700), 0);
  r = Encrypt(dir + "/folder");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, "The item: " + dir + "/folder is not a file.\n");
  // The refused folder is still the only entry. The size is that of a new folder on file systems
  // such as ext4.
  EXPECT_EQ(Listing(dir), "folder 4096 700\n");
  // an output name that links to the source itself
  qmtest::WriteFile(dir + "/self.txt", "keep me\n");
  ASSERT_EQ(::symlink("self.txt", (dir + "/self.txt.qmnc").c_str()), 0);
  RecordingHost host;
  // Replacement is allowed here, so the refusal has to come from noticing that output and source
  // are one file. Writing through the link would destroy the source.
  r = Encrypt(dir + "/self.txt", kPass, &host, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, "The encrypted file would replace the unencrypted file itself: " + dir + "/self.txt\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/self.txt"), "keep me\n");
  EXPECT_TRUE(host.questions.empty());
  // The link goes first, then the file it points to.
  ASSERT_EQ(::unlink((dir + "/self.txt.qmnc").c_str()), 0);
  ASSERT_EQ(::unlink((dir + "/self.txt").c_str()), 0);

  r = Decrypt(dir + "/missing.qmnc");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.code, 7u);
  EXPECT_EQ(r.messages, "Could not read " + dir + "/missing.qmnc: No such file or directory\n");
}

// --- Lenient reading and the destination ------------------------------------------------------

TEST(EncryptFile, DecryptsIntoItsOwnFolderWhateverTheStoredPathSays) {
  struct Row {
    const char* what;
    std::function<void(const std::string&)> change;
    const char* name;  // the decrypted file's name
  };
  const Row rows[] = {
      {"as written", [](const std::string&) {}, "data.bin"},
      {"changed ciphertext-digest character",
       [](const std::string& f) {
         // The ciphertext digest starts 80 bytes into the trailer. A wrong one does not stop a
         // decryption whose plaintext digest is right, and neither does the wrong version or size
         // in the next row.
         const std::string b = qmtest::ReadFile(f);
         const char c = b[b.size() - 408 + 80];
         Patch(f, -408 + 80, std::string(1, c == 'A' ? 'B' : 'A'));
       },
       "data.bin"},
      {"version 2, size field wrong", [](const std::string& f) { Patch(f, -404, std::string("\x02\0\0\0\x09", 5)); },
       "data.bin"},
      {"stored \"../../x\"", [](const std::string& f) { SetPathField(f, "../../x"); }, "x"},
      {"stored path elsewhere", [](const std::string& f) { SetPathField(f, "/etc/cron.d/job"); }, "job"},
  };
  std::string content;
  // Encrypted in a folder of its own, so no plain file waits in the folders used below.
  const std::string good = MakeEncrypted(qmtest::MakeTempDir("enc-dest-src"), "data.bin", 3000, &content);
  // With no mask, a file created with wider permissions would show them. The mask belongs to the
  // whole process and is put back after the loop.
  const mode_t savedMask = ::umask(0);  // the decrypted file is private whatever the mask says
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string dir = qmtest::MakeTempDir("enc-dest");
    // The encrypted file has a new name too, so the result's name must come from the trailer.
    const std::string f = dir + "/moved.qmnc";
    qmtest::WriteFile(f, qmtest::ReadFile(good));
    row.change(f);
    const Outcome r = Decrypt(f);
    ASSERT_TRUE(r.ok) << r.messages;
    EXPECT_EQ(r.code, 7u);
    EXPECT_EQ(r.stored, dir + "/" + row.name);
    EXPECT_EQ(qmtest::ReadFile(r.stored), content);
    EXPECT_EQ(ModeOf(r.stored), 0600u);
    const std::string name = row.name;
    // Names sorts its entries, so "data.bin" and "job" come before "moved.qmnc" and "x" after it.
    // Nothing else, such as a temporary file, may remain.
    EXPECT_EQ(Names(dir), name < "moved.qmnc" ? name + " moved.qmnc" : "moved.qmnc " + name);
  }
  ::umask(savedMask);
}

TEST(EncryptFile, TrailerFields) {
  const std::string dir = qmtest::MakeTempDir("enc-trailer");
  // The literal is split because a hexadecimal escape takes in every hexadecimal digit after it,
  // and the "e" would become part of \x9F.
  const std::string enc = MakeEncrypted(dir, "gr\xC3\xBC\xC3\x9F" "e.txt", 10);
  ENCRYPTFILEHEADER header;
  ASSERT_TRUE(GetEncryptHeader(header, W(enc)));
  EXPECT_TRUE(header.HasMagic());
  EXPECT_EQ(header.Version(), 1u);
  EXPECT_EQ(header.Size(), 10u);
  // The whole path is stored if it fits, ended here by the zeros that fill the field.
  EXPECT_EQ(std::string(header.path), dir + "/gr\xC3\xBC\xC3\x9F" "e.txt");
  EXPECT_EQ(std::string(header.reserved, 8), std::string(8, '\0'));
  EXPECT_TRUE(CheckForEncryptedFile(W(enc)));

  // a version other than 1 is no encrypted file for the check
  Patch(enc, -404, std::string("\x02", 1));
  // This check is stricter than the decryption, which accepts version 2.
  EXPECT_FALSE(CheckForEncryptedFile(W(enc)));

  // a trailer alone is read; a shorter file is not
  qmtest::WriteFile(dir + "/408", std::string(408, 'q'));
  // The contents are 408 times the same letter: reading the header tests the length, not the
  // magic.
  EXPECT_TRUE(GetEncryptHeader(header, W(dir + "/408")));
  qmtest::WriteFile(dir + "/407", std::string(407, 'q'));
  EXPECT_FALSE(GetEncryptHeader(header, W(dir + "/407")));
  EXPECT_FALSE(CheckForEncryptedFile(W(dir + "/missing")));

  // a path over 256 bytes is stored as its base name
  std::string deep = dir;
  // mkdir makes one level at a time, so the path is built and created step by step until it no
  // longer fits the field.
  while (deep.size() < 300) {
    deep += "/a-rather-long-folder-name";
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  const std::string longEnc = MakeEncrypted(deep, "name.txt", 5);
  ASSERT_TRUE(GetEncryptHeader(header, W(longEnc)));
  // The eight bytes of "name.txt" and 248 zeros fill the 256 bytes.
  EXPECT_EQ(std::string(header.path, 256), std::string("name.txt") + std::string(248, '\0'));
}

TEST(EncryptFile, EncryptedTwinCompleteness) {
  struct Row {
    const char* what;
    std::function<void(const std::string& src)> change;
    bool complete;
  };
  // A twin is complete when it has the magic, its length is the source's plus 408 and its size
  // field agrees. For 1000 bytes that means 1408; a source of 1001, a twin of 1407 or a size field
  // changed from 0x3E8 to 0x301 each break it.
  const Row rows[] = {
      {"as written", [](const std::string&) {}, true},
      {"source grew", [](const std::string& s) { qmtest::WriteFile(s, qmtest::ReadFile(s) + "x"); }, false},
      {"twin cut", [](const std::string& s) { ASSERT_EQ(::truncate((s + ".qmnc").c_str(), 1407), 0); }, false},
      {"size field wrong", [](const std::string& s) { Patch(s + ".qmnc", -400, "\x01"); }, false},
      {"no magic", [](const std::string& s) { Patch(s + ".qmnc", -408, "QMNC"); }, false},
      {"no twin", [](const std::string& s) { ASSERT_EQ(::unlink((s + ".qmnc").c_str()), 0); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string dir = qmtest::MakeTempDir("enc-twin");
    MakeEncrypted(dir, "s.txt", 1000);
    row.change(dir + "/s.txt");
    EXPECT_EQ(IsEncryptedTwinComplete(W(dir + "/s.txt")), row.complete);
  }
}

// --- The replace question ----------------------------------------------------------------------

TEST(EncryptFile, AsksBeforeReplacingUnlessTold) {
  struct Row {
    bool decrypt;
    bool replace;
    bool answer;
    bool quiet;
    bool replaced;
  };
  // Replacement takes permission in advance or a yes to the question. The last row is a quiet
  // decryption, which still asks but does not report the refusal.
  const Row rows[] = {
      {false, false, false, false, false}, {false, false, true, false, true}, {false, true, false, false, true},
      {true, false, false, false, false},  {true, false, true, false, true},  {true, true, false, false, true},
      {true, false, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.decrypt ? "decrypt" : "encrypt") + (row.replace ? " replace" : "") +
                 (row.answer ? " yes" : " no") + (row.quiet ? " quiet" : ""));
    const std::string dir = qmtest::MakeTempDir("enc-ask");
    std::string content;
    const std::string enc = MakeEncrypted(dir, "doc.txt", 700, &content);
    // The file in the way is the output of the direction under test.
    const std::string target = row.decrypt ? dir + "/doc.txt" : enc;
    const std::string old = "the file that is already there\n";
    qmtest::WriteFile(target, old);
    if (!row.decrypt) qmtest::WriteFile(dir + "/doc.txt", content);
    const std::string before = Listing(dir);
    RecordingHost host;
    host.answer = row.answer;
    const Outcome r = row.decrypt ? Decrypt(enc, kPass, &host, row.replace, row.quiet)
                                  : Encrypt(dir + "/doc.txt", kPass, &host, row.replace);
    EXPECT_EQ(r.ok, row.replaced) << r.messages;
    if (row.replace) {
      EXPECT_TRUE(host.questions.empty());
    } else {
      ASSERT_EQ(host.questions.size(), 1u);
      // One question, naming the output and not the input.
      EXPECT_EQ(host.questions[0], target + "|" + target + " already exists.Do you want to replace it?");
    }
    if (row.replaced) {
      // 1108 is 700 bytes of ciphertext and the trailer of 408, so the old text is gone entirely.
      EXPECT_EQ(qmtest::ReadFile(target).size(), row.decrypt ? 700u : 1108u);
      if (row.decrypt) {
        EXPECT_EQ(qmtest::ReadFile(target), content);
      }
    } else {
      EXPECT_EQ(qmtest::ReadFile(target), old);
      EXPECT_EQ(Listing(dir), before);
      // The conflict text reads "was not encrypted" for decryption as well; both directions are
      // expected to give the same sentence.
      EXPECT_EQ(r.messages, row.quiet ? std::string()
                                      : "file name conflict:\n" + target +
                                            " was not encrypted because the file already exists\n");
    }
  }
}

// --- A source that changes, stopping, memory ---------------------------------------------------

TEST(EncryptFile, SourceGrowingOrStoppedLeavesNoOutput) {
  struct Row {
    const char* what;
    bool older;  // an older encrypted file is there and must stay
    bool grow;
    int stopAt;
    const char* message;
  };
  const Row rows[] = {
      {"grows at the first progress report", false, true, -1, "The file changed while it was being encrypted: "},
      {"grows, older output kept", true, true, -1, "The file changed while it was being encrypted: "},
      {"stopped at the start", false, false, 1, "Encryption stopped: "},
      {"stopped halfway, older output kept", true, false, 3, "Encryption stopped: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string dir = qmtest::MakeTempDir("enc-grow");
    const std::string src = dir + "/log.txt";
    // Three megabytes keep the work going over several progress reports, so that the third one can
    // still stop it.
    qmtest::WriteFile(src, Seeded(3 << 20, 5));
    if (row.older) qmtest::WriteFile(src + ".qmnc", "older encrypted file");
    RecordingHost host;
    host.stopAt = row.stopAt;
    if (row.grow)
      host.onFirstProgress = [&] {
        // A second stream appends to the source while the encryption is between its first report
        // and its end, which makes the file longer than it was at the start.
        FILE* f = std::fopen(src.c_str(), "ab");
        std::fputs("one more line\n", f);
        std::fclose(f);
      };
    const std::string before = Listing(dir);
    // Replacement is allowed, so an older output survives only if the new one takes its place
    // after the work has succeeded.
    const Outcome r = Encrypt(src, kPass, &host, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, row.message + src + "\n");
    if (row.older) {
      EXPECT_EQ(qmtest::ReadFile(src + ".qmnc"), "older encrypted file");
    } else {
      EXPECT_FALSE(Exists(src + ".qmnc"));
    }
    // A source that grew has a new size in the listing, so only the stopped cases can show by an
    // equal listing that no temporary file is left.
    if (!row.grow) {
      EXPECT_EQ(Listing(dir), before);
    }
  }

  // Stopping a decryption leaves neither a temporary nor a destination.
  const std::string dir = qmtest::MakeTempDir("enc-stop");
  const std::string enc = MakeEncrypted(dir, "big.bin", 3 << 20);
  // Removed so that a destination left behind would show up in the listing.
  ASSERT_EQ(::unlink((dir + "/big.bin").c_str()), 0);
  const std::string before = Listing(dir);
  RecordingHost host;
  // The first report lets the work go on and the second stops it.
  host.stopAt = 2;
  const Outcome r = Decrypt(enc, kPass, &host);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, "Decryption stopped: " + enc + "\n");
  EXPECT_EQ(Listing(dir), before);
}

TEST(EncryptFile, ProgressCoversTheWholeFile) {
  const std::string dir = qmtest::MakeTempDir("enc-progress");
  qmtest::WriteFile(dir + "/p", Seeded((5 << 20) + 11, 9));
  RecordingHost host;
  ASSERT_TRUE(Encrypt(dir + "/p", kPass, &host).ok);
  // A little over five megabytes must bring at least six reports, so a large file cannot run for
  // long without a chance to stop it.
  EXPECT_GE(host.progressCalls, 6);
  // The last report must give the full 5242891 bytes, not the last whole step before them.
  EXPECT_EQ(host.lastDone, (5 << 20) + 11);
  EXPECT_EQ(host.lastTotal, (5 << 20) + 11);
}

TEST(EncryptFile, PeakMemoryDoesNotGrowWithTheFile) {
  if (!qmtest::HaveProgram("truncate")) GTEST_SKIP();
  const std::string tool = std::string(QM_BIN_DIR) + "/qmcrypt";
  const std::string dir = qmtest::MakeTempDir("enc-rss");
  auto peak = [&](const char* mode, const std::string& file) {
    // Each measurement has a process of its own, because peak memory belongs to a whole process
    // and does not fall again once reached.
    const auto r = qmtest::Run({tool, mode, file}, std::string(kPass) + "\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const size_t at = r.out.find("peak_rss_kb=");
    // 12 is the length of "peak_rss_kb=". A missing figure gives -1, which fails the check that
    // the small peak is above zero.
    return at == std::string::npos ? -1L : std::stol(r.out.substr(at + 12));
  };
  long small[2], large[2];
  const std::pair<long, long*> runs[] = {{16L << 20, small}, {256L << 20, large}};
  for (const auto& [size, out] : runs) {
    const std::string f = dir + "/sparse-" + std::to_string(size);
    // truncate makes a sparse file, so the large source takes hardly any disk space; its encrypted
    // file is written in full.
    ASSERT_EQ(qmtest::Run({"truncate", "-s", std::to_string(size), f}).exitCode, 0);
    out[0] = peak("encrypt", f);
    // The source has to go before decryption, or the tool would find its output already there.
    ASSERT_EQ(::unlink(f.c_str()), 0);
    out[1] = peak("decrypt", f + ".qmnc");
    ASSERT_EQ(::unlink(f.c_str()), 0);
    ASSERT_EQ(::unlink((f + ".qmnc").c_str()), 0);
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_GT(small[i], 0);
    // The file grows by 240 megabytes, the peak by at most 8 (8 * 1024 kilobytes). Holding the
    // file in memory would go far beyond that.
    EXPECT_LE(large[i], small[i] + 8 * 1024) << (i ? "decrypt" : "encrypt");
  }
}

// --- Where messages go -------------------------------------------------------------------------

TEST(EncryptFile, MessagesGoToOneTargetAndDecryptionOpensTheResult) {
  const std::string dir = qmtest::MakeTempDir("enc-messages");
  const std::string src = dir + "/note.txt";
  qmtest::WriteFile(src, "a note\n");
  const wxString key = W(KeyOf(kPass));

  // to the output window: the messages text stays as it was
  RecordingHost host;
  // Text put in beforehand shows both that output mode leaves it alone and that text mode adds to
  // its end.
  wxString messages = "earlier\n";
  bool toOutput = true;
  ASSERT_TRUE(AES_CTR_Encrypt(key, W(src), 1, toOutput, messages, &host));
  EXPECT_EQ(U(messages), "earlier\n");
  ASSERT_EQ(host.output.size(), 1u);
  EXPECT_EQ(host.output[0], "Unencrypted File:" + src + "\nEncrypted File:" + src + ".qmnc\n\n");

  // to the messages text: appended, never cleared; nothing to the output window
  toOutput = false;
  // The call above has already written the encrypted file, so replacement is allowed to keep the
  // question out of this test.
  ASSERT_TRUE(AES_CTR_Encrypt(key, W(src), 1, toOutput, messages, &host));
  EXPECT_EQ(U(messages), "earlier\nUnencrypted File:" + src + "\nEncrypted File:" + src + ".qmnc\n\n");
  EXPECT_EQ(host.output.size(), 1u);

  // a decryption reports and opens its result; a quiet one does neither
  ASSERT_EQ(::unlink(src.c_str()), 0);
  wxString stored, quietMessages;
  uint32_t code = 7;
  toOutput = true;
  ASSERT_TRUE(AES_CTR_Decrypt(key, W(src + ".qmnc"), stored, code, toOutput, messages, false, false, &host));
  ASSERT_EQ(host.output.size(), 2u);
  // The input is named first: encrypted then unencrypted here, the reverse when encrypting.
  EXPECT_EQ(host.output[1], "Encrypted File:" + src + ".qmnc\nUnencrypted File:" + src + "\n\n");
  EXPECT_EQ(host.opened, std::vector<std::string>{src});
  toOutput = false;
  // The plain file now exists from the decryption above, hence the replace flag. Quiet leaves the
  // messages empty and adds nothing to the opened files.
  ASSERT_TRUE(AES_CTR_Decrypt(key, W(src + ".qmnc"), stored, code, toOutput, quietMessages, true, true, &host));
  EXPECT_EQ(U(quietMessages), "");
  EXPECT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(qmtest::ReadFile(src), "a note\n");
  EXPECT_EQ(code, 7u);
}

TEST(EncryptFile, PassPhraseTextIsReplacedByTheKey) {
  wxString phrase = "a secret phrase";
  GetMD5HexString(phrase);
  // The key's 32 bytes as hexadecimal digits, whatever the length of the phrase.
  EXPECT_EQ(phrase.length(), 64u);
  EXPECT_EQ(phrase.Find("secret"), wxNOT_FOUND);
  EXPECT_EQ(U(phrase), KeyOf("a secret phrase"));
}

}  // namespace
