// The main window's macro commands and its macro recorder: Record and Quick Record start a
// macro in the store, whose command list the recording hooks fill; Stop Recording ends it and
// binds the hot keys; Play plays the remembered macro (the last one when none was chosen)
// through the window's own commands, on this thread; Load, Load and Append, Save and Delete All
// Macros work on the store and its files; the two macro toggles write their settings.
#include <atomic>
#include <chrono>
#include <memory>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include "AddNewMacro.h"
#include "EvtData.h"
#include "MacroPlayAny.h"
#include "cancelmac.h"
#include "commandid.h"
#include "qmKey.h"
#include "qmMacroFile.h"
#include "macro.h"
#include "macrothread.h"
#include "macthread.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmFindReplace.h"
#include "qmMain.h"
#include "qmMessageBox.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmfunc.h"

namespace {

// The commands without parameters that record a macro command, by command id.
struct GenCommand {
  int id;
  uint8_t code;
};
// The table is read both ways: recording turns an id into its code, playback turns a code back
// into an id. Both lookups take the first match, so order matters where a value occurs twice: code
// 136 stands at 95 and at ID_HIDE_LINES, and playback gets 95. A new plain command needs one row
// here to be recorded and played.
const GenCommand kGenCommands[] = {
    {95, 136}, {ID_APP_EXIT, 21}, {ID_CAPITALIZE, 88}, {ID_COLUMN_CENTERJUSTIFY, 139},
    {ID_COLUMN_LEFTJUSTIFY, 138}, {ID_COLUMN_RIGHTJUSTIFY, 140}, {ID_DUPLICATE_LINE, 162},
    {ID_ADD_COMMENT, 228}, {ID_REMOVE_COMMENT, 229}, {ID_EDIT_COPY, 79}, {ID_EDIT_COPYAPPEND, 132},
    {ID_EDIT_CUT, 83}, {ID_EDIT_CUTAPPEND, 133}, {ID_DELETE, 48}, {ID_DELETE_LINE, 97},
    {ID_DELETE_TO_ENDOFLINE, 49}, {ID_DELETE_TO_STARTOFLINE, 50}, {ID_EDIT_PASTE, 80},
    {ID_EDIT_REINDENTFILE, 174}, {ID_SELECT_ALL, 41}, {ID_SELECT_LINE, 144}, {ID_RETURN_TO_WRAP, 74},
    {ID_INSERTLINE, 163}, {ID_INVERTCASE, 120}, {ID_MATCHBRACE, 12}, {ID_NEXT_PARAGRAPH, 216},
    {ID_PATH_TO_CLIPBOARD, 145}, {ID_PREVIOUS_PARAGRAPH, 217}, {ID_RESET_BOOKMARK, 215},
    {ID_SELECT_WORD, 107}, {ID_SET_BOOKMARK, 66}, {ID_SPACES_TO_TABS, 2}, {ID_SPACES_TO_TABS_ALL, 3},
    {ID_TABS_TO_SPACES, 1}, {ID_TOLOWER, 119}, {ID_TOUPPER, 87}, {ID_TRIM_SPACES, 24},
    {ID_COLLAPSE_ALL, 172}, {ID_EXPAND_ALL, 173}, {ID_HIDE_LINES, 136}, {ID_DEL_WORD_RIGHT, 218},
    {ID_DEL_WORD_LEFT, 219}, {ID_MOVE_LINE_UP, 176}, {ID_MOVE_LINE_DOWN, 177}, {ID_TOP_OF_FILE, 72},
    {ID_TOP_OF_FILE_SELECT, 65}, {ID_END_OF_FILE, 69}, {ID_END_OF_FILE_SELECT, 90},
    {ID_START_OF_LINE, 192}, {ID_START_OF_LINE_SELECT, 193}, {ID_END_OF_LINE, 194},
    {ID_END_OF_LINE_SELECT, 195}, {ID_WORD_RIGHT, 196}, {ID_WORD_RIGHT_SELECT, 197}, {ID_WORD_LEFT, 198},
    {ID_WORD_LEFT_SELECT, 199}, {ID_PREV_WORD_END, 200}, {ID_PREV_WORD_END_SELECT, 202},
    {ID_NEXT_WORD_END, 201}, {ID_NEXT_WORD_END_SELECT, 203}, {ID_LINE_TO_TOP, 204},
    {ID_LINE_TO_CENTER, 205}, {ID_LINE_TO_BOTTOM, 206}, {ID_TOP_OF_WINDOW, 207},
    {ID_BOTTOM_OF_WINDOW, 208}, {ID_SCROLL_TOP_OF_FILE, 213}, {ID_SCROLL_END_OF_FILE, 214},
    {ID_SCROLL_UP_LINE, 209}, {ID_SCROLL_DOWN_LINE, 210}, {ID_SCROLL_UP_PAGE, 211},
    {ID_SCROLL_DOWN_PAGE, 212}, {ID_ADD_BLOCK_COMMENT, 231}, {ID_REMOVE_BLOCK_COMMENT, 232},
    {ID_DELETEALL_BOOKMARK, 230}, {ID_EDIT_ENCODE64, 220}, {ID_EDIT_DECODE64, 221},
    // The window's file commands.
    {ID_FILE_CLOSE, 99}, {ID_FILE_CLOSEALL, 180}, {ID_FILE_NEW, 81}, {ID_FILE_SAVE, 115},
    {ID_FILE_SAVE_ALL, 146}, {ID_PREVWINDOW, 112}, {ID_NEXTWINDOW, 110},
};

// Null when there is no document manager, no current view, or a current view of another kind than
// the text editor's, so callers must test it.
qmView* CurrentView(qmMain& main) {
  qmDocManager* manager = main.GetDocManager();
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

// Gives -1 for a command outside the table; AddGenFunc then records nothing unless it has worked
// out a code of its own.
int CodeOfCommand(int id) {
  for (const GenCommand& c : kGenCommands)
    if (c.id == id) return c.code;
  return -1;
}

// The reverse of CodeOfCommand, with -1 for a code that no row carries. Code 81, for example,
// gives ID_FILE_NEW.
int CommandOfCode(int code) {
  for (const GenCommand& c : kGenCommands)
    if (c.code == code) return c.id;
  return -1;
}

// What a recordable view action records, as a command record.
EvtData* RecordOf(const qmMacroRecord& r) {
  // The fields are first copied across unchanged, then the switch moves or clears the numbers
  // according to what each code uses. The new record belongs in a macro's command list, where
  // AppendRecord puts it.
  EvtData* e = qmNewMacroCommand(r.code);
  e->intArg = uint32_t(r.first);
  e->posArg = uint64_t(r.second);
  e->number = r.third;
  e->result = r.flag;
  e->flagA = r.shift;
  e->flagB = r.control;
  e->textC = r.text;
  switch (r.code) {
    // These keep their number in the second field, where the file and playback read it.
    case 68: case 71: case 128: case 13: case 129:
      // A third number of 42 ends up as posArg 42 with number -1.
      e->posArg = uint64_t(r.third);
      e->number = -1;
      break;
    case 7: case 9: case 10: e->posArg = 0; e->number = -1; break;
    // These keep all three numbers as copied above.
    case 103: case 130: break;
    case 116: e->posArg = 0; break;  // a template's index in the third number
    case 105: e->posArg = 0; e->number = -1; break;
    case 8: break;
    // The first number moves over: a first of 5 becomes number 5, with intArg and posArg 0.
    case 131: e->number = r.first; e->intArg = 0; e->posArg = 0; break;
    // Any other code keeps just its first number in intArg, besides its flags and text.
    default: e->posArg = 0; e->number = -1; break;
  }
  return e;
}

}  // namespace

// The window's macro state.
struct qmMainMacros {
  // The recorder the views and the window's commands record into.
  class Recorder : public qmMacroRecorder {
   public:
    // The recorder lives inside the state it refers to, so a qmMainMacros must not be copied or
    // moved; the window holds it through a shared pointer.
    explicit Recorder(qmMain& main, qmMainMacros& macros) : main_(main), macros_(macros) {}
    // Both the flag and the target macro are needed, since the append below goes straight through
    // the pointer.
    bool IsRecording() const override { return macros_.recording && macros_.recordingMacro; }
    bool IsMacroPlaying() const override { return macros_.playing; }
    void AppendRecord(const qmMacroRecord& record) override {
      if (IsRecording()) macros_.recordingMacro->commands.push_back(RecordOf(record));
    }
    // Records a command given by its id alone. The three mode toggles are recorded as the state
    // found at the time of the call, not as a toggle, so playback can reach the same state
    // whatever mode it starts in.
    void AddGenFunc(int id) override {
      if (!IsRecording()) return;
      qmView* view = CurrentView(main_);
      int code = CodeOfCommand(id);
      if (id == ID_COLUMN_MODE) {
        if (!view) return;
        code = view->IsColumnMode() ? qmMacColumnModeOn : qmMacColumnModeOff;
      } else if (id == ID_HEX_EDIT) {
        if (!view) return;
        code = view->IsHexMode() ? qmMacHexOn : qmMacHexOff;
      } else if (id == ID_INDICATOR_OVR) {
        const qmConfig* c = qmConfig::Instance();
        // Insert mode is a program setting, not a view's, so no view is needed here. Without a
        // configuration the code is 86.
        code = c && c->insertMode ? 73 : 86;
      }
      // Commands that have no macro code leave no trace in the recording.
      if (code < 0) return;
      macros_.recordingMacro->commands.push_back(qmNewMacroCommand(uint8_t(code)));
    }

