# Runs one run directory of sample/expected and compares, byte for byte, what the run does with
# what the directory holds; with SAMPLE_EXPECTED_REWRITE=1 in the environment it rewrites the
# directory from the run instead (tools/sample/update_expected.sh does that).
#
#   cmake -DRUN_DIR=<run directory> -DPROGRAM=<program file> [-DEMULATOR=<command>]
#         -DSONGS=<sample songs.bin> -DWORK_DIR=<scratch directory> -P run_expected.cmake
#
# A run directory holds
#   program  the name of the program's CMake target (tests/sample/CMakeLists.txt turns it into
#            PROGRAM)
#   args     the arguments after the program name, one per line
#   status   the exit status
#   stdout   everything written to standard output
#   stderr   everything written to standard error
# and, under its own name, every file the run creates in its working directory. The run starts
# in an empty working directory holding only a copy of the sample song data file, songs.bin; it
# must create exactly the expected files and leave songs.bin as it was. EMULATOR, when given,
# runs the program (a cross-built program under wine: "wine").
cmake_minimum_required(VERSION 3.25)

foreach(setting IN ITEMS RUN_DIR PROGRAM SONGS WORK_DIR)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "run_expected.cmake: ${setting} is not set")
  endif()
endforeach()

set(description_files program args status stdout stderr)
set(songs_name songs.bin)
set(work "${WORK_DIR}/work")
set(captured "${WORK_DIR}/captured")
get_filename_component(run_name "${RUN_DIR}" NAME)

