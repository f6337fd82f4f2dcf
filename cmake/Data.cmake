# Builds the data folder beside the game. Until the generator makes the whole folder, the
# hand-written configuration is copied in.
add_custom_command(
  OUTPUT ${GUPPEX_DATA_DIR}/game.config
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GUPPEX_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/game.config ${GUPPEX_DATA_DIR}/game.config
  DEPENDS ${CMAKE_SOURCE_DIR}/data/game.config
  COMMENT "Preparing the data folder")
add_custom_target(guppex_data ALL DEPENDS ${GUPPEX_DATA_DIR}/game.config)
