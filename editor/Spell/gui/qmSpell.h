// The editor's one spell checker: between the view's spell checks and the system's spelling
// service. It binds itself to a view, a pane and the document's spell tag for one check, leaves
// alone the words that are too short, too long or ignored, asks the user about a misspelled word
// in the spelling dialog, remembers the Change All answers, and keeps each document's Ignore All
// words in a file of the spell folder while the document is open.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "qmSpellIgnoreList.h"

class qmSpellService;
class qmView;
class wxWindow;

class qmSpell {
 public:
  // The checker over `service` (the system's service of the user's language when null).
  explicit qmSpell(wxWindow* owner, std::unique_ptr<qmSpellService> service = nullptr);
  ~qmSpell();
  qmSpell(const qmSpell&) = delete;
  qmSpell& operator=(const qmSpell&) = delete;

  // Fills the spell folder setting when it is empty; true.
  bool SetSpellPaths();
  const wxString& SpellFolder() const { return folder_; }

  // Binds to a view and pane (the document gets its spell tag on its first binding) and takes
  // up the document's ignore list; true. With a null view: Done, and false.
  bool Init(qmView* view, unsigned pane);
  // Ends the binding: the ignore list is written and emptied, the tag's context closed.
  void Done();
  qmView* BoundView() const { return view_; }
  unsigned BoundPane() const { return pane_; }
  int BoundTag() const { return tag_; }

  // Whether the service has a dictionary of its language, and which language that is.
  bool HasDictionary();
  wxString Language() const;
  // What went wrong reading the bound document's ignore list (empty when nothing did); the list
  // is then left as it is on disk for the rest of the binding.
  const wxString& IgnoreListProblem() const { return ignoreProblem_; }

  // A word of length 0, of at most the minimum length, or over 255 characters, or one in the
  // ignore set.
  bool IsWordIgnored(const wchar_t* word, long long length) const;
  // Asks about a misspelled word: the replacement (empty unless the code is 0 or 1); `code` gets
  // the dialog's answer (2 Skip when no dialog was needed and no replacement remembered).
  wxString ChangeWord(const wxString& word, int* code);

  // The ignore set written to the bound tag's file and emptied; the set replaced by the file.
  void SaveIgnoreList();
  qmIgnoreListRead LoadIgnoreList();
  // A document closes: its tag's context and file (when this checker wrote it) go; true.
  bool CloseFile(int tag);

  // Sets the minimum length to 1; the arguments are not used; true.
  bool SetSpellCheckSettings(const wxString& text, bool flag);
  void ReloadOptions() {}
  void Reset() {}
  void GetAddedWords(const wxString&, wxArrayString&) {}
  void SetAddedWords(const wxString&, const wxArrayString&) {}
  void GetDictionaryList(wxArrayString&) {}
  void SetDictionaryList(const wxArrayString&) {}

  // The line scans of the checks (qmSpellCheck.cpp): the interactive one asks about every
  // misspelled word and replaces the changed ones (false when the user pressed Cancel; `change`:
  // the characters the line grew by); the marking one adds every misspelled word to the bound
  // view's list (true when it found one). `lineOffset` is the line's index in `piece`, read at
  // file position `piecePos`.
  bool CheckLine(const wchar_t* line, long long length, long long lineOffset, long long piecePos,
                 const std::vector<wchar_t>& piece, long long& change);
  bool MarkWords(const wchar_t* line, long long length, long long lineOffset, long long piecePos,
                 const std::vector<wchar_t>& piece);
  // A new piece of text: the interactive scan's positions are those of the piece as read, moved
  // by the bytes its replacements added (a replacement's bytes need not be its characters).
  void StartPiece() { byteDelta_ = 0; }
  long long PieceByteDelta() const { return byteDelta_; }

  // The Change All answers and the Ignore All words of the binding.
  const std::map<std::wstring, std::wstring>& ChangeAllList() const { return changeAll_; }
  const std::set<std::wstring>& IgnoreSet() const { return ignore_; }
  qmSpellService& Service() { return *service_; }

 private:
  wxString IgnoreFilePath(int tag) const;
  // Makes the bound tag's list file this checker's own (a new, empty file) unless it is so
  // already; when another's file has the name, the document takes another tag. False when no
  // free name was found.
  bool ClaimIgnoreFile();

  std::unique_ptr<qmSpellService> service_;
  wxWindow* owner_ = nullptr;
  qmView* view_ = nullptr;
  unsigned pane_ = 0;
  std::map<std::wstring, std::wstring> changeAll_;
  std::set<std::wstring> ignore_;
  int minLength_ = 1;
  int tag_ = 0;
  wxString folder_;
  // The set differs from the file; the file must be left alone (it could not be read).
  bool ignoreChanged_ = false;
  wxString ignoreProblem_;
  long long byteDelta_ = 0;
  // The tags whose list files this checker wrote, and deletes when their documents close or
  // when it ends.
  std::set<int> written_;
  // The last ChangeWord answered from the Change All list, without asking.
  bool fromChangeAll_ = false;
};

// A new checker owned by the caller when the system's spelling service loads; null otherwise.
qmSpell* SpellCheckFactory(wxWindow* owner);
