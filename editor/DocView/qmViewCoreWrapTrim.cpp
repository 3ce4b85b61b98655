// Hard wrap, trim trailing spaces and return to wrap through the conversion frame, and the word
// count, which reads like the frame and changes nothing.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "qmConfig.h"
#include "qmLineWrapTrim.h"
#include "qmViewCol.h"
#include "qmViewCore.h"

namespace {

// Bytes of a UTF-8 file the word count reads at a time, and the shortest ASCII run it counts
// from the bytes themselves (a shorter one goes with the decoded chunk after it).
constexpr size_t kWordCountBlock = size_t(1) << 20;
// Counting a run from its bytes costs another read, because the loop starts over at the byte that
// ended the run. So 4096 ASCII bytes before an accented letter are counted directly, while 4095
// are decoded.
constexpr size_t kWordCountAsciiRun = 4096;

// The length of the run of ASCII bytes that begins the bytes.
size_t WordCountAsciiPrefix(const char* bytes, size_t count) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    // The mask tests the top bit of all eight bytes at once, in whatever byte order. With the
    // first non-ASCII byte at index 10, the second word stops this loop at 8 and the byte loop
    // below goes on to 10.
    if (word & 0x8080808080808080ull) break;
  }
  while (i < count && uint8_t(bytes[i]) < 0x80) ++i;
  return i;
}

// Each line goes to qmWrapLine, which finds break points through the measure; the extent gathers
// across lines and is read by WrapToReturn after the run.
class WrapTrimWrapConversion : public qmLineConversion {
 public:
  WrapTrimWrapConversion(qmKeptLengthMeasure measure, std::vector<wchar_t> eol)
      : measure(std::move(measure)), eol(std::move(eol)) {}
  long long ConvertLineAround(const wchar_t* line, long long length, const qmLineWindow&, const LineAround& around,
                              std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    return qmWrapLine(line, length, around.more, measure, eol, out, runs, extent);
  }
  wxString ErrorMessage() const override { return "Error converting wrap to return"; }
  bool UsesColumnBlock() const override { return false; }
  bool ShortSelectionRecords() const override { return true; }
  // Must be seeded with the block's columns before the run, and is meaningful as the new block
  // only after a Converted outcome.
  qmWrapExtent extent;

 private:
  qmKeptLengthMeasure measure;
  std::vector<wchar_t> eol;
};

// The only one of the three conversions here that answers WholeFile with true.
class WrapTrimTrimConversion : public qmLineConversion {
 public:
  long long ConvertLineAround(const wchar_t* line, long long length, const qmLineWindow&, const LineAround& around,
                              std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    return qmTrimLine(line, length, around.more, out, runs);
  }
  wxString ErrorMessage() const override { return "Error converting return to wrap"; }
  bool UsesColumnBlock() const override { return false; }
  bool WholeFile() const override { return true; }
  bool ShortSelectionRecords() const override { return true; }
};

// Needs the terminator and the text after the line as well as the line itself, since whether a
// break goes depends on both sides of it.
class WrapTrimJoinConversion : public qmLineConversion {
 public:
  long long ConvertLineAround(const wchar_t* line, long long length, const qmLineWindow&, const LineAround& around,
                              std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    qmReturnToWrapLine(line, length, around.continued, around.term, around.termLength, around.next, around.atEnd,
                       state, out, runs);
    // The full length every time, whereas wrap and trim return what their line functions decide.
    return length;
  }
  wxString ErrorMessage() const override { return "Error converting return to wrap"; }
  bool UsesColumnBlock() const override { return false; }
  bool ConvertsTerminators() const override { return true; }
  bool ShortSelectionRecords() const override { return true; }

 private:
  // Carried from one line to the next, so each conversion needs a fresh object, as
  // TrimSpacesReturns makes.
  qmReturnToWrapState state;
};

// The result is positive even without a configuration or with a limit of zero or less.
long long WrapTrimMaxColumns() {
  const qmConfig* config = qmConfig::Instance();
  return config && config->maxColumns > 0 ? config->maxColumns : 4096;
}

}  // namespace

// A negative answer from the control, or no control at all, falls back to the column limit; a zero
// from the control is kept.
long long qmViewCore::ClipLineOnPane(unsigned pane, const wchar_t* text, long long count, long long column) {
  qmViewPaneCtrl* ctrl = Ctrl(pane);
  const long long kept = ctrl ? ctrl->ClipLine(text, count, column) : -1;
  return kept >= 0 ? kept : WrapTrimMaxColumns();
}