# The lines of args as a list. An argument can be neither empty nor hold a semicolon.
function(read_arguments out)
  file(READ "${RUN_DIR}/args" text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" arguments "${text}")
  set(${out} "${arguments}" PARENT_SCOPE)
endfunction()

function(files_same first second out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${first}" "${second}"
                  RESULT_VARIABLE differ OUTPUT_QUIET ERROR_QUIET)
  if(differ EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Where two files first differ: "offset N: expected XX, got YY", counting bytes from 0 ("end of
# file" where one of them ends).
function(first_difference expected actual out)
  file(READ "${expected}" want HEX)
  file(READ "${actual}" got HEX)
  string(LENGTH "${want}" want_length)
  string(LENGTH "${got}" got_length)
  # Bisect on the length of the common prefix, in bytes (two hexadecimal digits each).
  set(shorter ${want_length})
  if(got_length LESS shorter)
    set(shorter ${got_length})
  endif()
  set(low 0)
  math(EXPR high "${shorter} / 2")
  while(low LESS high)
    math(EXPR middle "(${low} + ${high} + 1) / 2")
    math(EXPR digits "${middle} * 2")
    string(SUBSTRING "${want}" 0 ${digits} want_prefix)
    string(SUBSTRING "${got}" 0 ${digits} got_prefix)
    if(want_prefix STREQUAL got_prefix)
      set(low ${middle})
    else()
      math(EXPR high "${middle} - 1")
    endif()
  endwhile()
  math(EXPR at "${low} * 2")
  set(want_byte "end of file")
  set(got_byte "end of file")
  if(at LESS want_length)
    string(SUBSTRING "${want}" ${at} 2 want_byte)
  endif()
  if(at LESS got_length)
    string(SUBSTRING "${got}" ${at} 2 got_byte)
  endif()
  set(${out} "offset ${low}: expected ${want_byte}, got ${got_byte}" PARENT_SCOPE)
endfunction()

# Appends to the variable differences the name of the file, where it differs and a command that
# shows the difference (diff_command: "diff -u" for text, "cmp -l" for binary files).
macro(compare_output name expected actual diff_command)
  files_same("${expected}" "${actual}" same)
  if(NOT same)
    first_difference("${expected}" "${actual}" where)
    string(APPEND differences "  ${name} differs at ${where}\n"
           "    ${diff_command} ${expected} ${actual}\n")
  endif()
endmacro()

# The files the run should create: everything in the run directory but its description.
function(expected_created_files out)
  file(GLOB names LIST_DIRECTORIES false RELATIVE "${RUN_DIR}" "${RUN_DIR}/*")
  list(REMOVE_ITEM names ${description_files})
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Everything in the working directory after the run but the song data file.
function(created_entries out)
  file(GLOB names LIST_DIRECTORIES true RELATIVE "${work}" "${work}/*")
  list(REMOVE_ITEM names ${songs_name})
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(run_program)
  read_arguments(arguments)
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${work}" "${captured}")
  file(COPY_FILE "${SONGS}" "${work}/${songs_name}")
  file(TOUCH "${captured}/stdin")
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${arguments}
                  WORKING_DIRECTORY "${work}"
                  INPUT_FILE "${captured}/stdin"
                  OUTPUT_FILE "${captured}/stdout"
                  ERROR_FILE "${captured}/stderr"
                  RESULT_VARIABLE status)
  file(WRITE "${captured}/status" "${status}\n")
endfunction()

function(songs_file_problem out)
  set(problem "")
  if(NOT EXISTS "${work}/${songs_name}")
    set(problem "  the run removed ${songs_name}\n")
  else()
    files_same("${SONGS}" "${work}/${songs_name}" same)
    if(NOT same)
      set(problem "  the run changed ${songs_name}\n")
    endif()
  endif()
  set(${out} "${problem}" PARENT_SCOPE)
endfunction()

function(check_run)
  set(differences "")
  songs_file_problem(differences)
  file(READ "${RUN_DIR}/status" expected_status)
  file(READ "${captured}/status" status)
  string(STRIP "${expected_status}" expected_status)
  string(STRIP "${status}" status)
  if(NOT status STREQUAL expected_status)
    string(APPEND differences "  exit status ${status}, expected ${expected_status}\n")
  endif()
  foreach(name IN ITEMS stdout stderr)
    compare_output(${name} "${RUN_DIR}/${name}" "${captured}/${name}" "diff -u")
  endforeach()

  expected_created_files(expected_names)
  created_entries(created_names)
  foreach(name IN LISTS expected_names)
    if(name IN_LIST created_names)
      compare_output(${name} "${RUN_DIR}/${name}" "${work}/${name}" "cmp -l")
    else()
      string(APPEND differences "  the run did not create ${name}\n")
    endif()
  endforeach()
  foreach(name IN LISTS created_names)
    if(NOT name IN_LIST expected_names)
      string(APPEND differences "  the run created ${name}, which is not expected\n")
    endif()
  endforeach()

  if(NOT differences STREQUAL "")
    message(FATAL_ERROR "${run_name}: the run differs from ${RUN_DIR}:\n${differences}"
            "The run's files are kept in ${WORK_DIR}. If the change is intended, "
            "tools/sample/update_expected.sh rewrites sample/expected.")
  endif()
  file(REMOVE_RECURSE "${WORK_DIR}")
endfunction()

function(rewrite_run_directory)
  songs_file_problem(problem)
  if(NOT problem STREQUAL "")
    message(FATAL_ERROR "${run_name}: not rewritten:\n${problem}")
  endif()
  created_entries(created_names)
  foreach(name IN LISTS created_names)
    if(IS_DIRECTORY "${work}/${name}" OR name IN_LIST description_files)
      message(FATAL_ERROR "${run_name}: not rewritten: the run created ${name}")
    endif()
  endforeach()

  expected_created_files(old_names)
  foreach(name IN LISTS old_names ITEMS status stdout stderr)
    file(REMOVE "${RUN_DIR}/${name}")
  endforeach()
  foreach(name IN ITEMS status stdout stderr)
    file(COPY_FILE "${captured}/${name}" "${RUN_DIR}/${name}")
  endforeach()
  foreach(name IN LISTS created_names)
    file(COPY_FILE "${work}/${name}" "${RUN_DIR}/${name}")
  endforeach()
  file(REMOVE_RECURSE "${WORK_DIR}")
  message(STATUS "${run_name}: rewritten")
endfunction()

run_program()
if("$ENV{SAMPLE_EXPECTED_REWRITE}" STREQUAL "1")
  rewrite_run_directory()
else()
  check_run()
endif()
