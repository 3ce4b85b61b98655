// The find and replace driver: request set-up, search set-up, messages, abort and output lines.
#include "qmFindReplace.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <utility>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/thread.h>

#include "GlobalMessages.h"
#include "ThreadEventData.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "qmFindHost.h"
#include "qmFindView.h"
#include "qmLegacyREFind.h"
#include "qmOutputRouting.h"
#include "qmPerlREFind.h"

wxDEFINE_EVENT(qmEVT_FIND_MESSAGE, kor::korCommandEvent);

std::atomic<bool> qmFindReplace::findWhatLocked_{false};

namespace {

constexpr int64_t kFindPosEnd = std::numeric_limits<int64_t>::max();

uint64_t FRBit(int bit) { return qmFindFlag(bit); }

// The settings of each request type: one row per member, one column per type (find, find in
// files, replace, replace in files, hex find, hex replace); null where a type has none.
enum FRGate { FR_GATE_NONE, FR_GATE_LIST_LINES, FR_GATE_HIGHLIGHT_ALL };

struct FRBoolRow {
  bool qmFindReplace::*member;
  bool qmConfig::*setting[6];
  FRGate gate;  // on find (type 0) only when the dialog offers the option
};

struct FRIntRow {
  int32_t qmFindReplace::*member;
  int qmConfig::*setting[6];
};

struct FRTextRow {
  wxString qmFindReplace::*member;
  wxString qmConfig::*setting[6];
};

using FRCfg = qmConfig;
using FRDrv = qmFindReplace;

const FRTextRow kFRTextRows[] = {
    {&FRDrv::findWhat_, {&FRCfg::frFindWhat, &FRCfg::frFindWhat, &FRCfg::frFindWhat, &FRCfg::frFindWhat, &FRCfg::frHexFindWhat,
                     &FRCfg::frHexFindWhat}},
    {&FRDrv::replaceWith_, {nullptr, nullptr, &FRCfg::frReplaceWith, &FRCfg::frReplaceWith, nullptr, &FRCfg::frHexReplaceWith}},
    {&FRDrv::fileFilter_, {nullptr, &FRCfg::frFIFFileType, nullptr, &FRCfg::frRIFFileType, nullptr, nullptr}},
    {&FRDrv::folders_, {nullptr, &FRCfg::frFIFDirectory, nullptr, &FRCfg::frRIFDirectory, nullptr, nullptr}},
    {&FRDrv::ignoreDirsText_,
     {nullptr, &FRCfg::frFIFIgnoreDirectories, nullptr, &FRCfg::frRIFIgnoreDirectories, nullptr, nullptr}},
};

const FRIntRow kFRIntRows[] = {
    {&FRDrv::where_, {&FRCfg::frFindWhere, &FRCfg::frFIFWhere, &FRCfg::frReplaceWhere, &FRCfg::frRIFWhere, nullptr, nullptr}},
    {&FRDrv::regexType_, {&FRCfg::frFindRegexType, &FRCfg::frFIFRegexType, &FRCfg::frReplaceRegexType, &FRCfg::frRIFRegexType,
                      &FRCfg::frHexFindRegexType, &FRCfg::frHexReplaceRegexType}},
};

const FRBoolRow kFRBoolRows[] = {
    {&FRDrv::matchCase_, {&FRCfg::frFindMatchCase, &FRCfg::frFIFMatchCase, &FRCfg::frReplaceMatchCase, &FRCfg::frRIFMatchCase,
                      &FRCfg::frHexFindMatchCase, &FRCfg::frHexReplaceMatchCase}, FR_GATE_NONE},
    {&FRDrv::wholeWord_, {&FRCfg::frFindWholeWords, &FRCfg::frFIFWholeWords, &FRCfg::frReplaceWholeWords,
                      &FRCfg::frRIFWholeWords, nullptr, nullptr}, FR_GATE_NONE},
    {&FRDrv::useRegex_, {&FRCfg::frFindUseRegex, &FRCfg::frFIFUseRegex, &FRCfg::frReplaceUseRegex, &FRCfg::frRIFUseRegex,
                     &FRCfg::frHexFindUseRegex, &FRCfg::frHexReplaceUseRegex}, FR_GATE_NONE},
    {&FRDrv::columnSearch_, {&FRCfg::frFindColumnSearch, nullptr, &FRCfg::frReplaceColumnSearch, nullptr, nullptr,
                         nullptr}, FR_GATE_NONE},
    {&FRDrv::listLines_, {&FRCfg::frFindListLines, nullptr, &FRCfg::frReplaceListLines, nullptr, nullptr, nullptr},
     FR_GATE_LIST_LINES},
    {&FRDrv::highlightAll_, {&FRCfg::frFindHighlightAll, nullptr, nullptr, nullptr, nullptr, nullptr},
     FR_GATE_HIGHLIGHT_ALL},
    {&FRDrv::preserveCase_, {nullptr, nullptr, &FRCfg::frReplacePreserveCase, &FRCfg::frRIFPreserveCase, nullptr,
                         nullptr}, FR_GATE_NONE},
    {&FRDrv::fromTop_, {nullptr, nullptr, &FRCfg::frReplaceFromTop, nullptr, nullptr, nullptr}, FR_GATE_NONE},
    {&FRDrv::recursive_, {nullptr, &FRCfg::frFIFRecursive, nullptr, &FRCfg::frRIFRecursive, nullptr, nullptr},
     FR_GATE_NONE},
    {&FRDrv::unicodeSearch_, {nullptr, &FRCfg::frFIFUnicodeSearch, nullptr, &FRCfg::frRIFUnicodeSearch, nullptr,
                          nullptr}, FR_GATE_NONE},
    {&FRDrv::resultsToEditWindow_, {nullptr, &FRCfg::frFIFResultsToEditWindow, nullptr, nullptr, nullptr, nullptr},
     FR_GATE_NONE},
    {&FRDrv::noMatchFiles_, {nullptr, &FRCfg::frFIFMatchNoMatchFiles, nullptr, nullptr, nullptr, nullptr},
     FR_GATE_NONE},
    {&FRDrv::noMatchLines_, {nullptr, &FRCfg::frFIFMatchNoMatchLines, nullptr, nullptr, nullptr, nullptr},
     FR_GATE_NONE},
    {&FRDrv::listChangedFiles_, {nullptr, nullptr, nullptr, &FRCfg::frRIFListChangedFiles, nullptr, nullptr},
     FR_GATE_NONE},
    {&FRDrv::ignoreHiddenDirs_, {nullptr, &FRCfg::frFIFIgnoreHiddenDirectories, nullptr,
                             &FRCfg::frRIFIgnoreHiddenDirectories, nullptr, nullptr}, FR_GATE_NONE},
    {&FRDrv::useEncoding_, {nullptr, &FRCfg::frFIFUseEncoding, nullptr, &FRCfg::frRIFUseEncoding, nullptr, nullptr},
     FR_GATE_NONE},
    {&FRDrv::hexAscii_, {nullptr, nullptr, nullptr, nullptr, &FRCfg::frHexFindAscii, &FRCfg::frHexReplaceAscii},
     FR_GATE_NONE},
};

// The option members and their bits of the request's option word: a caller's request sets all
// of them; the dialog options are also written into the driver's own request.
struct FROptionBit {
  bool qmFindReplace::*member;
  int bit;
  bool dialogOption;
};
const FROptionBit kFROptionBits[] = {
    {&FRDrv::matchCase_, 2, true},         {&FRDrv::wholeWord_, 4, true},
    {&FRDrv::listLines_, 16, true},        {&FRDrv::highlightAll_, 28, true},
    {&FRDrv::columnSearch_, 41, true},     {&FRDrv::useRegex_, 3, true},
    {&FRDrv::preserveCase_, 7, true},      {&FRDrv::fromTop_, 19, true},
    {&FRDrv::hexAscii_, 30, true},         {&FRDrv::recursive_, 0, false},
    {&FRDrv::unicodeSearch_, 6, false},    {&FRDrv::noMatchFiles_, 33, false},
    {&FRDrv::noMatchLines_, 46, false},    {&FRDrv::ignoreHiddenDirs_, 40, false},
    {&FRDrv::listChangedFiles_, 5, false}, {&FRDrv::collectGroups_, 35, false},
    {&FRDrv::groupSearch_, 48, false},
};

// Column texts of the find and replace pages; empty or unreadable keeps the default.
void FRReadColumn(wxString text, int64_t& column) {
  long long v = 0;
  if (text.Trim(true).Trim(false).ToLongLong(&v)) column = v;
}

bool FRHas(uint64_t word, int bit) { return (word & FRBit(bit)) != 0; }

}  // namespace

