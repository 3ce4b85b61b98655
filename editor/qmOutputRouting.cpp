// Output page lines and the routing of output batches (see qmOutputRouting.h).
#include "qmOutputRouting.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>

#include "LargePages.h"
#include "UnicodeConverter.h"
#include "WideUtf8.h"

namespace {

// Hands each line of `lines` (left empty) to `write` as a record of its own with its own text.
template <class Write>
void OutputRoutingEachLine(std::vector<OUTWINSTRUCT>& lines, Write write) {
  std::vector<OUTWINSTRUCT> taken;
  taken.swap(lines);
  for (OUTWINSTRUCT& line : taken) {
    // The record's own text is the line written: the record is owned by the call while it runs.
    auto record = std::make_unique<OUTWINSTRUCT>(std::move(line));
    const wxString& text = record->text;
    write(text, std::move(record));
  }
}

// Narrows `n` characters into `out` a byte each, saying whether every one was
// ASCII and whether one was a line break (CR or LF); the bytes are the line's UTF-8 when both
// hold.
struct NarrowedLine {
  bool ascii;
  bool breaks;
};
__attribute__((noinline)) NarrowedLine OutputRoutingNarrowRest(const wchar_t* w, size_t n, char* out, size_t head);

NarrowedLine OutputRoutingNarrow(const wchar_t* w, size_t n, char* out) {
  // The ASCII head without a break many characters at a time (the usual line is all head); a 0
  // or a break ends it, and the rest goes a character at a time, in a function of its own so
  // that a line of all head returns at once.
  const size_t head = NarrowAsciiLinePrefix(w, n, out);
  if (head == n) return {true, false};
  return OutputRoutingNarrowRest(w, n, out, head);
}

NarrowedLine OutputRoutingNarrowRest(const wchar_t* w, size_t n, char* out, size_t head) {
  uint32_t any = 0;
  for (size_t k = head; k < n; ++k) {
    const uint32_t c = static_cast<uint32_t>(w[k]);
    any |= c;
    out[k] = static_cast<char>(c);
  }
  if (any < 0x80) return {true, std::memchr(out, '\n', n) || std::memchr(out, '\r', n)};
  return {false, std::wmemchr(w, L'\n', n) || std::wmemchr(w, L'\r', n)};
}

// A record's field packed as its step from the same field of the record before, taken modulo
// 2^64 so that every value comes back exactly: small steps either way (0, -1, 1, -2, ...) as
// 0, 1, 2, 3, ..., seven bits to a byte, the high bit marking a byte that follows.
uint64_t OutputRoutingZigZag(uint64_t from, uint64_t to) {
  const uint64_t step = to - from;
  return (step << 1) ^ (0 - (step >> 63));
}

unsigned char* OutputRoutingPutStep(unsigned char* out, uint64_t from, uint64_t to) {
  uint64_t z = OutputRoutingZigZag(from, to);
  while (z >= 0x80) {
    *out++ = static_cast<unsigned char>(z | 0x80);
    z >>= 7;
  }
  *out++ = static_cast<unsigned char>(z);
  return out;
}

uint64_t OutputRoutingTakeStep(const unsigned char*& in, uint64_t from) {
  uint64_t z = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char b = *in++;
    z |= uint64_t(b & 0x7F) << shift;
    if (b < 0x80) break;
  }
  return from + ((z >> 1) ^ (0 - (z & 1)));
}

// The fields after a packed record's first byte, which says which of the last four follow.
enum : unsigned char { kKeptColumn = 1, kKeptFlags = 2, kKeptFile = 4, kKeptSide = 8 };
constexpr size_t kKeptMostBytes = 1 + 6 * 10;

}  // namespace

// Appends `text` as one line when it is ASCII without a break (the usual found line), narrowed
// as it is checked; false, with the page as it was, for any other text.
bool qmOutputLines::AddAsciiLine(const wxString& text) {
  const wchar_t* w = text.wc_str();
  const size_t n = text.length();
  const size_t at = text_.size();
  text_.resize(at + n);
  const NarrowedLine narrowed = OutputRoutingNarrow(w, n, &text_[at]);
  if (!narrowed.ascii || narrowed.breaks) {
    text_.resize(at);
    return false;
  }
  starts_.push_back(at);
  return true;
}

