// Replace-all directly in the file: the file streams through a read window, the output goes
// either to a copy of the file that is renamed over it at the end (when the file system has room
// for one: a failure then leaves the file exactly as it was), or back into the file itself
// behind a reserve of spare bytes opened in the file (MakeFit) between the written output and
// the unread input. Each replacement is recorded for undo and for the line change marks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "Abortable.h"
#include "ByteCount.h"
#include "korFileIO.h"
#include "FileUtilities.h"
#include "SimpleLogger.h"
#include "Undoable.h"
#include "korHelpers.h"
#include "qmFile.h"
#include "qmFileMatch.h"
#include "qmReplaceTargets.h"
#include "qmUndoView.h"
#include "qmxLCIReplacePositionHint.h"
#include "qmxLCITextPositionInfo.h"

qmFile::ReplaceMethod qmFile::replaceMethod = qmFile::ReplaceMethod::Automatic;

namespace {

using namespace qmInFile;

// Copies [from, to) of one descriptor to the current end of another (to -1: up to the end).
bool CopyRange(int in, long long from, long long to, int out) {
  std::vector<char> buf(1 << 20);
  long long pos = from;
  while (to < 0 || pos < to) {
    size_t want = buf.size();
    if (to >= 0) want = size_t(std::min<long long>(to - pos, (long long)want));
    ssize_t r = ::pread(in, buf.data(), want, pos);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return to < 0;
    if (!kor::WriteAll(out, buf.data(), size_t(r))) return false;
    pos += r;
  }
  return true;
}

// Where the output of a run goes. Positions of the unread input are positions of the file as it
// was before the run.
class Sink {
 public:
  virtual ~Sink() = default;
  // Bytes opened in the file in front of the unread input so far.
  virtual long long Shift() const { return 0; }
  // Writes output; the unread input begins at `readPos`.
  virtual bool Write(const std::vector<char>& out, long long readPos) = 0;
  // The last output; the file from `readPos` on is kept as it is.
  virtual bool Finish(const std::vector<char>& out, long long readPos) = 0;
  // Whether Finish is still worth calling after a failure.
  virtual bool RepairsOnFailure() const { return false; }
  // Before the first replacement: `n` more bytes of the file stay as they are.
  virtual void Skip(long long n) = 0;
};

class InPlaceSink : public Sink {
 public:
  InPlaceSink(qmFile& f, long long start, long long reserve, bool large, bool* t)
      : file(f), writePos(start), reserveUnit(std::max(1LL, reserve)), largeBlocks(large), touched(t) {}
  long long Shift() const override { return shift; }
  bool RepairsOnFailure() const override { return true; }
  void Skip(long long n) override { writePos += n; }
  bool Write(const std::vector<char>& out, long long readPos) override {
    // The output may not reach the unread input: open a reserve in front of it when it would.
    long long unread = readPos + shift;
    while (writePos + static_cast<long long>(out.size()) > unread) {
      if (!file.MakeFit(unread, unread, reserveUnit, largeBlocks, touched)) return false;
      shift += reserveUnit;
      unread += reserveUnit;
    }
    if (out.empty()) return true;
    if (touched) *touched = true;
    if (file.Seek(writePos) != writePos) return false;
    if (file.Write(out.data(), out.size()) != out.size()) return false;
    writePos += static_cast<long long>(out.size());
    return true;
  }
  bool Finish(const std::vector<char>& out, long long readPos) override {
    // Replaces the written-over input and the whole reserve with the last output.
    if (!file.WriteBufToFile(out, static_cast<long long>(out.size()), writePos, readPos + shift, touched))
      return false;
    shift = 0;
    return true;
  }

 private:
  qmFile& file;
  long long writePos;
  long long shift = 0;
  long long reserveUnit;
  bool largeBlocks;
  bool* touched;
};

// Builds the new file beside the old one; the caller renames it over the old file.
class CopySink : public Sink {
 public:
  CopySink(qmFile& f, int temp, long long start) : file(f), fd(temp), prefixEnd(start) {}
  void Skip(long long n) override { prefixEnd += n; }
  bool Write(const std::vector<char>& out, long long) override {
    return Begin() && kor::WriteAll(fd, out.data(), out.size());
  }
  bool Finish(const std::vector<char>& out, long long readPos) override {
    return Begin() && kor::WriteAll(fd, out.data(), out.size()) && CopyRange(file.fd(), readPos, -1, fd);
  }