qmFindSettings qmFindSettings::FromConfig() {
  qmFindSettings s;
  const qmConfig* c = qmConfig::Instance();
  if (!c) return s;
  s.allowRewind = c->frAllowRewind;
  s.showAutoUnhide = c->showAutoUnhide;
  s.caretChar = wxUniChar(c->frCaretChar);
  s.pageBreakChar = wxUniChar(c->printPageBreakChar);
  s.maxColumns = c->maxColumns;
  s.showSearchTime = c->frShowSearchTime;
  s.defaultEol = c->defaultEOL;
  s.favouriteFiles.assign(c->filesFavoriteFiles.begin(), c->filesFavoriteFiles.end());
  s.findOuts[0] = GetFindOut(FIND_OUTPUT_ORDINARY);
  s.findOuts[1] = GetFindOut(FIND_OUTPUT_NONMATCHING_FILES);
  s.findOuts[2] = GetFindOut(FIND_OUTPUT_NONMATCHING_LINES);
  s.texts = qmFindTexts::Translated();
  s.ignoreDirectories[0] = c->frFIFIgnoreDirectories;
  s.ignoreFiles[0] = c->frFIFIgnoreFiles;
  s.ignoreDirectories[1] = c->frRIFIgnoreDirectories;
  s.ignoreFiles[1] = c->frRIFIgnoreFiles;
  return s;
}

bool qmFindSettings::operator==(const qmFindSettings& o) const {
  for (int i = 0; i < 3; ++i) {
    const FindOut &a = findOuts[i], &b = o.findOuts[i];
    if (a.header != b.header || a.headerText != b.headerText || a.found != b.found || a.foundText != b.foundText ||
        a.summary != b.summary || a.summaryText != b.summaryText || a.totalSum != b.totalSum ||
        a.totalSumText != b.totalSumText)
      return false;
  }
  for (int i = 0; i < 2; ++i)
    if (ignoreDirectories[i] != o.ignoreDirectories[i] || ignoreFiles[i] != o.ignoreFiles[i]) return false;
  if (!texts != !o.texts || (texts && !(*texts == *o.texts))) return false;
  return allowRewind == o.allowRewind && showAutoUnhide == o.showAutoUnhide && caretChar == o.caretChar &&
         pageBreakChar == o.pageBreakChar && maxColumns == o.maxColumns && showSearchTime == o.showSearchTime &&
         defaultEol == o.defaultEol && favouriteFiles == o.favouriteFiles;
}

qmFindReplace::qmFindReplace(wxEvtHandler* parent, qmFindHost* host, std::shared_ptr<const qmFindSettings> settings)
    : kor::korRegisteredThread(parent, 0, wxTHREAD_JOINABLE),
      parent_(parent),
      host_(host),
      encoding_(GetSystemEncoding()),
      givenSettings_(std::move(settings)) {
  wxASSERT_MSG(parent, "the find driver needs a parent window");
  if (!parent) throw std::invalid_argument("find driver without a parent");
  ApplySettings(givenSettings_ ? *givenSettings_ : qmFindSettings::FromConfig());
  Defaults();
}

qmFindReplace::~qmFindReplace() = default;