size_t qmOutputLines::Add(const wxString& text, OUTWINSTRUCT* record) {
  thread_local std::string utf8;
  bool exact = true;
  size_t n = text.length();
  size_t added = 1;
  if (n == 0) {
    added = 0;
  } else if (!AddAsciiLine(text)) {
    exact = WideToUtf8(text, utf8);
    if (!exact) allCharacters_ = false;
    const char* p = utf8.data();
    n = utf8.size();
    added = 0;
    size_t begin = 0;
    // One line per piece between breaks; empty pieces (a CR LF pair, breaks in a row, breaks
    // at the start or the end) give none.
    for (size_t i = 0;; ++i) {
      const bool end = i >= n;
      if (!end && p[i] != '\n' && p[i] != '\r') continue;
      if (i > begin) {
        starts_.push_back(text_.size());
        text_.append(p + begin, i - begin);
        ++added;
      }
      if (end) break;
      begin = i + 1;
    }
  }
  if (added > 0 && record && (record->flags & qmOUT_KEEP_RECORD)) {
    Kept kept;
    kept.line = record->line;
    kept.number = record->number;
    kept.column = record->column;
    kept.flags = record->flags;
    kept.file = NameIndex(record->file);
    Side side;
    side.extra = NameIndex(record->extra);
    // A record whose text is the one line written, and comes back from its bytes unchanged,
    // takes it from the page.
    const bool ownLine =
        added == 1 && text_.size() - starts_.back() == n && exact && (&record->text == &text || record->text == text);
    if (!ownLine) {
      texts_.emplace_back();
      texts_.back().swap(record->text);
      side.text = static_cast<uint32_t>(texts_.size());
    }
    if (side.extra || side.text) {
      sides_.push_back(side);
      kept.side = static_cast<uint32_t>(sides_.size());
    }
    // Every line of the write keeps the record: activating any of them goes to its place.
    for (size_t line = starts_.size() - added; line < starts_.size(); ++line) KeepWithLine(kept, line);
  }
  return added;
}

void qmOutputLines::KeepWithLine(const Kept& kept, size_t line) {
  const size_t record = recordCount_;
  if (runs_.empty() || runs_.back().line + (record - runs_.back().record) != line) runs_.push_back({line, record});
  if (record % kRecordsPerMark == 0) marks_.push_back({records_.size(), lastKept_});
  const Kept& before = lastKept_;
  unsigned char* const begin = records_.Room(kKeptMostBytes);
  unsigned char* out = begin;
  // The last four fields lie side by side, and mostly stay as they were (found lines of one
  // file): one comparison of them all tells so.
  static_assert(offsetof(Kept, side) - offsetof(Kept, column) == 3 * sizeof(uint32_t), "the four fields side by side");
  unsigned char head = 0;
  if (std::memcmp(&kept.column, &before.column, 4 * sizeof(uint32_t)) != 0)
    head = (kept.column != before.column ? kKeptColumn : 0) | (kept.flags != before.flags ? kKeptFlags : 0) |
           (kept.file != before.file ? kKeptFile : 0) | (kept.side != before.side ? kKeptSide : 0);
  *out++ = head;
  out = OutputRoutingPutStep(out, uint64_t(before.line), uint64_t(kept.line));
  out = OutputRoutingPutStep(out, uint64_t(before.number), uint64_t(kept.number));
  if (head & kKeptColumn) out = OutputRoutingPutStep(out, uint64_t(int64_t(before.column)), uint64_t(int64_t(kept.column)));
  if (head & kKeptFlags) out = OutputRoutingPutStep(out, before.flags, kept.flags);
  if (head & kKeptFile) out = OutputRoutingPutStep(out, before.file, kept.file);
  if (head & kKeptSide) out = OutputRoutingPutStep(out, before.side, kept.side);
  records_.Commit(static_cast<size_t>(out - begin));
  lastKept_ = kept;
  ++recordCount_;
}

qmOutputLines::Kept qmOutputLines::KeptRecord(size_t at) const {
  const Mark& mark = marks_[at / kRecordsPerMark];
  Kept kept = mark.before;
  const unsigned char* in = records_.data() + mark.at;
  for (size_t k = at - at % kRecordsPerMark;; ++k) {
    const unsigned char head = *in++;
    kept.line = static_cast<int64_t>(OutputRoutingTakeStep(in, uint64_t(kept.line)));
    kept.number = static_cast<int64_t>(OutputRoutingTakeStep(in, uint64_t(kept.number)));
    if (head & kKeptColumn)
      kept.column = static_cast<int32_t>(static_cast<int64_t>(OutputRoutingTakeStep(in, uint64_t(int64_t(kept.column)))));
    if (head & kKeptFlags) kept.flags = static_cast<uint32_t>(OutputRoutingTakeStep(in, kept.flags));
    if (head & kKeptFile) kept.file = static_cast<uint32_t>(OutputRoutingTakeStep(in, kept.file));
    if (head & kKeptSide) kept.side = static_cast<uint32_t>(OutputRoutingTakeStep(in, kept.side));
    if (k == at) return kept;
  }
}

