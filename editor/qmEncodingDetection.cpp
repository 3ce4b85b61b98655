// Encoding detection from the first block of a file.
#include "qmEncodingDetection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/ustring.h>

#include "qmFile.h"

namespace {
// UTF-8 character length by lead byte / 4.
const unsigned char UTF8lenArray[64] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 6};

inline unsigned char At(const std::vector<char>& b, size_t i) {
  return i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
}
size_t DataLength(const std::vector<char>& block) {
  return block.size() > qmEncodingDetection::kPadding ? block.size() - qmEncodingDetection::kPadding : 0;
}
// ICU's own detection of the data (below).
qmFileEncoding IcuDetect(const char* data, size_t size);
// More NUL bytes than this in text that is no Unicode form make the file binary.
constexpr size_t kStrayNuls = 3;
// One-byte text bytes: printable ASCII and the usual layout controls (tab, line ends, form feed,
// escape). UTF-16 beyond ASCII always holds other controls or bytes that are not UTF-8.
bool TextByte(unsigned char b) {
  return (b >= 0x20 && b != 0x7F) || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r' || b == 0x1B;
}
bool StartsWith(const std::vector<char>& b, std::initializer_list<unsigned char> mark) {
  size_t i = 0;
  for (unsigned char m : mark) {
    if (At(b, i++) != m) return false;
  }
  return true;
}
// Whether the data holds a NUL byte and a byte of 0x80 or above, eight bytes a step.
struct DataBytes {
  bool nul = false;
  bool high = false;
};
DataBytes ScanDataBytes(const char* data, size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  uint64_t zeros = 0, highs = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    zeros |= (w - kOnes) & ~w & kHighs;  // a byte's high bit set where a word byte is zero (or below one)
    highs |= w & kHighs;
  }
  DataBytes out;
  out.nul = zeros != 0 || std::memchr(data + i, 0, n - i) != nullptr;
  out.high = highs != 0;
  for (; i < n && !out.high; ++i) out.high = static_cast<unsigned char>(data[i]) >= 0x80;
  return out;
}
}  // namespace

