// The editor's own regular-expression engine for the legacy and Unix dialects: a compiler to a
// fixed node array, a replace-text compiler, a matcher fed one character at a time, and the
// generator of replacement texts from tagged groups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

#include "qmFindTypes.h"

enum : int32_t {
  RE_END = 0, RE_GROUP = 1, RE_CHAR = 2, RE_ANY = 3, RE_UPTO = 4, RE_CLASS = 5, RE_PLUS = 6,
  RE_BOL = 7, RE_EOL = 8, RE_ALT_BEGIN = 9, RE_ALT_FIRST_END = 10, RE_ALT_SECOND = 11,
  RE_ALT_END = 12, RE_STAR = 13, RE_DIGIT = 17, RE_NOT_DIGIT = 18, RE_SPACE = 22,
  RE_NOT_SPACE = 23, RE_WORD = 26, RE_NOT_WORD = 27,
};

enum : uint32_t {
  RE_CLS_DIGIT = 1, RE_CLS_NOT_DIGIT = 2, RE_CLS_NOT_SPACE = 4, RE_CLS_SPACE = 8,
  RE_CLS_WORD = 16, RE_CLS_NOT_WORD = 32,
};

class qmSimpleExpression;

// The match state of one scan. Every alternative of an open alternation is followed by a path
// of its own; a path may stand in an alternation of its own (nested groups).
struct MATCHSTRUCT {
  struct Path {
    int32_t node = 0;
    int32_t repeats = 0;
    bool failed = false;
    int32_t alternation = -1;  // RE_ALT_BEGIN of the alternation the path stands in, -1 none
    int32_t firstBranch = 0;   // then: index in `paths` of its first alternative's path
    int32_t branches = 0;      // and their number
  };
  int32_t progress = 0;
  int32_t secondProgress = 0;
  uint32_t skipped = 0;
  int32_t repeatCount = 0;
  int32_t savedRepeatCount = 0;
  bool inAlternation = false;
  int32_t secondNode = -1;
  int32_t lastUpto = -1;
  int32_t savedLastUpto = -1;
  int32_t alternationNode = -1;
  int32_t secondStart = -1;
  int32_t nodeBeforeAlternation = -1;
  bool rewind = false;
  findExpStructTag* nodes = nullptr;
  uint32_t count = 0;
  bool clearPending = false;
  bool firstFailed = false;
  bool secondFailed = false;
  // Give-back of repetitions: the caller retries an attempt with the last repetition that
  // broke it limited to one fewer character.
  int32_t repeatNode = -1;      // STAR or PLUS node the attempt last repeated, -1 none
  int32_t repeatTaken = 0;      // repetitions it had taken
  int32_t limitNode = -1;       // node whose repetitions are limited in this attempt
  int32_t limitRepeats = 0;
  Path second;
  // The paths of the attempt: paths[0] the expression's own while an alternation is open, then
  // the alternatives' paths. Kept between attempts so that an attempt allocates nothing.
  std::vector<Path> paths;
  // Offsets the alternatives recorded for the character being offered, so that those of
  // alternatives dropped when another completes can be taken back.
  struct OffsetEntry {
    findExpStructTag* node;
    int32_t lastOffset, firstOffset;
  };
  std::vector<OffsetEntry> offsetUndo;
  int altDepth = 0;  // alternations being offered the character
  // 8-bit text in a code page whose bytes are not ASCII (EBCDIC): the character each byte is
  // matched as (qmCodePageText::unit); nullptr matches the bytes as they are.
  const uint32_t* units = nullptr;
  // The expression's compiled form when it has one (qmSimpleExpression::Compile of the same
  // nodes): MatchAt then walks that instead of the nodes. The owner keeps it alive.
  const qmSimpleExpression* simple = nullptr;
  // After an attempt through the compiled form that found no match: the attempts from the
  // starts after it and before this index find none either (-1 when nothing is known).
  int64_t failsBefore = -1;
};

// Folding of a character for searches that ignore case: A-Z, and (unless `asciiOnly`, for
// UTF-8 and double-byte text) the Latin-1 capitals 0xC0-0xDE except the multiplication sign.
inline uint32_t FoldChar(uint32_t c, bool asciiOnly) {
  if (c >= 'A' && c <= 'Z') return c | 0x20;
  if (!asciiOnly && c >= 0xC0 && c <= 0xDE && c != 0xD7) return c | 0x20;
  return c;
}

