// Message texts shared across the editor (find and replace, document, view, text control,
// printout, clipboard), as constant English texts. Callers translate them where they show them.
#pragma once
#include <cstddef>

#include <wx/string.h>

#define QM_MESSAGE(name, text) extern const wxString& name;
#include "GlobalMessages.inc"
#undef QM_MESSAGE

struct GlobalMessage {
  const char* name;
  const wxString& text;
};
// Every message, in table order.
const GlobalMessage* GlobalMessageTable();
size_t GlobalMessageCount();
