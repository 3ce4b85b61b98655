// Text buffers and string helpers of the application helpers: owned wide strings, bounded
// copies, the growable wide line, converters, line records, selection texts and find bytes.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "twAppHelpers.h"

namespace {

twMainWindowAccess* g_mainWindow = nullptr;

bool IsLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Mode-1 copy under the line-end rule: once the destination has shown a line end at a
// position being written (or before), a zero in the source ends the copy.
template <typename C>
int CopyMode1(C* destination, int limit, const C* source, int count, bool seen) {
  int i = 0;
  for (; i < limit && i < count; ++i) {
    if (IsLineEnd(static_cast<wchar_t>(destination[i]))) seen = true;
    if (seen && source[i] == 0) break;
    destination[i] = source[i];
  }
  return i;
}

template <typename C>
int BoundedCopy(C* destination, int capacity, const C* source, int count, int mode,
                int* written) {
  if (!destination || !source || capacity < 1 || count < 1 || count >= capacity) return -1;
  int n;
  if (mode == 1) {
    n = CopyMode1(destination, capacity - 1, source, count, false);
  } else {
    int i = 0;
    destination[0] = source[0];
    while (source[i] != 0 && capacity - i >= 2 && count - i >= 2) {
      ++i;
      destination[i] = source[i];
    }
    n = i;
  }
  if (written) *written = n;
  return 0;
}

wchar_t* NewZeroed(size_t count) { return new wchar_t[count](); }

}  // namespace

void twAppHelpers::SetMainWindowAccess(twMainWindowAccess* window) { g_mainWindow = window; }
twMainWindowAccess* twAppHelpers::GetMainWindowAccess() { return g_mainWindow; }

// ---- Owned wide strings ----

void twAppHelpers::RewriteString(wchar_t*& owned, const wxString& text, int allowEmpty) {
  delete[] owned;
  owned = nullptr;
  if (text.empty() && !allowEmpty) return;
  const std::wstring w = text.ToStdWstring();
  owned = NewZeroed(w.size() + 2);
  std::wmemcpy(owned, w.data(), w.size());
}

void twAppHelpers::RewriteString(wchar_t*& owned, const wchar_t* text, int allowEmpty) {
  delete[] owned;
  owned = nullptr;
  if (!text) {
    owned = NewZeroed(1);
    return;
  }
  const size_t n = std::wcslen(text);
  if (n == 0 && !allowEmpty) return;
  owned = NewZeroed(n + 2);
  std::wmemcpy(owned, text, n);
}

void twAppHelpers::RewriteStringT(wchar_t*& owned, const wchar_t* a, const wchar_t* b,
                                  const wchar_t* c, int allowEmpty) {
  std::free(owned);
  owned = nullptr;
  if (!a && !b && !c) {
    owned = static_cast<wchar_t*>(std::calloc(1, sizeof(wchar_t)));
    return;
  }
  const size_t la = a ? std::wcslen(a) : 0, lb = b ? std::wcslen(b) : 0,
               lc = c ? std::wcslen(c) : 0;
  if (la + lb + lc == 0 && !allowEmpty) return;
  owned = static_cast<wchar_t*>(std::calloc(la + lb + lc + 6, sizeof(wchar_t)));
  if (!owned) return;
  if (la) std::wmemcpy(owned, a, la);
  if (lb) std::wmemcpy(owned + la, b, lb);
  if (lc) std::wmemcpy(owned + la + lb, c, lc);
}

void twAppHelpers::RewriteStringT(wchar_t*& owned, const wxString& text, int allowEmpty) {
  std::free(owned);
  owned = nullptr;
  if (text.empty() && !allowEmpty) return;
  const std::wstring w = text.ToStdWstring();
  owned = static_cast<wchar_t*>(std::calloc(w.size() + 2, sizeof(wchar_t)));
  if (owned && !w.empty()) std::wmemcpy(owned, w.data(), w.size());
}

void twAppHelpers::WriteInString(wchar_t*& owned, const wchar_t* text) {
  if (!text) return;
  const size_t old = owned ? std::wcslen(owned) : 0, add = std::wcslen(text);
  wchar_t* grown = NewZeroed(old + add + 4);
  if (old) std::wmemcpy(grown, owned, old);
  std::wmemcpy(grown + old, text, add);
  delete[] owned;
  owned = grown;
}

void twAppHelpers::TWxLoadString(wxString& out, const wchar_t* text) {
  if (text) out = text;
}

