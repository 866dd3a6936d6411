# What `cmake --install` puts where, and the release packages that `cmake --build <dir> --target
# package` makes from it: songtitles-<version>-Linux.tar.gz and a .deb on Linux,
# songtitles-<version>-win64.zip from the Windows cross build, a .tar.gz on macOS.
#
# The packages hold the two programs, the two song data file makers (so that a user can build
# the sample and try the programs on it; their names say whose they are), the sample's titles,
# the README, the copyright notice and, except on Windows, the changelog and the man pages.
set(packaged_programs songtitles songcatalog make_song_data make_sample)
set(man_pages songtitles.1 songcatalog.1 songtitles-make-song-data.1 songtitles-make-sample.1)
list(TRANSFORM man_pages PREPEND ${PROJECT_SOURCE_DIR}/doc/)
set(copyright_file ${PROJECT_SOURCE_DIR}/packaging/debian/copyright)
set(changelog_file ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)

if(WIN32)
  # Everything in the top folder of the zip, the texts as files with CR LF that Notepad shows.
  set(program_destination .)
  set(document_destination .)
  function(install_windows_text source name)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} content)
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name} "${content}")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name} DESTINATION .)
  endfunction()
  install_windows_text(${PROJECT_SOURCE_DIR}/README.md README.txt)
  install_windows_text(${copyright_file} copyright.txt)
else()
  include(GNUInstallDirs)
  set(program_destination ${CMAKE_INSTALL_BINDIR})
  set(document_destination ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${copyright_file}
          DESTINATION ${document_destination})
  # The man pages and the changelog go compressed, as Debian installs them: gzip -9n, the most
  # compression and no time stamp, so that every build gives the same bytes.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(compressed_folder ${CMAKE_CURRENT_BINARY_DIR}/compressed)
  set(compressed_files)
  foreach(source IN LISTS man_pages changelog_file)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${compressed_folder}/${name}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${compressed_folder}/${name}
                       COMMAND ${GZIP_PROGRAM} -9nf ${compressed_folder}/${name}
                       DEPENDS ${source} VERBATIM)
    list(APPEND compressed_files ${compressed_folder}/${name}.gz)
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})
  list(FILTER compressed_files INCLUDE REGEX "\\.1\\.gz$")
  install(FILES ${compressed_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${compressed_folder}/changelog.gz DESTINATION ${document_destination})
endif()
install(TARGETS ${packaged_programs} RUNTIME DESTINATION ${program_destination})
install(FILES ${PROJECT_SOURCE_DIR}/sample/titles.txt DESTINATION ${document_destination}
        RENAME sample-titles.txt)

# The suite installs the build into a fresh prefix and checks that each program, page and
# document is where the rules above put it.
if(SONGTITLES_TESTS)
  set(installed_files ${document_destination}/sample-titles.txt)
  if(WIN32)
    list(APPEND installed_files ${document_destination}/README.txt
         ${document_destination}/copyright.txt)
  else()
    list(APPEND installed_files ${document_destination}/README.md
         ${document_destination}/copyright ${document_destination}/changelog.gz)
    foreach(page IN LISTS man_pages)
      get_filename_component(page_name ${page} NAME)
      list(APPEND installed_files ${CMAKE_INSTALL_MANDIR}/man1/${page_name}.gz)
    endforeach()
  endif()
  foreach(program IN LISTS packaged_programs)
    list(APPEND installed_files "${program_destination}/$<TARGET_FILE_NAME:${program}>")
  endforeach()
  string(REPLACE ";" "$<SEMICOLON>" installed_files "${installed_files}")
  add_test(NAME install.programs_and_pages
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DPREFIX=${PROJECT_BINARY_DIR}/install-check "-DFILES=${installed_files}"
                   -P ${PROJECT_SOURCE_DIR}/cmake/check_install.cmake)
endif()

set(CPACK_PACKAGE_NAME songtitles)
set(CPACK_PACKAGE_VENDOR "songtitles maintainers")
set(CPACK_PACKAGE_CONTACT "songtitles maintainers <maintainers@songtitles.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "list and catalogue the masked song titles of song data files")
set(CPACK_PACKAGE_DESCRIPTION [=[
songtitles takes a song number and a song data file, whose song titles are
stored masked under a one-byte key, and writes the titles of that song and
of the 999 after it to a title list file, in UTF-16 or as 8-bit text. On
standard error it lists the file's index table and where each title record
lies, and it dumps the record that lies closest before its successor, once
as stored and once unmasked.

songcatalog writes the whole catalogue of a song data file at once, in UTF-8
CSV, TSV or JSON Lines.

songtitles-make-song-data builds a song data file from a short text
description, and songtitles-make-sample builds the sample song data file from
the sample's titles, which come with the documentation.
]=])
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
elseif(APPLE)
  set(CPACK_GENERATOR TGZ)
else()
  set(CPACK_GENERATOR TGZ DEB)
  include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
endif()

include(CPack)
