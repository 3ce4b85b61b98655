// The streaming rewrite of a working file.
#include "qmFileRewrite.h"

#include <new>

#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "qmDocumentCore.h"
#include "qmFileChunks.h"

qmRewriteReadOnlyLock::qmRewriteReadOnlyLock(qmDocumentCore& document) : doc(document) {
  if (!doc.IsReadOnlyLocked()) {
    doc.LockReadOnly();
    held = true;
  }
}

void qmRewriteReadOnlyLock::Release() {
  if (held) doc.UnlockReadOnly();
  held = false;
}

qmFileRewrite::qmFileRewrite(qmDocumentCore& document) : doc(document) {}

qmFileRewrite::~qmFileRewrite() = default;

bool qmFileRewrite::Begin(long long from) {
  if (!doc.GetWorkingFile().IsOpened() || !out.Create(doc.GetPathName())) {
    SimpleLogger(__FILE__, __LINE__, true) << "rewrite: no new file beside " << doc.GetPathName() << std::endl;
    return false;
  }
  // The new file is about as long as the working file: its room is taken at once.
  const long long length = doc.GetWorkingFile().NonCachedLength();
  if (length > 0) out.Reserve(static_cast<unsigned long long>(length));
  try {
    writer = std::make_unique<qmChunkWriter>(out.fd());
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The new file is written by a worker while the conversion goes on.
  if (!writer->Init(true)) return false;
  input = 0;
  return CopyTo(from);
}

bool qmFileRewrite::CopyTo(long long upTo) {
  if (!writer) return false;
  if (upTo <= input) return upTo == input;
  if (!writer->CopyFrom(doc.GetWorkingFile().fd(), input, upTo - input)) return false;
  input = upTo;
  Written();
  return true;
}

bool qmFileRewrite::Put(const std::vector<wchar_t>& text, long long count, long long inputEnd) {
  if (!writer || inputEnd < input) return false;
  bytes.clear();
  if (count > 0) {
    long long consumed = 0, produced = 0;
    if (!FromUnicode(doc.GetEncoding(), text, count, bytes, consumed, produced, nullptr) || consumed != count)
      return false;
    bytes.resize(size_t(produced));
  }
  return PutBytes(bytes.data(), bytes.size(), inputEnd);
}

bool qmFileRewrite::PutBytes(const char* data, size_t size, long long inputEnd) {
  if (!writer || inputEnd < input) return false;
  if (size > 0 && !writer->Put(data, size)) return false;
  input = inputEnd;
  Written();
  return true;
}

void qmFileRewrite::Written() {
  // The disk writes what is in the new file while the rest is converted, so that the flush
  // before it takes the working file's place has little left to wait for; the working file's
  // pages read so far go meanwhile, not all at once when it is replaced.
  out.StartWriteBack(static_cast<unsigned long long>(writer->Written()));
  out.ReleaseReadPages(doc.GetWorkingFile().fd(), static_cast<unsigned long long>(input));
}

bool qmFileRewrite::Commit() {
  if (!writer) return false;
  const long long length = doc.GetWorkingFile().NonCachedLength();
  if (length < input || !CopyTo(length) || !writer->Flush()) return false;
  return doc.CommitReplacement(out);
}

long long qmFileRewrite::Position() const { return writer ? writer->Position() : 0; }
