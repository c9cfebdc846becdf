# Installing into freedesktop places and the Debian package.
include(GNUInstallDirs)
# Installing and packaging take the game as built; they need not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(BRICKFIRE_APP_ID org.brickfire.brickfire)
set(BRICKFIRE_MAINTAINER "Brickfire developers <developers@brickfire.org>" CACHE STRING
  "Who answers for the Debian package: \"Name <address>\"")
# Debian keeps games in games/ beside bin/; the menu entry names the binary where it went.
set(BRICKFIRE_INSTALL_GAMESDIR games CACHE STRING "Where the game binary installs, under the prefix")

install(TARGETS brickfire RUNTIME DESTINATION ${BRICKFIRE_INSTALL_GAMESDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brickfire/assets
  PATTERN README.md EXCLUDE)
# The prefix is known only when installing (cpack installs into /usr).
install(CODE "
  set(BRICKFIRE_EXEC \"\${CMAKE_INSTALL_PREFIX}/${BRICKFIRE_INSTALL_GAMESDIR}/brickfire\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/${BRICKFIRE_APP_ID}.desktop.in\"
    \"${CMAKE_BINARY_DIR}/${BRICKFIRE_APP_ID}.desktop\" @ONLY)")
install(FILES ${CMAKE_BINARY_DIR}/${BRICKFIRE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${BRICKFIRE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES packaging/icons/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${BRICKFIRE_APP_ID}.png)
endforeach()

# The manual page comes from the option table itself, and the Debian documents go compressed
# as Debian wants them (no time stamp inside, so a build gives the same bytes).
set(doc_out "${CMAKE_BINARY_DIR}/packaging")
add_custom_command(OUTPUT "${doc_out}/brickfire.6.gz" "${doc_out}/changelog.gz"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${doc_out}"
  COMMAND make_manpage ${PROJECT_VERSION} "${doc_out}/brickfire.6"
  COMMAND gzip -9nf "${doc_out}/brickfire.6"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/packaging/debian/changelog" "${doc_out}/changelog"
  COMMAND gzip -9nf "${doc_out}/changelog"
  DEPENDS make_manpage "${CMAKE_SOURCE_DIR}/packaging/debian/changelog"
  VERBATIM)
add_custom_target(brickfire_docs ALL DEPENDS "${doc_out}/brickfire.6.gz" "${doc_out}/changelog.gz")
install(FILES "${doc_out}/brickfire.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/debian/copyright "${doc_out}/changelog.gz"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brickfire)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brickfire)
set(CPACK_PACKAGE_VENDOR "Brickfire")
set(CPACK_PACKAGE_CONTACT "${BRICKFIRE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRICKFIRE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tank-battle arcade game on brick and steel maps")
# CPack puts the summary first; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Drive your tank across a grid map of brick, steel, water and trees, guard
the castle at the bottom of the map and destroy each stage's twenty enemy
tanks. One hundred stages, power-ups, lives and levels.
.
Plays with the keyboard, a game controller or touch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

if(BRICKFIRE_BUILD_TESTS)
  add_test(NAME Icons.TheCommittedIconsMatchTheArt
    COMMAND make_icons --check "${CMAKE_SOURCE_DIR}/packaging/icons")
  add_test(NAME Install.TheInstalledGameRunsHeadless
    COMMAND "${CMAKE_SOURCE_DIR}/packaging/install_test.sh" "${CMAKE_BINARY_DIR}")
endif()
