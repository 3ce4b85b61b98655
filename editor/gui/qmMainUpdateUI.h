// What the main window's update rules read of the macros, the open project and the user
// templates. Those parts hand their state to the window through this interface; until one is set
// the window answers from what it holds itself (the project path, the macro recorder, the macro
// count of its command services, no templates).
#pragma once
#include <wx/string.h>

#include <optional>
#include <vector>

class qmUiStateSources {
 public:
  virtual ~qmUiStateSources() = default;
  virtual bool IsProjectOpen() = 0;
  virtual bool IsMacroRecording() = 0;
  virtual bool IsQuickRecording() = 0;
  // A macro file is loaded.
  virtual bool MacrosLoaded() = 0;
  // The loaded user templates in order; an empty slot has no name.
  virtual std::vector<std::optional<wxString>> TemplateNames() = 0;
};
