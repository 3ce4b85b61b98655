// The program's art provider.
#include "qmArtProvider.h"

#include <utility>

// Answers wxWidgets art requests with the program's own pictures. Nine ids stand for 16 by 16
// images cut from one strip, and four message ids are passed with a number and the requested size
// to the BitmapSource callback. A null result lets wxWidgets ask the next provider.
// qmInitNativeProvider pushes an instance on top of the provider stack, which then owns it.
qmArtProvider::qmArtProvider(const wxBitmap& strip, BitmapSource source)
    : images(new wxImageList(16, 16, true)), programBitmaps(std::move(source)) {
  if (strip.IsOk()) images->Add(strip);
}

wxBitmap qmArtProvider::CreateBitmap(const wxArtID& id, const wxArtClient&, const wxSize& size) {
  static const char* const stripIds[] = {"wxART_FOLDER",          "wxART_FOLDER_OPEN", "wxART_CMN_DIALOG_C",
                                         "wxART_HARDDISK",        "wxART_CDROM",       "wxART_FLOPPY",
                                         "wxART_REMOVABLE",       "wxART_NORMAL_FILE", "wxART_EXECUTABLE_FILE"};
  // The position in stripIds is the image index, so both must keep the same order: "wxART_FLOPPY"
  // takes image 5. A strip that failed to load leaves no images, and the result is null.
  for (int i = 0; i < static_cast<int>(std::size(stripIds)); ++i)
    if (id == stripIds[i]) return i < images->GetImageCount() ? images->GetBitmap(i) : wxNullBitmap;
  static const std::pair<const char*, int> programIds[] = {
      {"wxART_WARNING", 43}, {"wxART_ERROR", 44}, {"wxART_QUESTION", 45}, {"wxART_INFORMATION", 46}};
  for (const auto& p : programIds)
    if (id == p.first) return programBitmaps ? programBitmaps(p.second, size) : wxNullBitmap;
  // Anything else: the providers below this one (the platform's) answer.
  return wxNullBitmap;
}

wxIconBundle qmArtProvider::CreateIconBundle(const wxArtID& id, const wxArtClient& client) {
  // List controls show a closed folder for open folders too.
  if (client == "wxART_LIST_C" && id == "wxART_FOLDER_OPEN") return wxArtProvider::GetIconBundle(wxART_FOLDER, client);
  return wxNullIconBundle;
}

void qmInitNativeProvider(const wxBitmap& strip, qmArtProvider::BitmapSource programBitmaps) {
  wxArtProvider::Push(new qmArtProvider(strip, std::move(programBitmaps)));
}
