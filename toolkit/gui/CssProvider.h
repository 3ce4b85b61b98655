// Style sheets shared by every widget drawn with the same rules.
#pragma once
#include <string>

typedef struct _GtkCssProvider GtkCssProvider;

namespace kor {

// The provider of `css`, parsed at its first use and kept for the rest of the run: widgets given
// the same rules (the combo boxes of every compare frame, the scroll bars of one set of colours)
// share one parse instead of each parsing the same text again. A provider is never loaded again,
// so that a widget holding it keeps its look; other rules get another provider. The caller gets
// no reference of its own (take one to keep the provider). On the GUI thread only.
GtkCssProvider* SharedCssProvider(const std::string& css);

}  // namespace kor
