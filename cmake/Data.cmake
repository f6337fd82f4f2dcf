# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
# Builds the data folder beside the game by running the generator; the preview contact sheet
# and the desktop icons (GUPPEX_ICON_DIR/<N>x<N>/guppex.png) go beside it, outside the data
# folder.
set(GUPPEX_PREVIEW ${CMAKE_BINARY_DIR}/artwork-preview.png)
set(GUPPEX_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
file(GLOB GUPPEX_FISH_DESIGNS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/designs/*.xml)
add_custom_command(
  OUTPUT ${GUPPEX_DATA_DIR}/game.config ${GUPPEX_PREVIEW}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GUPPEX_DATA_DIR}
  COMMAND guppex-datagen ${GUPPEX_DATA_DIR} ${GUPPEX_PREVIEW} ${GUPPEX_ICON_DIR}
  DEPENDS guppex-datagen ${GUPPEX_FISH_DESIGNS}
  COMMENT "Generating the data folder")

# The shader programs are written by hand and copied into the data folder's Shaders folder.
file(GLOB GUPPEX_SHADER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shaders/*.glsl)
set(GUPPEX_SHADER_COPIES "")
foreach(source ${GUPPEX_SHADER_SOURCES})
  get_filename_component(name ${source} NAME)
  set(copy ${GUPPEX_DATA_DIR}/Shaders/${name})
  add_custom_command(
    OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GUPPEX_DATA_DIR}/Shaders
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
    DEPENDS ${source}
    COMMENT "Copying shader ${name}")
  list(APPEND GUPPEX_SHADER_COPIES ${copy})
endforeach()

add_custom_target(guppex_data ALL DEPENDS ${GUPPEX_DATA_DIR}/game.config ${GUPPEX_SHADER_COPIES})
