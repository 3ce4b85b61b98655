// The undo list of the fields with their own undo: what undo and redo reach after a series of
// changes, the cut at 2,000 steps, dropped redo steps and independent copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qmUndoData.h"

namespace {

// One step of a scenario: 'a' appends the text, 'u' undoes, 'r' redoes.
struct UndoStep {
  char op;
  const char* text;
};

struct UndoCase {
  const char* name;
  std::vector<UndoStep> steps;
  bool canUndo, canRedo;
  const char* currentText;  // nullptr: no step is current
  size_t count;
};

const char* UndoCurrentText(const UndoData& data) {
  static std::string text;
  if (data.Current() == UndoData::NONE) return nullptr;
  text = data.Item(data.Current()).text.ToStdString();
  return text.c_str();
}

}  // namespace

TEST(UndoData, ScenariosReachTheStepsTheyShould) {
  const std::vector<UndoCase> cases = {
      {"empty list", {}, false, false, nullptr, 0},
      {"one change cannot be undone", {{'a', "a"}}, false, false, "a", 1},
      {"typing a and b, one undo leaves a", {{'a', "a"}, {'a', "ab"}, {'u', ""}}, false, true, "a", 2},
      {"a second undo does nothing", {{'a', "a"}, {'a', "ab"}, {'u', ""}, {'u', ""}}, false, true, "a", 2},
      {"undo then redo", {{'a', "a"}, {'a', "ab"}, {'u', ""}, {'r', ""}}, true, false, "ab", 2},
      {"redo at the end does nothing", {{'a', "a"}, {'a', "ab"}, {'r', ""}}, true, false, "ab", 2},
      {"a change after two undos drops the redo steps",
       {{'a', "a"}, {'a', "ab"}, {'a', "abc"}, {'u', ""}, {'u', ""}, {'a', "ax"}}, true, false, "ax", 2},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    UndoData data;
    for (const UndoStep& s : c.steps) {
      if (s.op == 'a') data.Append(wxString::FromUTF8(s.text), 1, 1);
      if (s.op == 'u') data.Undo();
      if (s.op == 'r') data.Redo();
    }
    EXPECT_EQ(data.CanUndo(), c.canUndo);
    EXPECT_EQ(data.CanRedo(), c.canRedo);
    EXPECT_EQ(data.Count(), c.count);
    EXPECT_EQ(static_cast<bool>(data), c.count != 0);
    const char* current = UndoCurrentText(data);
    if (c.currentText) {
      ASSERT_NE(current, nullptr);
      EXPECT_STREQ(current, c.currentText);
    } else {
      EXPECT_EQ(current, nullptr);
    }
  }
}

TEST(UndoData, UndoAndRedoReturnTheStepWithItsSelectionOrTheEmptyStep) {
  UndoData data;
  data.Append("a", 1, 1);
  data.Append("abc", 1, 3);
  const UndoItem& back = data.Undo();
  EXPECT_EQ(back.text, "a");
  EXPECT_EQ(back.from, 1);
  EXPECT_EQ(back.to, 1);
  const UndoItem& nothing = data.Undo();
  EXPECT_TRUE(nothing.text.empty());
  EXPECT_EQ(nothing.from, -1);
  EXPECT_EQ(nothing.to, -1);
  const UndoItem& forward = data.Redo();
  EXPECT_EQ(forward.text, "abc");
  EXPECT_EQ(forward.from, 1);
  EXPECT_EQ(forward.to, 3);
}

TEST(UndoData, TheStep2001DropsTheOldestAndUndoStopsAtTheNewest2000) {
  UndoData data;
  for (int i = 1; i <= 2001; ++i) data.Append(wxString::Format("%d", i), 0, 0);
  EXPECT_EQ(data.Count(), UndoData::MAX_SIZE);
  EXPECT_EQ(data.Item(0).text, "2");
  EXPECT_EQ(data.Item(data.Current()).text, "2001");
  int undos = 0;
  while (data.CanUndo()) {
    data.Undo();
    ++undos;
  }
  EXPECT_EQ(undos, 1999);
  EXPECT_EQ(data.Item(data.Current()).text, "2");
}

TEST(UndoData, CopiesAreDeepAndKeepTheCurrentStep) {
  UndoData source;
  source.Append("a", 0, 0);
  source.Append("ab", 0, 0);
  source.Append("abc", 0, 0);
  source.Undo();
  source.Undo();
  UndoData copy(source);
  UndoData assigned;
  assigned.Append("other", 0, 0);
  assigned = source;
  // Changing the source (its redo steps go) leaves both copies as they were.
  source.Append("changed", 0, 0);
  for (UndoData* c : {&copy, &assigned}) {
    EXPECT_EQ(c->Count(), 3u);
    EXPECT_EQ(c->Redo().text, "ab");
    EXPECT_EQ(c->Redo().text, "abc");
    EXPECT_FALSE(c->CanRedo());
  }
  EXPECT_EQ(source.Count(), 2u);
  // Init empties: nothing to undo or redo; the next change is current and cannot be undone.
  copy.Init();
  EXPECT_FALSE(copy);
  EXPECT_TRUE(!copy);
  EXPECT_FALSE(copy.CanUndo());
  EXPECT_FALSE(copy.CanRedo());
  copy.Append("x", 0, 0);
  EXPECT_FALSE(copy.CanUndo());
  EXPECT_EQ(copy.Current(), 0u);
}
