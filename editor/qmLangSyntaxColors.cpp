// Colours of the colour groups as the Preferences dialog edits them, and the writer that puts
// one edited group back into its word file by changing exactly one line.
#include <sys/stat.h>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <string>

#include "SimpleLogger.h"
#include "korSafeFile.h"
#include "qmLangSyntax.h"

namespace {

// Indexed by group 0 to 4. Each tag ends with a blank, so AddKey appends the first key without
// adding another.
const char* const kFixedGroupTags[5] = {"/ColorNormal ", "/ColorComment ", "/ColorAltComment ", "/ColorString ",
                                        "/ColorNumber "};

// Red is the lowest byte: red 255, green 128, blue 0 gives 255 + 256 * 128 = 33023.
unsigned long ColorNumber(const korThemes::Color& c) {
  return static_cast<unsigned long>(c.Red()) + 256ul * c.Green() + 65536ul * c.Blue();
}

// A blank before each key unless the line already ends with one.
void AddKey(std::string& line, const char* key, unsigned long long value) {
  // A bare list tag needs the blank and a fixed tag does not: "/C1" becomes "/C1 Colors = 255",
  // and a second key then follows the number after one blank.
  if (!line.empty() && line.back() != ' ') line += ' ';
  line += key;
  line += std::to_string(value);
}

// The word file's own line terminator: that of its first line; none without a line break.
std::string FirstTerminator(const std::string& bytes) {
  // A NUL ends the search like the end of the bytes. "\r\n" must be recognised as a pair, or an
  // inserted line would end differently from its neighbours.
  for (size_t i = 0; i < bytes.size() && bytes[i] != 0; ++i) {
    if (bytes[i] == '\n') return "\n";
    if (bytes[i] == '\r') return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? "\r\n" : "\r";
  }
  return std::string();
}

}  // namespace

long long qmLangSyntax::FileModifiedNs(int fd) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return 0;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// Entry i of the list belongs to language index i, which UpdateSyntaxColors relies on when the
// edited list comes back.
bool qmLangSyntax::GetConfigSyntax(std::vector<qmConfigColorArray>& list) {
  list.clear();
  for (const qmWordfile& l : wfInfo) {
    list.emplace_back();
    qmConfigColorArray& colors = list.back();
    // Five fixed groups come before the keyword lists: with 3 lists, groups 0 to 7 are filled and
    // 8 to 24 stay invalid.
    for (int g = 0; g < kColorGroups && g < l.listCount + 5; ++g) {
      const qmColorGroup& group = l.groups[g];
      colors[g].name = group.name;
      colors[g].fg = group.fg;
      colors[g].bg = group.bg;
      colors[g].autoBack = group.autoBack;
      colors[g].fontStyle = group.fontStyle;
      colors[g].valid = true;
    }
    for (int g = l.listCount + 5; g < kColorGroups; ++g) colors[g].autoBack = false;
  }
  return true;
}

// Compares the edited list with the live table by position, so the list must stem from the table
// now loaded. Surplus entries on either side are ignored, and a changed name alone counts as no
// change.
bool qmLangSyntax::UpdateSyntaxColors(const std::vector<qmConfigColorArray>& list) {
  if (list.empty()) return false;
  for (size_t i = 0; i < list.size() && i < wfInfo.size(); ++i) {
    for (int g = 0; g < kColorGroups && g < wfInfo[i].listCount + 5; ++g) {
      qmColorGroup& group = wfInfo[i].groups[g];
      const qmConfigColors& edited = list[i][g];
      if (edited.fg == group.fg && edited.bg == group.bg && edited.autoBack == group.autoBack &&
          edited.fontStyle == group.fontStyle)
        continue;
      // The live group has to change before the save, because ColorLine builds the text from the
      // table and not from the edited entry.
      group.fg = edited.fg;
      group.bg = edited.bg;
      group.autoBack = edited.autoBack;
      group.fontStyle = edited.fontStyle;
      SaveSyntaxColors(static_cast<long long>(i), g);
    }
  }
  return true;
}

// Only values that differ from the defaults are written. An invalid index also gives an empty
// text.
wxString qmLangSyntax::ColorLine(long long lang, long long group) {
  if (!Valid(lang) || group < 0 || group >= kColorGroups || group >= wfInfo[static_cast<size_t>(lang)].listCount + 5) return wxString();
  const qmColorGroup& g = wfInfo[static_cast<size_t>(lang)].groups[group];
  std::string line;
  if (group >= 5) {
    // Keyword list k is group k + 4, so group 5 is written as "/C1".
    line = "/C" + std::to_string(group - 4);
    if (wxString(g.name) != GetDefaultColorName(group)) {
      line += '"';
      for (wchar_t c : g.name) line += c <= 255 ? static_cast<char>(c) : '?';  // word files are ISO-8859-1
      line += '"';
    }
  } else {
    line = kFixedGroupTags[group];
  }
  const bool defaults =
      g.fg == GetDefaultColor(group) && g.bg == windowColour && g.autoBack && g.fontStyle == 0;
  // A list group keeps its tag and any name of its own even with default colours, while a fixed
  // group's line disappears from the file.
  if (defaults) return group >= 5 ? wxString(line.c_str(), wxConvISO8859_1) : wxString();
  if (g.fg != GetDefaultColor(group)) AddKey(line, "Colors = ", ColorNumber(g.fg));
  if (g.bg != windowColour) AddKey(line, "Colors Back = ", ColorNumber(g.bg));
  if (!g.autoBack) AddKey(line, "Colors Auto Back = ", 0);
  if (g.fontStyle != 0) AddKey(line, "Font Style = ", static_cast<unsigned long long>(g.fontStyle));
  return wxString(line.c_str(), wxConvISO8859_1);
}

