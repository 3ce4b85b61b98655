// Precompiled header of the core libraries (wxBase only): what most of their files use.
// No GUI headers here: core files must build against wxBase alone.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <wx/defs.h>
#include <wx/string.h>
#include <wx/arrstr.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/thread.h>
#include <wx/event.h>
