// Encrypting a file into the ".qmnc" format and back: key derivation, the counter-mode pass
// that hashes and ciphers each block as it is read, the trailer, and the checks that decide
// whether the result is put in place.
#include "EncryptFile.h"

#include <endian.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/misc.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "korFileIO.h"
#include "korSafeFile.h"

const char* const hexIV = "C0FFEE12D00DBA55A7E5B9C3D1F0E2A4B6C8DAEC0F1E2D3C4B5A69788796A5B4";

uint32_t ENCRYPTFILEHEADER::Version() const { return le32toh(version); }
uint64_t ENCRYPTFILEHEADER::Size() const { return le64toh(size); }
void ENCRYPTFILEHEADER::SetVersion(uint32_t v) { version = htole32(v); }
void ENCRYPTFILEHEADER::SetSize(uint64_t n) { size = htole64(n); }
bool ENCRYPTFILEHEADER::HasMagic() const { return std::memcmp(magic, "qmnc", 4) == 0; }

struct qmCounterCipher::Impl {
  CryptoPP::CTR_Mode<CryptoPP::AES>::Encryption mode;
};

qmCounterCipher::qmCounterCipher(const CryptoPP::SecByteBlock& key, const unsigned char* counter)
    : impl_(new Impl) {
  impl_->mode.SetKeyWithIV(key, key.size(), counter, CryptoPP::AES::BLOCKSIZE);
}

qmCounterCipher::~qmCounterCipher() = default;

void qmCounterCipher::Process(unsigned char* out, const unsigned char* in, size_t n) {
  impl_->mode.ProcessData(out, in, n);
}

namespace {

constexpr size_t kDigestChars = 64;
constexpr size_t kBlock = size_t(1) << 20;
constexpr long long kWriteBehind = 8LL << 20;
constexpr long long kTrailer = static_cast<long long>(qmENCRYPT_TRAILER_SIZE);

wxString Tr(const char* text) { return wxGetTranslation(text); }


template <typename Buffer>
void Wipe(Buffer& buffer) {
  if (buffer.data()) CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(buffer.data()), buffer.length());
}

void WipeText(wxString& text) {
  for (wxString::iterator it = text.begin(); it != text.end(); ++it) *it = wxUniChar(0);
}

// `n` bytes as upper-case hexadecimal characters, written to `out` (2n characters).
void HexUpper(const CryptoPP::byte* in, size_t n, char* out) {
  CryptoPP::HexEncoder encoder(new CryptoPP::ArraySink(reinterpret_cast<CryptoPP::byte*>(out), 2 * n),
                               true);
  encoder.Put(in, n);
  encoder.MessageEnd();
}

void DigestHex(CryptoPP::SHA256& sha, char* out) {
  CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
  sha.Final(digest);
  HexUpper(digest, sizeof digest, out);
}

bool DigestsEqual(const char* a, const char* b) {
  return CryptoPP::VerifyBufsEqual(reinterpret_cast<const CryptoPP::byte*>(a),
                                   reinterpret_cast<const CryptoPP::byte*>(b), kDigestChars);
}

// The key bytes of a key text; false unless they make an AES key.
bool DecodeKey(const wxString& keyText, CryptoPP::SecByteBlock& key) {
  wxCharBuffer text = keyText.utf8_str();
  key = HexDecodeString(text.data());
  Wipe(text);
  return key.size() == 16 || key.size() == 24 || key.size() == 32;
}

// Where each message of one call goes.
class Reporter {
 public:
  Reporter(bool toOutputWindow, wxString& messages, qmEncryptHost* host)
      : toOutput_(toOutputWindow && host), messages_(messages), host_(host) {}
  void operator()(const wxString& text) const {
    if (toOutput_)
      host_->WriteToOutput(text);
    else
      messages_ += text;
  }
  // Reports a failure and gives false, for `return report.Fail(...)`.
  bool Fail(const wxString& text) const {
    (*this)(text + "\n");
    return false;
  }
  bool FailIo(const char* what, const wxString& path, int err) const {
    return Fail(Tr(what) + path + ": " + wxSysErrorMsgStr(err));
  }

