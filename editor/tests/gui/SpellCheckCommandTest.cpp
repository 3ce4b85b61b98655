// The Spell Check command on a real licence text with a few words misspelled: each answer of
// the spelling dialog (Skip, Change, Change All, Ignore All, Learn, Cancel) as a case of one
// table, the document's bytes unchanged outside the changed words; a replacement of another
// byte length before a later word of the line; the ignore list of the document; spell as you
// type marking the view's list and the pane's underlines; and the list's own rules.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "dlgCheckSpell.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmSpell.h"
#include "qmSpellService.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// The views' frames, which also hand out the test's spell checker.
class SpellFrameLink : public qmtest::RoutingFrameLink {
 public:
  qmSpell* spell = nullptr;
  qmSpell* SpellChecker() override { return spell; }
};

// One answer of the dialog: the button and the "Change To:" text typed first (null: as shown).
struct SpellAnswer {
  int button;
  const char* changeTo;
};

std::string SpellReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string SpellReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class SpellCheckCommand : public ::testing::Test {
 protected:
  std::unique_ptr<docfake::Links> links;
  SpellFrameLink frames;
  std::unique_ptr<qmSpell> spell;
  std::string dir, path, text;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  // The words the dialog asked about, in order.
  std::vector<std::string> asked;

  void SetUp() override {
    dir = qmtest::MakeTempDir("spellcmd");
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    qmConfig::Cleanup();
    qmConfig::Init("", "");
    ASSERT_NE(qmConfig::Instance(), nullptr);
    links = std::make_unique<docfake::Links>();
    spell = std::make_unique<qmSpell>(nullptr, std::make_unique<qmSpellService>("en_US"));
    ASSERT_TRUE(spell->HasDictionary());
    frames.spell = spell.get();
    const std::string gpl = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
    const size_t from = gpl.find("  The licenses for most software");
    ASSERT_NE(from, std::string::npos);
    text = gpl.substr(from, gpl.find("\n\n", from) + 2 - from) +
           "Our sofware is free sofware; freedum and freedum again.\n"
           "Licensse terms: Licensse.  Zqxwvlearnt twice: Zqxwvlearnt.\n"
           "resumee wrod\n";
  }
  void TearDown() override {
    qmtest::CloseViewInFrame(doc, view);
    frames.spell = nullptr;
    spell.reset();
    links.reset();
    qmConfig::Instance()->spellAsYouType = false;
    qmtest::Settle(50);
  }
  void Open(const std::string& bytes) {
    qmtest::CloseViewInFrame(doc, view);
    path = dir + "/gpl-" + std::to_string(++opened) + ".txt";
    qmtest::WriteFile(path, bytes);
    ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(660, 340), doc, view, pane));
  }
  std::string Saved() {
    EXPECT_TRUE(doc->Save());
    return qmtest::ReadFile(path);
  }
  // Runs the command with the dialog answered by `script` (per word, in turn; Skip once a
  // word's answers are used up); the message boxes' texts go to `messages`.
  void Run(const std::map<std::string, std::vector<SpellAnswer>>& script, std::vector<wxString>& messages,
           int otherwise = dlgCheckSpell::ID_SKIP) {
    std::map<std::string, size_t> used;
    asked.clear();
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* dialog = dynamic_cast<dlgCheckSpell*>(shown);
      if (!dialog) return int(wxID_CANCEL);
      dialog->InitDialog();
      const std::string word(dialog->m_word.utf8_str());
      asked.push_back(word);
      SpellAnswer answer{otherwise, nullptr};
      const auto found = script.find(word);
      if (found != script.end() && used[word] < found->second.size()) answer = found->second[used[word]++];
      if (answer.changeTo) dialog->changeTo_->SetValue(wxString::FromUTF8(answer.changeTo));
      wxCommandEvent click(wxEVT_BUTTON, answer.button);
      click.SetEventObject(dialog->FindWindow(answer.button));
      dialog->GetEventHandler()->ProcessEvent(click);
      return dialog->GetReturnCode();
    });
    ASSERT_TRUE(qmtest::SendViewCommand(view, ID_SPELLCHECK));
    messages = answers.messages;
  }
  int Count(const std::string& word) const { return int(std::count(asked.begin(), asked.end(), word)); }

 private:
  int opened = 0;
};

