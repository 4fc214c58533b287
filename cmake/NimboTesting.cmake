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
  # One Wine prefix and one X display per build folder; the wine_start test
  # prepares them once and starts a persistent wineserver, wine_stop ends it.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
    set(_nimbo_display 91)
  else()
    set(_nimbo_display 92)
  endif()
  set(NIMBO_XVFB_DISPLAY ${_nimbo_display} CACHE STRING "X display number of the Xvfb that the Windows tests use")
  set(NIMBO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${PROJECT_SOURCE_DIR}/tests/wine/wine-env.sh.in ${CMAKE_BINARY_DIR}/wine-env.sh @ONLY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/wine/wine-run.sh ${CMAKE_BINARY_DIR}/wine-env.sh)
  add_test(NAME wine_start COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/wine-start.sh ${CMAKE_BINARY_DIR}/wine-env.sh)
  add_test(NAME wine_stop COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/wine-stop.sh ${CMAKE_BINARY_DIR}/wine-env.sh)
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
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
    # All Windows tests share the prefix's registry and clipboard: one at a time.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_user_state)
  else()
    # Each native test program gets its own per-user folders, so the plug-in's
    # remembered files and clipboard never leak between tests or into the user's.
    set(_home ${CMAKE_BINARY_DIR}/test-home/${name})
    file(MAKE_DIRECTORY ${_home}/config ${_home}/cache ${_home}/runtime)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "XDG_CONFIG_HOME=${_home}/config;XDG_CACHE_HOME=${_home}/cache;XDG_RUNTIME_DIR=${_home}/runtime")
  endif()
endfunction()
