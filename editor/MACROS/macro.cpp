#include "macro.h"

#include <cstring>

#include "EvtData.h"
#include "qmKey.h"

namespace {
const char* const colInsParams[] = {"LeadingZero", "Hex", nullptr};
const char* const findParams[] = {"AllFiles", "MatchCase", "RegExp", "Up", "Select", "MatchWord", "SelectText",
                                  "SearchInColumn", nullptr};
const char* const keyParams[] = {"BACKSPACE", "PGUP", "PGDN", "END", "HOME", "LEFT ARROW", "UP ARROW",
                                 "RIGHT ARROW", "DOWN ARROW", "DEL", "Ctrl+", nullptr};
const char* const replParams[] = {"All", "AllFiles", "SelectText", nullptr};
const char* const closeFileParams[] = {"Save", "NoSave", nullptr};
const char* const rifParams[] = {"MatchCase", "RegExp", "MatchWord", "PreserveCase", "Recursive", "Unicode",
                                 "Log", "ProjFiles", "FavFiles", "IgnoreHiddenSubDirs", nullptr};
const char* const fifParams[] = {"MatchCase", "RegExp", "MatchWord", "DisplayLinesDoNotMatch", "Recursive",
                                 "OutputWin", "Unicode", "ProjFiles", "OpenFiles", "FavFiles",
                                 "IgnoreHiddenSubDirs", "MatchFilesIfNotFound", nullptr};

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
}  // namespace

const MacroCommandDesc funcDescMacro[kMacroCommandRows] = {
#include "macroTable.inc"
};

const MacroCommandDesc* qmMacroCommandByCode(int code) {
  if (code <= 0) return nullptr;
  for (const MacroCommandDesc& row : funcDescMacro)
    if (row.code == code) return &row;
  return nullptr;
}

int qmMacroCodeByName(const wxString& name) {
  if (name.empty()) return -1;
  const wxScopedCharBuffer utf8 = name.utf8_str();
  for (const MacroCommandDesc& row : funcDescMacro) {
    if (row.name && std::strcmp(row.name, utf8.data()) == 0) return row.code;
    if (row.altName && std::strcmp(row.altName, utf8.data()) == 0) return row.code;
  }
  return -1;
}

Macro::Macro() {
  std::memset(header, 0, sizeof header);
  std::memset(legacyHeader, 0, sizeof legacyHeader);
  SetVersion('x');
}

Macro::~Macro() { commands.clear(); }

void Macro::DestroyCommands() {
  for (EvtData* r : commands) delete r;
  commands.clear();
}

uint16_t Macro::HeaderVersion() const { return uint16_t(header[10] | header[11] << 8); }
uint16_t Macro::StoredNumber() const { return uint16_t(header[30] | header[31] << 8); }
uint32_t Macro::Flags() const { return Get32(header + 32); }
uint32_t Macro::HotKey() const { return Get32(header + 36); }
uint32_t Macro::Chord() const { return Get32(header + 40); }
void Macro::SetFlags(uint32_t v) { Put32(header + 32, v); }
void Macro::SetHotKey(uint32_t v) { Put32(header + 36, v); }
void Macro::SetChord(uint32_t v) { Put32(header + 40, v); }
uint16_t Macro::Version() const { return uint16_t(legacyHeader[10] | legacyHeader[11] << 8); }
void Macro::SetVersion(uint16_t letter) {
  legacyHeader[10] = uint8_t(letter);
  legacyHeader[11] = uint8_t(letter >> 8);
}

EvtData* qmNewMacroCommand(uint8_t code) {
  auto* r = new EvtData(nullptr, nullptr);
  r->byteArg = code;
  return r;
}

EvtData* qmCopyMacroCommand(const EvtData& f) {
  EvtData* r = qmNewMacroCommand(f.byteArg);
  r->intArg = f.intArg;
  r->posArg = f.posArg;
  r->number = f.number;
  r->result = f.result;
  r->flagA = f.flagA;
  r->flagB = f.flagB;
  r->textA = f.textA;
  r->textC = f.textC;
  r->request = f.request;
  std::memcpy(r->keyOptions, f.keyOptions, sizeof r->keyOptions);
  std::memcpy(r->keyColumns, f.keyColumns, sizeof r->keyColumns);
  return r;
}

bool qmSameMacroCommand(const EvtData& a, const EvtData& b) {
  return a.byteArg == b.byteArg && a.intArg == b.intArg && a.posArg == b.posArg && a.number == b.number &&
         a.result == b.result && a.flagA == b.flagA && a.flagB == b.flagB && a.textA == b.textA &&
         a.textC == b.textC && a.request.flags == b.request.flags &&
         a.request.GetUnicodeFindString() == b.request.GetUnicodeFindString() &&
         a.request.GetUnicodeReplaceString() == b.request.GetUnicodeReplaceString() &&
         a.request.folders == b.request.folders && a.request.fileFilter == b.request.fileFilter &&
         (!a.request.HasFlag(41) ||
          (a.request.startColumn == b.request.startColumn && a.request.endColumn == b.request.endColumn)) &&
         std::memcmp(a.keyOptions, b.keyOptions, sizeof a.keyOptions) == 0 &&
         std::memcmp(a.keyColumns, b.keyColumns, sizeof a.keyColumns) == 0;
}

void qmMacroKeyWordToPress(uint32_t w, _wxKeyPress& p) {
  p.alt = (w >> 1) & 1;
  p.control = w & 1;
  p.shift = (w >> 2) & 1;
  p.command = (w >> 4) & 1;
  p.key = int32_t(w >> 8);
}

uint32_t qmMacroKeyPressToWord(const _wxKeyPress& p) {
  return (p.control ? 1u : 0u) | (p.alt ? 2u : 0u) | (p.shift ? 4u : 0u) | (p.command ? 0x10u : 0u) |
         (uint32_t(p.key) << 8);
}