TEST_F(SpellCheckCommand, EachAnswerOfTheDialogOnALicenceText) {
  struct Case {
    const char* name;
    std::map<std::string, std::vector<SpellAnswer>> script;
    // What the file becomes.
    std::function<std::string(const std::string&)> expected;
    // How often words are asked about.
    std::map<std::string, int> counts;
    bool completed;
  };
  const int skip = dlgCheckSpell::ID_SKIP, change = dlgCheckSpell::ID_CHANGE, changeAll = dlgCheckSpell::ID_CHANGEALL,
            ignoreAll = dlgCheckSpell::ID_IGNOREALL, learn = dlgCheckSpell::ID_LEARN, cancel = wxID_CANCEL;
  const Case cases[] = {
      {"Skip leaves every word",
       {},
       [](const std::string& t) { return t; },
       {{"sofware", 2}, {"freedum", 2}, {"Licensse", 2}, {"Zqxwvlearnt", 2}, {"resumee", 1}, {"wrod", 1}},
       true},
      {"Change replaces one occurrence with a suggestion",
       {{"sofware", {{change, nullptr}}}},
       [](const std::string& t) { return SpellReplaceFirst(t, "sofware", "software"); },
       {{"sofware", 2}},
       true},
      {"Change All replaces the later ones without asking",
       {{"freedum", {{changeAll, "freedom"}}}},
       [](const std::string& t) { return SpellReplaceAll(t, "freedum", "freedom"); },
       {{"freedum", 1}},
       true},
      {"Ignore All asks once",
       {{"Licensse", {{ignoreAll, nullptr}}}},
       [](const std::string& t) { return t; },
       {{"Licensse", 1}, {"sofware", 2}},
       true},
      {"Learn asks once and keeps the word",
       {{"Zqxwvlearnt", {{learn, nullptr}}}},
       [](const std::string& t) { return t; },
       {{"Zqxwvlearnt", 1}},
       true},
      {"Cancel ends the check at once",
       {{"sofware", {{cancel, nullptr}}}},
       [](const std::string& t) { return t; },
       {{"sofware", 1}, {"freedum", 0}, {"wrod", 0}},
       false},
      {"Change with an empty text asks about the word again",
       {{"wrod", {{change, ""}, {change, "word"}}}},
       [](const std::string& t) { return SpellReplaceFirst(t, "resumee wrod", "resumee word"); },
       {{"wrod", 2}},
       true},
      {"a replacement of other bytes than characters before a later word",
       {{"resumee", {{change, "r\xC3\xA9sum\xC3\xA9"}}}, {"wrod", {{change, "word"}}}},
       [](const std::string& t) { return SpellReplaceFirst(t, "resumee wrod", "r\xC3\xA9sum\xC3\xA9 word"); },
       {{"resumee", 1}, {"wrod", 1}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A checker of its own: Change All answers last as long as the checker.
    ASSERT_NO_FATAL_FAILURE(Open(text));
    qmtest::CloseViewInFrame(doc, view);
    spell = std::make_unique<qmSpell>(nullptr, std::make_unique<qmSpellService>("en_US"));
    frames.spell = spell.get();
    ASSERT_NO_FATAL_FAILURE(Open(text));
    std::vector<wxString> messages;
    ASSERT_NO_FATAL_FAILURE(Run(c.script, messages));
    for (const auto& [word, count] : c.counts) EXPECT_EQ(Count(word), count) << word;
    if (c.completed) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], "Spell Check Complete");
    } else {
      EXPECT_TRUE(messages.empty());
    }
    EXPECT_EQ(Saved(), c.expected(text)) << "only the changed words differ";
  }
}

