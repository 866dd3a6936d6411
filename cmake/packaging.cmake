# What `cmake --install` puts where, and the release packages that `cmake --build <dir> --target
# package` makes from it: songtitles-<version>-Linux.tar.gz and a .deb on Linux,
# songtitles-<version>-win64.zip from the Windows cross build, a .tar.gz on macOS.
#
# The packages hold the two programs, the two song data file makers (so that a user can build
# the sample and try the programs on it), the sample's titles, the README and, except on
# Windows, the man pages.
set(packaged_programs songtitles songcatalog make_song_data make_sample)
set(man_pages songtitles.1 songcatalog.1 make_song_data.1)
list(TRANSFORM man_pages PREPEND ${PROJECT_SOURCE_DIR}/doc/)

if(WIN32)
  # Everything in the top folder of the zip, the README as a text file that Notepad shows.
  set(program_destination .)
  set(document_destination .)
  set(readme_text ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
  file(READ ${PROJECT_SOURCE_DIR}/README.md readme_content)
  string(REPLACE "\n" "\r\n" readme_content "${readme_content}")
  file(WRITE ${readme_text} "${readme_content}")
  install(FILES ${readme_text} DESTINATION ${document_destination})
else()
  include(GNUInstallDirs)
  set(program_destination ${CMAKE_INSTALL_BINDIR})
  set(document_destination ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${document_destination})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(TARGETS ${packaged_programs} RUNTIME DESTINATION ${program_destination})
install(FILES ${PROJECT_SOURCE_DIR}/sample/titles.txt DESTINATION ${document_destination}
        RENAME sample-titles.txt)

# The suite installs the build into a fresh prefix and checks that each program, page and
# document is where the rules above put it.
if(SONGTITLES_TESTS)
  set(installed_files ${document_destination}/sample-titles.txt)
  foreach(program IN LISTS packaged_programs)
    list(APPEND installed_files "${program_destination}/$<TARGET_FILE_NAME:${program}>")
  endforeach()
  if(WIN32)
    list(APPEND installed_files ${document_destination}/README.txt)
  else()
    list(APPEND installed_files ${document_destination}/README.md)
    foreach(page IN LISTS man_pages)
      get_filename_component(page_name ${page} NAME)
      list(APPEND installed_files ${CMAKE_INSTALL_MANDIR}/man1/${page_name})
    endforeach()
  endif()
  string(REPLACE ";" "$<SEMICOLON>" installed_files "${installed_files}")
  add_test(NAME install.programs_and_pages
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DPREFIX=${PROJECT_BINARY_DIR}/install-check "-DFILES=${installed_files}"
                   -P ${PROJECT_SOURCE_DIR}/cmake/check_install.cmake)
endif()

set(CPACK_PACKAGE_NAME songtitles)
set(CPACK_PACKAGE_VENDOR "songtitles maintainers")
set(CPACK_PACKAGE_CONTACT "songtitles maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Lists the masked song titles of song data files and dumps their closest title records")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
elseif(APPLE)
  set(CPACK_GENERATOR TGZ)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The makers link the C++ runtime dynamically; the package depends on what they need.
  find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
  if(DPKG_SHLIBDEPS_PROGRAM)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()

include(CPack)
