// Where characters begin in the bytes of UTF-8 and of the multi-byte code pages (Shift_JIS,
// EUC-JP, EUC-TW, GB2312, GBK, GB18030, Big5, EUC-KR, UHC, the ISO-2022 forms, the EBCDIC
// double-byte code pages with their SO/SI shifts, and ISCII with its script switches). In the
// double-byte code pages a trail byte may have the value of a letter, so a byte alone does not
// tell whether it starts a character: the boundaries are found by walking from a known one (the
// start of a line, where text with shift states is in its initial state, or of a range read).
// Every search and replace over bytes asks this one rule, and folds case by its maps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "EncodingLookup.h"

// Kinds of the bytes of a text: a byte inside a character (after its first), the first byte of
// a longer character or of an escape sequence, a character of one byte in the initial state (the
// only kind case folding may change), not known yet, and the first byte of a character in a
// shifted state (a boundary, but no text searched for starts there).
namespace qmCharKind {
constexpr uint8_t Inside = 0, Lead = 1, Single = 2, Unknown = 3, Shifted = 4;
inline bool IsStart(uint8_t k) { return k == Lead || k == Single; }
inline bool IsBoundary(uint8_t k) { return k == Lead || k == Single || k == Shifted; }
}  // namespace qmCharKind

class qmMBCharRule {
 public:
  // The rule of an encoding: UTF-8, the stateless multi-byte code pages, ISO-2022, the EBCDIC
  // double-byte code pages and ISCII; nullptr for single-byte code pages and UTF-16/32.
  static const qmMBCharRule* For(qmFileEncoding encoding);

  // True for the double-byte code pages, where boundaries must be walked; false for UTF-8,
  // where every byte that is not a continuation byte starts a character.
  bool NeedsWalk() const { return family != Utf8; }
  // True for ISO-2022, EBCDIC double-byte and ISCII, whose bytes mean different characters in
  // different shift states. A line starts in the initial state.
  bool Stateful() const { return family >= Iso2022Jp; }
  bool IsIso2022() const { return family == Iso2022Jp || family == Iso2022; }
  // False for the EBCDIC code pages, whose letters are not the ASCII bytes.
  bool AsciiLetters() const { return family != EbcdicDbcs; }

  // The case maps of the one-byte characters of the initial state (ASCII letters, or the
  // letters of an EBCDIC code page's single-byte set).
  unsigned char Lower(unsigned char b) const { return lower[b]; }
  unsigned char Upper(unsigned char b) const { return upper[b]; }

  // Bytes of the character that starts at p, with n >= 1 bytes available: 1-4, or 0 when the n
  // bytes end before the character is complete. An invalid sequence counts as one byte (the
  // decoder turns each such byte into a character of its own).
  int CharLength(const unsigned char* p, size_t n) const;
  // One unit at p (a character, or an escape or shift sequence) in shift state `state` (0 is the
  // initial state, where a line starts): its length, or 0 when the n bytes end before it is
  // complete; its kind (qmCharKind), and the state after it.
  int Step(const unsigned char* p, size_t n, uint8_t& state, uint8_t& kind) const;

  // Whether byte b can stand before the last byte of a character. A byte that cannot ends
  // whatever character holds it, so the next byte starts one.
  bool MayContinue(unsigned char b) const { return inner[b]; }

  // The character boundary at or before `pos` in p[lo, end): `lo` is a known boundary; the bytes
  // from pos to `end` are read to complete the character around pos. For the double-byte code
  // pages the walk starts after the nearest byte before pos that ends a character.
  // `length` receives the length of the unit at the boundary, `state` the shift state there.
  size_t BoundaryAtOrBefore(const unsigned char* p, size_t lo, size_t pos, size_t end, int* length = nullptr,
                            uint8_t* state = nullptr) const;

 private:
  // The families with shift states come last.
  enum Family { Utf8, ShiftJis, EucJp, EucTw, Euc, Gbk, Big5, Uhc, Gb18030, Iso2022Jp, Iso2022, EbcdicDbcs, Iscii };
  explicit qmMBCharRule(Family f, qmFileEncoding encoding = qmENCODING_NONE);
  int EscapeStep(const unsigned char* p, size_t n, uint8_t& state) const;
  int EbcdicStep(const unsigned char* p, size_t n, uint8_t& state, uint8_t& kind) const;
  int IsciiStep(const unsigned char* p, size_t n, uint8_t& state, uint8_t& kind) const;
  bool In(int set, unsigned char b) const { return (sets[b] >> set) & 1; }
  Family family;
  // Bit sets per byte value: 0 lead of a two-byte character, 1 trail byte, 2 lead of a longer
  // form, 3 middle byte of a longer form, 4 last byte of a longer form.
  uint8_t sets[256] = {};
  bool inner[256] = {};
  unsigned char lower[256] = {}, upper[256] = {};
  // ISCII: the script byte after ATR that names the code page's own script, and the bytes that
  // form one character with a following halant (bit 0) or nukta (bit 1).
  unsigned char isciiScript = 0;
  uint8_t isciiPairs[256] = {};
};

