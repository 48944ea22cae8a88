// The main loop's own variables and the passes of its screen states.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/win32.h"
#include "results/sailo.h"
#include "results/tulos.h"
#include "tila/pelimuodot.h"

// Variables of the main loop: WinMain owns them and hands them to the passes.
struct Silmukka {
    uint32_t silmukan_alku = 0;     // tick count at the top of this iteration
    uint32_t sokkelon_leveys = 0;   // the current maze's width in cells
    uint32_t sokkelon_korkeus = 0;  // and height
    uint32_t ukkeli_x = 0;          // the player's cell
    uint32_t ukkeli_y = 0;
    uint32_t pelin_alku = 0;     // tick count when the game started
    uint32_t vilkkumisaika = 0;  // tick count of the last goal blink
};

// The game window's procedure: the keys of the title, the menu and the name entry, Escape everywhere, the repaint
// and the close box, which ends the main loop.
LRESULT CALLBACK WndProc(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam);
// The name entry opens (pelitilanne kNimitila), its letter row showing at once when a gamepad's key opened it.
void nimensyottoon();
// The keys as the game reads them. The keyboard key a gamepad key stands for; 0 for a key that is none of the
// gamepad's.
WPARAM nappaimet_vastine(WPARAM ohjain);
// A key-down while playing (a gamepad's as the keyboard's): an arrow's first press is kept until the next step, so
// that a tap shorter than a pass still moves one cell.
void nappaimet_painettu(WPARAM nappain, LPARAM lisa);
// The arrows a playing pass sees (kNuoliVasen ... of maze/askeleet.h): the keyboard's held now (GetAsyncKeyState)
// or a gamepad's that stand for them (the d-pad's and the left stick's directions), and those pressed since the
// last look. Each look forgets the presses; so does nappaimet_unohda_nuolet, at a game's start.
unsigned nappaimet_nuolet();
void nappaimet_unohda_nuolet();
// The window's own size on Windows (its least size, F11 and Alt+Enter for fullscreen, a monitor's new density);
// true when the message was taken here, and the window procedure returns 0 for it.
bool ikkunan_koko(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam);
// Registers the window class, opens the game's 800 x 600 window and makes its frame buffer; null when no
// window could be opened.
HWND avaa_ikkuna(HINSTANCE instanssi);

// Menu pass (kValikkotila): acts on an Enter, or draws the menu when the choice or the scroll changed or the screen
// came back to it (from a game, a watch or the name entry); true when the loop must go on at once, without its sleep.
bool valikkokierros(Silmukka& s);
// True when the menu's next pass would do nothing: only a key changes the menu then.
bool valikko_levossa();
// The whole menu screen for paa_valikko_valinta and top_aloitus, then present; notes them as drawn.
void piirra_valikko();
// The selected choice's result list on the right of the menu, one page from top_aloitus, which it keeps inside the
// list.
void piirra_tuloslista();
// The records of the selected choice (the summed list for kKokonaisajat, none for kVaihdaPelaaja), in file order.
std::vector<Tulos> lue_tuloslista();
// The title screen (kOtsikkotila): its picture in the language in use (the translation's own title when its file
// was there at start-up, else tausta1) and the version, drawn and presented; the title's passes draw nothing.
void piirra_otsikko();
// The help over the title, a state within kOtsikkotila: open, shown by ohje_avaa (drawn and presented); any key
// closes it again, and the title is drawn anew.
bool ohje_auki();
void ohje_avaa();
void ohje_sulje();
// Name-entry pass (kNimitila): the background, the prompt and the name typed so far, the letter row when a gamepad
// brought it up, then present.
void nimikierros();
// Where a game's clock and arrows come from: the player at the keys (pelaajan_syote) or a replay being watched
// (katselu_syote). The game start, the playing pass and the end take one and play alike on either; only the
// player's own game is recorded and saved.
class Syote {
  public:
    virtual ~Syote() = default;
    // The game's clock: the tick count, or in a watch the tick the watched pass started at.
    virtual uint32_t kello() const = 0;
    // At the top of a playing pass: true when the next pass is due now. The player's always is; a watch's is when
    // its next recorded pass's moment has come (its arrows and moment then stand for the keys and the clock), and
    // it is not when input came first or the watch ended (the menu is back).
    virtual bool vuoro(Silmukka& s) = 0;
    // The arrows the pass steps by (kNuoliVasen ... of maze/askeleet.h), looked at once a pass.
    virtual unsigned nuolet() = 0;
    // The game is the player's own: its replay is recorded and its result saved, and a mode's day seed makes its
    // maze. A watched game's maze comes from its replay, and nothing of it is kept.
    virtual bool tallentaa() const = 0;
    // After a pass whose game goes on: the player's pass lasts at least 35 ms from the top of the loop, and then
    // 'perassa' ms more (the loop's own sleep, taken in the same one); a watch waits at the top of its next pass.
    virtual void kierroksen_jalkeen(const Silmukka& s, uint32_t perassa) = 0;
    // The game's end tick: now, or the watched game's recorded end, from which its flash runs on the watch's clock.
    virtual uint32_t loppuhetki() = 0;
    // Waits until the clock is more than 'raja' ms past 'loppuhetki'; false when Escape stopped a watch meanwhile.
    virtual bool odota(uint32_t loppuhetki, uint32_t raja) = 0;
    // The game is over, its flash shown or stopped: the player's goes back to the menu's background, which the menu
    // pass draws over; a watch puts everything back as the menu had it.
    virtual void peli_loppui(Silmukka& s) = 0;
};
// The player's game: the tick count, the keys held and tapped, the loop's pacing, the replay recorded.
Syote& pelaajan_syote();

