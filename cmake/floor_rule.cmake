# Checks the floor rule (docs/architecture.md) in every source and header: an include names only
# folders of its own floor and of the floors below. The build's include paths catch an include
# that runs up in the code a floor compiles; this also catches a header that only higher floors
# include. Run as a test:
#   cmake -DROOT=<source root> -DFLOORS=<floors> -P floor_rule.cmake
# FLOORS lists the floors bottom to top, separated by '|', each its folders separated by ','
# (the folders of one floor may include each other): the build's own list of its libraries.
string(REPLACE "|" ";" floors "${FLOORS}")

set(level 0)
set(all_folders)
foreach(floor IN LISTS floors)
  string(REPLACE "," ";" folders "${floor}")
  foreach(folder IN LISTS folders)
    set(level_of_${folder} ${level})
    list(APPEND all_folders ${folder})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(breaches 0)
foreach(folder IN LISTS all_folders)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([a-z_]+)/.*$" "\\1" target "${line}")
      if(DEFINED level_of_${target} AND level_of_${target} GREATER level_of_${folder})
        file(RELATIVE_PATH name ${ROOT} ${file})
        message("${name}: ${line} runs up from ${folder}/ to ${target}/")
        math(EXPR breaches "${breaches} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} includes run up a floor")
endif()
