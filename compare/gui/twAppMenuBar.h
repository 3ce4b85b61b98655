// The menu bar that belongs to the compare program itself rather than to a window: Session
// (new and define session, About), Window and Help. Built for the state without a main window;
// on this system the program ends with its main window, so nothing installs it.
#pragma once

class wxMenuBar;

// Command ids of the new-session (30055..30060) and define-session (30061..30064) items.
enum : int {
  kTwAppNewSessionFirst = 30055,
  kTwAppNewSessionLast = 30064,
  kTwAppHelpIndex = 30151,
  kTwAppHelpForums = 30152,
  kTwAppNewFolderSync = 30161,
};

// A new, independent menu bar; the caller owns it.
wxMenuBar* twCreateAppMenuBar();