 private:
  // The file up to the first output is copied as it is.
  bool Begin() {
    if (begun) return true;
    begun = true;
    return prefixEnd <= 0 || CopyRange(file.fd(), 0, prefixEnd, fd);
  }
  qmFile& file;
  int fd;
  long long prefixEnd;
  bool begun = false;
};

// The line breaks among the bytes [from, to) of `p` (a CR LF pair is one, also when its CR is
// the byte before `from`): the LFs counted a vector step at a time between the CRs.
long long ByteLineBreaks(const unsigned char* p, size_t from, size_t to) {
  long long breaks = 0;
  for (size_t j = from; j < to;) {
    const void* hit = std::memchr(p + j, CR, to - j);
    const size_t q = hit ? size_t(static_cast<const unsigned char*>(hit) - p) : to;
    breaks += static_cast<long long>(CountByte(p + j, q - j, static_cast<unsigned char>(LF)));
    if (j > 0 && p[j] == LF && p[j - 1] == CR) --breaks;  // the LF of a pair
    if (q == to) break;
    ++breaks;
    j = q + 1;
  }
  return breaks;
}

// Letter cases of a text: 0 no cased letter, 1 lower case only, 2 upper case only, 3 both.
template <typename CharT>
int StringType(const CharT* text, size_t len) {
  int type = 0;
  for (size_t i = 0; i < len; ++i) {
    const UChar32 c = static_cast<UChar32>(Unit(text[i]));
    if (sizeof(CharT) == 1 && c >= 0x80) continue;  // parts of characters in 8-bit text
    if (u_isupper(c)) type |= 2;
    else if (u_islower(c)) type |= 1;
  }
  return type;
}

// Case of a replacement text: bytes a whole character at a time in the file's encoding.
void MapCase(char* text, size_t n, qmFileEncoding encoding, bool upper) { MapByteCase(text, n, encoding, upper); }
void MapCase(wchar_t* text, size_t n, qmFileEncoding, bool upper) {
  if (upper) kor::ToUpper(text, int(n));
  else kor::ToLower(text, int(n));
}

struct RunArgs {
  qmUndoView* view;
  long long start, end, maxCount;
  int mode;
  long startCol, endCol;
  const std::vector<long long>* tabStops;
  long long* lastEnd;
  FINDSTRUCT* fs;
  Undoable* undo;
  bool markTargets;
  Abortable* abortable;
  long long blockStart;
  long long countBefore;
};

// The prompt shown when the user cancels a run that asks first: it names the conversion when
// the run converts line terminators, else the replace-all.
wxString CancelPrompt(const FINDSTRUCT& fs, const wxString& path) {
  const std::wstring find = fs.GetUnicodeFindString(), repl = fs.GetUnicodeReplaceString();
  const bool terminators = !find.empty() && find.find_first_not_of(L"\r\n") == std::wstring::npos &&
                           !repl.empty() && repl.find_first_not_of(L"\r\n") == std::wstring::npos;
  wxString text;
  if (terminators && repl == L"\r\n") {
    text = wxGetTranslation("The file has been loaded.  Do you wish to abort the conversion to DOS?: ") +
           "\n\n" + wxGetTranslation("Doing so will leave the file open but the file will be partially converted from UNIX/MAC to DOS.");
  } else if (terminators && repl == L"\n") {
    text = wxGetTranslation("The file has been loaded.  Do you wish to abort the conversion to UNIX?: ") +
           "\n\n" + wxGetTranslation("Doing so will leave the file open but the file will be partially converted from DOS/MAC to UNIX.");
  } else if (terminators && repl == L"\r") {
    text = wxGetTranslation("The file has been loaded.  Do you wish to abort the conversion to MAC?: ") +
           "\n\n" + wxGetTranslation("Doing so will leave the file open but the file will be partially converted from DOS/UNIX to MAC.");
  } else {
    text = wxGetTranslation("Do you wish to abort the replace all?: ") + "\n\n" +
           wxGetTranslation("Doing so will leave the file open with only part of the replacements made.");
  }
  return text + "\n" + path;
}

template <typename CharT>
class ReplaceRun {
 public:
  ReplaceRun(qmFile& f, Sink& s, const RunArgs& a)
      : file(f), sink(s), args(a), fs(*a.fs) {
    // The followed positions in file order: the replacements come in that order too, so one
    // sweep over both settles every position (a conversion follows every caret and find mark).
    for (const qmFollowedPos& followedPos : fs.followed) followedFrom.push_back(followedPos.pos);
    for (size_t i = 0; i < followedFrom.size(); ++i)
      if (followedFrom[i] >= 0) followOrder.push_back(i);
    std::stable_sort(followOrder.begin(), followOrder.end(),
                     [&](size_t a, size_t b) { return followedFrom[a] < followedFrom[b]; });
  }

  // The number of replacements; `failed` is set when a read, a write or an allocation failed.
  long long NewPosAfterLast() const { return lastNewEnd; }