void qmFindReplace::ApplySettings(qmFindSettings s) {
  allowRewind_ = s.allowRewind;
  showAutoUnhide_ = s.showAutoUnhide;
  caretChar_ = s.caretChar;
  pageBreakChar_ = s.pageBreakChar;
  maxColumns_ = s.maxColumns;
  showSearchTime_ = s.showSearchTime;
  defaultEol_ = s.defaultEol;
  favouriteFiles_ = std::move(s.favouriteFiles);
  for (int v = 0; v < 3; ++v) findOuts_[v] = std::move(s.findOuts[v]);
  texts_ = s.texts ? std::move(s.texts) : qmFindTexts::Translated();
}

// The request itself stays: the next set-up compares with it and then rebuilds it.
void qmFindReplace::Defaults() {
  where_ = 0;
  regexType_ = 0;
  encoding_ = GetSystemEncoding();
  findWhat_.clear();
  replaceWith_.clear();
  fileFilter_.clear();
  folders_.clear();
  ignoreDirs_.clear();
  ignoreFiles_.clear();
  matchCase_ = wholeWord_ = listLines_ = highlightAll_ = columnSearch_ = useRegex_ = false;
  preserveCase_ = fromTop_ = recursive_ = unicodeSearch_ = resultsToEditWindow_ = false;
  noMatchFiles_ = noMatchLines_ = ignoreHiddenDirs_ = false;
  ignoreDirsText_.clear();
  listChangedFiles_ = useEncoding_ = false;
  abortRequested_.store(false);
  targetFound_ = collectGroups_ = columnSelection_ = extendSelection_ = hexAscii_ = false;
  lastResult_ = true;
  macroEndOfFile_ = targetsKept_ = false;
  findColumnFrom_ = 1;
  findColumnTo_ = maxColumns_;
  ResetPositions();
  groupResults_.clear();
  groupSearch_ = false;
  functionListMode_ = false;
  findWhatLocked_ = false;
}

void qmFindReplace::ResetPositions() {
  searchStart_ = searchEnd_ = rangeStart_ = rangeEnd_ = lineOrigin_ = -1;
  columnFrom_ = 0;
  columnTo_ = 20000;
  savedTopPos_ = savedSelStart_ = savedSelEnd_ = 0;
  selColumnStart_ = 0;
  selColumnEnd_ = 20000;
}

qmFindView* qmFindReplace::GetCurrentView() { return host_ ? host_->CurrentView() : nullptr; }

void qmFindReplace::Init() {
  Defaults();
  if (givenSettings_) {
    // Kept since construction; of the dialog pages only the ignore lists, which a caller's
    // request does not carry.
    if (type_ == FR_FIND_IN_FILES || type_ == FR_REPLACE_IN_FILES) {
      const int page = type_ == FR_FIND_IN_FILES ? 0 : 1;
      ignoreDirsText_ = givenSettings_->ignoreDirectories[page];
      ParseIgnoreString(givenSettings_->ignoreDirectories[page], ignoreDirs_);
      ParseIgnoreString(givenSettings_->ignoreFiles[page], ignoreFiles_);
    }
  } else {
    ApplySettings(qmFindSettings::FromConfig());
    if (!TakeDialogPage()) return;
  }
  if (type_ == FR_FIND || type_ == FR_REPLACE) {
    ReleaseFindTargets();
    targetFound_ = false;
  }
}

bool qmFindReplace::TakeDialogPage() {
  const qmConfig* c = qmConfig::Instance();
  if (!c || type_ < FR_FIND || type_ > FR_HEX_REPLACE) return false;
  const int t = type_;
  for (const FRTextRow& row : kFRTextRows)
    if (row.setting[t]) this->*row.member = c->*row.setting[t];
  for (const FRIntRow& row : kFRIntRows)
    if (row.setting[t]) this->*row.member = c->*row.setting[t];
  for (const FRBoolRow& row : kFRBoolRows) {
    if (!row.setting[t]) continue;
    if (t == FR_FIND && row.gate == FR_GATE_LIST_LINES && !(host_ && host_->ListLinesEnabled())) continue;
    if (t == FR_FIND && row.gate == FR_GATE_HIGHLIGHT_ALL && !(host_ && host_->HighlightAllEnabled()))
      continue;
    this->*row.member = c->*row.setting[t];
  }
  switch (type_) {
    case FR_FIND:
      FRReadColumn(c->frFindColumnFrom, findColumnFrom_);
      FRReadColumn(c->frFindColumnTo, findColumnTo_);
      break;
    case FR_REPLACE:
      FRReadColumn(c->frReplaceColumnFrom, findColumnFrom_);
      FRReadColumn(c->frReplaceColumnTo, findColumnTo_);
      break;
    case FR_FIND_IN_FILES:
      ParseIgnoreString(c->frFIFIgnoreDirectories, ignoreDirs_);
      ParseIgnoreString(c->frFIFIgnoreFiles, ignoreFiles_);
      encoding_ = static_cast<qmFileEncoding>(c->frFIFFileEncoding);
      break;
    case FR_REPLACE_IN_FILES:
      ParseIgnoreString(c->frRIFIgnoreDirectories, ignoreDirs_);
      ParseIgnoreString(c->frRIFIgnoreFiles, ignoreFiles_);
      encoding_ = static_cast<qmFileEncoding>(c->frRIFFileEncoding);
      break;
    default:
      break;
  }
  return true;
}

