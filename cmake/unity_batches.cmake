# Unity builds: a target's sources compile in batches of files from one folder, so that the
# headers they share are parsed and their common templates compiled once per batch. Names in
# anonymous namespaces must therefore differ between the files of a folder; a file that cannot
# share a batch sets SKIP_UNITY_BUILD_INCLUSION. A file-scope `using namespace` reaches the files
# after it in its batch.
#
# Batches of 32 files: the sanitized build takes about a quarter less compile time than with
# batches of 8, and an edited file's batch still rebuilds in under a minute.
#
# The batch files are written here rather than by CMake's UNITY_BUILD, whose batches include
# their sources by absolute path: these include them relative to the source root, so that the
# compiler cache also serves a clone in another directory.
option(DEEPFIELD_UNITY "Compile the sources of each folder in batches (unity build)" ON)
set(DEEPFIELD_UNITY_BATCH 32 CACHE STRING "Most source files in one unity batch")

function(deepfield_unity target)
  if(NOT DEEPFIELD_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  # The files of each folder, in the target's order.
  set(folders)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    get_source_file_property(skip ${path} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(definitions ${path} COMPILE_DEFINITIONS)
    get_source_file_property(options ${path} COMPILE_OPTIONS)
    if(skip OR definitions OR options OR NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(GET path PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED files_${key})
      list(APPEND folders ${folder})
      set(files_${key})
    endif()
    list(APPEND files_${key} ${path})
  endforeach()
  # Each folder splits into equal batches of at most DEEPFIELD_UNITY_BATCH files.
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(LENGTH files_${key} count)
    if(count LESS 2)
      continue()
    endif()
    math(EXPR batches "(${count} + ${DEEPFIELD_UNITY_BATCH} - 1) / ${DEEPFIELD_UNITY_BATCH}")
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${name}" name)
    set(index 0)
    foreach(path IN LISTS files_${key})
      math(EXPR batch "${index} * ${batches} / ${count}")
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
      string(APPEND content_${batch} "#include \"${relative}\"\n")
      math(EXPR index "${index} + 1")
    endforeach()
    math(EXPR last "${batches} - 1")
    foreach(batch RANGE ${last})
      set(unity_file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${name}_${batch}.cpp)
      file(CONFIGURE OUTPUT ${unity_file} CONTENT "${content_${batch}}")
      target_sources(${target} PRIVATE ${unity_file})
      unset(content_${batch})
    endforeach()
    set_source_files_properties(${files_${key}} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  # The batches find their files through the source root, or through a floor's own links (which
  # name its folders as the root does) so that its sources see nothing above the floor.
  get_target_property(floor_links ${target} DEEPFIELD_FLOOR_LINKS)
  if(NOT floor_links)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()