bool qmEncodingDetection::ReadDetectionBlock(const wxString& path, std::vector<char>& block) {
  int fd = ::open(path.utf8_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  block.assign(kDetectionBlock, 0);
  size_t got = 0;
  while (got < kDetectionBlock) {
    ssize_t n = ::read(fd, block.data() + got, kDetectionBlock - got);
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  block.resize(got);
  block.insert(block.end(), kPadding, 0);
  return true;
}

qmFileEncoding qmEncodingDetection::DetectEncodingType(std::vector<char>& block) {
  if (DataLength(block) == 0) return defaultOpenEncoding;
  qmFileEncoding e = DetectBeforeIcu(block);
  if (e) return e;
  e = DetectICU(block);
  if (e) return e;
  return defaultOpenEncoding;
}

qmFileEncoding qmEncodingDetection::DetectBeforeIcu(std::vector<char>& block) {
  // Data without a byte of 0x80 or above has no UTF-8 character and no mark; without a NUL
  // byte the tests for UTF-32, for UTF-16 without its mark and for binary data all fail (each
  // needs a NUL). Those detections would answer none: they are left out.
  const DataBytes bytes = ScanDataBytes(block.data(), DataLength(block));
  qmFileEncoding e = bytes.high ? DetectUTF8(block) : qmENCODING_NONE;
  if (e) return e;
  e = bytes.nul ? DetectUTF32(block) : qmENCODING_NONE;
  if (e) return e;
  e = bytes.nul ? DetectUTF16(block) : bytes.high ? DetectUTF16Mark(block) : qmENCODING_NONE;
  if (e) return e;
  return bytes.nul ? DetectBinary(block) : qmENCODING_NONE;
}

void qmEncodingDetection::CountUTF8(const std::vector<char>& block, int& complete, int& bad) const {
  complete = 0;
  bad = 0;
  const size_t n = DataLength(block);
  size_t i = 0;
  while (i < n) {
    unsigned char b = At(block, i);
    if (b < 0xC0) {
      if (b >= 0x80) ++bad;
      ++i;
      continue;
    }
    const int len = UTF8lenArray[b / 4];
    ++i;
    bool whole = true;
    for (int k = 1; k < len; ++k) {
      // A full block ends where the file goes on: a character it cuts after good bytes is the
      // file's next, neither complete nor bad here.
      if (i >= n && n == kDetectionBlock) return;
      // Past the data of a shorter block, the file's own end, this reads the zero padding, which
      // ends a cut character as one bad byte.
      if ((At(block, i) & 0xC0) != 0x80) {
        ++bad;
        ++i;  // the offending byte is skipped
        whole = false;
        break;
      }
      if (k < len - 1) ++i;
    }
    if (whole) {
      ++complete;
      ++i;
    }
  }
}

bool qmEncodingDetection::IsUTF8(std::vector<char>& block) {
  int complete, bad;
  CountUTF8(block, complete, bad);
  if (complete == 0) return false;
  return bad == 0 || bad < complete / 8;
}

qmFileEncoding qmEncodingDetection::DetectUTF8(std::vector<char>& block) {
  if (StartsWith(block, {0xEF, 0xBB, 0xBF})) {
    bomSize = 3;
    return qmENCODING_UTF8;
  }
  return IsUTF8(block) ? qmENCODING_UTF8 : qmENCODING_NONE;
}

qmFileEncoding qmEncodingDetection::DetectUTF32(std::vector<char>& block) {
  if (block.size() < 4 || block.size() % 4 != 0) return qmENCODING_NONE;
  if (StartsWith(block, {0xFF, 0xFE, 0x00, 0x00})) return qmENCODING_UTF32LE;
  if (StartsWith(block, {0x00, 0x00, 0xFE, 0xFF})) return qmENCODING_UTF32BE;
  const size_t n = DataLength(block);
  const size_t words = n / 4;
  std::vector<UChar32> le(words);
  bool plausible = false;
  for (size_t w = 0; w < words; ++w) {
    uint32_t v = At(block, 4 * w) | (At(block, 4 * w + 1) << 8) | (At(block, 4 * w + 2) << 16) |
                 (static_cast<uint32_t>(At(block, 4 * w + 3)) << 24);
    if (v == 0) return qmENCODING_NONE;
    if (v < 0x10000 || (v & 0xFFFF) == 0) plausible = true;
    le[w] = static_cast<UChar32>(v);
  }
  bool asciiLE = true, asciiBE = true;
  for (size_t g = 0; g + 3 < block.size(); g += 4) {
    unsigned char a = At(block, g), b = At(block, g + 1), c = At(block, g + 2), d = At(block, g + 3);
    if (!(a < 0x80 && b == 0 && c == 0 && d == 0)) asciiLE = false;
    if (!(a == 0 && b == 0 && c == 0 && d < 0x80)) asciiBE = false;
  }
  if (asciiLE) return qmENCODING_UTF32LE;
  if (asciiBE) return qmENCODING_UTF32BE;
  auto wellFormed = [&](const std::vector<UChar32>& data) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t len = 0;
    u_strFromUTF32(nullptr, 0, &len, data.data(), static_cast<int32_t>(data.size()), &err);
    return err == U_BUFFER_OVERFLOW_ERROR;
  };
  if (plausible && wellFormed(le)) return qmENCODING_UTF32LE;
  std::vector<UChar32> be(words);
  for (size_t w = 0; w < words; ++w) {
    uint32_t v = static_cast<uint32_t>(le[w]);
    be[w] = static_cast<UChar32>(((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24));
  }
  if (plausible && wellFormed(be)) return qmENCODING_UTF32BE;
  return qmENCODING_NONE;
}

qmFileEncoding qmEncodingDetection::DetectUTF16Mark(std::vector<char>& block) {
  if (block.size() < 2 || block.size() % 2 != 0) return qmENCODING_NONE;
  if (StartsWith(block, {0xFE, 0xFF})) {
    bomSize = 2;
    return qmENCODING_UTF16BE;
  }
  if (StartsWith(block, {0xFF, 0xFE})) {
    bomSize = 2;
    return qmENCODING_UTF16LE;
  }
  return qmENCODING_NONE;
}

qmFileEncoding qmEncodingDetection::DetectUTF16(std::vector<char>& block) {
  if (block.size() < 2 || block.size() % 2 != 0) return qmENCODING_NONE;
  if (const qmFileEncoding marked = DetectUTF16Mark(block)) return marked;
  const size_t n = DataLength(block);
  const size_t units = n / 2;
  std::vector<UChar> le(units);
  bool plausible = false;
  for (size_t u = 0; u < units; ++u) {
    uint16_t v = static_cast<uint16_t>(At(block, 2 * u) | (At(block, 2 * u + 1) << 8));
    if (v == 0) return qmENCODING_NONE;
    if (v < 0x100 || (v & 0xFF) == 0) plausible = true;
    le[u] = v;
  }
  bool asciiLE = true, asciiBE = true;
  for (size_t i = 0; i < block.size(); ++i) {
    unsigned char c = At(block, i);
    if (i % 2 == 0) {
      if (c >= 0x80) asciiLE = false;
      if (c != 0) asciiBE = false;
    } else {
      if (c != 0) asciiLE = false;
      if (c >= 0x80) asciiBE = false;
    }
  }
  if (asciiLE) return qmENCODING_UTF16LE;
  if (asciiBE) return qmENCODING_UTF16BE;
  // Text with stray NUL bytes is not UTF-16 because of them: with a few it is read as text, with
  // more the binary test takes it.
  if (TextWithStrayNuls(block)) return qmENCODING_NONE;
  auto wellFormed = [&](const std::vector<UChar>& data) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t len = 0;
    u_strToUTF8(nullptr, 0, &len, data.data(), static_cast<int32_t>(data.size()), &err);
    return err == U_BUFFER_OVERFLOW_ERROR;
  };
  if (plausible && wellFormed(le)) return qmENCODING_UTF16LE;
  std::vector<UChar> be(units);
  for (size_t u = 0; u < units; ++u) be[u] = static_cast<UChar>((le[u] >> 8) | (le[u] << 8));
  if (plausible && wellFormed(be)) return qmENCODING_UTF16BE;
  return qmENCODING_NONE;
}

qmFileEncoding qmEncodingDetection::DetectBinary(std::vector<char>& block) {
  const size_t n = DataLength(block);
  size_t zeros = static_cast<size_t>(std::count(block.begin(), block.begin() + n, '\0'));
  return zeros > kStrayNuls ? kBinary : qmENCODING_NONE;
}

bool qmEncodingDetection::TextWithStrayNuls(const std::vector<char>& block) const {
  const size_t n = DataLength(block);
  size_t zeros = 0;
  // CR and LF bytes that are one half of a UTF-16 line end (the first byte of a unit followed
  // by a zero, or the second preceded by one), and those that are not.
  size_t pairedEnds = 0, loneEnds = 0;
  bool high = false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = At(block, i);
    if (b == 0) {
      ++zeros;
    } else if (b >= 0x80) {
      high = true;
    } else if (!TextByte(b)) {
      return false;
    } else if (b == '\n' || b == '\r') {
      const bool paired = i % 2 == 0 ? At(block, i + 1) == 0 : At(block, i - 1) == 0;
      ++(paired ? pairedEnds : loneEnds);
    }
  }
  if (zeros == 0) return false;
  // Many NULs are stray only in text whose lines end in single bytes: UTF-16 whose units all
  // look like text bytes has its NULs beside its line ends.
  if (zeros > kStrayNuls && loneEnds <= pairedEnds) return false;
  if (!high) return true;
  int complete, bad;
  CountUTF8(block, complete, bad);
  return bad == 0;
}