void qmFindReplace::InitFromFindStruct(const FINDSTRUCT* r) {
  if (!r) return;
  abortRequested_.store(false);
  const uint64_t f = r->flags;
  where_ = 0;
  if (FRHas(f, 9) || FRHas(f, 32)) where_ = 2;
  if (FRHas(f, 24)) where_ = 1;
  if (FRHas(f, 34)) where_ = 3;
  if (FRHas(f, 8)) where_ = 5;
  if (FRHas(f, 10)) where_ = 4;
  regexType_ = r->regexType;
  findWhat_ = r->findText;
  replaceWith_ = r->replaceText;
  folders_ = r->folders;
  fileFilter_ = r->fileFilter;
  for (const FROptionBit& o : kFROptionBits) this->*o.member = FRHas(f, o.bit);
  resultsToEditWindow_ = !FRHas(f, 1);
  useEncoding_ = false;
  findWhatLocked_ = false;
  columnSelection_ = false;
  encoding_ = GetSystemEncoding();
  findColumnFrom_ = int64_t(r->startColumn) + 1;
  findColumnTo_ = int64_t(r->endColumn) + 1;
  ResetPositions();
  groups_ = r->groups;
}

void qmFindReplace::InitLegacy() {
  if (state_ != FR_STATE_SELECTION) return;
  if (command_ != FR_CMD_FIND_PREVIOUS && command_ != FR_CMD_FIND_NEXT) return;
  qmConfig* c = qmConfig::Instance();
  if (!c || !c->frFindSelected || !view_) return;
  const wxString sel = view_->GetSelText();
  if (sel.empty()) return;
  findWhat_ = sel;
  c->frFindWhat = sel;
}

void qmFindReplace::InitFindStruct() {
  request_.Clear();
  uint64_t f = 0;
  if (allowRewind_) f |= FRBit(13);
  switch (type_) {
    case FR_FIND: f |= FRBit(6) | FRBit(14); break;
    case FR_REPLACE: f |= FRBit(6); break;
    case FR_FIND_IN_FILES: f |= FRBit(22); break;
    case FR_REPLACE_IN_FILES: f |= FRBit(25); break;
    default: break;
  }
  switch (command_) {
    case FR_CMD_FIND_PREVIOUS: f |= FRBit(17); break;
    case FR_CMD_COUNT_ALL: f |= FRBit(18); break;
    case FR_CMD_REPLACE: f |= FRBit(20); break;
    case FR_CMD_REPLACE_ALL: f |= FRBit(21); break;
    default: break;
  }
  for (const FROptionBit& o : kFROptionBits)
    if (o.dialogOption && this->*o.member) f |= FRBit(o.bit);
  if (where_ == 1) f |= FRBit(24);
  if (where_ == 2) f |= FRBit(32);
  request_.where = where_;

  wxString find = findWhat_, replace = replaceWith_;
  if ((type_ == FR_FIND || type_ == FR_REPLACE) && view_) {
    const int term = view_->LineTerminatorKind();
    if (term >= 0 && term <= 2) {
      f |= FRBit(49);
      request_.lineTerminator = term;
      ModifySearchReplaceString(find, term);
      if (type_ == FR_REPLACE) ModifySearchReplaceString(replace, term);
    }
  }
  request_.SetFindString(find);
  request_.SetReplaceString(replace);
  request_.regexType = regexType_;
  request_.startColumn = findColumnFrom_ - 1 < 1 ? 0 : int32_t(findColumnFrom_ - 1);
  request_.endColumn = findColumnTo_ - 1 < 1 ? 0 : int32_t(findColumnTo_ - 1);

  if (type_ == FR_FIND_IN_FILES || type_ == FR_REPLACE_IN_FILES || type_ == FR_FUNCTION_GROUPS) {
    request_.fileFilter = fileFilter_;
    request_.folders = folders_;
    if (ignoreHiddenDirs_) f |= FRBit(40);
    if (recursive_) f |= FRBit(0);
    if (noMatchLines_) f |= FRBit(46);
    if (noMatchFiles_) f |= FRBit(33);
    f |= FRBit(unicodeSearch_ ? 6 : 30);
    switch (where_) {
      case 2: f |= FRBit(9); break;
      case 3: f |= FRBit(34); break;
      case 4: f |= FRBit(10); break;
      case 5: f |= FRBit(8); break;
      default: break;
    }
    if (!resultsToEditWindow_) f |= FRBit(1);
    if (listChangedFiles_) f |= FRBit(5);
    if (type_ == FR_REPLACE_IN_FILES) request_.replaceFlag = true;
    if (collectGroups_) f |= FRBit(35);
    if (!ignoreDirsText_.empty()) f |= FRBit(47);
  }
  if (groupSearch_) f |= FRBit(48);
  request_.flags = f;
}

void qmFindReplace::ModifySearchReplaceString(wxString& text) const {
  if (view_) ModifySearchReplaceString(text, view_->LineTerminatorKind());
}

void qmFindReplace::ModifySearchReplaceString(wxString& text, int terminator) {
  // The UTF-8 bytes of the line separator read as Latin-1 characters.
  text.Replace(wxString(L"\u00E2\u0080\u00A8"), "\n");
  if (text.empty() || text[0] == '\r' || text[0] == '\n') return;
  const bool hasPair = text.Find("\r\n") != wxNOT_FOUND;
  switch (terminator) {
    case 2:
      if (hasPair)
        text.Replace("\r\n", "\r");
      else
        text.Replace("\n", "\r");
      break;
    case 1:
      if (hasPair)
        text.Replace("\r\n", "\n");
      else
        text.Replace("\r", "\n");
      break;
    case 0:
      if (hasPair) break;
      if (text.Find('\r') != wxNOT_FOUND) {
        text.Replace("\r", "\r\n");
      } else {
        // Every line feed, consecutive ones too: a blank line of the text stays a blank line.
        text.Replace("\n", "\r\n");
      }
      break;
    default:
      break;
  }
}

qmFRCommand qmFindReplace::GetKeyCommand() {
  uint64_t& f = request_.flags;
  f &= ~(FRBit(17) | FRBit(20) | FRBit(21));
  if (command_ == FR_CMD_FIND_PREVIOUS) f |= FRBit(17);
  if (command_ == FR_CMD_REPLACE) f |= FRBit(20);
  if (command_ == FR_CMD_REPLACE_ALL) f |= FRBit(21);
  return command_;
}

