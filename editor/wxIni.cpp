// The program's INI file: reading, editing and the flush that rewrites only changed sections.
#include "wxIni.h"
#include "korConfigStore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <unordered_map>
#include <fstream>
#include <iterator>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "SimpleLogger.h"
#include "korSafeFile.h"
#include "wxSetPath.h"

namespace {

// iswspace goes by the current C locale, so which characters beyond the ASCII blanks count as
// space can depend on it.
bool IsIniSpace(wxUniChar c) { return std::iswspace(static_cast<wint_t>(c.GetValue())) != 0; }

// For an empty string or one of white space alone the result is the length, which callers use as
// the sign of a blank line.
size_t FirstNonSpace(const wxString& s) {
  size_t i = 0;
  while (i < s.length() && IsIniSpace(s[i])) ++i;
  return i;
}

wxString TrimRight(const wxString& s) {
  size_t end = s.length();
  while (end > 0 && IsIniSpace(s[end - 1])) --end;
  return s.substr(0, end);
}

// Both parts must match: two writes within one second differ only in the nanoseconds, and
// comparing seconds alone would take the later one for the earlier.
bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

namespace {

// True for a path that normalising gives back as it stands, or that only needs joining to such
// a folder: no "." or ".." part, no empty part or ending separator, and none of the characters
// the variable, home and escape expansions act on. Any other path takes the full normalisation.
bool IsPlainPath(const wchar_t* path, bool absolute) {
  // Neither form passes when empty, and a relative path must not begin with a separator. The root
  // "/" fails further down, as its one part has length 0.
  if (absolute ? path[0] != L'/' : (path[0] == 0 || path[0] == L'/')) return false;
  const wchar_t* part = absolute ? path + 1 : path;
  // One pass checks each part when its end is met, at a separator or the final zero. "/a/b.c"
  // passes; "/a//b" and "/a/" fail on a part of length 0, "/a/../b" on the part "..". A name such
  // as "..." or ".rc" is ordinary and passes.
  for (const wchar_t* p = part;; ++p) {
    const wchar_t c = *p;
    if (c == L'$' || c == L'%' || c == L'~' || c == L'\\') return false;
    if (c != L'/' && c != 0) continue;
    const size_t length = static_cast<size_t>(p - part);
    if (length == 0 || (part[0] == L'.' && (length == 1 || (length == 2 && part[1] == L'.')))) return false;
    if (c == 0) return true;
    part = p + 1;
  }
}

}  // namespace

// Resolves `path` against `cwd`, or against wxSetPath::Current() when that is null. On false, for
// a null path or a failed normalisation, `fullPath` is left as it was.
bool wxGetFullPath(const wchar_t* path, wxString& fullPath, const wchar_t* cwd) {
  if (!path) return false;
  const wxString base = cwd ? wxString(cwd) : wxSetPath::Current();
  // A folder's listing resolves every name in it: plain ones are joined without a parse.
  if (IsPlainPath(path, true)) {
    fullPath = path;
    return true;
  }
  // Both halves must be plain. As "/" alone is not, a base of "/" takes the long way below, and
  // this join cannot give a doubled separator.
  if (IsPlainPath(path, false) && IsPlainPath(base.wc_str(), true)) {
    fullPath.clear();
    fullPath.reserve(base.length() + 1 + std::wcslen(path));
    fullPath += base;
    fullPath += L'/';
    fullPath += path;
    return true;
  }
  wxFileName name(path);
  if (!name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                      wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT, base)) return false;
  // This second pass leaves out the variable expansion, so a "$" that came in with a variable's
  // value is not expanded again by it.
  if (!name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, base)) return false;
  fullPath = name.GetFullPath();
  return true;
}

// A path that cannot be resolved comes back as given, and null as an empty string, so a caller
// cannot tell a failure from the result; the overload above reports it.
wxString wxGetFullPath(const wchar_t* path, const wchar_t* cwd) {
  wxString full;
  if (wxGetFullPath(path, full, cwd)) return full;
  return path ? wxString(path) : wxString();
}

wxIni::wxIni(const wchar_t* p, OpenFlags f) : flags(f) {
  if (p) Open(p, openReadWrite);
}

// Destruction flushes through Close, so changes made to a local object reach the file when it goes
// out of scope, under the conditions FlushImpl sets.
wxIni::~wxIni() { Close(); }

bool wxIni::StatFile(struct stat& st) const {
  if (path.empty()) return false;
  return ::stat(path.fn_str(), &st) == 0;
}

