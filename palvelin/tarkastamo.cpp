// The workers: forked once, limits, then one replay after another through a socket, each answered in a small
// answer; the server waits for each with a deadline and puts a new worker in the place of one that failed.
#include "palvelin/tarkastamo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>

#include "palvelin/kahva.h"

namespace {

constexpr int kTyolaisenYhteys = 3;  // the worker's socket, its only descriptor but the standard three

// The worker's answer, as it goes through the pipe.
struct Vastaus {
    uint8_t kelpaa;
    uint32_t muoto;
    uint32_t aika;
    char syy[200];
};

// Writes all of n bytes; false when the other end is gone.
bool kirjoita_kaikki(int fd, const void* lahde, size_t n) {
    const auto* p = static_cast<const char*>(lahde);
    while (n > 0) {
        const ssize_t kirjoitettu = send(fd, p, n, MSG_NOSIGNAL);
        if (kirjoitettu < 0 && errno == EINTR) {
            continue;
        }
        if (kirjoitettu <= 0) {
            return false;
        }
        p += kirjoitettu;
        n -= static_cast<size_t>(kirjoitettu);
    }
    return true;
}

// The worker's life: its limits, then one replay after another from its socket, each answered, until the server
// closes the socket. Each check may use the worker's CPU so far and rajat.suoritin_s more.
[[noreturn]] void tyossa(int yhteys, const Tyorajat& rajat, const Tarkastin& tarkastin) {
    if (yhteys != kTyolaisenYhteys) {
        dup2(yhteys, kTyolaisenYhteys);
    }
    close_range(kTyolaisenYhteys + 1, ~0U, 0);  // nothing of the server's: its sockets, its database
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit muisti{rajat.muisti, rajat.muisti};
    setrlimit(RLIMIT_AS, &muisti);
#endif
    const rlimit ei_vedosta{0, 0};
    setrlimit(RLIMIT_CORE, &ei_vedosta);
    std::string tavut;
    for (uint32_t koko = 0; lue_kaikki(kTyolaisenYhteys, &koko, sizeof koko);) {
        tavut.resize(koko);
        if (!lue_kaikki(kTyolaisenYhteys, tavut.data(), koko)) {
            break;
        }
        rusage kaytto{};
        getrusage(RUSAGE_SELF, &kaytto);
        const rlim_t kaytetty = static_cast<rlim_t>(kaytto.ru_utime.tv_sec + kaytto.ru_stime.tv_sec + 1);
        const rlimit suoritin{kaytetty + rajat.suoritin_s, RLIM_INFINITY};
        setrlimit(RLIMIT_CPU, &suoritin);
        const Tarkastus t = tarkastin(tavut);
        Vastaus v{};
        v.kelpaa = t.kelpaa ? 1 : 0;
        v.muoto = t.muoto;
        v.aika = t.aika;
        std::strncpy(v.syy, t.syy.c_str(), sizeof v.syy - 1);
        if (!kirjoita_kaikki(kTyolaisenYhteys, &v, sizeof v)) {
            break;
        }
    }
    _exit(0);  // no destructors, no exit handlers: they belong to the server
}

Tarkastus hylatty(std::string syy) {
    Tarkastus t;
    t.syy = std::move(syy);
    return t;
}

}  // namespace

Tarkastamo::Tarkastamo(size_t tyolaisia, Tyorajat rajat, Tarkastin tarkastin)
    : rajat_(rajat), tarkastin_(tarkastin ? std::move(tarkastin) : Tarkastin(uusinta_tarkasta)) {
    for (size_t i = 0; i < std::max<size_t>(1, tyolaisia); ++i) {
        vapaat_.push_back(kaynnista());
    }
}

Tarkastamo::~Tarkastamo() {
    for (Tyolainen& t : vapaat_) {
        lopeta(t);
    }
}

// A worker forked now. Its parent's death ends it too; so does the end of its socket.
Tarkastamo::Tyolainen Tarkastamo::kaynnista() {
    int pari[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pari) != 0) {
        throw std::runtime_error(std::string("cannot make a socket for the check: ") + std::strerror(errno));
    }
    const pid_t lapsi = fork();
    if (lapsi < 0) {
        const int syy = errno;
        close(pari[0]);
        close(pari[1]);
        throw std::runtime_error(std::string("cannot start the check: ") + std::strerror(syy));
    }
    if (lapsi == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        tyossa(pari[1], rajat_, tarkastin_);
    }
    close(pari[1]);
    return {lapsi, pari[0]};
}

