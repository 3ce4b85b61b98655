#include "macthread.h"

#include <cwctype>

#include "EvtData.h"
#include "qmFindReplace.h"

namespace R = qmMacroRequest;

namespace {

struct PlainRow {
  uint8_t code;
  int request;
};

// Commands that post one request without fields of their own.
const PlainRow kPlain[] = {
    {1, R::TabsToSpaces}, {2, R::SpacesToTabs}, {3, R::SpacesToTabsAll}, {12, R::MatchBrace},
    {24, R::TrimTrailingSpaces}, {41, R::SelectAll}, {49, R::DeleteToEOL}, {50, R::DeleteToSOL},
    {65, R::SelectToTop}, {66, R::SetBookmark}, {69, R::JumpToBottom}, {72, R::JumpToTop},
    {74, R::ReturnToWrap}, {76, R::SelectOn}, {78, R::SelectOff}, {79, R::Copy}, {80, R::Paste},
    {81, R::NewFile}, {83, R::Cut}, {84, R::TimeDate}, {87, R::Upper}, {88, R::Caps}, {90, R::SelectToBottom},
    {104, R::HexOn}, {107, R::SelectWord}, {110, R::NextWindow}, {111, R::HexOff}, {112, R::PrevWindow},
    {119, R::Lower}, {120, R::InvertCase}, {132, R::CopyAppend}, {133, R::CutAppend}, {136, R::ViewHide},
    {137, R::ClearClipboard}, {138, R::ColLeftJustify}, {139, R::ColCenterJustify},
    {140, R::ColRightJustify}, {144, R::SelectLine}, {145, R::CopyFilePath}, {146, R::SaveAll},
    {160, R::PrevDoc}, {161, R::NextDoc}, {162, R::DuplicateLine}, {163, R::InsertLine},
    {172, R::CollapseAll}, {173, R::ExpandAll}, {174, R::ReindentFile}, {176, R::MoveLineUp},
    {177, R::MoveLineDown}, {180, R::CloseAllFiles}, {216, R::NextParagraph}, {217, R::PrevParagraph},
    {218, R::DeleteWordRight}, {219, R::DeleteWordLeft}, {220, R::EncodeBase64}, {221, R::DecodeBase64},
    {222, R::IsReadOnly}, {223, R::ReadOnlyOn}, {224, R::ReadOnlyOff}, {228, R::CommentAdd},
    {229, R::CommentRemove}, {230, R::DelAllBookmarkLines}, {231, R::AddBlockComment},
    {232, R::RemoveBlockComment},
};

bool OpensCondition(int code) {
  switch (code) {
    case 4: case 5: case 14: case 15: case 16: case 20: case 142: case 143: case 147: case 148: case 149:
    case 154: case 155: return true;
    default: return false;
  }
}

// The decimal number of a text (optional sign, digits only), or its first character.
uint32_t NumberOrFirstChar(const wxString& s) {
  if (s.empty()) return 0;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  bool digits = i < s.size();
  for (size_t k = i; k < s.size(); ++k)
    if (!std::iswdigit(wchar_t(s[k]))) digits = false;
  if (!digits) return uint32_t(wchar_t(s[0]));
  long long v = 0;
  s.ToLongLong(&v);
  return uint32_t(v);
}

}  // namespace

int qmMacroPlainRequest(int code) {
  if (code >= 192 && code <= 215) return R::StartOfLine + (code - 192);
  for (const PlainRow& row : kPlain)
    if (row.code == code) return row.request;
  return -1;
}

int qmMacroCodeOfPlainRequest(int request) {
  if (request >= R::StartOfLine && request <= R::ResetBookmark) return 192 + (request - R::StartOfLine);
  for (const PlainRow& row : kPlain)
    if (row.request == request) return row.code;
  return 0;
}

