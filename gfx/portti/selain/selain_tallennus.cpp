// The result files' locks and their trips to and from IndexedDB; the page's script does the work.
#include "gfx/portti/selain/selain_tallennus.h"

#include <emscripten.h>

EM_ASYNC_JS(int, selain_tallennus_alkaa_js, (uint32_t odotus_ms),
            { return await Module['tallennusAlkaa'](odotus_ms >>> 0); });
EM_ASYNC_JS(void, selain_tallennus_loppui_js, (), { await Module['tallennusLoppui'](); });

bool selain_tallennus_alkaa(uint32_t odotus_ms) {
    return selain_tallennus_alkaa_js(odotus_ms) != 0;
}

void selain_tallennus_loppui() {
    selain_tallennus_loppui_js();
}
