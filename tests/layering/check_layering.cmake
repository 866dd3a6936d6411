# Reads the #include lines of every source under ROOT and fails when a folder includes one of
# the project's folders that it may not. The layers, from the bottom:
#   textconv   the title conversion: nothing of the project
#   songdata   the song data format: textconv
#   catalog    the catalogue core: songdata, textconv
#   platform   files, mapping, identity, outputs, messages: songdata, textconv
#   titlerun   songtitles' run: platform, songdata, textconv
#   app, web   the front ends: every library, no other front end's folder
#   tools      above the libraries and front ends
#   tests      above everything; nothing else includes tests/
if(NOT ROOT)
  message(FATAL_ERROR "check_layering.cmake: ROOT is not set")
endif()

set(project_folders textconv songdata catalog platform titlerun app web tools tests)
set(libraries textconv songdata catalog platform titlerun)
set(allowed_textconv textconv)
set(allowed_songdata songdata textconv)
set(allowed_catalog catalog songdata textconv)
set(allowed_platform platform songdata textconv)
set(allowed_titlerun titlerun platform songdata textconv)
set(allowed_app app ${libraries})
set(allowed_web web ${libraries})
set(allowed_tools tools app ${libraries})
set(allowed_tests ${project_folders})

set(faults "")
foreach(folder IN LISTS project_folders)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
       ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.c ${ROOT}/${folder}/*.h)
  foreach(source IN LISTS sources)
    # The layering test's own fixture is a tree of its own.
    if(source MATCHES "/tests/layering/fixture/" AND NOT ROOT MATCHES "/fixture$")
      continue()
    endif()
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]*)/.*" "\\1" included "${line}")
      if(included STREQUAL line)
        continue()
      endif()
      list(FIND project_folders ${included} is_project)
      list(FIND allowed_${folder} ${included} is_allowed)
      if(is_project GREATER -1 AND is_allowed EQUAL -1)
        file(RELATIVE_PATH shown ${ROOT} ${source})
        string(APPEND faults "  ${shown}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes across the layers:\n${faults}")
endif()