qmFileEncoding qmEncodingDetection::DetectICU(std::vector<char>& block) {
  qmFileEncoding ahead = qmENCODING_NONE;
  if (qmEncodingDetectionAhead::Take(block.data(), DataLength(block), ahead)) return ahead;
  return IcuDetect(block.data(), DataLength(block));
}

namespace {

// The bytes of the data that ICU's single-byte, ISO-2022 and EBCDIC recognizers read (their
// copy of the text); the UTF-8, UTF-32 and multi-byte East Asian ones read all of it.
constexpr size_t kIcuCopiedBytes = 8192;

// The bytes of the data that decide ICU's answer. Without a byte of 0x80 or above and without
// a NUL, the recognizers that read all of it answer alike for any length of ten bytes or more
// (UTF-8 15 for plain ASCII, UTF-32 0 as no four bytes make a code point, the East Asian ones
// 10 as every byte is a character of its own): only the copied bytes count.
size_t IcuDecidingBytes(const char* data, size_t size) {
  if (size <= kIcuCopiedBytes) return size;
  const DataBytes bytes = ScanDataBytes(data, size);
  return bytes.high || bytes.nul ? size : kIcuCopiedBytes;
}

// ICU's charset detection of the data: the encoding of its best match when ICU is at least 30%
// sure of it and the editor knows it, else none.
qmFileEncoding IcuDetect(const char* data, size_t size) {
  UErrorCode err = U_ZERO_ERROR;
  UCharsetDetector* det = ucsdet_open(&err);
  if (U_FAILURE(err) || !det) return qmENCODING_NONE;
  qmFileEncoding result = qmENCODING_NONE;
  size = IcuDecidingBytes(data, size);
  ucsdet_setText(det, data, static_cast<int32_t>(size), &err);
  int32_t found = 0;
  const UCharsetMatch** matches = U_SUCCESS(err) ? ucsdet_detectAll(det, &found, &err) : nullptr;
  if (U_SUCCESS(err) && matches && found > 0) {
    int32_t confidence = ucsdet_getConfidence(matches[0], &err);
    const char* name = ucsdet_getName(matches[0], &err);
    if (U_SUCCESS(err) && confidence >= 30 && name && *name) {
      UConverter* cnv = ucnv_open(name, &err);
      if (U_SUCCESS(err) && cnv) {
        const char* canonical = ucnv_getName(cnv, &err);
        if (U_SUCCESS(err) && canonical) result = GetEncodingIdFromConverter(wxString::FromAscii(canonical));
      }
      if (cnv) ucnv_close(cnv);
    }
  }
  ucsdet_close(det);
  return result;
}

// The detection ahead that DetectICU consults: one at a time.
std::mutex aheadLock;
qmEncodingDetectionAhead* aheadActive = nullptr;

// A detector that calls ICU itself, for the workers.
class qmEncodingDetectionOwn : public qmEncodingDetection {
 public:
  // Whether the block reaches ICU's step of DetectEncodingType: no earlier step decides it.
  bool ReachesIcu(std::vector<char>& block) {
    return DataLength(block) > 0 && !DetectBeforeIcu(block);
  }
};

// The detection block of a regular file with data; false for anything else (a pipe or a device
// would keep a worker waiting).
bool ReadRegularBlock(const wxString& path, std::vector<char>& block) {
  struct stat st;
  if (::stat(path.utf8_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return qmEncodingDetection::ReadDetectionBlock(path, block) && DataLength(block) > 0;
}

}  // namespace

qmEncodingDetectionAhead::qmEncodingDetectionAhead(const std::vector<wxString>& paths, unsigned workers,
                                                   bool callerBusyFirst)
    : paths_(paths) {
  {
    std::lock_guard<std::mutex> hold(aheadLock);
    if (aheadActive) return;  // the one already running answers; this one does nothing
    aheadActive = this;
    active_ = true;
  }
  if (workers == 0) workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency() / 2));
  // The main thread opens the files one after the other: one file a worker at most, and the
  // first is its own unless it is busy before it.
  const size_t forWorkers = callerBusyFirst ? paths_.size() : paths_.size() > 1 ? paths_.size() - 1 : 0;
  workers = static_cast<unsigned>(std::min<size_t>(workers, forWorkers));
  try {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  } catch (const std::exception&) {
    // No thread to be had: the files are detected as they open, by the workers there are.
  }
}

