# Each folder of src/ is one library (its windowed part in a subfolder beside it), and a folder
# uses only the folders before it in NURK_FOLDERS, the order of the README's source tree.
# nurk_check_folders() holds the build to that:
# - a library that links a library of a later folder stops the configuration;
# - the test SourceTree.IncludesOnlyWhatItsLibraryLinks fails on a source file that includes a
#   header of a library that its own library neither is nor links itself: what a library uses,
#   it declares (cmake/CheckFolderIncludes.cmake, with the rules written here).

# The library targets made in `dir` and in the folders below it.
function(nurk_folder_libraries dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "_LIBRARY$")
      list(APPEND found ${target})
    endif()
  endforeach()
  foreach(subdir IN LISTS subdirs)
    nurk_folder_libraries(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(nurk_check_folders)
  set(libraries "")
  set(index 0)
  foreach(folder IN LISTS NURK_FOLDERS)
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${folder}/CMakeLists.txt)
      nurk_folder_libraries(${CMAKE_SOURCE_DIR}/src/${folder} made)
      foreach(library IN LISTS made)
        set(NURK_FOLDER_OF_${library} ${folder})
        set(NURK_INDEX_OF_${library} ${index})
      endforeach()
      list(APPEND libraries ${made})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()

  set(rules "# Written by nurk_check_folders(): a library's folder and the folders it may include.\n")
  string(APPEND rules "set(NURK_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\n")
  set(prefixes "")
  foreach(library IN LISTS libraries)
    get_target_property(links ${library} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(DEFINED NURK_INDEX_OF_${link} AND NURK_INDEX_OF_${link} GREATER NURK_INDEX_OF_${library})
        message(FATAL_ERROR "${library} (src/${NURK_FOLDER_OF_${library}}) links ${link} of "
                            "src/${NURK_FOLDER_OF_${link}}, which comes after it in NURK_FOLDERS")
      endif()
    endforeach()
    get_target_property(dir ${library} SOURCE_DIR)
    file(RELATIVE_PATH prefix ${CMAKE_SOURCE_DIR}/src ${dir})
    list(APPEND prefixes ${prefix})
    set(uses ${prefix})
    foreach(link IN LISTS links)
      if(DEFINED NURK_INDEX_OF_${link})
        get_target_property(linkDir ${link} SOURCE_DIR)
        file(RELATIVE_PATH linkPrefix ${CMAKE_SOURCE_DIR}/src ${linkDir})
        list(APPEND uses ${linkPrefix})
      endif()
    endforeach()
    string(APPEND rules "set(NURK_USES_${prefix} \"${uses}\")\n")
  endforeach()
  string(APPEND rules "set(NURK_LIBRARY_FOLDERS \"${prefixes}\")\n")
  file(WRITE ${CMAKE_BINARY_DIR}/FolderRules.cmake "${rules}")

  add_test(NAME SourceTree.IncludesOnlyWhatItsLibraryLinks
           COMMAND ${CMAKE_COMMAND} -DRULES=${CMAKE_BINARY_DIR}/FolderRules.cmake
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckFolderIncludes.cmake)
  set_tests_properties(SourceTree.IncludesOnlyWhatItsLibraryLinks PROPERTIES LABELS unit TIMEOUT 30)
endfunction()

# The libraries of src/ compile as unity builds: their files, a batch at a time, in one
# translation unit each, so that the system's and the toolkit's headers are parsed once a batch
# rather than once a file (the build of the program takes half the time). Names a file keeps to
# itself must then differ from those of the other files of its library.
# NURK_UNITY_BUILD=OFF compiles every file alone, as an edit-and-rebuild cycle may prefer.
option(NURK_UNITY_BUILD "Compile the libraries of src/ as unity builds" ON)

function(nurk_unity_libraries)
  if(NOT NURK_UNITY_BUILD)
    return()
  endif()
  foreach(folder IN LISTS NURK_FOLDERS)
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${folder}/CMakeLists.txt)
      nurk_folder_libraries(${CMAKE_SOURCE_DIR}/src/${folder} made)
      set_target_properties(${made} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
  endforeach()
endfunction()