// A file of several pieces (3 MB, the licence ninety times): the words changed near its start,
// in its middle and at its end, each replacement a byte longer, and nothing else; also with
// spell as you type on, whose marking of the segments the check shows must leave the check's
// binding of the checker alone.
TEST_F(SpellCheckCommand, AFileOfSeveralPiecesChangesOnlyItsWords) {
  const std::string gpl = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  std::string big;
  for (int i = 0; i < 90; ++i) big += gpl;
  // At the start of lines, near the file's start and its middle.
  big.insert(big.find('\n', 200) + 1, "sofware ");
  big.insert(big.find('\n', big.size() / 2) + 1, "sofware ");
  big += "the end sofware\n";
  for (bool asYouType : {false, true}) {
    SCOPED_TRACE(asYouType ? "spell as you type" : "the check alone");
    qmConfig::Instance()->spellAsYouType = asYouType;
    ASSERT_NO_FATAL_FAILURE(Open(big));
    ASSERT_FALSE(view->Core().IsEntireFileInSegmentOnPane(0));
    std::vector<wxString> messages;
    // Every word the dictionary does not know of the licence is ignored once asked about.
    ASSERT_NO_FATAL_FAILURE(Run({{"sofware", {{dlgCheckSpell::ID_CHANGE, "software"},
                                              {dlgCheckSpell::ID_CHANGE, "software"},
                                              {dlgCheckSpell::ID_CHANGE, "software"}}}},
                                messages, dlgCheckSpell::ID_IGNOREALL));
    EXPECT_EQ(Count("sofware"), 3);
    ASSERT_EQ(messages.size(), 1u);
    const std::string saved = Saved();
    EXPECT_EQ(saved.size(), SpellReplaceAll(big, "sofware", "software").size());
    EXPECT_TRUE(saved == SpellReplaceAll(big, "sofware", "software")) << "only the three words differ";
  }
}

// Ignore All words are written, sorted, to the document's list when the check ends, count again
// in the next check of the same document, and the list goes when the document closes.
TEST_F(SpellCheckCommand, IgnoredWordsLastForTheDocument) {
  ASSERT_NO_FATAL_FAILURE(Open("wrod wrdo\n"));
  std::vector<wxString> messages;
  ASSERT_NO_FATAL_FAILURE(Run({{"wrod", {{dlgCheckSpell::ID_IGNOREALL, nullptr}}},
                               {"wrdo", {{dlgCheckSpell::ID_IGNOREALL, nullptr}}}},
                              messages));
  const int tag = doc->GetSpellTag();
  ASSERT_NE(tag, 0);
  const std::string list = std::string(spell->SpellFolder().utf8_str()) + "/" +
                           std::string(qmSpellIgnoreFileName(tag).utf8_str());
  EXPECT_EQ(qmtest::ReadFile(list), "wrdo\nwrod\n");
  view->SetSelectPos(0, 0, true, false, true, true, false);  // the last word is left selected
  ASSERT_NO_FATAL_FAILURE(Run({}, messages));
  EXPECT_TRUE(asked.empty()) << "both words ignored again";
  EXPECT_EQ(doc->GetSpellTag(), tag) << "the same tag";
  qmtest::CloseViewInFrame(doc, view);
  EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(list))) << "closing the document deletes its list";
}

// A damaged list is said so once, is never written over, and its words are not taken.
TEST_F(SpellCheckCommand, ADamagedIgnoreListIsReportedAndLeftAsItIs) {
  ASSERT_NO_FATAL_FAILURE(Open("wrod wrdo\n"));
  std::vector<wxString> messages;
  ASSERT_NO_FATAL_FAILURE(Run({{"wrod", {{dlgCheckSpell::ID_IGNOREALL, nullptr}}}}, messages));
  const int tag = doc->GetSpellTag();
  const std::string list = std::string(spell->SpellFolder().utf8_str()) + "/" +
                           std::string(qmSpellIgnoreFileName(tag).utf8_str());
  const std::string damaged("wrod\n\xFF\xFE\0garbage", 15);
  qmtest::WriteFile(list, damaged);
  view->SetSelectPos(0, 0, true, false, true, true, false);  // the last word is left selected
  ASSERT_NO_FATAL_FAILURE(Run({{"wrdo", {{dlgCheckSpell::ID_IGNOREALL, nullptr}}}}, messages));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].Find("is damaged"), wxNOT_FOUND) << messages[0];
  EXPECT_EQ(messages[1], "Spell Check Complete");
  EXPECT_EQ(Count("wrod"), 1) << "the damaged list's words are not taken";
  EXPECT_EQ(qmtest::ReadFile(list), damaged) << "never written over";
}

