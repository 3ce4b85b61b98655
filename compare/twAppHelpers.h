// The static helpers of the compare program's application object that need no window: code
// pages and UTF-8, text buffers and string helpers, pane paths, and date and time texts. The
// application class derives from this one, so its callers write TwinlensXApp::Name(...).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/clntdata.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "NetRecords.h"
#include "LineTableItem.h"
#include "korCommandEvent.h"
#include "stWordSelection.h"
#include "twSessionAccess.h"
#include "twSizeLimits.h"
#include "twUTF8.h"
#include "twxList.h"

// A growable zero-terminated wide line (the active-line edit control's buffer).
struct stZeroLineW {
  wchar_t* cursor = nullptr;  // write position; left at the buffer start
  wchar_t* buffer = nullptr;  // owned (new[]), capacity + 2 characters
  int32_t capacity = 0;       // usable characters
  int32_t length = 0;         // characters written
};

// One element of a parsed date/time pattern.
struct stDateTimeFormat {
  unsigned char code = 0;  // GetDateTimeFormatData's code
  wxString text;           // the run as written in the pattern
};

typedef twxList<wxString, const wxString&> twxStringList;

// A progress-list request and, in the same form, a stored progress record.
struct stPrgrsStartStopParams {
  int32_t sessionId = 0;
  uint8_t operation = 0;   // 0 update, 1 query, 2 remove
  uint8_t updateKind = 0;  // 0 count in, 1 count out, 2 mark stopped, 3 mark going
  int32_t stopped = 0;
  int64_t counter = 0;     // live progress trackers of the session
  uint8_t found = 0;       // answer of a query
};

// A status-bar record that a progress tracker hands to the main window (which deletes it).
class _STATUSINFO_ : public wxClientData {
 public:
  ~_STATUSINFO_() override { delete[] text; }
  wchar_t* text = nullptr;  // owned; null for an empty message
  int32_t reserved1 = -1;
  int32_t reserved2 = 0;
  int32_t percent = 0;
  int32_t complete = 0;     // bit 0: the phase is complete
  int32_t sessionId = 0;
  int32_t compareMode = -1;
  int32_t hideGauge = 0;
  uint8_t phaseStart = 0;
  uint8_t completionShown = 0;
  twSessionTabAccess* session = nullptr;
};

// The message record of the status-bar and session-update events; the handler that receives
// it deletes it.
struct stKORSendMessageParams {
  ~stKORSendMessageParams() { delete[] text; }
  wchar_t* text = nullptr;  // owned (new[])
  uint8_t flag = 0;
  int32_t pane = 0;
  wxString text1, text2, text3;
};

// The memory status record of the platform-shaped query.
struct MEMSTATUS {
  uint64_t length = 0;  // must be 64
  uint64_t memoryLoad = 0;
  uint64_t totalPhys = 0;
  uint64_t availPhys = 0;
  uint64_t totalPageFile = 0;
  uint64_t availPageFile = 0;
  uint64_t reserved1 = 0;
  uint64_t reserved2 = 0;
};

// A session's request to the path history.
struct stHystoryParams {
  uint8_t request = 0;     // 0 store the session's list, 1 fill the session, 2 remove
  uint8_t listNumber = 0;  // 1 pane 1, 2 pane 2
  int32_t folderFlag = 0;  // store: the folder history settings
  int32_t option = 0;      // store: skip entries by the reference path; fill: fill the box too
  wxString referencePath;
  wxString path;           // remove: the entry
  wxString third;
  twxList<wxString, const wxString&>* sessionList = nullptr;
  twPathBox* pathBox = nullptr;
  uint8_t clearAll = 0;    // remove: every entry
};

// One header or footer line of the report before layout.
struct stHeaderFooter {
  wchar_t left[783] = {};
  wchar_t centre[783] = {};
  wchar_t right[783] = {};
};

