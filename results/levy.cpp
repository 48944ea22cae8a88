// The result files' folder, the same on Linux and on Windows: the wait for a file's lock, the save through a
// temporary of its own and the clean-up after killed games, over the system calls of levy_posix.cpp or levy_win32.cpp.
#include "results/levy.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "results/levy_jarjestelma.h"

bool (*tallennus_ennen_vaihtoa)(const std::string& valiaikainen, const std::string& kohde) = nullptr;

namespace {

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

Syy levy_lukittuna(const std::string& polku, std::chrono::milliseconds odotus, const std::function<Syy()>& tee) {
    const auto loppu = std::chrono::steady_clock::now() + odotus;
    Syy tulos = Syy::varattu;
    for (;;) {
        const Lukitus lukitus = levy_lukitse(polku, [&] { tulos = tee(); });
        if (lukitus == Lukitus::saatu) {
            return tulos;
        }
        if (lukitus == Lukitus::mahdoton) {
            return levy_virheen_syy();
        }
        if (std::chrono::steady_clock::now() >= loppu) {
            return Syy::varattu;
        }
        std::this_thread::sleep_for(kLukonVali);
    }
}

// The temporary's name carries the process and a count of its own, so no two saves, of this game or another, ever
// write into one temporary: "<paikka>.<process>-<n>.tmp".
Syy levy_tallenna(const std::string& paikka, const std::string& sisalto, bool korvaa, uint32_t oikeudet) {
    static uint32_t laskuri = 0;
    std::string valiaikainen;
    Uusi uusi = Uusi::varattu;
    for (int yritys = 0; yritys < kValiaikaisenNimia && uusi == Uusi::varattu; ++yritys) {
        valiaikainen = paikka + "." + std::to_string(levy_prosessi()) + "-" + std::to_string(++laskuri) + ".tmp";
        uusi = levy_kirjoita_uusi(valiaikainen, sisalto, oikeudet);
    }
    if (uusi == Uusi::varattu) {
        return Syy::tiedosto;  // every name was taken: nothing to take away
    }
    if (uusi == Uusi::ei_tehty) {
        return levy_virheen_syy();
    }
    Syy syy = Syy::tallennettu;
    if (uusi == Uusi::kesken) {
        syy = levy_virheen_syy();
    } else if (tallennus_ennen_vaihtoa != nullptr && !tallennus_ennen_vaihtoa(valiaikainen, paikka)) {
        syy = Syy::levy_taynna;  // what the tests stand in for
    } else if (!levy_siirra(valiaikainen, paikka, korvaa)) {
        syy = levy_virheen_syy();
    }
    if (syy != Syy::tallennettu) {
        levy_poista(valiaikainen);
    }
    return syy;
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