  long long Run(bool& failed) {
    try {
      return RunBody(failed);
    } catch (const std::bad_alloc& e) {
      SimpleLogger(__FILE__, __LINE__, true) << "replace all: " << e.what() << std::endl;
    } catch (const std::length_error& e) {
      SimpleLogger(__FILE__, __LINE__, true) << "replace all: " << e.what() << std::endl;
    }
    failed = true;
    return Finish(failed);
  }

 private:
  long long RunBody(bool& failed) {
    failed = false;
    const qmFileEncoding enc = file.GetEncoding();
    const bool wide = sizeof(CharT) > 1;
    if (!matcher.Prepare(fs, enc, wide)) return Finish(failed);
    PrepareReplacement(enc);
    const bool wholeWord = fs.HasFlag(qmFindBit::WholeWord);
    const bool poll = fs.HasFlag(qmFindBit::PollAbort);
    const bool askFirst = args.mode != 0 || fs.HasFlag(qmFindBit::AfterAbort);
    const Columns cols(args.startCol, args.endCol, args.blockStart == -1 ? args.start : args.blockStart,
                       *args.tabStops);
    const long long end = args.end;

    pass.Begin(cols, args.start, wide ? CharSize(enc) : 1, file.Length(), matcher,
               matcher.CharRule() ? file.GetShiftStateAt(args.start) : 0);
    copyFrom = args.start;
    tailChar = CharBefore(args.start, enc);
    size_t& i = pass.i;
    bool stop = false;
    for (;;) {
      w.shift = sink.Shift();
      w.fileLength = file.Length();
      const bool first = pass.First();
      const size_t dropped = pass.Next(file, enc);
      if (w.failed) {
        failed = true;
        return Finish(failed);
      }
      const size_t n = w.Count();
      lineIdx = first ? i : lineIdx - dropped;
      t = w.Text();
      SettleEdgeBreak();
      const CharT* mt = pass.Masked();
      bool carry = false;
      while (i < n) {
        i = matcher.NextCandidate(mt, i, n);
        if (i >= n) break;
        if (!cols.on) {  // a line break in the masked text is a zero that a match may take
          const size_t from = matcher.PassLinesWithoutRun(mt, t, i, n, w.last, w.Pos(0));
          if (from != i) {
            i = from;
            continue;
          }
        }
        const long long p = w.Pos(i);
        if (p >= end) {
          stop = true;
          break;
        }
        size_t next = i + 1;
        int32_t len = ForwardMatchAt(matcher, w, mt, i, wholeWord, args.start, &next);
        if (len == -2) {
          carry = true;
          break;
        }
        if (len < 0) {
          i = next;
          continue;
        }
        const long long e = w.Pos(i + size_t(len));
        if (e > end) {  // the match reaches past the range
          stop = true;
          break;
        }
        if (len == 0 && p == lastEmptyAt) {  // no second empty match where one ended
          ++i;
          continue;
        }
        Replace(i, size_t(len));
        if (!writeOk) {
          failed = true;
          return Finish(failed);
        }
        i += size_t(len);
        if (len == 0) {
          lastEmptyAt = p;
          ++i;
        }
        if (args.maxCount != -1 && count >= args.maxCount) {
          stop = true;
          break;
        }
      }
      if (stop) break;
      // Everything before the attempt in progress is consumed.
      const size_t from = std::min(i, n);
      Emit(w.Pos(from));
      if (!carry && w.last) break;
      if (!Flush()) {
        failed = true;
        return Finish(failed);
      }
      if (args.abortable && poll && args.abortable->CheckAbort()) {
        bool goOn = false;
        if (askFirst && args.abortable->CanCancelAbort()) {
          const int answer = args.abortable->MessageBox(CancelPrompt(fs, file.GetPath()),
                                                        wxT("Quillmark"), wxYES_NO);
          if (answer == wxNO) {
            args.abortable->CancelAbort();
            goOn = true;
          }
        }
        if (!goOn) break;
      }
      AdvanceLines(from);
    }
    return Finish(failed);
  }

  void PrepareReplacement(qmFileEncoding enc) {
    regex = matcher.Regex();
    preserveCase = fs.HasFlag(qmFindBit::PreserveCase) && !fs.rawBytes;
    if (sizeof(CharT) > 1) {
      const std::wstring r = fs.GetUnicodeReplaceString();
      replChars.assign(r.begin(), r.end());
    } else if (fs.rawBytes) {
      for (unsigned char b : fs.GetHexReplaceString()) replChars.push_back(static_cast<CharT>(b));
    } else {
      const std::string r = fs.GetMBReplaceString();
      replChars.assign(r.begin(), r.end());
    }
    replBytes = Encode(replChars.data(), replChars.size(), enc);
    if (regex) tagBuffer.assign(8192, 0);
    recording = args.undo && args.mode == 0;
    targets = args.view ? dynamic_cast<qmReplaceTargets*>(args.view) : nullptr;
    countLines = recording || targets;
    if (recording) bomSize = args.view ? file.GetBOMSize() : 0;
  }