// The find-data record of the folder enumeration.
struct _WIN32_FIND_DATA_TWX {
  uint64_t dwFileAttributes;  // 16 folder, 128 file
  uint64_t ftCreationTime;
  uint64_t ftLastAccessTime;
  int64_t ftLastWriteTime;    // milliseconds since 1970 (the toolkit's date-time value)
  uint64_t nFileSizeHigh;
  uint64_t nFileSizeLow;      // the size in bytes
  uint64_t dwReserved0;
  uint64_t dwReserved1;
  wchar_t cFileName[260];
  wchar_t cAlternateFileName[14];
};

class twLineTable;

// A line table handed to a worker to be freed.
struct stCleanThreadParams {
  twLineTable* table = nullptr;  // owned
  int tableIndex = 0;            // table 2 owns no texts
};
// Frees the handed-over table and the record, and counts the clean-up worker out; 0.
int WrapperCleanThread(stCleanThreadParams* params);

// Out of memory: the main window frees its reserve and stops the comparison.
void outOfMemory();

class wxDir;
class wxFFile;

class twAppHelpers {
 public:
  virtual ~twAppHelpers() = default;
  // The program's helpers (its progress table, code pages and folders): the application object,
  // or a stand-in a test program registers; null while none is registered.
  // ClearCurrent forgets `helpers` only when it is the one registered.
  static twAppHelpers* Current();
  static void SetCurrent(twAppHelpers* helpers);
  static void ClearCurrent(twAppHelpers* helpers);

  // The program's version, "16.0.0.3".
  static wxString GetAppVersion() { return "16.0.0.3"; }

  // ---- Code pages and UTF-8 ----
  // Set by nothing in this program: while 0 the UTF-8 helpers use the program's own converter.
  static std::atomic<int> b_noApiConvert;

  // Code page 0: ISO-8859-1 when decoding, Windows-1252 when encoding; 65001: UTF-8; other
  // numbers are toolkit font-encoding numbers. Length -1 means zero-terminated (the count then
  // includes the terminator). Returns the characters (bytes) written, the needed number
  // without writing when it exceeds the capacity, 0 when the text cannot be converted.
  static int twMultiByteToWideChar(unsigned codePage, unsigned flags, const char* source,
                                   int sourceBytes, wchar_t* output, int capacity);
  static int twWideCharToMultiByte(unsigned codePage, unsigned flags, const wchar_t* source,
                                   int sourceChars, char* output, int capacity,
                                   const char* defaultChar = nullptr, int* defaultUsed = nullptr,
                                   int flag = 0);
  // UTF-8 to wide characters; output holds one character per byte.
  static bool UTF8toUNICODE(const char* bytes, int length, wchar_t* output, int& count);
  // UTF-8 to Windows-1252 bytes (output capacity: length). buffer/capacity: an optional wide
  // scratch buffer (malloc/realloc) kept by the caller between calls.
  static bool UTF8toANSI(const char* bytes, int length, char* output, int& count,
                         wchar_t** buffer = nullptr, int* bufferCapacity = nullptr);
  static bool IsUTF8Symbol(int lead, int second, int third, int fourth) {
    return ::IsUTF8Symbol(lead, second, third, fourth);
  }
  static int GetUTF8CharCount(unsigned char lead) { return ::GetUTF8CharCount(lead); }
  int Detect1UTF8SymbolSize(const char* text);
  // Continuation bytes that the lead bytes of the text announce.
  static int GetUTFLength(const char* bytes, int length);
  static bool IsCROnly(unsigned char flags) { return ::IsCROnly(flags); }
  // Lower-cases one character in place; the bytes after the lowered form become zero and the
  // count stays. A character whose lower case needs more bytes stays as it is.
  static void TW_UTF8ToLower(stUTF8Symbol& symbol);
  static int AddCharToStr(wchar_t* buffer, int index, int column, wchar_t c, int firstColumn,
                          int lastColumn, int capacity, int& overflow);
  // Save kinds: 1 one little-endian 16-bit unit, 4 (Mac) big-endian, 8 (Mac: 7) the first
  // byte through the EBCDIC table, others the encoder's bytes.
  int Convert1SymbolFromUTF8(const char*& source, char*& destination, int saveKind,
                             int& sourceSize, int a = 0, int b = 0);
  int Convert1SymbolFromUTF8ForMac(const char*& source, char*& destination, int saveKind,
                                   int& sourceSize, bool& crPending, bool a = false,
                                   bool b = false);
  uint16_t ReverseByteOrderWORD(uint16_t value) {
    return static_cast<uint16_t>((value << 8) | (value >> 8));
  }
  static bool IsHTMLFileW(const wchar_t* text);
  // 256 entries: ISO-8859-1 bytes to EBCDIC.
  static const unsigned char* GetAsciiToEbcdicTable();
  // Type: 1 text, 2 binary, 4 folder; set only when the result is true.
  bool DetectFileType(int nameCheck, const wchar_t* name, wxString path, unsigned char& type,
                      unsigned hints, int classify, int a = 0, int b = 0, int c = 0);

