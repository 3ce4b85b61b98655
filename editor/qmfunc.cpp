// Command id names, key texts and small helpers shared by menus, toolbars and the key table.
#include "qmfunc.h"

#include <wx/defs.h>

#include "commandid.h"

#include <wx/translation.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cwctype>
#include <map>
#include <unordered_map>
#include <string>

// ---- Command id names -------------------------------------------------------------------

namespace {

const qmIdName kIdNames[] = {
#define QM_TOOLKIT_ID(name, id) {L## #name, id},
#include "qmToolkitIds.inc"
#undef QM_TOOLKIT_ID
#define QM_COMMAND(idName, id, inKeyTable, dotted, display, category, toolbar, k0, k1, k2, k3, k4, \
                   menuKind, image, help, menuText)                                              \
  {L## #idName, id},
#define QM_KEY_ROW_ONLY(id, dotted, k0, k1, k2, k3, k4, help)
#include "commands.inc"
#undef QM_COMMAND
#undef QM_KEY_ROW_ONLY
};

// Value of the decimal number a text begins with, read as the C library's atoi does (leading
// white space, an optional sign, digits), held within the range of int.
int LeadingNumber(const wxString& text) {
  const wxScopedCharBuffer mb = text.mb_str();
  const char* p = mb.data();
  if (!p) return 0;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

const qmIdName* qmIdNameTable() { return kIdNames; }
size_t qmIdNameCount() { return sizeof(kIdNames) / sizeof(kIdNames[0]); }

wxString wxIdToStr(int id, const wchar_t* prefix) {
  const size_t n = prefix ? wcslen(prefix) : 0;
  for (const qmIdName& row : kIdNames) {
    if (row.id != id) continue;
    const wchar_t* name = row.name ? row.name : L"";
    if (n == 0 || wcsncmp(name, prefix, n) == 0) return wxString(name);
  }
  return wxString::Format("%d", id);
}

int wxStrToId(const wxString& name) {
  // Filled once, on first use; every name of the table is distinct.
  static const std::unordered_map<std::wstring, int> byName = [] {
    std::unordered_map<std::wstring, int> m;
    for (const qmIdName& row : kIdNames) m.emplace(row.name, row.id);
    return m;
  }();
  auto it = byName.find(name.ToStdWstring());
  if (it != byName.end()) return it->second;
  return LeadingNumber(name);
}

namespace {

const qmNativeIdPair kNativeIds[] = {
    {ID_APP_ABOUT, wxID_ABOUT},     {ID_APP_EXIT, wxID_EXIT},
    {ID_CONTEXT_HELP, wxID_HELP_CONTEXT}, {ID_EDIT_COPY, wxID_COPY},
    {ID_EDIT_CUT, wxID_CUT},        {ID_FIND, wxID_FIND},
    {ID_EDIT_PASTE, wxID_PASTE},    {ID_REPLACE, wxID_REPLACE},
    {ID_FILE_CLOSE, wxID_CLOSE},    {ID_FILE_CLOSEALL, wxID_CLOSE_ALL},
    {ID_FILE_MRU_FILE1, wxID_FILE1}, {ID_FILE_NEW, wxID_NEW},
    {ID_FILE_OPEN, wxID_OPEN},      {ID_FILE_REVERT, wxID_REVERT},
    {ID_FILE_SAVE, wxID_SAVE},      {ID_FILE_SAVE_AS, wxID_SAVEAS},
    {ID_HELP_INDEX, wxID_HELP_CONTENTS}, {ID_QMXOPTIONS, wxID_PREFERENCES},
};

}  // namespace

const qmNativeIdPair* qmNativeIdPairs() { return kNativeIds; }
size_t qmNativeIdPairCount() { return sizeof(kNativeIds) / sizeof(kNativeIds[0]); }

int wxReturnNativeId(int id) {
  for (const qmNativeIdPair& pair : kNativeIds)
    if (pair.command == id) return pair.native;
  return id;
}

// ---- Key texts ----------------------------------------------------------------------------

namespace {

// The order matters: a code is written with its first name, and a name read as the first row
// that carries it.
const qmKeyName kKeyNames[] = {
    {L"KP_0", 324}, {L"KP_1", 325}, {L"KP_2", 326}, {L"KP_3", 327}, {L"KP_4", 328},
    {L"KP_5", 329}, {L"KP_6", 330}, {L"KP_7", 331}, {L"KP_8", 332}, {L"KP_9", 333},
    {L"KP_Space", 368}, {L"KP_Tab", 369}, {L"KP_Enter", 370},
    {L"KP_F1", 371}, {L"KP_F2", 372}, {L"KP_F3", 373}, {L"KP_F4", 374},
    {L"KP_Home", 375}, {L"KP_Left", 376}, {L"KP_Up", 377}, {L"KP_Right", 378},
    {L"KP_Down", 379}, {L"KP_Page_Up", 380}, {L"KP_Page_Down", 381}, {L"KP_End", 382},
    {L"KP_Begin", 383}, {L"KP_Insert", 384}, {L"KP_Delete", 385},
    {L"KP_Equal", 386}, {L"KP_Multiply", 387},
    {L"+", 388},
    {L"KP_Add", 388}, {L"KP_Separator", 389}, {L"KP_Subtract", 390}, {L"KP_Decimal", 391},
    {L"KP_Divide", 392},
    {L"NumLock", 364}, {L"CapsLock", 311}, {L"ScrollLock", 365},
    {L"BackSpace", 8}, {L"Tab", 9}, {L"Return", 13}, {L"Esc", 27}, {L"Space", 32}, {L"Del", 127},
    {L"Start", 300}, {L"Cancel", 303},
    {L"Shift", QMK_SHIFT}, {L"Alt", QMK_ALT}, {L"XCtrl", QMK_RAW_CONTROL}, {L"Ctrl", QMK_COMMAND},
    {L"Menu", 309}, {L"Pause", 310},
    {L"PAGEUP", 366}, {L"PGUP", 366}, {L"PAGEDOWN", 367}, {L"PGDN", 367},
    {L"END", 312}, {L"HOME", 313}, {L"LEFT", 314}, {L"UP", 315}, {L"RIGHT", 316}, {L"DOWN", 317},
    {L"Select", 318}, {L"Print", 319}, {L"Execute", 320}, {L"SnapShot", 321}, {L"Ins", 322},
    {L"Help", 323},
    {L"Add", 335}, {L"Sep", 336}, {L"Subtract", 337}, {L"Multiply", 334}, {L"Divide", 339},
    {L"F1", 340}, {L"F2", 341}, {L"F3", 342}, {L"F4", 343}, {L"F5", 344}, {L"F6", 345},
    {L"F7", 346}, {L"F8", 347}, {L"F9", 348}, {L"F10", 349}, {L"F11", 350}, {L"F12", 351},
    {L"F13", 352}, {L"F14", 353}, {L"F15", 354}, {L"F16", 355}, {L"F17", 356}, {L"F18", 357},
    {L"F19", 358}, {L"F20", 359}, {L"F21", 360}, {L"F22", 361}, {L"F23", 362}, {L"F24", 363},
    {L"Start", 393}, {L"WinKey", 394}, {L"WinPopup", 395},
    {L"LeftBtn", 301}, {L"RightBtn", 302}, {L"MidBtn", 304},
    {L"Enter", 13}, {L"Insert", 322},
    {L"Prev", 366}, {L"Next", 367},
    {L"PrtScn", 321}, {L"Cmd", QMK_COMMAND},
    {L"Num0", 324}, {L"Num1", 325}, {L"Num2", 326}, {L"Num3", 327}, {L"Num4", 328},
    {L"Num5", 329}, {L"Num6", 330}, {L"Num7", 331}, {L"Num8", 332}, {L"Num9", 333},
    {L"Num*", 387},
    {L"NumSpace", 368}, {L"NumTab", 369}, {L"NumEnter", 370},
    {L"NumF1", 371}, {L"NumF2", 372}, {L"NumF3", 373}, {L"NumF4", 374},
    {L"NumHome", 375}, {L"NumLeft", 376}, {L"NumUp", 377}, {L"NumRight", 378}, {L"NumDown", 379},
    {L"NumPgUp", 380}, {L"NumPageUp", 380}, {L"NumPgDn", 381}, {L"NumPageDown", 381},
    {L"NumEnd", 382}, {L"NumBegin", 383}, {L"NumIns", 384}, {L"NumDel", 385}, {L"Num=", 386},
    {L"NumMultiply", 387}, {L"NumAdd", 388}, {L"NumSep", 389}, {L"NumSubtract", 390},
    {L"Num.", 391}, {L"Num/", 392}, {L"Num-", 390},
};

const wchar_t* FirstKeyName(int code) {
  for (const qmKeyName& row : kKeyNames)
    if (row.code == code) return row.name;
  return nullptr;
}

bool IsKeyCharacter(int c) { return (c >= 32 && c <= 96) || (c >= 123 && c <= 126); }

bool IsSpaceChar(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

}  // namespace

const qmKeyName* qmKeyNameTable() { return kKeyNames; }
size_t qmKeyNameCount() { return sizeof(kKeyNames) / sizeof(kKeyNames[0]); }

namespace {
thread_local const qmKeyNamesTranslatedOnce* tKeyNamesTranslated = nullptr;

// The arrow keys' long names and the short names a key text reads them as, in the order they
// are replaced. Wide literals: a key table reads thousands of these, and narrow ones are
// converted through the locale each time.
const wchar_t* const kArrowWords[4][2] = {
    {L"RIGHT ARROW", L"RIGHT"}, {L"LEFT ARROW", L"LEFT"}, {L"UP ARROW", L"UP"}, {L"DOWN ARROW", L"DOWN"}};
}  // namespace

int str2Key(const wxString& token) {
  if (tKeyNamesTranslated) return tKeyNamesTranslated->Find(token);
  for (const qmKeyName& row : kKeyNames) {
    const wxString name = wxGetTranslation(row.name);
    if (name.IsSameAs(token, false)) return row.code;
  }
  return 0;
}

qmKeyNamesTranslatedOnce::qmKeyNamesTranslatedOnce() : outer_(tKeyNamesTranslated) {
  names_.reserve(qmKeyNameCount());
  for (const qmKeyName& row : kKeyNames) names_.push_back(wxGetTranslation(row.name));
  for (size_t k = 0; k < 4; ++k)
    for (size_t w = 0; w < 2; ++w) arrows_[k][w] = wxGetTranslation(kArrowWords[k][w]);
  tKeyNamesTranslated = this;
}

qmKeyNamesTranslatedOnce::~qmKeyNamesTranslatedOnce() { tKeyNamesTranslated = outer_; }

int qmKeyNamesTranslatedOnce::Find(const wxString& token) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i].IsSameAs(token, false)) return kKeyNames[i].code;
  }
  return 0;
}

