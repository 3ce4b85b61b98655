// One side of a text compare: access to its file (whole or through windows), its line count,
// its detected format code and the optional line-info side file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <wx/string.h>

#include "twxMapFile.h"
#include "twxMapFileNew.h"

class twCompareSession;

// One record of the line-info file.
struct line_info {
  const unsigned char* text = nullptr;
  uint64_t value[7] = {0, 0, 0, 0, 0, 0, 0};
};

class CTextFile {
 public:
  CTextFile(twCompareSession* session, unsigned char side, const wxString& path, int wholeFile);
  virtual ~CTextFile();

  void ResetFileData(unsigned char side, const wxString& path);
  // 1 when the whole file is held (or it is empty), 0 otherwise (also when it is too large).
  int Open(int* requestWindowed = nullptr);
  // As Open, but the file is read in pieces by the caller (ReadPiece) instead of held whole.
  int OpenInPieces();
  int64_t ReadPiece(uint64_t offset, unsigned char* into, size_t bytes) {
    return m_bWholeFile ? m_Map.ReadPiece(offset, into, bytes) : -1;
  }
  void Close(int flag = 0);
  // True when Open would read the whole file as it is on disk now (see twxMapFile::WouldRead).
  bool WouldReadWhole() const { return m_bWholeFile && m_Map.WouldRead(); }
  // Line count (LF bytes, plus one for an unterminated last line), counted once. `aborted` is
  // set to 1 when the session asked to stop while counting.
  uint32_t GetReadLinesCount(int* aborted);
  // The line count as GetReadLinesCount would count it, counted elsewhere over the same bytes.
  void SetReadLinesCount(uint32_t lines) {
    m_nLinesCount = lines;
    m_bCountNeeded = 0;
  }
  // What an open of the file tells its session (the dates of the session's files are noted),
  // for a side whose lines were read through another object.
  void NoteOpened();
  const unsigned char* GetBuffer(uint64_t* size, uint64_t* pos, uint64_t* length,
                                 int windowFlag);
  // The whole file's reader is done with the bytes before `offset` (see twxMapFile).
  void LetGoBefore(uint64_t offset) {
    if (m_bWholeFile) m_Map.LetGoBefore(offset);
  }
  // The byte at 1-based position pos.
  int GetByte(uint64_t pos, unsigned char* out);
  wxString GetFilePath() const;
  uint64_t GetFileSize() const;
  int IsEntirelyMapped() const { return m_bWholeFile; }
  int is_mapped() const;
  int ReadByte(unsigned char* out, uint64_t pos) { return m_MapNew.ReadByte(out, pos); }
  int ReadBlock(unsigned char* dst, uint64_t pos, uint64_t n) { return m_MapNew.ReadBlock(dst, pos, n); }
  int _ReadByte(unsigned char* out, uint64_t pos) { return m_MapNew._ReadByte(out, pos); }
  int _ReadBlock(unsigned char* dst, uint64_t pos, uint64_t n) { return m_MapNew._ReadBlock(dst, pos, n); }
  int GetLine(uint64_t n, line_info* info);
  void ResetItem(line_info* info);
  uint64_t GetLinsCountOld() const { return m_nLinesCountOld; }
  int BuildLineTable() { return 1; }
  const unsigned char* GetBuffer1() { return nullptr; }
  int CreateLineInfoFileName();
  int ResetLineInfoFile();
  int WriteToLineInfoFile(uint64_t n, const line_info* info);
  int ReadFromLineInfoFile(uint64_t n, line_info* info);
  int DeleteLineInfoFile();
  void SetConvertData(int code, const wxString& text) {
    m_nFormatCode = code;
    m_strConvertData = text;
  }

  int GetFormatCode() const { return m_nFormatCode; }
  void SetFormatCode(int code) { m_nFormatCode = code; }
  const wxString& GetConvertData() const { return m_strConvertData; }
  unsigned char& LFOnly() { return m_bLFOnly; }
  unsigned char GetSide() const { return m_nSide; }
  twCompareSession* GetSession() const { return m_pSession; }
  twxMapFileNew& Windowed() { return m_MapNew; }
  // True when the file on disk changed since it was opened (truncated, rewritten, removed).
  bool HasChanged() const;
  // The reason of the last failed open, for a message.
  wxString GetLastErrorText() const;
  void SetOldLinesCount(uint64_t n) { m_nLinesCountOld = n; }

 private:
  uint64_t m_nLinesCountOld = 0;
  uint32_t m_nLinesCount = 0;
  int m_bCountNeeded = 1;
  int m_nMark = 0;
  twxMapFile m_Map;
  twxMapFileNew m_MapNew;
  wxString m_strPath;
  int m_bWholeFile = 1;
  unsigned char m_bLFOnly = 0;
  twCompareSession* m_pSession;
  unsigned char m_nSide;
  FILE* m_pLineInfo = nullptr;
  wxString m_strLineInfoName;
  int m_nFormatCode = 0;
  wxString m_strConvertData;
  int m_nCountError = 0;
};

// True when the text starts, ignoring case, with "http://", "https://" or "www.".
bool IsHTMLFileW(const wxString& text);
// Deletes a file when it exists; whether it was removed.
bool TWDeleteFile(const wxString& path);
