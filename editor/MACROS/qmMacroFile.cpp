#include "qmMacroFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <wx/defs.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "EvtData.h"
#include "qmConfig.h"
#include "qmKey.h"

namespace {

qmMacroFile::MessageHook& MessageHookRef() {
  static qmMacroFile::MessageHook hook;
  return hook;
}
qmMacroFile::ChooserHook& ChooserHookRef() {
  static qmMacroFile::ChooserHook hook;
  return hook;
}
std::function<void()>& SavedNoticeRef() {
  static std::function<void()> notice;
  return notice;
}

const char kSignature[10] = {'Q', 'M', '-', 'M', 'a', 'c', 'r', 'o', '1', 0};
const char kHeaderless[18] = {'Q', 'u', 'i', 'l', 'l', 'm', 'a', 'r', 'k', ' ', 'M', 'a', 'c', 'r', 'o', ':', '\n', 0};

// How a code's payload is stored.
enum Payload {
  kEnds, kNone, kStrArg, kStrArg2, kInt, kColNum, kColCount, kLong, kBookmark, kPrevBookmark, kKey,
  kPlay, kRetVal, kGoto, kHex, kLegacy118, kFind, kReplace, kFindInFiles, kReplInFiles,
};

Payload PayloadOf(int c) {
  switch (c) {
    case 7: case 11: case 16: case 25: case 33: case 149: return kStrArg;
    case 102: case 115: case 142: case 143: return kStrArg2;
    case 18: case 20: case 67: case 148: return kInt;
    case 8: return kColNum;
    case 9: case 10: return kColCount;
    case 68: return kLong;
    case 71: case 128: return kBookmark;
    case 13: case 129: return kPrevBookmark;
    case 75: case 85: return kKey;
    case 77: return kPlay;
    case 99: case 116: case 131: case 141: return kRetVal;
    case 103: case 130: return kGoto;
    case 105: return kHex;
    case 118: return kLegacy118;
    case 70: return kFind;
    case 82: return kReplace;
    case 166: return kFindInFiles;
    case 126: return kReplInFiles;
    default: break;
  }
  if ((c >= 1 && c <= 6) || c == 12 || c == 14 || c == 15 || c == 19 || (c >= 21 && c <= 24) || c == 41 ||
      (c >= 48 && c <= 53) || c == 65 || c == 66 || c == 69 || (c >= 72 && c <= 74) || c == 76 ||
      (c >= 78 && c <= 81) || c == 83 || c == 84 || (c >= 86 && c <= 88) || c == 90 || c == 97 || c == 98 ||
      c == 100 || c == 104 || (c >= 107 && c <= 112) || c == 117 || c == 119 || c == 120 ||
      (c >= 132 && c <= 140) || (c >= 144 && c <= 147) || (c >= 160 && c <= 165) || c == 167 ||
      (c >= 170 && c <= 180) || (c >= 192 && c <= 221) || (c >= 228 && c <= 232))
    return kNone;
  return kEnds;
}

// The reader's cursor over the file's bytes.
struct Reader {
  const std::string& bytes;
  size_t pos = 0;

  bool AtEnd() const { return pos >= bytes.size(); }
  // One token: spaces and line ends skipped, then bytes up to the next one (consumed).
  std::string Token() {
    while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\n' || bytes[pos] == '\r')) ++pos;
    std::string t;
    while (pos < bytes.size()) {
      const char b = bytes[pos++];
      if (b == ' ' || b == '\n' || b == '\r') break;
      t += b;
    }
    return t;
  }
  static int64_t Number(const std::string& t) {
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    uint64_t v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) v = v * 10 + uint64_t(t[i] - '0');
    return negative ? -int64_t(v) : int64_t(v);
  }
  static uint64_t Unsigned(const std::string& t) {
    uint64_t v = 0;
    for (size_t i = 0; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) v = v * 10 + uint64_t(t[i] - '0');
    return v;
  }
  int64_t Num() { return Number(Token()); }
  // A count token, then exactly that many bytes (empty when fewer remain or the count is wrong).
  wxString String() {
    const int64_t count = Num();
    if (count <= 0) return wxString();
    if (uint64_t(count) > bytes.size() - pos) {
      pos = bytes.size();
      return wxString();
    }
    const std::string s = bytes.substr(pos, size_t(count));
    pos += size_t(count);
    return wxString::FromUTF8(s.data(), s.size());
  }
};

