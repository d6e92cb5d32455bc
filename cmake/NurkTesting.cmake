# nurk_add_gtest(<target> LABEL <unit|gui|db|pg> [TIMEOUT <seconds>] [OWN_MAIN] [SERIAL]
#                [WINDOW_MANAGER] SOURCES ... [LIBS ...])
# Builds one GoogleTest binary and registers each of its tests with ctest,
# carrying the label and a timeout so that no test can hang the suite.
# OWN_MAIN: the sources bring their own main() (the GUI harness does).
# SERIAL: the tests run while no other test runs (they stop a shared server, say).
# WINDOW_MANAGER: each GUI test is registered once more, as <name>.window_manager, to run
#   under a window manager (the GUI harness's --window-manager starts openbox on the display
#   when none runs there).
# Each GUI test runs on an X display of its own (tests/support/own-display.sh), so that the
# GUI tests run side by side like the others.
# The target unit_tests builds every binary of the unit tests and nothing else: the
# sanitizer build runs only those.
find_package(GTest REQUIRED)
include(GoogleTest)

if(NOT TARGET unit_tests)
  add_custom_target(unit_tests)
endif()

# Test, benchmark and corpus-replay code carries line tables only (-g1 where the build type
# has debug information): backtraces and sanitizer reports keep their files and lines, and
# these files, a good half of the build, compile in two thirds of the time. The libraries
# and the programs keep the build type's full debug information.
set(NURK_TEST_DEBUG_INFO "-g1" CACHE STRING
    "Debug information option of the test, benchmark and replay code (empty: the build type's)")
function(nurk_test_code target)
  if(NURK_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:${NURK_TEST_DEBUG_INFO}>)
  endif()
endfunction()

# Compiles test sources as every test binary's: with the test framework, the shared helpers,
# the test code's debug information and the precompiled headers of their kind.
function(nurk_compile_as_test target label)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE NURK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Shared test helpers are included as "support/...".
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  nurk_test_code(${target})
  if(label STREQUAL "gui")
    # The GUI harness precompiles the toolkit's headers beside the test framework's.
    nurk_reuse_precompiled_headers(${target} FROM nurk_gui_test_main)
  else()
    nurk_reuse_precompiled_headers(${target} FROM nurk_test_support)
  endif()
endfunction()

function(nurk_add_gtest target)
  cmake_parse_arguments(ARG "OWN_MAIN;SERIAL;WINDOW_MANAGER" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "nurk_add_gtest(${target}): LABEL is required")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  nurk_compile_as_test(${target} ${ARG_LABEL})
  if(ARG_LABEL STREQUAL "gui")
    # Read by gtest_discover_tests: every test of the binary runs through the script, which
    # starts an Xvfb server for that test alone.
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
                 ${CMAKE_SOURCE_DIR}/tests/support/own-display.sh)
  endif()
  if(ARG_LABEL STREQUAL "unit")
    add_dependencies(unit_tests ${target})
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL ${serial})
  if(ARG_WINDOW_MANAGER)
    gtest_discover_tests(${target}
      EXTRA_ARGS --window-manager
      TEST_SUFFIX .window_manager
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL ${serial})
  endif()
endfunction()

# nurk_add_test_objects(<target> SOURCES ... [LIBS ...])
# Headless test sources that several test binaries run (one suite against each database),
# compiled once for all of them: each binary names the target among its LIBS.
function(nurk_add_test_objects target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} OBJECT ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  nurk_compile_as_test(${target} unit)
endfunction()

# nurk_add_benchmark(<target> SOURCES ... [LIBS ...])
# A program that prints its figures; built with everything else so it cannot rot,
# run by hand, never by ctest.
if(NOT TARGET benchmarks)
  add_custom_target(benchmarks)
endif()
function(nurk_add_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_compile_definitions(${target} PRIVATE NURK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  nurk_test_code(${target})
  add_dependencies(benchmarks ${target})
endfunction()
