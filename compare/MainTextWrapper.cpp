// The result facade of a text compare session.
#include "MainTextWrapper.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Diff.h"
#include "TextFile.h"
#include "twCompareSession.h"
#include "twxResult.h"

// Passes the calls of the session and its views on to one CText3ModeResultWrapper, which
// CreateWrapper makes and DeleteWrapper drops. Model() is null without a session, before
// CreateWrapper and in large mode, so the forwarding methods test it and answer 0, -1, null or
// nothing. The steps build on each other: CreateWrapper, the loading of the sides, Compare to fill
// a block list, then Init to turn that list into display rows. Queries by row find rows after that
// last step.
int CMainTextWrapper::CreateWrapper(int threeWay, int largeMode) {
  if (!m_pSession) return 0;
  m_bLargeMode = largeMode;
  m_nStatus = 0;
  m_pModel.reset(new CText3ModeResultWrapper(m_pSession, threeWay));
  return 1;
}

// Entries and texts handed out by the queries point into the model's tables, so callers must let
// go of them before this.
void CMainTextWrapper::DeleteWrapper() {
  if (!m_pSession) return;
  m_nStatus = 0;
  m_pModel.reset();
}

// A side the session reports as 0 stays 0 whatever was asked, because the first two values are
// masked; the third goes through as given.
void CMainTextWrapper::SetFST(int first, int second, int third) {
  if (!Model()) return;
  Model()->SetFST(first & m_pSession->GetSidePresent(1), second & m_pSession->GetSidePresent(2),
                  third);
}

int CMainTextWrapper::Init(twxResult* list12, twxResult* list23, CTextFile* f1, CTextFile* f2,
                           CTextFile* f3) {
  if (!Model()) return 0;
  m_nStatus = 0;
  Model()->Init(list12, list23, f1, f2, f3);
  // The model's own result is 0 both for identical files and for sides without lines, so the
  // has-lines value is kept for GetInited instead.
  m_nStatus = Model()->GetHasLines();
  return m_nStatus;
}

int CMainTextWrapper::Compare(uint8_t sideA, uint8_t sideB, twxResult* list, int* error, int) {
  if (!m_pSession) return 0;
  CText3ModeResultWrapper* m = Model();
  const int countA = m ? m->GetRealCount(sideA) : 0;
  const int countB = m ? m->GetRealCount(sideB) : 0;
  const twLineTable* tableA = m ? m->GetTable(sideA) : nullptr;
  const twLineTable* tableB = m ? m->GetTable(sideB) : nullptr;
  // Without a model both counts are 0, so large mode leaves here too. *error is written further
  // down when the diff itself fails; a caller that reads it after a 0 must set it beforehand.
  if (!countA || !countB || !tableA || !tableB || tableA->Empty() || tableB->Empty()) return 0;
  // While a side is being reloaded the diff is skipped: the result is 1 and `list` stays as the
  // caller passed it.
  if (m_pSession->GetReloadSide() == -1 && !m_bLargeMode) {
#if defined(__GLIBC__)
    // What the loading freed (its read room, the format detection's head) goes back to the
    // system before the compare's tables are made beside the loaded sides.
    malloc_trim(0);
#endif
    int r;
    {
      // The braces end the diff's life before the second trim; with the diff still alive its
      // tables could not go back to the system. The code in r is all that outlives it.
      CDiff diff(m_pSession, this);
      diff.SetSides(tableA, countA, tableB, countB);
      diff.SetResult(list);
      r = diff.TestFiles(sideA, sideB);
    }
#if defined(__GLIBC__)
    // The compare's working tables were freed in pieces the allocator keeps at hand; they go
    // back to the system before the display tables are built from the result.
    malloc_trim(0);
#endif
    if (r != twDIFF_OK) {
      if (error) *error = r;
      return 0;
    }
  }
  return 1;
}

int CMainTextWrapper::UTF8_Convertor(int slot, CTextFile* file, int spare) {
  return Model() ? Model()->UTF8_Convertor(slot, file, spare) : -1;
}

int CMainTextWrapper::FromUTF8_Convertor(CTextFile* file, const wxString& path, int formatCode) {
  if (!Model() || !file || path.empty()) return 0;
  return Model()->FromUTF8_Convertor(file, path, formatCode, -1);
}

twCompareSession* CMainTextWrapper::ResetConvertToUTF8(int slot) {
  if (Model()) Model()->ResetConvertToUTF8(slot);
  return m_pSession;
}

