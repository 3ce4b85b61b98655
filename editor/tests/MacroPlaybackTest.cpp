// Macro playback against an executor that logs each request: conditions with their Else and
// EndIf, loops, exits, nested macros, the expression type of find requests and cancelling.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "EvtData.h"
#include "macro.h"
#include "macthread.h"

namespace {

namespace R = qmMacroRequest;

// Logs requests as text; answers find requests and IfSel from scripted answers.
class LogExecutor : public qmMacroExecutor {
 public:
  // Letters stand for themselves, [F] for a find request and a number in angle brackets for other
  // requests. IfSel leaves no trace.
  std::string log;
  // Used up from the front, one for each find request; once none are left, finds report not found.
  std::vector<bool> findAnswers;
  bool selection = false;
  std::vector<int> regexTypes;
  // When set, the flag is raised by the first request, which is still logged. The tests can then
  // see exactly how far playback went on after it.
  std::atomic<bool>* abortAfterFirst = nullptr;
  void Execute(int request, EvtData& r) override {
    if (abortAfterFirst) abortAfterFirst->store(true);
    if (request == R::InsertChar) {
      log += char(r.intArg);
    } else if (request == R::kFindRequest) {
      log += "[F]";
      regexTypes.push_back(r.request.regexType);
      // The result goes back in the record itself, where playback picks it up for a later IfFound
      // or IfNotFound. The answer is read before it is erased, and an empty list is never touched.
      r.result = findAnswers.empty() ? false : findAnswers.front();
      if (!findAnswers.empty()) findAnswers.erase(findAnswers.begin());
    } else if (request == R::IfSel) {
      r.result = selection;
    } else {
      log += "<" + std::to_string(request) + ">";
    }
  }
};

// A macro from a compact text: a letter types itself, the other words are command codes by
// name ("Loop3" a loop of 3, "Play7x2" plays macro 7 twice).
std::unique_ptr<Macro> PlayMacroOf(std::initializer_list<const char*> steps, int tag = 0) {
  auto m = std::make_unique<Macro>();
  m->tag = tag;
  for (const char* s : steps) {
    const std::string w(s);
    EvtData* e;
    if (w.size() == 1) {
      e = qmNewMacroCommand(qmMacText);
      // The length test leaves the bare word "Loop" to the lookup by name.
      e->intArg = uint32_t(w[0]);
    } else if (w.rfind("Loop", 0) == 0 && w.size() > 4) {
      e = qmNewMacroCommand(qmMacLoop);
      e->intArg = uint32_t(std::stoi(w.substr(4)));
    } else if (w.rfind("Play", 0) == 0) {
      e = qmNewMacroCommand(qmMacPlayMacro);
      // For "Play7x2" the x is at position 5, so the number is "7" and the count "2". Words
      // starting with "Play" all end up here, so such a command cannot be given by its table name.
      const size_t x = w.find('x');
      e->posArg = uint64_t(std::stoi(w.substr(4, x - 4)));
      e->intArg = uint32_t(std::stoi(w.substr(x + 1)));
    } else {
      const int code = qmMacroCodeByName(w);
      // An EXPECT, because the function returns a value and an ASSERT could not leave it.
      EXPECT_GE(code, 0) << w;
      e = qmNewMacroCommand(uint8_t(code));
    }
    m->commands.push_back(e);
  }
  return m;
}

// Frees the commands as well as the macros: a Macro's commands are plain pointers that
// DestroyCommands releases, and the destructor body runs before the unique_ptrs delete the macros.
struct OwnedMacros {
  std::vector<std::unique_ptr<Macro>> macros;
  ~OwnedMacros() {
    for (auto& m : macros) m->DestroyCommands();
  }
  // The returned pointer stays good when more macros are added, since the vector moves the
  // unique_ptrs and not the macros.
  Macro* Add(std::unique_ptr<Macro> m) {
    macros.push_back(std::move(m));
    return macros.back().get();
  }
};

std::string PlayList(std::initializer_list<const char*> steps, std::vector<bool> finds = {}, bool selection = false) {
  OwnedMacros owned;
  Macro* m = owned.Add(PlayMacroOf(steps));
  LogExecutor ex;
  ex.findAnswers = finds;
  ex.selection = selection;
  // The null pointer means that no cancel flag is watched.
  qmMacroPlayback p(ex, {m}, nullptr);
  p.PlayMacro(m);
  return ex.log;
}

TEST(MacroPlayback, ConditionsTakeTheirBranches) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> steps;
    std::vector<bool> finds;
    bool selection;
    const char* expected;
  } cases[] = {
      {"IfFound before any find", {"IfFound", "a", "Else", "b", "EndIf", "c"}, {}, false, "bc"},
      {"found", {"Find", "IfFound", "a", "Else", "b", "EndIf", "c"}, {true}, false, "[F]ac"},
      {"not found", {"Find", "IfFound", "a", "Else", "b", "EndIf", "c"}, {false}, false, "[F]bc"},
      {"IfNotFound", {"Find", "IfNotFound", "a", "EndIf", "c"}, {false}, false, "[F]ac"},
      {"inner condition skipped whole",
       {"IfSel", "IfFound", "x", "Else", "y", "EndIf", "z", "Else", "b", "EndIf", "c"}, {}, false, "bc"},
      {"inner condition taken", {"IfSel", "IfFound", "x", "Else", "y", "EndIf", "z", "EndIf", "c"}, {}, true, "yzc"},
      {"false condition without EndIf ends the macro", {"a", "IfSel", "b", "c"}, {}, false, "a"},
  };
  // In "inner condition skipped whole" the false IfSel must pass over the inner Else and EndIf and
  // go on at the outer Else, giving "bc". Stopping at the first Else would play y and z.
  for (const Case& c : cases) EXPECT_EQ(PlayList(c.steps, c.finds, c.selection), c.expected) << c.what;
}