qmEncodingDetectionAhead::~qmEncodingDetectionAhead() {
  if (!active_) return;
  {
    std::lock_guard<std::mutex> hold(aheadLock);
    std::lock_guard<std::mutex> own(lock_);
    aheadActive = nullptr;
    stop_ = true;
  }
  detected_.notify_all();
  room_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void qmEncodingDetectionAhead::Work() {
  Entry* mine = nullptr;
  try {
    WorkThrough(mine);
  } catch (const std::exception&) {
    // Out of memory: this worker stops. The file it was on is detected as it opens.
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (mine) mine->failed = mine->done = true;
    }
    detected_.notify_all();
  }
}

void qmEncodingDetectionAhead::WorkThrough(Entry*& mine) {
  for (;;) {
    size_t at = 0;
    {
      // Not more than a few answers wait to be taken: their blocks are memory.
      std::unique_lock<std::mutex> hold(lock_);
      room_.wait(hold, [this] { return stop_ || entries_.size() < kMostAhead; });
      if (stop_ || next_ >= paths_.size()) return;
      at = next_++;
    }
    std::vector<char> block;
    qmEncodingDetectionOwn own;
    if (!ReadRegularBlock(paths_[at], block) || !own.ReachesIcu(block)) {
      {
        std::lock_guard<std::mutex> hold(lock_);
        ++finished_;
      }
      detected_.notify_all();
      continue;
    }
    auto entry = std::make_unique<Entry>();
    entry->data.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(DataLength(block)));
    Entry* e = entry.get();
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stop_) return;
      entries_.push_back(std::move(entry));
      mine = e;
    }
    const qmFileEncoding result = IcuDetect(block.data(), DataLength(block));
    {
      std::lock_guard<std::mutex> hold(lock_);
      e->result = result;
      e->done = true;
      mine = nullptr;
      ++finished_;
    }
    detected_.notify_all();
  }
}

