// The engine's process-wide start and end, and the text conversions between the editor's wide
// strings and engine strings.
#pragma once
#include <string>

struct JSContext;
class JSString;

namespace jsEngine {
// Starts the engine once per process; every thread calls it before it makes its context.
// False when the engine could not be started.
bool Init();
// Ends the engine after the last context is gone (waits for a running script thread first).
// Called once at exit; a later Init starts nothing.
void ShutDown();
}  // namespace jsEngine

// A new engine string of the text (UTF-16, surrogate pairs above U+FFFF); the empty string for
// an empty text or one holding an invalid code point. Null only when the engine is out of memory.
JSString* ToJSString(JSContext* cx, const std::wstring& text);
// The text of an engine string up to its first NUL; empty for a string that does not convert
// (an unpaired surrogate).
std::wstring FromJSString(JSContext* cx, JSString* str);
