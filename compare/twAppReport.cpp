// Result report output: report text and line ends in the chosen byte form, header and footer
// layout and the folder-compare status words.
#include <cwchar>
#include <string>
#include <vector>

#include <wx/intl.h>

#include "twAppHelpers.h"
#include "twSessionEncodings.h"

int twAppHelpers::WriteResFile(wxFile* file, wxString text, int lineEnd) {
  if (text.empty()) return 1;
  return WriteResFileT(file, text.wc_str(), lineEnd);
}

int twAppHelpers::WriteResFileT(wxFile* file, const wchar_t* text, int lineEnd) {
  if (!file || !file->IsOpened()) return 0;
  std::string bytes;
  if (!AppendResBytes(bytes, text, lineEnd)) return 0;
  return file->Write(bytes.data(), bytes.size()) == bytes.size() ? 1 : 0;
}

bool twAppHelpers::HasActiveResSession() {
  twMainWindowAccess* window = GetMainWindowAccess();
  return window && window->GetActiveSession();
}

int twAppHelpers::AppendResBytes(std::string& bytes, const wchar_t* text, int lineEnd) {
  if (!HasActiveResSession() || !text) return 0;
  if (lineEnd) {
    bytes.append("\r\n", 2);
    return 1;
  }
  const size_t start = bytes.size();
  if (m_bSaveResultInUnicode) {
    // UTF-8 whatever the locale: the locale's conversion writes nothing under LC_ALL=C.
    bytes += wxString(text).utf8_string();
  } else {
    // One byte a character. A character up to U+00FF is that byte, so a file read as ISO-8859-1
    // gives its own bytes back; one above it is its Windows-1252 byte, so do the quotes, dashes
    // and euro sign of a file read as ANSI. Any other character has no byte, and its low byte
    // could be a line feed.
    const twByteTable* ansi = twGetEncodingTable(twENC_ANSI);
    for (const wchar_t* p = text; *p; ++p) {
      const unsigned c = static_cast<unsigned>(*p);
      const int b = c <= 0xFF ? static_cast<int>(c) : ansi ? ansi->Encode(c) : -1;
      bytes.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
  }
  return bytes.size() > start ? 1 : 0;
}

namespace {
constexpr size_t kResBlock = 64 * 1024;
}

bool twResFileBuffer::Text(const wxString& text) { return text.empty() || Put(text.wc_str(), 0); }

bool twResFileBuffer::Utf8(const char* bytes, size_t length) {
  // ASCII without a NUL comes back from the text as the same bytes in either form; anything
  // else goes through the text as WriteResFile has it.
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0 || c >= 0x80) return Text(wxString::FromUTF8(bytes, length));
  }
  if (length == 0) return true;
  const bool ok = m_file.IsOpened() && twAppHelpers::HasActiveResSession();
  if (ok) m_bytes.append(bytes, length);
  return Held(ok);
}

bool twResFileBuffer::LineEnd() { return Put(L"", 1); }

bool twResFileBuffer::Put(const wchar_t* text, int lineEnd) {
  return Held(m_file.IsOpened() && m_app.AppendResBytes(m_bytes, text, lineEnd));
}

bool twResFileBuffer::Held(bool ok) {
  if (!ok) {
    m_failed = true;
    return false;
  }
  return m_bytes.size() < kResBlock || Flush();
}

bool twResFileBuffer::Flush() {
  if (!m_bytes.empty()) {
    if (!m_file.IsOpened() || m_file.Write(m_bytes.data(), m_bytes.size()) != m_bytes.size()) m_failed = true;
    m_bytes.clear();
  }
  return !m_failed;
}

wxString twAppHelpers::GetAlignedString(int width, const stHeaderFooter* record) {
  if (!record || width <= 0) return wxString();
  const int l = static_cast<int>(std::wcslen(record->left));
  const int c = static_cast<int>(std::wcslen(record->centre));
  const int r = static_cast<int>(std::wcslen(record->right));
  const int centreStart = c > 0 ? (width - c) / 2 : 0;
  const int rightStart = r > 0 ? width - r : 0;
  // Owner of each position: 0 none, 1 left, 2 centre, 3 right.
  std::vector<int> owner(width, 0);
  for (int i = 0; i < width; ++i) {
    if (i < l) owner[i] = 1;
    if (centreStart > 0 && i >= centreStart && i < centreStart + c) owner[i] = 2;
    if (rightStart > 0 && i >= rightStart && i < rightStart + r) owner[i] = 3;
  }
  const wchar_t* texts[4] = {nullptr, record->left, record->centre, record->right};
  int next[4] = {0, 0, 0, 0};
  wxString line;
  for (int i = 0; i < width; ++i) {
    const int o = owner[i];
    line += o ? wxUniChar(texts[o][next[o]++]) : wxUniChar(' ');
  }
  return line;
}

void twAppHelpers::GetOutPutDataString(int status, wxString& text) {
  switch (status) {
    case 1: text = "File-Identical"; break;
    case 2: text = "Dir-Identical"; break;
    case 3: text = "File-Absent"; break;
    case 4: text = "Dir-Absent"; break;
    case 5: text = "File-Newer"; break;
    case 6: text = "File-Older"; break;
    case 7: text = "Dir-Newer"; break;
    case 8: text = "Dir-Older"; break;
    case 9: text = _("Same Time, Content Diff"); break;
    case 10: text = _("Dir - Same Time, Content Diff"); break;
    case 11: text = "File-Different"; break;
    case 12: text = "Dir-Different"; break;
    case 15: text = "Dir-Present"; break;
    case 16: text = "File-Present"; break;
    default: break;
  }
}
