// The HTML toolbar's template commands, which wrap the active pane's selection in markup (the
// selection or the caret goes where the template's bar stands), and the HTML protector, which
// replaces the document's HTML block by a script that writes it from escaped text.
#include <cstring>
#include <string>
#include <vector>

#include <wx/intl.h>

#include "Generated/commandid.h"
#include "dlgSelectColor.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmHtmlText.h"
#include "qmMain.h"
#include "qmMessageBox.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// The template entry of each command from ID_HTML_CMD01 on; -1 for the two list commands and
// -2 for the two colour commands, whose entries (6, 7) are read by their own rule.
const int kHtmlCommandEntries[] = {0, 1, 2, 3, -1, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// The text of the document's line terminator; empty for a type that is none of the three.
std::wstring HtmlEolText(qmDocument* doc) {
  if (!doc) return std::wstring();
  switch (doc->GetEOLType()) {
    case qmEOL_CRLF: return L"\r\n";
    case qmEOL_LF: return L"\n";
    case qmEOL_CR: return L"\r";
  }
  return std::wstring();
}

}  // namespace

std::wstring qmView::HtmlSelectedText() {
  std::vector<wchar_t> text;
  const long long n = GetSelText(text, 0);
  return n > 0 ? std::wstring(text.data(), size_t(std::min<long long>(n, (long long)text.size()))) : std::wstring();
}

void qmView::PlaceHtmlTemplate(const std::wstring& templ, const std::wstring* inserted) {
  const unsigned pane = m_core.ActivePane();
  const qmHtmlTemplateText parts = qmHtmlSplitTemplate(templ);
  std::wstring selected;
  long long target = -1;
  if (parts.bar != std::wstring::npos) {
    selected = inserted ? *inserted : HtmlSelectedText();
    const long long selStart = GetFileSelStartPos(0), selEnd = GetFileSelEndPos(0);
    long long caret = m_core.Data(pane).caretPos;
    if (caret == selEnd && !selected.empty()) caret = selStart;
    // The template's line terminators go in as the document's: the bar's place is counted in
    // the text as it will stand in the file.
    std::vector<wchar_t> before;
    long long count = m_core.NormalizeLineEndings(templ.c_str(), (long long)parts.bar, before);
    if (count <= 0) before.assign(templ.begin(), templ.begin() + parts.bar), count = (long long)parts.bar;
    target = String2FilePos(caret, count, before.data());
  }
  const bool wrap = !selected.empty();
  if (wrap) UndoGroup(true);
  const bool placed = m_core.ReplaceSelectOnPane(pane, parts.text.c_str(), (long long)parts.text.size(), false, true,
                                                 false, -1, -1, false, 0, false);
  if (placed && target >= 0) {
    SetSelectPos(target, target, true, true, true, false, false);
    NewFilePos(target, qmScreenBottomIfOff, false, false, 0);
  }
  if (wrap) {
    if (placed)
      m_core.ReplaceSelectOnPane(pane, selected.c_str(), (long long)selected.size(), false, false, false, -1, -1,
                                 false, 0, false);
    UndoGroup(false);
  }
}

void qmView::HtmlTemplateCommand(int id) {
  const int index = id - ID_HTML_CMD01;
  if (index < 0 || index >= int(sizeof kHtmlCommandEntries / sizeof kHtmlCommandEntries[0])) return;
  const wxArrayString& entries = qmConfig::Instance()->htmlCommands;
  const auto entry = [&entries](int i) {
    return i >= 0 && i < int(entries.size()) ? entries[i].ToStdWstring() : std::wstring();
  };
  if (id == ID_HTML_CMD05 || id == ID_HTML_CMD06) {
    const std::wstring eol = HtmlEolText(GetQMDocument());
    if (eol.empty()) return;
    const std::wstring tag = id == ID_HTML_CMD05 ? L"ul>" : L"ol>";
    const std::wstring templ = L"<" + tag + eol + L"|</" + tag;
    std::wstring items;
    const std::wstring selected = HtmlSelectedText();
    if (!selected.empty()) items = qmHtmlListItems(selected, eol);
    PlaceHtmlTemplate(templ, &items);
    return;
  }
  if (id == ID_HTML_CMD07 || id == ID_HTML_CMD08) {
    dlgSelectColor picker(qmWin(), false, dlgSelectColor::ID_DLGSELECTCOLOR, _("Select Color"), wxDefaultPosition,
                          wxDefaultSize, dlgSelectColor::kStyle);
    if (picker.ShowModal() != wxID_OK) return;
    PlaceHtmlTemplate(qmHtmlColorTemplate(entry(id == ID_HTML_CMD07 ? 6 : 7), unsigned(picker.iRed_), unsigned(picker.iGreen_),
                                          unsigned(picker.iBlue_)),
                      nullptr);
    return;
  }
  PlaceHtmlTemplate(entry(kHtmlCommandEntries[index]), nullptr);
}

void qmView::HtmlProtector() {
  m_core.SelectAll();
  const std::wstring eol = HtmlEolText(GetQMDocument());
  if (eol.empty()) return;
  const std::wstring whole = HtmlSelectedText();
  const size_t start = whole.find(L"<html");
  if (whole.empty() || start == std::wstring::npos) {
    qmMessageBox(_("HTML block ( <html></html> ) not found."), "Quillmark", wxOK, nullptr);
    return;
  }
  const size_t end = whole.find(L"</html>", start);
  if (end == std::wstring::npos) return;
  const size_t after = end + 7;
  const std::wstring script = qmHtmlProtectorScript(whole.substr(start, after - start), eol);
  const long long from = String2FilePos(0, (long long)start, whole.c_str());
  const long long to = String2FilePos(0, (long long)after, whole.c_str());
  SetSelectPos(from, to, true, false, true, true, false);
  NewFilePos(to, qmScreenBottomIfOff, false, false, 0);
  m_core.ReplaceSelectOnPane(m_core.ActivePane(), script.c_str(), (long long)script.size(), false, false, false, -1,
                             -1, false, 0, false);
}

bool qmView::RunHtmlTemplateCommand(const char* handler, wxCommandEvent& event) {
  if (std::strcmp(handler, "OnHtmlCommand") == 0) {
    HtmlTemplateCommand(event.GetId());
  } else if (std::strcmp(handler, "OnHtmlProtector") == 0) {
    HtmlProtector();
  } else {
    return false;
  }
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
  return true;
}
