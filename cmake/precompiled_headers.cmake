# The tests precompile GoogleTest and the standard headers most of them include: parsing those
# is a large part of compiling a test file. (The game's own files gain too little from it.)
option(DEEPFIELD_PCH "Precompile the GoogleTest and common standard headers for the tests" ON)

# deepfield_test_pch(<target> <libraries it links>...): the header is made by a target of its own
# with the test targets' flags, so that the test targets wait for it alone.
function(deepfield_test_pch target)
  if(NOT DEEPFIELD_PCH)
    return()
  endif()
  if(NOT TARGET deepfield_test_pch)
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/test_pch.cpp CONTENT "// Compiles the test header.\n")
    add_library(deepfield_test_pch OBJECT ${CMAKE_CURRENT_BINARY_DIR}/test_pch.cpp)
    target_link_libraries(deepfield_test_pch PRIVATE ${ARGN})
    deepfield_test_code(deepfield_test_pch)
    target_precompile_headers(deepfield_test_pch PRIVATE
      <gtest/gtest.h> <algorithm> <cstring> <filesystem> <string> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM deepfield_test_pch)
endfunction()