  static std::vector<char> Encode(const CharT* text, size_t len, qmFileEncoding enc) {
    if (sizeof(CharT) == 1) return std::vector<char>(reinterpret_cast<const char*>(text),
                                                      reinterpret_cast<const char*>(text) + len);
    const std::string bytes = FromUnicode(std::wstring(reinterpret_cast<const wchar_t*>(text), len), enc);
    return std::vector<char>(bytes.begin(), bytes.end());
  }

  // Appends the unchanged input from copyFrom up to `pos`.
  void Emit(long long pos) {
    if (pos <= copyFrom) return;
    if (count == 0 && out.empty()) {  // nothing changed yet: nothing to write
      tailChar = ReadBack(pos);
      sink.Skip(pos - copyFrom);
      emitted += pos - copyFrom;
      copyFrom = pos;
      return;
    }
    const char* from = w.raw.data() + (copyFrom - w.base);
    out.insert(out.end(), from, from + (pos - copyFrom));
    tailChar = ReadBack(pos);
    if (recording) {  // the character before the next replacement, for the line change marks
      lastOutChar = ReadBack(pos);
      haveLastOut = true;
    }
    emitted += pos - copyFrom;
    copyFrom = pos;
  }
  // The character that ends at `pos` inside the window.
  CharT ReadBack(long long pos) const {
    if (sizeof(CharT) == 1) {  // one byte a character: the index is the offset
      const long long k = std::min<long long>(std::max(0LL, pos - w.base), static_cast<long long>(w.Count()));
      return k > 0 ? t[k - 1] : CharT(0);
    }
    size_t lo = 0, hi = w.Count();
    while (lo < hi) {  // the first character starting at or after pos
      const size_t mid = (lo + hi) / 2;
      if (w.Pos(mid) < pos) lo = mid + 1;
      else hi = mid;
    }
    return lo > 0 ? t[lo - 1] : CharT(0);
  }

  // Line breaks of the consumed input up to character index `upTo` (a CR LF pair is one).
  void AdvanceLines(size_t upTo) {
    if (!countLines) {
      lineIdx = upTo;
      return;
    }
    if (sizeof(CharT) == 1) {
      if (lineIdx < upTo) fs.lineNumber += ByteLineBreaks(reinterpret_cast<const unsigned char*>(t), lineIdx, upTo);
      lineIdx = std::max(lineIdx, upTo);
      return;
    }
    for (; lineIdx < upTo; ++lineIdx) {
      const uint32_t c = Unit(t[lineIdx]);
      if (c == LF) {
        if (!(lineIdx > 0 && Unit(t[lineIdx - 1]) == CR)) ++fs.lineNumber;
      } else if (c == CR) {
        ++fs.lineNumber;
      }
    }
  }

  // Line breaks of a text with its neighbours (0: none): a CR LF pair is one.
  static long long BreaksBetween(CharT before, const CharT* text, size_t len, CharT after) {
    long long breaks = 0;
    uint32_t prev = Unit(before);
    for (size_t j = 0; j <= len; ++j) {
      const uint32_t c = j < len ? Unit(text[j]) : Unit(after);
      if (c == LF && prev != CR) ++breaks;
      else if (c == CR && j < len) ++breaks;
      prev = c;
    }
    return breaks;
  }
  // The change of the line count by replacing the `len` characters `matched` (ending at window
  // index `endIdx`, file position `e`) with `newChars`: counted with the character before them
  // as the file now stands and the one after them, so that a CR LF pair split or joined at an
  // edge counts right. The one after may lie past the window: then the next window settles the
  // pair, which differs only when that character is an LF.
  void CountLineDelta(const CharT* matched, size_t len, const CharT* newChars, size_t newLen, size_t endIdx,
                      long long e) {
    const CharT none = CharT(0);
    fs.replacedLineDelta += BreaksBetween(tailChar, newChars, newLen, none) -
                            BreaksBetween(tailChar, matched, len, none);
    const CharT oldLast = len > 0 ? matched[len - 1] : tailChar;
    const CharT newLast = newLen > 0 ? newChars[newLen - 1] : tailChar;
    const int edge = (Unit(oldLast) == CR ? 1 : 0) - (Unit(newLast) == CR ? 1 : 0);  // +1: a pair split
    if (edge == 0) return;
    if (endIdx < w.Count()) {
      if (Unit(t[endIdx]) == LF) fs.replacedLineDelta += edge;
    } else if (!w.last) {
      edgeBreakAt = e;
      edgeBreak = edge;
    }
  }
  // The pair at the edge of the last replacement, once the character after it is read.
  void SettleEdgeBreak() {
    if (edgeBreakAt < 0) return;
    size_t lo = 0, hi = w.Count();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (w.Pos(mid) < edgeBreakAt) lo = mid + 1;
      else hi = mid;
    }
    if (lo >= w.Count() && !w.last) return;  // not read yet
    if (lo < w.Count() && w.Pos(lo) == edgeBreakAt && Unit(t[lo]) == LF) fs.replacedLineDelta += edgeBreak;
    edgeBreakAt = -1;
  }
  // The character that ends at `pos` in the file before the run, 0 at the file's start.
  CharT CharBefore(long long pos, qmFileEncoding enc) const {
    const CharT cr = CharT(CR);
    const std::vector<char> bytes = Encode(&cr, 1, enc);
    const long long at = pos - static_cast<long long>(bytes.size());
    if (bytes.empty() || at < 0) return CharT(0);
    std::vector<char> read(bytes.size());
    if (::pread(file.fd(), read.data(), read.size(), at) != static_cast<ssize_t>(read.size())) return CharT(0);
    return read == bytes ? cr : CharT(0);  // only a CR before the range can pair with what follows
  }

