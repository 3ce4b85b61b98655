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
