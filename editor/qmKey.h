// The key table: key bindings (one key or a two-key chord) to command ids, the chord
// processor, and the key-map files (".qmk") that store a table as raw 20-byte records.
#pragma once
#include <wx/buffer.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class wxAcceleratorTable;
class wxKeyEvent;
class wxWindow;

// One key press: four modifier bytes (0 or 1) and a key code. The Control byte is the Control
// key ("XCtrl" in accelerator texts); the Command byte is the key that key texts call "Cmd".
// On this platform the two are one key: a binding with either byte set answers to Control.
struct _wxKeyPress {
  uint8_t alt = 0;
  uint8_t control = 0;
  uint8_t shift = 0;
  uint8_t command = 0;
  int32_t key = 0;

  // The name a key code is shown by in key texts ("F5", "LEFT ARROW", "Num 7"; other codes
  // stand for their own character, 0 for nothing).
  static wxString KeyCodeToStr(int code);
  // The key's text with translated modifier words ("Ctrl + ", "Cmd + ", "Alt + ", "Shift + ")
  // before its name; empty for the empty key.
  wxString KeyPressToStr() const;

  bool operator==(const _wxKeyPress& o) const {
    return alt == o.alt && control == o.control && shift == o.shift && command == o.command &&
           key == o.key;
  }
  bool operator!=(const _wxKeyPress& o) const { return !(*this == o); }
};

// One binding: the first key, the second key of a chord (key 0: none) and the command id.
struct _wxKeyCommand {
  _wxKeyPress first;
  _wxKeyPress second;
  int32_t id = 0;

  // Equal keys; the command id is not part of the key.
  bool SameKeys(const _wxKeyCommand& o) const { return first == o.first && second == o.second; }
};

// Size of one record in a key-map file.
constexpr size_t QM_KEY_RECORD_SIZE = 20;

// The record bytes of a binding (multi-byte fields little-endian) and back.
void qmKeyCommandToBytes(const _wxKeyCommand& cmd, unsigned char out[QM_KEY_RECORD_SIZE]);
_wxKeyCommand qmKeyCommandFromBytes(const unsigned char in[QM_KEY_RECORD_SIZE]);

// Fills a binding from a key text ("Ctrl+S", "Ctrl+X,Ctrl+C"): the first key from the whole
// text, the second from the text after the first comma. False when no first key was read.
bool qmKeyCommandFromText(const wxString& text, int id, _wxKeyCommand& out);
// On this platform the Control and Command keys are one key: a binding with either set answers
// to a press with either set (and two bindings made with either are the same key).
bool qmKeyPressesMatch(const _wxKeyPress& bound, const _wxKeyPress& pressed);

// One accelerator made from a single-key binding; flags are qmAccelFlags (qmfunc.h).
struct qmAccelEntry {
  int flags = 0;
  int key = 0;
  int id = 0;
};

// The window that key commands go to, as the chord processor sees it.
class qmKeyCommandTarget {
 public:
  virtual ~qmKeyCommandTarget() = default;
  // The window behind the target (to tell whether a chord goes on in the same window).
  virtual const void* Identity() const = 0;
  // False once the window is gone.
  virtual bool IsAlive() const = 0;
  // Asks the window's update handlers whether the command is enabled.
  virtual bool IsCommandEnabled(int id) = 0;
  // Runs the command through the window's event handler.
  virtual void RunCommand(int id) = 0;
};

// A key press as the chord processor reads it from a key event.
struct qmKeyInput {
  bool keyDown = true;
  bool fromTextField = false;  // a text field or a combo box had the key
  int keyCode = 0;
  bool alt = false;
  bool control = false;
  bool shift = false;
  bool command = false;
};

// Runs the single-key command of a chord's first key when no second key follows in time.
class wxKeyTimer : public wxTimer {
 public:
  wxKeyTimer() : wxTimer() {}
  void Stop() override;
  void Notify() override;

  bool expired = false;
  std::shared_ptr<qmKeyCommandTarget> target;
  int pendingId = 0;
};

class wxKeyTab {
 public:
  wxKeyTab();
  ~wxKeyTab();
  wxKeyTab(const wxKeyTab& other);
  wxKeyTab& operator=(const wxKeyTab& other);

