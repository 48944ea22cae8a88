// The result files' folder, the same on Linux and on Windows: the wait for a file's lock, the save through a
// temporary of its own and the clean-up after killed games, over the system calls of levy_posix.cpp or levy_win32.cpp.
#include "results/levy.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "results/levy_jarjestelma.h"
#include "results/turvatallennus.h"

namespace {

// Another game's save of even a long list is over well within this on a busy machine; past it the result is
// given up rather than the game left waiting.
constexpr auto kLukonOdotus = std::chrono::milliseconds(5000);
constexpr auto kLukonVali = std::chrono::milliseconds(5);

// Names tried for a temporary before the save is given up; each one taken is another save's, or a leftover.
constexpr int kValiaikaisenNimia = 100;

// Takes the digits at the front of teksti; false when there are none.
bool ohita_numerot(std::string_view& teksti) {
    size_t n = 0;
    while (n < teksti.size() && teksti[n] >= '0' && teksti[n] <= '9') {
        ++n;
    }
    teksti.remove_prefix(n);
    return n > 0;
}

// Takes etuliite at the front of teksti if it is there.
bool ohita(std::string_view& teksti, std::string_view etuliite) {
    if (teksti.substr(0, etuliite.size()) != etuliite) {
        return false;
    }
    teksti.remove_prefix(etuliite.size());
    return true;
}

}  // namespace

bool levy_lukittuna(const std::string& polku, const std::function<bool()>& tee) {
    const std::string lukko = polku + ".lock";
    const auto loppu = std::chrono::steady_clock::now() + kLukonOdotus;
    bool tehty = false;
    for (;;) {
        const Lukitus lukitus = levy_lukitse(lukko, tee, tehty);
        if (lukitus != Lukitus::varattu) {
            return lukitus == Lukitus::saatu && tehty;
        }
        if (std::chrono::steady_clock::now() >= loppu) {
            return false;
        }
        std::this_thread::sleep_for(kLukonVali);
    }
}

// The temporary's name carries the process and a count of its own, so no two saves, of this game or another, ever
// write into one temporary: "<paikka>.<process>-<n>.tmp".
bool levy_tallenna(const std::string& paikka, const std::string& sisalto, bool korvaa, uint32_t oikeudet) {
    static uint32_t laskuri = 0;
    std::string valiaikainen;
    Uusi uusi = Uusi::varattu;
    for (int yritys = 0; yritys < kValiaikaisenNimia && uusi == Uusi::varattu; ++yritys) {
        valiaikainen = paikka + "." + std::to_string(levy_prosessi()) + "-" + std::to_string(++laskuri) + ".tmp";
        uusi = levy_kirjoita_uusi(valiaikainen, sisalto, oikeudet);
    }
    if (uusi == Uusi::varattu || uusi == Uusi::ei_tehty) {
        return false;  // no temporary was made: nothing to take away
    }
    const bool kunnossa = uusi == Uusi::kirjoitettu &&
                          (tallennus_ennen_vaihtoa == nullptr || tallennus_ennen_vaihtoa(valiaikainen, paikka)) &&
                          levy_siirra(valiaikainen, paikka, korvaa);
    if (!kunnossa) {
        levy_poista(valiaikainen);
    }
    return kunnossa;
}

void levy_siivoa(const std::string& polku) {
    levy_poista_kansiosta(polku, levy_on_valiaikainen);
}

bool levy_on_valiaikainen(const std::string& tiedostonimi, const std::string& nimi) {
    std::string_view loput = nimi;
    if (!ohita(loput, tiedostonimi) || !ohita(loput, ".")) {
        return false;
    }
    if (loput == "tmp") {
        return true;  // the one temporary name of older games
    }
    std::string_view varmuuskopion = loput;
    if (ohita(varmuuskopion, "bak.") || (ohita_numerot(varmuuskopion) && ohita(varmuuskopion, ".bak."))) {
        loput = varmuuskopion;
    }
    return ohita_numerot(loput) && ohita(loput, "-") && ohita_numerot(loput) && loput == ".tmp";
}
