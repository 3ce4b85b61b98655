// Decides a file's encoding from its first block (at most 16 KiB followed by four zero bytes):
// UTF-8, UTF-32, UTF-16, binary, then ICU's charset detection, else the configured default.
// The document derives from this class; the detectors are pure functions of the block except
// that two of them record the byte-order-mark size.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "EncodingLookup.h"

class qmEncodingDetection {
 public:
  // Bytes read from the start of a file for detection.
  static constexpr size_t kDetectionBlock = 16384;
  // Zero bytes appended to the data so that detectors may look a few bytes ahead.
  static constexpr size_t kPadding = 4;
  // Encoding id of a binary file (a table row without a converter).
  static constexpr qmFileEncoding kBinary = static_cast<qmFileEncoding>(2);

  virtual ~qmEncodingDetection() {}

  // Reads the detection block of a file: its first bytes plus the padding. False when the
  // file cannot be read.
  static bool ReadDetectionBlock(const wxString& path, std::vector<char>& block);

  qmFileEncoding DetectEncodingType(std::vector<char>& block);
  qmFileEncoding DetectUTF8(std::vector<char>& block);
  qmFileEncoding DetectUTF32(std::vector<char>& block);
  qmFileEncoding DetectUTF16(std::vector<char>& block);
  // The UTF-16 byte order mark alone (DetectUTF16's first test).
  qmFileEncoding DetectUTF16Mark(std::vector<char>& block);
  qmFileEncoding DetectICU(std::vector<char>& block);
  qmFileEncoding DetectBinary(std::vector<char>& block);
  // Whether the block is one-byte or UTF-8 text apart from the NUL bytes it holds (which alone
  // would make it look like UTF-16): one to three of them, or more in text whose line ends are
  // mostly single CR or LF bytes, not halves of UTF-16 line ends.
  bool TextWithStrayNuls(const std::vector<char>& block) const;
  int DetectBOMSize(qmFileEncoding encoding, std::vector<char>& block) const;
  bool IsUTF8(std::vector<char>& block);
  qmFileEncoding IsUASCII(std::vector<char>&) { return qmENCODING_NONE; }
  qmFileEncoding DetectUTF8EncodingMarker(std::vector<char>&) { return qmENCODING_NONE; }
  qmFileEncoding DetectUASCII(std::vector<char>&) { return qmENCODING_NONE; }

  int GetBomSize() const { return bomSize; }
  void SetBomSize(int n) { bomSize = n; }
  // The setting "Default Open File Encoding": the answer when nothing is detected.
  void SetDefaultOpenEncoding(qmFileEncoding e) { defaultOpenEncoding = e; }

 protected:
  // DetectEncodingType's steps before ICU's for data of at least one byte: the encoding one of
  // them decides, or none when the block goes on to ICU.
  qmFileEncoding DetectBeforeIcu(std::vector<char>& block);

  int bomSize = 0;
  qmFileEncoding defaultOpenEncoding = qmENCODING_UTF8;

 private:
  // Counts complete multibyte characters and bad bytes of the data; a character cut by the end of
  // a full detection block counts as neither.
  void CountUTF8(const std::vector<char>& block, int& complete, int& bad) const;
};

// ICU's charset detection of files about to be opened, made ahead on worker threads: a caller
// that opens many files one after the other (a session's restore) names them first. While the
// object lives, DetectICU answers a block from a worker's detection of the same bytes (waiting
// for the worker that is on it), so that the answer is the one it would have made itself; a
// block nobody detected ahead, or one whose file changed since, is detected as always.
class qmEncodingDetectionAhead {
 public:
  // Starts at most `workers` threads (0: a few, by the processors) over the paths, in order.
  // A caller that opens the first file at once detects it itself (no more workers than the
  // files after it); one that has other work before its first open (`callerBusyFirst`) leaves
  // every file to the workers.
  explicit qmEncodingDetectionAhead(const std::vector<wxString>& paths, unsigned workers = 0,
                                    bool callerBusyFirst = false);
  // Stops the workers after the file each is on; what was not taken is dropped.
  ~qmEncodingDetectionAhead();
  qmEncodingDetectionAhead(const qmEncodingDetectionAhead&) = delete;
  qmEncodingDetectionAhead& operator=(const qmEncodingDetectionAhead&) = delete;

  // The detection ahead of exactly these bytes (the block's data, without its padding), taken
  // out of the object: true with ICU's answer, after waiting for a worker still on them.
  static bool Take(const char* data, size_t size, qmFileEncoding& result);
  // Blocks answered by Take so far.
  size_t Answered() const;
  // Waits until the workers have detected every file named, or hold as many answers as they keep.
  void WaitUntilDetected();

 private:
  struct Entry {
    std::vector<char> data;
    bool done = false;
    bool failed = false;  // its worker stopped before an answer
    qmFileEncoding result = qmENCODING_NONE;
  };
  // Answers made and not yet taken, at most: the workers wait for room beyond them.
  static constexpr size_t kMostAhead = 16;
  void Work();
  void WorkThrough(Entry*& mine);
  bool TakeHere(const char* data, size_t size, qmFileEncoding& result);

  std::vector<wxString> paths_;
  mutable std::mutex lock_;
  // An answer made or a file finished (Take and WaitUntilDetected wait for it), and room for
  // one more answer (a worker waits for it): each wakes only those who wait for it.
  std::condition_variable detected_;
  std::condition_variable room_;
  size_t next_ = 0;
  size_t finished_ = 0;  // files the workers are through with
  bool stop_ = false;
  size_t answered_ = 0;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::thread> workers_;
  bool active_ = false;
};

// Reverse the byte order of each 2- or 4-byte unit in place.
void UTF16ReverseByteOrder(char* data, int length);
void UTF32ReverseByteOrder(char* data, int length);