// Loads a file, or with a null `p` looks again at the current one. If the path is the same and the
// modification time has not moved, the sections in memory stay, with their unwritten changes, and
// just the flags are replaced. Otherwise the file is read anew. Pointers to sections got before a
// reload are dangling after it.
bool wxIni::Open(const wchar_t* p, OpenFlags f) {
  commentCounter = 0;
  struct stat st {};
  if (p) {
    const bool same = !path.empty() && wxFileName(p).SameAs(wxFileName(path));
    if (!same) {
      // Must run before `path` changes: FlushImpl writes to whatever `path` names at that moment.
      // It also empties the sections, so nothing of the old file carries over into the new one.
      FlushImpl(true, false);
      if (f == openCreate && !wxFileName::Exists(p)) {
        // A file that cannot be made is a result, not a message for the user.
        wxLogNull quiet;
        wxFile created;
        created.Create(p, false, wxS_DEFAULT);
      }
      // Stored as a full path, so that a later change of the current folder does not make the
      // flush go to another file.
      path = wxGetFullPath(p);
    } else if (StatFile(st) && SameTime(st.st_mtim, modTime)) {
      flags = f;
      return true;
    }
  } else {
    if (StatFile(st) && SameTime(st.st_mtim, modTime)) {
      flags = f;
      return true;
    }
    FlushImpl(true, false);
  }
  // The previous file was flushed under its own flags; the new ones apply from here.
  flags = f;
  // Clearing the path on failure turns later flushes into no-ops, since FlushImpl writes nothing
  // without one.
  if (!StatFile(st) || !S_ISREG(st.st_mode)) {
    path.clear();
    return false;
  }
  // The time is taken before the content is read. If another program writes in between, the stored
  // time is the older one, and the next Open sees a difference and reads again.
  fileStatus = st;
  modTime = st.st_mtim;
  if (st.st_size == 0) {
    Discard();
    return true;
  }
  // The lines are read in full before Discard runs, so a failed read does not cost the sections
  // held in memory. The call still returns true, with the path set.
  std::vector<Line> lines;
  if (!ReadLines(lines)) {
    SimpleLogger(__FILE__, __LINE__)("cannot read or decode %s; its sections stay as they were",
                                     static_cast<const char*>(path.utf8_str()));
    return true;
  }
  Discard();
  // No section is current before the first header, so ParseLine drops the lines there. They are
  // not lost to the file: FlushImpl reads them again as its preamble.
  wxSection* current = nullptr;
  for (const Line& line : lines) ParseLine(line.text, current);
  return true;
}

// Without `reopen` only the target changes: the sections stay in memory, nothing is flushed to the
// old path, and the new one is stored as given. A following Recreate then writes the sections
// there even if no such file exists yet.
bool wxIni::FileName(const wchar_t* newPath, bool reopen) {
  if (reopen) return Open(newPath, flags);
  path = newPath ? wxString(newPath) : wxString();
  return true;
}

// Fills the sections from text in memory. With no path and the read-only flag, later changes have
// no file to go to. What was held before is flushed and dropped first, even when `text` turns out
// to be null or empty. A `length` of 0 means the text ends at its first zero.
bool wxIni::OpenDat(const wchar_t* text, size_t length) {
  FlushImpl(true, false);
  commentCounter = 0;
  path.clear();
  flags = openReadOnly;
  if (!text || !*text) return false;
  if (length == 0) length = std::wcslen(text);
  const wxString all(text, length);
  wxSection* current = nullptr;
  size_t start = 0;
  while (true) {
    // Splits at "\n" alone; the "\r" of a Windows line end stays on the piece, and for a key line
    // ClassifyLine trims it as white space.
    const size_t lf = all.find('\n', start);
    ParseLine(all.substr(start, lf == wxString::npos ? wxString::npos : lf - start), current);
    if (lf == wxString::npos) break;
    start = lf + 1;
  }
  return true;
}

// The flush needs the path and flags of the open file, so both are reset after it.
void wxIni::Close() {
  FlushImpl(true, false);
  modTime = {};
  path.clear();
  flags = openReadWrite;
}

// Writes without dropping the sections from memory; the force argument lets the write go ahead
// when the file no longer exists, where an ordinary flush would do nothing.
bool wxIni::Recreate() {
  if (path.empty()) return false;
  FlushImpl(false, true);
  return true;
}

// The map holds plain pointers and this object owns the sections, so each is deleted before the
// map is emptied. Every wxSection pointer handed out earlier is invalid afterwards. Nothing is
// written here.
void wxIni::Discard() {
  for (auto* node = sections.GetStartPosition(); node; node = node->next) delete node->data.value;
  sections.RemoveAll();
  remembered.RemoveAll();
}

