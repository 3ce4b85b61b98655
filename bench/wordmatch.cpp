// Classifies every word of a file with the keyword look-up of each built-in language and writes
// the number of keyword hits (words that stand in a keyword list; numbers, which the look-up
// also colours, are not counted); with --keywords writes each language's keywords instead, one
// file a language (NN.txt, and NN.nocase beside it when the language ignores case), as grep -w
// reads them.
//   bench_wordmatch WORDFILE_FOLDER FILE COUNT_FILE
//   bench_wordmatch WORDFILE_FOLDER --keywords OUT_FOLDER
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
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_wordmatch WORDFILE_FOLDER FILE COUNT_FILE | --keywords OUT_FOLDER\n");
    return 2;
  }
  const wxString dir = wxString::FromUTF8(argv[1]);
  BenchLoadBuiltinWordFiles(dir);
  const long long languages = qmLangSyntax::numLanguages;

  if (std::strcmp(argv[2], "--keywords") == 0) {
    // Whole keywords made of word characters, as grep -w sees words; none starting with a digit
    // (the look-up colours every such word as a number).
    const std::string out = argv[3];
    wxFileName::Mkdir(wxString::FromUTF8(out.c_str()), 0700, wxPATH_MKDIR_FULL);
    for (long long lang = 0; lang < languages; ++lang) {
      const qmLangSyntax::qmWordfile& l = qmLangSyntax::wfInfo[static_cast<size_t>(lang)];
      std::set<std::string> words;
      for (int g = 5; g < l.listCount + 5; ++g)
        for (const auto& bucket : l.groups[g].buckets) {
          std::string word;
          bool whole = true;
          for (wchar_t c : bucket.second) {
            if (c == L' ' || c == 0) {
              if (!word.empty() && whole && !std::isdigit(static_cast<unsigned char>(word[0]))) words.insert(word);
              word.clear();
              whole = true;
            } else if (c > 0 && c < 128 && WordChar(static_cast<unsigned char>(c))) {
              word += static_cast<char>(c);
            } else {
              whole = false;
            }
          }
        }
      char name[32];
      std::snprintf(name, sizeof name, "/%02lld", lang);
      std::ofstream list(out + name + ".txt", std::ios::trunc);
      for (const std::string& w : words) list << w << '\n';
      if (!l.caseSensitive) std::ofstream(out + name + ".nocase", std::ios::trunc);
    }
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
    const bool number = word[0] >= L'0' && word[0] <= L'9';
    word.push_back(0);
    for (long long lang = 0; lang < languages; ++lang)
      if (qmLangSyntax::WordMatch(nullptr, word.data(), static_cast<long long>(word.size() - 1), lang, nullptr,
                                  nullptr, nullptr) &&
          !number)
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
  std::FILE* count = std::fopen(argv[3], "w");
  if (!count) return 2;
  std::fprintf(count, "%llu\n", hits);
  std::fclose(count);
  return 0;
}