void qmFindReplace::ReleaseFindTargets() {
  if (!view_) return;
  if (highlightAll_ && !view_->IsDocumentModified() && view_->HasFindTargets() &&
      findWhat_.ToStdWstring() == request_.findText) {
    targetsKept_ = true;
    view_->SetKeepFindTargets(true);
    return;
  }
  view_->ReleaseFindTargets(true);
  targetsKept_ = false;
}

void qmFindReplace::ParseIgnoreString(const wxString& text, std::vector<wxString>& list) {
  list.clear();
  size_t from = 0;
  while (from <= text.length()) {
    size_t semi = text.find(';', from);
    if (semi == wxString::npos) semi = text.length();
    if (semi > from) list.push_back(text.Mid(from, semi - from));
    from = semi + 1;
  }
  for (wxString& entry : list) entry.Trim(true).Trim(false);
}

int qmFindReplace::GetIgnoreFilesByFilter(const wxString& folder, const wxString& filter,
                                          std::vector<wxString>& list) {
  wxDir dir(folder);
  if (!dir.IsOpened()) return 0;
  std::vector<wxString> patterns;
  ParseIgnoreString(filter, patterns);
  int added = 0;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name)) {
    if (name.StartsWith(".")) continue;
    const bool match = std::any_of(patterns.begin(), patterns.end(), [&](const wxString& p) {
      return !p.empty() && wxMatchWild(p, name, false);
    });
    if (!match) continue;
    list.push_back(wxFileName(folder, name).GetFullPath());
    ++added;
  }
  return added;
}

bool qmFindReplace::SetFindDataForSearch(FINDSTRUCT& r, const wxString& findIn, const wxString& replaceIn,
                                         bool down, bool keepFlags, qmFind* perl) {
  const uint64_t old = r.flags;
  const bool highlight = FRHas(old, 28) && !FRHas(old, 12) && !FRHas(old, 21);
  if (!keepFlags) {
    uint64_t f = 0;
    if (columnSearch_) {
      r.startColumn = findColumnFrom_ - 1 < 1 ? 0 : int32_t(findColumnFrom_ - 1);
      r.endColumn = findColumnTo_ - 1 < 1 ? 0 : int32_t(findColumnTo_ - 1);
      f |= FRBit(41);
    }
    for (int bit : {18, 14, 21, 20}) {
      if (FRHas(old, bit)) {
        f |= FRBit(bit);
        break;
      }
    }
    if (!down) f |= FRBit(17);
    if (useRegex_) f |= FRBit(3);
    if (wholeWord_) f |= FRBit(4);
    if (highlight) f |= FRBit(28);
    if (r.where == 2) f |= FRBit(32);
    if (FRHas(f, 21) && r.where != 1 && FRHas(old, 19)) f |= FRBit(19);
    f |= old & (FRBit(2) | FRBit(7) | FRBit(42) | FRBit(30) | FRBit(49));
    if (r.where == 2 || FRHas(old, 45)) f |= FRBit(45);
    if (r.where == 0 && FRHas(old, 16)) f |= FRBit(16);
    if (r.where == 1) f |= FRBit(24);
    r.flags = f;
  }
  r.flags |= FRBit(6);
  if (r.where == 1) {
    r.flags &= ~FRBit(41);
    r.flags |= FRBit(13);
  } else if (r.HasFlag(41) || highlight) {
    r.flags |= FRBit(13);
  } else if (r.where != 2 && !keepFlags && allowRewind_) {
    r.flags |= FRBit(13);
  }

  const bool regex = r.HasFlag(3);
  if (keepFlags || (host_ && host_->ScriptRunning()))
    r.regexType = regexType_ == 0 ? 0 : regexType_ == 2 ? 2 : 1;
  else
    r.regexType = regexType_ == 0 && regex ? 0 : regexType_ == 2 ? 2 : 1;

  wxString find = findIn, replace = replaceIn;
  if (!regex || r.regexType == 2) ConvertFindReplaceString(this, find, caretChar_, regex);
  ConvertFindReplaceString(this, replace, caretChar_, false);

  if ((type_ == FR_HEX_FIND || type_ == FR_HEX_REPLACE) && !r.HasFlag(30)) {
    r.rawBytes = true;
    useRegex_ = false;
    r.flags &= ~(FRBit(2) | FRBit(3));
    find.Replace(" ", "");
    replace.Replace(" ", "");
  }
  r.SetFindString(find);
  r.SetReplaceString(replace);
  if (view_) r.encoding = static_cast<qmFileEncoding>(view_->DocumentEncoding());

  if (perl && r.HasFlag(3) && r.regexType == 0) {
    r.flags &= ~FRBit(13);
    if (showAutoUnhide_) r.flags |= FRBit(31);
    if (highlight || ((r.HasFlag(14) || (r.HasFlag(20) && !r.HasFlag(21))) && allowRewind_))
      r.flags |= FRBit(13);
    return true;
  }

  r.AllocateExpressions();
  r.flags |= FRBit(26) | FRBit(37);
  r.replaceBufferUnits = 1;
  if (r.HasFlag(3)) {
    const bool wide = r.encoding >= qmENCODING_UTF16LE && r.encoding <= qmENCODING_UTF32BE;
    CompileLegacyExpressions(r, wide, r.HasFlag(20) || r.HasFlag(21));
  }
  return true;
}

