// An empty text compare frame control.
#include "textcompareframe.h"

wxIMPLEMENT_DYNAMIC_CLASS(TextCompareFrame, wxControl);

wxBEGIN_EVENT_TABLE(TextCompareFrame, wxControl)
wxEND_EVENT_TABLE()
