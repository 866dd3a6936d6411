# Puts the page together into one file: page.html with page.css, page.js and the worker (the
# core's JavaScript, the WebAssembly embedded in it, then worker.js) written into it, so that
# the page loads nothing else and works opened as a file too.
#
#   cmake -DSOURCE_DIR=<web/> -DCORE=<songbook_core.js> -DOUTPUT=<index.html> -DVERSION=<v>
#         -P assemble_page.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE_DIR}/page.html" page)
file(READ "${SOURCE_DIR}/page.css" style)
file(READ "${SOURCE_DIR}/page.js" script)
file(READ "${CORE}" core)
file(READ "${SOURCE_DIR}/worker.js" worker)

# Inside a script element only "</script" ends it early: in the JavaScript it can stand only in
# a string or a regular expression, where "<\/script" means the same.
function(inline_script text out)
  string(REPLACE "</script" "<\\/script" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
inline_script("${script}" script)
inline_script("${core}\n${worker}" worker)

string(REPLACE "@PAGE_STYLE@" "${style}" page "${page}")
string(REPLACE "@PAGE_VERSION@" "${VERSION}" page "${page}")
# The scripts last: their text is never searched for the other markers.
string(FIND "${page}" "@WORKER_SCRIPT@" worker_at)
string(FIND "${page}" "@PAGE_SCRIPT@" script_at)
if(worker_at EQUAL -1 OR script_at EQUAL -1 OR script_at LESS worker_at)
  message(FATAL_ERROR "assemble_page.cmake: page.html lacks its script markers, in order")
endif()
string(SUBSTRING "${page}" 0 ${worker_at} head)
string(LENGTH "@WORKER_SCRIPT@" marker_length)
math(EXPR between_at "${worker_at} + ${marker_length}")
math(EXPR between_length "${script_at} - ${between_at}")
string(SUBSTRING "${page}" ${between_at} ${between_length} between)
string(LENGTH "@PAGE_SCRIPT@" marker_length)
math(EXPR tail_at "${script_at} + ${marker_length}")
string(SUBSTRING "${page}" ${tail_at} -1 tail)
file(WRITE "${OUTPUT}" "${head}${worker}${between}${script}${tail}")
