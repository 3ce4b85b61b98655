// The find request record: copying with deep expression arrays, cached 8-bit texts, hex texts.
#include "qmFindTypes.h"
#include "CharBoundaries.h"

#include "SimpleLogger.h"
#include "UnicodeConverter.h"

#include <algorithm>
#include <new>

void qmFunctionGroupRegex::Swap(qmFunctionGroupRegex& other) {
  findString.swap(other.findString);
  blockStart.swap(other.blockStart);
  blockEnd.swap(other.blockEnd);
}

void qmFunctionGroup::Swap(qmFunctionGroup& other) {
  name.swap(other.name);
  excludes.swap(other.excludes);
  regexes.swap(other.regexes);
  subgroups.swap(other.subgroups);
}

bool fgr_line_compare(const FUNCTION_GROUP_RESULT& a, const FUNCTION_GROUP_RESULT& b) {
  return a.firstLine < b.firstLine || (a.firstLine == b.firstLine && a.lastLine < b.lastLine);
}

void SortResultsByLine(std::vector<FUNCTION_GROUP_RESULT>& results) {
  if (std::is_sorted(results.begin(), results.end(), fgr_line_compare)) return;
  // The order a stable sort gives: the line keys with each result's place sorted on their own,
  // then every result moved once to where its key went, cycle by cycle.
  struct Key {
    int64_t first, last;
    size_t from;
  };
  std::vector<Key> keys(results.size());
  for (size_t i = 0; i < results.size(); ++i) keys[i] = {results[i].firstLine, results[i].lastLine, i};
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.last != b.last) return a.last < b.last;
    return a.from < b.from;
  });
  std::vector<bool> placed(results.size(), false);
  for (size_t start = 0; start < results.size(); ++start) {
    if (placed[start] || keys[start].from == start) continue;
    FUNCTION_GROUP_RESULT held(std::move(results[start]));
    size_t to = start;
    for (;;) {
      placed[to] = true;
      const size_t from = keys[to].from;
      if (from == start) {
        results[to].Swap(held);
        break;
      }
      results[to].Swap(results[from]);
      to = from;
    }
  }
}

void SortAndDropRepeatedResults(std::vector<FUNCTION_GROUP_RESULT>& results) {
  SortResultsByLine(results);
  size_t kept = 0;
  for (size_t k = 0; k < results.size(); ++k) {
    if (kept > 0 && results[kept - 1].firstLine == results[k].firstLine &&
        results[kept - 1].lastLine == results[k].lastLine)
      continue;
    if (kept != k) results[kept].Swap(results[k]);
    ++kept;
  }
  try {
    results.resize(kept);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << e.what() << std::endl;
    throw;
  }
}

qmSharedText& qmSharedText::operator=(const wxString& text) {
  if (text.empty()) text_.reset();
  else text_ = std::make_shared<const wxString>(text);
  return *this;
}

const wxString& qmSharedText::Empty() {
  static const wxString empty;
  return empty;
}

void FUNCTION_GROUP_RESULT::Swap(FUNCTION_GROUP_RESULT& other) noexcept {
  groupName.swap(other.groupName);
  name.swap(other.name);
  path.swap(other.path);
  std::swap(firstLine, other.firstLine);
  std::swap(lastLine, other.lastLine);
  std::swap(startPos, other.startPos);
  std::swap(endPos, other.endPos);
  children.swap(other.children);
}

FINDSTRUCT::FINDSTRUCT() : encoding(GetSystemEncoding()) {}

FINDSTRUCT::FINDSTRUCT(const FINDSTRUCT& other) : encoding(other.encoding) {
  CopyFrom(other);
  // A copy starts with empty caches but knows their encodings.
  mbFindEncoding = other.mbFindEncoding;
  mbReplaceEncoding = other.mbReplaceEncoding;
}

FINDSTRUCT& FINDSTRUCT::operator=(const FINDSTRUCT& other) {
  if (this == &other) return *this;
  FreeExpressions();
  CopyFrom(other);
  // No cache of the destination stays valid.
  mbFindSource.clear();
  mbReplaceSource.clear();
  mbFind.clear();
  mbReplace.clear();
  mbFindEncoding = qmENCODING_NONE;
  mbReplaceEncoding = qmENCODING_NONE;
  return *this;
}

FINDSTRUCT::~FINDSTRUCT() { FreeExpressions(); }

void FINDSTRUCT::Clear() { *this = FINDSTRUCT(); }

