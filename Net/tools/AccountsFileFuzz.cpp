// Loads damaged accounts files under the address and undefined-behaviour sanitizers: a valid
// file cut at every 97th byte, and 1,000 random files built from the format's own pieces and
// random bytes. Each loaded list is saved and loaded again. Any sanitizer report fails the run.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <wx/init.h>

#include "AccountStore.h"
#include "FakeSecretStore.h"
#include "korConfigStore.h"

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::exit(2);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Loads the file, saves what was loaded elsewhere and loads that again.
size_t LoadSaveLoad(const std::string& in, const std::string& out,
                    const std::shared_ptr<kortest::FakeSecretStore>& secrets) {
  kor::AccountList list;
  kor::AccountStoreConfig source(wxString::FromUTF8(in), false, secrets);
  if (!source.Load(list)) return 0;
  kor::AccountStoreConfig copy(wxString::FromUTF8(out), false, secrets);
  if (!copy.Save(list)) return 0;
  kor::AccountList again;
  copy.Load(again);
  return again.GetCount();
}

}  // namespace

int main() {
  wxInitializer init;
  char pattern[] = "/tmp/qm-accounts-fuzz-XXXXXX";
  if (!::mkdtemp(pattern)) return 2;
  const std::string dir = pattern;
  // The store logs each malformed file; only this program's summary matters here.
  const int log = ::open("/dev/null", O_WRONLY);
  ::dup2(log, 1);

  auto secrets = std::make_shared<kortest::FakeSecretStore>();
  // A valid file with every key of the table in three accounts.
  kor::AccountList list;
  for (int a = 0; a < 3; ++a) {
    kor::AccountMap map;
    for (size_t k = 0; k < kor::kAccountKeyCount; ++k)
      map[kor::kAccountKeys[k].key] = wxString::Format("v%d-%zu \\ $HOME \"q\"\n=", a, k);
    map[kor::kKeyAccountId] = wxString::Format("0000000%d-1111-2222-3333-444444444444", a);
    list.Insert(map);
  }
  const std::string valid = dir + "/valid.ini";
  kor::AccountStoreConfig(wxString::FromUTF8(valid), false, secrets).Save(list);
  std::string bytes;
  if (!kor::ReadWholeFile(wxString::FromUTF8(valid), bytes) || bytes.size() < 1000) return 3;

  size_t loads = 0, accounts = 0;
  for (size_t cut = 0; cut <= bytes.size(); cut += 97) {
    WriteBytes(dir + "/cut.ini", bytes.substr(0, cut));
    accounts += LoadSaveLoad(dir + "/cut.ini", dir + "/out.ini", secrets);
    ++loads;
  }

  static const char* const pieces[] = {"[", "]", "=", "\\", "\n", "\r\n", "\"", "$", "${HOME}", "%", "/", "..",
                                       "Password", "Proxy\\ Password", "Account\\ Id", "\xEF\xBB\xBF",
                                       "\xFF\xFE", "\xFE\xFF\x00", "\xC3", "\xA4", "\xF0\x9F\x98", " ", "\t",
                                       "#", ";", "[A]\n", "[/x/../y]\n", "k=v\n", "616263", "\\n", "\\"};
  std::mt19937 random(100);
  for (int i = 0; i < 1000; ++i) {
    std::string file;
    const size_t length = random() % 4097;
    while (file.size() < length) {
      if (random() % 3 == 0)
        file += static_cast<char>(random() % 256);
      else
        file += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    }
    WriteBytes(dir + "/random.ini", file);
    accounts += LoadSaveLoad(dir + "/random.ini", dir + "/out.ini", secrets);
    ++loads;
  }
  std::fprintf(stderr, "accounts files loaded: %zu, accounts read back: %zu\n", loads, accounts);
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
