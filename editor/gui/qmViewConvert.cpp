// The view's line conversions with their progress dialog: the conversion runs on the main
// thread; after half a second a progress dialog with Cancel shows, updated after each chunk, and
// a cancel leaves the file as it was. The busy cursor shows meanwhile.
#include <wx/utils.h>

#include "qmConversionProgressDialog.h"
#include "qmView.h"

namespace {

// Runs a conversion under the busy cursor with the progress dialog.
template <typename Conversion>
void qmViewRunConversion(wxWindow* parent, Conversion&& convert) {
  wxBusyCursor busy;
  qmConversionProgressDialog progress(parent);
  qmConversionControl control;
  control.abortable = &progress;
  control.progress = &progress;
  convert(control);
}

}  // namespace

void qmView::ConvertTabsSpaces(int command) {
  qmViewRunConversion(GetChildFrame(), [&](const qmConversionControl& c) { m_core.ConvertTabsSpaces(command, c); });
}

void qmView::ConvertCase(int command) {
  qmViewRunConversion(GetChildFrame(), [&](const qmConversionControl& c) { m_core.ConvertCase(command, c); });
}

void qmView::WrapToReturn(long long column) {
  qmViewRunConversion(GetChildFrame(), [&](const qmConversionControl& c) { m_core.WrapToReturn(column, c); });
}

void qmView::TrimSpacesReturns(int command) {
  qmViewRunConversion(GetChildFrame(), [&](const qmConversionControl& c) { m_core.TrimSpacesReturns(command, c); });
}

bool qmView::ReformatParagraph() {
  bool done = false;
  qmViewRunConversion(GetChildFrame(), [&](const qmConversionControl& c) { done = m_core.ReformatParagraph(c); });
  return done;
}

bool qmView::ReIndentFile(bool selectionOnly) {
  bool ran = false;
  qmViewRunConversion(GetChildFrame(),
                      [&](const qmConversionControl& c) { ran = m_core.ReIndentFile(selectionOnly, c); });
  return ran;
}

void qmView::XmlFileConverterToLineTerminators() {
  qmViewRunConversion(GetChildFrame(), [&](const qmConversionControl& c) { m_core.XmlFileConverterToLineTerminators(c); });
}
