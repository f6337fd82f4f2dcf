# Builds the data folder beside the game by running the generator; the preview contact sheet
# goes beside it, outside the data folder.
set(GUPPEX_PREVIEW ${CMAKE_BINARY_DIR}/artwork-preview.png)
add_custom_command(
  OUTPUT ${GUPPEX_DATA_DIR}/game.config ${GUPPEX_PREVIEW}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GUPPEX_DATA_DIR}
  COMMAND guppex-datagen ${GUPPEX_DATA_DIR} ${GUPPEX_PREVIEW}
  DEPENDS guppex-datagen
  COMMENT "Generating the data folder")
add_custom_target(guppex_data ALL DEPENDS ${GUPPEX_DATA_DIR}/game.config)
