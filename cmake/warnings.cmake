# Every project target links songtitles_warnings to get the same warning set.
add_library(songtitles_warnings INTERFACE)
target_compile_options(songtitles_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Wcast-qual)
if(SONGTITLES_WERROR)
  target_compile_options(songtitles_warnings INTERFACE -Werror)
endif()
