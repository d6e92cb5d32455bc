# The linker: the first of mold, lld and gold that the compiler can drive, else its default.
# Linking the programs and the test binaries with the toolkit and their debug information is
# a large share of a build; these linkers do it several times faster than the default one.
# NURK_LINKER=default keeps the compiler's own choice.
set(NURK_LINKER "" CACHE STRING "Linker for -fuse-ld= (mold, lld, gold or default); empty: the first that works")

if(NOT NURK_LINKER)
  foreach(candidate mold lld gold)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -fuse-ld=${candidate} -Wl,--version
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(NOT failed)
      set(NURK_LINKER ${candidate} CACHE STRING "Linker for -fuse-ld= (mold, lld, gold or default)" FORCE)
      break()
    endif()
  endforeach()
  if(NOT NURK_LINKER)
    set(NURK_LINKER default CACHE STRING "Linker for -fuse-ld= (mold, lld, gold or default)" FORCE)
  endif()
endif()

if(NOT NURK_LINKER STREQUAL "default")
  add_link_options(-fuse-ld=${NURK_LINKER})
endif()