size_t qmOutputLines::WriteLines(std::vector<OUTWINSTRUCT>& lines) {
  size_t added = 0;
  for (OUTWINSTRUCT& line : lines) added += Add(line.text, &line);
  lines.clear();
  return added;
}

size_t qmOutputLines::WritePacked(qmPackedOutputLines& packed) {
  size_t added = 0;
  size_t from = 0;
  // The page's index of each of the batch's file names, looked up when first needed: names
  // enter the page in the order the lines bring them, as they do line by line.
  std::vector<uint32_t> fileNames(packed.files.size(), UINT32_MAX);
  const std::vector<qmPackedOutputLines::Line>& lines = packed.lines;
  for (size_t i = 0; i < lines.size();) {
    if (lines[i].wide) {
      const qmPackedOutputLines::Line& l = lines[i];
      OUTWINSTRUCT record;
      record.text.swap(packed.wides[l.wide - 1]);
      record.file = packed.files[l.file];
      record.line = l.line;
      record.column = l.column;
      record.number = l.number;
      record.flags = l.flags;
      added += Add(record.text, &record);
      from = l.end;
      ++i;
      continue;
    }
    // A run of lines of characters joins the page's text in one piece, each line as the page
    // keeps it: the record's text is the line's own.
    size_t end = i;
    while (end < lines.size() && !lines[end].wide) ++end;
    const size_t at = text_.size(), runFrom = from;
    text_.append(packed.bytes.data() + from, lines[end - 1].end - from);
    for (; i < end; ++i) {
      const qmPackedOutputLines::Line& l = lines[i];
      // An empty line gives no row, as Write gives none.
      if (l.end == from) continue;
      starts_.push_back(at + (from - runFrom));
      ++added;
      if (l.flags & qmOUT_KEEP_RECORD) {
        uint32_t& name = fileNames[l.file];
        if (name == UINT32_MAX) name = NameIndex(packed.files[l.file]);
        // The usual found line: its record goes on the run of the one before, between marks,
        // with that one's file, column and kind, a small step on in its line and number. It
        // takes the three bytes KeepWithLine would put for it, put here at once.
        const uint64_t lineStep = OutputRoutingZigZag(uint64_t(lastKept_.line), uint64_t(l.line));
        const uint64_t numberStep = OutputRoutingZigZag(uint64_t(lastKept_.number), uint64_t(l.number));
        if ((lineStep | numberStep) < 0x80 && recordCount_ % kRecordsPerMark != 0 && name == lastKept_.file &&
            l.column == lastKept_.column && l.flags == lastKept_.flags && lastKept_.side == 0 && !runs_.empty() &&
            runs_.back().line + (recordCount_ - runs_.back().record) == starts_.size() - 1 &&
            records_.capacity() - records_.size() >= 3) {
          unsigned char* out = records_.Room(3);
          out[0] = 0;  // the head: none of the last four fields changed
          out[1] = static_cast<unsigned char>(lineStep);
          out[2] = static_cast<unsigned char>(numberStep);
          records_.Commit(3);
          lastKept_.line = l.line;
          lastKept_.number = l.number;
          ++recordCount_;
          from = l.end;
          continue;
        }
        Kept kept;
        kept.line = l.line;
        kept.number = l.number;
        kept.column = l.column;
        kept.flags = l.flags;
        kept.file = name;
        KeepWithLine(kept, starts_.size() - 1);
      }
      from = l.end;
    }
  }
  // The batch's blocks go back to the senders, which fill them again.
  packed.GiveRoomBack();
  return added;
}

uint32_t qmOutputLines::NameIndex(const wxString& name) {
  if (name.empty()) return 0;
  // Lines from one file come one after another: the last name is tried first.
  if (names_.size() > 1 && names_.back() == name) return static_cast<uint32_t>(names_.size() - 1);
  if (names_.empty()) names_.emplace_back();
  const auto found = nameIndex_.find(name);
  if (found != nameIndex_.end()) return found->second;
  const auto index = static_cast<uint32_t>(names_.size());
  names_.push_back(name);
  nameIndex_.emplace(name, index);
  return index;
}

