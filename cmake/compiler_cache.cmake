# ccache, when installed. The cache lives outside the clone (ccache's default, or CCACHE_DIR).
# Paths under the source root are hashed relative to it (base_dir, with the debug info's paths
# mapped the same way), so that a fresh clone in another directory reuses the cache; the
# sloppiness lets precompiled headers be cached. A header changed while a compile reads it still
# makes ccache skip storing that result (no include-file time sloppiness), so an edit during a
# build never comes back as a stale object. Targets whose code reads __FILE__ as an
# absolute path use deepfield_absolute_paths() instead, since base_dir makes it relative.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(DEEPFIELD_CCACHE_SETTINGS
      CCACHE_SLOPPINESS=pch_defines,time_macros
      CCACHE_DEPEND=1)
  set(DEEPFIELD_RELATIVE_LAUNCHER env ${DEEPFIELD_CCACHE_SETTINGS} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      ${CCACHE_PROGRAM})
  set(DEEPFIELD_ABSOLUTE_LAUNCHER env ${DEEPFIELD_CCACHE_SETTINGS} CCACHE_BASEDIR= ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${DEEPFIELD_RELATIVE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${DEEPFIELD_RELATIVE_LAUNCHER})
  add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
endif()

function(deepfield_absolute_paths target)
  if(CCACHE_PROGRAM)
    set_target_properties(${target} PROPERTIES
      C_COMPILER_LAUNCHER "${DEEPFIELD_ABSOLUTE_LAUNCHER}"
      CXX_COMPILER_LAUNCHER "${DEEPFIELD_ABSOLUTE_LAUNCHER}")
  endif()
endfunction()
