// A rewrite of a document's working file by a streaming conversion: the bytes before the
// converted range are copied, then converted text and unchanged stretches follow in order, then
// the rest of the file; the new file, made beside the working file, replaces it only when
// complete. Until Commit succeeds the working file is untouched, so a failure or a cancel leaves
// it as it was, and the rest of the file is moved once however many pieces were converted. A
// worker writes the new file while the conversion goes on.
#pragma once

#include <memory>
#include <vector>

#include "FileUtilities.h"

class qmDocumentCore;
class qmChunkWriter;

// The document is read-only while a rewrite reads it and makes the new file (a progress dialog
// processes events, and an edit then would be lost); the lock ends before the new file takes the
// working file's place.
class qmRewriteReadOnlyLock {
 public:
  explicit qmRewriteReadOnlyLock(qmDocumentCore& document);
  ~qmRewriteReadOnlyLock() { Release(); }
  qmRewriteReadOnlyLock(const qmRewriteReadOnlyLock&) = delete;
  qmRewriteReadOnlyLock& operator=(const qmRewriteReadOnlyLock&) = delete;
  void Release();

 private:
  qmDocumentCore& doc;
  bool held = false;
};

class qmFileRewrite {
 public:
  explicit qmFileRewrite(qmDocumentCore& document);
  ~qmFileRewrite();
  // Creates the new file and copies the working file's bytes before `from`.
  bool Begin(long long from);
  // Copies the working file's bytes from where the input stands up to `upTo`.
  bool CopyTo(long long upTo);
  // Writes `count` characters of text in the document's encoding in place of the working file's
  // bytes from where the input stands up to `inputEnd`.
  bool Put(const std::vector<wchar_t>& text, long long count, long long inputEnd);
  // The same with text already in the document's encoding.
  bool PutBytes(const char* data, size_t size, long long inputEnd);
  // Copies the rest of the working file and puts the new file in its place.
  bool Commit();
  // The length of the new file so far.
  long long Position() const;

 private:
  // Hands what is written of the new file to the disk, and lets the read pages go.
  void Written();

  qmDocumentCore& doc;
  qmReplacementFile out;
  std::unique_ptr<qmChunkWriter> writer;
  long long input = 0;
  std::vector<char> bytes;  // the encoded text of one Put, its room kept from call to call
};
