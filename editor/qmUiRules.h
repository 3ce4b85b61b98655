// Whether each command item of the main window is enabled, checked or relabelled: one pure rule
// per update handler over a record of facts that the window gathers from its view, document,
// panes and settings. The rules need no window, so every state tests without a display, and
// they cost next to nothing on the idle passes that keep menus and toolbars current.
#pragma once
#include <wx/string.h>

#include <optional>
#include <vector>

// The answer to one update request; a state left unset stays as the item has it.
struct qmUiAnswer {
  std::optional<bool> enabled;
  std::optional<bool> checked;
  std::optional<wxString> label;

  qmUiAnswer& Enable(bool on) {
    enabled = on;
    return *this;
  }
  qmUiAnswer& Check(bool on) {
    checked = on;
    return *this;
  }
};

// The groups of facts a rule reads (column two of qmUiRules.inc).
enum qmUiNeeds : unsigned {
  qmUiNeedNothing = 0,
  qmUiNeedView = 1,          // the current view and document
  qmUiNeedChangedLines = 2,  // the changed lines before and after the caret
  qmUiNeedWindow = 4,        // history, project, macros, status bar, style, clipboard
  qmUiNeedPane = 8,          // the state of the pane the rule names (or the toolbar's)
  qmUiNeedKeys = 16,         // the key text of the asked command
  qmUiNeedTemplates = 32,    // the loaded user templates
  qmUiNeedDocuments = 64,    // the open documents
  qmUiNeedToolbars = 128,    // the state of every toolbar pane
};

// A dockable pane found by name. A name no pane has gives the empty pane: no window, neither
// hidden nor auto-hidden.
struct qmUiPaneState {
  bool hasWindow = false;
  bool hidden = false;
  bool autoHidden = false;
};

struct qmUiFacts {
  // ---- the current editor view (none: every view fact is ignored) ----
  bool hasView = false;
  bool viewHasDocument = false;
  long long fileSize = 0;
  bool hexMode = false;
  bool columnMode = false;
  bool wordWrap = false;
  int carets = 1;
  bool anySelection = false;   // any entry of the selections
  bool mainSelection = false;  // the main selection
  long long selectionStart = 0, selectionEnd = 0;
  bool split = false;  // two panes shown
  bool browserView = false;
  bool documentInBrowserView = false;  // some view of the document is in browser view
  bool hasDocumentFrame = false;
  int frameSplit = 0;  // the frame's splitter: 0 not split, 1 horizontally, 2 vertically
  bool highlightAll = false;
  bool incrementalSearch = false;
  int documentViews = 0;  // views on the view's document
  bool syntaxHighlighted = false;
  bool hasLineComment = false;  // the language state under the caret has a line comment

  // ---- the current editor document (none: every document fact is ignored) ----
  bool hasDocument = false;
  bool readOnly = false;
  long long undoSteps = 0, undoPosition = 0;
  bool remote = false;
  bool untitledNew = false;  // new and untitled, not saved yet
  bool namedNew = false;     // new, named for a file that does not exist yet
  long long language = -1;   // -1: none
  bool languageValid = false;
  long long languageType = 0;
  long long blockCommentOpenLength = 0, blockCommentCloseLength = 0;
  bool changedLineBefore = false, changedLineAfter = false;
  wxString fileName;

  // ---- the main window ----
  long long historyIndex = 0;
  bool historyNextHasView = false;
  bool remoteEngine = false;
  bool projectOpen = false;
  bool macroRecording = false;
  bool quickRecording = false;
  bool macrosLoaded = false;
  qmUiPaneState pane;                   // the pane of the asked rule
  std::vector<qmUiPaneState> toolbars;  // every toolbar pane
  bool hasStatusBar = false, statusBarShown = false;
  long windowStyle = 0;
  int activeClipboard = 0;
  // One entry per loaded template; an empty slot has no name.
  std::vector<std::optional<wxString>> templateNames;
  wxString keyText;  // the asked command's key ("Ctrl+K, Ctrl+Q"), empty without one
  int viewAsPosition = -1, viewAsCount = 0;  // the asked item in the "View As" submenu
  bool editorDocManager = true;
  size_t openDocuments = 0;
  bool anyModified = false;
  bool anyEditorDocument = false;

  // ---- settings ----
  bool copyNoSelect = false;
  bool showHideAllFiles = false;
  bool showHideFoldLines = true;
  bool displayRuler = true;
  bool displayLineNumbers = true;
  bool displayDocMap = true;
  bool showLCI = true;
  int lineSpacing = 0;
  bool showSpacesTabs = false, showLineEndings = false, showPageBreaks = false;
  bool showColumnMarkers = false, noScrollColumnMarkers = false, synchronizedScrolling = false;
  bool mirrorDisplayFont = false;
  wxString ctagFilePath;
  bool largeIcons = true;
  int showPostMacroRecordOption = 1;
  int warnOnExitMacro = 1;
};

enum class qmUiRule {
#define QM_UI_RULE(handler, needs, pane) handler,
#include "qmUiRules.inc"
#undef QM_UI_RULE
  count
};

// The facts a rule reads (qmUiNeeds) and the pane it names (null: none).
unsigned qmUiRuleNeeds(qmUiRule rule);
const char* qmUiRulePane(qmUiRule rule);
const char* qmUiRuleName(qmUiRule rule);

// The answer of `rule` to the update request of command `id`.
qmUiAnswer qmUiRuleAnswer(qmUiRule rule, int id, const qmUiFacts& facts);

// The extension of the name after its last path separator (after its last dot; empty without
// one).
wxString qmUiFileExtension(const wxString& fileName);

class wxKeyTab;
// The key text of the first binding of command `id` in `table` ("Ctrl+K, Ctrl+Q" for a chord);
// empty without a table or a binding.
wxString qmUiKeyText(wxKeyTab* table, int id);
