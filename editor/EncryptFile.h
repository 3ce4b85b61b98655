// Encrypted files (".qmnc"): the ciphertext of a file followed by a 408-byte trailer with
// the plaintext's size, both SHA-256 digests and the original path. The key comes from a pass
// phrase; the cipher is AES-256 in counter mode from a fixed initial counter block. Each
// procedure makes one streaming pass over its input through fixed buffers, writes its output
// beside the input under a temporary name and puts it in place only once it is complete and
// checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <cryptopp/secblock.h>
#include <wx/string.h>

// The trailer as it lies on disk: 408 bytes, integers little-endian, texts without terminator.
struct ENCRYPTFILEHEADER {
  char magic[4];           // "qmnc"
  uint32_t version;        // 1
  uint64_t size;           // plaintext size in bytes
  char plainDigest[64];    // SHA-256 of the plaintext, upper-case hexadecimal
  char cipherDigest[64];   // SHA-256 of the ciphertext, upper-case hexadecimal
  char path[256];          // original path in UTF-8, zero-padded
  char reserved[8];

  uint32_t Version() const;
  uint64_t Size() const;
  void SetVersion(uint32_t v);
  void SetSize(uint64_t n);
  bool HasMagic() const;
};
using _ENCRYPTFILEHEADER_ = ENCRYPTFILEHEADER;

constexpr size_t qmENCRYPT_TRAILER_SIZE = 408;
static_assert(sizeof(ENCRYPTFILEHEADER) == qmENCRYPT_TRAILER_SIZE, "the trailer is 408 bytes");

// What the procedures need from the program around them. Every call comes on the thread that
// runs the procedure, which may be a worker; an implementation forwards to the GUI thread
// where it has to.
class qmEncryptHost {
 public:
  virtual ~qmEncryptHost() = default;
  // Writes one message to the output window.
  virtual void WriteToOutput(const wxString& text) = 0;
  // Asks whether the existing file at `path` may be replaced; `question` is the text to show.
  virtual bool AskReplace(const wxString& path, const wxString& question) = 0;
  // Opens a decrypted file in the editor without any dialog.
  virtual void OpenSilently(const wxString& path) = 0;
  // Reports that `done` of `total` bytes have passed; false stops the procedure.
  virtual bool Progress(long long done, long long total) = 0;
};

// The fixed initial counter block as 64 hexadecimal characters (its first 16 bytes count).
extern const char* const hexIV;

// Replaces the pass phrase by its key, as 64 upper-case hexadecimal characters. The first
// min(n, 32) bytes of the phrase's UTF-8 form (n its length in characters) start the key; a
// phrase shorter than 32 characters fills the rest from the SHA-256 digest of those bytes.
// The phrase's characters are overwritten before the text is replaced.
void GetMD5HexString(wxString& passphrase);

// Hexadecimal text of either case to bytes.
CryptoPP::SecByteBlock HexDecodeString(const char* text);

// Encrypts `path` into `path` + ".qmnc" (see the .cpp for the steps). Messages go to the host's
// output window when `toOutputWindow` is true, else they are appended to `messages`; without a
// host they are always appended and an existing output file is never replaced unasked (the
// question counts as No). True only when the complete encrypted file is in place.
bool AES_CTR_Encrypt(const wxString& key, const wxString& path, uint32_t replace,
                     const bool& toOutputWindow, wxString& messages,
                     qmEncryptHost* host = nullptr);

// Decrypts `path` into the encrypted file's own folder under the base name of the path stored
// in its trailer; `storedPath` receives that destination once the cipher pass has run. A wrong
// pass phrase sets `code` to 2; every other outcome leaves it unchanged. `quiet` composes no
// success or conflict message and opens nothing (failures are still reported). True only when
// the verified plaintext is in place.
bool AES_CTR_Decrypt(const wxString& key, const wxString& path, wxString& storedPath,
                     uint32_t& code, const bool& toOutputWindow, wxString& messages, bool replace,
                     bool quiet, qmEncryptHost* host = nullptr);

// Reads the last 408 bytes of a file; false when it is shorter or cannot be read.
bool GetEncryptHeader(ENCRYPTFILEHEADER& header, const wxString& path);

// True when the file ends in a trailer with the magic and version 1.
bool CheckForEncryptedFile(const wxString& path);

// True when `source` + ".qmnc" exists, is 408 bytes longer than `source`, has the magic and
// records the source's size: the encrypted twin is complete and the source may go.
bool IsEncryptedTwinComplete(const wxString& source);

// AES in counter mode over a 16-byte counter block that counts up as one big-endian number.
// Encrypting and decrypting are the same operation.
class qmCounterCipher {
 public:
  qmCounterCipher(const CryptoPP::SecByteBlock& key, const unsigned char* counter);
  ~qmCounterCipher();
  qmCounterCipher(const qmCounterCipher&) = delete;
  qmCounterCipher& operator=(const qmCounterCipher&) = delete;
  void Process(unsigned char* out, const unsigned char* in, size_t n);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
