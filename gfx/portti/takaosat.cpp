// The table of backends, picked by name. Each entry is a weak reference: the backend's own table when the
// program links that backend's library (which makes the linker take the table in), null otherwise. So the
// scenario runner and the tests, which link only the headless backend, carry no SDL. A new backend is a
// folder under gfx/portti/ and one line in each of the two lists below.
#include "gfx/portti/takaosa.h"

extern const Takaosa headless_takaosa __attribute__((weak));
extern const Takaosa sdl_takaosa __attribute__((weak));
extern const Takaosa selain_takaosa __attribute__((weak));

namespace {

const Takaosa* const kTakaosat[] = {&headless_takaosa, &sdl_takaosa, &selain_takaosa};

const Takaosa* valittu = nullptr;  // the backend the program picked; constant-initialised, ready before main

}  // namespace

bool takaosa_valitse(std::string_view nimi) {
    valittu = nullptr;
    for (const Takaosa* t : kTakaosat) {
        if (t != nullptr && nimi == t->nimi) {
            valittu = t;
        }
    }
    return valittu != nullptr;
}

const Takaosa* takaosa() {
    return valittu;
}
