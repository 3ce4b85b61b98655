#include "twSessionRecord.h"

#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <vector>

bool twIsTextMode(int mode, int kind) {
  if (kind == 1) return mode == 3;
  if (kind == 2) return mode == 4;
  return mode == 3 || mode == 4;
}

bool twIsFolderMode(int mode) { return mode == 1 || mode == 2 || mode == 7; }

bool twIsBinaryMode(int mode) { return mode == 5 || mode == 6; }

int twActiveFrameOfMode(int mode, bool hasController, int& activeFrame) {
  if (mode != 3 || !hasController) return 0;
  if (activeFrame > 2) activeFrame = 2;
  return activeFrame >= 1 ? activeFrame : 0;
}

int twSameEval(int mapped1, int mapped2, int has1, int has2, uint64_t value1, uint64_t value2, int* out1,
               int* out2, int* out3) {
  const bool unmappedSide = (mapped1 == 0 && has1) || (mapped2 == 0 && has2);
  *out3 = unmappedSide && (value1 | value2) == ~uint64_t(0) ? 1 : 0;
  if (has1 && has2 && value1 && value2) {
    *out2 = 0;
    return 0;
  }
  *out1 = 1;
  *out2 = 1;
  return 1;
}

void twSessionRecord::Init() {
  m_nLockedEncoding1 = m_nLockedEncoding2 = m_nLockedEncoding3 = -1;
  m_nCmdEncoding1 = m_nCmdEncoding2 = m_nCmdEncoding3 = -1;
  m_bInterrupted = 0;
  m_nShowMode = 0;
  m_nDiffBlocks = 0;
  m_nDiffLines1Total = m_nDiffLines2Total = 0;
  m_nDiffLines1 = m_nDiffLines2 = 0;
  m_bPath1Given = m_bPath2Given = m_bPath3Given = 0;
  m_bVertical3Way = m_bVerticalText = m_bVerticalOther = 1;
  m_nTabStop = 2;
  m_bMapsOn = m_bNavigationReset = m_bShowLineNumbers = 1;
  m_bShowSpaces = m_bShowLineTerminators = 0;
  m_nFileCount = 0;
  m_szFileName1.clear();
  m_szFileName2.clear();
  m_szFileName3.clear();
  m_nSessionId = static_cast<unsigned>(wxNewId());
  m_strFirstObject.clear();
  m_strSecondObject.clear();
  m_strThirdObject.clear();
  m_strSessionId.clear();
  m_strSessionName.clear();
}

namespace {
int FlagBit(int flag, int bit) { return flag == 1 ? 1 << bit : 0; }
int AnyBit(int flag, int bit) { return flag != 0 ? 1 << bit : 0; }

// Fields split at every ";", empty ones kept.
std::vector<wxString> SessionFields(const wxString& text) {
  std::vector<wxString> fields;
  wxStringTokenizer tokens(text, ";", wxTOKEN_RET_EMPTY_ALL);
  while (tokens.HasMoreTokens()) fields.push_back(tokens.GetNextToken());
  return fields;
}

// The leading decimal number of a field; 0 when it has none or the field is missing.
int LeadingNumber(const std::vector<wxString>& fields, size_t index) {
  if (index >= fields.size()) return 0;
  const wxString& f = fields[index];
  size_t i = 0;
  while (i < f.length() && (f[i] == ' ' || f[i] == '\t')) ++i;
  bool negative = false;
  if (i < f.length() && (f[i] == '-' || f[i] == '+')) negative = f[i++] == '-';
  long long value = 0;
  for (; i < f.length() && f[i] >= '0' && f[i] <= '9'; ++i) {
    value = value * 10 + (f[i] - '0');
    if (value > 0x7fffffffLL) value = 0x7fffffffLL;
  }
  return static_cast<int>(negative ? -value : value);
}

wxString Field(const std::vector<wxString>& fields, size_t index) {
  return index < fields.size() ? fields[index] : wxString();
}
}  // namespace

int twSessionRecord::TextCompareOptionValue() const {
  return FlagBit(m_bRelationLines, 0) | FlagBit(m_bWrapLongLines, 1) | FlagBit(m_bLineModeMerge, 2) |
         FlagBit(m_bCharToCharLines, 3);
}

int twSessionRecord::IgnoreOptionValue() const {
  const stTMSIgnoreOptions& o = m_IgnoreOptions;
  return AnyBit(o.m_bBlankLines, 0) | AnyBit(o.m_bSpaces, 1) | AnyBit(o.m_bCase, 2) |
         AnyBit(o.m_bLineTerminators, 3);
}

int twSessionRecord::MiscellaneousValue() const {
  return static_cast<int>(m_bMarkEmptyLines) | FlagBit(m_bScaledMap, 1) | FlagBit(m_bShowSpaces, 2) |
         FlagBit(m_bNoCharHighlight, 3) | FlagBit(m_bShowLineTerminators, 4);
}

