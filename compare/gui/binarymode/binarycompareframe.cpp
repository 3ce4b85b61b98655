// An empty binary compare frame control.
#include "binarycompareframe.h"

wxIMPLEMENT_DYNAMIC_CLASS(BinaryCompareFrame, wxControl);

wxBEGIN_EVENT_TABLE(BinaryCompareFrame, wxControl)
wxEND_EVENT_TABLE()
