// The welcome page's text adaptations and the meaning of its signals and navigations.
#include "qmWelcomePageText.h"

#include <wx/uri.h>

#include "qmSysUtils.h"

// The two Chinese forms need all five letters, as "zh" alone cannot tell them apart, and are
// tested first. A name such as "de_AT" then matches by its first two letters and gives 0, while
// "zh_HK" matches nothing and gives 1.
int qmTanslationLanguageOf(const wxString& systemLanguage) {
  const wxString five = systemLanguage.Left(5);
  if (five == "zh_CN") return 7;
  if (five == "zh_TW") return 8;
  static const struct {
    const char* code;
    int number;
  } kByLetters[] = {{"fr", 3}, {"de", 0}, {"it", 4}, {"ja", 5}, {"ko", 6}, {"es", 2}};
  const wxString two = systemLanguage.Left(2);
  for (const auto& row : kByLetters)
    if (two == row.code) return row.number;
  return 1;
}

int GetTanslationLanguage() { return qmTanslationLanguageOf(GetSysLanguage()); }

wxString qmWelcomePageLanguageCode(int language) {
  // The position in this list is the language number, so the order must agree with the numbers
  // qmTanslationLanguageOf returns.
  static const char* const kCodes[] = {"de", "en", "es", "fr", "it", "jp", "ko", "ch", "cht"};
  // The upper bound comes from the array's size, so a code appended to the list is accepted
  // without a change here.
  return language >= 0 && language < int(sizeof kCodes / sizeof kCodes[0]) ? wxString(kCodes[language]) : "en";
}

namespace {

// The two signal scripts: each flips the page's counter between 0 and 1 and sets the title to
// the counter, ":" and what happened, so that a repeated signal still changes the title.
const char* const kWelcomeSignalScripts =
    "<script type=\"text/javascript\">function OnHREF(i) {"
    " window.some_var = (typeof window.some_var === 'undefined') ? 0 : (window.some_var + 1) % 2;"
    " document.title = window.some_var + ':' + i; }</script>"
    "<script type=\"text/javascript\">function OnCheck(element) {"
    " window.some_var = (typeof window.some_var === 'undefined') ? 0 : (window.some_var + 1) % 2;"
    " document.title = window.some_var + ':check=' + (element.checked ? 1 : 0); }</script>";

}  // namespace

wxString qmWelcomePageAdaptPage(const wxString& html, int doNotShowTheWelcomePage) {
  wxString page = html;
  // Replace goes on behind the text it has inserted, so the old name inside the new one is not
  // replaced again.
  page.Replace("js/arrange.js", "memory:js/arrange.js");
  page.Replace("js/localize.js", "memory:js/localize.js");
  // The forms with "../" go first: the shorter ones are part of them.
  for (const char* folder : {"../images/", "images/"})
    for (const char* tag : {"<img src=\"", "<IMG SRC=\""})
      page.Replace(wxString(tag) + folder, wxString(tag) + "memory:images/");
  page.Replace("\"../style.css\"", "\"memory:style.css\"");
  // The pattern includes the opening quote, so it does not match the "memory:style.css" that the
  // step before may have produced.
  page.Replace("\"style.css\"", "\"memory:style.css\"");
  // Matches only a bare lowercase tag: a page whose head tag has attributes gets no scripts, and
  // its signals would then call functions that do not exist.
  page.Replace("<head>", wxString("<head>") + kWelcomeSignalScripts);
  const wxString checkbox = "input type=\"checkbox\"";
  wxString added = " onchange=\"OnCheck(this)\"";
  if (doNotShowTheWelcomePage == 0) added += " checked=\"checked\"";
  // The attributes go right behind the type attribute, inside the same tag. All matching check
  // boxes receive the same ones, including the tick.
  page.Replace(checkbox, checkbox + added);
  return page;
}

// For example, <a href="a.htm"> becomes <a href="#"
// onclick="javascript:OnHREF(&quot;a.htm&quot;)">. Only the part up to the closing quote is
// replaced, so later attributes and the closing bracket stay.
wxString qmWelcomePageRewriteLinks(const wxString& script, std::vector<wxString>* targets) {
  wxString text = script;
  size_t pos = 0;
  for (;;) {
    size_t start = text.find("<a href", pos);
    if (start == wxString::npos) start = text.find("<A HREF", pos);
    if (start == wxString::npos) break;
    size_t open = text.find('"', start);
    if (open == wxString::npos) open = text.find('\'', start);
    if (open == wxString::npos) break;
    // The closing quote must be the same character as the opening one, so the other kind may occur
    // inside the target.
    const size_t close = text.find(text[open], open + 1);
    if (close == wxString::npos) break;
    const wxString target = text.substr(open + 1, close - open - 1);
    if (target.Contains(".css")) {
      // A style sheet link stays as it is; the search must still move past it or it would find the
      // same link for ever.
      pos = close + 1;
      continue;
    }
    // The call stands inside a double-quoted attribute, so its own quotes are written as &quot;,
    // which the browser decodes before it runs the script.
    const wxString anchor = "<a href=\"#\" onclick=\"javascript:OnHREF(&quot;" + target + "&quot;)\"";
    text.replace(start, close + 1 - start, anchor);
    if (targets) targets->push_back(target);
    // Continues behind the new anchor, which itself begins with the searched text and would
    // otherwise be rewritten without end.
    pos = start + anchor.length();
  }
  return text;
}

wxString qmWelcomePageAdaptArrange(const wxString& script, const wxString& languageCode) {
  wxString text = script;
  // The quotes make the code a script string: for "en" the call is replaced by 'en'.
  text.Replace("getParam('ln')", "'" + languageCode + "'");
  return text;
}

qmWelcomePageSignal qmWelcomePageSignalOf(const wxString& title) {
  qmWelcomePageSignal signal;
  // A title without the counter, such as the page's ordinary one, is no signal and leaves the kind
  // at None.
  if (!title.StartsWith("0:") && !title.StartsWith("1:")) return signal;
  const wxString payload = title.Mid(2);
  // "1:check=1" gives Check with checked true and "0:a.htm" gives Link with target "a.htm". Any
  // payload other than these two counts as a link, even an empty one.
  if (payload == "check=1" || payload == "check=0") {
    signal.kind = qmWelcomePageSignal::Check;
    signal.checked = payload == "check=1";
  } else {
    signal.kind = qmWelcomePageSignal::Link;
    signal.target = payload;
  }
  return signal;
}

qmWelcomePageNavigation qmWelcomePageNavigationOf(const wxString& address) {
  qmWelcomePageNavigation navigation;
  if (address.StartsWith("memory:")) {
    navigation.allowed = true;
    return navigation;
  }
  const wxString unescaped = wxURI::Unescape(address);
  wxString rest;
  if (!unescaped.StartsWith("file:", &rest) || rest.empty()) return navigation;
  // "file://host/path": only a file of this machine (no host or "localhost") is a path here;
  // "file:///tmp/a" names "/tmp/a", not "///tmp/a".
  if (rest.StartsWith("//")) {
    // The search starts behind the two slashes. In "//localhost/tmp/a" it finds position 11, so
    // the host is "localhost" and the file "/tmp/a"; in "///tmp/a" it finds position 2 and the
    // host is empty.
    const size_t slash = rest.find('/', 2);
    const wxString host = rest.substr(2, slash == wxString::npos ? wxString::npos : slash - 2);
    if (slash == wxString::npos || !(host.empty() || host == "localhost")) return navigation;
    rest = rest.Mid(slash);
  }
  navigation.file = rest;
  return navigation;
}