   private:
    qmMain& main_;
    qmMainMacros& macros_;
  };

  // The recorder keeps a reference to this object while it is still being built, which is fine
  // because its constructor just stores it.
  explicit qmMainMacros(qmMain& main) : recorder(main, *this) {}

  // Owns the macros. It stays null until something needs a store, so users of it must test it
  // first.
  std::unique_ptr<qmMacroFile> store;
  bool recording = false;
  // Set with recording for a quick recording; it is what makes a second Quick Record end the
  // first.
  bool quick = false;
  // Changed through SetMacroStatus, which also tells the views; setting it directly would leave a
  // view in its playback state.
  bool playing = false;
  // Set as soon as a recording starts, cleared by a successful save or load.
  bool notSaved = false;
  // Points at a macro held by the store and does not own it. The store must therefore not be
  // replaced or emptied while a recording runs, which is why Load and Delete All Macros refuse
  // then.
  Macro* recordingMacro = nullptr;
  // Index into the store of the macro Play repeats; -1 means none was chosen. It has no meaning
  // for another store, so it is reset when the store changes by loading or deleting.
  int lastMacroIndex = -1;
  std::atomic<bool> abort{false};
  // When playback last looked whether Escape is held.
  std::chrono::steady_clock::time_point escapeLookedAt{};
  Recorder recorder;
};

namespace {

// Carries a playback's requests out through the window's own commands, on this thread.
class MainMacroExecutor : public qmMacroExecutor {
 public:
  MainMacroExecutor(qmMain& main, std::atomic<bool>& abort, std::chrono::steady_clock::time_point& escapeLookedAt)
      : main_(main), abort_(abort), escapeLookedAt_(escapeLookedAt) {}

