// What the text control asks of the loaded word files (the language table): comment and
// string definitions, language types, word lists and colours. The language table implements
// this interface; until one is installed every language index is invalid.
#pragma once
#include "Color.h"
#include "qmCommentStruct.h"

namespace korThemes {
class Theme;
}

class qmWordFileStore {
 public:
  virtual ~qmWordFileStore() = default;

  // A language index names a loaded language when it is at least 0 and below this.
  virtual long long NumLanguages() const = 0;
  bool IsSyntaxFileType(long long lang) const { return lang >= 0 && lang < NumLanguages(); }
  // Type number of the language's marker (1 to 31), 0 for an invalid index or no marker.
  virtual long long GetSyntaxLangType(long long lang) const = 0;
  // The loaded language of a type, -1 when none is loaded (or for a type outside 1 to 31).
  virtual long long LangOfType(long long type) const = 0;
  // Documents of the type may embed other languages.
  virtual bool MultiLangSyntax(long long type) const = 0;

  // Fills `cs` with the language's definitions and zeroes both depth counters; leaves it
  // unchanged (false) for an invalid language.
  virtual bool PreLoadCommentStruct(long long lang, qmCommentStruct& cs) const = 0;
  virtual bool NestComments(long long lang) const = 0;
  virtual bool MultiLineStringEnabled(long long lang) const = 0;
  virtual bool IsInHTMLFamily(long long lang) const = 0;
  virtual bool IsLaTex(long long lang) const = 0;

  // Word delimiters, marker start and stop characters (0-terminated), null when none.
  virtual const wchar_t* GetDelimiters(long long lang) const = 0;
  virtual const wchar_t* GetMarkerStartChars(long long lang) const = 0;
  virtual const wchar_t* GetMarkerStopChars(long long lang) const = 0;

  // Quote character k (0 or 1) is listed in a word list; that list's colour group (5 and up).
  virtual bool ColorQuotes(int k, long long lang) const = 0;
  virtual long long QuoteColors(int k, long long lang) const = 0;

  // Colours and font style (0 to 3) of a colour group under the theme (null: stored colours).
  virtual korThemes::Color GetFgColor(const korThemes::Theme* theme, long long lang, long long group) const = 0;
  virtual korThemes::Color GetBgColor(const korThemes::Theme* theme, long long lang, long long group) const = 0;
  virtual unsigned GetFontStyle(const korThemes::Theme* theme, long long lang, long long group) const = 0;

  // Classifies a word for painting: true with the colours and style of the word list that
  // holds it (the "Numbers" group for a word that begins with a digit); false with the
  // "Normal Text" colours otherwise. An empty word, an invalid language, one white-space
  // character or a key character of 256 and above give false with the outputs untouched.
  virtual bool WordMatch(const korThemes::Theme* theme, const wchar_t* word, long long length, long long lang,
                         korThemes::Color* fg, korThemes::Color* bg, unsigned* style) const = 0;

  // The language's own spelling of a keyword at `word` (any case), null when none.
  virtual const wchar_t* WordMatchandReturn(const wchar_t* /*word*/, long long /*length*/, long long /*lang*/) const {
    return nullptr;
  }

  // Keywords, braces, folds and indents are compared as written (else lower-cased).
  virtual bool IsCaseSensitive(long long /*lang*/) const { return true; }
  // The n-th brace pair (each at most 127 characters, lower-cased for case-insensitive
  // languages); false when there is none.
  virtual bool GetConfigNextBrace(long long /*lang*/, int /*n*/, wchar_t* /*open*/, wchar_t* /*close*/) const {
    return false;
  }
  // The n-th fold, comment-fold, ignore or indent string (kind 0 to 3) of the open or close
  // list; false when there is none.
  virtual bool GetConfigNextIndent(long long /*lang*/, int /*n*/, wchar_t* /*out*/, bool /*open*/,
                                   int /*kind*/) const {
    return false;
  }
  // The comment-fold strings; null when the language has none.
  virtual const wchar_t* GetOpenCmntFoldString(long long /*lang*/) const { return nullptr; }
  virtual const wchar_t* GetCloseCmntFoldString(long long /*lang*/) const { return nullptr; }
  // The 0-based keyword list of a word (any case), -1 when none; the style number of a colour
  // group (5 and up), -1 when it has none.
  virtual long long WordMatchStyle(const wchar_t* /*word*/, long long /*length*/, long long /*lang*/) const {
    return -1;
  }
  virtual long long GetStyleIndex(long long /*lang*/, long long /*group*/) const { return -1; }

  // Re-reads the language settings.
  virtual void CfgUpdate() = 0;
};

// The process-wide store the text control reads. Never null: without an installed store an
// empty one answers. The store must not change while a scan runs.
qmWordFileStore& qmWordFiles();
// Installs a store (not owned); null goes back to the empty one.
void qmSetWordFiles(qmWordFileStore* store);
