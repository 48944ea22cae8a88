// The web page's game: it has no command line, so it never names a server, and none of the server's calls exist
// in its build; the game there is as it always was.
#include "shell/peli.h"

bool palvelu_osoite_kelpaa(const std::string&) {
    return false;
}

bool palvelu_alkuun(const char*) {
    return true;
}

void palvelu_loppuun() {}

bool palvelu_valikossa() {
    return false;
}

bool palvelu_kesken() {
    return false;
}

void palvelu_nappain(WPARAM) {}

void palvelu_piirra() {}

void palvelu_pelin_jalkeen() {}

std::string palvelu_rivi(uint32_t& vari) {
    vari = 0;
    return {};
}
