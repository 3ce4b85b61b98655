// The spelling service over Enchant 2 and ICU's word breaks (see qmSpellService.h).
#include "qmSpellService.h"

#include <cstdlib>
#include <cstring>
#include <future>

#include <enchant.h>
#include <locale.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "korUtf8.h"

struct qmSpellService::WordBreaks {
  std::unique_ptr<icu::BreakIterator> iterator;
};

namespace {

bool IsScalarValue(wchar_t ch) {
  const unsigned long c = static_cast<unsigned long>(ch);
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

std::string qmSpellToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  unsigned char bytes[4];
  for (wchar_t w : text) {
    const uint32_t c = IsScalarValue(w) ? static_cast<uint32_t>(w) : 0xFFFD;
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(kor::EncodeUtf8(c, bytes)));
  }
  return out;
}

std::wstring qmSpellFromUtf8(const std::string& text) {
  std::wstring out;
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  out.reserve(static_cast<size_t>(u.length()));
  for (int32_t i = 0; i < u.length();) {
    const UChar32 c = u.char32At(i);
    out += static_cast<wchar_t>(c);
    i += U16_LENGTH(c);
  }
  return out;
}

std::string qmSpellUserLanguage() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string value;
  for (const char* name : names) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  const size_t cut = value.find_first_of(".@");
  if (cut != std::string::npos) value.erase(cut);
  if (value.empty() || value == "C" || value == "POSIX") return "en_US";
  return value;
}

namespace {

// The library loaded by LoadAhead, taken by the next service made.
std::future<EnchantBroker*>& BrokerAhead() {
  static std::future<EnchantBroker*> ahead;
  return ahead;
}

}  // namespace

void qmSpellService::LoadAhead() {
  if (BrokerAhead().valid()) return;
  BrokerAhead() = std::async(std::launch::async, [] {
    // The module and configuration files are read in the C locale of this thread: the program's
    // own locale, which the interface language sets on the main thread meanwhile, is not this
    // thread's.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = c ? uselocale(c) : locale_t(0);
    EnchantBroker* broker = enchant_broker_init();
    if (c) {
      uselocale(previous);
      freelocale(c);
    }
    return broker;
  });
}

void qmSpellService::EndLoadAhead() {
  if (!BrokerAhead().valid()) return;
  if (EnchantBroker* broker = BrokerAhead().get()) enchant_broker_free(broker);
}

bool qmSpellService::LoadAheadPending() { return BrokerAhead().valid(); }

qmSpellService::qmSpellService(const std::string& language)
    : language_(language.empty() ? qmSpellUserLanguage() : language), words_(new WordBreaks) {
  broker_ = BrokerAhead().valid() ? BrokerAhead().get() : enchant_broker_init();
}

str_enchant_dict* qmSpellService::Dict() {
  if (dictTried_ || !broker_) return dict_;
  dictTried_ = true;
  if (enchant_broker_dict_exists(broker_, language_.c_str()))
    dict_ = enchant_broker_request_dict(broker_, language_.c_str());
  if (!dict_) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  words_->iterator.reset(icu::BreakIterator::createWordInstance(icu::Locale(language_.c_str()), status));
  if (U_FAILURE(status)) words_->iterator.reset();
  return dict_;
}

qmSpellService::~qmSpellService() {
  if (broker_ && dict_) enchant_broker_free_dict(broker_, dict_);
  if (broker_) enchant_broker_free(broker_);
}

int qmSpellService::UniqueSpellDocumentTag() {
  do {
    lastTag_ = lastTag_ == 0x7FFFFFFF ? 1 : lastTag_ + 1;
  } while (contexts_.count(lastTag_) != 0);
  contexts_[lastTag_];
  return lastTag_;
}

void qmSpellService::CloseSpellDocumentWithTag(int tag) { contexts_.erase(tag); }

bool qmSpellService::CheckWord(const std::wstring& word) {
  if (!Dict() || word.empty()) return true;
  const std::string bytes = qmSpellToUtf8(word);
  return enchant_dict_check(dict_, bytes.data(), static_cast<ssize_t>(bytes.size())) <= 0;
}

void qmSpellService::CheckSpellingOfString(const wchar_t* text, size_t length, int tag, size_t& offset,
                                           size_t& wordLength) {
  offset = 0;
  wordLength = 0;
  if (!Dict() || !words_->iterator || !text || length == 0) return;
  checkedCharacters_ += length;
  // The text in UTF-16 for the word breaks, with each UTF-16 index's character index.
  icu::UnicodeString u;
  std::vector<size_t> charAt;
  charAt.reserve(length + 1);
  for (size_t i = 0; i < length; ++i) {
    const UChar32 c = IsScalarValue(text[i]) ? static_cast<UChar32>(text[i]) : 0xFFFD;
    u.append(c);
    charAt.push_back(i);
    if (c > 0xFFFF) charAt.push_back(i);
  }
  charAt.push_back(length);
  const auto found = contexts_.find(tag);
  const std::set<std::wstring>* ignored = found == contexts_.end() ? nullptr : &found->second;
  icu::BreakIterator& it = *words_->iterator;
  it.setText(u);
  int32_t start = it.first();
  for (int32_t end = it.next(); end != icu::BreakIterator::DONE; start = end, end = it.next()) {
    // Words of letters only: numbers, blanks and symbols are no words to check.
    const int32_t status = it.getRuleStatus();
    if (status < UBRK_WORD_LETTER || status >= UBRK_WORD_LETTER_LIMIT) continue;
    const size_t a = charAt[static_cast<size_t>(start)], b = charAt[static_cast<size_t>(end)];
    const std::wstring word(text + a, b - a);
    if (ignored && ignored->count(word)) continue;
    if (!CheckWord(word)) {
      offset = a;
      wordLength = b - a;
      return;
    }
  }
}

std::vector<std::wstring> qmSpellService::GuessesForWord(const std::wstring& word) {
  std::vector<std::wstring> out;
  if (!Dict() || word.empty()) return out;
  const std::string bytes = qmSpellToUtf8(word);
  size_t count = 0;
  char** list = enchant_dict_suggest(dict_, bytes.data(), static_cast<ssize_t>(bytes.size()), &count);
  if (!list) return out;
  for (size_t i = 0; i < count; ++i)
    if (list[i]) out.push_back(qmSpellFromUtf8(list[i]));
  enchant_dict_free_string_list(dict_, list);
  return out;
}

bool qmSpellService::LearnWord(const std::wstring& word) {
  if (!Dict() || word.empty()) return false;
  const std::string bytes = qmSpellToUtf8(word);
  enchant_dict_add(dict_, bytes.data(), static_cast<ssize_t>(bytes.size()));
  return true;
}

void qmSpellService::IgnoreWord(const std::wstring& word, int tag) {
  if (tag != 0 && !word.empty()) contexts_[tag].insert(word);
}

void qmSpellService::SetIgnoredWords(const std::set<std::wstring>& words, int tag) {
  if (tag != 0) contexts_[tag] = words;
}

std::set<std::wstring> qmSpellService::IgnoredWordsInSpellDocumentWithTag(int tag) const {
  const auto found = contexts_.find(tag);
  return found == contexts_.end() ? std::set<std::wstring>() : found->second;
}

bool qmSpellService::IsPunctuation(wchar_t ch) {
  return IsScalarValue(ch) && u_ispunct(static_cast<UChar32>(ch));
}

size_t qmSpellService::RangeOfPunctuation(const wchar_t* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (IsPunctuation(text[i])) return i;
  return std::string::npos;
}
