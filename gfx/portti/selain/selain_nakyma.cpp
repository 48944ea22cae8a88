// The game's screen to the page's script, once for every change: to the backend's touch input (Module.selainNakyma,
// selain_kosketus.js) first, then to whatever the page's program listens with (Module.nakymaVaihtui).
#include "gfx/portti/selain/selain_nakyma.h"

#include <emscripten.h>

EM_JS(void, selain_nakyma_js, (int32_t pelitilanne), {
    if (Module['selainNakyma']) {
        Module['selainNakyma'](pelitilanne);
    }
    if (Module['nakymaVaihtui']) {
        Module['nakymaVaihtui'](pelitilanne);
    }
});

void selain_nakyma(int32_t pelitilanne) {
    static int32_t kerrottu = -1;
    if (pelitilanne != kerrottu) {
        kerrottu = pelitilanne;
        selain_nakyma_js(pelitilanne);
    }
}
