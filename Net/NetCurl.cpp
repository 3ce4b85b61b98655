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
  gCurlLibrary = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!gCurlLibrary) {
    const char* why = dlerror();
    SimpleLogger(__FILE__, __LINE__, true)("%s cannot be loaded: %s", kCurlLibrary, why ? why : "");
    return false;
  }
  CurlApi api;
  const bool found =
      Find(gCurlLibrary, "curl_global_init", api.global_init) &&
      Find(gCurlLibrary, "curl_global_cleanup", api.global_cleanup) &&
      Find(gCurlLibrary, "curl_version", api.version) && Find(gCurlLibrary, "curl_easy_init", api.easy_init) &&
      Find(gCurlLibrary, "curl_easy_setopt", api.easy_setopt) &&
      Find(gCurlLibrary, "curl_easy_perform", api.easy_perform) &&
      Find(gCurlLibrary, "curl_easy_getinfo", api.easy_getinfo) &&
      Find(gCurlLibrary, "curl_easy_cleanup", api.easy_cleanup) &&
      Find(gCurlLibrary, "curl_easy_strerror", api.easy_strerror) &&
      Find(gCurlLibrary, "curl_easy_escape", api.easy_escape) &&
      Find(gCurlLibrary, "curl_easy_unescape", api.easy_unescape) && Find(gCurlLibrary, "curl_free", api.free) &&
      Find(gCurlLibrary, "curl_slist_append", api.slist_append) &&
      Find(gCurlLibrary, "curl_slist_free_all", api.slist_free_all) &&
      Find(gCurlLibrary, "curl_multi_init", api.multi_init) &&
      Find(gCurlLibrary, "curl_multi_add_handle", api.multi_add_handle) &&
      Find(gCurlLibrary, "curl_multi_perform", api.multi_perform) &&
      Find(gCurlLibrary, "curl_multi_info_read", api.multi_info_read) &&
      Find(gCurlLibrary, "curl_multi_poll", api.multi_poll) &&
      Find(gCurlLibrary, "curl_multi_remove_handle", api.multi_remove_handle) &&
      Find(gCurlLibrary, "curl_multi_cleanup", api.multi_cleanup) && Find(gCurlLibrary, "curl_url", api.url) &&
      Find(gCurlLibrary, "curl_url_set", api.url_set) && Find(gCurlLibrary, "curl_url_get", api.url_get) &&
      Find(gCurlLibrary, "curl_url_cleanup", api.url_cleanup);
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