// An older option word of the Find and Replace records in the current layout.
uint64_t ConvertOptions(uint64_t v) {
  uint64_t r = 0;
  if (!(v & 1)) r |= 0x20000;
  if (v & 2) r |= 0x4;
  if (v & 4) r |= 0x8;
  if (v & 8) r |= 0x10;
  if (v & 0x10) r |= 0x40000000;
  if (v & 0x40) r |= 0x4000;
  if (v & 0x80) r |= 0x8000;
  if (!(r & 0x4000)) {
    if (v & 0x20) r |= 0x200;
    r |= 0x100000;
    if (v & 0x100) r |= 0x1000000;
    if (v & 0x200) r |= 0x100000000ull;
    if (v & 0x1000) r |= 0x80;
  }
  return r;
}

uint16_t Version16(const uint8_t* p) { return uint16_t(p[10] | p[11] << 8); }

bool IsCurrentVersion(uint16_t v) { return v >= 'x'; }
bool IsLegacyVersion(uint16_t v) { return v == 'd' || v == 'n' || v == 'o'; }

// One macro of a file being read, before it joins the store.
struct ReadMacro {
  std::unique_ptr<Macro> macro;
  wxString name;
  bool headerless = false;
};

struct LoadState {
  bool a = false, b = false;
  uint16_t version = 'y';
  bool headerless = false;
};

// Reads a header at the cursor into `m`; false when it does not check.
bool ReadHeader(Reader& r, Macro& m, LoadState& s, bool first, wxString& name) {
  if (r.bytes.size() - std::min(r.pos, r.bytes.size()) < kMacroLegacyHeaderSize) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(r.bytes.data() + r.pos);
  if (std::memcmp(p, kSignature, sizeof kSignature) != 0) return false;
  const uint16_t v = Version16(p);
  if (IsLegacyVersion(v)) {
    std::memcpy(m.legacyHeader, p, kMacroLegacyHeaderSize);
    std::memcpy(m.header, p, 32);
    const uint32_t w = uint32_t(p[32] | p[33] << 8);
    m.SetHotKey((w & 0xFF00) | (w & 0x1F));
    m.SetFlags(w & 0xE0);
    m.SetChord(0);
    r.pos += kMacroLegacyHeaderSize;
  } else if (IsCurrentVersion(v)) {
    if (r.bytes.size() - r.pos < kMacroHeaderSize) return false;
    std::memcpy(m.legacyHeader, p, kMacroLegacyHeaderSize);
    std::memcpy(m.header, p, kMacroHeaderSize);
    r.pos += kMacroHeaderSize;
  } else {
    return false;
  }
  const char* n = reinterpret_cast<const char*>(m.header + 12);
  name = wxString::FromUTF8(n, strnlen(n, kMacroNameBytes));
  s.version = v;
  s.headerless = false;
  if (first) {
    s.a = v == 'n';
    s.b = v != 'd' && v != 'n';
  } else if (v == 'n') {
    s.a = s.b = true;
  } else if (v != 'd') {
    s.b = true;
  }
  return true;
}