void FINDSTRUCT::FreeExpressions() {
  delete[] findExp;
  findExp = nullptr;
  delete[] replExp;
  replExp = nullptr;
}

void FINDSTRUCT::AllocateExpressions() {
  if (!findExp) {
    findExp = new findExpStructTag[kNodeCount];
    findExpCount = kNodeCount;
  }
  if (!replExp) {
    replExp = new replExpStructTag[kReplaceCount];
    replExpCount = kReplaceCount;
  }
}

void FINDSTRUCT::CopyFrom(const FINDSTRUCT& o) {
  rawBytes = o.rawBytes;
  replaceFlag = o.replaceFlag;
  macroMark = o.macroMark;
  flags = o.flags;
  findExpCount = o.findExp ? o.findExpCount : 0;
  if (o.findExp && findExpCount) {
    findExp = new findExpStructTag[findExpCount];
    for (uint32_t i = 0; i < findExpCount; ++i) findExp[i] = o.findExp[i];
  }
  replExpCount = o.replExp ? o.replExpCount : 0;
  if (o.replExp && replExpCount) {
    replExp = new replExpStructTag[replExpCount];
    for (uint32_t i = 0; i < replExpCount; ++i) replExp[i] = o.replExp[i];
  }
  regexType = o.regexType;
  allowPerlEngine = o.allowPerlEngine;
  matchLength = o.matchLength;
  where = o.where;
  startColumn = o.startColumn;
  endColumn = o.endColumn;
  fileFilter = o.fileFilter;
  folders = o.folders;
  filesCounter = o.filesCounter;
  occurrencesCounter = o.occurrencesCounter;
  displayName = o.displayName;
  replaceBufferUnits = o.replaceBufferUnits;
  lineTerminator = o.lineTerminator;
  groupResults = o.groupResults;
  rangeStart = o.rangeStart;
  rangeEnd = o.rangeEnd;
  rangeName = o.rangeName;
  findText = o.findText;
  replaceText = o.replaceText;
  encoding = o.encoding;
  qmFunctionGroup g(o.group);
  group.Swap(g);
  groups = o.groups;
}

namespace {

std::string CachedConversion(const std::wstring& text, qmFileEncoding encoding, std::string& cache,
                             std::wstring& cacheSource, qmFileEncoding& cacheEncoding) {
  if (cacheEncoding == encoding && cacheSource == text) return cache;
  cache = FromUnicode(text, encoding);
  DropUnusedDesignations(cache, encoding);
  cacheSource = text;
  cacheEncoding = encoding;
  return cache;
}

std::vector<unsigned char> HexBytes(std::string text) {
  std::vector<unsigned char> out;
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
  };
  out.reserve(text.size() / 2 + 1);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]);
    // An odd last digit is the high nibble of a final byte; nothing beyond the text is read.
    const int low = i + 1 < text.size() ? digit(text[i + 1]) : 0;
    out.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return out;
}

bool IsWideEncoding(qmFileEncoding e) { return e >= qmENCODING_UTF16LE && e <= qmENCODING_UTF32BE; }

}  // namespace

std::string FINDSTRUCT::GetMBFindString() {
  return CachedConversion(findText, encoding, mbFind, mbFindSource, mbFindEncoding);
}

std::string FINDSTRUCT::GetMBReplaceString() {
  return CachedConversion(replaceText, encoding, mbReplace, mbReplaceSource, mbReplaceEncoding);
}

std::string FINDSTRUCT::GetMBFindString(qmFileEncoding e) {
  if (e == encoding) return GetMBFindString();
  std::string bytes = FromUnicode(findText, e);
  DropUnusedDesignations(bytes, e);
  return bytes;
}

std::string FINDSTRUCT::GetMBReplaceString(qmFileEncoding e) {
  if (e == encoding) return GetMBReplaceString();
  std::string bytes = FromUnicode(replaceText, e);
  DropUnusedDesignations(bytes, e);
  return bytes;
}

std::vector<unsigned char> FINDSTRUCT::GetHexFindString() {
  return HexBytes(IsWideEncoding(encoding) ? FromUnicode(findText, qmENCODING_UTF8) : GetMBFindString());
}

std::vector<unsigned char> FINDSTRUCT::GetHexReplaceString() {
  return HexBytes(IsWideEncoding(encoding) ? FromUnicode(replaceText, qmENCODING_UTF8)
                                           : GetMBReplaceString());
}
