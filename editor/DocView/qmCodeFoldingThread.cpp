#include "qmCodeFoldingThread.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include <wx/log.h>

#include "qmDocumentCore.h"
#include "qmEventTypes.h"
#include "qmFile.h"
#include "qmFoldStringScope.h"
#include "qmLineCode.h"
#include "qmLineSyntax.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

// ---- Snapshot -----------------------------------------------------------------------------------

void qmCFDocumentInfo::Clear() {
  name.clear();
  path.clear();
  size = 0;
  eolChar = 10;
  encoding = 9;
  language = -1;
  panes.clear();
}

void qmCFDocumentInfo::AssignFrom(qmCFDocumentSource* document, bool includePanes) {
  if (!document) {
    Clear();
    return;
  }
  name = document->GetCFName();
  path = document->GetCFWorkingPath();
  size = document->GetFileSize();
  eolChar = document->GetCFEOLType() == qmEOL_CR ? 13 : 10;
  encoding = document->GetCFEncoding();
  language = document->GetCFLanguage();
  panes.clear();
  if (!includePanes) return;
  for (const qmCFPaneFacts& pane : document->GetCFPanes()) {
    qmCFViewInfo info;
    info.control = pane.control;
    info.start = pane.start;
    info.end = pane.end;
    panes.push_back(info);
  }
}

// ---- Line reader --------------------------------------------------------------------------------

qmFileLineReader::qmFileLineReader(const qmCFDocumentInfo& snapshot, qmAbortable* abortable)
    : snapshot(&snapshot), abortable(abortable) {
  line.reserve(kLineMax + 2);
}

bool qmFileLineReader::Eof() const {
  const size_t have = chunk ? chunk->size() : 0;
  return !control && filePos >= snapshot->size && chunkIndex >= have;
}

void qmFileLineReader::AppendChars(const wchar_t* from, long long count) {
  const long long room = static_cast<long long>(kLineMax) - static_cast<long long>(line.size());
  if (room > 0) line.insert(line.end(), from, from + std::min(count, room));
}

bool qmFileLineReader::AppendControlLine(long long from) {
  return control->AppendLocalLine(line, controlLine, from, kLineMax);
}

std::pair<wchar_t*, long long> qmFileLineReader::ReadNextLine(qmFile& file) {
  const std::pair<wchar_t*, long long> failed{nullptr, 0};
  line.clear();
  if (Aborting()) return failed;
  for (;;) {
    if (control) {
      if (AppendControlLine(0)) break;
      control = nullptr;
    }
    const size_t have = chunk ? chunk->size() : 0;
    if (chunkIndex < have) {
      const wchar_t* text = chunk->data() + chunkIndex;
      const long long left = static_cast<long long>(have - chunkIndex);
      const wchar_t* end = std::find(text, text + left, static_cast<wchar_t>(snapshot->eolChar));
      if (end != text + left) {
        const long long k = end - text;
        AppendChars(text, k + 1);
        chunkIndex += static_cast<size_t>(k + 1);
        break;
      }
      AppendChars(text, left);
      chunkIndex = have;
    } else {
      control = nullptr;
      // A pane holding the position takes over: the later of several segments, the longest.
      const qmCFViewInfo* chosen = nullptr;
      for (const qmCFViewInfo& pane : snapshot->panes)
        if (pane.control && pane.start > lastSegmentStart && pane.start <= filePos && filePos <= pane.end &&
            (!chosen || pane.end > chosen->end))
          chosen = &pane;
      if (chosen) {
        const auto at = chosen->control->File2CharPos(static_cast<qmFileEncoding>(snapshot->encoding),
                                                      chosen->start, filePos);
        if (!at.second) return failed;
        control = chosen->control;
        controlStart = chosen->start;
        controlEnd = chosen->end;
        filePos = chosen->end;
        lastSegmentStart = chosen->start;
        controlLine = control->LineNumber(at.first);
        if (AppendControlLine(at.first)) break;
        control = nullptr;
      }
      if (filePos >= snapshot->size) break;
      const long long want = std::min(kChunkBytes, snapshot->size - filePos);
      const long long count = qmDocumentCore::ReadUniAdjust(filePos, filePos + want, snapshot->size,
                                                            static_cast<qmFileEncoding>(snapshot->encoding));
      if (count <= 0) return failed;
      // The file changed since the snapshot: its positions no longer hold.
      if (file.NonCachedLength() != snapshot->size) return failed;
      auto next = std::make_shared<std::vector<wchar_t>>();
      long long start = filePos, end = filePos;
      if (!file.ReadToUnicode(*next, count, start, end)) return failed;
      // No progress (the file ends inside a character): stop rather than read the same bytes again.
      if (end <= filePos) return failed;
      chunk = std::move(next);
      chunkIndex = 0;
      filePos = end;
    }
    if (Aborting()) return failed;
  }
  ++linesRead;
  line.push_back(0);
  line.push_back(0);
  return {line.data(), static_cast<long long>(line.size()) - 2};
}