// `encoding`: the encoding of an 8-bit pattern; in a double-byte code page the bytes after a
// lead byte are never folded. An 8-bit pattern in EBCDIC is read as the characters its bytes
// stand for, and matches text whose MATCHSTRUCT has the code page's units.
void EvaluateExpression(const void* pattern, bool caseSensitive, bool wide, findExpStructTag* nodes,
                        uint32_t count, bool unixDialect, uint32_t escapeChar, bool asciiFoldOnly = false,
                        qmFileEncoding encoding = qmENCODING_NONE);
void EvaluateReplaceExpression(const void* replaceText, bool wide, findExpStructTag* nodes,
                               uint32_t nodeCount, replExpStructTag* records, uint32_t recordCount,
                               bool unixDialect, uint32_t escapeChar, qmFileEncoding encoding = qmENCODING_NONE);
void ResetREStruct(MATCHSTRUCT& state, findExpStructTag* nodes, uint32_t count, bool full);
// Offers one (already folded) character. Returns 0 when it breaks the attempt, otherwise the
// node index reached; the match is complete when that node is RE_END.
int32_t MatchExp(uint32_t ch, int32_t& nodeIndex, int32_t& position, bool& alternationDone,
                 MATCHSTRUCT& state);
// Writes the replacement of the match starting at `source` (8-bit, or 32-bit characters when
// `wide`) into `out`; returns the bytes written, the terminating zero not counted.
int GenerateReplaceString(const void* source, void* out, int outBytes, bool wide, const FINDSTRUCT& request);
void GenerateReplaceString(const wxString& matched, wxString& out, const FINDSTRUCT& request);

// The characters every match of a compiled expression begins with, as the matcher compares
// them (folded when the expression was compiled to ignore case): its leading literals outside
// groups that no repetition makes optional. Empty when the expression starts otherwise.
std::u32string LiteralPrefix(const findExpStructTag* nodes, uint32_t count);

// Whether no node of the expression can take a line break, and it has no groups, alternatives,
// line ends or runs up to a stop: every match then lies within one line.
bool MatchesStayInLine(const findExpStructTag* nodes, uint32_t count);

// For an expression none of whose nodes can take a line break, without groups or
// alternatives, with at most a leading line start and a last line end: the longest run of
// literal characters every match holds (folded as compiled). Empty otherwise. A line without
// the run holds no match. `endsLine` tells whether the run stands right before that last line
// end: every match then holds it at the end of its line.
std::u32string RequiredRunInLine(const findExpStructTag* nodes, uint32_t count, bool* endsLine = nullptr);

// The caller's side of the matcher over text in memory: tries a match starting at `start`
// (giving characters back to repetitions as needed). `atLineStart` tells whether a leading
// RE_BOL is already satisfied; `endIsData` whether the text ends the data (a trailing STAR or PLUS then
// completes). Returns the match length in characters, -1 for none, or -2 when the attempt
// reached the end of a text that does not end the data (the caller reads on and retries).
// `state.count` may be the number of nodes in use (up to RE_END) to keep attempts cheap.
template <typename CharT>
int32_t MatchAt(const CharT* text, int64_t length, int64_t start, MATCHSTRUCT& state, bool atLineStart,
                bool foldCase, bool asciiFold, bool endIsData, int32_t maxLength = 59999);

// Expressions made only of characters, classes and their kind (any character, digit, space,
// word, line ends), each taken once or repeated with STAR or PLUS, with at most a leading line
// start: no groups, alternatives or runs up to a stop character. For them MatchAt gives the
// same answer as the node-by-node matcher without feeding it character by character: each
// element tests a byte with one table look-up, and a give-back resumes the attempt where the
// repetition it limits began instead of replaying it from the match start.
class qmSimpleExpression {
 public:
  // Null when the expression (up to its RE_END) is not of that form.
  static std::unique_ptr<qmSimpleExpression> Compile(const findExpStructTag* nodes, uint32_t count);

