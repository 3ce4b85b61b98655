// The menu models and the choice of menu file.
#include "qmMenuConfig.h"

#include <wx/filename.h>

#include "SimpleLogger.h"
#include "qmConfig.h"
#include "qmMenuText.h"

namespace {

// Fills the menu-bar and context-menu models from menu files or the built-in texts, and writes
// them back. Loading picks a path and parses it through a file object from the registered factory;
// the result is copied into the model, and if that fails the built-in text is read instead. The
// file object is kept, so a later flush writes through it; without one, the flush asks the factory
// for an XML writer.
MenubarCfgFile::Factory& MenuCfgFactory() {
  // Created on the first call, so a factory can be registered even while static objects of other
  // source files are being constructed.
  static MenubarCfgFile::Factory factory;
  return factory;
}

PopupMenuCfgFile::Factory& PopupMenuCfgFactory() {
  static PopupMenuCfgFile::Factory factory;
  return factory;
}

}  // namespace

std::unique_ptr<MenubarCfgFile> MenubarCfgFile::GetInstance(const wxString& path, bool forceXML) {
  // Calling an empty std::function would throw std::bad_function_call, so the test turns a missing
  // factory into null.
  return MenuCfgFactory() ? MenuCfgFactory()(path, forceXML) : nullptr;
}

void MenubarCfgFile::SetFactory(Factory factory) { MenuCfgFactory() = std::move(factory); }

bool MenubarCfgFile::HasFactory() { return static_cast<bool>(MenuCfgFactory()); }

std::unique_ptr<PopupMenuCfgFile> PopupMenuCfgFile::GetInstance(const wxString& path, bool forceXML) {
  return PopupMenuCfgFactory() ? PopupMenuCfgFactory()(path, forceXML) : nullptr;
}

void PopupMenuCfgFile::SetFactory(Factory factory) { PopupMenuCfgFactory() = std::move(factory); }

bool PopupMenuCfgFile::HasFactory() { return static_cast<bool>(PopupMenuCfgFactory()); }

qmMenuModels::~qmMenuModels() = default;

wxString qmMenuModels::MenuConfigDir() const {
  const qmConfig* config = qmConfig::Instance();
  return config ? config->ConfigPath(true) : wxString();
}

void qmMenuModels::LoadMenu() {
  const qmConfig* config = qmConfig::Instance();
  menuConfigName_ = config ? config->lastMenuConfig : wxString();
  const wxString dir = MenuConfigDir();
  const wxString named = dir + menuConfigName_ + ".mb1";
  // With "Mine" as the stored name this is Mine.mb1 if that file exists, else Qmx.mb0;
  // menuConfigName_ stays "Mine" either way.
  menuPath_ = !menuConfigName_.empty() && wxFileName::FileExists(named) ? named : dir + "Qmx.mb0";
  if (!ParseMenuBar(menuPath_)) wxLoadMenu(qmBuiltinMenuBarText());
}

void qmMenuModels::LoadPopupMenu() {
  const qmConfig* config = qmConfig::Instance();
  popupMenuConfigName_ = config ? config->lastPopupMenuConfig : wxString();
  popupMenuPath_ = MenuConfigDir() + "Qmx.pb0";
  if (!ParsePopupMenu(popupMenuPath_)) wxLoadPopupMenu(qmBuiltinPopupMenuText());
}

bool qmMenuModels::ParseMenuBar(const wxString& path) {
  // A missing file is an ordinary case and is not reported; only a file that exists and cannot be
  // read reaches ReportUnreadMenuFile.
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  std::unique_ptr<MenubarCfgFile> file = MenubarCfgFile::GetInstance(path, false);
  if (file) {
    menuFile_ = std::move(file);
    if (menuFile_->ParseMenubars()) {
      // The model gets its own copy, so edits to it reach the file object only when
      // FlushMenubarCfg hands them over.
      SetMenubars(menuFile_->GetMenubars());
      return true;
    }
  }
  ReportUnreadMenuFile(path);
  return false;
}

bool qmMenuModels::ParsePopupMenu(const wxString& path) {
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  std::unique_ptr<PopupMenuCfgFile> file = PopupMenuCfgFile::GetInstance(path, false);
  // A file that holds no menu is not read either: the built-in menu serves.
  if (file) {
    popupMenuFile_ = std::move(file);
    if (popupMenuFile_->ParseMenus() && popupMenuFile_->GetMenu()) {
      SetPopupMenu(popupMenuFile_->GetMenu());
      return true;
    }
  }
  ReportUnreadMenuFile(path);
  return false;
}

void qmMenuModels::ReportUnreadMenuFile(const wxString& path) {
  SimpleLogger(__FILE__, __LINE__, true) << "The menu file " << path << " could not be read; the built-in menus are used.";
}

bool qmMenuModels::wxLoadMenu(const wxString& text) { return qmReadMenuText(text, menubars_); }

bool qmMenuModels::wxLoadPopupMenu(const wxString& text) {
  // Read into a local list, so a failed read leaves the current context menu alone. A text that
  // reads well but yields no menu also leaves it, and still returns true.
  MenuStructList menus;
  if (!qmReadMenuText(text, menus)) return false;
  // Each top-level menu replaces the one before it; the built-in text has exactly one.
  if (!menus.empty()) popup_ = std::make_unique<MenuStruct>(std::move(menus.back()));
  return true;
}

// The leading :: picks the free function; without it the member would call itself without end.
void qmMenuModels::wxLoadSubMenu(qmMenuTextCursor& cursor, MenuStruct& parent) { ::wxLoadSubMenu(cursor, parent); }

// Each copy is made before the old nodes go, so a source that lies inside the model (the model
// itself, or one of its submenus) is copied whole instead of being deleted first.
void qmMenuModels::SetMenubars(const MenuStructList& menus) {
  MenuStructList copy = menus;
  menubars_ = std::move(copy);
}

void qmMenuModels::SetMenuItems(MenuStruct& destination, const MenuStruct& source) {
  MenuStructList copy = source.children;
  destination.children = std::move(copy);
}

// The model must be replaced first, because CreateMenuBar rebuilds from it.
void qmMenuModels::UpdateMenubar(const MenuStructList& menus) {
  SetMenubars(menus);
  CreateMenuBar();
}

void qmMenuModels::SetPopupMenu(const MenuStruct* menu) {
  // Null therefore cannot clear the model; DeletePopupMenu does that.
  if (!menu) return;
  popup_ = std::make_unique<MenuStruct>(*menu);
}

bool qmMenuModels::FlushMenubarCfg() {
  if (!menuFile_) {
    // The path is still empty when LoadMenu has not run; otherwise the path it chose is used, even
    // if no file was read there.
    if (menuPath_.empty()) menuPath_ = MenuConfigDir() + "Qmx.mb0";
    menuFile_ = MenubarCfgFile::GetInstance(menuPath_, true);
    if (!menuFile_) return false;
  }
  menuFile_->SetMenubars(menubars_);
  return menuFile_->FlushMenubarCfg();
}

bool qmMenuModels::FlushPopupMenuCfg() {
  if (!popupMenuFile_) {
    if (popupMenuPath_.empty()) popupMenuPath_ = MenuConfigDir() + "Qmx.pb0";
    popupMenuFile_ = PopupMenuCfgFile::GetInstance(popupMenuPath_, true);
    if (!popupMenuFile_) return false;
  }
  // Passes null when no context menu was loaded or it has been deleted.
  popupMenuFile_->SetMenu(popup_.get());
  return popupMenuFile_->FlushPopupMenuCfg();
}