// The column block a conversion of whole lines leaves selected: its lines and columns before.
struct qmViewCoreWrapBlock {
  bool on = false;
  long long firstLine = 0, lastLine = 0, column1 = 0, column2 = qmCONVERT_ALL_COLUMNS;
};

// Must run before the conversion, which moves file positions; that is why the block is remembered
// by line numbers.
static qmViewCoreWrapBlock WrapTrimBlockOf(qmViewCore& core, unsigned pane) {
  qmViewCoreWrapBlock block;
  const qmViewData& d = core.Data(pane);
  if (!d.columnMode || !core.IsSelectionActiveOnPane(pane, 0)) return block;
  block.on = true;
  block.firstLine = core.GetLineFromFilePosOnPane(pane, core.GetFileSelStartPosOnPane(pane, 0), false);
  block.lastLine = core.GetLineFromFilePosOnPane(pane, core.GetFileSelEndPosOnPane(pane, 0), false);
  // The columns are put in order, so a block dragged from 12 back to 4 becomes 4 to 12. If either
  // is negative, the defaults spanning all columns stay.
  if (d.columnStart >= 0 && d.columnEnd >= 0) {
    block.column1 = std::min(d.columnStart, d.columnEnd);
    block.column2 = std::max(d.columnStart, d.columnEnd);
  }
  return block;
}

static void WrapTrimSetBlock(qmViewHost& host, const qmViewCoreWrapBlock& block, long long lastLine, long long c1,
                             long long c2) {
  if (qmViewColumnCommands* columns = host.ColumnCommands())
    columns->SetColumnSelection(block.firstLine, lastLine, c1, c2, false, true);
}

qmConversionOutcome qmViewCore::WrapToReturn(long long column, const qmConversionControl& control) {
  const unsigned pane = activePane;
  if (!doc) return qmConversionOutcome::Refused;
  std::vector<wchar_t> eol;
  // The wrap receives this marker as its line break, so trailing zeros are cut off and an empty
  // marker becomes a line feed.
  doc->GetLineIndex().GetEOLMarker(eol);
  while (!eol.empty() && eol.back() == 0) eol.pop_back();
  if (eol.empty()) eol.push_back(L'\n');
  const qmViewCoreWrapBlock block = WrapTrimBlockOf(*this, pane);
  // The pane is captured by value, so measuring stays with the pane that was active at the start.
  WrapTrimWrapConversion conversion(
      [this, pane, column](const wchar_t* text, long long count) { return ClipLineOnPane(pane, text, count, column); },
      eol);
  conversion.extent.smallest = block.column1;
  conversion.extent.largest = block.column2;
  const qmConversionOutcome outcome = ConvertLinesOnPane(pane, conversion, control);
  if (outcome == qmConversionOutcome::Converted && block.on)
    WrapTrimSetBlock(host, block, block.lastLine, conversion.extent.smallest, conversion.extent.largest);
  return outcome;
}

qmConversionOutcome qmViewCore::TrimSpacesReturns(int command, const qmConversionControl& control) {
  const unsigned pane = activePane;
  if (command != qmCMD_TRIM_TRAILING_SPACES && command != qmCMD_RETURN_TO_WRAP) return qmConversionOutcome::Refused;
  if (!doc || doc->IsReadOnly() || Data(pane).hexMode) return qmConversionOutcome::Refused;
  const qmViewCoreWrapBlock block = WrapTrimBlockOf(*this, pane);
  if (command == qmCMD_TRIM_TRAILING_SPACES) {
    WrapTrimTrimConversion conversion;
    const qmConversionOutcome outcome = ConvertLinesOnPane(pane, conversion, control);
    if (outcome == qmConversionOutcome::Converted && block.on)
      WrapTrimSetBlock(host, block, block.lastLine, block.column1, block.column2);
    return outcome;
  }
  WrapTrimJoinConversion conversion;
  const qmConversionOutcome outcome = ConvertLinesOnPane(pane, conversion, control);
  // Positions are read again here because joining has changed the text; the line numbers taken
  // before no longer give the block's end.
  if (outcome == qmConversionOutcome::Converted && block.on) {
    // The block keeps its first line and ends after as many lines as the joined text holds.
    const long long start = GetFileSelStartPosOnPane(pane, 0), end = GetFileSelEndPosOnPane(pane, 0);
    const long long lines = CountTerminatorsInFile(start, end);
    WrapTrimSetBlock(host, block, block.firstLine + std::max(0LL, lines), block.column1, block.column2);
  }
  return outcome;
}

