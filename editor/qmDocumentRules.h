// The rules of opening a document that need no window: whether a file gets a private working
// copy, whether the large-file prompt is due, the line-terminator type of a file's first block,
// and the texts of titles, sizes and thresholds.
#pragma once

#include <vector>

#include <wx/string.h>

#include "EncodingLookup.h"
#include "FileUtilities.h"

// The settings that decide about working copies, as read from the configuration.
struct qmTempFileSettings {
  int tempFileForEdit = 0;     // 0 always a copy, 1 ask above the threshold, 2 in place above it
  int noTempThreshold = 0;     // KiB
  bool dialogTempOnOff = true;  // the large-file prompt may be shown
};

enum class qmWorkingCopy { Copy, Ask, InPlace };

// Size in KiB as the thresholds count it (rounded down).
inline unsigned long long qmSizeInKiB(unsigned long long bytes) { return bytes / 1024; }
// The threshold of the run-wide choice and of the prompt: 0 counts as 50,000 KiB.
int qmEffectiveTempThreshold(int noTempThreshold);

// Whether the large-file prompt is shown before the working copy is decided.
bool qmLargeFilePromptDue(const qmTempFileSettings& s, unsigned long long size, bool noTempFilesUntilExit);
// The decision for an existing local file, after the prompt (Ask: the user answers the question
// kTempFileQuestion; Yes means in place).
qmWorkingCopy qmDecideWorkingCopy(const qmTempFileSettings& s, unsigned long long size,
                                  bool noTempFilesUntilExit);
extern const wchar_t* const kTempFileQuestion;
extern const wchar_t* const kTempFileQuestionCaption;

// The terminator type of decoded text: every character but the last is looked at with the one
// before it (a zero before the first). No terminator gives `fallback`.
qmFileEOL qmLineTerminatorsOfText(const wchar_t* text, size_t count, qmFileEOL fallback);
// The same for the first bytes of a file in `encoding`: four zero bytes are appended before the
// bytes are decoded. In UTF-8 and in the code pages whose CR and LF are the bytes 0x0D and 0x0A
// alone, the bytes are counted instead, with the same answer.
qmFileEOL qmLineTerminatorsOfBlock(qmFileEncoding encoding, const char* bytes, size_t count, qmFileEOL fallback);

// The title without its path: cut after the last "/", and for a remote document's name (the
// account, "|" and the remote path) after the later of the last "/" and the last "|". A local
// file's name may hold a "|" of its own.
wxString qmTitleNameOnly(const wxString& title, bool remote);
// The extension of a file name, or "Default" without one.
wxString qmDocumentExtension(const wxString& fileName);
// The size text of the large-file prompt (one decimal, steps of 1024, "Not available" for 0).
wxString qmLargeFileSizeText(unsigned long long size);
// The threshold text of the prompt's choices: "999 KB", "1 MB", "50 MB" (below 1: 50,000).
wxString qmTempThresholdText(int noTempThreshold);
