// Whole games played through WinMain on the headless backend by a player that walks the maze to its end, for the
// replay tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gfx/portti/headless/headless.h"
#include "tests/shell/pelaa_apu.h"
#include "tests/shell/peliajo.h"
#include "tests/tuki/lyhin_tie.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "uusinta/uusinta.h"

// A player steered by the per-millisecond hook along the maze to its end; the window closes once the game is over
// and the menu has been shown for a moment. With hypyt the clock jumps ahead by up to a fifth of a second now and then
// during the game, so the passes come at uneven times, as on a busy machine.
class Uusinnat : public Peliajo {
    using Ruutu = pelaa_apu::Ruutu;

  protected:
    void TearDown() override {
        headless_joka_ms(nullptr);
        Peliajo::TearDown();
    }

    // From the clock's current tick: the title, the name, the menu's choice, Enter; the hook steers from then on.
    void pelaa(uint32_t valinta, bool hypyt) {
        const uint32_t t0 = headless_kello();
        headless_ajasta(t0 + 10, [] { headless_paina("Return"); });
        headless_ajasta(t0 + 20, [] { headless_kirjoita("Voittaja"); });
        headless_ajasta(t0 + 30, [] { headless_paina("Return"); });
        for (uint32_t k = 1; k < valinta; ++k) {
            headless_ajasta(t0 + 40 + 10 * k, [] { headless_paina("Down"); });
        }
        headless_ajasta(t0 + 200, [] { headless_paina("Return"); });
        headless_joka_ms([this, hypyt] { ohjaa(hypyt); });
    }

    // The folder, the game's state and the clock as at the start of the test, for another run.
    void alusta_uudelleen() {
        headless_joka_ms(nullptr);
        Peliajo::TearDown();
        Peliajo::SetUp();
        pelattiin_ = false;
        suljettu_ = false;
        laskuri_ = 0;
    }

    // The game of mode 1 played to its end, and its replay.
    std::string pelattu_uusinta() {
        pelaa(1, false);
        EXPECT_EQ(aja(), 0);
        return uusinta_viimeisin();
    }

    static constexpr uint32_t kValikonKatselu = 500;  // ms the menu is shown after the game before the window closes
    Kuva valikko_;                                    // the menu with its list and notice as the window showed it then

  private:
    void ohjaa(bool hypyt) {
        if (pelitilanne != kPelitila) {
            nuolet_.paasta();
            if (pelattiin_ && !suljettu_) {
                suljettu_ = true;
                headless_ajasta(headless_kello() + kValikonKatselu, [this] {
                    valikko_ = nykyinen_kuva();
                    headless_sulje();
                });
            }
            return;
        }
        pelattiin_ = true;
        if (!nappainten_painaminen_mahdollista) {  // the time flash after the end
            nuolet_.paasta();
            return;
        }
        const Ruutu paikka = pelaa_apu::pelaajan_ruutu(taulukko);
        const Ruutu seuraava = lyhin_tie::kohti_tavoitetta(taulukko, paikka);
        nuolet_.pida(seuraava == paikka ? "" : pelaa_apu::nuoli(paikka, seuraava));
        if (hypyt && ++laskuri_ % 97 == 0) {
            headless_aseta_kello(headless_kello() + 1 + (laskuri_ * 7919u) % 200);
        }
    }

    pelaa_apu::Nuolet nuolet_;
    bool pelattiin_ = false;
    bool suljettu_ = false;
    uint32_t laskuri_ = 0;
};