// Reads one record's payload of code `c` into `e`; `previous` is the record before it.
void ReadPayload(Reader& r, int c, EvtData& e, const EvtData* previous, const LoadState& s, uint32_t base) {
  auto options = [&]() {
    uint64_t v = Reader::Unsigned(r.Token());
    if (s.headerless) {
      uint64_t x = 0;
      if (v & 0xFF0000) x |= 0x4000;
      if (v & 0xFF000000) x |= 0x200;
      if (!(v & 0xFF)) x |= 0x20000;
      if (v & 0xFF00) x |= 0x4;
      if (r.Num() != 0) x |= 0x8000;
      v = x;
    } else if (s.version <= 'x') {
      v = ConvertOptions(v);
    }
    e.request.flags = v;
    e.posArg = v;
  };
  switch (PayloadOf(c)) {
    case kStrArg: e.textC = r.String(); break;
    case kStrArg2: e.textA = r.String(); break;
    case kInt: e.intArg = uint32_t(r.Num()); break;
    case kColNum: {
      e.intArg = uint32_t(r.Num());
      e.posArg = uint64_t(r.Num());
      const int64_t mode = r.Num();
      e.number = mode <= 0 ? mode : -1;
      break;
    }
    case kColCount:
      e.intArg = uint32_t(r.Num());
      e.posArg = uint64_t(r.Num());
      break;
    case kLong: e.posArg = uint64_t(r.Num()); break;
    case kBookmark:
    case kPrevBookmark: {
      e.posArg = uint64_t(int64_t(-1));
      const bool reads = PayloadOf(c) == kBookmark ? s.b : s.a;
      if (reads) {
        const std::string t = r.Token();
        if (!t.empty()) e.posArg = uint64_t(Reader::Number(t));
      }
      break;
    }
    case kKey:
      r.Token();
      e.intArg = uint32_t(r.Num());
      e.flagA = r.Num() == 1;
      e.flagB = r.Num() == 1;
      break;
    case kPlay:
      e.intArg = uint32_t(r.Num());
      e.posArg = uint64_t(r.Num() + int64_t(base));
      break;
    case kRetVal: e.number = int32_t(r.Num()); break;
    case kGoto:
      e.intArg = uint32_t(r.Num());
      e.posArg = uint64_t(r.Num());
      e.number = s.b ? r.Num() : 1;
      break;
    case kHex:
      e.intArg = uint32_t(r.Num());
      e.result = r.Num() == 1;
      break;
    case kLegacy118: {
      const int64_t firstColumn = r.Num();
      const uint32_t firstOptions = uint32_t(r.Num());
      e.intArg = uint32_t(firstColumn);
      e.posArg = firstOptions | 0x10u;
      e.keyColumns[0][0] = int32_t(firstColumn);
      e.keyOptions[0] = firstOptions;
      if (firstOptions & 0x10) {
        e.keyColumns[0][1] = int32_t(r.Num());
        for (int k = 1; k < 4; ++k) {
          e.keyOptions[k] = uint32_t(r.Num());
          e.keyColumns[k][0] = int32_t(r.Num());
          e.keyColumns[k][1] = int32_t(r.Num());
        }
      } else {
        e.keyColumns[0][1] = firstColumn == 1 ? -1 : 20000;
        for (int k = 0; k < 4; ++k) e.keyOptions[k] = firstOptions | 0x10u;
      }
      break;
    }
    case kFind:
      e.request.SetFindString(r.String());
      options();
      if (e.request.HasFlag(41)) {
        e.request.startColumn = int32_t(r.Num());
        e.request.endColumn = int32_t(r.Num());
      }
      break;
    case kReplace:
      e.request.SetReplaceString(r.String());
      options();
      if (previous) {
        e.request.SetFindString(previous->request.GetUnicodeFindString());
        e.request.flags |= previous->request.flags;
      }
      break;
    case kFindInFiles:
    case kReplInFiles:
      e.request.folders = r.String();
      e.request.fileFilter = r.String();
      e.request.SetFindString(r.String());
      if (PayloadOf(c) == kReplInFiles) e.request.SetReplaceString(r.String());
      e.request.flags = Reader::Unsigned(r.Token());
      e.posArg = e.request.flags;
      break;
    case kNone:
    case kEnds: break;
  }
}

void PutNumber(std::string& out, int64_t v) { out += ' ' + std::to_string(v); }
void PutUnsigned(std::string& out, uint64_t v) { out += ' ' + std::to_string(v); }
void PutString(std::string& out, const wxString& s) {
  const wxScopedCharBuffer utf8 = s.utf8_str();
  out += ' ' + std::to_string(utf8.length()) + ' ';
  out.append(utf8.data(), utf8.length());
}

