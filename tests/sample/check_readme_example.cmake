# Checks the README's example of the 20001 run against that run's expected outputs, so that the
# example stays what the tool prints: every line of the standard error block (but the "..." that
# stands for the lines left out) is a line of the run's stderr, and the dump files that the
# sentence after the block names exist with the size it gives.
#
#   cmake -DREADME=<README.md> -DRUN_DIR=<sample/expected/songtitles-20001> -P ...
cmake_minimum_required(VERSION 3.25)

foreach(setting IN ITEMS README RUN_DIR)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "check_readme_example.cmake: ${setting} is not set")
  endif()
endforeach()

set(block_intro "The run for 20001 also prints on standard error:")
set(omission "...")
set(fence "```")
string(LENGTH "${fence}\n" fence_line_length)
set(problems "")

file(READ "${README}" readme)
string(FIND "${readme}" "${block_intro}" intro_at)
if(intro_at LESS 0)
  message(FATAL_ERROR "${README}: no line \"${block_intro}\"")
endif()
string(SUBSTRING "${readme}" ${intro_at} -1 example)

# The block: the lines between the first two fences after the introduction.
string(FIND "${example}" "${fence}\n" open_at)
if(open_at LESS 0)
  message(FATAL_ERROR "${README}: no code block after \"${block_intro}\"")
endif()
math(EXPR block_at "${open_at} + ${fence_line_length}")
string(SUBSTRING "${example}" ${block_at} -1 after_open)
string(FIND "${after_open}" "\n${fence}" close_at)
if(close_at LESS 0)
  message(FATAL_ERROR "${README}: the code block after \"${block_intro}\" does not end")
endif()
string(SUBSTRING "${after_open}" 0 ${close_at} block)
math(EXPR after_block_at "${close_at} + ${fence_line_length}")
string(SUBSTRING "${after_open}" ${after_block_at} -1 after_block)

# Each shown line must be a whole line of stderr; the run's last line has no line feed.
file(READ "${RUN_DIR}/stderr" stderr)
set(stderr_lines "\n${stderr}\n")
string(REPLACE "\n" ";" shown_lines "${block}")
set(shown_count 0)
foreach(line IN LISTS shown_lines)
  if(line STREQUAL omission)
    continue()
  endif()
  math(EXPR shown_count "${shown_count} + 1")
  string(FIND "${stderr_lines}" "\n${line}\n" line_at)
  if(line_at LESS 0)
    string(APPEND problems "  the README shows \"${line}\", which the run does not print\n")
  endif()
endforeach()
if(shown_count EQUAL 0)
  string(APPEND problems "  the README's standard error block shows no line\n")
endif()

# "and writes `<raw>` and `<masked>` (<size> bytes each) in the current directory."
set(dump_sentence "writes `([0-9]+_raw\\.dat)` and `([0-9]+_masked\\.dat)` \\(([0-9]+) bytes each\\)")
if(NOT after_block MATCHES "^\n*and ${dump_sentence}")
  string(APPEND problems "  no sentence \"and writes `<n>_raw.dat` and `<n>_masked.dat` "
         "(<size> bytes each)\" follows the block\n")
else()
  set(stated_size ${CMAKE_MATCH_3})
  foreach(name IN ITEMS ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    if(NOT EXISTS "${RUN_DIR}/${name}")
      string(APPEND problems "  the README names ${name}, which the run does not create\n")
      continue()
    endif()
    file(SIZE "${RUN_DIR}/${name}" size)
    if(NOT size EQUAL stated_size)
      string(APPEND problems "  the README gives ${name} ${stated_size} bytes; it has ${size}\n")
    endif()
  endforeach()
endif()

if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${README}: the example of the 20001 run does not match ${RUN_DIR}:\n"
          "${problems}")
endif()