void Tarkastamo::lopeta(Tyolainen& t) {
    if (t.pid <= 0) {
        return;
    }
    close(t.yhteys);
    kill(t.pid, SIGKILL);
    int tila = 0;
    while (waitpid(t.pid, &tila, 0) < 0 && errno == EINTR) {
    }
}

void Tarkastamo::korvaa_paattyneet() {
    for (Tyolainen& t : vapaat_) {
        if (t.pid > 0) {
            int tila = 0;
            if (waitpid(t.pid, &tila, WNOHANG) == 0) {
                continue;
            }
            close(t.yhteys);
            t = Tyolainen{};  // none, until one can be started
        }
        t = kaynnista();
    }
}

std::string Tarkastamo::elossa() {
    const std::lock_guard<std::mutex> lukko(lukko_);
    try {
        korvaa_paattyneet();
    } catch (const std::exception& e) {
        return std::string("a replay's check cannot run: ") + e.what();
    }
    return "";
}

Tarkastus Tarkastamo::tarkasta(std::string_view tavut) {
    Tyolainen t;
    {
        std::unique_lock<std::mutex> lukko(lukko_);
        vapaana_.wait(lukko, [this] { return !vapaat_.empty(); });
        korvaa_paattyneet();
        t = vapaat_.back();
        vapaat_.pop_back();
    }
    Vastaus v{};
    bool myohassa = false;
    const uint32_t koko = static_cast<uint32_t>(tavut.size());
    bool vastasi = kirjoita_kaikki(t.yhteys, &koko, sizeof koko) && kirjoita_kaikki(t.yhteys, tavut.data(), koko);
    if (vastasi) {
        size_t luettu = 0;
        const auto takaraja = std::chrono::steady_clock::now() + std::chrono::milliseconds(rajat_.seinakello_ms);
        while (luettu < sizeof v) {
            const auto jaljella =
                std::chrono::duration_cast<std::chrono::milliseconds>(takaraja - std::chrono::steady_clock::now())
                    .count();
            if (jaljella <= 0) {
                myohassa = true;
                break;
            }
            pollfd odotus{t.yhteys, POLLIN, 0};
            if (poll(&odotus, 1, static_cast<int>(jaljella)) <= 0) {
                continue;  // interrupted, or the deadline, which is checked above
            }
            const ssize_t n = read(t.yhteys, reinterpret_cast<char*>(&v) + luettu, sizeof v - luettu);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;  // the worker ended without its whole answer
            }
            luettu += static_cast<size_t>(n);
        }
        vastasi = luettu == sizeof v;
    }
    Tarkastus tulos;
    if (vastasi) {
        tulos.kelpaa = v.kelpaa == 1;
        tulos.muoto = v.muoto;
        tulos.aika = v.aika;
        v.syy[sizeof v.syy - 1] = '\0';
        tulos.syy = v.syy;
    } else {
        // The worker is ended and another takes its place.
        close(t.yhteys);
        kill(t.pid, SIGKILL);  // one that ended by itself keeps the signal it ended by
        int tila = 0;
        while (waitpid(t.pid, &tila, 0) < 0 && errno == EINTR) {
        }
        if (myohassa) {
            tulos = hylatty("the check took longer than " + std::to_string(rajat_.seinakello_ms) + " ms");
        } else if (WIFSIGNALED(tila) && WTERMSIG(tila) == SIGXCPU) {
            tulos = hylatty("the check used more than " + std::to_string(rajat_.suoritin_s) + " s of CPU");
        } else {
            tulos = hylatty("the check failed without an answer");
        }
        t = kaynnista();
    }
    {
        const std::lock_guard<std::mutex> lukko(lukko_);
        vapaat_.push_back(t);
    }
    vapaana_.notify_one();
    return tulos;
}

Tarkastus palvelin_tarkasta_erikseen(std::string_view tavut, const Tyorajat& rajat, const Tarkastin& tarkastin) {
    return Tarkastamo(1, rajat, tarkastin).tarkasta(tavut);
}

bool palvelin_epainhimillinen(const Uusinta& uusinta) {
    std::deque<uint64_t> vaihdot;  // the pass numbers of the changes within the window
    uint64_t kierros = 0;
    uint8_t suunta = 0;
    for (const Kierrosjakso& j : uusinta.jaksot) {
        if (j.nuolet != 0 && j.nuolet != suunta) {
            // Only the run's first pass can change the direction; the rest repeat it.
            suunta = j.nuolet;
            vaihdot.push_back(kierros);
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
