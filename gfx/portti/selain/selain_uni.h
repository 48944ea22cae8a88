// When the game's sleeps wake up in the page. Every wake costs the page's only thread a task of the browser's,
// so the page wakes the game only as often as its pace needs: pure bookkeeping, testable without a browser.
//
// While the picture stands still (the end of a game's flash) a sleep lasts at least kJoutoUni ms, and once it
// has stood still for a while (the title, the menu) at least kLepoUni ms; a key wakes such a sleep at once. While
// the picture moves, sleeps end on the tick count's millisecond, as precisely as the browser allows, so a pass
// keeps its pace.
// The playing pass waits for a moment on the clock with a run of 1 ms sleeps between which it does nothing but
// read the clock; such a run ends as long after the game last looked at its keys as the previous one did, so
// it is slept through in one timer up to kVara ms before that, and precisely from there on. A run that ends
// right after such a timer woke on time may have been due sooner, so nothing is expected of the next: it is
// slept precisely all through, and teaches again. One that ends right after a timer that woke late tells nothing
// new: the next is expected to take as long as before.
#pragma once

#include <cstdint>

constexpr double kJoutoUni = 16;     // the shortest sleep while the picture stands still, in ms
constexpr double kPaikallaan = 200;  // the picture counts as still this long after it last changed
constexpr double kLepoUni = 100;     // the shortest sleep once the picture has stood still for kLevossa ms
constexpr double kLevossa = 1000;
constexpr double kVara = 4;           // precise sleeps start this long before a run's expected end
constexpr double kPisinOdotus = 100;  // longer runs (the end of a game's flash) teach nothing for the next
constexpr double kHeti = 2;           // a run that ends this soon after a long timer woke may have been due before

struct Uni {
    double muuttui = -kPaikallaan;  // when the picture last changed
    double katsottu = 0;            // when the game last looked at its input (a pump)
    double sarjan_alku = -1;        // the running run's start (its last look), or -1 between runs
    bool karkea = false;            // the last sleep was a long timer (or a still picture's sleep)
    double karkea_hetki = 0;        // when the last long timer was to wake
    double karkea_herasi = -1;      // when the run's last long timer woke, or -1
    bool karkea_myohassa = false;   // and whether it woke late
    double ennuste = 0;             // how long a run lasts from its look, or 0 when not known
};

// When a sleep wakes, whether precisely (a timer of the browser's own may wake a little late), and whether a key
// wakes it sooner.
struct Herays {
    double hetki;
    bool tarkka;
    bool nappaimesta;
};

void uni_katsottu(Uni& u, double nyt);               // the game looked at its input: a run of sleeps is over
void uni_kuva_muuttui(Uni& u, double nyt);           // the picture on the page changed
Herays uni_herays(Uni& u, double nyt, uint32_t ms);  // the game sleeps ms at nyt: when to wake it