  // Carries out one playback step. Answers go back in the record itself, in r.result, which for
  // the mode requests is instead the wanted state.
  void Execute(int request, EvtData& r) override {
    namespace R = qmMacroRequest;
    // Escape held stops a playback that does not end by itself. Asking the display for the
    // keyboard's state takes a round trip to it, longer than most steps: it is asked at most
    // every 20 ms, still long before the user lets the key go.
    const auto now = std::chrono::steady_clock::now();
    // With steps at 0, 5 and 21 ms after a look, the keyboard is asked again at the third.
    if (now - escapeLookedAt_ >= std::chrono::milliseconds(20)) {
      escapeLookedAt_ = now;
      // This just raises the flag; the step in hand is still carried out below.
      if (wxGetKeyState(WXK_ESCAPE)) abort_.store(true);
    }
    // Looked up anew for each step, because an earlier step may have closed the file or moved to
    // another document.
    qmView* view = CurrentView(main_);
    switch (request) {
      case R::kFindRequest: Find(r); return;
      case R::InsertChar:
        if (!view || r.intArg == 0) return;
        // Return and Tab go in as keys rather than characters, so that the core handles them as it
        // does when they are typed.
        if (r.intArg == 13)
          view->Core().ProcessKey(WXK_RETURN, false, false, false);
        else if (r.intArg == 9)
          view->Core().ProcessKey(WXK_TAB, false, false, false);
        else
          view->Core().ProcessCharMulti(wchar_t(r.intArg), false);
        Refresh(view);
        return;
      case R::InsertKeys: {
        if (!view) return;
        const int key = int(r.intArg);
        // The editing keys go to the core; the others are taken as caret movements. flagA is Shift
        // and flagB is Control, as RecordOf stores them.
        if (key == WXK_BACK || key == WXK_TAB || key == WXK_RETURN || key == WXK_DELETE)
          view->Core().ProcessKey(key, r.flagA, r.flagB, false);
        else
          view->ChangePos(key, r.flagA, r.flagB);
        Refresh(view);
        return;
      }
      // Without a view the answer is no selection.
      case R::IfSel: r.result = view && view->IsSelectionActive(0); return;
      case R::SetClipboard: main_.SetActiveClipboard(int(r.number)); return;
      case R::ClearClipboard: main_.ClearClipboard(); return;
      case R::SaveFile: Command(ID_FILE_SAVE); return;
      case R::CloseFile: Command(ID_FILE_CLOSE); return;
      case R::HexOn:
      case R::HexOff:
        // The command is a toggle, so it is sent just when the state differs. HexOn in a view
        // already in hex mode does nothing; sending it would switch hex mode off.
        if (view && view->IsHexMode() != (request == R::HexOn)) Command(ID_HEX_EDIT);
        return;
      case R::ColModeOnOff:
        // Here r.result holds the wanted state, and again the toggle is sent on a difference only.
        if (view && view->IsColumnMode() != r.result) Command(ID_COLUMN_MODE);
        return;
      case R::InsertOvrMode: {
        const qmConfig* c = qmConfig::Instance();
        if (c && c->insertMode != r.result) Command(ID_INDICATOR_OVR);
        return;
      }
      default: break;
    }
    // Requests without parameters go from request to macro code to command id. A request with code
    // 0, or one whose code is not in the table, is passed over in silence.
    const int code = qmMacroCodeOfPlainRequest(request);
    const int id = code ? CommandOfCode(code) : -1;
    if (id >= 0) Command(id);
  }

