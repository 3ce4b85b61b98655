// Precompiled header of the GUI libraries.
#pragma once
#include "core.h"
#include <wx/wx.h>
