// The engine's process-wide start and end, and the text conversions.
#include "jsutil.h"

#include <mutex>
#include <vector>

#include <js/Initialization.h>
#include <jsapi.h>

#include "jsThread.h"

// The editor's conversions (UnicodeConverter.h). That header includes ICU's, which here would be
// the engine's copy of another version, so they are declared by themselves.
bool UTF32toUTF16(const std::vector<unsigned int>& in, std::vector<unsigned short>& out);
bool UTF16toUTF32(const std::vector<unsigned short>& in, std::vector<unsigned int>& out);

namespace {
std::mutex g_engineLock;
bool g_started = false;
bool g_ended = false;
}  // namespace

bool jsEngine::Init() {
  std::lock_guard<std::mutex> lock(g_engineLock);
  if (g_ended) return false;
  if (!g_started) g_started = JS_Init();
  return g_started;
}

void jsEngine::ShutDown() {
  jsThread::Abort();
  jsThread::WaitForAll();
  std::lock_guard<std::mutex> lock(g_engineLock);
  if (g_started && !g_ended) JS_ShutDown();
  g_ended = true;
}

JSString* ToJSString(JSContext* cx, const std::wstring& text) {
  std::vector<unsigned int> in(text.begin(), text.end());
  std::vector<unsigned short> out;
  if (text.empty() || !UTF32toUTF16(in, out)) return JS_GetEmptyString(cx);
  return JS_NewUCStringCopyN(cx, reinterpret_cast<const char16_t*>(out.data()), out.size());
}

std::wstring FromJSString(JSContext* cx, JSString* str) {
  if (!str) return std::wstring();
  const size_t length = JS_GetStringLength(str);
  std::vector<unsigned short> in(length);
  if (length && !JS_CopyStringChars(cx, mozilla::Range<char16_t>(reinterpret_cast<char16_t*>(in.data()), length), str))
    return std::wstring();
  std::vector<unsigned int> out;
  if (!UTF16toUTF32(in, out)) return std::wstring();
  std::wstring text;
  text.reserve(out.size());
  for (unsigned int c : out) {
    if (c == 0) break;
    text.push_back(wchar_t(c));
  }
  return text;
}
