# Read by cpack once for each generator (CPACK_PROJECT_CONFIG_FILE): the .deb gets the install
# component "debian", which the other packages and `cmake --install` leave out.
if(CPACK_GENERATOR STREQUAL "DEB")
  list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_folder)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${build_folder}" songtitles debian /)
endif()
