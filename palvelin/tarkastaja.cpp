// The worker: fork, limits, the check, one small answer through a pipe; the parent waits with a deadline.
#include "palvelin/tarkastaja.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>

namespace {

// The worker's answer, as it goes through the pipe.
struct Vastaus {
    // The answer crosses the pipe as raw bytes; parent and child are one forked program, so both
    // read the same layout. kelpaa is 1 for an accepted run.
    uint8_t kelpaa;
    uint32_t muoto;
    uint32_t aika;
    char syy[200];
};

// Runs only in the forked child: it sets the limits, runs the check, writes the whole answer and
// exits with 0, or with 1 when the pipe takes no more.
[[noreturn]] void tyossa(int kirjoitus, std::string_view tavut, const Tyorajat& rajat, const Tarkastin& tarkastin) {
    // Passing the soft CPU limit sends SIGXCPU, which the parent reports. The hard limit, one
    // second higher, ends the child if it keeps running.
    const rlimit suoritin{rajat.suoritin_s, rajat.suoritin_s + 1};
    setrlimit(RLIMIT_CPU, &suoritin);
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit muisti{rajat.muisti, rajat.muisti};
    setrlimit(RLIMIT_AS, &muisti);
#endif
    const rlimit ei_vedosta{0, 0};
    setrlimit(RLIMIT_CORE, &ei_vedosta);
    const Tarkastus t = tarkastin(tavut);
    Vastaus v{};
    v.kelpaa = t.kelpaa ? 1 : 0;
    v.muoto = t.muoto;
    v.aika = t.aika;
    // At most 199 bytes are copied. The last byte stays zero from v{}, so a longer reason is cut
    // off but still terminated.
    std::strncpy(v.syy, t.syy.c_str(), sizeof v.syy - 1);
    const char* p = reinterpret_cast<const char*>(&v);
    size_t jaljella = sizeof v;
    while (jaljella > 0) {
        const ssize_t n = write(kirjoitus, p, jaljella);
        if (n <= 0) {
            _exit(1);
        }
        p += n;
        jaljella -= static_cast<size_t>(n);
    }
    _exit(0);  // no destructors, no exit handlers: they belong to the server
}

Tarkastus hylatty(std::string syy) {
    Tarkastus t;
    t.syy = std::move(syy);
    return t;
}

}  // namespace

// Throws runtime_error when the pipe or the fork fails. Otherwise it returns the child's answer,
// or a rejection naming the deadline, the CPU limit or a missing answer.
Tarkastus palvelin_tarkasta_erikseen(std::string_view tavut, const Tyorajat& rajat, const Tarkastin& tarkastin) {
    int putki[2];
    if (pipe2(putki, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("cannot make a pipe for the check: ") + std::strerror(errno));
    }
    const pid_t lapsi = fork();
    if (lapsi < 0) {
        // errno is saved first, because the close calls may change it.
        const int syy = errno;
        close(putki[0]);
        close(putki[1]);
        throw std::runtime_error(std::string("cannot start the check: ") + std::strerror(syy));
    }
    if (lapsi == 0) {
        close(putki[0]);
        tyossa(putki[1], tavut, rajat, tarkastin);
    }
    // With the parent's write end closed, read sees end-of-file (n == 0) as soon as the child ends
    // without answering, rather than waiting out the deadline.
    close(putki[1]);
    Vastaus v{};
    size_t luettu = 0;
    bool myohassa = false;
    // steady_clock keeps changes to the system clock from moving the deadline.
    const auto takaraja = std::chrono::steady_clock::now() + std::chrono::milliseconds(rajat.seinakello_ms);
    while (luettu < sizeof v) {
        const auto jaljella =
            std::chrono::duration_cast<std::chrono::milliseconds>(takaraja - std::chrono::steady_clock::now()).count();
        if (jaljella <= 0) {
            myohassa = true;
            break;
        }
        pollfd odotus{putki[0], POLLIN, 0};
        const int valmis = poll(&odotus, 1, static_cast<int>(jaljella));
        if (valmis < 0 && errno == EINTR) {
            continue;
        }
        if (valmis <= 0) {
            continue;  // the deadline is checked above
        }
        const ssize_t n = read(putki[0], reinterpret_cast<char*>(&v) + luettu, sizeof v - luettu);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // the worker ended without its whole answer
        }
        luettu += static_cast<size_t>(n);
    }
    close(putki[0]);
    // Only a late or short answer leaves a child that may still run. A complete one has exited or
    // is exiting, and waitpid below reaps it either way.
    if (luettu < sizeof v) {
        kill(lapsi, SIGKILL);
    }
    int tila = 0;
    while (waitpid(lapsi, &tila, 0) < 0 && errno == EINTR) {
    }
    // An answer counts only when all its bytes came and the child exited with 0.
    if (luettu < sizeof v || !WIFEXITED(tila) || WEXITSTATUS(tila) != 0) {
        if (myohassa) {
            return hylatty("the check took longer than " + std::to_string(rajat.seinakello_ms) + " ms");
        }
        if (WIFSIGNALED(tila) && WTERMSIG(tila) == SIGXCPU) {
            return hylatty("the check used more than " + std::to_string(rajat.suoritin_s) + " s of CPU");
        }
        return hylatty("the check failed without an answer");
    }
    Tarkastus t;
    t.kelpaa = v.kelpaa == 1;
    t.muoto = v.muoto;
    t.aika = v.aika;
    // Terminated again, in case the bytes read hold no zero.
    v.syy[sizeof v.syy - 1] = '\0';
    t.syy = v.syy;
    return t;
}

// Counts direction changes, each at the pass where its section starts. A section with nuolet 0
// changes nothing, and neither does one repeating the current direction: for sections (1, 3
// passes), (0, 2), (1, 4), the only change is at pass 0.
bool palvelin_epainhimillinen(const Uusinta& uusinta) {
    std::deque<uint64_t> vaihdot;  // the pass numbers of the changes within the window
    uint64_t kierros = 0;
    uint8_t suunta = 0;
    for (const Kierrosjakso& j : uusinta.jaksot) {
        if (j.nuolet != 0 && j.nuolet != suunta) {
            // Only the run's first pass can change the direction; the rest repeat it.
            suunta = j.nuolet;
            vaihdot.push_back(kierros);
            // The deque is never empty here, since a pass number was just pushed. A change at pass
            // p leaves the window once p + kSuunnanvaihtojenIkkuna <= kierros.
            while (vaihdot.front() + kSuunnanvaihtojenIkkuna <= kierros) {
                vaihdot.pop_front();
            }
            if (vaihdot.size() > kSuunnanvaihtojaEnintaan) {
                return true;
            }
        }
        kierros += j.kerrat;
    }
    return false;
}
