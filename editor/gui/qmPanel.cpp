// The editor's plain panel (see qmPanel.h).
#include "qmPanel.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmPanel, wxPanel);

wxBEGIN_EVENT_TABLE(qmPanel, wxPanel)
wxEND_EVENT_TABLE()
