# Build helpers used by every folder of the suite.
#
#   qm_folder_libraries(CORE name [GUI name] CORE_DEPS ... [GUI_DEPS ...] [THREADED_TESTS]
#                       [LOOP_TEST_PROPERTIES prop value ...])
#       One call per library folder. Sources are found by where they live:
#         *.cpp anywhere below the folder                 -> CORE library (wxBase only)
#         ... inside a folder named gui, wx, dialogs,
#             controls or Widgets                         -> GUI library (may use windows)
#         tests/*.cpp                                     -> <CORE>_tests     (plain test main)
#         tests/loop/*.cpp                                -> <CORE>_loop_tests (console event loop)
#         tests/gui/*.cpp                                 -> <GUI>_tests      (GUI app, xvfb-run, label gui)
#         app/, and any folder named bench or tools       -> not in a library
#       Loop tests carry the CTest label "threads" (the thread sanitizer runs that label),
#       plain tests "plain"; THREADED_TESTS gives "threads" to the plain tests too, for folders
#       whose tests start threads. LOOP_TEST_PROPERTIES go to every loop test (CTest fixtures).
#   qm_library(name SOURCES ... DEPS ... [GUI])   a static library with named dependencies
#   qm_test(name SOURCES ... LIBS ... MAIN plain|loop|gui [LABELS ...] [PROPERTIES prop value ...])
#   qm_tool(name SOURCES ... LIBS ...)            a program in build/bin (developer tool, benchmark)
#   qm_sanitized_program(name SANITIZE kinds SOURCES ... [INCLUDES ...] [LIBS ...] [ARGS ...])
#       a program built with -fsanitize=kinds from the given sources, run by CTest; any
#       sanitizer report fails the test
#   qm_embed_files(target PREFIX name FILES ...)  data files embedded at build time
#   qm_svg_strip(outvar NAME strip HEIGHT h [STATE N|D|T] FILES ...)
#       SVG images rendered side by side into one PNG strip at build time (rsvg-convert);
#       the PNG's path is appended to outvar, for qm_embed_files
#   qm_generate_table(target INPUT file OUTPUT name SCRIPT script.cmake)
#       a table generated at build time from one data file by a CMake script
#
# Build cost. Every library and test program compiles in unity batches (QM_UNITY, on by default;
# QM_UNITY_BATCH files a batch), so a file's file-local names (anonymous namespaces, static
# functions, macros, a file-scope using namespace) must not clash with another file of the same
# target: rename one of them. QM_UNITY_BATCH=0 puts each target in one batch and so shows every
# clash at once. There are four precompiled headers, one per kind of target (core, GUI, core
# tests, GUI tests); each is built once by its own small target and reused by every target of
# that kind.

set(QM_GUI_DIR_REGEX "/(gui|wx|dialogs|controls|Widgets)/")
set(QM_SKIP_DIR_REGEX "/(tests|app|bench|tools|modules)/")

function(qm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wformat-security)
endfunction()

option(QM_UNITY "Compile libraries and test programs in unity batches (turn off for one-file rebuilds)" ON)
set(QM_UNITY_BATCH 16 CACHE STRING "Source files per unity batch")

# The precompiled header of each kind is built once, by a target of its own that compiles an
# empty file with the same flags as the targets that reuse it: the libraries (position-
# independent code) or the test programs (position-independent executables).
set(QM_PCH_KINDS core gui test_core test_gui)
function(qm_pch_owner kind)
  set(src ${CMAKE_BINARY_DIR}/pch/qm_pch_${kind}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Builds the shared precompiled header of this kind; nothing else.\n")
  endif()
  add_library(qm_pch_${kind} OBJECT ${src})
  if(kind MATCHES "gui")
    target_link_libraries(qm_pch_${kind} PRIVATE wx::gui PkgConfig::GTK3)
  else()
    target_link_libraries(qm_pch_${kind} PRIVATE wx::base)
  endif()
  if(kind MATCHES "^test_")
    target_link_libraries(qm_pch_${kind} PRIVATE GTest::gtest GTest::gmock)
    # Test programs are executables: the same -fPIE as theirs, not a library's -fPIC.
    set_target_properties(qm_pch_${kind} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(qm_pch_${kind} PRIVATE -fPIE)
  endif()
  target_precompile_headers(qm_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  qm_warnings(qm_pch_${kind})
endfunction()
foreach(kind IN LISTS QM_PCH_KINDS)
  qm_pch_owner(${kind})
endforeach()

# Shared precompiled header of KIND and unity batches for TARGET.
function(qm_build_cost target kind)
  target_precompile_headers(${target} REUSE_FROM qm_pch_${kind})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${QM_UNITY}
                                             UNITY_BUILD_BATCH_SIZE ${QM_UNITY_BATCH})
  if(QM_UNITY)
    # Inside a batch every file is an included one, and the compiler would take a test fixture in
    # an anonymous namespace for a header's type.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(qm_library name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;DEPS;PUBLIC_INCLUDES" ${ARGN})
  if(NOT A_SOURCES)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${name} has no sources yet.\nnamespace { [[maybe_unused]] int qm_${name}_empty; }\n")
    endif()
    set(A_SOURCES ${stub})
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_GUI)
    target_link_libraries(${name} PUBLIC wx::gui PkgConfig::GTK3)
    qm_build_cost(${name} gui)
  else()
    target_link_libraries(${name} PUBLIC wx::base)
    qm_build_cost(${name} core)
  endif()
  qm_warnings(${name})
endfunction()

function(qm_test name)
  cmake_parse_arguments(A "" "MAIN" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  if(NOT A_MAIN)
    set(A_MAIN plain)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} qm_test_main_${A_MAIN} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             QM_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
                                             QM_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  if(A_MAIN STREQUAL "gui")
    qm_build_cost(${name} test_gui)
  else()
    qm_build_cost(${name} test_core)
  endif()
  qm_warnings(${name})
  if(A_MAIN STREQUAL "gui")
    add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:${name}>)
    # The GUI suites take turns on the one display: the longest start first (ctest starts the
    # highest cost first when it has no timings yet), so the many short tests fill the other
    # cores beside them instead of the GUI suites queueing up at the end of the run.
    set_tests_properties(${name} PROPERTIES LABELS "gui;${A_LABELS}" RESOURCE_LOCK xvfb COST 100)
  else()
    # Discovered tests take one label (the module writes their properties out as one flat
    # list, where a second label would be read as a property name): the one given, else the
    # kind of main.
    set(label ${A_MAIN})
    if(A_LABELS)
      list(GET A_LABELS 0 label)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${label} ${A_PROPERTIES})
  endif()
