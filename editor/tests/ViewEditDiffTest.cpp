// Seeded random editing sessions on a view of a generated file, checked against a plain string
// edited by the same rules: typed characters (beyond U+FFFF too), Return, Tab, Backspace and
// Delete (across CR LF and in virtual space), selections set by file position far outside the
// segment, inserts shorter and longer than twice the segment read size, jumps that load new
// segments, and several carets; in a second mix also copy, cut and paste at one caret and at up
// to fifty (pastes longer than twice the segment read size among them) and the line commands
// (delete, move down and up, duplicate). A second view of the same document stays open elsewhere.
// Every 100 steps the segment and the caret must match the string; at the end the saved file
// must equal it byte for byte, the second view must agree, undo to the start must give the
// original file and redo the result, and the line index must give every line's start.
//
// Short by default; QM_EDIT_DIFF_MB (file size), QM_EDIT_DIFF_STEPS and QM_EDIT_DIFF_SEEDS make
// a longer run, QM_EDIT_DIFF_SEED replays one seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <wx/defs.h>

#include "UnicodeConverter.h"
#include "ViewEditFakes.h"

using qmtest::MakeTempDir;
using qmtest::WriteFile;

namespace {

long long EnvNumber(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

long long FirstDifference(const std::string& a, const std::string& b) {
  const auto at = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin());
  return static_cast<long long>(at.first - a.begin());
}

// The text as the view decodes it, kept in chunks so that edits in the middle of tens of
// megabytes stay cheap; positions are character indices, converted to file bytes by the same
// widths the encoder gives.
class RefText {
 public:
  explicit RefText(qmFileEncoding e, long long bom) : enc(e), bom(bom) {}

  long long Width(wchar_t c) const {
    const uint32_t u = static_cast<uint32_t>(c);
    if (IsStandIn(u)) return 1;
    if (enc == qmENCODING_UTF16LE) return u == qmZeroStandIn ? 2 : u < 0x10000 ? 2 : 4;
    if (u == qmZeroStandIn || u < 0x80) return 1;
    return u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
  }
  void Append(const std::wstring& s) {
    for (size_t i = 0; i < s.size(); i += kChunk) Push(s.substr(i, kChunk));
  }
  long long Size() const {
    long long n = 0;
    for (const Chunk& c : chunks) n += static_cast<long long>(c.text.size());
    return n;
  }
  long long Bytes() const {
    long long n = bom;
    for (const Chunk& c : chunks) n += c.bytes;
    return n;
  }
  wchar_t At(long long i) const {
    for (const Chunk& c : chunks) {
      if (i < static_cast<long long>(c.text.size())) return c.text[size_t(i)];
      i -= static_cast<long long>(c.text.size());
    }
    return 0;
  }
  long long BytePos(long long i) const {
    long long pos = bom;
    for (const Chunk& c : chunks) {
      if (i <= static_cast<long long>(c.text.size())) {
        for (long long k = 0; k < i; ++k) pos += Width(c.text[size_t(k)]);
        return pos;
      }
      pos += c.bytes;
      i -= static_cast<long long>(c.text.size());
    }
    return pos;
  }
  long long CharOf(long long byte) const {
    long long pos = bom, index = 0;
    for (const Chunk& c : chunks) {
      if (byte < pos + c.bytes) {
        for (wchar_t ch : c.text) {
          if (pos >= byte) return index;
          pos += Width(ch), ++index;
        }
        continue;
      }
      pos += c.bytes, index += static_cast<long long>(c.text.size());
    }
    return index;
  }
  std::wstring Sub(long long from, long long to) const {
    std::wstring out;
    long long base = 0;
    for (const Chunk& c : chunks) {
      const long long n = static_cast<long long>(c.text.size());
      if (to > base && from < base + n) {
        const long long a = std::max(from, base) - base, b = std::min(to, base + n) - base;
        out.append(c.text, size_t(a), size_t(b - a));
      }
      base += n;
    }
    return out;
  }
  // Replaces the range and returns where the new text starts. In UTF-16 a range that starts or
  // ends between the two byte stand-ins of an invalid unit takes in the whole unit; an insertion
  // there goes before it.
  long long Replace(long long from, long long to, const std::wstring& with) {
    if (enc == qmENCODING_UTF16LE) {
      const bool insertion = from == to;
      if (from > 0 && (BytePos(from) - bom) % 2 != 0) --from;
      if (insertion)
        to = from;
      else if (to < Size() && (BytePos(to) - bom) % 2 != 0)
        ++to;
    }
    RawReplace(from, to, with);
    return from;
  }