// Splits one line into kind, key and value without touching the object. Parsing, flushing and
// merging all go through it, so that a line read from the file compares equal to the entry it made
// in memory.
wxIni::ParsedLine wxIni::ClassifyLine(const wxString& line) {
  ParsedLine parsed;
  const size_t first = FirstNonSpace(line);
  if (first >= line.length()) return parsed;
  if (line[first] == '[') {
    // Blanks after the bracket are skipped, those before the closing one are kept, and text after
    // it is ignored. Without a closing bracket the name runs to the end of the line.
    size_t begin = first + 1;
    while (begin < line.length() && IsIniSpace(line[begin])) ++begin;
    const size_t close = line.find(']', begin);
    parsed.kind = LineKind::Header;
    parsed.key = line.substr(begin, close == wxString::npos ? wxString::npos : close - begin);
    return parsed;
  }
  if (line[first] == ';' || line[first] == '#') {
    parsed.kind = LineKind::Comment;
    // The value is the whole line, with its mark and indentation, because MergeSection finds a
    // comment again by its exact text.
    parsed.value = line;
    return parsed;
  }
  // The first "=" divides the line, so "a = b=c" gives the key "a" and the value "b=c".
  const size_t eq = line.find('=', first);
  if (eq == wxString::npos) {
    parsed.kind = LineKind::Other;
    return parsed;
  }
  parsed.kind = LineKind::KeyValue;
  parsed.key = TrimRight(line.substr(first, eq - first));
  wxString value = line.substr(eq + 1);
  value = value.substr(FirstNonSpace(value));
  // Quotes protect blanks at the ends: `" a "` gives a value with both blanks, while a bare value
  // is trimmed. The opening quote goes even when no closing one follows, and the last character
  // goes only if it is the same kind of quote.
  if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
    const wxUniChar quote = value[0];
    value = TrimRight(value.substr(1));
    if (!value.empty() && value.Last() == quote) value.RemoveLast();
  } else {
    value = TrimRight(value);
  }
  parsed.value = value;
  return parsed;
}

// Applies one line to memory. `current` is passed by reference because a header line moves it to
// another section, and the caller hands it back with the next line. With `headers` false a header
// line is skipped, so the text cannot leave the section being filled.
void wxIni::ParseLine(const wxString& line, wxSection*& current, bool headers) {
  const ParsedLine parsed = ClassifyLine(line);
  switch (parsed.kind) {
    case LineKind::Header:
      if (headers) current = AddSection(parsed.key);
      return;
    case LineKind::Comment:
      if (current) {
        // Comments are stored as items, so each needs a key of its own: the mark character
        // followed by a running hexadecimal number, 26 giving "1A". Two comments with the same
        // text thus stay two items.
        const wxString key = wxString(wxUniChar(wxSection::kCommentMark)) + wxString::Format("%X", commentCounter++);
        current->AddItem(key.wc_str(), parsed.value.wc_str());
      }
      return;
    case LineKind::KeyValue:
      if (current) current->AddItem(parsed.key.wc_str(), parsed.value.wc_str());
      return;
    default:
      return;
  }
}

