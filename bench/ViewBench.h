// A pane of the view core over a working file, without a window, for the view benchmarks.
#pragma once

#include <cstdio>

#include "../editor/tests/ViewPaneCtrlFake.h"
#include "qmDocumentCore.h"
#include "qmViewCore.h"

struct ViewBench {
  qmDocumentCore doc;
  qmViewHost host;
  qmViewCore core{&doc, host};
  FakePaneCtrl ctrl;

  // Opens the file (UTF-8, LF) and adds the pane; false, with a message, when it cannot.
  bool Open(const char* path) {
    if (!doc.OpenWorkingFile(wxString::FromUTF8(path), qmENCODING_UTF8, 0, qmEOL_LF, false, true)) {
      std::fprintf(stderr, "cannot open %s\n", path);
      return false;
    }
    core.AddPane(&ctrl, 0);
    return true;
  }
};
