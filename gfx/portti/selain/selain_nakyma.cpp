// The game's screen to the page's script (Module.nakymaVaihtui), once for every change.
#include "gfx/portti/selain/selain_nakyma.h"

#include <emscripten.h>

EM_JS(void, selain_nakyma_js, (int32_t pelitilanne), {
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