// Keeps each line's raw bytes and line end beside its decoded text, so that FlushImpl can write
// untouched lines back exactly. `original` receives the whole content, for the test whether
// anything changed.
bool wxIni::ReadLines(std::vector<Line>& lines, std::string* original) const {
  lines.clear();
  std::ifstream in(std::string(path.fn_str()), std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  if (original) *original = bytes;
  const kor::StandInUtf8Conv everyByte;
  const wxMBConv& conv = utf8 ? static_cast<const wxMBConv&>(everyByte) : static_cast<const wxMBConv&>(wxConvLibc);
  size_t start = 0;
  while (start < bytes.size()) {
    // Accepts "\n", "\r\n" and a lone "\r", even mixed in one file. "a\r\nb" gives "a" ending in
    // "\r\n" and "b" with no line end; a line end at the very end of the file adds no empty line
    // after it.
    size_t end = bytes.find_first_of("\r\n", start);
    Line line;
    if (end == std::string::npos) {
      line.raw = bytes.substr(start);
      start = bytes.size();
    } else {
      line.raw = bytes.substr(start, end - start);
      const size_t eolLength = (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
      line.eol = bytes.substr(end, eolLength);
      start = end + eolLength;
    }
    // A conversion that fails gives an empty string, which can be told from an empty line only
    // because the raw bytes are known not to be empty here.
    if (!line.raw.empty()) {
      line.text = wxString(line.raw.data(), conv, line.raw.size());
      // Not valid in the file's encoding: byte for byte, so that nothing of it is lost.
      if (line.text.empty()) line.text = wxString(line.raw.data(), everyByte, line.raw.size());
    }
    lines.push_back(std::move(line));
  }
  return true;
}

bool wxIni::Encode(const wxString& text, std::string& bytes) const {
  // Answered apart, since an empty buffer is the sign of failure below.
  if (text.empty()) {
    bytes.clear();
    return true;
  }
  const kor::StandInUtf8Conv everyByte;
  const wxMBConv& conv = utf8 ? static_cast<const wxMBConv&>(everyByte) : static_cast<const wxMBConv&>(wxConvLibc);
  const wxCharBuffer buffer = text.mb_str(conv);
  if (buffer.length() == 0) return false;
  bytes.assign(buffer.data(), buffer.length());
  return true;
}

// The exact form keeps Remember from storing a spelling twice; the form that ignores case is what
// FlushImpl matches header lines with.
bool wxIni::IsRemembered(const wxString& name, bool exact) const {
  for (auto* node = remembered.GetHead(); node; node = node->next)
    if (exact ? node->data == name : node->data.CmpNoCase(name) == 0) return true;
  return false;
}

void wxIni::Remember(const wxString& name) {
  if (!IsRemembered(name, true)) remembered.AddTail(name.wc_str());
}

// Writes memory back by reading the file again and changing just the blocks of modified sections,
// so what other programs wrote elsewhere survives. Without a path, without the flag bit tested
// below, or unforced when no regular file is there, nothing is written and the result is true.
// With `discard` the sections are dropped on every way out, also after a failure.
bool wxIni::FlushImpl(bool discard, bool force) {
  struct stat st {};
  const bool regular = StatFile(st) && S_ISREG(st.st_mode);
  if (path.empty() || !(flags & 1) || (!force && !regular)) {
    if (discard) Discard();
    return true;
  }
  std::vector<Line> lines;
  std::string original;
  if (regular && !ReadLines(lines, &original)) {
    // Rewriting a file that cannot be read would lose it: write nothing.
    SimpleLogger(__FILE__, __LINE__, true)("cannot read %s; changes to it are not written",
                                           static_cast<const char*>(path.utf8_str()));
    if (discard) Discard();
    return false;
  }

  // The lines before the first header, then one block per header line.
  struct Block {
    Line header;
    wxString name;
    std::vector<Line> body;
    // Set once the block has been put in a group, so that the outer loop handles a name that heads
    // several blocks just once.
    bool grouped = false;
    bool drop = false;
  };
  std::vector<Line> preamble;
  std::vector<Block> blocks;
  for (Line& line : lines) {
    const ParsedLine parsed = ClassifyLine(line.text);
    if (parsed.kind == LineKind::Header) {
      blocks.emplace_back();
      blocks.back().header = std::move(line);
      blocks.back().name = parsed.key;
    } else if (blocks.empty()) {
      preamble.push_back(std::move(line));
    } else {
      blocks.back().body.push_back(std::move(line));
    }
  }

  // Bring the blocks of every changed section in line with memory; the blocks of a section
  // that was deleted or renamed away go.
  std::vector<wxSection*> written;
  // Collects the blocks whose names match without regard to case: for [A], [B], [a] the groups are
  // {0, 2} and {1}. Reading put both parts of A into one section, so they must be merged together.
  for (size_t b = 0; b < blocks.size(); ++b) {
    if (blocks[b].grouped) continue;
    std::vector<size_t> group;
    for (size_t c = b; c < blocks.size(); ++c) {
      if (!blocks[c].grouped && blocks[c].name.CmpNoCase(blocks[b].name) == 0) {
        blocks[c].grouped = true;
        group.push_back(c);
      }
    }
    const wxString& name = blocks[b].name;
    // A header without a name is not looked up, so its block stays in the file as it is.
    wxSection* section = name.empty() ? nullptr : GetSection(name);
    if (!section) {
      // Absence from memory alone is no reason to drop a block: another program may have added it
      // since the file was read. It goes only if its name was remembered by DelSection or
      // RenameSection.
      if (!name.empty() && IsRemembered(name, false))
        for (size_t g : group) blocks[g].drop = true;
      continue;
    }
    if (!section->IsModified() || std::find(written.begin(), written.end(), section) != written.end()) continue;
    std::vector<std::vector<Line>*> bodies;
    for (size_t g : group) bodies.push_back(&blocks[g].body);
    if (!MergeSection(*section, bodies)) {
      // The entries were reordered: the section is written whole under its first header, one
      // blank line before the next header, and its other blocks go.
      Block& first = blocks[group[0]];
      // MergeSection may already have moved lines out of the bodies when it returns false, so they
      // cannot be used any further and the text comes from the section alone.
      first.body.clear();
      for (const wxString& text : section->Lines()) first.body.push_back(NewLine(text));
      for (size_t g = 1; g < group.size(); ++g) blocks[group[g]].drop = true;
      // Dropped blocks are passed over, because the blank line is wanted only if some header is
      // still written after this one.
      size_t next = group[0] + 1;
      while (next < blocks.size() && blocks[next].drop) ++next;
      if (next < blocks.size() && !first.body.empty()) first.body.push_back(NewLine(wxString()));
    }
    written.push_back(section);
  }
  remembered.RemoveAll();

  std::vector<Line> out = std::move(preamble);
  for (Block& block : blocks) {
    if (block.drop) continue;
    out.push_back(std::move(block.header));
    for (Line& line : block.body) out.push_back(std::move(line));
  }
  if (!blocks.empty() && blocks.back().drop)
    while (!out.empty() && ClassifyLine(out.back().text).kind == LineKind::Blank) out.pop_back();

  // Changed sections that the file does not hold yet go at the end (every section when forced).
  for (auto* node = sections.GetStartPosition(); node; node = node->next) {
    wxSection* section = node->data.value;
    const bool done = std::find(written.begin(), written.end(), section) != written.end();
    if (!force && (!section->IsModified() || done)) continue;
    // A section without entries gets no header, yet it still counts as written, so its modified
    // mark is cleared.
    if (section->GetCount() > 0) {
      if (!out.empty()) {
        // Leaves one blank line before the new header: one is added after a line with text, and a
        // longer run of blanks is cut down to its last.
        if (ClassifyLine(out.back().text).kind != LineKind::Blank) {
          out.push_back(NewLine(wxString()));
        } else {
          while (out.size() >= 2 && ClassifyLine(out[out.size() - 2].text).kind == LineKind::Blank) out.pop_back();
        }
      }
      out.push_back(NewLine("[" + node->data.key + "]"));
      for (const wxString& text : section->Lines()) out.push_back(NewLine(text));
    }
    if (!done) written.push_back(section);
  }

  bool ok = true;
  std::string bytes;
  for (size_t k = 0; k < out.size() && ok; ++k) {
    Line& line = out[k];
    // Lines read from the file bring their bytes along; text without bytes marks a line made here,
    // which must be encoded. One failure ends the loop and the whole file stays unwritten.
    if (line.raw.empty() && !line.text.empty()) ok = Encode(line.text, line.raw);
    bytes += line.raw;
    // Every line but the last ends; the last keeps the line end it had.
    bytes += (line.eol.empty() && k + 1 < out.size()) ? std::string("\n") : line.eol;
  }
  // The file is replaced only if the bytes differ from those read, so a flush without effect
  // leaves its modification time alone.
  if (!ok)
    SimpleLogger(__FILE__, __LINE__, true)("a changed line cannot be encoded for %s; it is not written",
                                           static_cast<const char*>(path.utf8_str()));
  else if (bytes != original && !kor::WriteFileReplacing(path, bytes))
    ok = false, SimpleLogger(__FILE__, __LINE__, true)("cannot write %s: %s", static_cast<const char*>(path.utf8_str()),
                                                       std::strerror(errno));
  // The marks stay after a failed write, so that sections kept in memory are tried again by the
  // next flush. `modTime` is not updated here, so after a write the next Open of this path finds a
  // newer time and reads the file again.
  if (ok)
    for (wxSection* section : written) section->RemoveModified();
  if (discard) Discard();
  return ok;
}

// Edits the file's lines of one section to match memory, keeping the layout of lines that did not
// change. False means that the order in memory differs from the file's; the bodies may then be
// partly changed and the caller must rewrite them. `bodies` must hold at least one block.
bool wxIni::MergeSection(const wxSection& section, std::vector<std::vector<Line>*>& bodies) const {
  struct Entry {
    wxString key;
    wxString value;
    bool comment;
  };
  std::vector<Entry> entries;
  // Lower-case keys, since keys match without regard to case. If two entries share one, emplace
  // keeps the first.
  std::unordered_map<std::wstring, size_t> byKey;
  std::unordered_map<std::wstring, std::vector<size_t>> comments;
  for (__qmNode* node = section.GetStartPosition(); node; node = node->next) {
    const bool comment = wxSection::IsCommentKey(node->data.key);
    entries.push_back({node->data.key, node->data.value, comment});
    if (comment)
      comments[node->data.value.ToStdWstring()].push_back(entries.size() - 1);
    else
      byKey.emplace(node->data.key.Lower().ToStdWstring(), entries.size() - 1);
  }
  // Indexes are taken from the back, so reversing hands out the earliest first. Equal comments at
  // 0 and 3 are then met as 0, 3 and not as 3, 0, which would look like a reordering.
  for (auto& c : comments) std::reverse(c.second.begin(), c.second.end());

  std::vector<bool> used(entries.size(), false);
  std::vector<size_t> order;  // entries met in the file, in file order
  for (std::vector<Line>* body : bodies) {
    std::vector<Line> kept;
    for (Line& line : *body) {
      const ParsedLine parsed = ClassifyLine(line.text);
      if (parsed.kind == LineKind::Comment) {
        // A comment line stays while the section still holds that comment.
        auto it = comments.find(parsed.value.ToStdWstring());
        if (it == comments.end() || it->second.empty()) continue;
        const size_t idx = it->second.back();
        it->second.pop_back();
        used[idx] = true;
        order.push_back(idx);
        kept.push_back(std::move(line));
      } else if (parsed.kind == LineKind::KeyValue) {
        // A key line stays while it holds the key's value; a deleted key (or a repeat of a key
        // already met) goes; a changed value rewrites the line.
        auto it = byKey.find(parsed.key.Lower().ToStdWstring());
        if (it == byKey.end() || used[it->second]) continue;
        const size_t idx = it->second;
        used[idx] = true;
        order.push_back(idx);
        // The parsed forms are compared, so a line with its own spacing or quotes stays as typed
        // while key and value agree. The key comparison is exact here: a key renamed only in case
        // rewrites its line.
        if (entries[idx].key == parsed.key && entries[idx].value == parsed.value) {
          kept.push_back(std::move(line));
        } else {
          Line changed = NewLine(wxSection::EntryLine(entries[idx].key, entries[idx].value));
          // Takes over the old line end, so a changed line in a "\r\n" file keeps "\r\n", and a
          // last line without one stays so.
          changed.eol = line.eol;
          kept.push_back(std::move(changed));
        }
      } else {
        kept.push_back(std::move(line));  // blank lines and lines of no known form stay
      }
    }
    *body = std::move(kept);
  }
  // Positions in memory must rise along the file. Once this holds, order.back() is the largest of
  // them, which the test below relies on.
  for (size_t k = 1; k < order.size(); ++k)
    if (order[k] < order[k - 1]) return false;
  std::vector<Line> added;
  for (size_t idx = 0; idx < entries.size(); ++idx) {
    if (used[idx]) continue;
    // New entries can only be appended. With a, c in the file and a, b, c in memory, b has index
    // 1, below c's 2, so it belongs between and the section is written whole. With a, c, d in
    // memory, d follows c and is simply added.
    if (!order.empty() && idx < order.back()) return false;
    added.push_back(NewLine(wxSection::EntryLine(entries[idx].key, entries[idx].value)));
  }
  if (!added.empty()) {
    // New keys follow the last line of the first block that is not blank.
    std::vector<Line>& first = *bodies.front();
    // Stops before the trailing blank lines, so that they go on separating the section from the
    // next header.
    size_t pos = first.size();
    while (pos > 0 && ClassifyLine(first[pos - 1].text).kind == LineKind::Blank) --pos;
    // The file ended here without a line end. The old last line gets one and the last new line
    // gives its own up: "a=1" becomes "a=1\nb=2", still without a final line end.
    if (pos == first.size() && pos > 0 && first.back().eol.empty()) {
      first.back().eol = "\n";
      added.back().eol.clear();
    }
    first.insert(first.begin() + static_cast<long>(pos), added.begin(), added.end());
  }
  return true;
}

// Null when there is no such section. The pointer stays owned by this object and is good until the
// section is deleted, replaced by a rename or discarded.
wxSection* wxIni::GetSection(const wxString& name) const {
  wxSection* section = nullptr;
  sections.Lookup(name, section);
  return section;
}

// The reverse lookup compares pointers along the whole map, so its cost grows with the number of
// sections; a pointer not found gives an empty name.
wxString wxIni::GetSection(const wxSection* section) const {
  for (auto* node = sections.GetStartPosition(); node; node = node->next)
    if (node->data.value == section) return node->data.key;
  return wxString();
}

// Both the prefix and the excluded names match without regard to case, an excluded name only as a
// whole. `out` is emptied first and receives pointers that this object goes on owning.
int wxIni::GetSections(qmArray<wxSection*, wxSection*>& out, const wchar_t* prefix,
                       qmArray<wxString, const wxString&>* exclude) const {
  out.RemoveAll();
  const wxString start = prefix ? wxString(prefix) : wxString();
  for (auto* node = sections.GetStartPosition(); node; node = node->next) {
    const wxString& name = node->data.key;
    if (!start.empty() && name.substr(0, start.length()).CmpNoCase(start) != 0) continue;
    bool excluded = false;
    for (int k = 0; exclude && k < exclude->GetSize() && !excluded; ++k) excluded = name.CmpNoCase((*exclude)[k]) == 0;
    if (!excluded) out.Add(node->data.value);
  }
  return out.GetSize();
}

int wxIni::GetSectionNames(qmArray<wxString, const wxString&>& out) const {
  out.RemoveAll();
  for (auto* node = sections.GetStartPosition(); node; node = node->next) out.Add(node->data.key);
  return out.GetSize();
}

// Returns the section already there or makes an empty one. This is how two headers with one name
// end up in a single section, and how writing a value creates its section.
wxSection* wxIni::AddSection(const wxString& name) {
  if (wxSection* section = GetSection(name)) return section;
  wxSection* section = new wxSection;
  sections.Append(name, section);
  return section;
}

bool wxIni::DelSection(const wxString& name) {
  auto* node = sections.Find(name);
  if (!node) return false;
  // Copied before the node goes, as Remember needs the stored spelling afterwards. The remembered
  // name is what makes the next flush remove the section's blocks from the file.
  const wxString key = node->data.key;
  delete node->data.value;
  sections.RemoveNode(node);
  Remember(key);
  return true;
}

bool wxIni::RenameSection(const wxString& oldName, const wxString& newName) {
  auto* node = sections.Find(oldName);
  if (!node) return false;
  wxSection* moved = node->data.value;
  const wxString oldKey = node->data.key;
  // The old entry leaves the map before the new name is looked up. Otherwise a rename to the same
  // name would find the moved section itself below and delete it.
  sections.RemoveNode(node);
  Remember(oldKey);
  if (auto* existing = sections.Find(newName)) {
    const wxString existingKey = existing->data.key;
    delete existing->data.value;
    sections.RemoveNode(existing);
    Remember(existingKey);
  }
  sections.Append(newName, moved);
  // The content has not changed, but under its new name the section must be written, and FlushImpl
  // passes over sections that are not modified.
  moved->SetModified();
  return true;
}

// Compares the lists that GetValues fills, position by position and without regard to case; the
// keys are not compared. A missing section counts as an empty list, so two missing ones are equal.
bool wxIni::EqualSections(const wxString& name1, const wxString& name2) const {
  wxArrayString a, b;
  if (wxSection* s = GetSection(name1)) s->GetValues(a);
  if (wxSection* s = GetSection(name2)) s->GetValues(b);
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].CmpNoCase(b[k]) != 0) return false;
  return true;
}