// The case maps of a single-byte code page (or of the single-byte set of an EBCDIC double-byte
// code page), from its own characters: a byte maps when its character's other case is one byte
// of the same code page.
struct qmByteCaseMaps {
  unsigned char lower[256], upper[256];
};
const qmByteCaseMaps& ByteCaseMaps(qmFileEncoding encoding);
// The fold of a single-byte code page whose letters are not the ASCII bytes (EBCDIC): its lower
// map; nullptr for the code pages where the ASCII fold holds, and for multi-byte encodings.
const unsigned char* CodePageFold(qmFileEncoding encoding);

// The characters of the one-byte set of a code page whose letters are not the ASCII bytes
// (EBCDIC, and the single-byte set of the EBCDIC double-byte code pages): what each byte stands
// for, the byte of each ASCII character, and the line-end bytes. An expression the user typed
// means in such a text what it means in UTF-8: its syntax is read from these characters.
struct qmCodePageText {
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  uint32_t meaning[256];  // the character of each byte alone, kNone for none
  int byteOf[128];        // the byte of each ASCII character, -1 for none
  // The character each byte is matched as by the editor's own expressions: its meaning, NL as a
  // line feed, and a byte that stands for no character (or for one an earlier byte stands for)
  // as U+DC00 + byte, so that different bytes stay different.
  uint32_t unit[256];
  unsigned char cr, lf, nl;  // carriage return, line feed and next line (NL) of the code page
  bool IsLineEnd(unsigned char b) const { return b == cr || b == lf || b == nl; }
  bool IsLineFeed(unsigned char b) const { return b == lf || b == nl; }
};
// nullptr where the ASCII bytes hold (all but the EBCDIC code pages).
const qmCodePageText* CodePageText(qmFileEncoding encoding);

// Kinds of the bytes of a buffer, for searches: which bytes start characters, and which are
// characters of one byte (the only ones case folding may change).
class qmCharStarts {
 public:
  static constexpr uint8_t kInside = qmCharKind::Inside, kLead = qmCharKind::Lead, kSingle = qmCharKind::Single,
                           kUnknown = qmCharKind::Unknown, kShifted = qmCharKind::Shifted;

  // Starts over for a buffer whose byte `walkFrom` is a character boundary in shift state
  // `state`; bytes before it are context only (kInside).
  void Reset(const qmMBCharRule* rule, size_t walkFrom, uint8_t state = 0);
  // Extends the kinds over data[0, n), walking on from where the last call stopped. With
  // `last` no byte follows n: a character cut by the end becomes one-byte characters.
  void Extend(const char* data, size_t n, bool last);
  // Drops the first k bytes (the caller dropped them from its buffer).
  void Drop(size_t k);

  uint8_t Kind(size_t i) const { return i < kinds.size() ? kinds[i] : kUnknown; }
  // Where a match may start, and where one may end.
  bool IsStart(size_t i) const { return qmCharKind::IsStart(Kind(i)); }
  bool IsBoundary(size_t i) const { return qmCharKind::IsBoundary(Kind(i)); }
  const uint8_t* Data() const { return kinds.data(); }
  const qmMBCharRule* Rule() const { return rule; }
  // Where the walk goes on: the bytes from here were not known at the last call.
  size_t Walked() const { return walked; }

 private:
  const qmMBCharRule* rule = nullptr;
  std::vector<uint8_t> kinds;
  size_t walked = 0;  // the next character starts here
  uint8_t state = 0;  // the shift state there
};

// Drops the designations an ISO-2022 encoder puts before a text (ISO-2022-KR's header, say) when
// the text never shifts to the designated set: a search or replacement text of ASCII then is its
// plain bytes, as it stands in the file's lines.
void DropUnusedDesignations(std::string& bytes, qmFileEncoding encoding);

// Folds the capitals among the one-byte characters of `in` into `out` (n bytes), by the rule's
// case map; bytes of longer characters stay as they are.
void FoldSingleByteLetters(const qmMBCharRule& rule, const char* in, const uint8_t* kinds, char* out, size_t n);
// Folds the capitals of a text that starts on a boundary, leaving the bytes of longer characters
// as they are.
void FoldSingleByteLetters(const qmMBCharRule& rule, std::string& text);

// Answers, for positions asked in increasing order, whether they are character boundaries of
// one buffer, walking on from the last answer (and from the known boundary again for a
// position before it).
class qmBoundaryWalker {
 public:
  void Reset(const qmMBCharRule* rule, const char* data, size_t from, size_t end);
  // Where a match may start (a character in the initial state), and where one may end. Without
  // a rule every byte is both, answered inline.
  bool IsStart(size_t pos) { return !rule || WalkedStart(pos); }
  bool IsBoundary(size_t pos) { return !rule || WalkedBoundary(pos); }

 private:
  bool WalkedStart(size_t pos);
  bool WalkedBoundary(size_t pos);
  const qmMBCharRule* rule = nullptr;
  const unsigned char* data = nullptr;
  size_t from = 0, end = 0, at = 0;
  uint8_t state = 0;
};

// Maps the letters of n bytes of text in `encoding` to upper or lower case, a whole character
// at a time: in UTF-8 and the double-byte code pages only one-byte letters of the initial state
// change; in the other code pages each letter whose other case is one byte of the same code page.
void MapByteCase(char* text, size_t n, qmFileEncoding encoding, bool upper);
