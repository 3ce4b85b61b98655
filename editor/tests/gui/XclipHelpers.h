// xclip run from a test while the event loop goes on, so that this process can answer it as the
// owner of a selection; and another program taking a selection and keeping it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "QmTest.h"

// Runs xclip while the event loop goes on, so this process can answer it as the owner.
inline qmtest::RunResult Xclip(const std::vector<std::string>& args, const std::string& input = std::string()) {
  std::vector<std::string> argv{"xclip"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::atomic<bool> done{false};
  qmtest::RunResult result;
  std::thread runner([&] {
    result = qmtest::Run(argv, input);
    done = true;
  });
  qmtest::RunLoopUntil([&] { return done.load(); }, std::chrono::seconds(10));
  runner.join();
  return result;
}

// Another program takes the selection with `text` and keeps it.
inline void XclipOwns(const std::string& selection, const std::string& text) {
  const std::string path = std::string(getenv("HOME")) + "/clip-input.txt";
  qmtest::WriteFile(path, text);
  qmtest::Shell("xclip -selection " + selection + " -i '" + path + "' >/dev/null 2>&1 &");
  qmtest::RunLoopUntil([&] { return Xclip({"-selection", selection, "-o"}).out == text; },
                       std::chrono::seconds(5));
}