bool wxIni::GetSection(const wchar_t* name, wxString& text, wchar_t separator) const {
  if (!name || !*name) return false;
  wxSection* section = GetSection(wxString(name));
  if (!section) return false;
  text = section->Section(separator);
  return true;
}

// Replaces the section's whole content. An empty name or text returns before anything is touched,
// so this cannot be used to empty a section.
void wxIni::WriteSection(const wchar_t* name, const wchar_t* text, wchar_t separator) {
  if (!name || !*name || !text || !*text) return;
  wxSection* section = AddSection(wxString(name));
  section->Empty();
  section->SetModified();
  wxSection* current = section;
  if (separator == L'\0') {
    // A list of lines, each ended by U+0000, ended by an empty line.
    for (const wchar_t* piece = text; *piece; piece += std::wcslen(piece) + 1)
      ParseLine(wxString(piece), current, false);
    return;
  }
  const wxString all(text);
  size_t start = 0;
  // Empty pieces are skipped: "a=1||b=2" split at "|" gives two entries. At the end of the text
  // `start` becomes length + 1, which ends the loop.
  while (start <= all.length()) {
    size_t end = all.find(wxUniChar(separator), start);
    if (end == wxString::npos) end = all.length();
    if (end > start) ParseLine(all.substr(start, end - start), current, false);
    start = end + 1;
  }
}