// ---- Worker -------------------------------------------------------------------------------------

qmCodeFoldingThread::qmCodeFoldingThread(wxEvtHandler* mainWindow)
    : wxThread(wxTHREAD_JOINABLE), mainWindow(mainWindow) {
  workingLines.reserve(5000);
  publishedLines.reserve(5000);
}

wxString qmCodeFoldingThread::CommandName(int32_t command, const wxString& name) {
  switch (command) {
    case CMD_NOTHING: return "Nothing";
    case CMD_EXIT: return "Exit";
    case CMD_ABORT: return "Aborting parser";
    case CMD_ABORT_WAIT: return "Aborting parser (with wait)";
    case CMD_RESTART: return "Restart parser: " + name;
    default: return "UNKNOWN";
  }
}

void qmCodeFoldingThread::LogCommand(int32_t command, const wxString& name) {
  const wxString text = "CF> Command received: " + CommandName(command, name);
  Log(text.utf8_str());
}

void qmCodeFoldingThread::Post(int32_t command) {
  std::lock_guard<std::mutex> lock(commandLock);
  if (state == 2) return;
  pendingCommand = command;
  commandCondition.notify_all();
}

void qmCodeFoldingThread::SendExit() { Post(CMD_EXIT); }

void qmCodeFoldingThread::SendAbortParser() { Post(CMD_ABORT); }

void qmCodeFoldingThread::SendRestartParser(qmCFDocumentSource* document, bool includePanes) {
  if (!document) return;
  const long long size = document->GetFileSize();
  if (size <= 0 || size > kMaxDocumentSize) return;
  const std::vector<qmCFPaneFacts> panes = document->GetCFPanes();
  if (std::none_of(panes.begin(), panes.end(), [](const qmCFPaneFacts& p) { return p.foldingEnabled; })) return;
  std::lock_guard<std::mutex> lock(commandLock);
  if (state == 2) return;
  pendingCommand = CMD_RESTART;
  pendingRequest.AssignFrom(document, includePanes);
  commandCondition.notify_all();
}

void qmCodeFoldingThread::SendAbortParserAndWait() {
  std::unique_lock<std::mutex> ack(ackLock);
  {
    std::lock_guard<std::mutex> lock(commandLock);
    if (state == 2) return;
    pendingCommand = CMD_ABORT_WAIT;
    commandCondition.notify_all();
  }
  acknowledged = false;
  ackCondition.wait(ack, [this] { return acknowledged; });
  acknowledged = false;
}

