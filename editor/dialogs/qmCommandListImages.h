// The command pictures of the customisation dialogs: a 16 px picture list for their list
// controls, filled from the shared command pictures as rows ask for them, and the picture
// buttons between their lists.
#pragma once
#include <map>
#include <memory>

#include <wx/imaglist.h>

class qmBitmapButton;
class wxBitmap;
class wxWindow;

class qmCommandListImages {
 public:
  qmCommandListImages();

  // The list the list controls take (owned here; they do not own it).
  wxImageList* GetList() const { return list_.get(); }
  // The index in the list of the command's picture; -1 when the command has none.
  int Index(int commandId);

 private:
  std::unique_ptr<wxImageList> list_;
  std::map<int, int> indexOf_;
};

// The command's 16 px picture, or an empty picture of that size when it has none.
wxBitmap qmCommandPicture(int commandId);
// `picture`, or the empty 16 px picture when it is not valid: a button without its picture
// keeps the size of the others.
wxBitmap qmButtonFace(const wxBitmap& picture);
// A 32 by 32 picture button showing the command's 16 px picture (an empty face of the same
// size when the command has none).
qmBitmapButton* qmCommandPictureButton(wxWindow* parent, int id, int commandId);
