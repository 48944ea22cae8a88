// In-process runs of the whole game on the headless backend for the screen tests: a fresh working folder
// with the four backgrounds per test, moments on the virtual clock, WinMain run to its end, and pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/win32.h"
#include "results/tulos.h"
#include "tests/tuki/bmp.h"
#include "tests/tuki/tyokansio.h"

// A COLORREF (0x00BBGGRR) as the pictures hold it (0x00RRGGBB).
uint32_t rgb(COLORREF vari);

// What the window shows now: its last presented picture.
Kuva nykyinen_kuva();
// Pixels that differ between two pictures within x0 <= x < x1, y0 <= y < y1.
int erot(const Kuva& a, const Kuva& b, int x0, int y0, int x1, int y1);
// Pixels of one colour (0x00RRGGBB) within the same kind of rectangle.
int vareja(const Kuva& kuva, uint32_t vari, int x0, int y0, int x1, int y1);

// An expected picture, drawn with the same GDI services the game uses but without any game code:
// a background file of the working folder (or nothing), then texts and pixels over it.
class Odotus {
  public:
    explicit Odotus(const char* tausta, int leveys = 800, int korkeus = 600);
    ~Odotus();
    Odotus(const Odotus&) = delete;
    Odotus& operator=(const Odotus&) = delete;
    void teksti(int x, int y, const std::string& teksti, COLORREF vari);
    void pikseli(int x, int y, COLORREF vari);
    // The outline of a box at (x, y) of the size given, its border paksuus pixels thick; its inside is left as it is.
    void kehys(int x, int y, int leveys, int korkeus, int paksuus, COLORREF vari);
    // The part of the picture drawn so far at (lx, ly) of the size given, copied to (x, y); the two must not overlap.
    void kopio(int x, int y, int leveys, int korkeus, int lx, int ly);
    Kuva kuva() const;

  private:
    HDC dc_;
    HBITMAP kartta_;
};

class Peliajo : public ::testing::Test {
  protected:
    static constexpr uint32_t kAlku = 1000;  // the tick count when a run starts

    void SetUp() override;
    void TearDown() override;

    // With false, the working folder gets no background pictures (set before SetUp runs).
    bool kuvat_ = true;
    // The command line WinMain is given ("--palvelin URL"); none when empty.
    std::string komentorivi_;

    // Moments are milliseconds after the start of the run; things due at the same moment run in order.
    void kohdassa(uint32_t ms, std::function<void()> toimi);
    void paina(uint32_t ms, const std::string& nappain);  // key-down, its character, key-up
    void kirjoita(uint32_t ms, const std::string& utf8);  // one WM_CHAR per Windows-1252 byte
    void kuvaa(uint32_t ms, Kuva& kuva);                  // what the window shows at that moment
    void sulje(uint32_t ms);                              // as the close box
    // A script in the scenario runner's language, from the start of the run; the window closes after it.
    void skripti(const std::string& teksti);

    // Runs WinMain to its end and returns its exit code. A run still going at 'katto' ms is closed and
    // the test fails.
    int aja(uint32_t katto = 120000);

    // Writes a result file under the mode number its checksums are made with (the choice goes back after).
    static void kirjoita_tulokset(uint32_t tila, const std::vector<Tulos>& lista);

  private:
    std::unique_ptr<Tyokansio> kansio_;  // this test's working folder
};