bool qmEncodingDetectionAhead::Take(const char* data, size_t size, qmFileEncoding& result) {
  std::lock_guard<std::mutex> hold(aheadLock);
  return aheadActive && aheadActive->TakeHere(data, size, result);
}

bool qmEncodingDetectionAhead::TakeHere(const char* data, size_t size, qmFileEncoding& result) {
  std::unique_lock<std::mutex> hold(lock_);
  Entry* found = nullptr;
  for (const auto& e : entries_)
    if (e->data.size() == size && std::memcmp(e->data.data(), data, size) == 0) {
      found = e.get();
      break;
    }
  if (!found) return false;
  // Workers add entries while this one waits: it is found again by its address.
  detected_.wait(hold, [found] { return found->done; });
  const bool answered = !found->failed;
  result = found->result;
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->get() == found) {
      entries_.erase(it);
      break;
    }
  if (answered) ++answered_;
  hold.unlock();
  room_.notify_one();  // the one answer's room, for one worker
  return answered;
}

void qmEncodingDetectionAhead::WaitUntilDetected() {
  std::unique_lock<std::mutex> hold(lock_);
  if (workers_.empty()) return;
  detected_.wait(hold, [this] { return finished_ >= paths_.size() || entries_.size() >= kMostAhead || stop_; });
}

size_t qmEncodingDetectionAhead::Answered() const {
  std::lock_guard<std::mutex> hold(lock_);
  return answered_;
}

int qmEncodingDetection::DetectBOMSize(qmFileEncoding encoding, std::vector<char>& block) const {
  return qmFile::DetectBOMSize(encoding, block);
}

void UTF16ReverseByteOrder(char* data, int length) {
  for (int i = 0; i + 1 < length; i += 2) std::swap(data[i], data[i + 1]);
}

void UTF32ReverseByteOrder(char* data, int length) {
  for (int i = 0; i + 3 < length; i += 4) {
    std::swap(data[i], data[i + 3]);
    std::swap(data[i + 1], data[i + 2]);
  }
}
