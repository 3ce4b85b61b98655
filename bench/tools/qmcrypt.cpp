// qmcrypt: encrypts or decrypts one file as the editor does, so that the procedures can be
// measured and run in a process of their own (another user, a fresh memory count).
//   qmcrypt encrypt FILE [--replace]        writes FILE.qmnc
//   qmcrypt decrypt FILE.qmnc [--replace]   writes the stored name beside FILE.qmnc
// The pass phrase is the first line of standard input. An existing output is replaced only
// with --replace. Prints "result=R code=C peak_rss_kb=K" (code starts at 0; 2 means a wrong
// pass phrase), then the messages. Exit 0 on success, 1 on failure, 2 on wrong usage.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <cryptopp/misc.h>
#include <wx/string.h>

#include "EncryptFile.h"

int main(int argc, char** argv) {
  const bool encrypt = argc >= 3 && std::strcmp(argv[1], "encrypt") == 0;
  const bool decrypt = argc >= 3 && std::strcmp(argv[1], "decrypt") == 0;
  const bool replace = argc == 4 && std::strcmp(argv[3], "--replace") == 0;
  if ((!encrypt && !decrypt) || (argc == 4 && !replace) || argc > 4) {
    std::fprintf(stderr, "usage: qmcrypt encrypt|decrypt FILE [--replace] <passphrase\n");
    return 2;
  }
  std::string line;
  std::getline(std::cin, line);
  wxString key = wxString::FromUTF8(line.data(), line.size());
  CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(&line[0]), line.size());
  GetMD5HexString(key);

  const wxString path = wxString::FromUTF8(argv[2]);
  const bool toOutput = false;
  wxString messages;
  uint32_t code = 0;
  bool ok;
  if (encrypt) {
    ok = AES_CTR_Encrypt(key, path, replace ? 1 : 0, toOutput, messages);
  } else {
    wxString stored;
    ok = AES_CTR_Decrypt(key, path, stored, code, toOutput, messages, replace, false);
  }
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("result=%d code=%u peak_rss_kb=%ld\n%s", ok ? 1 : 0, code, usage.ru_maxrss,
              static_cast<const char*>(messages.utf8_str()));
  return ok ? 0 : 1;
}