wxString wxKeyToString(bool alt, bool control, bool shift, bool command, int key) {
  if (key <= 0) return wxString();
  wxString text;
  if (control) text << FirstKeyName(QMK_RAW_CONTROL) << '+';
  if (command) text << FirstKeyName(QMK_COMMAND) << '+';
  if (shift) text << FirstKeyName(QMK_SHIFT) << '+';
  if (alt) text << FirstKeyName(QMK_ALT) << '+';
  if (key == '+') {
    if (!text.empty()) text.RemoveLast();
    text << " +";
    return text;
  }
  if (IsKeyCharacter(key)) {
    text << static_cast<wxChar>(key);
    return text;
  }
  const wchar_t* name = FirstKeyName(key);
  if (!name) return wxString();
  text << name;
  return text;
}

bool wxStringToKey(const wchar_t* source, bool& alt, bool& control, bool& shift, bool& command,
                   int& key) {
  alt = control = shift = command = false;
  key = 0;
  wxString s(source ? source : L"");
  // A table translated once on this thread has the words as they were then.
  for (size_t k = 0; k < 4; ++k) {
    if (tKeyNamesTranslated)
      s.Replace(tKeyNamesTranslated->ArrowName(k), tKeyNamesTranslated->ArrowShortName(k));
    else
      s.Replace(wxGetTranslation(kArrowWords[k][0]), wxGetTranslation(kArrowWords[k][1]));
  }
  s.Replace(L" ", L"");
  if (s.Contains(L"Ctrl") && !s.Contains(L"XCtrl")) s.Replace(L"Ctrl", L"XCtrl");

  const std::wstring t = s.ToStdWstring();
  const size_t len = t.size();
  size_t pos = 0;
  while (pos < len && IsSpaceChar(t[pos])) ++pos;
  if (pos >= len) return false;

  // Where the first key ends: at the first comma, or at a second comma right after it (",,"
  // is the comma key).
  size_t end = len;
  const size_t comma = t.find(L',', pos);
  if (comma != std::wstring::npos) {
    size_t after = comma + 1;
    while (after < len && IsSpaceChar(t[after])) ++after;
    end = (after < len && t[after] == L',') ? after : comma;
  }
  if (end == pos) return false;

  for (;;) {
    while (pos < len && IsSpaceChar(t[pos])) ++pos;
    const size_t tokenStart = pos;
    std::wstring token;
    const size_t sep = t.find_first_of(L"+ ,", pos);
    if (sep != std::wstring::npos) {
      token = t.substr(pos, sep - pos);
      pos = sep;
    } else {
      token = t.substr(pos);  // the whole rest; the position stays at its start
    }
    const int code = str2Key(token);
    if (code == QMK_SHIFT || code == QMK_ALT || code == QMK_COMMAND || code == QMK_RAW_CONTROL) {
      if (code == QMK_SHIFT) shift = true;
      if (code == QMK_ALT) alt = true;
      if (code == QMK_COMMAND) command = true;
      if (code == QMK_RAW_CONTROL) control = true;
      if (pos >= len || (t[pos] != L'+' && t[pos] != L' ')) return false;
      ++pos;
      if (pos >= end || pos >= len) return false;
      continue;
    }
    if (code != 0) {
      key = code;
      return true;
    }
    const wchar_t c = token.empty() ? (tokenStart < len ? t[tokenStart] : 0) : token[0];
    if (IsKeyCharacter(c)) {
      key = c;
      return true;
    }
    return false;
  }
}

