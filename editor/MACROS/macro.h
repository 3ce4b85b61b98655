// The macro record, its command records and the macro command table.
//
// A command record is an EvtData (EvtData.h) with no mutex or condition. Macros use these of
// its fields: byteArg the command code, intArg the first number, posArg the second number (read
// as a signed 64-bit value), number the third number (start -1), result the flag, flagA Shift
// and flagB Ctrl of a key, textC the text argument, textA the file-name argument, request the
// find request, keyOptions and keyColumns the four keys of the legacy record 118.
#pragma once
#include <cstdint>
#include <vector>

#include <wx/string.h>

class EvtData;

// One row of the command table: code, name, alternate name, parameter names (null-terminated).
struct MacroCommandDesc {
  int32_t code;
  const char* name;
  const char* altName;
  const char* const* params;
};

constexpr int kMacroCommandRows = 188;
extern const MacroCommandDesc funcDescMacro[kMacroCommandRows];

// The named command codes the engine itself acts on.
enum qmMacroCmd : uint8_t {
  qmMacIfFound = 4, qmMacIfNotFound = 5, qmMacEndIf = 6, qmMacIfSel = 14, qmMacIfEof = 15,
  qmMacIfCharIs = 16, qmMacLoop = 18, qmMacEndLoop = 19, qmMacIfColNum = 20, qmMacExitMacro = 21,
  qmMacExitLoop = 22, qmMacElse = 23, qmMacText = 67, qmMacFind = 70, qmMacKey = 75,
  qmMacPlayMacro = 77, qmMacReplace = 82, qmMacHexOn = 104, qmMacColumnModeOn = 108,
  qmMacColumnModeOff = 109, qmMacHexOff = 111, qmMacSave = 115, qmMacReplInFiles = 126,
  qmMacUnixReOn = 134, qmMacQuillmarkReOn = 135, qmMacIfExtIs = 142, qmMacIfNameIs = 143,
  qmMacIfColNumGt = 148, qmMacIfCharGt = 149, qmMacFindInFiles = 166, qmMacPerlReOn = 167,
};

// The row of a code (null for code 0 and codes without a row), and the code of a name or an
// alternate name (-1 when none has it); both exact and case-sensitive.
const MacroCommandDesc* qmMacroCommandByCode(int code);
int qmMacroCodeByName(const wxString& name);

// Header layout (44 bytes, little-endian numbers).
constexpr size_t kMacroHeaderSize = 44;
constexpr size_t kMacroLegacyHeaderSize = 34;
constexpr size_t kMacroNameBytes = 18;

class Macro {
 public:
  Macro();
  // Empties the command list; the owner destroys the records first (DestroyCommands).
  ~Macro();
  Macro(const Macro&) = delete;
  Macro& operator=(const Macro&) = delete;

  // Deletes every command record and empties the list.
  void DestroyCommands();

  // The header's fields.
  uint16_t HeaderVersion() const;
  uint32_t Flags() const;
  uint32_t HotKey() const;
  uint32_t Chord() const;
  uint16_t StoredNumber() const;
  void SetFlags(uint32_t v);
  void SetHotKey(uint32_t v);
  void SetChord(uint32_t v);
  // The format version letter of the macro's commands (in the legacy header).
  uint16_t Version() const;
  void SetVersion(uint16_t letter);

  uint8_t header[kMacroHeaderSize];
  uint8_t legacyHeader[kMacroLegacyHeaderSize];
  std::vector<EvtData*> commands;
  bool deleted = false;
  int32_t tag = 0;
};

// A new plain command record of a code.
EvtData* qmNewMacroCommand(uint8_t code);
// A deep copy of a command record (the fields macros use).
EvtData* qmCopyMacroCommand(const EvtData& from);
// Whether two command records carry the same macro fields.
bool qmSameMacroCommand(const EvtData& a, const EvtData& b);

// Key words: bits 8 to 31 the key, bit 0 raw Control, bit 1 Alt, bit 2 Shift, bit 4 Command.
struct _wxKeyPress;
void qmMacroKeyWordToPress(uint32_t word, _wxKeyPress& press);
uint32_t qmMacroKeyPressToWord(const _wxKeyPress& press);