// ---- Bounded copies and the wide line ----

int twAppHelpers::TW_strncpy_s(char* destination, int capacity, const char* source, int count,
                               int mode, int* written) {
  return BoundedCopy(destination, capacity, source, count, mode, written);
}

int twAppHelpers::TW_wcsncpy_s(wchar_t* destination, int capacity, const wchar_t* source,
                               int count, int mode, int* written) {
  return BoundedCopy(destination, capacity, source, count, mode, written);
}

int twAppHelpers::TW_wcsncpy_s(stZeroLineW& line, const wchar_t* source, int count) {
  if (!source || count < 0) return -1;
  if (!line.buffer) InitZeroLineW(line, count + 2);
  if (!line.buffer) return -1;
  if (line.capacity < 1 || line.capacity <= count) return -1;
  // At least 2 of the capacity stay unwritten by this call.
  const int n = CopyMode1(line.buffer, line.capacity - 1, source, count, false);
  line.length += n;
  line.cursor = line.buffer;
  return 0;
}

int twAppHelpers::TW_wcsncat_s(stZeroLineW& line, const wchar_t* source, int count) {
  if (!source || count < 0 || !line.buffer || line.capacity < 1 || line.length < 0 ||
      count >= line.capacity || line.length >= line.capacity)
    return -1;
  bool seen = false;
  for (int i = 0; i < line.length; ++i)
    if (IsLineEnd(line.buffer[i])) seen = true;
  const int room = line.capacity - 1 - line.length;
  const int n = CopyMode1(line.buffer + line.length, room, source, count, seen);
  line.length += n;
  line.cursor = line.buffer;
  return 0;
}

void twAppHelpers::InitZeroLineW(stZeroLineW& line, int capacity) {
  delete[] line.buffer;
  line = stZeroLineW();
  if (capacity < 0) return;
  line.buffer = NewZeroed(static_cast<size_t>(capacity) + 2);
  line.cursor = line.buffer;
  line.capacity = capacity;
}

void twAppHelpers::ClearZeroLineW(stZeroLineW& line) {
  delete[] line.buffer;
  line = stZeroLineW();
}

// ---- Converters ----

void twAppHelpers::cstr_to_uni(wxString text, wchar_t* buffer, int capacity) {
  if (!buffer || capacity < 1) return;
  std::wmemset(buffer, 0, capacity);
  const std::wstring w = text.ToStdWstring();
  const size_t n = std::min(w.size(), static_cast<size_t>(capacity - 1));
  std::wmemcpy(buffer, w.data(), n);
}

std::wstring twAppHelpers::cstr_to_uni_s_to_s(const std::string& text) {
  std::vector<wchar_t> buffer(text.size() + 2, 0);
  twMultiByteToWideChar(0, 0, text.data(), static_cast<int>(text.size()), buffer.data(),
                        static_cast<int>(text.size()));
  return std::wstring(buffer.data());
}

std::string twAppHelpers::uni_to_cstr_New_STL_W(const wchar_t* text) {
  if (!text || !*text) return std::string();
  const size_t n = std::wcslen(text);
  std::string buffer(n + 1, '\0');
  const size_t written = std::wcstombs(&buffer[0], text, n);
  if (written == static_cast<size_t>(-1)) return std::string();
  buffer.resize(written);
  return buffer;
}

std::string twAppHelpers::uni_to_cstr_New_STL_S(const wxString& text) {
  return uni_to_cstr_New_STL_W(text.wc_str());
}

// ---- Line records and difference letters ----

const char* twAppHelpers::GetERLineFromItem(const LineTableItem* item, bool ownText,
                                            int64_t* length, int* edited, bool copy) {
  int taken = 0;
  const char* text = ::GetERLineFromItem(item, ownText, length, &taken, copy);
  // The own text of an edited line still reports the line as edited.
  if (item && (ownText || (item->flags & twLINE_OWN_TEXT)) && (item->flags & twLINE_EDITED))
    taken = 1;
  if (edited) *edited = taken;
  return text;
}

void twAppHelpers::GetDiffOnSymb(char type, int& left, int& right, char* leftLetter,
                                 char* rightLetter) {
  char l = 0, r = 0;
  switch (type) {
    case 'a':
    case 'b': left = 0, right = 1, l = 'b', r = 'a'; break;
    case 'd':
    case 'e': left = 1, right = 0, l = 'd', r = 'e'; break;
    case 'c': left = 1, right = 1, l = 'c', r = 'c'; break;
    default: left = 0, right = 0; return;
  }
  if (leftLetter && rightLetter) {
    *leftLetter = l;
    *rightLetter = r;
  }
}

