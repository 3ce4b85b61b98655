// A user clipboard: a buffer in memory holding wide text (kind 1) or raw bytes (kind 32).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

class UserCB {
 public:
  enum Kind : unsigned { kEmpty = 0, kText = 1, kBytes = 32 };
  // Stored data, terminator included, stays below 2 GiB.
  static constexpr size_t kMaxStored = 0x7FFFFFFF;
  static constexpr size_t kTerminator = 4;

  explicit UserCB(const unsigned& kind);

  // Replace or append the contents; the data is followed by 4 zero bytes. A length of 0
  // changes nothing. False (contents unchanged) when memory runs out or the result would
  // reach 2 GiB.
  bool SetData(size_t length, const void* bytes);
  bool SetData(wxString text);
  bool AddData(size_t length, const void* bytes);
  bool AddData(wxString text);

  // Kind 1: the stored wide text; other kinds: an empty text. False when there is no data.
  bool GetData(wxString& text);
  // The stored bytes, or null when there is no data.
  const void* GetData() const;
  // Copies the data bytes (without the terminator); false when there is no data.
  bool GetDataHere(void* destination) const;
  void ClearData();

  unsigned kind;
  std::vector<uint8_t> data;

 private:
  bool HasData() const { return data.size() > kTerminator; }
  bool Store(size_t offset, size_t length, const void* bytes);
};
