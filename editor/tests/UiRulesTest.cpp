// The main window's update rules without a display: one table of states by commands giving
// (enabled, checked, label), the states a user meets every day (nothing open, a read-only file,
// hex mode, an empty file, several carets, a split view, macro recording, hidden panes).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commandid.h"
#include "qmKey.h"
#include "qmUiRules.h"

namespace {

// Expected state of an answer: not set, false, true.
enum Tri { U, F, T };

// Turns an answer into the letter used in the tables. An unset value gets its own letter because
// leaving a command's state alone differs from switching it off.
std::string TriText(const std::optional<bool>& v) { return v ? (*v ? "T" : "F") : "U"; }
// Gives the expected value the same letters, so the two sides compare as text and a failure prints
// U, F or T.
std::string TriText(Tri t) { return t == U ? "U" : (t == T ? "T" : "F"); }

// ---- states ----
qmUiFacts NoDocument() { return qmUiFacts(); }

// A 100-byte text file in a single unsplit view, writable, caret on line 5, one undo step.
qmUiFacts TextFile() {
  // This is the base for most document states below: a builder copies it and changes the few facts
  // its case is about, so changing a value here can move many rows at once.
  qmUiFacts f;
  f.hasView = f.viewHasDocument = f.hasDocument = true;
  // A size well above the limits tested later, so a rule is not off merely because the file is too
  // small. The empty, 2-byte and 3-byte cases set their own size.
  f.fileSize = 100;
  // One view is needed for hex editing to be on; the "two views" row raises this to 2 and expects
  // it off.
  f.documentViews = 1;
  f.hasDocumentFrame = true;
  f.undoSteps = 1;
  // The position counts the steps in effect. At 1 of 1 there is a step to undo and none to redo.
  f.undoPosition = 1;
  f.fileName = "/home/u/notes.txt";
  return f;
}
// Takes the facts by value and returns the changed copy, so it can be laid over any state, such as
// a plain text file, a read-only one or one in hex mode, without touching the caller's.
qmUiFacts WithSelection(qmUiFacts f) {
  f.anySelection = f.mainSelection = true;
  // The range 10 to 20 lies inside the 100 bytes of the base file and is not empty, so it agrees
  // with the two flags set above.
  f.selectionStart = 10;
  f.selectionEnd = 20;
  return f;
}
// A selection is included so that cut would be possible in a writable file. The rows that expect
// it off therefore test the read-only flag and not a missing selection.
qmUiFacts ReadOnlySelected() {
  qmUiFacts f = WithSelection(TextFile());
  f.readOnly = true;
  f.undoSteps = 3;
  // Position 2 of 3 leaves a step in both directions. Undo and redo would both be on in a writable
  // file, so their off state here comes from read-only alone.
  f.undoPosition = 2;
  return f;
}
// The flag decides whether a selection is added before hex mode is switched on. Both variants are
// needed because copy and cut in hex mode depend on it, while paste is on either way.
qmUiFacts UiHexFacts(bool selection) {
  qmUiFacts f = selection ? WithSelection(TextFile()) : TextFile();
  f.hexMode = true;
  return f;
}
// Has no selection, so that the option itself is what turns copy and cut on. In hex mode the
// option has no such effect: the "hex, copy no select" row expects copy to stay off.
qmUiFacts CopyNoSelect() {
  qmUiFacts f = TextFile();
  f.copyNoSelect = true;
  return f;
}
// The view and document stay present, so these rows separate "no file" from "file without
// content": OnUpdateIfView is on here and OnUpdateIfNonEmptyFile is off. The size argument also
// serves the limit of the reformatting tool, with 2 bytes off and 3 bytes on.
qmUiFacts EmptyFile(bool hex, long long size = 0) {
  qmUiFacts f = TextFile();
  f.fileSize = size;
  f.hexMode = hex;
  return f;
}
qmUiFacts TwoCarets() {
  qmUiFacts f = TextFile();
  // A second caret turns on the remove-caret commands, which are off for the base file, and turns
  // off ID_EDIT_PASTECOPY while plain paste stays on.
  f.carets = 2;
  return f;
}
qmUiFacts SplitView() {
  qmUiFacts f = TextFile();
  f.split = true;
  // Set along with the view's own flag so that the two describe the same split. With this value
  // the split command shows checked and the split-vertical command does not, though both are
  // enabled.
  f.frameSplit = 1;
  return f;
}
// Starts from facts without a document, so the macro rules are shown not to need one. The argument
// tells ordinary recording from quick recording, which changes both the state and the label of the
// quick record command.
qmUiFacts Recording(bool quick) {
  qmUiFacts f;
  f.macroRecording = true;
  f.quickRecording = quick;
  // With macros loaded, play and save would be on when idle, so finding them off in the recording
  // rows is due to the recording and not to an empty macro list.
  f.macrosLoaded = true;
  return f;
}
// Only the name changes, so size and view still allow the tools and the extension alone decides.
// The rows pass full paths, since a dot in a folder name must not count: "/w/site.htm/readme" is
// no HTML file.
qmUiFacts NamedFile(const char* name) {
  qmUiFacts f = TextFile();
  f.fileName = name;
  return f;
}
// The index is the current place in the position history. Going back needs an index above 0; going
// forward needs one below 99 and a next entry that has a view. With index 98 and true, forward is
// on; with 3 and false it is off.
qmUiFacts History(long long index, bool nextHasView) {
  qmUiFacts f;
  f.historyIndex = index;
  f.historyNextHasView = nextHasView;
  return f;
}
qmUiFacts Pane(bool hasWindow, bool hidden, bool autoHidden) {
  qmUiFacts f;
  // The order in the braces is window, hidden, auto-hidden, the same as the parameters. Three
  // neighbouring bools are easy to swap without an error from the compiler, so keep the two lists
  // in step.
  f.pane = {hasWindow, hidden, autoHidden};
  return f;
}
// The position is the item's place in the menu counted from 0, and the rows add the same number to
// ID_VIEW_AS_FILETYPE1. A language of -1 stands for none and belongs to the last item: with 5
// items, position 4 is checked and position 0 is not.
qmUiFacts ViewAs(long long language, int position, int count) {
  qmUiFacts f = TextFile();
  f.language = language;
  f.viewAsPosition = position;
  f.viewAsCount = count;
  return f;
}
qmUiFacts Spacing(bool view, int spacing) {
  // The document is optional because enabling and checking are separate here: without a view the
  // spacing items are off, yet the one that matches the current spacing keeps its check mark.
  qmUiFacts f = view ? TextFile() : qmUiFacts();
  f.lineSpacing = spacing;
  return f;
}
// Leaves out any document, so the project rules are tested on the project flag alone.
qmUiFacts Project(bool open) {
  qmUiFacts f;
  f.projectOpen = open;
  return f;
}

// One row of a rule table: the facts, the rule and command id to ask, and the three parts of the
// expected answer.
struct UiCase {
  // Used in the failure message and nowhere else, so two rows may carry the same text.
  const char* state;
  // A function and not a value, so that a row can name a builder such as TextFile directly or
  // adjust one in a small lambda.
  std::function<qmUiFacts()> facts;
  qmUiRule rule;
  int id;
  // U demands that the rule leaves the state unset. It does not mean "don't care": a rule that
  // starts setting the state fails the row.
  Tri enabled, checked;
  const char* label;  // null: no label set
};

// Runs the rows independently of each other. The checks are EXPECT, so a failing row does not stop
// those after it and one run shows every difference.
void CheckCases(const std::vector<UiCase>& cases) {
  for (const UiCase& c : cases) {
    // The facts are built anew for the row and handed over directly, so no row can see changes
    // made for another.
    const qmUiAnswer a = qmUiRuleAnswer(c.rule, c.id, c.facts());
    // The rows live in a braced list, so a failure would report this function and not the row. The
    // text built here, state, rule name and id, is what identifies the row.
    const std::string where = std::string(c.state) + " / " + qmUiRuleName(c.rule) + " " + std::to_string(c.id);
    EXPECT_EQ(TriText(a.enabled), TriText(c.enabled)) << where << ": enabled";
    EXPECT_EQ(TriText(a.checked), TriText(c.checked)) << where << ": checked";
    // An unset label is replaced by a marker text, so a missing label fails the comparison instead
    // of being read while empty. In the other branch the message reads the label, which is fine
    // because it is evaluated after the check has failed, when a label does exist.
    if (c.label)
      EXPECT_EQ(a.label.value_or("<unset>"), wxString::FromUTF8(c.label)) << where;
    else
      EXPECT_FALSE(a.label.has_value()) << where << ": " << *a.label;
  }
}

using R = qmUiRule;

// Document rules, in groups by state. Several groups hold pairs that differ in a single fact, and
// such a pair shows which fact the rule depends on: ID_REMOVE_INDENTS is off in column mode, while
// ID_ADD_INDENTS is on for the plain text file. When you add a condition to a rule, add a row on
// both sides of it.
TEST(UiRules, EditingCommandsByState) {
  // The edge rows fix where a condition turns over. For redo, position 3 of 5 is on and 2 of 2 is
  // off; for undo, position 0 of 2 is off. For an empty file, the hex command is off in text mode
  // but on in hex mode, and it shows unchecked in both. One rule can also answer differently by
  // id: in hex mode with a selection, wxID_COPY is on and ID_EDIT_COPYAPPEND is off.
  CheckCases({
      // No document: every rule that needs one is off; spacing keeps its check mark.
      {"none", NoDocument, R::OnCopyUpdate, wxID_COPY, F, U, nullptr},
      {"none", NoDocument, R::OnCopyUpdate, ID_PATH_TO_CLIPBOARD, F, U, nullptr},
      {"none", NoDocument, R::OnUndoUpdate, ID_EDIT_UNDO, F, U, nullptr},
      {"none", NoDocument, R::OnRedoUpdate, ID_EDIT_REDO, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateFind, wxID_FIND, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateFilePrint, ID_FILE_PRINT, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateIfView, ID_FONT_PLUS, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateIfNotReadOnly, ID_EDIT_TIMEDATE, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateIfNonEmptyFile, ID_GOTO, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateIfNonEmptyNotReadOnly, ID_DELETE, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateIfNonEmptyNotHexMode, ID_SET_BOOKMARK, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateIfNonEmptyNotReadOnlyNotHexMode, ID_TOUPPER, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateHex, ID_HEX_EDIT, F, F, nullptr},
      {"none", NoDocument, R::OnUpdateWordWrap, ID_WORD_WRAP, F, F, nullptr},
      {"none", NoDocument, R::OnUpdateReadOnly, ID_READONLY, F, F, nullptr},
      {"none", NoDocument, R::OnUpdateDisplayRuler, ID_DISPLAY_RULER, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateDisplayLinenum, ID_DISPLAY_LINENUM, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateShowLineChangeIndicator, ID_SHOW_LINECHANGEINDICATOR, F, F, nullptr},
      {"none", NoDocument, R::OnUpdateDisplayDocMap, ID_DISPLAY_DOCUMENTMAP, F, F, nullptr},
      {"none", NoDocument, R::OnUpdateSplitWindow, ID_SPLIT_WINDOW, F, F, nullptr},
      {"none", NoDocument, R::OnUpdateBrowserView, ID_BROWSER_MODE, F, F, nullptr},
      {"none", NoDocument, R::OnUpdateFileDelete, ID_FILE_DELETE, F, U, nullptr},
      {"none", NoDocument, R::OnUpdateSort, ID_SORT_FILE, F, U, nullptr},
      {"none, spacing 1", [] { return Spacing(false, 1); }, R::OnUpdateSpacingOneHalf, ID_VIEWSPACING_ONEHALF, F, T, nullptr},
      {"none, spacing 1", [] { return Spacing(false, 1); }, R::OnUpdateSpacingNormal, ID_VIEWSPACING_NORMAL, F, F, nullptr},
      {"text, spacing 2", [] { return Spacing(true, 2); }, R::OnUpdateSpacingDouble, ID_VIEWSPACING_DOUBLE, T, T, nullptr},
      {"none", NoDocument, R::OnUpdateMirrorDisplayFont, ID_MIRROR_DISPLAY_FONT, T, F, nullptr},

      // Read-only with a selection: nothing that changes the text; copy stays on.
      {"read-only", ReadOnlySelected, R::OnCopyUpdate, wxID_PASTE, F, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnCopyUpdate, wxID_CUT, F, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnCopyUpdate, ID_EDIT_CUTAPPEND, F, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnCopyUpdate, ID_EDIT_PASTECOPY, F, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnCopyUpdate, wxID_COPY, T, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnCopyUpdate, ID_EDIT_COPY, T, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnCopyUpdate, ID_EDIT_COPYAPPEND, T, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnUndoUpdate, ID_EDIT_UNDO, F, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnRedoUpdate, ID_EDIT_REDO, F, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnUpdateIfNonEmptyNotReadOnly, ID_DELETE, F, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnUpdateIfNotReadOnly, ID_EDIT_TIMEDATE, F, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnUpdateEncodeBase64, ID_EDIT_ENCODE64, F, U, nullptr},
      {"read-only", ReadOnlySelected, R::OnUpdateReadOnly, ID_READONLY, T, T, nullptr},
      {"read-only", ReadOnlySelected, R::OnUpdateIfNonEmptyNotHexMode, ID_SET_BOOKMARK, T, U, nullptr},
      {"writable, undo 3 of 5", [] { auto f = TextFile(); f.undoSteps = 5; f.undoPosition = 3; return f; },
       R::OnRedoUpdate, ID_EDIT_REDO, T, U, nullptr},
      {"writable, undo 0 of 2", [] { auto f = TextFile(); f.undoSteps = 2; f.undoPosition = 0; return f; },
       R::OnUndoUpdate, ID_EDIT_UNDO, F, U, nullptr},
      {"writable, all undone", [] { auto f = TextFile(); f.undoSteps = 2; f.undoPosition = 2; return f; },
       R::OnRedoUpdate, ID_EDIT_REDO, F, U, nullptr},

      // Hex mode: only paste without a selection; cut, copy and paste with one.
      {"hex", [] { return UiHexFacts(false); }, R::OnCopyUpdate, wxID_PASTE, T, U, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnCopyUpdate, wxID_COPY, F, U, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnCopyUpdate, wxID_CUT, F, U, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnCopyUpdate, ID_EDIT_COPYAPPEND, F, U, nullptr},
      {"hex, copy no select", [] { auto f = UiHexFacts(false); f.copyNoSelect = true; return f; }, R::OnCopyUpdate, wxID_COPY, F, U, nullptr},
      {"hex selected", [] { return UiHexFacts(true); }, R::OnCopyUpdate, wxID_COPY, T, U, nullptr},
      {"hex selected", [] { return UiHexFacts(true); }, R::OnCopyUpdate, wxID_CUT, T, U, nullptr},
      {"hex selected", [] { return UiHexFacts(true); }, R::OnCopyUpdate, wxID_PASTE, T, U, nullptr},
      {"hex selected", [] { return UiHexFacts(true); }, R::OnCopyUpdate, ID_EDIT_COPYAPPEND, F, U, nullptr},
      {"hex selected", [] { return UiHexFacts(true); }, R::OnCopyUpdate, ID_EDIT_PASTECOPY, F, U, nullptr},
      {"hex selected", [] { return UiHexFacts(true); }, R::OnCopyUpdate, ID_PATH_TO_CLIPBOARD, T, U, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnUpdateHex, ID_HEX_EDIT, T, T, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnUpdateHexInsert, ID_HEX_INSERT, T, U, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnUpdateHexCopy, ID_HEX_COPY, T, U, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnUpdateWordWrap, ID_WORD_WRAP, F, F, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnUpdateEditColumn, ID_COLUMN_MODE, F, F, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnUpdateIfNonEmptyNotHexMode, ID_MATCHBRACE, F, U, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnUpdateDisplayDocMap, ID_DISPLAY_DOCUMENTMAP, F, F, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnUpdateSplitWindow, ID_SPLIT_WINDOW, F, F, nullptr},
      {"hex", [] { return UiHexFacts(false); }, R::OnUpdateDuplicateWindow, ID_WINDOW_NEW, F, U, nullptr},

      // Text mode without a selection: copy and cut only with "Copy No Select"; paste always.
      {"text", TextFile, R::OnCopyUpdate, wxID_PASTE, T, U, nullptr},
      {"text", TextFile, R::OnCopyUpdate, wxID_COPY, F, U, nullptr},
      {"text", TextFile, R::OnCopyUpdate, wxID_CUT, F, U, nullptr},
      {"text", TextFile, R::OnCopyUpdate, ID_EDIT_PASTECOPY, F, U, nullptr},
      {"text", TextFile, R::OnUpdateHex, ID_HEX_EDIT, T, F, nullptr},
      {"text", TextFile, R::OnUpdateHexInsert, ID_HEX_INSERT, F, U, nullptr},
      {"text", TextFile, R::OnUpdateDisplayDocMap, ID_DISPLAY_DOCUMENTMAP, T, T, nullptr},
      {"text", TextFile, R::OnUpdateSumcolumns, ID_SUMCOLUMNS, F, U, nullptr},
      {"text", TextFile, R::OnUpdateEncodeBase64, ID_EDIT_ENCODE64, F, U, nullptr},
      {"text", TextFile, R::OnUpdateIfNonTagFileNotEmpty, ID_FIND_TAG, F, U, nullptr},
      {"text selected", [] { return WithSelection(TextFile()); }, R::OnUpdateEncodeBase64, ID_EDIT_ENCODE64, T, U, nullptr},
      {"text selected", [] { return WithSelection(TextFile()); }, R::OnUpdateSumcolumns, ID_SUMCOLUMNS, T, U, nullptr},
      {"text selected", [] { return WithSelection(TextFile()); }, R::OnCopyUpdate, wxID_CUT, T, U, nullptr},
      {"copy no select", CopyNoSelect, R::OnCopyUpdate, wxID_COPY, T, U, nullptr},
      {"copy no select", CopyNoSelect, R::OnCopyUpdate, wxID_CUT, T, U, nullptr},
      {"copy no select", CopyNoSelect, R::OnCopyUpdate, ID_EDIT_CUTAPPEND, T, U, nullptr},
      {"copy no select", CopyNoSelect, R::OnCopyUpdate, ID_EDIT_PASTECOPY, T, U, nullptr},

      // An empty file: hex edit only to leave hex mode; the reformatting tool needs 3 bytes.
      {"empty", [] { return EmptyFile(false); }, R::OnUpdateHex, ID_HEX_EDIT, F, F, nullptr},
      {"empty, hex", [] { return EmptyFile(true); }, R::OnUpdateHex, ID_HEX_EDIT, T, F, nullptr},
      {"empty, hex", [] { return EmptyFile(true); }, R::OnUpdateHexCopy, ID_HEX_COPY, F, U, nullptr},
      {"empty", [] { return EmptyFile(false); }, R::OnUpdateIfNonEmptyFile, ID_SELECT_LINE, F, U, nullptr},
      {"empty", [] { return EmptyFile(false); }, R::OnUpdateIfView, ID_TOP_OF_FILE, T, U, nullptr},
      {"empty", [] { return EmptyFile(false); }, R::OnUpdateIncrementalSearch, ID_INCREMENTAL_SEARCH, F, F, nullptr},
      {"2 bytes", [] { return EmptyFile(false, 2); }, R::OnUpdateAstyle, ID_TOOLS_ASTYLE, F, U, nullptr},
      {"3 bytes", [] { return EmptyFile(false, 3); }, R::OnUpdateAstyle, ID_TOOLS_ASTYLE, T, U, nullptr},

      // Two carets; a split view.
      {"two carets", TwoCarets, R::OnCopyUpdate, ID_EDIT_PASTECOPY, F, U, nullptr},
      {"two carets", TwoCarets, R::OnCopyUpdate, wxID_PASTE, T, U, nullptr},
      {"two carets", TwoCarets, R::OnUpdateRemoveCaret, ID_REMOVE_LAST_CARET, T, U, nullptr},
      {"text", TextFile, R::OnUpdateRemoveCaret, ID_REMOVE_ALL_CARETS, F, U, nullptr},
      {"split", SplitView, R::OnUpdateNextPane, ID_NEXT_PANE, T, U, nullptr},
      {"text", TextFile, R::OnUpdateNextPane, ID_NEXT_PANE, F, U, nullptr},
      {"split", SplitView, R::OnUpdateSplitWindow, ID_SPLIT_WINDOW, T, T, nullptr},
      {"split", SplitView, R::OnUpdateSplitVertical, ID_SPLIT_VERTICAL, T, F, nullptr},
      {"split", SplitView, R::OnUpdateHex, ID_HEX_EDIT, F, F, nullptr},
      {"split", SplitView, R::OnUpdateDisplayDocMap, ID_DISPLAY_DOCUMENTMAP, F, F, nullptr},
      {"two views", [] { auto f = TextFile(); f.documentViews = 2; return f; }, R::OnUpdateHex, ID_HEX_EDIT, F, F, nullptr},

      // File names decide the HTML and XML tools, ignoring case, by the last extension.
      {".HTM", [] { return NamedFile("/w/INDEX.HTM"); }, R::OnUpdateHTMLTidy, ID_TOOLS_HTMLTIDY, T, U, nullptr},
      {".html", [] { return NamedFile("/w/a.b/index.html"); }, R::OnUpdateHTMLTidy, ID_TOOLS_HTMLTIDY, T, U, nullptr},
      {".xhtml", [] { return NamedFile("/w/page.xhtml"); }, R::OnUpdateHTMLTidy, ID_TOOLS_HTMLTIDY, F, U, nullptr},
      {"dot in folder", [] { return NamedFile("/w/site.htm/readme"); }, R::OnUpdateHTMLTidy, ID_TOOLS_HTMLTIDY, F, U, nullptr},
      {"empty .htm", [] { auto f = NamedFile("/w/x.htm"); f.fileSize = 0; return f; }, R::OnUpdateHTMLTidy, ID_TOOLS_HTMLTIDY, F, U, nullptr},
      {".Xml", [] { return NamedFile("/w/pom.Xml"); }, R::OnUpdateXMLLint, ID_TOOLS_XMLLINT, T, U, nullptr},
      {".xml.bak", [] { return NamedFile("/w/pom.xml.bak"); }, R::OnUpdateXMLLint, ID_TOOLS_XMLLINT, F, U, nullptr},

      // The position history: forward stops at index 99.
      {"history 99", [] { return History(99, true); }, R::OnUpdateForwardNextPosition, ID_FORWARD, F, U, nullptr},
      {"history 98", [] { return History(98, true); }, R::OnUpdateForwardNextPosition, ID_FORWARD, T, U, nullptr},
      {"history 3, next empty", [] { return History(3, false); }, R::OnUpdateForwardNextPosition, ID_FORWARD, F, U, nullptr},
      {"history 0", [] { return History(0, true); }, R::OnUpdateBackLastPosition, ID_BACK, F, U, nullptr},
      {"history 99", [] { return History(99, true); }, R::OnUpdateBackLastPosition, ID_BACK, T, U, nullptr},

      // View As checks the document's language, or its last item for none; enabling is left alone.
      {"no language, last", [] { return ViewAs(-1, 4, 5); }, R::OnUpdateViewAs, ID_VIEW_AS_FILETYPE1 + 4, U, T, nullptr},
      {"no language, first", [] { return ViewAs(-1, 0, 5); }, R::OnUpdateViewAs, ID_VIEW_AS_FILETYPE1, U, F, nullptr},
      {"language 2", [] { return ViewAs(2, 2, 5); }, R::OnUpdateViewAs, ID_VIEW_AS_FILETYPE1 + 2, U, T, nullptr},
      {"language 2, last", [] { return ViewAs(2, 4, 5); }, R::OnUpdateViewAs, ID_VIEW_AS_FILETYPE1 + 4, U, F, nullptr},
      {"no view", [] { auto f = ViewAs(-1, 4, 5); f.hasView = false; return f; }, R::OnUpdateViewAs, ID_VIEW_AS_FILETYPE1 + 4, F, F, nullptr},

      // Languages: comments, block comments, scripts.
      {"comment", [] { auto f = TextFile(); f.hasLineComment = true; return f; }, R::OnUpdateAddRemoveComments, ID_ADD_COMMENT, T, U, nullptr},
      {"no comment", TextFile, R::OnUpdateAddRemoveComments, ID_ADD_COMMENT, F, U, nullptr},
      {"column, comment", [] { auto f = TextFile(); f.hasLineComment = f.columnMode = true; return f; }, R::OnUpdateAddRemoveComments, ID_REMOVE_COMMENT, F, U, nullptr},
      // Indents: any writable text view outside column mode.
      {"text", TextFile, R::OnUpdateAddRemoveIndents, ID_ADD_INDENTS, T, U, nullptr},
      {"column", [] { auto f = TextFile(); f.columnMode = true; return f; }, R::OnUpdateAddRemoveIndents, ID_REMOVE_INDENTS, F, U, nullptr},
      {"read-only", [] { auto f = TextFile(); f.readOnly = true; return f; }, R::OnUpdateAddRemoveIndents, ID_ADD_INDENTS, F, U, nullptr},
      {"hex", [] { auto f = TextFile(); f.hexMode = true; return f; }, R::OnUpdateAddRemoveIndents, ID_REMOVE_INDENTS, F, U, nullptr},
      {"block, selected", [] { auto f = WithSelection(TextFile()); f.blockCommentOpenLength = 2; f.blockCommentCloseLength = 2; return f; },
       R::OnUpdateAddRemoveBlockComments, ID_ADD_BLOCK_COMMENT, T, U, nullptr},
      {"block without end", [] { auto f = WithSelection(TextFile()); f.blockCommentOpenLength = 2; return f; },
       R::OnUpdateAddRemoveBlockComments, ID_ADD_BLOCK_COMMENT, F, U, nullptr},
      {"script language", [] { auto f = TextFile(); f.languageValid = true; f.languageType = 19; return f; }, R::OnUpdatePlayActiveScript, ID_PLAYACTIVESCRIPT, T, U, nullptr},
      {"other language", [] { auto f = TextFile(); f.languageValid = true; f.languageType = 18; return f; }, R::OnUpdatePlayActiveScript, ID_PLAYACTIVESCRIPT, F, U, nullptr},
      {"folding off", [] { auto f = TextFile(); f.syntaxHighlighted = true; f.showHideFoldLines = false; return f; }, R::OnUpdateCodeFolding, ID_COLLAPSE_ALL, F, U, nullptr},
      {"folding", [] { auto f = TextFile(); f.syntaxHighlighted = true; return f; }, R::OnUpdateCodeFolding, ID_EXPAND_ALL, T, U, nullptr},

      // Files: remote and new documents.
      {"remote", [] { auto f = TextFile(); f.remote = true; return f; }, R::OnUpdateRename, ID_FILE_RENAME, F, U, nullptr},
      {"remote", [] { auto f = TextFile(); f.remote = true; return f; }, R::OnUpdateFileDelete, ID_FILE_DELETE, F, U, nullptr},
      {"untitled", [] { auto f = TextFile(); f.untitledNew = true; return f; }, R::OnUpdateFileDelete, ID_FILE_DELETE, F, U, nullptr},
      {"named new", [] { auto f = TextFile(); f.namedNew = true; return f; }, R::OnUpdateFileDelete, ID_FILE_DELETE, F, U, nullptr},
      {"named new", [] { auto f = TextFile(); f.namedNew = true; return f; }, R::OnUpdateRename, ID_FILE_RENAME, T, U, nullptr},
      {"text", TextFile, R::OnUpdateFileDelete, ID_FILE_DELETE, T, U, nullptr},
      {"text", TextFile, R::OnUpdateNetSaveAs, ID_NET_SAVEAS, F, U, nullptr},
      {"remote engine", [] { auto f = TextFile(); f.remoteEngine = true; return f; }, R::OnUpdateNetSaveAs, ID_NET_SAVEAS, T, U, nullptr},
      {"changed after", [] { auto f = TextFile(); f.changedLineAfter = true; return f; }, R::OnUpdateNextChangedLine, ID_NEXT_CHANGED_LINE, T, U, nullptr},
      {"changed after", [] { auto f = TextFile(); f.changedLineAfter = true; return f; }, R::OnUpdatePrevChangedLine, ID_PREV_CHANGED_LINE, F, U, nullptr},
  });
}

// Rules that do not depend on a document, so the facts start from the defaults and set just what
// the row is about. Many of these rules answer with a check mark and leave enabling unset, which
// is why U is common in the enabled column here.
TEST(UiRules, WindowCommandsByState) {
  // Default facts: no recording, no macros and no project. The lambdas below capture this and
  // idleLoaded by copy, so the rows hold their own values.
  qmUiFacts idle;
  qmUiFacts idleLoaded;
  // The one difference from idle, so play and save turning on is down to loaded macros.
  idleLoaded.macrosLoaded = true;
  // The same facts can mean different things to different rules. With no window at all, the
  // bookmark list item is checked but a toolbar item is not. For the show-all item a hidden
  // toolbar counts when it has a window, and an empty list of toolbars counts as all shown. The
  // quick record label gains a tab and the key text when there is a key, as in "Quick
  // Record\tCtrl+Q", and has no tab otherwise.
  CheckCases({
      // Recording a macro: only stop is on; quick record only while it is itself recording.
      {"recording", [] { return Recording(false); }, R::OnMacroLoadUpdate, ID_MACRO_LOAD, F, U, nullptr},
      {"recording", [] { return Recording(false); }, R::OnMacroLoadAppendUpdate, ID_MACRO_LOADAPPEND, F, U, nullptr},
      {"recording", [] { return Recording(false); }, R::OnMacroEditUpdate, ID_EDIT_MACRO, F, U, nullptr},
      {"recording", [] { return Recording(false); }, R::OnMacroRecordUpdate, ID_MACRO_RECORD, F, U, nullptr},
      {"recording", [] { return Recording(false); }, R::OnMacroSaveUpdate, ID_MACRO_SAVE, F, U, nullptr},
      {"recording", [] { return Recording(false); }, R::OnMacroDeleteAllUpdate, ID_MACRODELETEALL, F, U, nullptr},
      {"recording", [] { return Recording(false); }, R::OnMacroModifyUpdate, ID_MACROMODIFY, F, U, nullptr},
      {"recording", [] { return Recording(false); }, R::OnMacroPlayUpdate, ID_MACRO_PLAY, F, U, nullptr},
      {"recording", [] { return Recording(false); }, R::OnMacroStopRecUpdate, ID_MACRO_STOPRECORDING, T, U, nullptr},
      {"recording", [] { return Recording(false); }, R::OnMacroQuickRecUpdate, ID_MACRO_QUICKRECORD, F, U, "Quick Record"},
      {"quick recording", [] { return Recording(true); }, R::OnMacroQuickRecUpdate, ID_MACRO_QUICKRECORD, T, U, "Stop Quick Recording"},
      {"idle", [=] { return idle; }, R::OnMacroStopRecUpdate, ID_MACRO_STOPRECORDING, F, U, nullptr},
      {"idle", [=] { return idle; }, R::OnMacroRecordUpdate, ID_MACRO_RECORD, T, U, nullptr},
      {"idle, key", [] { qmUiFacts f; f.keyText = "Ctrl+Q"; return f; }, R::OnMacroQuickRecUpdate, ID_MACRO_QUICKRECORD, T, U, "Quick Record\tCtrl+Q"},
      // No macros loaded.
      {"no macros", [=] { return idle; }, R::OnMacroPlayUpdate, ID_MACRO_PLAYMULTIPLETIMES, F, U, nullptr},
      {"no macros", [=] { return idle; }, R::OnMacroSaveUpdate, ID_MACRO_SAVE, F, U, nullptr},
      {"no macros", [=] { return idle; }, R::OnMacroModifyUpdate, ID_MACROMODIFY, F, U, nullptr},
      {"no macros", [=] { return idle; }, R::OnMacroDeleteAllUpdate, ID_MACRODELETEALL, F, U, nullptr},
      {"no macros", [=] { return idle; }, R::OnMacroLoadUpdate, ID_MACRO_LOAD, T, U, nullptr},
      {"macros", [=] { return idleLoaded; }, R::OnMacroPlayUpdate, ID_MACRO_PLAY, T, U, nullptr},
      {"macros", [=] { return idleLoaded; }, R::OnMacroSaveUpdate, ID_MACRO_SAVE, T, U, nullptr},
      {"post record 1", [] { qmUiFacts f; f.showPostMacroRecordOption = 1; return f; }, R::OnShowPostRecordUpdate, ID_MACRO_SHOWPOSTRECORD, U, T, nullptr},
      {"post record 0", [] { qmUiFacts f; f.showPostMacroRecordOption = 0; return f; }, R::OnShowPostRecordUpdate, ID_MACRO_SHOWPOSTRECORD, U, F, nullptr},
      {"warn 0", [] { qmUiFacts f; f.warnOnExitMacro = 0; return f; }, R::OnWarnNotSaveUpdate, ID_MACRO_WARNNOTSAVE, U, F, nullptr},

      // Panes: an auto-hidden pane shows unchecked although it can be slid out.
      {"auto-hidden", [] { return Pane(true, false, true); }, R::OnUpdateOutputWindow, CG_ID_VIEW_OUTPUTWINDOW, U, F, nullptr},
      {"shown", [] { return Pane(true, false, false); }, R::OnUpdateOutputWindow, CG_ID_VIEW_OUTPUTWINDOW, U, T, nullptr},
      {"hidden", [] { return Pane(true, true, false); }, R::OnXmlManagerUpdate, CG_ID_VIEW_XMLMANAGER, U, F, nullptr},
      {"no such pane", [] { return Pane(false, false, false); }, R::OnBookmarkListUpdate, CG_ID_VIEW_BOOKLIST, U, T, nullptr},
      // Toolbars: the item is checked only for a toolbar that exists and shows.
      {"toolbar shown", [] { return Pane(true, false, false); }, R::OnUpdateToolbars, ID_VIEW_TOOLBAR1, U, T, nullptr},
      {"toolbar hidden", [] { return Pane(true, true, false); }, R::OnUpdateToolbars, ID_VIEW_TOOLBAR1, U, F, nullptr},
      {"no toolbar", [] { return Pane(false, false, false); }, R::OnUpdateToolbars, ID_VIEW_TOOLBAR1, U, F, nullptr},
      {"no toolbars", [] { return qmUiFacts(); }, R::OnUpdateShowAllToolBars, ID_SHOWALL_TOOLBARS, U, T, nullptr},
      {"one hidden", [] { qmUiFacts f; f.toolbars = {{true, false, false}, {true, true, false}}; return f; }, R::OnUpdateShowAllToolBars, ID_SHOWALL_TOOLBARS, U, F, nullptr},
      {"hidden without window", [] { qmUiFacts f; f.toolbars = {{true, false, false}, {false, true, false}}; return f; }, R::OnUpdateShowAllToolBars, ID_SHOWALL_TOOLBARS, U, T, nullptr},
      {"large", [] { return qmUiFacts(); }, R::OnUpdateLargeIcons, ID_LARGE_ICONS, U, T, nullptr},
      {"large", [] { return qmUiFacts(); }, R::OnUpdateSmallIcons, ID_SMALL_ICONS, U, F, nullptr},
      {"on top", [] { qmUiFacts f; f.windowStyle = 0x8000 | 0x40; return f; }, R::OnAlwaysOnTopUpdate, ID_VIEW_ALWAYSONTOP, U, T, nullptr},
      {"status bar hidden", [] { qmUiFacts f; f.hasStatusBar = true; return f; }, R::OnUpdateViewStatusBar, ID_VIEW_STATUS_BAR, U, F, nullptr},
      // Clipboards: the active one is checked.
      {"clipboard 3", [] { qmUiFacts f; f.activeClipboard = 3; return f; }, R::OnClipboardUpdate, ID_CLIPBOARD_NORMAL + 3, U, T, nullptr},
      {"clipboard 3", [] { qmUiFacts f; f.activeClipboard = 3; return f; }, R::OnClipboardUpdate, ID_CLIPBOARD_NORMAL, U, F, nullptr},

      // Projects: nothing without one; backup and restore never.
      {"no project", [] { return Project(false); }, R::OnProjectCloseUpdate, ID_PROJECT_CLOSEPROJECT, F, U, nullptr},
      {"no project", [] { return Project(false); }, R::OnProjectSettingsUpdate, ID_PROJECTFILES, F, U, nullptr},
      {"no project", [] { return Project(false); }, R::OnProjectAddFolderUpdate, ID_PROJECT_ADDTOPROJECT_NEWFOLDER, F, U, nullptr},
      {"no project", [] { return Project(false); }, R::OnProjectAddGroupFolderUpdate, ID_PROJECT_ADDTOPROJECT_NEWGROUPFOLDER, F, U, nullptr},
      {"no project", [] { return Project(false); }, R::OnProjectAddFileUpdate, ID_PROJECT_ADDTOPROJECT_FILES, F, U, nullptr},
      {"no project", [] { return Project(false); }, R::OnUpdateProjTool, ID_CFGPROJTOOLS, F, U, nullptr},
      {"project", [] { return Project(true); }, R::OnProjectCloseUpdate, ID_PROJECT_CLOSEPROJECT, T, U, nullptr},
      {"project", [] { return Project(true); }, R::OnProjectBackupUpdate, ID_PROJECT_BACKUP, F, U, nullptr},
      {"project", [] { return Project(true); }, R::OnProjectRestoreUpdate, ID_PROJECT_RESTORE, F, U, nullptr},
      {"no project", [] { return Project(false); }, R::OnProjectBackupUpdate, ID_PROJECT_BACKUP, F, U, nullptr},
      {"project", [] { return Project(true); }, R::OnProjectRecentList, ID_PROJFILE_MRU_FILE1, U, U, nullptr},

      // The open documents.
      {"nothing open", [] { return qmUiFacts(); }, R::OnQuickOpenUpdate, ID_FILE_QUICKOPEN, F, U, nullptr},
      {"one open", [] { qmUiFacts f; f.openDocuments = 1; return f; }, R::OnQuickOpenUpdate, ID_FILE_QUICKOPEN, T, U, nullptr},
      {"one modified", [] { qmUiFacts f; f.anyModified = true; return f; }, R::OnSaveAllUpdate, ID_FILE_SAVE_ALL, T, U, nullptr},
      {"nothing modified", [] { return qmUiFacts(); }, R::OnSaveAllUpdate, ID_FILE_SAVE_ALL, F, U, nullptr},
      {"always", [] { return qmUiFacts(); }, R::OnUpdateWebSearch, ID_WEBSEARCH_GOOGLE, T, U, nullptr},
      {"always", [] { return qmUiFacts(); }, R::OnUpdateSortOptions, ID_SORT_OPTIONS, U, U, nullptr},
  });
}

// Asks for ten template items with three slots filled in, which covers the cases of the rule: a
// name, an empty slot inside the list, and an index past its end.
TEST(UiRules, TemplateItemsNameTheLoadedTemplates) {
  qmUiFacts f;
  // The empty middle slot differs from a slot beyond the list: index 1 gets no label at all, while
  // index 3 gets the default "User Template3".
  f.templateNames = {wxString("Header"), std::nullopt, wxString("Licence")};
  // All ten calls share these facts, so the key text is present for the default labels too. They
  // are expected without it.
  f.keyText = "Ctrl+Alt+1";
  for (int index = 0; index < 10; ++index) {
    const qmUiAnswer a = qmUiRuleAnswer(qmUiRule::OnUpdateTemplate, ID_INSERTTEMP0 + index, f);
    // The rule touches the label alone; the item's enabled and checked states must be left as they
    // are.
    EXPECT_FALSE(a.enabled.has_value());
    EXPECT_FALSE(a.checked.has_value());
    if (index == 1) {
      EXPECT_FALSE(a.label.has_value()) << "an empty slot keeps its label";
      // Skips the comparison below, which would otherwise expect a default name for the empty
      // slot.
      continue;
    }
    // Index 0 gives "Header", a tab and the key; index 2 does the same with "Licence". Indexes 3
    // to 9 give "User Template3" to "User Template9" with no tab.
    const wxString expected = index == 0   ? wxString("Header\tCtrl+Alt+1")
                              : index == 2 ? wxString("Licence\tCtrl+Alt+1")
                                           : wxString::Format("User Template%d", index);
    EXPECT_EQ(a.label.value_or("<unset>"), expected) << index;
  }
}

// Follows a key binding from its text form through the key table to the menu label, joining
// qmUiKeyText, which finds the text, with the rule, which appends it.
TEST(UiRules, QuickRecordShowsItsChord) {
  wxKeyTab table;
  _wxKeyCommand chord, single;
  // The parsed command is written to the last argument. ASSERT stops the test here because a
  // command that was not parsed would make the table contents meaningless.
  ASSERT_TRUE(qmKeyCommandFromText("Cmd+K,Shift+Q", ID_MACRO_QUICKRECORD, chord));
  ASSERT_TRUE(qmKeyCommandFromText("Alt+F9", ID_MACRO_QUICKRECORD, single));
  // The order of the two calls matters: both bindings belong to the same command, and the one
  // added first is the one shown. Swapping them would give the text for Alt+F9.
  table.AddKeyCommand(chord, false);
  table.AddKeyCommand(single, false);  // a later binding is not shown
  qmUiFacts f;
  f.keyText = qmUiKeyText(&table, ID_MACRO_QUICKRECORD);
  // The text is rebuilt from the parsed keys, not copied from the input: "Cmd" comes back as
  // "Ctrl", and a blank follows the comma between the two halves of the chord.
  EXPECT_EQ(f.keyText, "Ctrl+K, Shift+Q");
  const qmUiAnswer a = qmUiRuleAnswer(qmUiRule::OnMacroQuickRecUpdate, ID_MACRO_QUICKRECORD, f);
  // The tab is what wxWidgets menu labels use to separate the text from the key shown beside it.
  EXPECT_EQ(a.label.value_or(""), "Quick Record\tCtrl+K, Shift+Q");
  EXPECT_EQ(a.enabled, std::optional<bool>(true));
  // A command without a binding and a missing table both give an empty text. The rule then leaves
  // out the tab, as the recording rows above show with a plain "Quick Record".
  EXPECT_EQ(qmUiKeyText(&table, ID_MACRO_PLAY), "");
  EXPECT_EQ(qmUiKeyText(nullptr, ID_MACRO_QUICKRECORD), "");
}

// Checks the tables that go with the enumeration, so a rule added without a name, or a pane rule
// added without a pane, fails here.
TEST(UiRules, EveryRuleHasANameAndPaneRulesNameTheirPane) {
  // Relies on the rules being numbered from 0 without gaps and on count staying the last entry; a
  // rule placed after it would not be visited.
  for (int i = 0; i < static_cast<int>(qmUiRule::count); ++i) {
    const auto rule = static_cast<qmUiRule>(i);
    EXPECT_NE(std::string(qmUiRuleName(rule)).find("On"), std::string::npos);
    // The needs are a set of bits, so the test masks out the pane bit and ignores what else the
    // rule asks for. OnUpdateToolbars is exempt from having a fixed pane name.
    if (qmUiRuleNeeds(rule) & qmUiNeedPane)
      EXPECT_TRUE(qmUiRulePane(rule) || rule == qmUiRule::OnUpdateToolbars) << qmUiRuleName(rule);
  }
  // Two rules lead to the same pane. EXPECT_STREQ compares the characters and not the pointers,
  // and a null result fails the check without a crash.
  EXPECT_STREQ(qmUiRulePane(qmUiRule::OnBookmarkListUpdate), "Bookmark Viwer");
  EXPECT_STREQ(qmUiRulePane(qmUiRule::OnViewBookList), "Bookmark Viwer");
}

}  // namespace
