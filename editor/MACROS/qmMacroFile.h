// The macro store and its binary macro files (".mac").
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "macro.h"

class wxKeyTab;
struct _wxKeyCommand;

// Command ids under which the store binds the macros' hot keys: this plus the macro's index.
constexpr int kMacroHotKeyIdBase = 40000;

class qmMacroFile {
 public:
  qmMacroFile();
  // Destroys the macros the store holds and their command records.
  virtual ~qmMacroFile();
  qmMacroFile(const qmMacroFile&) = delete;
  qmMacroFile& operator=(const qmMacroFile&) = delete;

  // What the store asks of the user: a message (wxOK or wxYES_NO with an icon; returns wxOK,
  // wxYES or wxNO), and a file chooser (open or save; an empty path when cancelled). Without
  // them messages answer wxOK or wxNO and no file is chosen.
  typedef std::function<int(const wxString& text, const wxString& caption, long style)> MessageHook;
  typedef std::function<wxString(bool save, const wxString& title, const wxString& folder)> ChooserHook;
  static void SetMessageHook(MessageHook hook);
  static void SetChooserHook(ChooserHook hook);
  // The key table hot keys are bound into (null: the application's) and what is told when a write completes.
  static void SetKeyTable(wxKeyTab* table);
  static void SetSavedNotice(std::function<void()> notice);

  // Kind 1 or 3: `existing` or a new store. Kind 0: the store for a chosen, given or start-up
  // file, which must exist (nothing is read yet). Null for other kinds, a cancelled choice or
  // a missing file (the last says so and returns `existing`).
  static qmMacroFile* GetInstance(int kind, bool useStartupFile, qmMacroFile* existing, bool usePath,
                                  wxString path);

  virtual bool MacroLoad(wxString path, bool secondSet, bool unused, bool append) = 0;
  virtual bool MacroSave() = 0;
  virtual bool MacroSaveToFile(wxString path) = 0;

  wxString GetMacroFile() const { return macroFile; }
  void SetMacroFile(const wxString& path) { macroFile = path; }
  wxArrayString GetMacroList(bool secondSet = false) const { return secondSet ? osMacroNames : macroNames; }
  void SetMacroList(const wxArrayString& names) { macroNames = names; }
  std::vector<Macro*> GetMacroData(bool secondSet = false) const { return secondSet ? osMacroData : macroData; }
  // Replaces the macro list; macros no longer in it are destroyed.
  void SetMacroData(const std::vector<Macro*>& data);
  // Destroys every macro and empties the list.
  void DestroyAll();
  uint32_t GetCurrentMacroTag() const { return currentTag; }
  std::vector<uint32_t> GetMacroHotKeys() const { return macroHotKeys; }
  std::vector<uint32_t> GetMacroChords() const { return macroChords; }
  std::vector<uint32_t> GetMacroFlags() const { return macroFlags; }
  void SetMacroHotKeys(const std::vector<uint32_t>& v) { macroHotKeys = v; }
  void SetMacroChords(const std::vector<uint32_t>& v) { macroChords = v; }
  void SetMacroFlags(const std::vector<uint32_t>& v) { macroFlags = v; }
  std::vector<int> GetMacroTags() const { return macroTags; }
  void AddMacroTag(int n) { macroTags.push_back(n); }
  void AddMacroHotKey(uint32_t v) { macroHotKeys.push_back(v); }
  void AddMacroChord(uint32_t v) { macroChords.push_back(v); }
  void AddMacroFlag(uint32_t v) { macroFlags.push_back(v); }
  void EraseMacroHotKey(uint32_t i) { Erase(macroHotKeys, i); }
  void EraseMacroChord(uint32_t i) { Erase(macroChords, i); }
  void EraseMacroFlag(uint32_t i) { Erase(macroFlags, i); }
  void InsertMacroHotKey(uint32_t v, uint32_t i) { Insert(macroHotKeys, v, i); }
  void InsertMacroChord(uint32_t v, uint32_t i) { Insert(macroChords, v, i); }
  void InsertMacroFlag(uint32_t v, uint32_t i) { Insert(macroFlags, v, i); }

  // Unbinds every macro's hot key and removes every macro.
  void DeleteAllMacros();
  // Binds each macro's hot key under kMacroHotKeyIdBase + its index.
  void LoadHotKeys(wxKeyTab* table);
  void RemoveHotKey(wxKeyTab* table, int i);
  int FindHotKeyInMacros(const _wxKeyCommand* command) const;
  void EraseMacroHotKey(const _wxKeyCommand* command);

  // A new macro in no list (the store's macros emptied first unless `keep`).
  Macro* InitMacro(bool keep);
  // Appends a macro (the store owns it from then on) with its name, number and words.
  void AppendMacro(Macro* macro, const wxString& name, uint32_t hotKey, uint32_t chord, uint32_t flags);
  // The index of the first macro with that name, -1 when none.
  int IndexOfName(const wxString& name) const;

 protected:
  static int Ask(const wxString& text, const wxString& caption, long style);
  static wxString Choose(bool save, const wxString& title);
  static void TellSaved();
  static wxKeyTab* keyTable;
  // The table set, else the application's.
  static wxKeyTab* Table();

  std::vector<Macro*> macroData;
  std::vector<Macro*> osMacroData;
  uint32_t currentTag = 0;
  int32_t osCurrentTag = 0;
  wxArrayString osMacroNames;
  wxArrayString macroNames;
  wxString macroFile;
  std::vector<int> osMacroTags;
  std::vector<int> macroTags;
  std::vector<uint32_t> macroHotKeys;
  std::vector<uint32_t> macroChords;
  std::vector<uint32_t> macroFlags;

 private:
  static void Erase(std::vector<uint32_t>& v, uint32_t i) {
    if (i < v.size()) v.erase(v.begin() + i);
  }
  static void Insert(std::vector<uint32_t>& v, uint32_t value, uint32_t i) {
    if (i <= v.size()) v.insert(v.begin() + i, value);
  }
};

class qmMacroBinFile : public qmMacroFile {
 public:
  // Reads a macro file. A file that cannot be read, or whose headers do not check, says so and
  // leaves the store as it was; true when the whole file was read.
  bool MacroLoad(wxString path, bool secondSet, bool unused, bool append) override;
  bool MacroSave() override;
  bool MacroSaveToFile(wxString path) override;
};

// The bytes of the store's macros in the file form (what MacroSaveToFile writes).
std::string qmMacroFileBytes(const std::vector<Macro*>& macros, const wxArrayString& names,
                             const std::vector<uint32_t>& hotKeys, const std::vector<uint32_t>& chords,
                             const std::vector<uint32_t>& flags);