// Two instances of the program share the spell folder, each with its own checker counting its
// own tags: neither writes, reads or deletes the other's lists. Here the second hands out the
// same number first, the first writes that number's list, then the second has words to keep.
TEST_F(SpellCheckCommand, TwoCheckersOnOneFolderKeepToTheirOwnLists) {
  auto other = std::make_unique<qmSpell>(nullptr, std::make_unique<qmSpellService>("en_US"));
  ASSERT_EQ(other->SpellFolder(), spell->SpellFolder());
  const auto listOf = [&](int tag) {
    return std::string(spell->SpellFolder().utf8_str()) + "/" + std::string(qmSpellIgnoreFileName(tag).utf8_str());
  };
  // The other instance's document: checked once, nothing ignored yet.
  qmDocument* otherDoc = nullptr;
  qmView* otherView = nullptr;
  qmTextCtrl* otherPane = nullptr;
  const std::string otherPath = dir + "/other.txt";
  qmtest::WriteFile(otherPath, "wrod wrdo\n");
  frames.spell = other.get();
  ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(otherPath, frames, wxSize(660, 340), otherDoc, otherView, otherPane));
  std::swap(view, otherView);
  std::vector<wxString> messages;
  ASSERT_NO_FATAL_FAILURE(Run({}, messages));
  std::swap(view, otherView);
  const int otherTag = otherDoc->GetSpellTag();
  ASSERT_NE(otherTag, 0);
  // This instance's document gets the same number and keeps "wrod" in its list.
  frames.spell = spell.get();
  ASSERT_NO_FATAL_FAILURE(Open("wrod wrdo\n"));
  ASSERT_NO_FATAL_FAILURE(Run({{"wrod", {{dlgCheckSpell::ID_IGNOREALL, nullptr}}}}, messages));
  const int tag = doc->GetSpellTag();
  EXPECT_EQ(tag, otherTag) << "the same number, counted apart";
  EXPECT_EQ(qmtest::ReadFile(listOf(tag)), "wrod\n");
  // The other instance's words go to a list of a free number, never into this one's.
  frames.spell = other.get();
  std::swap(view, otherView);
  view->SetSelectPos(0, 0, true, false, true, true, false);  // the last word is left selected
  ASSERT_NO_FATAL_FAILURE(Run({{"wrdo", {{dlgCheckSpell::ID_IGNOREALL, nullptr}}}}, messages));
  EXPECT_EQ(Count("wrod"), 1) << "this one's list is not read";
  const int moved = otherDoc->GetSpellTag();
  EXPECT_NE(moved, tag);
  EXPECT_EQ(qmtest::ReadFile(listOf(tag)), "wrod\n") << "not written over";
  EXPECT_EQ(qmtest::ReadFile(listOf(moved)), "wrdo\n");
  view->SetSelectPos(0, 0, true, false, true, true, false);
  ASSERT_NO_FATAL_FAILURE(Run({}, messages));
  EXPECT_EQ(asked, std::vector<std::string>{"wrod"}) << "its own list read again";
  std::swap(view, otherView);
  // The other instance ends: its list goes, this one's stays until this document closes.
  qmtest::CloseViewInFrame(otherDoc, otherView);
  qmView::SetFrameLink(&frames);  // (the helper leaves the views no frame link)
  frames.spell = spell.get();
  other.reset();
  EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(listOf(moved))));
  EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(listOf(tag))));
  view->SetSelectPos(0, 0, true, false, true, true, false);
  ASSERT_NO_FATAL_FAILURE(Run({}, messages));
  EXPECT_EQ(asked, std::vector<std::string>{"wrdo"}) << "\"wrod\" still ignored";
  // A file of another's number in the folder is left alone when this checker ends.
  const std::string foreign = listOf(0x7000);
  qmtest::WriteFile(foreign, "kept\n");
  qmtest::CloseViewInFrame(doc, view);
  EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(listOf(tag)))) << "closing the document deletes its list";
  spell.reset();
  EXPECT_EQ(qmtest::ReadFile(foreign), "kept\n");
  frames.spell = nullptr;
}

