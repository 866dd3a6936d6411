# The release of the WebAssembly build: the page as one self-contained file,
# songtitles-<version>-web.html, which `cmake --build build/wasm --target package` writes into
# the build folder, as the other builds write their packages there. A user downloads it and
# opens it in a browser; it needs nothing beside it.
set(web_release ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-web.html)
add_custom_target(package
  COMMAND ${CMAKE_COMMAND} -E copy ${SONGTITLES_PAGE} ${web_release}
  DEPENDS page
  COMMENT "Release page: ${web_release}"
  VERBATIM)
install(FILES ${SONGTITLES_PAGE} DESTINATION share/songtitles RENAME songtitles.html)
