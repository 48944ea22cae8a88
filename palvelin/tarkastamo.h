// A replay's check in a worker process, under limits, so that no replay can crash or stall the server;
// and the rule that flags runs no person plays.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "uusinta/uusinta.h"

// What a worker may use: seconds of CPU, bytes of address space (not under AddressSanitizer, whose shadow memory
// needs terabytes of it) and ms of wall-clock time until it is killed.
struct Tyorajat {
    uint32_t suoritin_s = 2;
    uint64_t muisti = uint64_t{1} << 30;
    uint32_t seinakello_ms = 5000;
};

using Tarkastin = std::function<Tarkastus(std::string_view)>;

// Workers that check replays, each a process forked once and kept, one replay at a time, under the limits: a
// worker that crashes, runs out of its limits or gives no whole answer is a refusal with a reason, never an error
// of the caller, and a new worker takes its place. Any number of threads may ask at once; each waits for a free
// worker. Nothing of the server is open in a worker but its own socket.
class Tarkastamo {
  public:
    Tarkastamo(size_t tyolaisia, Tyorajat rajat, Tarkastin tarkastin = {});
    ~Tarkastamo();
    Tarkastamo(const Tarkastamo&) = delete;
    Tarkastamo& operator=(const Tarkastamo&) = delete;
    Tarkastus tarkasta(std::string_view tavut);
    // Whether the workers run: the free ones that ended (killed from outside) are started again now; empty when all
    // run, else why not.
    std::string elossa();

  private:
    struct Tyolainen {
        pid_t pid = -1;
        int yhteys = -1;
    };
    Tyolainen kaynnista();
    static void lopeta(Tyolainen& t);
    // With the lock held: each free worker that ended meanwhile is replaced, so that no replay is refused for it.
    // Throws when no new worker can be started.
    void korvaa_paattyneet();

    Tyorajat rajat_;
    Tarkastin tarkastin_;
    std::mutex lukko_;
    std::condition_variable vapaana_;
    std::vector<Tyolainen> vapaat_;
};

// Runs the check (the game's uusinta_tarkasta unless another is given) in a forked worker under the limits and
// reads its answer through a pipe. A worker that crashes, is killed by its limits or gives no whole answer is a
// refusal with a reason, never an error of the caller. The name is not carried back.
Tarkastus palvelin_tarkasta_erikseen(std::string_view tavut, const Tyorajat& rajat,
                                     const Tarkastin& tarkastin = uusinta_tarkasta);

// Inhumanly dense input: more than kSuunnanvaihtojaEnintaan changes of direction within kSuunnanvaihtojenIkkuna
// passes in a row (two seconds at the loop's pace). A change of direction is a pass whose arrows, held or
// tapped, are some and differ from the last arrows that were some: letting go and tapping the same arrow again
// is none, so a player tapping fast through a corridor is not flagged, while a program that turns on the very
// pass a corridor turns is.
constexpr uint32_t kSuunnanvaihtojenIkkuna = 57;
constexpr uint32_t kSuunnanvaihtojaEnintaan = 20;
bool palvelin_epainhimillinen(const Uusinta& uusinta);