void qmCodeFoldingThread::SendTextControlDeletionNotificationAndWait(qmTextCtrlCore* control) {
#if wxDEBUG_LEVEL
  // The worker needs the text lock to let go of the control. It holds the lock only for one
  // line at a time: a lock still held elsewhere after a second is a caller's fault.
  {
    bool free = false;
    for (int k = 0; k < 1000 && !free; ++k) {
      std::unique_lock<qmRecursiveLock> probe(qmLineTextData::criticalSection, std::try_to_lock);
      free = probe.owns_lock();
      if (!free) wxMilliSleep(1);
    }
    wxASSERT_MSG(free, "code folding: deletion wait while the text lock is held elsewhere");
  }
#endif
  std::unique_lock<std::mutex> ack(ackLock);
  {
    std::lock_guard<std::mutex> lock(commandLock);
    if (state == 2 || !control) return;
    const auto& panes = pendingRequest.panes;
    if (std::none_of(panes.begin(), panes.end(), [control](const qmCFViewInfo& p) { return p.control == control; }))
      return;
    pendingCommand = CMD_ABORT_WAIT;
    commandCondition.notify_all();
  }
  acknowledged = false;
  ackCondition.wait(ack, [this] { return acknowledged; });
  acknowledged = false;
}

wxString qmCodeFoldingThread::GetReturnValue(std::vector<long long>& lines) {
  std::lock_guard<std::recursive_mutex> lock(resultLock);
  lines = publishedLines;
  return publishedName;
}

bool qmCodeFoldingThread::AbortRequested() {
  // The toolkit's stop request can only be asked on the worker itself; a direct analysis on
  // another thread answers by the mailbox alone.
  if (wxThread::This() == this && TestDestroy()) return true;
  std::lock_guard<std::mutex> lock(commandLock);
  return pendingCommand != CMD_NOTHING;
}

void qmCodeFoldingThread::SendProcessedNotification() {
  std::lock_guard<std::mutex> lock(ackLock);
  acknowledged = true;
  ackCondition.notify_all();
}

wxThread::ExitCode qmCodeFoldingThread::Entry() {
  std::unique_lock<std::mutex> lock(commandLock);
  state = 1;
  while (!TestDestroy()) {
    const int32_t command = pendingCommand;
    pendingCommand = CMD_NOTHING;
    if (command != CMD_RESTART) pendingRequest.Clear();
    if (command == CMD_NOTHING) {
      commandCondition.wait(lock);
      continue;
    }
    const qmCFDocumentInfo snapshot = pendingRequest;
    if (command == CMD_EXIT) state = 2;
    lock.unlock();
    LogCommand(command, snapshot.name);
    if (command == CMD_EXIT) {
      lock.lock();
      break;
    }
    if (command == CMD_ABORT_WAIT)
      SendProcessedNotification();
    else if (command == CMD_RESTART && !snapshot.name.empty() && !snapshot.path.empty())
      StartParser(snapshot);
    lock.lock();
  }
  lock.unlock();
  SendProcessedNotification();
  return 0;
}