void qmFindReplace::CompileLegacyExpressions(FINDSTRUCT& r, bool wide, bool withReplace) {
  r.AllocateExpressions();
  const bool unixDialect = r.regexType == 1;
  const uint32_t caret = static_cast<uint32_t>(caretChar_.GetValue());
  if (wide) {
    const std::wstring pattern = r.findText;
    EvaluateExpression(pattern.c_str(), r.HasFlag(2), true, r.findExp, FINDSTRUCT::kNodeCount, unixDialect, caret);
  } else {
    const std::string pattern = r.GetMBFindString();
    EvaluateExpression(pattern.c_str(), r.HasFlag(2), false, r.findExp, FINDSTRUCT::kNodeCount, unixDialect, caret,
                       false, r.encoding);
  }
  if (!withReplace) return;
  if (wide) {
    const std::wstring text = r.replaceText;
    EvaluateReplaceExpression(text.c_str(), true, r.findExp, FINDSTRUCT::kNodeCount, r.replExp,
                              FINDSTRUCT::kReplaceCount, unixDialect, caret);
  } else {
    const std::string text = r.GetMBReplaceString();
    EvaluateReplaceExpression(text.c_str(), false, r.findExp, FINDSTRUCT::kNodeCount, r.replExp,
                              FINDSTRUCT::kReplaceCount, unixDialect, caret, r.encoding);
  }
}

int64_t qmFindReplace::DocumentBOMSize() { return view_ ? view_->BOMSize() : 0; }

bool qmFindReplace::SetFindPositionsForSearch(int64_t a, int64_t b, FINDSTRUCT& r, qmFind* perl) {
  const bool up = r.HasFlag(17);
  const bool rep = r.HasFlag(20);
  const bool column = r.HasFlag(41);
  const bool perlPath = perl && r.HasFlag(3) && r.regexType == 0;
  auto lineStart = [&](int64_t pos) { return view_ ? view_->GetStartOfLineFilePos(pos) : pos; };

  if (!columnSelection_ && !column) {
    lineOrigin_ = -1;
    columnFrom_ = columnTo_ = -1;
  }
  auto continuing = [&](int64_t& start, int64_t& end) {
    start = !up ? (rep ? a : b) : (rep ? b : a);
    end = !up ? rangeEnd_ : rangeStart_;
  };
  int64_t start = 0, end = 0;
  if (r.where == 1) {
    if (targetFound_) {
      continuing(start, end);
    } else {
      if (columnSelection_) {
        columnFrom_ = std::min(selColumnStart_, selColumnEnd_);
        columnTo_ = std::max(selColumnStart_, selColumnEnd_);
      }
      rangeStart_ = a;
      rangeEnd_ = b;
      start = up ? b : a;
      end = up ? a : b;
    }
    searchStart_ = start;
    searchEnd_ = end;
    if (columnSelection_) {
      lineOrigin_ = start;
      searchStart_ = lineStart(start);
    }
  } else if (column) {
    if (targetFound_) {
      continuing(start, end);
    } else {
      const int32_t from = r.startColumn;
      const int32_t to = r.endColumn == -1 ? 20000 : r.endColumn;
      columnFrom_ = std::min(from, to);
      columnTo_ = std::max(from, to);
      start = up ? a : b;
      end = up ? 0 : kFindPosEnd;
    }
    if (r.HasFlag(18) || (r.HasFlag(21) && (r.HasFlag(18) || r.HasFlag(19)))) {
      lineOrigin_ = searchStart_ = DocumentBOMSize();
      searchEnd_ = kFindPosEnd;
    } else {
      lineOrigin_ = start;
      searchStart_ = !up && !perlPath ? lineStart(start) : start;
      searchEnd_ = end;
    }
    if (perlPath) lineOrigin_ = (rep ? a : b) - lineStart(b);
  } else if (r.HasFlag(18) || r.HasFlag(21)) {
    searchStart_ = DocumentBOMSize();
    searchEnd_ = kFindPosEnd;
  } else if (up) {
    searchStart_ = a;
    searchEnd_ = 0;
  } else {
    searchStart_ = b;
    searchEnd_ = kFindPosEnd;
  }
  return true;
}

bool qmFindReplace::InitPerlSearch(FINDSTRUCT& r, qmFind* perl) {
  if (view_) {
    const auto enc = static_cast<qmFileEncoding>(view_->DocumentEncoding());
    if (enc >= qmENCODING_UTF16LE && enc <= qmENCODING_UTF32BE) {
      r.flags |= FRBit(6);
    } else {
      r.flags &= ~FRBit(6);
      r.encoding = enc;
    }
  }
  if (!perl) return true;
  perl->SetLineTerminator(static_cast<qmFileEOL>(r.lineTerminator));
  perl->SetDriver(this);
  perl->SetOptions(r.flags);
  perl->SetFindString(r.GetMBFindString(), r.findText);
  perl->SetReplaceString(r.replaceText);
  perl->SetReplaceString(r.GetMBReplaceString());
  perl->SetEncoding(r.encoding);
  if (r.HasFlag(41) || (r.where == 1 && columnSelection_)) perl->SetColumns(columnFrom_, columnTo_);
  const int64_t bom = DocumentBOMSize();
  const int64_t start = searchStart_ < 0 ? searchStart_ : std::max<int64_t>(0, searchStart_ - bom);
  const int64_t end =
      searchEnd_ == kFindPosEnd || searchEnd_ < 0 ? searchEnd_ : std::max<int64_t>(0, searchEnd_ - bom);
  perl->SetStartEnd(start, end);
  return true;
}

bool qmFindReplace::ReportUnrecoverablePerlError(qmFind* perl) {
  return ReportUnrecoverablePerlError(perl ? perl->GetError() : 0);
}

bool qmFindReplace::ReportUnrecoverablePerlError(int code) {
  wxString text;
  switch (code) {
    case qmFIND_ERR_COMPILE: text = texts_->invalidRegex; break;
    case qmFIND_ERR_RUNTIME: text = texts_->matchComplexity; break;
    case qmFIND_ERR_TOO_LARGE: text = texts_->bufferFull; break;
    case qmFIND_ERR_WRITE: text = texts_->fileNotWritten; break;
    default: text = texts_->regexNotRun; break;
  }
  MessageBox(text, "Quillmark", kFindMessageStyle);
  return true;
}