  void Replace(size_t k, size_t len) {
    const long long p = w.Pos(k), e = w.Pos(k + len);
    const CharT* matched = t + k;
    // The replacement text.
    const CharT* newChars = replChars.data();
    size_t newLen = replChars.size();
    const std::vector<char>* newBytes = &replBytes;
    if (regex || preserveCase) {
      if (regex) {
        const size_t need = len + 8192;
        if (tagBuffer.size() < need) {
          CharT* data = tagBuffer.data();
          if (!qmFile::CheckAndIncreaseBuffer(tagBuffer, &data, 0, int(need), int(tagBuffer.size())))
            SimpleLogger(__FILE__, __LINE__, true)("replace buffer could not grow to %zu units", need);
        }
        const int bytes = GenerateReplaceString(matched, tagBuffer.data(), int(tagBuffer.size() * sizeof(CharT)),
                                                sizeof(CharT) > 1, fs);
        made.assign(tagBuffer.data(), tagBuffer.data() + std::max(0, bytes) / int(sizeof(CharT)));
      } else {
        made = replChars;
      }
      if (preserveCase) {
        const int matchType = StringType(matched, len), replType = StringType(made.data(), made.size());
        if (matchType != 0 && replType != 0 && !made.empty()) {
          if (matchType == 2 || matchType == 1) MapCase(made.data(), made.size(), file.GetEncoding(), matchType == 2);
        }
      }
      newChars = made.data();
      newLen = made.size();
      madeBytes = Encode(made.data(), made.size(), file.GetEncoding());
      newBytes = &madeBytes;
    }
    if (count == 0) fs.firstReplaced = p;
    SettleEdgeBreak();
    Emit(p);
    AdvanceLines(k + len);
    CountLineDelta(matched, len, newChars, newLen, k + len, e);
    if (countLines) fs.lastReplacedLine = fs.lineNumber;
    const long long newPos = args.start + emitted;
    if (recording) {
      CharT before = haveLastOut ? lastOutChar : (k > 0 ? t[k - 1] : CharT('\n'));
      qmxLCIReplacePositionHint<CharT> hint;
      qmxLCITextPositionInfo info;
      const long long physBase = w.base + sink.Shift();
      info.pos = hint.GetPosInfo(&file, bomSize, &before, static_cast<unsigned long long>(physBase), 1,
                                 t, k, len, w.Count());
      info.line = fs.lineNumber;
      const int unitBytes = sizeof(CharT) > 1 ? int(sizeof(wchar_t)) : 1;
      if (!args.undo->MultiSaveUndo(args.view, p, int(len) * unitBytes, int(newLen) * unitBytes,
                                reinterpret_cast<const char*>(matched), reinterpret_cast<const char*>(newChars),
                                sizeof(CharT) > 1, &info))
        recording = false;
    }
    out.insert(out.end(), newBytes->begin(), newBytes->end());
    if (newLen > 0) {
      lastOutChar = newChars[newLen - 1];
      haveLastOut = true;
      tailChar = lastOutChar;
    }
    if (args.markTargets && targets)
      targets->MultiSaveTarget(newPos, newPos + static_cast<long long>(newBytes->size()));
    if (args.countBefore != -1 && p < args.countBefore) ++fs.replacementsBefore;
    if (!followedFrom.empty()) Follow(p, e, newPos, static_cast<long long>(newBytes->size()));
    emitted += static_cast<long long>(newBytes->size());
    lastNewEnd = args.start + emitted;
    if (args.lastEnd) *args.lastEnd = lastNewEnd;
    copyFrom = e;
    ++count;
    if (static_cast<long long>(out.size()) >= qmFile::scanBlockSize) writeOk = Flush();
  }

