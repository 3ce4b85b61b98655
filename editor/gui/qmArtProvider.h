// The program's art provider: the file-view images for the toolkit's file dialogs and lists,
// and the program's own warning, error, question and information bitmaps.
#pragma once
#include <functional>
#include <memory>

#include <wx/artprov.h>
#include <wx/imaglist.h>

class qmArtProvider : public wxArtProvider {
 public:
  // The program's bitmap of an image id (43 warning, 44 error, 45 question, 46 information)
  // for a requested size, in the normal state.
  typedef std::function<wxBitmap(int imageId, const wxSize& size)> BitmapSource;

  // `strip`: the file-view image strip, ten 16 by 16 images side by side.
  qmArtProvider(const wxBitmap& strip, BitmapSource programBitmaps);

 protected:
  wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;
  wxIconBundle CreateIconBundle(const wxArtID& id, const wxArtClient& client) override;

 private:
  std::unique_ptr<wxImageList> images;
  BitmapSource programBitmaps;
};

// Creates the provider and puts it on top of the toolkit's provider stack.
void qmInitNativeProvider(const wxBitmap& strip, qmArtProvider::BitmapSource programBitmaps);
