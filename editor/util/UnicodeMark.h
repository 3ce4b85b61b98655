// The Unicode encoding that a file's byte-order mark announces.
#pragma once

// `b`: the file's first four bytes, those past its end as 0. The encoding (a qmFileEncoding) of
// a UTF-32BE, UTF-8, UTF-16BE or UTF-16LE mark, or 0 without one.
int UnicodeEncodingOfMark(const unsigned char b[4]);
