// The spell checker object: binding, word filter, the spelling dialog's exchange, the Change All
// list and the ignore lists of the spell folder (see qmSpell.h). The service's calls map onto
// qmSpellService: the document tags, the first misspelled word of a text, the guesses, the
// user's word list (Learn) and the punctuation characters.
#include "qmSpell.h"

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/window.h>

#include "dlgCheckSpell.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmSpellService.h"
#include "qmView.h"

namespace {

// The longest word the checks ask about.
constexpr long long kSpellLongestWord = 255;
// How many tags are passed over because a list of that number is in the folder already (of an
// earlier run, or of another window of the program sharing the folder).
constexpr int kSpellTagTries = 1000;

}  // namespace

qmSpell* SpellCheckFactory(wxWindow* owner) {
  auto service = std::make_unique<qmSpellService>();
  if (!service->IsLoaded()) return nullptr;
  return new qmSpell(owner, std::move(service));
}

qmSpell::qmSpell(wxWindow* owner, std::unique_ptr<qmSpellService> service)
    : service_(service ? std::move(service) : std::make_unique<qmSpellService>()), owner_(owner) {
  SetSpellPaths();
}

qmSpell::~qmSpell() {
  // Only the lists this checker wrote: another instance of the program may share the folder,
  // and its lists are its own while it runs.
  for (int tag : written_) {
    const wxString path = IgnoreFilePath(tag);
    if (wxFileName::FileExists(path)) wxRemoveFile(path);
  }
}

bool qmSpell::SetSpellPaths() {
  qmConfig* config = qmConfig::Instance();
  if (!config) return true;
  if (config->spellDataDir.empty()) config->spellDataDir = qmSpellFolder(wxString(), config->ConfigPath(true));
  folder_ = config->spellDataDir;
  return true;
}

wxString qmSpell::IgnoreFilePath(int tag) const {
  return wxFileName(folder_, qmSpellIgnoreFileName(tag)).GetFullPath();
}

bool qmSpell::HasDictionary() { return service_->HasDictionary(); }

wxString qmSpell::Language() const { return wxString::FromUTF8(service_->Language()); }

bool qmSpell::Init(qmView* view, unsigned pane) {
  if (!view) {
    Done();
    return false;
  }
  minLength_ = 1;
  view_ = view;
  pane_ = pane;
  ignoreProblem_.clear();
  ignoreChanged_ = false;
  qmDocument* doc = view->GetQMDocument();
  tag_ = doc ? doc->GetSpellTag() : 0;
  if (tag_ != 0) {
    // A document checked before: its Ignore All words of the earlier checks count again.
    LoadIgnoreList();
  } else {
    tag_ = service_->UniqueSpellDocumentTag();
    for (int tries = 0; tries < kSpellTagTries && !folder_.empty() && wxFileName::FileExists(IgnoreFilePath(tag_));
         ++tries)
      tag_ = service_->UniqueSpellDocumentTag();
    if (doc) doc->SetSpellTag(tag_);
    ignore_.clear();
  }
  return true;
}

void qmSpell::Done() {
  SaveIgnoreList();
  service_->CloseSpellDocumentWithTag(tag_);
  view_ = nullptr;
  tag_ = 0;
  ignoreProblem_.clear();
}

bool qmSpell::IsWordIgnored(const wchar_t* word, long long length) const {
  if (length == 0 || length > kSpellLongestWord || length <= minLength_) return true;
  return ignore_.count(std::wstring(word, static_cast<size_t>(length))) != 0;
}

