// A pane of the view core over a working file, without a window, for the view benchmarks.
#pragma once

#include <cstdio>

#include "../editor/tests/ViewPaneCtrlFake.h"
#include "qmDocumentCore.h"
#include "qmTextCtrlCore.h"
#include "qmViewCore.h"

// A view host whose document is highlighted in a language (-1: plain text), for the
// benchmarks that run language-driven view commands.
class BenchLanguageHost : public qmViewHost {
 public:
  long long language = -1;
  bool IsSyntaxHighlighted() const override { return language >= 0; }
  long long SyntaxType() const override { return language; }
};

// The fake pane with the segment's offset table made as the editor's pane makes it: the view's
// position mapping is timed with the code a user's pane runs, not with the tests' plain encoder.
class BenchPaneCtrl : public FakePaneCtrl {
 public:
  bool GetOffsetData(qmFileEncoding enc, std::vector<uint8_t>& bytes, qmByteOwners& table) override {
    // The pane holds its text with a zero after it: here the zero stands there for the call.
    const long long length = static_cast<long long>(text.size());
    text.push_back(0);
    const bool made = qmSegmentOffsetData(text.data(), length, enc, bytes, table);
    text.pop_back();
    return made;
  }
};

struct ViewBench {
  qmDocumentCore doc;
  qmViewHost host;
  qmViewCore core{&doc, host};
  BenchPaneCtrl ctrl;

  // Opens the file (UTF-8, LF) and adds the pane (the stand-in control unless another is
  // given); false, with a message, when it cannot.
  bool Open(const char* path, qmViewPaneCtrl* pane = nullptr) {
    if (!doc.OpenWorkingFile(wxString::FromUTF8(path), qmENCODING_UTF8, 0, qmEOL_LF, false, true)) {
      std::fprintf(stderr, "cannot open %s\n", path);
      return false;
    }
    core.AddPane(pane ? pane : &ctrl, 0);
    return true;
  }
};