namespace {

// For each language, whether a string of its fold lists both opens and closes (in any case). A
// line then counts differently when such a string brings the balance to 0 inside the line than
// from a higher balance, so its blocks' balances cannot be moved alike.
std::vector<bool> qmCFOpenersThatClose() {
  const qmWordFileStore& store = qmWordFiles();
  std::vector<bool> out;
  wchar_t buffer[128];
  auto lowered = [&buffer] {
    std::wstring s(buffer);
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
  };
  for (long long lang = 0; lang < store.NumLanguages(); ++lang) {
    std::vector<std::wstring> opens, closes;
    for (int kind = 0; kind <= 1; ++kind) {
      for (int n = 0; store.GetConfigNextIndent(lang, n, buffer, true, kind); ++n) opens.push_back(lowered());
      for (int n = 0; store.GetConfigNextIndent(lang, n, buffer, false, kind); ++n) closes.push_back(lowered());
    }
    bool both = false;
    for (const std::wstring& o : opens)
      if (!o.empty() && std::find(closes.begin(), closes.end(), o) != closes.end()) both = true;
    out.push_back(both);
  }
  return out;
}

// A block opened on an earlier line and not closed yet: the balance its search has reached, its
// line, and the reader's line count after that line.
struct qmCFOpenBlock {
  long long depth;
  long long line;
  long long readAt;
};

// Open blocks whose searches carry the same syntax state into the next line. The state a search
// reaches does not depend on its balance, so one scan of a line serves the whole group; in one
// language whose fold strings never both open and close, a line that leaves the smallest balance
// above 0 moves every balance by the same amount (blocks are kept smallest balance first).
struct qmCFScanGroup {
  LS state;
  std::vector<qmCFOpenBlock> blocks;
};

void qmCFAddBlock(std::vector<qmCFScanGroup>& groups, const LS& state, const qmCFOpenBlock& block) {
  auto group = std::find_if(groups.begin(), groups.end(), [&](const qmCFScanGroup& g) { return g.state == state; });
  if (group == groups.end()) {
    groups.push_back({state, {block}});
    return;
  }
  auto at = std::upper_bound(group->blocks.begin(), group->blocks.end(), block.depth,
                             [](long long d, const qmCFOpenBlock& b) { return d < b.depth; });
  group->blocks.insert(at, block);
}

}  // namespace