wxString qmSpell::ChangeWord(const wxString& word, int* code) {
  const std::wstring w = word.ToStdWstring();
  wxString result;
  fromChangeAll_ = false;
  if (code) *code = dlgCheckSpell::kSkip;
  if (!changeAll_.empty()) {
    const auto found = changeAll_.find(w);
    if (found != changeAll_.end() && !found->second.empty()) {
      if (code) *code = dlgCheckSpell::kChange;
      fromChangeAll_ = true;
      return wxString(found->second);
    }
  }
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  dlgCheckSpell dialog(parent, 10361, _("Check Spelling"), wxDefaultPosition, wxSize(400, 300),
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  dialog.m_word = word;
  dialog.m_suggestions.clear();
  for (const std::wstring& guess : service_->GuessesForWord(w)) dialog.m_suggestions.Add(wxString(guess));
  dialog.ShowModal();
  const int action = dialog.m_action;
  if (code) *code = action;
  switch (action) {
    case dlgCheckSpell::kChange:
      result = dialog.GetChangeTo();
      break;
    case dlgCheckSpell::kChangeAll:
      result = dialog.GetChangeTo();
      changeAll_[w] = result.ToStdWstring();
      break;
    case dlgCheckSpell::kIgnoreAll:
      if (ignore_.insert(w).second) ignoreChanged_ = true;
      break;
    case dlgCheckSpell::kLearn:
      service_->LearnWord(w);
      break;
    default:
      break;
  }
  return result;
}

bool qmSpell::ClaimIgnoreFile() {
  if (written_.count(tag_)) return true;
  // The first list of a tag is made new, never over a file that is there: tags are counted by
  // each instance of the program, and one sharing the folder may have written this number's
  // list (or an earlier run left it). The document then takes a number whose list is free.
  wxLogNull quiet;  // a name taken meanwhile is no error to tell
  for (int tries = 0; tries < kSpellTagTries; ++tries) {
    wxFile file;
    if (!wxFileName::FileExists(IgnoreFilePath(tag_)) && file.Create(IgnoreFilePath(tag_), false)) {
      written_.insert(tag_);
      return true;
    }
    service_->CloseSpellDocumentWithTag(tag_);
    tag_ = service_->UniqueSpellDocumentTag();
    if (qmDocument* doc = view_ ? view_->GetQMDocument() : nullptr) doc->SetSpellTag(tag_);
  }
  return false;
}

void qmSpell::SaveIgnoreList() {
  // A list that could not be read stays as it is on disk; one that did not change is not
  // written again (spell as you type binds and ends for every line it checks).
  if (!ignore_.empty() && !folder_.empty() && tag_ != 0 && ignoreChanged_ && ignoreProblem_.empty() &&
      ClaimIgnoreFile())
    qmWriteIgnoreList(IgnoreFilePath(tag_), ignore_);
  ignore_.clear();
  ignoreChanged_ = false;
}

qmIgnoreListRead qmSpell::LoadIgnoreList() {
  ignore_.clear();
  ignoreChanged_ = false;
  ignoreProblem_.clear();
  // A file of the tag's name that this checker did not write belongs to another instance.
  if (folder_.empty() || tag_ == 0 || !written_.count(tag_)) return qmIgnoreListRead::missing;
  const wxString path = IgnoreFilePath(tag_);
  const qmIgnoreListRead read = qmReadIgnoreList(path, ignore_);
  if (read == qmIgnoreListRead::damaged)
    ignoreProblem_ = wxString::Format(_("The list of ignored words \"%s\" is damaged: it holds no UTF-8 text. "
                                        "It is left as it is, and the words ignored in this check are not kept."),
                                      path);
  else if (read == qmIgnoreListRead::unreadable)
    ignoreProblem_ = wxString::Format(_("The list of ignored words \"%s\" cannot be read. It is left as it is, "
                                        "and the words ignored in this check are not kept."),
                                      path);
  return read;
}

bool qmSpell::CloseFile(int tag) {
  if (tag != 0 && !folder_.empty()) {
    service_->CloseSpellDocumentWithTag(tag);
    const wxString path = IgnoreFilePath(tag);
    if (written_.erase(tag) && wxFileName::FileExists(path)) wxRemoveFile(path);
  }
  return true;
}

bool qmSpell::SetSpellCheckSettings(const wxString&, bool) {
  minLength_ = 1;
  return true;
}
