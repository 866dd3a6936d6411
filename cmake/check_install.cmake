# Installs the build in BUILD_DIR into PREFIX, emptied first, and fails unless every path of the
# list FILES (relative to PREFIX) is there. Run by the test install.programs_and_pages.
#
# Parts of the build that install files of their own list them in
# BUILD_DIR/installed-files/*.txt, one path relative to PREFIX a line; those are looked for too.
file(GLOB more_lists "${BUILD_DIR}/installed-files/*.txt")
foreach(list_file IN LISTS more_lists)
  file(STRINGS "${list_file}" listed)
  list(APPEND FILES ${listed})
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
list(LENGTH FILES count)
message(STATUS "${count} files installed where expected")