 private:
  void Command(int id) {
    // The event is processed before this returns, not queued, so the next step of the macro sees
    // the command's effect.
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&main_);
    main_.GetEventHandler()->ProcessEvent(event);
  }
  static void Refresh(qmView* view) {
    if (qmTextCtrl* c = view->GetTextCtrl()) c->Refresh();
  }
  void Find(EvtData& r) {
    qmFindReplace* driver = main_.GetFindReplace();
    if (!driver || !CurrentView(main_)) return;
    const auto type = static_cast<qmFRType>(r.kind);
    if (type != FR_FIND && type != FR_REPLACE) return;  // the in-files runs have their own thread
    // The driver works on a copy, so whatever it changes in the request does not alter the
    // recorded macro, which may be played again.
    FINDSTRUCT request = r.request;
    driver->DoFindReplaceCommand(type, static_cast<qmFRCommand>(r.command), int(r.state), r.extend, nullptr,
                                 &request);
    r.result = driver->GetFound();
  }

  qmMain& main_;
  std::atomic<bool>& abort_;
  std::chrono::steady_clock::time_point& escapeLookedAt_;
};

}  // namespace

// Creates the state at first use. The const queries below do not create it and answer false while
// it does not exist.
qmMainMacros& qmMain::Macros() {
  if (!macros_) macros_ = std::make_shared<qmMainMacros>(*this);
  return *macros_;
}

// A recorder set from outside takes precedence over the window's own.
qmMacroRecorder* qmMain::GetMacroRecorder() { return macroRecorder_ ? macroRecorder_ : &Macros().recorder; }

bool qmMain::IsMacroRecording() const { return macros_ && macros_->recording; }
bool qmMain::IsQuickRecording() const { return macros_ && macros_->quick; }
bool qmMain::GetMacroStatus() const { return macros_ && macros_->playing; }
bool qmMain::MacroNotSaved() const { return macros_ && macros_->notSaved; }
void qmMain::SetMacroNotSaved(bool changed) { Macros().notSaved = changed; }

void qmMain::SetMacroStatus(bool playing) {
  qmMainMacros& m = Macros();
  // A repeated call changes nothing, so callers may switch the status off at the end of a run
  // without knowing whether that has been done, and the views are told once per change.
  if (m.playing == playing) return;
  TellPlaybackView(playing, macroView_);
  m.playing = playing;
  if (!playing) FillStatusBarAfterSteps();
}

// At the beginning the current view is remembered in a weak reference; at the end both the now
// current view and the remembered one are released. If a run begins in A and ends in B, both get
// MacroScriptEnd; if A has been destroyed, its reference is null and is skipped.
void qmMain::TellPlaybackView(bool begin, wxWeakRef<wxEvtHandler>& begun) {
  qmView* view = DocCmdCurrentView();
  if (begin) {
    if (view) view->MacroScriptBegin();
    begun = view;
    return;
  }
  if (view) view->MacroScriptEnd();
  // A run that moved to another document leaves the view it began in ignoring the keyboard.
  if (auto* first = dynamic_cast<qmView*>(begun.get()); first && first != view) first->MacroScriptEnd();
  begun = nullptr;
}

qmMacroFile* qmMain::GetMacroFile() { return macros_ ? macros_->store.get() : nullptr; }

// Takes ownership of the store. Passing the store already held must change nothing: resetting the
// pointer to its own object would delete it.
void qmMain::AdoptMacroFile(qmMacroFile* store) {
  qmMainMacros& m = Macros();
  if (m.store.get() != store) m.store.reset(store);
}

void qmMain::SetLastMacroIndex(int index) { Macros().lastMacroIndex = index; }

// 0 while there is no store, without creating one.
size_t qmMain::MacroCount() {
  qmMacroFile* store = GetMacroFile();
  return store ? store->GetMacroData().size() : 0;
}

size_t qmDefaultCommandServices::MacroCount() { return main ? main->MacroCount() : 0; }
void qmDefaultCommandServices::PlayMacroHotKey(int index) {
  // A hot key's macro may play without the dialog.
  if (main) main->PlayMacroAt(index, true, true);
}

