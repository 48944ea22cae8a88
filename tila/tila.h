// The game's global state: settings, colours, screen and menu state, the player, the maze bookkeeping and the
// background pictures. Every layer above reads and writes these directly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/win32.h"

struct Pelimuoto;

// The maze grid: columns of signed 32-bit cells, indexed [x][y]; a cell's kind is its value modulo kKayntimerkki.
using Ruudukko = std::vector<std::vector<int32_t>>;

// The kinds of a maze cell.
constexpr int32_t kAvoinRuutu = 0;   // open: a room or an open slot between two rooms
constexpr int32_t kSeinaruutu = 1;   // wall, or a closed slot
constexpr int32_t kUkkeliruutu = 3;  // the player
constexpr int32_t kMaaliruutu = 4;   // the goal in a maze game, a block in a picking game
constexpr int32_t kJalkiruutu = 6;   // trail: where the player has been
// The carving's pass mark: a pass adds it to a room when it enters the room and again when it leaves, so a room
// below one mark is new to the pass and one below two marks lies on the path being carved. Marks are whole tens
// over the kind; the generation drops them before its next pass and at its end.
constexpr int32_t kKayntimerkki = 10;

// Settings.
extern uint32_t ms_odotus;            // milliseconds of every sleep of the game
extern int32_t ylareuna;              // the maze starts this many pixels below the top
extern uint32_t ruudun_koko;          // side of a maze cell in pixels
extern uint32_t seinaprosentti;       // chance in per cent that the carving closes a wall slot
extern uint32_t paa_valikko_valinta;  // selected menu choice, 1..kValintoja (tila/pelimuodot.h)

// Colours, 0x00BBGGRR.
extern uint32_t seina;            // wall
extern uint32_t ukkeli;           // the player's cell
extern uint32_t loppu1;           // goal colour A, and the blocks
extern uint32_t loppu2;           // goal colour B
extern uint32_t jalki;            // trail
extern uint32_t tyhja;            // open cell
extern uint32_t vaaleansininen2;  // under the changing heads-up values
extern uint32_t loppu;            // the goal's (or the blocks') colour now
extern uint32_t musta;            // the menu's selection frame

// Screen and menu state.
extern int32_t pelitilanne;                     // the screen now: kOtsikkotila ... kNimitila below
extern bool nappainten_painaminen_mahdollista;  // key gate: key-downs are taken only while set
extern bool valikossa_enteria_painettu;         // Enter was pressed in the menu
extern uint32_t paa_valikko_valinta_vanha;      // the choice the menu was last drawn for
extern int32_t top_aloitus;                     // first result row shown
extern int32_t top_aloitus_vanha;               // the scroll the menu was last drawn for

// The screens, the values of pelitilanne.
constexpr int32_t kOtsikkotila = 0;  // the title screen
constexpr int32_t kValikkotila = 1;  // the main menu
constexpr int32_t kPelitila = 2;     // a game being played
constexpr int32_t kNimitila = 3;     // the name entry

// Values no menu choice has: put into paa_valikko_valinta_vanha, either makes the next menu pass draw the whole
// menu. An accepted name puts the one, the game start and a watch's end the other.
constexpr uint32_t kKokoValikkoNimenJalkeen = 0;
constexpr uint32_t kKokoValikkoPelinJalkeen = 235235;

// Player.
extern std::string teksti;   // the name being typed
extern std::string pelaaja;  // the current player

// The last recorded result, marked red in the menu.
extern uint32_t viimeisinPelattuAika;
extern std::string viimeisinPelaaja;

// The maze and its generation.
extern Ruudukko taulukko;                         // the current maze
extern uint32_t alku_x, alku_y;                   // start room
extern uint32_t loppu_x, loppu_y;                 // goal: the deepest room of the carving
extern uint32_t rekursiotaso_johon_asti_mennaan;  // depth limit of the carving, 0 for none
extern uint32_t suurin_rekursiotaso;              // deepest level the running carving pass reached
extern uint32_t poiminta_pisteet;                 // blocks left to collect
extern bool piirra_umpikujat;                     // generation puts blocks into dead ends
extern bool piirra_umpikujat_viimeinen_rekursio;  // the final, unlimited carving pass runs
extern int32_t pelityyppi;                        // kSokkelopeli or kPoimintapeli (tila/pelimuodot.h)

// The background pictures, loaded at start-up: from the working folder, else from the first other place that
// holds them (gfx/kuvat.h).
extern HBITMAP tausta1;  // title screen
extern HBITMAP tausta2;  // playing field
extern HBITMAP tausta3;  // main menu
extern HBITMAP tausta4;  // name entry
// The title of each translation by its language's code: tausta1-en.bmp ... from the working folder as it was at
// start-up (the web page clears its pictures from the folder once they are loaded), or from where the backgrounds
// are found when it has none, but from no later place than tausta1. A table of plain values, as the pictures
// above, whose unused places have no picture.
struct KielinenOtsikko {
    std::array<char, 8> koodi;  // "en", ended by a zero
    HBITMAP kuva;
};
using KielisetOtsikot = std::array<KielinenOtsikko, 16>;
extern KielisetOtsikot tausta1_kielittain;
// The title of the language given by its code, or null when none was loaded (Finnish's is tausta1).
HBITMAP tila_kielinen_otsikko(const char* koodi);

// Puts every global above back to its start value (tests); the backgrounds are loaded again, the working folder
// first, the backgrounds and translated titles loaded before deleted first. The helpers' own flags (the random
// generator's seeding) are theirs, not reset here.
void tila_alkuun();
// Says on standard error, in one line, where the pictures came from when some were not in the working folder
// (beside the program, the data folder, built in), once for each loading of them.
void tila_kerro_kuvista();

// A game mode's settings into the globals a game of it is made and drawn by: the cell's size, the walls' percentage,
// the dead ends' blocks and the game type.
void tila_ota_pelimuoto(const Pelimuoto& muoto);

// Every global above as it is at one moment (the pictures by their handles), to be put back just so: a watched
// replay plays its game on them and then leaves them as the menu had them (uusinta/pelitalletus.h takes them with
// the random generator).
struct TilanTalletus;
std::shared_ptr<const TilanTalletus> tila_talteen();
void tila_palauta(const TilanTalletus& talletus);