  // The followed positions over the replacement of [p, e) by `newSize` bytes at `newPos`: one
  // after the match's start moves by its growth; one inside the match stays inside the
  // replacement, where its kind says. A position at or before the match's start is moved by the
  // replacements before it alone and is settled here; one inside it too. Those after it wait.
  void Follow(long long p, long long e, long long newPos, long long newSize) {
    const long long growth = newSize - (e - p);
    for (; nextFollowed < followOrder.size(); ++nextFollowed) {
      const size_t i = followOrder[nextFollowed];
      const long long x = followedFrom[i];
      qmFollowedPos& f = fs.followed[i];
      if (x <= p) {
        f.pos = x + followGrowth;
      } else if (x < e) {
        const long long moved = x + followGrowth + growth;
        if (f.inMatch == qmFollowedPos::kToReplacementStart) f.pos = newPos;
        else if (f.inMatch == qmFollowedPos::kToReplacementEnd) f.pos = newPos + newSize;
        else f.pos = std::max(moved, newPos);
      } else {
        break;
      }
    }
    followGrowth += growth;
  }
  // The positions after the last replacement move by the growth of all of them.
  void SettleFollowed() {
    for (; nextFollowed < followOrder.size(); ++nextFollowed) {
      const size_t i = followOrder[nextFollowed];
      fs.followed[i].pos = followedFrom[i] + followGrowth;
    }
  }

  bool Flush() {
    if (out.empty()) return true;
    if (!sink.Write(out, w.End())) return false;
    out.clear();
    return true;
  }

  long long Finish(bool& failed) {
    SettleFollowed();
    edgeBreakAt = -1;  // no character after the file's end joins a pair
    // The input read but not consumed is still in memory: it goes out unchanged behind the
    // output, and the file from the read position on is kept. After a failure in place this
    // closes the reserve so that the file stays whole; a copy is dropped by the caller.
    const long long readPos = std::max(w.End(), copyFrom);
    if (count == 0) return 0;  // the file is as it was
    Emit(readPos);
    if (failed) {
      if (sink.RepairsOnFailure()) sink.Finish(out, readPos);
      return count;
    }
    if (!sink.Finish(out, readPos)) failed = true;
    return count;
  }

 public:
  bool recording = false;

 private:
  qmFile& file;
  Sink& sink;
  const RunArgs& args;
  FINDSTRUCT& fs;
  Matcher<CharT> matcher;
  ForwardPass<CharT> pass;
  Window<CharT>& w = pass.w;
  const CharT* t = nullptr;
  bool regex = false, preserveCase = false, countLines = false;
  std::vector<CharT> replChars, made, tagBuffer;
  std::vector<char> replBytes, madeBytes, out;
  qmReplaceTargets* targets = nullptr;
  int bomSize = 0;
  long long copyFrom = 0, emitted = 0, count = 0, lastNewEnd = -1, lastEmptyAt = -1;
  std::vector<long long> followedFrom;  // the followed positions before the run
  std::vector<size_t> followOrder;      // their indices in file order, those followed only
  size_t nextFollowed = 0;              // the first of followOrder not settled yet
  long long followGrowth = 0;           // the growth of the replacements so far
  size_t lineIdx = 0;
  CharT lastOutChar = 0;
  bool haveLastOut = false;
  CharT tailChar = 0;            // the character before copyFrom as the file now stands
  long long edgeBreakAt = -1;    // where the character after the last replacement is still to be read
  int edgeBreak = 0;             // what it adds to the line change when it is an LF
  bool writeOk = true;
};

template <typename T>
bool GrowBuffer(std::vector<T>& buffer, T** data, int used, int needed, int limit) {
  if (static_cast<long long>(limit) >= static_cast<long long>(used) + needed) return false;
  try {
    long long size = limit;
    while (size < static_cast<long long>(used) + needed) size += 999999;
    buffer.resize(static_cast<size_t>(size), T(0));
    if (data) *data = buffer.data();
    return true;
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "CheckAndIncreaseBuffer: " << e.what() << std::endl;
  } catch (const std::length_error& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "CheckAndIncreaseBuffer: " << e.what() << std::endl;
  }
  return false;
}

}  // namespace

bool qmFile::CheckAndIncreaseBuffer(std::vector<wchar_t>& buffer, wchar_t** data, int used, int needed,
                                    int limit) {
  return GrowBuffer(buffer, data, used, needed, limit);
}

bool qmFile::CheckAndIncreaseBuffer(std::vector<char>& buffer, char** data, int used, int needed, int limit) {
  return GrowBuffer(buffer, data, used, needed, limit);
}