TEST(MacroPlayback, LoopsRepeatAndExit) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> steps;
    std::vector<bool> finds;
    const char* expected;
  } cases[] = {
      {"count 3", {"Loop3", "a", "EndLoop", "b"}, {}, "aaab"},
      {"count 0 without exit runs once", {"Loop0", "a", "EndLoop", "b"}, {}, "ab"},
      {"count 0 with exit repeats until it",
       {"Loop0", "Find", "IfNotFound", "ExitLoop", "EndIf", "a", "EndLoop", "b"}, {true, true, false},
       "[F]a[F]a[F]b"},
      {"EndLoop without a loop", {"a", "EndLoop", "b"}, {}, "ab"},
      {"ExitLoop without EndLoop ends the macro", {"a", "ExitLoop", "b"}, {}, "a"},
      {"ExitMacro", {"a", "ExitMacro", "b"}, {}, "a"},
  };
  // In the case of count 0 with an exit, the answers true, true, false give two full passes; the
  // third find fails and ExitLoop leaves before the letter, so the log ends in "[F]b".
  for (const Case& c : cases) EXPECT_EQ(PlayList(c.steps, c.finds), c.expected) << c.what;
}

TEST(MacroPlayback, PlayMacroPlaysTheMacroOfThatNumberAndItsExitEndsOnePass) {
  OwnedMacros owned;
  Macro* inner = owned.Add(PlayMacroOf({"x", "ExitMacro", "y"}, 7));
  // Three passes of macro 7 give one x each, as ExitMacro ends the pass before y but not the
  // passes after it. No macro has the number 9 and a count of 0 plays nothing, so "b" follows
  // directly.
  Macro* outer = owned.Add(PlayMacroOf({"a", "Play7x3", "Play9x1", "Play7x0", "b"}, 8));
  {
    LogExecutor ex;
    qmMacroPlayback p(ex, {inner, outer}, nullptr);
    p.PlayMacro(outer);
    EXPECT_EQ(ex.log, "axxxb");
  }
  // The same with the list read where it stands, as every thread of a run reads the run's.
  const std::vector<Macro*> list{outer, inner, outer};
  LogExecutor ex;
  // This form takes the address of the list, so the list must outlive the playback.
  qmMacroPlayback p(ex, &list, nullptr);
  p.PlayMacro(outer);
  EXPECT_EQ(ex.log, "axxxb");
  // An empty list plays no other macro.
  const std::vector<Macro*> none;
  LogExecutor alone;
  qmMacroPlayback q(alone, &none, nullptr);
  q.PlayMacro(outer);
  // The macro handed to PlayMacro need not be in the list; the list serves to find the macros it
  // plays.
  EXPECT_EQ(alone.log, "ab");
}

