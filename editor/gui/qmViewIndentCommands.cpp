// The view's indent commands: Add Indents and Remove Indents ask for a count (preset with the
// first tab width) and then put spaces at, or take spaces and tabs from, the start of every
// selected line through the line-start edit the comment commands use as well.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/intl.h>

#include "SimpleLogger.h"
#include "dlgColumn.h"
#include "dlgIndents.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewCol.h"

namespace {

// "Remove all indents": every leading blank of a line.
constexpr long long kAllIndents = 0x7FFF;

long long FirstTabWidth(const qmView& view) {
  const std::vector<long long>& tabs = view.GetTabStops();
  return tabs.empty() || tabs.front() < 1 ? 8 : tabs.front();
}

bool EditRefused(qmView& view) {
  qmDocument* doc = view.GetQMDocument();
  return !doc || doc->IsReadOnly() || view.IsHexMode();
}

void OnAddIndents(qmView& view) {
  if (EditRefused(view)) return;
  wxString count = wxString::Format("%ld", static_cast<long>(FirstTabWidth(view)));
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!qmIndentPrompts::Current().AskAddIndents(parent, count)) return;
  view.AddIndents(qmColumnDialogNumber(count, 10));
}

void OnRemoveIndents(qmView& view) {
  if (EditRefused(view)) return;
  wxString count = wxString::Format("%lld", FirstTabWidth(view));
  bool all = false;
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!qmIndentPrompts::Current().AskRemoveIndents(parent, count, all)) return;
  view.RemoveIndents(all ? kAllIndents : qmColumnDialogNumber(count, 10));
}

struct IndentCommandRow {
  const char* handler;
  void (*run)(qmView&);
};

const IndentCommandRow kIndentCommands[] = {
    {"OnAddIndents", OnAddIndents},
    {"OnRemoveIndents", OnRemoveIndents},
};

}  // namespace

bool qmView::RunIndentCommand(const char* handler, wxCommandEvent&) {
  for (const IndentCommandRow& row : kIndentCommands)
    if (std::strcmp(row.handler, handler) == 0) {
      row.run(*this);
      if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
      return true;
    }
  return false;
}

bool qmView::AddIndents(long long count) {
  if (EditRefused(*this)) return false;
  std::wstring text;
  try {
    if (count == -1)
      text = m_core.TypeSettings().useSpaces ? std::wstring(size_t(std::max(1LL, GetIndentWidth())), L' ')
                                             : std::wstring(1, L'\t');
    else if (count > 0)
      // Longer than the block engine inserts, it is cut there.
      text.assign(size_t(std::min(count, qmViewCol::kMaxInsert)), L' ');
  } catch (const std::bad_alloc&) {
    SimpleLogger(__FILE__, __LINE__, true) << "no room for the indent text" << std::endl;
    if (qmDocument* doc = GetQMDocument()) doc->AllocErrorHandler(_("Error adding indents to file"), false);
    return false;
  }
  return AddCharacters(text.c_str(), static_cast<long long>(text.size()));
}

bool qmView::RemoveIndents(long long count) { return RemoveCharacters(nullptr, count, true); }