long long qmFile::ReplaceEx(qmUndoView* view, long long start, long long end, long long maxCount, int mode,
                            bool extraFlag, long reserved, long startCol, long endCol,
                            const std::vector<long long>& tabStops, long long* lastEnd,
                            bool repeatFallback, FINDSTRUCT& fs, Undoable* undo, bool markTargets,
                            bool* touched, Abortable* abortable, long long blockStart,
                            unsigned int undoTag, long long countBefore) {
  fs.firstReplaced = -1;
  fs.replacedLineDelta = 0;
  fs.lastReplacedLine = -1;
  if (fs.rawBytes || !qmInFile::IsUnicodeEncoding(encoding)) {
    fs.flags &= ~qmFindFlag(qmFindBit::Unicode);
    return ReplaceExMB(view, start, end, maxCount, mode, extraFlag, reserved, startCol, endCol, tabStops,
                       lastEnd, repeatFallback, fs, undo, markTargets, touched, abortable, blockStart,
                       undoTag, countBefore);
  }
  fs.flags |= qmFindFlag(qmFindBit::Unicode);
  return ReplaceExUnicode(view, start, end, maxCount, mode, extraFlag, reserved, startCol, endCol, tabStops,
                          lastEnd, repeatFallback, fs, undo, markTargets, touched, abortable, blockStart,
                          undoTag, countBefore);
}

long long qmFile::Replace(qmUndoView* view, long long start, long long end, long long maxCount, int mode,
                          bool extraFlag, long long* lastEnd, bool repeatFallback, FINDSTRUCT& fs,
                          Undoable* undo, bool markTargets, bool* touched, Abortable* abortable,
                          unsigned int undoTag, long long countBefore) {
  static const std::vector<long long> noTabs;
  return ReplaceEx(view, start, end, maxCount, mode, extraFlag, -1, -1, -1, noTabs, lastEnd, repeatFallback,
                   fs, undo, markTargets, touched, abortable, -1, undoTag, countBefore);
}

namespace {

// One run over a file with the chosen way of writing; shared by both character widths.
template <typename CharT>
long long RunReplace(qmFile& file, const RunArgs& args, bool* touched, unsigned undoTag,
                     const std::function<int()>& openCopy,
                     const std::function<bool(int, bool)>& closeCopy) {
  FINDSTRUCT& fs = *args.fs;
  if (args.start < 0 || (args.end != LLONG_MAX && args.start >= args.end))
    return args.maxCount == -1 ? 0 : -1;
  if (!file.IsOpened()) return -1;
  // Replace-all writes: a file opened for reading only is left alone.
  const int access = ::fcntl(file.fd(), F_GETFL) & O_ACCMODE;
  if (access == O_RDONLY) return -1;
  if (auto* targets = args.view ? dynamic_cast<qmReplaceTargets*>(args.view) : nullptr)
    fs.lineNumber = targets->GetLineFromFilePos(args.start);
  const long long length = file.Length();
  long long multiplier = fs.replaceBufferUnits > 0 ? fs.replaceBufferUnits
                                                   : std::min(1000LL, std::max(1LL, length * 15 / 6400000));
  if (length <= 0) multiplier = 1;
  const long long reserve = qmFile::scanBlockSize * multiplier;

  {
    Matcher<CharT> probe;
    if (!probe.Prepare(fs, file.GetEncoding(), sizeof(CharT) > 1)) return args.maxCount == -1 ? 0 : -1;
  }
  const int copyFd = openCopy();
  if (copyFd == -2) return -1;  // copy only, and no copy: the file stays as it was
  std::unique_ptr<Sink> sink;
  if (copyFd >= 0) {
    sink = std::make_unique<CopySink>(file, copyFd, args.start);
  } else {
    sink = std::make_unique<InPlaceSink>(file, args.start, reserve, fs.HasFlag(qmFindBit::GrowInLargeSteps), touched);
  }

  ReplaceRun<CharT> run(file, *sink, args);
  Undoable* undo = args.undo;
  const bool group = undo && args.mode == 0;
  if (group) undo->StartOrStopMultiUndo(args.view, args.start, true, -1, args.markTargets, 0);
  bool failed = false;
  long long count = 0;
  try {
    count = run.Run(failed);
  } catch (...) {
    if (copyFd >= 0) closeCopy(copyFd, false);
    if (group) undo->FlushMultiUndo(true);
    throw;
  }
  bool changed = copyFd < 0 && (count > 0 || failed);
  if (copyFd >= 0) {
    // A run without replacements leaves the file alone.
    if (!closeCopy(copyFd, !failed && count > 0) && count > 0) failed = true;
    changed = !failed && count > 0;
  }
  if (group) {
    // A failed run leaves the original (through a copy) or a file the record does not describe
    // (in place): either way its collection is dropped.
    if (failed) undo->FlushMultiUndo(copyFd < 0);
    else undo->StartOrStopMultiUndo(args.view, args.start, false, -1, args.markTargets, undoTag);
  }
  if (touched && changed) *touched = true;
  if (failed) return -1;
  if (args.maxCount == -1) return count;
  return count < args.maxCount ? -1 : run.NewPosAfterLast();
}

template <typename CharT>
long long ReplaceInFile(qmFile& file, const RunArgs& args, bool* touched, unsigned undoTag,
                        long long freeSpace) {
  // The copy is made beside the file (links resolved) and takes its mode, attributes and, where
  // allowed, its owner; a file with other hard links gets the finished copy's bytes written over
  // its own (the replacement file's rule). A folder that takes no new file: rewritten in place.
  qmReplacementFile copy;
  const int fileFd = file.fd();
  // -1: rewrite in place; -2: a copy-only replace that could not make its copy.
  auto openCopy = [&]() -> int {
    const bool copyOnly = file.CopyOnlyReplace();
    if (!copyOnly) {
      if (qmFile::replaceMethod == qmFile::ReplaceMethod::InPlace) return -1;
      if (qmFile::replaceMethod == qmFile::ReplaceMethod::Automatic && freeSpace >= 0 &&
          freeSpace < file.Length() + (1LL << 20))
        return -1;  // no room for a copy
    }
    const int none = copyOnly ? -2 : -1;
    struct stat st;
    if (file.GetPath().empty() || ::fstat(fileFd, &st) != 0 || !S_ISREG(st.st_mode)) return none;
    return copy.Create(file.GetPath()) ? copy.fd() : none;
  };
  auto closeCopy = [&](int, bool commit) -> bool {
    if (!commit) {
      copy.Discard();
      return false;
    }
    // Written back over the file itself: its descriptor stays valid.
    if (copy.InPlace()) return copy.Commit();
    // The file object keeps its descriptor number, switched to the new file before the rename and
    // back when the rename fails.
    const int saved = ::dup(fileFd);
    if (saved < 0 || ::dup2(copy.fd(), fileFd) < 0) {
      if (saved >= 0) ::close(saved);
      copy.Discard();
      return false;
    }
    const bool ok = copy.Commit();
    if (!ok) ::dup2(saved, fileFd);
    ::close(saved);
    return ok;
  };
  return RunReplace<CharT>(file, args, touched, undoTag, openCopy, closeCopy);
}

}  // namespace

