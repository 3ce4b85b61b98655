// The built-in toolbars, read whenever the user's toolbar file cannot be: six toolbars in the
// toolbar text format (a header line, one line per tool, a closing brace).
#pragma once

extern const wchar_t* const qmDefaultToolbarText;
