// Precompiled header of the GUI libraries: the core header and the toolkit headers that most
// GUI files use. A file that needs another toolkit header includes it itself.
#pragma once
#include "core.h"
#include <wx/window.h>
#include <wx/panel.h>
#include <wx/frame.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/menu.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/font.h>
#include <wx/colour.h>
#include <wx/bitmap.h>
#include <wx/image.h>
