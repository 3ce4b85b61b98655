// A small backtracking matcher for wide-character text in the classic line-editor style. A
// pattern compiles into an automaton of integer cells held inside the object (compiling
// allocates nothing); the automaton then runs over any text offered through CharacterIndexer.
// Tags \( \) (or ( ) in the POSIX form) give up to nine sub-matches.
#pragma once
#include <memory>

#include <wx/string.h>

// Character access for the matcher: 0 at and beyond the end of the text.
class CharacterIndexer {
 public:
  virtual wchar_t CharAt(int index) = 0;
  virtual ~CharacterIndexer() = default;
};

// A wxString offered to the matcher (not owned).
class wxCharIndex : public CharacterIndexer {
 public:
  explicit wxCharIndex(const wxString* text = nullptr) : text_(text) {}
  wchar_t CharAt(int index) override;
  ~wxCharIndex() override = default;

 private:
  const wxString* text_;
};

class wxRESearch {
 public:
  static const int MAXTAG = 10;
  static const int MAXNFA = 2048;
  static const int BITBLK = 32;
  static const int NOTFOUND = -1;

  // Cell opcodes of the automaton.
  enum { END = 0, CHR = 1, ANY = 2, CCL = 3, BOL = 4, EOL = 5, BOT = 6, EOT = 7, BOW = 8, EOW = 9, REF = 10, CLO = 11 };

  wxRESearch() { Init(); }
  ~wxRESearch() { Clear(); }
  // A copy shares no grabbed texts: its own start out empty.
  wxRESearch(const wxRESearch& other);
  wxRESearch& operator=(const wxRESearch& other);

  void Init();
  // Releases the grabbed texts and unsets every match slot.
  void Clear();

  // Compiles the first `length` characters of `pattern`: null on success, else the message.
  // A null or empty pattern keeps the automaton compiled before.
  const wchar_t* Compile(const wchar_t* pattern, int length, bool caseSensitive, bool posix);
  // 1 when the automaton matches text beginning at a position from lp to endp - 1.
  int Execute(CharacterIndexer& ci, int lp, int endp);
  // Copies the text of every set slot into pat[]; returns 1.
  int GrabMatches(CharacterIndexer& ci);
  // Builds a replacement text from `src` into `dst` ('&' the match, \n tag n); 1 on success.
  int Substitute(CharacterIndexer& ci, wchar_t* src, wchar_t* dst);
  // Adds word characters; a null or empty text brings back the default set.
  static void ModifyWord(const wchar_t* chars);

  void ChSet(wchar_t c);
  void ChSetWithCase(wchar_t c, bool caseSensitive);
  static wchar_t escapeValue(wchar_t c);

  // Whether `c` is a word character (for \< and \>).
  static bool IsWordChar(wchar_t c);

  int bopat[MAXTAG];  // begins of the whole match (0) and of tags 1 to 9; -1 when unset
  int eopat[MAXTAG];  // ends (exclusive)
  std::unique_ptr<wchar_t[]> pat[MAXTAG];  // texts copied by GrabMatches

 private:
  bool Room(int mp, int cells) const { return mp + cells <= MAXNFA - 2; }
  // Length in cells of the item at `ap` (a character, any or a class with its operands).
  int ItemLength(int ap) const;
  bool InClass(int ap, wchar_t c) const;
  // End of the match of the automaton from `ap` at `lp`, or NOTFOUND.
  int PMatch(CharacterIndexer& ci, int lp, int endp, int ap);

  int bol = 0;                  // the start position of the current Execute
  int tagstk[MAXTAG] = {};      // tags open during compilation
  int nfa[MAXNFA] = {};         // the automaton
  int sta = 0;                  // 1 when a pattern is compiled
  int bittab[BITBLK] = {};      // the class under construction
  int failure = 0;              // set when matching met a cell it does not know
};
