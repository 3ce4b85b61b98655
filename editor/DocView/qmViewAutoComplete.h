// The candidates of auto-complete for the partial word at the active pane's main caret: the
// keywords of the language at the caret, the lines of the file type's auto-complete file and the
// words of the document before the caret, each offered once and never the partial word itself,
// sorted in two lists (the words that start with the partial word in its exact case first, when
// asked for), and the replacement of the partial word by the picked entry.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class qmViewCore;
class qmViewHost;

struct qmAutoCompleteSettings {
  bool on = false;            // "AutoCompleteOn": typing opens the list by itself
  long long minLength = 2;    // "AutoCompleteMinLen"
  bool caseSensitive = false; // "AutoCompleteCaseSensitive": the sort order
  bool prioritySort = false;  // "AutoCompletePrioritySort"
  wchar_t caretChar = L'^';   // "Caret Char": escape of the legacy expressions
  // The configuration's values (the defaults above without one).
  static qmAutoCompleteSettings FromConfig();
};

// Where the candidates come from besides the document.
class qmAutoCompleteSources {
 public:
  virtual ~qmAutoCompleteSources() = default;
  // Keywords of the language at a file position that begin with `first` in either case,
  // separated by spaces (or zeros).
  virtual std::wstring Keywords(long long position, wchar_t first) { (void)position, (void)first; return {}; }
  // The auto-complete file of the document's file type: its path, empty for none.
  virtual wxString AutoCompleteFile() { return {}; }
  // The document's language delimiters (empty: letters, digits, underscore and characters from
  // 128 count as word characters); whether it is an HTML document.
  virtual wxString Delimiters() { return {}; }
  virtual bool IsHtml() { return false; }
  // Hex mode, a running script or macro playback: no list.
  virtual bool Blocked() { return false; }
};

class qmViewAutoComplete {
 public:
  static constexpr long long kMaxWord = 1023;
  static constexpr long long kDocumentReach = 100000;
  static constexpr int kDocumentBuffer = 20000;

  qmViewAutoComplete(qmViewCore& core, qmViewHost& host, qmAutoCompleteSources& sources)
      : core(core), host(host), sources(sources) {}

  // Collects the candidates into `list` (display order) for the character just typed or, with
  // `force` (the command), the character before the caret. False when nothing is offered.
  bool Collect(wchar_t ch, bool force, const qmAutoCompleteSettings& settings, wxArrayString& list);
  // The partial word around the main caret: its characters, its start (segment index) and length.
  long long GetAutoCompleteWord(std::vector<wchar_t>& word, long long& start);
  // Replaces the partial word by the picked entry as one edit; true.
  bool AutoCompleteReplaceWord(const wxString& word);

  // The seen set " w1 w2 ": true when the word was in it, else it is added (false; also false
  // for a length outside 1..kMaxWord).
  static bool FoundWord(std::wstring& seen, const wchar_t* word, long long length);
  // Files a word of 1..kMaxWord characters: the priority list when asked for and its first
  // prefixLength characters are the prefix exactly.
  static bool AddWord(wxArrayString& priority, wxArrayString& normal, const wchar_t* word, long long length,
                      const wchar_t* prefix, long long prefixLength, bool prioritySort);
  // Sorts both lists and appends them, priority first; true when the list is not empty.
  static bool AddWords(wxArrayString& priority, wxArrayString& normal, bool caseSensitive, wxArrayString& list);
  // The words of the document in the kDocumentReach positions before the caret that start with
  // the prefix (ignoring case), each followed by a zero, the list ended by an empty word.
  bool GetAutoCompleteSearchData(std::vector<wchar_t>& found, const wchar_t* prefix, long long prefixLength,
                                 wchar_t caretChar);
  // The decoded auto-complete file of a path, read once per process; null when missing, empty or
  // unreadable (a missing or empty file is looked for again next time).
  static const std::wstring* GetAutoCompleteFileData(const wxString& path);

 private:
  bool IsWordChar(wchar_t c, const wxString& delimiters, bool html) const;

  qmViewCore& core;
  qmViewHost& host;
  qmAutoCompleteSources& sources;
  static std::map<wxString, std::wstring> fileData;
};