void CMainTextWrapper::SaveAndValidateChanges(int slot) {
  if (Model()) Model()->SaveAndValidateChanges(slot);
}

void CMainTextWrapper::UpdateRealLineCount(int slot) {
  if (Model()) Model()->UpdateRealLineCount(slot);
}

void CMainTextWrapper::CloneData(int from, int to, int copyTexts,
                                 std::vector<std::string>* list, int) {
  if (Model()) Model()->CloneData(from, to, copyTexts, list);
}

void CMainTextWrapper::CloseFileData(int slot, int dropTable) {
  if (Model()) Model()->CloseFileData(slot, dropTable);
}

void CMainTextWrapper::CloseAllFileData() {
  // With dropTable 0 the entries and their texts stay in the tables while counts, rows and maps
  // are cleared; UpdateRealLineCount can count the kept lines again.
  for (int slot = 0; slot < 4; ++slot) CloseFileData(slot, 0);
}

void CMainTextWrapper::CountLineData(int slot, int64_t& count) const {
  // The model adds to count instead of setting it, so one counter can sum several slots and the
  // caller supplies the start value.
  if (Model()) Model()->CountLineData(slot, count);
}

const twLineTable* CMainTextWrapper::GetLineTableNew(int slot, int) const {
  return Model() ? Model()->GetTable(slot) : nullptr;
}

LineTableItem* CMainTextWrapper::GetLineData(int slot, int64_t line, int byReal, int spare,
                                             int*, int64_t* realLine, int* isLast) {
  if (!Model()) return nullptr;
  return Model()->GetLineDataOnly(slot, line, byReal, spare, nullptr, realLine, isLast);
}

LineTableItem* CMainTextWrapper::GetLineDataOnly(int slot, int64_t line, int byReal, int spare) {
  if (!Model()) return nullptr;
  return Model()->GetLineDataOnly(slot, line, byReal, spare, nullptr, nullptr, nullptr);
}

LineTableItem* CMainTextWrapper::GetLineDataUsingIndex(int slot, int64_t realLine) {
  return Model() ? Model()->GetLineDataUsingIndex(slot, realLine) : nullptr;
}

namespace {
// The text a line shows and its length: its edited text once edited, else its own.
const char* ShownText(const LineTableItem& e, uint64_t& length) {
  // Flag twLINE_OWN_TEXT is not looked at here, unlike in twLineTextOf: an edited line gives its
  // edited text even with that flag set.
  if (const EditedData* edited = (e.flags & twLINE_EDITED) ? twEditedOf(e) : nullptr) {
    length = edited->length;
    return edited->text;
  }
  length = e.length;
  return e.Text();
}
}  // namespace

const char* CMainTextWrapper::GetLine(int slot, int64_t line, int byReal, int) {
  if (!Model() || line == 0) return nullptr;
  LineTableItem* e = GetLineDataOnly(slot, line, byReal);
  if (!e) return nullptr;
  uint64_t length = 0;
  return ShownText(*e, length);
}

// The length of the text that GetLine gives.
int64_t CMainTextWrapper::GetLength(int slot, int64_t line, int byReal) {
  if (!Model() || line <= 0) return 0;
  LineTableItem* e = GetLineDataOnly(slot, line, byReal);
  if (!e) return 0;
  uint64_t length = 0;
  ShownText(*e, length);
  return static_cast<int64_t>(length);
}

int64_t CMainTextWrapper::GetTabCount(int slot, int64_t line, int byReal) {
  if (!Model() || line <= 0) return -1;
  LineTableItem* e = GetLineDataOnly(slot, line, byReal);
  // -1 tells a missing line or a filler row from a line that has 0 tabs.
  return e ? static_cast<int64_t>(e->tabs) : -1;
}

int CMainTextWrapper::GetDiff(int slot, int64_t line, int byReal, int) {
  if (!Model()) return 0;
  int type = 0;
  // Read by row, the type comes from the row itself, so a filler row that shows no line still has
  // one; read by real number it is the type kept in the entry.
  Model()->GetLineDataOnly(slot, line, byReal, 0, &type, nullptr, nullptr);
  return type;
}

char CMainTextWrapper::GetSymb(int slot, int64_t line, int byReal) {
  if (!Model()) return 0;
  LineTableItem* e = GetLineDataOnly(slot, line, byReal);
  return e ? e->letter : 0;
}

