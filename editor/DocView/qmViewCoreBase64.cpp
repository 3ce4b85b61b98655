// Base64 of the selection: the selection's bytes (its text as UTF-8) replaced by their Base64
// encoding, or a Base64 block replaced by the text of its bytes. A selection inside the pane's
// segment is converted in one piece, as one edit. A larger one is read from the working file a
// chunk at a time and its conversion streamed into a new file that takes the working file's
// place only when complete, the chunks recorded as one undo step: nothing of the selection is
// ever held whole, progress is told after each chunk, and a failure or a cancel leaves the file
// as it was. Text that is no Base64 (wrapped lines and blanks between the characters are
// Base64), and text with a character that has no UTF-8 form, is told and changes nothing.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <wx/intl.h>

#include "Abortable.h"
#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "base64.h"
#include "qmDocumentCore.h"
#include "qmFile.h"
#include "qmFileRewrite.h"
#include "qmViewCore.h"
#include "qmxLCITextPositionInfo.h"

namespace {

// Bytes of the working file read per chunk of a selection outside the segment: a multiple of 3
// for encoding (a chunk of one-byte characters encodes without a group left over) and of 4 for
// decoding.
constexpr long long kBase64EncodeChunk = 30000;
constexpr long long kBase64DecodeChunk = 40000;

const wchar_t* const kBase64InvalidMessage = L"The selection is not valid Base64; it was left as it is.";
const wchar_t* const kBase64NoTextMessage =
    L"The decoded bytes are not text in the document's encoding; the selection was left as it is.";
const wchar_t* const kBase64NoBytesMessage =
    L"The selection holds characters that have no UTF-8 form; it was left as it is.";
const wchar_t* const kBase64FileError = L"File read/write error";

// Text in wide characters as UTF-8 bytes, appended to `out`; false for a character that has no
// UTF-8 form. The stand-ins of the file's zero characters and of bytes that were no character
// give those bytes.
bool Base64TextBytes(const wchar_t* text, size_t count, std::string& out) {
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned long c = static_cast<unsigned long>(text[i]);
    if (c == qmZeroStandIn) {
      out += '\0';
    } else if (IsStandIn(uint32_t(c))) {
      out += char(c - qmStandInFirst);
    } else if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      if (c >= 0xD800 && c <= 0xDFFF) return false;
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      return false;
    }
  }
  return true;
}

// Decoded bytes as text: well-formed UTF-8 as its characters and a zero byte as the zero
// stand-in. With standIns a byte that starts no well-formed character becomes its stand-in,
// which a UTF-8 document writes back as the same byte; without, such bytes give false.
bool Base64BytesText(const std::string& bytes, bool standIns, std::wstring& out) {
  out.clear();
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    unsigned long c = 0;
    size_t extra = 0;
    bool good = true;
    if (b < 0x80) c = b, extra = 0;
    else if (b >= 0xC2 && b <= 0xDF) c = b & 0x1F, extra = 1;
    else if (b >= 0xE0 && b <= 0xEF) c = b & 0x0F, extra = 2;
    else if (b >= 0xF0 && b <= 0xF4) c = b & 0x07, extra = 3;
    else good = false;
    if (good && i + extra >= n) good = false;  // a cut sequence
    for (size_t k = 1; good && k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) good = false;
      else c = (c << 6) | (t & 0x3F);
    }
    if (good && ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
                 (extra == 3 && (c < 0x10000 || c > 0x10FFFF))))
      good = false;
    if (!good) {
      if (!standIns) return false;
      out += wchar_t(qmStandInFirst + b);
      ++i;
      continue;
    }
    out += c == 0 ? wchar_t(qmZeroStandIn) : wchar_t(c);
    i += extra + 1;
  }
  return true;
}

// Base64 characters of wide text as bytes; any other character becomes a byte that is no Base64.
void Base64Narrow(const wchar_t* text, size_t count, std::string& out) {
  out.resize(count);
  for (size_t i = 0; i < count; ++i) out[i] = uint32_t(text[i]) < 0x80 ? char(text[i]) : '\x01';
}

}  // namespace

bool qmViewCore::ConvertBase64OnPane(unsigned pane, bool encode, const qmConversionControl& control) {
  if (!doc) return true;
  const qmViewData& d = Data(pane);
  const long long S = std::min(d.selStart, d.selEnd), E = std::max(d.selStart, d.selEnd);
  if (!host.UpdateFile()) return true;
  if (S == E) return true;
  if (IsEntireFileInSegmentOnPane(pane) || IsFileRangeInSegmentOnPane(pane, S, E))
    return ConvertBase64InOnePiece(pane, encode, S, E);
  return ConvertBase64InChunks(pane, encode, S, E, control);
}

