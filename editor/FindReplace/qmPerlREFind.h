// The Perl regular-expression finder: one find or replace request over an 8-bit file, read
// through a sliding window and matched line by line with Boost.Regex; matches are recorded as
// file positions, replaced in place in the file, or listed as output lines.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/regex.hpp>
#include <wx/string.h>

#include "ByteStops.h"
#include "EncodingLookup.h"
#include "qmFindReplaceFileBuffer.h"
#include "qmFindTypes.h"
#include "qmPerlLookAhead.h"

class qmMBCharRule;

class qmFile;
class qmFindView;
class qmFileScanHost;
class Findable;

// A start and an end file position; an empty match has start equal to end.
class Selection {
 public:
  Selection() = default;
  Selection(int64_t s, int64_t e) : start(s), end(e) {}
  virtual ~Selection() = default;
  int64_t start = -1;
  int64_t end = -1;
};

// The recorded matches in their order, with a forward and a backward cursor.
class qmFindPositions {
 public:
  int GetFirstPosition(int64_t& start, int64_t& end);
  int GetNextPosition(int64_t& start, int64_t& end);
  int GetRFirstPosition(int64_t& start, int64_t& end);
  int GetRNextPosition(int64_t& start, int64_t& end);
  int Insert(int64_t start, int64_t end);
  int Insert(const Selection& s);
  void clear();
  size_t size() const { return list.size(); }
  bool empty() const { return list.empty(); }
  Selection& back() { return list.back(); }
  void pop_back() { list.pop_back(); }
  std::vector<Selection> list;

 private:
  int Take(size_t index, int64_t& start, int64_t& end);
  size_t forward = 0, backward = 0;
  bool forwardStarted = false, backwardStarted = false;
};

// Result codes of the search operations.
enum : int {
  qmFIND_NOTHING = 0,
  qmFIND_FOUND = 1,
  qmFIND_AGAIN = 2,
  qmFIND_EXHAUSTED = 4,
  qmFIND_STOPPED = 6,
  qmFIND_LINE_WITHOUT_MATCH = 7,
  qmFIND_ERROR = -1,
  qmFIND_NO_FILE = -101,
};

// Error field values.
enum : int {
  qmFIND_ERR_COMPILE = -200,
  qmFIND_ERR_RUNTIME = -201,
  qmFIND_ERR_REGEX = -202,
  qmFIND_ERR_TOO_LARGE = -400,
  qmFIND_ERR_WRITE = -500,  // a read, seek or write of the in-place rewrite failed
  qmFIND_ERR_NOT_REVERSIBLE = -501,  // a wide file whose text does not give its bytes back
};

class qmFind {
 public:
  typedef boost::match_results<const char*> Match;

  qmFind();
  qmFind(qmFindView* view);
  // A file on disk; the caller owns the file.
  qmFind(const wxString& path, qmFile* file);
  virtual ~qmFind();
  qmFind(const qmFind&) = delete;
  qmFind& operator=(const qmFind&) = delete;

  void InitOptions();
  void AddFindFlag(int bit) { AddRemoveFindFlag(bit, true); }
  void RemoveFindFlag(int bit) { AddRemoveFindFlag(bit, false); }
  void AddRemoveFindFlag(int bit, bool add);

  // Request set-up, as the driver copies it from a FINDSTRUCT.
  void SetOptions(uint64_t o) { options = o; }
  uint64_t GetOptions() const { return options; }
  void SetFindString(const std::string& mb, const std::wstring& wide) {
    findText = mb;
    findTextWide = wide;
    emptyLinePattern = findText == "^$";
  }
  void SetReplaceString(const std::string& text);
  void SetReplaceString(const std::wstring& text);
  void SetStartEnd(int64_t start, int64_t end) {
    startPosition = start;
    endPosition = end;
  }
  void SetColumns(int32_t start, int32_t end) {
    startColumn = start;
    endColumn = end;
  }
  void SetDriver(qmFileScanHost* d) { driver = d; }
  void SetEncoding(qmFileEncoding e) { encoding = e; }
  void SetLineTerminator(qmFileEOL e) { lineTerminator = e; }
  void SetFindAll(bool on) { findAll = on; }
  // With the function-group records option: every match appends a record of the group
  // `groupName` to `out`, its lines counted from the line of the search start (line 0), as the
  // file scanner counts them.
  void SetGroupRecords(std::vector<FUNCTION_GROUP_RESULT>* out, const wxString& groupName) {
    groupRecords = out;
    groupRecordName = groupName;
  }
  void SetDoNotAsk(bool on) { doNotAsk = on; }
  // Whether the last search went on past a window without a match; cleared before a wrap pass.
  bool SearchingOn() const { return searchingOn; }
  void ClearSearchingOn() { searchingOn = false; }

