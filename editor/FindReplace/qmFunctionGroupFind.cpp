// The function-group find: a language's tree of function groups run over one file, loaded
// whole, with the file scanners in their record mode. Each group finds items by its
// expressions, drops finds named by an exclude word and searches every item's body with its
// subgroups; the results come out sorted by line with repeats dropped.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <wx/filename.h>

#include "SimpleLogger.h"
#include "UnicodeMark.h"
#include "qmFile.h"
#include "qmFindReplace.h"
#include "qmPerlFileOps.h"
#include "qmPerlREFind.h"

namespace {

constexpr int64_t kGroupScanEnd = INT64_MAX;
constexpr uint32_t kGroupErrorBase = 0x800;

bool GroupWideEncoding(qmFileEncoding e) { return e >= qmENCODING_UTF16LE && e <= qmENCODING_UTF32BE; }
int GroupUnitSize(qmFileEncoding e) {
  if (e == qmENCODING_UTF32LE || e == qmENCODING_UTF32BE) return 4;
  return GroupWideEncoding(e) ? 2 : 1;
}

template <typename Text>
int GroupLineTerminatorKind(const Text& text, int fallback) {
  if constexpr (sizeof(typename Text::value_type) == 1) {
    // Bytes without a CR end their lines in LF alone, if in anything: two searches for a byte
    // instead of a look at each one.
    if (text.size() > 1 && !std::memchr(text.data(), '\r', text.size()))
      return std::memchr(text.data() + 1, '\n', text.size() - 1) ? 1 : fallback;
  }
  int64_t crLf = 0, lf = 0, cr = 0;
  for (size_t k = 1; k < text.size(); ++k) {
    const uint32_t c = uint32_t(text[k]) & (sizeof(text[k]) == 1 ? 0xFFu : 0xFFFFFFFFu);
    if (c == '\n') {
      if (text[k - 1] == '\r') ++crLf;
      else ++lf;
    } else if (c == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n')) {
      ++cr;
    }
  }
  if (crLf == 0 && lf == 0 && cr == 0) return fallback;
  if (crLf >= lf + cr) return 0;
  if (cr > lf) return 2;
  return 1;
}

// UTF-16 or UTF-32 bytes as code units, one a character of the wide text, so that unit i
// stands at byte i times the unit size.
void GroupDecodeUnits(const std::string& bytes, qmFileEncoding e, std::wstring& out) {
  const int unit = GroupUnitSize(e);
  const bool big = e == qmENCODING_UTF16BE || e == qmENCODING_UTF32BE;
  out.resize(bytes.size() / size_t(unit));
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t k = 0; k < out.size(); ++k, b += unit) {
    uint32_t v = 0;
    for (int j = 0; j < unit; ++j) v |= uint32_t(b[big ? unit - 1 - j : j]) << (8 * j);
    out[k] = wchar_t(v);
  }
}

// A Perl-dialect expression over [start, end) of `file`, named `path` in its records: the Perl
// finder appends a record of the current group for every match.
void FunctionGroupPerlRun(FINDSTRUCT& r, const wxString& path, qmFile& file, int64_t start, int64_t end) {
  using namespace qmFindBit;
  file.SetEncoding(r.encoding);
  qmFind finder(path, &file);
  finder.SetLineTerminator(qmFileEOL(r.lineTerminator));
  finder.SetEncoding(r.encoding);
  finder.SetFindString(r.GetMBFindString(), r.GetUnicodeFindString());
  finder.SetOptions((r.flags & (qmFindFlag(MatchCase) | qmFindFlag(Regex))) | qmFindFlag(FunctionGroupRecords));
  finder.SetStartEnd(start, end);
  finder.SetGroupRecords(&r.groupResults, r.group.name);
  if (finder.FindInFile() == qmFIND_ERROR)
    SimpleLogger(__FILE__, __LINE__, true) << "FunctionGroupFind: expression error " << finder.GetError() << " in "
                                           << wxString(r.GetUnicodeFindString()).utf8_string() << std::endl;
}