TEST(MacroPlayback, AMacroPlayingItselfStopsAtTheNestingBound) {
  OwnedMacros owned;
  Macro* self = owned.Add(PlayMacroOf({"a", "Play1x1"}, 1));
  LogExecutor ex;
  qmMacroPlayback p(ex, {self}, nullptr);
  p.PlayMacro(self);
  // The outermost pass is not nested, hence one letter more than the bound.
  EXPECT_EQ(ex.log, std::string(qmMacroPlayback::kMaxNesting + 1, 'a'));
}

TEST(MacroPlayback, ExpressionTypeHoldsForTheRunAndStartsAtTheEditorsOwn) {
  OwnedMacros owned;
  Macro* m = owned.Add(PlayMacroOf({"Find", "PerlReOn", "Find", "UnixReOn", "Find"}));
  LogExecutor ex;
  qmMacroPlayback p(ex, {m}, nullptr);
  p.PlayMacro(m);
  // The type is 2 until a command changes it. PerlReOn makes it 0 and UnixReOn 1, and the finds
  // after them keep that value.
  EXPECT_EQ(ex.regexTypes, (std::vector<int>{2, 0, 1}));
}

TEST(MacroPlayback, CommandsPostTheirRequests) {
  OwnedMacros owned;
  Macro* m = owned.Add(PlayMacroOf({"HideShowSelection", "PrevParagraph", "DeleteWordRight", "GotoStartofLine",
                          "ResetBookmark", "Save", "EndIf", "Template"}));
  // Index 7 is the Template step, the last of the list above; a step added before it moves this
  // index.
  m->commands[7]->number = 2;
  EvtData* saveAs = qmNewMacroCommand(qmMacSave);
  saveAs->textA = "/tmp/x";
  m->commands.push_back(saveAs);
  EvtData* text = qmNewMacroCommand(qmMacText);
  text->textC = "hello";
  m->commands.push_back(text);
  LogExecutor ex;
  qmMacroPlayback p(ex, {m}, nullptr);
  p.PlayMacro(m);
  // EndIf posts nothing, so the ninth command logs the eighth number. Save logs 19 without a file
  // name and 20 with one, and the single text record is typed as five separate characters.
  EXPECT_EQ(ex.log, "<95><150><152><126><149><19><106><20>hello");
}

TEST(MacroPlayback, CancelStopsBeforeTheNextCommandAtEveryLevel) {
  OwnedMacros owned;
  Macro* inner = owned.Add(PlayMacroOf({"x", "y"}, 1));
  Macro* outer = owned.Add(PlayMacroOf({"Play1x2", "b"}, 2));
  std::atomic<bool> abort{false};
  LogExecutor ex;
  ex.abortAfterFirst = &abort;
  qmMacroPlayback p(ex, {inner, outer}, &abort);
  p.PlayMacro(outer);
  // The x raises the flag. The y after it, the second pass and the outer b must all stay out.
  EXPECT_EQ(ex.log, "x");
}

TEST(MacroPlayback, EndifIndexPassesOverInnerConditions) {
  OwnedMacros owned;
  Macro* m = owned.Add(PlayMacroOf({"IfSel", "IfFound", "Else", "EndIf", "Else", "a", "EndIf"}));
  // The result is the index after the match. From 0 the inner Else at 2 and EndIf at 3 are passed
  // over, and the Else at 4 gives 5. From that Else the EndIf at 6 gives 7, which equals the size
  // of the list, so check the range before using it.
  EXPECT_EQ(qmMacroPlayback::EndifIndex(m->commands, 0), 5);
  EXPECT_EQ(qmMacroPlayback::EndifIndex(m->commands, 4), 7);
}

}  // namespace