// The game start of a mode, from the menu pass or a watch: its settings into the globals, a new maze, drawn and
// presented; the screen is then kPelitila.
void pelin_aloitus(Silmukka& s, Syote& syote, const Pelimuoto& muoto);
// Playing pass (kPelitila), when the source's next pass is due: the steps of its arrows, the goal's blink and the
// heads-up line, and the end of the game when it is won. A game that goes on then waits as its source paces it
// ('perassa' ms being the loop's sleep after the pass); a won game returns after the end's flash.
void pelikierros(Silmukka& s, Syote& syote, uint32_t perassa = 0);
// The end of a game: with 'tallenna' the replay's end recorded and the time in the mode's file (when there is a
// player name); then the time flashed for 1.5 s on the source's clock, and the source's way back to the menu.
void pelin_loppu(Silmukka& s, Syote& syote, bool tallenna);

// The notice at the foot of the menu of what became of results that could not be stored at once: ilmoita puts there
// what the start or the last save did (nothing after a save as usual), and the menu draws it.
void ilmoita_tallennuksesta(const Tallennuskerta& kerta);
void piirra_ilmoitus();

// Watching a list's best run: its replay played in the game's own window by the playing pass and the end's
// flash, the passes at their recorded moments and arrows, nothing saved or recorded, and every global, the
// random generator and the loop's variables put back as the menu had them when it ends or Escape stops it. The
// menu then draws itself on its next pass, which the loop runs at once.
// The selected list has a run to watch: the store keeps a replay of one of its records that checks out (read and
// checked at each drawing of the menu, which comes only by a key).
bool katselu_saatavilla();
// The menu's key for a watch: the next menu pass starts it; any other key takes the request back.
void katselu_pyyda(bool pyydetty);
// A watch of the given replay's bytes (a run from elsewhere, not the list's), asked for as the menu's key asks.
void katselu_pyyda_tavut(std::string tavut);
bool katselu_pyydetty();
// From the menu pass: the selected list's run, when it has one.
void katselu_valikosta(Silmukka& s);
// Starts watching the replay: false, and nothing changed, for bytes that are no replay proving its record.
bool katselu_aloita(Silmukka& s, std::string_view tavut);
bool katselu_kaynnissa();
// The watch's game as the playing pass takes it: the recorded passes at their moments on the watch's clock, the
// end's flash on the same clock (taking the watch's keys meanwhile), and at the end or on Escape everything back.
Syote& katselu_syote();
// A key during a watch: Escape stops it, Space switches between the recorded pace and four times it.
void katselu_nappain(WPARAM nappain, LPARAM lisa);

// The day's mazes of a server: while a mode has a seed here, each game of that mode is made from it (the same maze
// for everyone that day); without one a game's maze is new as always. Set by whatever joined the server.
void paivan_siemen_aseta(uint32_t muoto, std::optional<uint32_t> siemen);
// "--seed N" on the command line: the first game's maze is made from N, as the runner's and the page's are (the
// day's seed of a mode plays that mode's day maze). False, and nothing changed, for an N that is no number
// 0 ... 4294967295.
bool siemen_komentorivilta(const char* komentorivi);
std::optional<uint32_t> paivan_siemen(uint32_t muoto);

// The daily maze's server named on the command line ("--palvelin http://host:port", a root path after it allowed):
// its day's seeds fetched, P in the menu playing them, and the replay of each finished day game sent to it, kept
// in the folder "lahettamatta" beside the result files until the server has answered for it (a failure to connect,
// the server's own failure or its asking to wait keep it for the next start or the next game's end). Requests run
// in a worker thread; the menu pass picks up its answers. Without the option the game is as it always was. The web
// page has no command line and joins no server this way.
// The address is one the game can use: http:// only.
bool palvelu_osoite_kelpaa(const std::string& url);
// At the start: reads the command line and, when it names a server, starts fetching the day and sending what was
// kept; false for an address that is none, and the game then goes on without a server.
bool palvelu_alkuun(const char* komentorivi);
// At the end: the worker finishes the request it is in and sends no more; the day's seeds are taken back.
void palvelu_loppuun();
// From the menu pass: takes a finished worker's answers; true when the menu must be drawn again for them or for P.
bool palvelu_valikossa();
// A request is under way or its answer waits for the menu: the loop keeps passing instead of waiting for a key.
bool palvelu_kesken();
// A key in the menu: P turns the day's mazes on and off, while the server has told the day.
void palvelu_nappain(WPARAM nappain);
// The menu's line for P, in the top bar, while the server has told the day.
void palvelu_piirra();
// The end of a game played (not watched): a day game's replay kept and sent, and earlier kept ones with it.
void palvelu_pelin_jalkeen();
// The line of the server's answer to the last day game, under the menu's notice (empty for none), and its colour.
std::string palvelu_rivi(uint32_t& vari);
