// libcurl, loaded when the first remote operation needs it rather than with the program: the
// programs start without it and the thirty-odd libraries it brings (TLS, Kerberos, LDAP, SSH,
// HTTP/2, IDN), whose loading and symbol binding was a tenth of the editor's start.
#pragma once

#include <curl/curl.h>

namespace kor {

// The libcurl functions the library calls, with libcurl's own declarations.
struct CurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_global_cleanup) global_cleanup = nullptr;
  decltype(&curl_version) version = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_escape) easy_escape = nullptr;
  decltype(&curl_easy_unescape) easy_unescape = nullptr;
  decltype(&curl_free) free = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) url_set = nullptr;
  decltype(&curl_url_get) url_get = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
};

// Loads libcurl and initialises it the first time it is asked (again after CurlCleanup), from
// any thread; false when it cannot be loaded, lacks a function or fails to initialise.
bool CurlReady();
// The functions: every entry is set once CurlReady() has returned true, none before.
const CurlApi& Curl();
// Ends libcurl's global state if CurlReady() set it up; the library itself stays loaded.
void CurlCleanup();
// The file name libcurl is loaded from.
const char* CurlLibraryName();

}  // namespace kor
