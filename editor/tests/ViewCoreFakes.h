// A view core over a real working file with one pane control without a window.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "DocumentFakes.h"
#include "ViewPaneCtrlFake.h"
#include "qmViewCore.h"

// A view core over a read-only working file with one fake pane.
struct ViewCoreFixture {
  TestDocument doc;
  qmViewHost host;
  qmViewCore core{&doc, host};
  FakePaneCtrl ctrl;

  bool Open(const std::string& path, qmFileEncoding enc, int bom, qmFileEOL eol) {
    if (!doc.OpenWorkingFile(wxString::FromUTF8(path), enc, bom, eol, false, true)) return false;
    core.AddPane(&ctrl, 0);
    core.SetLineTypeOnPane(0, int(eol));
    // The pane's first display reads its first segment.
    return core.NewFilePosOnPane(0, 0, qmScreenRowIfOff, true, false, 0);
  }
};
