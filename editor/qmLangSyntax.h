// The language table: every language read from the user's word files (".qmw"), asked by
// language index by everything that highlights, comments, matches braces, indents, folds or
// lists functions. Indices and the pointers the queries return are valid until the next load.
#pragma once
#include <cstdint>
#include <cwchar>
#include <functional>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "Color.h"
#include "FindReplace/qmFindTypes.h"
#include "textctrl/qmCommentStruct.h"

namespace korThemes {
class Theme;
}
class qmWordFileStore;

// One colour group as the Preferences dialog edits it, and the 25 groups of a language.
struct qmConfigColors {
  std::wstring name;
  korThemes::Color fg;
  korThemes::Color bg;
  bool autoBack = true;
  long long fontStyle = 0;
  bool valid = false;  // false for the entries above the language's last group
};
using qmConfigColorArray = std::array<qmConfigColors, 25>;

// Fixed facts of the language types 0 to 31.
struct qmLangTypeInfo {
  const char* marker;          // word-file marker, null for type 0
  bool htmlFamily;             // keywords bucketed after "<" / "</", "word=" look-ups
  bool multiLineStringsOff;    // multi-line strings off unless the word file says otherwise
  const wchar_t* openBraces;   // default brace, fold and indent lists (quoted strings), "" none
  const wchar_t* closeBraces;
  const wchar_t* openFolds;
  const wchar_t* closeFolds;
  const wchar_t* indents;
  const wchar_t* unindents;
};

class qmLangSyntax {
 public:
  static constexpr int kTypes = 32;
  static constexpr int kColorGroups = 25;
  static constexpr int kMaxLists = 20;
  static constexpr int kNameMax = 25;
  static constexpr int kCommentCharsMax = 27;
  static constexpr int kFunctionStringMax = 299;
  static constexpr size_t kFileReadMax = 528000;
  static constexpr size_t kLineMax = 4096;
  static constexpr size_t kLastLineStart = kFileReadMax - kLineMax;  // 523,904

  struct qmColorGroup {
    bool excluded = false;
    int32_t styleIndex = -1;
    std::wstring name;
    long long lineOffset = -1;
    std::map<wchar_t, std::wstring> buckets;       // " entry entry " + NUL per first character
    std::map<wchar_t, std::wstring> lowerBuckets;  // the same lower-cased (case-insensitive languages)
    korThemes::Color fg;
    korThemes::Color bg;
    bool autoBack = true;
    long long fontStyle = 0;
  };

  // The keywords of a language's lists by bucket character and text ("c" + "case"), each with
  // the first group whose bucket holds it: one probe of an open hash table instead of a search
  // of every list.
  class KeywordIndex {
   public:
    // Adds a text unless it is there already (the first group added wins).
    void Add(wchar_t bucket, const std::wstring& text, int32_t group);
    // Whether some list holds prefixes ("**" entries), which the look-up reads apart.
    bool prefixes = false;
    // The group of text s[0, n) in the bucket of character `bucket`, 0 when it is no keyword.
    int32_t Find(wchar_t bucket, const wchar_t* s, size_t n) const {
      // Most words are no keyword: the lengths of each bucket's texts turn most away unhashed.
      if (slots.empty() || (bucket < 256 && n < 64 && !((lengths[bucket] >> n) & 1))) return 0;
      const uint32_t h = Hash(bucket, s, n);
      for (size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.group == 0) return 0;
        if (slot.hash == h && slot.length == n && slot.bucket == bucket &&
            std::wmemcmp(pool.data() + slot.offset, s, n) == 0)
          return slot.group;
      }
    }

