// The stored text of a column-marker group: for each marker the group's name, its column and its
// enabled flag, each followed by ":" ("Cobol:7:1:Cobol:72:0:"); a group without markers is an
// empty text. The view draws from it and the Set Column Markers dialog edits it.
#pragma once

#include <vector>

#include <wx/string.h>

// A group holds at most this many markers.
const size_t qmMaxColumnMarkers = 12;

// One marker as the dialog shows it: the enabled flag ("1" enabled) and the column, as texts.
struct qmColumnMarkerRow {
  wxString enabled;
  wxString column;
};

// The pieces of a group text split at ":", empty pieces between two colons kept, none after the
// final colon.
std::vector<wxString> qmSplitColumnMarkerGroup(const wxString& text);

// The name (the first piece) and the markers of a group text, at most qmMaxColumnMarkers: of the
// pieces after the name one equal to the name starts the next marker, any other is a column and
// the piece after it that marker's flag. False for a text without pieces.
bool qmReadColumnMarkerGroup(const wxString& text, wxString& name, std::vector<qmColumnMarkerRow>& markers);

// The text of a group named `name` with `markers` in their order; an empty column is written "0".
wxString qmColumnMarkerGroupText(const wxString& name, const std::vector<qmColumnMarkerRow>& markers);