void WritePayload(std::string& out, const EvtData& e) {
  const int c = e.byteArg;
  switch (PayloadOf(c)) {
    case kStrArg: PutString(out, e.textC); break;
    case kStrArg2: PutString(out, e.textA); break;
    case kInt: PutNumber(out, int32_t(e.intArg)); break;
    case kColNum:
      PutNumber(out, int32_t(e.intArg));
      PutNumber(out, int64_t(e.posArg));
      PutNumber(out, e.number);
      break;
    case kColCount:
      PutNumber(out, int32_t(e.intArg));
      PutNumber(out, int32_t(e.intArg));
      break;
    case kLong:
    case kBookmark: PutNumber(out, int64_t(e.posArg)); break;
    case kPrevBookmark: break;
    case kKey:
      PutNumber(out, int32_t(e.intArg));
      PutNumber(out, int32_t(e.intArg));
      PutNumber(out, e.flagA ? 1 : 0);
      PutNumber(out, e.flagB ? 1 : 0);
      break;
    case kPlay:
      PutNumber(out, int32_t(e.intArg));
      PutNumber(out, int64_t(e.posArg));
      break;
    case kRetVal: PutNumber(out, int32_t(e.number)); break;
    case kGoto:
      PutNumber(out, int32_t(e.intArg));
      PutNumber(out, int64_t(e.posArg));
      PutNumber(out, e.number);
      break;
    case kHex:
      PutNumber(out, int32_t(e.intArg));
      PutNumber(out, e.result ? 1 : 0);
      break;
    case kLegacy118:
      PutNumber(out, e.keyColumns[0][0]);
      PutUnsigned(out, e.keyOptions[0] | 0x10u);
      PutNumber(out, e.keyColumns[0][1]);
      for (int k = 1; k < 4; ++k) {
        PutUnsigned(out, e.keyOptions[k]);
        PutNumber(out, e.keyColumns[k][0]);
        PutNumber(out, e.keyColumns[k][1]);
      }
      break;
    case kFind:
      PutString(out, e.request.GetUnicodeFindString());
      PutUnsigned(out, e.request.flags);
      if (e.request.HasFlag(41)) {
        PutNumber(out, e.request.startColumn);
        PutNumber(out, e.request.endColumn);
      }
      break;
    case kReplace:
      PutString(out, e.request.GetUnicodeReplaceString());
      PutUnsigned(out, e.request.flags);
      break;
    case kFindInFiles:
    case kReplInFiles:
      PutString(out, e.request.folders);
      PutString(out, e.request.fileFilter);
      PutString(out, e.request.GetUnicodeFindString());
      if (PayloadOf(c) == kReplInFiles) PutString(out, e.request.GetUnicodeReplaceString());
      PutUnsigned(out, e.request.flags);
      break;
    case kNone:
    case kEnds: break;
  }
}

