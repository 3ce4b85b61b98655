// The rules the main window follows for its documents, kept apart from the window so that they
// can be checked on their own: the window title, the open-documents label, the status-bar record
// and its write-once-on-idle flush, the field widths, the XML parse decision, the content-parser
// request map and which documents save all and auto-save take.
#pragma once
#include <wx/datetime.h>
#include <wx/string.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "FileUtilities.h"
#include "Generated/EncodingLookup.h"

// ---- window title and open-documents label ----

struct qmTitleFacts {
  bool hasDocument = false;
  bool titleNameOnly = true;   // "TitleNameOnly"
  wxString titleName;          // the document's title without path
  wxString filePath;
  bool modified = false;
  bool untitled = false;       // never saved
  bool remote = false;
  wxString projectPath;        // empty without a project
  bool administrator = false;  // the process runs with user id 0
};

struct qmWindowTitle {
  // True: the window represents `representedPath` (its title is the file name) and `title` is
  // not set; false: the represented file is cleared and `title` is the window title.
  bool representsFile = false;
  wxString representedPath;
  wxString title;
};

qmWindowTitle qmComposeWindowTitle(const qmTitleFacts& facts);

// The label of a view in the open-documents panel: the file path (only its last part unless
// `fullPath`), "*" when modified; the frame's title when that gives nothing.
wxString qmOpenDocLabel(const wxString& filePath, bool fullPath, bool modified, const wxString& frameTitle);

// ---- status bar ----

enum qmStatusField {
  qmSB_MESSAGE = 0,
  qmSB_POSITION = 1,
  qmSB_CARETS = 2,
  qmSB_EOL = 3,
  qmSB_ENCODING = 4,
  qmSB_SYNTAX = 5,
  qmSB_MODIFIED = 6,
  qmSB_SIZE = 7,
  qmSB_GAP = 8,
  qmSB_READONLY = 9,
  qmSB_CAPS = 10,
  qmSB_FIELD_COUNT = 11,
};

// The texts of the eleven fields (the gap field stays empty).
using qmStatusBarRecord = std::array<wxString, qmSB_FIELD_COUNT>;

// The initial widths of the fields (negative: stretch).
extern const int qmStatusFieldWidths[qmSB_FIELD_COUNT];

// What the status bar shows of the current view.
struct qmStatusViewFacts {
  int caretCount = 1;
  wxString languageName;    // empty: no highlighting
  bool readOnly = false;
  qmFileEOL eol = qmEOL_LF;
  qmFileEncoding encoding{};
  wxString positionText;    // "Ln 1, Col 1" or the hex-mode offset
  int clipboard = 0;        // 0 system, 1 to 9 user clipboards
  long long fileSize = 0;
  long long selectionLength = 0;
  bool modTimeKnown = false;  // false: no path, or its time could not be read
  wxDateTime modTime;
};

wxString qmStatusHelpText();  // "For Help, press F1"

// Fills every field of `pending` from the view facts, keeping a message already set.
void qmFillStatusRecord(const qmStatusViewFacts& facts, bool capsDown, qmStatusBarRecord& pending);
// The record with no view: only the help message and Caps Lock; the rest empty.
void qmFillEmptyStatusRecord(bool capsDown, qmStatusBarRecord& record);
// The caps field: "CAP" while Caps Lock is down, else empty.
wxString qmCapsText(bool capsDown);

// The pending and the shown records of the bar. The bar is written only through `write`, which
// counts the writes.
// The Caps Lock state is asked of the display server (`capsDown`, two round trips), once a status
// pass: the fills of a pass leave the caps field to the pending record's next write or idle flush
// (LeaveCapsToNextUse), which reads the state and sets the field before anything else.
class qmStatusBarState {
 public:
  using Writer = std::function<void(const qmStatusBarRecord&)>;
  using CapsReader = std::function<bool()>;
  explicit qmStatusBarState(Writer write, CapsReader capsDown = {})
      : write_(std::move(write)), capsDown_(std::move(capsDown)) {}

  qmStatusBarRecord& Pending() { return pending_; }
  const qmStatusBarRecord& Shown() const { return shown_; }
  // The pending caps field is set from the state read at the next write or idle flush.
  void LeaveCapsToNextUse() { capsLeft_ = true; }
  // Writes the pending record now (messages, the no-view case).
  void WritePending();
  // On idle: when a field other than the message differs from what is shown, copies those fields
  // and writes the pending record. True when it wrote.
  bool FlushOnIdle();
  unsigned WriteCount() const { return writes_; }