  const findExpStructTag* Nodes() const { return nodes_; }
  // Whether every element must take a character, the first one among them: a match can begin
  // only with a character the first element takes (`FirstTakes`).
  bool FirstIsRequired() const { return !elems_.empty() && elems_[0].rep != kStar; }
  // Whether the first element takes the character `ch` (already mapped and folded).
  bool FirstTakes(uint32_t ch) const { return !elems_.empty() && Takes(elems_[0], ch); }
  // The characters 0-255 the first element takes (as FirstTakes tells them), a bit each.
  void FirstByteSet(uint64_t bits[4]) const {
    for (int w = 0; w < 4; ++w) bits[w] = elems_.empty() ? 0 : elems_[0].bits[w];
  }
  // Whether no give-back can ever find a match: every repetition is last or followed by an
  // element that must take a character and takes none of the repetition's characters. An
  // 8-bit attempt then walks the text once, its repetitions taking all they can.
  bool OneWay() const { return oneWay_; }

  // With `failsBefore`, an attempt that finds no match also says up to where the next starts
  // find none: when the first repetition follows only elements taken once each (or none), a
  // start from which those take their characters and the repetition begins inside the run it
  // took from `start` walks the same attempts, ending sooner, as long as no attempt met the
  // length limit. A start whose leading elements do not take their characters finds none
  // anyway.
  template <typename CharT>
  int32_t MatchAt(const CharT* text, int64_t length, int64_t start, bool atLineStart, const uint32_t* units,
                  bool foldCase, bool asciiFold, bool endIsData, int32_t maxLength,
                  int64_t* failsBefore = nullptr) const;

  // MatchAt of a one-way expression over bytes that need no code-page map: the answer, or
  // kUndecided when the attempt met the end of the text or the length limit (MatchAt decides).
  // `failsBefore` is set as MatchAt sets it. A caller that tries many starts calls it first.
  // `known` leading elements (at most LeadingBytesOf's count) are known to take the bytes from
  // `start` on, which the caller compared with that run: the walk goes on after them. Not
  // used when the case is folded.
  static constexpr int32_t kUndecided = INT32_MIN;
  int32_t MatchOneWay(const unsigned char* text, int64_t length, int64_t start, bool atLineStart, bool foldCase,
                      bool asciiFold, int32_t maxLength, int64_t* failsBefore, int32_t known = 0) const;
  // How many leading elements (from element `from` on) take, once each, exactly one byte: the
  // bytes of `run` in turn.
  int32_t LeadingBytesOf(std::u32string_view run, size_t from = 0) const;

 private:
  enum : uint8_t { kOnce = 0, kStar = 1, kPlus = 2 };
  struct Element {
    uint64_t bits[4] = {};                 // characters 0-255 the element takes
    const findExpStructTag* node = nullptr;  // for characters from 256
    int32_t repNode = -1;                  // index of its STAR or PLUS node
    uint8_t rep = kOnce;
  };
  struct Outcome;
  struct Memo;
  static bool Takes(const Element& e, uint32_t ch) {
    if (ch < 256) return (e.bits[ch >> 6] >> (ch & 63)) & 1;
    return TakesWide(e, ch);
  }
  static bool TakesWide(const Element& e, uint32_t ch);
  // The character at text[i] as the elements test it: an EBCDIC byte as what it stands for,
  // folded when the case is ignored.
  template <typename CharT>
  static uint32_t MappedChar(const CharT* text, int64_t i, const uint32_t* units, bool foldCase, bool asciiFold);
  template <bool kFold>
  int32_t WalkOneWay(const unsigned char* text, int64_t start, int64_t bound, bool asciiFold,
                     int64_t* failsBefore, int32_t known) const;
  template <typename CharT>
  Outcome Run(const CharT* text, int64_t length, int64_t start, size_t from, int64_t pos, int32_t regNode,
              int32_t regTaken, size_t limitElem, int32_t limitK, const uint32_t* units, bool foldCase,
              bool asciiFold, bool endIsData, int32_t maxLength, Memo* memo) const;

  const findExpStructTag* nodes_ = nullptr;
  bool leadingBol_ = false;
  int32_t firstRepeat_ = -1;  // index of the first repeating element, -1 none
  bool oneWay_ = false;
  std::vector<Element> elems_;
};
