// Helpers for the playing and recording tests: a window and frame buffer without the main loop, hand-made
// grids, the path to the next goal cell, text and colour checks on the window's picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "gfx/puskuri.h"
#include "maze/sokkelo.h"
#include "results/tulos.h"
#include "shell/peli.h"
#include "tests/tuki/bmp.h"
#include "tests/tuki/lyhin_tie.h"
#include "tests/tuki/tyokansio.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/satunnainen.h"

namespace pelaa_apu {

// Runs the actions scheduled for the moment hetki, in the order they were added; an action may add more.
inline void toimi(std::multimap<uint32_t, std::function<void()>>& tehtavat, uint32_t hetki) {
    const auto [alku, loppu] = tehtavat.equal_range(hetki);
    std::vector<std::function<void()>> nyt;
    for (auto t = alku; t != loppu; ++t) {
        nyt.push_back(t->second);
    }
    for (auto& t : nyt) {
        t();
    }
}

using Ruutu = std::pair<uint32_t, uint32_t>;  // (x, y) of a maze cell

// A COLORREF (0x00BBGGRR) as the window's picture stores it (0x00RRGGBB).
inline uint32_t kuvan_vari(uint32_t colorref) {
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

// The picture's colour at the centre of a maze cell, in COLORREF form, so it compares with the globals.
inline uint32_t ruudun_vari(uint32_t x, uint32_t y) {
    const uint32_t puoli = ruudun_koko / 2;
    return kuvan_vari(headless_pikseli(static_cast<int>(ruudun_koko * x + puoli),
                                       static_cast<int>(static_cast<uint32_t>(ylareuna) + ruudun_koko * y + puoli)));
}

// Every pixel of the cell's square in one colour (COLORREF).
inline bool ruutu_yhta_varia(uint32_t x, uint32_t y, uint32_t vari) {
    for (uint32_t i = 0; i < ruudun_koko; ++i) {
        for (uint32_t j = 0; j < ruudun_koko; ++j) {
            const int px = static_cast<int>(ruudun_koko * x + i);
            const int py = static_cast<int>(static_cast<uint32_t>(ylareuna) + ruudun_koko * y + j);
            if (kuvan_vari(headless_pikseli(px, py)) != vari) {
                return false;
            }
        }
    }
    return true;
}

// The pixels a text sets, relative to its top-left corner, taken by drawing it into a scratch bitmap that
// lives as long as the process (the subset keeps deleted objects as tombstones, so one is made, not many).
inline std::vector<std::pair<int, int>> tekstin_pisteet(const std::string& teksti) {
    constexpr int leveys = 800, korkeus = 40;
    static HDC dc = [] {
        HDC ruutu = GetDC(nullptr);
        HDC uusi = CreateCompatibleDC(ruutu);
        SelectObject(uusi, CreateCompatibleBitmap(ruutu, leveys, korkeus));
        ReleaseDC(nullptr, ruutu);
        return uusi;
    }();
    RECT alue{0, 0, leveys, korkeus};
    FillRect(dc, &alue, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, 0x00000000);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 0, 0, teksti.c_str(), static_cast<int>(teksti.size()));
    std::vector<std::pair<int, int>> pisteet;
    for (int x = 0; x < leveys; ++x) {
        for (int y = 0; y < korkeus; ++y) {
            if ((GetPixel(dc, x, y) & 0x00FFFFFF) == 0) {
                pisteet.emplace_back(x, y);
            }
        }
    }
    return pisteet;
}

// A picture shows the text at (x, y) in the colour (COLORREF): every pixel of its glyphs has that colour.
// 'pikseli(x, y)' reads the picture, 0x00RRGGBB.
template <typename Pikseli>
bool nakyy_tekstina(Pikseli pikseli, int x, int y, const std::string& teksti, uint32_t vari) {
    const auto pisteet = tekstin_pisteet(teksti);
    if (pisteet.empty()) {
        return false;
    }
    for (const auto& [dx, dy] : pisteet) {
        if (kuvan_vari(pikseli(x + dx, y + dy)) != vari) {
            return false;
        }
    }
    return true;
}

// The window shows the text now.
inline bool nakyy_teksti(int x, int y, const std::string& teksti, uint32_t vari) {
    return nakyy_tekstina(headless_pikseli, x, y, teksti, vari);
}

// A grid from rows of text: '#' wall, '.' open, '@' the player, 'o' a block or the goal. Open cells and blocks
// carry the two pass marks that a generated maze leaves in its rooms.
inline Ruudukko ruudukko_riveista(const std::vector<std::string>& rivit) {
    constexpr int32_t kHuone = 2 * kKayntimerkki;
    Ruudukko r(rivit[0].size(), std::vector<int32_t>(rivit.size(), kAvoinRuutu));
    for (size_t y = 0; y < rivit.size(); ++y) {
        for (size_t x = 0; x < rivit[y].size(); ++x) {
            const char c = rivit[y][x];
            r[x][y] = c == '#'   ? kSeinaruutu
                      : c == '@' ? kUkkeliruutu
                      : c == 'o' ? kHuone + kMaaliruutu
                                 : kHuone + kAvoinRuutu;
        }
    }
    return r;
}

// The player's cell: the one cell of the player's kind.
inline Ruutu pelaajan_ruutu(const Ruudukko& r) {
    for (uint32_t x = 0; x < r.size(); ++x) {
        for (uint32_t y = 0; y < r[x].size(); ++y) {
            if (r[x][y] % kKayntimerkki == kUkkeliruutu) {
                return {x, y};
            }
        }
    }
    return {0, 0};
}

// The first cell on a shortest path from the player to the nearest cell 'maali' accepts; the player's own
// cell when there is none.
template <typename Ehto>
Ruutu seuraava_askel(const Ruudukko& r, Ehto maali) {
    return lyhin_tie::seuraava(r, pelaajan_ruutu(r), maali);
}

// The arrow key that leads from one cell to its neighbour.
inline const char* nuoli(Ruutu mista, Ruutu mihin) {
    if (mihin.first < mista.first)
        return "Left";
    if (mihin.first > mista.first)
        return "Right";
    if (mihin.second < mista.second)
        return "Up";
    return "Down";
}

// Holds one arrow key at a time, releasing the one held before; only changes reach the queue.
class Nuolet {
  public:
    void pida(const std::string& nappain) {
        if (nappain == pidetty_) {
            return;
        }
        paasta();
        if (!nappain.empty()) {
            headless_pida(nappain);
        }
        pidetty_ = nappain;
    }
    void paasta() {
        if (!pidetty_.empty()) {
            headless_paasta(pidetty_);
        }
        pidetty_.clear();
    }