 private:
  bool toOutput_;
  wxString& messages_;
  qmEncryptHost* host_;
};

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A private (0600) file in a folder, removed unless it is moved into place.
class PrivateTemp {
 public:
  ~PrivateTemp() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  bool Create(const std::string& folder) {
    std::string name = folder + ".qmnc-XXXXXX";
    fd_ = ::mkostemp(&name[0], O_CLOEXEC);
    if (fd_ < 0) return false;
    path_ = name;
    return ::fchmod(fd_, 0600) == 0;
  }
  int fd() const { return fd_; }
  // Flushes the file and renames it to `target`; false (errno set) on failure.
  bool MoveTo(const std::string& target) {
    bool ok = ::fsync(fd_) == 0;
    if (::close(fd_) != 0) ok = false;
    fd_ = -1;
    if (!ok || ::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

enum class PassEnd { Done, ReadError, WriteError, Stopped };

// One pass over the first `length` bytes of `in`: each block is hashed into `inDigest`, run
// through the cipher, hashed into `outDigest` and written to `out`. `done` counts the bytes
// read; a file that ends early ends the pass with done < length.
PassEnd CipherPass(int in, int out, long long length, qmCounterCipher& cipher,
                   CryptoPP::SHA256& inDigest, CryptoPP::SHA256& outDigest, qmEncryptHost* host,
                   long long& done, int& err) {
  // SecByteBlock wipes the plaintext it held when it is released.
  CryptoPP::SecByteBlock buffer(kBlock);
  done = 0;
  long long flushed = 0;
  if (host && !host->Progress(0, length)) return PassEnd::Stopped;
  while (done < length) {
    const size_t want = static_cast<size_t>(std::min<long long>(length - done, kBlock));
    const long long got = kor::ReadAt(in, buffer.data(), want, done);
    if (got < 0) {
      err = errno;
      return PassEnd::ReadError;
    }
    if (got == 0) break;
    const size_t n = static_cast<size_t>(got);
    inDigest.Update(buffer.data(), n);
    cipher.Process(buffer.data(), buffer.data(), n);
    outDigest.Update(buffer.data(), n);
    if (!kor::WriteAll(out, buffer.data(), n)) {
      err = errno ? errno : EIO;
      return PassEnd::WriteError;
    }
    done += got;
    // Start writing back what the pass has produced so far, so that the flush at the end
    // does not wait for the whole file and dirty pages do not pile up.
    if (done - flushed >= kWriteBehind) {
      ::sync_file_range(out, flushed, done - flushed, SYNC_FILE_RANGE_WRITE);
      flushed = done;
    }
    if (host && !host->Progress(done, length)) return PassEnd::Stopped;
    if (got < static_cast<long long>(want)) break;
  }
  return PassEnd::Done;
}

CryptoPP::SecByteBlock InitialCounter() {
  CryptoPP::SecByteBlock iv = HexDecodeString(hexIV);
  iv.resize(CryptoPP::AES::BLOCKSIZE);
  return iv;
}

// The pass under the key from the initial counter block, its failure reported with the file
// it concerns; false when it failed.
bool ReportedPass(const Reporter& report, int in, const wxString& inPath, int out, const wxString& outPath,
                  long long length, const CryptoPP::SecByteBlock& key, CryptoPP::SHA256& inDigest,
                  CryptoPP::SHA256& outDigest, qmEncryptHost* host, const wxString& stopped, long long& done) {
  qmCounterCipher cipher(key, InitialCounter().data());
  int err = 0;
  switch (CipherPass(in, out, length, cipher, inDigest, outDigest, host, done, err)) {
    case PassEnd::ReadError: return report.FailIo("Could not read ", inPath, err);
    case PassEnd::WriteError: return report.FailIo("Could not write ", outPath, err);
    case PassEnd::Stopped: return report.Fail(stopped + inPath);
    case PassEnd::Done: break;
  }
  return true;
}

std::string AbsolutePath(const wxString& path) {
  wxFileName name(path);
  if (!name.IsAbsolute()) name.MakeAbsolute();
  return kor::PathBytes(name.GetFullPath());
}

// The path field: the full path, or its base name when the path does not fit.
void StorePath(ENCRYPTFILEHEADER& header, const std::string& fullPath) {
  std::string bytes = fullPath;
  if (bytes.size() > sizeof header.path) {
    bytes = bytes.substr(bytes.rfind('/') + 1);
    if (bytes.size() > sizeof header.path) {
      size_t cut = sizeof header.path;
      while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
      bytes.resize(cut);
    }
  }
  std::memcpy(header.path, bytes.data(), bytes.size());
}

bool ReadTrailer(int fd, long long fileSize, ENCRYPTFILEHEADER& header) {
  if (fileSize < kTrailer) return false;
  return kor::ReadAt(fd, &header, sizeof header, fileSize - kTrailer) == kTrailer;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

wxString ConflictMessage(const wxString& path) {
  return Tr("file name conflict:") + "\n" + path +
         Tr(" was not encrypted because the file already exists") + "\n";
}

// Whether an existing file at `path` may be replaced: asks the host unless `replace` is set.
bool MayReplace(const std::string& target, const wxString& path, bool replace, qmEncryptHost* host) {
  struct stat st {};
  if (replace || ::lstat(target.c_str(), &st) != 0) return true;
  return host && host->AskReplace(path, path + Tr(" already exists.Do you want to replace it?"));
}

}  // namespace

void GetMD5HexString(wxString& passphrase) {
  const size_t chars = passphrase.length();
  wxCharBuffer utf8 = passphrase.utf8_str();
  const size_t taken = std::min({chars, size_t(32), utf8.data() ? utf8.length() : size_t(0)});
  CryptoPP::SecByteBlock key(32);
  if (taken) std::memcpy(key.data(), utf8.data(), taken);
  if (chars < 32) {
    CryptoPP::SecByteBlock digest(CryptoPP::SHA256::DIGESTSIZE);
    CryptoPP::SHA256().CalculateDigest(digest.data(), key.data(), taken);
    std::memcpy(key.data() + taken, digest.data(), 32 - taken);
  }
  Wipe(utf8);
  CryptoPP::SecBlock<char> hex(2 * key.size());
  HexUpper(key.data(), key.size(), hex.data());
  WipeText(passphrase);
  passphrase = wxString::FromAscii(hex.data(), hex.size());
}

CryptoPP::SecByteBlock HexDecodeString(const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  CryptoPP::SecByteBlock bytes(length / 2);
  auto* sink = new CryptoPP::ArraySink(bytes.data(), bytes.size());
  CryptoPP::StringSource source(reinterpret_cast<const CryptoPP::byte*>(text ? text : ""), length,
                                false, new CryptoPP::HexDecoder(sink));
  source.PumpAll();
  bytes.resize(static_cast<size_t>(sink->TotalPutLength()));
  return bytes;
}

bool GetEncryptHeader(ENCRYPTFILEHEADER& header, const wxString& path) {
  Fd in(::open(kor::PathBytes(path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ReadTrailer(in.get(), st.st_size, header);
}

bool CheckForEncryptedFile(const wxString& path) {
  ENCRYPTFILEHEADER header;
  return GetEncryptHeader(header, path) && header.HasMagic() && header.Version() == 1;
}

bool IsEncryptedTwinComplete(const wxString& source) {
  struct stat src {}, twin {};
  const std::string twinPath = kor::PathBytes(source + ".qmnc");
  if (::stat(kor::PathBytes(source).c_str(), &src) != 0 || !S_ISREG(src.st_mode)) return false;
  if (::stat(twinPath.c_str(), &twin) != 0 || twin.st_size != src.st_size + kTrailer) return false;
  ENCRYPTFILEHEADER header;
  return GetEncryptHeader(header, source + ".qmnc") && header.HasMagic() &&
         header.Size() == static_cast<uint64_t>(src.st_size);
}

// Encryption: the source is read once; each block is hashed, ciphered, hashed again and
// written to a new file beside the output name, the trailer follows, and the new file
// replaces the output name only when the source kept its size and time throughout and every
// byte was written. On any failure the output name is left as it was.
bool AES_CTR_Encrypt(const wxString& key, const wxString& path, uint32_t replace,
                     const bool& toOutputWindow, wxString& messages, qmEncryptHost* host) {
  const Reporter report(toOutputWindow, messages, host);
  CryptoPP::SecByteBlock keyBytes;
  if (!DecodeKey(key, keyBytes)) return report.Fail(Tr("The encryption key is not valid for ") + path);

  Fd in(::open(kor::PathBytes(path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat before {};
  if (in.get() < 0 || ::fstat(in.get(), &before) != 0)
    return report.FailIo("Could not read ", path, errno);
  if (!S_ISREG(before.st_mode)) return report.Fail(Tr("The item: ") + path + Tr(" is not a file."));
  const long long size = before.st_size;

  const wxString output = path + ".qmnc";
  // A link by the output name to the source itself would have the source replaced.
  struct stat link {}, linked {};
  if (::lstat(kor::PathBytes(output).c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
      ::stat(kor::PathBytes(output).c_str(), &linked) == 0 && linked.st_dev == before.st_dev &&
      linked.st_ino == before.st_ino)
    return report.Fail(Tr("The encrypted file would replace the unencrypted file itself: ") + path);
  if (!MayReplace(kor::PathBytes(output), output, replace != 0, host)) {
    report(ConflictMessage(output));
    return false;
  }

  ENCRYPTFILEHEADER header;
  std::memset(&header, 0, sizeof header);
  std::memcpy(header.magic, "qmnc", 4);
  header.SetVersion(1);
  header.SetSize(static_cast<uint64_t>(size));
  StorePath(header, AbsolutePath(path));

  kor::ReplacementFile file;
  if (!file.Create(output)) return report.FailIo("Could not write ", output, errno);

  CryptoPP::SHA256 plainDigest, cipherDigest;
  long long done = 0;
  if (!ReportedPass(report, in.get(), path, file.fd(), output, size, keyBytes, plainDigest, cipherDigest,
                    host, Tr("Encryption stopped: "), done))
    return false;
  // The source must not have changed underneath: same size, nothing beyond it, same time.
  char probe;
  struct stat after {};
  if (done != size || kor::ReadAt(in.get(), &probe, 1, size) != 0 || ::fstat(in.get(), &after) != 0 ||
      after.st_size != size || !SameTime(after.st_mtim, before.st_mtim))
    return report.Fail(Tr("The file changed while it was being encrypted: ") + path);

  DigestHex(plainDigest, header.plainDigest);
  DigestHex(cipherDigest, header.cipherDigest);
  struct stat written {};
  if (!kor::WriteAll(file.fd(), &header, sizeof header))
    return report.FailIo("Could not write ", output, errno ? errno : EIO);
  if (::fstat(file.fd(), &written) != 0 || written.st_size != size + kTrailer)
    return report.FailIo("Could not write ", output, EIO);
  if (!file.Commit()) return report.FailIo("Could not write ", output, errno);

  report(Tr("Unencrypted File:") + path + "\n" + Tr("Encrypted File:") + output + "\n\n");
  return true;
}

// Decryption: the trailer is checked, the ciphertext is read once into a private file in the
// encrypted file's folder, hashing it and the plaintext on the way, and that file takes the
// destination name only when the plaintext digest matches and the user agreed to replace.
bool AES_CTR_Decrypt(const wxString& key, const wxString& path, wxString& storedPath,
                     uint32_t& code, const bool& toOutputWindow, wxString& messages, bool replace,
                     bool quiet, qmEncryptHost* host) {
  const Reporter report(toOutputWindow, messages, host);
  CryptoPP::SecByteBlock keyBytes;
  if (!DecodeKey(key, keyBytes)) return report.Fail(Tr("The encryption key is not valid for ") + path);

  Fd in(::open(kor::PathBytes(path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (in.get() < 0 || ::fstat(in.get(), &st) != 0) return report.FailIo("Could not read ", path, errno);
  if (!S_ISREG(st.st_mode)) return report.Fail(Tr("The item: ") + path + Tr(" is not a file."));
  ENCRYPTFILEHEADER header;
  if (!ReadTrailer(in.get(), st.st_size, header) || !header.HasMagic())
    return report.Fail(Tr("Not an encrypted file: ") + path);

  // The destination: the stored path's base name in the encrypted file's own folder.
  const char* field = header.path;
  const size_t fieldLength = strnlen(field, sizeof header.path);
  const bool embeddedZero =
      std::any_of(field + fieldLength, field + sizeof header.path, [](char c) { return c != 0; });
  const std::string stored(field, fieldLength);
  const std::string name = stored.substr(stored.rfind('/') + 1);
  const wxString wideName = wxString::FromUTF8(name.data(), name.size());
  if (embeddedZero || name.empty() || name == "." || name == ".." || wideName.empty())
    return report.Fail(Tr("The encrypted file names no usable file name: ") + path);
  const std::string absolute = AbsolutePath(path);
  const std::string folder = absolute.substr(0, absolute.rfind('/') + 1);
  const std::string target = folder + name;
  const wxString destination = wxString::FromUTF8(target.data(), target.size());

  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0 && existing.st_dev == st.st_dev &&
      existing.st_ino == st.st_ino)
    return report.Fail(Tr("The decrypted file would replace the encrypted file itself: ") + path);

  PrivateTemp temp;
  if (!temp.Create(folder)) return report.FailIo("Could not write ", destination, errno);
  const long long length = st.st_size - kTrailer;
  CryptoPP::SHA256 cipherDigest, plainDigest;
  long long done = 0;
  if (!ReportedPass(report, in.get(), path, temp.fd(), destination, length, keyBytes, cipherDigest,
                    plainDigest, host, Tr("Decryption stopped: "), done))
    return false;
  if (done != length) return report.Fail(Tr("The file changed while it was being decrypted: ") + path);
  storedPath = destination;

  char plainHex[kDigestChars], cipherHex[kDigestChars];
  DigestHex(plainDigest, plainHex);
  DigestHex(cipherDigest, cipherHex);
  if (!DigestsEqual(plainHex, header.plainDigest)) {
    // An intact ciphertext whose plaintext does not match can only mean another key; a
    // damaged one cannot be helped by any pass phrase.
    if (!DigestsEqual(cipherHex, header.cipherDigest) || header.Size() != static_cast<uint64_t>(length))
      return report.Fail(Tr("Integrity Check Failed") + "\n" +
                         Tr("The encrypted file is damaged or incomplete: ") + path);
    code = 2;
    return report.Fail(Tr("Integrity Check Failed") + "\n" + Tr("Password is incorrect for ") + path);
  }

  if (!MayReplace(target, destination, replace, host)) {
    if (!quiet) report(ConflictMessage(destination));
    return false;
  }
  if (!temp.MoveTo(target)) return report.FailIo("Could not write ", destination, errno);

  if (!quiet) {
    report(Tr("Encrypted File:") + path + "\n" + Tr("Unencrypted File:") + destination + "\n\n");
    if (host) host->OpenSilently(destination);
  }
  return true;
}