qmMacroPlayback::qmMacroPlayback(qmMacroExecutor& executor, std::vector<Macro*> macroList,
                                 const std::atomic<bool>* abort)
    : executor_(executor), ownList_(std::move(macroList)), macroList_(&ownList_), abort_(abort) {}

qmMacroPlayback::qmMacroPlayback(qmMacroExecutor& executor, const std::vector<Macro*>* macroList,
                                 const std::atomic<bool>* abort)
    : executor_(executor), macroList_(macroList ? macroList : &ownList_), abort_(abort) {}

int qmMacroPlayback::EndifIndex(const std::vector<EvtData*>& commands, int index) {
  int i = index + 1;
  int depth = 0;
  const int count = int(commands.size());
  if (i >= count) return i;
  for (;;) {
    const int code = commands[i]->byteArg;
    if (OpensCondition(code))
      ++depth;
    else if (code == qmMacEndIf)
      --depth;
    else if (code == qmMacElse && depth == 0)
      --depth;
    ++i;
    if (depth < 0) return i;
    if (code == 0 || i >= count) return i;
  }
}

bool qmMacroPlayback::Post(int request, const EvtData& command, void (*fill)(EvtData&, const EvtData&)) {
  EvtData r(nullptr, nullptr);
  if (fill) fill(r, command);
  executor_.Execute(request, r);
  return r.result;
}

bool qmMacroPlayback::Condition(const EvtData& c) {
  switch (c.byteArg) {
    case qmMacIfFound: return found;
    case qmMacIfNotFound: return !found;
    case qmMacIfSel: return Post(R::IfSel, c, nullptr);
    case qmMacIfEof: return Post(R::IsEOF, c, nullptr);
    case qmMacIfCharIs:
      return Post(R::IsChar, c, [](EvtData& r, const EvtData& c) {
        r.textC = c.textC;
        r.textA = c.textA;
        r.intArg = 0;
      });
    case qmMacIfColNum: return Post(R::IsColNum, c, [](EvtData& r, const EvtData& c) { r.intArg = c.intArg; });
    case qmMacIfColNumGt: return Post(R::IsColNumGt, c, [](EvtData& r, const EvtData& c) { r.intArg = c.intArg; });
    case qmMacIfExtIs: return Post(R::IsExt, c, [](EvtData& r, const EvtData& c) { r.textA = c.textA; });
    case qmMacIfNameIs: return Post(R::IsName, c, [](EvtData& r, const EvtData& c) { r.textA = c.textA; });
    case qmMacIfCharGt:
      return Post(R::IsCharGt, c, [](EvtData& r, const EvtData& c) {
        r.intArg = NumberOrFirstChar(c.textC);
        r.textA = c.textA;
      });
    default: return false;
  }
}

void qmMacroPlayback::Find(const EvtData& c) {
  EvtData r(nullptr, nullptr);
  r.request.flags = c.request.flags;
  r.request.SetFindString(c.request.GetUnicodeFindString());
  r.request.SetReplaceString(c.request.GetUnicodeReplaceString());
  r.request.startColumn = c.request.startColumn;
  r.request.endColumn = c.request.endColumn;
  r.request.regexType = regexType;
  const uint64_t f = c.request.flags;
  r.state = FR_STATE_SCRIPT;
  switch (c.byteArg) {
    case qmMacFind:
      r.kind = FR_FIND;
      r.command = (f & 0x20000) ? FR_CMD_FIND_PREVIOUS : FR_CMD_FIND_NEXT;
      r.extend = (f & 0x8000) != 0;
      break;
    case qmMacReplace:
      r.kind = FR_REPLACE;
      r.command = (f & 0x200000) ? FR_CMD_REPLACE_ALL : FR_CMD_REPLACE;
      r.extend = (f & 0x8000) != 0;
      break;
    case qmMacFindInFiles:
    case qmMacReplInFiles:
      r.request.folders = c.request.folders;
      r.request.fileFilter = c.request.fileFilter;
      r.kind = c.byteArg == qmMacFindInFiles ? FR_FIND_IN_FILES : FR_REPLACE_IN_FILES;
      r.command = c.byteArg == qmMacFindInFiles ? FR_CMD_IN_FILES : FR_CMD_REPLACE_ALL;
      break;
    default: return;
  }
  executor_.Execute(R::kFindRequest, r);
  found = r.result;
}