  // Adds a binding; an existing binding of the same keys takes the new id only with `replace`.
  bool AddKeyCommand(const _wxKeyCommand& cmd, bool replace);
  // Removes every binding matching the pattern (a zero id, first key or second key matches any).
  bool RemoveKeyCommand(const _wxKeyCommand& pattern);
  // Removes the binding at that address.
  bool RemoveKeyCommandExact(const _wxKeyCommand* entry);
  // The first binding of a command; with a list, every binding of it, in table order.
  _wxKeyCommand* ShortCut(int id, std::vector<_wxKeyCommand*>* all = nullptr);
  // The first binding with those keys (any second key when `second` is null).
  _wxKeyCommand* ShortCutByKey(const _wxKeyPress* first, const _wxKeyPress* second = nullptr);

  bool InitGetTableItems();
  bool GetNextTableItem(_wxKeyCommand*& entry);

  // The accelerators of the single-key bindings, in table order; returns how many.
  size_t GetAcceleratorEntries(std::vector<qmAccelEntry>& out);
  // Replaces `table` with the accelerators of the single-key bindings; leaves it when there are
  // none. (Defined with the windowed code.)
  void GetAcceleratorTable(wxAcceleratorTable& table);

  // True when the application's key table binds the keys of the two key texts.
  bool FindCurrentAssignment(const wxString& firstKey, const wxString& secondKey);
  // The table that FindCurrentAssignment consults; null means the table asked.
  static void SetApplicationTable(wxKeyTab* table);
  // The application's key table; null before the application registered one.
  static wxKeyTab* ApplicationTable();

  // Replaces the table with the records of a key-map file image; returns how many.
  size_t LoadTable(const wxMemoryBuffer& buffer);
  // Writes every record into the buffer's storage (the data length is left to the caller);
  // returns how many, 0 when the storage could not grow.
  size_t SaveTable(wxMemoryBuffer& buffer);

  int GetDelay() const { return m_delay; }
  void SetDelay(int milliseconds) { m_delay = milliseconds; }
  size_t GetCount() const { return m_entries.size(); }

  void RemoveAll();

  // The chord processor: true when the key press was consumed.
  bool ProcessKey(const qmKeyInput& input, std::shared_ptr<qmKeyCommandTarget> target);
  // The same for a toolkit key event, aimed at `window` or the event's window. (Defined with
  // the windowed code.)
  bool Process(wxKeyEvent& event, wxWindow* window = nullptr);

  // Monotonic clock in milliseconds used for the chord delay (replaceable for tests).
  void SetClock(std::function<int64_t()> clock);

 private:
  void StopTimer();
  void ClearEntries();

  std::list<_wxKeyCommand>::iterator m_cursor;
  const void* m_chordWindow = nullptr;
  std::vector<_wxKeyCommand*> m_candidates;
  std::list<_wxKeyCommand> m_entries;
  std::unique_ptr<wxKeyTimer> m_timer;  // made when a chord first needs it
  _wxKeyPress m_lastKey;
  int64_t m_chordStart = 0;
  int m_delay = 500;
  std::function<int64_t()> m_clock;
};

// ---- Key-map files ------------------------------------------------------------------------

// Key maps, numbered as everywhere in the editor.
enum qmKeyMap { QM_KEYMAP_GNOME = 0, QM_KEYMAP_KDE, QM_KEYMAP_WINDOWS, QM_KEYMAP_EMACS, QM_KEYMAP_MAC };

// The key-map file of a key map: configDir (with its trailing separator) + "Quillmark" + the
// key map's suffix + ".qmk".
wxString GetKeymapFilename(const wxString& configDir, int keymap);

// Reads a whole file into the buffer; false when it cannot be opened or read.
bool wxLoadMemBuf(const wchar_t* path, wxMemoryBuffer& buffer);
// Writes the buffer's data to a file through a temporary file in the same folder that is
// renamed over the old one; a failed write leaves the old file as it was.
bool wxSaveMemBuf(const wchar_t* path, wxMemoryBuffer& buffer, bool overwrite);

// Fills `table` from the key map's file or, when there is none or `defaultsOnly`, from the
// default keys of the key map. False when the file cannot be read (the table is then left as
// it was) or when the defaults bind nothing. After every successful load the loaded hook runs
// with the table.
bool LoadKeyTable(wxKeyTab* table, bool defaultsOnly, int keymap, const wxString& configDir);

// The function that LoadKeyTable calls after a successful load: the main window sets it while
// it exists, to rebuild its accelerators from the table, and clears it (null) when it goes.
void SetKeyTableLoadedHook(std::function<void(wxKeyTab& table)> hook);
// Writes `table` to the key map's file. A failed write leaves the old file and the table.
// Without a table the key map's file is deleted (its defaults apply again); false when there
// was none or it could not be deleted.
bool SaveKeyTable(wxKeyTab* table, int keymap, const wxString& configDir);