wxSection* wxIni::GetStartPosition(const wxString& name, __qmNode*& position) const {
  wxSection* section = GetSection(name);
  position = section ? section->GetStartPosition() : nullptr;
  return section;
}

// This and the following key methods look the section up without creating it, so a missing section
// gives false, or for RenumberKeys the unchanged `start`.
bool wxIni::IsKey(const wxString& section, const wxString& key) const {
  wxSection* s = GetSection(section);
  return s && s->IsKey(key);
}

bool wxIni::DelKey(const wxString& section, const wchar_t* key) {
  wxSection* s = GetSection(section);
  return s && s->DelKey(key);
}

bool wxIni::EnumKeys(const wxString& section, wxSection::EnumCallback callback, long userData) {
  wxSection* s = GetSection(section);
  return s && s->EnumKeys(callback, userData);
}

bool wxIni::RenameKey(const wxString& section, const wxString& oldKey, const wxString& newKey) {
  wxSection* s = GetSection(section);
  return s && s->RenameKey(oldKey, newKey);
}

int wxIni::RenumberKeys(const wxString& section, int start, const wchar_t* format) {
  wxSection* s = GetSection(section);
  return s ? s->RenumberKeys(start, format) : start;
}

int wxIni::GetSectionKeys(const wxString& section, wxArrayString& keys) const {
  keys.Clear();
  wxSection* s = GetSection(section);
  return s ? s->GetKeys(keys) : 0;
}

