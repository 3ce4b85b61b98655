// The text control core: construction, the cached settings and the small shared helpers.
#include "qmTextCtrlCore.h"

#include <algorithm>

#include "ThemeLibrary.h"
#include "qmConfig.h"
#include "qmWordFileStore.h"

// Copies the configuration into static settings that all controls share, and keeps each distinct
// line syntax state once in a table, so that a display line stores just a small id. Intern turns a
// state into its id through an open-addressed hash index that Place fills; DropUnusedStates
// rebuilds the table from the states the lines still name. Until CfgUpdate has run, the defaults
// below apply.
const wchar_t qmTextCtrlCore::sSpace = L' ';
const wchar_t qmTextCtrlCore::sTab = L'\t';

// Defaults until the first CfgUpdate.
unsigned char qmTextCtrlCore::cfgPageChar = 12;
bool qmTextCtrlCore::cfgCountWrappedLineNumbers = false;
bool qmTextCtrlCore::cfgAllowPosBeyondLineEnd = false;
bool qmTextCtrlCore::cfgStopAtUnderscore = false;
bool qmTextCtrlCore::cfgStopAtCamelCase = false;
bool qmTextCtrlCore::cfgBreakHyphen = true;
bool qmTextCtrlCore::cfgAutoIndent = true;
bool qmTextCtrlCore::cfgAutoIndentWrappedLines = true;
bool qmTextCtrlCore::cfgNoDragDrop = false;
bool qmTextCtrlCore::cfgCursorOffSelection = false;
bool qmTextCtrlCore::cfgDisableLeftCursorToPrevLine = false;
bool qmTextCtrlCore::cfgHomeKeyToFirstCol = false;
bool qmTextCtrlCore::cfgSelectLineMouseMargin = true;
bool qmTextCtrlCore::cfgOneBasedRuler = true;
bool qmTextCtrlCore::cfgShowLastLine = true;
bool qmTextCtrlCore::cfgBraceMatchInComments = false;
bool qmTextCtrlCore::cfgAutoBraceMatch = true;
long long qmTextCtrlCore::cfgMaxColumns = 4097;
// Empty until something is installed, and calling an empty std::function throws, so test it first.
std::function<void()> qmTextCtrlCore::outOfMemoryNotice;

// One lock for all instances; being recursive, it can be taken again by the thread that holds it.
qmRecursiveLock qmLineTextData::criticalSection;

// ---- Syntax states ----------------------------------------------------------------------------

size_t qmSyntaxStates::Hash(const LS& ls) {
  // Mix in only what the comparison of two LS looks at: equal states with different hashes would
  // be stored twice.
  uint64_t h = 0x9E3779B97F4A7C15ull;
  auto mix = [&h](int v) { h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull; };
  mix(ls.language);
  mix(ls.blockComment);
  mix(ls.flags);
  mix(ls.commentDepth);
  mix(ls.altCommentDepth);
  mix(ls.hasSwitches);
  mix(ls.depth);
  for (int v : ls.stack) mix(v);
  for (const LSSwitch& s : ls.switches) {
    mix(s.language);
    mix(s.position);
  }
  // Multiplying carries changes only toward the high bits, while the slot mask keeps the low ones;
  // the shift brings high bits down.
  return static_cast<size_t>(h ^ (h >> 29));
}

void qmSyntaxStates::Place(uint32_t id) {
  // Works as a mask only while the slot count is a power of two: 64 at first, then doubled.
  const size_t mask = slots_.size() - 1;
  size_t i = Hash(states_[id]) & mask;
  while (slots_[i] != kEmpty) i = (i + 1) & mask;
  slots_[i] = id;
}

void qmSyntaxStates::Clear() {
  states_.clear();
  states_.emplace_back();
  slots_.assign(64, kEmpty);
  // The default state thus has id 0.
  Place(0);
  last_ = 0;
  Point();
}

uint32_t qmSyntaxStates::Intern(const LS& ls) {
  // Consecutive lines often share a state; this answers them without hashing.
  if (*lastState_ == ls) return last_;
  const size_t mask = slots_.size() - 1;
  for (size_t i = Hash(ls) & mask; slots_[i] != kEmpty; i = (i + 1) & mask)
    if (states_[slots_[i]] == ls) {
      last_ = slots_[i];
      Point();
      return last_;
    }
  const uint32_t id = static_cast<uint32_t>(states_.size());
  states_.push_back(ls);
  // With 64 slots, the 33rd state gives 66 > 64 and the index grows to 128.
  if (states_.size() * 2 > slots_.size()) {
    // At most half the slots taken, so that a probe ends soon.
    slots_.assign(slots_.size() * 2, kEmpty);
    // Slots depend on the mask, so every id is placed again, the new one included.
    for (uint32_t k = 0; k < static_cast<uint32_t>(states_.size()); ++k) Place(k);
  } else {
    Place(id);
  }
  last_ = id;
  Point();
  return last_;
}

void qmLineTextData::DropUnusedStates() {
  qmSyntaxStates kept;
  // Ids are renumbered in order of first use, so one kept outside the lines may now name another
  // state.
  for (LB& r : lines) r.syntax = kept.Intern(states[r.syntax]);
  states = std::move(kept);
}

qmTextCtrlCore::qmTextCtrlCore() : editor(this, false), docMap(this, true) {}

void qmTextCtrlCore::ClassInit(bool) { CfgUpdate(); }

void qmTextCtrlCore::CfgUpdate() {
  const qmConfig* c = qmConfig::Instance();
  cfgPageChar = c->printPageBreakChar;
  cfgCountWrappedLineNumbers = c->countWrappedLineNumbers;
  cfgAllowPosBeyondLineEnd = c->cursorBeyoundLineEnd;
  cfgStopAtUnderscore = c->stopAtUnderscore;
  cfgStopAtCamelCase = c->stopAtCamelCase;
  cfgBreakHyphen = c->reformatBreakHyphens;
  cfgAutoIndent = c->autoIndent;
  cfgAutoIndentWrappedLines = c->autoIndentWrappedLines;
  cfgNoDragDrop = c->noDragDrop;
  cfgCursorOffSelection = c->cursorOffSelection;
  cfgDisableLeftCursorToPrevLine = c->noLeftCursorToPrevLine;
  cfgHomeKeyToFirstCol = c->absoluteHome;
  cfgSelectLineMouseMargin = c->allowLineSelect;
  cfgOneBasedRuler = c->oneBasedRuler;
  cfgShowLastLine = c->showHideLastLine;
  cfgBraceMatchInComments = c->braceMatchInComments;
  cfgAutoBraceMatch = c->autoBraceMatching;
  cfgAllowLowAscii = c->allowLowAscii;
  // A value below 1 (a damaged configuration) would make every position a line end.
  cfgMaxColumns = std::clamp(c->maxColumns, 1, 20000) + 1;
  qmWordFiles().CfgUpdate();
}

const korThemes::Theme* qmTextCtrlCore::CurrentTheme() {
  const korThemes::ThemeLibrary* lib = korThemes::ThemeLibrary::GetPtr();
  // Callers must handle null, which is returned when there is no theme library.
  return lib ? lib->GetCurrent() : nullptr;
}