// ---- Layout and selection ----

int twAppHelpers::GetTabSpacesCount(int tabSize, int column) {
  if (tabSize > 0 && column > 0) return (column / tabSize + 1) * tabSize - column;
  return tabSize;
}

void twAppHelpers::AddSymbolForSelectionW(wchar_t* buffer, int capacity, wchar_t c, int& index,
                                          int& column, int& extraColumns, bool showSymbols,
                                          int tabSize) {
  if (!buffer) return;
  auto put = [&](wchar_t v) {
    if (index < capacity) buffer[index++] = v;
  };
  switch (c) {
    case 0:
      put(showSymbols ? L'\u00A4' : L' ');
      ++column;
      break;
    case L'\t': {
      const int n = GetTabSpacesCount(tabSize, column);
      put(showSymbols ? L'\u00BB' : L' ');
      for (int i = 1; i < n; ++i) put(L' ');
      column += n > 1 ? n : 1;
      if (n > 1) extraColumns += n - 1;
      break;
    }
    case L'\n':
    case L'\r':
      ++column;
      break;
    case L' ':
      put(showSymbols ? L'\u00B7' : L' ');
      ++column;
      break;
    default:
      put(c);
      ++column;
      break;
  }
}

void twAppHelpers::ResetWordSelection(stWordSelection* s, twSessionTabAccess* session,
                                      bool full) {
  if (!s || !session || s->bResetting) return;
  s->bResetting = 1;
  if (session->HasSessionData() && s->nSelStart > 0 && s->nSelEnd > 0 && s->nPane >= 1 &&
      s->nPane <= 3 && session->HasTextModes() && session->GetCompareMode() == 4)
    session->InvalidatePane(s->nPane, 1);
  s->bActive = 0;
  s->nState2 = 0;
  s->nSelStart = s->nSelEnd = -1;
  s->nSelStartLine = s->nSelEndLine = 0;
  s->nAnchor = s->nAnchorLine = -1;
  if (full) {
    s->nCaret = s->nCaretX = -1;
    s->nBlinkLine = -1;
    s->bFlag13 = s->bFlag14 = 0;
  }
  s->nCaretLine = -1;
  s->bDragging = 0;
  s->bDragEnded = 1;
  s->nState17 = s->nState18 = -1;
  s->nTextLength = 0;
  s->nState20 = s->nState21 = 0;
  s->strSelected.clear();
  s->nPane = 0;
  s->bFlag24 = 0;
  s->nState25 = s->nState26 = s->nScrollX = s->nState28 = 0;
  s->dAvgCharWidth = -1.0;
  s->strSelected2.clear();
  s->nState31 = s->nState32 = 0;
  delete[] s->pBuffer;
  s->pBuffer = nullptr;
  s->nBufferSize = s->nBufferLength = 0;
  s->nState36 = 0;
  s->nState37 = 0;
  s->nState38 = 0;
  s->nState42 = -1;
  s->bResetting = 0;
}

void twAppHelpers::CopySelection(const stWordSelection& from, stWordSelection& to,
                                 bool withBuffers) {
  if (&from == &to) return;
  const std::string keep1 = to.strSelected, keep2 = to.strSelected2;
  char* const keepBuffer = to.pBuffer;
  const int64_t keepSize = to.nBufferSize, keepLength = to.nBufferLength;
  to = from;
  if (!withBuffers) {
    to.strSelected = keep1;
    to.strSelected2 = keep2;
    to.pBuffer = keepBuffer;
    to.nBufferSize = keepSize;
    to.nBufferLength = keepLength;
  }
}

// ---- Lists, numbers and small edits ----

twxStringList::Node* twAppHelpers::FindInListIgnoreCase(twxStringList& list,
                                                        const wchar_t* text) {
  const wxString wanted = text ? wxString(text) : wxString();
  for (twxStringList::Node* n = list.GetHeadPosition(); n; n = n->next)
    if (n->value.CmpNoCase(wanted) == 0) return n;
  return nullptr;
}

void* twAppHelpers::ReallocMem(void* block, size_t size) {
  return std::realloc(block, size ? size : 1);
}