endfunction()

# Packs a program's relative relocations (DT_RELR) where the linker can: its start then reads a
# few kilobytes of them instead of megabytes.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" QM_HAVE_PACKED_RELOCS)
function(qm_packed_relocations name)
  if(QM_HAVE_PACKED_RELOCS)
    target_link_options(${name} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
endfunction()

# The dynamic loader looks every symbol that a program and its libraries bind at load time up in
# the libraries in the order the program names them: a lookup passes over each library named
# before the one that holds the symbol. A program names first, in this order, the libraries
# that most of its start's lookups end in: linker names of libraries it links anyway, or, after
# a colon, the file of a library that one of those loads in any case (":libepoxy.so.0"), which
# is named only where the linker finds it (the order changes nothing but the loader's work).
function(qm_library_lookup_order name)
  set(flags "LINKER:--push-state,--no-as-needed")
  foreach(lib ${ARGN})
    if(lib MATCHES "^:(.+)$")
      string(MAKE_C_IDENTIFIER "QM_LOOKUP_${CMAKE_MATCH_1}" found)
      find_library(${found} NAMES ${CMAKE_MATCH_1})
      mark_as_advanced(${found})
      if(NOT ${found})
        continue()
      endif()
    endif()
    list(APPEND flags "-l${lib}")
  endforeach()
  list(APPEND flags "LINKER:--pop-state")
  target_link_options(${name} PRIVATE ${flags})
endfunction()

function(qm_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  qm_warnings(${name})
endfunction()

function(qm_sanitized_program name)
  cmake_parse_arguments(A "" "SANITIZE" "SOURCES;INCLUDES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  # In a sanitizer tree (QM_SANITIZE) the program takes that tree's sanitizers instead.
  if(NOT QM_SANITIZE)
    target_compile_options(${name} PRIVATE -fsanitize=${A_SANITIZE} -fno-omit-frame-pointer -O1 -g)
    target_link_options(${name} PRIVATE -fsanitize=${A_SANITIZE})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  qm_warnings(${name})
  add_test(NAME ${name} COMMAND ${name} ${A_ARGS})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:exitcode=66;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    FAIL_REGULAR_EXPRESSION "WARNING: ThreadSanitizer|ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
  if(A_SANITIZE MATCHES "thread")
    set_tests_properties(${name} PROPERTIES LABELS threads)
  endif()
endfunction()

function(qm_folder_libraries)
  cmake_parse_arguments(A "THREADED_TESTS" "CORE;GUI" "CORE_DEPS;GUI_DEPS;LOOP_TEST_PROPERTIES;OWN_DIRS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
       RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(core "")
  set(gui "")
  set(t_plain "")
  set(t_loop "")
  set(t_gui "")
  foreach(f IN LISTS all)
    set(p "/${f}")
    if(p MATCHES "^/(app|bench|tools)/")
      # a program's folder, its own tests included, is built by the program's own calls
      continue()
    endif()
    set(own FALSE)
    foreach(d IN LISTS A_OWN_DIRS)
      if(p MATCHES "^/${d}/")
        set(own TRUE)
      endif()
    endforeach()
    if(own)
      # a library of its own, its tests included, built by the folder's own calls
      continue()
    endif()
    if(p MATCHES "/tests/gui/")
      list(APPEND t_gui ${f})
    elseif(p MATCHES "/tests/loop/")
      list(APPEND t_loop ${f})
    elseif(p MATCHES "/tests/")
      if(NOT p MATCHES "/tests/data/")
        list(APPEND t_plain ${f})
      endif()
    elseif(p MATCHES "${QM_SKIP_DIR_REGEX}")
      # executables and tools are built by their own calls
    elseif(p MATCHES "${QM_GUI_DIR_REGEX}")
      list(APPEND gui ${f})
    else()
      list(APPEND core ${f})
    endif()
  endforeach()
  # Every folder of the library that holds headers is on the include path, so that
  # headers are included by their bare names.
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  set(incdirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(h IN LISTS headers)
    if(NOT h MATCHES "/tests/")
      get_filename_component(d ${h} DIRECTORY)
      list(APPEND incdirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES incdirs)
  qm_library(${A_CORE} SOURCES ${core} DEPS ${A_CORE_DEPS})
  target_include_directories(${A_CORE} PUBLIC ${incdirs})
  if(A_GUI)
    qm_library(${A_GUI} GUI SOURCES ${gui} DEPS ${A_CORE} ${A_GUI_DEPS})
  elseif(gui)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} has GUI sources but no GUI library")
  endif()
  if(t_plain)
    set(plain_labels "")
    if(A_THREADED_TESTS)
      set(plain_labels threads)
    endif()
    qm_test(${A_CORE}_tests MAIN plain SOURCES ${t_plain} LIBS ${A_CORE} LABELS ${plain_labels})
  endif()
  if(t_loop)
    qm_test(${A_CORE}_loop_tests MAIN loop SOURCES ${t_loop} LIBS ${A_CORE} LABELS threads
            PROPERTIES ${A_LOOP_TEST_PROPERTIES})
  endif()
  if(t_gui)
    qm_test(${A_GUI}_tests MAIN gui SOURCES ${t_gui} LIBS ${A_GUI})
  endif()
endfunction()

# The absolute paths of files: as a list in outvar and "|"-joined in joinedvar.
function(qm_absolute_paths outvar joinedvar)
  set(abs "")
  foreach(f IN LISTS ARGN)
    get_filename_component(a ${f} ABSOLUTE)
    list(APPEND abs ${a})
  endforeach()
  string(REPLACE ";" "|" joined "${abs}")
  set(${outvar} ${abs} PARENT_SCOPE)
  set(${joinedvar} "${joined}" PARENT_SCOPE)
endfunction()

# Embeds data files: for each file a byte array, plus an index <PREFIX>_files[] of
# {name, data, size} ending with a null name (see common/EmbeddedFile.h).
function(qm_embed_files target)
  cmake_parse_arguments(A "" "PREFIX" "FILES" ${ARGN})
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/embedded_${A_PREFIX})
  set(out ${outdir}/${A_PREFIX}_files.cpp)
  qm_absolute_paths(abs abs_arg ${A_FILES})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DPREFIX=${A_PREFIX} "-DFILES=${abs_arg}" -DOUT=${out}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "Embedding ${A_PREFIX} data files" VERBATIM)
  target_sources(${target} PRIVATE ${out})
  set_source_files_properties(${out} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Renders SVG sources into the PNG strip <NAME>.png: the images side by side, HEIGHT pixels
# high, each as wide as its proportions give (square images make a strip of h x h images).
# STATE D derives the disabled look (grey, faded), T the toggled look (on a highlight).
find_program(QM_RSVG_CONVERT rsvg-convert)
function(qm_svg_strip outvar)
  cmake_parse_arguments(A "" "NAME;HEIGHT;STATE" "FILES" ${ARGN})
  if(NOT QM_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert not found (Debian package librsvg2-bin)")
  endif()
  if(NOT A_STATE)
    set(A_STATE N)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/strips/${A_NAME}.png)
  qm_absolute_paths(abs abs_arg ${A_FILES})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/strips)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${abs_arg}" -DHEIGHT=${A_HEIGHT} -DSTATE=${A_STATE}
            -DRSVG=${QM_RSVG_CONVERT} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/SvgStrip.cmake
    DEPENDS ${abs} ${PROJECT_SOURCE_DIR}/cmake/SvgStrip.cmake
    COMMENT "Rendering image strip ${A_NAME}" VERBATIM)
  set(${outvar} ${${outvar}} ${out} PARENT_SCOPE)
endfunction()

# Runs SCRIPT (a CMake script) at build time with -DIN=<input> -DOUT=<output>; the output
# (a .inc or .cpp) lands in the target's binary folder, which is on its include path.
function(qm_generate_table target)
  cmake_parse_arguments(A "" "INPUT;OUTPUT;SCRIPT" "" ${ARGN})
  get_filename_component(in ${A_INPUT} ABSOLUTE)
  get_filename_component(script ${A_SCRIPT} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${A_OUTPUT})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -P ${script}
    DEPENDS ${in} ${script}
    COMMENT "Generating ${A_OUTPUT}" VERBATIM)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)
  if(A_OUTPUT MATCHES "\\.cpp$")
    target_sources(${target} PRIVATE ${out})
  else()
    string(MAKE_C_IDENTIFIER "${target}_${A_OUTPUT}_gen" gen)
    add_custom_target(${gen} DEPENDS ${out})
    add_dependencies(${target} ${gen})
  endif()
endfunction()
