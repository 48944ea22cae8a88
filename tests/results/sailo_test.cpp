// Tests of the store of kept results: a result that its list cannot take now is kept with the reason, and goes into
// its list later exactly once, whether a game stops between the two steps or two games move the same results.
#include "results/sailo.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "results/levy.h"
#include "results/tiedosto.h"
#include "tests/results/kansio.h"

namespace {

class Sailo : public TulosKansio {
  protected:
    void SetUp() override {
        TulosKansio::SetUp();
        const std::string omat = (std::filesystem::current_path() / "omat").string();
#ifdef _WIN32
        _putenv_s("LOCALAPPDATA", omat.c_str());
#else
        setenv("XDG_DATA_HOME", omat.c_str(), 1);
#endif
    }

    // The kept results' files in the store.
    static size_t sailossa() {
        const std::string kansio = sailo_kansio();
        if (kansio.empty()) {
            return 0;
        }
        size_t n = 0;
        for (const auto& kohta : std::filesystem::directory_iterator(kansio)) {
            n += kohta.path().extension() == ".tulos" ? 1 : 0;
        }
        return n;
    }

    static std::vector<std::pair<std::string, uint32_t>> lista(const std::string& tiedosto, uint32_t muoto) {
        std::vector<Tulos> tulokset;
        lueTiedostosta(tiedosto, muoto, tulokset);
        return parit(tulokset);
    }
};

using Parit = std::vector<std::pair<std::string, uint32_t>>;

// While another game holds the list, the result is kept with that reason, and the list is as it was; the next
// start stores it after the records with equal or smaller times, and the store is empty again.
TEST_F(Sailo, AResultKeptWhileTheListIsHeldIsStoredAtTheNextStart) {
    kirjoita("Sokkelo1.top", tietue("abc", 500, "Sokkelo1.top", 1) + tietue("ab", 900, "Sokkelo1.top", 1));
    Tallennuskerta kerta;
    levy_lukittuna("Sokkelo1.top", kLukonOdotus, [&] {
        kerta = sailo_tallenna("Sokkelo1.top", 1, {"uusi", 700});
        return Syy::tallennettu;
    });
    EXPECT_EQ(kerta.syy, Syy::varattu);
    EXPECT_TRUE(kerta.sailossa);
    EXPECT_EQ(lista("Sokkelo1.top", 1), (Parit{{"abc", 500}, {"ab", 900}}));
    EXPECT_EQ(sailossa(), 1u);

    const Tallennuskerta alku = sailo_siirra();
    EXPECT_EQ(alku.siirretyt, 1u);
    EXPECT_EQ(lista("Sokkelo1.top", 1), (Parit{{"abc", 500}, {"uusi", 700}, {"ab", 900}}));
    EXPECT_EQ(sailossa(), 0u);
    EXPECT_EQ(sailo_siirra().siirretyt, 0u) << "stored once, not again";
    EXPECT_EQ(lista("Sokkelo1.top", 1), (Parit{{"abc", 500}, {"uusi", 700}, {"ab", 900}}));
}

// Kept results of every list go in with the next save of any game: its own list's in the same turn as its result,
// the others' each in a turn of their own.
TEST_F(Sailo, TheNextSaveStoresTheKeptResultsOfEveryList) {
    sailo_pida("Sokkelo1.top", 1, {"eka", 300}, Syy::varattu);
    sailo_pida("Poiminta2.top", 5, {"toka", 200}, Syy::kansio);
    sailo_pida("Sokkelo1.top", 1, {"eka", 300}, Syy::varattu);  // the same time twice: both are results
    ASSERT_EQ(sailossa(), 3u);
    const Tallennuskerta kerta = sailo_tallenna("Sokkelo1.top", 1, {"uusi", 100});
    EXPECT_EQ(kerta.syy, Syy::tallennettu);
    EXPECT_EQ(kerta.siirretyt, 3u);
    EXPECT_EQ(lista("Sokkelo1.top", 1), (Parit{{"uusi", 100}, {"eka", 300}, {"eka", 300}}));
    EXPECT_EQ(lista("Poiminta2.top", 5), (Parit{{"toka", 200}}));
    EXPECT_EQ(sailossa(), 0u);
}

// Each reason as the player is told it, and the result kept each time; a later save, whatever its own list, stores
// what was kept for a list that takes it again.
TEST_F(Sailo, TheReasonIsTheOneThatStoppedTheSave) {
    kirjoita("Sokkelo1.top", tietue("abc", 500, "Sokkelo1.top", 1));
    tallennus_ennen_vaihtoa = [](const std::string&, const std::string& kohde) {
        return kohde.find(".top") == std::string::npos;  // the list's own write fails as on a full disk
    };
    EXPECT_EQ(sailo_tallenna("Sokkelo1.top", 1, {"uusi", 700}).syy, Syy::levy_taynna);
    EXPECT_EQ(lista("Sokkelo1.top", 1), (Parit{{"abc", 500}}));
    tallennus_ennen_vaihtoa = nullptr;
    const Tallennuskerta kerta = sailo_tallenna("puuttuva/Sokkelo1.top", 1, {"toinen", 800});
    EXPECT_EQ(kerta.syy, Syy::kansio);
    EXPECT_EQ(kerta.siirretyt, 1u);
    EXPECT_EQ(lista("Sokkelo1.top", 1), (Parit{{"abc", 500}, {"uusi", 700}}));
    EXPECT_EQ(sailossa(), 1u);
#ifndef _WIN32
    std::filesystem::create_directory("Sokkelo2.top");
    EXPECT_EQ(sailo_tallenna("Sokkelo2.top", 2, {"uusi", 700}).syy, Syy::tiedosto);
    EXPECT_EQ(sailossa(), 2u);
#endif
}

// Where the store itself takes nothing, the result stays in this game's memory and goes in with its next save.
TEST_F(Sailo, AResultTheStoreCannotTakeWaitsInMemoryForTheNextSave) {
    kirjoita("omat", "a file where the store's folder would be");
    const Tallennuskerta kerta = sailo_pida("Sokkelo1.top", 1, {"muisti", 700}, Syy::varattu);
    EXPECT_FALSE(kerta.sailossa);
    EXPECT_EQ(sailo_tallenna("Sokkelo1.top", 1, {"uusi", 800}).siirretyt, 1u);
    EXPECT_EQ(lista("Sokkelo1.top", 1), (Parit{{"muisti", 700}, {"uusi", 800}}));
}

#ifndef _WIN32
// A game stopped between the two steps, before or right after its list was written: the next start finds the
// result in the list exactly once, and the store empty.
TEST_F(Sailo, AGameKilledWhileMovingLeavesEachResultInTheListExactlyOnce) {
    struct Tapaus {
        const char* kuvaus;
        bool (*ennen_vaihtoa)(const std::string& valiaikainen, const std::string& kohde);
    };
    const Tapaus tapaukset[] = {
        {"before the list is written",
         [](const std::string&, const std::string& kohde) {
             return kohde.find(".top") == std::string::npos || raise(SIGKILL) != 0;
         }},
        {"right after the list is written",
         [](const std::string& valiaikainen, const std::string& kohde) {
             if (kohde.find(".top") != std::string::npos) {
                 std::rename(valiaikainen.c_str(), kohde.c_str());
                 raise(SIGKILL);
             }
             return true;
         }},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        kirjoita("Sokkelo1.top", tietue("uusi", 700, "Sokkelo1.top", 1));  // an equal record from before
        sailo_pida("Sokkelo1.top", 1, {"uusi", 700}, Syy::varattu);
        sailo_pida("Sokkelo1.top", 1, {"toinen", 600}, Syy::varattu);
        const pid_t lapsi = fork();
        if (lapsi == 0) {
            tallennus_ennen_vaihtoa = t.ennen_vaihtoa;
            sailo_siirra();
            _exit(0);
        }
        int tila = 0;
        ASSERT_EQ(waitpid(lapsi, &tila, 0), lapsi);
        ASSERT_TRUE(WIFSIGNALED(tila));
        sailo_siirra();
        EXPECT_EQ(lista("Sokkelo1.top", 1), (Parit{{"toinen", 600}, {"uusi", 700}, {"uusi", 700}}));
        EXPECT_EQ(sailossa(), 0u);
    }
}

// Two games starting at once move the same kept results: each goes in once.
TEST_F(Sailo, TwoGamesMovingTheSameResultsAtOnceStoreEachOnce) {
    for (uint32_t i = 0; i < 20; ++i) {
        sailo_pida(i % 2 == 0 ? "Sokkelo1.top" : "Sokkelo2.top", i % 2 == 0 ? 1 : 2, {"p" + std::to_string(i), i},
                   Syy::varattu);
    }
    pid_t lapset[2];
    for (pid_t& lapsi : lapset) {
        lapsi = fork();
        if (lapsi == 0) {
            sailo_siirra();
            sailo_siirra();  // a list the other game held meanwhile
            _exit(0);
        }
    }
    for (const pid_t lapsi : lapset) {
        int tila = 0;
        ASSERT_EQ(waitpid(lapsi, &tila, 0), lapsi);
    }
    sailo_siirra();
    Parit parilliset, parittomat;
    for (uint32_t i = 0; i < 20; ++i) {
        (i % 2 == 0 ? parilliset : parittomat).push_back({"p" + std::to_string(i), i});
    }
    EXPECT_EQ(lista("Sokkelo1.top", 1), parilliset);
    EXPECT_EQ(lista("Sokkelo2.top", 2), parittomat);
    EXPECT_EQ(sailossa(), 0u);
}
#endif

}  // namespace
