// The font library's configuration read while the start does other work.
#pragma once

namespace platform {

// Makes the text library's default font map. Making it starts the reading of the font
// configuration (its files and the font caches) on a thread of the text library's own, and the
// first list or choice of a font waits for that reading to end: called early in the start, the
// reading runs beside the work that needs no font instead of holding up the first window. The
// font map made here is the one the toolkit takes on this thread later.
void ReadFontConfigurationAhead();

}  // namespace platform