// Without a dictionary of the language the command says so and nothing else happens.
TEST_F(SpellCheckCommand, NoDictionaryIsSaidSo) {
  qmSpell none(nullptr, std::make_unique<qmSpellService>("xx_YY"));
  frames.spell = &none;
  ASSERT_NO_FATAL_FAILURE(Open("wrod wrdo\n"));
  std::vector<wxString> messages;
  ASSERT_NO_FATAL_FAILURE(Run({}, messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "No spelling dictionary is installed for the language \"xx_YY\".");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(doc->GetSpellTag(), 0);
  qmtest::CloseViewInFrame(doc, view);
  frames.spell = spell.get();
}

// Only the selection is checked; without a checker the command does nothing.
TEST_F(SpellCheckCommand, TheSelectionAloneIsCheckedAndNoCheckerDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(Open("wrod one\nwrdo two\nwodr three\n"));
  view->SetSelectPos(9, 17, true, false, true, true, false);
  std::vector<wxString> messages;
  ASSERT_NO_FATAL_FAILURE(Run({}, messages));
  EXPECT_EQ(asked, std::vector<std::string>{"wrdo"});
  frames.spell = nullptr;
  qmtest::ModalAnswers answers;
  EXPECT_TRUE(qmtest::SendViewCommand(view, ID_SPELLCHECK));
  EXPECT_TRUE(answers.titles.empty());
  frames.spell = spell.get();
}

// A column selection is checked over its columns on every line, its first one included; a
// read-only document is not changed and the word is asked about again.
TEST_F(SpellCheckCommand, AColumnSelectionAndAReadOnlyDocument) {
  ASSERT_NO_FATAL_FAILURE(Open("xx wrod yy wrdo\nzz wodr qq wdro\nxx   wdor\n"));
  view->SetFileTypeSettingsOnPane(0, 0);
  view->EditColumns(true, false, nullptr);
  view->SetColumnSelection(0, 2, 3, 7, false, false);
  ASSERT_TRUE(view->IsSelectionActiveOnPane(0, 0));
  std::vector<wxString> messages;
  ASSERT_NO_FATAL_FAILURE(Run({}, messages));
  EXPECT_EQ(asked, (std::vector<std::string>{"wrod", "wodr", "wd"})) << "columns 3 to 6 of each line";
  view->EditColumns(false, false, nullptr);

  ASSERT_NO_FATAL_FAILURE(Open("wrod\n"));
  doc->SetReadOnly(true, false);
  ASSERT_NO_FATAL_FAILURE(
      Run({{"wrod", {{dlgCheckSpell::ID_CHANGE, "word"}, {dlgCheckSpell::ID_CHANGEALL, "word"}}}}, messages));
  EXPECT_EQ(Count("wrod"), 2) << "Change asks again; the Change All answer, given without asking, goes on";
  doc->SetReadOnly(false, false);
  EXPECT_EQ(Saved(), "wrod\n");
}

std::vector<std::pair<long long, long long>> SpellRanges(const std::vector<SPELLTARGETS>& list) {
  std::vector<std::pair<long long, long long>> out;
  for (const SPELLTARGETS& t : list) out.emplace_back(t.start, t.end);
  return out;
}

// Spell as you type: the shown text's misspelled words go into the view's list and the pane
// underlines them; typing a word and moving on marks it; with the setting off nothing is marked.
TEST_F(SpellCheckCommand, SpellAsYouTypeMarksTheShownTextAndTypedWords) {
  qmConfig::Instance()->spellAsYouType = true;
  ASSERT_NO_FATAL_FAILURE(Open("caf\xC3\xA9 wrod is here\nwrdo\n"));
  using Ranges = std::vector<std::pair<long long, long long>>;
  // (The dictionary has no word with an accent: "café" is misspelled too.)
  EXPECT_EQ(SpellRanges(view->GetSpellTargets()), (Ranges{{0, 5}, {6, 10}, {19, 23}})) << "file positions";
  EXPECT_EQ(SpellRanges(pane->spellTargets), (Ranges{{0, 4}, {5, 9}, {18, 22}})) << "segment characters";
  // Typing " wodr" at the end of the first line marks the new word.
  view->SetSelectPos(18, 18, true, false, true, true, false);
  for (wchar_t ch : std::wstring(L" wodr")) view->Core().ProcessChar(ch, false, false, 0);
  EXPECT_EQ(SpellRanges(view->GetSpellTargets()), (Ranges{{0, 5}, {6, 10}, {19, 23}}))
      << "the line's marks made again, once each";
  EXPECT_EQ(SpellRanges(pane->spellTargets), (Ranges{{0, 4}, {5, 9}, {18, 22}, {23, 27}}))
      << "the typed word underlined at once; the next line's underline moved with its text";
  // A word typed on the last line, which has no line end.
  ASSERT_NO_FATAL_FAILURE(Open("wrod\n"));
  view->SetSelectPos(5, 5, true, false, true, true, false);
  for (wchar_t ch : std::wstring(L"is wrdo")) view->Core().ProcessChar(ch, false, false, 0);
  EXPECT_EQ(SpellRanges(view->GetSpellTargets()), (Ranges{{0, 4}, {8, 12}}));
  EXPECT_EQ(SpellRanges(pane->spellTargets), (Ranges{{0, 4}, {8, 12}}));
  qmConfig::Instance()->spellAsYouType = false;
  EXPECT_FALSE(view->AddSpellTarget(40, 44));
  ASSERT_NO_FATAL_FAILURE(Open("wrod\n"));
  EXPECT_TRUE(view->GetSpellTargets().empty());
  EXPECT_TRUE(pane->spellTargets.empty());
}

// Spell as you type on a file of 3 MB: the text a pane is given is looked at as it comes on
// screen, not its whole segment; a typed character costs its line; text scrolled into view, a
// pasted line and a corrected word are marked when they are shown.
TEST_F(SpellCheckCommand, SpellAsYouTypeLooksAtWhatIsShownAndEdited) {
  qmConfig::Instance()->spellAsYouType = true;
  std::string big;
  for (const char* name : {"GPL-3", "GPL-2", "LGPL-2.1", "Apache-2.0", "Artistic", "MPL-2.0"})
    big += qmtest::ReadFile(std::string("/usr/share/common-licenses/") + name);
  while (big.size() < 3000000) big += big;
  // A misspelled word on the first line, and one far into the first segment.
  big.insert(0, "wrod ");
  const size_t far = big.find('\n', 200000) + 1;
  big.insert(far, "wrdo ");
  long long at = static_cast<long long>(far);
  ASSERT_NO_FATAL_FAILURE(Open(big));
  ASSERT_FALSE(view->Core().IsEntireFileInSegmentOnPane(0));
  ASSERT_TRUE(view->Core().IsFilePosInSegmentOnPane(0, at + 5));
  const auto checked = [&] { return spell->Service().CheckedCharacters(); };
  // (Underlines are kept in characters of the segment, which an edit may read again elsewhere.)
  const auto underlined = [&](long long start) {
    if (!view->Core().IsFilePosInSegmentOnPane(0, start)) return false;
    const long long index = view->Core().File2CharPosInSegmentOnPane(0, start);
    return std::any_of(pane->spellTargets.begin(), pane->spellTargets.end(),
                       [&](const SPELLTARGETS& t) { return t.start == index; });
  };
  const auto listed = [&](long long start) {
    return std::any_of(view->GetSpellTargets().begin(), view->GetSpellTargets().end(),
                       [&](const SPELLTARGETS& t) { return t.start == start; });
  };
  const long long segment = pane->GetTextLength();
  EXPECT_GT(segment, 400000);
  EXPECT_LT(checked(), 20000u) << "the lines on screen, not the segment of " << segment;
  EXPECT_TRUE(underlined(0) && listed(0)) << "the word on screen";
  EXPECT_FALSE(listed(at)) << "not on screen yet";

  // One typed character: its line.
  view->SetSelectPos(4, 4, true, false, true, true, false);
  unsigned long long before = checked();
  view->Core().ProcessChar(L'x', false, false, 0);
  qmtest::Settle(50);
  EXPECT_LE(checked() - before, 120u) << "the first line";
  EXPECT_TRUE(underlined(0)) << "\"wrodx\"";
  ++at;

  // Scrolled to within the segment: the lines that come on screen, and nothing more.
  before = checked();
  view->SetSelectPos(at, at, true, false, true, true, false);
  pane->Refresh();
  qmtest::Settle(100);
  EXPECT_LT(checked() - before, 20000u);
  EXPECT_TRUE(underlined(at)) << "the far word, shown";

  // A pasted line is marked when it is shown; a corrected word loses its underline.
  view->SetSelectPos(at, at, true, false, true, true, false);
  ASSERT_TRUE(view->Core().PasteSelect(L"sofware here\n", 13));
  pane->Refresh();
  qmtest::Settle(100);
  EXPECT_TRUE(underlined(at)) << "\"sofware\" pasted";
  EXPECT_TRUE(underlined(at + 13)) << "the far word moved with its text";
  view->SetSelectPos(at, at + 7, true, false, true, true, false);
  ASSERT_TRUE(view->Core().PasteSelect(L"software", 8));
  pane->Refresh();
  qmtest::Settle(100);
  EXPECT_FALSE(underlined(at)) << "corrected";
  EXPECT_FALSE(listed(at));
  EXPECT_TRUE(underlined(at + 14));
  EXPECT_LT(checked() - before, 40000u);
  doc->Modify(false);
}

TEST_F(SpellCheckCommand, TheViewsListMergesIntoItsLastEntryAndHoldsAHundredThousand) {
  qmConfig::Instance()->spellAsYouType = true;
  ASSERT_NO_FATAL_FAILURE(Open("no misspelled words\n"));
  using Ranges = std::vector<std::pair<long long, long long>>;
  EXPECT_FALSE(view->AddSpellTarget(5, 5));
  EXPECT_TRUE(view->AddSpellTarget(10, 14));
  EXPECT_TRUE(view->AddSpellTarget(12, 20)) << "starts inside the last: extends it";
  EXPECT_TRUE(view->AddSpellTarget(2, 4));
  EXPECT_TRUE(view->AddSpellTarget(30, 34));
  EXPECT_EQ(SpellRanges(view->GetSpellTargets()), (Ranges{{10, 20}, {2, 4}, {30, 34}}));
  // Removing at 3 takes only the entry that holds 3; one wholly after it stays.
  view->RemoveSpellTarget(3, 40);
  EXPECT_EQ(SpellRanges(view->GetSpellTargets()), (Ranges{{10, 20}, {30, 34}}));
  view->RemoveSpellTarget(34, 35);
  view->RemoveSpellTarget(10, 11);
  EXPECT_TRUE(view->GetSpellTargets().empty());
  for (long long i = 0; i < 100000; ++i) ASSERT_TRUE(view->AddSpellTarget(3 * i, 3 * i + 1));
  EXPECT_FALSE(view->AddSpellTarget(900000, 900001)) << "the 100,001st is refused";
  EXPECT_EQ(view->GetSpellTargets().size(), 100000u);
}

}  // namespace
