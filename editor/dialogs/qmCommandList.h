// What the menu, context-menu and toolbar customisation dialogs share: their lists show the
// shared 16 px command pictures (those of the toolbars), the command list is filled from the
// command catalogue by the same rules in all three, and their picture buttons.
#pragma once
#include <vector>

#include <wx/string.h>

class qmBitmapButton;
class wxBitmap;
class korImageList;
class wxListCtrl;
class wxWindow;

// The shared command pictures of the normal state at the smallest size (owned by the command
// images, not by the lists that show them).
korImageList* qmCommandImages();
// `list` shows its rows' pictures from the shared command pictures, all of them made first
// (a list control draws them from the toolkit list's own store).
void qmShowCommandImages(wxListCtrl* list);
// The index of the command's picture in the shared pictures; -1 when it has none.
int qmCommandImage(int commandId);
// The same by the command's id name (a name that is no command's has none).
int qmCommandImage(const wxString& idName);
// The index of an empty picture in the shared pictures (their last one, added when the last
// is not empty); -1 when there are no shared pictures.
int qmEmptyCommandImage();
// The picture of a list row of the command: its own, or the empty one when it has none, so that
// the text of every row starts at one column (a row without a picture would start at the edge).
int qmCommandRowImage(int commandId);
int qmCommandRowImage(const wxString& idName);

// Which catalogue commands a command list offers besides the separator row.
struct qmCommandListFilter {
  // The toolbar kinds offered ("Button", "Check", ...).
  std::vector<wxString> kinds;
  // The chosen category entry; `allCommands` lists every category.
  wxString category;
  wxString allCommands;
  // The find text: offered are the display names that contain it, in any letter case.
  wxString find;
  // The texts of the rows of the menu or toolbar shown: a command of that display name (in any
  // letter case) is not offered again.
  std::vector<wxString> taken;
};

// The row texts of `list`, in lower case: the `taken` of a filter.
std::vector<wxString> qmCommandListTaken(wxListCtrl* list);
// Deletes every row of a command list with its CommandData.
void qmDeleteCommandRows(wxListCtrl* list);
// Fills a command list again: first the separator row ("Separator" with the separator's
// picture and no group), then each catalogue command that the filter lets through, in
// catalogue order, with its row picture and, under "Group" (column 1), its category. Each row
// carries a CommandData, which the list's owner deletes with qmDeleteCommandRows.
void qmFillCommandList(wxListCtrl* list, const qmCommandListFilter& filter);

// The command's 16 px picture, or an empty picture of that size when it has none.
wxBitmap qmCommandPicture(int commandId);
// `picture`, or the empty 16 px picture when it is not valid: a button without its picture
// keeps the size of the others.
wxBitmap qmButtonFace(const wxBitmap& picture);
// A 32 by 32 picture button showing the command's 16 px picture (an empty face of the same
// size when the command has none).
qmBitmapButton* qmCommandPictureButton(wxWindow* parent, int id, int commandId);
