// Macros made in place for the macro tests: one command and a macro that types a text.
#pragma once

#include <cstdint>
#include <string>

#include "EvtData.h"
#include "macro.h"

namespace qmtest {

// A macro command of `code` with its number argument.
inline EvtData* MacroCommand(uint8_t code, uint32_t arg = 0) {
  EvtData* e = qmNewMacroCommand(code);
  e->intArg = arg;
  return e;
}

// A macro that types `text`, one character command a byte.
inline Macro* TypingMacro(const std::string& text, int tag) {
  auto* m = new Macro();
  m->tag = tag;
  for (char c : text) m->commands.push_back(MacroCommand(qmMacText, uint32_t(c)));
  return m;
}

}  // namespace qmtest
