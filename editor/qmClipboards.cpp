// The ten clipboards (see qmClipboards.h).
#include "qmClipboards.h"

#include <new>
#include <stdexcept>
#include <string>

#include "qmClipboardData.h"

namespace {

// Opens the system clipboard for one operation and closes it again.
class ClipboardsOpen {
 public:
  // The result of Open() is kept so that the destructor calls Close() only after an Open() that
  // succeeded.
  explicit ClipboardsOpen(qmSystemClipboard& system) : system_(system), open_(system.Open()) {}
  ~ClipboardsOpen() {
    if (open_) system_.Close();
  }
  bool IsOpen() const { return open_; }

 private:
  qmSystemClipboard& system_;
  bool open_;
};

}  // namespace

// Adds up the UTF-8 size of each character without building the UTF-8 text. For "a", U+00E9,
// U+20AC and U+1F600 the sum is 1 + 2 + 3 + 4 = 10.
uint64_t qmUtf8Length(const wxString& text) {
  uint64_t n = 0;
  for (wxUniChar c : text) {
    const uint32_t v = c.GetValue();
    n += v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
  }
  return n;
}

bool qmClipboards::SetActive(int number) {
  if (number < 0 || number > kUserClipboards) return false;
  active_ = number;
  return true;
}

// Null for number 0 is what sends the other methods to the system clipboard, so they need no
// separate test for it.
UserCB* qmClipboards::GetUserClipboard(int number) {
  if (number < 1 || number > kUserClipboards) return nullptr;
  return &user_[static_cast<size_t>(number - 1)];
}

bool qmClipboards::SetClipboardData(const wxString& text, bool append, wxString& error) {
  error.clear();
  try {
    if (UserCB* cb = GetUserClipboard(active_)) {
      // An append to data of another kind (bytes from hex mode) starts the text anew.
      const bool add = append && cb->kind == UserCB::kText;
      const unsigned oldKind = cb->kind;
      cb->kind = UserCB::kText;
      const bool stored = add ? cb->AddData(text) : cb->SetData(text);
      if (!stored) {
        // The kind was set to text before storing. Without this step the content that stayed would
        // be taken for text from now on.
        cb->kind = oldKind;
        error = "the text does not fit in a clipboard";
      }
      return stored;
    }
  } catch (const std::exception& e) {
    error = wxString::FromUTF8(e.what());
    return false;
  }
  return PutOnSystem(
      [&] {
        wxString data;
        if (append && system_->HasText() && !system_->GetText(data)) data.clear();
        const std::wstring wide = text.ToStdWstring();
        data += wxString(qmClipboardExportText(wide.data(), static_cast<long long>(wide.size())));
        if (qmUtf8Length(data) > systemLimit_) return Put::tooLarge;
        return system_->SetText(data) ? Put::done : Put::refused;
      },
      error);
}

bool qmClipboards::SetClipboardUtf8(std::string utf8, bool append, wxString& error) {
  // A user clipboard keeps wide text, and an append joins what the system clipboard holds: both
  // take the text as it is.
  if (append || GetUserClipboard(active_))
    return SetClipboardData(wxString::FromUTF8(utf8.data(), utf8.size()), append, error);
  error.clear();
  // Text of characters only holds no stand-in, so what other programs receive is these bytes.
  return PutOnSystem(
      [&] {
        // The size is already a count of UTF-8 bytes. It has to be read before the move below
        // gives the string away.
        if (utf8.size() > systemLimit_) return Put::tooLarge;
        return system_->SetUtf8Text(std::move(utf8)) ? Put::done : Put::refused;
      },
      error);
}

// The callable runs only while the clipboard is open. The guard closes it on every return, and on
// an exception before the handler below fills `error`.
template <class PutText>
bool qmClipboards::PutOnSystem(PutText put, wxString& error) {
  try {
    ClipboardsOpen clipboard(*system_);
    if (!clipboard.IsOpen()) {
      error = "the clipboard could not be opened";
      return false;
    }
    switch (put()) {
      case Put::done:
        return true;
      case Put::tooLarge:
        error = "the text is larger than the clipboard takes (2 GiB)";
        return false;
      case Put::refused:
        break;
    }
    error = "the clipboard did not take the text";
    return false;
  } catch (const std::exception& e) {
    error = wxString::FromUTF8(e.what());
    return false;
  }
}

bool qmSystemClipboard::SetUtf8Text(std::string utf8) { return SetText(wxString::FromUTF8(utf8.data(), utf8.size())); }

bool qmClipboards::GetClipboardData(wxString& text) {
  text.clear();
  try {
    if (UserCB* cb = GetUserClipboard(active_)) {
      // The kind is tested first, so bytes from hex mode are not read as text. Clearing again
      // gives the caller an empty text whatever GetData wrote.
      if (cb->kind != UserCB::kText || !cb->GetData(text)) {
        text.clear();
        return false;
      }
      return true;
    }
    ClipboardsOpen clipboard(*system_);
    if (!clipboard.IsOpen() || !system_->HasText() || !system_->GetText(text)) {
      text.clear();
      return false;
    }
    return true;
  } catch (const std::exception&) {
    text.clear();
    return false;
  }
}

void qmClipboards::ClearClipboard() {
  if (UserCB* cb = GetUserClipboard(active_)) {
    cb->ClearData();
    return;
  }
  // When the clipboard cannot be opened, nothing is cleared.
  ClipboardsOpen clipboard(*system_);
  if (clipboard.IsOpen()) system_->Clear();
}
