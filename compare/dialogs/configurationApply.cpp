// The Preferences dialog's check for changed session defaults, and the question that carries
// them over to the compare sessions already open.
#include <functional>

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "configuration.h"
#include "twConfig.h"
#include "twxUpdateActiveSession.h"

namespace {

bool ApplyBoxDiffers(const wxCheckBox* box, bool stored) { return box && box->GetValue() != stored; }
bool ApplyTextDiffers(const wxTextCtrl* field, const wxString& stored) { return field && field->GetValue() != stored; }
// Number fields compare as text: "07" or an emptied field differ from a stored 7.
bool ApplyNumberDiffers(const wxTextCtrl* field, int stored) {
  return field && field->GetValue() != wxString::Format("%d", stored);
}

}  // namespace

bool Configuration::CheckActiveSession() {
  const twConfig* c = twConfig::Instance();
  const std::function<bool()> rows[] = {
      [&] { return m_mapChoice && (m_mapChoice->GetSelection() != 0) != c->scrollableMap_; },
      [&] { return ApplyBoxDiffers(m_charToChar, c->useCharacterToCharacterLineComparison_); },
      [&] { return ApplyBoxDiffers(m_disableCharHighlight, c->disableCharacterHighlighting_); },
      [&] { return ApplyBoxDiffers(m_ignoreBlank, c->ignoreBlankLinesWhileComparing_); },
      [&] { return ApplyBoxDiffers(m_ignoreWhite, c->ignoreWhiteSpacesWhileComparing_); },
      [&] { return ApplyBoxDiffers(m_ignoreCase, c->ignoreCaseWhileComparingText_); },
      [&] { return ApplyBoxDiffers(m_ignoreTerminators, c->ignoreLineTerminatorInTextCompare_); },
      [&] { return ApplyTextDiffers(m_linesBeginWith, c->ignoreLinesStartingWithAParticularTextOrCharacter_); },
      [&] { return ApplyTextDiffers(m_linesContain, c->ignoreLinesWhichContainAString_); },
      [&] { return ApplyTextDiffers(m_linesEndWith, c->ignoreLinesWhichEndWithASpecifiedString_); },
      [&] { return ApplyTextDiffers(m_blockStart, c->ignoreLinesStartingFromAParticularTextWord_); },
      [&] { return ApplyTextDiffers(m_blockEnd, c->ignoreLinesToAParticularTextWord_); },
      [&] { return ApplyNumberDiffers(m_firstLines, c->ignoreFirstSpecifiedNumbersOfLines_); },
      [&] { return ApplyNumberDiffers(m_lastLines, c->ignoreLastSpecifiedNumbersOfLines_); },
      [&] { return ApplyBoxDiffers(m_markEmptyLines, c->displayMarkEmptyLines_); },
      [&] { return ApplyBoxDiffers(m_showTabs, c->showTabs_); },
      [&] { return ApplyNumberDiffers(m_tabStop, c->tabStopValue_); },
      [&] { return ApplyBoxDiffers(m_showTerminators, c->showLineTerminators_); },
      [&] { return ApplyBoxDiffers(m_decimalOffset, c->decimalOffset_); },
      [&] {
        if (!m_methodBasic || !m_methodFull || !m_methodSmart) return false;
        const int method = m_methodSmart->GetValue() ? 2 : m_methodFull->GetValue() ? 1 : 0;
        return method != c->folderComparisonMethod_;
      },
      [&] { return ApplyBoxDiffers(m_textModeInResult, c->folderTextModeInResult_); },
      [&] { return ApplyBoxDiffers(m_recursive, c->folderCompareRecursiveMode_); },
      [&] { return ApplyTextDiffers(m_ignoreFolders, c->ignoreFoldersFileTypes_); },
      [&] { return ApplyBoxDiffers(m_ignoreTimestamp, c->ignoreTimestampDifferences_); },
      [&] { return ApplyBoxDiffers(m_showPreviewFile, c->displayShowPreviewFile_); },
      [&] { return ApplyBoxDiffers(m_displayRoots, c->displayRootDirectories_); },
  };
  for (const auto& differs : rows)
    if (differs()) return true;
  return false;
}

void Configuration::AskToUpdateOpenSessions() {
  twxUpdateActiveSession question(this, 10413, _("TwinlensX-Update Active Session Properties"), wxDefaultPosition,
                                  wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  question.ShowModal();
}
