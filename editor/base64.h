// Base64 text of bytes and back, with the standard alphabet and "=" padding.
#pragma once
#include <string>

// The base64 text of `count` bytes, padded with "=" to a multiple of four, without line breaks.
std::string base64_encode(const unsigned char* bytes, unsigned count);
// The bytes of a base64 text up to the first "=" or other character outside the alphabet; a
// blank or a line break ends it too, so text wrapped over lines decodes only its first line. A
// final group of two or three characters gives one or two bytes; a single leftover character
// gives none.
std::string base64_decode(const std::string& text);

// Base64 of bytes handed over a piece at a time: the whole groups of three bytes of what came
// so far are encoded at once and the rest waits for the next piece, so the pieces give the
// encoding of the whole, with "=" padding only at its end.
class qmBase64Encoder {
 public:
  // Appends the encoding of the groups completed by `count` more bytes to `out`.
  void Add(const char* bytes, size_t count, std::string& out);
  // Appends the encoding of the bytes still waiting, padded; the encoder starts afresh.
  void Finish(std::string& out);

 private:
  unsigned char held[2] = {};
  size_t heldCount = 0;
};

// The decoding of a Base64 block handed over a piece at a time, written as MIME and PEM write
// it: line breaks, blanks and tabs between its characters are skipped, so a block wrapped over
// lines (CR LF or LF) decodes whole; "=" padding ends it, and a last group without padding
// still gives its one or two bytes. Anything else is no Base64, and from then on every call
// fails: a character outside the alphabet, padding after fewer than two characters of a group,
// characters after the padding, or a single character left over at the end.
class qmBase64Decoder {
 public:
  // Appends the bytes of the groups completed by `count` more characters to `out`.
  bool Add(const char* text, size_t count, std::string& out);
  // Appends the bytes of a last group without padding; the decoder starts afresh.
  bool Finish(std::string& out);
  bool Failed() const { return failed; }

 private:
  unsigned group = 0;
  int have = 0;        // characters of the group so far
  int padsLeft = 0;    // "=" that may still follow the padding begun
  bool ended = false;  // the padding was reached
  bool failed = false;
};