bool ParseAccelText(const wxString& text, int& flags, int& key) {
  flags = 0;
  key = 0;
  wxString s = text;
  if (s.empty()) return false;
  // "Ctrl +" and " +": the "+" key written after a blank.
  if (s.EndsWith(" +")) {
    wxString mods = s.Left(s.length() - 1).Trim(true);
    if (!mods.empty()) mods << '+';
    s = mods + "+";
    key = '+';
  }
  size_t pos = 0;
  for (;;) {
    const size_t plus = s.find('+', pos);
    if (plus == wxString::npos || plus == s.length() - 1) break;
    const wxString word = s.Mid(pos, plus - pos);
    if (word.IsSameAs("XCtrl", false) || word.IsSameAs("RawCtrl", false))
      flags |= QM_ACCEL_RAW_CTRL;
    else if (word.IsSameAs("Ctrl", false) || word.IsSameAs("Cmd", false))
      flags |= QM_ACCEL_CMD;
    else if (word.IsSameAs("Shift", false))
      flags |= QM_ACCEL_SHIFT;
    else if (word.IsSameAs("Alt", false))
      flags |= QM_ACCEL_ALT;
    else
      return false;
    pos = plus + 1;
  }
  if (key == '+') return pos == s.length() - 1;
  const wxString rest = s.Mid(pos);
  if (rest.length() == 1 && IsKeyCharacter(rest[0])) {
    key = rest[0];
    return true;
  }
  if (rest.length() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
    key = rest.Upper()[0];
    return true;
  }
  for (const qmKeyName& row : kKeyNames)
    if (rest.IsSameAs(row.name, false)) {
      if (row.code == QMK_SHIFT || row.code == QMK_ALT || row.code == QMK_COMMAND ||
          row.code == QMK_RAW_CONTROL)
        return false;
      key = row.code;
      return true;
    }
  return false;
}

