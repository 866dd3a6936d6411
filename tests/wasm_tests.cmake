# The WebAssembly build's tests: the unit tests of the libraries, compiled by emscripten and run
# under Node (CMAKE_CROSSCOMPILING_EMULATOR), and the page's tests in headless Chromium (web/).
#
# No GoogleTest build for WebAssembly is packaged: it is built here from the sources that
# Debian's googletest package installs, as for the Windows build.
set(SONGTITLES_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# The tests have no threads to run in; GoogleTest then keeps its own state unlocked.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${SONGTITLES_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# Under Node the tests see the real file system (the golden files, temporary directories), and
# the heap grows as a native test's would.
add_library(wasm_test_runtime INTERFACE)
target_link_options(wasm_test_runtime INTERFACE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1)
link_libraries(wasm_test_runtime)

add_subdirectory(support)
add_subdirectory(textconv)
add_subdirectory(songdata)
add_subdirectory(catalog)
add_subdirectory(songcatalog)
add_subdirectory(songtitles)
add_subdirectory(web)