  int FindInFile();
  // Readies the finder for another pass over the file as it now is, as a fresh finder would run it.
  void Reset();
  bool AskToContinueSearch();

  // The last recorded match (adjusted by the size change inside the selection).
  void HighlightMatch(long long, bool stretch, long long caret);
  void GetMatchPositions(long long& start, long long& end, bool stretch, long long caret);
  int HighlightAllMatches(long long& start, long long& end, bool stretch, long long caret,
                          Findable* target);

  int AbortOperation() { return 0; }
  int CheckAndAbort() { return 0; }

  int GetError() const { return error; }
  int32_t GetMatchCount() const { return matchCount; }
  qmFindPositions& Positions() { return positions; }
  int32_t ListedLineCounter() const { return listedLines; }
  int64_t TotalDelta() const { return totalDelta; }
  // Where the last replacement of the pass ends in the file after it; -1 before the first.
  int64_t LastReplacedEnd() const { return lastReplacedEnd; }
  // Pieces whose search the look-ahead's workers answered, over the passes so far.
  int64_t LookAheadAnswers() const { return lookAheadAnswers + (lookAhead ? lookAhead->Answered() : 0); }

  // The replacement texts of the recorded matches of [from, to) of the window; `delta` gets
  // the sum of their size changes.
  int StoreFindReplaceStrings(qmFindBuffer& buf, const std::string& find, const std::string& replace,
                              std::vector<std::string>& found, std::vector<std::string>& replacements,
                              std::vector<Match>& matches, int& delta);

 private:
  friend class qmFindTestAccess;
  enum : uint32_t {
    ST_SINGLE = 0x4,
    ST_PREVIOUS = 0x8,
    ST_PARTIAL = 0x20,
    ST_AT_PIECE_END = 0x80,
    ST_AT_WINDOW_END = 0x100,
    ST_MULTI = 0x200,
    ST_PROVISIONAL = ST_PARTIAL | ST_AT_PIECE_END | ST_AT_WINDOW_END,
  };
  bool Has(int bit) const { return (options & qmFindFlag(bit)) != 0; }
  bool Provisional() const { return (stateBits & ST_PROVISIONAL) != 0 && !positions.empty(); }

  bool InitRegExp();
  bool UserCaseSensitiveCmds() const;
  int Find(qmFindBuffer& buf, std::vector<char>& out);
  int GetMatch(qmFindBuffer& buf, std::vector<char>& out);
  int GetMatchDown(qmFindBuffer& buf, std::vector<char>& out);
  int GetMatchUp(qmFindBuffer& buf, std::vector<char>& out);
  int MatchByLine(qmFindBuffer& buf, std::vector<char>& out, int64_t pieceStart, int64_t pieceEnd,
                  bool lastPiece);
  int SearchPiece(qmFindBuffer& buf, int64_t from, int64_t to, int64_t pieceEnd, bool lastPiece);
  bool IgnoreLine(qmFindBuffer& buf, int64_t pieceStart, int64_t pieceEnd);
  bool MatchEmptyLine(qmFindBuffer& buf, int64_t pieceStart, int64_t pieceEnd) const;
  bool PatternAnchored() const;
  // Moves the window on (offset -1) or re-reads it from a window offset, first copying the text
  // before that point through an ongoing rewrite.
  bool Relocate(qmFindBuffer& buf, std::vector<char>& out, int64_t offset, bool grow);
  int ProvisionalOffset(const qmFindBuffer& buf) const;

  // In-place rewrite and listing.
  int ReplaceInFile(qmFindBuffer& buf, std::vector<char>& out, int64_t from, int64_t to);
  bool MakeRoom(qmFindBuffer& buf, int64_t size);
  bool FlushOutput(qmFindBuffer& buf, std::vector<char>& out);
  bool WriteOutFile(qmFindBuffer& buf);
  void CopyThrough(qmFindBuffer& buf, std::vector<char>& out, int64_t upTo);
  bool Append(std::vector<char>& out, const char* bytes, int64_t n, qmFindBuffer& buf);
  bool FinishRewrite(qmFindBuffer& buf, std::vector<char>& out);
  int ListLines(qmFindBuffer& buf, int64_t pieceStart, int64_t pieceEnd, bool lastPiece);
  void AddGroupRecord(qmFindBuffer& buf, const Match& m, int64_t pieceEnd);
  void WriteFailed();
  // A listed line's text, decoded into the same buffers each time.
  std::wstring lineText;
  wxString lineString;