int twAppHelpers::ChangeAllNonDigit(wchar_t* text, wchar_t replacement) {
  if (!text || !*text) return 0;
  for (wchar_t* p = text; *p; ++p)
    if (*p < L'0' || *p > L'9') *p = replacement;
  return 1;
}

wxString twAppHelpers::RemoveSpaces(const wxString& text) {
  wxString out;
  bool quoted = false;
  const size_t n = text.length();
  for (size_t i = 0; i < n; ++i) {
    const wxUniChar c = text[i];
    if (c != ' ') {
      out += c;
      quoted = !quoted && c == '"';
      continue;
    }
    if (!quoted) continue;
    size_t j = i;
    while (j < n && text[j] == ' ') ++j;
    if (j == n || text[j] == '"') out += c;
  }
  return out;
}

int twAppHelpers::TWx_FindOneOf(const wchar_t* text, const wchar_t* set) {
  if (!text || !set) return -1;
  for (int i = 0;; ++i) {
    if (text[i] == 0) return i;  // the set's terminator always matches
    if (std::wcschr(set, text[i])) return i;
  }
}

void twAppHelpers::TWx_DeleteStringPart(wxString& text, int start, int count) {
  if (start < 0 || count < 0) return;
  if (static_cast<size_t>(start) + static_cast<size_t>(count) <= text.length())
    text.erase(start, count);
}

// ---- Byte find ----

void twAppHelpers::ResetFindData(stBinFindParams& params, const stBinFindParams* source) {
  if (!source) {
    params.nPane = 0;
    params.bOption1 = params.bOption2 = 0;
    params.bOption3 = 1;
    params.nPosition = 0;
    params.nValue = 0;
    params.nValue1 = params.nValue2 = 0;
    params.strFind.clear();
    return;
  }
  twSessionTabAccess* session = g_mainWindow ? g_mainWindow->GetActiveSession() : nullptr;
  if (!session) return;
  params.nPane = static_cast<uint8_t>(session->GetActivePane());
  params.nValue = 0;
  params.bOption1 = source->bOption1;
  params.bOption2 = source->bOption2;
  params.bOption3 = source->bOption3;
  params.nPosition = source->nPosition;
  params.nValue1 = source->nValue1;
  params.nValue2 = source->nValue2;
  if (&params != source) params.strFind = source->strFind;
}

int twAppHelpers::TcharToHex(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

int twAppHelpers::TcharsToHex(wchar_t high, wchar_t low, unsigned char& byte) {
  const int h = TcharToHex(high), l = TcharToHex(low);
  if (h < 0 || l < 0) return 0;
  byte = static_cast<unsigned char>(h * 16 + l);
  return 1;
}

int twAppHelpers::ConvertFindStringToBytes(wxString text, unsigned char*& bytes, int& count,
                                           bool unicode, int) {
  delete[] bytes;
  bytes = nullptr;
  count = 0;
  if (text.empty()) return 0;
  const size_t length = text.length();
  std::vector<unsigned char> scratch(2 * length + 2, 0);
  size_t n = 0;
  if (unicode) {
    for (size_t i = 0; i < length && n + 2 <= 2 * length; ++i) {
      const unsigned value = static_cast<unsigned>(text[i].GetValue());
      scratch[n++] = static_cast<unsigned char>(value & 0xFF);
      scratch[n++] = static_cast<unsigned char>((value >> 8) & 0xFF);
    }
  } else {
    size_t i = 0;
    for (;;) {
      while (i < length && TcharToHex(text[i]) < 0) ++i;
      if (i >= length) break;
      const wchar_t high = text[i++];
      while (i < length && TcharToHex(text[i]) < 0) ++i;
      if (i >= length) break;
      const wchar_t low = text[i++];
      TcharsToHex(high, low, scratch[n++]);
    }
  }
  if (n == 0) return 0;
  bytes = new unsigned char[n + 2]();
  std::memcpy(bytes, scratch.data(), n);
  count = static_cast<int>(n);
  return 1;
}

// ---- Session-wide settings ----

void twAppHelpers::SetDblTrplValues(int doubleClick, int tripleClick) {
  if (!g_mainWindow) return;
  for (int i = g_mainWindow->GetSessionCount() - 1; i >= 0; --i) {
    twSessionTabAccess* session = g_mainWindow->GetSession(i);
    if (session && !session->IsClosed()) session->SetDblTrplValues(doubleClick, tripleClick);
  }
}

void twAppHelpers::SetNonTXTParsingState(int, int) {
  // Every session tab is visited; none has a parsing state that these values change.
}