  private:
    std::string pidetty_;
};

// The backgrounds of the tests: one plain colour per screen, so each screen is told by its colour.
constexpr uint32_t kPelinTausta = 0x00C0C0C0;    // tausta2, light grey
constexpr uint32_t kValikonTausta = 0x00FF00FF;  // tausta3, magenta

// The records of a result file read as mode valinta's, in file order.
inline std::vector<Tulos> lue(const std::string& tiedosto, uint32_t valinta) {
    std::vector<Tulos> lista;
    lueTiedostosta(tiedosto, valinta, lista);
    return lista;
}

// A result file holding the list, written as mode valinta's.
inline void kirjoita(const std::string& tiedosto, uint32_t valinta, const std::vector<Tulos>& lista) {
    kirjoitaTiedostoon(tiedosto, valinta, lista);
}

// A result list as (name, time) pairs, for comparing whole lists in one expectation.
inline std::vector<std::pair<std::string, uint32_t>> nimet_ja_ajat(const std::vector<Tulos>& lista) {
    std::vector<std::pair<std::string, uint32_t>> tulos;
    for (const Tulos& t : lista) {
        tulos.emplace_back(t.nimi, t.aika);
    }
    return tulos;
}

// The file's bytes; empty when there is no file.
inline std::string tiedoston_tavut(const std::string& tiedosto) {
    std::ifstream f(tiedosto, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace pelaa_apu

namespace pelaa_apu {

// The game's window and frame buffer without the main loop, so a test can run single passes of the game
// on a grid of its own; the clock starts at 50,000 ms, the backgrounds are plain colours.
class PeliIkkuna : public ::testing::Test {
  protected:
    void SetUp() override {
        kansio_ = std::make_unique<Tyokansio>("pelaa");
        kirjoita_tasainen_bmp("tausta2.bmp", 800, 600, kPelinTausta);
        kirjoita_tasainen_bmp("tausta3.bmp", 800, 600, kValikonTausta);
        tila_alkuun();
        headless_alkuun();
        arvoluku_alusta(20241);
        headless_aseta_kello(50000);
        WNDCLASSEXA luokka{};
        luokka.cbSize = sizeof luokka;
        luokka.lpfnWndProc = DefWindowProcA;
        luokka.hInstance = GetModuleHandleA(nullptr);
        luokka.lpszClassName = "RimputinPelaa";
        RegisterClassExA(&luokka);
        ikkuna_ = CreateWindowExA(0, "RimputinPelaa", "Rimputin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 800, 600, nullptr, nullptr, luokka.hInstance, nullptr);
        ASSERT_NE(ikkuna_, nullptr);
        Luo2Buffer(gBuffer, ikkuna_);
        pelaaja = "Testaaja";
    }
    void TearDown() override {
        headless_joka_ms(nullptr);
        DestroyWindow(ikkuna_);
        kansio_.reset();
    }

    // A game on a hand-made grid, drawn and started now; a maze game's goal is its 'o' cell, a picking
    // game's blocks are all its 'o' cells.
    void aloita(const std::vector<std::string>& rivit, int32_t tyyppi) {
        taulukko = ruudukko_riveista(rivit);
        s.sokkelon_leveys = static_cast<uint32_t>(taulukko.size());
        s.sokkelon_korkeus = static_cast<uint32_t>(taulukko[0].size());
        ruudun_koko = 32;
        pelityyppi = tyyppi;
        poiminta_pisteet = 0;
        for (uint32_t x = 0; x < s.sokkelon_leveys; ++x) {
            for (uint32_t y = 0; y < s.sokkelon_korkeus; ++y) {
                if (taulukko[x][y] % kKayntimerkki == kMaaliruutu) {
                    poiminta_pisteet += tyyppi == kPoimintapeli ? 1 : 0;
                    loppu_x = x;
                    loppu_y = y;
                }
            }
        }
        std::tie(s.ukkeli_x, s.ukkeli_y) = pelaajan_ruutu(taulukko);
        loppu = loppu1;
        piirra_sokkelo(taulukko, gBuffer.hdcPuskuri);
        Kaanna(gBuffer, 0);
        s.pelin_alku = s.vilkkumisaika = GetTickCount();
        pelitilanne = kPelitila;
    }

    // One playing pass as the main loop runs it, with the given arrow keys held and all others released.
    void kierros(const std::vector<std::string>& pidetyt = {}) {
        for (const char* nappain :
             {"Left", "Right", "Up", "Down", "GamepadDpadLeft", "GamepadDpadRight", "GamepadDpadUp", "GamepadDpadDown",
              "GamepadLeftThumbstickLeft", "GamepadLeftThumbstickRight", "GamepadLeftThumbstickUp",
              "GamepadLeftThumbstickDown"}) {
            headless_paasta(nappain);
        }
        for (const auto& nappain : pidetyt) {
            headless_pida(nappain);
        }
        s.silmukan_alku = GetTickCount();
        pelikierros(s, pelaajan_syote());
    }

    Silmukka s;

  private:
    std::unique_ptr<Tyokansio> kansio_;
    HWND ikkuna_ = nullptr;
};

}  // namespace pelaa_apu