bool qmViewCore::ConvertBase64InOnePiece(unsigned pane, bool encode, long long S, long long E) {
  std::vector<wchar_t> selected;
  const long long read = GetTextOnPane(pane, selected, S, E);
  const long long n = std::min<long long>(read, (long long)selected.size());
  if (n <= 0) return true;
  std::string bytes;
  std::wstring result;
  if (encode) {
    // Text that has no bytes is told and left as it is, rather than replaced by an empty encoding.
    if (!Base64TextBytes(selected.data(), size_t(n), bytes)) {
      host.ShowError(wxGetTranslation(kBase64NoBytesMessage));
      return true;
    }
    std::string code;
    qmBase64Encoder encoder;
    encoder.Add(bytes.data(), bytes.size(), code);
    encoder.Finish(code);
    result.assign(code.begin(), code.end());
  } else {
    Base64Narrow(selected.data(), size_t(n), bytes);
    std::string decoded;
    qmBase64Decoder decoder;
    if (!decoder.Add(bytes.data(), bytes.size(), decoded) || !decoder.Finish(decoded)) {
      host.ShowError(wxGetTranslation(kBase64InvalidMessage));
      return true;
    }
    // Bytes that are no text stay bytes in a UTF-8 document; any other could not hold them.
    if (!Base64BytesText(decoded, doc->GetEncoding() == qmENCODING_UTF8, result)) {
      host.ShowError(wxGetTranslation(kBase64NoTextMessage));
      return true;
    }
  }
  ReplaceSelectOnPane(pane, result.data(), (long long)result.size(), true, false, false, S, E, false, 0, false);
  return true;
}

