// The themed directory control: a themed tree of the mounted volumes with our own filter
// choice under it, and the bridge that tells it when volumes come and go.
#pragma once
#include <wx/dirctrl.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"
#include "korChoice.h"

class wxImageList;

namespace korThemes {

class korDirCtrl;

// The filter choice under the tree; painted like every themed choice.
class korDirFilterListCtrl : public korChoice {
 public:
  korDirFilterListCtrl(korDirCtrl* dirCtrl, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);
  // Fills the choice with the control's filter descriptions and selects its current one.
  void FillFilterList(const wxString& filter, int index);

 private:
  void OnChoice(wxCommandEvent& event);
  korDirCtrl* dirCtrl_;
};

class korDirCtrl : public wxGenericDirCtrl, public ThemableControl {
 public:
  korDirCtrl();
  korDirCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& dir = wxDirDialogDefaultFolderStr,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxDIRCTRL_3D_INTERNAL, const wxString& filter = wxEmptyString, int defaultFilter = 0);
  ~korDirCtrl() override;
  // As the toolkit's, with the filter choice (wxDIRCTRL_SHOW_FILTERS) made by us.
  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& dir = wxDirDialogDefaultFolderStr,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDIRCTRL_3D_INTERNAL, const wxString& filter = wxEmptyString, int defaultFilter = 0);

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();
  // A volume was mounted or unmounted. Nothing here.
  virtual void MountUnmountNotification() {}

  korDirFilterListCtrl* GetThemedFilterList() const { return filterList_; }
  void SetFilter(const wxString& filter) override;

 protected:
  wxTreeCtrl* CreateTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long treeStyle) override;
  // One section per mounted local volume, with its drive icon.
  void SetupSections() override;
  // Lists a folder's children: its folders, then (without wxDIRCTRL_DIR_ONLY) its files of the
  // current filter, each group sorted by name, hidden ones only while hidden files are shown.
  // Every file has the plain file picture: no listing asks the desktop's type database.
  void ExpandDir(wxTreeItemId parentId) override;
  void DoResize() override;

 private:
  void ReleaseVolumeObserver();
  void OnWindowDestroy(wxWindowDestroyEvent& event);

  ThemePropertyDirCtrl property_;
  void* volumeObserver_ = nullptr;
  korDirFilterListCtrl* filterList_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(korDirCtrl);
  wxDECLARE_EVENT_TABLE();
};

// The pictures of a directory control's tree, at the positions of the toolkit's file-icon
// table (folder, open folder, computer, drive, CD, floppy, removable, file, executable), from
// the art provider; the caller owns the list.
wxImageList* CreateDirCtrlImageList();

// The volume-change bridge of a directory control: watches GIO's volume monitor and calls the
// control's MountUnmountNotification. Owned by the caller; deleting null does nothing.
void* createDirCtrlNotificationObject(korDirCtrl* control);
void deleteDirCtrlNotificationObject(void* object);

}  // namespace korThemes
