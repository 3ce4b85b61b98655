#include "NetCurl.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "SimpleLogger.h"

namespace kor {

namespace {

// libcurl's file name for its ABI 4 (every release since 7.16).
const char* const kCurlLibrary = "libcurl.so.4";

std::mutex gCurlMutex;
CurlApi gCurl;
void* gCurlLibrary = nullptr;  // kept loaded to the end of the process once loaded
bool gCurlLoadTried = false;
bool gCurlInitialised = false;
// gCurlInitialised, read without the lock on the way to every call.
std::atomic<bool> gCurlReady{false};

template <typename Function>
bool Find(void* library, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(dlsym(library, name));
  return slot != nullptr;
}

// Fills gCurl from the library; on any missing function it stays empty. Under gCurlMutex.
bool LoadCurl() {
  // The functions of libcurl and of the libraries it brings are bound as they are first called,
  // as in every program linked with it: binding all of them at once made the load about a third
  // slower, for functions a session never calls. Missing libraries and symbol versions still
  // fail the load.
  gCurlLibrary = dlopen(kCurlLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (!gCurlLibrary) {
    const char* why = dlerror();
    SimpleLogger(__FILE__, __LINE__, true)("%s cannot be loaded: %s", kCurlLibrary, why ? why : "");
    return false;
  }
  CurlApi api;
  bool found = true;
#define QM_CURL_FIND(name) found = found && Find(gCurlLibrary, "curl_" #name, api.name);
  QM_CURL_FUNCTIONS(QM_CURL_FIND)
#undef QM_CURL_FIND
  if (!found) {
    SimpleLogger(__FILE__, __LINE__, true)("%s lacks a function the remote engine calls", kCurlLibrary);
    return false;
  }
  gCurl = api;
  return true;
}

}  // namespace

bool CurlReady() {
  if (gCurlReady.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> lock(gCurlMutex);
  if (!gCurlLoadTried) {
    gCurlLoadTried = true;
    LoadCurl();
  }
  if (!gCurl.global_init) return false;
  if (!gCurlInitialised) gCurlInitialised = gCurl.global_init(CURL_GLOBAL_ALL) == CURLE_OK;
  gCurlReady.store(gCurlInitialised, std::memory_order_release);
  return gCurlInitialised;
}

const CurlApi& Curl() { return gCurl; }

void CurlCleanup() {
  std::lock_guard<std::mutex> lock(gCurlMutex);
  if (!gCurlInitialised) return;
  gCurlReady.store(false, std::memory_order_release);
  gCurl.global_cleanup();
  gCurlInitialised = false;
}

const char* CurlLibraryName() { return kCurlLibrary; }

}  // namespace kor
