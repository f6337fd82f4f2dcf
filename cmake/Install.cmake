# Installing the game as a desktop program and packaging it as a .deb:
#   P/bin/guppex, P/share/guppex (the data folder as generated), the desktop entry, the icons,
#   the AppStream metainfo and the manual page in section 6.
include(GNUInstallDirs)

set(GUPPEX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/guppex)
# The program finds its installed data folder from its own place, so an installed tree can be
# moved to any prefix: the path from the bin folder to the data folder.
file(RELATIVE_PATH GUPPEX_DATA_FROM_BIN
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${GUPPEX_INSTALL_DATADIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/main.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS GUPPEX_DATA_FROM_BIN="${GUPPEX_DATA_FROM_BIN}")

install(TARGETS guppex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${GUPPEX_DATA_DIR}/ DESTINATION ${GUPPEX_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/guppex.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
  install(FILES ${GUPPEX_ICON_DIR}/${size}x${size}/guppex.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/dist/guppex.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/dist/guppex.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/guppex.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual names the data folder where the package puts it.
set(GUPPEX_DATA_FOLDER /usr/${GUPPEX_INSTALL_DATADIR})
# Its list of render-option keys comes from the game's own table (guppex-manual).
configure_file(${CMAKE_SOURCE_DIR}/dist/guppex.6 ${CMAKE_BINARY_DIR}/dist/guppex.6.in @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/dist/guppex.6
  COMMAND guppex-manual ${CMAKE_BINARY_DIR}/dist/guppex.6.in ${CMAKE_BINARY_DIR}/dist/guppex.6
  DEPENDS guppex-manual ${CMAKE_BINARY_DIR}/dist/guppex.6.in
  COMMENT "Filling in the manual page's render-option keys")
add_custom_target(guppex_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/guppex.6)
install(FILES ${CMAKE_BINARY_DIR}/dist/guppex.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# cpack -G DEB (or the "package" target): the libraries the package depends on are read off
# the program by dpkg-shlibdeps; only what the program opens by name is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME guppex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Guppex")
set(CPACK_PACKAGE_CONTACT "Guppex developers <guppex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "underwater arcade game: eat the smaller fish and grow")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Guppex is a small real-time 3-D game. You steer a fish through a lit, fogged underwater\n"
  "scene, eat every smaller fish to score and grow, lose a life to any fish at least as large,\n"
  "and clear level after level until the victory screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, so invisible to dpkg-shlibdeps: the OpenGL library (SDL and libepoxy
# load it themselves) and the text font. The X core fonts let SDL draw its message boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")
include(CPack)