// True means that the indices were valid; the writer's own result is not passed on.
bool qmLangSyntax::SaveSyntaxColors(long long lang, long long group) {
  if (!Valid(lang) || group < 0 || group >= kColorGroups || group >= wfInfo[static_cast<size_t>(lang)].listCount + 5) return false;
  WriteWordfileColors(lang, group, ColorLine(lang, group));
  return true;
}

// Works on byte offsets recorded at load: inserts, replaces or removes the group's line, then
// moves the stored offsets of every language from the same file, so that further edits need no
// reload.
bool qmLangSyntax::WriteWordfileColors(long long lang, long long group, const wxString& line) {
  if (!Valid(lang) || group < 0 || group >= kColorGroups) return false;
  qmWordfile& l = wfInfo[static_cast<size_t>(lang)];
  if (group >= l.listCount + 5 || l.path.empty()) return false;
  const wxString path(l.path);
  if (!wxFileName::FileExists(path)) return false;
  qmColorGroup& target = l.groups[group];

  // The file as it was read: same length and modification time, else it is not touched.
  std::string bytes;
  {
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path, wxFile::read)) return false;
    const wxFileOffset length = file.Length();
    // The offsets fit only the bytes that were read; in a file changed since then, the cut could
    // fall in the middle of another line.
    if (length != l.sizeRead || target.lineOffset >= l.sizeRead) return false;
    // Catches an outside edit that left the length unchanged.
    if (FileModifiedNs(file.fd()) != l.modifiedNs) return false;
    try {
      bytes.resize(static_cast<size_t>(length));
    } catch (const std::exception& e) {
      SimpleLogger(__FILE__, __LINE__, true) << e.what() << std::endl;
      return false;
    }
    if (file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size())) return false;
  }
  if (target.lineOffset < 0 && line.empty()) return false;  // nothing to write

  const wxScopedCharBuffer latin1 = line.mb_str(wxConvISO8859_1);
  const std::string newLine = latin1.data() ? std::string(latin1.data(), latin1.length()) : std::string();
  std::string out;
  size_t resume = 0;  // where the rest of the old file resumes
  long long newOffset = target.lineOffset;
  try {
    if (target.lineOffset < 0) {
      // A group without a line gets one at the start of its language's section; an unset start of
      // -1 becomes 0.
      resume = static_cast<size_t>(std::min<long long>(std::max<long long>(l.sectionStart, 0), l.sizeRead));
      out.assign(bytes, 0, resume);
      out += newLine + FirstTerminator(bytes);
      newOffset = static_cast<long long>(resume);
    } else {
      const size_t start = static_cast<size_t>(target.lineOffset);
      // Stops before the terminator, so a replaced line keeps the one it had.
      size_t end = start;
      while (end < bytes.size() && bytes[end] != 0 && bytes[end] != '\n' && bytes[end] != '\r') ++end;
      out.assign(bytes, 0, start);
      if (!newLine.empty()) {
        out += newLine;
        resume = end;
      } else {
        resume = end;
        // A removed line takes its terminator along, "\r\n" as one unit, so no blank line stays
        // behind.
        if (resume < bytes.size() && bytes[resume] == '\r') ++resume;
        if (resume < bytes.size() && bytes[resume] == '\n' && (resume == end || bytes[resume - 1] == '\r')) ++resume;
        newOffset = -1;
      }
    }
    out.append(bytes, resume, std::string::npos);
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true) << e.what() << std::endl;
    return false;
  }
  // The old file stays whole until the new one has taken its place.
  if (!kor::WriteFileReplacing(path, out)) return false;

  // The replaced file has a new modification time. Without storing it, the next edit would fail
  // the comparison above.
  long long modified = 0;
  {
    wxLogNull quiet;
    wxFile file;
    if (file.Open(path, wxFile::read)) modified = FileModifiedNs(file.fd());
  }
  // Old line "/ColorComment Colors = 255" at offset 40 ends at 66; with 65280 as the colour it
  // grows by 2, so a group line at 100 moves to 102 and one at 20 stays.
  const long long d = static_cast<long long>(out.size()) - static_cast<long long>(bytes.size());
  const long long point = static_cast<long long>(resume);
  for (qmWordfile& other : wfInfo) {
    if (other.path != l.path) continue;
    // Size and time are updated even when the length is unchanged, for each language of the file.
    other.sizeRead = static_cast<long long>(out.size());
    other.modifiedNs = modified;
    if (d == 0) continue;
    // On an insertion the point is the edited language's own start, which stays put so that the
    // new line falls inside its section.
    if (other.sectionStart > point) other.sectionStart += d;
    for (qmColorGroup& g : other.groups)
      if (&g != &target && g.lineOffset >= point) g.lineOffset += d;
  }
  // After a removal this is -1, so a later edit of the group inserts a line again.
  target.lineOffset = newOffset;
  return true;
}