void qmMain::AddFuncFR(int type, int command, int state, bool extend, const FINDSTRUCT& request) {
  qmMainMacros& m = Macros();
  // Searches made by a running playback are not recorded, even if a recording is on.
  if (!m.recording || !m.recordingMacro || m.playing) return;
  std::vector<EvtData*>& list = m.recordingMacro->commands;
  // An unlisted type is recorded as a plain find.
  const int code = type == FR_FIND_IN_FILES ? qmMacFindInFiles
                   : type == FR_REPLACE        ? qmMacReplace
                   : type == FR_REPLACE_IN_FILES ? qmMacReplInFiles
                                                 : qmMacFind;
  // The dialect goes in as a command of its own ahead of the search, so playback has set it by the
  // time the search runs. Bit 1 wins over bit 2: a regexType of 3 gives the Unix dialect, 0 the
  // Perl one.
  if (request.HasFlag(qmFindBit::Regex)) {
    const uint8_t dialect = (request.regexType & 1) ? qmMacUnixReOn : (request.regexType & 2) ? qmMacQuillmarkReOn
                                                                                             : qmMacPerlReOn;
    list.push_back(qmNewMacroCommand(dialect));
  }
  // Appends one search command and returns it for further filling. The 0x8000 flag is added when
  // the search extends the selection and the caller asks for it.
  auto record = [&](uint8_t c, bool withSelect, bool files) {
    EvtData* e = qmNewMacroCommand(c);
    e->request.flags = request.flags | (withSelect && extend ? 0x8000u : 0u);
    e->request.SetFindString(request.GetUnicodeFindString());
    if (files) {
      e->request.folders = request.folders;
      e->request.fileFilter = request.fileFilter;
    }
    e->request.startColumn = request.startColumn;
    e->request.endColumn = request.endColumn;
    e->kind = uint32_t(type), e->extend = extend, e->command = uint32_t(command), e->state = uint32_t(state);
    list.push_back(e);
    return e;
  };
  // A replace is recorded as a find followed by the replace itself. A regular expression Replace
  // thus adds three commands: dialect, find, replace.
  if (code == qmMacReplInFiles) record(qmMacFindInFiles, false, true);
  if (code == qmMacReplace) record(qmMacFind, true, false);
  EvtData* main = record(uint8_t(code), true, true);
  // The replacement text goes into the last record alone; the find before it carries just the
  // search text.
  main->request.SetReplaceString(request.GetUnicodeReplaceString());
}

namespace {

// What the definition dialog gives a recording: its name, hot key word and flag word.
struct MacroDefinition {
  wxString name;
  // 0 means no hot key.
  uint32_t hotKey = 0;
  // Bit 0x80 is set for a run without the cancel dialog, 0x40 to continue on a search string.
  uint32_t flags = 0;
  int replaceIndex = -1;  // the store's macro the recording reuses; -1 adds one
};

// Starts a recording in the store, beginning with the view's hex and column states. Without a
// definition (a quick recording) it takes the first unnamed macro or a new one at the end; with
// one, the macro the definition replaces or a new one under its name.
void StartRecording(qmMain& main, qmMainMacros& m, bool quick, const MacroDefinition* definition = nullptr) {
  if (!m.store) m.store.reset(qmMacroFile::GetInstance(3, false, nullptr, false, wxString()));
  qmMacroFile& store = *m.store;
  int slot = -1;
  if (definition) {
    slot = definition->replaceIndex;
    // An index past the end of the store falls back to adding a new macro.
    if (slot >= int(store.GetMacroData().size())) slot = -1;
  } else {
    const wxArrayString names = store.GetMacroList();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i].empty()) {
        // With the names "a", "" and "b", a quick recording reuses the macro at index 1.
        slot = int(i);
        break;
      }
  }
  Macro* macro;
  if (slot >= 0) {
    macro = store.GetMacroData()[slot];
    // The macro object and its index are kept; the old commands go, so the new ones do not follow
    // them.
    macro->DestroyCommands();
    if (definition) {
      // These are copies of the store's lists, so the changes have to be written back below.
      std::vector<uint32_t> keys = store.GetMacroHotKeys(), flags = store.GetMacroFlags();
      // The replaced macro's old key no longer starts it.
      wxKeyTab* table = wxKeyTab::ApplicationTable();
      if (table && size_t(slot) < keys.size() && keys[slot] != 0) {
        _wxKeyPress first;
        qmMacroKeyWordToPress(keys[slot], first);
        if (_wxKeyCommand* bound = table->ShortCutByKey(&first)) table->RemoveKeyCommandExact(bound);
      }
      // The size tests cover lists shorter than the macro list; a missing entry is left out rather
      // than added.
      if (size_t(slot) < keys.size()) keys[slot] = definition->hotKey;
      if (size_t(slot) < flags.size()) flags[slot] = definition->flags;
      store.SetMacroHotKeys(keys);
      store.SetMacroFlags(flags);
      // The macro keeps its own copy of both words, which must agree with the store's lists.
      macro->SetHotKey(definition->hotKey);
      macro->SetFlags(definition->flags);
    }
  } else {
    macro = new Macro();
    const std::vector<Macro*> data = store.GetMacroData();
    // One more than the last macro's tag: after tags 0, 1 and 4 the new one is 5, and an empty
    // store starts at 0.
    macro->tag = data.empty() ? 0 : data.back()->tag + 1;
    if (definition) {
      macro->SetHotKey(definition->hotKey);
      macro->SetFlags(definition->flags);
      store.AppendMacro(macro, definition->name, definition->hotKey, 0, definition->flags);
    } else {
      store.AppendMacro(macro, wxString(), 0, 0, 0);
    }
  }
  qmView* view = CurrentView(main);
  // Recording the starting modes first makes playback begin in the same ones. Without a view both
  // are recorded as off.
  macro->commands.push_back(qmNewMacroCommand(view && view->IsHexMode() ? qmMacHexOn : qmMacHexOff));
  macro->commands.push_back(qmNewMacroCommand(view && view->IsColumnMode() ? qmMacColumnModeOn : qmMacColumnModeOff));
  // The recorder is switched on last, once the macro is in the store and has its opening commands.
  m.recordingMacro = macro;
  m.recording = true;
  m.quick = quick;
  m.notSaved = true;
}

