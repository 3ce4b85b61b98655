// The editor's ten clipboards: the system clipboard (number 0) and nine user clipboards (1 to 9)
// that live only inside the program. Exactly one is active; text puts, appends, reads and clears
// go to it. Text leaving the program for the system clipboard has its stand-ins replaced (the
// zero stand-in by a space, invalid-byte stand-ins by U+FFFD); the user clipboards keep them.
// Main thread only.
#pragma once
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "UserCB.h"

// The system clipboard as the toolkit offers it (GTK's CLIPBOARD selection).
class qmSystemClipboard {
 public:
  virtual ~qmSystemClipboard() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Whether it holds plain text; the text (false when it could not be read).
  virtual bool HasText() = 0;
  virtual bool GetText(wxString& text) = 0;
  // Replaces the content with the text; false when the clipboard did not take it (its content
  // is then left as it was).
  virtual bool SetText(const wxString& text) = 0;
  // The same for text given as its UTF-8 form (characters only), which other programs receive
  // as it is; by default as SetText of the decoded text.
  virtual bool SetUtf8Text(std::string utf8);
  virtual void Clear() = 0;
};

class qmClipboards {
 public:
  static constexpr int kUserClipboards = 9;
  // The largest text the system clipboard is given, in bytes of its UTF-8 form: the selection
  // data's length is a signed 32-bit count.
  static constexpr uint64_t kMaxSystemBytes = 0x7FFFFFFFu;

  explicit qmClipboards(qmSystemClipboard& system) : system_(&system) {}
  // Another system clipboard from now on (tests).
  void SetSystem(qmSystemClipboard& system) { system_ = &system; }

  int GetActive() const { return active_; }
  // False (nothing changed) for a number outside 0 to 9.
  bool SetActive(int number);
  // User clipboard 1 to 9; null for any other number.
  UserCB* GetUserClipboard(int number);

  // Puts text on the active clipboard, replacing or appending. False when it could not: the
  // clipboard then holds what it held before, and `error` says why for the log.
  bool SetClipboardData(const wxString& text, bool append, wxString& error);
  // The same for the text whose UTF-8 form `utf8` is, when it holds characters only (no
  // stand-in, no surrogate): what other programs receive is then these bytes, handed to the
  // system clipboard without a wide copy.
  bool SetClipboardUtf8(std::string utf8, bool append, wxString& error);
  // The active clipboard's text; false with an empty text when it holds none.
  bool GetClipboardData(wxString& text);
  // Empties the active clipboard.
  void ClearClipboard();

  // For tests: a smaller limit for the system clipboard.
  void SetSystemLimit(uint64_t bytes) { systemLimit_ = bytes; }

 private:
  enum class Put { done, tooLarge, refused };
  // Opens the system clipboard and runs `put`, which hands the clipboard its text when that is
  // within the limit; false with the reason in `error` when it could not.
  template <class PutText>
  bool PutOnSystem(PutText put, wxString& error);

  qmSystemClipboard* system_;
  int active_ = 0;
  std::array<UserCB, kUserClipboards> user_{UserCB(0), UserCB(0), UserCB(0), UserCB(0), UserCB(0),
                                            UserCB(0), UserCB(0), UserCB(0), UserCB(0)};
  uint64_t systemLimit_ = kMaxSystemBytes;
};

// The number of bytes of the text's UTF-8 form.
uint64_t qmUtf8Length(const wxString& text);
