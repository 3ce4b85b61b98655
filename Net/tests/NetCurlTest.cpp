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
#define QM_CURL_ENTRY(name) \
  {"curl_" #name, reinterpret_cast<const void*>(api.name), reinterpret_cast<const void*>(&curl_##name)},
      QM_CURL_FUNCTIONS(QM_CURL_ENTRY)
#undef QM_CURL_ENTRY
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
