// The system's spell-checking service as the editor uses it: Enchant 2 with its Hunspell
// dictionaries for the words, ICU's word breaks for where a word of a text begins and ends.
// One object serves the whole process; it hands out document tags, each a context of its own
// (the words ignored in it), finds the first misspelled word of a text, makes guesses for a
// word, and adds words to the user's personal word list.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct str_enchant_broker;
struct str_enchant_dict;

class qmSpellService {
 public:
  // The dictionary of `language` ("en_US"); empty: the user's language (qmSpellUserLanguage).
  explicit qmSpellService(const std::string& language = std::string());
  ~qmSpellService();
  // Starts loading the spelling library and its modules on a worker; the next service made
  // takes what it loaded instead of loading it itself.
  static void LoadAhead();
  // Waits for a load started ahead that no service took, and lets go of what it loaded: a start
  // that ends before its main window does not leave the worker running while the program ends.
  static void EndLoadAhead();
  // Whether a load started ahead waits for a service to take it.
  static bool LoadAheadPending();
  qmSpellService(const qmSpellService&) = delete;
  qmSpellService& operator=(const qmSpellService&) = delete;

  // Whether the spelling library loaded, and whether it has a dictionary of the language.
  bool IsLoaded() const { return broker_ != nullptr; }
  // (The dictionary and the word breaks are loaded on first use: a start-up pays for neither.)
  bool HasDictionary() { return Dict() != nullptr; }
  const std::string& Language() const { return language_; }

  // A new non-zero tag, different from every tag handed out and not closed since.
  int UniqueSpellDocumentTag();
  // Forgets the context of a tag (its ignored words); the number may come again afterwards.
  void CloseSpellDocumentWithTag(int tag);
  // The first misspelled word of text[0, length) in the context of `tag`: its offset and length
  // in characters; length 0 when there is none (also without a dictionary).
  void CheckSpellingOfString(const wchar_t* text, size_t length, int tag, size_t& offset, size_t& wordLength);
  // How many characters CheckSpellingOfString has been given so far: the work the checks did.
  unsigned long long CheckedCharacters() const { return checkedCharacters_; }
  // Whether one word is spelled right (true without a dictionary).
  bool CheckWord(const std::wstring& word);
  // The dictionary's suggestions for a word, best first; empty without any.
  std::vector<std::wstring> GuessesForWord(const std::wstring& word);
  // Adds the word to the user's personal word list, so that later checks accept it.
  bool LearnWord(const std::wstring& word);
  // The words a tag's context ignores.
  void IgnoreWord(const std::wstring& word, int tag);
  void SetIgnoredWords(const std::set<std::wstring>& words, int tag);
  std::set<std::wstring> IgnoredWordsInSpellDocumentWithTag(int tag) const;

  // The offset of the first punctuation character (Unicode general category P) of
  // text[0, length); npos when it holds none.
  static size_t RangeOfPunctuation(const wchar_t* text, size_t length);
  static bool IsPunctuation(wchar_t ch);

 private:
  str_enchant_broker* broker_ = nullptr;
  str_enchant_dict* Dict();
  str_enchant_dict* dict_ = nullptr;
  bool dictTried_ = false;
  std::string language_;
  int lastTag_ = 0;
  unsigned long long checkedCharacters_ = 0;
  std::map<int, std::set<std::wstring>> contexts_;
  // ICU's word-break iterator of the language, made once.
  struct WordBreaks;
  std::unique_ptr<WordBreaks> words_;
};

// The user's language as a dictionary name: LC_ALL, LC_MESSAGES or LANG without its encoding
// and modifier ("de_DE.UTF-8@euro" gives "de_DE"); "en_US" for none, "C" and "POSIX".
std::string qmSpellUserLanguage();

// Text between the editor's wide strings and the library's UTF-8 (a character that is no
// Unicode scalar value becomes U+FFFD).
std::string qmSpellToUtf8(const std::wstring& text);
std::wstring qmSpellFromUtf8(const std::string& text);
