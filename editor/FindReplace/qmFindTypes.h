// The find request record that every find or replace caller fills, and the compiled
// expression and function-group records it owns and copies deeply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "EncodingLookup.h"

// One node of a compiled legacy or Unix expression. A request's node array holds 2000 of them.
struct findExpStructTag {
  int32_t type = 0;         // node kind; 0 ends the expression
  int32_t tag = -1;         // tagged group (0-based), group + 100 on a lead-in UPTO, -1 none
  int32_t lastOffset = 0;   // offset from the match start of the last character taken
  int32_t firstOffset = -1; // offset of the first character a repeating node took, -1 none
  int32_t value = 0;        // CHAR: the character; UPTO: stop character; alternation: a node index
  int32_t repFlags = 0;     // UPTO: bit 0 stop lies after the group's end, bit 1 open-ended
  std::vector<unsigned char> members;   // CLASS: 1024 bytes, up to 255 32-bit entries, 0-ended
  std::vector<unsigned char> excluded;  // CLASS: the excluded characters, same layout
  uint32_t classFlags = 0;              // CLASS: character-kind bits
  // CLASS: which of the characters 0-255 it takes, when `byteSetReady` (set once compiled, for
  // classes whose answer does not depend on the locale).
  uint64_t byteSet[4] = {};
  bool byteSetReady = false;
};

enum : uint32_t { RPL_END = 0, RPL_TAG = 10, RPL_TEXT = 11 };

// One record of a compiled replace text. A request's replace array holds 60 of them.
struct replExpStructTag {
  uint32_t type = RPL_END;
  uint32_t tagIndex = 0;  // RPL_TAG: group 0..8
  int32_t length = 0;     // RPL_TEXT: characters held, 1..29
  uint32_t text[30] = {}; // RPL_TEXT: the characters, then a zero entry
};

struct qmFunctionGroupRegex {
  wxString findString;  // tag 1 names the item
  wxString blockStart;  // first character opens the item's body
  wxString blockEnd;    // first character closes it
  void Swap(qmFunctionGroupRegex& other);
};

struct qmFunctionGroup {
  wxString name;
  std::vector<wxString> excludes;
  std::vector<qmFunctionGroupRegex> regexes;
  std::vector<qmFunctionGroup> subgroups;
  void Swap(qmFunctionGroup& other);
};

// A wide text that every copy of it shares: a file's path and a group's name stand in each of
// the file's results, which run to a million in a large file, and a copy of a result then takes
// a reference instead of a copy of each. Set from a wxString and read as one; the text is
// never changed in place, so copies on several threads only read it.
class qmSharedText {
 public:
  qmSharedText() = default;
  explicit qmSharedText(const wxString& text) { *this = text; }
  // Takes a text of its own: the copies made before keep the old one.
  qmSharedText& operator=(const wxString& text);
  const wxString& str() const { return text_ ? *text_ : Empty(); }
  operator const wxString&() const { return str(); }
  bool empty() const { return !text_; }
  void swap(qmSharedText& other) noexcept { text_.swap(other.text_); }

 private:
  static const wxString& Empty();
  std::shared_ptr<const wxString> text_;  // null for the empty text
};

struct FUNCTION_GROUP_RESULT {
  qmSharedText groupName;
  wxString name;
  qmSharedText path;
  int64_t firstLine = 0;
  int64_t lastLine = 0;
  int64_t startPos = 0;
  int64_t endPos = 0;
  std::vector<FUNCTION_GROUP_RESULT> children;
  FUNCTION_GROUP_RESULT() = default;
  FUNCTION_GROUP_RESULT(const FUNCTION_GROUP_RESULT&) = default;
  FUNCTION_GROUP_RESULT& operator=(const FUNCTION_GROUP_RESULT&) = default;
  // The toolkit's strings copy even when moved: a move swaps them, so that lists of results
  // grow, sort and pass on without copying each name.
  FUNCTION_GROUP_RESULT(FUNCTION_GROUP_RESULT&& other) noexcept { Swap(other); }
  FUNCTION_GROUP_RESULT& operator=(FUNCTION_GROUP_RESULT&& other) noexcept {
    if (this != &other) {
      FUNCTION_GROUP_RESULT taken(std::move(other));
      Swap(taken);
    }
    return *this;
  }
  void Swap(FUNCTION_GROUP_RESULT& other) noexcept;
};

// The order of function-group results: by first line, then by last line.
bool fgr_line_compare(const FUNCTION_GROUP_RESULT& a, const FUNCTION_GROUP_RESULT& b);
// Sorts results stably by that order and drops each result whose first and last lines equal
// those of the result kept before it (the one found first stays).
void SortAndDropRepeatedResults(std::vector<FUNCTION_GROUP_RESULT>& results);
// Orders the results by fgr_line_compare, keeping the order of results with equal lines, as
// std::stable_sort does, with each result moved about once.
void SortResultsByLine(std::vector<FUNCTION_GROUP_RESULT>& results);

// The open documents of an all-open-files request: (working file name, document path).
typedef std::vector<std::pair<wxString, wxString>> AllOpenFiles;

