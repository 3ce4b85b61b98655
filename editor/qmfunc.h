// Command id names, key texts and small helpers shared by menus, toolbars and the key table.
#pragma once
#include <wx/string.h>

#include <cstddef>
#include <vector>

class wxMenuItem;
class wxBitmap;

// ---- Command id names -------------------------------------------------------------------

// One row of the id-name table: toolkit ids, toolkit key codes, then every command id.
struct qmIdName {
  const wchar_t* name;
  int id;
};

// The whole id-name table (constant data) and its number of rows.
const qmIdName* qmIdNameTable();
size_t qmIdNameCount();

// The name of an id: the first row with that number whose name begins with `prefix` (any row
// when the prefix is null or empty), or the id in decimal when no row matches.
wxString wxIdToStr(int id, const wchar_t* prefix);

// The number of an id name (exact, case-sensitive), or the decimal value that the text begins
// with (0 when it begins with no digits).
int wxStrToId(const wxString& name);

// A catalogue command that the toolkit knows under a standard id of its own.
struct qmNativeIdPair {
  int command;
  int native;
};
// The 18 pairs, and their number.
const qmNativeIdPair* qmNativeIdPairs();
size_t qmNativeIdPairCount();

// The toolkit's standard id of a command (wxID_COPY for ID_EDIT_COPY); any other id unchanged.
// Every event's id goes through it before the event tables see it, so handlers and update
// handlers of those commands are bound to the standard ids.
int wxReturnNativeId(int id);

// ---- Key texts ----------------------------------------------------------------------------

// Key codes of the modifier keys as they appear in key texts and key-map files. The Control
// key keeps its own code (396) in this layer even where the toolkit folds it into 308.
constexpr int QMK_SHIFT = 306;
constexpr int QMK_ALT = 307;
constexpr int QMK_COMMAND = 308;
constexpr int QMK_RAW_CONTROL = 396;

// One row of the key-name table.
struct qmKeyName {
  const wchar_t* name;
  int code;
};
const qmKeyName* qmKeyNameTable();
size_t qmKeyNameCount();

// The code of the first key name that equals `token` (as translated) ignoring case, or 0.
int str2Key(const wxString& token);

// While one lives on a thread, str2Key there reads the key names as they were translated when
// it was made, instead of translating every name of the table at each call: loading a key table
// reads a few hundred names. The interface language must not change while it lives.
class qmKeyNamesTranslatedOnce {
 public:
  qmKeyNamesTranslatedOnce();
  ~qmKeyNamesTranslatedOnce();
  qmKeyNamesTranslatedOnce(const qmKeyNamesTranslatedOnce&) = delete;
  qmKeyNamesTranslatedOnce& operator=(const qmKeyNamesTranslatedOnce&) = delete;
  // The code of the first name equal to `token` ignoring case, or 0 (str2Key's answer).
  int Find(const wxString& token) const;
  // The long name of arrow key `k` (0 right, 1 left, 2 up, 3 down) and the short name it reads
  // as, translated (wxStringToKey's words).
  const wxString& ArrowName(size_t k) const { return arrows_[k][0]; }
  const wxString& ArrowShortName(size_t k) const { return arrows_[k][1]; }

 private:
  std::vector<wxString> names_;  // by row of the key-name table
  wxString arrows_[4][2];
  const qmKeyNamesTranslatedOnce* outer_;
};

// The accelerator text of a key ("XCtrl+" is the Control key, "Ctrl+" the Command key);
// empty when the key cannot be written.
wxString wxKeyToString(bool alt, bool control, bool shift, bool command, int key);

// Reads the first key of a key text ("Ctrl+Shift+F3", "Cmd+Q", "Ctrl+X,Ctrl+C"). In a key text
// "Ctrl" is the Control key unless the text also holds "XCtrl"; "Cmd" is the Command key.
// The outputs are cleared first; true when a key was read.
bool wxStringToKey(const wchar_t* text, bool& alt, bool& control, bool& shift, bool& command,
                   int& key);

// Accelerator flags of one key, as the key table hands them to menus and accelerators.
enum qmAccelFlags {
  QM_ACCEL_ALT = 1,
  QM_ACCEL_CMD = 2,
  QM_ACCEL_SHIFT = 4,
  QM_ACCEL_RAW_CTRL = 8,
};

// Reads an accelerator text written by wxKeyToString back into flags (qmAccelFlags) and a key
// code, so that "XCtrl" reaches menus on toolkits whose own parser does not know it. Modifier
// words are matched ignoring case ("XCtrl", "RawCtrl", "Ctrl", "Cmd", "Shift", "Alt").
bool ParseAccelText(const wxString& text, int& flags, int& key);

// ---- Small helpers ------------------------------------------------------------------------

// Menu builders call these for every item; there is nothing to do on this platform.
void wxSetMenuItemMargin(wxMenuItem* item, int margin);
void wxSetMenuItemBitmaps(wxMenuItem* item, wxBitmap& normal, wxBitmap& disabled,
                          wxBitmap& checked);

// When the program was built: "Jun 12 2018, 22:04:36".
wxString GetBuildTime();

// CRC-32 update (reflected polynomial 0xEDB88320, as zlib) over `length` bytes at `data`. The
// caller supplies the seed and any final inversion; a length of 0 or less returns the seed.
unsigned wxCrc32v(unsigned seed, const wchar_t* data, int length);
// The same update over every byte of the text's characters; null or empty returns the seed.
unsigned wxCrc32str(unsigned seed, const wchar_t* text);