// ---- Small helpers ------------------------------------------------------------------------

void wxSetMenuItemMargin(wxMenuItem*, int) {}
void wxSetMenuItemBitmaps(wxMenuItem*, wxBitmap&, wxBitmap&, wxBitmap&) {}

wxString GetBuildTime() {
  static const char kBuilt[] = __DATE__ ", " __TIME__;
  wchar_t buffer[512];
  const size_t n = mbstowcs(buffer, kBuilt, sizeof(buffer) / sizeof(buffer[0]) - 1);
  if (n == static_cast<size_t>(-1)) return wxString();
  buffer[n] = 0;
  return wxString(buffer);
}

namespace {

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

unsigned CrcBytes(unsigned seed, const unsigned char* p, size_t n) {
  const auto& table = CrcTable();
  uint32_t crc = seed;
  for (size_t i = 0; i < n; ++i) crc = (crc >> 8) ^ table[(crc ^ p[i]) & 0xFFu];
  return crc;
}

}  // namespace

unsigned wxCrc32v(unsigned seed, const wchar_t* data, int length) {
  if (!data || length <= 0) return seed;
  return CrcBytes(seed, reinterpret_cast<const unsigned char*>(data), static_cast<size_t>(length));
}

unsigned wxCrc32str(unsigned seed, const wchar_t* text) {
  if (!text || !*text) return seed;
  return CrcBytes(seed, reinterpret_cast<const unsigned char*>(text), wcslen(text) * sizeof(wchar_t));
}
