// The data of one compare session that outlives its windows (mode, paths, display settings,
// ignore options, encodings, statistics, identity), its text form the session string, and the
// rules on compare modes that every part of a session asks. The session details of a tab derive
// from the record; the session string is read and written here, without windows.
#pragma once
#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "stTMSIgnoreOptions.h"

// Compare modes: 1 folder, 2 three-way folder, 3 text, 4 three-way text, 5 and 6 binary,
// 7 folder synchronisation; -1 for a session without data.
bool twIsTextMode(int mode, int kind);  // kind 1: mode 3; kind 2: mode 4; else 3 or 4
bool twIsFolderMode(int mode);          // 1, 2 or 7
bool twIsBinaryMode(int mode);          // 5 or 6
// The active frame a session of `mode` reports: only for mode 3 with a controller, the
// controller's active frame when it is 1, 2 or 3, a frame above 2 being reset to 2 first (the
// reset written back through `activeFrame`); otherwise 0.
int twActiveFrameOfMode(int mode, bool hasController, int& activeFrame);

// The pair-state rule of the result set-up: see the session's same_eval.
int twSameEval(int mapped1, int mapped2, int has1, int has2, uint64_t value1, uint64_t value2, int* out1,
               int* out2, int* out3);

// A path field of a session: at most this many characters.
constexpr int kTwPathMaxChars = 782;

struct twSessionRecord {
  twSessionRecord() { Init(); }
  virtual ~twSessionRecord() = default;

  // The defaults of a new record (a new numeric id included).
  void Init();

  int m_bPath1Given = 0, m_bPath2Given = 0, m_bPath3Given = 0;
  unsigned char m_bVertical3Way = 1, m_bVerticalText = 1, m_bVerticalOther = 1;
  wxString m_szFileName1, m_szFileName2, m_szFileName3;  // at most kTwPathMaxChars each
  int m_nDiffBlocks = 0;
  int64_t m_nDiffLines1Total = 0;
  int m_nDiffLines1 = 0;
  int64_t m_nDiffLines2Total = 0;
  int m_nDiffLines2 = 0;
  unsigned m_nSessionId = 0;
  unsigned char m_bInterrupted = 0;
  wxString m_strBrowseFolder[6];
  wxDateTime m_dtFile1, m_dtFile2, m_dtFile3;
  int m_nCompareMode = 3;
  int m_bShowLineNumbers = 1;
  int m_bScaledMap = 0;
  int m_bNoCharHighlight = 0;
  int m_bDblClickWord = 0;
  int m_bTripleClickLine = 0;
  int m_bShowSpaces = 0;
  int m_bShowLineTerminators = 0;
  int m_nCmdEncoding1 = -1, m_nCmdEncoding2 = -1, m_nCmdEncoding3 = -1;
  stTMSIgnoreOptions m_IgnoreOptions;
  int m_nShowMode = 0;
  wxString m_strPendingIgnore1, m_strPendingIgnore2;
  int m_nTabStop = 2;
  unsigned char m_bMarkEmptyLines = 0;
  int m_bCharToCharLines = 0;
  int m_bRelationLines = 0;
  int m_bWrapLongLines = 0;
  int m_bLineModeMerge = 0;
  int m_bNavigationReset = 1;
  int m_bNavigationBlocked = 0;  // a side needed for stepping between differences is missing
  int m_bCannotOpen = 0;
  int m_bMapsOn = 1;
  int16_t m_nEncoding1 = 0, m_nEncoding2 = 0, m_nEncoding3 = 0;
  int m_nLockedEncoding1 = -1, m_nLockedEncoding2 = -1, m_nLockedEncoding3 = -1;
  int m_nPendingIgnoreKind = 0;
  wxString m_strSessionId;
  wxString m_strFirstObject, m_strSecondObject, m_strThirdObject;
  int m_nFileCount = 0;
  wxString m_strSessionName;
  unsigned char m_bSetObjects = 0;

  // The three option values as decimal numbers (bit sets of the flags).
  int TextCompareOptionValue() const;
  int IgnoreOptionValue() const;
  int MiscellaneousValue() const;

  // The session string of a text session. `id` is field 1, `path1` and `path2` fields 4 and 5;
  // an empty name is written as `emptyName`. For any mode other than 3: the id and ";".
  wxString SessionString(const wxString& id, const wxString& path1, const wxString& path2,
                         const wxString& emptyName) const;

  // Reads a session string into the record. The compare mode of field 3 goes to `setMode`, the
  // paths to the three `setObject` calls (side 3 only when the mode read is 4). A string
  // without any field leaves the record unchanged.
  struct Reader {
    virtual ~Reader() = default;
    virtual void SetMode(int mode) = 0;
    virtual void SetObject(int side, const wxString& path) = 0;
  };
  void ReadSessionString(const wxString& text, Reader& reader);

  // Copies the text into side 1's or side 2's path field, cut at kTwPathMaxChars; any other
  // side does nothing.
  void CopyStringToFileName(unsigned char side, const wxString& text);
  // The path field of side 3 or 2, side 1 for any other value.
  wxString SelectFileName(unsigned char side) const;
};

// Field 3 of a session string as a number (3 for a string without fields); field 2 into
// `name` when given.
int twGetSessionType(const wxString& text, wxString* name);