int qmFindReplace::MessageBox(const wxString& text, const wxString& caption, int style) {
  if (!host_) return -1;
  if (wxThread::IsMain()) return host_->ShowMessageBox(text, "Quillmark", style);
  // A worker: the box is shown on the main thread, and the worker waits for its answer. The
  // envelope is signalled also when the event is dropped unhandled, so nothing waits forever.
  auto envelope = std::make_shared<kor::ThreadEventData<qmFindMessage>>();
  envelope->GetData()->text = text;
  envelope->GetData()->caption = "Quillmark";
  envelope->GetData()->style = style;
  if (!kor::ThreadEventBase::QueueEvent(host_->MessageHandler(), qmEVT_FIND_MESSAGE, envelope)) return -1;
  envelope->WaitForSignal();
  return envelope->GetData()->answer;
}

void qmHandleFindMessageEvent(kor::korCommandEvent& event, qmFindHost& host) {
  auto* envelope = dynamic_cast<kor::ThreadEventData<qmFindMessage>*>(
      static_cast<kor::ThreadEventBase*>(event.GetClientData()));
  if (!envelope) return;
  qmFindMessage* m = envelope->GetData();
  m->answer = host.ShowMessageBox(m->text, m->caption, m->style);
  envelope->Signal();
}

bool qmFindReplace::CheckAbort() {
  if (!wxThread::IsMain()) {
    if (state_ == FR_STATE_INLINE) return abortRequested_.load();
    return abortRequested_.load() || (IsRunning() && TestDestroy());
  }
  if (clockRunning_ && host_ && !abortRequested_.load()) {
    const auto now = std::chrono::steady_clock::now();
    if (now - requestStart_ >= std::chrono::milliseconds(500) &&
        (!progressShown_ || now - lastProgress_ >= std::chrono::milliseconds(100))) {
      progressShown_ = true;
      lastProgress_ = now;
      host_->UpdateFindProgress(*this);
    }
  }
  return abortRequested_.load();
}

void qmFindReplace::StartRequestClock() {
  requestStart_ = std::chrono::steady_clock::now();
  clockRunning_ = true;
  progressShown_ = false;
}

void qmFindReplace::EndRequestProgress() {
  clockRunning_ = false;
  if (progressShown_ && host_) host_->EndFindProgress();
  progressShown_ = false;
}

void qmFindReplace::SetUpRequest(qmFRType type, qmFRCommand command, int state, bool extend,
                                 const AllOpenFiles* openFiles, FINDSTRUCT* request) {
  type_ = type;
  command_ = command;
  state_ = state & ~FR_STATE_KEEP;
  outputWaitGivenUp_ = false;
  view_ = GetCurrentView();
  const bool released = view_ && view_->FindHighlightReleased();
  if ((state & FR_STATE_KEEP) && !released) {
    GetKeyCommand();
  } else {
    Init();
    if (request) InitFromFindStruct(request);
    InitLegacy();
    InitFindStruct();
    requestFind_ = wxString(request_.findText);
    requestReplace_ = wxString(request_.replaceText);
    if (openFiles) request_.openFiles = *openFiles;
  }
  // After the set-up's defaults: the caller's extend holds for this request.
  extendSelection_ = extend;
  projectFiles_ = ProjectFiles();
  if ((type_ == FR_FIND_IN_FILES || type_ == FR_REPLACE_IN_FILES) && (request_.HasFlag(10) || request_.HasFlag(11)))
    TakeProjectFiles();
}

bool qmFindReplace::Dispatch() {
  if (wxThread::IsMain()) StartRequestClock();
  bool ok = true;
  switch (type_) {
    case FR_FIND:
      if (view_) Find();
      break;
    case FR_REPLACE:
      if (view_) Replace();
      break;
    case FR_HEX_FIND:
      if (view_) {
        SaveFilePos();
        lastResult_ = HexFind(command_ == FR_CMD_FIND_NEXT, extendSelection_);
      }
      break;
    case FR_HEX_REPLACE:
      if (view_) {
        SaveFilePos();
        HexReplace();
      }
      break;
    case FR_FIND_IN_FILES:
    case FR_REPLACE_IN_FILES:
      FindReplaceInFiles();
      break;
    case FR_FUNCTION_GROUPS:
      ok = FunctionGroupFind();
      break;
    default:
      break;
  }
  if (wxThread::IsMain()) EndRequestProgress();
  return ok;
}

bool qmFindReplace::DoFindReplaceCommand(qmFRType type, qmFRCommand command, int state, bool extend,
                                         const AllOpenFiles* openFiles, FINDSTRUCT* request) {
  macroEndOfFile_ = false;
  SetUpRequest(type, command, state, extend, openFiles, request);
  if (!Dispatch()) return false;
  if (host_) host_->AddFuncFR(type, command, state, extend, request_);
  return true;
}

bool qmThreadedFindReplace::DoFindReplaceCommand(qmFRType type, qmFRCommand command, int state, bool extend,
                                                 const AllOpenFiles* openFiles, FINDSTRUCT* request) {
  SetUpRequest(type, command, state, extend, openFiles, request);
  bool ok = true;
  if (type_ == FR_FIND_IN_FILES || type_ == FR_REPLACE_IN_FILES) {
    if (state_ == FR_STATE_INLINE)
      Entry();
    else
      ok = Create() == wxTHREAD_NO_ERROR && Run() == wxTHREAD_NO_ERROR;
  } else if (type_ != FR_FUNCTION_GROUPS) {
    Dispatch();
  }
  if (host_) host_->AddFuncFR(type, command, state, extend, request_);
  return ok;
}

wxThread::ExitCode qmThreadedFindReplace::Entry() {
  if (!wxThread::IsMain() && state_ != FR_STATE_INLINE) kor::korRegisteredThread::Entry();
  FindReplaceInFiles();
  return 0;
}