  // ---- Text buffers and string helpers ----
  static void RewriteString(wchar_t*& owned, const wxString& text, int allowEmpty);
  static void RewriteString(wchar_t*& owned, const wchar_t* text, int allowEmpty);
  static void RewriteStringT(wchar_t*& owned, const wchar_t* a, const wchar_t* b,
                             const wchar_t* c, int allowEmpty);
  static void RewriteStringT(wchar_t*& owned, const wxString& text, int allowEmpty);
  static void WriteInString(wchar_t*& owned, const wchar_t* text);
  static void TWxLoadString(wxString& out, const wchar_t* text);

  static int TW_strncpy_s(char* destination, int capacity, const char* source, int count,
                          int mode, int* written = nullptr);
  int TW_wcsncpy_s(wchar_t* destination, int capacity, const wchar_t* source, int count,
                   int mode, int* written = nullptr);
  int TW_wcsncpy_s(stZeroLineW& line, const wchar_t* source, int count);
  int TW_wcsncat_s(stZeroLineW& line, const wchar_t* source, int count);
  void InitZeroLineW(stZeroLineW& line, int capacity);
  void ClearZeroLineW(stZeroLineW& line);

  static void cstr_to_uni(wxString text, wchar_t* buffer, int capacity);
  static std::wstring cstr_to_uni_s_to_s(const std::string& text);
  static std::string uni_to_cstr_New_STL_W(const wchar_t* text);
  static std::string uni_to_cstr_New_STL_S(const wxString& text);

  static const char* GetERLineFromItem(const LineTableItem* item, bool ownText,
                                       int64_t* length = nullptr, int* edited = nullptr,
                                       bool copy = false);
  void ClearEditedData(EditedData*& record) { ::ClearEditedData(record); }
  EditedData* CopyEditedData(const EditedData* record) { return ::CopyEditedData(record); }
  void GetDiffOnSymb(char type, int& left, int& right, char* leftLetter = nullptr,
                     char* rightLetter = nullptr);

  static int GetTabSpacesCount(int tabSize, int column);
  static void AddSymbolForSelectionW(wchar_t* buffer, int capacity, wchar_t c, int& index,
                                     int& column, int& extraColumns, bool showSymbols,
                                     int tabSize);
  static void ResetWordSelection(stWordSelection* selection, twSessionTabAccess* session,
                                 bool full);
  static void CopySelection(const stWordSelection& source, stWordSelection& destination,
                            bool withBuffers);