 private:
  void ReadLeftCaps();

  Writer write_;
  CapsReader capsDown_;
  qmStatusBarRecord pending_, shown_;
  unsigned writes_ = 0;
  bool capsLeft_ = false;
};

// The widths of the status texts in pixels, kept from one layout of the bar to the next: a text
// measured in the last layout or in this one, in the same font, is not measured again. The bar is
// laid out at every write, and a write during typing or a macro changes the caret position and
// the size, seldom the other fields.
class qmStatusTextWidths {
 public:
  using Measure = std::function<int(const wxString&)>;
  // Starts a layout measured with `measure` in the font named `font`: another font than the last
  // layout's measures every text again.
  void Begin(const wxString& font, Measure measure);
  // The width of `text`, measured only when the last layout and this one have not measured it.
  int Width(const wxString& text);
  // How many texts were measured since the start.
  unsigned MeasureCount() const { return measured_; }

 private:
  wxString font_;
  Measure measure_;
  std::vector<std::pair<wxString, int>> last_, current_;
  unsigned measured_ = 0;
};

// The widths of the fields for the texts shown: `measure` gives a text's width in pixels,
// `buttonWidth` the width of a drop-down button.
std::array<int, qmSB_FIELD_COUNT> qmStatusFieldSizes(const qmStatusBarRecord& shown,
                                                     const std::function<int(const wxString&)>& measure,
                                                     int buttonWidth);

// ---- background analyses ----

enum qmXmlAction { qmXML_NONE = 0, qmXML_PARSE = 2, qmXML_CLEAR = 3 };

struct qmXmlFacts {
  bool autoParse = false;   // automatic XML parsing switched on
  bool isXml = false;       // the XML manager counts the document as XML
  bool hasCache = false;    // a cached result exists for the document
  bool cacheFlag = false;   // the cached result carries its flag
};

qmXmlAction qmXmlParseDecision(const qmXmlFacts& facts, bool force);

struct ContentParserInput;

// The content-parser thread as the request map sees it.
class qmParseRequestQueue {
 public:
  virtual ~qmParseRequestQueue() = default;
  virtual bool IsRunningOrQueued(long long operation) = 0;
  virtual void AbortAll() = 0;
  virtual void Abort(long long operation) = 0;
  // Queues a request for `path`; its operation id.
  virtual long long Parse(const wxString& path, const wxString& requester) = 0;
  // Queues a request carrying the document's start offset, terminators and encoding; a queue
  // that reads only paths queues `input.path`.
  virtual long long ParseRequest(const ContentParserInput& input, const wxString& requester);
};

// One running content-parser request per file; a new file's request aborts the others.
class qmParseRequests {
 public:
  explicit qmParseRequests(wxString requester) : requester_(std::move(requester)) {}
  // False when the request for `path` is already under way (or waiting).
  bool Request(qmParseRequestQueue& queue, const wxString& path);
  bool Request(qmParseRequestQueue& queue, const ContentParserInput& input);
  void Abort(qmParseRequestQueue& queue, const wxString& path);
  bool Has(const wxString& path) const { return operations_.count(path) != 0 || Waiting(path); }
  // While held, requests wait, in the order made, instead of going to the queue; `Release`
  // hands them on in that order, as if each were made then. The first window holds them until
  // it is on the screen: a parse of a large file would otherwise take cores and memory
  // bandwidth from the start while the window is still being made.
  void Hold() { held_ = true; }
  void Release(qmParseRequestQueue& queue);
  bool Held() const { return held_; }
  // The operation remembered for `path`; 0 when none.
  long long Operation(const wxString& path) const {
    auto found = operations_.find(path);
    return found == operations_.end() ? 0 : found->second;
  }
  // The parser's result for `path` arrived (good or not): the request is over.
  void Finished(const wxString& path) { operations_.erase(path); }
  const wxString& Requester() const { return requester_; }

 private:
  bool Waiting(const wxString& path) const;

  wxString requester_;
  std::map<wxString, long long> operations_;
  bool held_ = false;
  std::vector<std::shared_ptr<const ContentParserInput>> waiting_;
};

// ---- save all and auto-save ----

struct qmSaveFacts {
  bool modified = false;
  bool untitled = false;
  bool remote = false;
  bool saveIdle = true;  // no save or auto-save of the document is under way
};

bool qmSaveAllTakes(const qmSaveFacts& doc);
bool qmAutoSaveTakes(const qmSaveFacts& doc, bool autoSaveNewFiles, bool autoSaveRemoteFiles);
