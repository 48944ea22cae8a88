// The daily maze's server program (RIMPUTIN_PALVELIN_OHJELMA) started for a test or a benchmark on a free port of
// 127.0.0.1, the port read from its first line; killed at the end of its scope, and with the test if the test dies
// (made on the test's main thread: a child follows the thread that started it).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

class Palvelinohjelma {
  public:
    // 'valinnat' after --port 0: --data DIR or --db URL.
    explicit Palvelinohjelma(const std::vector<std::string>& valinnat) {
        std::vector<std::string> komento = {RIMPUTIN_PALVELIN_OHJELMA, "--port", "0"};
        komento.insert(komento.end(), valinnat.begin(), valinnat.end());
        std::vector<char*> argv;
        for (std::string& s : komento) {
            argv.push_back(s.data());
        }
        argv.push_back(nullptr);
        int putki[2];
        if (pipe2(putki, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that dies takes its server along
            dup2(putki[1], STDOUT_FILENO);
            close(putki[0]);
            close(putki[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(putki[1]);
        lukija_ = putki[0];
    }
    ~Palvelinohjelma() {
        if (lukija_ >= 0) {
            close(lukija_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            odota();
        }
    }
    Palvelinohjelma(const Palvelinohjelma&) = delete;
    Palvelinohjelma& operator=(const Palvelinohjelma&) = delete;

    // Waits for the first line (30 s at most): the port, or -1 when the program did not start.
    int portti() {
        if (lukija_ < 0) {
            return portti_;
        }
        std::string rivi;
        char c = 0;
        pollfd odotus{lukija_, POLLIN, 0};
        while (rivi.find('\n') == std::string::npos && poll(&odotus, 1, 30000) > 0 && read(lukija_, &c, 1) == 1) {
            rivi += c;
        }
        close(lukija_);
        lukija_ = -1;
        const std::string alku = "rimputin-palvelin: listening on port ";
        if (rivi.rfind(alku, 0) == 0) {
            portti_ = std::stoi(rivi.substr(alku.size()));
        }
        return portti_;
    }
    std::string osoite() { return "http://127.0.0.1:" + std::to_string(portti()); }
    // Sends the signal and gives the program's wait status once it has ended: killed at once by default, after
    // which its port refuses connections.
    int lopeta(int signaali = SIGKILL) {
        if (pid_ <= 0) {
            return -1;  // never started, or ended already: kill would reach other processes
        }
        kill(pid_, signaali);
        return odota();
    }

  private:
    int odota() {
        int tila = 0;
        while (waitpid(pid_, &tila, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return tila;
    }

    pid_t pid_ = -1;
    int lukija_ = -1;  // the program's standard output until its first line is read
    int portti_ = -1;
};
