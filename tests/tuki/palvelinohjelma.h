// The daily maze's server program for a test: started on a free port of 127.0.0.1 with its data in a folder of the
// test's, its port read from its first line, and killed when the test is done with it (or dies).
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

class Palvelinohjelma {
  public:
    Palvelinohjelma(const char* ohjelma, const std::string& kansio) {
        int putki[2];
        if (pipe(putki) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that dies takes its server along
            dup2(putki[1], STDOUT_FILENO);
            close(putki[0]);
            close(putki[1]);
            execl(ohjelma, ohjelma, "--data", kansio.c_str(), "--port", "0", "--host", "127.0.0.1",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(putki[1]);
        std::string rivi;
        char c = 0;
        pollfd odotus{putki[0], POLLIN, 0};
        while (rivi.find('\n') == std::string::npos && poll(&odotus, 1, 30000) > 0 && read(putki[0], &c, 1) == 1) {
            rivi += c;
        }
        close(putki[0]);
        const std::string alku = "rimputin-palvelin: listening on port ";
        if (rivi.rfind(alku, 0) == 0) {
            portti_ = std::stoi(rivi.substr(alku.size()));
        }
    }
    ~Palvelinohjelma() { lopeta(); }
    Palvelinohjelma(const Palvelinohjelma&) = delete;
    Palvelinohjelma& operator=(const Palvelinohjelma&) = delete;

    int portti() const { return portti_; }
    std::string osoite() const { return "http://127.0.0.1:" + std::to_string(portti_); }

    // Killed at once, and waited for: its port refuses connections afterwards.
    void lopeta() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int tila = 0;
            while (waitpid(pid_, &tila, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
    int portti_ = -1;
};
