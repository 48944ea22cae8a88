# The browser build's SDL2: there is none (Emscripten's own port would be downloaded at build time). The core
# hands only palette pictures to SDL; selain/sdl/SDL.h refuses them, and the game's own pictures are 24-bit.
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_CURRENT_LIST_DIR}
                                              IMPORTED_NO_SYSTEM ON)
endif()
set(SDL2_FOUND TRUE)