wxString twSessionRecord::SessionString(const wxString& id, const wxString& path1, const wxString& path2,
                                        const wxString& emptyName) const {
  if (m_nCompareMode != 3) return id + ";";
  const stTMSIgnoreOptions& o = m_IgnoreOptions;
  wxString s;
  s << id << ";" << (m_strSessionName.empty() ? emptyName : m_strSessionName) << ";3;" << path1 << ";" << path2
    << ";" << TextCompareOptionValue() << ";" << IgnoreOptionValue() << ";" << o.m_strStartingWith << ";"
    << o.m_strContaining << ";" << o.m_strEndingWith << ";" << o.m_strFrom << ";" << o.m_strTo << ";"
    << o.m_nFirstLines << ";" << o.m_nLastLines << ";" << m_nPendingIgnoreKind << ";" << MiscellaneousValue()
    << ";" << m_nTabStop << ";" << (m_bShowLineNumbers ? "true" : "false") << ";" << m_nShowMode << ";"
    << m_nLockedEncoding1 << ";" << m_nLockedEncoding2 << ";" << m_nLockedEncoding3 << ";"
    << static_cast<int>(m_bVerticalText);
  return s;
}

void twSessionRecord::ReadSessionString(const wxString& text, Reader& reader) {
  const std::vector<wxString> f = SessionFields(text);
  if (f.empty()) return;
  m_strSessionId = Field(f, 0);
  m_strSessionName = Field(f, 1);
  const int mode = LeadingNumber(f, 2);
  reader.SetMode(mode);
  size_t i = 3;
  reader.SetObject(1, Field(f, i++));
  reader.SetObject(2, Field(f, i++));
  if (mode == 4) reader.SetObject(3, Field(f, i++));
  const int text1 = LeadingNumber(f, i++);
  m_bRelationLines = text1 & 1;
  m_bWrapLongLines = (text1 >> 1) & 1;
  m_bLineModeMerge = (text1 >> 2) & 1;
  m_bCharToCharLines = (text1 >> 3) & 1;
  const int ignore = LeadingNumber(f, i++);
  stTMSIgnoreOptions& o = m_IgnoreOptions;
  o.m_bBlankLines = ignore & 1;
  o.m_bSpaces = o.m_bTabs = (ignore >> 1) & 1;
  o.m_bCase = (ignore >> 2) & 1;
  o.m_bLineTerminators = (ignore >> 3) & 1;
  o.m_strStartingWith = Field(f, i++);
  o.m_strContaining = Field(f, i++);
  o.m_strEndingWith = Field(f, i++);
  o.m_strFrom = Field(f, i++);
  o.m_strTo = Field(f, i++);
  o.m_nFirstLines = LeadingNumber(f, i++);
  o.m_nLastLines = LeadingNumber(f, i++);
  m_nPendingIgnoreKind = LeadingNumber(f, i++);
  const int misc = LeadingNumber(f, i++);
  m_bMarkEmptyLines = misc & 1;
  m_bScaledMap = (misc >> 1) & 1;
  m_bShowSpaces = (misc >> 2) & 1;
  m_bNoCharHighlight = (misc >> 3) & 1;
  m_bShowLineTerminators = (misc >> 4) & 1;
  m_nTabStop = LeadingNumber(f, i++);
  m_bShowLineNumbers = Field(f, i++).CmpNoCase("false") == 0 ? 0 : 1;
  m_nShowMode = LeadingNumber(f, i++);
  int* locked[3] = {&m_nLockedEncoding1, &m_nLockedEncoding2, &m_nLockedEncoding3};
  int16_t* current[3] = {&m_nEncoding1, &m_nEncoding2, &m_nEncoding3};
  for (int side = 0; side < 3; ++side) {
    *locked[side] = LeadingNumber(f, i++);
    if (*locked[side] >= 0) *current[side] = static_cast<int16_t>(*locked[side]);
  }
  const unsigned char vertical = LeadingNumber(f, i++) == 1 ? 1 : 0;
  if (m_nCompareMode == 3)
    m_bVerticalText = vertical;
  else
    m_bVertical3Way = vertical;
}

void twSessionRecord::CopyStringToFileName(unsigned char side, const wxString& text) {
  if (side != 1 && side != 2) return;
  (side == 1 ? m_szFileName1 : m_szFileName2) = text.Left(kTwPathMaxChars);
}

wxString twSessionRecord::SelectFileName(unsigned char side) const {
  return side == 3 ? m_szFileName3 : side == 2 ? m_szFileName2 : m_szFileName1;
}

int twGetSessionType(const wxString& text, wxString* name) {
  const std::vector<wxString> f = SessionFields(text);
  if (f.empty()) return 3;
  if (name) *name = Field(f, 1);
  return LeadingNumber(f, 2);
}
