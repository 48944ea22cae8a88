// The floor for the window's start in bench/kaynnistys.sh: a bare SDL2 window of the game's size, opened the way
// the game opens its own (video alone, a window surface, no renderer) and then left waiting for events.
// Usage: paljas_ikkuna TITLE
#include <SDL.h>

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (argc < 2 || SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 2;
    }
    SDL_Window* ikkuna = SDL_CreateWindow(argv[1], SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (ikkuna == nullptr) {
        return 1;
    }
    SDL_Event e;
    while (SDL_WaitEvent(&e) != 0 && e.type != SDL_QUIT) {
    }
    SDL_DestroyWindow(ikkuna);
    SDL_Quit();
    return 0;
}
