# Precompiled headers for the test code: the test framework's headers (and the toolkit's, for
# the GUI tests) take several seconds to parse in every test file. Two targets build them
# (nurk_precompile_headers) and the other test targets of their kind reuse those
# (nurk_reuse_precompiled_headers): one parse per build instead of one per file. Only headers of
# the system go in, so that a change of the project's own headers rebuilds no more than before.
# The windowed libraries go without: with their full debug information the toolkit's
# precompiled headers cost as much system time to load as they save in parsing.
# NURK_PRECOMPILED_HEADERS=OFF builds without them (to see that every file includes what it uses).
option(NURK_PRECOMPILED_HEADERS "Precompile the toolkit's and the test framework's headers" ON)

set(NURK_TOOLKIT_HEADERS
  <wx/app.h>
  <wx/bitmap.h>
  <wx/button.h>
  <wx/dcclient.h>
  <wx/dcmemory.h>
  <wx/filename.h>
  <wx/frame.h>
  <wx/image.h>
  <wx/log.h>
  <wx/menu.h>
  <wx/msgdlg.h>
  <wx/sizer.h>
  <wx/slider.h>
  <wx/stattext.h>
  <wx/textctrl.h>
  <wx/utils.h>
)
set(NURK_TEST_FRAMEWORK_HEADERS
  <gmock/gmock.h>
  <gtest/gtest.h>
)
set(NURK_STANDARD_HEADERS
  <algorithm>
  <cmath>
  <filesystem>
  <fstream>
  <memory>
  <string>
  <vector>
)

# nurk_precompile_headers(<target> [TOOLKIT] [TEST_FRAMEWORK])
function(nurk_precompile_headers target)
  cmake_parse_arguments(ARG "TOOLKIT;TEST_FRAMEWORK" "" "" ${ARGN})
  if(NOT NURK_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers ${NURK_STANDARD_HEADERS})
  if(ARG_TOOLKIT)
    list(APPEND headers ${NURK_TOOLKIT_HEADERS})
  endif()
  if(ARG_TEST_FRAMEWORK)
    list(APPEND headers ${NURK_TEST_FRAMEWORK_HEADERS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# nurk_reuse_precompiled_headers(<target> FROM <target that precompiles them>)
# Both must be compiled with the same options and definitions.
function(nurk_reuse_precompiled_headers target)
  cmake_parse_arguments(ARG "" "FROM" "" ${ARGN})
  if(NURK_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${ARG_FROM})
  endif()
endfunction()
