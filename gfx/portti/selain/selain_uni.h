// When the game's sleeps wake up in the page. Every wake costs the page's only thread a task of the browser's,
// so the page wakes the game only as often as its pace needs: pure bookkeeping, testable without a browser.
//
// While the picture stands still (the end of a game's flash) a sleep lasts at least kJoutoUni ms, and once it
// has stood still for a while (the title, the menu) at least kLepoUni ms; a key wakes such a sleep at once.
// While the picture moves, a sleep ends when the tick count has moved on, as soon after as the browser allows.
//
// The playing pass waits for a moment on the clock with a run of 1 ms sleeps between which it only reads the
// clock. Such a run ends as many ticks after its turn of the loop began (the game looks at its input first thing
// in a turn) as the previous run did, so it is slept through in one timer up to kVara ticks before that, and tick
// by tick from there on. A run that slept at most once more after such a timer woke on time may have been due
// sooner: the next is slept tick by tick all through, and teaches again. A timer that woke late, in a later tick
// than asked, tells nothing new, unless that happens twice in a row.
#pragma once

#include <cstdint>

constexpr double kJoutoUni = 16;     // the shortest sleep while the picture stands still, in ms
constexpr double kPaikallaan = 200;  // the picture counts as still this long after it last changed
constexpr double kLepoUni = 100;     // the shortest sleep once the picture has stood still for kLevossa ms
constexpr double kLevossa = 1000;
constexpr double kVara = 3;           // ticks before a run's expected end at which its long timer wakes
constexpr double kPisinOdotus = 100;  // longer runs (the end of a game's flash) teach nothing for the next

struct Uni {
    double muuttui = -kPaikallaan;  // when the picture last changed
    bool nukkui = false;            // the game has slept since it last looked at its input (a pump)
    double kierroksen_alku = 0;     // when it first looked at its input after its last sleep: its turn began
    double sarjan_alku = -1;        // the running run's turn's start, or -1 between runs
    bool karkea = false;            // the last sleep was a long timer (or a still picture's sleep)
    double karkea_hetki = 0;        // when the last long timer was to wake
    int unia_jalkeen = -1;          // sleeps since the run's last long timer woke, or -1 for none
    bool karkea_myohassa = false;   // and whether it woke late
    int myohassa_perakkain = 0;     // runs in a row that ran over after a late timer
    double ennuste = 0;             // how many ticks a run lasts from its turn's start, or 0 when not known
};

// When a sleep wakes, whether at that moment as closely as the browser can (else an ordinary timer, which may
// come a little late), and whether a key wakes it sooner.
struct Herays {
    double hetki;
    bool tarkka;
    bool nappaimesta;
};

void uni_katsottu(Uni& u, double nyt);               // the game looked at its input: a run of sleeps is over
void uni_kuva_muuttui(Uni& u, double nyt);           // the picture on the page changed
Herays uni_herays(Uni& u, double nyt, uint32_t ms);  // the game sleeps ms at nyt: when to wake it