// Returns false without a document, on a failed read or when the callback declines. It returns
// true also when no further chunk can be had, so true alone does not prove that the end was
// reached. The callback must not keep the text pointer past its call.
bool qmViewCore::ReadFileChunks(long long from, long long to,
                                const std::function<bool(const wchar_t*, long long)>& take) {
  if (!doc) return false;
  qmFile& file = doc->GetWorkingFile();
  for (long long at = from; at < to;) {
    const long long bytes = doc->ReadUniAdjust(at, to);
    if (bytes < 1) break;
    long long s = at, next = 0;
    // Each chunk is handed over from the file's own room, not copied first.
    qmDecodedText in;
    if (!file.ReadToUnicodeInPlace(bytes, s, next, in, false)) return false;
    // A chunk that yields no text or does not advance would repeat forever.
    if (in.count == 0 || next <= at) break;
    if (!take(in.text, (long long)in.count)) return false;
    at = next;
  }
  return true;
}

long long qmViewCore::CountTerminatorsInFile(long long start, long long end) {
  if (!doc || end <= start) return 0;
  // Counting only the last character of a CR LF pair makes each pair one line end.
  const wchar_t terminator = doc->GetEOLType() == qmEOL_CR ? L'\r' : L'\n';
  long long count = 0;
  ReadFileChunks(start, end, [&](const wchar_t* text, long long n) {
    count += std::count(text, text + n, terminator);
    return true;
  });
  return count;
}

// One counter takes all pieces in file order, whichever way they are read. The result is stored
// even for an empty range or when the file cannot be brought up to date.
void qmViewCore::WordCount(long long from, long long to, bool slot, WORDCOUNTSTATS& stats) {
  const unsigned pane = activePane;
  qmWordCounter counter(doc && doc->GetEOLType() == qmEOL_CR ? L'\r' : L'\n');
  if (doc && to > from) {
    if (IsFileRangeInSegmentOnPane(pane, from, to)) {
      // The range is in the pane's segment: counted without reading the file.
      std::vector<wchar_t> in;
      const long long count = GetTextOnPane(pane, in, from, to);
      counter.Add(in.data(), std::min<long long>(count, (long long)in.size()));
    } else if (host.UpdateFile()) {
      if (doc->GetEncoding() == qmENCODING_UTF8) {
        // Each ASCII byte of UTF-8 is one character: long ASCII runs are counted from the bytes,
        // and a chunk from the first other byte on is decoded as for any other encoding.
        qmFile& file = doc->GetWorkingFile();
        std::vector<char> bytes(kWordCountBlock);
        std::vector<wchar_t> in;
        for (long long at = from; at < to;) {
          const size_t want = size_t(std::min<long long>(to - at, (long long)bytes.size()));
          const ssize_t got = ::pread(file.fd(), bytes.data(), want, off_t(at));
          // An interrupted read is repeated at the same position; end of file or another error
          // ends the loop below.
          if (got < 0 && errno == EINTR) continue;
          if (got <= 0) break;
          const size_t ascii = WordCountAsciiPrefix(bytes.data(), size_t(got));
          // A read that is ASCII throughout is taken whatever its length, so a final 100 bytes
          // need no decoding.
          if (ascii == size_t(got) || ascii >= kWordCountAsciiRun) {
            counter.AddAscii(bytes.data(), (long long)ascii);
            // The run ends at the first byte of a character or at the end of the read, so the next
            // pass never starts inside a character.
            at += (long long)ascii;
            continue;
          }
          // The position has not moved, so a short ASCII run is decoded together with what
          // follows: 200 plain bytes before an accented letter are counted here, once.
          const long long chunk = doc->ReadUniAdjust(at, to);
          if (chunk < 1) break;
          long long s = at, next = 0;
          if (!file.ReadToUnicode(in, chunk, s, next) || in.empty() || next <= at) break;
          counter.Add(in.data(), (long long)in.size());
          at = next;
        }
      } else {
        ReadFileChunks(from, to, [&](const wchar_t* text, long long n) {
          counter.Add(text, n);
          return true;
        });
      }
    }
  }
  counter.Store(stats, slot);
}
