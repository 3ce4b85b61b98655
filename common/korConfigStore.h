// The settings files of both programs: reading a file whole, making an empty one, parsing its
// bytes into a settings store with one report for malformed lines, and writing a store back
// in UTF-8 through a temporary file that replaces the old one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/strconv.h>
#include <wx/string.h>

class wxFileConfig;

namespace kor {

// UTF-8 that keeps every byte: a byte that starts no well-formed UTF-8 character (a Latin-1
// comment in a UTF-8 file, say) becomes the stand-in U+DC80 + byte, a lone low surrogate that
// no valid text holds, and the stand-in is written back as that byte. Text read and written
// again unchanged gives the same bytes.
class StandInUtf8Conv : public wxMBConv {
 public:
  size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override;
  size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen = wxNO_LEN) const override;
  wxMBConv* Clone() const override { return new StandInUtf8Conv; }
};

// Settings text decoded as StoreFromBytes decodes it.
wxString DecodeSettingsText(const std::string& bytes);

// Keeps a settings file that is dropped beside it, under the first free name of "<path>.old",
// "<path>.old.1", "<path>.old.2"...: an earlier kept file is never overwritten. False when the
// file could not be moved; `keptAs` receives the name used.
bool KeepAside(const wxString& path, wxString& keptAs);

// Reads a whole file. False when it cannot be opened or read (a folder, no permission, an
// input/output error), with errno telling why.
bool ReadWholeFile(const wxString& path, std::string& bytes);

// Creates an empty file with mode 0666 less the process's mask; false when it cannot (it
// exists already, or the folder does not allow it).
bool CreateEmptyFile(const wxString& path);

// A store parsed from a file's bytes (UTF-8, whose undecodable bytes are kept as stand-ins, or
// text with a UTF-16/32 byte-order mark); values are taken as
// they stand (no environment variables expanded). What the toolkit reports while parsing,
// `fixup` included, becomes one log line naming `path`; its consistency checks about odd files
// are silenced, so that a hand-edited file never stops the program.
std::unique_ptr<wxFileConfig> StoreFromBytes(const std::string& bytes, const wxString& path,
                                             const std::function<void(wxFileConfig&)>& fixup = {});

// What a store last wrote to its file: the bytes, and the file they made (device, inode and
// mode), so that a later write of the same bytes to that same file can be left out.
struct StoreFileMark {
  wxString path;
  std::string bytes;
  unsigned long long device = 0, inode = 0;
  unsigned mode = 0;
  bool valid = false;
};

// Records in `mark` that the file now at `path` holds `bytes` (its device, inode and mode
// taken now): the bytes a store was read from, so that a write of the same bytes is left out
// as after a write of them. The mark is cleared when the file cannot be looked at.
void MarkStoreFile(StoreFileMark& mark, const wxString& path, std::string bytes);

// Writes the store to `path` in UTF-8 (stand-ins as the bytes they stand for), replacing the
// file safely (WriteFileReplacing). On
// failure the old file is unchanged, the failure is logged and false is returned.
// With a `mark`, a write whose bytes equal the ones the mark holds for `path`, while the file
// is still the one that write made and still holds those bytes, is left out and reported as
// done; every write that is made is recorded in the mark, and a failed one clears it.
bool WriteStoreFile(wxFileConfig& store, const wxString& path, StoreFileMark* mark = nullptr);

}  // namespace kor