int64_t CMainTextWrapper::GetResultNumber(int slot, int64_t line, int byReal, int) {
  if (!Model()) return 0;
  int64_t real = 0;
  LineTableItem* e = Model()->GetLineDataOnly(slot, line, byReal, 0, nullptr, &real, nullptr);
  // Places are kept under the file's line number, not the row, hence the detour through `real`. A
  // filler row has no entry and gives 0.
  return e ? static_cast<int64_t>(Model()->GetLinePlace(slot, real).block) : 0;
}

int64_t CMainTextWrapper::GetVirtualLineNum(int slot, int64_t realLine, int, int) {
  if (!Model()) return 0;
  LineTableItem* e = Model()->GetLineDataUsingIndex(slot, realLine);
  return e ? static_cast<int64_t>(Model()->GetLinePlace(slot, realLine).row) : 0;
}

int64_t CMainTextWrapper::GetRealLineNum(int slot, int64_t v) const {
  if (!Model() || v < 0) return 0;
  return Model()->GetRealLineNum(slot, v);
}

int64_t CMainTextWrapper::GetMatchNumByVirtLineNum(int slot, int64_t v) const {
  if (!Model() || !m_pSession->GetIgnoreOptions()) return 0;
  return Model()->GetMatchNumByVirtLineNum(slot, v);
}

int64_t CMainTextWrapper::GetDiffAndFakeNumByVirtLineNum(int slot, int64_t v) const {
  if (!Model() || !m_pSession->GetIgnoreOptions()) return 0;
  return Model()->GetDiffAndFakeNumByVirtLineNum(slot, v);
}

int64_t CMainTextWrapper::GetVirtLineNumByMatchNum(int slot, int64_t n) const {
  return Model() ? Model()->GetVirtLineNumByMatchNum(slot, n) : 0;
}

int64_t CMainTextWrapper::GetVirtLineNumByDiffAndFakeNum(int slot, int64_t n) const {
  return Model() ? Model()->GetVirtLineNumByDiffAndFakeNum(slot, n) : 0;
}

int CMainTextWrapper::GetLatestLEType(int slot, int64_t line) {
  if (!m_pSession || !m_pSession->GetIgnoreOptions()) return 0;
  if (Model()) return Model()->GetLatestLEType(slot, line);
  // Slots 1 and 2 are two views of the same file and share setting 1. 0x80 is twLINE_CR alone,
  // 0xC0 is CR with LF: setting 4 gives 0x80, setting 2 gives 0xC0.
  const int which = slot == 0 ? 0 : (slot == 1 || slot == 2) ? 1 : slot == 3 ? 2 : -1;
  if (which < 0) return 0xC0;
  const int setting = m_pSession->GetLineEndSetting(which);
  return setting >= 3 && setting <= 5 ? 0x80 : 0xC0;
}

LineTableItem* CMainTextWrapper::InsertItemToLineTable(int slot, const LineTableItem* source,
                                                       LineTableItem* after,
                                                       LineTableItem** partnerCursor, int mark) {
  return Model() ? Model()->InsertItemToLineTable(slot, source, after, partnerCursor, mark)
                 : nullptr;
}

int CMainTextWrapper::DeleteItemFromTable(int slot, int64_t line, LineTableItem* entry,
                                          int mark) {
  return Model() ? Model()->DeleteItemFromTable(slot, line, entry, mark) : 0;
}

void CMainTextWrapper::SetEditedLine(int slot, int64_t line, int byReal, int asEdit,
                                     const char* text, uint64_t length) {
  if (Model() && line != 0) Model()->SetEditedLine(slot, line, byReal, asEdit, text, length);
}

int CMainTextWrapper::IsEditedLine(int slot, int64_t line, int byReal, const char** text,
                                   uint64_t* length) {
  if (!Model() || line == 0) return 0;
  return Model()->IsEditedLine(slot, line, byReal, text, length);
}

void CMainTextWrapper::UpdateMaps(int slot) {
  // One flag serves all slots. Nothing is rebuilt here; whoever reads the flag through
  // GetForceToRefill has to do that.
  m_bRefill = 1;
  (void)slot;
}

int CMainTextWrapper::GetForceToRefill(int clear) {
  const int r = m_bRefill;
  // With clear the request is taken: the next call gives 0 until UpdateMaps raises it again.
  if (clear) m_bRefill = 0;
  return r;
}

void CMainTextWrapper::ConvertWcharToShort(const wchar_t* src, uint16_t* dst, int count) {
  if (!src || !dst || count <= 0) return;
  // Exactly count units are written and no terminating zero is added, so dst needs room for count
  // units and the caller ends the text if it has to.
  for (int i = 0; i < count; ++i) dst[i] = static_cast<uint16_t>(src[i] & 0xFFFF);
}