void qmFindReplace::WaitForOutputRoom() {
  // A search on a worker that finds lines faster than the window shows them waits for the
  // window: unbounded, the queued batches grew by gigabytes and the window stopped answering
  // (its status and its Stop button among them) while it worked through them. A window that
  // takes nothing for a second is waited for no more in this search, so that a window that
  // is itself waiting for the search never holds it up for long.
  constexpr int kBatchesOnTheirWay = 64;
  if (wxThread::IsMain() || outputWaitGivenUp_) return;
  const auto since = std::chrono::steady_clock::now();
  while (outputInFlight_->load(std::memory_order_acquire) >= kBatchesOnTheirWay && !abortRequested_.load()) {
    if (std::chrono::steady_clock::now() - since > std::chrono::seconds(1)) {
      outputWaitGivenUp_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

void qmFindReplace::SendLine(const wxString& file, const wxString& text, int64_t line, int column,
                             int64_t position, uint32_t type, bool flush) {
  if (flush && (type & 1)) {
    do {
      PostQueuedLines(type);
    } while (QueuedLines() != 0);
    return;
  }
  wxString copy = text;
  SendTakenLine(copy, file, line, column, position, type);
}

void qmFindReplace::SendTakenLine(wxString& text, const wxString& file, int64_t line, int column,
                                  int64_t position, uint32_t type) {
  // A queued line is made in its place in the queue: no record moved in and destroyed.
  const bool queued = type & 1;
  if (queued && QueuedLines() >= qmOutputBatch::kMaxLines) PostQueuedLines(type);
  if (queued && packOutput_ && outputQueue_.empty() && qmOutputWindowOnly(type)) {
    qmPackOutputLine(packedQueue_, text.wc_str(), text.length(), file, line, column, position, type);
    text.clear();
    return;
  }
  // A line that cannot travel packed follows the packed ones as records, in order.
  if (queued && !packedQueue_.empty()) packedQueue_.MoveTo(outputQueue_);
  OUTWINSTRUCT made;
  OUTWINSTRUCT& r = queued ? outputQueue_.emplace_back() : made;
  r.text.swap(text);  // the toolkit's strings copy when moved
  r.file = file;
  r.line = line;
  r.column = column;
  r.number = position;
  r.flags = type;
  if (!queued) SendRecord(std::move(made));
}

void qmFindReplace::PostQueuedLines(uint32_t type) {
  auto* batch = new qmOutputBatch;
  batch->flags = type;
  if (!packedQueue_.empty()) {
    // At most kMaxLines: a full queue is posted before the next line joins it.
    packedQueue_.HandOver(batch->packed);
    if (!qmOutputWindowOnly(type)) batch->packed.MoveTo(batch->lines);
  } else if (outputQueue_.size() <= qmOutputBatch::kMaxLines) {
    // The whole queue is the batch: its lines change hands without a move each.
    batch->lines.swap(outputQueue_);
    outputQueue_.reserve(qmOutputBatch::kMaxLines);
  } else {
    const auto end = outputQueue_.begin() + qmOutputBatch::kMaxLines;
    batch->lines.assign(std::make_move_iterator(outputQueue_.begin()), std::make_move_iterator(end));
    outputQueue_.erase(outputQueue_.begin(), end);
  }
  PostBatch(batch);
}

void qmFindReplace::PostBatch(qmOutputBatch* batch) {
  WaitForOutputRoom();
  batch->inFlight.Hold(outputInFlight_);
  qmQueueRecordEvent(parent_, qmEVT_OUTPUT, -1, batch);
}

void qmFindReplace::SendRecord(OUTWINSTRUCT&& record) {
  const uint32_t type = record.flags;
  if (!(type & 1)) {
    auto* batch = new qmOutputBatch;
    batch->flags = type;
    batch->lines.push_back(std::move(record));
    PostBatch(batch);
    return;
  }
  // A full queue goes out before the next line joins it: batches of kMaxLines, in order.
  if (QueuedLines() >= qmOutputBatch::kMaxLines) PostQueuedLines(type);
  if (!packedQueue_.empty()) packedQueue_.MoveTo(outputQueue_);
  outputQueue_.push_back(std::move(record));
}

void qmFindReplace::SendFoundLine(int variant, const wxString& path, const wxString& findText,
                                  const wxString& line, int64_t number, int column, int64_t offset,
                                  uint32_t type) {
  const int64_t count = 0;
  wxString& text = foundText_;
  if (!ExpandFindOut(OutputFormat(variant), qmOUT_FOUND_LINE, &path, &findText, &line, &number, &count, nullptr, text))
    return;
  if (text.find('\n') == wxString::npos) {
    SendTakenLine(text, path, number, column, offset, type);
    return;
  }
  std::vector<wxString> lines;
  SplitFindOutLines(text, lines);
  for (const wxString& l : lines) SendLine(path, l, number, column, offset, type, false);
}

std::vector<wxString> qmFindReplace::ExtOut(qmExtOutKind kind, int variant, const wxString& path,
                                            const wxString& findText, const wxString& line,
                                            int64_t number, int64_t count) {
  auto lines = ::ExtOut(OutputFormat(variant), kind, &path, &findText, &line, &number, &count, nullptr);
  return lines ? std::move(*lines) : std::vector<wxString>();
}

int64_t qmFindReplace::FileScan(qmScanSource& source, int64_t start, int64_t end, const wxString& path,
                                FINDSTRUCT& request) {
  return ::FileScan(*this, source, start, end, path, request);
}

int64_t qmFindReplace::FileScanUnicode(qmWideScanSource& source, int64_t start, int64_t end,
                                       const wxString& path, FINDSTRUCT& request) {
  return ::FileScanUnicode(*this, source, start, end, path, request);
}

wxString qmFindReplace::ClipboardText() { return host_ ? host_->ClipboardText() : wxString(); }

int64_t qmFindReplace::SelectionSize() {
  if (!view_) return 0;
  int64_t s = 0, e = 0;
  view_->GetSelectPos(s, e);
  return e > s ? e - s : s - e;
}

wxString qmFindReplace::SelectedText() { return view_ ? view_->GetSelText() : wxString(); }
