// The moments the editor reads its word files into the language table: the start-up step, a
// project that brings its own word files opening and closing, and a document saved inside the
// word-file folder.
#pragma once
#include <wx/string.h>

class qmConfig;

// The word-file folder of the configuration (start-up, project closed).
void qmLoadStandardWordFiles(const qmConfig& config);
// A project's own word files, from the project's folder.
void qmLoadProjectWordFiles(const wxString& projectDir);
// After a document was saved: reloads the word-file folder when the document lies directly in
// it; true when it did.
bool qmWordFileDocumentSaved(const qmConfig& config, const wxString& savedPath);
