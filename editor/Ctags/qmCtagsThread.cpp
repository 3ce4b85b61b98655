/*
 * Looks one symbol up in a tag file and turns the outcome into events queued for a window. Entry
 * runs Search, which branches on the number of matching lines: none, one to open, or several to
 * list. Both of the latter go through ParseTagLine, whose listMode decides whether it posts an
 * open event or only hands back the line. Line numbers are 1-based in the tag file and in listed
 * records, but 0-based in lineNo and in open events.
 */
#include "qmCtagsThread.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include "OutputRecords.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"

qmCtagsThread::qmCtagsThread(const wxString& tagFile, wxEvtHandler* window, const wxString& symbol)
    : kor::korRegisteredThread(window, kThreadId, wxTHREAD_DETACHED),
      symbol_(symbol.Clone()),
      window_(window),
      tagFile_(tagFile.Clone()) {
  Create();
}

wxThread::ExitCode qmCtagsThread::Entry() {
  kor::korRegisteredThread::Entry();
  Search();
  return 0;
}

void qmCtagsThread::Search() {
  if (symbol_.empty()) return;
  qmCtagsFindRequest request;
  std::vector<wxString> lines;
  std::vector<wxString> numbers;
  if (!readLineData(lines, numbers)) return;
  if (lines.empty()) {
    SendMessage(0);
  } else if (lines.size() == 1) {
    wxString file;
    long long line = -1;
    ParseTagLine(lines[0], 0, file, line, request, false);
  } else {
    ParseTagLines(lines, 0, request, numbers);
  }
}

bool qmCtagsThread::readLineData(std::vector<wxString>& lines, std::vector<wxString>& numbers) {
  if (qmCtagsReadMatches(tagFile_, symbol_, lines, numbers)) return true;
  // The failure is reported here, so Search just returns and does not also send code 0.
  SendMessage(2);
  return false;
}

long long qmCtagsThread::FindPattern(qmCtagsFindRequest& request) {
  const wxFileName name(request.directory, request.filter);
  qmCtagsPatternSearch& search = search_ ? *search_ : qmCtagsPatternSearch::Default();
  return search.FindLine(name.GetFullPath(), request.tag);
}

void qmCtagsThread::PostOpen(const wxString& file, long long line) {
  auto* record = new OPENFILE_EVENT;
  record->path = file.Clone();
  record->line = line;
  qmQueueRecordEvent(window_, qmEVT_OPENFILE, kThreadId, record);
}

bool qmCtagsThread::ParseTagLine(wxString& line, int, wxString& file, long long& lineNo, qmCtagsFindRequest& request,
                                 bool listMode) {
  qmCtagsAddress tag;
  if (!qmCtagsSplitTagLine(line, tag)) return false;
  // The caller's line is overwritten with the cleaned address; ParseTagLines copies the row first
  // for that reason.
  line = tag.text;
  file = tag.file;
  if (listMode) {
    if (tag.hasLine) {
      lineNo = tag.line - 1;
      return true;
    }
    // Nothing to search for: lineNo keeps the caller's value. A pattern for an empty line, /^$/,
    // also ends here, with true.
    if (tag.text.empty()) return tag.hadAddress;
  } else {
    // A known line is opened without a search only if the file exists; otherwise control falls
    // through to the search below.
    if (tag.hasLine && wxFileName::FileExists(tag.file)) {
      PostOpen(tag.file, tag.line - 1);
      return true;
    }
    if (tag.text.empty()) return tag.hadAddress;
  }
  const wxFileName name(tag.file);
  request.directory = name.GetPath(wxPATH_GET_VOLUME);
  request.filter = name.GetFullName();
  request.tag = tag;
  const long long found = FindPattern(request);
  if (listMode) {
    lineNo = found;
    return found >= 0;
  }
  if (found < 0) return false;
  if (beforeOpen_ && window_) window_->CallAfter(beforeOpen_);
  PostOpen(tag.file, found);
  return true;
}

bool qmCtagsThread::ParseTagLines(std::vector<wxString>& lines, int, qmCtagsFindRequest& request,
                                  const std::vector<wxString>& numbers) {
  std::vector<OUTWINSTRUCT> queue;
  wxString file;
  long long line = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const wxString asRead = lines[i];
    // A tag line without its file field keeps nothing of the row before it.
    file.clear();
    line = -1;
    ParseTagLine(lines[i], 0, file, line, request, true);
    OUTWINSTRUCT record;
    record.text << wxGetTranslation("(") << (i < numbers.size() ? numbers[i] : wxString()) << wxGetTranslation(")")
                << wxGetTranslation(":") << asRead;
    record.file = file;
    record.line = line + 1;
    record.flags = kTagRecordFlags;
    record.extra = lines[i];
    queue.push_back(std::move(record));
  }
  PostOutput(window_, queue, qmOUT_TAGS_FOUND);
  return true;
}

void qmCtagsThread::SendMessage(int code) {
  auto* record = new CTAG_EVENT;
  record->result = code;
  qmQueueRecordEvent(window_, qmEVT_CTAGS, -1, record);
}