int wxIni::GetSectionValues(const wxString& section, wxArrayString& values) const {
  values.Clear();
  wxSection* s = GetSection(section);
  return s ? s->GetValues(values) : 0;
}

int wxIni::GetSectionKeys(const wxString& section) const {
  wxSection* s = GetSection(section);
  return s ? s->GetCount() : 0;
}

wxString wxIni::GetString(const wxString& section, const wxString& key, const wchar_t* def) const {
  wxSection* s = GetSection(section);
  if (s) return s->GetString(key, def);
  return def ? wxString(def) : wxString();
}

size_t wxIni::GetString(const wxString& section, const wxString& key, const wchar_t* def, wchar_t* buffer,
                        size_t size) const {
  if (size == 0 || !buffer) return 0;
  const wxString value = GetString(section, key, def);
  // `size` counts characters including the final zero. "hello" into a buffer of 4 stores "hel" and
  // the zero, and returns 3.
  const size_t n = std::min(value.length(), size - 1);
  const std::wstring wide = value.ToStdWstring();
  std::wmemcpy(buffer, wide.data(), n);
  buffer[n] = L'\0';
  return n;
}

wxString wxIni::GetStringEx(const wchar_t* list, const wxString& key, const wchar_t* def) const {
  // `list` holds names that each end in a zero, closed by an empty name. The first section that
  // has the key decides, even if its value is empty; sections without it are passed over.
  for (const wchar_t* name = list; name && *name; name += std::wcslen(name) + 1) {
    wxSection* s = GetSection(wxString(name));
    if (s && s->IsKey(key)) return s->GetString(key);
  }
  return def ? wxString(def) : wxString();
}

