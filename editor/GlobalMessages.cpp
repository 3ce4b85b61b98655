// The shared message texts, set once during static initialisation and never changed. No
// catalogue is consulted here: catalogues are loaded later, during start-up.
#include "GlobalMessages.h"

namespace {
#define QM_MESSAGE(name, text) const wxString name##_text = wxString::FromUTF8(text);
#include "GlobalMessages.inc"
#undef QM_MESSAGE
}  // namespace

#define QM_MESSAGE(name, text) const wxString& name = name##_text;
#include "GlobalMessages.inc"
#undef QM_MESSAGE

namespace {
const GlobalMessage kMessages[] = {
#define QM_MESSAGE(name, text) {#name, name##_text},
#include "GlobalMessages.inc"
#undef QM_MESSAGE
};
}  // namespace

const GlobalMessage* GlobalMessageTable() { return kMessages; }
size_t GlobalMessageCount() { return sizeof kMessages / sizeof kMessages[0]; }
