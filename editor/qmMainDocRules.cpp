/*
 * Turns plain facts about the main window and its documents into texts and decisions: titles,
 * labels, status fields and their widths, XML parsing and saving. Status texts are gathered in a
 * pending record, which the idle step compares with the shown one and writes when a field other
 * than the message differs. Parse requests are tracked by path; while held they wait in a list,
 * and Release sends them through the same Request as direct ones.
 */
#include "qmMainDocRules.h"

#include <algorithm>

#include <wx/filename.h>
#include <wx/intl.h>

#include "qmContentParser.h"
#include "qmSysUtils.h"

qmWindowTitle qmComposeWindowTitle(const qmTitleFacts& facts) {
  qmWindowTitle out;
  wxString title;
  if (facts.hasDocument) {
    title = facts.titleNameOnly ? facts.titleName : facts.filePath;
    if (facts.modified) title += wxT("*");
  }
  if (!facts.projectPath.empty()) title += wxT(" - ") + wxFileName(facts.projectPath).GetName();
  if (facts.administrator)
    title = _("*** ") + _("Admin") + _(" Instance") + _(" ***   ") + title;
  // Only one form is filled in: the path for a saved local document shown by name, otherwise the
  // composed title.
  if (facts.hasDocument && facts.titleNameOnly && !facts.untitled && !facts.remote) {
    out.representsFile = true;
    out.representedPath = facts.filePath;
  } else {
    out.title = title;
  }
  return out;
}

wxString qmOpenDocLabel(const wxString& filePath, bool fullPath, bool modified, const wxString& frameTitle) {
  wxString label = filePath;
  // AfterLast returns the whole string when there is no separator, so a bare name stays as it is.
  if (!fullPath) label = label.AfterLast(wxFileName::GetPathSeparator());
  if (modified) label += wxT("*");
  return label.empty() ? frameTitle : label;
}

const int qmStatusFieldWidths[qmSB_FIELD_COUNT] = {-1, -1, -1, 40, -1, -1, -1, -1, 28, 60, 28};

wxString qmStatusHelpText() { return _("For Help, press F1"); }

void qmFillStatusRecord(const qmStatusViewFacts& facts, bool capsDown, qmStatusBarRecord& pending) {
  pending[qmSB_CARETS] = facts.caretCount > 1 ? wxString::Format(wxT("%d"), facts.caretCount) + _(" active carets")
                                             : wxString();
  pending[qmSB_SYNTAX] = facts.languageName.empty() ? _("No Highlighting") : facts.languageName;
  pending[qmSB_READONLY] = facts.readOnly ? _("R/O") : _("R/W");
  pending[qmSB_EOL] = GetEOLLabel(facts.eol);
  pending[qmSB_ENCODING] = GetCommonEncodingName(facts.encoding);
  pending[qmSB_POSITION] = facts.positionText + wxString::Format(wxT(", C%d"), facts.clipboard);
  wxString size = _("Size: ") + wxString::Format(wxT("%lld"), facts.fileSize);
  if (facts.selectionLength != 0) size += _("   Sel: ") + wxString::Format(wxT("%lld"), facts.selectionLength);
  pending[qmSB_SIZE] = size;
  pending[qmSB_MODIFIED] =
      facts.modTimeKnown && facts.modTime.IsValid() ? _("Mod: ") + GetFinderDateTimeString(facts.modTime) : wxString();
  // A message already pending survives the refill; the help text only fills an empty field.
  if (pending[qmSB_MESSAGE].empty()) pending[qmSB_MESSAGE] = qmStatusHelpText();
  pending[qmSB_CAPS] = qmCapsText(capsDown);
}

void qmFillEmptyStatusRecord(bool capsDown, qmStatusBarRecord& record) {
  for (auto& field : record) field.clear();
  record[qmSB_MESSAGE] = qmStatusHelpText();
  record[qmSB_CAPS] = qmCapsText(capsDown);
}

wxString qmCapsText(bool capsDown) { return capsDown ? _("CAP") : wxString(); }

void qmStatusBarState::ReadLeftCaps() {
  if (!capsLeft_) return;
  // Cleared before the read, so a caps state left for later is read once, by whichever of the idle
  // step or a write comes first.
  capsLeft_ = false;
  if (capsDown_) pending_[qmSB_CAPS] = qmCapsText(capsDown_());
}

void qmStatusBarState::WritePending() {
  ReadLeftCaps();
  ++writes_;
  if (write_) write_(pending_);
}

bool qmStatusBarState::FlushOnIdle() {
  // Must precede the comparison, so that a changed caps state counts as a difference in this same
  // pass.
  ReadLeftCaps();
  bool differs = false;
  for (int i = 0; i < qmSB_FIELD_COUNT; ++i) {
    // A new message alone does not cause a write here, but it goes out with the whole record when
    // another field differs.
    if (i == qmSB_MESSAGE || pending_[i] == shown_[i]) continue;
    shown_[i] = pending_[i];
    differs = true;
  }
  if (differs) WritePending();
  return differs;
}

// Starts a layout and must run before Width, which uses the measure set here. A text measured in
// layout 1 is still known in layout 2, and is gone in layout 3 unless layout 2 asked for it.
// Another font drops both lists, as their widths no longer apply.
void qmStatusTextWidths::Begin(const wxString& font, Measure measure) {
  measure_ = std::move(measure);
  if (font != font_) {
    font_ = font;
    last_.clear();
    current_.clear();
    return;
  }
  // Only the last layout's texts are kept: the caret position is new at almost every write.
  last_.swap(current_);
  current_.clear();
}