  static twxStringList::Node* FindInListIgnoreCase(twxStringList& list, const wchar_t* text);
  uint64_t Get64ValueD(uint64_t low, uint64_t high) { return (high << 32) + (low & 0xFFFFFFFFu); }
  int64_t Get64ValueL(int64_t low, int64_t high) {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) +
                                (static_cast<uint64_t>(low) & 0xFFFFFFFFu));
  }
  void GetLowHighD(uint64_t value, uint64_t& low, uint64_t& high) {
    low = value & 0xFFFFFFFFu;
    high = value >> 32;
  }
  void GetLowHighL(int64_t value, int64_t& low, int64_t& high) {
    low = static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFF));
    high = value >> 32;
  }
  void* ReallocMem(void* block, size_t size);
  static int ChangeAllNonDigit(wchar_t* text, wchar_t replacement);
  wxString RemoveSpaces(const wxString& text);
  int TWx_FindOneOf(const wchar_t* text, const wchar_t* set);
  void TWx_DeleteStringPart(wxString& text, int start, int count);

  void ResetFindData(stBinFindParams& params, const stBinFindParams* source);
  int ConvertFindStringToBytes(wxString text, unsigned char*& bytes, int& count, bool unicode,
                               int unused = 0);
  int IsValidTcharToHex(wchar_t c) { return TcharToHex(c) >= 0 ? 1 : 0; }
  int TcharToHex(wchar_t c);
  int TcharsToHex(wchar_t high, wchar_t low, unsigned char& byte);

  void SetDblTrplValues(int doubleClick, int tripleClick);
  void SetNonTXTParsingState(int a, int b);

  // The main window's session tabs, for the helpers above that visit them; null until the
  // main window exists.
  static void SetMainWindowAccess(twMainWindowAccess* window);
  static twMainWindowAccess* GetMainWindowAccess();

  // ---- Command line ----
  // Splits the code-page text "|first|second|third|": a field is read only when a '|' follows
  // it ("NULL" and "" give 0, a decimal number its value, other text -1); fields that are not
  // reached keep the caller's values. 0 for an empty text, else 1. The font record is unused.
  static int ExtractCodeFontData(const wxString& text, void* fontRecord, int& first, int& second, int& third);

  // ---- Paths of the compare panes ----
  static bool IsFTPFile(const wxString& path, bool* unused = nullptr);
  static int TestForFullPathW(wchar_t* path, int& emptyFile, int& out1, int& out2, int capacity,
                              int unused = 0);
  static bool RemoveQuotesW(wchar_t* buffer, int count);
  static void RemoveExtraSlases(wxString& path);
  static wxString ValidateComboFilePath(wxString path, wchar_t unused = 0);
  static void RemoveBothSlashes(wxString& path);

  // ---- Interface language ----
  // The first preferred language as a locale name: without ".charset" and "@modifier",
  // "zh-Hans" and "zh-Hant" become "zh_CN" and "zh_TW", and a '-' third character becomes '_'.
  static wxString GetSysLanguage();
  // The name rule of GetSysLanguage applied to one preferred-language entry.
  static wxString SysLanguageFromPreferred(wxString preferred);
  // The toolkit's language id for the system language name; its first two letters when the
  // whole name is unknown; wxLANGUAGE_UNKNOWN when neither is known.
  static int FindSystemLanguageId(const wxString& system);
  // Picks the language, loads its catalogues from the shared "translations" folder and
  // translates the command table (always). Takes the look StartCatalogueSearch began, waiting
  // for its end.
  void LanguageInit();
  // Begins, on a worker, the slow part of the locale of the system language: the toolkit's look
  // through every language folder of its search paths (some 200 on a desktop system) for the
  // catalogue of its own texts. It needs the program's name (the program's resources folder, one
  // of the paths, is named after it); no catalogue path may be added until LanguageInit has
  // taken its answer or EndCatalogueSearch has waited for it.
  void StartCatalogueSearch();
  // Waits for the look's end (for a program that ends before LanguageInit).
  void EndCatalogueSearch();
  // Language id to folder (with "/") for each "translations" subfolder holding both
  // twx.mo and wxstd.mo.
  void GetAvailableLanguages(std::map<int, wxString>& languages);
  // The current language's folder, or empty (an empty entry is then added).
  wxString GetLocaleResourcePath();

  std::map<int, wxString> m_languages;
  std::unique_ptr<wxLocale> m_locale;
  // The languages of the toolkit's catalogue found ahead, until LanguageInit takes them.
  std::future<wxArrayString> m_toolkitCatalogues;

 protected:
  std::atomic<bool> m_bClosing{false};
  std::atomic<bool> m_bOutOfMemoryShown{false};
  std::mutex m_OutOfMemoryMutex;
  std::condition_variable m_OutOfMemoryClosed;
  wxEvtHandler* m_pEventTarget = nullptr;
  twxList<stPrgrsStartStopParams, const stPrgrsStartStopParams&> m_progressList;
  std::mutex m_progressMutex;
  std::atomic<int> m_nProgressRedisplay{0};

 public:
  // Changed whenever a session is marked stopped: progress trackers then ask the progress table
  // again. The redisplay generation makes every tracker redisplay when changed.
  std::atomic<int> m_nStopGeneration{0};
  std::atomic<int> m_nRedisplayGeneration{0};
  // Forces the next redisplay of a tracker of any session.
  std::atomic<int> m_nProgressRedisplayAny{0};

 protected:
  twxStringList m_slHistory1;
  twxStringList m_slHistory2;
  std::recursive_mutex m_HistoryMutex;
  // Under m_HistoryMutex: the holds of HoldHistoryWrites kept, and whether a write came
  // meanwhile.
  int m_nHistoryWriteHolds = 0;
  bool m_bHistoryWriteDue = false;

 public:

  // ---- Memory checks and the out-of-memory notice ----
  // 0 normal mode; 1 large-file mode (notEnoughMemory 0) or not enough memory (1); a stopped
  // line count answers 0 with aborted set. Plans with GetAvailablePhysicalMemory().
  int UseLargeMode(int countFileBytes, int hasFirst, int hasSecond, int hasThird, int threeWay,
                   CTextFile* first, CTextFile* second, CTextFile* third, int& notEnoughMemory,
                   int& aborted, twCompareSession* session, uint64_t heldLines);
  static uint64_t GetAvailablePhysicalMemory();
  static int IsEnoughMemory(int a, int b, int64_t amount, int64_t* value, int flag) {
    return ::IsEnoughMemory(a, b, amount, value, flag);
  }
  // Fills the record with fixed figures; 0 when its length field is not 64.
  int GlobalMemStatus(MEMSTATUS* status);
  bool SimpleFreeMemTest(int) { return true; }
  void GetTotalAndAvailablePhysicalMemory(uint64_t&, uint64_t&, uint64_t&, uint64_t&) {}
  // From a worker: asks the main thread to show the out-of-memory message and waits until it
  // is closed; true then. False at once when a message is pending already, on the main thread,
  // or once the program is closing (a waiting worker is released then too).
  bool ShowOutOfVirtualMemoryMessage(const wxString& text = wxString(), bool flag = false);
  // Handler of twxEVT_SHOW_OUT_OF_VM_MSG on the main thread: shows the message box.
  void ShowOutOfVMMsg(kor::korCommandEvent& event);
  // How the message box is shown (the application installs a window box; tests a fake).
  static void SetOutOfMemoryBox(std::function<void(const wxString& text)> box);
  // The object that receives the program's own requests from workers (the application).
  void SetEventTarget(wxEvtHandler* target) { m_pEventTarget = target; }
  // The main window began to close: no more status records, no more waiting.
  void SetClosing(bool closing);
  bool IsClosing() const { return m_bClosing; }
  bool IsOutOfMemoryShown() const { return m_bOutOfMemoryShown; }

  // ---- Progress and status bookkeeping ----
  void SetProgressCounterData(int sessionId, int countIn);
  void SetProgressStopData(int sessionId, int stop);
  bool GetStoppedCounterData(int sessionId, int* stopped, int64_t* counter, bool* stoppedMark);
  void RemoveProgressBySession(int sessionId);
  // Handler of twxWM_UPDATE_PRGRS_SS_DATA: carries out the request in the client data.
  void UpdateProgressesSSListEvt(kor::korCommandEvent& event);
  // Carries out one request; a competing request waits for it.
  void UpdateProgressesSSList(stPrgrsStartStopParams* request);
  // A new status record, or null once the program is closing.
  _STATUSINFO_* GetStatusInfo(wxString text);
  void ClearStatusInfo(_STATUSINFO_*& info);
  void SendUpdateMessageToStatusBar(int, const wchar_t*) {}
  void WriteLog(FILE**, const wchar_t*, bool, const wchar_t*, bool, bool) {}
  // Handler of twxEVT_UPDATE_STATUS_BAR: the record's text into the main window's pane.
  void TWX_OnUpdateStatusBar(kor::korCommandEvent& event);
  // Hands the record to the active session's update handler (which deletes it); without an
  // active session the record stays with the caller.
  static void SendUpdateMessageToActiveFrame(stKORSendMessageParams* record);
  // Queues a refresh request (twxEVT_VIEW_REFRESH) to the main window.
  void SendRefreshMessage();
  // Stops the active session's comparison.
  void OnStop();
  void OutOfVirtualMemoryTotal() { OnStop(); }
  // The path of a new empty temporary file of the session; 1 for a null session.
  int CreateSwapFileNameVantic(twSessionTabAccess* session, wxString& name);
  int GetProgressRedisplay() const { return m_nProgressRedisplay; }
  void SetProgressRedisplay(int value) { m_nProgressRedisplay = value; }
  // Diagnostic log in the program's log folder: appends the text (name null: "TWX_Test.txt").
  static void TWx_WriteTestLog(const wxString& text, const wchar_t* fileName = nullptr);
  // Appends "label - milliseconds since start" to "TWX_TimeTest.txt" and restarts the clock.
  static void TWx_WriteTestLogTiming(const wchar_t* label, int64_t& start);

  // ---- Path history ----
  void OnUseHistoryData(stHystoryParams* params, twSessionTabAccess* session);
  // Replaces lists 1 and 2 with the stored file histories of panes 1 and 2.
  void ReadHistory();
  // Stores lists 1 and 2 (at most 50 entries each) and saves the configuration files.
  void WriteHistory(bool flag);
  // While a hold is kept, WriteHistory stores the lists in the configuration but leaves its
  // files alone; the last release saves them once when a write came meanwhile. The start's
  // session loads its two files, each storing the history, under one hold.
  void HoldHistoryWrites();
  void ReleaseHistoryWrites();
  void ReadHistoryBlock(int folderFlag, twxStringList* list, const wxString& blockName);
  void WriteHistoryBlock(int folderFlag, twxStringList* list, const wxString& blockName,
                         bool flag);
  void SetHistoryDataFromSession(int listNumber, int folderFlag, twxStringList* sessionList,
                                 int option, const wxString& referencePath);
  void GetHistoryDataToSession(int listNumber, twxStringList* sessionList, int fill,
                               twPathBox* pathBox, twSessionTabAccess* session);
  void RemoveFromHistory(int listNumber, const wxString& path, int clearAll);
  // The marker that closes a filled path box; never stored.
  static wxString ClearHistoryMarker();
  // True when the second path is not empty and differs from the first, ignoring case.
  static bool IsCompressed(const wxString& first, const wxString& second);
  twxStringList& HistoryList(int listNumber) { return listNumber == 2 ? m_slHistory2 : m_slHistory1; }

  // ---- Result report ----
  // Writes report text (empty text: 1, nothing written) or, with lineEnd, the line end 0D 0A.
  // With the Unicode flag the text is UTF-8, otherwise one byte a character ("?" above
  // U+00FF). 1 when every byte was written; 0 without an active session or an open file.
  int WriteResFile(wxFile* file, wxString text, int lineEnd);
  int WriteResFileT(wxFile* file, const wchar_t* text, int lineEnd);
  // Appends to `bytes` what WriteResFileT writes for the text; 0, with nothing appended, where
  // it would write nothing.
  int AppendResBytes(std::string& bytes, const wchar_t* text, int lineEnd);
  // True while a session is the active tab: the report writer writes nothing without one.
  static bool HasActiveResSession();
  // A line of `width` characters: left text, centred text and right text.
  static wxString GetAlignedString(int width, const stHeaderFooter* record);
  static void GetOutPutDataString(int status, wxString& text);
  // "BackupSave/SaveResultinUnicode" as the report writer reads it.
  int m_bSaveResultInUnicode = 1;

  // ---- Files and folders ----
  static bool IsFileFolderExists(const wchar_t* path);
  // mode != 0: a file (a trailing '/' ignored); mode 0: a folder.
  static bool IsFileExistW(const wchar_t* path, int mode);
  // 0 for mode 0 (every caller); otherwise 2 for a folder or the archive kind.
  static unsigned IsArchiveOrFolderOrFile(wxString path, int mode);
  // -1 for null, 0 when a file matches the pattern, -4 when none does.
  static int TWxFindFile(const wchar_t* pattern);
  static int KOR_GetFileAttributes(const wchar_t*) { return 0; }
  static unsigned KOR_GetLastError() { return 0; }
  static void KOR_SetLastError(unsigned) {}
  static int TW_IsDrive(const wchar_t*) { return 0; }
  // Starts an enumeration of "folder/*" (or describes one file or folder); the directory object
  // and name carry the enumeration on.
  static bool KOR_FindFirstFile(const wchar_t* pattern, wxString& name, wxDir& dir,
                                _WIN32_FIND_DATA_TWX* data);
  static bool KOR_FindNextFile(wxString& name, wxDir& dir, _WIN32_FIND_DATA_TWX* data);
  // Moves the contents of source + sub into target + sub (both ending with '/').
  static void KOR_MoveDir(wxString source, wxString target, const wxString* sub = nullptr);
  // Creates every missing folder up to the last '/'; 0, or all bits set on failure.
  static uint32_t make_redir(const wchar_t* path);
  static void AddIntermediateFolders(wxString base, wxString relative);
  static void AddIntermediateFoldersNew(const wxString& path);
  static int CreateEmptyFile(const wchar_t* path);
  bool TWDeleteFileW(const wchar_t* path, int = 0, int = 0, bool = false);
  bool TWDeleteFile(const wxString& path, int = 0, bool = false, void* = nullptr, int = 0);
  // Removes the folder and everything in it; links are removed, never followed. Refuses an
  // empty path, "/" and the home folder. False only when nothing could be attempted.
  bool TWDeleteFolder(const wxString& path);
  // In the user directory: deletes the file (remove) or leaves it empty.
  static void EmptyConfFile(const wxString& name, bool remove);
  static wxString CreateFileName(const wxString& path, unsigned short kind,
                                 const wxString* reserved1 = nullptr,
                                 const wxString* reserved2 = nullptr, bool check = false);
  // Moves source to target without overwriting; with deleteOnly removes source only.
  int MoveArchive(int deleteOnly, const wxString& source, const wxString& target);
  int CreateZipBackUp(wxString archive, wxString& backup, bool& moved);
  static bool ReadFromTempFile(wxFile& file, void* buffer, size_t length, bool fromStart);
  static bool WriteToTempFile(wxFile* file, const void* data, size_t length);
  static bool ReadFromTempFileBinary(wxFFile& file, void* buffer, size_t length, bool fromStart);
  static bool WriteToTempFileBinary(wxFFile* file, const void* data, size_t length);
  bool IsFilesContentIdentical(wxFile& first, wxFile& second, uint64_t firstSize,
                               uint64_t secondSize);
  void RemoveAsteriskQuestion(wxString& path);
  wxString GetLCSPath(wxString first, wxString second);
  // The remote items of `all` that lie inside the folder of `url` (for a URL that names only its
  // server, those whose checksum text is set), the folder itself excepted, copied to `out`.
  // Nothing happens unless both lists are given.
  void GetFTPNoDownloadList(const kor::FileItemList* all, kor::FileItemList* out, wxString url);
  // Copies every field of `source` into `target` and appends deep copies of its child items to
  // the target's children.
  void CopyFTPItem(const kor::FileItem& source, kor::FileItem& target);

  // ---- User-interface scale ----
  // The user-interface scale percentage (100 by default); start-up sets it once.
  static unsigned int GetScaleFactor();
  static void SetScaleFactor(unsigned int percent);
  // A length of the 100 % layout at the current scale.
  static int TWScale(int length);

  // ---- Folder-compare helpers (kept for the folder views; nothing calls them yet) ----
  static void CreateNumFiles(int a, uint32_t status, int* counts, int sides, int b);
  static void CopyNumFiles(const int* source, int* target);
  static uint32_t CreateFolderStatus(const int* counts, int sides, int a, int b);
  static void GetDirStatusBitMapID3(int status, int secondStatus, int& image, int& secondImage,
                                    int mode, bool flagA, bool flagB);
  static void GetSFAction(wxString& text, int action);
  // Statuses 1, 3, 5, 6, 9, 11, 16, 17, 20: the item is the same on every compared side.
  static bool IsStatusSameOnEverySide(int status);

  // ---- Date and time texts ----
  static unsigned char GetDateTimeFormatData(const wxString& element);
  static wxString GetUsersDateTimeString(unsigned char code, const wxString& element,
                                         const wxDateTime* when, int date, int time);
  static wxString GetSystemDTF(int order);
  static wxString GetSystemDateTimeSeparator(int date) { return date ? "/" : ":"; }
  static int GetLocalDateFormat() { return 0; }
  static int ConsecutiveCountOfChar(wchar_t c, int start, const wxString& text);
  static void GetDateTimeString(wxString& pattern, const wxDateTime& when);
  static void GetTwelveHoursFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetTwentyFourHoursFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetMinutesFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetSecondsFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetAntePostMeridianFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetDayOfMonthFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetMonthFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetYearFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetDayOfYearFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetWeekNumberFormat(wxString& text, int& index, const wxDateTime& when);
  static void GetSpaceFormat(wxString& text, int& index, const wxDateTime& when);
  // The date in the locale's medium style, a space and the locale's time; empty when invalid.
  static wxString GetFinderDateTimeString(const wxDateTime& when);
};

// Report text gathered in one buffer and written to the file in blocks: the bytes that
// WriteResFile and WriteResFileT write piece by piece, with a system call per block instead
// of one per piece.
class twResFileBuffer {
 public:
  twResFileBuffer(twAppHelpers& app, wxFile& file) : m_app(app), m_file(file) {}
  // As WriteResFile (an empty text: true, nothing held) and as WriteResFileT with a line end.
  // False when the piece gives no bytes or a block write fails.
  bool Text(const wxString& text);
  // As Text with the text read from UTF-8 bytes (bytes that are not UTF-8: an empty text).
  bool Utf8(const char* bytes, size_t length);
  bool LineEnd();
  // Writes what is held; false when this or any earlier write failed.
  bool Flush();

 private:
  bool Put(const wchar_t* text, int lineEnd);
  // Marks a piece that gave no bytes as failed, or writes a full block.
  bool Held(bool ok);
  twAppHelpers& m_app;
  wxFile& m_file;
  std::string m_bytes;
  bool m_failed = false;
};
