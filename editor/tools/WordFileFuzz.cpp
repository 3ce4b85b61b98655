// Broken word files under the address and undefined-behaviour sanitizers: every built-in word
// file cut short and with random bytes overwritten, random files of up to 600,000 bytes, a
// folder, an unreadable file and a link loop named like word files, the fixture folder, and
// reloads while a worker reads the table. Each bad file must be reported once and the good
// file beside it must load. Exit code 0 when every check holds.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>

#include "qmLangSyntax.h"
#include "tests/LangSyntaxReloadWorker.h"
#include "qmStartupSettings.h"

namespace {

int failures = 0;
std::vector<wxString> reports;

void Check(bool ok, const std::string& what) {
  if (!ok) {
    ++failures;
    if (failures < 50) std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  }
}

void Write(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

const kor::EmbeddedFile* Builtin(const char* name) {
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f)
    if (std::string(f->name) == name) return f;
  return nullptr;
}

// Loads `dir`, whose first file "aa_bad.qmw" is the broken one and whose last "zz_good.qmw" is
// a good C/C++ file: the good language is last, and the bad file is reported exactly when it
// gave no language.
void LoadPair(const std::string& dir, const std::string& what) {
  reports.clear();
  qmLangSyntax::LoadWordFiles(dir);
  const uint32_t n = qmLangSyntax::numLanguages;
  Check(n >= 1 && qmLangSyntax::GetLanguageName(n - 1) == "C/C++" &&
            qmLangSyntax::GetLangFileName(n - 1) == dir + "/zz_good.qmw",
        what + ": the good file loads");
  const size_t expected = n == 1 ? 1 : 0;
  Check(reports.size() == expected, what + ": reported " + std::to_string(reports.size()) + " times");
  if (expected == 1 && !reports.empty())
    Check(reports[0] == "Error loading word file: " + dir + "/aa_bad.qmw", what + ": message names the bad file");
}

void CutAndOverwrite(const std::string& dir) {
  const std::string bad = dir + "/aa_bad.qmw";
  std::mt19937 random(82);
  int loads = 0;
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
    for (size_t cut = 0; cut <= f->size; cut += 61, ++loads) {
      Write(bad, f->data, cut);
      LoadPair(dir, std::string(f->name) + " cut at " + std::to_string(cut));
    }
    for (int seed = 0; seed < 20; ++seed, ++loads) {
      std::string bytes(reinterpret_cast<const char*>(f->data), f->size);
      const int changes = 1 + static_cast<int>(random() % 40);
      for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
      Write(bad, bytes.data(), bytes.size());
      LoadPair(dir, std::string(f->name) + " overwritten, seed " + std::to_string(seed));
    }
  }
  std::printf("built-in files cut and overwritten: %d loads\n", loads);
}

void RandomFiles(const std::string& dir) {
  std::ifstream urandom("/dev/urandom", std::ios::binary);
  std::mt19937 random(600000);
  std::vector<char> bytes;
  for (int i = 0; i < 1000; ++i) {
    const size_t size = random() % 600001;
    bytes.resize(size);
    urandom.read(bytes.data(), static_cast<std::streamsize>(size));
    Write(dir + "/aa_bad.qmw", bytes.data(), size);
    LoadPair(dir, "random file " + std::to_string(i) + " of " + std::to_string(size) + " bytes");
  }
  std::printf("random files: 1000 loads\n");
}

void OddEntries(const std::string& dir) {
  std::remove((dir + "/aa_bad.qmw").c_str());
  ::mkdir((dir + "/folder.qmw").c_str(), 0700);
  const char good[] = "/L1\"Unreadable\"\n";
  Write(dir + "/unreadable.qmw", good, sizeof good - 1);
  ::chmod((dir + "/unreadable.qmw").c_str(), 0);
  Check(::symlink("loop2.qmw", (dir + "/loop1.qmw").c_str()) == 0, "link made");
  Check(::symlink("loop1.qmw", (dir + "/loop2.qmw").c_str()) == 0, "link made");
  reports.clear();
  qmLangSyntax::LoadWordFiles(dir);
  // root reads a file without permissions; anyone else cannot, and gets one report.
  const bool readable = ::access((dir + "/unreadable.qmw").c_str(), R_OK) == 0;
  Check(qmLangSyntax::GetLanguageName(qmLangSyntax::numLanguages - 1) == "C/C++", "odd entries: good file loads");
  Check(qmLangSyntax::numLanguages == (readable ? 2u : 1u), "odd entries: language count");
  // Unreadable (not as root): the first listed file, so reported, once.
  Check(reports.size() == (readable ? 0u : 1u), "odd entries: reports");
  ::chmod((dir + "/unreadable.qmw").c_str(), 0600);
  std::remove((dir + "/unreadable.qmw").c_str());
}

void Reloads(const std::string& dir) {
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) Write(dir + "/" + f->name, f->data, f->size);
  qmLangSyntax::LoadWordFiles(dir);
  LangSyntaxReloadWorker worker;
  worker.Run(dir, 1000);
  Check(worker.stops == 1000, "reloads: the hook stopped the worker before each swap");
  Check(qmLangSyntax::numLanguages == 18, "reloads: 18 languages");
  std::printf("reloads: 1000\n");
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  const char* temp = std::getenv("TMPDIR");
  std::string base = std::string(temp && temp[0] == '/' ? temp : "/tmp") + "/wordfile-fuzz-XXXXXX";
  if (!::mkdtemp(base.data())) return 2;
  const std::string root = base;
  ::setenv("HOME", root.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  qmLangSyntax::SetErrorReporter([](const wxString& m) { reports.push_back(m); });

  const std::string pair = root + "/pair";
  ::mkdir(pair.c_str(), 0700);
  const kor::EmbeddedFile* good = Builtin("c_cplusplus.qmw");
  Write(pair + "/zz_good.qmw", good->data, good->size);
  CutAndOverwrite(pair);
  RandomFiles(pair);
  OddEntries(pair);

  const std::string reload = root + "/reload";
  ::mkdir(reload.c_str(), 0700);
  Reloads(reload);

  if (argc > 1) {  // the fixture script
    const std::string fixtures = root + "/fixtures";
    const std::string command = std::string("sh '") + argv[1] + "' '" + fixtures + "'";
    Check(std::system(command.c_str()) == 0, "fixture script runs");
    reports.clear();
    qmLangSyntax::LoadWordFiles(fixtures);
    Check(reports.size() == 1 && qmLangSyntax::numLanguages == 18, "fixture folder loads");
  }
  qmLangSyntax::SetErrorReporter(nullptr);
  qmLangSyntax::ResetSyntaxHighlighting();
  wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
  std::printf("%d failures\n", failures);
  return failures == 0 ? 0 : 1;
}
