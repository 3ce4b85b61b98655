// Where the compare dialogs take their pictures from: the message-box icons, the named bitmaps
// and the command images at 32 and 64 pixels. The image provider installs its source at
// start-up; until then (and in tests that install none) every picture is the null bitmap.
#pragma once
#include <functional>

#include <wx/bitmap.h>
#include <wx/string.h>

struct twDialogImageSource {
  // A message-box icon by its index (0 error, 2 exclamation, 3 question, 5 information).
  std::function<wxBitmap(int index)> messagesIcon;
  // A bitmap by its resource name ("ICON_INFORM").
  std::function<wxBitmap(const wxString& name)> named;
  // A command's image in the normal state at `pixels` (32 or 64).
  std::function<wxBitmap(int command, int pixels)> command;
  // The user-interface scale in percent the images were made for (100 when unset).
  std::function<int()> scalePercent;
};

// Installs a source and returns the one it replaces.
twDialogImageSource twSetDialogImageSource(twDialogImageSource source);

wxBitmap twMessagesIcon(int index);
wxBitmap twNamedBitmap(const wxString& name);
wxBitmap twCommandBitmap(int command, int pixels);
int twDialogScalePercent();