   private:
    struct Slot {
      uint32_t hash = 0, offset = 0, length = 0;
      wchar_t bucket = 0;
      int32_t group = 0;  // 0: empty
    };
    // Two characters a step.
    static uint32_t Hash(wchar_t bucket, const wchar_t* s, size_t n) {
      uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(bucket)) << 32 | n) * 0x9E3779B97F4A7C15ull;
      size_t i = 0;
      for (; i + 2 <= n; i += 2)
        h = (h ^ (static_cast<uint32_t>(s[i]) | static_cast<uint64_t>(static_cast<uint32_t>(s[i + 1])) << 32)) *
            0x9E3779B97F4A7C15ull;
      if (i < n) h = (h ^ static_cast<uint32_t>(s[i])) * 0x9E3779B97F4A7C15ull;
      return static_cast<uint32_t>(h >> 32);
    }
    void Grow();
    std::wstring pool;  // the texts one after another
    std::vector<Slot> slots;
    size_t mask = 0, used = 0;
    uint64_t lengths[256] = {};  // bit n: a text of n characters (n < 64) in the bucket
  };

  struct qmWordfile {
    std::wstring name;
    std::wstring path;
    long long sizeRead = 0;
    long long modifiedNs = 0;  // modification time of the file when it was read
    long long sectionStart = -1;
    int32_t mlsDisabled = 0;
    bool nest = false;
    bool groupsExcluded = false;
    bool spell = false;
    wchar_t extensions[100] = {};
    wchar_t fileNames[128] = {};
    wchar_t blockOn[20] = {};
    wchar_t blockOnAlt[20] = {};
    wchar_t blockOff[20] = {};
    wchar_t blockOffAlt[20] = {};
    int32_t blockLen[4] = {};  // open, alternate open, close, alternate close
    wchar_t lineComment[6] = {};
    wchar_t lineCommentAlt[6] = {};
    bool preceding[256];
    bool precedingAlt[256];
    int32_t validColumns[10] = {};
    int32_t validColumnsAlt[10] = {};
    wchar_t commentChars[kCommentCharsMax] = {};
    long long commentCharCount = 0;
    int32_t strings = 1;
    wchar_t quote1 = L'\'';
    wchar_t quote2 = L'"';
    wchar_t escape = 0;
    wchar_t literalPrefix = 0;
    bool colorQuotes[2] = {};
    int32_t quoteGroups[2] = {};
    std::wstring delimiters;
    wchar_t markerStart[5] = {};
    wchar_t markerStop[5] = {};
    bool caseSensitive = true;
    std::wstring openCommentFold, closeCommentFold;
    std::wstring functionStrings[6];
    std::wstring memberString, variableString;
    std::wstring indents, unindents, ignoreSOL, indentSOL;
    std::wstring openBraces, closeBraces, openFolds, closeFolds, ignoreFolds;
    int32_t listCount = 0;
    qmColorGroup groups[kColorGroups];
    std::shared_ptr<const KeywordIndex> keywordIndex;  // built when the language is read
    std::vector<qmFunctionGroup> functionGroups;

    qmWordfile();
  };

  // The whole table; a load builds a new one aside and swaps it in.
  struct Table {
    std::vector<qmWordfile> wfInfo;
    std::vector<int32_t> syntaxLangType;
    int32_t lang2FileType[kTypes];
    uint32_t multiLangSyntax[kTypes];
    Table();
  };

  qmLangSyntax() = default;
  ~qmLangSyntax() = default;

  // Live table, read on the main thread and by the code-folding worker.
  static std::vector<qmWordfile> wfInfo;
  static uint32_t numLanguages;
  static std::vector<int32_t> syntaxLangType;
  static int32_t lang2FileType[kTypes];
  static uint32_t multiLangSyntax[kTypes];
  static bool cfgDisableMLString;

  static const qmLangTypeInfo langTypes[kTypes];

  // Set-up. ClassInit also makes this table the text control's word-file store.
  static void ClassInit();
  // The table as the text control's word-file store.
  static qmWordFileStore& Store();
  static void CfgUpdate();
  static bool ClearWordfileInfo(qmWordfile& record);
  static bool ResetSyntaxHighlighting();
  static void LoadWordFiles(const wxString& directory);
  // A word file of the directory whose bytes are known but which is not under its name yet (a
  // first start's built-in file, still being flushed): its path, bytes and the modification
  // time the file will have.
  struct FileBytes {
    wxString path;
    const char* data = nullptr;
    size_t size = 0;
    long long modifiedNs = 0;
  };
  // The same with such files (in the directory, in any order): each is read as if the directory
  // listed it, from its bytes, unless the directory holds a file of that name, which is read.
  static void LoadWordFiles(const wxString& directory, const std::vector<FileBytes>& unplaced);
  // Reads one file and appends its languages to the live table.
  static bool LoadWordFile(const wxString& path);
  // Reads one file into `table`; false for an empty path, a missing, unreadable or empty file.
  static bool LoadWordFile(Table& table, const wxString& path);
  // The same from a file's known bytes, as if they had been read from it.
  static bool LoadWordFile(Table& table, const FileBytes& file);
  // Parses `bytes` (the file's first bytes, a NUL after them) into `table`.
  static bool ReadWordFile(Table& table, const wxString& path, const std::vector<char>& bytes,
                           long long modifiedNs);

  // Reader helpers. ReadLine reads the next line of `text` (`size` bytes, a NUL ends it too)
  // into `line` (at least kLineMax + 1 characters), advancing `offset`; -1 at the end.
  static long long ReadLine(const char* text, size_t size, wchar_t* line, long long& offset);
  static void ParseCommentChars(const wchar_t* list, bool* table);
  static void ParseValidColumns(const wchar_t* list, int32_t* ranges);
  static bool ProcessFunctionGroupLine(std::vector<qmFunctionGroup>& groups, const wchar_t* line,
                                       std::vector<wxString>& openNames);
  static qmFunctionGroup* GetCurrentGroup(const std::vector<wxString>& path,
                                          std::vector<qmFunctionGroup>& groups);

  // Where "Error loading word file: <path>" goes (a message box in the program). Null: the log.
  using ErrorReporter = std::function<void(const wxString& message)>;
  static void SetErrorReporter(ErrorReporter reporter);
  // Called on the main thread right before a loaded table replaces the live one: stops every
  // worker reading the table and waits for it.
  static void SetBeforeSwapHook(std::function<void()> hook);
  // Another worker joins the reload: `before` runs on the main thread before the swap (it stops
  // the worker's reading and waits for it), `after` once the new table is in place. Returns the
  // id that RemoveSwapHooks takes; both may be called from any thread.
  static int AddSwapHooks(std::function<void()> before, std::function<void()> after);
  static void RemoveSwapHooks(int id);

  // Queries; an invalid index gets the fixed answer of each.
  static bool IsSyntaxFileType(long long lang) { return Valid(lang); }
  static bool IsCaseSensitive(long long lang);
  static bool IsInHTMLFamily(long long lang);
  static bool IsHTML(long long lang);
  static bool IsLaTex(long long lang);
  static long long GetSyntaxLangType(long long lang);
  static wxString GetLanguageName(long long lang);
  static wxString GetLangFileName(long long lang);
  static long long LangToFileType(const wxString& name);
  static const wchar_t* GetCommentString(long long lang);
  static void GetCommentString(long long lang, const wchar_t** open, long long* openLen, const wchar_t** close,
                               long long* closeLen, const wchar_t** openAlt, long long* openAltLen,
                               const wchar_t** closeAlt, long long* closeAltLen);
  static bool PreLoadCommentStruct(long long lang, qmCommentStruct& cs);
  static const wchar_t* GetOpenCmntFoldString(long long lang);
  static const wchar_t* GetCloseCmntFoldString(long long lang);
  static const wchar_t* GetDelimiters(long long lang);
  static const wchar_t* GetMarkerStartChars(long long lang);
  static const wchar_t* GetMarkerStopChars(long long lang);
  static const wchar_t* GetFunctionString(int number, long long lang);
  static const wchar_t* GetMemberFindString(long long type);
  static const wchar_t* GetVariableFindString(long long type);
  static bool GetFunctionGroups(long long lang, std::vector<qmFunctionGroup>& groups);
  // Whether the language has function groups (GetFunctionGroups would give some), without a copy.
  static bool HasFunctionGroups(long long lang);
  static bool SpellOnTheFlyEnabled(long long lang);
  static bool MultiLineStringEnabled(long long lang);
  static bool NestComments(long long lang);
  static bool KeywordsExcluded(long long lang);
  static bool ExcludeKeywords(long long lang, long long group);
  static bool ColorQuotes(int number, long long lang);
  static long long QuoteColors(int number, long long lang);
  static const wchar_t* GetBlacklistChars(long long lang);
  static long long GetBlackListCharCount(long long lang);
  static const wchar_t* GetWordStringArray(long long lang, long long group, wchar_t ch, bool lowerCase);
  static bool GetConfigNextBrace(long long lang, int n, wchar_t* open, wchar_t* close);
  static bool GetConfigNextIndent(long long lang, int n, wchar_t* out, bool open, int kind);

  // Colours of the colour groups (0 normal text ... 4 numbers, 5 + k - 1 keyword list k).
  static long long GetTotalSyntaxColorCount(long long lang);
  static korThemes::Color GetDefaultColor(long long group);
  static wxString GetDefaultColorName(long long group);
  static korThemes::Color GetFgColor(const korThemes::Theme* theme, long long lang, long long group);
  static korThemes::Color GetBgColor(const korThemes::Theme* theme, long long lang, long long group);
  static unsigned GetFontStyle(const korThemes::Theme* theme, long long lang, long long group);
  static bool WordMatch(const korThemes::Theme* theme, const wchar_t* word, long long length, long long lang,
                        korThemes::Color* fg, korThemes::Color* bg, unsigned* style);
  // The keyword as the word file spells it (inside the bucket text), found whatever the case of
  // the word; case-sensitive languages only, else null.
  static const wchar_t* WordMatchandReturn(const wchar_t* word, long long length, long long lang);
  // The 0-based keyword list of the word, found as above, or -1.
  static long long WordMatchStyle(const wchar_t* word, long long length, long long lang);
  // Keyword texts for completion: the buckets of the prefix's first character in both cases,
  // or every bucket without a prefix; one NUL when there are none.
  static bool FindWords(long long lang, const wxString& prefix, std::wstring& list);
  static wxString GetSyntaxColorName(long long lang, long long group);
  static long long GetStyleIndex(long long lang, long long group);
  static bool AutoColorBack(long long lang, long long group);

  // Language of a file from its name, extension, "#!" line or a catch-all language; -1 none.
  static long long GetSyntaxFileType(const wxString& path);
  static const wchar_t* const szLangFileExt[kTypes];

  // Colours as the Preferences dialog edits them, and their way back into the word files.
  static bool GetConfigSyntax(std::vector<qmConfigColorArray>& list);
  static bool UpdateSyntaxColors(const std::vector<qmConfigColorArray>& list);
  static bool SaveSyntaxColors(long long lang, long long group);
  static bool WriteWordfileColors(long long lang, long long group, const wxString& line);
  // The colour line of a group as the writer puts it into the word file ("" removes it).
  static wxString ColorLine(long long lang, long long group);
  // Modification time of an open file in nanoseconds, 0 when it cannot be asked.
  static long long FileModifiedNs(int fd);
  // Default background of the groups: the system's window colour, set by the program at start.
  static korThemes::Color windowColour;

  static bool Valid(long long lang) { return lang >= 0 && static_cast<unsigned long long>(lang) < numLanguages; }
  static bool TypeInHTMLFamily(long long type) { return type >= 0 && type < kTypes && langTypes[type].htmlFamily; }
};
