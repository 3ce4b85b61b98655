// The dialogs' picture source.
#include "twDialogImages.h"

#include <utility>

namespace {
// Routes picture requests to one replaceable set of functions, held in a static made on first use.
// An empty function means the null bitmap, or 100 for the scale, so callers need no check of their
// own.
twDialogImageSource& Source() {
  static twDialogImageSource source;
  return source;
}
}  // namespace

// After the swap the parameter holds the former source, which a caller can pass back later to
// restore it.
twDialogImageSource twSetDialogImageSource(twDialogImageSource source) {
  std::swap(Source(), source);
  return source;
}

wxBitmap twMessagesIcon(int index) {
  return Source().messagesIcon ? Source().messagesIcon(index) : wxNullBitmap;
}

wxBitmap twNamedBitmap(const wxString& name) { return Source().named ? Source().named(name) : wxNullBitmap; }

wxBitmap twCommandBitmap(int command, int pixels) {
  return Source().command ? Source().command(command, pixels) : wxNullBitmap;
}

int twDialogScalePercent() { return Source().scalePercent ? Source().scalePercent() : 100; }
