# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
# Installing the game as a desktop program: P/bin/guppex (BINDIR) with the modder's
# guppex-import and guppex-skin, the data folder as generated
# (GUPPEX_INSTALL_DATADIR, P/share/guppex by default), and under the data root, where desktops
# look, the desktop entry, the icons, the AppStream metainfo and the manual page in section 6.
# Debian's packaging (debian/rules) puts the program in /usr/games and the data folder in
# /usr/share/games/guppex with -DCMAKE_INSTALL_BINDIR=games
# -DGUPPEX_INSTALL_DATADIR=share/games/guppex; `cmake --install --prefix ~/.local` keeps the
# defaults.
include(GNUInstallDirs)

set(GUPPEX_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/guppex CACHE STRING
  "The installed data folder, relative to the prefix (Debian: share/games/guppex)")
if(IS_ABSOLUTE "${GUPPEX_INSTALL_DATADIR}")
  set(GUPPEX_INSTALLED_DATA_FOLDER ${GUPPEX_INSTALL_DATADIR})
else()
  set(GUPPEX_INSTALLED_DATA_FOLDER ${CMAKE_INSTALL_PREFIX}/${GUPPEX_INSTALL_DATADIR})
endif()
# The program looks for its data folder first from its own place, so an installed tree can be
# moved to another prefix (the path from the bin folder to the data folder), then where the
# install rules put it.
file(RELATIVE_PATH GUPPEX_DATA_FROM_BIN
  ${CMAKE_INSTALL_FULL_BINDIR} ${GUPPEX_INSTALLED_DATA_FOLDER})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/main.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  GUPPEX_DATA_FROM_BIN="${GUPPEX_DATA_FROM_BIN}"
  GUPPEX_INSTALLED_DATA_FOLDER="${GUPPEX_INSTALLED_DATA_FOLDER}")
# The help text names the installed folder too.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/app/CommandLine.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS GUPPEX_INSTALLED_DATA_FOLDER="${GUPPEX_INSTALLED_DATA_FOLDER}")

install(TARGETS guppex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modder's kit goes with the game: a kind made from a model and a picture drops into the
# installed data's Models folder, or a copy of it, with the same game.
install(TARGETS guppex-import guppex-skin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${GUPPEX_DATA_DIR}/ DESTINATION ${GUPPEX_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/guppex.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
foreach(size 48 64 128 256)
  install(FILES ${GUPPEX_ICON_DIR}/${size}x${size}/guppex.png
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The metainfo file is named after the component's id, as AppStream wants.
set(GUPPEX_APPSTREAM_ID org.guppex.guppex)
configure_file(${CMAKE_SOURCE_DIR}/dist/${GUPPEX_APPSTREAM_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/dist/${GUPPEX_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${GUPPEX_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# The manual names the program and the data folder where this build installs them. Its options and its
# render-option keys come from the game's own tables (guppex-manual); it is installed
# compressed, as manual pages are.
set(GUPPEX_DATA_FOLDER ${GUPPEX_INSTALLED_DATA_FOLDER})
set(GUPPEX_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/guppex)
configure_file(${CMAKE_SOURCE_DIR}/dist/guppex.6 ${CMAKE_BINARY_DIR}/dist/guppex.6.in @ONLY)
find_program(GUPPEX_GZIP gzip)
if(NOT GUPPEX_GZIP)
  message(FATAL_ERROR "gzip is needed to compress the manual page")
endif()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/dist/guppex.6 ${CMAKE_BINARY_DIR}/dist/guppex.6.gz
  COMMAND guppex-manual ${CMAKE_BINARY_DIR}/dist/guppex.6.in ${CMAKE_BINARY_DIR}/dist/guppex.6
  # -n: no name or time stamp inside, so the same page gives the same bytes.
  COMMAND ${GUPPEX_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/dist/guppex.6
  DEPENDS guppex-manual ${CMAKE_BINARY_DIR}/dist/guppex.6.in
  COMMENT "Filling in the manual page's options and keys")
# The modder's kit's pages are written by hand; only the version is filled in.
set(GUPPEX_KIT_PAGES)
foreach(page guppex-import guppex-skin)
  configure_file(${CMAKE_SOURCE_DIR}/dist/${page}.6 ${CMAKE_BINARY_DIR}/dist/${page}.6 @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/dist/${page}.6.gz
    COMMAND ${GUPPEX_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/dist/${page}.6
    DEPENDS ${CMAKE_BINARY_DIR}/dist/${page}.6)
  list(APPEND GUPPEX_KIT_PAGES ${CMAKE_BINARY_DIR}/dist/${page}.6.gz)
endforeach()
add_custom_target(guppex_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/guppex.6.gz ${GUPPEX_KIT_PAGES})
install(FILES ${CMAKE_BINARY_DIR}/dist/guppex.6.gz ${GUPPEX_KIT_PAGES}
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
