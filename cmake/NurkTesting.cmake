# nurk_add_gtest(<target> LABEL <unit|gui|db|pg> [TIMEOUT <seconds>] [OWN_MAIN] [SERIAL]
#                [WINDOW_MANAGER] SOURCES ... [LIBS ...])
# Builds one GoogleTest binary and registers each of its tests with ctest,
# carrying the label and a timeout so that no test can hang the suite.
# OWN_MAIN: the sources bring their own main() (the GUI harness does).
# SERIAL: the tests run while no other test runs (they stop a shared server, say).
# WINDOW_MANAGER: each GUI test is registered once more, as <name>.window_manager, to run
#   under a window manager (the GUI harness's --window-manager starts openbox on the display
#   when none runs there).
find_package(GTest REQUIRED)
include(GoogleTest)

function(nurk_add_gtest target)
  cmake_parse_arguments(ARG "OWN_MAIN;SERIAL;WINDOW_MANAGER" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "nurk_add_gtest(${target}): LABEL is required")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE NURK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Shared test helpers are included as "support/...".
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Windowed tests share one X display and its focus and screen: one at a time.
  set(serial FALSE)
  if(ARG_LABEL STREQUAL "gui" OR ARG_SERIAL)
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
  add_dependencies(benchmarks ${target})
endfunction()