int qmStatusTextWidths::Width(const wxString& text) {
  for (const auto* kept : {&current_, &last_})
    for (const auto& [shown, width] : *kept)
      if (shown == text) {
        // Carried over so that the next swap keeps it; the loop walks the other list and ends
        // here, so the append disturbs nothing.
        if (kept == &last_) current_.emplace_back(text, width);
        return width;
      }
  ++measured_;
  const int width = measure_(text);
  current_.emplace_back(text, width);
  return width;
}

std::array<int, qmSB_FIELD_COUNT> qmStatusFieldSizes(const qmStatusBarRecord& shown,
                                                     const std::function<int(const wxString&)>& measure,
                                                     int buttonWidth) {
  std::array<int, qmSB_FIELD_COUNT> widths;
  for (int i = 0; i < qmSB_FIELD_COUNT; ++i) widths[i] = qmStatusFieldWidths[i];
  for (int i = 1; i < qmSB_FIELD_COUNT; ++i) {
    if (shown[i].empty()) continue;
    // With a buttonWidth of 16, an encoding text measuring 30 gives 30 + 20 + 16 = 66, which the
    // next loop leaves alone; a size text measuring 30 gives 50, which it raises to 60.
    int width = measure(shown[i]) + 20;
    if (i == qmSB_ENCODING || i == qmSB_SYNTAX) width += buttonWidth;
    if (i == qmSB_GAP || i == qmSB_READONLY) width += 5;
    widths[i] = width;
  }
  for (int i = 1; i < qmSB_FIELD_COUNT; ++i) {
    // Empty fields arrive here with their table width: a -1 becomes 60, or 0 for the carets field,
    // while the gap and read-only fields keep theirs. Field 0 is outside both loops and stays at
    // -1.
    if (i == qmSB_GAP || i == qmSB_READONLY || widths[i] > 59) continue;
    widths[i] = i == qmSB_CARETS ? 0 : 60;
  }
  return widths;
}

qmXmlAction qmXmlParseDecision(const qmXmlFacts& facts, bool force) {
  // This test comes first, so force cannot override a clear. With automatic parsing off, a cache
  // present and cacheFlag false, the result is qmXML_NONE, or qmXML_PARSE when forced.
  if ((!facts.autoParse || !facts.isXml) && (!facts.hasCache || facts.cacheFlag)) return qmXML_CLEAR;
  if (!facts.hasCache || force) return qmXML_PARSE;
  return qmXML_NONE;
}

long long qmParseRequestQueue::ParseRequest(const ContentParserInput& input, const wxString& requester) {
  // Only the path is passed on from the input here.
  return Parse(input.path, requester);
}

bool qmParseRequests::Request(qmParseRequestQueue& queue, const wxString& path) {
  ContentParserInput input;
  input.path = path;
  return Request(queue, input);
}

bool qmParseRequests::Request(qmParseRequestQueue& queue, const ContentParserInput& input) {
  if (held_) {
    if (Waiting(input.path)) return false;
    // The input is copied, so the caller may change or drop its own while the request waits.
    waiting_.push_back(std::make_shared<const ContentParserInput>(input));
    return true;
  }
  auto found = operations_.find(input.path);
  // Checked before AbortAll, so repeating a request for a path still at work does not cancel that
  // work. An entry whose operation has ended does not block a new request.
  if (found != operations_.end() && queue.IsRunningOrQueued(found->second)) return false;
  queue.AbortAll();
  operations_[input.path] = queue.ParseRequest(input, requester_);
  return true;
}

void qmParseRequests::Abort(qmParseRequestQueue& queue, const wxString& path) {
  // A path can be waiting, started or both, so both places are cleared; the operation's entry goes
  // even when it has already ended.
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                [&path](const std::shared_ptr<const ContentParserInput>& w) { return w->path == path; }),
                 waiting_.end());
  auto found = operations_.find(path);
  if (found == operations_.end()) return;
  if (queue.IsRunningOrQueued(found->second)) queue.Abort(found->second);
  operations_.erase(found);
}

void qmParseRequests::Release(qmParseRequestQueue& queue) {
  // The flag must fall before the loop, or Request would put each input back in the waiting list.
  // The swap gives the loop a list of its own, sent in order of arrival.
  held_ = false;
  std::vector<std::shared_ptr<const ContentParserInput>> waited;
  waited.swap(waiting_);
  for (const auto& input : waited) Request(queue, *input);
}

bool qmParseRequests::Waiting(const wxString& path) const {
  for (const auto& input : waiting_)
    if (input->path == path) return true;
  return false;
}

bool qmSaveAllTakes(const qmSaveFacts& doc) { return doc.modified && doc.saveIdle; }

bool qmAutoSaveTakes(const qmSaveFacts& doc, bool autoSaveNewFiles, bool autoSaveRemoteFiles) {
  // The two switches are independent: a document both untitled and remote needs both on, while a
  // saved local one needs neither.
  return doc.modified && (!doc.untitled || autoSaveNewFiles) && (!doc.remote || autoSaveRemoteFiles) && doc.saveIdle;
}