void qmMacroPlayback::Run(const EvtData& c) {
  switch (c.byteArg) {
    case qmMacText:
      if (c.intArg != 0 || c.textC.empty()) {
        Post(R::InsertChar, c, [](EvtData& r, const EvtData& c) { r.intArg = c.intArg; });
      } else {
        for (wxUniChar ch : c.textC) {
          if (Aborted()) return;
          EvtData r(nullptr, nullptr);
          r.intArg = uint32_t(ch.GetValue());
          executor_.Execute(R::InsertChar, r);
        }
      }
      return;
    case qmMacSave:
      if (c.textA.empty())
        Post(R::SaveFile, c, nullptr);
      else
        Post(R::SaveFileAs, c, [](EvtData& r, const EvtData& c) { r.textA = c.textA; });
      return;
    case 7: Post(R::ColInsert, c, [](EvtData& r, const EvtData& c) { r.textC = c.textC; }); return;
    case 8:
      Post(R::ColInsertNum, c, [](EvtData& r, const EvtData& c) {
        r.intArg = c.intArg;
        r.posArg = c.posArg;
        r.number = c.number;
      });
      return;
    case 9: Post(R::ColDelete, c, [](EvtData& r, const EvtData& c) { r.number = int32_t(c.intArg); }); return;
    case 10: Post(R::ColCut, c, [](EvtData& r, const EvtData& c) { r.number = int32_t(c.intArg); }); return;
    case 11: Post(R::RunTool, c, [](EvtData& r, const EvtData& c) { r.textC = c.textC; }); return;
    case 13: Post(R::PrevBookmark, c, [](EvtData& r, const EvtData&) { r.result = false; }); return;
    case 129: Post(R::PrevBookmark, c, [](EvtData& r, const EvtData&) { r.result = true; }); return;
    case 25:
    case 33:
      Post(R::GetString, c, [](EvtData& r, const EvtData& c) {
        r.textC = c.textC;
        r.number = 0;
        r.result = c.byteArg == 25;
      });
      return;
    case 48: Post(R::Delete, c, [](EvtData& r, const EvtData& c) { r.intArg = c.intArg; }); return;
    case 97: Post(R::DeleteLine, c, [](EvtData& r, const EvtData& c) { r.intArg = c.intArg; }); return;
    case 68: Post(R::WrapToReturn, c, [](EvtData& r, const EvtData& c) { r.posArg = c.posArg; }); return;
    case 71: Post(R::GotoBookmark, c, [](EvtData& r, const EvtData& c) { r.posArg = c.posArg; }); return;
    case 128:
      Post(R::GotoBookmark, c, [](EvtData& r, const EvtData& c) {
        r.posArg = c.posArg;
        r.result = true;
      });
      return;
    case 73: Post(R::InsertOvrMode, c, [](EvtData& r, const EvtData&) { r.result = true; }); return;
    case 86: Post(R::InsertOvrMode, c, [](EvtData& r, const EvtData&) { r.result = false; }); return;
    case 75:
    case 85:
      Post(R::InsertKeys, c, [](EvtData& r, const EvtData& c) {
        r.intArg = c.intArg;
        r.textC = c.textC;
        r.flagA = c.flagA;
        r.flagB = c.flagB;
      });
      return;
    case 99: Post(R::CloseFile, c, [](EvtData& r, const EvtData& c) { r.number = c.number; }); return;
    case 102: Post(R::OpenFile, c, [](EvtData& r, const EvtData& c) { r.textC = c.textA; }); return;
    case 103:
    case 130:
      Post(R::Goto, c, [](EvtData& r, const EvtData& c) {
        r.intArg = c.intArg;
        r.posArg = c.posArg;
        r.number = c.number;
        r.result = c.byteArg == 130;
      });
      return;
    case 105:
      Post(R::HexInsertDelete, c, [](EvtData& r, const EvtData& c) {
        r.result = c.result;
        r.number = int32_t(c.intArg);
      });
      return;
    case 108: Post(R::ColModeOnOff, c, [](EvtData& r, const EvtData&) { r.result = true; }); return;
    case 109: Post(R::ColModeOnOff, c, [](EvtData& r, const EvtData&) { r.result = false; }); return;
    case 116: Post(R::InsertTemplate, c, [](EvtData& r, const EvtData& c) { r.number = c.number; }); return;
    case 131: Post(R::SetClipboard, c, [](EvtData& r, const EvtData& c) { r.number = c.number; }); return;
    default: break;
  }
  const int request = qmMacroPlainRequest(c.byteArg);
  if (request >= 0) Post(request, c, nullptr);
}

