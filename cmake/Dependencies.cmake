# Imported targets for the system libraries the suite links.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# wxWidgets through wx-config: wx::base for core libraries (no windows), wx::gui for the rest.
find_program(WX_CONFIG wx-config REQUIRED)
function(qm_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs} OUTPUT_VARIABLE cxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs} OUTPUT_VARIABLE lnk OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(cxx UNIX_COMMAND "${cxx}")
  separate_arguments(lnk UNIX_COMMAND "${lnk}")
  set(incs "")
  set(defs "")
  set(opts "")
  foreach(f IN LISTS cxx)
    if(f MATCHES "^-I(.*)")
      list(APPEND incs ${CMAKE_MATCH_1})
    elseif(f MATCHES "^-D(.*)")
      list(APPEND defs ${CMAKE_MATCH_1})
    else()
      list(APPEND opts ${f})
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_COMPILE_DEFINITIONS "${defs}"
    INTERFACE_COMPILE_OPTIONS "${opts}"
    INTERFACE_LINK_LIBRARIES "${lnk}")
endfunction()
qm_wx_target(wx::base "base,net,xml")
qm_wx_target(wx::gui "std,aui,html,xml,net,propgrid,richtext,qa")
# The web view (and WebKit through it) is linked only by the module that makes web views
# (common/modules) and by tests that use its events: the programs load the module on demand.
qm_wx_target(wx::webview "webview,core,base")
# The web engine's library that the toolkit's web view library names (WebKit's), which the GUI
# library may load on a worker ahead of the module (korWebView.h); empty when it is not found.
set(KOR_WEB_ENGINE_LIBRARY "")
execute_process(COMMAND ${WX_CONFIG} --libs webview OUTPUT_VARIABLE qm_webview_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(qm_webview_libs UNIX_COMMAND "${qm_webview_libs}")
set(qm_webview_dirs "")
set(qm_webview_name "")
foreach(f IN LISTS qm_webview_libs)
  if(f MATCHES "^-L(.*)")
    list(APPEND qm_webview_dirs ${CMAKE_MATCH_1})
  elseif(f MATCHES "^-l(wx_.*webview.*)")
    set(qm_webview_name ${CMAKE_MATCH_1})
  endif()
endforeach()
if(qm_webview_name AND CMAKE_OBJDUMP)
  find_library(QM_WX_WEBVIEW_FILE NAMES ${qm_webview_name} HINTS ${qm_webview_dirs})
  if(QM_WX_WEBVIEW_FILE)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${QM_WX_WEBVIEW_FILE} OUTPUT_VARIABLE qm_webview_heads ERROR_QUIET)
    if(qm_webview_heads MATCHES "NEEDED +(libwebkit2gtk[^ \t\r\n]*)")
      set(KOR_WEB_ENGINE_LIBRARY ${CMAKE_MATCH_1})
    endif()
  endif()
endif()

pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
# GLib's module loader, for the web engine's libraries loaded ahead on a worker.
pkg_check_modules(GMODULE REQUIRED IMPORTED_TARGET GLOBAL gmodule-no-export-2.0)
# GIO's mount table for the volume list (no GTK needed); Xlib for the keyboard group.
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET GLOBAL gio-2.0 gio-unix-2.0)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
# fontconfig: its configuration read ahead at the editor's start.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET GLOBAL icu-uc icu-i18n icu-io)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET GLOBAL libxml-2.0)
# The spelling service: Enchant 2 over the Hunspell dictionaries.
pkg_check_modules(ENCHANT REQUIRED IMPORTED_TARGET GLOBAL enchant-2)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET GLOBAL libcurl)
pkg_check_modules(LIBSSH2 REQUIRED IMPORTED_TARGET GLOBAL libssh2)
pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET GLOBAL libcrypto++)
# Crypto++ is linked from its archive where one is installed: as a shared library it brings some
# 30,000 symbol relocations that the loader resolves at every start of the editor, before its
# first window, for the few ciphers and digests the editor calls.
find_library(CRYPTOPP_ARCHIVE NAMES libcrypto++.a HINTS ${CRYPTOPP_LIBRARY_DIRS} ${CRYPTOPP_LIBDIR} NO_DEFAULT_PATH)
if(CRYPTOPP_ARCHIVE)
  set_property(TARGET PkgConfig::CRYPTOPP PROPERTY INTERFACE_LINK_LIBRARIES "${CRYPTOPP_ARCHIVE}")
endif()
# OpenSSL's libcrypto (the one libcurl and libssh2 use) for the net engine's digests.
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET GLOBAL libcrypto)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET GLOBAL uuid)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET GLOBAL libsecret-1)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET GLOBAL zlib)
pkg_check_modules(MOZJS REQUIRED IMPORTED_TARGET GLOBAL mozjs-102)
find_package(Boost 1.74 REQUIRED COMPONENTS regex)
find_package(GTest REQUIRED)
include(GoogleTest)
find_program(XVFB_RUN xvfb-run)