  qmFindView* view = nullptr;
  qmFile* file = nullptr;
  wxString filePath;
  std::string findText;
  std::wstring findTextWide;
  // The find text as the syntax characters it stands for: itself, but in an EBCDIC code page
  // the ASCII characters of its bytes.
  std::string syntaxText;
  bool emptyLinePattern = false;  // the find text is "^$", which matches empty lines only
  std::string replaceText;
  std::wstring replaceTextWide;
  qmFindPositions positions;
  qmFileEncoding encoding;
  // The character-boundary rule of `encoding`, looked up once per encoding rather than per line.
  const qmMBCharRule* CharRule() const;
  mutable const qmMBCharRule* charRule = nullptr;
  mutable qmFileEncoding charRuleEncoding = qmENCODING_NONE;
  mutable bool charRuleKnown = false;
  int64_t pieceLineStart = 0;  // start of the line SearchPiece searches: a character boundary
  qmFileScanHost* driver = nullptr;
  uint64_t options = 0;
  uint32_t stateBits = 0;
  int32_t matchCount = 0;
  bool directionSwitched = false;
  int64_t listedPosition = -1, listedLine = 1;
  // Line starts of the window at or before the next listed position, as far as known: where
  // the search of a listed line's number starts (the last listed line's, or the searched piece's).
  size_t listedIndex = 0;
  std::vector<Match> storedMatches;
  // The replace text with its group references marked, kept for the replace text it was made of.
  std::string markedReplace, markedReplaceOf;
  int64_t startPosition = -1, endPosition = -1;
  int64_t firstVisibleLinePos = 0;
  int32_t error = 0;
  int32_t columnIndex = -1, startColumn = 0, endColumn = -1;
  bool pendingReplace = false;
  int64_t pendingReplaceStart = 0;
  int32_t listedLines = 0;
  bool searchingOn = false;
  bool doNotAsk = false;
  bool ownsFile = false;
  qmFileEOL lineTerminator = qmFileEOL(4);  // CR, LF and CR LF
  bool findAll = false;
  std::vector<FUNCTION_GROUP_RESULT>* groupRecords = nullptr;
  qmSharedText groupRecordName;  // each record holds a reference to it
  qmSharedText groupRecordPath;  // `filePath`, made at the first record

  // Replacement state of one pass.
  int64_t writePosition = 0;
  bool outputReady = false;
  int64_t outputFill = 0;
  int64_t totalDelta = 0;
  int64_t deltaBeforeSelection = 0;
  int64_t deltaInSelection = 0;
  int32_t growthFactor = 0;
  int64_t roomMade = 0;
  bool undoGroupOpen = false;
  bool useUndoGroup = true;
  bool outputLines = true;
  int64_t replacedDelta = 0;
  int64_t readPoint = 0;       // window offset up to which the input was copied to the output
  bool rewriteFailed = false;  // a read or write of the rewrite failed: nothing more is written
  bool rewriteDone = false;
  int64_t outputCapacity = 0;
  int64_t lastReplacedStart = -1, lastReplacedEnd = -1;
  int64_t selectionBefore[2] = {0, 0};