void qmMacroPlayback::PlayMacro(const Macro* macro) {
  if (!macro || macro->commands.empty()) return;
  const std::vector<EvtData*>& cmds = macro->commands;
  const int count = int(cmds.size());
  int loopCount = 0, loopStart = -1;
  for (int index = 0; index < count; ++index) {
    if (Aborted()) return;
    const EvtData& c = *cmds[index];
    switch (c.byteArg) {
      case qmMacIfFound: case qmMacIfNotFound: case qmMacIfSel: case qmMacIfEof: case qmMacIfCharIs:
      case qmMacIfColNum: case qmMacIfExtIs: case qmMacIfNameIs: case qmMacIfColNumGt: case qmMacIfCharGt:
        if (!Condition(c)) index = EndifIndex(cmds, index) - 1;
        break;
      case qmMacElse: index = EndifIndex(cmds, index) - 1; break;
      case qmMacEndIf: break;
      case qmMacLoop: {
        const int32_t n = int32_t(c.intArg);
        if (n > 0) {
          loopCount = n;
        } else if (n == 0 || n == -2) {
          bool exits = false;
          for (int k = index + 1; k < count && cmds[k]->byteArg != qmMacEndLoop; ++k)
            if (cmds[k]->byteArg == qmMacExitMacro || cmds[k]->byteArg == qmMacExitLoop) exits = true;
          loopCount = exits ? -2 : 1;
        } else {
          loopCount = 1;
        }
        loopStart = index;
        break;
      }
      case qmMacEndLoop:
        if (loopCount == -2) {
          index = loopStart;
        } else if (loopCount > 1) {
          --loopCount;
          index = loopStart;
        } else {
          loopCount = 0;
        }
        break;
      case qmMacExitLoop: {
        int k = index + 1;
        while (k < count && cmds[k]->byteArg != qmMacEndLoop && cmds[k]->byteArg != 0) ++k;
        if (k >= count) return;
        index = k;
        break;
      }
      case qmMacExitMacro: return;
      case qmMacPlayMacro: {
        const int32_t wanted = int32_t(uint32_t(c.posArg));
        const int32_t times = int32_t(c.intArg);
        if (times <= 0 || depth_ >= kMaxNesting) break;
        const Macro* target = nullptr;
        for (const Macro* m : *macroList_)
          if (m && m->tag == wanted) {
            target = m;
            break;
          }
        if (!target) break;
        ++depth_;
        for (int t = 0; t < times && !Aborted(); ++t) PlayMacro(target);
        --depth_;
        break;
      }
      case qmMacPerlReOn: regexType = 0; break;
      case qmMacUnixReOn: regexType = 1; break;
      case qmMacQuillmarkReOn: regexType = 2; break;
      case qmMacFind: case qmMacReplace: case qmMacFindInFiles: case qmMacReplInFiles: Find(c); break;
      default: Run(c); break;
    }
  }
}
