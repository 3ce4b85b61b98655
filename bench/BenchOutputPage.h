// The output window's page as far as its lines go, for benchmarks that route output batches.
#pragma once
#include <memory>
#include <vector>

#include "qmOutputRouting.h"

struct BenchOutputPage : qmOutputTarget {
  qmOutputLines page;
  void WriteToOutput(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) override {
    page.Write(text, std::move(record));
  }
  void WriteLinesToOutput(std::vector<OUTWINSTRUCT>& lines) override { page.WriteLines(lines); }
  void WritePackedToOutput(qmPackedOutputLines& packed) override { page.WritePacked(packed); }
  void ClearOutputWindow() override { page.Clear(); }
  void SetStatusText(const wxString&) override {}
  void ClearStatusText() override {}
};
