#include "qmClipboardData.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "UserCB.h"

std::wstring qmClipboardExportText(const wchar_t* text, long long length) {
  std::wstring out(text, text + length);
  for (wchar_t& ch : out) {
    if (static_cast<uint32_t>(ch) == qmZeroStandIn)
      ch = L' ';
    else if (IsStandIn(static_cast<uint32_t>(ch)))
      ch = static_cast<wchar_t>(0xFFFD);
  }
  return out;
}

bool qmClipboardDecodeBytes(const char* bytes, long long length, qmFileEncoding encoding, std::wstring& out) {
  out.clear();
  if (length <= 0) return true;
  qmUnicodeConverter converter;
  converter.SetZeroStandIns(true);
  try {
    // Every byte gives at most one character.
    out.resize(static_cast<size_t>(length) + 1);
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("clipboard text: %s", e.what());
    out.clear();
    return false;
  }
  long long consumed = 0, produced = 0;
  if (!converter.ToUnicode(encoding, bytes, bytes + length, &out[0], out.data() + out.size(), consumed, produced,
                           nullptr, true)) {
    out.clear();
    return false;
  }
  out.resize(static_cast<size_t>(produced));
  return true;
}

bool qmClipboardEncodeText(const wchar_t* text, long long length, qmFileEncoding encoding, std::string& out) {
  out.clear();
  if (length <= 0) return true;
  out = FromUnicode(std::wstring(text, text + length), encoding);
  return !out.empty();
}

namespace {

// The stored data without its four terminating zero bytes.
size_t qmUserCBLength(const UserCB& cb) {
  return cb.data.size() > UserCB::kTerminator ? cb.data.size() - UserCB::kTerminator : 0;
}

bool qmUserCBFail(UserCB& cb) {
  cb.ClearData();
  cb.kind = UserCB::kEmpty;
  return false;
}

}  // namespace

bool qmUserCBStoreText(UserCB& cb, const wchar_t* text, long long length, bool append, qmFileEncoding encoding) {
  if (append && cb.kind == UserCB::kBytes && qmUserCBLength(cb) > 0) {
    // The bytes become text first, decoded as the pane reads them.
    std::wstring old;
    if (!qmClipboardDecodeBytes(reinterpret_cast<const char*>(cb.data.data()),
                                static_cast<long long>(qmUserCBLength(cb)), encoding, old))
      return qmUserCBFail(cb);
    if (!cb.SetData(old.size() * sizeof(wchar_t), old.data())) return qmUserCBFail(cb);
  }
  cb.kind = UserCB::kText;
  const size_t n = static_cast<size_t>(length) * sizeof(wchar_t);
  const bool stored = append ? cb.AddData(n, text) : cb.SetData(n, text);
  return stored || length == 0 ? true : qmUserCBFail(cb);
}

bool qmUserCBStoreBytes(UserCB& cb, const char* bytes, long long length, bool append, qmFileEncoding encoding) {
  if (append && cb.kind == UserCB::kText && qmUserCBLength(cb) > 0) {
    std::string old;
    if (!qmClipboardEncodeText(reinterpret_cast<const wchar_t*>(cb.data.data()),
                               static_cast<long long>(qmUserCBLength(cb) / sizeof(wchar_t)), encoding, old))
      return qmUserCBFail(cb);
    if (!cb.SetData(old.size(), old.data())) return qmUserCBFail(cb);
  }
  cb.kind = UserCB::kBytes;
  const size_t n = static_cast<size_t>(length);
  const bool stored = append ? cb.AddData(n, bytes) : cb.SetData(n, bytes);
  return stored || length == 0 ? true : qmUserCBFail(cb);
}

long long qmUserCBReadText(const UserCB& cb, qmFileEncoding encoding, std::vector<wchar_t>& out) {
  out.clear();
  const size_t n = qmUserCBLength(cb);
  std::wstring text;
  if (n == 0) return 0;
  if (cb.kind == UserCB::kText) {
    text.assign(reinterpret_cast<const wchar_t*>(cb.data.data()), n / sizeof(wchar_t));
  } else if (cb.kind != UserCB::kBytes ||
             !qmClipboardDecodeBytes(reinterpret_cast<const char*>(cb.data.data()), static_cast<long long>(n),
                                     encoding, text)) {
    return 0;
  }
  if (text.empty()) return 0;
  out.assign(text.begin(), text.end());
  out.push_back(0);
  return static_cast<long long>(text.size());
}

long long qmUserCBReadBytes(const UserCB& cb, qmFileEncoding encoding, std::vector<char>& out) {
  out.clear();
  const size_t n = qmUserCBLength(cb);
  std::string bytes;
  if (n == 0) return 0;
  if (cb.kind == UserCB::kBytes) {
    bytes.assign(reinterpret_cast<const char*>(cb.data.data()), n);
  } else if (cb.kind != UserCB::kText ||
             !qmClipboardEncodeText(reinterpret_cast<const wchar_t*>(cb.data.data()),
                                    static_cast<long long>(n / sizeof(wchar_t)), encoding, bytes)) {
    return 0;
  }
  if (bytes.empty()) return 0;
  out.assign(bytes.begin(), bytes.end());
  out.insert(out.end(), 4, '\0');
  return static_cast<long long>(bytes.size());
}