// The name in at most 17 bytes, cut at a character boundary.
std::string FittedName(const wxString& name) {
  std::string s(name.utf8_str().data());
  if (s.size() < kMacroNameBytes) return s;
  size_t n = kMacroNameBytes - 1;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

bool ReadWholeFile(const wxString& path, std::string& bytes) {
  wxFFile f;
  {
    wxLogNull quiet;
    if (!f.Open(path, "rb")) return false;
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const size_t n = f.Read(buffer, sizeof buffer);
    bytes.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  return !f.Error();
}

}  // namespace

wxKeyTab* qmMacroFile::keyTable = nullptr;

wxKeyTab* qmMacroFile::Table() { return keyTable ? keyTable : wxKeyTab::ApplicationTable(); }

void qmMacroFile::SetMessageHook(MessageHook hook) { MessageHookRef() = std::move(hook); }
void qmMacroFile::SetChooserHook(ChooserHook hook) { ChooserHookRef() = std::move(hook); }
void qmMacroFile::SetKeyTable(wxKeyTab* table) { keyTable = table; }
void qmMacroFile::SetSavedNotice(std::function<void()> notice) { SavedNoticeRef() = std::move(notice); }

int qmMacroFile::Ask(const wxString& text, const wxString& caption, long style) {
  if (MessageHookRef()) return MessageHookRef()(text, caption, style);
  return (style & wxYES_NO) ? wxNO : wxOK;
}

wxString qmMacroFile::Choose(bool save, const wxString& title) {
  if (!ChooserHookRef()) return wxString();
  wxString folder;
  if (const qmConfig* c = qmConfig::Instance()) folder = c->macroDirectory;
  if (!folder.empty() && !wxFileName::DirExists(folder)) folder.clear();
  return ChooserHookRef()(save, title, folder);
}

void qmMacroFile::TellSaved() {
  if (SavedNoticeRef()) SavedNoticeRef()();
}

qmMacroFile::qmMacroFile() = default;

qmMacroFile::~qmMacroFile() {
  DestroyAll();
  for (Macro* m : osMacroData) {
    m->DestroyCommands();
    delete m;
  }
}

qmMacroFile* qmMacroFile::GetInstance(int kind, bool useStartupFile, qmMacroFile* existing, bool usePath,
                                      wxString path) {
  if (kind == 1 || kind == 3) return existing ? existing : new qmMacroBinFile();
  if (kind != 0) return nullptr;
  if (!usePath) {
    if (useStartupFile) {
      const qmConfig* c = qmConfig::Instance();
      path = c ? c->macroAutoLoadFile : wxString();
    } else {
      path = Choose(false, _("Select a Macro"));
    }
  }
  path.Trim(true).Trim(false);
  if (path.empty()) return nullptr;
  if (wxFileName::FileExists(path)) {
    qmMacroFile* store = existing ? existing : new qmMacroBinFile();
    store->macroFile = path;
    return store;
  }
  Ask(_("Error Reading Macro File ") + path, "Error!", wxOK | wxICON_ERROR);
  return existing;
}

void qmMacroFile::SetMacroData(const std::vector<Macro*>& data) {
  for (Macro* m : macroData) {
    if (std::find(data.begin(), data.end(), m) == data.end()) {
      m->DestroyCommands();
      delete m;
    }
  }
  macroData = data;
}

void qmMacroFile::DestroyAll() {
  for (Macro* m : macroData) {
    m->DestroyCommands();
    delete m;
  }
  macroData.clear();
}

void qmMacroFile::DeleteAllMacros() {
  wxKeyTab* keyTable = Table();
  if (keyTable)
    for (size_t i = 0; i < macroHotKeys.size(); ++i) {
      _wxKeyPress first, second;
      qmMacroKeyWordToPress(macroHotKeys[i], first);
      qmMacroKeyWordToPress(i < macroChords.size() ? macroChords[i] : 0, second);
      if (first.key == 0) continue;
      if (_wxKeyCommand* bound = keyTable->ShortCutByKey(&first, &second)) keyTable->RemoveKeyCommandExact(bound);
    }
  macroNames.clear();
  osMacroNames.clear();
  macroHotKeys.clear();
  macroChords.clear();
  macroFlags.clear();
  macroTags.clear();
  osMacroTags.clear();
  currentTag = 0;
  DestroyAll();
}

void qmMacroFile::LoadHotKeys(wxKeyTab* table) {
  if (!table) return;
  for (size_t i = 0; i < macroHotKeys.size(); ++i) {
    if (macroHotKeys[i] == 0) continue;
    _wxKeyCommand command;
    qmMacroKeyWordToPress(macroHotKeys[i], command.first);
    qmMacroKeyWordToPress(i < macroChords.size() ? macroChords[i] : 0, command.second);
    command.id = kMacroHotKeyIdBase + int(i);
    table->AddKeyCommand(command, true);
  }
}

void qmMacroFile::RemoveHotKey(wxKeyTab* table, int i) {
  if (i < 0 || size_t(i) >= macroHotKeys.size()) return;
  _wxKeyPress first, second;
  qmMacroKeyWordToPress(macroHotKeys[i], first);
  if (size_t(i) < macroChords.size()) {
    qmMacroKeyWordToPress(macroChords[i], second);
    macroChords.erase(macroChords.begin() + i);
  }
  if (table && first.key != 0)
    if (_wxKeyCommand* bound = table->ShortCutByKey(&first, &second)) table->RemoveKeyCommandExact(bound);
  macroHotKeys.erase(macroHotKeys.begin() + i);
}

int qmMacroFile::FindHotKeyInMacros(const _wxKeyCommand* command) const {
  if (!command) return -1;
  for (size_t i = 0; i < macroHotKeys.size(); ++i) {
    if (macroHotKeys[i] == 0) continue;
    _wxKeyPress first, second;
    qmMacroKeyWordToPress(macroHotKeys[i], first);
    qmMacroKeyWordToPress(i < macroChords.size() ? macroChords[i] : 0, second);
    if (first == command->first && second == command->second) return int(i);
  }
  return -1;
}

void qmMacroFile::EraseMacroHotKey(const _wxKeyCommand* command) {
  const int i = FindHotKeyInMacros(command);
  if (i < 0) return;
  macroHotKeys[i] = 0;
  if (size_t(i) < macroChords.size()) macroChords[i] = 0;
  if (size_t(i) < macroFlags.size()) macroFlags[i] = 0;
}

Macro* qmMacroFile::InitMacro(bool keep) {
  if (!keep) {
    DestroyAll();
    currentTag = 0;
  }
  return new Macro();
}

void qmMacroFile::AppendMacro(Macro* macro, const wxString& name, uint32_t hotKey, uint32_t chord, uint32_t flags) {
  macroData.push_back(macro);
  macroNames.Add(name);
  macroTags.push_back(macro->tag);
  macroHotKeys.push_back(hotKey);
  macroChords.push_back(chord);
  macroFlags.push_back(flags);
  currentTag = uint32_t(macro->tag);
}

int qmMacroFile::IndexOfName(const wxString& name) const {
  for (size_t i = 0; i < macroNames.size(); ++i)
    if (macroNames[i] == name) return int(i);
  return -1;
}

bool qmMacroBinFile::MacroLoad(wxString path, bool secondSet, bool, bool append) {
  if (path.empty()) return false;
  std::string bytes;
  while (!ReadWholeFile(path, bytes)) {
    if (Ask(_("Error Reading Macro File ") + path + _(". \n Retry?"), "Quillmark", wxYES_NO | wxICON_ERROR) != wxYES)
      return false;
  }
  const uint32_t base = append ? currentTag + 1 : 0;
  Reader r{bytes};
  LoadState s;
  std::vector<ReadMacro> read;
  wxKeyTab* keyTable = Table();

  auto begin = [&](bool first) -> bool {
    ReadMacro m;
    m.macro = std::make_unique<Macro>();
    if (first && bytes.size() >= sizeof kHeaderless && std::memcmp(bytes.data(), kHeaderless, sizeof kHeaderless) == 0) {
      r.pos = sizeof kHeaderless;
      s.a = s.b = false;
      s.headerless = true;
      s.version = 'x';
      m.headerless = true;
      m.name = path;
      m.macro->tag = int32_t(base + 1);
    } else {
      if (!ReadHeader(r, *m.macro, s, first, m.name)) return false;
      m.macro->tag = int32_t(m.macro->StoredNumber() + base);
    }
    read.push_back(std::move(m));
    return true;
  };

  if (!begin(true)) {
    Ask(_("Invalid Macro File"), _("Macro Load"), wxOK | wxICON_WARNING);
    return false;
  }
  while (!r.AtEnd()) {
    const int b = static_cast<unsigned char>(r.bytes[r.pos++]);
    if (b == 0x20 || b == 0x72) continue;
    if (PayloadOf(b) == kEnds) {
      if (!begin(false)) {
        Ask(_("Macro Error"), _("Macro Load"), wxOK | wxICON_WARNING);
        for (ReadMacro& m : read) m.macro->DestroyCommands();
        return false;
      }
      continue;
    }
    Macro& m = *read.back().macro;
    EvtData* e = qmNewMacroCommand(uint8_t(b));
    ReadPayload(r, b, *e, m.commands.empty() ? nullptr : m.commands.back(), s, base);
    m.commands.push_back(e);
  }

  // The whole file read: it joins the store.
  if (!append) {
    DestroyAll();
    macroNames.clear();
    macroTags.clear();
    macroHotKeys.clear();
    macroChords.clear();
    macroFlags.clear();
    currentTag = 0;
  }
  for (ReadMacro& m : read) {
    Macro* macro = m.macro.release();
    const bool bare = m.headerless;
    if (secondSet) {
      osMacroData.push_back(macro);
      osMacroNames.Add(m.name);
      osMacroTags.push_back(macro->tag);
      osCurrentTag = macro->tag;
      continue;
    }
    AppendMacro(macro, m.name, bare ? 0 : macro->HotKey(), bare ? 0 : macro->Chord(), bare ? 0 : macro->Flags());
    if (!bare && macro->HotKey() != 0 && keyTable) {
      _wxKeyCommand command;
      qmMacroKeyWordToPress(macro->HotKey(), command.first);
      qmMacroKeyWordToPress(macro->Chord(), command.second);
      if (_wxKeyCommand* old = keyTable->ShortCutByKey(&command.first, &command.second))
        keyTable->RemoveKeyCommandExact(old);
      command.id = kMacroHotKeyIdBase + int(macroData.size() - 1);
      keyTable->AddKeyCommand(command, true);
    }
  }
  return true;
}

std::string qmMacroFileBytes(const std::vector<Macro*>& macros, const wxArrayString& names,
                             const std::vector<uint32_t>& hotKeys, const std::vector<uint32_t>& chords,
                             const std::vector<uint32_t>& flags) {
  std::string out;
  for (size_t i = 0; i < macros.size(); ++i) {
    Macro& m = *macros[i];
    std::memset(m.header + 12, 0, kMacroNameBytes);
    if (i < names.size()) {
      const std::string name = FittedName(names[i]);
      std::memcpy(m.header + 12, name.data(), name.size());
    }
    if (i < hotKeys.size()) m.SetHotKey(hotKeys[i]);
    if (i < chords.size()) m.SetChord(chords[i]);
    if (i < flags.size()) m.SetFlags(flags[i]);
    std::memcpy(m.header, kSignature, sizeof kSignature);
    m.header[10] = 'y';
    m.header[11] = 0;
    m.header[30] = uint8_t(m.tag);
    m.header[31] = uint8_t(m.tag >> 8);
    out.append(reinterpret_cast<const char*>(m.header), kMacroHeaderSize);
    for (const EvtData* e : m.commands) {
      out += ' ';
      out += char(e->byteArg);
      WritePayload(out, *e);
    }
    if (i + 1 < macros.size()) out.append(" \0", 2);
  }
  return out;
}

bool qmMacroBinFile::MacroSaveToFile(wxString path) {
  const std::string bytes = qmMacroFileBytes(macroData, macroNames, macroHotKeys, macroChords, macroFlags);
  wxFFile f;
  for (;;) {
    {
      wxLogNull quiet;
      if (f.Open(path, "wb")) break;
    }
    if (Ask(_("Error Opening File: ") + path + _("Retry?"), _("Macro Save"), wxYES_NO) != wxYES) return false;
  }
  const bool written = f.Write(bytes.data(), bytes.size()) == bytes.size();
  const bool closed = f.Close();
  if (!written || !closed) return false;
  TellSaved();
  return true;
}

bool qmMacroBinFile::MacroSave() {
  wxString path = Choose(true, _("Save Macro"));
  if (path.empty()) return false;
  if (wxFileName(path).GetExt().empty()) path += ".mac";
  if (!MacroSaveToFile(path)) return false;
  macroFile = path;
  return true;
}