// The same over [rangeStart, rangeEnd) of the loaded 8-bit file, which the finder reads from disk.
void FunctionGroupPerlScan(FINDSTRUCT& r, const wxString& path) {
  qmFile file;
  if (!file.Open(path.wc_str(), wxFile::read)) {
    SimpleLogger(__FILE__, __LINE__, true) << "FunctionGroupFind: cannot open " << path.utf8_string() << std::endl;
    return;
  }
  FunctionGroupPerlRun(r, path, file, r.rangeStart, r.rangeEnd);
}

}  // namespace

int FunctionGroupLineTerminator(const std::string& text, int fallback) {
  return GroupLineTerminatorKind(text, fallback);
}
int FunctionGroupLineTerminator(const std::wstring& text, int fallback) {
  return GroupLineTerminatorKind(text, fallback);
}

// The UTF-8 copy of a function-group find's wide text, made once for the file's Perl-dialect
// expressions.
struct qmGroupPerlCopy {
  qmGroupPerlCopy(const std::wstring& text, int unit) : blocks(text, unit, 0, int64_t(text.size()) * unit), copy(blocks) {}
  qmMemoryWideBlocks blocks;
  qmWideTextCopy copy;
  bool made = false;
};

bool CheckExcludes(const std::vector<wxString>& excludes, const wxString& name) {
  if (excludes.empty()) return false;
  size_t from = 0;
  while (from < name.length()) {
    size_t space = name.find(' ', from);
    if (space == wxString::npos) space = name.length();
    if (space > from) {
      const wxString word = name.substr(from, space - from);
      if (std::find(excludes.begin(), excludes.end(), word) != excludes.end()) return true;
    }
    from = space + 1;
  }
  return false;
}

