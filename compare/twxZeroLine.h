// A growable, zero-terminated byte string.
#pragma once
#include <cstddef>
#include <wx/string.h>

// Owns one byte buffer whose contents are copied, appended, cut or compared, with int results that
// report the outcome instead of exceptions or references.
class twxZeroLine {
 public:
  explicit twxZeroLine(int size = 0);
  virtual ~twxZeroLine();
  twxZeroLine(const twxZeroLine&) = delete;

  void InitZeroLine(int size);
  void ClearZeroLine();
  void ReleaseBuffer();
  // With detach the caller takes over the array and must delete[] it; otherwise the object keeps
  // it.
  char* GetBuffer(bool detach = false);
  bool Compare(const char* bytes, int count) const;
  int operator=(const twxZeroLine& other);
  int operator+=(const twxZeroLine& other);
  int TW_strncpy_s(const char* bytes, int count);
  int TW_strncpy_s(wxString& text, int count);
  int TW_strncat_s(const char* bytes, int count);
  int TW_strncat_s(wxString& text, int count);
  int Delete(int position, int count);
  int Mid(int position, int count);

  int GetLength() const { return m_nLength; }
  int GetCapacity() const { return m_nCapacity; }

 private:
  int Write(int from, const char* bytes, int count, bool scanExisting);
  char* m_pPos = nullptr;
  char* m_pStart = nullptr;
  // Requested size plus one; a write must end below it.
  int m_nCapacity = 0;
  // Bytes written, zeros included.
  int m_nLength = 0;
};