void qmOutputLines::Clear() {
  allCharacters_ = true;
  text_.clear();
  text_.shrink_to_fit();
  starts_.clear();
  starts_.shrink_to_fit();
  records_.clear();
  records_.shrink_to_fit();
  marks_.clear();
  marks_.shrink_to_fit();
  recordCount_ = 0;
  lastKept_ = Kept();
  runs_.clear();
  runs_.shrink_to_fit();
  names_.clear();
  names_.shrink_to_fit();
  nameIndex_.clear();
  texts_.clear();
  texts_.shrink_to_fit();
  sides_.clear();
  sides_.shrink_to_fit();
}

wxString qmOutputLines::GetString(size_t index) const {
  if (index >= starts_.size()) return wxString();
  const size_t from = starts_[index];
  const size_t to = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
  return wxString::FromUTF8(text_.data() + from, to - from);
}

wxString qmOutputLines::GetStringStart(size_t index, size_t most) const {
  if (index >= starts_.size()) return wxString();
  const size_t from = starts_[index];
  const size_t to = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
  // A character takes one to four bytes: a line of at most `most` bytes is whole.
  if (to - from <= most) return GetString(index);
  const char* p = text_.data() + from;
  size_t n = std::min(to - from, most > (SIZE_MAX >> 2) ? SIZE_MAX : most * 4);
  // The cut goes before a character, not inside one.
  while (n > 0 && n < to - from && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) --n;
  wxString start = wxString::FromUTF8(p, n);
  if (start.empty() && n > 0) start = GetString(index);  // bytes that decode only whole
  if (start.length() > most) start.Truncate(most);
  return start;
}

std::optional<OUTWINSTRUCT> qmOutputLines::GetRecord(size_t index) const {
  // The last run that starts at or before the line, and the record the line has in it if any.
  const Run* run = std::upper_bound(runs_.begin(), runs_.end(), index,
                                    [](size_t line, const Run& r) { return line < r.line; });
  if (run == runs_.begin()) return std::nullopt;
  --run;
  const size_t at = run->record + (index - run->line);
  if (at >= (run + 1 != runs_.end() ? run[1].record : recordCount_)) return std::nullopt;
  const Kept kept = KeptRecord(at);
  const Kept* it = &kept;
  std::optional<OUTWINSTRUCT> record(std::in_place);
  const Side side = it->side ? sides_[it->side - 1] : Side();
  record->text = side.text ? texts_[side.text - 1] : GetString(index);
  if (it->file) record->file = names_[it->file];
  record->line = it->line;
  record->column = it->column;
  record->number = it->number;
  record->flags = it->flags;
  if (side.extra) record->extra = names_[side.extra];
  return record;
}

wxString qmOutputLines::AllLinesText() const {
  // Built wide: lines of ASCII are widened byte by byte into a block of many lines that goes
  // into the result at once; any other line goes through the toolkit's decoding as GetString
  // does.
  constexpr size_t kBlock = 1 << 16;
  wxString all;
  all.reserve(text_.size() + 2 * starts_.size());
  std::wstring block;
  block.reserve(kBlock);
  const auto flush = [&] {
    all.append(block.data(), block.size());
    block.clear();
  };
  for (size_t i = 0; i < starts_.size(); ++i) {
    const size_t to = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    const char* p = text_.data() + starts_[i];
    const size_t n = to - starts_[i];
    const size_t at = block.size();
    block.resize(at + n + 2);
    wchar_t* out = &block[at];
    size_t k = WidenAsciiPrefix(p, n, out);
    // A NUL byte ends the prefix; what follows may still be ASCII.
    unsigned char high = 0;
    for (size_t j = k; j < n; ++j) high |= static_cast<unsigned char>(p[j]);
    if (high < 0x80) {
      for (; k < n; ++k) out[k] = static_cast<unsigned char>(p[k]);
      out[n] = L'\r';
      out[n + 1] = L'\n';
    } else {
      block.resize(at);
      flush();
      all << wxString::FromUTF8(p, n) << L"\r\n";
    }
    if (block.size() >= kBlock) flush();
  }
  flush();
  return all;
}

