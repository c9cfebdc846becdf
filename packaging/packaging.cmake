# Installing into freedesktop places and the Debian package.
include(GNUInstallDirs)
# Installing and packaging take the game as built; they need not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(BRICKFIRE_APP_ID org.brickfire.Brickfire)

install(TARGETS brickfire RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brickfire/assets
  PATTERN README.md EXCLUDE)
install(FILES packaging/${BRICKFIRE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${BRICKFIRE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES packaging/icons/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${BRICKFIRE_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brickfire)
set(CPACK_PACKAGE_VENDOR "Brickfire")
set(CPACK_PACKAGE_CONTACT "Brickfire <brickfire@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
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
