// User clipboard buffers.
#include "UserCB.h"

#include <cstring>
#include <new>

#include "SimpleLogger.h"

UserCB::UserCB(const unsigned& k) : kind(k) {}

bool UserCB::Store(size_t offset, size_t length, const void* bytes) {
  if (length == 0) return true;
  if (!bytes) return false;
  if (length > kMaxStored - kTerminator - offset) {
    SimpleLogger(__FILE__, __LINE__, true)("clipboard: %zu bytes do not fit in a clipboard (limit 2 GiB)",
                                           offset + length);
    return false;
  }
  // Bytes taken from this buffer itself are copied first: growing may move them.
  const uint8_t* src = static_cast<const uint8_t*>(bytes);
  std::vector<uint8_t> own;
  try {
    if (!data.empty() && src >= data.data() && src < data.data() + data.size()) {
      own.assign(src, src + length);
      src = own.data();
    }
    // resize either succeeds or leaves the old contents.
    data.resize(offset + length + kTerminator);
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("clipboard: %s", e.what());
    return false;
  }
  std::memcpy(data.data() + offset, src, length);
  std::memset(data.data() + offset + length, 0, kTerminator);
  return true;
}

bool UserCB::SetData(size_t length, const void* bytes) { return Store(0, length, bytes); }

bool UserCB::AddData(size_t length, const void* bytes) {
  // The new data takes the old terminator's place.
  return Store(data.size() >= kTerminator ? data.size() - kTerminator : 0, length, bytes);
}

bool UserCB::SetData(wxString text) {
  return SetData(text.length() * sizeof(wchar_t), text.wc_str());
}

bool UserCB::AddData(wxString text) {
  return AddData(text.length() * sizeof(wchar_t), text.wc_str());
}

bool UserCB::GetData(wxString& text) {
  if (!HasData()) return false;
  if (kind != kText) {
    text.clear();
    return true;
  }
  size_t chars = (data.size() - kTerminator) / sizeof(wchar_t);
  text = wxString(reinterpret_cast<const wchar_t*>(data.data()), chars);
  return true;
}

const void* UserCB::GetData() const { return HasData() ? data.data() : nullptr; }

bool UserCB::GetDataHere(void* destination) const {
  if (!HasData() || !destination) return false;
  std::memcpy(destination, data.data(), data.size() - kTerminator);
  return true;
}

void UserCB::ClearData() {
  std::vector<uint8_t>().swap(data);
  kind = kEmpty;
}
