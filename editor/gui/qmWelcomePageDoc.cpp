// The welcome page's document and the publishing of its built-in files.
#include "qmWelcomePageDoc.h"

#include <wx/fs_mem.h>

#include <cstring>

#include "EmbeddedFile.h"
#include "qmConfig.h"
#include "qmWelcomePageText.h"

extern const kor::EmbeddedFile qm_welcome_page_files[];

const wxString qmWelcomePageDocNAME = "***WELCOME_PAGE***";

bool qmWelcomePageDoc::fsDataAdded = false;

wxIMPLEMENT_DYNAMIC_CLASS(qmWelcomePageDoc, wxDocument);

namespace {

// Each resource: its file in the build, its name in the memory file system and its type.
struct WelcomeResourceRow {
  const char* builtIn;
  const char* published;
  const char* type;
};
const WelcomeResourceRow kWelcomeResources[qmKORR_WELCOME_PAGE_COUNT] = {
    {"korwelcome.html", "korwelcome.html", ""},
    {"style.css", "style.css", "text/css"},
    {"arrange.js", "js/arrange.js", ""},
    {"localize.js", "js/localize.js", ""},
    {"ar-bull.png", "images/ar-bull.png", "image/png"},
    {"bolt.png", "images/bolt.png", "image/png"},
    {"col1_img.png", "images/col1_img.png", "image/png"},
    {"col2_img.png", "images/col2_img.png", "image/png"},
    {"col3_img.png", "images/col3_img.png", "image/png"},
    {"icon-qm.png", "images/icon-qm.png", "image/png"},
    {"help.png", "images/help.png", "image/png"},
    {"main-bg.jpg", "images/main-bg.jpg", "image/jpeg"},
};

std::vector<wxString>& WelcomeLinkTargets() {
  static std::vector<wxString> targets;
  return targets;
}

wxString WelcomeText(qmWelcomePageResource resource) {
  const std::string bytes = qmWelcomePageResourceBytes(resource);
  return wxString::FromUTF8(bytes.data(), bytes.size());
}

// A text as UTF-8 up to its first zero byte; empty when it cannot be converted.
std::string WelcomeUtf8(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return utf8.data() ? std::string(utf8.data(), std::strlen(utf8.data())) : std::string();
}

}  // namespace

std::string qmWelcomePageResourceBytes(qmWelcomePageResource resource) {
  if (resource < 0 || resource >= qmKORR_WELCOME_PAGE_COUNT) return std::string();
  const kor::EmbeddedFile* file = kor::FindEmbedded(qm_welcome_page_files, kWelcomeResources[resource].builtIn);
  return file ? std::string(reinterpret_cast<const char*>(file->data), file->size) : std::string();
}

wxString qmWelcomePageTypeByExtension(const wxString& name) {
  // The answers of the system's type table for the page's own kinds of file. Asked of the
  // toolkit, the first such question reads and sorts the whole table, on the main thread, in
  // the web view's first request for the page.
  if (name.EndsWith(".html")) return "text/html";
  if (name.EndsWith(".js")) return "application/javascript";
  return wxString();
}

std::vector<qmWelcomePageFile> qmWelcomePageDoc::BuildPageFiles(int language, int doNotShowTheWelcomePage,
                                                                 std::vector<wxString>* linkTargets) {
  const wxString code = qmWelcomePageLanguageCode(language);
  std::vector<qmWelcomePageFile> files;
  for (int i = 0; i < qmKORR_WELCOME_PAGE_COUNT; ++i) {
    const auto resource = static_cast<qmWelcomePageResource>(i);
    qmWelcomePageFile file{kWelcomeResources[i].published, std::string(), kWelcomeResources[i].type};
    switch (resource) {
      case qmKORR_WELCOME_PAGE_HTML:
        file.bytes = WelcomeUtf8(qmWelcomePageAdaptPage(WelcomeText(resource), doNotShowTheWelcomePage));
        break;
      case qmKORR_WELCOME_PAGE_JS_ARRANGE:
        file.bytes = WelcomeUtf8(qmWelcomePageAdaptArrange(WelcomeText(resource), code));
        break;
      case qmKORR_WELCOME_PAGE_JS_LOCALIZE:
        file.bytes = WelcomeUtf8(qmWelcomePageRewriteLinks(WelcomeText(resource), linkTargets));
        break;
      default:
        file.bytes = qmWelcomePageResourceBytes(resource);
        break;
    }
    files.push_back(std::move(file));
  }
  return files;
}

const std::vector<wxString>& qmWelcomePageDoc::PublishedLinkTargets() { return WelcomeLinkTargets(); }

qmWelcomePageDoc::qmWelcomePageDoc() : wxDocument(nullptr) {
  SetDocumentSaved(true);
  if (fsDataAdded) return;
  // Set first: a publishing that fails part-way is not tried again.
  fsDataAdded = true;
  qmConfig* config = qmConfig::Instance();
  const int doNotShow = config ? config->doNotShowTheWelcomePage : 0;
  for (const qmWelcomePageFile& file : BuildPageFiles(GetTanslationLanguage(), doNotShow, &WelcomeLinkTargets())) {
    const wxString type = file.type.empty() ? qmWelcomePageTypeByExtension(file.name) : file.type;
    if (type.empty())
      wxMemoryFSHandler::AddFile(file.name, file.bytes.data(), file.bytes.size());
    else
      wxMemoryFSHandler::AddFileWithMimeType(file.name, file.bytes.data(), file.bytes.size(), type);
  }
}

bool qmWelcomePageDoc::Save() { return false; }

bool qmWelcomePageDoc::SaveAs() { return false; }

bool qmWelcomePageDoc::Revert() { return false; }

bool qmWelcomePageDoc::IsModified() const { return false; }
