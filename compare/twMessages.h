// Plain message boxes of the compare program's core code, shown through a handler that the
// application installs; without one the text goes to the log. Tests install their own.
#pragma once
#include <functional>

#include <wx/string.h>

typedef std::function<void(const wxString& text, const wxString& caption)> twMessageHandler;

// Shows a modal message with an OK button (main thread).
void twShowMessage(const wxString& text, const wxString& caption);
// Installs a handler and returns the one it replaces.
twMessageHandler twSetMessageHandler(twMessageHandler handler);
