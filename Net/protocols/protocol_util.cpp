// Remote path building by server type. Directory paths end in "/" for every server type;
// "." and ".." are never resolved here.
#include "protocol_util.h"

#include "NetPath.h"

namespace kor {

namespace {

// Joins a remote directory and an entry name by switching on the server type, with each case
// adding its own separators. The two helpers test for a trailing character and append it only when
// it is missing, so a separator already there is not doubled. Nothing is kept between calls.
bool EndsWith(const wxString& text, wxUniChar c) { return !text.empty() && text.Last() == c; }

void AppendIfMissing(wxString& text, wxUniChar c) {
  if (!EndsWith(text, c)) text += c;
}

}  // namespace

wxString ProcessSubDirName(ServerType serverType, const wxString& name) {
  if (serverType != ServerTypeOpenVMS) return name;
  // The search is case-sensitive, and a name without the marker comes back unchanged.
  const int marker = name.Find(".DIR;");
  return marker == wxNOT_FOUND ? name : name.Left(marker);
}

wxString BuildPathFromParts(ServerType serverType, const wxString& directory, const wxString& name,
                            bool isDirectory) {
  switch (serverType) {
    case ServerTypeOpenVMS: {
      wxString d = StripSurroundingSlashes(directory);
      wxString n = name;
      const int marker = n.Find(".DIR;");
      if (marker != wxNOT_FOUND) n.Truncate(marker);
      const bool hasName = !n.empty() && n != ".";
      const int open = d.Find('[');
      const int close = d.Find(']', true);
      if (open != wxNOT_FOUND && close != wxNOT_FOUND) {
        if (!isDirectory) return d + n;
        // The new level goes inside the bracket, before its closing character: "DISK:[A]" and "B"
        // give "DISK:[A.B]/".
        if (hasName) d.insert(close, "." + n);
        return d + "/";
      }
      if (hasName) d += "." + n;
      if (isDirectory) d += "/";
      return d;
    }
    case ServerTypeStratusVOS: {
      wxString d = FixLeadingCharacter("%", StripSurroundingSlashes(directory));
      AppendIfMissing(d, '>');
      // With an empty name the text ends in the ">" added above, so the loop below removes it
      // again.
      wxString result = d + name;
      while (EndsWith(result, '>')) result.RemoveLast();
      if (isDirectory) AppendIfMissing(result, '/');
      return result;
    }
    case ServerTypeTandemGuardian: {
      wxString system, volume, subvolume, file;
      ParseTandemGuardianPath(StripSurroundingSlashes(directory), system, volume, subvolume, file);
      const wxString prefix = system.empty() ? wxString() : system + ".";
      wxString result;
      if (isDirectory) {
        if (name.empty()) {
          result = directory;
        } else if (volume.empty()) {
          result = name;
        } else {
          result = prefix + volume + "." + name;
        }
        AppendIfMissing(result, '/');
        return result;
      }
      if (name.empty()) return directory;
      // A full file name needs both volume and subvolume; if either is missing, the bare name is
      // returned, without the system prefix.
      if (volume.empty() || subvolume.empty()) return name;
      return prefix + volume + "." + subvolume + "." + name;
    }
    default: {
      wxString d = FixLeadingCharacter("/", directory);
      AppendIfMissing(d, '/');
      wxString result = d + StripSurroundingSlashes(name);
      if (isDirectory) AppendIfMissing(result, '/');
      return result;
    }
  }
}

}  // namespace kor