  boost::regex expression;
  // Facts of the pattern, worked out once per pass.
  struct PatternFacts {
    bool caret = false, dollar = false, caretOnly = false, dollarOnly = false;
    bool emptyLine = false;  // exactly "^$"
    bool anchored = false;   // matches once per line piece
    bool mayGoOn = false;    // a match at a piece end may continue on the next line
    bool singleLine = false; // no match can take a line terminator or see the search start
  } facts;
  // For patterns whose matches stay inside one line: the leftmost match (or partial match) at
  // or after `from` in the rest of the window of generation `gen`, found by one search over many
  // lines. Line pieces before it hold no match, and the match itself is the one the search of its
  // piece finds.
  // `end` is the match's end; `hintMatch` holds the match the library found.
  struct Hint {
    uint64_t gen = 0;
    int64_t from = -1, at = -1, end = -1;
    bool matched = false;
  } hint;
  Match hintMatch;
  // Bytes every match holds (for patterns whose matches stay inside one line, matched with
  // case): the hint's search starts at the line of their next occurrence, so the expression
  // library never reads lines that cannot match.
  qmByteRun requiredLiteral;
  // The same bytes where the pattern matches without case: each place takes every byte that the
  // expression library takes for it (a letter in both cases).
  qmByteSetRun requiredFolded;
  // Every byte a match can hold before the bytes every match holds, where known: no match
  // starts before the run of such bytes that ends at their next occurrence.
  std::bitset<256> bytesBeforeLiteral;
  bool bytesBeforeLiteralKnown = false;
  // The pattern's other runs of bytes that every match holds, where no match can take a line
  // feed: a line that lacks one of them is not searched.
  std::vector<qmByteRun> alsoRequired;
  // They are looked for while they pass over at least one line in eight of those looked at
  // lately, else in one line in 64: where every line holds them, looking costs next to nothing.
  struct Tally {
    uint32_t looked = 0, hits = 0;
    void Count(bool hit) {
      if (++looked > 1024) {
        looked /= 2;
        hits /= 2;
      }
      hits += hit ? 1 : 0;
    }
    bool OneIn(uint32_t n) const { return hits * n >= looked; }
  } othersLooked;
  bool othersPassOver = true;
  uint32_t othersNotLooked = 0;
  // The leftmost match (or partial match) in [start, held) of the window, searched line by line
  // from the line that holds the next occurrence of the required bytes; false on an error.
  bool SearchFromLiteral(qmFindBuffer& buf, int64_t start, int64_t from);
  // For patterns whose matches may take a line end: the bytes every match starts with (after
  // the line start or word edge it may begin with), with case or folded. A line piece that ends
  // before their next occurrence holds no match and no partial one: they hold no line end
  // before their last byte, and every line piece ends with one.
  qmByteRun leadLiteral;
  qmByteSetRun leadFolded;
  struct Lead {
    uint64_t gen = 0;
    int64_t from = -1, at = -1;
  } lead;
  // The offset of the next occurrence of the leading bytes at or after `at` in the window, the
  // bytes held when there is none.
  int64_t NextLead(const qmFindBuffer& buf, int64_t at);
  // For expressions that begin with ^ followed by those leading bytes: the expression library
  // can start a match only at a line start, by its own rule (after LF, after CR not before LF,
  // after FF). Where a line piece holds no such start but its first, and no match is empty, the
  // piece's search is the match at its first byte alone, tried only where the leading bytes
  // stand there.
  struct LineStartPlan {
    bool continuous = false;
    // Where the expression is made only of items that each take one byte (a byte, \s, \w, \d
    // and their negations, perhaps with ?, * or +) and of \b, \B and $: `items` holds each item
    // up to the last one that can take a CR or LF, and `required` the longest run of bytes that
    // every match holds (of those after that item where there are any). A match from a line's
    // start holds them before its first line end, or takes that line end with one of `items`.
    struct Item {
      std::bitset<256> bytes;
      uint8_t kind;  // kOnce, kOptional, kAny (*) or kWidthless
    };
    enum : uint8_t { kOnce, kOptional, kAny, kWidthless };
    std::vector<Item> items;
    // Per byte, the items that take it; the items taken any number of times; those that may be
    // passed over without taking a byte.
    std::vector<uint64_t> takes;
    uint64_t any = 0, passable = 0;
    qmByteRun required;
    bool checkLine = false;
  } startPlan;
  // Whether the searched [at, to) of `base` may hold a match or partial match that starts at
  // `at`, by the plan's items; false only when it cannot.
  bool MayMatchFromLineStart(const char* base, int64_t at, int64_t lineEnd) const;
  // Reads the items of `p` (after its ^) into the plan; false when it is not made of them.
  bool ReadLineStartItems(const std::string& p);
  // Whether the `n` bytes at `p` may begin with the leading bytes: true where they are fewer.
  bool LeadAt(const char* p, int64_t n) const;
  // 1: the hint's match is the next match at or after `at` in [at, to); 0: there is none;
  // -1: search.
  int FromHint(qmFindBuffer& buf, int64_t at, int64_t from, int64_t to);
  // Whether the hint serves this pass, and the hint brought up to date for a search from `at`
  // in the line piece starting at `from` (false when the search failed).
  bool HintUsable(const qmFindBuffer& buf) const;
  bool RefreshHint(qmFindBuffer& buf, int64_t at, int64_t from);
  Match scratch;
  // Workers that search the pieces of the required bytes' lines ahead of a count or a listing
  // of a large file: looked for at each search from the required bytes, made where the pass
  // hands the library many pieces, from `at` of the window on. Declared last, so that it ends
  // first.
  void StartLookAhead(const qmFindBuffer& buf, int64_t at);
  void EndLookAhead();
  bool lookAheadTried = false, lookAheadPossible = false;
  int64_t piecesHanded = 0, lookAheadSince = 0;
  int64_t lookAheadAnswers = 0;
  std::unique_ptr<qmPerlLookAhead> lookAhead;
};
