// libcurl, loaded when the first remote operation needs it rather than with the program: the
// programs start without it and the thirty-odd libraries it brings (TLS, Kerberos, LDAP, SSH,
// HTTP/2, IDN), whose loading and symbol binding was a tenth of the editor's start.
#pragma once

#include <curl/curl.h>

namespace kor {

// The libcurl functions the library calls, by their names without "curl_".
#define QM_CURL_FUNCTIONS(X)                                                                          \
  X(global_init) X(global_cleanup) X(version) X(easy_init) X(easy_setopt) X(easy_perform) X(easy_getinfo) \
  X(easy_cleanup) X(easy_strerror) X(easy_escape) X(easy_unescape) X(free) X(slist_append)              \
  X(slist_free_all) X(multi_init) X(multi_add_handle) X(multi_perform) X(multi_info_read) X(multi_poll) \
  X(multi_remove_handle) X(multi_cleanup) X(url) X(url_set) X(url_get) X(url_cleanup)

// Those functions, with libcurl's own declarations: easy_init is curl_easy_init.
struct CurlApi {
#define QM_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;
  QM_CURL_FUNCTIONS(QM_CURL_MEMBER)
#undef QM_CURL_MEMBER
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