long long wxIni::GetInt(const wxString& section, const wxString& key, long long def) const {
  wxSection* s = GetSection(section);
  return s ? s->GetInt(key, def) : def;
}

bool wxIni::GetBool(const wxString& section, const wxString& key, bool def) const {
  wxSection* s = GetSection(section);
  return s ? s->GetBool(key, def) : def;
}

bool wxIni::GetStruct(const wxString& section, const wxString& key, void* buffer, size_t length) const {
  wxSection* s = GetSection(section);
  return s && s->GetStruct(key, buffer, length);
}

// The write methods create a missing section through AddSection and change memory only; the file
// follows at the next flush.
bool wxIni::WriteString(const wxString& section, const wxString& key, const wchar_t* value) {
  return AddSection(section)->WriteString(key, value);
}

bool wxIni::WriteBool(const wxString& section, const wxString& key, bool value) {
  return AddSection(section)->WriteBool(key, value);
}

bool wxIni::WriteInt(const wxString& section, const wxString& key, long long value) {
  return AddSection(section)->WriteInt(key, value);
}

bool wxIni::WriteStruct(const wxString& section, const wxString& key, const void* data, size_t length) {
  return AddSection(section)->WriteStruct(key, data, length);
}

// Loads the whole file for one value, so for several values a wxIni kept open costs less. `def`
// stands in for a missing section; a file that cannot be opened gives an empty string instead.
wxString wxGetIniKey(const wchar_t* file, const wxString& section, const wxString& key, const wchar_t* def) {
  wxIni ini;
  if (!ini.Open(file, wxIni::openReadWrite)) return wxString();
  return ini.GetString(section, key, def);
}
