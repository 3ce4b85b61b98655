// The one object through which a text compare session and its views reach the result model:
// it creates the model, loads sides in UTF-8, runs the line diff for a pair of slots and
// answers every query with a safe default while no model exists.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

#include "Text3ModeResultWrapper.h"

class twCompareSession;
class twxResult;
class CTextFile;

class CMainTextWrapper {
 public:
  explicit CMainTextWrapper(twCompareSession* session) : m_pSession(session) {}
  // The session the model's loads and compares answer to.
  twCompareSession* GetSession() const { return m_pSession; }
  virtual ~CMainTextWrapper() = default;

  int CreateWrapper(int threeWay, int largeMode);
  void DeleteWrapper();
  int IsWrapperExist() const { return Model() != nullptr; }
  int GetInited() const { return Model() ? m_nStatus : 0; }
  int Get3Mode() const { return Model() ? Model()->Get3Mode() : 0; }
  void SetFST(int first, int second, int third);
  int Init(twxResult* list12, twxResult* list23, CTextFile* f1, CTextFile* f2, CTextFile* f3);
  // Runs the line diff of two slots into `list`; 1 when the compare ran (or was skipped for a
  // reload), 0 when it could not run or failed (the diff's code then goes to *error).
  int Compare(uint8_t sideA, uint8_t sideB, twxResult* list, int* error, int spare = 0);
  int UTF8_Convertor(int slot, CTextFile* file, int spare = 0);
  // Equal lines of the two sides of a two-way compare loaded while on share texts (see
  // CText3ModeResultWrapper::ShareEqualLoadedTexts).
  void ShareEqualLoadedTexts(bool on) {
    if (Model()) Model()->ShareEqualLoadedTexts(on);
  }
  void EndSharedSource() {
    if (Model()) Model()->EndSharedSource();
  }
  int FromUTF8_Convertor(CTextFile* file, const wxString& path, int formatCode);
  wxString GetWriteBackError() const { return Model() ? Model()->GetWriteBackError() : wxString(); }
  wxString GetLoadError(int slot) const { return Model() ? Model()->GetLoadError(slot) : wxString(); }
  int GetConvertToUTF8(int slot) const { return Model() ? Model()->GetConvertToUTF8(slot) : 1; }
  twCompareSession* ResetConvertToUTF8(int slot);
  void SaveAndValidateChanges(int slot);
  void UpdateRealLineCount(int slot);
  void CloneData(int from, int to, int copyTexts, std::vector<std::string>* list, int spare = 0);
  void CloseFileData(int slot, int dropTable);
  void CloseAllFileData();
  void CountLineData(int slot, int64_t& count) const;
  // The slot's line table (entry N is line N), null without a model.
  const twLineTable* GetLineTableNew(int slot, int spare = 0) const;
  LineTableItem* GetLineData(int slot, int64_t line, int byReal, int spare, int* type,
                             int64_t* realLine, int* isLast);
  LineTableItem* GetLineDataOnly(int slot, int64_t line, int byReal, int spare = 0);
  LineTableItem* GetLineDataUsingIndex(int slot, int64_t realLine);
  const char* GetLine(int slot, int64_t line, int byReal, int spare = 0);
  int64_t GetLength(int slot, int64_t line, int byReal);
  int64_t GetTabCount(int slot, int64_t line, int byReal);
  int GetDiff(int slot, int64_t line, int byReal, int spare = 0);
  char GetSymb(int slot, int64_t line, int byReal);
  int64_t GetResultNumber(int slot, int64_t line, int byReal, int spare = 0);
  int64_t GetVirtualLineNum(int slot, int64_t realLine, int spare = 0, int spare2 = 0);
  int64_t GetRealLineNum(int slot, int64_t virtualLine) const;
  int64_t GetMatchNumByVirtLineNum(int slot, int64_t v) const;
  int64_t GetDiffAndFakeNumByVirtLineNum(int slot, int64_t v) const;
  int64_t GetVirtLineNumByMatchNum(int slot, int64_t n) const;
  int64_t GetVirtLineNumByDiffAndFakeNum(int slot, int64_t n) const;
  int GetDiffCount(int slot) const { return Model() ? Model()->GetDiffCount(slot) : 0; }
  int GetMatchCount(int slot) const { return Model() ? Model()->GetMatchCount(slot) : 0; }
  int GetAllCount(int slot) const { return Model() ? Model()->GetAllCount(slot) : 0; }
  // The display rows of a slot (CText3ModeResultWrapper::GetVirtualRows); null without a model.
  const twVirtualRow* GetVirtualRows(int slot, int64_t& count) const {
    count = 0;
    return Model() ? Model()->GetVirtualRows(slot, count) : nullptr;
  }
  int GetRealCount(int slot) const { return Model() ? Model()->GetRealCount(slot) : 0; }
  int GetDiffAndFakeCount(int slot) const {
    return Model() ? Model()->GetDiffCount(slot) + Model()->GetDiffFakedCount(slot) : 0;
  }
  uint64_t GetMaxLineLength(int slot, int display) const {
    return Model() ? Model()->GetMaxLineLength(slot, display) : 0;
  }
  const uint64_t* GetTotalLength(int slot) const {
    return Model() ? Model()->GetTotalLength(slot) : nullptr;
  }
  int GetLatestLEType(int slot, int64_t line);
  LineTableItem* InsertItemToLineTable(int slot, const LineTableItem* source,
                                       LineTableItem* after, LineTableItem** partnerCursor,
                                       int mark);
  int DeleteItemFromTable(int slot, int64_t line, LineTableItem* entry, int mark);
  void SetEditedLine(int slot, int64_t line, int byReal, int asEdit, const char* text,
                     uint64_t length);
  int IsEditedLine(int slot, int64_t line, int byReal, const char** text, uint64_t* length);
  void UpdateMaps(int slot);
  int GetForceToRefill(int clear);
  int InsertItemToLineTableNew() { return 0; }
  int DeleteItemFromTableNew() { return 0; }
  int GetLineFromFile() { return 0; }
  static void ConvertWcharToShort(const wchar_t* src, uint16_t* dst, int count);

  CText3ModeResultWrapper* GetModel() const { return Model(); }

 private:
  CText3ModeResultWrapper* Model() const {
    return m_pSession && !m_bLargeMode ? m_pModel.get() : nullptr;
  }
  int m_bLargeMode = 0;
  twCompareSession* m_pSession;
  int m_nStatus = 0;
  std::unique_ptr<CText3ModeResultWrapper> m_pModel;
  uint8_t m_bRefill = 0;
};
