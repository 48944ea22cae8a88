// The translation tables made from kielet/*.po at build time, one a language besides Finnish.
#pragma once

#include <cstddef>

struct Kaannos {
    const char* suomeksi;  // the Finnish text, Windows-1252, as the code has it
    const char* kaannos;   // the same in the table's language
};

struct KielenTaulu {
    const char* koodi;  // "en": the PO file's name
    const Kaannos* kaannokset;
    size_t maara;
};

extern const KielenTaulu kKielet[];
extern const size_t kKielia;