bool qmFindReplace::FunctionGroupFind() {
  FINDSTRUCT req(request_);
  const wxString& folder = request_.folders;
  const wxString path = folder.empty() ? request_.fileFilter : wxFileName(folder, request_.fileFilter).GetFullPath();
  req.folders = path;
  req.groups = groups_;
  functionListMode_ = true;
  groupResults_.clear();
  groupText_.clear();
  groupWideText_.clear();
  struct ModeReset {
    qmFindReplace& d;
    ~ModeReset() {
      d.functionListMode_ = false;
      d.groupText_.clear();
      d.groupText_.shrink_to_fit();
      d.groupWideText_.clear();
      d.groupWideText_.shrink_to_fit();
      d.groupPerlCopy_.reset();
    }
  } reset{*this};

  qmFile file;
  if (!file.Open(path.wc_str(), wxFile::read)) {
    OutputFileError(path, req, kGroupErrorBase);
    return false;
  }
  // The whole file, read in large pieces.
  const long long length = file.Length();
  if (length < 0 || file.Seek(0) != 0) {
    OutputFileError(path, req, kGroupErrorBase);
    return false;
  }
  try {
    groupText_.resize(size_t(length));
  } catch (const std::bad_alloc& e) {
    // Too large to hold: reported as a file that cannot be read.
    SimpleLogger(__FILE__, __LINE__, true) << "FunctionGroupFind: " << e.what() << std::endl;
    OutputFileError(path, req, kGroupErrorBase);
    return false;
  }
  size_t got = 0;
  while (got < groupText_.size()) {
    const ssize_t n = file.Read(&groupText_[got], std::min<size_t>(groupText_.size() - got, size_t(1) << 24));
    if (n < 0) {
      OutputFileError(path, req, kGroupErrorBase);
      return false;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  groupText_.resize(got);
  // The byte-order mark from the first four bytes read, zero past the end of a shorter file, as
  // the file's own look-up reads them: no read of its own for each file.
  unsigned char mark[4] = {0, 0, 0, 0};
  std::memcpy(mark, groupText_.data(), std::min<size_t>(sizeof mark, groupText_.size()));
  qmFileEncoding encoding;
  if (const int bom = UnicodeEncodingOfMark(mark))
    encoding = static_cast<qmFileEncoding>(bom);
  else if (req.HasFlag(qmFindBit::Unicode))
    encoding = qmENCODING_UTF16LE;
  else
    encoding = useEncoding_ ? encoding_ : GetSystemEncoding();
  if (GroupWideEncoding(encoding))
    req.flags |= qmFindFlag(qmFindBit::Unicode);
  else
    req.flags &= ~qmFindFlag(qmFindBit::Unicode);
  req.SetEncoding(encoding);
  file.SetEncoding(encoding);
  if (GroupWideEncoding(encoding)) {
    try {
      GroupDecodeUnits(groupText_, encoding, groupWideText_);
    } catch (const std::bad_alloc& e) {
      SimpleLogger(__FILE__, __LINE__, true) << "FunctionGroupFind: " << e.what() << std::endl;
      OutputFileError(path, req, kGroupErrorBase);
      return false;
    }
    groupText_.clear();
    groupText_.shrink_to_fit();
    req.lineTerminator = GroupLineTerminatorKind(groupWideText_, defaultEol_);
  } else {
    req.lineTerminator = GroupLineTerminatorKind(groupText_, defaultEol_);
  }
  file.Close();

  // A UTF-8 byte-order mark is no text: the first line starts after it.
  const int64_t textStart =
      encoding == qmENCODING_UTF8 && groupText_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // Each top-level group on its own list: one group's excludes never remove another's finds.
  for (const qmFunctionGroup& group : req.groups) {
    req.group = group;
    req.rangeStart = textStart;
    req.rangeEnd = kGroupScanEnd;
    req.groupResults.clear();
    if (!DoFunctionGroupFind(req)) return false;
    groupResults_.insert(groupResults_.end(), std::make_move_iterator(req.groupResults.begin()),
                         std::make_move_iterator(req.groupResults.end()));
  }
  req.groupResults.clear();
  SortAndDropRepeatedResults(groupResults_);
  return true;
}

qmFindReplace::GroupCompiled& qmFindReplace::CompiledGroupExpression(FINDSTRUCT& r, bool wide, bool withReplace) {
  const uint32_t caret = static_cast<uint32_t>(caretChar_.GetValue());
  const bool matchCase = r.HasFlag(qmFindBit::MatchCase), unixDialect = r.regexType == 1;
  for (const std::unique_ptr<GroupCompiled>& c : groupCompiled_) {
    if (c->find == r.findText && c->matchCase == matchCase && c->wide == wide && c->unixDialect == unixDialect &&
        c->caret == caret && c->withReplace == withReplace && (!withReplace || c->replace == r.replaceText) &&
        (wide || c->encoding == int(r.encoding)))
      return *c;
  }
  // A handful of languages' expressions at most; a driver that met more starts over.
  if (groupCompiled_.size() >= 64) groupCompiled_.clear();
  auto c = std::make_unique<GroupCompiled>();
  c->find = r.findText;
  c->replace = r.replaceText;
  c->encoding = int(r.encoding);
  c->caret = caret;
  c->matchCase = matchCase;
  c->wide = wide;
  c->unixDialect = unixDialect;
  c->withReplace = withReplace;
  // Compiled into fresh nodes, as the request would be: nothing of another expression is left
  // in them.
  FINDSTRUCT& nodes = c->nodes;
  nodes.AllocateExpressions();
  std::swap(r.findExp, nodes.findExp);
  std::swap(r.findExpCount, nodes.findExpCount);
  std::swap(r.replExp, nodes.replExp);
  std::swap(r.replExpCount, nodes.replExpCount);
  CompileLegacyExpressions(r, wide, withReplace);
  std::swap(r.findExp, nodes.findExp);
  std::swap(r.findExpCount, nodes.findExpCount);
  std::swap(r.replExp, nodes.replExp);
  std::swap(r.replExpCount, nodes.replExpCount);
  groupCompiled_.push_back(std::move(c));
  return *groupCompiled_.back();
}

bool qmFindReplace::DoFunctionGroupFind(FINDSTRUCT& r) {
  const qmFunctionGroup group = r.group;
  const bool wide = GroupWideEncoding(r.encoding);
  const wxString path = r.folders;
  for (const qmFunctionGroupRegex& expression : group.regexes) {
    if (expression.findString.empty()) continue;
    if (CheckAbort()) return false;
    r.SetFindString(expression.findString);
    // Tag 1 names the item; the Unix dialect writes the tag with its own escape character.
    r.SetReplaceString(r.regexType == 1 ? L"\\1" : L"^1");
    const bool perl = r.regexType == 0 && r.HasFlag(qmFindBit::Regex);
    // The compiled expression is lent to the request for the scan and taken back after it.
    struct Lend {
      FINDSTRUCT* from = nullptr;
      FINDSTRUCT& to;
      void Swap() {
        if (!from) return;
        std::swap(to.findExp, from->findExp);
        std::swap(to.findExpCount, from->findExpCount);
        std::swap(to.replExp, from->replExp);
        std::swap(to.replExpCount, from->replExpCount);
      }
      ~Lend() { Swap(); }
    } lend{nullptr, r};
    if (!perl && r.HasFlag(qmFindBit::Regex)) {
      lend.from = &CompiledGroupExpression(r, wide, r.replaceFlag || r.HasFlag(qmFindBit::FunctionGroupRecords)).nodes;
      lend.Swap();
    }
    const size_t before = r.groupResults.size();
    if (perl && wide) {
      if (!FunctionGroupPerlWideScan(r, path)) return false;
    } else if (perl) {
      FunctionGroupPerlScan(r, path);
    } else if (wide) {
      qmMemoryWideScanSource source(groupWideText_, r.encoding);
      ::FileScanUnicode(*this, source, r.rangeStart, r.rangeEnd, path, r);
    } else {
      qmMemoryScanSource source(groupText_);
      ::FileScan(*this, source, r.rangeStart, r.rangeEnd, path, r);
    }
    // The last line counts from the same line as the first: a scan that starts inside the
    // file leaves the scanner's own line count one short when its range begins on a line end.
    for (size_t k = before; k < r.groupResults.size(); ++k) {
      FUNCTION_GROUP_RESULT& found = r.groupResults[k];
      found.lastLine = found.firstLine + GroupLineEnds(r, found.startPos, found.endPos);
    }
  }

  for (size_t k = 0; k < r.groupResults.size();) {
    if (CheckAbort()) return false;
    if (CheckExcludes(group.excludes, r.groupResults[k].name)) {
      r.groupResults.erase(r.groupResults.begin() + ptrdiff_t(k));
      continue;
    }
    if (!group.subgroups.empty()) {
      FINDSTRUCT inner(r);
      inner.groupResults.clear();
      std::vector<FUNCTION_GROUP_RESULT> children;
      for (const qmFunctionGroup& sub : group.subgroups) {
        for (const qmFunctionGroupRegex& expression : sub.regexes) {
          if (expression.findString.empty() || expression.blockStart.empty() || expression.blockEnd.empty())
            continue;
          qmFunctionGroup one;
          one.name = sub.name;
          one.excludes = sub.excludes;
          one.subgroups = sub.subgroups;
          one.regexes.push_back(expression);
          int64_t start = 0, end = 0;
          GetFunctionGroupBounds(r, r.groupResults[k], one, start, end);
          if (start >= end) continue;
          // Each subgroup pass on its own list, inside its own item only.
          inner.group = one;
          inner.rangeStart = start;
          inner.rangeEnd = end;
          inner.groupResults.clear();
          if (!DoFunctionGroupFind(inner)) return false;
          children.insert(children.end(), std::make_move_iterator(inner.groupResults.begin()),
                          std::make_move_iterator(inner.groupResults.end()));
        }
      }
      r.groupResults[k].children = std::move(children);
    }
    ++k;
  }
  return true;
}

bool qmFindReplace::FunctionGroupPerlWideScan(FINDSTRUCT& r, const wxString& path) {
  // The Perl finder reads 8-bit text: the wide text is searched in a UTF-8 copy, made once for
  // the file, and the records get the wide text's own positions.
  if (!groupPerlCopy_) {
    groupPerlCopy_ = std::make_shared<qmGroupPerlCopy>(groupWideText_, GroupUnitSize(r.encoding));
    groupPerlCopy_->made = groupPerlCopy_->copy.Make();
    if (!groupPerlCopy_->made && groupPerlCopy_->copy.Error() != 0)
      CopyNotWritten(path, groupPerlCopy_->copy.Folder(), groupPerlCopy_->copy.Error(), kGroupErrorBase);
  }
  if (!groupPerlCopy_->made) return !CheckAbort();
  qmWideTextCopy& copy = groupPerlCopy_->copy;
  qmFile utf8;
  if (!utf8.Open(wxString::FromUTF8(copy.Path()).wc_str(), wxFile::read)) {
    OutputFileError(path, r, kGroupErrorBase);
    return true;
  }
  const int64_t start = copy.CopyPosition(r.rangeStart);
  const int64_t end = r.rangeEnd == kGroupScanEnd ? kGroupScanEnd : copy.CopyPosition(r.rangeEnd);
  const size_t before = r.groupResults.size();
  OverUtf8Copy(r, [&] {
    FunctionGroupPerlRun(r, path, utf8, start, end);
    return 0;
  });
  for (size_t k = before; k < r.groupResults.size(); ++k) {
    FUNCTION_GROUP_RESULT& found = r.groupResults[k];
    int64_t at = 0, index = 0;
    if (copy.Locate(found.startPos, at, index)) found.startPos = at;
    if (copy.Locate(found.endPos, at, index)) found.endPos = at;
  }
  return true;
}

int64_t qmFindReplace::GroupLineEnds(const FINDSTRUCT& r, int64_t from, int64_t to) const {
  const int unit = GroupUnitSize(r.encoding);
  const bool wide = GroupWideEncoding(r.encoding);
  const size_t size = wide ? groupWideText_.size() : groupText_.size();
  const uint32_t end = r.lineTerminator == 2 ? '\r' : '\n';
  int64_t count = 0;
  for (size_t k = size_t(std::max<int64_t>(from, 0) / unit); k < size && int64_t(k) * unit < to; ++k) {
    const uint32_t c = wide ? uint32_t(groupWideText_[k]) : uint32_t(static_cast<unsigned char>(groupText_[k]));
    if (c == end) ++count;
  }
  return count;
}

void qmFindReplace::GetFunctionGroupBounds(const FINDSTRUCT& r, const FUNCTION_GROUP_RESULT& result,
                                           const qmFunctionGroup& group, int64_t& start, int64_t& end) const {
  if (group.regexes.empty()) return;
  const qmFunctionGroupRegex& first = group.regexes.front();
  if (first.blockStart.empty() || first.blockEnd.empty()) return;
  const uint32_t open = uint32_t(first.blockStart[0].GetValue()) & 0xFF;
  const uint32_t close = uint32_t(first.blockEnd[0].GetValue()) & 0xFF;
  const bool wide = GroupWideEncoding(r.encoding);
  const int unit = GroupUnitSize(r.encoding);
  const size_t size = wide ? groupWideText_.size() : groupText_.size();
  if (result.startPos < 0) return;
  const size_t from = size_t(result.startPos / unit);
  if (from >= size) return;
  int64_t opens = 0, closes = 0, openAt = -1, closeAt = -1;
  for (size_t k = from; k < size; ++k) {
    const uint32_t c = wide ? uint32_t(groupWideText_[k]) : uint32_t(static_cast<unsigned char>(groupText_[k]));
    if (c == open) {
      if (opens++ == 0) openAt = int64_t(k);
    } else if (c == close && closes < opens) {
      ++closes;
      closeAt = int64_t(k);
    }
    if (opens > 0 && opens == closes) {
      start = (openAt + 1) * unit;
      end = closeAt * unit;
      return;
    }
  }
}