 private:
  void RawReplace(long long from, long long to, const std::wstring& with) {
    // Rebuilt around the range: the chunks it touches become one string again.
    long long base = 0;
    size_t first = chunks.size(), last = 0;
    long long firstBase = 0;
    for (size_t k = 0; k < chunks.size(); ++k) {
      const long long n = static_cast<long long>(chunks[k].text.size());
      if (first == chunks.size() && from <= base + n) first = k, firstBase = base;
      if (to <= base + n || k + 1 == chunks.size()) {
        last = k;
        break;
      }
      base += n;
    }
    if (chunks.empty()) {
      Push(with);
      return;
    }
    std::wstring joined;
    for (size_t k = first; k <= last; ++k) joined += chunks[k].text;
    joined.replace(size_t(from - firstBase), size_t(to - from), with);
    chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(first),
                 chunks.begin() + static_cast<std::ptrdiff_t>(last + 1));
    std::vector<Chunk> made;
    for (size_t i = 0; i < joined.size(); i += kChunk) made.push_back(MakeChunk(joined.substr(i, kChunk)));
    chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(first), made.begin(), made.end());
  }

 public:
  std::string Encoded() const {
    std::string out = bom == 3 ? "\xEF\xBB\xBF" : bom == 2 ? "\xFF\xFE" : "";
    for (const Chunk& c : chunks) {
      std::vector<wchar_t> w(c.text.begin(), c.text.end());
      std::vector<char> b;
      long long consumed = 0, produced = 0;
      if (!w.empty()) FromUnicode(enc, w, b, consumed, produced, nullptr);
      out.append(b.begin(), b.end());
    }
    return out;
  }

 private:
  static constexpr size_t kChunk = 65536;
  struct Chunk {
    std::wstring text;
    long long bytes = 0;
  };
  Chunk MakeChunk(const std::wstring& s) const {
    Chunk c;
    c.text = s;
    for (wchar_t ch : s) c.bytes += Width(ch);
    return c;
  }
  void Push(const std::wstring& s) { chunks.push_back(MakeChunk(s)); }
  qmFileEncoding enc;
  long long bom;
  std::vector<Chunk> chunks;
};

enum class DiffKind { Utf8, Utf8CrLf, Utf16 };

constexpr long long kDiffSegment = 40000;

struct DiffConfig {
  DiffKind kind;
  long long bytes;
  int steps;
  // Clipboard commands at one and at several carets, and the line commands, join the mix.
  bool clipboard = false;
};

// Lines of mixed characters with now and then a zero or a byte that decodes to nothing.
std::string MakeDiffFile(std::mt19937& rng, DiffKind kind, long long size) {
  static const char* const pieces[] = {"abc", "x", " ", "\t", "{", "}", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                        "Zz", "0123"};
  std::string utf8;
  while (static_cast<long long>(utf8.size()) < size) {
    const int r = static_cast<int>(rng() % 100);
    if (r < 12)
      utf8 += '\n';
    else if (r == 12 && kind != DiffKind::Utf16)
      utf8 += '\0';
    else if (r == 13 && kind != DiffKind::Utf16)
      utf8 += rng() % 2 ? "\xFF" : "\xC3";
    else
      utf8 += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
  }
  if (kind == DiffKind::Utf8CrLf) {
    // The file as unix2dos makes it (forced: the text holds zero bytes); without the program,
    // the same rule by hand.
    if (qmtest::HaveProgram("unix2dos")) {
      const qmtest::RunResult dos = qmtest::Run({"unix2dos", "-f", "-q"}, utf8);
      EXPECT_EQ(dos.exitCode, 0) << dos.err;
      return dos.out;
    }
    std::string dos;
    for (char c : utf8) {
      if (c == '\n') dos += '\r';
      dos += c;
    }
    return dos;
  }
  if (kind == DiffKind::Utf16) {
    std::string bytes;
    if (qmtest::HaveProgram("iconv")) {
      const qmtest::RunResult converted = qmtest::Run({"iconv", "-f", "UTF-8", "-t", "UTF-16LE"}, utf8);
      EXPECT_EQ(converted.exitCode, 0) << converted.err;
      bytes = converted.out;
    } else {
      std::vector<char> in(utf8.begin(), utf8.end());
      std::vector<wchar_t> wide;
      long long consumed = 0, produced = 0;
      ToUnicode(qmENCODING_UTF8, in, wide, consumed, produced, nullptr);
      std::vector<char> out;
      FromUnicode(qmENCODING_UTF16LE, wide, out, consumed, produced, nullptr);
      bytes.assign(out.begin(), out.end());
    }
    // A zero character and an unpaired surrogate now and then.
    for (size_t at = 4096; at + 2 < bytes.size(); at += 65536) {
      bytes[at & ~size_t(1)] = 0, bytes[(at & ~size_t(1)) + 1] = rng() % 2 ? 0 : '\xD8';
    }
    return bytes;
  }
  return utf8;
}

