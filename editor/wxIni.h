// The program's own INI files (project files, the project list, tag lists): read into
// sections in memory, edited there, and flushed back so that only changed sections are
// rewritten; every other line of the file (comments, blank lines, lines of no known form,
// lines before the first section) stays exactly as it was.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "qmArray.h"
#include "qmList.h"
#include "wxIniMap.h"
#include "wxSection.h"

// Full path of `path`: environment variables, ".", "..", "~" resolved and made absolute against
// `cwd`; without one, against the calling thread's wxSetPath folder, else the working directory.
bool wxGetFullPath(const wchar_t* path, wxString& fullPath, const wchar_t* cwd = nullptr);
// The full path, or the path unchanged when it cannot be normalised.
wxString wxGetFullPath(const wchar_t* path, const wchar_t* cwd = nullptr);

class wxIni {
 public:
  // 0 read only (never writes), 1 read and write, 3 read and write, creating a missing file.
  typedef uint32_t OpenFlags;
  static const OpenFlags openReadOnly = 0;
  static const OpenFlags openReadWrite = 1;
  static const OpenFlags openCreate = 3;

  explicit wxIni(const wchar_t* path = nullptr, OpenFlags flags = openReadWrite);
  ~wxIni();
  wxIni(const wxIni&) = delete;
  wxIni& operator=(const wxIni&) = delete;

  bool Open(const wchar_t* path, OpenFlags flags = openReadWrite);
  // Re-reads the open file when it changed on disk, writing unflushed changes into it first.
  bool Current() { return Open(nullptr, openReadWrite); }
  wxString FileName() const { return path; }
  operator const wchar_t*() const { return path.wc_str(); }
  operator wxString() const { return path; }
  bool FileName(const wchar_t* newPath, bool reopen);
  // Parses INI text held in memory; the object becomes read only. A length of 0 means up
  // to the first U+0000.
  bool OpenDat(const wchar_t* text, size_t length);
  void Close();
  // Writes the changes; false when they could not be written (the file could not be read, a
  // changed line cannot be encoded, or the write failed): the file then stays as it was.
  bool Flush(bool force = false) { return FlushImpl(false, force); }
  // Writes every section anew at the end of the file (for example after it was removed).
  bool Recreate();

  bool IsSection(const wxString& name) const { return sections.Lookup(name); }
  wxSection* GetSection(const wxString& name) const;
  wxString GetSection(const wxSection* section) const;
  int GetSections() const { return sections.GetCount(); }
  int GetSections(qmArray<wxSection*, wxSection*>& out, const wchar_t* prefix,
                  qmArray<wxString, const wxString&>* exclude) const;
  int GetSectionNames(qmArray<wxString, const wxString&>& out) const;
  wxSection* AddSection(const wxString& name);
  bool DelSection(const wxString& name);
  bool RenameSection(const wxString& oldName, const wxString& newName);
  bool EqualSections(const wxString& name1, const wxString& name2) const;
  bool GetSection(const wchar_t* name, wxString& text, wchar_t separator) const;
  void WriteSection(const wchar_t* name, const wchar_t* text, wchar_t separator);
  wxSection* GetStartPosition(const wxString& section, __qmNode*& position) const;

  bool IsKey(const wxString& section, const wxString& key) const;
  bool DelKey(const wxString& section, const wchar_t* key);
  bool EnumKeys(const wxString& section, wxSection::EnumCallback callback, long userData);
  bool RenameKey(const wxString& section, const wxString& oldKey, const wxString& newKey);
  int RenumberKeys(const wxString& section, int start, const wchar_t* format);
  int GetSectionKeys(const wxString& section, wxArrayString& keys) const;
  int GetSectionValues(const wxString& section, wxArrayString& values) const;
  int GetSectionKeys(const wxString& section) const;
  wxString GetString(const wxString& section, const wxString& key, const wchar_t* def = nullptr) const;
  size_t GetString(const wxString& section, const wxString& key, const wchar_t* def, wchar_t* buffer,
                   size_t size) const;
  // `sections`: names each ended by U+0000, the list ended by an empty name.
  wxString GetStringEx(const wchar_t* sections, const wxString& key, const wchar_t* def = nullptr) const;
  long long GetInt(const wxString& section, const wxString& key, long long def) const;
  bool GetBool(const wxString& section, const wxString& key, bool def) const;
  bool GetStruct(const wxString& section, const wxString& key, void* buffer, size_t length) const;
  bool WriteString(const wxString& section, const wxString& key, const wchar_t* value);
  bool WriteBool(const wxString& section, const wxString& key, bool value);
  bool WriteInt(const wxString& section, const wxString& key, long long value);
  bool WriteStruct(const wxString& section, const wxString& key, const void* data, size_t length);

  // Read and write the file as UTF-8 instead of through the current locale's converter. Bytes
  // that are no UTF-8 are kept as stand-ins and written back as the same bytes.
  bool utf8 = false;

 private:
  // One line of the file: its bytes, its own line end, and its text.
  struct Line {
    std::string raw;
    std::string eol;
    wxString text;
  };

  bool FlushImpl(bool discard, bool force);
  void Discard();
  // Reads the file's lines; false when it cannot be read. A line the file's encoding cannot
  // decode is read byte for byte (UTF-8 with stand-ins); unchanged, it is written back as read.
  bool ReadLines(std::vector<Line>& lines, std::string* original = nullptr) const;
  // A new line of the file with a line feed.
  static Line NewLine(const wxString& text) {
    Line line;
    line.text = text;
    line.eol = "\n";
    return line;
  }
  bool Encode(const wxString& text, std::string& bytes) const;
  enum class LineKind { Blank, Header, Comment, KeyValue, Other };
  struct ParsedLine {
    LineKind kind = LineKind::Blank;
    wxString key;    // section name of a header, key of a key line
    wxString value;  // value of a key line, the whole line of a comment
  };
  // Classifies one line as the reader sees it.
  static ParsedLine ClassifyLine(const wxString& line);
  // Parses a line into the sections; with `headers` false a header line is ignored.
  void ParseLine(const wxString& line, wxSection*& current, bool headers = true);
  // Brings the lines of one section's blocks in line with the section in memory: returns
  // false when the entries' order differs from the file's, and the caller rewrites it whole.
  bool MergeSection(const wxSection& section, std::vector<std::vector<Line>*>& bodies) const;
  bool StatFile(struct stat& st) const;
  bool IsRemembered(const wxString& name, bool exact) const;
  void Remember(const wxString& name);

  int commentCounter = 0;
  wxIniMap<wxSection*, wxSection*> sections;
  qmList<wxString, const wchar_t*> remembered;
  OpenFlags flags = openReadWrite;
  wxString path;
  struct stat fileStatus {};
  // Modification time at the last read (seconds and nanoseconds); zero after a close.
  struct timespec modTime {};
};

// Opens `file` read and write and returns the key's value (or def); empty when it cannot open.
wxString wxGetIniKey(const wchar_t* file, const wxString& section, const wxString& key, const wchar_t* def);