bool qmViewCore::ConvertBase64InChunks(unsigned pane, bool encode, long long S, long long E,
                                       const qmConversionControl& control) {
  if (doc->IsReadOnly()) return true;
  const qmFileEncoding encoding = doc->GetEncoding();
  const bool utf8 = encoding == qmENCODING_UTF8;
  qmFile& file = doc->GetWorkingFile();
  qmUndoView* undo = host.EditUndoView();
  const long long startSize = doc->GetFileSize();
  const long long linesBefore = host.LineCountBeforeFileChange(startSize);
  const long long firstVisible = FileFirstVisLinePosOnPane(pane);
  const long long chunk = encode ? kBase64EncodeChunk : kBase64DecodeChunk;
  // (A file of CR line ends counts CRs, any other LFs.)
  const wchar_t returnChar = doc->GetEOLType() == qmEOL_CR ? L'\r' : L'\n';
  long long oldLine = std::max(0LL, GetLineFromFilePosOnPane(pane, S, false));
  long long lineShift = 0;

  qmFileRewrite rewrite(*doc);
  // Nothing edits the document while the progress dialog lets events through.
  qmRewriteReadOnlyLock readOnlyLock(*doc);
  bool recording = false, keptOld = false;
  auto fail = [&](const wxString& message, const char* why) {
    SimpleLogger(__FILE__, __LINE__, true) << "qmTextView: Base64: " << why << std::endl;
    if (recording) doc->FlushMultiUndo(false);
    if (!message.empty()) host.ShowError(message);
    return true;
  };
  if (!rewrite.Begin(S)) return fail(wxGetTranslation(kBase64FileError), "no new file");

  qmBase64Encoder encoder;
  qmBase64Decoder decoder;
  // Decoded bytes go into a document of another encoding as the text they are in UTF-8; a
  // character cut by a chunk's end waits in the converter for the next.
  std::unique_ptr<qmStreamConverter> toDocument;
  if (!encode && !utf8) {
    try {
      toDocument = std::make_unique<qmStreamConverter>(qmENCODING_UTF8, encoding);
    } catch (const std::exception&) {
      return fail(wxGetTranslation(kBase64FileError), "no converter");
    }
    toDocument->StopAtUndecodableBytes();
  }
  std::vector<wchar_t> text;
  std::vector<char> oldBytes, newBytes, converted;
  std::string bytes, result;
  long long newLength = 0;
  for (long long pos = S; pos < E;) {
    long long s = pos, e = 0;
    // A UTF-8 chunk's bytes are the bytes of its text as they stand (a byte that is no character
    // is its stand-in's byte): they are taken as they are read. Any other encoding is read as
    // text.
    const bool read = utf8 ? file.ReadToRaw(oldBytes, std::min(E - pos, chunk), s, e)
                           : file.ReadToUnicode(text, std::min(E - pos, chunk), s, e);
    if (!read || s != pos || e <= pos) return fail(wxGetTranslation(kBase64FileError), "read error");
    e = std::min(e, E);
    const bool last = e >= E;
    // The chunk's bytes as they stand in the file: the old text of its undo entry.
    if (!utf8) oldBytes.assign(file.LastReadBytes(), file.LastReadBytes() + (e - pos));
    oldBytes.resize(size_t(e - pos));
    const size_t count = utf8 ? oldBytes.size() : std::min(text.size(), size_t(e - pos));
    const long long returns = utf8 ? (long long)std::count(oldBytes.begin(), oldBytes.end(), char(returnChar))
                                   : (long long)std::count(text.begin(), text.begin() + long(count), returnChar);
    result.clear();
    if (encode) {
      const char* in = oldBytes.data();
      if (!utf8) {
        bytes.clear();
        if (!Base64TextBytes(text.data(), count, bytes))
          return fail(wxGetTranslation(kBase64NoBytesMessage), "text without bytes");
        in = bytes.data();
      }
      encoder.Add(in, utf8 ? count : bytes.size(), result);
      if (last) encoder.Finish(result);
    } else {
      const char* in = oldBytes.data();
      if (!utf8) {
        Base64Narrow(text.data(), count, bytes);
        in = bytes.data();
      }
      if (!decoder.Add(in, count, result) || (last && !decoder.Finish(result)))
        return fail(wxGetTranslation(kBase64InvalidMessage), "no Base64");
    }
    // The chunk's new text in the document's encoding.
    const char* out = result.data();
    size_t outSize = result.size();
    if (encode && !utf8) {
      const std::vector<wchar_t> ascii(result.begin(), result.end());
      long long consumed = 0, produced = 0;
      if (!FromUnicode(encoding, ascii.data(), ascii.size(), newBytes, consumed, produced, nullptr))
        return fail(wxGetTranslation(kBase64FileError), "not encodable");
      out = newBytes.data();
      outSize = size_t(produced);
    } else if (toDocument) {
      converted.resize(result.size() * 4 + 16);
      long long consumed = 0, produced = 0;
      if (!toDocument->Convert(result.data(), result.data() + result.size(), converted.data(),
                               converted.data() + converted.size(), last, consumed, produced) ||
          consumed != (long long)result.size())
        return fail(wxGetTranslation(kBase64NoTextMessage), "decoded bytes are no text");
      out = converted.data();
      outSize = size_t(produced);
    }
    if (undo) {
      if (!recording) {
        doc->StartOrStopMultiUndo(undo, S, true, -1, false, 0);
        recording = true;
        // The old texts are the working file's own bytes, which the history may keep instead
        // of copies of them once the new file took its place.
        keptOld = utf8 && doc->KeepOldFileForRun(E - S);
        if (!keptOld) doc->ExpectMultiUndo((E - S) * 2 + (E - S) / 4 + (1 << 20));
      }
      oldLine += returns;
      qmxLCITextPositionInfo info;
      info.line = oldLine + lineShift;  // the line the old text ends on
      const bool saved =
          keptOld ? doc->MultiSaveFileUndo(undo, pos, int(oldBytes.size()), int(outSize), oldBytes.data(), out, &info)
                  : doc->MultiSaveUndo(undo, pos, int(oldBytes.size()), int(outSize), oldBytes.data(), out, false,
                                       &info);
      if (!saved) return fail(wxGetTranslation(kBase64FileError), "undo entry refused");
      if (info.oldReturns.set && info.newReturns.set) lineShift += info.newReturns.value - info.oldReturns.value;
    }
    if (!rewrite.PutBytes(out, outSize, e)) return fail(wxGetTranslation(kBase64FileError), "write error");
    newLength += (long long)outSize;
    pos = e;
    // Cancel leaves the working file and the history as they were: the new file is dropped.
    if (control.progress) control.progress->Progress(pos - S, E - S);
    if (control.abortable && control.abortable->CheckAbort()) return fail(wxString(), "cancelled");
  }
  readOnlyLock.Release();
  if (!rewrite.Commit()) return fail(wxGetTranslation(kBase64FileError), "write error");
  doc->NotifySizeChanged();
  doc->Modify(true);
  const long long sizeDelta = doc->GetFileSize() - startSize;
  const long long newEnd = S + newLength;
  if (recording) {
    SaveUndoGroup(true);
    doc->SaveUndo(undo, UNDO_SELECTION, S, true, true, S, E, 0, 0);
    doc->StartOrStopMultiUndo(undo, S, false, -1, false, 0);
    doc->SaveUndo(undo, UNDO_SELECTION, newEnd, false, true, newEnd, newEnd, 0, 0);
    SaveUndoGroup(false);
  }
  // The pane reads its segment again with the same line at the top; the others follow.
  NewFilePosOnPane(pane, std::min(firstVisible, S), qmScreenTop, true, true, 0);
  host.FollowFileChangeInHiddenLines(pane, S, newEnd, linesBefore);
  host.NotifyDocumentChange(pane, S, S, nullptr, 0, sizeDelta, 0, true);
  // The caret ends after the result, as after the conversion in one piece.
  SetSelectPosOnPane(pane, newEnd, newEnd, true, true, true, true, true);
  return true;
}
