// A window stand-in for the chord processor: records the commands it runs.
#pragma once
#include <set>
#include <vector>

#include "qmKey.h"
#include "qmfunc.h"

struct FakeKeyTarget : qmKeyCommandTarget {
  std::vector<int> ran;
  std::set<int> disabled;
  bool alive = true;
  const void* Identity() const override { return this; }
  bool IsAlive() const override { return alive; }
  bool IsCommandEnabled(int id) override { return !disabled.count(id); }
  void RunCommand(int id) override { ran.push_back(id); }
};

// A key press read from a key text, as a key event would bring it.
inline qmKeyInput KeyInput(const char* text) {
  _wxKeyCommand c;
  qmKeyCommandFromText(text, 1, c);
  qmKeyInput in;
  in.keyCode = c.first.key;
  in.alt = c.first.alt;
  in.control = c.first.control || c.first.command;  // the platform has one control key
  in.shift = c.first.shift;
  return in;
}

inline _wxKeyCommand KeyBinding(const char* text, int id) {
  _wxKeyCommand c;
  qmKeyCommandFromText(text, id, c);
  return c;
}