bool qmCodeFoldingThread::StartParser(const qmCFDocumentInfo& snapshot) {
  workingLines.clear();
  qmFile file;
  file.SetEncoding(static_cast<qmFileEncoding>(snapshot.encoding));
  {
    wxLogNull quiet;  // a working file gone meanwhile ends the analysis without a message
    if (!file.Open(snapshot.path.wc_str(), wxFile::read)) return false;
  }
  qmFileLineReader reader(snapshot, this);
  long long lineCounter = 0;
  LS ls;
  ls.language = static_cast<int>(snapshot.language);
  // The bottom of the language stack is the document's language, as in the control's own line
  // states: the end of an embedded piece (an XML declaration's "?>", a script's end tag) returns
  // to it, not to the first language loaded.
  ls.stack[0] = ls.language;
  const std::vector<long long> tabStops{2};
  const qmFoldStringScope foldStrings;  // the word files' fold strings, read once for the whole file
  const std::vector<bool> openersThatClose = qmCFOpenersThatClose();
  // Whether a line scanned from `start` (reaching `after`) moves every balance alike.
  auto alike = [&](const LS& start, const LS& after) {
    const long long lang = start.language;
    return !after.hasSwitches && lang >= 0 && lang < static_cast<long long>(openersThatClose.size()) &&
           !openersThatClose[static_cast<size_t>(lang)];
  };
  // Whether the line just read can hold no fold string of a language: asked for each group and
  // for the line's own state, looked up once a line.
  long long withoutStringsOf = -2;
  bool withoutStrings = false;
  // A line where no fold string can stand and no block comment begins or ends moves no balance
  // and opens nothing: `after` is the state past it from `from`. False when it must be scanned.
  auto passOver = [&](const LS& from, const wchar_t* line, long long length, LS& after) {
    if (length <= 0) return false;
    if (from.language != withoutStringsOf) {
      withoutStringsOf = from.language;
      withoutStrings = qmFoldLineWithoutStrings(line, length, from.language);
    }
    if (!withoutStrings) return false;
    after = from;
    qmLineCode::StartOfLine(after);
    const bool inComment = after.blockComment != 0;
    qmFoldAdvanceLine(line, length, after, tabStops, snapshot.language);
    return !after.hasSwitches && inComment == (after.blockComment != 0);
  };
  std::vector<qmCFScanGroup> groups;
  std::vector<qmCFOpenBlock> open;  // a group's blocks still open after a line; kept for its memory
  // The search for a block's end goes on through `line` from the group's state; true when the
  // block ends there, recording it as a fold when it spans two lines or more.
  auto searchOn = [&](const qmCFScanGroup& group, qmCFOpenBlock& block, wchar_t* line, long long length,
                      LS& after) {
    after = group.state;
    long long scan = 0;
    qmTextCtrlCore::MatchOpenCloseIndentInLine(line, length, block.depth, scan, nullptr, nullptr, false, after, false,
                                               snapshot.language, false, tabStops);
    if (block.depth > 0) return false;
    if (reader.GetLine() >= block.readAt + 2) workingLines.push_back(block.line);
    return true;
  };
  for (;;) {
    if (reader.Eof()) {
      // Blocks never closed are no folds.
      std::sort(workingLines.begin(), workingLines.end());
      const wxString trace = wxString::Format("CF> linecount: %lld or %lld", lineCounter, reader.GetLine());
      Log(trace.utf8_str());
      {
        std::lock_guard<std::recursive_mutex> lock(resultLock);
        publishedLines = workingLines;
        publishedName = snapshot.name;
      }
      if (mainWindow) wxQueueEvent(mainWindow, new kor::korCommandEvent(qmEVT_CF_ANALYSIS_DONE, 0));
      return true;
    }
    if (AbortRequested()) return false;
    auto text = reader.ReadNextLine(file);
    if (AbortRequested() || !text.first) return false;
    withoutStringsOf = -2;

    // The blocks still open go on through this line.
    for (qmCFScanGroup& group : groups) {
      LS passed;
      if (passOver(group.state, text.first, text.second, passed)) {
        group.state = passed;
        continue;
      }
      std::vector<qmCFOpenBlock>& blocks = group.blocks;
      open.clear();
      LS after = group.state;
      for (size_t k = 0; k < blocks.size(); ++k) {
        qmCFOpenBlock block = blocks[k];
        if (searchOn(group, block, text.first, text.second, after)) continue;
        if (alike(group.state, after)) {
          const long long moved = block.depth - blocks[k].depth;
          for (size_t j = k; j < blocks.size(); ++j) {
            open.push_back(blocks[j]);
            open.back().depth += moved;
          }
          break;
        }
        open.push_back(block);
      }
      // Most lines leave the blocks in order; a stable sort would take a buffer from the heap
      // for each of them.
      auto shallower = [](const qmCFOpenBlock& x, const qmCFOpenBlock& y) { return x.depth < y.depth; };
      if (!std::is_sorted(open.begin(), open.end(), shallower)) std::stable_sort(open.begin(), open.end(), shallower);
      blocks.swap(open);
      group.state = after;
    }
    // Groups that reached the same state go on as one.
    for (size_t g = 0; g < groups.size(); ++g) {
      for (size_t h = groups.size(); h-- > g + 1;) {
        if (groups[h].state != groups[g].state) continue;
        for (const qmCFOpenBlock& block : groups[h].blocks) qmCFAddBlock(groups, groups[g].state, block);
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(h));
      }
    }
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const qmCFScanGroup& g) { return g.blocks.empty(); }),
                 groups.end());

    // A block opening on this line starts its search after its opening string, from the line's
    // own start state, as the text control's search for a block's end does: read from the state at
    // its end, the line would enter the language of a script or style element it starts twice.
    long long pos = 0;
    LS passed;
    if (passOver(ls, text.first, text.second, passed)) {
      ls = passed;
    } else if (text.second > 0) {
      const LS lineStart = ls;
      if (qmTextCtrlCore::FindOpenIndentInLine(text.first, text.second, pos, ls, snapshot.language, false,
                                               tabStops)) {
        LS aheadState = lineStart;
        long long depth = 1, scan = pos + 1;
        qmTextCtrlCore::MatchOpenCloseIndentInLine(text.first, text.second, depth, scan, nullptr, nullptr, false,
                                                   aheadState, false, snapshot.language, false, tabStops);
        if (depth > 0) qmCFAddBlock(groups, aheadState, {depth, lineCounter, reader.GetLine()});
      }
    }
    ++lineCounter;
  }
}
