// The ICU calls of a tool that rarely needs them, as forwarding definitions: the tool is linked
// against these instead of the library, which is opened the first time one of them is called
// (a side in a multi-byte code page, a case-blind compare of non-ASCII text). A run that never
// needs it neither maps nor relocates the library's pages at start.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

// The library's names carry its version (ucnv_open is ucnv_open_72): the header's own renaming
// gives the name to look up.
#define QM_ICU_NAME2(x) #x
#define QM_ICU_NAME(x) QM_ICU_NAME2(x)

namespace {

[[noreturn]] void Missing(const char* what) {
  std::fprintf(stderr, "the Unicode library could not be used: %s\n", what);
  std::abort();
}

void* IcuLibrary() {
  static void* const handle = [] {
    void* h = dlopen("libicuuc.so." QM_ICU_NAME(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
    if (!h) Missing(dlerror());
    return h;
  }();
  return handle;
}

template <typename F>
F Resolve(const char* name) {
  void* f = dlsym(IcuLibrary(), name);
  if (!f) Missing(name);
  return reinterpret_cast<F>(f);
}

}  // namespace

#define QM_ICU_FORWARD(ret, name, params, args)                                 \
  U_CAPI ret U_EXPORT2 name params {                                            \
    static const auto real = Resolve<decltype(&name)>(QM_ICU_NAME(name));       \
    return real args;                                                           \
  }

QM_ICU_FORWARD(UConverter*, ucnv_open, (const char* name, UErrorCode* err), (name, err))
QM_ICU_FORWARD(void, ucnv_close, (UConverter* c), (c))
QM_ICU_FORWARD(void, ucnv_reset, (UConverter* c), (c))
QM_ICU_FORWARD(const char*, ucnv_getDefaultName, (void), ())
QM_ICU_FORWARD(int8_t, ucnv_getMaxCharSize, (const UConverter* c), (c))
QM_ICU_FORWARD(int8_t, ucnv_getMinCharSize, (const UConverter* c), (c))
QM_ICU_FORWARD(void, ucnv_setFromUCallBack,
               (UConverter* c, UConverterFromUCallback action, const void* context,
                UConverterFromUCallback* oldAction, const void** oldContext, UErrorCode* err),
               (c, action, context, oldAction, oldContext, err))
QM_ICU_FORWARD(void, ucnv_setToUCallBack,
               (UConverter* c, UConverterToUCallback action, const void* context,
                UConverterToUCallback* oldAction, const void** oldContext, UErrorCode* err),
               (c, action, context, oldAction, oldContext, err))
QM_ICU_FORWARD(int32_t, ucnv_fromUChars,
               (UConverter* c, char* dest, int32_t capacity, const UChar* src, int32_t length,
                UErrorCode* err),
               (c, dest, capacity, src, length, err))
QM_ICU_FORWARD(int32_t, ucnv_toUChars,
               (UConverter* c, UChar* dest, int32_t capacity, const char* src, int32_t length,
                UErrorCode* err),
               (c, dest, capacity, src, length, err))
QM_ICU_FORWARD(void, ucnv_toUnicode,
               (UConverter* c, UChar** target, const UChar* targetLimit, const char** source,
                const char* sourceLimit, int32_t* offsets, UBool flush, UErrorCode* err),
               (c, target, targetLimit, source, sourceLimit, offsets, flush, err))
QM_ICU_FORWARD(char*, u_strToUTF8,
               (char* dest, int32_t capacity, int32_t* length, const UChar* src, int32_t srcLength,
                UErrorCode* err),
               (dest, capacity, length, src, srcLength, err))
QM_ICU_FORWARD(UChar32, u_tolower, (UChar32 c), (c))
// The stop callbacks are handed to a converter as they are, and called by it.
QM_ICU_FORWARD(void, UCNV_FROM_U_CALLBACK_STOP,
               (const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                int32_t length, UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err),
               (context, args, units, length, codePoint, reason, err))
QM_ICU_FORWARD(void, UCNV_TO_U_CALLBACK_STOP,
               (const void* context, UConverterToUnicodeArgs* args, const char* units,
                int32_t length, UConverterCallbackReason reason, UErrorCode* err),
               (context, args, units, length, reason, err))
