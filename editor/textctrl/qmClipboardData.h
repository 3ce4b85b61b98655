// What the control's clipboard operations do to the data itself, apart from any clipboard:
// the text other programs receive, bytes and text turned into each other with the pane's
// encoding, and the user clipboards' store, append and read.
#pragma once
#include <string>
#include <vector>

enum qmFileEncoding : int32_t;
class UserCB;

// Text for other programs: the zero stand-in becomes a space and an invalid-byte stand-in
// U+FFFD; everything else is kept.
std::wstring qmClipboardExportText(const wchar_t* text, long long length);
// Bytes decoded for pasting as text: invalid bytes become their stand-ins and a zero
// character the zero stand-in, so the text written back gives the same bytes. False when
// the encoding cannot be used.
bool qmClipboardDecodeBytes(const char* bytes, long long length, qmFileEncoding encoding, std::wstring& out);
// Text encoded for pasting as bytes; stand-ins go back to their bytes. False on failure.
bool qmClipboardEncodeText(const wchar_t* text, long long length, qmFileEncoding encoding, std::string& out);

// Stores text (kind 1) or bytes (kind 32) in a user clipboard, replacing or appending. An
// append to data of the other kind first converts that data with `encoding`, so the result
// is all text or all bytes. False (the clipboard emptied) when the data cannot be stored or
// converted.
bool qmUserCBStoreText(UserCB& cb, const wchar_t* text, long long length, bool append, qmFileEncoding encoding);
bool qmUserCBStoreBytes(UserCB& cb, const char* bytes, long long length, bool append, qmFileEncoding encoding);
// The user clipboard's data as text (a zero character after it) or as bytes (four zero bytes
// after them); the number of characters or bytes, 0 with an empty output when there is none.
long long qmUserCBReadText(const UserCB& cb, qmFileEncoding encoding, std::vector<wchar_t>& out);
long long qmUserCBReadBytes(const UserCB& cb, qmFileEncoding encoding, std::vector<char>& out);
