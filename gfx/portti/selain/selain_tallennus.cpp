// The result files' lock and their trips to and from IndexedDB; the page's script does the work.
#include "gfx/portti/selain/selain_tallennus.h"

#include <emscripten.h>

EM_ASYNC_JS(void, selain_tallennus_alkaa_js, (), { await Module['tallennusAlkaa'](); });
EM_ASYNC_JS(void, selain_tallennus_loppui_js, (), { await Module['tallennusLoppui'](); });

void selain_tallennus_alkaa() {
    selain_tallennus_alkaa_js();
}

void selain_tallennus_loppui() {
    selain_tallennus_loppui_js();
}
