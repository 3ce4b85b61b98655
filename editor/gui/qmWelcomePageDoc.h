// The welcome page's document: it has no contents of its own and is never modified, saved or
// reverted. The first one made in a run publishes the page, its style sheet, scripts and
// pictures (all built into the program, the page and scripts adapted to the user-interface
// language and the start-up setting) as files of the toolkit's in-memory file system.
#pragma once
#include <wx/docview.h>
#include <wx/string.h>

#include <string>
#include <vector>

// The pseudo path the welcome page document is registered under with the document manager.
extern const wxString qmWelcomePageDocNAME;

// The page's built-in files, in the order they are published.
enum qmWelcomePageResource {
  qmKORR_WELCOME_PAGE_HTML,
  qmKORR_WELCOME_PAGE_CSS_STYLE,
  qmKORR_WELCOME_PAGE_JS_ARRANGE,
  qmKORR_WELCOME_PAGE_JS_LOCALIZE,
  qmKORR_WELCOME_PAGE_PNG_AR_BULL,
  qmKORR_WELCOME_PAGE_PNG_BOLT,
  qmKORR_WELCOME_PAGE_PNG_COL1_IMG,
  qmKORR_WELCOME_PAGE_PNG_COL2_IMG,
  qmKORR_WELCOME_PAGE_PNG_COL3_IMG,
  qmKORR_WELCOME_PAGE_PNG_ICON_QM,
  qmKORR_WELCOME_PAGE_PNG_HELP,
  qmKORR_WELCOME_PAGE_JPG_MAIN_BG,
  qmKORR_WELCOME_PAGE_COUNT
};

// The built-in bytes of a resource; empty for an unknown one.
std::string qmWelcomePageResourceBytes(qmWelcomePageResource resource);

// One file of the page as it is published: its name in the memory file system, its bytes and
// its type (empty: the type follows from the extension).
struct qmWelcomePageFile {
  wxString name;
  std::string bytes;
  wxString type;
};

// The type a page file published without one gets from its extension, for the extensions of the
// page's files (".html", ".js"); empty for another, which the toolkit's own lookup then types.
wxString qmWelcomePageTypeByExtension(const wxString& name);

class qmWelcomePageDoc : public wxDocument {
 public:
  // Publishes the page files the first time a welcome page document is made in the run.
  qmWelcomePageDoc();

  bool Save() override;
  bool SaveAs() override;
  bool Revert() override;
  bool IsModified() const override;

  // The page files for a language number and a value of "Do Not Show The Welcome Page", in the
  // order of publishing; `linkTargets` receives the targets of the links that signal.
  static std::vector<qmWelcomePageFile> BuildPageFiles(int language, int doNotShowTheWelcomePage,
                                                       std::vector<wxString>* linkTargets = nullptr);
  // The targets of the published page's links (empty before the page is published).
  static const std::vector<wxString>& PublishedLinkTargets();

  // Set when the first document starts publishing the page files.
  static bool fsDataAdded;

 private:
  wxDECLARE_DYNAMIC_CLASS_NO_COPY(qmWelcomePageDoc);
};
