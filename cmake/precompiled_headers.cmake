# Precompiled headers. The tests precompile GoogleTest and the standard headers most of them
# include: parsing those is a large part of compiling a test file. The game's libraries share one
# header of the standard headers most of their files include, which takes a tenth off compiling
# them.
option(DEEPFIELD_PCH "Precompile the common standard headers, and GoogleTest for the tests" ON)

# deepfield_game_pch(<target>): the header is made by a target of its own with the floors' flags
# and definitions (SDL's, which every floor takes from the platform library).
function(deepfield_game_pch target)
  if(NOT DEEPFIELD_PCH)
    return()
  endif()
  if(NOT TARGET deepfield_game_pch)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/game_pch.cpp CONTENT "// Compiles the game's header.\n")
    add_library(deepfield_game_pch OBJECT ${CMAKE_BINARY_DIR}/game_pch.cpp)
    target_link_libraries(deepfield_game_pch PRIVATE PkgConfig::SDL2)
    target_precompile_headers(deepfield_game_pch PRIVATE <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio>
      <cstdlib> <cstring> <iterator> <memory> <new> <optional> <span> <string> <string_view> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM deepfield_game_pch)
endfunction()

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
