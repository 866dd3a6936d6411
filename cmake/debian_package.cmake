# The .deb, made to pass lintian without an error or a warning (tools/check_package.sh checks
# it): a maintainer with an address, an extended description, the copyright file and the
# changelog in the documents, the man pages compressed (all set in packaging.cmake), and the
# overrides, with their reasons, of what the package does on purpose.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The makers link the C++ runtime dynamically; the package depends on what they need.
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# A version without a Debian revision makes a native package, whose changelog is the project's.
file(STRINGS ${changelog_file} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^songtitles \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "${changelog_file}: the latest entry is not version ${PROJECT_VERSION}")
endif()

# Only the .deb holds the overrides: CPack installs the component "debian" for it alone
# (cmake/cpack_generators.cmake).
if(SONGTITLES_STATIC)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME songtitles
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_generators.cmake)