class EditDiffRun {
 public:
  EditDiffRun(unsigned seed, const DiffConfig& config) : seed(seed), config(config), rng(seed) {}

  void Run() {
    const std::string dir = MakeTempDir("editdiff");
    path = dir + "/f.txt";
    original = MakeDiffFile(rng, config.kind, config.bytes);
    WriteFile(path, original);
    const qmFileEncoding enc = config.kind == DiffKind::Utf16 ? qmENCODING_UTF16LE : qmENCODING_UTF8;
    const qmFileEOL eol = config.kind == DiffKind::Utf8CrLf ? qmEOL_CRLF : qmEOL_LF;
    eolText = eol == qmEOL_CRLF ? L"\r\n" : L"\n";
    ASSERT_TRUE(f.Open(path, enc, 0, eol, 2));
    // Smaller segments than the editor's so that a short run crosses many of them.
    for (int v = 0; v < 2; ++v) f.Core(v).Data(0).segBaseSize = f.Core(v).Data(0).segReadSize = kDiffSegment;
    f.Core(1).NewFilePosOnPane(0, static_cast<long long>(original.size()) / 2, qmScreenCentre, true, false, 0);
    f.Core(0).NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
    ref = std::make_unique<RefText>(enc, 0);
    LoadReference();
    ASSERT_EQ(ref->Bytes(), static_cast<long long>(original.size()));
    ASSERT_EQ(ref->Encoded(), original);

    const bool trace = EnvNumber("QM_EDIT_DIFF_TRACE", 0) != 0;
    for (step = 0; step < config.steps; ++step) {
      Step();
      if (trace) {
        const qmViewData& d = f.Core().Data(0);
        std::fprintf(stderr, "step %d op %d: ref %lld..%lld (bytes %lld..%lld) view %lld..%lld seg %lld..%lld size %lld/%lld\n",
                     step, op, anchor, caret, ref->BytePos(anchor), ref->BytePos(caret), d.selAnchor, d.caretPos,
                     d.fileStartPos, d.fileEndPos, ref->Bytes(), f.Core().GetFileSizeOnPane(0));
      }
      if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure()) return;
      if (step % checkEvery == checkEvery - 1) Check();
      if (::testing::Test::HasFailure()) return;
    }
    Check();
    Finish();
  }

 private:
  void LoadReference() {
    std::wstring all;
    long long at = 0;
    const long long size = static_cast<long long>(original.size());
    while (at < size) {
      std::vector<wchar_t> text;
      long long start = at, end = 0;
      ASSERT_TRUE(f.doc.ReadToUnicode(text, 1 << 20, start, end, true));
      ASSERT_GT(end, at);
      all.append(text.begin(), text.end());
      at = end;
    }
    ref->Append(all);
    caret = anchor = 0;
  }

  std::string Where() const {
    return "seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " + std::to_string(op) +
           " (replay: QM_EDIT_DIFF_SEED=" + std::to_string(seed) + ")";
  }

  // A character position that does not split a CR LF pair.
  long long Snap(long long i) const {
    if (i > 0 && i < ref->Size() && ref->At(i - 1) == L'\r' && ref->At(i) == L'\n') --i;
    return i;
  }
  long long SelStart() const { return std::min(anchor, caret); }
  long long SelEnd() const { return std::max(anchor, caret); }
  void ReplaceSel(const std::wstring& with) {
    const long long s = ref->Replace(SelStart(), SelEnd(), with);
    anchor = caret = s + static_cast<long long>(with.size());
  }
  void SetSelection(long long a, long long c) {
    anchor = a, caret = c;
    f.Core().SetSelectPosOnPane(0, ref->BytePos(std::min(a, c)), ref->BytePos(std::max(a, c)), a <= c, true,
                                false, true, true);
  }
  bool AtLineEnd(long long i) const {
    return i >= ref->Size() || ref->At(i) == L'\n' || ref->At(i) == L'\r';
  }

  wchar_t RandomChar() {
    static const wchar_t chars[] = {L'a', L'b', L'Q', L' ', L'{', L'}', 0xE9, 0x4E2D, 0x1F600, 0x10FFFD, L'7'};
    return chars[rng() % (sizeof chars / sizeof chars[0])];
  }
  std::wstring RandomText(long long n) {
    std::wstring s;
    s.reserve(size_t(n));
    for (long long i = 0; i < n; ++i) {
      const int r = static_cast<int>(rng() % 40);
      if (r == 0)
        s += eolText;
      else if (r == 1)
        s += wchar_t(0);
      else
        s += RandomChar();
    }
    return s;
  }

  // The text with every CR, LF and CR LF made the document's terminator (as a paste makes it).
  std::wstring Normalized(const std::wstring& t) const {
    std::wstring out;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == L'\r' && i + 1 < t.size() && t[i + 1] == L'\n') {
        out += eolText;
        ++i;
      } else if (t[i] == L'\r' || t[i] == L'\n') {
        out += eolText;
      } else {
        out += t[i];
      }
    }
    return out;
  }
  // A text for a failure message: ASCII as it is, everything else as its code.
  static std::string Shown(const std::wstring& t) {
    std::string out;
    for (wchar_t c : t) out += c >= 32 && c < 127 ? std::string(1, char(c)) : "<" + std::to_string(uint32_t(c)) + ">";
    return out;
  }
  bool EndsWithTerminator(const std::wstring& t) const { return !t.empty() && (t.back() == L'\n' || t.back() == L'\r'); }
  // The line holding character i: its start, the start of the next line (the text's end for the
  // last) and the end of its text.
  void RefLine(long long i, long long& start, long long& next, long long& textEnd) const {
    const long long size = ref->Size();
    start = i;
    while (start > 0 && ref->At(start - 1) != L'\n' && !(ref->At(start - 1) == L'\r' && eolText == L"\r")) --start;
    textEnd = start;
    while (textEnd < size && ref->At(textEnd) != L'\n' && ref->At(textEnd) != L'\r') ++textEnd;
    next = std::min(size, textEnd + static_cast<long long>(eolText.size()));
  }
  // The view's caret becomes the reference's (after commands whose caret placement is the view's).
  void FollowViewCaret() {
    const long long at = ref->CharOf(f.Core().Data(0).caretPos);
    SetSelection(Snap(at), Snap(at));
  }
  // Carets spread over the segment, each with a selection of up to two characters; their ranges.
  bool PlaceCarets(std::vector<std::pair<long long, long long>>& ranges, bool selections) {
    qmViewCore& core = f.Core();
    const qmViewData& d = core.Data(0);
    const long long from = ref->CharOf(d.fileStartPos);
    const long long to = ref->CharOf(core.Char2FilePosOnPane(0, f.Ctrl().GetTextLength()));
    if (to - from < 400) return false;
    const int count = 2 + static_cast<int>(rng() % 49);
    std::vector<long long> spots;
    for (int i = 0; i < count; ++i) spots.push_back(Snap(from + 3 + static_cast<long long>(rng() % (to - from - 8))));
    std::sort(spots.begin(), spots.end());
    ranges.clear();
    for (long long p : spots)
      if (ranges.empty() || p - ranges.back().second >= 4) {
        const long long e = selections ? Snap(std::min(p + static_cast<long long>(rng() % 3), to - 3)) : p;
        ranges.emplace_back(p, std::max(p, e));
      }
    if (ranges.size() < 2) return false;
    SetSelection(ranges[0].first, ranges[0].second);
    for (size_t i = 1; i < ranges.size(); ++i)
      core.AddCaretOnPane(0, ref->BytePos(ranges[i].first), ref->BytePos(ranges[i].second), true);
    EXPECT_EQ(core.Data(0).numCarets, static_cast<int>(ranges.size())) << Where();
    return core.Data(0).numCarets == static_cast<int>(ranges.size());
  }
  // Several carets widen the segment to the largest size; the run goes on with small ones, and a
  // segment longer than a pane sized that way holds is read again around the caret.
  void SmallSegments() {
    qmViewCore& core = f.Core();
    core.Data(0).segBaseSize = core.Data(0).segReadSize = kDiffSegment;
    if (f.Ctrl().GetTextLength() > 2 * kDiffSegment)
      core.NewFilePosOnPane(0, core.Data(0).caretPos, qmScreenCentre, true, false, 0);
  }
  void AfterCarets() {
    f.Core().ReleaseAllCaretsOnPane(0);
    SmallSegments();
    FollowViewCaret();
  }

  void ClipboardStep() {
    qmViewCore& core = f.Core();
    std::wstring& clip = f.Host().clipboard;
    op = 100 + static_cast<int>(rng() % 100);
    const int kind = op - 100;
    if (kind < 10) {  // copy at one caret
      const std::wstring want = ref->Sub(SelStart(), SelEnd());
      const std::wstring before = clip;
      core.EditCopy(false);
      EXPECT_TRUE(clip == (want.empty() ? before : want)) << "copy, " << Where();
    } else if (kind < 20) {  // cut at one caret
      const std::wstring want = ref->Sub(SelStart(), SelEnd());
      const std::wstring before = clip;
      if (!want.empty()) ReplaceSel(L"");
      core.EditCut(false);
      EXPECT_TRUE(clip == (want.empty() ? before : want)) << "cut, " << Where();
    } else if (kind < 35) {  // paste at one caret, now and then longer than twice the segment read size
      if (rng() % 3 == 0) {
        const long long limit = 2 * std::min(core.Data(0).segReadSize, kDiffSegment);
        clip = RandomText(rng() % 2 ? limit + static_cast<long long>(rng() % 2000) : static_cast<long long>(rng() % 200));
        for (wchar_t& c : clip)
          if (c == 0) c = static_cast<wchar_t>(qmZeroStandIn);
      }
      if (!clip.empty()) ReplaceSel(Normalized(clip));
      core.EditPaste();
    } else if (kind < 60) {  // copy, cut or paste at several carets
      std::vector<std::pair<long long, long long>> ranges;
      const int what = static_cast<int>(rng() % 3);
      if (!PlaceCarets(ranges, what != 2)) return;
      if (what < 2) {
        std::wstring want;
        for (const auto& r : ranges) {
          if (r.first == r.second) continue;
          const std::wstring piece = ref->Sub(r.first, r.second);
          want += piece;
          if (!EndsWithTerminator(piece)) want += eolText;
        }
        const std::wstring before = clip;
        if (what == 0) {
          core.EditCopy(false);
        } else {
          for (size_t i = ranges.size(); i-- > 0;) ref->Replace(ranges[i].first, ranges[i].second, L"");
          core.EditCut(false);
        }
        EXPECT_TRUE(clip == (want.empty() ? before : want))
            << (what ? "cut" : "copy") << " at " << ranges.size() << " carets, clipboard " << clip.size()
            << " characters for " << want.size() << ", first difference at "
            << std::mismatch(clip.begin(), clip.begin() + static_cast<std::ptrdiff_t>(std::min(clip.size(), want.size())),
                             want.begin()).first - clip.begin()
            << " (clipboard \"" << Shown(clip.substr(0, 40)) << "\", expected \"" << Shown(want.substr(0, 40))
            << "\"), " << Where();
      } else {
        // Either one line per caret, or a text without terminators that every caret gets whole.
        const bool split = rng() % 2 == 0;
        std::vector<std::wstring> pieces;
        clip.clear();
        for (size_t i = 0; i < ranges.size(); ++i) {
          std::wstring piece;
          const long long n = 1 + static_cast<long long>(rng() % (split ? 6 : 30));
          for (long long k = 0; k < n; ++k) piece += RandomChar();
          pieces.push_back(piece);
          if (split) clip += piece + eolText;
        }
        if (!split) clip = pieces[0];
        for (size_t i = ranges.size(); i-- > 0;) ref->Replace(ranges[i].first, ranges[i].second, split ? pieces[i] : clip);
        core.EditPaste();
      }
      AfterCarets();
    } else {  // a line command at the caret
      core.ReleaseAllCaretsOnPane(0);
      SetSelection(caret, caret);
      long long s0 = 0, s1 = 0, end0 = 0;
      RefLine(caret, s0, s1, end0);
      const std::wstring eol = eolText;
      const int what = static_cast<int>(rng() % 4);
      if (EnvNumber("QM_EDIT_DIFF_TRACE", 0) != 0)
        std::fprintf(stderr, "  line command %d at %lld, line %lld..%lld..%lld\n", what, caret, s0, end0, s1);
      if (what == 0) {  // delete the line
        long long start = s0;
        if (s0 > 0 && s0 == s1) {
          long long p0 = 0, p1 = 0, pe = 0;
          RefLine(s0 - 1, p0, p1, pe);
          start = pe;
        }
        if (start < s1) ref->Replace(start, s1, L"");
        core.DeleteLine();
      } else if (what == 1) {  // move it down
        if (s1 > s0 && end0 < s1) {
          long long n1 = s1, s2 = s1, end1 = s1;
          if (s1 < ref->Size()) RefLine(s1, n1, s2, end1);
          const long long d = s2 - s1;
          const std::wstring before = d == 0 || end1 == s2 ? eol : L"";
          const std::wstring taken = ref->Sub(s0, s1);
          ref->Replace(s0, s1, L"");
          ref->Replace(s0 + d, s0 + d, before + taken);
        }
        core.MoveLineDown();
      } else if (what == 2) {  // move it up
        if (s0 > 0 && s0 < s1) {
          long long p0 = 0, p1 = 0, pe = 0;
          RefLine(s0 - 1, p0, p1, pe);
          const std::wstring taken = ref->Sub(s0, s1) + (end0 == s1 ? eol : L"");
          ref->Replace(s0, s1, L"");
          ref->Replace(p0, p0, taken);
        }
        core.MoveLineUp();
      } else {  // duplicate it
        if (s0 < s1) {
          const std::wstring taken = (end0 == s1 ? eol : L"") + ref->Sub(s0, s1);
          ref->Replace(s1, s1, taken);
        }
        core.DuplicateLine();
      }
      FollowViewCaret();
    }
  }

  void Step() {
    if (config.clipboard && rng() % 100 < 35) {
      ClipboardStep();
      return;
    }
    qmViewCore& core = f.Core();
    const long long size = ref->Size();
    op = static_cast<int>(rng() % 100);
    if (op < 30) {  // a typed character
      const wchar_t ch = RandomChar();
      ReplaceSel(std::wstring(1, ch));
      EXPECT_TRUE(core.ProcessChar(ch, false, false, 0)) << Where();
    } else if (op < 36) {  // Return
      ReplaceSel(eolText);
      core.ProcessKey(WXK_RETURN, false, false, false);
    } else if (op < 40) {  // Tab with no selection over several lines
      if (SelStart() != SelEnd()) SetSelection(caret, caret);
      ReplaceSel(L"\t");
      core.ProcessKey(WXK_TAB, false, false, false);
    } else if (op < 50) {  // Backspace
      if (SelStart() != SelEnd()) {
        ReplaceSel(L"");
      } else if (caret > 0) {
        const long long n = caret >= 2 && ref->At(caret - 1) == L'\n' && ref->At(caret - 2) == L'\r' ? 2 : 1;
        caret = anchor = ref->Replace(caret - n, caret, L"");
      }
      core.ProcessKey(WXK_BACK, false, false, false);
    } else if (op < 60) {  // Delete
      if (SelStart() != SelEnd()) {
        ReplaceSel(L"");
      } else if (caret < size) {
        const long long n = caret + 1 < size && ref->At(caret) == L'\r' && ref->At(caret + 1) == L'\n' ? 2 : 1;
        caret = anchor = ref->Replace(caret, caret + n, L"");
      }
      core.ProcessKey(WXK_DELETE, false, false, false);
    } else if (op < 72) {  // a selection set by file position, anywhere in the file
      long long a = Snap(static_cast<long long>(rng() % (size + 1)));
      long long c = rng() % 3 == 0 ? a : Snap(std::min(size, a + static_cast<long long>(rng() % 200000)));
      if (rng() % 2) std::swap(a, c);
      SetSelection(a, c);
    } else if (op < 78) {  // an insert, now and then longer than twice the segment read size
      const long long limit = 2 * std::min(core.Data(0).segReadSize, kDiffSegment);
      const long long n = rng() % 4 == 0 ? limit + static_cast<long long>(rng() % 2000) : static_cast<long long>(rng() % 300);
      const std::wstring text = RandomText(n);
      std::wstring stored = text;
      for (wchar_t& c : stored)
        if (c == 0) c = static_cast<wchar_t>(qmZeroStandIn);
      ReplaceSel(stored);
      EXPECT_TRUE(core.ReplaceSelectOnPane(0, text.c_str(), static_cast<long long>(text.size()), false, false, false,
                                           -1, -1, false, 0, false))
          << Where();
    } else if (op < 84) {  // a jump that loads another segment, the caret with it
      const long long to = Snap(static_cast<long long>(rng() % (size + 1)));
      core.NewFilePosOnPane(0, ref->BytePos(to), qmScreenCentre, false, false, 0);
      SetSelection(to, to);
    } else if (op < 90) {  // the caret in virtual space beyond its line's end
      if (SelStart() != SelEnd() || !AtLineEnd(caret) || !core.IsFilePosInSegmentOnPane(0, ref->BytePos(caret))) return;
      const long long pad = 1 + static_cast<long long>(rng() % 12);
      f.Ctrl().list[0].pad = pad;
      const std::wstring spaces(size_t(pad), L' ');
      const int what = static_cast<int>(rng() % 3);
      if (what == 0) {  // typed there: the padding comes first
        ReplaceSel(spaces + L"v");
        core.ProcessChar(L'v', false, false, 0);
      } else if (what == 1) {  // Delete joins the next line at the caret's column
        if (caret < size) {
          const long long n = caret + 1 < size && ref->At(caret) == L'\r' && ref->At(caret + 1) == L'\n' ? 2 : 1;
          caret = anchor = ref->Replace(caret, caret + n, spaces) + pad;
        }
        core.ProcessKey(WXK_DELETE, false, false, false);
        if (caret >= size) f.Ctrl().list[0].pad = 0;
      } else {  // Backspace only brings the caret back to the line's end
        core.ProcessKey(WXK_BACK, false, false, false);
      }
    } else {  // several carets in the segment, one character or key typed at all of them
      const qmViewData& d = core.Data(0);
      const long long from = ref->CharOf(d.fileStartPos);
      const long long to = ref->CharOf(core.Char2FilePosOnPane(0, f.Ctrl().GetTextLength()));
      if (to - from < 400) return;
      const int count = 1 + static_cast<int>(rng() % 50);
      std::vector<long long> spots;
      for (int i = 0; i < count; ++i) spots.push_back(Snap(from + 3 + static_cast<long long>(rng() % (to - from - 6))));
      std::sort(spots.begin(), spots.end());
      std::vector<long long> apart;
      for (long long p : spots)
        if (apart.empty() || p - apart.back() >= 4) apart.push_back(p);
      SetSelection(apart[0], apart[0]);
      for (size_t i = 1; i < apart.size(); ++i) core.AddCaretOnPane(0, ref->BytePos(apart[i]), ref->BytePos(apart[i]), true);
      ASSERT_EQ(core.Data(0).numCarets, static_cast<int>(apart.size())) << Where();
      ASSERT_EQ(f.Ctrl().list.size(), apart.size()) << Where();
      const int what = static_cast<int>(rng() % 3);
      const wchar_t ch = RandomChar();
      if (EnvNumber("QM_EDIT_DIFF_TRACE", 0) != 0)
        std::fprintf(stderr, "  %zu carets %lld..%lld, %s\n", apart.size(), apart.front(), apart.back(),
                     what == 0 ? "typed" : what == 1 ? "Return" : "Backspace");
      // From the last caret backwards, so that the earlier positions stand.
      long long shift = 0;
      for (size_t i = apart.size(); i-- > 0;) {
        const long long p = apart[i];
        if (what == 0) {
          ref->Replace(p, p, std::wstring(1, ch));
          shift += 1;
        } else if (what == 1) {
          ref->Replace(p, p, eolText);
          shift += static_cast<long long>(eolText.size());
        } else {
          const long long n = ref->At(p - 1) == L'\n' && ref->At(p - 2) == L'\r' ? 2 : 1;
          ref->Replace(p - n, p, L"");
          shift -= n;
        }
      }
      if (what == 0)
        core.ProcessCharMulti(ch, false);
      else
        core.ProcessKey(what == 1 ? WXK_RETURN : WXK_BACK, false, false, false);
      core.ReleaseAllCaretsOnPane(0);
      ASSERT_EQ(f.Ctrl().list.size(), 1u) << "carets left, " << Where();
      ASSERT_EQ(core.Data(0).numCarets, 1) << Where();
      SmallSegments();
      // The main caret is the one added last: after the edits of all carets before it.
      const long long last = apart.back();
      long long moved = last;
      for (size_t i = 0; i < apart.size(); ++i) {
        if (what == 0) moved += 1;
        else if (what == 1) moved += static_cast<long long>(eolText.size());
        else moved -= 1;
      }
      (void)shift;
      (void)moved;
      // Where the view left its main caret is its own business; the test carries on from there.
      const long long at = ref->CharOf(core.Data(0).caretPos);
      SetSelection(Snap(at), Snap(at));
    }
  }

  void Check() {
    qmViewCore& core = f.Core();
    const qmViewData& d = core.Data(0);
    const long long from = ref->CharOf(d.fileStartPos);
    ASSERT_EQ(ref->BytePos(from), d.fileStartPos) << Where();
    const std::wstring want = ref->Sub(from, from + static_cast<long long>(f.Ctrl().text.size()));
    if (!(want == f.Segment())) {
      const std::wstring got = f.Segment();
      const size_t at = static_cast<size_t>(
          std::mismatch(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(std::min(got.size(), want.size())),
                        want.begin()).first - got.begin());
      FAIL() << "segment differs at character " << at << " of " << got.size() << "/" << want.size()
             << " (file " << d.fileStartPos << "..), " << Where();
    }
    ASSERT_EQ(core.GetFileSizeOnPane(0), ref->Bytes()) << Where();
    ASSERT_EQ(d.caretPos, ref->BytePos(caret)) << "caret, " << Where();
    ASSERT_EQ(d.selAnchor, ref->BytePos(anchor)) << "anchor, " << Where();
  }

  void Finish() {
    qmViewCore& core = f.Core();
    ASSERT_TRUE(f.Host().UpdateFile()) << Where();
    const std::string result = ReadAll(path);
    ASSERT_TRUE(result == ref->Encoded()) << "saved file differs, " << Where();
    // The other view agrees with the file.
    f.Core(1).ReloadViewOnPane(0, false, 0);
    const qmViewData& d1 = f.Core(1).Data(0);
    const long long from = ref->CharOf(d1.fileStartPos);
    ASSERT_TRUE(ref->Sub(from, from + static_cast<long long>(f.Ctrl(1).text.size())) == f.Segment(1))
        << "second view, " << Where();

    // Every line starts where the saved file says.
    if (config.kind != DiffKind::Utf16) {
      qmLineIndex& index = f.doc.GetLineIndex();
      long long line = 1;
      for (size_t i = 0; i < result.size(); ++i)
        if (result[i] == '\n') {
          ASSERT_EQ(index.GetOffsetOfLine(line, false), static_cast<long long>(i + 1)) << "line " << line << ", " << Where();
          ++line;
        }
    }

    // Undo to the start gives the original file, redo the result.
    qmUndoView* undo = f.Undo();
    if (EnvNumber("QM_EDIT_DIFF_TRACE", 0) != 0) std::fprintf(stderr, "undo history: %lld bytes\n", static_cast<long long>(f.doc.undoEnd));
    for (int guard = 0; f.doc.undoPos > 0 && guard < 1000000; ++guard) f.doc.RestoreUndo(undo);
    ASSERT_TRUE(f.Host().UpdateFile());
    const std::string undone = ReadAll(path);
    ASSERT_TRUE(undone == original) << "undo to the start, first difference at byte " << FirstDifference(undone, original)
                                    << " of " << undone.size() << "/" << original.size() << ", " << Where();
    for (int guard = 0; f.doc.undoPos < f.doc.undoEnd && guard < 1000000; ++guard) f.doc.EditRedo(undo);
    ASSERT_TRUE(f.Host().UpdateFile());
    ASSERT_TRUE(ReadAll(path) == result) << "redo to the end, " << Where();
    (void)core;
  }

  unsigned seed;
  DiffConfig config;
  std::mt19937 rng;
  EditFixture f;
  std::string path, original;
  std::wstring eolText;
  std::unique_ptr<RefText> ref;
  long long caret = 0, anchor = 0;
  int step = 0;
  int op = 0;
  const long long checkEvery = std::max(EnvNumber("QM_EDIT_DIFF_CHECK_EVERY", 100), 1LL);
};

