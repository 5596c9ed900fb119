# Links with lld when it is installed: the test executables each link the whole game, and lld
# links them in a fraction of the time and memory of the default linker. lld resolves a symbol
# from any archive on the line, where the default linker only looks further along it; with
# --warn-backrefs as an error a call from a lower floor up to a higher one still fails to link.
# DEEPFIELD_LLD=OFF keeps the default linker.
option(DEEPFIELD_LLD "Link with lld when it is installed" ON)

if(DEEPFIELD_LLD)
  include(CheckLinkerFlag)
  set(lld_options -fuse-ld=lld LINKER:--warn-backrefs LINKER:--fatal-warnings)
  check_linker_flag(CXX "-fuse-ld=lld;LINKER:--warn-backrefs;LINKER:--fatal-warnings" DEEPFIELD_HAVE_LLD)
  if(DEEPFIELD_HAVE_LLD)
    add_link_options(${lld_options})
  endif()
endif()
