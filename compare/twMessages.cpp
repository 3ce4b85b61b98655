// The message handler of the compare program's core code.
#include "twMessages.h"

#include <wx/log.h>

namespace {
twMessageHandler& Handler() {
  static twMessageHandler handler;
  return handler;
}
}  // namespace

void twShowMessage(const wxString& text, const wxString& caption) {
  if (Handler())
    Handler()(text, caption);
  else
    wxLogMessage("%s: %s", caption, text);
}

twMessageHandler twSetMessageHandler(twMessageHandler handler) {
  twMessageHandler old = Handler();
  Handler() = std::move(handler);
  return old;
}