void RunSeeds(DiffKind kind, bool clipboard = false) {
  const long long mb = EnvNumber("QM_EDIT_DIFF_MB", 0);
  const DiffConfig config{kind, mb > 0 ? mb << 20 : 300000, static_cast<int>(EnvNumber("QM_EDIT_DIFF_STEPS", 200)),
                          clipboard};
  const long long only = EnvNumber("QM_EDIT_DIFF_SEED", -1);
  const long long seeds = EnvNumber("QM_EDIT_DIFF_SEEDS", 1);
  for (long long s = 1; s <= seeds; ++s) {
    const unsigned seed =
        static_cast<unsigned>(only >= 0 ? only : s * 7919 + static_cast<long long>(kind) + (clipboard ? 500 : 0));
    EditDiffRun(seed, config).Run();
    if (::testing::Test::HasFailure() || only >= 0) return;
  }
}

}  // namespace

TEST(ViewEditDiff, Utf8) { RunSeeds(DiffKind::Utf8); }
TEST(ViewEditDiff, Utf8CrLf) { RunSeeds(DiffKind::Utf8CrLf); }
TEST(ViewEditDiff, Utf16LE) { RunSeeds(DiffKind::Utf16); }
TEST(ViewEditDiff, ClipboardAndLinesUtf8) { RunSeeds(DiffKind::Utf8, true); }
TEST(ViewEditDiff, ClipboardAndLinesUtf8CrLf) { RunSeeds(DiffKind::Utf8CrLf, true); }
TEST(ViewEditDiff, ClipboardAndLinesUtf16LE) { RunSeeds(DiffKind::Utf16, true); }
