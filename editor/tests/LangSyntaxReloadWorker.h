// A worker that reads every language of the table in a loop, as the code-folding worker does,
// stopped by the language table's before-swap hook and started again after each reload.
#pragma once
#include <atomic>
#include <cwchar>
#include <thread>

#include <wx/string.h>

#include "qmLangSyntax.h"

class LangSyntaxReloadWorker {
 public:
  LangSyntaxReloadWorker() {
    qmLangSyntax::SetBeforeSwapHook([this] {
      Stop();
      ++stops;
    });
  }
  ~LangSyntaxReloadWorker() {
    Stop();
    qmLangSyntax::SetBeforeSwapHook(nullptr);
  }

  // Loads `dir` `reloads` times with the worker reading between the loads.
  void Run(const wxString& dir, int reloads) {
    Start();
    for (int i = 0; i < reloads; ++i) {
      qmLangSyntax::LoadWordFiles(dir);
      Start();
    }
    Stop();
  }

  int stops = 0;
  std::atomic<long long> reads{0};

 private:
  void Start() {
    stop_ = false;
    thread_ = std::thread([this] {
      wchar_t open[128], close[128];
      while (!stop_)
        for (long long l = 0; l < qmLangSyntax::numLanguages; ++l) {
          qmCommentStruct cs;
          qmLangSyntax::PreLoadCommentStruct(l, cs);
          qmLangSyntax::GetConfigNextBrace(l, 0, open, close);
          qmLangSyntax::WordMatch(nullptr, L"if", 2, l, nullptr, nullptr, nullptr);
          if (const wchar_t* d = qmLangSyntax::GetDelimiters(l)) reads += static_cast<long long>(std::wcslen(d));
        }
    });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::atomic<bool> stop_{false};
  std::thread thread_;
};