// An empty result means the user cancelled.
wxString ChooseMacroFile(wxWindow* parent, bool save, const wxString& title, const wxString& folder) {
  if (save) {
    wxFileDialog dialog(parent, title, folder, wxString(), "*.mac", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
  }
  wxFileDialog dialog(parent, title, folder, wxString(), wxGetTranslation("All files|*|Macro files|*.mac"),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  // Filter indexes count from 0, so 1 preselects the macro files.
  dialog.SetFilterIndex(1);
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// The store's questions go to the user over the main window.
void ConnectStore(qmMain& main) {
  // The hooks belong to the whole program and are set once. They capture nothing and ask for the
  // top window at the time of each question, so they do not depend on the window that first set
  // them.
  static bool connected = false;
  if (connected) return;
  connected = true;
  qmMacroFile::SetMessageHook([](const wxString& text, const wxString& caption, long style) {
    return qmMessageBox(text, caption, style, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  });
  qmMacroFile::SetChooserHook([](bool save, const wxString& title, const wxString& folder) {
    return ChooseMacroFile(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, save, title, folder);
  });
  (void)main;
}

}  // namespace

void qmMain::OnMacroRecord(wxCommandEvent&) {
  ConnectStore(*this);
  qmMainMacros& m = Macros();
  if (!m.store) m.store.reset(qmMacroFile::GetInstance(3, false, nullptr, false, wxString()));
  MacroDefinition definition;
  {
    AddNewMacro dialog(this, 10880, wxGetTranslation("Macro Definition"), wxDefaultPosition, wxSize(400, 300),
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxRESIZE_BORDER);
    // The dialog works on the store, which is why one is created above even if nothing has been
    // recorded yet.
    dialog.SetMacroFileObj(m.store.get());
    if (dialog.ShowModal() != wxID_OK) {
      ActivateCurrentView();
      return;
    }
    definition.name = dialog.GetMacName();
    wxString key = dialog.GetHotKey();
    // Spaces are dropped before parsing, so "Ctrl + M" is read as "Ctrl+M". A text that does not
    // parse leaves the hot key word 0.
    key.Replace(" ", wxString());
    _wxKeyPress press;
    bool alt = false, control = false, shift = false, command = false;
    int code = 0;
    if (wxStringToKey(key.wc_str(), alt, control, shift, command, code)) {
      press.alt = alt, press.control = control, press.shift = shift, press.command = command, press.key = code;
      definition.hotKey = qmMacroKeyPressToWord(press);
    }
    // The flag has the opposite sense of the dialog's option: it is set when the cancel dialog is
    // not wanted.
    if (!dialog.ShowCancelDlg()) definition.flags |= 0x80;
    if (dialog.ContinueOnSearchStr()) definition.flags |= 0x40;
    if (dialog.ReplaceExisting()) definition.replaceIndex = dialog.GetReplaceIndex();
  }
  StartRecording(*this, m, false, &definition);
  ActivateCurrentView();
}

void qmMain::OnMacroStopRecord(wxCommandEvent&) {
  qmMainMacros& m = Macros();
  // Ending a recording just lets go of the macro, which has been in the store since the start.
  m.recording = false;
  m.quick = false;
  m.recordingMacro = nullptr;
  // The hot keys must be in the key table before the accelerators are rebuilt from it below.
  if (m.store) m.store->LoadHotKeys(wxKeyTab::ApplicationTable());
  UpdateMacroList();
  // The window's keys then include the new macro's hot key.
  InitAcceleratorTable();
  ActivateCurrentView();
}

void qmMain::OnQuickRecord(wxCommandEvent&) {
  qmMainMacros& m = Macros();
  // The command is a switch: during a quick recording it ends it, otherwise it starts one.
  if (m.quick) {
    m.quick = false;
    m.recording = false;
    m.recordingMacro = nullptr;
  } else {
    ConnectStore(*this);
    StartRecording(*this, m, true);
  }
  ActivateCurrentView();
}

void qmMain::ExecuteMacroRequest(int request, EvtData& record) {
  // An executor lives for one request, so the time of the last Escape look is kept in the window's
  // state; otherwise the keyboard would be asked at every step.
  MainMacroExecutor executor(*this, MacThread::abort_, Macros().escapeLookedAt);
  executor.Execute(request, record);
}

void qmMain::RunMacroDialog(const std::vector<Macro*>& list, const std::vector<uint32_t>& flags, bool toEnd,
                            bool allowHidden, bool noParent) {
  // One run at a time; a second request is dropped.
  if (activeMacroDialog_) return;
  const long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
  // Made on the heap because a hidden run goes on after this function has returned.
  auto* dialog = new CancelMAC(noParent ? nullptr : this, CancelMAC::kDialogId, wxGetTranslation("Cancel Operation"),
                               wxDefaultPosition, wxSize(420, 300), style);
  // The status goes on before the run starts, so the current view is in its playback state from
  // the first step.
  SetMacroStatus(true);
  dialog->SetMacroList(list);
  if (toEnd)
    dialog->playToEnd = true;
  else
    dialog->SetMacroFlags(flags);
  activeMacroDialog_ = dialog;
  if (allowHidden && dialog->IsNoCancel()) {
    // The dialog goes by itself when the run has ended.
    dialog->RunHidden();
    return;
  }
  dialog->ShowModal();
  // Destroyed at once rather than when the program is next idle: the window's macro status is
  // off when this returns.
  delete dialog;
}

void qmMain::PlayMacroAt(int index, bool allowHidden, bool noParent) {
  qmMainMacros& m = Macros();
  // A macro's hot key pressed during a run is ignored here.
  if (!m.store || m.playing || activeMacroDialog_) return;
  const std::vector<Macro*> data = m.store->GetMacroData();
  if (index < 0 || size_t(index) >= data.size()) return;
  m.lastMacroIndex = index;
  const std::vector<uint32_t> words = m.store->GetMacroFlags();
  // A macro without an entry in the flag list plays with no flags set.
  const uint32_t flag = size_t(index) < words.size() ? words[index] : 0;
  RunMacroDialog({data[index]}, {flag}, false, allowHidden, noParent);
  // After a hidden start the run may still be going on, and then the view is left alone.
  if (!activeMacroDialog_) ActivateCurrentView();
}

void qmMain::OnMacroPlay(wxCommandEvent&) {
  qmMainMacros& m = Macros();
  if (m.playing || activeMacroDialog_) return;
  if (m.store && !m.store->GetMacroData().empty()) {
    const int count = int(m.store->GetMacroData().size());
    // With three macros, a remembered 1 plays index 1, while -1 or a stale 5 plays index 2, the
    // last.
    const int index = m.lastMacroIndex >= 0 && m.lastMacroIndex < count ? m.lastMacroIndex : count - 1;
    // PlayMacroAt overwrites the remembered index. Putting it back keeps "none chosen" as it was,
    // so that Play goes on meaning the newest macro after another one is recorded.
    const int remembered = m.lastMacroIndex;
    PlayMacroAt(index);
    m.lastMacroIndex = remembered;
  }
  SetMacroStatus(false);
  ActivateCurrentView();
}

void qmMain::OnMacroPlayAny(wxCommandEvent&) {
  qmMainMacros& m = Macros();
  if (m.playing || m.recording || activeMacroDialog_) return;
  int index = -1;
  int64_t times = 0;
  bool toEnd = false;
  {
    MacroPlayAny dialog(this, 10775, wxGetTranslation("Macro Play"), wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    dialog.preselectIndex = m.lastMacroIndex;
    dialog.SetMacroFileObj(m.store.get());
    // Cancelling, or confirming with no macro selected, leaves the remembered macro unchanged.
    if (dialog.ShowModal() != wxID_OK || dialog.GetSelectedMacro() == -1) {
      ActivateCurrentView();
      return;
    }
    index = dialog.GetSelectedMacro();
    times = dialog.GetNumOfTimes();
    toEnd = dialog.PlayToEnd();
  }
  m.lastMacroIndex = index;
  const std::vector<Macro*> data = m.store ? m.store->GetMacroData() : std::vector<Macro*>();
  if (index < 0 || size_t(index) >= data.size()) return;
  // The chosen macro once per repetition; in the play-to-end mode the run dialog plays each
  // repetition again until the view reaches the end of its file (or the caret stops moving).
  // A count of 0 or less plays nothing: the dialog then waits for the user's Cancel.
  std::vector<Macro*> list;
  // The list repeats one pointer: 3 times gives three entries for the same macro, not three
  // copies.
  for (int64_t i = 0; i < times; ++i) list.push_back(data[index]);
  SetMacroEndOfFile(toEnd);
  RunMacroDialog(list, {}, toEnd, true);
  SetMacroEndOfFile(false);
  SetMacroStatus(false);
  ActivateCurrentView();
}

// True means the caller may go on and drop the macros: nothing was unsaved, the user declined to
// save, or the save succeeded. Cancel and a failed save both give false.
bool qmMain::PromptMacroSave() {
  qmMainMacros& m = Macros();
  if (!m.notSaved) return true;
  const int answer = qmMessageBox(wxGetTranslation("Macros have changed and not been saved. Do you wish to Save Macros first?"),
                                  wxGetTranslation("Macros Not Saved"), wxYES_NO | wxCANCEL, this);
  if (answer == wxCANCEL) return false;
  if (answer == wxNO) return true;
  if (!m.store || !m.store->MacroSave()) return false;
  m.notSaved = false;
  return true;
}

void qmMain::OnMacroLoad(wxCommandEvent&) {
  ConnectStore(*this);
  qmMainMacros& m = Macros();
  if (!PromptMacroSave() || m.recording) {
    ActivateCurrentView();
    return;
  }
  // The file is read into a second store, and the current one is given up only after the load has
  // succeeded.
  std::unique_ptr<qmMacroFile> store(qmMacroFile::GetInstance(0, false, nullptr, false, wxString()));
  // A file that does not read leaves the macros as they were.
  if (store && store->MacroLoad(store->GetMacroFile(), false, false, false)) {
    if (m.store) m.store->DeleteAllMacros();
    m.store = std::move(store);
    // The old index would point at an unrelated macro in the new store.
    m.lastMacroIndex = -1;
    m.notSaved = false;
    m.store->LoadHotKeys(wxKeyTab::ApplicationTable());
    UpdateMacroList();
    InitAcceleratorTable();
  }
  ActivateCurrentView();
}

void qmMain::OnMacroLoadAppend(wxCommandEvent&) {
  ConnectStore(*this);
  qmMainMacros& m = Macros();
  if (m.recording) return;
  if (!m.store) m.store.reset(qmMacroFile::GetInstance(3, false, nullptr, false, wxString()));
  // The path is put aside and blanked so that an empty path afterwards shows that no file was
  // chosen.
  const wxString before = m.store->GetMacroFile();
  m.store->SetMacroFile(wxString());
  // The store comes back with the chosen file's path, or unchanged.
  qmMacroFile* same = qmMacroFile::GetInstance(0, false, m.store.get(), false, wxString());
  const wxString path = same ? same->GetMacroFile() : wxString();
  // If no file was chosen or it did not load, the store gets its former path back, and a later
  // save does not lose its target.
  if (path.empty() || !m.store->MacroLoad(path, false, false, true)) m.store->SetMacroFile(before);
  UpdateMacroList();
  ActivateCurrentView();
}

void qmMain::OnMacroSave(wxCommandEvent&) {
  ConnectStore(*this);
  qmMainMacros& m = Macros();
  // A failed or cancelled save keeps the macros marked as unsaved, so the prompt still appears.
  if (m.store && m.store->MacroSave()) m.notSaved = false;
  ActivateCurrentView();
}

void qmMain::OnDeleteAllMacros(wxCommandEvent&) {
  qmMainMacros& m = Macros();
  // The recorder is still writing into a macro of this store.
  if (m.recording) return;
  if (m.store) {
    m.store->DeleteAllMacros();
    // Later commands find no store and create a new one when they need it.
    m.store.reset();
  }
  m.lastMacroIndex = -1;
  UpdateMacroList();
  ActivateCurrentView();
}

void qmMain::OnShowPostRecodMacroOptions(wxCommandEvent& event) {
  // The menu's check mark is stored as 1 or 0; without a configuration the choice is dropped.
  if (qmConfig* c = qmConfig::Instance()) c->showPostMacroRecordOption = event.IsChecked() ? 1 : 0;
}

void qmMain::OnMacroWarnNotSave(wxCommandEvent& event) {
  if (qmConfig* c = qmConfig::Instance()) c->warnOnExitMacro = event.IsChecked() ? 1 : 0;
}