#define QM_RUN_ARGS                                                                                   \
  RunArgs args{view, start, end < 0 ? LLONG_MAX : end, maxCount, mode, startCol, endCol, &tabStops, \
               lastEnd, &fs, undo, markTargets, abortable, blockStart, countBefore};

namespace {

template <typename CharT>
long long ReplaceGuarded(qmFile& file, const RunArgs& args, bool* touched, unsigned undoTag, long long freeSpace) {
  try {
    return ReplaceInFile<CharT>(file, args, touched, undoTag, freeSpace);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "replace all: " << e.what() << std::endl;
  } catch (const std::length_error& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "replace all: " << e.what() << std::endl;
  }
  return -1;
}

}  // namespace

long long qmFile::ReplaceExUnicode(qmUndoView* view, long long start, long long end, long long maxCount,
                                   int mode, bool, long, long startCol, long endCol,
                                   const std::vector<long long>& tabStops, long long* lastEnd, bool,
                                   FINDSTRUCT& fs, Undoable* undo, bool markTargets, bool* touched,
                                   Abortable* abortable, long long blockStart, unsigned int undoTag,
                                   long long countBefore) {
  if (start > 0) GetPositionCorrectedForEncoding(start, false);  // whole characters only
  QM_RUN_ARGS
  const long long result = ReplaceGuarded<wchar_t>(*this, args, touched, undoTag, FreeSpace());
  InvalidateLength();
  ++changeCount;
  return result;
}

long long qmFile::ReplaceExMB(qmUndoView* view, long long start, long long end, long long maxCount,
                              int mode, bool, long, long startCol, long endCol,
                              const std::vector<long long>& tabStops, long long* lastEnd, bool,
                              FINDSTRUCT& fs, Undoable* undo, bool markTargets, bool* touched,
                              Abortable* abortable, long long blockStart, unsigned int undoTag,
                              long long countBefore) {
  if (start > 0 && qmMBCharRule::For(encoding)) GetPositionCorrectedForEncoding(start, false);
  QM_RUN_ARGS
  const long long result = ReplaceGuarded<char>(*this, args, touched, undoTag, FreeSpace());
  InvalidateLength();
  ++changeCount;
  return result;
}
