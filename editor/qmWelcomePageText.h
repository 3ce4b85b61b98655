// The welcome page's texts as the program adapts them before it publishes them: the page's
// language, the page with its signal scripts and its start-up check box, the localized texts
// with their links turned into signals, the arrange script with its language fixed; and what the
// page's signals (its title) and its navigations mean to the frame that shows it.
#pragma once
#include <wx/string.h>

#include <vector>

// The page's language number from a system language name ("zh_CN" 7, "zh_TW" 8, then by the
// first two letters "fr" 3, "de" 0, "it" 4, "ja" 5, "ko" 6, "es" 2; anything else 1, English).
int qmTanslationLanguageOf(const wxString& systemLanguage);
// The language number of the user's system language.
int GetTanslationLanguage();
// The page's language code for a language number ("de", "en", "es", "fr", "it", "jp", "ko", "ch",
// "cht" for 0 to 8); "en" for any other number.
wxString qmWelcomePageLanguageCode(int language);

// The page: its scripts, pictures and style sheet addressed in the memory file system, the two
// signal scripts (OnHREF, OnCheck) added to its head, and every check box made to signal its
// changes, ticked when `doNotShowTheWelcomePage` is 0.
wxString qmWelcomePageAdaptPage(const wxString& html, int doNotShowTheWelcomePage);
// The localized texts with every link whose target does not contain ".css" made a signal: its
// href becomes "#" and a click calls OnHREF with the target. The targets turned into signals are
// appended to `targets` when given. A link whose quotes cannot be found ends the rewriting.
wxString qmWelcomePageRewriteLinks(const wxString& script, std::vector<wxString>* targets = nullptr);
// The arrange script with the page's language code in place of the address's "ln" parameter.
wxString qmWelcomePageAdaptArrange(const wxString& script, const wxString& languageCode);

// A signal of the page, read from its title ("0:" or "1:" and a payload).
struct qmWelcomePageSignal {
  enum Kind { None, Check, Link };
  Kind kind = None;
  bool checked = false;  // Check: the start-up check box is ticked
  wxString target;       // Link: the link's target
};
qmWelcomePageSignal qmWelcomePageSignalOf(const wxString& title);

// What the frame does with a navigation of its web view: only the page's own files ("memory:")
// load; any other address is refused, and one that reads "file:" once its percent-escapes are
// decoded names a file (the rest of the address) for the editor to open.
struct qmWelcomePageNavigation {
  bool allowed = false;
  wxString file;  // refused: the file to open in the editor, or empty
};
qmWelcomePageNavigation qmWelcomePageNavigationOf(const wxString& address);