bool qmOutputLines::AllLinesUtf8(std::string& out) const {
  out.clear();
  if (!allCharacters_) return false;
  // The kept bytes decode to each line's text exactly, and those texts followed by CR LF encode
  // to these bytes: the copy the wide text would give, without it.
  // The copy's length is known: it is made at once (in large pages where the kernel gives them
  // when asked: a copy of a long search's page is tens of megabytes) and each line put in its
  // place.
  const size_t count = starts_.size();
  qmReserveLarge(out, text_.size() + 2 * count);
  out.resize(text_.size() + 2 * count);
  char* to = out.data();
  const char* const text = text_.data();
  for (size_t i = 0; i < count; ++i) {
    const size_t from = starts_[i], end = i + 1 < count ? starts_[i + 1] : text_.size();
    if (end > from) std::memcpy(to, text + from, end - from);
    to += end - from;
    to[0] = '\r';
    to[1] = '\n';
    to += 2;
  }
  return true;
}

void qmOutputPage::WriteLines(std::vector<OUTWINSTRUCT>& lines) {
  OutputRoutingEachLine(lines, [this](const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) {
    Write(text, std::move(record));
  });
}

void qmOutputPage::WritePacked(qmPackedOutputLines& packed) {
  std::vector<OUTWINSTRUCT> lines;
  packed.MoveTo(lines);
  WriteLines(lines);
}

wxString qmOutputPage::AllLinesText() const {
  wxString all;
  for (size_t i = 0; i < GetCount(); ++i) all << GetString(i) << "\r\n";
  return all;
}

bool qmOutputPage::AllLinesUtf8(std::string& out) const {
  out.clear();
  return false;
}

wxString qmOutputSelectedText(const std::vector<wxString>& lines) {
  wxString joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined << '\n';
    joined << lines[i];
  }
  return joined;
}

void qmOutputTarget::WriteLinesToOutput(std::vector<OUTWINSTRUCT>& lines) {
  OutputRoutingEachLine(lines, [this](const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) {
    WriteToOutput(text, std::move(record));
  });
}

void qmOutputTarget::WritePackedToOutput(qmPackedOutputLines& packed) {
  std::vector<OUTWINSTRUCT> lines;
  packed.MoveTo(lines);
  WriteLinesToOutput(lines);
}

bool qmOutputWindowOnly(uint32_t flags) {
  constexpr uint32_t kElsewhere =
      qmOUT_CLEAR | qmOUT_LINES_LIST | qmOUT_CLEAR_THEN_WRITE | qmOUT_STATUS | qmOUT_TAGS_FOUND;
  return (flags & qmOUT_WINDOW) && !(flags & kElsewhere);
}

void qmPackOutputLine(qmPackedOutputLines& packed, const wchar_t* text, size_t length, const wxString& file,
                      int64_t line, int32_t column, int64_t number, uint32_t flags) {
  qmPackedOutputLines::Line& l = packed.lines.emplace_back();
  l.file = packed.FileIndex(file);
  l.line = line;
  l.number = number;
  l.column = column;
  l.flags = flags;
  qmPlainTable<char>& bytes = packed.bytes;
  const size_t at = bytes.size();
  // ASCII (the usual found line) is checked and narrowed in one pass, as the page does it.
  bytes.resize(at + length);
  const NarrowedLine narrowed = OutputRoutingNarrow(text, length, bytes.data() + at);
  bool wide = narrowed.breaks;
  if (!narrowed.ascii && !wide) {
    bytes.resize(at);
    thread_local std::string utf8;
    if (EncodeUtf8Direct(text, length, utf8))
      bytes.append(utf8.data(), utf8.size());
    else
      wide = true;
  }
  if (wide) {
    bytes.resize(at);
    packed.wides.emplace_back(text, length);
    l.wide = static_cast<uint32_t>(packed.wides.size());
  }
  l.end = bytes.size();
}

qmOutputPane qmRouteOutput(qmOutputBatch& batch, qmOutputTarget& target) {
  const uint32_t flags = batch.flags;
  const auto write = [&] {
    target.WriteLinesToOutput(batch.lines);
    if (!batch.packed.empty()) target.WritePackedToOutput(batch.packed);
  };
  if (flags & qmOUT_WINDOW) {
    if (flags & qmOUT_CLEAR)
      target.ClearOutputWindow();
    else
      write();
  }
  if (flags & qmOUT_CLEAR_THEN_WRITE) {
    target.ClearOutputWindow();
    write();
  }
  if (flags & qmOUT_TAGS_FOUND) return qmOutputPane::tagsFound;
  if (flags & qmOUT_LINES_LIST) return qmOutputPane::linesList;
  if (flags & qmOUT_STATUS) {
    if (flags & qmOUT_CLEAR)
      target.ClearStatusText();
    else if (!batch.lines.empty())
      target.SetStatusText(batch.lines.front().text);
  }
  return qmOutputPane::none;
}
