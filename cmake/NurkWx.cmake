# Imported targets for the toolkit, taken from wx-config:
#   nurk::wxbase  strings, dates, files (no display)
#   nurk::wxgui   windows, OpenGL canvas and media control
find_program(WX_CONFIG wx-config REQUIRED)

function(nurk_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs}
                  OUTPUT_VARIABLE cxxflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs}
                  OUTPUT_VARIABLE ldflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(cxxflags UNIX_COMMAND "${cxxflags}")
  separate_arguments(ldflags UNIX_COMMAND "${ldflags}")
  set(includes "")
  set(options "")
  foreach(flag IN LISTS cxxflags)
    if(flag MATCHES "^-I(.*)")
      list(APPEND includes "${CMAKE_MATCH_1}")
    elseif(NOT flag STREQUAL "-DwxUSE_GUI=0")
      # Dropped so that a headless library can be linked by windowed code.
      list(APPEND options "${flag}")
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  # The toolkit's headers are system headers: their warnings are not ours.
  target_include_directories(${name} SYSTEM INTERFACE ${includes})
  target_compile_options(${name} INTERFACE ${options})
  target_link_libraries(${name} INTERFACE ${ldflags})
endfunction()

nurk_wx_target(nurk::wxbase "base")
nurk_wx_target(nurk::wxgui "gl,media,core,base")