// Bit numbers of the request's option word.
namespace qmFindBit {
enum : int {
  Recurse = 0, ToOutputWindow = 1, MatchCase = 2, Regex = 3, WholeWord = 4, ListChangedFiles = 5,
  Unicode = 6, PreserveCase = 7, SourceListed = 8, SourceOpenFiles = 9, SourceProject = 10,
  SourceSolution = 11, NoHighlightAll = 12, Wrap = 13, PlainFind = 14, FindSelect = 15,
  ListLines = 16, Upwards = 17, CountAll = 18, ReplaceFromTop = 19, ReplaceOne = 20,
  ReplaceAll = 21, InFiles = 22, InSelection = 24, ReplaceInFiles = 25, PollAbort = 26,
  HighlightAll = 28, Ascii = 30, Unfold = 31, AllOpenFiles = 32, ListFilesWithout = 33,
  SourceFavourites = 34, FunctionGroupRecords = 35, AfterAbort = 36, GrowInLargeSteps = 37,
  SkipHiddenFolders = 40, ColumnSearch = 41, CloseAfterReplaceAll = 42, OneOfOpenFiles = 45,
  ListNonMatchingLines = 46, FolderIgnoreList = 47, FunctionGroupSearch = 48,
  LineBreaksConverted = 49,
};
}
constexpr uint64_t qmFindFlag(int bit) { return uint64_t(1) << bit; }

// A file position that a replace all moves with the text (FINDSTRUCT::followed).
struct qmFollowedPos {
  enum InMatch {
    kKeepDistanceFromEnd,  // a caret: as far from the replacement's end as from the match's end,
                           // not before the replacement
    kToReplacementStart,   // a selection's start: the selection takes in the whole replacement
    kToReplacementEnd,     // a selection's end
  };
  int64_t pos = -1;  // before the replace; after it, where the same text is (-1: not followed)
  InMatch inMatch = kKeepDistanceFromEnd;
};

class FINDSTRUCT {
 public:
  FINDSTRUCT();
  FINDSTRUCT(const FINDSTRUCT& other);
  FINDSTRUCT& operator=(const FINDSTRUCT& other);
  ~FINDSTRUCT();

  void Clear();
  void SetEncoding(qmFileEncoding e) { encoding = e; }
  void SetFindString(const wchar_t* text) { findText = text ? text : L""; }
  void SetFindString(const wxString& text) { findText = text.ToStdWstring(); }
  void SetFindString(const std::wstring& text) { findText = text; }
  void SetReplaceString(const wchar_t* text) { replaceText = text ? text : L""; }
  void SetReplaceString(const wxString& text) { replaceText = text.ToStdWstring(); }
  void SetReplaceString(const std::wstring& text) { replaceText = text; }
  std::wstring GetUnicodeFindString() const { return findText; }
  std::wstring GetUnicodeReplaceString() const { return replaceText; }
  // The texts in `encoding`, converted once and cached until the text or encoding changes.
  std::string GetMBFindString();
  std::string GetMBReplaceString();
  // In another encoding: the cache when `e` is `encoding`, else a fresh uncached conversion.
  std::string GetMBFindString(qmFileEncoding e);
  std::string GetMBReplaceString(qmFileEncoding e);
  // The texts read as hexadecimal digit pairs.
  std::vector<unsigned char> GetHexFindString();
  std::vector<unsigned char> GetHexReplaceString();
  bool HasFlag(int bit) const { return (flags & qmFindFlag(bit)) != 0; }

  bool rawBytes = false;
  bool replaceFlag = false;
  bool macroMark = false;
  uint64_t flags = 0;
  findExpStructTag* findExp = nullptr;
  uint32_t findExpCount = 0;
  replExpStructTag* replExp = nullptr;
  uint32_t replExpCount = 0;
  int32_t regexType = 0;  // 0 Perl, 1 Unix, 2 legacy
  bool allowPerlEngine = true;
  int32_t matchLength = 0;
  int32_t where = 0;
  int32_t startColumn = 0;
  int32_t endColumn = -1;
  wxString fileFilter;
  wxString folders;
  uint32_t filesCounter = 0;
  uint32_t occurrencesCounter = 0;
  uint32_t linesCounter = 0;
  wxString displayName;
  int32_t replaceBufferUnits = -1;
  int64_t lineNumber = 0;
  int32_t lineTerminator = 1;  // 0 CR LF, 1 LF, 2 CR
  std::vector<FUNCTION_GROUP_RESULT> groupResults;
  int64_t rangeStart = 0;
  int64_t rangeEnd = 0;
  std::string rangeName;
  AllOpenFiles openFiles;
  std::wstring findText;
  std::string mbFind;
  std::wstring mbFindSource;
  std::wstring replaceText;
  std::string mbReplace;
  std::wstring mbReplaceSource;
  qmFileEncoding encoding;
  qmFileEncoding mbFindEncoding = qmENCODING_NONE;
  qmFileEncoding mbReplaceEncoding = qmENCODING_NONE;
  qmFunctionGroup group;
  std::vector<qmFunctionGroup> groups;
  int64_t replacementsBefore = 0;
  // Positions a replace all keeps on the same text (a selection's ends, a caret, a first
  // visible line): the document's replace moves each by the growth of the replacements that
  // begin before it, and one inside a replaced match as its `inMatch` says.
  std::vector<qmFollowedPos> followed;
  // Where the first replacement of the document's last replace all began, in the file as it was
  // (-1: none): the text before it is as it was.
  int64_t firstReplaced = -1;
  // The line breaks that run added less those it removed (a CR LF pair one break, also one
  // that a replacement split or joined at its edges), counted as it wrote.
  int64_t replacedLineDelta = 0;
  // The line, in the file as it was, where the last replacement of that run ended (-1: not
  // counted, a run that neither records undo nor marks targets).
  int64_t lastReplacedLine = -1;

  // Allocates the node and replace arrays at their fixed sizes when not yet there.
  void AllocateExpressions();
  static constexpr uint32_t kNodeCount = 2000;
  static constexpr uint32_t kReplaceCount = 60;

 private:
  void CopyFrom(const FINDSTRUCT& other);
  void FreeExpressions();
};
