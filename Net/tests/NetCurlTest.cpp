// libcurl loaded on first use: the table names the very functions the linked library has, a
// cleanup is followed by a fresh start, and threads asking at once all get it.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "NetCurl.h"
#include "NetPath.h"

using namespace kor;

namespace {

void* Address(const void* f) { return const_cast<void*>(f); }

TEST(NetCurl, EveryEntryIsTheLinkedLibrarysOwnFunction) {
  ASSERT_TRUE(CurlReady());
  const CurlApi& api = Curl();
  struct Entry {
    const char* name;
    const void* loaded;
    const void* linked;
  };
  const std::vector<Entry> entries = {
      {"curl_global_init", reinterpret_cast<const void*>(api.global_init), reinterpret_cast<const void*>(&curl_global_init)},
      {"curl_global_cleanup", reinterpret_cast<const void*>(api.global_cleanup), reinterpret_cast<const void*>(&curl_global_cleanup)},
      {"curl_version", reinterpret_cast<const void*>(api.version), reinterpret_cast<const void*>(&curl_version)},
      {"curl_easy_init", reinterpret_cast<const void*>(api.easy_init), reinterpret_cast<const void*>(&curl_easy_init)},
      {"curl_easy_setopt", reinterpret_cast<const void*>(api.easy_setopt), reinterpret_cast<const void*>(&curl_easy_setopt)},
      {"curl_easy_perform", reinterpret_cast<const void*>(api.easy_perform), reinterpret_cast<const void*>(&curl_easy_perform)},
      {"curl_easy_getinfo", reinterpret_cast<const void*>(api.easy_getinfo), reinterpret_cast<const void*>(&curl_easy_getinfo)},
      {"curl_easy_cleanup", reinterpret_cast<const void*>(api.easy_cleanup), reinterpret_cast<const void*>(&curl_easy_cleanup)},
      {"curl_easy_strerror", reinterpret_cast<const void*>(api.easy_strerror), reinterpret_cast<const void*>(&curl_easy_strerror)},
      {"curl_easy_escape", reinterpret_cast<const void*>(api.easy_escape), reinterpret_cast<const void*>(&curl_easy_escape)},
      {"curl_easy_unescape", reinterpret_cast<const void*>(api.easy_unescape), reinterpret_cast<const void*>(&curl_easy_unescape)},
      {"curl_free", reinterpret_cast<const void*>(api.free), reinterpret_cast<const void*>(&curl_free)},
      {"curl_slist_append", reinterpret_cast<const void*>(api.slist_append), reinterpret_cast<const void*>(&curl_slist_append)},
      {"curl_slist_free_all", reinterpret_cast<const void*>(api.slist_free_all), reinterpret_cast<const void*>(&curl_slist_free_all)},
      {"curl_multi_init", reinterpret_cast<const void*>(api.multi_init), reinterpret_cast<const void*>(&curl_multi_init)},
      {"curl_multi_add_handle", reinterpret_cast<const void*>(api.multi_add_handle), reinterpret_cast<const void*>(&curl_multi_add_handle)},
      {"curl_multi_perform", reinterpret_cast<const void*>(api.multi_perform), reinterpret_cast<const void*>(&curl_multi_perform)},
      {"curl_multi_info_read", reinterpret_cast<const void*>(api.multi_info_read), reinterpret_cast<const void*>(&curl_multi_info_read)},
      {"curl_multi_poll", reinterpret_cast<const void*>(api.multi_poll), reinterpret_cast<const void*>(&curl_multi_poll)},
      {"curl_multi_remove_handle", reinterpret_cast<const void*>(api.multi_remove_handle), reinterpret_cast<const void*>(&curl_multi_remove_handle)},
      {"curl_multi_cleanup", reinterpret_cast<const void*>(api.multi_cleanup), reinterpret_cast<const void*>(&curl_multi_cleanup)},
      {"curl_url", reinterpret_cast<const void*>(api.url), reinterpret_cast<const void*>(&curl_url)},
      {"curl_url_set", reinterpret_cast<const void*>(api.url_set), reinterpret_cast<const void*>(&curl_url_set)},
      {"curl_url_get", reinterpret_cast<const void*>(api.url_get), reinterpret_cast<const void*>(&curl_url_get)},
      {"curl_url_cleanup", reinterpret_cast<const void*>(api.url_cleanup), reinterpret_cast<const void*>(&curl_url_cleanup)},
  };
  // Every member of the table is listed above.
  EXPECT_EQ(entries.size() * sizeof(void*), sizeof(CurlApi));
  for (const Entry& e : entries) {
    EXPECT_NE(e.loaded, nullptr) << e.name;
    EXPECT_EQ(Address(e.loaded), Address(e.linked)) << e.name;
  }
  EXPECT_STREQ(api.version(), curl_version());
}

TEST(NetCurl, ACleanupIsFollowedByAFreshStartOnEveryThreadAskingAtOnce) {
  for (int round = 0; round < 3; ++round) {
    CurlCleanup();
    CurlCleanup();  // a second cleanup does nothing
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
      threads.emplace_back([&ready] {
        if (CurlReady() && EscapeUrlText(wxString::FromUTF8("a b/ü")) == "a%20b%2F%C3%BC") ++ready;
      });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(ready.load(), 8) << round;
    CURL* handle = Curl().easy_init();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Curl().easy_setopt(handle, CURLOPT_URL, "ftp://127.0.0.1/"), CURLE_OK);
    Curl().easy_cleanup(handle);
  }
  EXPECT_EQ(UnescapeUrlText("a%20b"), "a b");
  EXPECT_STREQ(CurlLibraryName(), "libcurl.so.4");
}

}  // namespace
