# GoogleTest for every target, and the Wine set-up that runs the Windows test
# programs through CTest's cross-compiling emulator.
if(CMAKE_CROSSCOMPILING)
  # Debian's googletest package ships the sources; build them with MinGW.
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(nimbo_gtest INTERFACE)
  target_link_libraries(nimbo_gtest INTERFACE gtest gtest_main)
else()
  find_package(GTest REQUIRED)
  add_library(nimbo_gtest INTERFACE)
  target_link_libraries(nimbo_gtest INTERFACE GTest::gtest GTest::gtest_main)
endif()

if(NIMBO_WINE_EMULATOR)
  # The Windows test programs run in several Wine prefixes at once, each with
  # its own X display, so they share no registry, clipboard, focus or
  # activation. CTest hands every program one free prefix (the "wine"
  # resource of wine-slots.json) and wine-run.sh enters it; within a prefix
  # the programs run one at a time. The wine_start test prepares every prefix
  # once and starts a persistent wineserver in each, wine_stop ends them.
  #
  # Display numbers: the first prefix's is NIMBO_XVFB_DISPLAY; by default
  # every number comes from a hash of the build folder (1000 + 8 x (hash mod
  # 1000), then the next ones), so two build folders or checkouts do not meet
  # on one display. The further prefixes always take the hashed numbers.
  set(NIMBO_WINE_SLOTS 4 CACHE STRING "Number of Wine prefixes the Windows tests run in at once (1 to 8)")
  if(NIMBO_WINE_SLOTS LESS 1 OR NIMBO_WINE_SLOTS GREATER 8)
    message(FATAL_ERROR "NIMBO_WINE_SLOTS must be 1 to 8")
  endif()
  string(SHA1 _nimbo_folder_hash "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${_nimbo_folder_hash}" 0 6 _nimbo_folder_hash)
  math(EXPR _nimbo_display_base "1000 + 8 * (0x${_nimbo_folder_hash} % 1000)")
  set(NIMBO_XVFB_DISPLAY ${_nimbo_display_base} CACHE STRING
      "X display number of the first Wine prefix of the Windows tests (default: from the build folder)")
  set(NIMBO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(NIMBO_WINE_SLOT_CASES "")
  set(NIMBO_WINE_SLOT_LIST "")
  set(_nimbo_slot_json "")
  math(EXPR _last_slot "${NIMBO_WINE_SLOTS} - 1")
  foreach(_slot RANGE ${_last_slot})
    if(_slot EQUAL 0)
      set(_prefix ${NIMBO_WINEPREFIX})
      set(_display ${NIMBO_XVFB_DISPLAY})
    else()
      set(_prefix ${NIMBO_WINEPREFIX}-${_slot})
      math(EXPR _display "${_nimbo_display_base} + ${_slot}")
    endif()
    string(APPEND NIMBO_WINE_SLOT_CASES "    ${_slot}) WINEPREFIX=\"${_prefix}\"; NIMBO_XVFB_DISPLAY=${_display} ;;\n")
    string(APPEND NIMBO_WINE_SLOT_LIST " ${_slot}")
    if(_slot GREATER 0)
      string(APPEND _nimbo_slot_json ", ")
    endif()
    string(APPEND _nimbo_slot_json "{\"id\": \"${_slot}\", \"slots\": 1}")
  endforeach()
  string(STRIP "${NIMBO_WINE_SLOT_LIST}" NIMBO_WINE_SLOT_LIST)
  configure_file(${PROJECT_SOURCE_DIR}/tests/wine/wine-env.sh.in ${CMAKE_BINARY_DIR}/wine-env.sh @ONLY)
  file(WRITE ${CMAKE_BINARY_DIR}/wine-slots.json
       "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"wine\": [${_nimbo_slot_json}]}]}\n")
  set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_BINARY_DIR}/wine-slots.json)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/wine/wine-run.sh ${CMAKE_BINARY_DIR}/wine-env.sh)
  add_test(NAME wine_start COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/wine-start.sh ${CMAKE_BINARY_DIR}/wine-env.sh)
  add_test(NAME wine_stop COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/wine-stop.sh ${CMAKE_BINARY_DIR}/wine-env.sh)
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
  # The scripts that run Wine leave nothing running when they end (done,
  # interrupted or killed). Wine's processes are the same for both DLLs, so
  # the 32-bit build alone runs it, in a prefix and on a display of its own
  # beside the slots.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_test(NAME wine_exit_cleanup_test
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/exit-cleanup-test.sh ${CMAKE_BINARY_DIR}/wine-env.sh)
    set_tests_properties(wine_exit_cleanup_test PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 180)
  endif()
endif()

# nimbo_add_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>])
# One test program, registered as one CTest test (under Wine on Windows).
function(nimbo_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE nimbo_gtest nimbo_warnings ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(NIMBO_WINE_EMULATOR)
    # One Wine prefix of its own for the program's run (see above).
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_GROUPS "wine:1")
  else()
    # Each native test program gets its own per-user folders, so the plug-in's
    # remembered files and clipboard never leak between tests or into the user's.
    set(_home ${CMAKE_BINARY_DIR}/test-home/${name})
    file(MAKE_DIRECTORY ${_home}/config ${_home}/cache ${_home}/runtime)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "XDG_CONFIG_HOME=${_home}/config;XDG_CACHE_HOME=${_home}/cache;XDG_RUNTIME_DIR=${_home}/runtime")
  endif()
endfunction()
