// Replays: a finished game's keys and clock in a small file that plays the game again exactly and so proves its
// time; the recording during a game, the file's bytes both ways, and the check that re-runs the game's rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tila/pelimuodot.h"

// The limits of a replay: a file, its passes and the texts in it. Anything beyond them is refused unread.
constexpr size_t kUusinnanKokoEnintaan = 1u << 20;   // bytes of a whole file
constexpr uint32_t kKierroksiaEnintaan = 2500000;    // passes: a day's worth at one per 35 ms
constexpr size_t kNimenPituusEnintaan = 16;          // the player's name
constexpr size_t kVersionPituusEnintaan = 32;        // the build's version text
constexpr size_t kTietueenPituusEnintaan = 64;       // the record's bytes
constexpr uint32_t kKierrostenValiVahintaan = 35;    // a pass starts only after more than 34 ms
constexpr uint32_t kKierrostenValiEnintaan = 60000;  // longer gaps between passes are not believed
constexpr uint32_t kLopunViiveEnintaan = 1000;       // the end is read within its last pass
constexpr uint32_t kUusinnanMuotoversio = 1;         // the byte layout written now

// A run of equal passes: each starts vali ms after the previous one (the first of a game after its start), with
// the arrows nuolet held (kNuoliVasen ... of maze/askeleet.h), kerrat times in a row.
struct Kierrosjakso {
    uint32_t vali = 0;
    uint8_t nuolet = 0;
    uint32_t kerrat = 0;
};

// A replay as it is read and written: what one game's outcome depends on, and the record it claims.
struct Uusinta {
    std::string versio;                               // the version text of the build that played it
    uint32_t muoto = 0;                               // the mode's menu choice, 1..kPelimuotoja
    uint32_t leveys = 0, korkeus = 0, prosentti = 0;  // the mode's maze as it was played
    bool umpikujat = false;
    int32_t tyyppi = kSokkelopeli;
    uint32_t siemen = 0;               // the random generator's state when the maze was made
    std::string nimi;                  // the player's name (Windows-1252)
    uint32_t alku = 0;                 // tick count at the game's start
    std::vector<Kierrosjakso> jaksot;  // the passes in order; neighbouring runs differ
    uint32_t loppu = 0;                // ms from the last pass's start to the end of the game
    std::string tietue;                // the record as the mode's list file holds it
};

// The bytes of a replay (the layout is described in uusinta/MUOTO.md).
std::string uusinta_kirjoita(const Uusinta& uusinta);
// Reads a replay's bytes; false with a one-line reason when they are not one replay of the known layout within the
// limits, written as uusinta_kirjoita writes it (so what reads writes back to the same bytes).
bool uusinta_lue(std::string_view tavut, Uusinta& uusinta, std::string& syy);

// What a check found: with kelpaa, the game's replay reproduced exactly the record it claims.
struct Tarkastus {
    bool kelpaa = false;
    std::string syy;     // why not, one line
    uint32_t muoto = 0;  // the mode's choice, the name and the time the re-run gave (when it got that far)
    std::string nimi;
    uint32_t aika = 0;
    std::string versio;
};
// Checks a replay by playing it again on the game's own rules (no drawing, no waiting): its clock as the game's
// loop keeps it, the maze from its generator state, the steps of its arrows, the end at its last pass and the
// record the time gives. The game's globals and the random generator are left as they were.
Tarkastus uusinta_tarkasta(std::string_view tavut);

// The game's time from its start to its end tick, as it is recorded: modulo a day, the clock wrapping as it may.
uint32_t uusinta_aika(uint32_t alku, uint32_t loppu);

// The recording, as the game runs. The start of a game of mode 'muoto' (its menu choice) with the generator state
// and the player's name; each playing pass's start tick and the arrows the pass saw held; the end tick and the
// time recorded. A game not ended (Escape) gives nothing; the next start begins anew. A mode number that is no
// mode's records nothing.
void uusinta_aloita(uint32_t muoto, const Pelimuoto& pelattu, uint32_t siemen, const std::string& nimi, uint32_t alku);
void uusinta_kierros(uint32_t hetki, unsigned nuolet);
void uusinta_loppu(uint32_t hetki, uint32_t aika);
// The replay of the last game played to its end in this process; empty before one.
const std::string& uusinta_viimeisin();
