// The editor started by a test in a home of its own shows the welcome page in front of its
// files unless the home's settings switch it off; the tests of other subjects switch it off.
#pragma once
#include <sys/stat.h>

#include <string>

#include "QmTest.h"

namespace qmtest {

// Writes a settings file to `home`/.config/Quillmark with "Do Not Show The Welcome Page" 1.
inline void SwitchOffWelcomePage(const std::string& home) {
  mkdir((home + "/.config").c_str(), 0700);
  const std::string folder = home + "/.config/Quillmark";
  mkdir(folder.c_str(), 0700);
  WriteFile(folder + "/qmx.conf", "[Settings]\nConfig\\ Version=5\nDo\\ Not\\ Show\\ The\\ Welcome\\ Page=1\n");
}

}  // namespace qmtest
