// The command pictures of the customisation dialogs (see qmCommandListImages.h).
#include "qmCommandListImages.h"

#include <wx/image.h>

#include <algorithm>

#include "korImageList.h"
#include "qmBitmapButton.h"
#include "qmRes.h"

qmCommandListImages::qmCommandListImages() : list_(std::make_unique<wxImageList>(16, 16, false, 0)) {}

int qmCommandListImages::Index(int commandId) {
  const int row = wxCmd2ImgList(commandId);
  if (row < 0) return -1;
  const auto known = indexOf_.find(row);
  if (known != indexOf_.end()) return known->second;
  korImageList* images = qmResImgLists::GetImageList(0, 0);
  const wxBitmap picture = images ? images->GetAlphaBitmap(row) : wxBitmap();
  const int index = picture.IsOk() && picture.GetSize() == wxSize(16, 16) ? list_->Add(picture) : -1;
  indexOf_[row] = index;
  return index;
}

wxBitmap qmButtonFace(const wxBitmap& picture) {
  if (picture.IsOk()) return picture;
  wxImage blank(16, 16);
  blank.InitAlpha();
  std::fill(blank.GetAlpha(), blank.GetAlpha() + 16 * 16, static_cast<unsigned char>(0));
  return wxBitmap(blank);
}

wxBitmap qmCommandPicture(int commandId) {
  korImageList* images = qmResImgLists::GetImageList(0, 0);
  const int image = wxCmd2ImgList(commandId);
  return qmButtonFace(images && image >= 0 ? images->GetAlphaBitmap(image) : wxBitmap());
}

qmBitmapButton* qmCommandPictureButton(wxWindow* parent, int id, int commandId) {
  return new qmBitmapButton(parent, id, qmCommandPicture(commandId), wxDefaultPosition, wxSize(32, 32),
                            wxBU_AUTODRAW);
}
