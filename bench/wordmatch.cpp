// Classifies every word of a file with the keyword look-up of each built-in language and prints
// the number of keyword hits; with --keywords prints every keyword of those languages instead.
//   bench_wordmatch WORDFILE_FOLDER FILE
//   bench_wordmatch WORDFILE_FOLDER --keywords
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "BenchWordFiles.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"

namespace {

bool WordChar(unsigned char c) { return std::isalnum(c) || c == '_'; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_wordmatch WORDFILE_FOLDER FILE|--keywords\n");
    return 2;
  }
  const wxString dir = wxString::FromUTF8(argv[1]);
  BenchLoadBuiltinWordFiles(dir);
  const long long languages = qmLangSyntax::numLanguages;

  if (std::strcmp(argv[2], "--keywords") == 0) {
    // Whole keywords made of word characters, as grep -w sees words.
    std::set<std::string> words;
    for (const qmLangSyntax::qmWordfile& l : qmLangSyntax::wfInfo)
      for (int g = 5; g < l.listCount + 5; ++g)
        for (const auto& bucket : l.groups[g].buckets) {
          std::string word;
          for (wchar_t c : bucket.second) {
            if (c > 0 && c < 128 && WordChar(static_cast<unsigned char>(c))) {
              word += static_cast<char>(c);
              continue;
            }
            if (c == L' ' || c == 0) {
              if (!word.empty()) words.insert(word);
            }
            word.clear();
          }
        }
    for (const std::string& w : words) std::printf("%s\n", w.c_str());
    return 0;
  }

  std::FILE* in = std::fopen(argv[2], "rb");
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", argv[2]);
    return 2;
  }
  std::vector<unsigned char> buffer(1 << 22);
  std::vector<wchar_t> word;
  word.reserve(4096);
  unsigned long long hits = 0;
  auto classify = [&]() {
    if (word.empty()) return;
    word.push_back(0);
    for (long long lang = 0; lang < languages; ++lang)
      if (qmLangSyntax::WordMatch(nullptr, word.data(), static_cast<long long>(word.size() - 1), lang, nullptr,
                                  nullptr, nullptr))
        ++hits;
    word.clear();
  };
  size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
    for (size_t i = 0; i < got; ++i) {
      if (WordChar(buffer[i])) word.push_back(static_cast<wchar_t>(buffer[i]));
      else classify();
    }
  classify();
  std::fclose(in);
  std::printf("%llu\n", hits);
  return 0;
}
