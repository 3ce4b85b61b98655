// The expansion of a template's tags: dates and times, the current document's names, the
// selected text and the user's own time and date formats. It reads nothing of the program
// itself: the clock, the document's path and the selection come in as inputs.
#pragma once

#include <ctime>
#include <functional>
#include <optional>

#include <wx/string.h>

struct qmTemplateSources {
  // The current local time; called once for the fixed tags and once more for every user format.
  std::function<std::tm()> clock;
  // The current document's file path as the document holds it; none: no current document.
  std::optional<wxString> filePath;
  // The text selected in the current view (empty without a selection); none: no current view.
  std::optional<wxString> selection;
};

// Replaces every tag of `text` in the fixed order of the tags; a tag without its source (no
// document, no view) and a user format without its end tag stay as they are. "^" is left alone.
void qmExpandTemplateText(wxString& text, const qmTemplateSources& sources);

// A user time format ("HH:mm:ss tt") and a user date format ("dddd, MMMM d, yyyy") for `now`,
// with the names and the AM/PM designator of the process's locale.
wxString qmTemplateTimeText(const wxString& format, const std::tm& now);
wxString qmTemplateDateText(const wxString& format, const std::tm& now);

// The current local time to the second.
std::tm qmTemplateLocalNow();
