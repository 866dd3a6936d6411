# WebAssembly build with Debian's emscripten: the libraries, their unit tests run under Node, and
# the page (web/). Debian's Node does not look in /usr/share/nodejs, where emscripten's own
# JavaScript finds acorn, so every compiler and linker call gets NODE_PATH; the preset sets it
# for the configure step too.
set(songtitles_node_path /usr/share/nodejs)
set(ENV{NODE_PATH} ${songtitles_node_path})
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(songtitles_with_node_path ${CMAKE_COMMAND} -E env NODE_PATH=${songtitles_node_path})
set(CMAKE_C_COMPILER_LAUNCHER ${songtitles_with_node_path})
set(CMAKE_CXX_COMPILER_LAUNCHER ${songtitles_with_node_path})
set(CMAKE_C_LINKER_LAUNCHER ${songtitles_with_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER ${songtitles_with_node_path})

# Node 20's built-in fetch breaks this emscripten's loader, which then cannot read the .wasm
# file beside the script; without it the loader reads the file directly.
find_program(SONGTITLES_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SONGTITLES_NODE} --no-experimental-fetch)

# The SSE2 paths of the libraries, on WebAssembly's 128-bit SIMD, which every current browser and
# Node run: the same code as on x86-64, tested under Node as there.
set(CMAKE_C_FLAGS_INIT "-msimd128 -msse2")
set(CMAKE_CXX_FLAGS_INIT "-msimd128 -msse2")
