// gfx/alusta.h in the own subset: each call goes to the picked backend's table, and does nothing where the table
// leaves its member out (or no backend was picked).
#include "gfx/alusta.h"

#include "gfx/portti/takaosa.h"

bool alusta_tallennus_alkaa(uint32_t odotus_ms) {
    const Takaosa* t = takaosa();
    return t == nullptr || t->tallennus_alkaa == nullptr || t->tallennus_alkaa(odotus_ms);
}

void alusta_tallennus_loppui() {
    const Takaosa* t = takaosa();
    if (t != nullptr && t->tallennus_loppui != nullptr) {
        t->tallennus_loppui();
    }
}

void alusta_nakyma(int32_t pelitilanne) {
    const Takaosa* t = takaosa();
    if (t != nullptr && t->nakyma != nullptr) {
        t->nakyma(pelitilanne);
    }
}
