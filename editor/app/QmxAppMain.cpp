// The editor's process entry: the toolkit creates the application object and runs it.
#include "QmxApp.h"

wxIMPLEMENT_APP(QmxApp);
