# ccache, when installed. The cache lives outside the clone (ccache's default, or CCACHE_DIR).
# Paths under the source root are hashed relative to it (base_dir, with the debug info's paths
# mapped the same way), so that a fresh clone in another directory reuses the cache; the
# sloppiness lets precompiled headers be cached. A header changed while a compile reads it still
# makes ccache skip storing that result (no include-file time sloppiness), so an edit during a
# build never comes back as a stale object. Code that needs the source tree's absolute path takes
# it from a definition, which base_dir leaves as it is.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(DEEPFIELD_CCACHE_SETTINGS
      CCACHE_SLOPPINESS=pch_defines,time_macros
      CCACHE_DEPEND=1)
  set(DEEPFIELD_LAUNCHER env ${DEEPFIELD_CCACHE_SETTINGS} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${DEEPFIELD_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${DEEPFIELD_LAUNCHER})
  add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
endif()
